// CZData: the read for drawing (only the visible window, skipped when
// nothing changed) and the plain read, with the value range and the
// classification they derive from the first read.
#include "map/classify/VariantArrays.h"
#include "map/grid/D2Grid.h"
#include "map/grid/GridLib.h"
#include "map/grid/ZData.h"
#include "map/grid/ZDataSupport.h"
#include "map/gridrender/GridWindow.h"
#include "map/objects/DataProperties.h"
#include "map/objects/Geometry.h"
#include "map/rasterinfo/TopoInfo.h"
#include "map/tools/ovnFileMan.h"
#include "vb/Strings.h"

namespace ovngrid {

using namespace zdata;

namespace {

// A running minimum or maximum as the reader fills it: a Variant that
// starts as the given value.
double readRangeEnd(const vb::Variant& v, double otherwise)
{
    return v.isNumber() ? v.toDouble() : otherwise;
}

} // namespace

void CZData::ReadVisibleData(int32_t& FirstCol, int32_t& LastCol, int32_t& FirstRow, int32_t& LastRow)
{
    try {
        Valid_ = false;
        if (vb::Trim(DataFile_).isEmpty()) {
            ParameterChanged_ = false;
            return;
        }
        QString drive, folder, title, extension;
        ovnGrid::FileMan().AnalyseFilename(ovnGrid::FileMan().SwitchToBackSlash(DataFile_), drive, folder, title,
                                           extension);
        extension = trimUpper(extension);
        double minimum = 0, maximum = 0;
        // The reader's running maximum and minimum (alive as long as the
        // read, which keeps their addresses).
        vb::Variant high, low;

        if (IndexData_) {
            // A result table: the index grid reads its window as a raster,
            // the table gives each cell the value of the row it names.
            IndexData_->setSmoothing(Smoothing_);
            IndexData_->ReadVisibleData(FirstCol, LastCol, FirstRow, LastRow);
            IndexValues_ = IndexData_->GetD2Data();
            reader().setReturnValidMinMax(!RangeKnown_ && !ClassificationFixed_);
            ovninfo::CTopoInfo& table = reader();
            LookupIndexedData(
                DataValues_, IndexValues_,
                [&table](const vb::Array<int32_t>& cols, const vb::Array<int32_t>& rows, vb::Array<double>& values,
                         int32_t first, int32_t last) { return table.GetCellsData(cols, rows, values, 1, first, last); },
                Header_, IndexData_->NoData(), table.ReturnValidMinMax(), NoData_, minimum, maximum);
        } else if (extension == QLatin1String("MAP") || extension == QLatin1String("HIS")) {
            // Result-file values loaded onto the cells: nothing to read.
            NoData_ = -999;
            Properties_->NoDataValue()->setMax(-999);
            Properties_->NoDataValue()->setMin(-999.99);
            if (trimUpper(Header_.Layout) == QLatin1String("ASC")
                && trimUpper(LoadedAsciiFile_) == trimUpper(DataFile_) && AsciiLoaded_) {
                Valid_ = true;
                ParameterChanged_ = false;
                return;
            }
        } else {
            if (asciiInMemory()) {
                Valid_ = true;
                ParameterChanged_ = false;
                return;
            }
            readFileWindow(false, high, low);
            minimum = readRangeEnd(low, NoData_);
            maximum = readRangeEnd(high, NoData_);
            const auto extent = reader().ValidArrayExtent();
            FirstCol = extent->FirstCol();
            LastCol = extent->LastCol();
            FirstRow = extent->FirstRow();
            LastRow = extent->LastRow();
        }

        Valid_ = DataValues_.has_value();
        if (!Valid_) {
            ResetReadState();
            ParameterChanged_ = false;
            return;
        }

        // The range of the first read; a single value (or none) is widened
        // so that a classification over it has a width.
        CDataProperties& p = *Properties_;
        if (!RangeKnown_ && reader().ReturnValidMinMax()) {
            RangeKnown_ = true;
            if (minimum == maximum) {
                const bool derived = !p.Active() && !ClassificationFixed_;
                if (minimum == NoData_) {
                    if (derived) {
                        minimum = 0;
                        maximum = 1000;
                    } else {
                        minimum = p.MinValue();
                        maximum = p.MaxValue();
                    }
                } else if (derived) {
                    const double v = minimum;
                    if (v > 0) {
                        minimum = 0;
                        maximum = 2 * v;
                    } else if (v < 0) {
                        minimum = 2 * v;
                        maximum = 0;
                    } else {
                        minimum = 0;
                        maximum = 1000;
                    }
                } else {
                    minimum = p.MinValue();
                    maximum = p.MaxValue();
                }
            }
            MinValue_ = minimum;
            MaxValue_ = maximum;
        }
        deriveClassification(true);

        ovninfo::CTopoInfo& r = reader();
        const auto window = r.AreaWindow();
        const auto compare = r.Compare();
        ReadState_.AlignToLongBoundary = r.AlignToLongBoundary();
        ReadState_.Changed = false;
        ReadState_.Left = window->Left();
        ReadState_.Top = window->Top();
        ReadState_.Right = window->Right();
        ReadState_.Bottom = window->Bottom();
        ReadState_.DestinationCols = window->DestinationCols();
        ReadState_.DestinationRows = window->DestinationRows();
        ReadState_.CurrentBand = window->CurrentBand();
        ReadState_.CurrentBlock = window->CurrentBlock();
        ReadState_.CompareEnabled = compare->Enabled();
        ReadState_.CompareBand = compare->Band();
        ReadState_.CompareBlock = compare->Block();
        ReadState_.CompareOption = compare->CompareOption();
        ReadState_.FirstCol = FirstCol;
        ReadState_.FirstRow = FirstRow;
        ReadState_.LastCol = LastCol;
        ReadState_.LastRow = LastRow;
        ParameterChanged_ = false;
    } catch (const vb::Error&) {
        // A damaged file or a failing reader: nothing to draw, and the next
        // drawing tries again.
        ResetReadState();
        Valid_ = false;
    }
}

void CZData::ReadD2Data()
{
    Valid_ = false;
    if (DataFile_.isEmpty()) return;
    if (asciiInMemory()) {
        Valid_ = true;
        return;
    }
    vb::Variant high, low;
    readFileWindow(true, high, low);
    const double minimum = readRangeEnd(low, NoData_), maximum = readRangeEnd(high, NoData_);
    Valid_ = DataValues_.has_value();
    if (!Valid_) return;
    if (!RangeKnown_ && reader().ReturnValidMinMax()) {
        MinValue_ = minimum;
        MaxValue_ = maximum;
        RangeKnown_ = true;
    }
    deriveClassification(false);
}

void CZData::readFileWindow(bool readUnchanged, vb::Variant& high, vb::Variant& low)
{
    CD2Grid& g = layer();
    // An extra data set is stretched over the layer.
    if (isExtraDataSet()) {
        const CExtent& e = *g.FullExtent();
        reader().SetClientExtent(DataFile_, e.xMin(), e.xMax(), e.yMin(), e.yMax());
    }
    bool unchanged = false;
    SetAreaWindow(g, reader(), Smoothing_, ReadState_, unchanged);
    NoData_ = Header_.NoData;
    Properties_->NoDataValue()->setMax(NoData_);
    Properties_->NoDataValue()->setMin(NoData_);
    reader().setReturnValidMinMax(!RangeKnown_ && !ClassificationFixed_);
    high = vb::Variant(NoData_);
    low = vb::Variant(NoData_);
    if (isWholeAscii()) {
        // No binary copy to read windows from: the whole grid, every time.
        ovninfo::AreaData whole;
        DataValues_.reset();
        if (reader().GetData(vb::Trim(DataFile_), whole, high, low)) DataValues_ = std::move(whole);
        LoadedAsciiFile_ = vb::Trim(DataFile_);
        AsciiLoaded_ = DataValues_.has_value();
    } else if (readUnchanged || !unchanged) {
        ovninfo::AreaData area;
        DataValues_.reset();
        if (reader().GetAreaData(area, high, low)) DataValues_ = std::move(area);
    }
}

void CZData::deriveClassification(bool drawing)
{
    if (ClassificationFixed_) return;
    CDataProperties& p = *Properties_;
    if (reader().ReturnValidMinMax()) {
        if (!p.Active()) {
            p.setClassificationType(0);
            if (Header_.nBits == 8) {
                p.setNrOfClasses(255);
                p.setMinValue(0);
                p.setMaxValue(255);
            } else {
                if (p.NrOfClasses() < 1) p.setNrOfClasses(10);
                p.setMinValue(MinValue_);
                p.setMaxValue(MaxValue_);
            }
            Reclassify();
        } else if (drawing) {
            // An active classification follows a new parameter's range: its
            // classes are new, and so are their labels.
            if (ParameterChanged_) {
                p.setMinValue(MinValue_);
                p.setMaxValue(MaxValue_);
                Reclassify();
            } else {
                // The classes as they were set up (read from a map document,
                // or by the user): a label the user gave a class stays, and
                // a class without one gets its automatic label.
                const auto labels = ovnclsfy::toStringArray(p.Labels());
                Reclassify();
                if (labels)
                    for (int32_t i = std::max(1, labels->LBound()); i <= std::min(labels->UBound(), p.NrOfClasses()); ++i)
                        if (!(*labels)(i).trimmed().isEmpty()) p.setLabel(i, (*labels)(i));
            }
        }
    }
    ClassificationFixed_ = true;
}

} // namespace ovngrid
