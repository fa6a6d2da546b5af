// The vector layer's block in a legend: a sample of its styles by the kinds
// of vectors it holds, or its classes while thematic data is shown. Own
// vector and shape layers only; a foreign file converted on load gets the
// title alone, as any other layer.
#include "map/vector/VectorLayer.h"

#include "gdi/Gdi.h"
#include "map/document/MapDraw.h"
#include "map/document/MapLib.h"
#include "map/document/Snapshots.h"
#include "map/objects/DataProperties.h"
#include "vb/Conversion.h"
#include "vb/Error.h"

#include <algorithm>

namespace {

// Both legend methods below ask this first and hand every other layer type to the general
// routines, so measuring and drawing take the same branch for a layer.
bool hasVectorLegend(int32_t type) { return type == mplLTVectorMPL || type == mplLTVectorSHP; }

// The sample of a vector layer without thematic data.
void drawVectorSample(CVectorLayer& v, int32_t hdc, int32_t X, int32_t Y, int32_t XOffSet, int32_t yOffset)
{
    // The sample is one and a half times XOffSet wide: X 10 and XOffSet 20 give a right edge of
    // 40. The rectangle and the line use the pen and brush that DrawLegend selected beforehand, so
    // those must be in the device context by now.
    const int32_t right = vb::CLngFinite(X + 1.5 * XOffSet);
    if (v.Vectors()->Polygons() != 0) gdi::Rectangle(hdc, X, Y, right, Y + yOffset);
    if (v.Vectors()->Lines() != 0) {
        const int32_t m = vb::CLngFinite(Y + 0.5 * yOffset);
        gdi::MoveToEx(hdc, X, m);
        gdi::LineTo(hdc, right, m);
    }
    if (v.Vectors()->Points() == 0) return;
    const auto symbol = v.Symbol();
    const int32_t style = symbol->Style();
    // Styles 0 to 3 go to DrawSymbol, centred in the sample: with X 10 and XOffSet 20 the centre
    // is 25, midway between 10 and 40. A symbol may lie over the rectangle and the line, as the
    // kinds are tested independently.
    if (style >= 0 && style <= 3) {
        DrawSymbol(hdc, style, vb::CLngFinite(X + 0.75 * XOffSet), vb::CLngFinite(Y + 0.5 * yOffset), vb::CLngFinite(0.5 * XOffSet),
                   vb::CLngFinite(0.5 * yOffset));
    } else if (style == mplSTTrueType) {
        const auto f = symbol->Font();
        // GDI takes a negative height as the height of the characters rather than of the cell.
        const int32_t font = gdi::CreateFont(-yOffset, 0, vb::CLngFinite(f->AngleBaseLine()), vb::CLngFinite(f->AngleCharacters()),
                                             f->Bold() ? gdi::FW_BOLD : gdi::FW_NORMAL, f->Italic(), f->Underline(),
                                             f->StrikeThru(), gdi::DEFAULT_CHARSET, 0, 0, gdi::ANTIALIASED_QUALITY, 0,
                                             f->Name());
        const int32_t oldFont = gdi::SelectObject(hdc, font);
        const int32_t oldColor = gdi::SetTextColor(hdc, symbol->Fill()->Color());
        // Only the low byte of the character code is used: 0x141 gives 0x41, the letter A.
        gdi::TextOut(hdc, vb::CLngFinite(X + 0.5 * XOffSet), Y, QString(QChar(symbol->Character() & 0xFF)));
        gdi::SetTextColor(hdc, oldColor);
        // The old font goes back first, because a GDI object must not be deleted while it is
        // selected in a device context.
        gdi::SelectObject(hdc, oldFont);
        gdi::DeleteObject(font);
    } else if (style != mplSTInvisible) {
        // Any style left over is shown as sample text, in the label's colour when the layer has
        // labels and in the line's colour otherwise.
        const int32_t color = v.Label()->Style() != mplLBNone ? v.Label()->Font()->Color() : v.Line()->Color();
        const int32_t old = gdi::SetTextColor(hdc, color);
        gdi::TextOut(hdc, vb::CLngFinite(X + 0.5 * XOffSet), Y, QStringLiteral("Aa"));
        gdi::SetTextColor(hdc, old);
    }
}

} // namespace

