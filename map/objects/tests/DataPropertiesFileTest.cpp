/*
 * Checks how CDataProperties is written to settings files and read back from them, and from .clr
 * colour tables. The tests produce a file either through SaveTo or as raw bytes, read it with
 * RetrieveFrom, and compare both the return value and the resulting state. A refused read must
 * leave the object's earlier values in place, so several tests inspect the object after a False.
 * Tests that compare whole sections or default labels first fix the locale to C.
 */
#include "map/objects/DataProperties.h"

#include "map/classify/VariantArrays.h"
#include "map/contracts/Enums.h"
#include "vb/Locale.h"
#include "map/objects/tests/ValueTestSupport.h"
#include "vb/tests/QtPrint.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// GoogleTest builds a new fixture for each test, so every test works in its own temporary folder,
// which QTemporaryDir removes afterwards. SetUp only composes the path; settings.ini does not
// exist until a test writes it.
class SettingsFile : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString file;
    void SetUp() override { file = dir.filePath("settings.ini"); }
    // A file that cannot be opened gives the same empty array as an empty one, so a save that
    // produced nothing shows up as a mismatch with the expected bytes.
    QByteArray bytes() const
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // WriteOnly truncates, so each call replaces the whole content. The file is closed when f goes
    // out of scope, before the caller reads it. A failing ASSERT_TRUE leaves only this helper: the
    // calling test goes on.
    void write(const QByteArray& b, const QString& name = QString())
    {
        QFile f(name.isEmpty() ? file : name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(b);
    }
    // Two classes up to 2.5 give a step of 2.5 / 2 = 1.25 and the limits 0, 1.25 and 2.5.
    // Reclassify fills the limits, colours and labels that end up in the Range lines.
    static std::shared_ptr<CDataProperties> depthExample()
    {
        auto dp = std::make_shared<CDataProperties>();
        dp->setNrOfClasses(2);
        dp->setMaxValue(2.5);
        dp->setColorScheme(mplCRBlueMono);
        dp->setValueFormat("0.00");
        dp->Reclassify();
        return dp;
    }
};

// Square brackets in the parameter become double braces, since they would otherwise clash with
// those around the section name. Booleans are -1 and 0. Colours are hexadecimal without leading
// zeros and with red in the lowest byte: FFFF is rgb(255, 255, 0). A Range line holds limit,
// colour and quoted label; Range0 carries only the lower end of the first class.
const QByteArray kDepthSection =
    "[Depth {{m}}]\r\nVersion=3.00\r\nClassificationType=0\r\nClassificationFlipped=0\r\nColorScheme=7\r\n"
    "ColorSchemeFlipped=0\r\nMinValue=0\r\nMaxValue=2.5\r\nStepValue=1.25\r\nMissingValueEnabled=0\r\n"
    "MissingValueColor=C0FFFF\r\nMissingValueInLegend=0\r\nMissingValueMin=-999.999\r\nMissingValueMax=-999.99\r\n"
    "MissingValueTransparent=0\r\nNoDataValueEnabled=-1\r\nNoDataValueColor=FFFF\r\nNoDataValueInLegend=0\r\n"
    "NoDataValueMin=-999.999\r\nNoDataValueMax=-999\r\nNoDataValueTransparent=-1\r\nZeroValueEnabled=0\r\n"
    "ZeroValueColor=80FFFF\r\nZeroValueInLegend=0\r\nZeroValueMin=0.0001\r\nZeroValueMax=0.0001\r\n"
    "ZeroValueTransparent=0\r\nValueFormat=\"0.00\"\r\nRangeFormat=0\r\nRangeSizeFirst=2\r\nRangeSizeLast=40\r\n"
    "Transparency=0\r\nRanges=2\r\nRange0=0,0,\"\"\r\nRange1=1.25,FEE1E1,\" <= 1.25\"\r\n"
    "Range2=2.5,FE2C28,\" > 1.25\"\r\nRangesFixed=0\r\nColorsFixed=0\r\n";

