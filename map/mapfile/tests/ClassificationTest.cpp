// The classification key group: a round trip of a settings object, and the
// reader's rules for older and hand-written groups.
#include "map/classify/VariantArrays.h"
#include "map/mapfile/Classification.h"
#include "map/objects/DataProperties.h"
#include "map/objects/DataValue.h"

#include <gtest/gtest.h>

using namespace mapfile;

namespace {

// The reader comes back standing on the section header, since ReadClassification takes its keys
// from the reader's position. The line ends added after the body close its last line and leave an
// empty one, so callers may leave the last key without a line end.
MapFileReader section(const QByteArray& body)
{
    MapFileReader r("[Layer1:Thematic]\r\n" + body + "\r\n\r\n");
    r.FindLine("[Layer1:Thematic]");
    return r;
}

TEST(Classification, RoundTrip)
{
    CDataProperties p;
    p.setNrOfClasses(3);
    p.setClassificationType(7);
    p.setColorScheme(21);
    p.setOptions(1);
    p.setValueFormat("0.00");
    p.setTransparency(12.5);
    // The bounds are inclusive and differ on purpose: three classes have four limits, numbered 0
    // to 3, while colours and labels run from 1 to 3. Limit 0 is the lower end of class 1 and has
    // no colour or label of its own.
    vb::Array<double> limits(0, 3);
    limits(0) = -1.5, limits(1) = 0, limits(2) = 2.25, limits(3) = 10;
    vb::Array<int32_t> colors(1, 3);
    colors(1) = 0xFF, colors(2) = 0xFF00, colors(3) = 0xFF0000;
    vb::Array<QString> labels(1, 3);
    // The comma inside the first label shows that the quotes, not the commas, decide where a label
    // ends.
    labels(1) = "laag, droog", labels(2) = "midden", labels(3) = "hoog";
    p.setLimits(QVariant::fromValue(limits));
    p.setColors(QVariant::fromValue(colors));
    p.setLabels(QVariant::fromValue(labels));
    p.setLimitFixed(2, true);
    p.setColorFixed(3, true);
    p.NoDataValue()->setEnabled(true);
    p.NoDataValue()->setMin(-999);
    MapFileWriter w;
    WriteClassification(w, p);
    const QByteArray text = w.bytes();
    // Line i holds limit i, colour i in hexadecimal and label i, so class 1 gives 0, FF and the
    // quoted text.
    EXPECT_TRUE(text.contains("Range1=0,FF,\"laag, droog\"\r\n"));
    // The first key is a count and the numbered ones name the fixed limits: one fixed limit, which
    // is number 2.
    EXPECT_TRUE(text.contains("RangesFixed=1\r\nRangeFixed1=2\r\n"));

    CDataProperties q;
    ReadClassification(section(text), q);
    EXPECT_EQ(q.NrOfClasses(), 3);
    EXPECT_EQ(q.ColorScheme(), 21);
    EXPECT_EQ(q.ValueFormat(), "0.00");
    EXPECT_EQ(q.Transparency(), 12.5);
    // The test sets no minimum or maximum itself; they must equal the first and last limits, -1.5
    // and 10.
    EXPECT_EQ(q.MinValue(), -1.5);
    EXPECT_EQ(q.MaxValue(), 10);
    for (int i = 0; i <= 3; ++i) EXPECT_EQ(q.Limit(i), limits(i)) << i;
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(q.Color(i), colors(i)) << i;
        EXPECT_EQ(q.Label(i), labels(i)) << i;
    }
    EXPECT_TRUE(q.LimitFixed(2));
    EXPECT_FALSE(q.LimitFixed(1));
    EXPECT_TRUE(q.ColorFixed(3));
    EXPECT_TRUE(q.NoDataValue()->Enabled());
    EXPECT_EQ(q.NoDataValue()->Min(), -999);
    EXPECT_TRUE(q.Active());

    // Without classes the group is left out altogether, not written with a count of zero.
    CDataProperties none;
    none.setNrOfClasses(0);
    MapFileWriter empty;
    WriteClassification(empty, none);
    EXPECT_TRUE(empty.bytes().isEmpty());
}

TEST(Classification, OlderAndHandWrittenGroups)
{
    // Before version 3 there is no "Range0=": a falling user-defined table
    // starts at the maximum.
    CDataProperties a;
    ReadClassification(section("ClassificationType=7\r\nRanges=2\r\nRange1=10,FF,\"hoog\"\r\nRange2=5,0,\"laag\"\r\nNullValue=5"), a);
    EXPECT_EQ(a.MinValue(), 5);
    EXPECT_EQ(a.MaxValue(), 10);
    EXPECT_EQ(a.Limit(0), 10);
    // The single number of "NullValue=" becomes both ends of the no-data range.
    EXPECT_EQ(a.NoDataValue()->Min(), 5);
    EXPECT_EQ(a.NoDataValue()->Max(), 5);
    // Automatic equal interval reads as plain equal interval without the
    // option bit; a line without quotes has no label.
    CDataProperties b;
    ReadClassification(section("Version=3.00\r\nClassificationType=1\r\nRanges=1\r\nRange0=0,0,\"\"\r\nRange1=4,FF00"), b);
    EXPECT_EQ(b.ClassificationType(), 0);
    EXPECT_EQ(b.Label(1), "");
    EXPECT_EQ(b.Color(1), 0xFF00);
    CDataProperties c;
    // With the option bit present the same type stays 1. A group of zero classes leaves the
    // settings inactive.
    ReadClassification(section("Version=3.00\r\nClassificationType=1\r\nClassifyOptions=1\r\nRanges=0"), c);
    EXPECT_EQ(c.ClassificationType(), 1);
    EXPECT_FALSE(c.Active());
}

// A classification of many classes is read in time that follows its
// lines: each key is found without going over the section from its start.
TEST(Classification, ManyClassesAreReadInOnePassOverTheirLines)
{
    constexpr int n = 3000;
    QByteArray body = "Version=3.00\r\nClassificationType=7\r\nRanges=" + QByteArray::number(n) + "\r\nRange0=0,0,\"\"\r\n";
    for (int i = 1; i <= n; ++i)
        body += "Range" + QByteArray::number(i) + "=" + QByteArray::number(i) + ",FF,\"k" + QByteArray::number(i) + "\"\r\n";
    body += "RangesFixed=1\r\nRangeFixed1=2\r\nColorsFixed=1\r\nColorFixed1=3";
    // Finding the header already counts lines, so the count is taken after it and subtracted
    // below.
    const MapFileReader r = section(body);
    const qsizetype before = r.linesRead();
    CDataProperties p;
    ReadClassification(r, p);
    // The bound is 60 lines a class, 180,000 here. Searching from the section's start for each of
    // the 3000 range lines would go over about 4.5 million.
    EXPECT_LT(r.linesRead() - before, 60 * n) << "lines gone over for " << n << " classes";
    ASSERT_EQ(p.NrOfClasses(), n);
    EXPECT_EQ(p.Limit(n), n);
    EXPECT_EQ(p.Label(17), "k17");
    EXPECT_EQ(p.MaxValue(), n);
    EXPECT_TRUE(p.LimitFixed(2));
    EXPECT_TRUE(p.ColorFixed(3));
}

} // namespace
