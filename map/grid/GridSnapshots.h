#pragma once
// The value grid's part of a grid layer's settings snapshot (kept so that a
// settings dialog can be cancelled), and the routines that copy between the
// objects and these records both ways: the value grid as a whole, its shade
// and isoline settings, its classification, and the layer's symbol. A
// restore sets the properties of the objects the owner holds at that moment;
// it never replaces an object. No routine handles errors: the first failure
// ends it and reaches the caller.
#include "map/contracts/Records.h"

class CDataProperties;
class CSymbol;
class IDataIsoline;
class IDataShade;

namespace ovngrid {

class CZData;

// The shade settings (InUse and Version are not kept).
struct TShadeSettings {
    bool Enabled = false;
    bool ScaleAutomatic = false;
    int32_t CombineOption = 0; // shCombine
    int32_t OptionColorDarkening = 0;
    int32_t OptionColorLightening = 0;
    int32_t OptionShading = 0;
    int32_t FirstShadeIndex = 0;
    int32_t MidShadeIndex = 0;
    bool MidShadeIndexAutomatic = false;
    int32_t LastShadeIndex = 0;
    int32_t Altitude = 0;
    int32_t Azimuth = 0;
    int32_t NrOfClasses = 0;
    double MinIntensity = 0;
    double MidIntensity = 0;
    double MaxIntensity = 0;
    double ScaleFactor = 0;
    double ScaleMultiplier = 0;
    int32_t VersionLoaded = 0;
};

struct TIsolineSettings {
    bool Enabled = false;
    TLine Line;
    TFont Font;
    bool LabelAllLines = false;
    double LabelDistance = 0;
    double LabelDistanceStart = 0;
    bool LabelUseRangeColor = false;
    bool LabelVisible = false;
    int32_t LineMaxRangeWidth = 0;
    bool LineUseRangeColor = false;
    bool LineUseRangeWidth = false;
    int32_t StepRange = 0;
};

struct TZDataSettings {
    TIsolineSettings Isoline;
    TDataProperties Properties;
    TShadeSettings Shade;
    bool Visible = false;
    bool Smoothing = false;
};

// The classification (all but Options and OutOfRangeAsMissing), the shade
// and isoline settings, Smoothing and Visible. Restoring Visible goes
// through the value grid's setter: true on a value grid that is not valid
// opens it from the layer's file.
void StoreZDataSettings(CZData& ZData, TZDataSettings& Settings);
void RestoreZDataSettings(const TZDataSettings& Settings, CZData& ZData);

// Through IDataShade2 when the object answers it (every field), otherwise
// through IDataShade (the fields only IDataShade2 has are left alone).
void StoreShadeSettings(IDataShade& Shade, TShadeSettings& Settings);
void RestoreShadeSettings(const TShadeSettings& Settings, IDataShade& Shade);

// The isoline settings with copies of their line and font (into the line
// and font objects the settings hold at the time).
void StoreIsolineSettings(IDataIsoline& Isoline, TIsolineSettings& Settings);
void RestoreIsolineSettings(const TIsolineSettings& Settings, IDataIsoline& Isoline);

// The record into the classification, all but Options and
// OutOfRangeAsMissing; a record without a colour, label or limit list
// leaves that list as it is. 9 when the classification then has more
// classes than the record's fixed flags.
void RestoreGridDataProperties(const TDataProperties& Settings, CDataProperties& Properties);

// The layer's symbol without its font.
void StoreGridSymbol(const CSymbol& Symbol, TSymbol& Settings);
void RestoreGridSymbol(const TSymbol& Settings, CSymbol& Symbol);

} // namespace ovngrid
