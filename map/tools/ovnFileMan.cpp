/*
 * Works on files and on names as text for callers that use Windows-style names. Methods that take
 * a name to the disk turn its backslashes into slashes first; the text methods split at
 * backslashes and leave the disk alone. Copy, move, rename and delete all end in shellOperation,
 * which expands wildcards, settles a target for each file and brings the content in under a side
 * name. The methods are const and pass nothing from one call to the next.
 */
#include "map/tools/ovnFileMan.h"

#include "com/ClassRegistry.h"
#include "map/tools/Paths.h"
#include "map/tools/Tools.h"
#include "vb/DateTime.h"
#include "vb/Error.h"
#include "vb/FileSystem.h"
#include "vb/TempFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

namespace tools {

namespace {
const com::Registrar fileManRegistrar(com::classEntry<ovnFileMan>(ovnFileMan::CLSID, QStringLiteral("ovnTools.ovnFileMan")));

const QChar kSep = u'\\';

bool hasWildcard(const QString& name) { return name.contains(u'*') || name.contains(u'?'); }

// The plain files a source name stands for: the file itself, or the files
// matching a wildcard in its last part (hidden files and folders excluded).
QStringList expandSource(const QString& source, bool withFolders)
{
    const QString s = toSlashes(source);
    const QFileInfo info(s);
    // Just the last part is tested, so a "*" in a folder part is taken literally.
    if (!hasWildcard(info.fileName())) {
        if (info.isFile() || (withFolders && info.isDir())) return {info.filePath()};
        return {};
    }
    QStringList out;
    const QDir dir = info.dir();
    // The filter lists files alone, so withFolders has no effect on a wildcard.
    const auto entries = dir.entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& e : entries)
        if (vb::matchesWildcard(e.fileName(), info.fileName())) out << e.filePath();
    return out;
}

// A free name for a copy that would collide: "Copy of x", "Copy (2) of x", ...
QString freeName(const QString& target)
{
    const QFileInfo info(target);
    // If "Copy of a.shp" is taken, "Copy (2) of a.shp" is tried next, up to 9999. After that the
    // empty result tells the caller to count the file as failed.
    for (int i = 1; i < 10000; ++i) {
        const QString prefix = i == 1 ? QStringLiteral("Copy of ") : QStringLiteral("Copy (%1) of ").arg(i);
        const QString candidate = info.dir().filePath(prefix + info.fileName());
        if (!QFileInfo::exists(candidate)) return candidate;
    }
    return QString();
}

enum class Op { Move = 1, Copy = 2, Delete = 3, Rename = 4 };

// The shell's file operation on one name pair.
bool shellOperation(Op op, const QString& source, const QString& destination, int32_t flags)
{
    // Bits the operation does not take are dropped here, so the tests below see the remaining ones
    // alone. Delete keeps fewer than the others.
    flags &= (op == Op::Delete) ? 0x154 : 0x3DD;
    if (op == Op::Delete) {
        const bool toTrash = flags & vbFileOpRecycleBin;
        // A folder is accepted for the trash only. Without the recycle flag a folder name expands
        // to nothing and the delete returns false.
        const QStringList files = expandSource(source, toTrash);
        if (files.isEmpty()) return false;
        bool ok = true;
        // The file call stands before "&& ok" so that the remaining files are still tried after
        // one has failed.
        for (const QString& f : files) ok = (toTrash ? QFile::moveToTrash(f) : QFile::remove(f)) && ok;
        return ok;
    }
    const QStringList files = expandSource(source, false);
    if (files.isEmpty() || destination.trimmed().isEmpty()) return false;
    const QString dest = toSlashes(destination);
    // Several sources always go into a folder; one source names its target
    // file with the multiple-destination flag, or when dest is no folder.
    const bool intoFolder = files.size() > 1 || (!(flags & vbFileOpMultiDestFiles) && QFileInfo(dest).isDir());
    bool ok = true;
    for (const QString& f : files) {
        QString target = intoFolder ? QDir(dest).filePath(QFileInfo(f).fileName()) : dest;
        const QDir targetDir = QFileInfo(target).dir();
        // A missing folder is made only with the no-confirm flag. Otherwise this file counts as
        // failed and the loop goes on with the next.
        if (!targetDir.exists()) {
            if (!(flags & vbFileOpNoConfirmMkDir) || !QDir().mkpath(targetDir.path())) {
                ok = false;
                continue;
            }
        }
        // Source and target are the same file. A move or rename has then nothing to do and leaves
        // ok alone, a plain copy fails, and a copy with rename-on-collision goes on to get a "Copy
        // of" name below.
        if (QFileInfo(target).absoluteFilePath() == QFileInfo(f).absoluteFilePath()) {
            if (op != Op::Copy || !(flags & vbFileOpRenameOnCollision)) {
                ok = ok && op != Op::Copy;
                continue;
            }
        }
        if (QFileInfo::exists(target)) {
            if (flags & vbFileOpRenameOnCollision) {
                target = freeName(target);
            } else if ((flags & vbFileOpNoConfirm) && QFileInfo(target).isFile()) {
                // Replaced only once the new content is in place (copy to a
                // side name first), so a failure keeps the old file.
            } else {
                ok = false;
                continue;
            }
            if (target.isEmpty()) {
                ok = false;
                continue;
            }
        }
        // The side name lies in the target's own folder, so the last step is a rename within one
        // folder. A leftover of that name is removed first because QFile's copy and rename refuse
        // an existing target.
        const QString side = target + QStringLiteral(".vk-part");
        QFile::remove(side);
        bool done = false;
        if (op == Op::Copy) {
            done = QFile::copy(f, side);
        } else {
            done = QFile::rename(f, side);
            // When the source cannot be renamed it is copied and then removed. If the removal
            // fails, the side file is dropped again, so the source stays and the move counts as
            // failed.
            if (!done && QFile::copy(f, side)) {
                done = QFile::remove(f);
                if (!done) QFile::remove(side);
            }
        }
        if (done) {
            // QFile::rename does not overwrite, so the old target has to go first. That happens
            // only when done says the side file is complete.
            if (QFileInfo::exists(target)) QFile::remove(target);
            done = QFile::rename(side, target);
        }
        ok = done && ok;
    }
    return ok;
}

QDateTime localFromUtcMs(qint64 msSinceEpoch)
{
    QDateTime t = QDateTime::fromMSecsSinceEpoch(msSinceEpoch, Qt::UTC).toLocalTime();
    // Cuts the time to whole seconds: 12:00:05.750 becomes 12:00:05.
    return t.addMSecs(-t.time().msec());
}

} // namespace

