#include "main/hydro/frmSelectRiver.h"

#include "main/hydro/Hydro.h"
#include "main/shell/MainWindowLink.h"
#include "main/shell/Settings.h"
#include "main/shell/Text.h"
#include "main/shell/TraceLog.h"

#include "vb/Conversion.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <array>
#include <memory>

namespace {

constexpr int kTwipsPerPixel = 15;

struct Rect {
    int32_t left, right, top, bottom;
    bool contains(int32_t x, int32_t y) const { return left < x && x < right && top < y && y < bottom; }
};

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

QPoint px(int32_t x, int32_t y) { return {x / kTwipsPerPixel, y / kTwipsPerPixel}; }

bool keepPositions() { return shell::mainWindowLink().keepWindowPositions(); }

} // namespace

frmSelectRiver::frmSelectRiver(QWidget* parent) : forms::Form(parent)
{
    setObjectName(QStringLiteral("frmSelectRiver"));
    setFixedSize(9000 / kTwipsPerPixel, 5985 / kTwipsPerPixel);
    setMouseTracking(true);
    setModal(true);
    setCaption(kCaption);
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
    static const std::vector<DischargeLabel> labels{
        {3, 7400, 2350}, {0, 7380, 5400}, {4, 5040, 3700}, {2, 5550, 4500}, {8, 5900, 5400}};
    return labels;
}

QImage frmSelectRiver::BackgroundPicture()
{
    QImage image(600, 400, QImage::Format_RGB888);
    image.fill(QColor(43, 191, 91));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    const QColor water(0, 128, 255);
    const QColor label(255, 255, 128);
    p.setPen(QPen(water, 4));
    // Each line runs inside its branch's hit rectangle (pixels = twips / 15).
    auto line = [&](int x1, int y1, int x2, int y2) { p.drawLine(px(x1, y1), px(x2, y2)); };
    line(8700, 5500, 7500, 4500);   // Boven-Rijn
    line(7380, 4300, 6900, 3700);   // Pannerdensch Kanaal
    line(7200, 4400, 4600, 4400);   // Waal
    line(6900, 3550, 7600, 800);    // IJssel
    line(7350, 650, 7600, 250);     // IJssel-delta
    line(6700, 3600, 4600, 3600);   // Neder-Rijn
    line(4400, 3600, 200, 3600);    // Lek, Nieuwe Maas, Nieuwe Waterweg
    line(3700, 4400, 1000, 3800);   // Beneden-Merwede
    line(4400, 4450, 200, 4950);    // Merwedes, Oude Maas
    line(5700, 5700, 3700, 4900);   // Maas
    line(4070, 4550, 4070, 4800);   // Steurgat (13)
    line(3900, 4800, 3980, 4700);   // Steurgat (14)
    p.setPen(label);
    QFont f = arial(7, false);
    p.setFont(f);
    auto text = [&](int x, int y, const char* t) { p.drawText(px(x, y), QString::fromUtf8(t)); };
    text(300, 3350, "Nwe Waterweg   Nwe Maas   Lek");
    text(5200, 3350, "Neder-Rijn");
    text(7700, 2000, "IJssel");
    text(7700, 400, "IJssel-delta");
    text(7450, 4000, "Pan. Kanaal");
    text(6000, 4200, "Waal");
    text(7900, 5000, "Boven-Rijn");
    text(1600, 3950, "Ben Merwede");
    text(1500, 4750, "Oude Maas");
    text(1700, 5250, "HD/HV - Nw Merwede");
    text(4800, 5600, "Maas");
    text(3800, 5150, "Steurgat");
    // The box of reference discharges; its heading is printed by the window.
    p.setPen(QPen(label, 1));
    p.drawRect(QRect(px(100, 1000), px(3000, 2900)));
    const char* rows[] = {"Boven-Rijn   15000", "Waal          9530", "Neder-Rijn    3165", "IJssel        2305",
                          "Maas          3650"};
    for (int i = 0; i < 5; ++i) text(160, 1800 + i * 220, rows[i]);
    return image;
}