TEST_F(SettingsFile, WorkedExampleIsByteExact)
{
    vb::LocaleScope c(QLocale::c());
    auto dp = depthExample();
    // Save needs a stored file name and there is none yet. SaveTo takes its target as arguments
    // and does not remember it, so FileName is still empty afterwards.
    EXPECT_FALSE(dp->Save());
    ASSERT_TRUE(dp->SaveTo(file, "Depth [m]"));
    EXPECT_EQ(bytes(), kDepthSection);
    EXPECT_TRUE(dp->FileName().isEmpty());
    // A second write replaces the section; another parameter gets its own.
    ASSERT_TRUE(dp->SaveTo(file, "Depth [m]"));
    EXPECT_EQ(bytes(), kDepthSection);
    // Now Save has a name and a parameter of its own. The new section goes behind the old one,
    // which must stay the same byte for byte.
    dp->setFileName(file);
    dp->setParameter("Velocity");
    ASSERT_TRUE(dp->Save());
    EXPECT_TRUE(bytes().startsWith(kDepthSection + "[Velocity]\r\n"));
    // Folders are not created on the way; the save just returns False.
    EXPECT_FALSE(dp->SaveTo(dir.filePath("missing/folder/x.ini"), "Depth"));
}

TEST_F(SettingsFile, RoundTripKeepsEverything)
{
    // The Dutch locale writes a decimal comma, which in a Range line would be taken for the
    // separator between limit and colour.
    vb::LocaleScope nl(QLocale(QLocale::Dutch, QLocale::Netherlands)); // decimals still with a point
    auto dp = depthExample();
    dp->setNrOfClasses(3);
    dp->setClassificationType(mplCfUserDefined);
    // Limits run from 0 because n classes have n + 1 of them; colours and labels below run from 1.
    // The values mix signs and magnitudes to show that no digits get lost in the text.
    dp->setLimits(QVariant::fromValue([] {
        vb::Array<double> a(0, 3);
        a(0) = -1.5; a(1) = 0.000012345; a(2) = 12345678.125; a(3) = 1e20;
        return a;
    }()));
    dp->setColors(QVariant::fromValue([] {
        vb::Array<int32_t> a(1, 3);
        // The last colour has its sign bit set (80000005 in hexadecimal) and must come back as the
        // same negative number.
        a(1) = 0; a(2) = rgb(1, 2, 3); a(3) = -2147483643;
        return a;
    }()));
    dp->setLabels(QVariant::fromValue([] {
        vb::Array<QString> a(1, 3);
        // A comma and quotes inside labels test the quoting of the Range line, the euro sign its
        // text encoding.
        a(1) = "a, b"; a(2) = "say \"hi\""; a(3) = QString::fromUtf8("€ 5");
        return a;
    }()));
    dp->setLimitFixed(3, true);
    dp->setColorFixed(1, true);
    dp->setColorFixed(3, true);
    dp->MissingValue()->setInLegend(true);
    dp->ZeroValue()->setColor(rgb(9, 8, 7));
    dp->setTransparency(0.25);
    dp->setRangeFormat(2);
    dp->setRangeSizeLast(33.5);
    dp->setValueFormat("0.0");
    ASSERT_TRUE(dp->SaveTo(file, "P"));

    CDataProperties back;
    // Saved as "P" and found as "p": section names are compared without regard to case.
    ASSERT_TRUE(back.RetrieveFrom(file, "p"));
    EXPECT_TRUE(back.Active());
    EXPECT_EQ(back.NrOfClasses(), 3);
    EXPECT_EQ(back.ClassificationType(), mplCfUserDefined);
    EXPECT_EQ(back.ColorScheme(), mplCRBlueMono);
    for (int i = 0; i <= 3; ++i) EXPECT_EQ(back.Limit(i), dp->Limit(i)) << i;
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(back.Color(i), dp->Color(i)) << i;
        EXPECT_EQ(back.Label(i), dp->Label(i)) << i;
        EXPECT_EQ(back.LimitFixed(i), dp->LimitFixed(i)) << i;
        EXPECT_EQ(back.ColorFixed(i), dp->ColorFixed(i)) << i;
    }
    // The range read back is the span of the limits, although dp was given a maximum of 2.5 before
    // its limits were replaced.
    EXPECT_EQ(back.MinValue(), -1.5);
    EXPECT_EQ(back.MaxValue(), 1e20);
    EXPECT_EQ(back.ValueFormat(), "0.0");
    EXPECT_EQ(back.Transparency(), 0.25);
    EXPECT_EQ(back.RangeFormat(), 2);
    EXPECT_EQ(back.RangeSizeLast(), 33.5);
    EXPECT_TRUE(back.MissingValue()->InLegend());
    EXPECT_EQ(back.ZeroValue()->Color(), rgb(9, 8, 7));
    EXPECT_TRUE(back.NoDataValue()->Transparent());
    EXPECT_EQ(back.NoDataValue()->Max(), -999);
}

