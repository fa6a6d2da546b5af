/*
 * Gives the raster readers and the conversion their common tools for file names, temporary files,
 * byte order, header lines and tile lists. SplitPath and joinPath take names apart and put them
 * together, and localName finds the form in which a name can be opened. Temporary names are
 * registered for removal at the program's end by GetTempFile or keepUntilRemoved, and
 * removeTemporaryFile ends that. ReadTileList builds on these to return the entries of a list that
 * can be read.
 */
#include "map/rasterinfo/Helpers.h"

#include "forms/ProgramEnd.h"
#include "forms/Prompts.h"
#include "map/resultdata/BinaryFile.h"
#include "map/tools/Paths.h"
#include "vb/Error.h"
#include "vb/Strings.h"
#include "vb/TempFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstring>

namespace ovninfo {

namespace {
bool isSeparator(QChar c)
{
    return c == QLatin1Char('\\') || c == QLatin1Char('/');
}

// Turns the byte order around: the 16-bit value 0x1234 becomes 0x3412. The bytes are copied with
// memcpy, because reaching a float through an integer pointer would be undefined.
template <class T>
T reversed(T value)
{
    unsigned char b[sizeof(T)];
    std::memcpy(b, &value, sizeof(T));
    for (std::size_t i = 0; i < sizeof(T) / 2; ++i)
        std::swap(b[i], b[sizeof(T) - 1 - i]);
    std::memcpy(&value, b, sizeof(T));
    return value;
}
} // namespace

bool SplitPath(const QString& full, QString& drive, QString& folder, QString& base, QString& extension)
{
    drive.clear();
    folder.clear();
    base.clear();
    extension.clear();
    if (full.size() >= 3 && full.at(1) == QLatin1Char(':') && isSeparator(full.at(2)))
        drive = full.left(2);
    int p = -1; // 0-based position of the last separator
    for (int i = full.size() - 1; i >= 0; --i)
        if (isSeparator(full.at(i))) {
            p = i;
            break;
        }
    // A separator directly after the drive, or at the very start, leaves the folder empty:
    // "C:\x.bil" and "/x.bil" have none. A folder without a leading separator is given one, so
    // "data/x.bil" yields "/data".
    if (p >= 0 && p != drive.size()) {
        folder = full.mid(drive.size(), p - drive.size());
        if (!folder.isEmpty() && !isSeparator(folder.at(0)))
            folder.prepend(full.at(p));
    }
    const int d = full.lastIndexOf(QLatin1Char('.'));
    // A dot counts only behind the last separator; "/a.b/c" has the base "c" and no extension.
    if (d > p) {
        base = full.mid(p + 1, d - p - 1);
        extension = vb::Trim(full.mid(d + 1));
    } else {
        base = full.mid(p + 1);
    }
    return true;
}

// The name like decides the separator: a backslash if it has backslashes and no slash, otherwise a
// slash. It also tells a file in the root from a bare name, as drive and folder are empty for
// both.
QString joinPath(const QString& drive, const QString& folder, const QString& name, const QString& like)
{
    const QChar sep = like.contains(QLatin1Char('\\')) && !like.contains(QLatin1Char('/')) ? QLatin1Char('\\')
                                                                                           : QLatin1Char('/');
    if (drive.isEmpty() && folder.isEmpty() && !like.startsWith(sep))
        return name; // a bare name stays relative to the current folder
    return drive + folder + sep + name;
}

// A name that exists as written is kept, so the result can change once the file is created or
// deleted.
QString localName(const QString& name)
{
    if (name.isEmpty() || QFileInfo::exists(name))
        return name;
    return tools::resolvePath(name, QDir::currentPath());
}

QString absoluteName(const QString& name)
{
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.startsWith(QLatin1Char('\\'))
        || (name.size() > 1 && name.at(1) == QLatin1Char(':')))
        return name;
    return QDir::currentPath() + QLatin1Char('/') + name;
}

bool FileExists(const QString& name)
{
    if (name.isEmpty())
        return false;
    const QString local = localName(name);
    if (!QFileInfo(local).isFile())
        return false;
    // Opening it as well makes a file that cannot be read count as missing.
    QFile f(local);
    return f.open(QIODevice::ReadOnly);
}

bool IsTextFile(const QString& name, int32_t n)
{
    if (!FileExists(name))
        return false;
    // With no bytes to examine, any readable file passes.
    if (n <= 0)
        return true;
    QFile f(localName(name));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = f.read(n);
    // A carriage return among the first n bytes is enough, even beside zero bytes; a line feed
    // alone counts only when there are none.
    if (head.contains('\r'))
        return true;
    return head.contains('\n') && !head.contains('\0');
}

// The prefix is used only with the system's temporary folder, cut or padded to three characters.
// On failure the user sees a message and name is left empty.
bool GetTempFile(QString& name, const QString& prefix, const QString& folder)
{
    QString dir = vb::Trim(folder);
    QString pre;
    if (dir.isEmpty() || !QFileInfo(localName(dir)).isDir()) {
        // No usable folder: the system's temporary folder with the prefix.
        pre = prefix.left(3).leftJustified(3, QLatin1Char(' '));
        dir = vb::tempPath();
    } else {
        dir = localName(dir);
    }
    try {
        name = vb::Trim(vb::tempFileName(dir, pre));
        keepUntilRemoved(name);
        return true;
    } catch (const vb::Error& e) {
        forms::MsgBox(e.description(), forms::vbExclamation, QStringLiteral("Generating temporary file"));
        name.clear();
        return false;
    }
}

void keepUntilRemoved(const QString& name)
{
    forms::removeAtProgramEnd(name);
}

