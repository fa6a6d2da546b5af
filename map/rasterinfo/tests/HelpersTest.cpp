// The raster library's helpers: path splitting, tokenizing, list lookup,
// byte order, file tests, temporary files and tile lists; and the area
// window objects.
#include "forms/Prompts.h"
#include "map/rasterinfo/AreaWindow.h"
#include "map/rasterinfo/Helpers.h"
#include "map/rasterinfo/tests/RasterTestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

using namespace ovninfo;
using rastertest::writeBytes;

namespace {
// Copies entries 1 to count into a QStringList, so that a case can be compared with a braced list.
// Entry 0 is not looked at. Since count starts at -1, a call that left it alone would give an
// empty list.
QStringList tokensOf(const QString& line, int32_t maximum = 0)
{
    vb::Array<QString> tokens;
    int32_t count = -1;
    EXPECT_TRUE(Tokenize(line, maximum, tokens, count));
    QStringList out;
    for (int i = 1; i <= count; ++i)
        out << tokens[i];
    return out;
}
} // namespace

TEST(RasterHelpers, SplitPathCases)
{
    struct Case {
        const char* full;
        const char* drive;
        const char* folder;
        const char* base;
        const char* ext;
    };
    // The folder comes back without its closing separator, and a relative one gains a leading
    // backslash: data\grid gives \data. The extension starts after the last dot of the file name,
    // so run.v2.bil splits into run.v2 and bil, while the dot in the folder of C:\a.b\c yields no
    // extension.
    const Case cases[] = {
        {"C:\\data\\grid.asc", "C:", "\\data", "grid", "asc"},
        {"C:\\grid.asc", "C:", "", "grid", "asc"},
        {"C:\\data\\", "C:", "\\data", "", ""},
        {"data\\grid", "", "\\data", "grid", ""},
        {"\\\\server\\share\\g.bil", "", "\\\\server\\share", "g", "bil"},
        {"grid.asc", "", "", "grid", "asc"},
        {"C:\\a.b\\c", "C:", "\\a.b", "c", ""},
        {"/srv/maps/run.v2.bil", "", "/srv/maps", "run.v2", "bil"},
    };
    for (const Case& c : cases) {
        QString drive, folder, base, ext;
        EXPECT_TRUE(SplitPath(QString::fromLatin1(c.full), drive, folder, base, ext));
        EXPECT_EQ(drive, QLatin1String(c.drive)) << c.full;
        EXPECT_EQ(folder, QLatin1String(c.folder)) << c.full;
        EXPECT_EQ(base, QLatin1String(c.base)) << c.full;
        EXPECT_EQ(ext, QLatin1String(c.ext)) << c.full;
    }
}

