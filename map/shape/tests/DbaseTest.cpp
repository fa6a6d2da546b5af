// The dBASE table: reading, the edges of its layout, writing, appending and
// cutting short, checked against GDAL's reader and writer where present.
#include "map/shape/Dbase.h"
#include "vb/Error.h"

#include "map/shape/tests/ShapeTestSupport.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace shapetest;

namespace {

// Runs CDbase on small tables built in memory and written to a temporary directory, then checks
// its answers, the bytes it leaves on disk and what GDAL makes of them. Opening loads record 1
// into a current record; GetRecord replaces it, setField changes it in memory and PutRecord stores
// it under a number. Fields and records count from 1. The tests close a table before they look at
// its file from outside. With these fields a record takes 36 bytes: the deletion mark and 10 + 20
// + 5.
const std::vector<DbfField> kFields = {{"ID", 'C', 10}, {"NAAM", 'C', 20}, {"WAARDE", 'N', 5}};

class DbaseTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString table(const QByteArray& bytes, const char* name = "t.dbf")
    {
        const QString path = dir.filePath(QString::fromLatin1(name));
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and so
        // cannot stand in a function that returns one.
        EXPECT_TRUE(writeFile(path, bytes));
        return path;
    }
    QString sample()
    {
        // The letters after \xe9 are escaped as well, since a hex escape takes in every hex digit
        // that follows and would swallow the plain "ed". The second record carries the deletion
        // mark '*'.
        return table(makeDbf(kFields, {{"AB", "Eerste", "    7"}, {"CD", "Tw\xe9\x65\x64\x65", "   12"}, {"EF", "Derde", "  -30"}},
                             true, 3, {' ', '*', ' '}));
    }
    // Gives the number of the vb::Error that f raises, or 0 when it raises none, so a missing
    // error fails the comparison. Other exceptions pass through.
    int errorOf(const std::function<void()>& f)
    {
        try {
            f();
        } catch (const vb::Error& e) {
            return e.number();
        }
        return 0;
    }
};

TEST_F(DbaseTest, ReadsFieldsAndRecordsUntrimmed)
{
    CDbase db;
    ASSERT_TRUE(db.FileOpen(sample()));
    EXPECT_EQ(db.RecordCount(), 3);
    ASSERT_EQ(db.FieldCount(), 3);
    EXPECT_EQ(db.FieldName(1), "ID");
    EXPECT_EQ(db.FieldName(3), "WAARDE");
    // The type comes as the decimal character code in text: 'C' is 67 and 'N' is 78.
    EXPECT_EQ(db.FieldType(1), "67");
    EXPECT_EQ(db.FieldType(3), "78");
    EXPECT_EQ(db.FieldSize(2), 20);
    EXPECT_EQ(db.FieldDecimals(3), 0);
    // Record 1 is loaded by the opening.
    EXPECT_EQ(db.Field(1), "AB        ");
    EXPECT_EQ(db.Field(3), "    7");
    // A deleted record reads like a live one; text is Windows-1252.
    db.GetRecord(2);
    EXPECT_EQ(db.Field(2).trimmed(), QString::fromUtf8("Twéede"));
    db.GetRecord(3);
    EXPECT_EQ(db.Field(3), "  -30");
    // One beyond the fields: empty for a value, error 9 for the descriptor.
    EXPECT_EQ(db.Field(4), "");
    EXPECT_EQ(errorOf([&] { db.FieldName(4); }), vb::err::SubscriptOutOfRange);
    EXPECT_EQ(errorOf([&] { db.FieldSize(0); }), vb::err::SubscriptOutOfRange);
    EXPECT_EQ(errorOf([&] { db.GetRecord(0); }), vb::err::SubscriptOutOfRange);
    db.FileClose();
    EXPECT_EQ(errorOf([&] { db.RecordCount(); }), vb::err::BadFileNameOrNumber);
}