TEST_F(SettingsFile, SectionsMissingEmptyAndBracketNames)
{
    vb::LocaleScope c(QLocale::c());
    auto dp = depthExample();
    ASSERT_TRUE(dp->SaveTo(file, "Depth [m]"));
    CDataProperties other;
    // The whole parameter has to match: "Depth" does not find "Depth [m]". An empty parameter or
    // file name is refused as well.
    EXPECT_FALSE(other.RetrieveFrom(file, "Depth"));
    EXPECT_FALSE(other.RetrieveFrom(file, ""));
    EXPECT_FALSE(other.RetrieveFrom("", "Depth [m]"));
    EXPECT_TRUE(other.RetrieveFrom(file, "Depth [m]"));

    // Zero ranges make the section unusable, and MinValue=5 must not slip in before that is
    // noticed: the 3 stays.
    write("[Zero]\r\nRanges=0\r\nMinValue=5\r\n");
    CDataProperties untouched;
    untouched.setMinValue(3);
    EXPECT_FALSE(untouched.RetrieveFrom(file, "Zero"));
    EXPECT_EQ(untouched.MinValue(), 3);
    EXPECT_FALSE(untouched.Active());
    EXPECT_FALSE(untouched.RetrieveFrom(dir.filePath("none.ini"), "Zero"));
}

TEST_F(SettingsFile, FixedFlagsAndDamagedCounts)
{
    // Flags by their item keys up to the count; an index outside 1..n, a key
    // beyond the count, a key with a leading zero and a value that is no
    // 32-bit number set nothing, and the others still count.
    write("[P]\r\nRanges=4\r\nRange0=0,0,\"\"\r\nRangesFixed=4\r\nRangeFixed1=1e20\r\nrangefixed2=3\r\n"
          "RangeFixed3=9\r\nRangeFixed04=2\r\nRangeFixed4=4\r\nRangeFixed5=1\r\n"
          "ColorsFixed=2000000000\r\nColorFixed7=2\r\n");
    CDataProperties dp;
    ASSERT_TRUE(dp.RetrieveFrom(file, "P"));
    std::vector<bool> limits, colors;
    for (int i = 1; i <= 4; ++i) {
        limits.push_back(dp.LimitFixed(i));
        colors.push_back(dp.ColorFixed(i));
    }
    // The value names the class and the key only numbers the entry. Of the limit entries,
    // rangefixed2=3 sets class 3 and RangeFixed4=4 sets class 4; 1e20, 9, the key 04 and the key 5
    // drop out. For colours the count of 2000000000 lets key 7 through, which sets class 2.
    EXPECT_EQ(limits, std::vector<bool>({false, false, true, true}));
    EXPECT_EQ(colors, std::vector<bool>({false, true, false, false}));

    // A class count no classification has is refused before anything is sized.
    write("[P]\r\nRanges=2000000000\r\nRange0=0,0,\"\"\r\n");
    CDataProperties untouched;
    EXPECT_FALSE(untouched.RetrieveFrom(file, "P"));
    EXPECT_EQ(untouched.NrOfClasses(), 0);
}

