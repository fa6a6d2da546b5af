#pragma once
// The plain records through which the map components exchange data. They
// carry no behaviour and copy by value (strings, arrays and embedded records
// included), so a copy shares nothing with its source. Several records list
// their fields alphabetically; that order is kept.
#include "map/contracts/Enums.h"
#include "vb/Array.h"

#include <QString>
#include <QVariant>

#include <cstdint>

// ---- points and rectangles ----------------------------------------------

// A point in device pixels.
struct POINTAPI {
    int32_t X = 0;
    int32_t Y = 0;
};

struct TPointLong {
    int32_t X = 0;
    int32_t Y = 0;
};

struct TPointInteger {
    int16_t X = 0;
    int16_t Y = 0;
};

struct TPointSingle {
    float X = 0;
    float Y = 0;
};

// A point in map coordinates.
struct TPointDouble {
    double X = 0;
    double Y = 0;
};

// Rectangles list both minima first, then both maxima.
struct TRectInteger {
    int16_t xMin = 0;
    int16_t yMin = 0;
    int16_t xMax = 0;
    int16_t yMax = 0;
};

struct TRectLong {
    int32_t xMin = 0;
    int32_t yMin = 0;
    int32_t xMax = 0;
    int32_t yMax = 0;
};

struct TRectSingle {
    float xMin = 0;
    float yMin = 0;
    float xMax = 0;
    float yMax = 0;
};

struct TRectDouble {
    double xMin = 0;
    double yMin = 0;
    double xMax = 0;
    double yMax = 0;
};

// ---- style records (snapshots of the value objects) ----------------------

struct TZoomRange {
    double Min = 0;
    double Max = 0;
};

struct TLine {
    int32_t Color = 0;
    mplLineStyle Style = mplLSSolid;
    double Width = 0;
};

struct TFill {
    int32_t Color = 0;
    mplFillStyle Style = mplFSSolid;
};

struct TBorder {
    TFill Fill;
    TLine Line;
    mplBorderStyle Style = mplBSNone;
};

// AngleCharacter (singular) here, AngleCharacters on the font contract; both
// in tenths of a degree.
struct TFont {
    double AngleBaseLine = 0;
    double AngleCharacter = 0;
    int32_t BackColor = 0;
    bool Bold = false;
    int32_t Color = 0;
    bool Italic = false;
    QString Name;
    double Size = 0;
    bool StrikeThru = false;
    bool Transparent = false;
    bool Underline = false;
};

struct TLabel {
    TBorder Border;
    TFont Font;
    bool ScaleLabel = false;
    double Size = 0;
    mplLabelStyle Style = mplLBNone;
    QString Tag;
};

// The picture of a picture symbol. The handles are numbers only: whoever
// copies the record neither owns nor releases them.
struct TPicture {
    int32_t hDC = 0;
    int32_t hPicture = 0;
    int32_t Type = 0;
    int32_t Height = 0;
    int32_t Width = 0;
    int32_t ScaleHeight = 0;
    int32_t ScaleWidth = 0;

    friend bool operator==(const TPicture&, const TPicture&) = default;
};

struct TSymbol {
    int32_t Character = 0;
    TFill Fill;
    TFont Font;
    TLine Line;
    TPicture Picture;
    double Size = 0;
    mplSymbolStyle Style = mplSTSquare;
    QString Tag;
};

// ---- data records --------------------------------------------------------

// One special data value (missing, zero or no-data value).
struct TDataValue {
    int32_t Color = 0;
    bool Enabled = false;
    bool InLegend = false;
    double Max = 0;
    double Min = 0;
    QString Tag;
    bool Transparent = false;
};

