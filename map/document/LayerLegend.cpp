#include "map/document/LayerLegend.h"

#include "gdi/Gdi.h"
#include "map/document/MapDraw.h"
#include "map/document/MapLib.h"
#include "map/document/Snapshots.h"
#include "map/objects/DataProperties.h"
#include "map/vector/VectorLayer.h"
#include "vb/Conversion.h"
#include "vb/Error.h"

#include <cmath>

namespace {

std::shared_ptr<CDataProperties> thematic(ILayer& layer, int32_t options)
{
    if (options == mplLONoData) return nullptr;
    auto* source = dynamic_cast<LegendDataSource*>(&layer);
    return source ? source->LegendProperties() : nullptr;
}

gdi::SIZE measure(int32_t hdc, const QString& text)
{
    gdi::SIZE s;
    gdi::GetTextExtentPoint(hdc, text, &s);
    return s;
}

// The 4 x 4 legend pattern: top row and left column in the colour.
QImage pattern(int32_t color)
{
    QImage img(4, 4, QImage::Format_RGB32);
    img.fill(Qt::white);
    for (int i = 0; i < 4; ++i) {
        img.setPixel(i, 0, gdi::toQColor(color).rgb());
        img.setPixel(0, i, gdi::toQColor(color).rgb());
    }
    return img;
}

// The sample of a vector layer without thematic data.
void drawVectorSample(CVectorLayer& v, int32_t hdc, int32_t X, int32_t Y, int32_t XOffSet, int32_t yOffset)
{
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
    if (style >= 0 && style <= 3) {
        DrawSymbol(hdc, style, vb::CLngFinite(X + 0.75 * XOffSet), vb::CLngFinite(Y + 0.5 * yOffset), vb::CLngFinite(0.5 * XOffSet),
                   vb::CLngFinite(0.5 * yOffset));
    } else if (style == mplSTTrueType) {
        const auto f = symbol->Font();
        const int32_t font = gdi::CreateFont(-yOffset, 0, vb::CLngFinite(f->AngleBaseLine()), vb::CLngFinite(f->AngleCharacters()),
                                             f->Bold() ? gdi::FW_BOLD : gdi::FW_NORMAL, f->Italic(), f->Underline(),
                                             f->StrikeThru(), gdi::DEFAULT_CHARSET, 0, 0, gdi::ANTIALIASED_QUALITY, 0,
                                             f->Name());
        const int32_t oldFont = gdi::SelectObject(hdc, font);
        const int32_t oldColor = gdi::SetTextColor(hdc, symbol->Fill()->Color());
        gdi::TextOut(hdc, vb::CLngFinite(X + 0.5 * XOffSet), Y, QString(QChar(symbol->Character() & 0xFF)));
        gdi::SetTextColor(hdc, oldColor);
        gdi::SelectObject(hdc, oldFont);
        gdi::DeleteObject(font);
    } else if (style != mplSTInvisible) {
        const int32_t color = v.Label()->Style() != mplLBNone ? v.Label()->Font()->Color() : v.Line()->Color();
        const int32_t old = gdi::SetTextColor(hdc, color);
        gdi::TextOut(hdc, vb::CLngFinite(X + 0.5 * XOffSet), Y, QStringLiteral("Aa"));
        gdi::SetTextColor(hdc, old);
    }
}

} // namespace

