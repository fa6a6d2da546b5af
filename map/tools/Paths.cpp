/*
 * Turns a file name written the Windows way, with backslashes, a drive letter or a network prefix,
 * into a path on a file system where case may matter. resolvePath lists candidates in order of
 * preference and returns the first that findCaseInsensitive locates, walking one component at a
 * time. A non-blank name yields a path even when nothing is found, so a result does not prove that
 * the file exists.
 */
#include "map/tools/Paths.h"

#include <QDir>
#include <QFileInfo>

namespace tools {

QString toSlashes(const QString& name)
{
    QString s = name;
    s.replace(u'\\', u'/');
    return s;
}

bool hasDriveLetter(const QString& name)
{
    return name.size() >= 2 && name[1] == u':' && name[0].isLetter();
}

std::optional<QString> findCaseInsensitive(const QString& path)
{
    if (path.isEmpty()) return std::nullopt;
    if (QFileInfo::exists(path)) return path;
    const bool absolute = path.startsWith(u'/');
    const QStringList parts = path.split(u'/', Qt::SkipEmptyParts);
    // A relative path starts empty and stays relative; the current folder is listed as "." without
    // entering the result.
    QString current = absolute ? QStringLiteral("/") : QString();
    for (const QString& part : parts) {
        const QString folder = current.isEmpty() ? QStringLiteral(".") : current;
        auto join = [&](const QString& name) {
            return current.isEmpty() ? name : (current.endsWith(u'/') ? current + name : current + u'/' + name);
        };
        if (part == u"." || part == u".." || QFileInfo::exists(join(part))) {
            current = join(part);
            continue;
        }
        // Sorted, so among entries differing only in case the pick does not depend on disk order.
        // A later dead end does not come back to try another.
        QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                                     QDir::NoDotAndDotDot, QDir::Name);
        bool found = false;
        for (const QString& e : entries)
            if (QString::compare(e, part, Qt::CaseInsensitive) == 0) {
                current = join(e);
                found = true;
                break;
            }
        if (!found) return std::nullopt;
    }
    return current;
}

QString resolvePath(const QString& name, const QString& baseFolder)
{
    QString n = toSlashes(name.trimmed());
    if (n.isEmpty()) return QString();
    const QString base = toSlashes(baseFolder);
    QStringList candidates;
    auto inBase = [&](const QString& rel) {
        return QDir::cleanPath(base.isEmpty() ? rel : base + u'/' + rel);
    };
    if (hasDriveLetter(n)) {
        // C:\data\a.shp is tried as /data/a.shp, then as a.shp in the base folder.
        QString rest = n.mid(2);
        if (!rest.startsWith(u'/')) rest.prepend(u'/');
        candidates << QDir::cleanPath(rest) << inBase(QFileInfo(n).fileName());
    } else if (n.startsWith(QStringLiteral("//"))) {
        // A network name: \\server\share\rest.
        const QStringList parts = n.split(u'/', Qt::SkipEmptyParts);
        candidates << QDir::cleanPath(n) << inBase(parts.isEmpty() ? QString() : parts.back());
    } else if (n.startsWith(u'/')) {
        candidates << QDir::cleanPath(n);
    } else {
        candidates << inBase(n);
    }
    for (const QString& c : candidates)
        if (const auto found = findCaseInsensitive(c)) return *found;
    // A file still to be made: its folder may exist under another case.
    const QFileInfo first(candidates.front());
    // For /data/OUT/new.shp with only /data/out on disk this gives /data/out/new.shp; the file
    // name keeps the spelling asked for.
    if (const auto folder = findCaseInsensitive(first.path())) return QDir(*folder).filePath(first.fileName());
    return candidates.front();
}

} // namespace tools
