/*
 * Answers questions about file names and cuts up text, keeping no state of its own. Path routines
 * find the last separator through one shared helper, so both slash styles work alike in them. The
 * existence test first turns its argument into a local name and then accepts only plain files
 * without a leading dot.
 */
#include "map/resultdata/Global.h"

#include "map/tools/Paths.h"
#include "vb/Strings.h"

#include <QDir>
#include <QFileInfo>

namespace ovndata {

namespace {
bool isSeparator(QChar c)
{
    return c == QLatin1Char('\\') || c == QLatin1Char('/');
}

// Searches backwards and stops at from, so a separator before that index is not found; -1 means
// none.
int lastSeparator(const QString& s, int from = 0)
{
    for (int i = s.size() - 1; i >= from; --i)
        if (isSeparator(s.at(i)))
            return i;
    return -1;
}

bool plainVisibleFile(const QFileInfo& fi)
{
    return fi.isFile() && !fi.fileName().startsWith(QLatin1Char('.'));
}
} // namespace

QString localPath(const QString& path)
{
    if (path.isEmpty() || QFileInfo::exists(path))
        return path;
    return tools::resolvePath(path, QDir::currentPath());
}

bool FileExists(const QString& path)
{
    if (vb::Trim(path).isEmpty())
        return false;
    const QString name = localPath(path);
    const int sep = lastSeparator(name);
    const QString last = name.mid(sep + 1);
    if (last.contains(QLatin1Char('*')) || last.contains(QLatin1Char('?'))) {
        // The folder part keeps its trailing separator, so a pattern in the root folder still
        // searches the root and not the current folder.
        QDir dir(sep < 0 ? QStringLiteral(".") : tools::toSlashes(name.left(sep + 1)));
        const QFileInfoList found =
            dir.entryInfoList({last}, QDir::Files | QDir::CaseSensitive | QDir::NoDotAndDotDot);
        for (const QFileInfo& fi : found)
            if (plainVisibleFile(fi))
                return true;
        return false;
    }
    return plainVisibleFile(QFileInfo(name));
}

// The outputs are cleared before path is read, so path must not be the same string as one of them.
// With "C:\data\result.old.his" the last separator is at index 7, which gives "C:", "\data",
// "result" and "old.his".
bool SplitPath(const QString& path, QString& drive, QString& folder, QString& name, QString& extension)
{
    drive.clear();
    folder.clear();
    name.clear();
    extension.clear();
    int start = 0;
    if (path.size() >= 3 && path.at(1) == QLatin1Char(':') && isSeparator(path.at(2))) {
        drive = path.left(2);
        start = 2;
    }
    const int p = lastSeparator(path, start); // 0-based, -1 when none
    // A separator directly after the drive, or at index 0 without one, means the root, and folder
    // stays empty.
    if (p >= 0 && p != drive.size()) {
        folder = path.mid(drive.size(), p - drive.size());
        if (!folder.isEmpty() && !isSeparator(folder.at(0)))
            folder.prepend(path.at(p));
    }
    const QString rest = path.mid(p + 1);
    const int dot = rest.indexOf(QLatin1Char('.'));
    if (dot >= 0) {
        name = rest.left(dot);
        extension = rest.mid(dot + 1);
    } else {
        name = rest;
    }
    return true;
}

QString lastExtension(const QString& path)
{
    // Cutting off the folders first keeps a dot in a folder name from being taken for the
    // extension.
    const QString file = path.mid(lastSeparator(path) + 1);
    const int dot = file.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : vb::Trim(file.mid(dot + 1));
}

QString GetFilePath(const QString& path)
{
    const int colon = path.indexOf(QLatin1Char(':'));
    const int sep = lastSeparator(path, colon + 1);
    if (sep >= 0)
        return path.left(sep + 1);
    if (colon >= 0)
        return path.left(colon + 1);
    return {};
}

QString StripNull(const QString& text)
{
    // Blanks before a NUL are kept; trimming happens only when there is no NUL.
    const int nul = text.indexOf(QChar(0));
    if (nul >= 0)
        return text.left(nul);
    return vb::Trim(text);
}

// Made for repeated calls that eat up text: "  12 abc" returns "12" and leaves "abc". Blank text
// returns an empty word.
QString NextToken(QString& text)
{
    text = vb::LTrim(text);
    const int blank = text.indexOf(QLatin1Char(' '));
    if (blank < 0) {
        QString word = text;
        text.clear();
        return word;
    }
    QString word = text.left(blank);
    text = vb::LTrim(text.mid(blank + 1));
    return word;
}

int32_t UIntToLong(int16_t value)
{
    // -1 becomes 65535 and -32768 becomes 32768; values from 0 up are unchanged.
    return value < 0 ? int32_t(value) + 65536 : int32_t(value);
}

QString replaceLastFour(const QString& path, const QString& extension)
{
    // Does not check that the last four characters are an extension; a path shorter than four
    // yields the extension alone.
    return path.left(qMax(0, path.size() - 4)) + extension;
}

} // namespace ovndata