// ---- file system ---------------------------------------------------------------

int16_t ovnFileMan::FileExists(const QString& name) const
{
    if (name.trimmed().isEmpty()) return 0;
    const QFileInfo info(toSlashes(name));
    // Results are -1 and 0, the Visual Basic True and False. A wildcard counts as existing when at
    // least one file matches.
    if (hasWildcard(info.fileName())) return expandSource(name, false).isEmpty() ? 0 : -1;
    // A leading dot marks a hidden file on Linux. It is reported as absent, in line with the
    // wildcard search, which skips hidden files too.
    if (info.fileName().startsWith(u'.')) return 0;
    return info.isFile() ? -1 : 0;
}

vb::Variant ovnFileMan::FileDateTime(const QString& name, vb::Variant* created, vb::Variant* accessed) const
{
    // UnNormalizePath knows the backslash alone, so it has to run before toSlashes.
    const QFileInfo info(toSlashes(UnNormalizePath(name)));
    // Without output arguments a missing file raises FileNotFound even if its folder is missing as
    // well. With one of them, a missing folder raises PathNotFound instead.
    if (!created && !accessed) {
        if (!info.exists()) vb::raise(vb::err::FileNotFound);
        return vb::Variant(vb::DateValue(vb::toSerial(info.lastModified())));
    }
    if (!info.exists()) vb::raise(info.dir().exists() ? vb::err::FileNotFound : vb::err::PathNotFound);
    auto asDate = [](const QDateTime& t) {
        return t.isValid() ? vb::Variant(vb::DateValue(vb::toSerial(localFromUtcMs(t.toMSecsSinceEpoch()))))
                           : vb::Variant();
    };
    QDateTime birth = info.birthTime();
    // Not every file system records a creation time; the time of the last metadata change then
    // stands in.
    if (!birth.isValid()) birth = info.metadataChangeTime();
    if (created) *created = asDate(birth);
    if (accessed) *accessed = asDate(info.lastRead());
    return asDate(info.lastModified());
}