int32_t GetLayerLegendExtent(ILayer& Layer, int32_t hDC, int32_t& Width, int32_t& Height, int32_t Options)
{
    int32_t result = 0;
    try {
        const int32_t type = Layer.LayerType();
        if (type == mplLTVectorMPL || type == mplLTVectorSHP) {
            auto* v = dynamic_cast<CVectorLayer*>(&Layer);
            if (!v) return 0;
            const auto props = thematic(Layer, Options);
            QString title = v->Name();
            if (props && props->SeriesInLegend()) title = props->Parameter();
            if (title.isEmpty()) title = GetFileCaption(v->Filename());
            if (!title.isEmpty()) {
                const gdi::SIZE s = measure(hDC, title);
                Width = s.cx;
                Height = s.cy;
                result = 1;
            }
            if (Options & mplLOIncludeVectors) {
                const auto c = v->Vectors();
                const int32_t n = c->Polygons() > 0 ? c->Polygons() : (c->Lines() > 0 ? c->Lines() : c->Points());
                const gdi::SIZE s = measure(hDC, title.trimmed() + " (" + QString::number(n) + ") ");
                Width = s.cx;
                Height = s.cy;
            }
            if (props) {
                int32_t cy = 0;
                for (int32_t i = 1; i <= props->NrOfClasses(); ++i) {
                    const gdi::SIZE s = measure(hDC, props->Label(i).trimmed() + " ");
                    Width = std::max(Width, s.cx);
                    Height += s.cy;
                    cy = s.cy;
                }
                Height = vb::CLngFinite(Height + 0.5 * cy);
                result += props->NrOfClasses();
            }
        } else if (type == mplLTImage || type == mplLTGrid) {
            QString title = Layer.Name();
            if (title.isEmpty()) title = GetFileCaption(Layer.File());
            if (!title.isEmpty()) {
                const gdi::SIZE s = measure(hDC, title);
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
    gdi::SaveDC(hDC);
    int32_t ty = Y;
    X = vb::CLngFinite(X + double(Spacing));
    QString title = Layer.Name(), count;
    const int32_t type = Layer.LayerType();
    auto* v = dynamic_cast<CVectorLayer*>(&Layer);
    if (type == mplLTImage || type == mplLTGrid) {
        const int32_t color = type == mplLTGrid ? gdi::RGB(0, 0, 128) : gdi::RGB(128, 128, 128);
        const int32_t bitmap = gdi::CreateBitmapFromImage(pattern(color));
        const int32_t pen = gdi::CreatePen(gdi::PS_SOLID, 0, color);
        const int32_t brush = gdi::CreatePatternBrush(bitmap);
        gdi::SelectObject(hDC, pen);
        gdi::SelectObject(hDC, brush);
        gdi::SetBrushOrgEx(hDC, X, Y);
        gdi::Rectangle(hDC, X, Y, vb::CLngFinite(X + 1.5 * XOffSet), Y + yOffset);
        gdi::RestoreDC(hDC, -1);
        for (int32_t h : {pen, brush, bitmap}) gdi::DeleteObject(h);
    } else if ((type == mplLTVectorMPL || type == mplLTVectorSHP) && v) {
        const auto line = v->Line();
        const auto fill = v->Fill();
        const bool invisibleLine = line->Style() == mplLSInvisible;
        const int32_t pen = invisibleLine ? gdi::CreatePen(gdi::PS_SOLID, 1, fill->Color())
                                          : gdi::CreatePen(line->Style(), 1, line->Color());
        const int32_t brush = CreateFillBrush(fill->Style(), fill->Color());
        gdi::SetBkMode(hDC, gdi::TRANSPARENT);
        gdi::SelectObject(hDC, pen);
        gdi::SelectObject(hDC, brush);
        if (const auto props = thematic(Layer, Options)) {
            if (props->SeriesInLegend()) title = props->Parameter();
            ty = vb::CLngFinite(Y + 0.5 * double(Spacing));
            for (int32_t i = 1; i <= props->NrOfClasses(); ++i) {
                ty += yOffset;
                int32_t classNumber = i, x = X, y = ty, w = XOffSet, h = yOffset + 1, outline = invisibleLine ? 0 : pen;
                DrawDataLegendClasses(hDC, *props, classNumber, x, y, w, h, outline);
            }
            ty = Y;
            XOffSet = 0;
        } else {
            drawVectorSample(*v, hDC, X, Y, XOffSet, yOffset);
            count = "(" + QString::number(v->Vectors()->Count()) + ")";
        }
        gdi::RestoreDC(hDC, -1);
        gdi::DeleteObject(pen);
        if (fill->Style() != mplFSTransparant) gdi::DeleteObject(brush);
    } else {
        gdi::RestoreDC(hDC, -1);
    }
    if (title.isEmpty()) title = GetFileCaption(Layer.File());
    if (!count.isEmpty() && (Options & mplLOIncludeVectors)) title = title.trimmed() + " " + count;
    gdi::TextOut(hDC, X + 2 * XOffSet, ty, title);
    return 0;
}

bool DrawDataLegendClasses(int32_t hDC, CDataProperties& Properties, int32_t& ClassNumber, int32_t& X, int32_t& Y,
                           int32_t& BoxWidth, int32_t& BoxHeight, int32_t& Pen)
{
    gdi::SaveDC(hDC);
    if (ClassNumber > Properties.NrOfClasses()) ClassNumber = Properties.NrOfClasses();
    const int32_t color = Properties.Color(ClassNumber);
    const int32_t ownPen = Pen == 0 ? gdi::CreatePen(gdi::PS_SOLID, 1, color) : 0;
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
