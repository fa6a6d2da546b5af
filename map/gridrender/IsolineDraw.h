#pragma once
// The drawing of a data set's isolines with its CIsoline settings: the
// visible window's values go to the contouring engine (nodes at the cell
// centres, a node without value where the cell holds the no-data value),
// the engine traces the isolines at the classification's limits (every
// StepRange-th), and each line is drawn with the settings' pen or a pen of
// its class's colour and width, and labelled with its rounded level along
// its course, the text turned to the segment and centred on it.
//
// The engine is loaded by name at its first use, from the grid library's
// own folder (ContourLink.h); its state lives for one drawing and is
// released at the end of every call. What is worth keeping between two
// drawings of a large window stays with the settings (IsolineWorkArea).
#include "gdi/Gdi.h"
#include "map/grid/ContourLink.h"
#include "map/grid/GridRecords.h"
#include "map/rasterinfo/BilData.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

class CDataProperties;
class CFont;

namespace ovngrid {

class CIsoline;

// What the isoline drawing of one data set keeps from one repaint to the
// next, so that a large window does not cost fresh memory at every repaint
// (a page fault every 4 KiB for millions of nodes, more than the tracing):
// the engine's work area with its largest arrays, and the buffers of the
// values and their validity handed to the engine. A buffer beyond
// kMostKeptBytes is not kept (the engine has the same limit for each of
// its arrays). Everything is given back when it goes; its owner is the
// data set's CIsoline.
class IsolineWorkArea {
public:
    static constexpr size_t kMostKeptBytes = size_t(256) << 20;

    IsolineWorkArea() = default;
    ~IsolineWorkArea();
    IsolineWorkArea(const IsolineWorkArea&) = delete;
    IsolineWorkArea& operator=(const IsolineWorkArea&) = delete;

    // The engine's work area for a drawing through engine, made at the
    // first call (another engine gets one of its own): its number, 0 when
    // the engine keeps none.
    int32_t engineArea(const ContourFunctions& engine);
    // Frees the buffers beyond kMostKeptBytes.
    void trim();

    std::vector<double> Values;  // column-fastest
    std::vector<int32_t> Valid; // 0 for a node without value

private:
    void releaseEngineArea();

    const ContourFunctions* engine_ = nullptr;
    int32_t (*delete_)(int32_t) = nullptr;
    int32_t id_ = 0;
};

// Draws the isolines of the window FirstCol..LastCol by FirstRow..LastRow
// of Data (indexed (column, row) with the grid's numbers; a cell outside
// Data has no value) on hDC, placed by the drawing record Info. Writes
// ClassificationFlipped into Properties (whether its limits descend).
// Always true: a step that fails is passed over, and the device state,
// the pens and the engine are always released; the engine's work area and
// the buffers stay with Settings (DrawingWorkArea). An engine that is busy
// shows "Can't create object Contour" (once per call); an engine that
// cannot be loaded shows it once per process. Fewer than two classes draw
// nothing.
bool DrawIsolines(CIsoline& Settings, int32_t hDC, const ovninfo::AreaData& Data, CDataProperties& Properties,
                  const TGridDrawInfo& Info, int32_t FirstCol, int32_t LastCol, int32_t FirstRow, int32_t LastRow);

// Draws one label: Text in Color, turned to the segment Points[Index] ..
// Points[Index + 1] and centred on it at Position, in the settings' font.
// With LeftToRight the segment's ends are taken from left to right, so the
// text never stands on its head.
void DrawIsolineLabel(const CIsoline& Settings, int32_t hDC, const QString& Text, int32_t Color,
                      gdi::POINT Position, const std::vector<gdi::POINT>& Points, bool LeftToRight, int32_t Index);

// The direction of a label's segment: its ends (exchanged for left to
// right), the auxiliary angle t in radians and the text angle in degrees,
// counter-clockwise from the device's x axis (whose y axis points down).
struct TIsolineLabelDirection {
    gdi::POINT A;
    gdi::POINT B;
    double T = 0;
    double Angle = 0;
};
TIsolineLabelDirection IsolineLabelDirection(gdi::POINT A, gdi::POINT B, bool LeftToRight);
// The text's top-centre reference point: Position moved by HalfHeight
// along the text's upward direction.
gdi::POINT IsolineLabelReference(gdi::POINT Position, const TIsolineLabelDirection& Direction, double HalfHeight);
// The logical font of a label: the font's size in points at PixelsPerInchY
// as a character height, escapement and orientation from the angle in
// tenths of a degree, weight 700 or 0 (the default), proof quality.
gdi::LOGFONT IsolineLabelFont(const CFont& Font, int32_t PixelsPerInchY, double Angle);
// The text of a level: rounded half to even, decimal digits, "-" before a
// negative number, whatever the locale.
QString IsolineLevelText(double Level);

// Where the isoline drawing finds the engine (the library loaded by name
// unless set; tests give another). Setting a source also lets the message
// of a missing engine be shown again. Returns the previous source.
using ContourEngineSource = std::function<const ContourFunctions*()>;
ContourEngineSource setContourEngineSource(ContourEngineSource Source);

} // namespace ovngrid
