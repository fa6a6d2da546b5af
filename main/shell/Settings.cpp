#include "main/shell/Settings.h"

#include "main/shell/Globals.h"
#include "main/shell/MainWindowLink.h"
#include "main/shell/Text.h"
#include "main/shell/Utilities.h"

#include "forms/Placement.h"
#include "forms/Prompts.h"
#include "forms/Screen.h"
#include "vb/Conversion.h"
#include "vb/Error.h"
#include "vb/Locale.h"

#include <QRegularExpression>

#include <optional>

namespace {

constexpr int32_t rgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }

constexpr int32_t kBlue = rgb(0, 0, 255);
constexpr int32_t kRed = rgb(255, 0, 0);
constexpr int32_t kGreen = rgb(0, 255, 0);
constexpr int32_t kCyan = rgb(0, 255, 255);
constexpr int32_t kMagenta = rgb(255, 0, 255);
constexpr int32_t kYellow = rgb(255, 255, 0);

// Slots that are read and written, in writing order (4..7 are written, not read).
// The slots read and written. Slots 4 to 7 share the names of 2 and 3 and
// are copies of them when read; writing them too would store the stability
// colours (red after a reset) as the over-height colours of the next run.
constexpr int kStoredSlots[] = {0, 1, 2, 3, 9, 10, 11, 12, 14, 15, 16, 17, 18, 20};

const QString kColours = QStringLiteral("Colours");
const QString kGraph = QStringLiteral("Graph");
const QString kMRUNames = QStringLiteral("MRU Names");
const QString kMRUIDs = QStringLiteral("MRU IDs");
const QString kCostMultiplier = QStringLiteral("CostMultiplier");

} // namespace

QString RegSubKey(const QString& name) { return gstrRegKey + QLatin1Char('\\') + name; }

QString RegGetString(reg::Root root, const QString& key, const QString& name, const QString& defaultValue)
{
    const auto v = reg::getString(root, key, name);
    if (!v) return defaultValue;
    const qsizetype zero = v->indexOf(QChar(0));
    return zero >= 0 ? v->left(zero) : *v;
}

bool RegSetString(reg::Root root, const QString& key, const QString& name, const QString& value)
{
    return reg::setString(root, key, name, value);
}

int32_t RegGetDWord(reg::Root root, const QString& key, const QString& name, int32_t defaultValue)
{
    const auto v = reg::getDWord(root, key, name);
    return v ? static_cast<int32_t>(*v) : defaultValue;
}

bool RegSetDWord(reg::Root root, const QString& key, const QString& name, int32_t value)
{
    return reg::setDWord(root, key, name, static_cast<uint32_t>(value));
}

void RegDeleteValue(reg::Root root, const QString& key, const QString& name)
{
    reg::deleteValue(root, key, name);
}

void SaveWindowPosition(QWidget* window, const QString& key)
{
    if (!window) return;
    // The client area, as RestoreWindowPosition gives it back: the same
    // numbers whatever frame the window manager draws around the window.
    const forms::WindowPlacement p = forms::windowPlacement(window);
    const QString text = shell::windowPlacementText(p.state, p.left, p.top, p.width, p.height);
    if (!RegSetString(HKEY_CURRENT_USER, key, window->objectName(), text)) {
        forms::MsgBox(shell::LangFormat(shell::TranslateStr(QStringLiteral("Fout bij schrijven venster positie %1")),
                                        {window->objectName()}),
                      forms::vbCritical, shell::programTitle());
    }
}

void RestoreWindowPosition(QWidget* window, const QString& key)
{
    if (!window) return;
    const QString text = RegGetString(HKEY_CURRENT_USER, key, window->objectName(), QString());
    if (text.isEmpty()) return;
    std::vector<int32_t> v;
    SplitFields(text, QStringLiteral(","), v);
    if (v.size() < 5) vb::raise(vb::err::SubscriptOutOfRange);
    forms::setWindowPlacement(window, {v[0], v[1], v[2], v[3], v[4]});
}