void frmSelectRiver::translate()
{
    shell::TranslateForm(this);
    shell::CheckTranslation(QStringLiteral("frmSelectRiver"));
    setCaption(shell::TranslateStr(kCaption));
}

void frmSelectRiver::Form_Load()
{
    translate();
    if (keepPositions()) RestoreWindowPosition(this, RegSubKey(QStringLiteral("Windows")));
    selected_ = -1;
}

void frmSelectRiver::Form_Unload(int16_t& Cancel)
{
    (void)Cancel;
    if (keepPositions()) SaveWindowPosition(this, RegSubKey(QStringLiteral("Windows")));
}

void frmSelectRiver::print(int32_t x, int32_t y, const QString& text, const QFont& font, const QColor& colour)
{
    printed_.push_back({QPoint(x, y), text, font, colour});
}

void frmSelectRiver::Form_Activate()
{
    printed_.clear();
    translate();
    const QFont small = arial(10, false);
    for (const DischargeLabel& l : DischargeLabels())
        print(l.x, l.y, vb::Format(vb::Variant(QTaskUpward(l.river)), QStringLiteral("0")) + QStringLiteral(" m\u00b3/s"),
              small, QColor(128, 255, 255));
    print(100, 200, shell::TranslateStr(QStringLiteral("Schematisch overzicht van de riviertakken.")), arial(14, false),
          Qt::black);
    print(100, 600, shell::TranslateStr(QStringLiteral("Klik op een tak als de muisaanwijzer een pijl is.")), small,
          Qt::black);
    const QFont bold = arial(10, true);
    print(160, 1100, shell::TranslateStr(QStringLiteral("Afvoeren")), bold, QColor(255, 255, 128));
    print(160, 1300, shell::TranslateStr(QStringLiteral("referentiesituatie")), bold, QColor(255, 255, 128));
    update();
}

void frmSelectRiver::Form_MouseMove(int32_t x, int32_t y)
{
    selected_ = RiverAt(x, y);
    setCursor(selected_ < 0 ? Qt::ForbiddenCursor : Qt::ArrowCursor);
}

void frmSelectRiver::Form_MouseDown() { Hide(); }

void frmSelectRiver::Form_KeyPress(int16_t& keyAscii)
{
    if (keyAscii == 13 || keyAscii == 27) {
        selected_ = -1;
        Hide();
    }
}

int16_t frmSelectRiver::GetRiverID()
{
    Show(forms::vbModal);
    return selected_;
}

void frmSelectRiver::showEvent(QShowEvent* event)
{
    forms::Form::showEvent(event);
    Form_Activate();
}

void frmSelectRiver::paintEvent(QPaintEvent* event)
{
    (void)event;
    if (background_.isNull()) background_ = BackgroundPicture();
    QPainter p(this);
    p.drawImage(0, 0, background_);
    for (const PrintedText& t : printed_) {
        p.setFont(t.font);
        p.setPen(t.colour);
        const QFontMetrics m(t.font);
        p.drawText(px(t.twips.x(), t.twips.y()) + QPoint(0, m.ascent()), t.text);
    }
}

void frmSelectRiver::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    Form_MouseMove(pos.x() * kTwipsPerPixel, pos.y() * kTwipsPerPixel);
}

void frmSelectRiver::mousePressEvent(QMouseEvent* event)
{
    (void)event;
    Form_MouseDown();
}

void frmSelectRiver::keyPressEvent(QKeyEvent* event)
{
    int16_t key = 0;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        key = 13;
    else if (event->key() == Qt::Key_Escape)
        key = 27;
    else if (!event->text().isEmpty())
        key = static_cast<int16_t>(event->text().at(0).unicode());
    if (key != 0) Form_KeyPress(key);
}

namespace {
std::unique_ptr<frmSelectRiver>& windowHolder()
{
    static std::unique_ptr<frmSelectRiver> holder;
    return holder;
}
// No top-level window may outlive the application object.
void releaseWindow() { windowHolder().reset(); }
} // namespace

frmSelectRiver& SelectRiverWindow()
{
    auto& holder = windowHolder();
    if (!holder) {
        holder = std::make_unique<frmSelectRiver>();
        qAddPostRoutine(releaseWindow);
    }
    return *holder;
}
