/*
 * Measures and draws a layer's legend block. Vector layers are handed to their own ILayerLegend;
 * images and grids get a patterned box and a title here, and the remaining kinds a title alone.
 * The smaller helpers are shared with the layers that draw their own blocks, so both sorts line
 * up. Drawing routines that select objects save the device state first and restore it before
 * deleting what they made.
 */
#include "map/document/LayerLegend.h"

#include "gdi/Gdi.h"
#include "map/document/MapDraw.h"
#include "map/document/MapLib.h"
#include "map/document/Snapshots.h"
#include "map/objects/DataProperties.h"
#include "vb/Conversion.h"
#include "vb/Error.h"

#include <algorithm>
#include <cmath>

namespace {

bool isVectorLegend(int32_t type) { return type == mplLTVectorMPL || type == mplLTVectorSHP; }

} // namespace

QImage LegendPattern(int32_t color)
{
    QImage img(4, 4, QImage::Format_RGB32);
    img.fill(Qt::white);
    for (int i = 0; i < 4; ++i) {
        img.setPixel(i, 0, gdi::toQColor(color).rgb());
        img.setPixel(0, i, gdi::toQColor(color).rgb());
    }
    return img;
}

void DrawLegendPatternBox(int32_t hDC, int32_t Color, int32_t X, int32_t Y, int32_t Right, int32_t Bottom)
{
    gdi::SaveDC(hDC);
    const int32_t bitmap = gdi::CreateBitmapFromImage(LegendPattern(Color));
    const int32_t pen = gdi::CreatePen(gdi::PS_SOLID, 0, Color);
    const int32_t brush = gdi::CreatePatternBrush(bitmap);
    gdi::SelectObject(hDC, pen);
    gdi::SelectObject(hDC, brush);
    // A pattern brush tiles from the brush origin, not from the shape, so without this the grid
    // lines would start at a different offset in each box.
    gdi::SetBrushOrgEx(hDC, X, Y);
    gdi::Rectangle(hDC, X, Y, Right, Bottom);
    // Restoring deselects the pen and brush, which must come first: GDI does not delete a pen or
    // brush still selected in a device context.
    gdi::RestoreDC(hDC, -1);
    for (int32_t h : {pen, brush, bitmap}) gdi::DeleteObject(h);
}

std::shared_ptr<CDataProperties> LegendClassification(ILayer& Layer, int32_t Options)
{
    // Matched as a whole value, because 3 shares its bits with mplLOText (1) and mplLOIcon (2); a
    // bit test would also catch those.
    if (Options == mplLONoData) return nullptr;
    auto* source = dynamic_cast<LegendDataSource*>(&Layer);
    return source ? source->LegendProperties() : nullptr;
}

gdi::SIZE LegendTextSize(int32_t hDC, const QString& text)
{
    gdi::SIZE s;
    gdi::GetTextExtentPoint(hDC, text, &s);
    return s;
}

void DrawLegendTitle(ILayer& Layer, int32_t hDC, QString Title, const QString& Count, int32_t X, int32_t Y,
                     int32_t XOffSet, int32_t Options)
{
    if (Title.isEmpty()) Title = GetFileCaption(Layer.File());
    if (!Count.isEmpty() && (Options & mplLOIncludeVectors)) Title = Title.trimmed() + " " + Count;
    gdi::TextOut(hDC, X + 2 * XOffSet, Y, Title);
}

int32_t GetLayerLegendExtent(ILayer& Layer, int32_t hDC, int32_t& Width, int32_t& Height, int32_t Options)
{
    int32_t result = 0;
    try {
        const int32_t type = Layer.LayerType();
        // A vector layer measures its own block (samples, counts, classes).
        if (isVectorLegend(type)) {
            // Only vector kinds are asked through the interface: image layers answer it with this
            // very routine, so asking them would recurse.
            auto* legend = dynamic_cast<ILayerLegend*>(&Layer);
            return legend ? legend->GetLegendExtent(hDC, Width, Height, Options) : 0;
        }
        if (type == mplLTImage || type == mplLTGrid) {
            QString title = Layer.Name();
            if (title.isEmpty()) title = GetFileCaption(Layer.File());
            if (!title.isEmpty()) {
                const gdi::SIZE s = LegendTextSize(hDC, title);
                Width = s.cx;
                Height = s.cy;
                result = 1;
            }
        }
        return result;
    } catch (const vb::Error&) {
        ovnMap::clearPendingError();
        return 0;
    }
}

int32_t DrawLayerLegend(ILayer& Layer, int32_t hDC, int32_t X, int32_t Y, int32_t XOffSet, int32_t yOffset,
                        float Spacing, int32_t Options)
{
    const int32_t type = Layer.LayerType();
    // A vector layer draws its own block (samples or classes).
    if (isVectorLegend(type))
        if (auto* legend = dynamic_cast<ILayerLegend*>(&Layer))
            return legend->DrawLegend(hDC, X, Y, XOffSet, yOffset, Spacing, Options);
    // The shift comes after the vector branch, which receives X and Spacing separately. With X 10,
    // Spacing 4 and XOffSet 16, X becomes 14, the box ends at 38 and the title starts at 46.
    X = vb::CLngFinite(X + double(Spacing));
    if (type == mplLTImage || type == mplLTGrid) {
        const int32_t color = type == mplLTGrid ? gdi::RGB(0, 0, 128) : gdi::RGB(128, 128, 128);
        DrawLegendPatternBox(hDC, color, X, Y, vb::CLngFinite(X + 1.5 * XOffSet), Y + yOffset);
    }
    DrawLegendTitle(Layer, hDC, Layer.Name(), {}, X, Y, XOffSet, Options);
    return 0;
}

bool DrawDataLegendClasses(int32_t hDC, CDataProperties& Properties, int32_t& ClassNumber, int32_t& X, int32_t& Y,
                           int32_t& BoxWidth, int32_t& BoxHeight, int32_t& Pen)
{
    gdi::SaveDC(hDC);
    // ClassNumber is a reference, so the caller sees the corrected number: 9 with five classes
    // comes back as 5. Colour and label are read after this.
    if (ClassNumber > Properties.NrOfClasses()) ClassNumber = Properties.NrOfClasses();
    const int32_t color = Properties.Color(ClassNumber);
    // ownPen stays 0 when the caller supplies a pen, so the cleanup below deletes only a pen made
    // here.
    const int32_t ownPen =
        Pen == 0 ? gdi::CreatePen(gdi::PS_SOLID, DevicePenPixels(hDC), color) : 0;
    const int32_t brush = gdi::CreateSolidBrush(color);
    const QString label = Properties.Label(ClassNumber);
    gdi::SetBkMode(hDC, gdi::TRANSPARENT);
    gdi::SelectObject(hDC, brush);
    gdi::SelectObject(hDC, Pen != 0 ? Pen : ownPen);
    gdi::Rectangle(hDC, X, Y, vb::CLngFinite(X + 1.5 * BoxWidth), Y + BoxHeight);
    gdi::TextOut(hDC, X + 2 * BoxWidth, Y, label);
    gdi::RestoreDC(hDC, -1);
    if (ownPen) gdi::DeleteObject(ownPen);
    gdi::DeleteObject(brush);
    return false;
}
