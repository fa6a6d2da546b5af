/*
 * Tests CDataProperties in memory: how range, step, class count and limits pull on each other, how
 * values are turned into class numbers, what Reclassify rebuilds, and how colours are interpolated
 * and objects cloned. Many tests carry one object through a series of setters, so a step depends
 * on the state the earlier ones left, and reordering them changes the expected numbers. Arrays
 * travel as a vb::Array inside a QVariant; the tests pass limits from index 0 and colours and
 * labels from index 1. Failures are compared by error number through errorOf.
 */
#include "map/objects/DataProperties.h"

#include "map/classify/VariantArrays.h"
#include "map/contracts/Enums.h"
#include "vb/Error.h"
#include "vb/Locale.h"
#include "map/objects/tests/ValueTestSupport.h"
#include "vb/tests/QtPrint.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The bounds follow from the list: arr<int32_t>(1, {1, 2}) runs from 1 to 2.
template <class T>
vb::Array<T> arr(int lower, std::initializer_list<T> list)
{
    vb::Array<T> a(lower, lower + static_cast<int>(list.size()) - 1);
    int i = lower;
    for (const T& v : list) a(i++) = v;
    return a;
}

// Drops the bounds, so a comparison through this helper says nothing about the lower bound. A
// variant holding another type gives a default array instead of an error.
template <class T>
std::vector<T> values(const QVariant& v)
{
    const auto a = v.value<vb::Array<T>>();
    return std::vector<T>(a.begin(), a.end());
}

// 0 means that no vb::Error was raised; other exceptions pass through and fail the test. The
// numbers used here are those of Visual Basic: 6 overflow, 9 subscript out of range, 11 division
// by zero, 13 type mismatch, 91 object variable not set.
int32_t errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const vb::Error& e) {
        return e.number();
    }
    return 0;
}

TEST(DataProperties, NewObject)
{
    CDataProperties dp;
    EXPECT_EQ(dp.NrOfClasses(), 0);
    EXPECT_EQ(dp.MinValue(), 0);
    EXPECT_EQ(dp.MaxValue(), 0);
    EXPECT_EQ(dp.StepValue(), 0);
    EXPECT_EQ(dp.Version(), "3.00");
    // No data is switched on from the start, from -999.999 to -999. Later tests rely on this when
    // they use -999.5 without any setup.
    EXPECT_TRUE(dp.NoDataValue()->Enabled());
    EXPECT_TRUE(dp.NoDataValue()->Transparent());
    EXPECT_EQ(dp.NoDataValue()->Min(), -999.999);
    EXPECT_EQ(dp.NoDataValue()->Max(), -999);
    EXPECT_EQ(dp.NoDataValue()->Color(), rgb(255, 255, 0));
    EXPECT_FALSE(dp.MissingValue()->Enabled());
    EXPECT_EQ(dp.MissingValue()->Color(), rgb(255, 255, 192));
    EXPECT_FALSE(dp.ZeroValue()->InLegend());
    EXPECT_EQ(dp.RangeSizeLast(), 40);
    // Before any image has been made these are the negative codes that GetDataClassIndex returns.
    EXPECT_EQ(dp.NoDataValueIndex(), -1);
    EXPECT_EQ(dp.MissingValueIndex(), -3);
    // Elements of arrays that do not exist yet.
    EXPECT_EQ(errorOf([&] { dp.Color(1); }), 9);
    EXPECT_EQ(errorOf([&] { dp.LimitFixed(1); }), 9);
    // A variant without an array is kept; using it fails.
    dp.setLimits(QVariant(5));
    EXPECT_EQ(dp.Limits(), QVariant(5));
    EXPECT_EQ(errorOf([&] { dp.Limit(0); }), 13);
}

