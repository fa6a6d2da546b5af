// CZData: opening the data file by its extension, the classification
// source, and the decision whether the values are read now.
#include "map/grid/D2Grid.h"
#include "map/grid/GridLib.h"
#include "map/grid/GridUtil.h"
#include "map/grid/ZData.h"
#include "map/grid/ZDataSupport.h"
#include "map/gridrender/GridLegend.h"
#include "map/objects/DataProperties.h"
#include "map/objects/Geometry.h"
#include "map/rasterinfo/TopoInfo.h"
#include "map/tools/Paths.h"
#include "map/tools/ovnFileMan.h"
#include "vb/Conversion.h"
#include "vb/Strings.h"

#include <QFileInfo>

namespace ovngrid {

using namespace zdata;

namespace {

// Picks the way a file is opened in OpenDataByType: Raster reads its own header, ResultTable also
// needs an index grid, TileList skips the header step altogether, and None ends the open with
// Valid_ false.
enum class OpenRoute { Raster, ResultTable, TileList, None };

// The extension is trimmed and upper-cased before the compare, so "dem" and "DEM " both take the
// raster route. An extension outside the lists gives None.
OpenRoute routeOf(const QString& extension)
{
    static const char* const raster[] = {"DEM", "BIL", "BIP", "BSQ", "HDR", "ASC", "M2B", "AMC",
                                         "AMH", "AMU", "AMV", "AMZ", "FLT", "LAN", "GIS"};
    const QString e = trimUpper(extension);
    for (const char* r : raster)
        if (e == QLatin1String(r)) return OpenRoute::Raster;
    if (e == QLatin1String("MAP")) return OpenRoute::ResultTable;
    if (e == QLatin1String("LST") || e == QLatin1String("GRT")) return OpenRoute::TileList;
    return OpenRoute::None;
}

} // namespace

// Opens without a caller's classification and drops the outcome flag. Whether the open worked
// shows in Valid_.
void CZData::OpenData()
{
    bool outcome = false;
    OpenDataByType(nullptr, outcome);
}

// The flag may be null; a local then takes its place. When given, it carries the result back: true
// means a legend, a caller's classification or statistics made an immediate read for the range
// unnecessary.
void CZData::OpenDataExt(const std::shared_ptr<CDataProperties>& actDataProperties, bool* DoNotReadData)
{
    bool outcome = DoNotReadData ? *DoNotReadData : false;
    OpenDataByType(actDataProperties, outcome);
    if (DoNotReadData) *DoNotReadData = outcome;
}

void CZData::OpenDataNoProperties(bool& DoNotReadData)
{
    OpenDataByType(nullptr, DoNotReadData);
}

// The order matters: the header supplies NoData_ and the layout, the classification needs NoData_,
// and the last part needs both the layout and DoNotReadData to choose a read. A refusal on the way
// sets Valid_ to false and returns, so callers check Valid_ and not the flag.
void CZData::OpenDataByType(const std::shared_ptr<CDataProperties>& actDataProperties, bool& DoNotReadData)
{
    // State of an earlier file goes first, because the reads consult it to decide what can be
    // skipped, and ReadVisibleData takes the result-table path whenever IndexData_ is set.
    AsciiLoaded_ = false;
    IndexData_.reset();
    ResetReadState();

    // A data set without a file name of its own shows the layer's file.
    if (vb::Trim(DataFile_).isEmpty()) DataFile_ = layer().Filename();
    // FileExists answers -1 for a file that is there; another value ends the open.
    if (ovnGrid::FileMan().FileExists(DataFile_) != -1) {
        Valid_ = false;
        return;
    }
    ovnGrid::FileMan().AnalyseFilename(ovnGrid::FileMan().SwitchToBackSlash(DataFile_), FileDrive_, FilePath_,
                                       FileTitle_, FileExtension_);
    const OpenRoute route = routeOf(FileExtension_);
    if (route == OpenRoute::None) {
        Valid_ = false;
        return;
    }

    if (route == OpenRoute::Raster) {
        TopoInfo_ = std::make_shared<ovninfo::CTopoInfo>();
        TopoInfo_->setPath(DataFile_);
        if (TopoInfo_->path().isEmpty()) {
            Valid_ = false;
            return;
        }
        // The header is read into a local, so a failed read leaves Header_ as it was.
        TTopoHeaderExt header;
        if (!TopoInfo_->GetHeaderInfoExt(DataFile_, header, 0)) {
            Valid_ = false;
            return;
        }
        Header_ = header;
        // An extra data set on a layer of another file must fit its cells.
        if (isExtraDataSet() && (Header_.nCols != layer().Cols() || Header_.nRows != layer().Rows())) {
            Valid_ = false;
            return;
        }
        NoData_ = Header_.NoData;
    } else if (route == OpenRoute::ResultTable) {
        // The index grid: the one the "/M2B" switch named, else the one
        // beside the table.
        QString index;
        // A named index that does not exist is cleared rather than treated as an error, and the
        // search goes on beside the table.
        M2BFile_ = vb::Trim(M2BFile_);
        if (!M2BFile_.isEmpty()) {
            if (const auto found = ExistingFile(M2BFile_))
                index = *found;
            else
                M2BFile_.clear();
        }
        if (index.isEmpty()) {
            const auto beside = ExistingFile(SideFile(DataFile_, QStringLiteral(".m2b")));
            if (!beside) {
                Valid_ = false;
                return;
            }
            index = *beside;
        }
        // The index is a CZData of its own, opened through this same method; a .m2b file takes the
        // raster route there, so the nesting stops after one level. Parent and file name must be
        // set before the open, which uses both.
        IndexData_ = std::make_shared<CZData>();
        IndexData_->setParent(Parent_);
        IndexData_->setFilename(index);
        IndexData_->OpenDataExt(actDataProperties, &DoNotReadData);
        // The table's values are laid onto cells through the index, so its columns and rows must
        // equal the layer's. On a mismatch the index is dropped together with the open.
        if (!(IndexData_->Valid() && IndexData_->Header().nCols == layer().Cols()
              && IndexData_->Header().nRows == layer().Rows())) {
            IndexData_.reset();
            Valid_ = false;
            return;
        }
        TopoInfo_ = std::make_shared<ovninfo::CTopoInfo>();
        TopoInfo_->setPath(DataFile_);
        if (TopoInfo_->path().isEmpty()) {
            Valid_ = false;
            return;
        }
        // The table's header read is handed a copy of the index's header, not a blank one, so the
        // index must be open by now.
        Header_ = IndexData_->Header();
        if (!TopoInfo_->GetHeaderInfoExt(DataFile_, Header_, 0)) {
            Valid_ = false;
            return;
        }
        NoData_ = Header_.NoData;
    }

    // The parameter name, unless the classification carries one.
    if (vb::Trim(Properties_->Parameter()).isEmpty()) {
        // Example: a file with one band and one block whose first parameter is "Band 1" is named
        // "Z-data", while a file with three bands keeps "Band 1" to tell its bands apart.
        const QString first = IData_Parameter(1);
        if (isExtraDataSet() || Header_.nBands >= 2 || Header_.nBlocks >= 2)
            Properties_->setParameter(first);
        else if (vb::LCase(vb::Trim(first)) == QLatin1String("band 1") || first.isEmpty())
            Properties_->setParameter(QStringLiteral("Z-data"));
        else
            Properties_->setParameter(first);
    }

    // Where the classification comes from: the caller, a legend file, the
    // statistics file, or the data.
    ClassificationFixed_ = false;
    RangeKnown_ = false;
    if (!actDataProperties) {
        ClassificationFixed_ = ReadLegendFile(DataFile_, NoData_, *Properties_);
    } else {
        Properties_ = actDataProperties;
        ClassificationFixed_ = true;
        RangeKnown_ = true;
    }
    double low = 0, high = 0;
    const bool statistics = GetBandRange(DataFile_, Parent_, low, high, 1);
    // This replaces whatever the caller passed in, and also what the index's open left in the
    // flag.
    DoNotReadData = ClassificationFixed_ || statistics;
    if (statistics) {
        MinValue_ = low;
        MaxValue_ = high;
        RangeKnown_ = true;
    }

    const QString layout = trimUpper(Header_.Layout);
    if (ClassificationFixed_) {
        // With the range taken as known, the reads do not ask the reader for a minimum and
        // maximum.
        RangeKnown_ = true;
    } else {
        CDataProperties& p = *Properties_;
        // An active classification keeps its type, format, colours and class count in the branches
        // that test this; its no-data value and range are still set.
        const bool active = p.Active();
        if (!active) {
            p.setClassificationType(0);
            p.setValueFormat(QStringLiteral("0.00"));
        }
        p.NoDataValue()->setMax(NoData_);
        p.NoDataValue()->setMin(NoData_);
        if (!isBandInterleaved(layout)) {
            if (!active) {
                p.setColorScheme(1);
                p.setNrOfClasses(10);
            }
            p.setMinValue(MinValue_);
            p.setMaxValue(MaxValue_);
            // Without statistics the classification stays open, so deriveClassification can still
            // settle it after the first read.
            if (statistics) ClassificationFixed_ = true;
        } else if (Header_.nBits != 8) {
            if (!active) {
                p.setColorScheme(1);
                p.setNrOfClasses(10);
            }
            if (statistics) {
                p.setMinValue(MinValue_);
                p.setMaxValue(MaxValue_);
                ClassificationFixed_ = true;
            } else {
                // A provisional range, so that the classes have a width before any value is read.
                p.setMinValue(0);
                p.setMaxValue(1000);
            }
        } else {
            // A byte image: one class per value (255 classes over 0..255
            // when the statistics do not narrow it).
            p.setColorScheme(10);
            p.setColorSchemeFlipped(true);
            // Both ends count: statistics of 12 to 40 give 40 - 12 + 1 = 29 classes. A full 0 to
            // 255 gives 256, which is over the limit, and falls back to 255 classes.
            const double span = MaxValue_ - MinValue_ + 1;
            if (!statistics || span < 0 || span > 255) {
                p.setNrOfClasses(255);
                p.setMinValue(0);
                p.setMaxValue(255);
            } else {
                p.setNrOfClasses(vb::CLng(span));
                p.setMinValue(MinValue_);
                p.setMaxValue(MaxValue_);
                ClassificationFixed_ = true;
            }
        }
        // The classes are rebuilt once type, count and range are all in place.
        Reclassify();
    }

    // Read now, or leave the values for the first drawing.
    if (route == OpenRoute::TileList) {
        Valid_ = true;
        return;
    }
    // ReadVisibleData returns its window through these; the values are not used here.
    int32_t firstCol = 0, lastCol = 0, firstRow = 0, lastRow = 0;
    CD2Grid& g = layer();
    // A window read needs a zoom scale. Without one the data set counts as open, and the first
    // drawing reads the values.
    if (isBandInterleaved(layout)) {
        if (!DoNotReadData && g.ZoomPixelsPerX() != 0 && g.ZoomPixelsPerY() != 0)
            ReadVisibleData(firstCol, lastCol, firstRow, lastRow);
        else
            Valid_ = true;
        return;
    }
    if (layout == QLatin1String("ASC")) {
        // A file exactly as large as the threshold already counts as large enough for a binary
        // copy.
        UseBinaryForAscii_ = QFileInfo(tools::toSlashes(DataFile_)).size() >= AsciiFileSizeForConversion_;
        // When the reader refuses the binary settings, the grid is read whole by ReadD2Data, or
        // left unread if the flag says so.
        if (!reader().SetBinaryForAscii(UseBinaryForAscii_, BinaryFileType_, AsciiFileSizeForConversion_, PathToUse_)) {
            if (!DoNotReadData)
                ReadD2Data();
            else
                Valid_ = true;
            return;
        }
        if (reader().UseBinaryForAscii() && UseBinaryForAscii_) {
            // DoNotReadData also satisfies the inner test, so the code below it runs just when a
            // read is wanted, the zoom scale is missing and the layer's plain scale is known.
            if (DoNotReadData || g.ZoomPixelsPerX() == 0 || g.ZoomPixelsPerY() == 0) {
                if (DoNotReadData || g.PixelsPerX() == 0 || g.PixelsPerY() == 0) {
                    Valid_ = true;
                    return;
                }
                const CExtent& zoom = *g.ZoomWindow();
                if (zoom.xMin() == zoom.xMax() || zoom.yMin() == zoom.yMax()) {
                    // The header was read: the data set is open, the values
                    // wait for a drawing with a view (a stale flag from an
                    // earlier file must not survive).
                    Valid_ = true;
                    return;
                }
                // The plain scale stands in as the zoom scale, which gives the window read below a
                // scale to work with.
                g.setZoomPixelsPerX(g.PixelsPerX());
                g.setZoomPixelsPerY(g.PixelsPerY());
                g.setZoomWindowXMin(zoom.xMin());
                g.setZoomWindowXMax(zoom.xMax());
                g.setZoomWindowYMin(zoom.yMin());
                g.setZoomWindowYMax(zoom.yMax());
            }
            ReadVisibleData(firstCol, lastCol, firstRow, lastRow);
            return;
        }
        if (!DoNotReadData)
            ReadD2Data();
        else
            Valid_ = true;
        return;
    }
    // Another file type: the built-in classification, the values unread.
    CDataProperties& p = *Properties_;
    p.setColorScheme(1);
    p.setNrOfClasses(10);
    p.setValueFormat(QStringLiteral("0.00"));
    p.setClassificationType(0);
    p.setStepValue(10);
    p.setMinValue(0);
    // The maximum is worked out from the values just set, so it comes after them: 10 classes *
    // step 10 + minimum 0 = 100.
    p.setMaxValue(p.NrOfClasses() * p.StepValue() + p.MinValue());
    Reclassify();
}

} // namespace ovngrid
