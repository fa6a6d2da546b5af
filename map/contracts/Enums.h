#pragma once
// The enums the map components share. Each is a set of named 32-bit
// constants; a property or field typed with one holds any 32-bit value,
// named or not, so they are plain (unscoped) enums on int32_t.
#include "com/Guid.h"

#include <cstdint>

// Options a data set allows in the data dialogs (bit flags).
enum mplDataOptions : int32_t {
    mplDAllowSave = 1,
    mplDAllowChangeDataType = 2,
    mplDAllowVisible = 4,
    mplDAllowSmooth = 8,
    mplDAllowChangeColors = 16,
    mplDAllowChangeNrOfClasses = 32,
    mplDAllowDataOptions = 64,
    mplDAllowDataStyle = 128,
    mplDAllowDataClassify = 256,
    mplDAllowEditColors = 512,
    mplDAllowEditLimits = 1024,
    mplDAllowEditLabels = 2048,
    mplDAllowIsolines = 4096,
    mplDUseDataSets = 8192,
    mplDAllowDataShade = 16384,
};

// Option flags of a classification setting.
enum mplDataPropertyOptions : int32_t {
    mplDPClassifyByParameter = 1,
};

// What a label shows and where.
enum mplLabelStyle : int32_t {
    mplLBNone = 0,
    mplLBIDabove = 64,
    mplLBIDaside = 65,
    mplLBIDcenter = 66,
    mplLBNameAbove = 67,
    mplLBNameAside = 68,
    mplLBNameCenter = 69,
};

enum mplBorderStyle : int32_t {
    mplBSNone = 0,
    mplBSRectangle = 1,
    mplBSRoundedRect = 2,
    mplBSEllips = 3,
};

enum mplFillStyle : int32_t {
    mplFSSolid = 0,
    mplFSTransparant = 1,
    mplFSHorizontal = 2,
    mplFSVertical = 3,
    mplFSDiagonalUp = 4,
    mplFSDiagonalDown = 5,
    mplFSCross = 6,
    mplFSDiagonalCross = 7,
};

// Dash patterns; the values are the pen styles of the drawing layer.
enum mplLineStyle : int32_t {
    mplLSSolid = 0,
    mplLSDash = 1,
    mplLSDot = 2,
    mplLSDashDot = 3,
    mplLSDashDotDot = 4,
    mplLSInvisible = 5,
    mplLSInsideSolid = 6,
};

// Point symbol shapes. The underscore members repeat the label placements.
enum mplSymbolStyle : int32_t {
    mplSTSquare = 0,
    mplSTCircle = 1,
    mplSTTriangleUp = 2,
    mplSTStar = 3,
    mplSTRectangle = 4,
    mplSTLine = 5,
    _mplSTIDAbove = 64,
    _mplSTIDAside = 65,
    _mplSTIDCenter = 66,
    _mplSTNameAbove = 67,
    _mplSTNameAside = 68,
    _mplSTNameCenter = 69,
    mplSTInvisible = 70,
    mplSTTrueType = 71,
};

enum mplClassificationType : int32_t {
    mplCfEqualInterval = 0,
    mplCfEqualIntervalAutomatic = 1,
    mplCfEqualArea = 2,
    mplCfNaturalBreaks = 3,
    mplCfQuantile = 4,
    mplCfStandardDeviations = 5,
    mplCfEqualStep = 6,
    mplCfUserDefined = 7,
};

// Predefined colour ramps; -999 means the user's own colours, which is a
// ramp of its own and never an index into the predefined ones.
enum mplColorRange : int32_t {
    mplCRUserDefined = -999,
    mplCRRedMono = 0,
    mplCROrangeMono = 1,
    mplCRYellowMono = 2,
    mplCRChartreuseMono = 3,
    mplCRGreenMono = 4,
    mplCRBlueGreenMono = 5,
    mplCRCyanMono = 6,
    mplCRBlueMono = 7,
    mplCRPurpleMono = 8,
    mplCRMagentaMono = 9,
    mplCRGrayMono = 10,
    mplCRBlue2RedDi = 11,
    mplCRGray2RedDi = 12,
    mplCRBlue2OrangeDi = 13,
    mplCRPurple2OrangeDi = 14,
    mplCRGreen2RedDi = 15,
    mplCRGreen2OrangeDi = 16,
    mplCRCyan2RedDi = 17,
    mplCRCyan2OrangeDi = 18,
    mplCRYellow2Orange2Red = 19,
    mplCRRed2Purple2Blue = 20,
    mplCRGreen2Cyan2Blue = 21,
    mplCRYellow2Green2DarkBlue = 22,
    mplCRSimple16 = 23,
    mplCRQBColor = 24,
    mplCRGamut = 25,
    mplCRRainBow = 26,
};

// How hill shading combines with the class colours of a grid.
enum shCombine : int32_t {
    shColorsOnly = 0,
    shShadeAndColors = 1,
    shShadeAndDevice = 2,
};

// Type-information identifiers of the enums.
namespace mplEnumIds {
inline constexpr com::Guid mplDataOptions = com::guid("{0DC84BC9-A43B-11D4-9334-00600895A623}");
inline constexpr com::Guid mplDataPropertyOptions = com::guid("{AEC24D8A-B0FC-4F2D-96BE-FDF1B76575B2}");
inline constexpr com::Guid mplLabelStyle = com::guid("{0DC84BCA-A43B-11D4-9334-00600895A623}");
inline constexpr com::Guid mplBorderStyle = com::guid("{0DC84BCB-A43B-11D4-9334-00600895A623}");
inline constexpr com::Guid mplFillStyle = com::guid("{0DC84BCC-A43B-11D4-9334-00600895A623}");
inline constexpr com::Guid mplLineStyle = com::guid("{0DC84BCD-A43B-11D4-9334-00600895A623}");
inline constexpr com::Guid mplSymbolStyle = com::guid("{0DC84BCE-A43B-11D4-9334-00600895A623}");
inline constexpr com::Guid mplClassificationType = com::guid("{0DC84BCF-A43B-11D4-9334-00600895A623}");
inline constexpr com::Guid mplColorRange = com::guid("{0DC84BD0-A43B-11D4-9334-00600895A623}");
inline constexpr com::Guid shCombine = com::guid("{1C55034C-CB6E-11D4-938B-00600895A623}");
} // namespace mplEnumIds
