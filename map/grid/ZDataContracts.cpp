// CZData: the data contracts (bands as parameters, blocks as time steps,
// the band switch with an optional comparison band, the option flags) and
// the isoline and shade contracts forwarded to their settings objects.
#include "map/grid/D2Grid.h"
#include "map/grid/ZData.h"
#include "map/grid/ZDataSupport.h"
#include "map/gridrender/GridLegend.h"
#include "map/gridrender/Isoline.h"
#include "map/gridrender/Shade.h"
#include "map/objects/DataProperties.h"
#include "map/objects/FontLabelSymbol.h"
#include "map/objects/LineFillBorder.h"
#include "map/rasterinfo/TopoInfo.h"

namespace ovngrid {

using namespace zdata;

namespace {

// The properties record of band or block Index (1..count) when the array
// holds it.
const TTopoBBproperties* bandOrBlock(const vb::Array<TTopoBBproperties>& list, int32_t index, int32_t count)
{
    // The array is tested for being dimensioned before its bounds are asked. The header's count
    // and the array are checked separately, as a header may count bands or blocks without holding
    // records for them.
    if (index < 1 || index > count || !list.isDimensioned() || index < list.LBound() || index > list.UBound())
        return nullptr;
    // The pointer refers into the header's own array, so it must be used at once and not kept
    // across a change of that header.
    return &list(index);
}

} // namespace

// ---- IData ---------------------------------------------------------------------

int32_t CZData::IData_CurParameter()
{
    return reader().AreaWindow()->CurrentBand();
}

// Switching the band drops what was known of the old one, renames the parameter, then takes
// classes from a legend file or makes them anew, and last looks up the range of the band itself.
void CZData::IData_setCurParameter(int32_t v)
{
    ovninfo::CTopoInfo& r = reader();
    const auto window = r.AreaWindow();
    // Setting the band already in use changes nothing, so its classes and known range survive.
    if (v == window->CurrentBand()) return;
    // A number outside 1 to nBands selects band 1 and raises no error.
    const int32_t band = (v < 1 || v > Header_.nBands) ? 1 : v;
    ClassificationFixed_ = false;
    RangeKnown_ = false;
    ParameterChanged_ = true;
    window->setCurrentBand(band);

    const auto compare = r.Compare();
    // Band 0 is what IDataSet_setCompare stores when comparison is off, so both the switch and the
    // band number are tested.
    const bool compared = compare->Enabled() && compare->Band() >= 1;
    CDataProperties& p = *Properties_;
    p.setParameter(compared ? IData_Parameter(band) + QStringLiteral(" - ") + IData_Parameter(compare->Band())
                            : IData_Parameter(band));

    // A legend file that could be read decides the classes, and ClassificationFixed_ records that.
    if (ReadLegendFile(DataFile_, Header_.NoData, p)) {
        MinValue_ = p.MinValue();
        MaxValue_ = p.MaxValue();
        ClassificationFixed_ = true;
        ParameterChanged_ = false;
    } else if (p.ClassificationType() == mplCfEqualIntervalAutomatic) {
        p.setMinValue(MinValue_);
        p.setMaxValue(MaxValue_);
        p.setNrOfClasses(10);
        p.Reclassify();
    }

    double low = 0, high = 0;
    const bool found = GetBandRange(DataFile_, Parent_, low, high, band);
    // A band compared with itself is left out, since subtracting its own range would leave 0 to 0.
    if (compared && compare->Band() != band) {
        double otherLow = 0, otherHigh = 0;
        if (GetBandRange(DataFile_, Parent_, otherLow, otherHigh, compare->Band())) {
            low -= otherLow;
            high -= otherHigh;
        }
    }
    // When no range was found the limits set earlier stay and RangeKnown_ remains false, so the
    // zeros in low and high are not taken for a range.
    if (found) {
        // Subtracting one range from another end by end can turn the ends round. A band of 5 to 20
        // less one of 2 to 30 gives 3 and -10, which is stored as -10 to 3.
        MinValue_ = low <= high ? low : high;
        MaxValue_ = low <= high ? high : low;
        RangeKnown_ = true;
    }
}

QString CZData::IData_Parameter(int32_t Index)
{
    const TTopoBBproperties* b = bandOrBlock(Header_.BandProperties, Index, Header_.nBands);
    return b ? b->Name : QString();
}

int32_t CZData::IData_CurTimeStep()
{
    return reader().AreaWindow()->CurrentBlock();
}

void CZData::IData_setCurTimeStep(int32_t v)
{
    const auto window = reader().AreaWindow();
    if (v == window->CurrentBlock()) return;
    // A block number outside 1 to nBlocks falls back to the first block.
    window->setCurrentBlock(v >= 1 && v <= Header_.nBlocks ? v : 1);
}

double CZData::IData_Time(int32_t Index)
{
    const TTopoBBproperties* b = bandOrBlock(Header_.BlockProperties, Index, Header_.nBlocks);
    // A block that exists but has no record answers its own number, and an index out of range
    // answers 0. With 3 blocks and no records, indexes 1 to 4 give 1, 2, 3 and 0.
    if (!b) return Index >= 1 && Index <= Header_.nBlocks ? double(Index) : 0;
    // A stored value of 0 counts as no time given, so the block number stands in for it.
    return b->Value == 0 ? double(Index) : b->Value;
}

QString CZData::IData_TimeStr(int32_t Index)
{
    const TTopoBBproperties* b = bandOrBlock(Header_.BlockProperties, Index, Header_.nBlocks);
    return b ? b->Name : QString();
}

// ---- IDataSet -------------------------------------------------------------------

mplDataOptions CZData::IDataSet_Flags()
{
    // The isoline option is added and not combined bitwise, so kFlags must not already contain
    // that bit.
    return mplDataOptions(kFlags + (isoline().AllowIsolines() ? mplDAllowIsolines : 0));
}

// Turning comparison on takes the band current at that moment as the one to compare with. A later
// IData_setCurParameter then names the parameter as the new band, a dash and this one.
void CZData::IDataSet_setCompare(bool v)
{
    const auto compare = reader().Compare();
    compare->setEnabled(v);
    // The band follows what the comparison object now reports and not v, so the two cannot
    // disagree. Switching off resets the band to 0.
    compare->setBand(compare->Enabled() ? reader().AreaWindow()->CurrentBand() : 0);
}

bool CZData::IDataSet_Compare()
{
    return reader().Compare()->Enabled();
}

void CZData::IDataSet_setVisible(bool v)
{
    try {
        setVisible(v);
    } catch (const vb::Error&) {
    }
}

std::shared_ptr<IDataProperties> CZData::IDataSet_Properties()
{
    // The caller gets the data set's own properties object, so changes made through it act on this
    // data set directly.
    return Properties_;
}

void CZData::IDataSet_setProperties(const std::shared_ptr<IDataProperties>& v)
{
    setProperties(ovnMObj::ownOrNothing<CDataProperties>(v));
}

// ---- IDataShade and IDataShade2 -------------------------------------------------------

bool CZData::IDataShade_Enabled() { return shade().Enabled(); }
// The shade contracts keep no state here. Each call goes straight to the shade settings object,
// and values are passed on without a check, so any limits have to be kept there.
void CZData::IDataShade_setEnabled(bool v) { shade().setEnabled(v); }
bool CZData::IDataShade_InUse() { return shade().InUse(); }
void CZData::IDataShade_setInUse(bool v) { shade().setInUse(v); }
bool CZData::IDataShade_ScaleAutomatic() { return shade().ScaleAutomatic(); }
void CZData::IDataShade_setScaleAutomatic(bool v) { shade().setScaleAutomatic(v); }
shCombine CZData::IDataShade_CombineOption() { return shade().CombineOption(); }
void CZData::IDataShade_setCombineOption(shCombine v) { shade().setCombineOption(v); }
int32_t CZData::IDataShade_Altitude() { return shade().Altitude(); }
void CZData::IDataShade_setAltitude(int32_t v) { shade().setAltitude(v); }
int32_t CZData::IDataShade_FirstShadeIndex() { return shade().FirstShadeIndex(); }
void CZData::IDataShade_setFirstShadeIndex(int32_t v) { shade().setFirstShadeIndex(v); }
int32_t CZData::IDataShade_LastShadeIndex() { return shade().LastShadeIndex(); }
void CZData::IDataShade_setLastShadeIndex(int32_t v) { shade().setLastShadeIndex(v); }
int32_t CZData::IDataShade_Azimuth() { return shade().Azimuth(); }
void CZData::IDataShade_setAzimuth(int32_t v) { shade().setAzimuth(v); }
int32_t CZData::IDataShade_NrOfClasses() { return shade().NrOfClasses(); }
void CZData::IDataShade_setNrOfClasses(int32_t v) { shade().setNrOfClasses(v); }
double CZData::IDataShade_MinIntensity() { return shade().MinIntensity(); }
void CZData::IDataShade_setMinIntensity(double v) { shade().setMinIntensity(v); }
double CZData::IDataShade_ScaleFactor() { return shade().ScaleFactor(); }
void CZData::IDataShade_setScaleFactor(double v) { shade().setScaleFactor(v); }
double CZData::IDataShade_ScaleMultiplier() { return shade().ScaleMultiplier(); }
void CZData::IDataShade_setScaleMultiplier(double v) { shade().setScaleMultiplier(v); }

// Unlike IDataShade_ScaleFactor, this form hands the factor back through its argument and uses the
// return value to report on the call, so check the result before using the factor.
bool CZData::IDataShade2_GetScaleFactor(double& ScaleFactor) { return shade().GetScaleFactor(ScaleFactor); }
int32_t CZData::IDataShade2_MidShadeIndex() { return shade().MidShadeIndex(); }
void CZData::IDataShade2_setMidShadeIndex(int32_t v) { shade().setMidShadeIndex(v); }
bool CZData::IDataShade2_MidShadeIndexAutomatic() { return shade().MidShadeIndexAutomatic(); }
void CZData::IDataShade2_setMidShadeIndexAutomatic(bool v) { shade().setMidShadeIndexAutomatic(v); }
double CZData::IDataShade2_MaxIntensity() { return shade().MaxIntensity(); }
void CZData::IDataShade2_setMaxIntensity(double v) { shade().setMaxIntensity(v); }
double CZData::IDataShade2_MidIntensity() { return shade().MidIntensity(); }
void CZData::IDataShade2_setMidIntensity(double v) { shade().setMidIntensity(v); }
int32_t CZData::IDataShade2_OptionColorDarkening() { return shade().OptionColorDarkening(); }
void CZData::IDataShade2_setOptionColorDarkening(int32_t v) { shade().setOptionColorDarkening(v); }
int32_t CZData::IDataShade2_OptionColorLightening() { return shade().OptionColorLightening(); }
void CZData::IDataShade2_setOptionColorLightening(int32_t v) { shade().setOptionColorLightening(v); }
int32_t CZData::IDataShade2_OptionShading() { return shade().OptionShading(); }
void CZData::IDataShade2_setOptionShading(int32_t v) { shade().setOptionShading(v); }
int32_t CZData::IDataShade2_Version() { return shade().Version(); }
// The loaded version can be set by the caller, while the version itself is only readable through
// this contract.
int32_t CZData::IDataShade2_VersionLoaded() { return shade().VersionLoaded(); }
void CZData::IDataShade2_setVersionLoaded(int32_t v) { shade().setVersionLoaded(v); }

} // namespace ovngrid