TEST(RasterHelpers, TokenizeCases)
{
    struct Case {
        const char* line;
        int32_t maximum;
        QStringList tokens;
    };
    // With maximum 0 a line that was read to its end yields one empty token more than it has
    // words: "ncols 100" gives three. Maximum 2 stops after two words and adds no empty one. An
    // unclosed quote still returns true, but with no tokens.
    const Case cases[] = {
        {"ncols 100", 0, {"ncols", "100", ""}},
        {"1, 2", 0, {"1", "2", ""}},
        {"'a b' c", 0, {"a b", "c", ""}},
        {"\"x, y\"  z", 0, {"x, y", "z", ""}},
        {"", 0, {""}},
        {"'unclosed text", 0, {}},
        {"a b c", 2, {"a", "b"}},
        {"a b c", 0, {"a", "b", "c", ""}},
        {"a\nb", 0, {"a", "b", ""}},
        // A tab separates as a blank does, also several and mixed with
        // blanks; inside quotes it stays.
        {"a\tb", 0, {"a", "b", ""}},
        {"ncols\t \t100\t", 0, {"ncols", "100", ""}},
        {"\tkey value", 0, {"key", "value", ""}},
        {"'a\tb' c", 0, {"a\tb", "c", ""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tokensOf(QString::fromLatin1(c.line), c.maximum), c.tokens) << c.line;

    // The list grows as needed and keeps its lower bound 0.
    vb::Array<QString> tokens(0, 1);
    int32_t count = 0;
    // Four words and the closing empty token make 5. Tokens are stored from index 1, so d stands
    // at 4, beyond the upper bound of 1 the array began with.
    Tokenize(QStringLiteral("a b c d"), 0, tokens, count);
    EXPECT_EQ(count, 5);
    EXPECT_EQ(tokens.LBound(), 0);
    EXPECT_EQ(tokens[4], QStringLiteral("d"));
}

TEST(RasterHelpers, FindInListAndByteOrder)
{
    vb::Array<QString> list(0, 3);
    list[1] = QStringLiteral("NCOLS");
    list[2] = QStringLiteral("xllcorner");
    list[3] = QStringLiteral("NROWS");
    int32_t index = -1;
    // The search text is trimmed and compared without regard to case, and index receives the
    // position in the list, here 3. A miss returns false and sets index to 0, so an old position
    // does not survive.
    EXPECT_TRUE(FindInList(QStringLiteral("  nrows "), list, 3, index));
    EXPECT_EQ(index, 3);
    EXPECT_FALSE(FindInList(QString(), list, 3, index));
    EXPECT_EQ(index, 0);
    EXPECT_FALSE(FindInList(QStringLiteral("nrows"), list, 2, index)); // only the first count entries

    EXPECT_EQ(SwapInteger(0x0102), 0x0201);
    // The swapped low byte FF lands in the sign byte, so the result is the negative number -256;
    // both sides are cast to int16_t to compare as such.
    EXPECT_EQ(SwapInteger(int16_t(0x00FF)), int16_t(0xFF00));
    EXPECT_EQ(SwapSingle(SwapSingle(1.5f)), 1.5f);
    const float big = SwapSingle(1.0f); // bytes 00 00 80 3F reversed
    uint32_t bits;
    // The reversed bytes form a tiny denormal number, so the bits are compared instead of the
    // float. The copy through memcpy avoids reading a float through an integer pointer, which C++
    // leaves undefined.
    std::memcpy(&bits, &big, 4);
    EXPECT_EQ(bits, 0x0000803Fu);
    EXPECT_EQ(SwapDouble(SwapDouble(-2.25)), -2.25);
    EXPECT_EQ(SwapByte(7), 7);
}

TEST(RasterHelpers, FileTests)
{
    QTemporaryDir dir;
    // A folder that exists does not count as a file.
    EXPECT_FALSE(FileExists(dir.path()));
    EXPECT_FALSE(FileExists(QString()));
    const QString text = dir.filePath(QStringLiteral("g.asc"));
    writeBytes(text, "ncols 2\r\nnrows 2\r\n");
    EXPECT_TRUE(FileExists(text));
    EXPECT_TRUE(IsTextFile(text, 2048));
    EXPECT_TRUE(IsTextFile(text, 0));

    const QString lf = dir.filePath(QStringLiteral("lf.asc"));
    writeBytes(lf, "ncols 2\nnrows 2\n");
    EXPECT_TRUE(IsTextFile(lf, 2048)); // LF alone ends a line too

    QByteArray binary(4096, '\0');
    // The LF at byte 10 falls within the first 2048 bytes but does not make this buffer text.
    // Looking at 4096 bytes reaches the CR at 3000 and turns the answer to true.
    binary[3000] = '\r';
    binary[10] = '\n';
    const QString bin = dir.filePath(QStringLiteral("g.bil"));
    writeBytes(bin, binary);
    EXPECT_FALSE(IsTextFile(bin, 2048)); // the CR lies beyond the bytes looked at
    EXPECT_TRUE(IsTextFile(bin, 4096));

    const QString empty = dir.filePath(QStringLiteral("e.asc"));
    writeBytes(empty, QByteArray());
    // An empty file has no line end to find and a missing one cannot be read; both give false.
    EXPECT_FALSE(IsTextFile(empty, 2048));
    EXPECT_FALSE(IsTextFile(dir.filePath(QStringLiteral("none.asc")), 2048));
}

TEST(RasterHelpers, TemporaryFiles)
{
    QTemporaryDir dir;
    QString name;
    // An empty folder means the system's temporary folder, and there the prefix begins the file
    // name. The file already exists on return, and as it lies outside dir the test has to remove
    // it itself.
    ASSERT_TRUE(GetTempFile(name, QStringLiteral("bil"), QString()));
    EXPECT_TRUE(QFileInfo(name).fileName().startsWith(QLatin1String("bil")));
    EXPECT_TRUE(QFileInfo::exists(name));
    QFile::remove(name);

    QString inFolder;
    // Blanks around the folder are trimmed before use. In a folder named by the caller the prefix
    // does not start the name.
    ASSERT_TRUE(GetTempFile(inFolder, QStringLiteral("bil"), QStringLiteral(" ") + dir.path() + QStringLiteral(" ")));
    EXPECT_EQ(QFileInfo(inFolder).absolutePath(), QFileInfo(dir.path()).absoluteFilePath());
    EXPECT_FALSE(QFileInfo(inFolder).fileName().startsWith(QLatin1String("bil")));
    QString second;
    ASSERT_TRUE(GetTempFile(second, QString(), dir.path()));
    EXPECT_NE(second, inFolder); // each call makes a file of its own

    // A missing folder falls back to the system's temporary folder.
    QString fallback;
    ASSERT_TRUE(GetTempFile(fallback, QStringLiteral("x"), dir.filePath(QStringLiteral("missing"))));
    // The prefix is filled up with blanks to three characters, so x becomes x and two blanks.
    EXPECT_TRUE(QFileInfo(fallback).fileName().startsWith(QLatin1String("x  ")));
    QFile::remove(fallback);

    // A folder where nothing can be created: the message, an empty name.
    forms::PromptRecorder prompts;
    // The answer is queued before the call, so the message that GetTempFile shows is answered
    // without a user. /proc is an existing folder, hence no fallback to the temporary folder, but
    // it refuses new files.
    prompts.answer(forms::vbOK);
    QString failed = QStringLiteral("old");
    EXPECT_FALSE(GetTempFile(failed, QString(), QStringLiteral("/proc")));
    EXPECT_TRUE(failed.isEmpty());
    ASSERT_EQ(prompts.count(), 1u);
    EXPECT_EQ(prompts.last().title, QStringLiteral("Generating temporary file"));
    EXPECT_EQ(prompts.last().buttons, forms::vbExclamation);
}

// Gives each test a temporary folder of its own, in which list() has a Python script write a tile
// list from a JSON description. The folder and its files go when the fixture is destroyed.
class TileListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
#ifndef VK_PYTHON
        // A skip in SetUp also keeps the test body from running, so list() is not used without
        // Python.
        GTEST_SKIP() << "python3 is needed to write the tile lists";
#endif
        ASSERT_TRUE(dir.isValid());
    }
    // The path is the same on each call, so a test works with one list at a time. A script that
    // fails or takes over 30 seconds adds a test failure, but the path is returned all the same.
    QString list(const QString& json)
    {
        const QString p = dir.filePath(QStringLiteral("tiles.mpt"));
#ifdef VK_PYTHON
        QProcess proc;
        proc.start(QStringLiteral(VK_PYTHON), {QStringLiteral(VK_TEST_SOURCE_DIR "/make_tilelist.py"), p, json});
        EXPECT_TRUE(proc.waitForFinished(30000));
        EXPECT_EQ(proc.exitCode(), 0);
#endif
        return p;
    }
    QTemporaryDir dir;
};

