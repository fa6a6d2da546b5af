/*
 * Exercises the file operations of ovnFileMan against real files in a temporary folder. Most tests
 * create their input through the fixture, call the manager and then look at the disk with Qt, so
 * that the returned value and the actual effect are both checked. Expected errors are compared by
 * their vb::Error number. The lock test uses Linux file locks, and the test of temporary names
 * changes TMPDIR for the whole process and puts it back. A last test creates the class by its
 * registered name.
 */
#include "map/tools/ovnFileMan.h"
#include "vb/DateTime.h"
#include "vb/Error.h"
#include "com/ClassRegistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "vb/tests/QtPrint.h"

#include <fcntl.h>
#include <unistd.h>

using namespace tools;

namespace {

// Every test gets its own folder, which QTemporaryDir removes with the fixture, so files left by
// one test cannot influence another.
class FileOps : public ::testing::Test {
protected:
    QTemporaryDir dir;
    ovnFileMan fm;
    QString p(const QString& name) const { return dir.filePath(name); }
    void make(const QString& name, const QByteArray& content = "x")
    {
        // Creates the parent folders first, so that names such as "src/a.txt" work in an empty
        // test folder.
        QDir().mkpath(QFileInfo(p(name)).path());
        QFile f(p(name));
        // A fatal assertion leaves only this helper; the calling test carries on.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    QByteArray content(const QString& name) const
    {
        QFile f(p(name));
        // The marker text tells a file that cannot be opened from an empty one, so a failed copy
        // shows up in a comparison.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // Turns a raised vb::Error into its number, and 0 means that nothing was raised. Other
    // exceptions pass through and fail the test.
    int32_t errorOf(const std::function<void()>& f)
    {
        try {
            f();
        } catch (const vb::Error& e) {
            return e.number();
        }
        return 0;
    }
};

TEST_F(FileOps, ExistenceOfFilesAndFolders)
{
    make("a.shp");
    make("b.shp");
    make(".hidden");
    QDir(dir.path()).mkdir("folder");
    // Existence is a number here, -1 for true and 0 for false. Folders, dot files and an empty
    // name count as not existing, and a pattern needs at least one match.
    EXPECT_EQ(fm.FileExists(p("a.shp")), -1);
    EXPECT_EQ(fm.FileExists(""), 0);
    EXPECT_EQ(fm.FileExists(p("folder")), 0);
    EXPECT_EQ(fm.FileExists(p(".hidden")), 0);
    EXPECT_EQ(fm.FileExists(p("*.shp")), -1);
    EXPECT_EQ(fm.FileExists(p("*.dbf")), 0);
    EXPECT_EQ(fm.FileExists(p("missing")), 0);
    EXPECT_EQ(fm.FileExists(dir.path() + "\\a.shp"), -1); // either separator
    EXPECT_TRUE(fm.FolderExists(p("folder")));
    EXPECT_TRUE(fm.FolderExists(p("folder") + "\\"));
    EXPECT_TRUE(fm.FolderExists(p("folder") + "/"));
    EXPECT_FALSE(fm.FolderExists(p("a.shp")));
    EXPECT_FALSE(fm.FolderExists(p("none")));
}

TEST_F(FileOps, DatesAndFileTimes)
{
    make("a.txt");
    const vb::Variant modified = fm.FileDateTime(p("a.txt"));
    ASSERT_TRUE(modified.isDate());
    // Serials count days, so the tolerance of 1.0 / 24 is one hour.
    EXPECT_NEAR(modified.toDate().serial, vb::toSerial(QDateTime::currentDateTime()), 1.0 / 24);
    vb::Variant created, accessed;
    fm.FileDateTime(p("a.txt"), &created, &accessed);
    EXPECT_TRUE(created.isDate());
    EXPECT_TRUE(accessed.isDate());
    // Error 53 means that the file is missing from an existing folder, 76 that the folder itself
    // is missing. Without the output arguments the missing file raises 53 as well.
    EXPECT_EQ(errorOf([&] { fm.FileDateTime(p("missing.txt"), &created); }), 53);
    EXPECT_EQ(errorOf([&] { fm.FileDateTime(p("nofolder/missing.txt"), &created); }), 76);
    EXPECT_EQ(errorOf([&] { fm.FileDateTime(p("missing.txt")); }), 53);

    // A file time of zero stands for no date and gives an empty Variant instead of the year 1601.
    EXPECT_TRUE(fm.SysToVBTime(0, 0).isEmpty());
    // 2000-01-01 00:00:00 UTC as a file time.
    const uint64_t ticks = (uint64_t(946684800) + 11644473600ull) * 10000000ull;
    // A file time counts 100-nanosecond ticks from 1601, hence the 11644473600 seconds added to
    // the Unix time. It is passed as low and high halves, and the cast through uint32_t keeps the
    // bits of each half.
    const vb::Variant t = fm.SysToVBTime(int32_t(uint32_t(ticks)), int32_t(uint32_t(ticks >> 32)));
    ASSERT_TRUE(t.isDate());
    // The conversion is expected to give local time, so the UTC moment is converted before
    // comparing.
    const QDateTime expected = QDateTime(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC).toLocalTime();
    EXPECT_DOUBLE_EQ(t.toDate().serial, vb::toSerial(expected));
}

TEST_F(FileOps, CopyMoveRenameWithFlags)
{
    make("src/a.txt", "A");
    QDir(dir.path()).mkdir("dst");
    // Default flags: into an existing folder under its own name.
    EXPECT_TRUE(fm.FileCopy(p("src/a.txt"), p("dst")));
    EXPECT_EQ(content("dst/a.txt"), "A");
    // An existing target is not replaced without the no-confirm flag...
    make("src/a.txt", "B");
    // The source now holds "B" and the target still "A", so the content shows whether a copy
    // really took place.
    EXPECT_FALSE(fm.FileCopy(p("src/a.txt"), p("dst")));
    EXPECT_EQ(content("dst/a.txt"), "A");
    // ...is replaced with it, or gets a free name on collision.
    EXPECT_TRUE(fm.FileCopy(p("src/a.txt"), p("dst"), vbFileOpNoConfirm));
    EXPECT_EQ(content("dst/a.txt"), "B");
    EXPECT_TRUE(fm.FileCopy(p("src/a.txt"), p("dst"), vbFileOpRenameOnCollision));
    // The existing dst/a.txt stays, and the copy receives a new name beside it.
    EXPECT_EQ(content("dst/Copy of a.txt"), "B");
    // Missing target folders only with the no-confirm-mkdir flag.
    EXPECT_FALSE(fm.FileCopy(p("src/a.txt"), p("new/deep/b.txt")));
    EXPECT_TRUE(fm.FileCopy(p("src/a.txt"), p("new/deep/b.txt"), vbFileOpNoConfirmMkDir));
    EXPECT_EQ(content("new/deep/b.txt"), "B");

    // Move and rename with the default flag name the target file itself.
    EXPECT_TRUE(fm.FileMove(p("new/deep/b.txt"), p("dst/moved.txt")));
    EXPECT_FALSE(QFile::exists(p("new/deep/b.txt")));
    EXPECT_EQ(content("dst/moved.txt"), "B");
    EXPECT_TRUE(fm.FileRename(p("dst/moved.txt"), p("dst/renamed.txt")));
    EXPECT_EQ(content("dst/renamed.txt"), "B");
    EXPECT_FALSE(fm.FileRename(p("dst/missing.txt"), p("dst/x.txt")));
    // Wildcard sources.
    make("w/1.shp");
    make("w/2.shp");
    make("w/3.dbf");
    QDir(dir.path()).mkdir("w2");
    EXPECT_TRUE(fm.FileCopy(p("w/*.shp"), p("w2")));
    // entryList sorts by name by default, so the order is fixed. 3.dbf does not match the pattern
    // and must be absent.
    EXPECT_EQ(QDir(p("w2")).entryList(QDir::Files), QStringList({"1.shp", "2.shp"}));
}

TEST_F(FileOps, DeleteLiteralWildcardAndTrash)
{
    make("d/a.shp");
    make("d/b.shp");
    make("d/c.dbf");
    EXPECT_TRUE(fm.FileDelete(p("d/a.shp")));
    EXPECT_FALSE(QFile::exists(p("d/a.shp")));
    // Deleting the same file again reports false, because nothing is there any more.
    EXPECT_FALSE(fm.FileDelete(p("d/a.shp")));
    EXPECT_TRUE(fm.FileDelete(p("d/*.shp")));
    EXPECT_TRUE(QFile::exists(p("d/c.dbf")));
    EXPECT_FALSE(QFile::exists(p("d/b.shp")));
    // A folder is never deleted outright.
    EXPECT_FALSE(fm.FileDelete(p("d")));
    EXPECT_TRUE(QFile::exists(p("d/c.dbf")));
}

TEST_F(FileOps, LocksAndAvailability)
{
    make("f.dat");
    EXPECT_FALSE(fm.FileIsLocked(p("f.dat")));
    // The second argument decides whether a lock counts: with true a locked file is unavailable,
    // with false it is enough that the file exists, as the checks under the lock show.
    EXPECT_TRUE(fm.FileIsAvailable(p("f.dat"), true));
    EXPECT_FALSE(fm.FileIsAvailable(p("missing.dat"), false));
    // A missing file is not locked and the test creates nothing.
    EXPECT_FALSE(fm.FileIsLocked(p("missing.dat")));
    EXPECT_FALSE(QFile::exists(p("missing.dat")));

    // A write lock needs a descriptor opened for writing, hence O_RDWR.
    const int fd = ::open(QFile::encodeName(p("f.dat")).constData(), O_RDWR);
    ASSERT_GE(fd, 0);
    // Zero initialisation matters: l_start and l_len of 0 cover the whole file, and open file
    // description locks require l_pid to be 0.
    struct flock lock{};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    // This kind of lock belongs to the open file description, not to the process. A classic fcntl
    // lock would not conflict with a test made from the same process, and FileIsLocked could not
    // see it.
    ASSERT_EQ(::fcntl(fd, F_OFD_SETLK, &lock), 0);
    EXPECT_TRUE(fm.FileIsLocked(p("f.dat")));
    EXPECT_FALSE(fm.FileIsAvailable(p("f.dat"), true));
    EXPECT_TRUE(fm.FileIsAvailable(p("f.dat"), false));
    ::close(fd);
    // Closing the only descriptor releases the lock.
    EXPECT_FALSE(fm.FileIsLocked(p("f.dat")));
}

TEST_F(FileOps, CreatePath)
{
    // Only the part up to the last separator is created; what follows counts as a file name. So
    // "out2/run1" makes just out2, and the trailing slash in "out2/run1/" makes run1 too.
    EXPECT_TRUE(fm.CreatePath(p("out/run1/result.asc")));
    EXPECT_TRUE(QFileInfo(p("out/run1")).isDir());
    EXPECT_FALSE(QFileInfo::exists(p("out/run1/result.asc")));
    EXPECT_TRUE(fm.CreatePath(p("out2/run1")));
    EXPECT_TRUE(QFileInfo(p("out2")).isDir());
    EXPECT_FALSE(QFileInfo::exists(p("out2/run1")));
    EXPECT_TRUE(fm.CreatePath(p("out2/run1/")));
    EXPECT_TRUE(fm.CreatePath(p("out2/run1/"))); // twice: true both times
    EXPECT_TRUE(fm.CreatePath(dir.path() + "\\win\\style\\"));
    EXPECT_TRUE(QFileInfo(p("win/style")).isDir());
    // A server name without a share and a path with a drive letter are both refused.
    EXPECT_FALSE(fm.CreatePath("\\\\srv"));
    EXPECT_FALSE(fm.CreatePath("C:\\out\\x"));
}

TEST_F(FileOps, TemporaryNames)
{
    const QString t = fm.GetTempDir();
    EXPECT_TRUE(t.endsWith('/'));
    const QString name = fm.GetTempFilePathname(dir.path(), "abcdef");
    const QFileInfo info(name);
    // The call creates the file as well as naming it, and of the prefix only the first three
    // characters are used.
    EXPECT_TRUE(info.exists());
    EXPECT_TRUE(info.fileName().startsWith("abc"));
    EXPECT_FALSE(info.fileName().startsWith("abcd"));
    // The first file still exists, so the second call has to find another name.
    EXPECT_NE(fm.GetTempFilePathname(dir.path(), "abc"), name);
    try {
        fm.GetTempFilePathname(p("no/such/folder"), "x");
        FAIL();
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number(), int32_t(0x80040001u));
        EXPECT_EQ(e.description(), "Error creating temporary filename. Valid path & prefix settings.");
    }
    // Without a temporary folder nothing is made in the current folder.
    const QByteArray saved = qgetenv("TMPDIR");
    // A folder that does not exist makes the lookup of the temporary folder fail.
    qputenv("TMPDIR", QFile::encodeName(p("nonexistent")));
    const QString missingDir = fm.GetTempDir();
    bool raised = false;
    try {
        fm.GetTempFilePathname({}, "x");
    } catch (const vb::Error& e) {
        raised = e.number() == int32_t(0x80040001u);
    }
    // TMPDIR is put back before the results are checked, so the changed value does not reach later
    // tests in this process.
    qputenv("TMPDIR", saved);
    EXPECT_EQ(missingDir, QString());
    EXPECT_TRUE(raised);
}

// An object created by its registered name must answer the fixed identifier as well as the class's
// current IID.
TEST(FileManIdentity, AnswersOlderIdentifiers)
{
    auto obj = com::createObject(QStringLiteral("ovnTools.ovnFileMan"));
    ASSERT_TRUE(obj);
    EXPECT_TRUE(com::supports(*obj, com::guid("{AD29FC4C-AC2E-4B9D-9A01-536C9C7EF7D0}")));
    EXPECT_TRUE(com::supports(*obj, ovnFileMan::IID));
}

} // namespace
