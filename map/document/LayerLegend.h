#pragma once
// A layer's block in a legend: its title and a sample of its styles (a
// patterned box for images and grids; for vector layers a filled box, a
// line and the point symbol, by the kinds of vectors they hold), or, for a
// vector layer shown thematically, its title over one coloured box and
// label per class. Image layers answer ILayerLegend with the two routines
// below; for a vector layer the routines ask the layer itself through its
// ILayerLegend (so its implementation must not call them for its own kind),
// and it draws its block with the helpers at the end.
#include "map/contracts/Contracts.h"

#include <QImage>
#include <QString>

#include <memory>

class CDataProperties;

namespace gdi {
struct SIZE;
}

// What the legend asks of a layer's thematic data: its classification
// settings while the data is shown (valid, visible, bound), else null.
class LegendDataSource {
public:
    virtual ~LegendDataSource() = default;
    virtual std::shared_ptr<CDataProperties> LegendProperties() = 0;
};

enum mplLegendOptions : int32_t { mplLONone = 0, mplLOText = 1, mplLOIcon = 2, mplLONoData = 3, mplLOIncludeVectors = 4 };

// The size of the block's text (Width, Height written); the number of text
// lines measured, 0 for other layer kinds and after any error.
int32_t GetLayerLegendExtent(ILayer& Layer, int32_t hDC, int32_t& Width, int32_t& Height, int32_t Options);
// Draws the block at (X, Y); always 0.
int32_t DrawLayerLegend(ILayer& Layer, int32_t hDC, int32_t X, int32_t Y, int32_t XOffSet, int32_t yOffset,
                        float Spacing, int32_t Options);
// One class line: box (X, Y) to (X + 1.5 BoxWidth, Y + BoxHeight) in the
// class colour, outlined with Pen (its own pen in the class colour when
// Pen is 0), and the label at X + 2 BoxWidth. A class number beyond the
// classes is brought back to the last one. Always False.
bool DrawDataLegendClasses(int32_t hDC, CDataProperties& Properties, int32_t& ClassNumber, int32_t& X, int32_t& Y,
                           int32_t& BoxWidth, int32_t& BoxHeight, int32_t& Pen);

// ---- helpers of the layer kinds that draw their own blocks ----------------------------------
// The 4 x 4 pattern of image and grid title boxes: top row and left column
// in the colour, the rest white; as a pattern brush it tiles a grid with a
// 4-pixel pitch.
QImage LegendPattern(int32_t color);
// The title box (X, Y)-(Right, Bottom) filled with that pattern (aligned to
// its corner) and outlined in the colour; the device state is restored and
// the objects deleted.
void DrawLegendPatternBox(int32_t hDC, int32_t Color, int32_t X, int32_t Y, int32_t Right, int32_t Bottom);
// The classification a thematic block shows: the layer's (LegendDataSource)
// unless Options is mplLONoData; null when it shows none.
std::shared_ptr<CDataProperties> LegendClassification(ILayer& Layer, int32_t Options);
// The size of a text in the device's font.
gdi::SIZE LegendTextSize(int32_t hDC, const QString& text);
// The title line at (X + 2 XOffSet, Y): Title, or the caption of the
// layer's file when it is empty; with the mplLOIncludeVectors option the
// Count text follows it.
void DrawLegendTitle(ILayer& Layer, int32_t hDC, QString Title, const QString& Count, int32_t X, int32_t Y,
                     int32_t XOffSet, int32_t Options);