// Returns the number of legend entries measured: 1 for a title that is not empty, plus one per
// class. A title with four classes gives 5; a vb::Error on the way gives 0.
int32_t CVectorLayer::ILayerLegend_GetLegendExtent(int32_t hDC, int32_t& Width, int32_t& Height, int32_t Options)
{
    ILayer& layer = *this;
    if (!hasVectorLegend(layer.LayerType())) return GetLayerLegendExtent(layer, hDC, Width, Height, Options);
    int32_t result = 0;
    try {
        const auto props = LegendClassification(layer, Options);
        QString title = Name_;
        // While the series is shown in the legend, its parameter replaces the layer's name; the
        // file caption steps in only when the chosen title is empty.
        if (props && props->SeriesInLegend()) title = props->Parameter();
        if (title.isEmpty()) title = GetFileCaption(Filename_);
        if (!title.isEmpty()) {
            const gdi::SIZE s = LegendTextSize(hDC, title);
            Width = s.cx;
            Height = s.cy;
            result = 1;
        }
        // Measures the title again with a number behind it and replaces the first size rather than
        // adding to it. The number is the first count above zero of polygons, lines and points: 0,
        // 7 and 3 give 7.
        if (Options & mplLOIncludeVectors) {
            const auto& c = *Vectors_;
            const int32_t n = c.Polygons() > 0 ? c.Polygons() : (c.Lines() > 0 ? c.Lines() : c.Points());
            const gdi::SIZE s = LegendTextSize(hDC, title.trimmed() + " (" + QString::number(n) + ") ");
            Width = s.cx;
            Height = s.cy;
        }
        if (props) {
            int32_t cy = 0;
            for (int32_t i = 1; i <= props->NrOfClasses(); ++i) {
                const gdi::SIZE s = LegendTextSize(hDC, props->Label(i).trimmed() + " ");
                // Classes stand below each other, so the widest one sets the width while the
                // heights add up.
                Width = std::max(Width, s.cx);
                Height += s.cy;
                cy = s.cy;
            }
            // Half a class row is added below the last class: a title of 16 and three classes of
            // 16 make 64, and 8 more give 72.
            Height = vb::CLngFinite(Height + 0.5 * cy);
            result += props->NrOfClasses();
        }
        return result;
    } catch (const vb::Error&) {
        ovnMap::clearPendingError();
        return 0;
    }
}

int32_t CVectorLayer::ILayerLegend_DrawLegend(int32_t hDC, int32_t X, int32_t Y, int32_t XOffSet, int32_t yOffset,
                                              float Spacing, int32_t Options)
{
    ILayer& layer = *this;
    if (!hasVectorLegend(layer.LayerType())) return DrawLayerLegend(layer, hDC, X, Y, XOffSet, yOffset, Spacing, Options);
    // Paired with RestoreDC below, which also takes the pen and brush out of the device context so
    // that they can be deleted.
    gdi::SaveDC(hDC);
    int32_t ty = Y;
    X = vb::CLngFinite(X + double(Spacing));
    QString title = layer.Name(), count;
    const auto line = Line();
    const auto fill = Fill();
    const bool invisibleLine = line->Style() == mplLSInvisible;
    // Outlines a screen pixel wide, on paper too.
    const int32_t width = DevicePenPixels(hDC);
    // With an invisible line the outline takes the fill's colour, so that the sample rectangle
    // shows no edge of its own.
    const int32_t pen = invisibleLine ? gdi::CreatePen(gdi::PS_SOLID, width, fill->Color())
                                      : gdi::CreatePen(line->Style(), width, line->Color());
    const int32_t brush = CreateFillBrush(fill->Style(), fill->Color());
    gdi::SetBkMode(hDC, gdi::TRANSPARENT);
    gdi::SelectObject(hDC, pen);
    gdi::SelectObject(hDC, brush);
    if (const auto props = LegendClassification(layer, Options)) {
        if (props->SeriesInLegend()) title = props->Parameter();
        // Rows start half a Spacing down and ty advances before each is drawn: Y 100, Spacing 10
        // and yOffset 20 put the first two classes at 125 and 145.
        ty = vb::CLngFinite(Y + 0.5 * double(Spacing));
        for (int32_t i = 1; i <= props->NrOfClasses(); ++i) {
            ty += yOffset;
            // Fresh locals for every class, so nothing the call does to them can carry over to the
            // next row. An outline of 0 stands for an invisible line.
            int32_t classNumber = i, x = X, y = ty, w = XOffSet, h = yOffset + 1, outline = invisibleLine ? 0 : pen;
            DrawDataLegendClasses(hDC, *props, classNumber, x, y, w, h, outline);
        }
        // Thematic classes leave no sample beside the title, so the title returns to the top row
        // without an indent and without a count.
        ty = Y;
        XOffSet = 0;
    } else {
        drawVectorSample(*this, hDC, X, Y, XOffSet, yOffset);
        count = "(" + QString::number(Vectors_->Count()) + ")";
    }
    // Restored before the title is drawn, so the title gets the caller's device state and not the
    // transparent background mode set here.
    gdi::RestoreDC(hDC, -1);
    gdi::DeleteObject(pen);
    if (fill->Style() != mplFSTransparant) gdi::DeleteObject(brush);
    DrawLegendTitle(layer, hDC, title, count, X, ty, XOffSet, Options);
    return 0;
}