TEST_F(SettingsFile, RangeValuesMustBeWholeNumbers)
{
    // "5abc" is no number: the range comes from the limits, not from 5..50.
    struct Case {
        // Placed unchanged behind MinValue=. Surrounding blanks, an exponent and &H for
        // hexadecimal are accepted; trailing letters, a second point or a comma are not.
        const char* min;
        // Both ends are used or neither: MaxValue=50 is valid in every case, yet a bad minimum
        // also replaces it with 20, the last limit.
        double expectedMin, expectedMax;
    } cases[] = {{"5abc", 10, 20}, {"5", 5, 50}, {" 5 ", 5, 50}, {"-1.5E+01", -15, 50}, {"&H5", 5, 50},
                 {"", 10, 20}, {"1.2.3", 10, 20}, {"5,5", 10, 20}};
    for (const auto& c : cases) {
        write(QByteArray("[P]\r\nVersion=3.00\r\nRanges=1\r\nMinValue=") + c.min +
              "\r\nMaxValue=50\r\nRange0=10,0,\"\"\r\nRange1=20,FF,\"a\"\r\n");
        CDataProperties dp;
        ASSERT_TRUE(dp.RetrieveFrom(file, "P")) << c.min;
        EXPECT_EQ(dp.MinValue(), c.expectedMin) << c.min;
        EXPECT_EQ(dp.MaxValue(), c.expectedMax) << c.min;
    }
}

TEST_F(SettingsFile, HugeCountsAndRangesStayCheap)
{
    // A small file claiming many classes is read in one pass over its section.
    write("[P]\r\nVersion=3.00\r\nRanges=444442\r\nMinValue=0\r\nMaxValue=1\r\nRange0=0,0,\"\"\r\nRange1=1,FF,\"a\"\r\n"
          "RangesFixed=444442\r\nRangeFixed1=1\r\n");
    CDataProperties dp;
    ASSERT_TRUE(dp.RetrieveFrom(file, "P"));
    // The count comes from Ranges, not from the number of Range lines, of which there are just two
    // here.
    EXPECT_EQ(dp.NrOfClasses(), 444442);
    EXPECT_EQ(dp.Limit(1), 1);
    EXPECT_TRUE(dp.LimitFixed(1));

    // A range no step can divide (the step would be infinite) is refused and
    // nothing changes.
    write("[Inf]\r\nVersion=3.00\r\nRanges=2\r\nMinValue=-1e308\r\nMaxValue=1e308\r\nRange0=0,0,\"\"\r\n"
          "Range1=1,FF,\"a\"\r\nRange2=2,FF,\"b\"\r\n");
    // From -1e308 to 1e308 is 2e308, more than a double can hold (about 1.8e308).
    CDataProperties untouched;
    EXPECT_FALSE(untouched.RetrieveFrom(file, "Inf"));
    EXPECT_EQ(untouched.NrOfClasses(), 0);
    EXPECT_EQ(untouched.MaxValue(), 0);
    EXPECT_EQ(untouched.StepValue(), 0);
}

TEST_F(SettingsFile, LegacySectionsWithoutRangeZero)
{
    // extra goes in front of the range and decides where limit 0 comes from: the minimum 0, or the
    // maximum 30 when the classification is flipped.
    struct Case { const char* extra; int32_t expectedLimit0; };
    const Case cases[] = {
        {"ClassificationType=0\r\n", 0},
        {"ClassificationType=0\r\nClassificationFlipped=-1\r\n", 30},
        {"", 0}, // user defined by default, ascending limits
    };
    for (const auto& c : cases) {
        write(QByteArray("[Old]\r\nVersion=2.00\r\n") + c.extra +
              "MinValue=0\r\nMaxValue=30\r\nRanges=2\r\nNullValue=-5\r\nRange1=10,FF,\"a\"\r\nRange2=30,FF00,b\r\n");
        CDataProperties dp;
        ASSERT_TRUE(dp.RetrieveFrom(file, "Old"));
        EXPECT_EQ(dp.Limit(0), c.expectedLimit0) << c.extra;
        EXPECT_EQ(dp.Label(1), "a");
        // Range2 has its label without quotes and reads the same way.
        EXPECT_EQ(dp.Label(2), "b");
        EXPECT_EQ(dp.Color(2), 0xFF00);
        // The step is (30 - 0) / 2 = 15, from range and count, even though the limits 10 and 30
        // are not evenly spaced.
        EXPECT_EQ(dp.StepValue(), 15);
        // The single NullValue fills both ends of the no-data range.
        EXPECT_EQ(dp.NoDataValue()->Min(), -5);
        EXPECT_EQ(dp.NoDataValue()->Max(), -5);
    }
    // Descending user limits without Range0 take the maximum as limit 0.
    write("[Old]\r\nVersion=2.00\r\nRanges=2\r\nRange1=20,0,\"x\"\r\nRange2=10,0,\"y\"\r\n");
    CDataProperties dp;
    ASSERT_TRUE(dp.RetrieveFrom(file, "Old"));
    // Without MinValue and MaxValue the range comes from the limits 20 and 10. A missing type and
    // scheme are read as user defined.
    EXPECT_EQ(dp.MinValue(), 10);
    EXPECT_EQ(dp.MaxValue(), 20);
    EXPECT_EQ(dp.Limit(0), 20);
    EXPECT_EQ(dp.ClassificationType(), mplCfUserDefined);
    EXPECT_EQ(dp.ColorScheme(), mplCRUserDefined);
}

