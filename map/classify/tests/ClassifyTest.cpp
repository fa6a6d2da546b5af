/*
 * Checks colour ramps, class limits and labels, sorting, colour conversions and array variants
 * against worked results. Each test builds its own objects, and several go on using the same
 * object or arrays, so the order of steps within a test matters. Contents are mostly compared as
 * plain vectors, with separate checks where the bounds count. Label tests fix the locale for their
 * scope because the decimal sign depends on it.
 */
#include "map/classify/ColorRange.h"
#include "map/classify/DataRange.h"
#include "map/classify/RGBColor.h"
#include "map/classify/Sort.h"
#include "map/classify/SystemColors.h"
#include "map/classify/VariantArrays.h"
#include "map/contracts/Enums.h"
#include "vb/Error.h"
#include "vb/Locale.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "vb/tests/QtPrint.h"

using namespace ovnclsfy;

namespace {

// Packs without limiting the components, independently of the code under test; red is the lowest
// byte.
int32_t rgb(int r, int g, int b) { return r + 256 * g + 65536 * b; }

// Drops the bounds, so two arrays with equal contents and different lower bounds compare equal.
template <class T>
std::vector<T> values(const vb::Array<T>& a)
{
    return std::vector<T>(a.begin(), a.end());
}

// Builds a key list that starts at 1 unless told otherwise, as the predefined ramps do.
vb::Array<int32_t> keys(std::initializer_list<int32_t> list, int lower = 1)
{
    vb::Array<int32_t> a(lower, lower + static_cast<int>(list.size()) - 1);
    int i = lower;
    for (int32_t v : list) a(i++) = v;
    return a;
}

TEST(ColorRange, LinearRamp)
{
    CColorRange cr;
    EXPECT_EQ(cr.ColorCount(), 1);
    // A count of 1 gives two colours, the first and the last: the array runs from 0 to the count.
    EXPECT_EQ(values(cr.Colors()), std::vector<int32_t>({255, 99}));
    // Counts below 1 are ignored, so the earlier count and ramp must survive both calls.
    cr.setColorCount(0);
    cr.setColorCount(-5);
    EXPECT_EQ(cr.ColorCount(), 1);
    EXPECT_EQ(values(cr.Colors()), std::vector<int32_t>({255, 99}));

    cr.setFirstColor(0);
    cr.setLastColor(255);
    cr.setColorCount(4);
    // Steps of 63.75 give 63.75, 127.5 and 191.25, rounded to 64, 128 and 191.
    EXPECT_EQ(values(cr.Colors()), std::vector<int32_t>({0, 64, 128, 191, 255}));
    EXPECT_EQ(cr.Colors().LBound(), 0);

    // Components run independently; the top byte of the ends is kept as given.
    cr.setFirstColor(rgb(0, 0, 0));
    cr.setLastColor(rgb(255, 255, 255));
    cr.setColorCount(2);
    // Halfway is 127.5 in each component. Blending the packed numbers as a whole would let one
    // component spill into the next.
    EXPECT_EQ(cr.Colors()(1), rgb(128, 128, 128));
}

TEST(ColorRange, PredefinedRampsAndStretch)
{
    CColorRange cr;
    // The reversed ramp runs from dark to light; the forward one, used below, starts with the
    // lightest key.
    EXPECT_EQ(values(cr.GetColors(mplCRRedMono, true)), std::vector<int32_t>({rgb(99, 0, 0), rgb(255, 0, 0), rgb(254, 225, 225)}));
    // Numbers that name no ramp fall back to the red one.
    for (int32_t id : {-999, 57, 0})
        EXPECT_EQ(values(cr.GetColors(id, false)), values(cr.GetColors(mplCRRedMono, false))) << id;
    EXPECT_EQ(cr.GetColors(mplCRGamut, false).UBound(), 40);
    EXPECT_EQ(cr.GetColors(mplCRGamut, false)(40), rgb(255, 255, 255));
    EXPECT_EQ(cr.GetColors(mplCRQBColor, false)(2), rgb(0, 0, 128));
    EXPECT_EQ(cr.GetColors(mplCRRainBow, false).UBound(), 5);
    EXPECT_EQ(cr.GetColors(mplCRBlueMono, false).LBound(), 1);

    // Fewer classes than keys: the first keys.
    cr.setColorCount(2);
    // The three red keys meet two classes, so the third is dropped.
    cr.setColors(cr.GetColors(mplCRRedMono, false));
    EXPECT_EQ(cr.Colors()(1), rgb(254, 225, 225));
    EXPECT_EQ(cr.Colors()(2), rgb(255, 0, 0));

    // More classes than keys: keys at the ends and in the middle, blends between.
    const int32_t k1 = rgb(0, 0, 0), k2 = rgb(100, 200, 50), k3 = rgb(255, 255, 255);
    // Three keys over five classes land on 1, 3 and 5. Class 2 is the plain mean of its
    // neighbours: 50, 100, 25.
    cr.setColorCount(5);
    cr.setColors(keys({k1, k2, k3}));
    const auto c = cr.Colors();
    EXPECT_EQ(c(1), k1);
    EXPECT_EQ(c(3), k2);
    EXPECT_EQ(c(5), k3);
    EXPECT_EQ(c(2), rgb(50, 100, 25));
    EXPECT_EQ(c(4), rgb(178, 228, 152)); // 177.5 -> 178, 227.5 -> 228, 152.5 -> 152
    // A negative entry is left out; a zero-based list's element 0 takes no part.
    cr.setColors(keys({k1, -1, k2, k3}));
    EXPECT_EQ(values(cr.Colors()), values(c));
    cr.setColors(keys({rgb(9, 9, 9), k1, k2, k3}, 0));
    EXPECT_EQ(values(cr.Colors()), values(c));
    // No usable key: the slots stay colours.
    cr.setColors(keys({-5}));
    // Compares the whole array, so the colours of the previous stretch must still be in place.
    EXPECT_EQ(values(cr.Colors()), values(c));
    // A new count discards the stretch.
    cr.setColorCount(5);
    // The ramp between the default end colours 255 and 99 is back, and its element 0 with it.
    EXPECT_EQ(cr.Colors()(0), 255);
    EXPECT_EQ(cr.Colors()(5), 99);
    EXPECT_NE(cr.Colors()(1), k1);
    // The large count itself is accepted; the error is expected from the stretch.
    cr.setColorCount(40000);
    EXPECT_THROW(cr.setColors(keys({k1, k2})), vb::Error);
}

TEST(ColorRange, PaletteFileIsByteExactAndReplacesItsSection)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("pal.ini");
    CColorRange cr;
    cr.setColorCount(2);
    // Neither a file nor a palette name has been set yet, and the next call lacks the palette
    // name.
    EXPECT_FALSE(cr.SavePalette());
    EXPECT_FALSE(cr.SavePaletteTo(file, ""));
    // The blanks around the name must not reach the section header.
    EXPECT_TRUE(cr.SavePaletteTo(file, " Test "));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The middle entry is the mean of the ends, (255 + 99) / 2 = 177. Reading without text mode
    // keeps the carriage returns visible.
    EXPECT_EQ(f.readAll(), QByteArray("[Test]\r\n0=255\r\n1=177\r\n2=99\r\n"));
    f.close();
    // Saving to a given file does not make it the object's own file.
    EXPECT_TRUE(cr.FileName().isEmpty());