// The flat form of one classification setting. The arrays keep their owner's
// bounds (Limits from 0, the per-class arrays from 1); a never-dimensioned
// array is valid.
struct TDataProperties {
    int32_t ClassificationType = 0;   // mplClassificationType
    bool ClassificationFlipped = false;
    vb::Array<int32_t> Colors;
    vb::Array<bool> ColorsFixed;
    int32_t ColorScheme = 0;          // mplColorRange
    bool ColorSchemeFlipped = false;
    QString FileName;
    vb::Array<QString> Labels;
    vb::Array<double> Limits;
    vb::Array<bool> LimitsFixed;
    double MaxValue = 0;
    double MinValue = 0;
    TDataValue MissingValue;
    TDataValue NoDataValue;
    int32_t NrOfClasses = 0;
    int32_t Options = 0;              // mplDataPropertyOptions flags
    bool OutOfRangeAsMissing = false;
    QString Parameter;
    double StepValue = 0;
    QString Tag;
    double Transparency = 0;
    QString ValueFormat;
    TDataValue ZeroValue;
};

// ---- raster records ------------------------------------------------------

// The six numbers of a world file, in the order of its lines.
struct TWorldInfo {
    double xPixel = 0;
    double RotationRow = 0;
    double RotationCol = 0;
    double yPixel = 0;
    double xCULPixel = 0;
    double yCULPixel = 0;
};

struct TTopoHeader {
    int32_t BandGapBytes = 0;
    int32_t BandRowBytes = 0;
    QString ByteOrder;
    TRectDouble Extent;
    QString FileName;
    QString Layout;
    int32_t nBands = 0;
    int32_t nBits = 0;
    int32_t nCols = 0;
    double NoData = 0;
    int32_t nRows = 0;
    int32_t SkipBytes = 0;
    int32_t TotalRowBytes = 0;
    double ULXmap = 0;
    double ULYmap = 0;
    double Xdim = 0;
    double Ydim = 0;
};

// Properties of one band or block; a block's Value holds its date value.
struct TTopoBBproperties {
    QString ID;
    QString Name;
    int32_t Index = 0;
    int32_t Type = 0;
    double Value = 0;
    QVariant Tag;
};

struct TTopoHeaderExt {
    int32_t BandGapBytes = 0;
    int32_t BandRowBytes = 0;
    vb::Array<TTopoBBproperties> BandProperties;
    vb::Array<TTopoBBproperties> BlockProperties;
    QString ByteOrder;
    TRectDouble Extent;
    QString FileName;
    QString Layout;
    int32_t nBands = 0;
    int32_t nBits = 0;
    int32_t nBlocks = 0;
    int32_t nCols = 0;
    double NoData = 0;
    int32_t nRows = 0;
    int32_t SkipBytes = 0;
    int32_t TotalRowBytes = 0;
    double ULXmap = 0;
    double ULYmap = 0;
    double Xdim = 0;
    double Ydim = 0;
};

struct TTopoStatistics {
    int32_t Band = 0;
    double Minimum = 0;
    double Maximum = 0;
    double Mean = 0;
    double StDev = 0;
};

struct TTopoStatisticsExt {
    int32_t Band = 0;
    double LinStretchMin = 0;
    double LinStretchMax = 0;
    double Minimum = 0;
    double Maximum = 0;
    double Mean = 0;
    double StDev = 0;
};

struct TTopoProjection {
    QString Projection;
    QString Datum;
    QString ZUnits;
    QString Units;
    QString Spheroid;
    double XShift = 0;
    double YShift = 0;
    QString Parameters;
    QString Tag;
};

// ---- the drawing device ----------------------------------------------------

// What a layer or data source receives when it draws. hDC and
// hDCNonPersistent both 0 means no device context was handed over.
struct TDevice {
    float Aspect = 0;
    TRectLong Frame;
    int32_t hWnd = 0;
    int32_t hDC = 0;
    int32_t hDCNonPersistent = 0;
    TRectLong ViewPort;
    TRectLong Window;
    float XScale = 0;
    float YScale = 0;
    TRectDouble ZoomExtent;
};

