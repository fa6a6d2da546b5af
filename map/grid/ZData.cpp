// CZData: construction, the plain properties, the file name and visibility,
// and the small routines its other sources share.
#include "map/grid/ZData.h"

#include "map/grid/D2Grid.h"
#include "map/grid/GridLib.h"
#include "map/grid/GridUtil.h"
#include "map/grid/ZDataSupport.h"
#include "map/gridrender/Isoline.h"
#include "map/gridrender/Shade.h"
#include "map/objects/DataProperties.h"
#include "map/rasterinfo/TopoInfo.h"
#include "map/tools/ovnFileMan.h"
#include "vb/Conversion.h"
#include "vb/Strings.h"

#include <cmath>
#include <limits>

namespace ovngrid {

namespace zdata {

// File names, layouts and extensions are compared through this, so two file names that differ only
// in case or outer blanks count as the same file.
QString trimUpper(const QString& text)
{
    return vb::UCase(vb::Trim(text));
}

bool isBandInterleaved(const QString& layout)
{
    const QString l = trimUpper(layout);
    return l == QLatin1String("BIL") || l == QLatin1String("BIP") || l == QLatin1String("BSQ")
           || l == QLatin1String("BMA");
}

// Visits the array in the element type it really holds. The bounds are the array's own and
// inclusive; a cell outside them raises instead of reading past the array.
double valueAt(const ovninfo::AreaData& values, int32_t col, int32_t row)
{
    return std::visit(
        [&](const auto& a) {
            if (col < a.firstCol || col > a.lastCol || row < a.firstRow || row > a.lastRow)
                vb::raise(vb::err::SubscriptOutOfRange);
            return double(a.at(col, row));
        },
        values);
}

// The value is narrowed to the element type already in the array, which never changes here, so
// reading it back can differ from what was written: 0.1 in a Single array returns as the nearest
// Single.
void setValueAt(ovninfo::AreaData& values, int32_t col, int32_t row, double value)
{
    std::visit(
        [&](auto& a) {
            using T = std::decay_t<decltype(a.at(0, 0))>;
            if (col < a.firstCol || col > a.lastCol || row < a.firstRow || row > a.lastRow)
                vb::raise(vb::err::SubscriptOutOfRange);
            if constexpr (std::is_same_v<T, double>) {
                a.at(col, row) = value;
            } else if constexpr (std::is_same_v<T, float>) {
                a.at(col, row) = vb::CSng(vb::Variant(value));
            } else if constexpr (std::is_same_v<T, int16_t>) {
                a.at(col, row) = vb::CInt(value);
            } else {
                a.at(col, row) = vb::CByte(vb::Variant(value));
            }
        },
        values);
}

// Whole-number types fit a double exactly and pass straight through. Singles and Doubles go
// through text first, to drop the digits that only come from binary storage: a Single 0.1 widened
// directly would be 0.10000000149, but through its text it is 0.1.
double readerValue(const vb::Variant& value, double noData)
{
    switch (value.type()) {
    case vb::VarType::Byte:
    case vb::VarType::Integer:
    case vb::VarType::Long:
    case vb::VarType::Boolean:
        return value.toDouble();
    case vb::VarType::Single:
        return vb::Val(vb::numberText(double(std::get<float>(value.raw())), 7, u'.'));
    case vb::VarType::Double:
        return throughText(std::get<double>(value.raw()));
    default:
        // Empty (nothing found) or text: not a cell value. A 0 here would
        // show as a real value in the cell information.
        return noData;
    }
}

// Unlike a cell answer, a series has 0 where the reader gave no number.
double seriesValue(const vb::Variant& value)
{
    return value.isNumber() ? readerValue(value, 0) : 0;
}

// Rounds off binary noise: 0.30000000000000004 comes back as 0.3. The decimal sign is fixed to a
// point because Val reads no other.
double throughText(double value)
{
    // Infinities and NaN have no digits that Val could read back.
    if (!std::isfinite(value)) return value;
    return vb::Val(vb::numberText(value, 15, u'.'));
}

} // namespace zdata

using namespace zdata;

CZData::CZData()
    : TopoInfo_(std::make_shared<ovninfo::CTopoInfo>()), Properties_(std::make_shared<CDataProperties>()),
      Shade_(std::make_shared<CShade>()), Isoline_(std::make_shared<CIsoline>())
{
    Shade_->setParent(this);
    // Takes its corner marks from NoData_, which its member initialiser has already set to -999.
    ResetReadState();
    CDataProperties& p = *Properties_;
    p.setClassificationType(0);
    p.setColorScheme(1);
    p.setNrOfClasses(10);
    p.setStepValue(10);
    p.setMinValue(0);
    // 0 + 10 * 10 = 100, so the ten classes cover the range exactly.
    p.setMaxValue(p.MinValue() + p.NrOfClasses() * p.StepValue());
    p.setValueFormat(QStringLiteral("0.00"));
    MinValue_ = p.MinValue();
    MaxValue_ = p.MaxValue();
    // Comes last, so that it works with the settings made above.
    Reclassify();
}

// Only a link to this object is cut; shade settings that point to another data set by now keep
// theirs.
CZData::~CZData()
{
    // The shade settings may outlive this data set (a client or another
    // grid holds them): they must not ask a data set that has gone.
    if (Shade_ && Shade_->Parent() == static_cast<IDataShade*>(this)) Shade_->setParent(nullptr);
    Shade_.reset();
    Isoline_.reset();
    Properties_.reset();
    IndexData_.reset();
    TopoInfo_.reset();
    Parent_ = nullptr;
}

std::vector<com::Guid> CZData::interfaceIds() const
{
    return com::joinIds({{IID, IID_v1, IID_v2, IID_v3, IID_v4, IID_v5},
                         IDataSet::ids(),
                         IDataShade::ids(),
                         IData::ids(),
                         ICellSeries::ids(),
                         IDataIsoline::ids(),
                         IDataShade2::ids()});
}

// Members that go through here, such as cellCentreX and isExtraDataSet, raise without a parent;
// setVisible tests Parent_ itself and just stays hidden.
CD2Grid& CZData::layer() const
{
    if (!Parent_) vb::raise(vb::err::ObjectVariableNotSet);
    return *Parent_;
}

CShade& CZData::shade() const
{
    if (!Shade_) vb::raise(vb::err::ObjectVariableNotSet);
    return *Shade_;
}

CIsoline& CZData::isoline() const
{
    if (!Isoline_) vb::raise(vb::err::ObjectVariableNotSet);
    return *Isoline_;
}

ovninfo::CTopoInfo& CZData::reader() const
{
    if (!TopoInfo_) vb::raise(vb::err::ObjectVariableNotSet);
    return *TopoInfo_;
}

// "res.map /m2b idx.m2b" gives the data file "res.map" and the index file "idx.m2b"; from
// "grid.asc /m2b idx.m2b" only "grid.asc" is kept.
void CZData::setFilename(const QString& v)
{
    const QString value = vb::Trim(v);
    // Cleared before any return, so that an index file never outlasts the name it came with.
    M2BFile_.clear();
    // The switch stands at the end or before a blank: on Linux "/" also
    // separates folders, so "/m2b_runs/" in a path is no switch.
    const QString upper = vb::UCase(value);
    qsizetype p = upper.indexOf(QLatin1String("/M2B"));
    while (p >= 0 && p + 4 < upper.size() && upper.at(p + 4) != u' ')
        p = upper.indexOf(QLatin1String("/M2B"), p + 1);
    if (p < 0) {
        DataFile_ = value;
        return;
    }
    DataFile_ = vb::Trim(value.left(p));
    QString drive, folder, title, extension;
    ovnGrid::FileMan().AnalyseFilename(ovnGrid::FileMan().SwitchToBackSlash(DataFile_), drive, folder, title,
                                       extension);
    if (trimUpper(extension) == QLatin1String("MAP")) {
        // The search starts at the switch, as the path before it may hold blanks too. A switch at
        // the very end finds none and leaves the index file empty.
        const qsizetype blank = value.indexOf(u' ', p);
        if (blank >= 0) M2BFile_ = vb::Trim(value.mid(blank));
    }
}

void CZData::setVisible(bool v)
{
    if (!v) {
        Visible_ = false;
        return;
    }
    if (Valid_) {
        Visible_ = true;
        return;
    }
    if (!Parent_) {
        Visible_ = false;
        return;
    }
    // Each step on its own: a failing open leaves the data set invisible.
    skipStep([&] { DataFile_ = vb::Trim(Parent_->Filename()); });
    // An index file left from an earlier name would not belong to the layer's file.
    M2BFile_.clear();
    skipStep([&] { OpenData(); });
    Visible_ = Valid_;
}

void CZData::setProperties(std::shared_ptr<CDataProperties> v)
{
    Properties_ = v ? std::move(v) : std::make_shared<CDataProperties>();
}

void CZData::Reclassify()
{
    // Needs no null check: the constructor and setProperties both put an object in place.
    Properties_->Reclassify();
}

// Column and row counts of -1 fit no real window, so the next drawing cannot take its view for
// unchanged and skip the read.
void CZData::ResetReadState()
{
    ReadState_ = TAreaReadState{};
    ReadState_.Left = ReadState_.Top = ReadState_.Right = ReadState_.Bottom = NoData_;
    ReadState_.DestinationCols = ReadState_.DestinationRows = -1;
    ReadState_.FirstCol = ReadState_.FirstRow = ReadState_.LastCol = ReadState_.LastRow = -1;
}

bool CZData::ValidBinaryForAscii() const
{
    return reader().ValidBinaryForAscii();
}

bool CZData::isExtraDataSet() const
{
    return trimUpper(layer().Filename()) != trimUpper(DataFile_);
}

// Binary copies need both switches, the reader's and this object's; with either one off, the grid
// is read whole.
bool CZData::isWholeAscii() const
{
    return trimUpper(Header_.Layout) == QLatin1String("ASC") && (!reader().UseBinaryForAscii() || !UseBinaryForAscii_);
}

// The name is compared as well because setFilename leaves AsciiLoaded_ alone: after a change of
// file the flag still speaks for the earlier one.
bool CZData::asciiInMemory() const
{
    return isWholeAscii() && trimUpper(LoadedAsciiFile_) == trimUpper(DataFile_) && AsciiLoaded_;
}

// Columns count from 1 and X0 is the left edge: with X0 1000 and a width of 25, column 1 has its
// centre at 1012.5 and column 3 at 1062.5. Col is not checked against the grid.
double CZData::cellCentreX(int32_t Col) const
{
    const CD2Grid& g = layer();
    return (Col - 0.5) * g.ColWidth() + g.X0();
}

// Rows count away from the corner y0 belongs to. With y0 2000 and a row width of 25, row 1 lies at
// 1987.5 when that is the left top corner, else at 2012.5.
double CZData::cellCentreY(int32_t Row) const
{
    const CD2Grid& g = layer();
    return g.CornerPosition() == dgCPLeftTop ? g.y0() - (Row - 0.5) * g.RowWidth()
                                              : g.y0() + (Row - 0.5) * g.RowWidth();
}

// readerValue sends Double cells through the same rounding, so a no-data cell of that type still
// compares equal to this value.
double CZData::headerNoDataText() const
{
    return throughText(Header_.NoData);
}

} // namespace ovngrid