TEST_F(DbaseTest, RefusesWhatIsNotAPlainTable)
{
    const QByteArray good = makeDbf(kFields, {{"AB", "x", "1"}});
    QByteArray memo = good;
    memo[0] = char(0x83);
    QByteArray badRecordLength = good;
    // Bytes 10 and 11 hold the record length, low byte first: 5 here, where the fields need 36.
    badRecordLength[10] = char(5); // shorter than its fields
    badRecordLength[11] = 0;
    QByteArray negativeCount = good;
    // The top byte of the 32-bit record count that starts at byte 4; 0x80 sets its sign bit.
    negativeCount[7] = char(0x80);
    QByteArray hugeHeader = good;
    // Bytes 8 and 9 give the header length, here 0x7FF0 or 32752, while the file has fewer than
    // 200 bytes.
    hugeHeader[8] = char(0xF0);
    hugeHeader[9] = char(0x7F); // descriptors far beyond the file
    struct Case {
        const char* name;
        QByteArray bytes;
        bool opens;
    } cases[] = {
        {"plain", good, true},
        {"memo version", memo, false},
        {"one byte after the end-of-file byte", good + "x", false},
        {"no end-of-file byte", good.left(good.size() - 1), true},
        {"cut short inside its last record", good.left(good.size() - 8), true},
        {"record length below its fields", badRecordLength, false},
        {"negative count", negativeCount, false},
        {"descriptors beyond the file", hugeHeader, false},
        {"shorter than a header", good.left(20), false},
    };
    for (const auto& c : cases) {
        CDbase db;
        EXPECT_EQ(db.FileOpen(table(c.bytes)), c.opens) << c.name;
    }
    CDbase db;
    ASSERT_TRUE(db.FileOpen(table(good.left(good.size() - 8))));
    // The 8 bytes cut off are the end-of-file byte, the 5 of WAARDE and the last 2 of NAAM. What
    // the file no longer holds reads as zero bytes, so 18 characters are left before two NULs.
    EXPECT_EQ(db.Field(2), QByteArray("x").leftJustified(18, ' ') + QByteArray(2, '\0'));
    // A missing file raises an error, whereas a file that is no plain table makes FileOpen return
    // false.
    EXPECT_EQ(errorOf([&] { db.FileOpen(dir.filePath("missing.dbf")); }), vb::err::FileNotFound);
}

TEST_F(DbaseTest, WritesAppendsAndCutsShort)
{
    const QString path = sample();
    {
        CDbase db;
        ASSERT_TRUE(db.FileOpen(path));
        db.GetRecord(2);
        db.setField(1, "ABCDEFGHIJKL"); // 12 into 10
        db.setField(3, "4");            // numbers too are left-aligned
        db.PutRecord("2");
        EXPECT_EQ(db.RecordCount(), 3);
        // Only field 1 changes; the other fields still hold what was stored in record 2. Number 4
        // is one past the last record, which makes PutRecord append.
        db.setField(1, QString::fromUtf8("Zuid-é"));
        db.PutRecord("4"); // appends
        EXPECT_EQ(db.RecordCount(), 4);
        db.setRecordCount(6); // copies of the current record
        EXPECT_EQ(db.RecordCount(), 6);
        // The record number is passed as text, so one that is not numeric is a type mismatch.
        // Neither failing call may alter the table, which is still expected to hold 6 records
        // below.
        EXPECT_EQ(errorOf([&] { db.PutRecord("x"); }), vb::err::TypeMismatch);
        EXPECT_EQ(errorOf([&] { db.setField(9, "x"); }), vb::err::SubscriptOutOfRange);
        db.FileClose();
    }
    const QByteArray bytes = readFile(path);
    // The header is 32 bytes, 32 more for each field and one closing byte, 129 in all.
    const int headerLength = 32 + 3 * 32 + 1, recordLength = 36;
    EXPECT_EQ(uint8_t(bytes[4]), 6);
    // Record 2 was marked deleted in the sample; once stored it starts with a blank, so PutRecord
    // makes it live again. The text for field 1 is cut to its 10 characters.
    EXPECT_EQ(bytes.mid(headerLength + recordLength, recordLength), " ABCDEFGHIJTw\xe9\x65\x64\x65              4    ");
    EXPECT_EQ(bytes.mid(headerLength + 3 * recordLength, 11), QByteArray(" Zuid-\xe9    "));
    EXPECT_EQ(bytes.at(1), char(124)); // the date stays as read
    {
        CDbase db;
        ASSERT_TRUE(db.FileOpen(path));
        // Record 6 is one of the copies made by raising the count, so it shows the text appended
        // as record 4.
        db.GetRecord(6);
        EXPECT_EQ(db.Field(1).trimmed(), QString::fromUtf8("Zuid-é"));
        db.setRecordCount(2);
        EXPECT_EQ(db.RecordCount(), 2);
        db.FileClose();
    }
    // 129 + 2 * 36 = 201 bytes: the dropped records leave the file itself, and no end-of-file byte
    // follows the last one kept. The table must open again in that state.
    EXPECT_EQ(QFileInfo(path).size(), headerLength + 2 * recordLength);
    CDbase db;
    ASSERT_TRUE(db.FileOpen(path));
    EXPECT_EQ(db.RecordCount(), 2);
}