TEST_F(TileListTest, NamesOfExistingTiles)
{
    QDir(dir.path()).mkdir(QStringLiteral("sub"));
    writeBytes(dir.filePath(QStringLiteral("a.asc")), "x");
    writeBytes(dir.filePath(QStringLiteral("sub/B.asc")), "x");
    // Four names go in and three come out, as missing.asc does not exist. Relative names are
    // resolved against the list's own folder, with backslashes as separators; the last name is
    // absolute. Two levels of escaping turn four backslashes here into one in the name.
    const QString p =
        list(QStringLiteral("{\"names\":[\".\\\\a.asc\",\".\\\\missing.asc\",\"sub\\\\b.asc\",\"%1\"]}")
                 .arg(dir.filePath(QStringLiteral("a.asc"))));
    int32_t count = -1;
    vb::Array<QString> names;
    QByteArray header;
    ASSERT_TRUE(ReadTileList(p, count, names, header));
    EXPECT_EQ(count, 3);
    // Names are stored from index 1 without gaps: the tile after the missing one moves up to 2.
    ASSERT_EQ(names.UBound(), 3);
    EXPECT_EQ(names[1], dir.filePath(QStringLiteral("a.asc")));
    EXPECT_EQ(names[2], dir.filePath(QStringLiteral("sub/B.asc"))); // found without regard to case
    EXPECT_EQ(header.size(), kTileListHeaderSize);
    EXPECT_TRUE(header.startsWith("Tiles"));
    EXPECT_EQ(CountTileListFiles(p, names), 3);
}