vb::Variant ovnFileMan::SysToVBTime(int32_t low, int32_t high) const
{
    if (low == 0 && high == 0) return vb::Variant();
    // Both halves pass through uint32_t, or a negative low would spread its sign into the high
    // half. Ticks of 116444736000000000 make 11644473600000 ms, which less the offset is 0, the
    // start of 1970.
    const uint64_t ticks = (uint64_t(uint32_t(high)) << 32) | uint32_t(low);
    // 100 ns units since 1601-01-01 UTC; 11644473600 s lie between 1601 and 1970.
    const int64_t ms = static_cast<int64_t>(ticks / 10000) - int64_t(11644473600000);
    const QDateTime t = localFromUtcMs(ms);
    if (!t.isValid()) return vb::Variant();
    return vb::Variant(vb::DateValue(vb::toSerial(t)));
}

bool ovnFileMan::FileCopy(const QString& s, const QString& d, int32_t flags, const vb::Variant&,
                          const vb::Variant&) const
{
    // A flags value of exactly 1 counts as no flags; 1 together with other bits is passed on
    // unchanged.
    return shellOperation(Op::Copy, s, d, flags == 1 ? 0 : flags);
}

bool ovnFileMan::FileMove(const QString& s, const QString& d, int32_t flags, const vb::Variant&,
                          const vb::Variant&) const
{
    return shellOperation(Op::Move, s, d, flags);
}

bool ovnFileMan::FileRename(const QString& s, const QString& d, int32_t flags, const vb::Variant&,
                            const vb::Variant&) const
{
    // shellOperation treats Rename like Move, so a rename to the name of an existing folder can
    // move the file into it.
    return shellOperation(Op::Rename, s, d, flags);
}

bool ovnFileMan::FileDelete(const QString& s, int32_t flags, const vb::Variant&, const vb::Variant&) const
{
    return shellOperation(Op::Delete, s, QString(), flags);
}

bool ovnFileMan::FolderExists(const QString& path) const
{
    QString p = toSlashes(UnNormalizePath(path));
    // The size test keeps "/" itself, which would otherwise become empty and be reported as
    // missing.
    if (p.endsWith(u'/') && p.size() > 1) p.chop(1);
    return !p.isEmpty() && QFileInfo(p).isDir();
}

bool ovnFileMan::FileIsLocked(const QString& name) const
{
    const QString p = toSlashes(name);
    if (p.isEmpty()) return true;
    if (!QFileInfo::exists(p)) return false;
    const int fd = ::open(QFile::encodeName(p).constData(), O_RDWR | O_CLOEXEC);
    // A file that may not be opened for writing counts as locked, whether or not anyone holds a
    // lock on it.
    if (fd < 0) return true;
    // Start and length are zero, which covers the file to its end. F_OFD_GETLK only asks whether
    // the lock could be had and takes none.
    struct flock lock{};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    // A write lock is refused while anyone else holds a read or write lock.
    const bool locked = ::fcntl(fd, F_OFD_GETLK, &lock) != 0 || lock.l_type != F_UNLCK;
    char byte;
    // What is read does not change the answer. The "!" is there because a cast to void alone does
    // not quiet GCC's unused-result warning.
    if (!locked) (void)!::read(fd, &byte, 1);
    ::close(fd);
    return locked;
}

