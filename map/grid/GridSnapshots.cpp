// The value grid's settings snapshot.
#include "map/grid/GridSnapshots.h"

#include "map/classify/VariantArrays.h"
#include "map/document/Snapshots.h"
#include "map/grid/ZData.h"
#include "map/objects/DataProperties.h"
#include "map/objects/FontLabelSymbol.h"
#include "map/objects/LineFillBorder.h"

namespace ovngrid {

// The value grid answers IDataShade and IDataIsoline itself, so ZData is passed straight to those
// two routines, while its classification is a separate object reached through Properties().
// Settings is filled in place, so an error part way leaves the groups copied before it already
// overwritten.
void StoreZDataSettings(CZData& ZData, TZDataSettings& Settings)
{
    StoreDataProperties(*ovnMObj::requirePart(ZData.Properties()), Settings.Properties);
    StoreShadeSettings(ZData, Settings.Shade);
    StoreIsolineSettings(ZData, Settings.Isoline);
    Settings.Smoothing = ZData.Smoothing();
    Settings.Visible = ZData.Visible();
}

// The counterpart of StoreZDataSettings, group by group. The classification goes back through
// RestoreGridDataProperties, which skips lists the record does not have. A setting added to one of
// the two routines needs its line in the other, or a cancelled dialog would not bring it back.
void RestoreZDataSettings(const TZDataSettings& Settings, CZData& ZData)
{
    RestoreGridDataProperties(Settings.Properties, *ovnMObj::requirePart(ZData.Properties()));
    RestoreShadeSettings(Settings.Shade, ZData);
    RestoreIsolineSettings(Settings.Isoline, ZData);
    ZData.setSmoothing(Settings.Smoothing);
    // Visible goes last because its setter may open the grid from the layer's file. The
    // classification, shade and isoline settings and Smoothing are in place by then, and an error
    // raised by the opening does not keep them from being restored.
    ZData.setVisible(Settings.Visible);
}

// Which interface is used is decided by the object at run time, not by the caller. Eight fields
// exist only on the IDataShade2 path: the two colour options, OptionShading, MidShadeIndex with
// its automatic flag, MidIntensity, MaxIntensity and VersionLoaded.
void StoreShadeSettings(IDataShade& Shade, TShadeSettings& s)
{
    // The pointer form of dynamic_cast gives null instead of throwing when the object lacks
    // IDataShade2, and null leads on to the plain path below.
    if (auto* two = dynamic_cast<IDataShade2*>(&Shade)) {
        s.VersionLoaded = two->VersionLoaded();
        s.Enabled = two->Enabled();
        s.Altitude = two->Altitude();
        s.Azimuth = two->Azimuth();
        s.CombineOption = two->CombineOption();
        s.OptionColorDarkening = two->OptionColorDarkening();
        s.OptionColorLightening = two->OptionColorLightening();
        s.OptionShading = two->OptionShading();
        s.FirstShadeIndex = two->FirstShadeIndex();
        s.MidShadeIndex = two->MidShadeIndex();
        s.MidShadeIndexAutomatic = two->MidShadeIndexAutomatic();
        s.LastShadeIndex = two->LastShadeIndex();
        s.MinIntensity = two->MinIntensity();
        s.MidIntensity = two->MidIntensity();
        s.MaxIntensity = two->MaxIntensity();
        s.NrOfClasses = two->NrOfClasses();
        s.ScaleAutomatic = two->ScaleAutomatic();
        s.ScaleFactor = two->ScaleFactor();
        s.ScaleMultiplier = two->ScaleMultiplier();
        return;
    }
    // On this path the eight extra fields keep what the record held before: 0 or false in a fresh
    // record, the earlier values in one that is used again.
    s.Altitude = Shade.Altitude();
    s.Azimuth = Shade.Azimuth();
    s.CombineOption = Shade.CombineOption();
    s.FirstShadeIndex = Shade.FirstShadeIndex();
    s.LastShadeIndex = Shade.LastShadeIndex();
    s.Enabled = Shade.Enabled();
    s.MinIntensity = Shade.MinIntensity();
    s.NrOfClasses = Shade.NrOfClasses();
    s.ScaleAutomatic = Shade.ScaleAutomatic();
    s.ScaleFactor = Shade.ScaleFactor();
    s.ScaleMultiplier = Shade.ScaleMultiplier();
}

// The path is chosen anew from the target object, not from how the record was filled. A record
// stored through plain IDataShade and restored into an object with IDataShade2 therefore writes
// the eight extra fields too, as zeros if the record was fresh.
void RestoreShadeSettings(const TShadeSettings& s, IDataShade& Shade)
{
    if (auto* two = dynamic_cast<IDataShade2*>(&Shade)) {
        two->setVersionLoaded(s.VersionLoaded);
        two->setEnabled(s.Enabled);
        two->setAltitude(s.Altitude);
        two->setAzimuth(s.Azimuth);
        // The record keeps this option as a plain 32-bit integer, while the setter takes the enum,
        // hence the cast back.
        two->setCombineOption(shCombine(s.CombineOption));
        two->setOptionColorDarkening(s.OptionColorDarkening);
        two->setOptionColorLightening(s.OptionColorLightening);
        two->setOptionShading(s.OptionShading);
        two->setFirstShadeIndex(s.FirstShadeIndex);
        two->setMidShadeIndex(s.MidShadeIndex);
        two->setMidShadeIndexAutomatic(s.MidShadeIndexAutomatic);
        two->setLastShadeIndex(s.LastShadeIndex);
        two->setMinIntensity(s.MinIntensity);
        two->setMidIntensity(s.MidIntensity);
        two->setMaxIntensity(s.MaxIntensity);
        two->setNrOfClasses(s.NrOfClasses);
        two->setScaleAutomatic(s.ScaleAutomatic);
        two->setScaleFactor(s.ScaleFactor);
        two->setScaleMultiplier(s.ScaleMultiplier);
        return;
    }
    // Only the eleven settings that both interfaces share are written here. A setting added to
    // IDataShade belongs in both branches of the store and of the restore.
    Shade.setAltitude(s.Altitude);
    Shade.setAzimuth(s.Azimuth);
    Shade.setCombineOption(shCombine(s.CombineOption));
    Shade.setFirstShadeIndex(s.FirstShadeIndex);
    Shade.setLastShadeIndex(s.LastShadeIndex);
    Shade.setEnabled(s.Enabled);
    Shade.setMinIntensity(s.MinIntensity);
    Shade.setNrOfClasses(s.NrOfClasses);
    Shade.setScaleAutomatic(s.ScaleAutomatic);
    Shade.setScaleFactor(s.ScaleFactor);
    Shade.setScaleMultiplier(s.ScaleMultiplier);
}

void StoreIsolineSettings(IDataIsoline& Isoline, TIsolineSettings& s)
{
    s.Enabled = Isoline.Enabled();
    // The line and the font are copied by value into the record, so later edits to the live
    // objects do not reach the snapshot.
    StoreLine(*ovnMObj::requireOwn<CLine>(Isoline.Line()), s.Line);
    StoreFont(*ovnMObj::requireOwn<CFont>(Isoline.Font()), s.Font);
    s.LabelAllLines = Isoline.LabelAllLines();
    s.LabelDistance = Isoline.LabelDistance();
    s.LabelDistanceStart = Isoline.LabelDistanceStart();
    s.LabelUseRangeColor = Isoline.LabelUseRangeColor();
    s.LabelVisible = Isoline.LabelVisible();
    s.LineMaxRangeWidth = Isoline.LineMaxRangeWidth();
    s.LineUseRangeColor = Isoline.LineUseRangeColor();
    s.LineUseRangeWidth = Isoline.LineUseRangeWidth();
    s.StepRange = Isoline.StepRange();
}

void RestoreIsolineSettings(const TIsolineSettings& s, IDataIsoline& Isoline)
{
    Isoline.setEnabled(s.Enabled);
    // The values are written into the line that the settings hold now, which need not be the one
    // they were stored from. Anything else that refers to this line object sees the restored
    // values as well.
    RestoreLine(s.Line, *ovnMObj::requireOwn<CLine>(Isoline.Line()));
    RestoreFont(s.Font, *ovnMObj::requireOwn<CFont>(Isoline.Font()));
    Isoline.setLabelAllLines(s.LabelAllLines);
    Isoline.setLabelDistance(s.LabelDistance);
    Isoline.setLabelDistanceStart(s.LabelDistanceStart);
    Isoline.setLabelUseRangeColor(s.LabelUseRangeColor);
    Isoline.setLabelVisible(s.LabelVisible);
    Isoline.setLineMaxRangeWidth(s.LineMaxRangeWidth);
    Isoline.setLineUseRangeColor(s.LineUseRangeColor);
    Isoline.setLineUseRangeWidth(s.LineUseRangeWidth);
    Isoline.setStepRange(s.StepRange);
}

void RestoreGridDataProperties(const TDataProperties& s, CDataProperties& p)
{
    p.setClassificationType(s.ClassificationType);
    p.setClassificationFlipped(s.ClassificationFlipped);
    // The three list guards test whether the record's array was ever dimensioned. A list the
    // classification gained after the record was stored therefore stays in place instead of being
    // emptied.
    if (s.Colors.isDimensioned()) p.setColors(ovnclsfy::toVariant(s.Colors));
    p.setColorScheme(s.ColorScheme);
    p.setColorSchemeFlipped(s.ColorSchemeFlipped);
    p.setFileName(s.FileName);
    if (s.Labels.isDimensioned()) p.setLabels(ovnclsfy::toVariant(s.Labels));
    if (s.Limits.isDimensioned()) p.setLimits(ovnclsfy::toVariant(s.Limits));
    p.setMaxValue(s.MaxValue);
    p.setMinValue(s.MinValue);
    RestoreDataValue(s.MissingValue, *ovnMObj::requirePart(p.MissingValue()));
    RestoreDataValue(s.NoDataValue, *ovnMObj::requirePart(p.NoDataValue()));
    // The class count is set before the loop at the end, which takes its upper bound from the
    // classification.
    p.setNrOfClasses(s.NrOfClasses);
    p.setParameter(s.Parameter);
    p.setStepValue(s.StepValue);
    p.setTag(s.Tag);
    p.setTransparency(s.Transparency);
    p.setValueFormat(s.ValueFormat);
    RestoreDataValue(s.ZeroValue, *ovnMObj::requirePart(p.ZeroValue()));
    // The bound is read from the object on each pass, not from s.NrOfClasses, so the loop follows
    // the count the classification really has. With 5 classes there and flags only for 1 to 4 in
    // the record, i = 5 raises 9, after all properties above and the first four flags have been
    // written.
    for (int32_t i = 1; i <= p.NrOfClasses(); ++i) {
        p.setColorFixed(i, s.ColorsFixed(i));
        p.setLimitFixed(i, s.LimitsFixed(i));
    }
}

// Fill and line are objects of their own and are copied by their own routines; the rest are plain
// properties. The symbol's font is not read, so that part of the record stays as it was.
void StoreGridSymbol(const CSymbol& Symbol, TSymbol& s)
{
    s.Character = Symbol.Character();
    StoreFill(*ovnMObj::requirePart(Symbol.Fill()), s.Fill);
    StoreLine(*ovnMObj::requirePart(Symbol.Line()), s.Line);
    s.Picture = Symbol.Picture();
    s.Size = Symbol.Size();
    s.Style = Symbol.Style();
    s.Tag = Symbol.Tag();
}

// Fill and line are written into the parts the symbol already has. As the font is not touched, a
// font change made since the store survives this routine.
void RestoreGridSymbol(const TSymbol& s, CSymbol& Symbol)
{
    Symbol.setCharacter(s.Character);
    RestoreFill(s.Fill, *ovnMObj::requirePart(Symbol.Fill()));
    RestoreLine(s.Line, *ovnMObj::requirePart(Symbol.Line()));
    Symbol.setPicture(s.Picture);
    Symbol.setSize(s.Size);
    Symbol.setStyle(s.Style);
    Symbol.setTag(s.Tag);
}

} // namespace ovngrid
