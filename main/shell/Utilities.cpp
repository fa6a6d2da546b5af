/*
 * Splits text into fields, takes paths apart, makes temporary files, lines up numbers in columns
 * and opens the help. Both SplitFields versions share plainFields, while SplitQuoted has its own
 * loop that knows quotes; all of them return the highest index instead of the count. The two path
 * routines cut at the position lastSeparator finds, and FormatNumber11 widens what FormatNumber7
 * returns.
 */
#include "main/shell/Utilities.h"

#include "main/shell/Text.h"

#include "forms/Application.h"
#include "forms/Help.h"
#include "forms/Prompts.h"
#include "vb/Conversion.h"
#include "vb/Locale.h"
#include "vb/Strings.h"
#include "vb/TempFiles.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString separatorOrBlank(const QString& separator)
{
    return separator.isEmpty() ? QStringLiteral(" ") : separator;
}

// The fields of SplitFields: the rest is trimmed at the start and after
// every field, no quotes.
QStringList plainFields(const QString& text, const QString& separator)
{
    // The separator must be one character, since the cut at p + 1 skips just one. Runs of blanks
    // act as a single separator because the rest is trimmed each time, but "3,,5" split at ","
    // keeps its empty middle field. A separator at the very end adds no field: "3," gives only
    // "3".
    const QString sep = separatorOrBlank(separator);
    QStringList fields;
    QString rest = vb::Trim(text);
    while (!rest.isEmpty()) {
        const int p = vb::InStr(rest, sep);
        if (p == 0) {
            fields << rest;
            rest.clear();
        } else {
            fields << vb::Left(rest, p - 1);
            rest = vb::Mid(rest, p + 1);
        }
        rest = vb::Trim(rest);
    }
    return fields;
}

// The last separator ("\" or "/") of a path, 1-based; 0 when there is none.
int lastSeparator(const QString& path)
{
    const qsizetype a = path.lastIndexOf(QLatin1Char('\\'));
    const qsizetype b = path.lastIndexOf(QLatin1Char('/'));
    // lastIndexOf gives -1 for a character that is absent, so the sum is 0 when neither occurs.
    return static_cast<int>(std::max(a, b)) + 1;
}

} // namespace

// With trim and a blank separator, x "a b" y gives the fields x, a b and y, and the result is 2.
// Blank text gives no fields and -1.
int16_t SplitQuoted(const QString& text, const QString& separator, bool trim, QStringList& fields)
{
    const QString sep = separatorOrBlank(separator);
    const QString quote = QStringLiteral("\"");
    fields.clear();
    QString rest = vb::Trim(text);
    while (!rest.isEmpty()) {
        const int p = vb::InStr(rest, sep);
        const int q = vb::InStr(rest, quote);
        if (q == 1) {
            // An unclosed quote runs to the end of the text.
            const int c = vb::InStr(2, rest + quote, quote);
            // The quote added for the search ensures a match, so c is at least 2 and the length
            // never negative; a lone quote gives an empty field.
            fields << vb::Mid(rest, 2, c - 2);
            rest = vb::Mid(rest, c + 1);
        } else if (q > 1 && q < p) {
            // A quote inside a word ends that field and starts the next: ab"c d" e gives ab first,
            // then c d. The quote stays in the rest so that the next pass takes the quoted branch.
            fields << vb::Left(rest, q - 1);
            rest = vb::Mid(rest, q);
            continue;
        } else if (p == 0) {
            fields << (trim ? vb::Trim(rest) : rest);
            rest.clear();
        } else {
            fields << vb::Left(rest, p - 1);
            rest = vb::Mid(rest, p + 1);
        }
        if (trim) rest = vb::Trim(rest);
    }
    return vb::toInt16Checked(static_cast<int64_t>(fields.size()) - 1);
}

int16_t SplitFields(const QString& text, const QString& separator, std::vector<int16_t>& values)
{
    values.clear();
    for (const QString& f : plainFields(text, separator)) values.push_back(vb::CInt(vb::Val(f)));
    // The highest valid index of values, so -1 when the text is blank.
    return vb::toInt16Checked(static_cast<int64_t>(values.size()) - 1);
}

int16_t SplitFields(const QString& text, const QString& separator, std::vector<int32_t>& values)
{
    values.clear();
    for (const QString& f : plainFields(text, separator)) values.push_back(vb::CLng(vb::Val(f)));
    return vb::toInt16Checked(static_cast<int64_t>(values.size()) - 1);
}

bool FileExists(const QString& path)
{
    if (vb::Trim(path).isEmpty()) return false;
    if (path.contains(QChar(0))) return false; // a name no file system accepts
    // Folders count too, not only files. The path is tested as given, with its outer blanks.
    return QFileInfo::exists(path);
}