// What we write reads the same through GDAL.
TEST_F(DbaseTest, GdalReadsWhatWeWrite)
{
    if (!haveTool("ogrinfo")) GTEST_SKIP() << "ogrinfo not installed";
    const QString path = table(makeDbf(kFields, {{"AB", "Eerste", "1"}}), "tabel.dbf");
    {
        CDbase db;
        ASSERT_TRUE(db.FileOpen(path));
        db.setField(1, "X1");
        db.setField(2, "Noord");
        db.setField(3, "42");
        db.PutRecord("2");
        db.setField(1, "X2");
        db.setField(2, "Zuid");
        db.setField(3, "-5");
        db.PutRecord("3");
        // Closed before ogrinfo starts, so that the other process reads the finished file.
        db.FileClose();
    }
    const QString out = runTool("ogrinfo", {"-ro", "-al", "-q", path});
    ASSERT_FALSE(out.isNull());
    const QStringList ids = [&] {
        QStringList l;
        // Collects the IDs in file order, so the comparison also catches a record that is lost,
        // doubled or misplaced.
        for (const auto& m : QRegularExpression("ID \\(String\\) = (\\S+)").globalMatch(out)) l << m.captured(1);
        return l;
    }();
    EXPECT_EQ(ids, QStringList({"AB", "X1", "X2"}));
    EXPECT_TRUE(out.contains("NAAM (String) = Noord"));
    // The type word is left open, as only the value matters: numbers stored left-aligned must
    // still be read as numbers.
    EXPECT_TRUE(out.contains(QRegularExpression("WAARDE \\(\\w+\\) = 42")));
    EXPECT_TRUE(out.contains(QRegularExpression("WAARDE \\(\\w+\\) = -5")));
}

// What GDAL writes reads as GDAL wrote it.
TEST_F(DbaseTest, ReadsWhatGdalWrites)
{
    if (!haveTool("ogr2ogr")) GTEST_SKIP() << "ogr2ogr not installed";
    const QString json = dir.filePath("in.geojson");
    ASSERT_TRUE(writeFile(json, R"({"type":"FeatureCollection","features":[
{"type":"Feature","properties":{"CODE":"P01","NAAM":"Nevengeul","KM":12.5},"geometry":{"type":"Point","coordinates":[1,2]}},
{"type":"Feature","properties":{"CODE":"P02","NAAM":"Dijkverlegging","KM":-3},"geometry":{"type":"Point","coordinates":[3,4]}}]})"));
    const QString shp = dir.filePath("uit.shp");
    ASSERT_FALSE(runTool("ogr2ogr", {"-f", "ESRI Shapefile", shp, json}).isNull());
    CDbase db;
    // ogr2ogr puts the attributes in a .dbf beside the .shp it was asked for.
    ASSERT_TRUE(db.FileOpen(dir.filePath("uit.dbf")));
    EXPECT_EQ(db.RecordCount(), 2);
    ASSERT_EQ(db.FieldCount(), 3);
    EXPECT_EQ(db.FieldName(1), "CODE");
    EXPECT_EQ(db.FieldType(1), "67");
    EXPECT_EQ(db.FieldType(3), "78");
    EXPECT_EQ(db.Field(1).trimmed(), "P01");
    db.GetRecord(2);
    EXPECT_EQ(db.Field(2).trimmed(), "Dijkverlegging");
    // Compared as a number, because the count of decimals in the text is GDAL's choice.
    EXPECT_EQ(db.Field(3).trimmed().toDouble(), -3.0);
    // The value keeps its padding and so is as long as the field is wide.
    EXPECT_EQ(db.Field(3).size(), db.FieldSize(3));
}

} // namespace
