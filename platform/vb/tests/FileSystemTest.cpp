/*
 * Exercises the file system functions against a real folder that the fixture creates afresh for
 * each test and removes afterwards. Tests put one-byte files there through touch, call the
 * function with full paths built by path, then look at the folder again or expect a numbered
 * error. Dir keeps its search between calls, and the current folder and TMPDIR are outside the
 * fixture, so the tests that change those two put a value back themselves. The last tests cover
 * temporary file names, also from several threads.
 */
#include "vb/Files.h"
#include "vb/FileSystem.h"
#include "vb/TempFiles.h"

#include "VbTestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <thread>

using namespace vb;

namespace {
class FileSystemTest : public ::testing::Test {
protected:
    QString path(const QString& name) const { return dir.filePath(name); }
    void touch(const QString& name) { writeAll(path(name), "x"); }
    QTemporaryDir dir;
};
} // namespace

TEST_F(FileSystemTest, DirWildcardsAndAttributes)
{
    // The names are created out of order and in mixed case: the search must match A.LNG with *.lng
    // and still return a sorted list.
    for (const char* n : {"b.lng", "A.LNG", "c.txt", ".hidden.lng"})
        touch(QString::fromUtf8(n));
    QDir(dir.path()).mkdir(QStringLiteral("sub.lng"));
    QStringList found;
    // Dir with a pattern starts a search and Dir without one continues it, so a second search
    // started inside this loop would replace the first. An empty name ends it.
    for (QString n = Dir(path(QStringLiteral("*.lng"))); !n.isEmpty(); n = Dir())
        found << n;
    EXPECT_EQ(found, QStringList({QStringLiteral("A.LNG"), QStringLiteral("b.lng")}));
    found.clear();
    for (QString n = Dir(path(QStringLiteral("*.lng")), vbHidden | vbDirectory); !n.isEmpty(); n = Dir())
        found << n;
    // The flags add to the normal files: A.LNG and b.lng, plus .hidden.lng and the folder sub.lng,
    // make four.
    EXPECT_EQ(found.size(), 4);
    EXPECT_EQ(Dir(path(QStringLiteral("?.txt"))), "c.txt");
    EXPECT_EQ(Dir(path(QStringLiteral("c.txt"))), "c.txt");
    EXPECT_EQ(Dir(path(QStringLiteral("none.*"))), "");
    EXPECT_EQ(Dir(path(QStringLiteral("nodir/*.*"))), "");
    // Going on after a search without a match gives an empty name again, not an error.
    EXPECT_EQ(Dir(), "");
}

TEST_F(FileSystemTest, AttributesTimesAndErrors)
{
    touch(QStringLiteral("f.txt"));
    // A fresh file has exactly this attribute, so the whole value is compared; the other checks
    // mask one bit because more may be set.
    EXPECT_EQ(GetAttr(path(QStringLiteral("f.txt"))), vbArchive);
    EXPECT_EQ(GetAttr(dir.path()) & vbDirectory, vbDirectory);
    SetAttr(path(QStringLiteral("f.txt")), vbReadOnly);
    EXPECT_EQ(GetAttr(path(QStringLiteral("f.txt"))) & vbReadOnly, vbReadOnly);
    SetAttr(path(QStringLiteral("f.txt")), vbNormal);
    EXPECT_EQ(GetAttr(path(QStringLiteral("f.txt"))) & vbReadOnly, 0);
    // A missing name in an existing folder and a missing folder give different errors, and a name
    // of blanks is refused as a name.
    EXPECT_VB_ERROR(err::FileNotFound, GetAttr(path(QStringLiteral("missing"))));
    EXPECT_VB_ERROR(err::PathNotFound, GetAttr(path(QStringLiteral("no/missing"))));
    EXPECT_VB_ERROR(err::BadFileNameOrNumber, GetAttr(QStringLiteral("  ")));
    EXPECT_TRUE(FileExists(dir.path()));
    EXPECT_FALSE(FileExists(QString()));
    EXPECT_EQ(FileLen(path(QStringLiteral("f.txt"))), 1);
    const QDateTime modified = QFileInfo(path(QStringLiteral("f.txt"))).lastModified();
    // Serials count days, so the tolerance of 1e-9 is about 0.09 milliseconds.
    EXPECT_NEAR(FileDateTime(path(QStringLiteral("f.txt"))), toSerial(modified), 1e-9);
}