    cr.setFileName(file);
    cr.setPaletteName("Other");
    // A negative end colour is written as the signed number given, not as a resolved system
    // colour.
    cr.setFirstColor(-5);
    ASSERT_TRUE(cr.SavePalette());
    // The shorter ramp shows that the old section is replaced whole: its line for entry 2 must not
    // remain.
    cr.setColorCount(1);
    ASSERT_TRUE(cr.SavePaletteTo(file, "Test"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray all = f.readAll();
    EXPECT_EQ(all.count("[Test]"), 1);
    EXPECT_TRUE(all.contains("[Other]\r\n0=-5\r\n"));
    // The rewritten section stands at the end, after [Other] and a blank line, although it was
    // first in the file before.
    EXPECT_TRUE(all.endsWith("\r\n\r\n[Test]\r\n0=-5\r\n1=99\r\n"));
    // A folder that does not exist makes saving fail with a result, not an exception.
    EXPECT_FALSE(cr.SavePaletteTo(dir.filePath("no/dir/p.ini"), "X"));
    EXPECT_FALSE(cr.LoadPalette());
    EXPECT_FALSE(cr.LoadPaletteFrom(file, "Test"));
}

// One row: the range and count asked for, then the range, count and limits expected back. The
// count may shrink.
struct AutoCase {
    double min, max;
    int32_t count;
    double newMin, newMax;
    int32_t newCount;
    std::vector<double> limits; // 1..count
};

TEST(DataRange, AutomaticLimits)
{
    // Limits fall on round steps: 3..97 in five classes needs 18.8 a class and gets 20, while
    // 0..101 needs 20.2 and gets 25. With wider steps fewer classes can do: 1..9 in three comes
    // back as two classes of 5.
    const AutoCase cases[] = {
        {3, 97, 5, 0, 100, 5, {20, 40, 60, 80, 100}},
        {0, 101, 5, 0, 125, 5, {25, 50, 75, 100, 125}},
        {1, 9, 3, 0, 10, 2, {5, 10}},
        {19, 81, 3, 0, 100, 2, {50, 100}},
        {-50, -10, 4, -60, -20, 2, {-40, -20}},
        {-0.3, 0.7, 5, -0.5, 0.75, 5, {-0.25, 0, 0.25, 0.5, 0.75}},
        {1000, 1000.001, 5, 999.9, 1000.2, 3, {1000.0, 1000.1, 1000.2}},
    };
    CDataRange dr;
    for (const auto& c : cases) {
        // Copies, because the call overwrites the range and the count with its results.
        double mn = c.min, mx = c.max;
        int32_t n = c.count;
        vb::Array<double> limits(0, n);
        limits(0) = -123; // limit 0 is not written
        vb::Array<QString> labels(1, n);
        EXPECT_FALSE(dr.DataAutoClassifyExt(mn, mx, n, limits, labels, "0"));
        EXPECT_EQ(n, c.newCount) << c.min << ".." << c.max;
        EXPECT_NEAR(mn, c.newMin, 1e-9) << c.min;
        EXPECT_NEAR(mx, c.newMax, 1e-9) << c.min;
        // Both arrays must have been cut to the returned count. A mismatch stops the test here,
        // before the elements are read.
        ASSERT_EQ(limits.UBound(), n);
        ASSERT_EQ(labels.UBound(), n);
        EXPECT_EQ(limits(0), -123);
        // The second condition keeps the loop inside the expected list when the count check above
        // has failed.
        for (int i = 1; i <= n && i <= int(c.limits.size()); ++i) EXPECT_NEAR(limits(i), c.limits[i - 1], 1e-9) << c.min << " #" << i;
    }
    // The limit near zero is exactly zero.
    double mn = -0.3, mx = 0.7;
    int32_t n = 5;
    vb::Array<double> limits(0, 5);
    vb::Array<QString> labels(1, 5);
    dr.DataAutoClassifyExt(mn, mx, n, limits, labels, "");
    // Compared without a tolerance, unlike the table, so a tiny remainder from the step arithmetic
    // would fail.
    EXPECT_EQ(limits(2), 0.0);
}

TEST(DataRange, AutomaticLabelsAndDegenerateRanges)
{
    vb::LocaleScope c(QLocale::c());
    CDataRange dr;
    double mn = 3, mx = 97;
    int32_t n = 5;
    vb::Array<double> limits(0, 5);
    vb::Array<QString> labels(1, 5);
    dr.DataAutoClassifyExt(mn, mx, n, limits, labels, "0");
    // The first label names its upper limit and the others their lower one, so label 2 carries
    // limit 1.
    EXPECT_EQ(values(labels), std::vector<QString>({" <= 20", " > 20", " > 40", " > 60", " > 80"}));

    // A range without width gives two classes, up to the value and above it, whatever count was
    // asked for.
    mn = mx = 5;
    n = 4;
    limits.ReDim(0, 4);
    labels.ReDim(1, 4);
    dr.DataAutoClassifyExt(mn, mx, n, limits, labels, "0");
    EXPECT_EQ(n, 2);
    EXPECT_EQ(limits(1), 5);
    // The second limit lies a thousandth of the value higher: 5 + 0.005.
    EXPECT_DOUBLE_EQ(limits(2), 5.005);
    EXPECT_EQ(labels(1), "<=  5");
    EXPECT_EQ(labels(2), ">   5");
    EXPECT_EQ(limits.UBound(), 4); // not resized in this case

    // A thousandth of 0 would make both limits equal, so the second one is expected at 1.
    mn = mx = 0;
    n = 3;
    dr.DataAutoClassifyExt(mn, mx, n, limits, labels, "0");
    EXPECT_EQ(limits(1), 0);
    EXPECT_EQ(limits(2), 1);

    // With a single class the range is not widened to round limits: the maximum stays 9.
    mn = 1, mx = 9;
    n = 1;
    limits.ReDim(0, 1);
    dr.DataAutoClassifyExt(mn, mx, n, limits, labels, "0");
    EXPECT_EQ(n, 1);
    EXPECT_EQ(mx, 9);

    // The single-precision form uses two decimals.
    float fmn = 3, fmx = 97;
    n = 5;
    dr.DataAutoClassify(fmn, fmx, n, limits, labels);
    EXPECT_EQ(labels(1), " <= 20.00");
    EXPECT_EQ(fmx, 100.0f);
}

TEST(DataRange, EqualIntervalAndStep)
{
    CDataRange dr;
    // Run under a point and a comma locale; the expected texts take their decimal sign from the
    // locale itself.
    for (const char* locale : {"C", "nl_NL"}) {
        vb::LocaleScope scope{QLocale(locale)};
        const QString sep = QLocale(locale).decimalPoint();
        int32_t n = 1;
        double mn = 0, mx = 10, step = 0;
        vb::Array<double> limits(0, 4);
        vb::Array<QString> labels(1, 4);
        dr.DataClassifyExt(n, mn, mx, step, limits, labels, mplCfEqualInterval, false, "0.0");
        // A single class is labelled with both ends of the range instead of a comparison sign.
        EXPECT_EQ(labels(1), "0" + sep + "0 - 10" + sep + "0");
        EXPECT_EQ(step, 10);

        n = 4;
        mn = 5;
        step = 2.5;
        dr.DataClassifyExt(n, mn, mx, step, limits, labels, mplCfEqualStep, false, "general");
        // With equal steps the step is input and the maximum is output: 5 + 4 * 2.5 = 15,
        // replacing the 10 from before.
        EXPECT_EQ(mx, 15);
        EXPECT_EQ(values(limits), std::vector<double>({5, 7.5, 10, 12.5, 15}));
        EXPECT_EQ(labels(1), " <= 7" + sep + "5");
        EXPECT_EQ(labels(4), " > 12" + sep + "5");

        dr.DataClassifyExt(n, mn, mx, step, limits, labels, mplCfEqualStep, true, "0.00");
        // With the flag set, the 7.5 appears as 8 and the two decimals of the given format do not
        // show.
        EXPECT_EQ(labels(1), " <= 8");
    }
    // Methods without a computation change nothing.
    int32_t n = 3;
    double mn = 1, mx = 2, step = 7;
    vb::Array<double> limits(0, 3);
    vb::Array<QString> labels(1, 3);
    dr.DataClassifyExt(n, mn, mx, step, limits, labels, mplCfQuantile, false, "");
    EXPECT_EQ(step, 7);
    // All four limits keep the zeros they were created with.
    EXPECT_EQ(values(limits), std::vector<double>(4, 0.0));
    // Too small arrays raise 9.
    vb::Array<double> small(0, 1);
    EXPECT_THROW(dr.DataClassifyExt(n, mn, mx, step, small, labels, mplCfEqualInterval, false, ""), vb::Error);
}

TEST(Sort, InsertionOrderTable)
{
    // The expected orders are indices from 1, matching the arrays built below. The rows with equal
    // values fix how ties come out: 2, 1, 1 gives 3, 2, 1.
    struct Case { std::vector<double> data; bool descending; std::vector<int32_t> order; };
    const Case cases[] = {
        {{3, 1, 2}, false, {2, 3, 1}},
        {{3, 1, 2}, true, {1, 3, 2}},
        {{1, 1, 2}, false, {1, 2, 3}},
        {{2, 1, 1}, false, {3, 2, 1}},
        {{1, 2, 1}, false, {3, 1, 2}},
        {{7}, false, {1}},
    };
    CSort s;
    for (const auto& c : cases) {
        vb::Array<double> a(1, static_cast<int>(c.data.size()));
        for (int i = 0; i < int(c.data.size()); ++i) a(i + 1) = c.data[i];
        vb::Array<int32_t> order;
        // The order is taken first, because the in-place sort that follows changes the array it
        // refers to.
        EXPECT_TRUE(s.BinarySortOrderDouble(a, c.descending, order));
        EXPECT_EQ(values(order), c.order);
        EXPECT_EQ(values(a), c.data); // untouched
        EXPECT_TRUE(s.BinarySortDouble(a, c.descending));
        // The library sort can serve as reference here, since equal numbers look the same in
        // either order.
        std::vector<double> sorted = c.data;
        std::sort(sorted.begin(), sorted.end());
        if (c.descending) std::reverse(sorted.begin(), sorted.end());
        EXPECT_EQ(values(a), sorted);
    }
    // Other bounds and element types.
    vb::Array<int16_t> ints(5, 7);
    ints(5) = 30; ints(6) = -2; ints(7) = 4;
    vb::Array<int32_t> order;
    s.BinarySortOrderInteger(ints, false, order);
    // Order entries are indices of the source array, so both the bounds and the contents start
    // from 5.
    EXPECT_EQ(order.LBound(), 5);
    EXPECT_EQ(values(order), std::vector<int32_t>({6, 7, 5}));
    s.BinarySortInteger(ints, true);
    EXPECT_EQ(values(ints), std::vector<int16_t>({30, 4, -2}));
    vb::Array<float> fl(0, 2);
    fl(0) = 2.5f; fl(1) = -1; fl(2) = 0;
    s.BinarySortSingle(fl, false);
    EXPECT_EQ(values(fl), std::vector<float>({-1, 0, 2.5f}));
    vb::Array<int32_t> longs(1, 3);
    // Already in descending order, so the equal fives keep their places. The order array still has
    // the bounds 5..7 from above and must be replaced.
    longs(1) = 5; longs(2) = 5; longs(3) = 1;
    s.BinarySortOrderLong(longs, true, order);
    EXPECT_EQ(values(order), std::vector<int32_t>({1, 2, 3}));
    vb::Array<double> empty;
    // Caught by hand to check the error number; FAIL covers the case that nothing is raised.
    try {
        s.BinarySortDouble(empty, false);
        FAIL();
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number(), 9);
    }
}

TEST(RGBColor, ComponentsTextsAndRecords)
{
    CRGBColor c;
    EXPECT_EQ(c.Value(), 0);
    EXPECT_EQ(c.AsHexString(), "0");
    EXPECT_EQ(c.AsRGBString(), "0 0 0");
    c.setRedValue(255);
    EXPECT_EQ(c.Value(), 255);
    c.setBlueValue(255);
    // 255 + 65536 * 255: setting blue must leave the red set before untouched.
    EXPECT_EQ(c.Value(), 16711935);
    EXPECT_EQ(c.AsHexString(), "FF00FF");
    c.setRedValue(300);
    EXPECT_EQ(c.RedValue(), 255);
    // Prefix, closing sign, letter case, blanks and tabs must make no difference: each text reads
    // as C0FFFF, 12648447.
    for (const char* text : {"C0FFFF", "&HC0FFFF", "&HC0FFFF&", "&hc0ffff", " C0FFFF", "&H C0 FF\tFF"}) {
        c.FromHexString(text);
        EXPECT_EQ(c.Value(), 12648447) << text;
    }
    EXPECT_EQ(c.AsRGBString(), "255 255 192");
    // Reading stops at the x and keeps FF; text without any digit, below, gives 0.
    c.FromHexString("FFxyz");
    EXPECT_EQ(c.Value(), 255);
    c.FromHexString("zz");
    EXPECT_EQ(c.Value(), 0);
    c.FromHexString("FFFFFFFF"); // -1: system colour 0xFFFFFF, outside the table
    EXPECT_GE(c.Value(), 0);
    EXPECT_THROW(c.FromHexString("123456789"), vb::Error);

    c.FromRGBString("255 128 0");
    EXPECT_EQ(c.Value(), 33023);
    const TRGBTriple t = c.AsRGBTriple();
    EXPECT_EQ(t.Blue, 0);
    EXPECT_EQ(t.Green, 128);
    EXPECT_EQ(t.Red, 255);
    const TRGBQuad q = c.AsRGBQuad();
    EXPECT_EQ(q.Red, 255);
    EXPECT_EQ(q.Rsvd, 0);
    // The leading blank shifts the parts: red is empty, green reads 255 and blue reads "128 0" as
    // 1280, so 65280 + 83886080 = 83951360.
    c.FromRGBString(" 255 128 0");
    EXPECT_EQ(c.Value(), 83951360);
    // Without a blank no part can be cut out, not even red.
    c.FromRGBString("255,128,0");
    EXPECT_EQ(c.Value(), 0);
    // Green needs a second blank behind it to be cut out, so only red is read.
    c.FromRGBString("255 128");
    EXPECT_EQ(c.Value(), 255);
    c.FromRGBString("1.5 2.5 0");
    // Halves round to the even number: 1.5 and 2.5 both become 2.
    EXPECT_EQ(c.Value(), 2 + 256 * 2);

    // The sign bit makes the number negative and the low bits give the index, here 5, white in the
    // table.
    c.setValue(static_cast<int32_t>(0x80000005u));
    EXPECT_EQ(c.Value(), sysColor(5));
    EXPECT_EQ(c.Value(), rgb(255, 255, 255));
    c.setValue(static_cast<int32_t>(0x8000000Fu));
    EXPECT_EQ(c.Value(), rgb(240, 240, 240));
    EXPECT_EQ(c.NearestSolidColor(0), -1);
    EXPECT_EQ(c.NearestSolidColor(1234), c.Value());
}

TEST(VariantArrays, RoundTripAndConversions)
{
    vb::Array<double> d(0, 2);
    d(0) = 1.5; d(1) = 2.5; d(2) = -3;
    const QVariant v = toVariant(d);
    ASSERT_TRUE(toDoubleArray(v).has_value());
    EXPECT_EQ(values(*toDoubleArray(v)), values(d));
    // Rounding is half to even again, and the lower bound 0 of the source is kept.
    EXPECT_EQ(values(*toLongArray(v)), std::vector<int32_t>({2, 2, -3}));
    EXPECT_EQ(toLongArray(v)->LBound(), 0);
    const QVariant list = QVariantList{1, 2, 3};
    EXPECT_EQ(values(*toLongArray(list)), std::vector<int32_t>({1, 2, 3}));
    // A single number and an empty variant are not arrays of one or no elements; both give no
    // result.
    EXPECT_FALSE(toDoubleArray(QVariant(5)).has_value());
    EXPECT_FALSE(toStringArray(QVariant()).has_value());
}

} // namespace