namespace {

// The longest name a recent item shows whole; a longer one is cut in the
// middle, or the file menu would run across the screen.
constexpr int kRecentShownLength = 60;

// A recent alternative's name as its menu item shows it: an "&" of the name
// is shown, not taken for the item's key.
QString recentItemText(const QString& name)
{
    QString shown = name;
    if (shown.size() > kRecentShownLength) {
        const int half = (kRecentShownLength - 1) / 2;
        shown = shown.left(half) + QChar(0x2026) + shown.right(half);
    }
    return shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// The file menu's items of the filled slots of the recently-used list.
void showRecentSlots()
{
    auto& link = shell::mainWindowLink();
    for (int i = 0; i < kMRUSlots; ++i) {
        if (gstrMRUNames[i].isEmpty()) continue;
        link.showRecentSeparator();
        link.setRecentItem(i, QStringLiteral("&%1 %2").arg(i + 1).arg(recentItemText(gstrMRUNames[i])),
                           QString::number(glngMRUIDs[i]));
    }
}

} // namespace

void AddToMRUList(const QString& name, int32_t id)
{
    if (name.isEmpty()) return;
    int found = kMRUSlots - 1;
    for (int i = 0; i < kMRUSlots; ++i) {
        if (glngMRUIDs[i] == id) {
            found = i;
            break;
        }
    }
    for (int j = found; j >= 1; --j) {
        gstrMRUNames[j] = gstrMRUNames[j - 1];
        glngMRUIDs[j] = glngMRUIDs[j - 1];
    }
    gstrMRUNames[0] = name;
    glngMRUIDs[0] = id;
    showRecentSlots();
}

void RemoveFromMRUList(int32_t id)
{
    int found = -1;
    for (int i = 0; i < kMRUSlots && found < 0; ++i)
        if (glngMRUIDs[i] == id && !gstrMRUNames[i].isEmpty()) found = i;
    if (found < 0) return;
    for (int j = found; j + 1 < kMRUSlots; ++j) {
        gstrMRUNames[j] = gstrMRUNames[j + 1];
        glngMRUIDs[j] = glngMRUIDs[j + 1];
    }
    gstrMRUNames[kMRUSlots - 1].clear();
    glngMRUIDs[kMRUSlots - 1] = -1;
    auto& link = shell::mainWindowLink();
    for (int i = 0; i < kMRUSlots; ++i)
        if (gstrMRUNames[i].isEmpty()) link.hideRecentItem(i);
    if (gstrMRUNames[0].isEmpty()) link.hideRecentSeparator();
    showRecentSlots();
}

namespace shell {

SettingsLoaded& settingsLoaded()
{
    static SettingsLoaded loaded;
    return loaded;
}

QString colourValueName(int slot)
{
    static const char* const names[kColourSlots] = {
        "ColAlt", "ColTask", "ColDiAL", "ColDiAR", "ColDiAL", "ColDiAR", "ColDiAL",
        "ColDiAR", "", "ColSprI", "ColSprA", "ColSprS", "ColSprE", "",
        "ColRowI", "ColRowA", "ColRowS", "ColRowE", "ColSign", "", "ColBack"};
    if (slot < 0 || slot >= kColourSlots) return {};
    return QString::fromLatin1(names[slot]);
}

int32_t splashBackgroundColour() { return rgb(224, 236, 248); }

int32_t resetColour(int slot)
{
    static const int32_t colours[kColourSlots] = {
        kBlue, kRed, kCyan, kCyan, kGreen, kGreen, kRed, kRed, 0, kGreen, kRed, kBlue, kYellow, 0,
        rgb(0, 0, 0), rgb(251, 214, 168), rgb(192, 255, 255), rgb(250, 250, 160), kRed, 0, 0};
    if (slot == 20) return splashBackgroundColour();
    if (slot < 0 || slot >= kColourSlots) return 0;
    return colours[slot];
}

int32_t defaultColour(int slot, int32_t splashBackground)
{
    switch (slot) {
    case 2: return kMagenta;
    case 3: return kYellow;
    case 14: return 0; // black: a stored 0 stays 0
    case 20: return splashBackground;
    default: return resetColour(slot);
    }
}

QString windowPlacementText(int32_t state, int32_t left, int32_t top, int32_t width, int32_t height)
{
    return QStringLiteral("%1,%2,%3,%4,%5").arg(state).arg(left).arg(top).arg(width).arg(height);
}

void ReadLanguageSetting(bool reset)
{
    if (!reset) {
        int32_t v = RegGetDWord(HKEY_CURRENT_USER, gstrRegKey, QStringLiteral("Language"), 1);
        // Below 1 becomes 1; a value no language index can have is treated alike.
        if (v < 1 || v > INT16_MAX) v = 1;
        gintLanguage = static_cast<int16_t>(v);
    }
    settingsLoaded().language = true;
}

void ReadColourSettings(bool reset)
{
    glngColours.fill(0);
    if (reset) {
        for (int slot = 0; slot < kColourSlots; ++slot) glngColours[slot] = resetColour(slot);
    } else {
        const QString key = RegSubKey(kColours);
        for (int slot : kStoredSlots) {
            int32_t v = RegGetDWord(HKEY_CURRENT_USER, key, colourValueName(slot), 0);
            if (v == 0) v = defaultColour(slot, splashBackgroundColour());
            glngColours[slot] = v;
        }
        glngColours[4] = glngColours[6] = glngColours[2];
        glngColours[5] = glngColours[7] = glngColours[3];
    }
    settingsLoaded().colours = true;
}

void ReadCostMultiplierSetting(bool reset)
{
    // The stored factor is only checked for being a number; every run starts
    // with the factor 1.
    if (!reset) {
        const QString text = RegGetString(HKEY_CURRENT_USER, RegSubKey(kCostMultiplier), QStringLiteral("Value"), vb::Str(1.23));
        (void)vb::IsNumeric(text);
    }
    gdblCostFactor = 1.0;
    settingsLoaded().costFactor = true;
}

namespace {

// The stored axis texts (none when missing). A missing value takes its
// default as a number, not as a text read in the user's format (where
// "-0.5" would mean something else).
std::optional<QString> storedAxisText(const QString& name)
{
    auto stored = reg::getString(HKEY_CURRENT_USER, RegSubKey(kGraph), name);
    if (stored) {
        const qsizetype zero = stored->indexOf(QChar(0));
        if (zero >= 0) stored->truncate(zero);
    }
    return stored;
}

// A text with a single decimal sign, point or comma, that cannot be a
// thousands group ("-0,50", "1.50", "150", but not "1.500"): the form this
// program writes (with a point) and the form earlier runs wrote in the
// user's format. It reads the same under every locale; a run under another
// desktop language thus keeps the value instead of taking the other
// language's decimal sign for a group separator.
std::optional<double> decimalFormValue(const std::optional<QString>& text)
{
    if (!text) return std::nullopt;
    static const QRegularExpression decimalForm(QStringLiteral("^[+-]?(\\d+([.,]\\d*)?|[.,]\\d+)$"));
    static const QRegularExpression groupForm(QStringLiteral("^[+-]?\\d{1,3}[.,]\\d{3}$"));
    QString t = text->trimmed();
    if (!decimalForm.match(t).hasMatch() || groupForm.match(t).hasMatch()) return std::nullopt;
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = QLocale::c().toDouble(t, &ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

float axisValue(const std::optional<QString>& text, float defaultValue, bool userFormat)
{
    if (!text) return defaultValue;
    if (const auto value = decimalFormValue(text)) return vb::CSng(vb::Variant(*value));
    return userFormat ? vb::CSng(vb::Variant(*text)) : vb::CSng(vb::Variant(vb::Val(*text)));
}

// "0.00" with a decimal point, whatever the user's format.
QString axisText(float value)
{
    return vb::Format(vb::Variant(value), QStringLiteral("0.00")).replace(vb::decimalSeparator(), QStringLiteral("."));
}

} // namespace

void ReadGraphSettings(bool reset)
{
    if (reset) {
        gblnFixedLeftAxis = false;
        gsngLeftAxisMin = -1.0f;
        gsngLeftAxisMax = 1.0f;
    } else {
        const QString fixed = RegGetString(HKEY_CURRENT_USER, RegSubKey(kGraph), QStringLiteral("FixedLeftAxis"), QStringLiteral("False"));
        bool value = false;
        try {
            value = vb::CBool(vb::Variant(fixed));
        } catch (const vb::Error&) {
            value = false; // neither a Boolean word nor a number: not fixed
        }
        gblnFixedLeftAxis = value;
        const auto loText = storedAxisText(QStringLiteral("LeftAxisMin"));
        const auto hiText = storedAxisText(QStringLiteral("LeftAxisMax"));
        try {
            gsngLeftAxisMin = axisValue(loText, -0.5f, true);
            gsngLeftAxisMax = axisValue(hiText, 1.5f, true);
        } catch (const vb::Error& e) {
            // Either text (other than a plain decimal number) is no number
            // in the user's format: both are read again with a decimal point.
            if (e.number() != vb::err::TypeMismatch) throw;
            gsngLeftAxisMin = axisValue(loText, -0.5f, false);
            gsngLeftAxisMax = axisValue(hiText, 1.5f, false);
        }
        if (!(gsngLeftAxisMax > gsngLeftAxisMin)) gsngLeftAxisMax = gsngLeftAxisMin + 2.0f;
    }
    settingsLoaded().graph = true;
}

void ReadMRUList(bool reset)
{
    if (reset) {
        for (int slot = 0; slot < kMRUSlots; ++slot)
            RegDeleteValue(HKEY_CURRENT_USER, RegSubKey(kMRUNames), QString::number(slot));
    } else {
        for (int slot = kMRUSlots - 1; slot >= 0; --slot) {
            const QString name = RegGetString(HKEY_CURRENT_USER, RegSubKey(kMRUNames), QString::number(slot), QString());
            const int32_t id = RegGetDWord(HKEY_CURRENT_USER, RegSubKey(kMRUIDs), QString::number(slot), -1);
            AddToMRUList(name, id);
        }
    }
    settingsLoaded().mruList = true;
}

void ResetColumnSettings()
{
    RegSetDWord(HKEY_CURRENT_USER, RegSubKey(QStringLiteral("Columns")), QStringLiteral("Nr"), -1);
}

bool WriteCostMultiplierSetting()
{
    if (!settingsLoaded().costFactor) return true;
    return RegSetString(HKEY_CURRENT_USER, RegSubKey(kCostMultiplier), QStringLiteral("Value"), vb::Str(gdblCostFactor));
}

void WriteMRUList()
{
    if (!settingsLoaded().mruList) return;
    for (int slot = 0; slot < kMRUSlots; ++slot) {
        const QString name = QString::number(slot);
        if (!gstrMRUNames[slot].isEmpty()) {
            RegSetString(HKEY_CURRENT_USER, RegSubKey(kMRUNames), name, gstrMRUNames[slot]);
            RegSetDWord(HKEY_CURRENT_USER, RegSubKey(kMRUIDs), name, glngMRUIDs[slot]);
        } else {
            RegDeleteValue(HKEY_CURRENT_USER, RegSubKey(kMRUNames), name);
            RegDeleteValue(HKEY_CURRENT_USER, RegSubKey(kMRUIDs), name);
        }
    }
}

void WriteColourSettings()
{
    if (!settingsLoaded().colours) return;
    for (int slot : kStoredSlots) {
        const QString name = colourValueName(slot);
        if (!name.isEmpty()) RegSetDWord(HKEY_CURRENT_USER, RegSubKey(kColours), name, glngColours[slot]);
    }
}

void WriteGraphSettings()
{
    if (!settingsLoaded().graph) return;
    const QString key = RegSubKey(kGraph);
    RegSetString(HKEY_CURRENT_USER, key, QStringLiteral("FixedLeftAxis"),
                 gblnFixedLeftAxis ? QStringLiteral("True") : QStringLiteral("False"));
    RegSetString(HKEY_CURRENT_USER, key, QStringLiteral("LeftAxisMin"), axisText(gsngLeftAxisMin));
    RegSetString(HKEY_CURRENT_USER, key, QStringLiteral("LeftAxisMax"), axisText(gsngLeftAxisMax));
}

void WriteLanguageSetting()
{
    if (!settingsLoaded().language) return;
    RegSetDWord(HKEY_CURRENT_USER, gstrRegKey, QStringLiteral("Language"), gintLanguage);
}

} // namespace shell