TEST(DataProperties, RangeStepCountAndLimitCoupling)
{
    CDataProperties dp;
    dp.setNrOfClasses(4);
    dp.setMinValue(0);
    dp.setMaxValue(100);
    EXPECT_EQ(dp.StepValue(), 25);
    // Assigning the whole array leaves the range alone. It takes a setLimit, even one that writes
    // the value already there, to bring the range in line.
    dp.setLimits(QVariant::fromValue(arr<double>(0, {0, 1})));
    dp.setLimit(1, 1); // the range follows the limits: 0 to 1
    EXPECT_EQ(dp.MaxValue(), 1);
    dp.setMaxValue(100);
    // A new step moves the maximum: 0 + 4 * 7 = 28. That makes the next 28 an unchanged value, and
    // a step of 10 then gives 40.
    dp.setStepValue(7);
    dp.setMaxValue(28); // unchanged value: the step stays
    EXPECT_EQ(dp.StepValue(), 7);
    dp.setStepValue(10);
    EXPECT_EQ(dp.MaxValue(), 40);

    dp.setMaxValue(100);
    // 100 / 5 = 20.
    dp.setNrOfClasses(5); // equal interval: the step follows
    EXPECT_EQ(dp.StepValue(), 20);
    EXPECT_EQ(dp.MaxValue(), 100);

    dp.setClassificationType(mplCfEqualStep);
    dp.setStepValue(10);
    // Here the step holds and the range gives way: 0 + 6 * 10 = 60.
    dp.setNrOfClasses(6); // other methods: the maximum follows
    EXPECT_EQ(dp.MaxValue(), 60);

    dp.setColorFixed(2, true);
    dp.setNrOfClasses(0); // stored, nothing else
    EXPECT_EQ(dp.NrOfClasses(), 0);
    EXPECT_EQ(dp.MaxValue(), 60);
    EXPECT_TRUE(dp.ColorFixed(2));
    // The flags survived the count of 0 and are now resized to 1..3, so class 2 is still fixed and
    // asking for class 4 is out of range.
    dp.setNrOfClasses(3); // fixed flags kept where they fit
    EXPECT_TRUE(dp.ColorFixed(2));
    EXPECT_EQ(errorOf([&] { dp.ColorFixed(4); }), 9);

    dp.setLimits(QVariant::fromValue(arr<double>(0, {0, 10, 20, 30})));
    // The limits are now 0, 10, 50, 30. The maximum is the largest of them, not the last, and the
    // step becomes 50 / 3.
    dp.setLimit(2, 50);
    EXPECT_EQ(dp.MinValue(), 0);
    EXPECT_EQ(dp.MaxValue(), 50);
    EXPECT_DOUBLE_EQ(dp.StepValue(), 50.0 / 3);
    dp.setLimit(9, 1000); // outside: nothing, no error
    EXPECT_EQ(dp.MaxValue(), 50);
    EXPECT_EQ(dp.Limit(2), 50);
    // The contract takes a QVariant, so a number given as text is converted before it is stored.
    static_cast<IDataProperties&>(dp).setLimit(3, QVariant("70"));
    EXPECT_EQ(dp.MaxValue(), 70);

    // The setters' arithmetic overflows with error 6 instead of storing an
    // infinite step; the value set is kept.
    CDataProperties wide;
    // The distance from -1e308 to 1e308 is 2e308, beyond the largest double of about 1.8e308. It
    // already fails with no classes set, and again when a count is given.
    wide.setMinValue(-1e308);
    EXPECT_EQ(errorOf([&] { wide.setMaxValue(1e308); }), 6);
    EXPECT_EQ(wide.MaxValue(), 1e308);
    EXPECT_TRUE(std::isfinite(wide.StepValue()));
    EXPECT_EQ(errorOf([&] { wide.setNrOfClasses(2); }), 6);
    // A limit let ignores the error and keeps the new range.
    wide.setLimits(QVariant::fromValue(arr<double>(0, {0, 1, 2})));
    wide.setLimit(0, -1e308);
    wide.setLimit(2, 1e308);
    EXPECT_EQ(wide.MinValue(), -1e308);
    EXPECT_EQ(wide.MaxValue(), 1e308);
}

