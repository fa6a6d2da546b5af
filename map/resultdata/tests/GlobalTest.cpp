// The shared routines: path splitting, fixed-width fields, words, and the
// Single arrays the readers return.
#include "map/resultdata/Global.h"
#include "map/resultdata/SingleArray.h"
#include "vb/Error.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace ovndata;

// Checks the path, field and word helpers and SingleArray by calling them with small inputs and
// comparing the results. The string tests touch no files, while the FileExists test works in a
// temporary folder with two empty files in it. Each test builds its own data, so the tests can run
// in any order. Array failures are caught as vb::Error and compared by number.
TEST(ResultGlobal, SplitPathCases)
{
    struct Case {
        const char* path;
        const char* drive;
        const char* folder;
        const char* name;
        const char* ext;
    };
    // The name ends at the first dot of the file name, so result.old.his splits into result and
    // old.his. A relative folder gains a leading backslash (data becomes \data), and a file in the
    // root of a drive gets an empty folder.
    const Case cases[] = {
        {"C:\\data\\run1\\result.his", "C:", "\\data\\run1", "result", "his"},
        {"C:\\result.his", "C:", "", "result", "his"},
        {"data\\result.his", "", "\\data", "result", "his"},
        {"result.old.his", "", "", "result", "old.his"},
        {"\\\\server\\share\\f.his", "", "\\\\server\\share", "f", "his"},
        {"/home/u/run/result.map", "", "/home/u/run", "result", "map"},
        {"noext", "", "", "noext", ""},
    };
    for (const Case& c : cases) {
        QString drive, folder, name, ext;
        EXPECT_TRUE(SplitPath(QString::fromLatin1(c.path), drive, folder, name, ext));
        EXPECT_EQ(drive, QLatin1String(c.drive)) << c.path;
        EXPECT_EQ(folder, QLatin1String(c.folder)) << c.path;
        EXPECT_EQ(name, QLatin1String(c.name)) << c.path;
        EXPECT_EQ(ext, QLatin1String(c.ext)) << c.path;
    }
    // Unlike SplitPath, this cuts at the last dot, and a dot inside a folder name does not count.
    EXPECT_EQ(lastExtension(QStringLiteral("/x/run.v2.his")), QStringLiteral("his"));
    EXPECT_EQ(lastExtension(QStringLiteral("/x.y/run")), QString());
}

TEST(ResultGlobal, FieldsAndWords)
{
    EXPECT_EQ(GetFilePath(QStringLiteral("C:\\data\\f.tdl")), QStringLiteral("C:\\data\\"));
    EXPECT_EQ(GetFilePath(QStringLiteral("/data/f.tdl")), QStringLiteral("/data/"));
    EXPECT_EQ(GetFilePath(QStringLiteral("f.tdl")), QString());
    EXPECT_EQ(GetFilePath(QStringLiteral("C:f.tdl")), QStringLiteral("C:"));

    // Text ending in nulls loses the nulls but keeps its blanks; text without nulls is trimmed on
    // both sides.
    EXPECT_EQ(StripNull(QStringLiteral("abc  ") + QChar(0) + QChar(0)), QStringLiteral("abc  "));
    EXPECT_EQ(StripNull(QStringLiteral("  abc   ")), QStringLiteral("abc"));

    QString text = QStringLiteral("  12  7.5 x");
    // NextToken also shortens its argument: the word and the blanks around it are gone afterwards,
    // so repeated calls walk through a line.
    EXPECT_EQ(NextToken(text), QStringLiteral("12"));
    EXPECT_EQ(text, QStringLiteral("7.5 x"));
    QString empty;
    EXPECT_EQ(NextToken(empty), QString());

    // The argument is taken as an unsigned 16-bit value: 65536 - 1 = 65535.
    EXPECT_EQ(UIntToLong(-1), 65535);
    EXPECT_EQ(UIntToLong(12), 12);
}

TEST(ResultGlobal, FileExists)
{
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("run.his")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    QFile hidden(dir.filePath(QStringLiteral(".hidden.his")));
    ASSERT_TRUE(hidden.open(QIODevice::WriteOnly));
    hidden.close();
    EXPECT_TRUE(FileExists(dir.filePath(QStringLiteral("run.his"))));
    EXPECT_TRUE(FileExists(dir.filePath(QStringLiteral("RUN.HIS")))); // found without regard to case
    EXPECT_TRUE(FileExists(dir.filePath(QStringLiteral("*.his"))));
    EXPECT_FALSE(FileExists(dir.filePath(QStringLiteral("*.map"))));
    EXPECT_FALSE(FileExists(dir.filePath(QStringLiteral(".hidden.his"))));
    EXPECT_FALSE(FileExists(dir.path()));
    EXPECT_FALSE(FileExists(QString()));
}

TEST(ResultGlobal, SingleArrayBoundsAndLayout)
{
    SingleArray a({{1, 3}, {1, 2}});
    // With three elements in the first dimension, (2, 1) lies at offset 1 and (1, 2) at offset 3.
    a(2, 1) = 5;
    a(1, 2) = 7;
    // The first index varies fastest.
    EXPECT_EQ(a.data()[1], 5.0f);
    EXPECT_EQ(a.data()[3], 7.0f);
    EXPECT_EQ(a.UBound(1), 3);
    EXPECT_EQ(a.UBound(2), 2);
    auto code = [](auto f) {
        try {
            f();
        } catch (const vb::Error& e) {
            return e.number();
        }
        return 0;
    };
    EXPECT_EQ(code([&] { a(4, 1); }), 9);
    EXPECT_EQ(code([&] { a(1); }), 9);
    EXPECT_EQ(code([&] { a.UBound(3); }), 9);
    // 2^20 times 2^20 asks for 2^40 elements, which is refused with error 7.
    EXPECT_EQ(code([&] { a.ReDim({{1, 1 << 20}, {1, 1 << 20}}); }), 7);
    EXPECT_EQ(a.UBound(1), 3); // a refused dimensioning leaves the array as it was
}
