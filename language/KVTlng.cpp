/*
 * Translates texts and whole windows with a table read from a language file, in which column 0
 * holds the key text and each further column one language. A load reads the file twice: first the
 * definition records, which give the columns and their properties, then, once a language is
 * chosen, the items. A lookup goes from a text to an item number and from there to a text in a
 * list kept in step with it. Because table and list are passed in separately, the same walk over a
 * window also turns shown texts back into keys or straight into another language.
 */
#include "KVTlng.h"

#include "com/ClassRegistry.h"
#include "forms/Application.h"
#include "forms/TranslatableWindow.h"
#include "vb/Codec.h"
#include "vb/Conversion.h"
#include "vb/Error.h"
#include "vb/FileSystem.h"
#include "vb/Files.h"
#include "vb/Locale.h"
#include "vb/Strings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <optional>

namespace {

const QString LibraryName = QStringLiteral("FerwoldLng");

// Definition record codes; files below version 2 use -99 and -98 for the
// first two.
constexpr int32_t RecNames = -99999;
constexpr int32_t RecActive = -99998;
constexpr int32_t RecRTL = -99997;
constexpr int32_t RecFonts = -99996;
// The five codes follow one another without a gap, so code - RecNames is a slot from 0 to 4; this
// last one gives 4. ReadLngHeader sizes its array by that.
constexpr int32_t RecCharSet = -99995;
constexpr int32_t OldRecNames = -99;
// The old codes count only in a file below version 2; in a newer one they are skipped like any
// other unknown code.
constexpr int32_t OldRecActive = -98;

// Reload when the file changed by more than about five seconds.
constexpr double FileDateTolerance = 5.78E-05;

// Raised by the constructor and lowered by the destructor; canUnloadNow depends on the balance.
std::atomic<int> liveInstances{0};

bool isDefinition(int32_t code) { return code >= RecNames && code <= RecCharSet; }

// Leading and trailing blanks (spaces only), as the runtime's Trim counts them.
int leadingBlanks(const QString& s)
{
    // A text of nothing but blanks would give its full length here and in trailingBlanks, so
    // Translate returns such a text before it counts.
    int n = 0;
    while (n < s.size() && s[n] == QLatin1Char(' ')) ++n;
    return n;
}
int trailingBlanks(const QString& s)
{
    int n = 0;
    while (n < s.size() && s[s.size() - 1 - n] == QLatin1Char(' ')) ++n;
    return n;
}

// The file exists when asking for its attributes succeeds (a folder counts);
// any failure counts as missing.
bool funFileExists(const QString& name)
{
    if (vb::Trim(name).isEmpty()) return false;
    try {
        vb::GetAttr(name);
        return true;
    } catch (const vb::Error&) {
        return false;
    }
}

// A language file open for sequential input under a free file number,
// closed on every way out.
class LngFile {
public:
    // When opening fails the constructor throws, the destructor does not run, and there is no open
    // file to close.
    explicit LngFile(const QString& path) : number_(vb::FreeFile()) { vb::Open(path, vb::OpenMode::Input, number_); }
    ~LngFile()
    {
        // The destructor may run while a read error is on its way to the caller; a second error
        // leaving it then would end the program.
        try {
            vb::Close(number_);
        } catch (const vb::Error&) {
        }
    }
    // A copy would close the same file number a second time.
    LngFile(const LngFile&) = delete;
    LngFile& operator=(const LngFile&) = delete;