// Type-information identifiers of the records and of the class that declares
// them (IUserDefTypes, not creatable).
namespace mplRecordIds {
inline constexpr com::Guid IID__IUserDefTypes = com::guid("{0DC84BC8-A43B-11D4-9334-00600895A623}");
inline constexpr com::Guid CLSID_IUserDefTypes = com::guid("{8B779B5B-A046-11D4-932B-00600895A623}");
inline constexpr com::Guid POINTAPI = com::guid("{0DC84BD1-A43B-11D4-9334-00600895A623}");
inline constexpr com::Guid TPointLong = com::guid("{0DC84BD2-A43B-11D4-9334-00600895A623}");
inline constexpr com::Guid TPointInteger = com::guid("{0DC84BD3-A43B-11D4-9334-00600895A623}");
inline constexpr com::Guid TPointSingle = com::guid("{0DC84BD4-A43B-11D4-9334-00600895A623}");
inline constexpr com::Guid TPointDouble = com::guid("{0DC84BD5-A43B-11D4-9334-00600895A623}");
inline constexpr com::Guid TRectInteger = com::guid("{0DC84BD6-A43B-11D4-9334-00600895A623}");
inline constexpr com::Guid TRectLong = com::guid("{0DC84BD7-A43B-11D4-9334-00600895A623}");
inline constexpr com::Guid TRectSingle = com::guid("{0DC84BD8-A43B-11D4-9334-00600895A623}");
inline constexpr com::Guid TRectDouble = com::guid("{0DC84BD9-A43B-11D4-9334-00600895A623}");
inline constexpr com::Guid TZoomRange = com::guid("{0DC84BDA-A43B-11D4-9334-00600895A623}");
inline constexpr com::Guid TLine = com::guid("{0DC84BDB-A43B-11D4-9334-00600895A623}");
inline constexpr com::Guid TFill = com::guid("{0DC84BDC-A43B-11D4-9334-00600895A623}");
inline constexpr com::Guid TBorder = com::guid("{0DC84BDD-A43B-11D4-9334-00600895A623}");
inline constexpr com::Guid TFont = com::guid("{0DC84BDE-A43B-11D4-9334-00600895A623}");
inline constexpr com::Guid TLabel = com::guid("{0DC84BDF-A43B-11D4-9334-00600895A623}");
inline constexpr com::Guid TPicture = com::guid("{0DC84BE0-A43B-11D4-9334-00600895A623}");
inline constexpr com::Guid TSymbol = com::guid("{0DC84BE1-A43B-11D4-9334-00600895A623}");
inline constexpr com::Guid TDataValue = com::guid("{0DC84BE2-A43B-11D4-9334-00600895A623}");
inline constexpr com::Guid TDataProperties = com::guid("{0DC84BE3-A43B-11D4-9334-00600895A623}");
inline constexpr com::Guid TWorldInfo = com::guid("{0DC84BE4-A43B-11D4-9334-00600895A623}");
inline constexpr com::Guid TTopoHeader = com::guid("{0DC84BE5-A43B-11D4-9334-00600895A623}");
inline constexpr com::Guid TTopoBBproperties = com::guid("{2A66D7A9-715F-454C-84BA-02F620B7CE19}");
inline constexpr com::Guid TTopoHeaderExt = com::guid("{93C01E2D-BECB-4367-84E7-403F1992B354}");
inline constexpr com::Guid TTopoStatistics = com::guid("{0DC84BE6-A43B-11D4-9334-00600895A623}");
inline constexpr com::Guid TTopoStatisticsExt = com::guid("{C3B38C5F-3F04-4ECA-937B-5DFB8B97B384}");
inline constexpr com::Guid TTopoProjection = com::guid("{0DC84BE7-A43B-11D4-9334-00600895A623}");
inline constexpr com::Guid TDevice = com::guid("{0DC84BE8-A43B-11D4-9334-00600895A623}");
} // namespace mplRecordIds