TEST_F(SettingsFile, LongLabelsAreNotCut)
{
    vb::LocaleScope c(QLocale::c());
    auto dp = depthExample();
    const QString longLabel(400, u'x');
    // Set after depthExample has reclassified, so these 400 characters are what gets saved.
    dp->setLabel(1, longLabel);
    ASSERT_TRUE(dp->SaveTo(file, "L"));
    CDataProperties back;
    ASSERT_TRUE(back.RetrieveFrom(file, "L"));
    EXPECT_EQ(back.Label(1), longLabel);
}

TEST_F(SettingsFile, ColourTables)
{
    vb::LocaleScope c(QLocale::c());
    const QString clr = dir.filePath("Ramp.CLR");
    // A data line is a limit followed by red, green and blue. The first one supplies only limit 0,
    // so three lines make two classes; comments, blank lines and lines with too few fields are
    // skipped.
    write("# limits and colours\r\n\r\n  0 0 0 0\r\n10 255 0 0\r\n20 0 255 0\r\nshort line\r\n", clr);
    CDataProperties dp;
    // A colour table has no sections, so the parameter plays no part here, not even an empty one
    // as below.
    ASSERT_TRUE(dp.RetrieveFrom(clr, "ignored"));
    EXPECT_EQ(dp.NrOfClasses(), 2);
    EXPECT_EQ(dp.ClassificationType(), mplCfUserDefined);
    EXPECT_EQ(dp.ColorScheme(), mplCRUserDefined);
    EXPECT_EQ(dp.Limit(0), 0);
    EXPECT_EQ(dp.Limit(2), 20);
    EXPECT_EQ(dp.Color(1), rgb(255, 0, 0));
    EXPECT_EQ(dp.Color(2), rgb(0, 255, 0));
    EXPECT_EQ(dp.Label(1), " <= 10");
    EXPECT_EQ(dp.Label(2), " > 10");
    EXPECT_EQ(dp.MinValue(), 0);
    EXPECT_EQ(dp.MaxValue(), 20);
    EXPECT_TRUE(dp.Active());
    EXPECT_FALSE(dp.ColorFixed(2));

    // Components are rounded and limited; the name's case does not matter.
    write("1 0 0 0\r\n2 300 1.5 2.5\r\n", clr);
    ASSERT_TRUE(dp.RetrieveFrom(dir.filePath("ramp.clr"), ""));
    // 300 is limited to 255. Halves go to the even neighbour, so 1.5 and 2.5 both become 2.
    EXPECT_EQ(dp.Color(1), rgb(255, 2, 2));

    // A component beyond 32 bits: False, and the settings stay as they were.
    write("0 0 0 0\r\n10 1e20 0 0\r\n", clr);
    EXPECT_FALSE(dp.RetrieveFrom(clr, ""));
    EXPECT_EQ(dp.Color(1), rgb(255, 2, 2));

    // Without any data line there are no classes: the read fails and the object does not become
    // active.
    write("# only a comment\r\n", clr);
    CDataProperties none;
    EXPECT_FALSE(none.RetrieveFrom(clr, ""));
    EXPECT_FALSE(none.Active());
    EXPECT_FALSE(none.RetrieveFrom(dir.filePath("missing.clr"), ""));
}

} // namespace