TEST(DataProperties, ClassOfOneValue)
{
    CDataProperties dp;
    dp.setNrOfClasses(4);
    // Four classes of 25. Reclassify is not called, so the class has to come from range and step,
    // not from stored limits.
    dp.setMaxValue(100);
    // A value on a limit belongs to the class below it, so 25 is class 1 and 25.0001 class 2.
    // Flipped, classes count down from the maximum and the limit belongs to the class above it: 25
    // lies in 25 to 50, which is class 3. Values outside the range go to the nearest end class,
    // and special values keep their code either way.
    struct Case { double v; int32_t plain, flipped; };
    const Case cases[] = {{25, 1, 3}, {25.0001, 2, 3}, {100, 4, 1}, {150, 4, 1}, {-20, 1, 4},
                          {75, 3, 1}, {74.9, 3, 2},    {0, 1, 4},   {-999.5, -1, -1}};
    for (const auto& c : cases) {
        dp.setClassificationFlipped(false);
        EXPECT_EQ(dp.GetDataClassIndex(c.v), c.plain) << c.v;
        dp.setClassificationFlipped(true);
        EXPECT_EQ(dp.GetDataClassIndex(c.v), c.flipped) << c.v << " flipped";
    }
    // Special values: no data wins over missing, both over zero.
    dp.MissingValue()->setEnabled(true);
    // The same range as no data, so -999.5 matches both and shows which one is asked first.
    dp.MissingValue()->setMin(-999.999);
    dp.MissingValue()->setMax(-999);
    EXPECT_EQ(dp.GetDataClassIndex(-999.5), -1);
    dp.NoDataValue()->setEnabled(false);
    EXPECT_EQ(dp.GetDataClassIndex(-999.5), -3);
    // Enabling is enough, as the zero range is 0.0001 to 0.0001 by default. The value would
    // otherwise be class 1.
    dp.ZeroValue()->setEnabled(true);
    EXPECT_EQ(dp.GetDataClassIndex(0.0001), -2);

    // Step 0 with a value to compute: division by zero.
    CDataProperties zero;
    // Minimum, maximum and step are all 0. A value of 0 gets class 1 without the step being
    // needed, while 5 would have to be divided by it.
    zero.setNrOfClasses(2);
    EXPECT_EQ(zero.GetDataClassIndex(0), 1);
    EXPECT_EQ(errorOf([&] { zero.GetDataClassIndex(5); }), 11);
}

TEST(DataProperties, ClassOfOneValueByUserLimits)
{
    CDataProperties dp;
    dp.setClassificationType(mplCfUserDefined);
    dp.setNrOfClasses(3);
    dp.setLimits(QVariant::fromValue(arr<double>(0, {0, 10, 50, 100})));
    // Rewrites the value already there so that minimum and maximum follow the new limits;
    // setLimits alone does not do that.
    dp.setLimit(0, 0);
    // Class k lies between limit k - 1 and limit k and includes limit k: 10 is still class 1, 10.5
    // and 50 are class 2. The same holds for the descending limits below, where 50 is class 1 and
    // 10 is class 2.
    for (auto [v, k] : std::vector<std::pair<double, int>>{{10, 1}, {10.5, 2}, {50, 2}, {200, 3}, {-5, 1}, {99, 3}})
        EXPECT_EQ(dp.GetDataClassIndex(v), k) << v;
    dp.setLimits(QVariant::fromValue(arr<double>(0, {100, 50, 10, 0})));
    dp.setLimit(0, 100);
    for (auto [v, k] : std::vector<std::pair<double, int>>{{50, 1}, {30, 2}, {5, 3}, {200, 1}, {10, 2}})
        EXPECT_EQ(dp.GetDataClassIndex(v), k) << v << " descending";
    // The first label names the limit where class 1 ends, later ones the limit where their class
    // begins, so both show 50. A class that does not exist has an empty label.
    EXPECT_EQ(dp.GetDefaultLabel(1), " >= 50");
    EXPECT_EQ(dp.GetDefaultLabel(2), " < 50");
    EXPECT_EQ(dp.GetDefaultLabel(7), "");
}