    // The code of the next record; none when only blank lines are left.
    std::optional<int32_t> nextCode()
    {
        // The end shows in two ways: at once, or as an error when only blank lines followed. Both
        // mean no more records, while other errors, such as a bad number, go on to the caller.
        if (vb::Eof(number_)) return std::nullopt;
        try {
            return vb::InputLong(number_);
        } catch (const vb::Error& e) {
            if (e.number() == vb::err::InputPastEndOfFile) return std::nullopt;
            throw;
        }
    }
    QString text() { return vb::InputText(number_); }
    double number() { return vb::InputNumber(number_); }
    int32_t whole() { return vb::InputLong(number_); }
    // Drops the rest of the line, as Line Input does.
    void skipLine()
    {
        // Called after the code of a record was read, so that the next read starts at the code of
        // the following line.
        if (!vb::Eof(number_)) vb::LineInput(number_);
    }

private:
    int number_;
};

bool sameFile(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

QString errorSource(const vb::Error& e) { return e.source().isEmpty() ? LibraryName : e.source(); }

} // namespace

const QString KVTlng::ProgId = QStringLiteral("FerwoldLng.KVTlng");
const QString KVTlng::HelpString = QStringLiteral("Ferwold Tools language class");

KVTlng::KVTlng() { ++liveInstances; }

KVTlng::~KVTlng() { --liveInstances; }

int KVTlng::instanceCount() { return liveInstances.load(); }

std::vector<com::Guid> KVTlng::interfaceIds() const { return {IID, IID_v1, IID_v2, IID_v3}; }

// Keeps the message and drops the language index. CaptionLanguage then refuses to work until an
// index is set again, and ChooseLanguage no longer prefers the former column. mblnLoaded is left
// alone here; Load and SetLanguage set it from the result of the load.
void KVTlng::fail(const QString& text)
{
    mstrLastError = text;
    mlngIndex = -1;
}

// ---------------------------------------------------------------------------
// Languages of the file.

bool KVTlng::Active(int32_t lngIndex) const
{
    // Column 0 is the key text and no language, so valid indices run from 1 to mlngColumns - 1: a
    // file of 3 columns has the languages 1 and 2.
    if (!mblnLoaded || lngIndex < 1 || lngIndex > mlngColumns - 1) return false;
    return marrActive[static_cast<std::size_t>(lngIndex)];
}

QString KVTlng::Name(int32_t lngIndex) const
{
    if (!mblnLoaded || lngIndex < 1 || lngIndex > mlngColumns - 1) return QString();
    return marrNames[lngIndex];
}

int32_t KVTlng::Count() const { return mblnLoaded ? mlngColumns - 1 : 0; }

bool KVTlng::RTL(int32_t lngIndex) const
{
    // Does not ask for mblnLoaded: the answer comes from the last header that was read whole, even
    // if the load failed after it.
    if (lngIndex < 1 || lngIndex > mlngColumns - 1) return false;
    return marrRTL[static_cast<std::size_t>(lngIndex)];
}

uint8_t KVTlng::CharSet(int32_t lngIndex) const
{
    if (lngIndex < 1 || lngIndex > mlngColumns - 1) return 0;
    return marrCharSet[static_cast<std::size_t>(lngIndex)];
}

// Changes the name alone; the texts already loaded stay in use until Load or SetLanguage.
// Collected unknown texts belong to one file, so another name drops them.
void KVTlng::setFile(const QString& value)
{
    // Names are compared without regard to letter case, but kept as given:
    // the file system tells letter cases apart.
    const QString name = vb::Trim(value);
    if (!sameFile(name, mstrFile)) mcolUnknown.Clear();
    mstrFile = name;
}

// ---------------------------------------------------------------------------
// Loading.

void KVTlng::Load() { mblnLoaded = LoadLanguage(); }

// Reads the definition records into local lists and hands them to the fields only at the end, so a
// refused file leaves the former columns as they were.
bool KVTlng::ReadLngHeader(const QString& fileName)
{
    int32_t n = 0;
    double version = 0;
    QStringList names, fonts;
    std::vector<bool> active, rtl;
    std::vector<uint8_t> charSet;
    // The number of values read for each definition record, once read.
    std::optional<int32_t> sizeOf[5];
    auto seen = [&sizeOf](int32_t code) { return sizeOf[code - RecNames].has_value(); };
    try {
        LngFile in(fileName);
        // The first field of the file is read only to get past it to the word and the version
        // after it.
        in.number();
        const QString word = in.text();
        const QString versionText = in.text();
        if (vb::LCase(vb::Trim(word)) != QLatin1String("version")) {
            fail(LangFormat(QStringLiteral("File %1 is not a valid LNG file."), {fileName}));
            return false;
        }
        version = vb::Val(versionText);
        const bool oldForm = version < 2;

        // Stops as soon as all five records have been seen. A file that lacks one is read to its
        // end, since definition records may stand anywhere between the items.
        while (!std::all_of(std::begin(sizeOf), std::end(sizeOf), [](const auto& s) { return s.has_value(); })) {
            const auto next = in.nextCode();
            if (!next) break;
            int32_t code = *next;
            if (oldForm && code == OldRecNames) code = RecNames;
            else if (oldForm && code == OldRecActive) code = RecActive;
            if (!isDefinition(code)) {
                in.skipLine();
                continue;
            }
            const int32_t m = in.whole();
            // The first definition record fixes the number of columns, column 0 included, and
            // later ones must agree: names with 3 values and fonts with 4 refuse the file.
            if (n == 0) {
                n = m;
                if (code == RecNames && m < 1) {
                    fail(LangFormat(QStringLiteral("Number of languages < 1 in file '%1'."), {fileName}));
                    return false;
                }
            } else if (m != n) {
                fail(LangFormat(QStringLiteral("Number of items in definition records do not match in file '%1'."),
                                {fileName}));
                return false;
            }
            // A negative count reads no values; the comparison of sizes after the loop then
            // refuses the file.
            const int count = std::max(n, 0);
            switch (code) {
            case RecNames:
            case RecFonts: {
                QStringList values;
                for (int j = 0; j < count; ++j) values << vb::Trim(in.text());
                (code == RecNames ? names : fonts) = values;
                break;
            }
            case RecActive:
            case RecRTL: {
                std::vector<bool> values;
                for (int j = 0; j < count; ++j) {
                    // The old form writes true as the number -1, and any other number is false.
                    // The newer form writes the word TRUE, in any letter case.
                    if (oldForm)
                        values.push_back(in.number() == -1);
                    else
                        values.push_back(vb::UCase(vb::Trim(in.text())) == QLatin1String("TRUE"));
                }
                (code == RecActive ? active : rtl) = values;
                break;
            }
            default: {
                std::vector<uint8_t> values;
                for (int j = 0; j < count; ++j) values.push_back(vb::CByte(vb::Variant(in.number())));
                charSet = values;
                break;
            }
            }
            // Marks the record as seen. If the same record comes again before the loop ends, its
            // later values replace the earlier ones.
            sizeOf[code - RecNames] = count;
        }
    } catch (const vb::Error& e) {
        fail(LangFormat(QStringLiteral("Error %1 (%2) reading file %3"), {e.number(), e.description(), fileName}));
        return false;
    }

    // The names are the one record a file cannot do without; the other four get defaults below.
    if (!seen(RecNames)) {
        fail(LangFormat(QStringLiteral("Error: Language names not found (record %1) in file %2"),
                        {RecNames, fileName}));
        return false;
    }
    // A record read while the count was still open (a first record of zero
    // columns) cannot serve the columns fixed later.
    for (const auto& size : sizeOf) {
        // For example, a first record of 0 columns stores 0; names with 3 values then set n to 3,
        // and the stored 0 no longer fits.
        if (size && *size != n) {
            fail(LangFormat(QStringLiteral("Number of items in definition records do not match in file '%1'."),
                            {fileName}));
            return false;
        }
    }
    // From here n is at least 1: names with fewer columns were refused above, either directly or
    // by the comparison of sizes. That is why active[0] exists.
    const auto columns = static_cast<std::size_t>(n);
    if (!seen(RecActive)) {
        // Without the record every language counts as active, but not column 0, which holds the
        // keys.
        active.assign(columns, true);
        active[0] = false;
    }
    if (!seen(RecRTL)) rtl.assign(columns, false);
    if (!seen(RecFonts)) {
        fonts.clear();
        for (int32_t j = 0; j < n; ++j) fonts << (j == 0 ? QString() : QStringLiteral("Courier New"));
    }
    if (!seen(RecCharSet)) charSet.assign(columns, 0);

    // The lists are replaced together and all have n entries, so one check against mlngColumns
    // serves for each of them.
    mlngColumns = n;
    marrNames = names;
    marrActive = active;
    marrRTL = rtl;
    marrFonts = fonts;
    marrCharSet = charSet;
    return true;
}

// Picks the column to show: the one already set in mlngIndex if it is active, else one named like
// the system language, else the first active one. An index that is out of range or inactive is not
// an error; it falls through to the next choice.
bool KVTlng::ChooseLanguage(int32_t& chosen)
{
    const int32_t last = mlngColumns - 1;
    auto active = [this](int32_t i) { return marrActive[static_cast<std::size_t>(i)]; };
    if (mlngIndex >= 1 && mlngIndex <= last && active(mlngIndex)) {
        chosen = mlngIndex;
        return true;
    }
    // The system language's exact native name first, then its name without
    // the territory ("American English" finds an "English" column).
    const QString names[] = {vb::systemLanguageName(), vb::systemLanguageBaseName()};
    for (const QString& name : names) {
        const QString system = vb::LCase(vb::Trim(name));
        for (int32_t i = 1; i <= last; ++i) {
            // The column names were trimmed when the header was read, so only letter case has to
            // be evened out here.
            if (active(i) && vb::LCase(marrNames[i]) == system) {
                chosen = i;
                return true;
            }
        }
    }
    for (int32_t i = 1; i <= last; ++i) {
        if (active(i)) {
            chosen = i;
            return true;
        }
    }
    fail(QStringLiteral("Could not find any active language."));
    return false;
}

// Reads header, language and items in that order, and returns whether the texts can be used. Its
// callers store the result in mblnLoaded.
bool KVTlng::LoadLanguage()
{
    if (!funFileExists(mstrFile)) {
        marrTexts.clear();
        fail(LangFormat(QStringLiteral("File '%1' does not exist."), {mstrFile}));
        return false;
    }
    if (!ReadLngHeader(mstrFile)) return false;
    int32_t language = 0;
    if (!ChooseLanguage(language)) return false;

    const int32_t n = mlngColumns;
    int32_t code = 0;
    int32_t items = 0;
    // The former keys and table are given up only now, after header and language have been
    // accepted.
    mcolTable.Clear();
    // Entry 0 is a placeholder in both lists, so items count from 1 and an item number is directly
    // the index into either list.
    marrKeys = QStringList{QString()};
    marrTexts = QStringList{QString()};
    marrKeys.reserve(1001);
    marrTexts.reserve(1001);
    try {
        // Opened anew, because reading the header has already moved through some or all of the
        // items.
        LngFile in(mstrFile);
        while (const auto next = in.nextCode()) {
            code = *next;
            // Definition records have negative codes and are passed over; items have codes from 1
            // up. The code of an item is not kept and serves only the error message below.
            if (code < 1) {
                in.skipLine();
                continue;
            }
            // Every field has to be read, though only two are wanted, since the next code is taken
            // from where this loop stops.
            for (int32_t j = 0; j < n; ++j) {
                const QString text = vb::Trim(in.text());
                if (j == 0) {
                    // The text of an item starts as its key and is replaced only by a translation
                    // that is not empty. For a record 5,"Open","Öffnen","" language 1 gives
                    // "Öffnen", while language 2 keeps "Open".
                    ++items;
                    marrKeys << text;
                    marrTexts << text;
                    // A key that is already present (in any letter case)
                    // keeps its first item; this item is never looked up.
                    if (!text.isEmpty() && !mcolTable.Exists(text)) mcolTable.Add(items, text);
                } else if (j == language && !text.isEmpty()) {
                    marrTexts[items] = text;
                }
            }
        }

        // A file with definitions but no items counts as not loaded.
        if (items < 1) {
            mcolTable.Clear();
            marrKeys.clear();
            marrTexts.clear();
            mlngIndex = -1;
            return false;
        }
        mlngIndex = language;
        // SetLanguage compares this date with the file to find out whether it has changed since.
        mdblFileDate = vb::FileDateTime(mstrFile);
    } catch (const vb::Error& e) {
        fail(LangFormat(QStringLiteral("Error %1 (%2) reading item %3 in LoadLanguage. (Source %4)"),
                        {e.number(), e.description(), code, errorSource(e)}));
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Translation of texts.

QString KVTlng::TranslateStr(const QString& strToTranslate)
{
    if (!mblnLoaded) return strToTranslate;
    return Translate(strToTranslate, mcolTable, marrTexts);
}

// Looks up the text without its outer blanks and puts them back around the result, so "  Open "
// becomes "  Öffnen ". An unknown text comes back unchanged; an empty result for a text that is
// not empty means that an error was stored.
QString KVTlng::Translate(const QString& text, const Table& table, const QStringList& texts)
{
    try {
        const QString inner = vb::Trim(text);
        if (inner.isEmpty() || inner == QLatin1String("-") || vb::IsNumeric(text)) return text;
        // Known texts are collected too; SaveUnknownStrings later leaves out those that are keys
        // of the file.
        if (mblnCollect) CollectString(inner);
        const int32_t* item = table.find(inner);
        if (!item) return text;
        // Table and list can stem from two different loads, as in SetLanguage, so an item number
        // may lie beyond the end of the list.
        if (*item < 0 || *item >= texts.size()) vb::raise(vb::err::SubscriptOutOfRange);
        const QString& s = texts[*item];
        if (s.isEmpty()) return text;
        return QString(leadingBlanks(text), QLatin1Char(' ')) + s + QString(trailingBlanks(text), QLatin1Char(' '));
    } catch (const vb::Error& e) {
        fail(LangFormat(QStringLiteral("Error %1 (%2) in Translate"), {e.number(), e.description()}));
    }
    return QString();
}

void KVTlng::CollectString(const QString& text)
{
    try {
        if (!mcolUnknown.Exists(text)) mcolUnknown.Add(text, text);
    } catch (const vb::Error& e) {
        fail(LangFormat(QStringLiteral("Error %1 (%2) in CollectString"), {e.number(), e.description()}));
    }
}

// Puts each value in the first place where its token stands: "Error %1 (%2)" with 53 and "File not
// found" gives "Error 53 (File not found)". A token without a value stays as it is.
QString KVTlng::LangFormat(const QString& strFormat, const std::vector<vb::Variant>& varArg) const
{
    QString result = strFormat;
    for (std::size_t i = 0; i < varArg.size(); ++i) {
        const QString token = QLatin1Char('%') + QString::number(i + 1);
        const auto p = result.indexOf(token);
        // A value is converted only where its token stands: a value without a
        // text form fails only when it would be shown.
        if (p >= 0) result = result.left(p) + vb::CStr(varArg[i]) + result.mid(p + token.size());
    }
    return result;
}

// ---------------------------------------------------------------------------
// Switches.

void KVTlng::recomputeDoAny()
{
    // The font switch has no part in this, so with nothing else switched on TranslateForm leaves
    // the window alone.
    mblnDoAny = mblnDoCaption || mblnDoFormCap || mblnDoSpread || mblnDoToolTipText || mblnDoText || mblnDoLists;
}

// The setters go through here so that mblnDoAny stays in step with the single switches.
void KVTlng::setSwitch(bool& field, bool value)
{
    field = value;
    recomputeDoAny();
}

void KVTlng::setDoText(bool value) { setSwitch(mblnDoText, value); }
void KVTlng::setDoCaption(bool value) { setSwitch(mblnDoCaption, value); }
void KVTlng::setDoToolTipText(bool value) { setSwitch(mblnDoToolTipText, value); }
void KVTlng::setDoLists(bool value) { setSwitch(mblnDoLists, value); }
void KVTlng::setDoFormCap(bool value) { setSwitch(mblnDoFormCap, value); }
void KVTlng::setDoSpread(bool value) { setSwitch(mblnDoSpread, value); }

// ---------------------------------------------------------------------------
// Translation of windows.

void KVTlng::TranslateForm(QWidget* frmCaller)
{
    if (mblnDoAny && mblnLoaded && frmCaller) CaptionLanguage(frmCaller, mcolTable, marrTexts);
}

namespace {

// A property the control lacks or cannot set fails only its own step.
bool skipsStep(const vb::Error& e)
{
    return e.number() == vb::err::ObjectDoesntSupportProperty || e.number() == vb::err::PropertyReadOnly;
}

// Runs one step of the walk over a window.
template <class F>
void step(F&& f)
{
    try {
        f();
    } catch (const vb::Error& e) {
        // Any other error leaves the walk, and CaptionLanguage reports it; the remaining controls
        // of that window are then not visited.
        if (!skipsStep(e)) throw;
    }
}

// Reads a count; a control without it answers nothing.
template <class F>
std::optional<int> count(F&& f)
{
    try {
        return f();
    } catch (const vb::Error& e) {
        if (!skipsStep(e)) throw;
    }
    return std::nullopt;
}

} // namespace

// The pair of table and texts decides the direction: keys to texts, shown texts to keys, or shown
// texts to those of another language.
void KVTlng::CaptionLanguage(QWidget* window, const Table& table, const QStringList& texts)
{
    try {
        // The index is -1 after a failure, and the font lists must not be read with it. Font and
        // character set are taken before the walk, so a failing Translate, which resets the index,
        // does not disturb them midway.
        if (mlngIndex < 0 || mlngIndex >= mlngColumns) vb::raise(vb::err::SubscriptOutOfRange);
        const QString font = marrFonts[mlngIndex];
        const int charset = marrCharSet[static_cast<std::size_t>(mlngIndex)];
        forms::TranslatableWindow form(window);
        if (mblnDoFormCap) form.setCaption(Translate(form.Caption(), table, texts));
        CaptionControls(form, table, texts, font, charset);
    } catch (const vb::Error& e) {
        fail(LangFormat(QStringLiteral("Error %1 (%2) in CaptionLanguage"), {e.number(), e.description()}));
    }
}

void KVTlng::CaptionControls(forms::TranslatableWindow& form, const Table& table, const QStringList& texts,
                             const QString& font, int charset)
{
    auto tr = [&](const QString& s) { return Translate(s, table, texts); };
    for (int i = 0; i < form.Count(); ++i) {
        forms::TranslatableControl& c = form.Control(i);
        if (mblnDoFont) {
            // Name and character set are separate steps, so a control that lacks one still gets
            // the other.
            step([&] { c.setFontName(font); });
            step([&] { c.setFontCharSet(charset); });
        }
        if (mblnDoCaption) step([&] { c.setCaption(tr(c.Caption())); });
        if (mblnDoToolTipText) step([&] { c.setToolTipText(tr(c.ToolTipText())); });
        if (mblnDoText) step([&] { c.setText(tr(c.Text())); });
        if (mblnDoLists) {
            // Without a list there is no count, and the loop does not run at all.
            const auto entries = count([&] { return c.ListCount(); });
            for (int j = 0; entries && j < *entries; ++j) step([&] { c.setList(j, tr(c.List(j))); });
        }
        if (mblnDoSpread) {
            const auto rows = count([&] { return c.MaxRows(); });
            // The columns are asked for only when the control answered for its rows; a control
            // that lacks either is not treated as a grid.
            const auto cols = rows ? count([&] { return c.MaxCols(); }) : std::nullopt;
            if (rows && cols && *rows >= 0 && *cols >= 0) {
                // Row and column select the cell that Text reads and writes, so they must be set
                // before each text. Only the headings are translated, row 0 and then column 0: a
                // grid of 5 rows and 3 columns has 3 + 5 = 8 cells done, without the corner and
                // the body.
                c.setRow(0);
                for (int col = 1; col <= *cols; ++col) {
                    c.setCol(col);
                    step([&] { c.setText(tr(c.Text())); });
                }
                c.setCol(0);
                for (int row = 1; row <= *rows; ++row) {
                    c.setRow(row);
                    step([&] { c.setText(tr(c.Text())); });
                }
            }
        }
    }
}

// Switches file or language and carries the open windows along. The order matters: the shown texts
// are noted first, then the new file is loaded, then the windows are translated from what they
// still show.
void KVTlng::SetLanguage(const QString& strFilename, int32_t lngIndex, const forms::WindowCollection* frsCallerForms)
{
    const QString name = vb::Trim(strFilename);
    // A missing file is refused before the file name or the loaded texts are touched.
    if (!funFileExists(name)) {
        fail(LangFormat(QStringLiteral("File '%1' does not exist."), {name}));
        return;
    }
    forms::BusyPointer busy;
    try {
        bool reload = !sameFile(name, mstrFile);
        // File dates count in days, so the tolerance of 5.78E-05 times 86400 seconds is about 5
        // seconds. The date is compared only when the name is the same, as another name reloads
        // anyway.
        if (!reload) reload = std::fabs(vb::FileDateTime(mstrFile) - mdblFileDate) > FileDateTolerance;
        if (reload) mcolUnknown.Clear();
        mstrFile = name;

        // The texts of the language shown so far lead back to their items.
        Table textToItem;
        // Must be done before LoadLanguage, which replaces marrTexts. When two items share one
        // text, that text leads back to the first of them.
        if (frsCallerForms && mblnLoaded) {
            for (int32_t i = 1; i < marrTexts.size(); ++i)
                if (!marrTexts[i].isEmpty() && !textToItem.Exists(marrTexts[i])) textToItem.Add(i, marrTexts[i]);
            if (reload) {
                // Another file numbers its items otherwise: back to the key
                // texts first.
                const QStringList keys = marrKeys;
                // Runs while mlngIndex still belongs to the old file, since CaptionLanguage takes
                // the font from that column.
                for (int w = 0; w < frsCallerForms->Count(); ++w)
                    if (QWidget* window = frsCallerForms->Item(w)) CaptionLanguage(window, textToItem, keys);
            }
        }

        // Only a wish: ChooseLanguage keeps this index if the column is active and otherwise
        // chooses another.
        mlngIndex = lngIndex;
        mblnLoaded = LoadLanguage();

        if (frsCallerForms && mblnLoaded) {
            for (int w = 0; w < frsCallerForms->Count(); ++w) {
                QWidget* window = frsCallerForms->Item(w);
                if (!window) continue;
                // After a reload the windows show keys, which the new table knows. With the same
                // file they still show the old language: "Öffnen" leads to its item, say 7, and
                // entry 7 of the new texts gives "Ouvrir".
                if (reload)
                    CaptionLanguage(window, mcolTable, marrTexts);
                else
                    CaptionLanguage(window, textToItem, marrTexts);
            }
        }
    } catch (const vb::Error& e) {
        fail(LangFormat(QStringLiteral("Error %1 (%2) in SetLanguage"), {e.number(), e.description()}));
    }
}

// ---------------------------------------------------------------------------
// Unknown strings.

void KVTlng::SaveUnknownStrings(const QString& strFilename)
{
    // Writes the collected texts as item records ready for a language file, numbered from 1000.
    // They are put together in memory first, so the target is not emptied before the records are
    // complete.
    try {
        QByteArray out;
        int32_t number = 1000;
        for (const QString& text : mcolUnknown) {
            // Skipped before the number is raised, so the numbers written have no gaps.
            if (mcolTable.Exists(text)) continue;
            QString record = QString::number(number) + QStringLiteral(",\"") + text + QLatin1Char('"');
            // One empty field for each language: with 3 columns the text Print becomes
            // 1000,"Print","","".
            for (int32_t j = 1; j < mlngColumns; ++j) record += QStringLiteral(",\"\"");
            out += vb::toCp1252(record);
            out += "\r\n";
            ++number;
        }
        QFile file(strFilename);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            const QFileInfo info(strFilename);
            // Tells a missing folder from a file that cannot be written.
            vb::raise(info.absoluteDir().exists() ? vb::err::PathFileAccessError : vb::err::PathNotFound);
        }
        if (file.write(out) != out.size()) vb::raise(vb::err::DeviceIOError);
        file.close();
        // Reached only after a full write; after an error the texts stay collected and can be
        // saved again.
        mcolUnknown.Clear();
    } catch (const vb::Error& e) {
        fail(LangFormat(QStringLiteral("Error %1 (%2) in SaveUnknownStrings"), {e.number(), e.description()}));
    }
}

// ---------------------------------------------------------------------------
// The component server.

namespace FerwoldLng {

void registerServer()
{
    com::ClassRegistry::instance().add(com::classEntry<KVTlng>(KVTlng::CLSID, KVTlng::ProgId));
}

void unregisterServer() { com::ClassRegistry::instance().remove(KVTlng::CLSID); }

// Gives a new object on each call, for this one class; any other id raises an error instead of
// returning null.
com::ObjectPtr getClassObject(const com::Guid& clsid)
{
    if (clsid != KVTlng::CLSID) vb::raise(vb::err::CantCreateObject);
    return std::make_shared<KVTlng>();
}

// True once no object of the class is alive, whichever way it was created.
bool canUnloadNow() { return KVTlng::instanceCount() == 0; }

} // namespace FerwoldLng

namespace {
// Enters the class when the program's static objects are built, without a call of registerServer.
// Objects of one source file are built from top to bottom, so this must stay below the definition
// of ProgId, which it reads.
const com::Registrar registrar{com::classEntry<KVTlng>(KVTlng::CLSID, KVTlng::ProgId)};
}
