/*
 * Carries out the runtime's file statements with Qt's file classes and reports failures as
 * numbered errors. Most statements test the name, then existence, then act, and the order of these
 * tests decides which number a caller sees. Dir and Kill share matching, which filters a folder by
 * attributes and wildcard. Only Dir keeps state between calls: one process-wide list under a
 * mutex, so a new Dir(pattern) from any thread replaces the search in progress.
 */
#include "vb/FileSystem.h"

#include "vb/Error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QRegularExpression>
#include <mutex>

#include <cerrno>
#include <sys/stat.h>

namespace vb {
namespace {

// State of the last Dir(pattern) for the calls of Dir() that follow.
struct DirState {
    std::mutex mutex;
    // Names still to be handed out by Dir(), in sorted order and without their folder.
    QStringList pending;
    // Set by Dir(pattern) even when nothing matched, and cleared when Dir() returns the closing
    // empty string. With matches a and b the calls give "a", "b", "", and the next one raises 5.
    bool active = false;
};

DirState& dirState()
{
    static DirState s;
    return s;
}

bool hasWildcard(const QString& s) { return s.contains(QLatin1Char('*')) || s.contains(QLatin1Char('?')); }

void checkName(const QString& path)
{
    if (path.trimmed().isEmpty())
        raise(err::BadFileNameOrNumber);
}

// 53 or 76, whichever the missing part is.
[[noreturn]] void raiseMissing(const QString& path)
{
    // dir() is the folder that holds the last part: for "x/y.txt" the answer is 53 if x exists and
    // 76 if it does not.
    const QFileInfo info(path);
    raise(info.dir().exists() ? err::FileNotFound : err::PathNotFound);
}

// A plain file carries vbArchive, so the result is 32 and not vbNormal; a folder whose name starts
// with a dot gives 16 + 2 = 18.
int attributesOf(const QFileInfo& info)
{
    int a = 0;
    if (info.isDir())
        a |= vbDirectory;
    else
        a |= vbArchive;
    if (info.fileName().startsWith(QLatin1Char('.')))
        a |= vbHidden;
    if (!(info.permissions() & QFileDevice::WriteOwner))
        a |= vbReadOnly;
    return a;
}

// Splits a pattern into its folder and its last part.
void splitPattern(const QString& pattern, QString& folder, QString& part)
{
    const qsizetype slash = pattern.lastIndexOf(QLatin1Char('/'));
    if (slash < 0) {
        folder = QStringLiteral(".");
        part = pattern;
    } else {
        // A slash at index 0 is the root itself; left(0) would give an empty folder. "/etc" splits
        // into "/" and "etc", "a/b/" into "a/b" and "*".
        folder = slash == 0 ? QStringLiteral("/") : pattern.left(slash);
        part = pattern.mid(slash + 1);
    }
    if (part.isEmpty())
        part = QStringLiteral("*");
}

// Returns bare names, so callers must join the folder again. A missing folder gives an empty list
// and no error.
QStringList matching(const QString& pattern, int attributes)
{
    QString folder, part;
    splitPattern(pattern, folder, part);
    const QDir dir(folder);
    if (!dir.exists())
        return {};
    QStringList out;
    if (!hasWildcard(part)) {
        // An exact name: itself, when its kind is asked for.
        const QFileInfo info(dir.filePath(part));
        if (!info.exists())
            return {};
        const int a = attributesOf(info);
        // Only the folder and hidden bits filter. A read-only file is returned whatever attributes
        // were asked for.
        if ((a & vbDirectory) && !(attributes & vbDirectory))
            return {};
        if ((a & vbHidden) && !(attributes & vbHidden))
            return {};
        return {info.fileName()};
    }
    // Hidden entries are requested here because Qt would otherwise leave them out before the
    // attribute test below could admit them.
    const QFileInfoList entries = dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                                    QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& info : entries) {
        const int a = attributesOf(info);
        if ((a & vbDirectory) && !(attributes & vbDirectory))
            continue;
        if ((a & vbHidden) && !(attributes & vbHidden))
            continue;
        if (matchesWildcard(info.fileName(), part))
            out.append(info.fileName());
    }
    return out;
}

} // namespace

bool matchesWildcard(const QString& name, const QString& pattern)
{
    // "*.*" matches names without a dot too, as it did.
    QString p = pattern;
    if (p == QLatin1String("*.*"))
        p = QStringLiteral("*");
    // The conversion yields a bare expression and anchoredPattern ties it to the whole name, so
    // "a?" matches "ab" but not "abc".
    const QRegularExpression re(QRegularExpression::anchoredPattern(QRegularExpression::wildcardToRegularExpression(
                                    p, QRegularExpression::UnanchoredWildcardConversion)),
                                QRegularExpression::CaseInsensitiveOption);
    return re.match(name).hasMatch();
}

QString Dir(const QString& pattern, int attributes)
{
    // The folder is read before the lock is taken, so slow disk access does not block other
    // threads.
    QStringList found = matching(pattern, attributes);
    std::lock_guard lock(dirState().mutex);
    dirState().active = true;
    if (found.isEmpty()) {
        dirState().pending.clear();
        return QString(QLatin1String(""));
    }
    const QString first = found.takeFirst();
    dirState().pending = found;
    return first;
}

QString Dir()
{
    std::lock_guard lock(dirState().mutex);
    if (!dirState().active)
        raise(err::InvalidProcedureCall);
    if (dirState().pending.isEmpty()) {
        dirState().active = false;
        return QString(QLatin1String(""));
    }
    return dirState().pending.takeFirst();
}