TEST(DataProperties, ByteImageAndTimeBlocks)
{
    CDataProperties dp;
    dp.setNrOfClasses(6);
    dp.setMaxValue(60);
    // Row 1: 5, 15, nodata, zero, missing; row 2: 60, 59, 0, -5, 100.
    dp.MissingValue()->setEnabled(true);
    dp.MissingValue()->setMin(-2);
    dp.MissingValue()->setMax(-1);
    dp.ZeroValue()->setEnabled(true);
    dp.ZeroValue()->setMin(0.5);
    dp.ZeroValue()->setMax(0.5);
    const double grid[2][5] = {{5, 15, -999.5, 0.5, -1.5}, {60, 59, 0, -5, 100}};
    // The image asks for columns 3 to 7 and rows 10 to 11, and the reader receives those numbers,
    // not offsets from 0.
    auto reader = [&](int32_t r, int32_t c) { return grid[r - 10][c - 3]; };
    // Old content must be replaced, not appended to.
    QByteArray bytes("old");
    // The final true pads each row to a multiple of 4 bytes: 5 columns take 8, so two rows take
    // 16.
    ASSERT_TRUE(dp.GetDataClassIndexForImageWithByteArray(reader, bytes, 3, 7, 10, 11, true));
    ASSERT_EQ(bytes.size(), 16);
    EXPECT_EQ(bytes, QByteArray("\x01\x02\x07\x08\x09\x00\x00\x00\x06\x06\x01\x01\x06\x00\x00\x00", 16));
    // A byte cannot hold -1 to -3, so an image uses the numbers after the last class: 6 + 1, 6 + 2
    // and 6 + 3. The index properties report the codes of the latest run.
    EXPECT_EQ(dp.NoDataValueIndex(), 7);
    EXPECT_EQ(dp.ZeroValueIndex(), 8);
    EXPECT_EQ(dp.MissingValueIndex(), 9);

    vb::Array<int32_t> classes;
    auto series = [&](int32_t t, int32_t l) { return grid[t][l]; };
    // The result is a 32-bit array, so the negative codes are used again and the index properties
    // go back to them.
    ASSERT_TRUE(dp.GetDataClassIndexForArrayWithTimeBlocks(series, classes, 0, 4, 0));
    EXPECT_EQ(std::vector<int32_t>(classes.begin(), classes.end()), std::vector<int32_t>({1, 2, -1, -2, -3}));
    EXPECT_EQ(dp.NoDataValueIndex(), -1);
    // An error raised while reading turns into a False result and does not reach the caller.
    auto failing = [&](int32_t, int32_t) -> double { vb::raise(9); };
    EXPECT_FALSE(dp.GetDataClassIndexForArrayWithTimeBlocks(failing, classes, 0, 4, 0));

    // Step 0: every cell is class 1 and no codes.
    CDataProperties flat;
    flat.setNrOfClasses(6);
    // Even -999.5 becomes class 1 here, although no data is enabled. Without padding the five
    // columns stay five bytes.
    ASSERT_TRUE(flat.GetDataClassIndexForImageWithByteArray(reader, bytes, 3, 7, 10, 10, false));
    EXPECT_EQ(bytes, QByteArray(5, '\x01'));
    EXPECT_EQ(flat.NoDataValueIndex(), 0);
    EXPECT_EQ(flat.MissingValueIndex(), 0);

    // More classes than a byte holds: codes dropped, direct classes capped.
    CDataProperties many;
    many.setNrOfClasses(300);
    many.setMaxValue(300);
    // 299.5 belongs to class 300, which is stored as 255.
    ASSERT_TRUE(many.GetDataClassIndexForImageWithByteArray([](int32_t, int32_t) { return 299.5; }, bytes, 1, 1, 1, 1));
    EXPECT_EQ(uint8_t(bytes[0]), 255);
    EXPECT_EQ(many.NoDataValueIndex(), 0);
}