bool ovnFileMan::FileIsAvailable(const QString& name, bool exclusive) const
{
    const QString p = toSlashes(name);
    if (p.isEmpty() || !QFileInfo(p).isFile()) return false;
    const int fd = ::open(QFile::encodeName(p).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = true;
    // Without exclusive, a successful open for reading is enough. With it, other readers' locks
    // still do not matter, unlike in FileIsLocked, which asks for a write lock.
    if (exclusive) {
        struct flock lock{};
        lock.l_type = F_RDLCK; // conflicts with a writer's lock
        lock.l_whence = SEEK_SET;
        ok = ::fcntl(fd, F_OFD_GETLK, &lock) == 0 && lock.l_type == F_UNLCK;
    }
    ::close(fd);
    return ok;
}

bool ovnFileMan::CreatePath(const QString& name) const
{
    QString p = toSlashes(name.trimmed());
    if (p.isEmpty() || hasDriveLetter(p)) return false;
    // A network name needs a server, a share and a separator after the share: "//srv/shr/x"
    // passes, while "//srv/shr" and "//srv//x" are refused.
    if (p.startsWith(QStringLiteral("//"))) {
        const qsizetype i = p.indexOf(u'/', 2);
        if (i < 0 || i == 2 || p.indexOf(u'/', i + 1) < 0 || p.indexOf(u'/', i + 1) == i + 1) return false;
    }
    const qsizetype last = p.lastIndexOf(u'/');
    // What follows the last slash is taken as a file name and not created: "data\maps\x.shp" makes
    // data/maps. A name without a separator is itself made as a folder.
    if (last >= 0 && !p.endsWith(u'/')) p = p.left(last + 1);
    if (p.isEmpty()) return false;
    // The result of mkpath is not used; the test below decides, so a folder that was there before
    // counts as success.
    QDir().mkpath(p);
    return QFileInfo(p).isDir();
}

QString ovnFileMan::GetTempDir() const { return vb::tempPath(); }

QString ovnFileMan::GetTempFilePathname(const QString& folder, const QString& prefix) const
{
    const QString pre = prefix.size() >= 4 ? prefix.left(3) : prefix;
    QString dir = folder.isEmpty() ? GetTempDir() : toSlashes(folder);
    // Whatever vb::Error arises inside, the missing folder's included, reaches the caller as the
    // one error raised in the handler.
    try {
        // Without a temporary folder there is nowhere to make the file (not
        // the current folder).
        if (dir.isEmpty()) vb::raise(vb::err::PathNotFound);
        return vb::tempFileName(dir, pre, 0);
    } catch (const vb::Error&) {
        vb::raise(vb::vbObjectError + 1, kErrorSource,
                  QStringLiteral("Error creating temporary filename. Valid path & prefix settings."));
    }
}

// ---- names as text -----------------------------------------------------------------

QString ovnFileMan::GetFilename(const QString& n) const { return n.mid(n.lastIndexOf(kSep) + 1); }

QString ovnFileMan::FileExtension(const QString& n) const
{
    const qsizetype dot = n.lastIndexOf(u'.');
    return dot < 0 ? QString() : n.mid(dot + 1);
}

QString ovnFileMan::NormalizePath(const QString& p) const { return p.endsWith(kSep) ? p : p + kSep; }

// Takes off one backslash at most, so "C:\" becomes "C:".
QString ovnFileMan::UnNormalizePath(const QString& p) const { return p.endsWith(kSep) ? p.left(p.size() - 1) : p; }

// Gives the folder without its closing backslash, where GetPath keeps it: "C:\maps\x.shp" yields
// "C:\maps" here and "C:\maps\" there. Both are empty for a name without a backslash.
QString ovnFileMan::GetFilePath(const QString& n) const
{
    const qsizetype b = n.lastIndexOf(kSep);
    return b < 0 ? QString() : n.left(b);
}

QString ovnFileMan::GetPath(const QString& n) const
{
    const qsizetype b = n.lastIndexOf(kSep);
    return b < 0 ? QString() : n.left(b + 1);
}

QString ovnFileMan::SwitchToSlash(const QString& p) const
{
    QString s = p;
    return s.replace(kSep, u'/');
}

QString ovnFileMan::SwitchToBackSlash(const QString& p) const
{
    QString s = p;
    return s.replace(u'/', kSep);
}

bool ovnFileMan::PathIsRelative(const QString& p) const
{
    // "\maps\x.shp" counts as relative, since it names neither a drive nor a server.
    return !p.contains(u':') && !p.startsWith(QStringLiteral("\\\\"));
}

int16_t ovnFileMan::AnalyseFilename(const QString& f, QString& drive, QString& path, QString& name,
                                    QString& ext) const
{
    // Positions below are 1-based as in the algorithm (0 = none).
    qsizetype scan = 0;
    // The drive is recognised only with a backslash after the colon. For "C:\maps\x.shp" scan is
    // 3, last becomes 8, and the parts are "C:", "\maps", "x" and "shp".
    if (f.indexOf(QStringLiteral(":\\")) == 1) {
        drive = f.left(2);
        scan = 3;
    } else {
        drive.clear();
    }
    qsizetype last = scan; // the last backslash found
    for (qsizetype at = f.indexOf(kSep, scan); at >= 0; at = f.indexOf(kSep, at + 1)) last = at + 1;
    // There is no folder part when no backslash was found or the last one directly follows the
    // drive, as in "C:\x.shp".
    if (last == 0 || last - 1 == drive.size()) {
        path.clear();
    } else {
        path = f.mid(drive.size(), last - drive.size() - 1);
        // A relative folder gets a leading backslash as well: "maps\x.shp" gives the path "\maps".
        if (!path.isEmpty() && !path.startsWith(kSep)) path.prepend(kSep);
    }
    const qsizetype dot = f.lastIndexOf(u'.') + 1;
    // A dot before the last backslash belongs to a folder and starts no extension.
    if (dot > last) {
        name = f.mid(last, dot - last - 1);
        ext = f.mid(dot);
    } else {
        name = f.mid(last);
        ext.clear();
    }
    return -1;
}

// Splits like AnalyseFilename, but the path keeps its closing backslash, a server and share count
// as the drive, and a malformed name gives false with all four parts cleared. "\\srv\shr\d\x.shp"
// gives "\\srv\shr", "\d\", "x" and "shp".
bool ovnFileMan::AnalyseFilename2(const QString& f, QString& drive, QString& path, QString& name,
                                  QString& ext) const
{
    auto clearAll = [&] {
        drive.clear();
        path.clear();
        name.clear();
        ext.clear();
        return false;
    };
    qsizetype folderStart = 0; // 0-based
    if (f.startsWith(QStringLiteral("\\\\"))) {
        const qsizetype i = f.indexOf(kSep, 2);
        if (i < 0 || i == 2) return clearAll();
        const qsizetype j = f.indexOf(kSep, i + 1);
        // A server and share with nothing after them are all drive, and the name is valid.
        if (j < 0) {
            clearAll();
            drive = f;
            return true;
        }
        if (j == i + 1) return clearAll();
        drive = f.left(j);
        folderStart = j;
    } else {
        const qsizetype k = f.indexOf(u':');
        if (k == 0) return clearAll();
        if (k < 0) {
            drive.clear();
        } else {
            drive = f.left(k + 1);
            folderStart = k + 1;
        }
    }
    const qsizetype p = f.lastIndexOf(kSep);
    qsizetype nameStart = folderStart;
    if (p < 0) {
        path.clear();
    } else {
        // The last backslash lies before the colon, as in "a\b:c", so the folder part would have a
        // negative length.
        if (p + 1 < folderStart) vb::raise(vb::err::InvalidProcedureCall);
        path = f.mid(folderStart, p + 1 - folderStart);
        nameStart = p + 1;
    }
    name = f.mid(nameStart);
    const qsizetype q = name.lastIndexOf(u'.');
    if (q < 0) {
        ext.clear();
    } else if (q == 0) {
        return clearAll();
    } else {
        ext = name.mid(q + 1);
        name = name.left(q);
    }
    return true;
}

QString ovnFileMan::MakePathAbsolute(const QString& file, const QString& absolutePath) const
{
    const QString trimmedFile = file.trimmed();
    QString f = trimmedFile;
    QString a = absolutePath.trimmed();
    if (f.isEmpty()) return f;

    QString root;
    if (a.startsWith(QStringLiteral("\\\\"))) {
        const qsizetype i = a.indexOf(kSep, 2);
        const qsizetype j = i < 0 ? -1 : a.indexOf(kSep, i + 1);
        root = j < 0 ? a : a.left(j);
    } else {
        root = a.left(2);
        // A base with neither drive nor server cannot make the name absolute, so the trimmed name
        // goes back unchanged.
        if (root.size() < 2 || root[1] != u':') return f;
    }

    // Just the opening quote is taken off and put back at the end; a closing one simply stays at
    // the end of the name.
    const bool quoted = f.startsWith(u'"');
    if (quoted) f.remove(0, 1);
    if ((f.size() >= 2 && f[1] == u':') || f.startsWith(QStringLiteral("\\\\"))) return trimmedFile;

    QString result;
    if (f.startsWith(kSep)) {
        result = root + f;
    } else if (f.startsWith(QStringLiteral(".\\"))) {
        result = a + f.mid(1);
    } else if (f.startsWith(QStringLiteral("..\\"))) {
        while (f.startsWith(QStringLiteral("..\\"))) {
            f.remove(0, 3);
            // Climbing stops at the root: from "C:\maps\old", "..\..\..\x.shp" gives "C:\x.shp".
            // The base must come without a closing backslash here, or the first step would remove
            // nothing but that.
            const qsizetype b = a.lastIndexOf(kSep);
            a = (b >= root.size()) ? a.left(b) : root;
        }
        if (f.isEmpty()) return trimmedFile;
        result = a + kSep + f;
    } else {
        result = a.endsWith(kSep) ? a + f : a + kSep + f;
    }
    return quoted ? u'"' + result : result;
}

QString ovnFileMan::MakePathRelative(QString& fromPath, const QString& toFile) const
{
    // This changes the caller's string: the added backslash remains in fromPath after the call.
    if (!fromPath.endsWith(kSep)) fromPath += kSep;
    qsizetype common = 0; // characters both names share, ending after a backslash
    bool any = false;
    for (;;) {
        const qsizetype b1 = fromPath.indexOf(kSep, common);
        const qsizetype b2 = toFile.indexOf(kSep, common);
        // Different positions mean parts of different length, so the shared beginning ends here.
        if (b1 < 0 || b2 < 0 || b1 != b2) break;
        if (QStringView(fromPath).mid(common, b1 + 1 - common)
                .compare(QStringView(toFile).mid(common, b2 + 1 - common), Qt::CaseInsensitive) != 0)
            break;
        common = b1 + 1;
        any = true;
    }
    // Nothing is shared, as with two different drives, so no relative name exists.
    if (!any) return QString();
    QString result;
    const qsizetype ups = QStringView(fromPath).mid(common).count(kSep);
    // Each folder left in fromPath costs one step up: from "C:\maps\old\" to "C:\maps\new\x.shp"
    // common is 8 and the result "..\new\x.shp".
    for (qsizetype i = 0; i < ups; ++i) result += QStringLiteral("..\\");
    // A target in a subfolder gets ".\" in front, as in ".\sub\x.shp"; a file directly in the
    // folder is given by its name alone.
    if (result.isEmpty() && toFile.indexOf(kSep, common) >= 0) result = QStringLiteral(".\\");
    return result + toFile.mid(common);
}

} // namespace tools
