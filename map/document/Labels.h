#pragma once
// Point and line labels of vector layers and the placed-label table that
// keeps them from overlapping: before a label is drawn its box is tested
// against the boxes of the labels placed in the current drawing pass.
#include "map/document/MapRecords.h"

#include <QString>

namespace ovnMap {

// The table: LabelEdgeCount edges (four per placed label) in pixels.
struct LabelEdge {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};
inline constexpr int32_t kLabelEdgeEntries = 65536; // entries 1..65535 in use
int32_t LabelEdgeCount();
const LabelEdge& LabelEdgeAt(int32_t i); // 1..LabelEdgeCount
// Empties the table (a new view, a new full pass).
void ClearLabelEdges();

} // namespace ovnMap

// Draws a point label unless it would overlap a placed one. The caller has
// selected the label font, text alignment and border pen and brush.
void DrawLabel(TDevice& Device, TLayerStyle& Style, double ScaleX, double ScaleY, const QString& Text, int32_t X,
               int32_t Y, bool ConvertPoint);
// Draws a label turned to a segment's direction (degrees) unless it would
// overlap a placed one or its anchor lies outside the viewport; false for an
// empty text or an anchor outside.
bool DrawLineLabel(TDevice& Device, TLayerStyle& Style, double ScaleX, double ScaleY, const QString& Text, int32_t X,
                   int32_t Y, double Angle, bool ConvertPoint);
// Pen and brush of a label border; false (nothing made) for border style 0.
bool CreateBorderPenBrush(TDevice& Device, TBorder& Border, int32_t& Pen, int32_t& Brush);
// Readies the device context for a layer's point labels after its font is
// selected: text alignment by label style (aside: bottom left; otherwise
// bottom centre), the border pen and brush selected when the border has
// them (their handles returned for the caller to delete), and an opaque
// background of the fill colour when the font is not transparent and the
// label has no border.
void SelectLabelState(TDevice& Device, TLabel& Label, int32_t& BorderPen, int32_t& BorderBrush);
// True when the box (corners in order around it) crosses no placed edge;
// the box is then stored while the table has room.
bool PlaceLabelBox(TDevice& Device, double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                   double y4);
// Whether segments a-b and c-d cross or touch (parallel ones never do).
bool SegmentsIntersect(double ax, double ay, double bx, double by, double cx, double cy, double dx, double dy);