TEST_F(FileSystemTest, KillNameCopyAndFolders)
{
    touch(QStringLiteral("a.tmp"));
    touch(QStringLiteral("b.tmp"));
    touch(QStringLiteral("keep.txt"));
    Kill(path(QStringLiteral("*.tmp")));
    EXPECT_FALSE(FileExists(path(QStringLiteral("a.tmp"))));
    EXPECT_TRUE(FileExists(path(QStringLiteral("keep.txt"))));
    // The first Kill took both matches; a pattern that matches nothing is an error.
    EXPECT_VB_ERROR(err::FileNotFound, Kill(path(QStringLiteral("*.tmp"))));
    Name(path(QStringLiteral("keep.txt")), path(QStringLiteral("moved.txt")));
    EXPECT_TRUE(FileExists(path(QStringLiteral("moved.txt"))));
    touch(QStringLiteral("other.txt"));
    // Name refuses an existing target, while FileCopy below accepts the same one.
    EXPECT_VB_ERROR(err::FileAlreadyExists, Name(path(QStringLiteral("moved.txt")), path(QStringLiteral("other.txt"))));
    EXPECT_VB_ERROR(err::FileNotFound, Name(path(QStringLiteral("gone.txt")), path(QStringLiteral("x.txt"))));
    FileCopy(path(QStringLiteral("moved.txt")), path(QStringLiteral("other.txt")));
    EXPECT_EQ(readAll(path(QStringLiteral("other.txt"))), "x");
    // Onto itself (also by another spelling of the path): refused, nothing lost.
    for (const QString& same : {path(QStringLiteral("other.txt")), dir.path() + QStringLiteral("/./other.txt")}) {
        EXPECT_VB_ERROR(err::PermissionDenied, FileCopy(path(QStringLiteral("other.txt")), same));
        EXPECT_EQ(readAll(path(QStringLiteral("other.txt"))), "x");
    }
    MkDir(path(QStringLiteral("d")));
    EXPECT_VB_ERROR(err::PathFileAccessError, MkDir(path(QStringLiteral("d"))));
    // MkDir makes one level, so the parent must exist already.
    EXPECT_VB_ERROR(err::PathNotFound, MkDir(path(QStringLiteral("x/y"))));
    touch(QStringLiteral("d/f"));
    // RmDir refuses a folder with something in it, hence the Kill before the second try.
    EXPECT_VB_ERROR(err::PathFileAccessError, RmDir(path(QStringLiteral("d"))));
    Kill(path(QStringLiteral("d/f")));
    RmDir(path(QStringLiteral("d")));
    EXPECT_FALSE(FileExists(path(QStringLiteral("d"))));
    // Kept so that later tests do not start in a folder that is removed with the fixture.
    const QString before = CurDir();
    ChDir(dir.path());
    // Canonical paths are compared because the temporary folder may be reached through a symbolic
    // link.
    EXPECT_EQ(QFileInfo(CurDir()).canonicalFilePath(), QFileInfo(dir.path()).canonicalFilePath());
    ChDir(before);
    EXPECT_VB_ERROR(err::PathNotFound, ChDir(path(QStringLiteral("nowhere"))));
}

TEST_F(FileSystemTest, TemporaryFolderThatDoesNotExistIsEmpty)
{
    const QByteArray saved = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(path(QStringLiteral("nonexistent"))));
    // Has to run while TMPDIR still names the missing folder.
    const QString folder = tempPath();
    qputenv("TMPDIR", saved);
    EXPECT_EQ(folder, QString());
}

TEST_F(FileSystemTest, TemporaryNames)
{
    EXPECT_TRUE(tempPath().endsWith(QLatin1Char('/')));
    // Three characters of the prefix count: VLMT becomes VLM, followed by the hex digits and .tmp.
    const QString name = tempFileName(dir.path(), QStringLiteral("VLMT"));
    const QString base = QFileInfo(name).fileName();
    EXPECT_TRUE(base.startsWith(QLatin1String("VLM")));
    EXPECT_FALSE(base.startsWith(QLatin1String("VLMT")) && base.size() > 11);
    EXPECT_TRUE(base.endsWith(QLatin1String(".tmp")));
    // Drops the 3 prefix characters and the 4 of the extension: VLM1A2B.tmp has 11 characters,
    // which leaves 1A2B.
    const QString hex = base.mid(3, base.size() - 7);
    EXPECT_GE(hex.size(), 1);
    EXPECT_LE(hex.size(), 4);
    bool ok = false;
    hex.toUInt(&ok, 16);
    EXPECT_TRUE(ok);
    EXPECT_EQ(hex, hex.toUpper());
    EXPECT_TRUE(QFileInfo(name).isFile()); // created, empty
    EXPECT_EQ(QFileInfo(name).size(), 0);
    // A given number goes into the name as it is, and no file is created.
    EXPECT_EQ(tempFileName(dir.path(), QStringLiteral("VMRX"), 0x1A2B), dir.path() + QStringLiteral("/VMR1A2B.tmp"));
    EXPECT_FALSE(FileExists(dir.path() + QStringLiteral("/VMR1A2B.tmp")));
    EXPECT_EQ(QFileInfo(tempFileName(dir.path(), QStringLiteral("ab"))).fileName().left(2), "ab");
    EXPECT_VB_ERROR(err::PathNotFound, tempFileName(path(QStringLiteral("nodir")), QStringLiteral("X")));
    EXPECT_VB_ERROR(err::BadFileNameOrNumber, tempFileName(dir.path(), QStringLiteral("../x")));
    // The slash lies beyond the third character, so it is cut off and does no harm; in ../x it is
    // the third and the name is refused.
    EXPECT_EQ(QFileInfo(tempFileName(dir.path(), QStringLiteral("abc/def"))).dir(), QDir(dir.path()));
}

TEST_F(FileSystemTest, TemporaryNamesAreExclusive)
{
    // Many names from several threads: each file is created once.
    QStringList names[4];
    std::thread threads[4];
    // Each thread appends to its own list and gets its own copy of t, so the threads share the
    // folder but no list.
    for (int t = 0; t < 4; ++t)
        threads[t] = std::thread([&, t] {
            for (int i = 0; i < 50; ++i)
                names[t] << tempFileName(dir.path(), QStringLiteral("VLM"));
        });
    // The lists may be read once the threads that fill them have ended.
    for (auto& th : threads)
        th.join();
    QSet<QString> all;
    for (const auto& list : names)
        for (const QString& n : list)
            all.insert(n);
    // 4 threads times 50 names; a name given twice would collapse in the set and lower the count.
    EXPECT_EQ(all.size(), 200);
}
