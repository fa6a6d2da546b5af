/*
 * Lets the user pick a river branch by pointing at a schematic and clicking. GetRiverID shows the
 * window modally; mouse moves look the pointer up in the rectangle tables through RiverAt and
 * store the branch, and a click merely hides the window, so the answer is what the last move
 * stored. The drawing has two layers: a fixed background, and texts printed over it again on
 * activation. Rectangles, lines and texts share one set of twips coordinates, so moving a branch
 * means changing them together.
 */
#include "main/hydro/frmSelectRiver.h"

#include "main/hydro/Hydro.h"
#include "main/shell/Text.h"
#include "main/shell/TraceLog.h"

#include "forms/Canvas.h"
#include "forms/Screen.h"
#include "vb/Conversion.h"

#include <QPainter>

#include <array>

namespace {

// The picture's own scale: 15 twips per pixel of its 600 x 400 pixels.
constexpr int kPictureTwips = 15;

// The order is left, right, top, bottom, which the tables below rely on. Edges count as outside:
// with left = 945, x = 945 misses and 946 can hit.
struct Rect {
    int32_t left, right, top, bottom;
    bool contains(int32_t x, int32_t y) const { return left < x && x < right && top < y && y < bottom; }
};

// Holes cut out of the branch rectangles, tested before them. Point (1000, 3700) lies inside the
// rectangle of branch 5, but the first zone makes it -1.
constexpr std::array<Rect, 7> kDeadZones{{{945, 1110, 3670, 3765},
                                         {3750, 3975, 4335, 4500},
                                         {3405, 3615, 4830, 5000},
                                         {1440, 3300, 4620, 4780},
                                         {1635, 3870, 3795, 4140},
                                         {4004, 4036, 4500, 4845},
                                         {4109, 4450, 4500, 4845}}};

struct Hit {
    int16_t river;
    Rect rect;
};

// The rectangles overlap and the first match wins, so the order is part of the data. Point (2000,
// 4400) lies in those of 6 and 7 and gives 6; the small ones of 13 and 14 must precede 7, which
// encloses them.
constexpr std::array<Hit, 12> kHits{{{13, {4035, 4110, 4500, 4845}},
                                     {14, {3855, 4005, 4665, 4845}},
                                     {0, {7395, 8805, 4425, 5580}},
                                     {1, {6870, 7395, 3675, 4350}},
                                     {2, {4545, 7275, 4215, 4560}},
                                     {3, {6810, 7680, 735, 3615}},
                                     {4, {4525, 6750, 3420, 3750}},
                                     {8, {3600, 5800, 4800, 5800}},
                                     {5, {150, 4425, 3420, 3750}},
                                     {6, {975, 3795, 3760, 4515}},
                                     {7, {150, 4445, 4215, 5070}},
                                     {9, {7275, 7680, 195, 705}}}};

const QString kCaption = QStringLiteral("Selecteer riviertak");

QFont arial(int points, bool bold)
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(points);
    f.setBold(bold);
    f.setItalic(false);
    f.setStrikeOut(false);
    f.setUnderline(false);
    return f;
}

// A point of the picture, from its twips.
QPointF px(int32_t x, int32_t y) { return {double(x) / kPictureTwips, double(y) / kPictureTwips}; }

} // namespace

frmSelectRiver::frmSelectRiver(QWidget* parent) : forms::Form(QStringLiteral("frmSelectRiver"), parent)
{
    setBorderStyle(forms::vbFixedDialog);
    setRememberPlacement(true);
    setCaption(kCaption);
    // The whole picture: 9000 x 6000 twips (the old inner height of 5985
    // twips cut off its last row of pixels).
    setFixedSize(forms::twipsToPixelsX(9000), forms::twipsToPixelsY(6000));
    canvas_ = new forms::Canvas(this);
    canvas_->setObjectName(QStringLiteral("picSchematic"));
    canvas_->setGeometry(rect());
    // Without tracking, Qt reports moves only while a button is down, and selected_ would not
    // follow the pointer.
    canvas_->setMouseTracking(true);
    // The picture is laid out at 15 twips per pixel; the screen may have
    // another number, so it is drawn in the window's twips.
    canvas_->setBackground([](QPainter& p) {
        // At 12 twips per pixel the scale is 15 / 12 = 1.25: the 600 pixels of the picture become
        // 750, just the width of 9000 twips.
        p.scale(double(kPictureTwips) / forms::Screen().TwipsPerPixelX(), double(kPictureTwips) / forms::Screen().TwipsPerPixelY());
        paintBackground(p);
    });
    setMouseTracking(true);
}

