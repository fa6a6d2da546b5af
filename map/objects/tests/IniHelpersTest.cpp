/*
 * Runs the field splitter over a table of inputs, then takes one temporary INI file through write,
 * read, delete and flush, each step building on the last.
 */
#include "map/objects/IniHelpers.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ovnMObj;

namespace {

TEST(IniHelpers, ParseFieldTable)
{
    struct Case { const char* text; int index; const char* expected; };
    // Fields count from 1, and an index of 0 or one past the end gives the last field: "x,y,z"
    // with 7 yields "z".
    const Case cases[] = {
        {"x,y,z", 2, "y"}, {"x,y,z", 3, "z"}, {"x,y,z", 7, "z"}, {"x,y,z", 0, "z"},
        {"x,,y", 2, "y"},  {"xyz", 3, "xyz"}, {"", 1, ""},       {",", 1, ""},
        {"1.25,FEE1E1,\" <= 1.25\"", 3, "\" <= 1.25\""},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseField(c.text, ",", c.index).toStdString(), c.expected) << c.text;
}

TEST(IniHelpers, ReadWriteDeleteFlush)
{
    QTemporaryDir dir;
    const QString f = dir.filePath("s.ini");
    EXPECT_NE(WriteIniValue("S", "Empty", "", f), 0);
    EXPECT_NE(WriteIniValue("S", "K", "v", f), 0);
    // A stored empty value reads as the default.
    EXPECT_EQ(ReadIniValue("S", "Empty", "dflt", f), "dflt");
    EXPECT_EQ(ReadIniValue("s", "k", "dflt", f), "v");
    DeleteIniSection("S", f);
    FlushIniFile(f);
    EXPECT_EQ(ReadIniValue("S", "K", "gone", f), "gone");
    EXPECT_EQ(WriteIniValue("S", "K", "v", dir.filePath("no/folder/s.ini")), 0);
}

} // namespace