TEST_F(TileListTest, RefusedLists)
{
    struct Case {
        const char* json;
        bool ok;
    };
    // The tag is compared without regard to case, so mpt passes and MPX does not. An empty list is
    // valid, but a count that is negative or far above the single name present makes the read
    // fail.
    const Case cases[] = {
        {"{\"tag\":\"MPX\",\"names\":[\"a\"]}", false},
        {"{\"tag\":\"mpt\",\"names\":[]}", true},
        {"{\"version\":2,\"names\":[\"a\"]}", false},
        {"{\"names\":[\"gone1\",\"gone2\"]}", true}, // no tile exists: true with none
        {"{\"names\":[\"a\",\"b\"],\"cut\":5}", false},
        {"{\"names\":[\"a\"],\"count\":2000000000}", false},
        {"{\"names\":[\"a\"],\"count\":-1}", false},
    };
    for (const Case& c : cases) {
        const QString p = list(QString::fromLatin1(c.json));
        int32_t count = -1;
        vb::Array<QString> names;
        QByteArray header;
        EXPECT_EQ(ReadTileList(p, count, names, header), c.ok) << c.json;
        // The count is checked for accepted lists alone; what a refused list leaves in it is not
        // laid down here.
        if (c.ok) {
            EXPECT_EQ(count, 0) << c.json;
        }
    }
    vb::Array<QString> names;
    // A list file that does not exist counts as 0 tiles.
    EXPECT_EQ(CountTileListFiles(dir.filePath(QStringLiteral("none.mpt")), names), 0);
}

TEST(AreaWindow, NewObjectsAndStores)
{
    CAreaWindow w;
    // Band and block count from 1, so a new window points at the first of each, while sizes and
    // coordinates start at 0.
    EXPECT_EQ(w.CurrentBand(), 1);
    EXPECT_EQ(w.CurrentBlock(), 1);
    EXPECT_EQ(w.DestinationCols(), 0);
    EXPECT_EQ(w.DestinationRows(), 0);
    EXPECT_EQ(w.Left(), 0.0);
    EXPECT_EQ(w.Top(), 0.0);
    EXPECT_EQ(w.FirstCol(), 0);
    w.setCurrentBand(7);
    w.setTop(450000.5);
    w.setBottom(440000);
    w.setLastRow(12);
    EXPECT_EQ(w.CurrentBand(), 7);
    EXPECT_EQ(w.Top(), 450000.5);
    EXPECT_EQ(w.Bottom(), 440000.0);
    EXPECT_EQ(w.LastRow(), 12);
    EXPECT_TRUE(com::supports(w, CAreaWindow::IID_v1));
    CArrayExtent e;
    EXPECT_EQ(e.FirstCol() + e.LastCol() + e.FirstRow() + e.LastRow(), 0);
    // The arguments run first column, last column, first row, last row; the two checks below would
    // fail if columns and rows were mixed up.
    e.setRange(1, 10, 2, 20);
    EXPECT_EQ(e.LastCol(), 10);
    EXPECT_EQ(e.FirstRow(), 2);
}