int16_t frmSelectRiver::RiverAt(int32_t x, int32_t y)
{
    for (const Rect& r : kDeadZones)
        if (r.contains(x, y)) return -1;
    for (const Hit& h : kHits)
        if (h.rect.contains(x, y)) return h.river;
    return -1;
}

const std::vector<frmSelectRiver::DischargeLabel>& frmSelectRiver::DischargeLabels()
{
    // Built on the first call and kept, so the returned reference stays valid.
    static const std::vector<DischargeLabel> labels{
        {3, 7400, 2350}, {0, 7380, 5400}, {4, 5040, 3700}, {2, 5550, 4500}, {8, 5900, 5400}};
    return labels;
}

void frmSelectRiver::paintBackground(QPainter& p)
{
    // Given in picture pixels, unlike the points below, which px converts from twips.
    p.fillRect(QRectF(0, 0, 600, 400), QColor(43, 191, 91));
    p.setRenderHint(QPainter::Antialiasing, true);
    const QColor water(0, 128, 255);
    const QColor label(255, 255, 128);
    // The pen width is in picture pixels too: 4 stands for 60 twips and grows with the painter's
    // scale.
    p.setPen(QPen(water, 4, Qt::SolidLine, Qt::RoundCap));
    // Each line runs inside its branch's hit rectangle.
    auto line = [&](int x1, int y1, int x2, int y2) { p.drawLine(px(x1, y1), px(x2, y2)); };
    line(8700, 5500, 7500, 4500); // Boven-Rijn
    line(7380, 4300, 6900, 3700); // Pannerdensch Kanaal
    line(7200, 4400, 4600, 4400); // Waal
    line(6900, 3550, 7600, 800);  // IJssel
    line(7350, 650, 7600, 250);   // IJssel-delta
    line(6700, 3600, 4600, 3600); // Neder-Rijn
    line(4400, 3600, 200, 3600);  // Lek, Nieuwe Maas, Nieuwe Waterweg
    line(3700, 4400, 1000, 3800); // Beneden-Merwede
    line(4400, 4450, 200, 4950);  // Merwedes, Oude Maas
    line(5700, 5700, 3700, 4900); // Maas
    line(4070, 4550, 4070, 4800); // Steurgat (13)
    line(3900, 4800, 3980, 4700); // Steurgat (14)
    // Names beside their lines (top left of each text, in twips), clear of
    // the lines and of the discharges printed by the window.
    p.setPen(label);
    p.setFont(arial(7, false));
    // Measured for the painter's own device, since the same font can have other metrics on an
    // image than on the screen.
    const QFontMetricsF m(p.font(), p.device());
    // drawText expects the baseline; adding the ascent lets callers give the top of the text.
    auto text = [&](int x, int y, const QString& t) { p.drawText(px(x, y) + QPointF(0, m.ascent()), t); };
    text(300, 3380, QStringLiteral("Nwe Waterweg"));
    text(1500, 3380, QStringLiteral("Nwe Maas"));
    text(3000, 3380, QStringLiteral("Lek"));
    text(5700, 3380, QStringLiteral("Neder-Rijn"));
    text(7500, 1700, QStringLiteral("IJssel"));
    text(7700, 300, QStringLiteral("IJssel-delta"));
    text(7350, 3750, QStringLiteral("Pan. Kanaal"));
    text(6200, 4150, QStringLiteral("Waal"));
    text(8050, 4500, QStringLiteral("Boven-Rijn"));
    text(1900, 3800, QStringLiteral("Ben Merwede"));
    text(300, 5000, QStringLiteral("Oude Maas"));
    text(1500, 5150, QStringLiteral("HD/HV - Nw Merwede"));
    text(4300, 5450, QStringLiteral("Maas"));
    text(2900, 4820, QStringLiteral("Steurgat"));
    // The box of reference discharges: names left, numbers right-aligned in
    // their own column; its heading is printed by the window.
    p.setPen(QPen(label, 1));
    p.setRenderHint(QPainter::Antialiasing, false);
    p.drawRect(QRectF(px(100, 1000), px(3000, 2950)));
    p.setFont(arial(8, false));
    const QFontMetricsF rows(p.font(), p.device());
    // Fixed figures that belong to the picture. The discharges of the current tasks are printed
    // separately by Form_Activate.
    const std::pair<const char*, int> table[] = {
        {"Boven-Rijn", 15000}, {"Waal", 9530}, {"Neder-Rijn", 3165}, {"IJssel", 2305}, {"Maas", 3650}};
    // The count must match the table. Rows start at 1600 and step by 240, so the fifth starts at
    // 2560, inside the box that ends at 2950.
    for (int i = 0; i < 5; ++i) {
        const double y = px(0, 1600 + i * 240).y() + rows.ascent();
        p.drawText(QPointF(px(160, 0).x(), y), QString::fromLatin1(table[i].first));
        const QString number = QString::number(table[i].second);
        // Subtracting the text width puts the right edge of the number at 2200 twips, whatever its
        // number of digits.
        p.drawText(QPointF(px(2200, 0).x() - rows.horizontalAdvance(number), y), number);
    }
}

