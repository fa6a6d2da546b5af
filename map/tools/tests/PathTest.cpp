/*
 * Fixes how ovnFileMan cuts, joins and converts Windows-style path text, and how resolvePath maps
 * such names to files on the real disk. The PathText tests create no files and compare strings
 * alone. PathPolicy builds a small tree with mixed-case names in a temporary folder and looks
 * names up in it. Output arguments start as "x" where a test must show that the call overwrites
 * them.
 */
#include "map/tools/Paths.h"
#include "map/tools/ovnFileMan.h"
#include "vb/Error.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "vb/tests/QtPrint.h"

using tools::ovnFileMan;

namespace {

TEST(PathText, SimpleSplitters)
{
    ovnFileMan fm;
    EXPECT_EQ(fm.GetFilename("C:\\maps\\"), "");
    EXPECT_EQ(fm.GetFilename("roads.shp"), "roads.shp");
    // A colon does not separate here, so the drive stays part of the name.
    EXPECT_EQ(fm.GetFilename("C:name.txt"), "C:name.txt");
    EXPECT_EQ(fm.GetFilename(""), "");
    EXPECT_EQ(fm.FileExtension("roads.tar.gz"), "gz");
    EXPECT_EQ(fm.FileExtension("README"), "");
    // The text after the last dot is taken even when that dot is in a folder name; AnalyseFilename
    // below looks for the dot in the last part alone.
    EXPECT_EQ(fm.FileExtension("C:\\my.maps\\roads"), "maps\\roads");
    EXPECT_EQ(fm.GetFilePath("C:\\maps\\roads.shp"), "C:\\maps");
    // GetFilePath drops the last backslash and GetPath keeps it, so their results can't be swapped
    // when a name is appended.
    EXPECT_EQ(fm.GetFilePath("C:\\roads.shp"), "C:");
    EXPECT_EQ(fm.GetFilePath("\\roads.shp"), "");
    EXPECT_EQ(fm.GetFilePath("C:\\maps\\"), "C:\\maps");
    EXPECT_EQ(fm.GetFilePath("roads.shp"), "");
    EXPECT_EQ(fm.GetPath("C:\\maps\\roads.shp"), "C:\\maps\\");
    EXPECT_EQ(fm.GetPath("roads.shp"), "");
    // A backslash is added unless one is there, so empty text becomes the root.
    EXPECT_EQ(fm.NormalizePath(""), "\\");
    EXPECT_EQ(fm.NormalizePath("C:\\a"), "C:\\a\\");
    EXPECT_EQ(fm.NormalizePath("C:\\a\\"), "C:\\a\\");
    // One backslash is removed per call, not the whole run at the end.
    EXPECT_EQ(fm.UnNormalizePath("C:\\a\\\\"), "C:\\a\\");
    EXPECT_EQ(fm.UnNormalizePath("\\"), "");
    EXPECT_EQ(fm.SwitchToSlash("a\\b\\c"), "a/b/c");
    EXPECT_EQ(fm.SwitchToBackSlash("a/b/c"), "a\\b\\c");
    EXPECT_FALSE(fm.PathIsRelative("\\\\srv\\shr\\a.shp"));
    EXPECT_TRUE(fm.PathIsRelative("a.shp"));
    // A rooted name without a drive still depends on the current drive and counts as relative,
    // while any drive letter, as in "C:roads.shp", makes a name absolute here.
    EXPECT_TRUE(fm.PathIsRelative("\\maps\\roads.shp"));
    EXPECT_FALSE(fm.PathIsRelative("C:roads.shp"));
}

TEST(PathText, AnalyseFilename)
{
    struct Case { const char* in; const char* drive; const char* path; const char* name; const char* ext; };
    // The path part starts with a backslash, even one the input lacks ("maps\roads.shp" gives
    // "\maps"), and has none at its end. Forward slashes do not separate, so "c:/maps/x" is all
    // name and no drive is found.
    const Case cases[] = {
        {"C:\\maps\\roads.shp", "C:", "\\maps", "roads", "shp"},
        {"C:\\roads.shp", "C:", "", "roads", "shp"},
        {"maps\\roads.shp", "", "\\maps", "roads", "shp"},
        {"C:\\my.maps\\roads", "C:", "\\my.maps", "roads", ""},
        {"C:\\maps\\roads.", "C:", "\\maps", "roads", ""},
        {"c:/maps/x.shp", "", "", "c:/maps/x", "shp"},
        {"\\\\srv\\shr\\maps\\roads.shp", "", "\\\\srv\\shr\\maps", "roads", "shp"},
        {"roads", "", "", "roads", ""},
        {"", "", "", "", ""},
        {"C:\\a\\b\\c.d.e", "C:", "\\a\\b", "c.d", "e"},
    };
    ovnFileMan fm;
    for (const auto& c : cases) {
        QString d = "x", p = "x", n = "x", e = "x";
        // The result is -1 for each case, the empty name too, so it says nothing about the input.
        EXPECT_EQ(fm.AnalyseFilename(c.in, d, p, n, e), -1);
        EXPECT_EQ(QStringList({d, p, n, e}), QStringList({c.drive, c.path, c.name, c.ext})) << c.in;
        // The parts join to the input just when drive and extension exist: a relative path has
        // gained a backslash, and a missing extension would leave a dot too many.
        if (QString(c.drive).size() && QString(c.ext).size()) {
            EXPECT_EQ(d + p + "\\" + n + "." + e, c.in);
        }
    }
}

TEST(PathText, AnalyseFilename2)
{
    struct Case { const char* in; bool ok; const char* drive; const char* path; const char* name; const char* ext; };
    // Unlike AnalyseFilename, the path keeps the backslash at both ends, and server plus share
    // stand in for the drive. A server without a share, an empty share, or an extension without a
    // name is refused.
    const Case cases[] = {
        {"C:\\maps\\roads.shp", true, "C:", "\\maps\\", "roads", "shp"},
        {"\\\\srv", false, "", "", "", ""},
        {"\\\\\\x", false, "", "", "", ""},
        {"\\\\srv\\shr", true, "\\\\srv\\shr", "", "", ""},
        {"\\\\srv\\\\x", false, "", "", "", ""},
        {"\\\\srv\\shr\\a\\b.txt", true, "\\\\srv\\shr", "\\a\\", "b", "txt"},
        {"C:\\maps\\.cfg", false, "", "", "", ""},
        {":x", false, "", "", "", ""},
        {"roads.shp", true, "", "", "roads", "shp"},
        {"C:roads", true, "C:", "", "roads", ""},
    };
    ovnFileMan fm;
    for (const auto& c : cases) {
        QString d = "x", p = "x", n = "x", e = "x";
        EXPECT_EQ(fm.AnalyseFilename2(c.in, d, p, n, e), c.ok) << c.in;
        // After a refusal the four outputs are empty, not left at "x".
        EXPECT_EQ(QStringList({d, p, n, e}), QStringList({c.drive, c.path, c.name, c.ext})) << c.in;
    }
    QString d, p, n, e;
    try {
        // A colon behind a leading backslash raises an error, whereas ":x" above just returns
        // false; callers have to expect both.
        fm.AnalyseFilename2("\\x:y", d, p, n, e);
        FAIL();
    } catch (const vb::Error& err) {
        EXPECT_EQ(err.number(), 5);
    }
}

TEST(PathText, MakePathAbsolute)
{
    struct Case { const char* base; const char* file; const char* expected; };
    // Each leading "..\" takes one folder off the base and stops at the root, so three of them
    // from C:\maps\project still give C:\a.shp. On a base that ends in a backslash the first one
    // removes just that backslash. Dots further inside the name are kept, quotes stay around the
    // result, and a base without drive or share returns the name unchanged.
    const Case cases[] = {
        {"C:\\maps\\project", "sub\\a.shp", "C:\\maps\\project\\sub\\a.shp"},
        {"C:\\maps\\project", ".\\a.shp", "C:\\maps\\project\\a.shp"},
        {"C:\\maps\\project", "..\\a.shp", "C:\\maps\\a.shp"},
        {"C:\\maps\\project", "..\\..\\a.shp", "C:\\a.shp"},
        {"C:\\maps\\project", "..\\..\\..\\a.shp", "C:\\a.shp"},
        {"C:\\maps\\project", "\\data\\a.shp", "C:\\data\\a.shp"},
        {"C:\\maps\\project", "D:\\a.shp", "D:\\a.shp"},
        {"C:\\maps\\project", "\\\\srv\\shr\\a.shp", "\\\\srv\\shr\\a.shp"},
        {"C:\\maps\\project", "\"sub\\a.shp\"", "\"C:\\maps\\project\\sub\\a.shp\""},
        {"C:\\maps\\project", "  a.shp  ", "C:\\maps\\project\\a.shp"},
        {"C:\\maps\\project", "sub\\..\\a.shp", "C:\\maps\\project\\sub\\..\\a.shp"},
        {"C:\\maps\\project", "", ""},
        {"C:\\maps\\project\\", "..\\a.shp", "C:\\maps\\project\\a.shp"},
        {"C:\\maps\\project\\", ".\\a.shp", "C:\\maps\\project\\\\a.shp"},
        {"C:\\maps\\project\\", "a.shp", "C:\\maps\\project\\a.shp"},
        {"\\\\srv\\shr\\maps", "\\a.shp", "\\\\srv\\shr\\a.shp"},
        {"\\\\srv\\shr\\maps", "..\\a.shp", "\\\\srv\\shr\\a.shp"},
        {"maps\\project", "a.shp", "a.shp"},
        {"maps\\project", "..\\", "..\\"},
        {"C:\\maps", "..\\", "..\\"},
    };
    ovnFileMan fm;
    // The file comes first and the base second, the reverse of the table's columns.
    for (const auto& c : cases) EXPECT_EQ(fm.MakePathAbsolute(c.file, c.base), c.expected) << c.base << " + " << c.file;
}

TEST(PathText, MakePathRelativeAndBack)
{
    struct Case { const char* from; const char* to; const char* expected; };
    // A file in the base folder gives a bare name, one below it starts with ".\", and one
    // elsewhere on the drive with "..\". Folders compare without regard to case. Another drive, or
    // no file name, gives empty text.
    const Case cases[] = {
        {"C:\\maps\\", "C:\\maps\\roads.shp", "roads.shp"},
        {"C:\\maps", "C:\\maps\\sub\\roads.shp", ".\\sub\\roads.shp"},
        {"C:\\maps\\a\\", "C:\\maps\\b\\roads.shp", "..\\b\\roads.shp"},
        {"C:\\maps\\", "D:\\roads.shp", ""},
        {"C:\\maps\\", "C:\\maps\\", ""},
        {"c:\\MAPS\\a", "C:\\maps\\x.shp", "..\\x.shp"},
    };
    ovnFileMan fm;
    for (const auto& c : cases) {
        // The first argument is changed by the call, which adds the closing backslash, so each
        // case needs its own variable.
        QString from = c.from;
        EXPECT_EQ(fm.MakePathRelative(from, c.to), c.expected) << c.from << " -> " << c.to;
        EXPECT_TRUE(from.endsWith('\\'));
    }
    // Relative then absolute against the same base gives the name back.
    const char* files[] = {"C:\\maps\\project\\a.shp", "C:\\maps\\b\\c.shp", "C:\\x.shp", "C:\\maps\\project\\s\\t.shp"};
    for (const char* f : files) {
        QString base = "C:\\maps\\project";
        const QString rel = fm.MakePathRelative(base, f);
        // The base is spelled out again because MakePathRelative has added a backslash to the
        // variable; with it "..\" would climb one folder too few.
        EXPECT_EQ(fm.MakePathAbsolute(rel, "C:\\maps\\project"), f) << f;
    }
}

class PathPolicy : public ::testing::Test {
protected:
    QTemporaryDir dir;
    void SetUp() override
    {
        // Creates both folder levels. The files stay empty, since just their names and their mixed
        // case matter.
        QDir(dir.path()).mkpath("Data/Sub");
        for (const char* name : {"Data/Roads.shp", "Data/Sub/rivers.SHP", "top.txt"}) {
            QFile f(dir.filePath(name));
            f.open(QIODevice::WriteOnly);
        }
    }
};

TEST_F(PathPolicy, ResolvesSeparatorsBaseAndCase)
{
    const QString base = dir.filePath("Data");
    struct Case { const char* name; const char* expectedRelative; };
    const Case cases[] = {
        {"Roads.shp", "Data/Roads.shp"},
        {"roads.SHP", "Data/Roads.shp"},                // case-insensitive fallback
        {"sub\\RIVERS.shp", "Data/Sub/rivers.SHP"},     // backslashes and case in folders
        {".\\Sub\\rivers.SHP", "Data/Sub/rivers.SHP"},
        {"..\\TOP.TXT", "top.txt"},
        {"C:\\old\\place\\roads.shp", "Data/Roads.shp"}, // drive letter: the file name in the base folder
        {"\\\\srv\\shr\\Roads.shp", "Data/Roads.shp"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tools::resolvePath(c.name, base), dir.filePath(c.expectedRelative)) << c.name;
    // An absolute Linux name is kept; a missing name comes back cleaned.
    EXPECT_EQ(tools::resolvePath(dir.filePath("top.txt"), "/elsewhere"), dir.filePath("top.txt"));
    // Nothing matches, so the name comes back joined to the base with forward slashes, ready for
    // creating the file.
    EXPECT_EQ(tools::resolvePath("missing\\x.shp", base), base + "/missing/x.shp");
    // Case is corrected as far as the path exists: "SUB" becomes "Sub", and the missing file name
    // keeps its spelling.
    EXPECT_EQ(tools::resolvePath("SUB\\new.ini", base), base + "/Sub/new.ini");
    EXPECT_EQ(tools::resolvePath("", base), "");
    EXPECT_FALSE(tools::findCaseInsensitive(dir.filePath("data/none")).has_value());
    EXPECT_TRUE(tools::hasDriveLetter("c:x"));
    EXPECT_FALSE(tools::hasDriveLetter("1:x"));
}

} // namespace