int GetAttr(const QString& path)
{
    checkName(path);
    const QFileInfo info(path);
    if (!info.exists())
        raiseMissing(path);
    return attributesOf(info);
}

void SetAttr(const QString& path, int attributes)
{
    checkName(path);
    QFile f(path);
    if (!f.exists())
        raiseMissing(path);
    // Setting read-only clears every write bit, but clearing it gives back only the owner's: mode
    // 664 becomes 444 and then 644.
    QFileDevice::Permissions p = f.permissions();
    if (attributes & vbReadOnly)
        p &= ~(QFileDevice::WriteOwner | QFileDevice::WriteUser | QFileDevice::WriteGroup | QFileDevice::WriteOther);
    else
        p |= QFileDevice::WriteOwner | QFileDevice::WriteUser;
    if (!f.setPermissions(p))
        raise(err::PathFileAccessError);
}

double FileDateTime(const QString& path)
{
    checkName(path);
    const QFileInfo info(path);
    if (!info.exists())
        raiseMissing(path);
    return toSerial(info.lastModified());
}

int64_t FileLen(const QString& path)
{
    checkName(path);
    const QFileInfo info(path);
    if (!info.exists())
        raiseMissing(path);
    return info.size();
}

bool FileExists(const QString& path)
{
    // A blank name answers false here, where the other functions raise 52.
    if (path.trimmed().isEmpty())
        return false;
    return QFileInfo::exists(path);
}

void Kill(const QString& pattern)
{
    checkName(pattern);
    QString folder, part;
    splitPattern(pattern, folder, part);
    // Checked separately because matching returns an empty list both for a missing folder and for
    // no match.
    if (!QDir(folder).exists())
        raise(err::PathNotFound);
    // Asking for vbHidden deletes hidden files too; without vbDirectory, folders are not matched.
    const QStringList names = matching(pattern, vbHidden);
    if (names.isEmpty())
        raise(err::FileNotFound);
    const QDir dir(folder);
    // Stops at the first file that cannot be deleted; those before it are already gone.
    for (const QString& n : names)
        if (!QFile::remove(dir.filePath(n)))
            raise(err::PathFileAccessError);
}

void Name(const QString& oldPath, const QString& newPath)
{
    checkName(oldPath);
    checkName(newPath);
    // A missing source is reported before an existing target, and that before a missing target
    // folder.
    if (!QFileInfo::exists(oldPath))
        raiseMissing(oldPath);
    if (QFileInfo::exists(newPath))
        raise(err::FileAlreadyExists);
    if (!QFileInfo(newPath).dir().exists())
        raise(err::PathNotFound);
    if (!QDir().rename(oldPath, newPath))
        raise(err::PathFileAccessError);
}

void FileCopy(const QString& source, const QString& destination)
{
    checkName(source);
    checkName(destination);
    const QFileInfo src(source);
    // A folder as source counts as a missing file and normally gives 53, since its parent exists.
    if (!src.exists() || src.isDir())
        raiseMissing(source);
    const QFileInfo dst(destination);
    if (!dst.dir().exists())
        raise(err::PathNotFound);
    // A file copied onto itself would be emptied.
    if (dst.exists() && dst.canonicalFilePath() == src.canonicalFilePath())
        raise(err::PermissionDenied);
    if (dst.isDir())
        raise(err::PathFileAccessError);
    // The copy is written beside the target and replaces it only when it is
    // complete, so a failed copy leaves the old target as it was.
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        raise(err::PathFileAccessError);
    QSaveFile out(destination);
    // Without this, Qt may write straight into the target when it cannot create the temporary
    // file, and a failure would then damage the old content.
    out.setDirectWriteFallback(false);
    if (!out.open(QIODevice::WriteOnly))
        raise(dst.exists() ? err::PermissionDenied : err::PathFileAccessError);
    // Copies in pieces of 1 MiB. Each raise in the loop leaves before commit, and QSaveFile then
    // discards the temporary file.
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(1 << 20);
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError)
            raise(err::PathFileAccessError);
        if (out.write(chunk) != chunk.size())
            raise(err::PathFileAccessError);
    }
    if (!out.commit())
        raise(err::PathFileAccessError);
    // Done after commit, when the new file is in place under its final name; the target takes over
    // the source's permissions.
    QFile::setPermissions(destination, in.permissions());
}

void MkDir(const QString& path)
{
    checkName(path);
    const QFileInfo info(path);
    if (info.exists())
        raise(err::PathFileAccessError);
    // Creates one level only, so the parent has to exist.
    if (!info.dir().exists())
        raise(err::PathNotFound);
    if (!QDir().mkdir(path))
        raise(err::PathFileAccessError);
}

void RmDir(const QString& path)
{
    checkName(path);
    const QFileInfo info(path);
    if (!info.exists() || !info.isDir())
        raise(err::PathNotFound);
    if (!QDir().rmdir(path))
        raise(err::PathFileAccessError);
}

QString CurDir() { return QDir::currentPath(); }

void ChDir(const QString& path)
{
    checkName(path);
    // The current folder belongs to the whole process and changes how relative paths resolve in
    // every thread.
    if (!QFileInfo(path).isDir() || !QDir::setCurrent(path))
        raise(err::PathNotFound);
}

} // namespace vb