// An empty result means failure, already reported to the user in a message box; callers must test
// for it before opening the file, as OpenLogFile does.
QString TempFilename(const QString& prefix)
{
    const QString folder = vb::tempPath();
    if (folder.isEmpty()) {
        // No usable temporary folder: say so and make no file anywhere else.
        forms::MsgBox(QStringLiteral("Unable to locate temporary directory with Win32 API GetTempPath"));
        return {};
    }
    try {
        return vb::tempFileName(folder, prefix);
    } catch (const vb::Error& e) {
        // These two errors concern the folder, so the message names it; other errors are shown
        // with their number and description.
        if (e.number() == vb::err::PathFileAccessError || e.number() == vb::err::PathNotFound) {
            forms::MsgBox(QStringLiteral("Unable to create temporary file in directory \"%1\"").arg(folder));
        } else {
            forms::MsgBox(shell::LangFormat(shell::TranslateStr(QStringLiteral("Fout %1 (%2) in routine %3.")),
                                            {e.number(), e.description(), QStringLiteral("TempFilename")}),
                          forms::vbCritical, shell::programTitle());
        }
        return {};
    }
}

// The result keeps its closing separator, so a file name can be appended directly: "C:\data\a.mdb"
// has its last separator at 8 and gives "C:\data\".
QString GetDirectoryPart(const QString& path)
{
    const int last = lastSeparator(path);
    if (last == 0) {
        // A bare name (or a drive-relative one): the current folder.
        QString dir = QDir::currentPath();
        // The root folder already ends in a slash and must not get a second one.
        if (!dir.endsWith(QLatin1Char('/'))) dir += QLatin1Char('/');
        return dir;
    }
    return path.left(last);
}

QString GetFileNamePart(const QString& path)
{
    const int last = lastSeparator(path);
    if (last == 0) {
        // Without a separator a drive prefix is still dropped: "C:a.mdb" gives "a.mdb".
        const qsizetype colon = path.indexOf(QLatin1Char(':'));
        return colon >= 0 ? path.mid(colon + 1) : path;
    }
    return path.mid(last);
}

QString FormatNumber7(double value, const QString& format)
{
    QString s = vb::Format(vb::Variant(value), format);
    int d = vb::InStr(s, QStringLiteral("."));
    if (d == 0) d = vb::InStr(s, QStringLiteral(","));
    // Blanks in front: the decimal sign lands in the eighth character, so
    // numbers with the same decimals stand right-aligned in their column.
    // A sign already beyond it gets no blanks (the field then grows).
    if (d == 0) {
        // Whole numbers end in the seventh character, just before the column of the decimal sign:
        // "42" gets five blanks.
        if (s.size() < 7) s.prepend(QString(7 - s.size(), QLatin1Char(' ')));
    } else if (d < 8) {
        // For "3.14" the sign is at 2, so six blanks move it to 8.
        s.prepend(QString(8 - d, QLatin1Char(' ')));
    }
    return s;
}

QString FormatNumber11(double value, const QString& format)
{
    QString s = FormatNumber7(value, format);
    // Blanks behind fill the field to 11 characters, so "3.14", ten long after FormatNumber7, gets
    // one more. Longer text is not cut.
    if (s.size() < 11) s += QString(11 - s.size(), QLatin1Char(' '));
    return s;
}

QString FormatWithPoint(float value, const QString& format)
{
    // Every comma becomes a point, so the format should not ask for group separators.
    return vb::Format(vb::Variant(value), format).replace(QLatin1Char(','), QLatin1Char('.'));
}

QString GetListSeparator(int32_t item)
{
    switch (item) {
    case LOCALE_SLIST: return vb::listSeparator();
    case 14: return vb::decimalSeparator(); // LOCALE_SDECIMAL
    case 15: return vb::groupSeparator();   // LOCALE_STHOUSAND
    // One null character, which is not an empty string: isEmpty() is false for it.
    default: return QString(QChar(0));      // an item this platform does not answer
    }
}

int32_t MaxLong(int32_t a, int32_t b) { return a > b ? a : b; }

// The window plays no part in the help routines; the help file comes from the application object.
void ShowHelpContext(QWidget* window, int32_t contextId)
{
    (void)window;
    forms::HelpContext(forms::App().HelpFile(), contextId);
}

void ShowHelpSearch(QWidget* window)
{
    (void)window;
    forms::HelpSearch(forms::App().HelpFile(), QString());
}

void ShowHelpContents(QWidget* window)
{
    (void)window;
    forms::HelpContents(forms::App().HelpFile());
}

void InitThemedControls() {}