TEST(DataProperties, ReclassifyAutomaticUserDefinedAndRamp)
{
    vb::LocaleScope c(QLocale::c());
    CDataProperties dp;
    dp.setClassificationType(mplCfEqualIntervalAutomatic);
    dp.setNrOfClasses(5);
    dp.setMinValue(3);
    dp.setMaxValue(97);
    // The plain step would be 94 / 5 = 18.8. The automatic method picks 20 and widens 3..97 to
    // 0..100, then writes the new range and step back.
    dp.Reclassify();
    EXPECT_EQ(values<double>(dp.Limits()), std::vector<double>({0, 20, 40, 60, 80, 100}));
    EXPECT_EQ(values<QString>(dp.Labels()), std::vector<QString>({" <= 20", " > 20", " > 40", " > 60", " > 80"}));
    EXPECT_EQ(dp.MinValue(), 0);
    EXPECT_EQ(dp.MaxValue(), 100);
    EXPECT_EQ(dp.StepValue(), 20);

    CDataProperties user;
    user.setClassificationType(mplCfUserDefined);
    user.setNrOfClasses(4);
    user.setStepValue(5);
    // Three limits and two labels for four classes. What the user gave is kept; the missing limits
    // go on by the step of 5 and the missing labels get their default.
    user.setLimits(QVariant::fromValue(arr<double>(0, {0, 5, 10})));
    user.setLabels(QVariant::fromValue(arr<QString>(1, {"low", "mid"})));
    user.Reclassify();
    EXPECT_EQ(values<double>(user.Limits()), std::vector<double>({0, 5, 10, 15, 20}));
    EXPECT_EQ(values<QString>(user.Labels()), std::vector<QString>({"low", "mid", " > 10", " > 15"}));
    EXPECT_EQ(user.MaxValue(), 20);

    // User-defined without any limits of the user's: the classes continue
    // by the step from 0, with default labels, instead of all collapsing.
    CDataProperties bare;
    bare.setClassificationType(mplCfUserDefined);
    bare.setNrOfClasses(3);
    bare.setStepValue(5);
    bare.Reclassify();
    EXPECT_EQ(values<double>(bare.Limits()), std::vector<double>({0, 5, 10, 15}));
    EXPECT_EQ(values<QString>(bare.Labels()), std::vector<QString>({" <= 5", " > 5", " > 10"}));
    EXPECT_EQ(bare.MaxValue(), 15);
    EXPECT_EQ(bare.StepValue(), 5);

    CDataProperties ramp;
    ramp.setNrOfClasses(3);
    ramp.setMaxValue(3);
    ramp.Reclassify();
    const auto colors = ramp.Colors().value<vb::Array<int32_t>>();
    // The ramp's array starts at 0, so classes 1 to 3 are the last three of the four colours.
    EXPECT_EQ(colors.LBound(), 0);
    EXPECT_EQ(std::vector<int32_t>(colors.begin(), colors.end()),
              std::vector<int32_t>({rgb(255, 0, 0), rgb(254, 225, 225), rgb(255, 0, 0), rgb(99, 0, 0)}));

    // The user's own colours, extended with the last one and flipped.
    ramp.setColorScheme(mplCRUserDefined);
    ramp.setColors(QVariant::fromValue(arr<int32_t>(1, {1, 2})));
    ramp.setColorSchemeFlipped(true);
    ramp.Reclassify();
    // The colours 1, 2 are extended to 1, 2, 2 and then reversed. The flag is cleared because the
    // stored colours are now in flipped order; left on, the next Reclassify would turn them back.
    EXPECT_EQ(values<int32_t>(ramp.Colors()), std::vector<int32_t>({2, 2, 1}));
    EXPECT_FALSE(ramp.ColorSchemeFlipped());

    // A flipped classification reverses the limits.
    CDataProperties flipped;
    flipped.setNrOfClasses(2);
    flipped.setMaxValue(10);
    flipped.setClassificationFlipped(true);
    flipped.Reclassify();
    EXPECT_EQ(values<double>(flipped.Limits()), std::vector<double>({10, 5, 0}));
    EXPECT_EQ(values<QString>(flipped.Labels()), std::vector<QString>({" >= 5", " < 5"}));
    // Unlike the colour flag, this one stays set after the limits have been reversed.
    EXPECT_TRUE(flipped.ClassificationFlipped());
}