void removeTemporaryFile(const QString& name)
{
    if (name.isEmpty())
        return;
    // Worked out before the deletion, because localName looks at whether the file exists. The file
    // may have been registered under either spelling, so both are forgotten.
    const QString local = localName(name);
    QFile::remove(local);
    forms::forgetAtProgramEnd(name);
    if (local != name)
        forms::forgetAtProgramEnd(local);
}

int16_t SwapInteger(int16_t value)
{
    return reversed(value);
}

float SwapSingle(float value)
{
    return reversed(value);
}

double SwapDouble(double value)
{
    return reversed(value);
}

namespace {

// A tab separates as a blank does: header files written by hand or by
// other programs put tabs between a key and its value.
bool isBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }

QString withoutLeadingBlanks(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && isBlank(text.at(i)))
        ++i;
    return text.mid(i);
}

// The 1-based position of the first blank or tab, or of the end plus one.
int firstBlank(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i)
        if (isBlank(text.at(i)))
            return int(i) + 1;
    return int(text.size()) + 1;
}

} // namespace

// Here position is the 1-based place of the separator: the token is what stands before it and the
// next round starts behind it. "DATA 'my grid' 5" gives "DATA", "my grid" and "5". A maximum of 0
// sets no limit, since count is at least 1 when compared.
bool Tokenize(const QString& line, int32_t maximum, vb::Array<QString>& tokens, int32_t& count)
{
    count = 0;
    // The array grows but never shrinks, so entries beyond count may stem from an earlier line.
    int capacity = tokens.isDimensioned() ? tokens.UBound() : 0;
    if (!tokens.isDimensioned())
        tokens.ReDim(0, 0);
    int position = 0;
    QString rest = line;
    for (;;) {
        rest = withoutLeadingBlanks(rest.mid(position));
        if (rest.startsWith(QLatin1Char('\'')) || rest.startsWith(QLatin1Char('"'))) {
            const QChar quote = rest.at(0);
            rest = rest.mid(1);
            position = rest.indexOf(quote) + 1;
        } else {
            position = firstBlank(rest);
            // A comma before the first blank ends the token: in "10,20" the blank position is 6
            // and the comma's 3, so the token is "10".
            const int comma = rest.indexOf(QLatin1Char(',')) + 1;
            const int lineFeed = rest.indexOf(QLatin1Char('\n')) + 1;
            if (comma > 0 && comma < position)
                position = comma;
            else if (lineFeed > 0 && lineFeed < position)
                position = lineFeed;
        }
        if (position == 0)
            break; // a quoted token without its closing quote
        ++count;
        if (count > capacity) {
            tokens.ReDimPreserve(count);
            capacity = count;
        }
        tokens[count] = vb::Trim(rest.left(position - 1));
        if (count == maximum)
            break;
        if (withoutLeadingBlanks(rest).isEmpty())
            break;
    }
    return true;
}

bool FindInList(const QString& name, const vb::Array<QString>& list, int32_t count, int32_t& index)
{
    index = 0;
    // The name is trimmed and put in capitals, list entries only put in capitals. The first match
    // wins, and index stays 0 without one.
    const QString t = vb::Trim(name).toUpper();
    if (t.isEmpty() || !list.isDimensioned())
        return false;
    const int last = qMin(count, list.UBound());
    for (int i = qMax(1, list.LBound()); i <= last; ++i)
        if (list[i].toUpper() == t) {
            index = i;
            return true;
        }
    return false;
}

bool ReadTileList(const QString& listFile, int32_t& count, vb::Array<QString>& names, QByteArray& header)
{
    try {
        QString drive, folder, base, ext;
        SplitPath(listFile, drive, folder, base, ext);
        QString listFolder = drive + folder;
        if (listFolder.isEmpty())
            listFolder = QFileInfo(localName(listFile)).absolutePath();
        ovndata::BinaryFile file(localName(listFile));
        // The file begins with "MPT" and the number 1, seven bytes in all; the header block, the
        // entry count and the entries follow.
        if (file.size() < 7 || file.text(0, 3).toUpper() != QLatin1String("MPT") || file.int32(3) != 1)
            return false;
        const QByteArray block = file.bytes(7, kTileListHeaderSize);
        const int32_t n = file.int32(7 + kTileListHeaderSize);
        if (n < 0)
            return false;
        QStringList entries;
        qint64 at = 7 + kTileListHeaderSize + 4;
        for (int32_t i = 0; i < n; ++i) {
            const int16_t length = file.int16(at);
            if (length < 0)
                return false;
            entries << file.text(at + 2, length);
            // An entry is a 16-bit length, the text and 32 bytes that are skipped: a text of 10
            // bytes moves on by 44.
            at += 2 + length + 32;
            if (at > file.size())
                return false;
        }
        // The results are first changed here, after all entries were read, so a damaged list
        // leaves the caller's variables alone.
        header = block;
        const QString here = QStringLiteral(".\\");
        if (!entries.isEmpty() && entries.first().startsWith(here))
            for (QString& e : entries)
                if (e.startsWith(here))
                    e = e.mid(2);
        names.ReDim(1, 0);
        count = 0;
        for (const QString& e : entries) {
            const QString absolute = tools::resolvePath(e, tools::resolvePath(listFolder, QDir::currentPath()));
            // Entries whose file cannot be read are dropped, so count can be smaller than the
            // number stored in the list.
            if (FileExists(absolute)) {
                names.ReDimPreserve(++count);
                names[count] = absolute;
            }
        }
        return true;
    } catch (const vb::Error&) {
        return false;
    }
}

// Gives 0 both for a list that cannot be read and for one without readable files.
int32_t CountTileListFiles(const QString& listFile, vb::Array<QString>& names)
{
    QByteArray scratch;
    int32_t count = 0;
    return ReadTileList(listFile, count, names, scratch) ? count : 0;
}

} // namespace ovninfo
