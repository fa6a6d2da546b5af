#include "map/tools/ovnINI.h"

#include "com/ClassRegistry.h"
#include "forms/Placement.h"
#include "profile/Profile.h"
#include "map/tools/IniSection.h"
#include "map/tools/Paths.h"
#include "map/tools/Tools.h"
#include "vb/Conversion.h"
#include "vb/Error.h"
#include "vb/Strings.h"

#include <QDir>
#include <QSet>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <limits>

namespace tools {

namespace {
const com::Registrar iniRegistrar(com::classEntry<ovnINI>(ovnINI::CLSID, QStringLiteral("ovnTools.ovnINI")));

const QString kWindowSection = QStringLiteral("window");

PlacementWindow& windowOrRaise(PlacementWindow* w)
{
    if (!w) vb::raise(vb::err::TypeMismatch);
    return *w;
}

// Percentage of the screen as written: computed in double, kept as a Single,
// written in the user's general number format.
QString percentText(float value, float screen)
{
    return vb::CStr(static_cast<float>(vb::Div(double(value) * 100.0, double(screen))));
}

// Window positions and sizes in pixels: whole numbers well inside the int
// range, so that a position plus a size cannot overflow either.
constexpr float kWindowLimit = 1.0e9f;
bool inWindowRange(float v) { return std::fabs(v) <= kWindowLimit; }

int windowUnits(float v)
{
    if (!inWindowRange(v)) vb::raise(vb::err::Overflow);
    return qRound(v);
}

struct Placement {
    float left = 0, top = 0, width = 0, height = 0;
    int32_t state = 0;
};

// Steps 2 to 5 of the two readers: the values read, turned into window
// units. nullopt when the entry says "leave the window alone" (0 by 0).
std::optional<Placement> readPlacement(const ovnINI& ini, PlacementWindow& w, const QString& section,
                                       const QString& file, int32_t state)
{
    // A value no Single can hold is a damaged entry: refused before the
    // conversion (which would be undefined), like every placement below that
    // lies outside what a window can take.
    bool bad = false;
    auto single = [&](const QString& key, const QString& dflt) {
        const double v = vb::Val(ini.GetIni(section, key, dflt, file));
        if (!(std::fabs(v) <= double(std::numeric_limits<float>::max()))) {
            bad = true;
            return 0.0f;
        }
        return static_cast<float>(v);
    };
    Placement p;
    p.left = single(QStringLiteral("Left"), QStringLiteral("0"));
    p.top = single(QStringLiteral("Top"), QStringLiteral("0"));
    p.width = single(QStringLiteral("Width"), QStringLiteral("100"));
    p.height = single(QStringLiteral("Height"), QStringLiteral("100"));
    p.state = state;
    if (bad) return std::nullopt;
    // Up to 105, not 100: a window slightly larger than the screen was still
    // stored as a percentage.
    const bool percent = p.width <= 105 && p.height <= 105;
    if (p.width == 0 && p.height == 0) return std::nullopt;
    const float sw = w.ScreenWidth(), sh = w.ScreenHeight();
    if (percent) {
        const double l = double(sw) * p.left / 100.0, t = double(sh) * p.top / 100.0;
        const double w = double(sw) * p.width / 100.0, h = double(sh) * p.height / 100.0;
        for (double v : {l, t, w, h})
            if (!(std::fabs(v) <= kWindowLimit)) return std::nullopt;
        p.left = static_cast<float>(l);
        p.top = static_cast<float>(t);
        p.width = static_cast<float>(w);
        p.height = static_cast<float>(h);
    } else if (static_cast<float>(p.left + p.width) > sw || static_cast<float>(p.top + p.height) > sh) {
        p = Placement{0, 0, sw, sh, p.state};
    }
    if (!inWindowRange(p.left) || !inWindowRange(p.top) || !inWindowRange(p.width) || !inWindowRange(p.height))
        return std::nullopt;
    return p;
}

// The highest j <= limit for which some key of the section is one of the
// group's names (blanks removed) followed by j written plainly. Each key is
// split at most a few ways, so the time follows the section's size.
int highestItem(const IniSection& values, const std::vector<QString>& names, int limit)
{
    QSet<QString> wanted;
    for (std::size_t i = 1; i < names.size(); ++i) wanted.insert(vb::Trim(names[i]).toCaseFolded());
    const int maxDigits = static_cast<int>(QString::number(limit).size());
    int highest = 0;
    for (const QString& key : values.keys()) {
        for (int digits = 1; digits <= maxDigits && digits <= key.size(); ++digits) {
            const QString number = key.right(digits);
            if (number.front() == u'0') continue;
            if (!std::all_of(number.begin(), number.end(), [](QChar c) { return c >= u'0' && c <= u'9'; })) break;
            const int j = number.toInt();
            if (j > limit || j <= highest) continue;
            if (wanted.contains(key.left(key.size() - digits).toCaseFolded())) highest = j;
        }
    }
    return highest;
}
} // namespace

// ---- the widget adapter ----------------------------------------------------------

WidgetPlacementWindow::WidgetPlacementWindow(QWidget* widget, int16_t borderStyle)
    : widget_(widget), borderStyle_(borderStyle)
{
}

int16_t WidgetPlacementWindow::BorderStyle() const
{
    if (borderStyle_ >= 0) return borderStyle_;
    const Qt::WindowFlags flags = widget_->windowFlags();
    const bool fixed = widget_->minimumSize() == widget_->maximumSize();
    if ((flags & Qt::WindowType_Mask) == Qt::Tool) return fixed ? 4 : 5;
    if (flags & Qt::FramelessWindowHint) return 0;
    return fixed ? 1 : 2;
}

float WidgetPlacementWindow::Left() const { return static_cast<float>(widget_->x()); }
float WidgetPlacementWindow::Top() const { return static_cast<float>(widget_->y()); }
float WidgetPlacementWindow::Width() const { return static_cast<float>(widget_->width()); }
float WidgetPlacementWindow::Height() const { return static_cast<float>(widget_->height()); }

int16_t WidgetPlacementWindow::WindowState() const
{
    const Qt::WindowStates s = widget_->windowState();
    if (s & Qt::WindowMinimized) return 1;
    if (s & (Qt::WindowMaximized | Qt::WindowFullScreen)) return 2;
    return 0;
}

void WidgetPlacementWindow::setWindowState(int16_t state)
{
    switch (state) {
    case 0: widget_->setWindowState(Qt::WindowNoState); break;
    case 1: widget_->setWindowState(Qt::WindowMinimized); break;
    case 2: widget_->setWindowState(Qt::WindowMaximized); break;
    default: vb::raise(vb::err::InvalidPropertyValue);
    }
}

void WidgetPlacementWindow::Move(float left, std::optional<float> top, std::optional<float> width,
                                 std::optional<float> height)
{
    const int x = windowUnits(left);
    const int y = top ? windowUnits(*top) : widget_->geometry().top() - forms::windowFrame(widget_).top();
    const int cx = width ? windowUnits(*width) : widget_->width();
    const int cy = height ? windowUnits(*height) : widget_->height();
    forms::moveWindowFrameTo(widget_, QPoint(x, y));
    if (width || height) widget_->resize(cx, cy);
}

static QRect screenArea(const QWidget* w)
{
    return forms::availableArea(w, QRect(0, 0, 1024, 768));
}

float WidgetPlacementWindow::ScreenWidth() const { return static_cast<float>(screenArea(widget_).width()); }
float WidgetPlacementWindow::ScreenHeight() const { return static_cast<float>(screenArea(widget_).height()); }

// ---- ovnINI ---------------------------------------------------------------------------

QString ovnINI::defaultIniFile()
{
    return libraryFolder() + u'/' + libraryBaseName() + QStringLiteral(".ini");
}

QString ovnINI::GetIni(const QString& section, const QString& key, const QString& dflt, const QString& file) const
{
    return profile::readValue(section, key, dflt, toSlashes(file));
}

double ovnINI::GetInt(const QString& section, const QString& key, int16_t dflt, const QString& file) const
{
    return vb::Val(GetIni(section, key, vb::Str(int32_t(dflt)), file));
}

int32_t ovnINI::WriteINI(QString section, QString key, QString value, QString file) const
{
    profile::setString(section, key, value, toSlashes(file));
    return 0;
}

void ovnINI::GetGroup(const QString& file, const QString& section, int16_t& keys, int16_t& items,
                      StringTable& table) const
{
    items = vb::CInt(GetInt(section, QStringLiteral("NumberOfItems"), 0, file));
    keys = vb::CInt(GetInt(section, QStringLiteral("NumberOfKeys"), 0, file));
    if (keys == 0 || items == 0) {
        showMessage(u'(' + vb::Str(int32_t(keys)) + QStringLiteral(" keys and ") + vb::Str(int32_t(items)) +
                        QStringLiteral(" items in section ") + section + QStringLiteral(" of file ") + file,
                    vbExclamation);
        return;
    }
    // The section is read once. The table holds what the file holds: rows up
    // to the last "Key<i>" present, columns up to the last item present of
    // those keys, never beyond the counts (negative counts leave rows or
    // columns without values, as the loops did). The counts handed back are
    // the table's, so a damaged count can neither make the table claim
    // gigabytes nor let a caller read past it.
    const IniSection values = IniSection::load(toSlashes(file), section);
    std::vector<QString> names{QString()};
    for (int i = 1; i <= keys; ++i)
        if (const auto name = values.value(QStringLiteral("Key") + QString::number(i))) {
            names.resize(static_cast<std::size_t>(i) + 1);
            names.back() = *name;
        }
    const int rows = static_cast<int>(names.size()) - 1;
    const int columns = items > 0 ? highestItem(values, names, items) : 0;
    StringTable t(static_cast<std::size_t>(rows) + 1, static_cast<std::size_t>(columns) + 1);
    for (int i = 1; i <= rows; ++i) {
        const QString name = vb::Trim(names[static_cast<std::size_t>(i)]);
        t.set(i, 0, names[static_cast<std::size_t>(i)]);
        for (int j = 1; j <= columns; ++j) t.set(i, j, values.read(name + QString::number(j), QString()));
    }
    if (keys > 0) keys = static_cast<int16_t>(rows);
    if (items > 0) items = static_cast<int16_t>(columns);
    table = std::move(t);
}

void ovnINI::GetGroupKeys(const QString& file, const QString& section, const QStringList& names, int16_t& items,
                          StringTable& table) const
{
    QString path = toSlashes(file);
    if (QDir::isRelativePath(path)) path = QDir::current().filePath(path);
    items = vb::CInt(vb::Val(GetIni(section, QStringLiteral("NumberOfItems"), QStringLiteral("1"), path)));
    if (names.isEmpty()) vb::raise(vb::err::SubscriptOutOfRange);
    const qsizetype upper = names.size() - 1;
    if (items == 0 || upper == 0) return;
    const IniSection values = IniSection::load(path, section);
    StringTable t(static_cast<std::size_t>(upper) + 1, static_cast<std::size_t>(std::max<int>(items, 0)) + 1);
    for (qsizetype i = 1; i <= upper; ++i) {
        const QString name = vb::Trim(names[i]);
        for (int j = 1; j <= items; ++j) t.set(i, j, values.read(name + QString::number(j), QString()));
    }
    table = std::move(t);
}

void ovnINI::ReadPrivateWindow(PlacementWindow* target, const QString& section) const
{
    QString file;
    ReadPrivateWindow(target, section, file);
}

void ovnINI::ReadPrivateWindow(PlacementWindow* target, const QString& section, QString& file) const
{
    PlacementWindow& w = windowOrRaise(target);
    if (file.isEmpty()) file = defaultIniFile();
    const int32_t state = vb::CLng(GetInt(section, QStringLiteral("State"), 0, file));
    const auto p = readPlacement(*this, w, section, file, state);
    if (!p) return;
    if (p->width <= 0 || p->height <= 0 || p->state == 1)
        w.setWindowState(vb::toInt16Checked(p->state));
    else
        w.Move(p->left, p->top, p->width, p->height);
}

void ovnINI::ReadWindowSettings(PlacementWindow* target, QString& file) const
{
    // Every step on its own: a failing step is skipped and the next runs.
    auto step = [](auto&& f) {
        try {
            f();
        } catch (const std::exception&) {
        }
    };
    if (!target) return;
    PlacementWindow& w = *target;
    if (file.isEmpty()) file = defaultIniFile();
    int32_t state = 0; // a State that is no 32-bit number is skipped like any failing step
    step([&] { state = vb::CLng(vb::Val(GetIni(kWindowSection, QStringLiteral("State"), QStringLiteral("2"), file))); });
    // A placed value rather than an optional one: the optimiser cannot
    // follow the optional through the step's lambda and warns.
    Placement placement;
    bool placed = false;
    step([&] {
        if (const auto read = readPlacement(*this, w, kWindowSection, file, state)) {
            placement = *read;
            placed = true;
        }
    });
    if (!placed) return;
    const Placement* p = &placement;
    if (p->width <= 0 || p->height <= 0 || p->state == 1) {
        step([&] { w.setWindowState(1); });
        return;
    }
    int16_t border = -1;
    step([&] { border = w.BorderStyle(); });
    switch (border) {
    case 0:
    case 2:
        if (p->state == 2) step([&] { w.setWindowState(2); });
        else step([&] { w.Move(p->left, p->top, p->width, p->height); });
        break;
    case 1:
    case 3:
    case 4:
        step([&] {
            if (w.WindowState() == 0) w.Move(p->left, p->top);
        });
        break;
    case 5:
        step([&] { w.setWindowState(0); });
        step([&] { w.Move(p->left, p->top, p->width, p->height); });
        break;
    default:
        break;
    }
}

namespace {
void writePlacement(const ovnINI& ini, PlacementWindow& w, const QString& section, const QString& file,
                    bool fixedTextWhenMaximised)
{
    const int16_t state = w.WindowState();
    if (state == 1) return;
    if (state != 0 && state != 2) return;
    if (state == 2 && fixedTextWhenMaximised) {
        ini.WriteINI(section, QStringLiteral("Left"), QStringLiteral("0"), file);
        ini.WriteINI(section, QStringLiteral("Top"), QStringLiteral("0"), file);
        ini.WriteINI(section, QStringLiteral("Width"), QStringLiteral("100"), file);
        ini.WriteINI(section, QStringLiteral("Height"), QStringLiteral("100"), file);
    } else {
        const float sw = w.ScreenWidth(), sh = w.ScreenHeight();
        ini.WriteINI(section, QStringLiteral("Left"), percentText(w.Left(), sw), file);
        ini.WriteINI(section, QStringLiteral("Top"), percentText(w.Top(), sh), file);
        ini.WriteINI(section, QStringLiteral("Width"), percentText(w.Width(), sw), file);
        ini.WriteINI(section, QStringLiteral("Height"), percentText(w.Height(), sh), file);
    }
    ini.WriteINI(section, QStringLiteral("State"), state == 2 ? QStringLiteral("2") : QStringLiteral("0"), file);
}
} // namespace

void ovnINI::WritePrivateWindowinIni(PlacementWindow* source, const QString& section, const QString& file) const
{
    writePlacement(*this, windowOrRaise(source), section, file, true);
}

void ovnINI::WriteWindowInIni(PlacementWindow* source, const QString& file) const
{
    writePlacement(*this, windowOrRaise(source), kWindowSection, file, false);
}

} // namespace tools