TEST(DataProperties, InterpolateColors)
{
    CDataProperties dp;
    dp.setNrOfClasses(5);
    // Only the ends count. Each channel rises by 255 / 4 = 63.75 per class, giving 64, 128 and 191
    // after rounding; the 7s in between are overwritten.
    dp.setColors(QVariant::fromValue(arr<int32_t>(1, {0, 7, 7, 7, rgb(255, 255, 255)})));
    dp.setColorFixed(1, true);
    dp.setColorFixed(5, true);
    EXPECT_TRUE(dp.InterpolateColors());
    EXPECT_EQ(values<int32_t>(dp.Colors()),
              std::vector<int32_t>({0, rgb(64, 64, 64), rgb(128, 128, 128), rgb(191, 191, 191), rgb(255, 255, 255)}));
    EXPECT_EQ(dp.ColorScheme(), mplCRUserDefined);

    dp.setColorFixed(5, false);
    dp.setColorScheme(3);
    EXPECT_FALSE(dp.InterpolateColors()); // one fixed class changes nothing
    EXPECT_EQ(dp.ColorScheme(), 3);

    dp.setColorFixed(1, false);
    // 255 is pure red, as red is the lowest byte, so the other channels stay 0 and the results are
    // plain numbers.
    dp.setColors(QVariant::fromValue(arr<int32_t>(1, {0, 9, 9, 9, 255})));
    EXPECT_TRUE(dp.InterpolateColors()); // none fixed: first to last
    EXPECT_EQ(values<int32_t>(dp.Colors()), std::vector<int32_t>({0, 64, 128, 191, 255}));

    CDataProperties noFlags;
    noFlags.setColors(QVariant::fromValue(arr<int32_t>(1, {1})));
    static_cast<IDataProperties&>(noFlags).setNrOfClasses(1);
    // A single class has nothing to interpolate, which still counts as success.
    EXPECT_TRUE(noFlags.InterpolateColors());
}

TEST(DataProperties, ContractSharesSpecialValuesAndCloneIsDeep)
{
    auto dp = std::make_shared<CDataProperties>();
    std::shared_ptr<IDataProperties> contract = dp;
    // The contract must hand out the very object the class holds, or changes made through one side
    // would be lost on the other. The cast puts both pointers on the same interface before they
    // are compared.
    EXPECT_EQ(contract->MissingValue().get(), static_cast<IDataValue*>(dp->MissingValue().get()));
    EXPECT_TRUE(com::supports(*dp, com::guid("{0E416F84-BA3E-11D4-9362-00600895A623}")));
    EXPECT_TRUE(com::supports(*dp, IDataProperties::IID_v0));

    dp->setNrOfClasses(2);
    dp->setLimits(QVariant::fromValue(arr<double>(0, {0, 1, 2})));
    auto copy = dp->Clone();
    ASSERT_TRUE(copy);
    // The copy needs special values of its own; the changes below to its limits and its missing
    // value must not show in dp.
    EXPECT_NE(copy->MissingValue(), dp->MissingValue());
    copy->setLimit(1, 5);
    copy->MissingValue()->setMin(1);
    EXPECT_EQ(dp->Limit(1), 1);
    EXPECT_EQ(dp->MissingValue()->Min(), -999.999);
    EXPECT_TRUE(contract->Clone());

    auto other = std::make_shared<CDataValue>();
    // The object is stored by reference, not copied, hence the comparison of pointers. A null
    // pointer is refused with error 91.
    contract->setZeroValue(other);
    EXPECT_EQ(dp->ZeroValue(), other);
    EXPECT_EQ(errorOf([&] { contract->setZeroValue(nullptr); }), 91);
}

} // namespace