QImage frmSelectRiver::BackgroundPicture()
{
    // A new QImage has undefined pixels; the fill at the start of paintBackground covers them all.
    QImage image(600, 400, QImage::Format_RGB888);
    QPainter p(&image);
    paintBackground(p);
    return image;
}

void frmSelectRiver::translate()
{
    shell::TranslateForm(this);
    shell::CheckTranslation(Name());
    // Starts from kCaption rather than the present caption, so that repeated activations do not
    // translate a translation.
    setCaption(shell::TranslateStr(kCaption));
}

void frmSelectRiver::Form_Load()
{
    // The load hook has translated the window and its caption.
    selected_ = -1;
}

void frmSelectRiver::print(int32_t x, int32_t y, const QString& text, const QFont& font, const QColor& colour)
{
    // Keeps a record beside the drawing, which is what Printed() returns. Text should go through
    // here to appear in both.
    printed_.push_back({QPoint(x, y), text, font, colour});
    canvas_->setFont(font);
    canvas_->setForeColor(colour);
    canvas_->setCurrentX(static_cast<float>(x));
    canvas_->setCurrentY(static_cast<float>(y));
    canvas_->Print(text);
}

void frmSelectRiver::Form_Activate()
{
    // Record and canvas are cleared together; otherwise a second activation would list the texts
    // twice.
    printed_.clear();
    canvas_->Cls();
    translate();
    const QFont small = arial(10, false);
    // Discharges are asked for again on activation, so a window kept hidden shows the present
    // tasks when it returns.
    for (const DischargeLabel& l : DischargeLabels())
        print(l.x, l.y, vb::Format(vb::Variant(QTaskUpward(l.river)), QStringLiteral("0")) + QStringLiteral(" m\u00b3/s"),
              small, QColor(128, 255, 255));
    print(100, 200, shell::TranslateStr(QStringLiteral("Schematisch overzicht van de riviertakken.")), arial(14, false),
          Qt::black);
    print(100, 600, shell::TranslateStr(QStringLiteral("Klik op een tak als de muisaanwijzer een pijl is.")), small,
          Qt::black);
    const QFont bold = arial(10, true);
    // The two heading lines fall in the space the background leaves free between the top of its
    // box at 1000 and the first row at 1600.
    print(160, 1100, shell::TranslateStr(QStringLiteral("Afvoeren")), bold, QColor(255, 255, 128));
    print(160, 1300, shell::TranslateStr(QStringLiteral("referentiesituatie")), bold, QColor(255, 255, 128));
}

void frmSelectRiver::Form_MouseMove(int16_t, int16_t, float X, float Y)
{
    selected_ = RiverAt(static_cast<int32_t>(X), static_cast<int32_t>(Y));
    // The cursor tells whether a click would pick something; a click under the forbidden cursor
    // still closes the window, with -1.
    canvas_->setCursor(selected_ < 0 ? Qt::ForbiddenCursor : Qt::ArrowCursor);
}

// Button and position are ignored, as the preceding move has already set selected_.
void frmSelectRiver::Form_MouseDown(int16_t, int16_t, float, float) { Hide(); }

void frmSelectRiver::Form_KeyPress(int16_t& KeyAscii)
{
    // Enter (13) cancels just like Escape (27): it does not confirm the branch under the pointer.
    if (KeyAscii == 13 || KeyAscii == 27) {
        selected_ = -1;
        Hide();
    }
}

int16_t frmSelectRiver::GetRiverID()
{
    // The modal call returns once a handler hides the window, so selected_ is final when it is
    // read.
    Show(forms::vbModal);
    return selected_;
}

frmSelectRiver& SelectRiverWindow() { return forms::defaultInstance<frmSelectRiver>(); }
