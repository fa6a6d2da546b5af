// Hill-shade and isoline settings: defaults, silent refusals, the shared
// storage of MidShadeIndex and AltitudeDefault, the automatic scale factor,
// and the map document's key groups written from one value grid and read
// into another.
#include "map/grid/ZData.h"
#include "map/gridrender/Isoline.h"
#include "map/gridrender/Lambert.h"
#include "map/gridrender/Shade.h"
#include "map/mapfile/MapFileText.h"
#include "map/mapfile/Shade.h"
#include "map/objects/DataValue.h"
#include "map/objects/FontLabelSymbol.h"
#include "map/objects/LineFillBorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace ovngrid;

// Pins each default of a fresh hill-shade object. Tests further down build on these values, for
// instance by setting something different to see it carried over.
TEST(ShadeSettings, ANewObjectHasTheDocumentedDefaults)
{
    const CShade s;
    EXPECT_EQ(s.Altitude(), 30);
    EXPECT_EQ(s.Azimuth(), 315);
    EXPECT_EQ(s.NrOfClasses(), 128);
    EXPECT_EQ(s.FirstShadeIndex(), 1);
    EXPECT_EQ(s.LastShadeIndex(), 128);
    // No index has been set yet, and the value read equals AltitudeDefault below, also 30; the
    // storage the two share is exercised in its own test.
    EXPECT_EQ(s.MidShadeIndex(), 30);
    EXPECT_EQ(s.MinIntensity(), 0.5);
    EXPECT_EQ(s.MidIntensity(), 1.0);
    EXPECT_EQ(s.MaxIntensity(), 1.5);
    EXPECT_EQ(s.ScaleFactor(), 0.001);
    EXPECT_EQ(s.ScaleMultiplier(), 1.0);
    EXPECT_FALSE(s.Enabled());
    EXPECT_TRUE(s.InUse());
    EXPECT_FALSE(s.ScaleAutomatic());
    EXPECT_FALSE(s.MidShadeIndexAutomatic());
    EXPECT_EQ(s.CombineOption(), shColorsOnly);
    EXPECT_EQ(s.Version(), 20);
    EXPECT_EQ(s.VersionLoaded(), 20);
    EXPECT_EQ(s.AltitudeDefault(), 30);
    EXPECT_EQ(s.AzimuthDefault(), 0);
    EXPECT_EQ(s.Parent(), nullptr);
}

// Each row of the table pairs a value at or inside a limit with one beyond it. The setter reports
// nothing, so a refusal shows only in the getter still returning the earlier value.
TEST(ShadeSettings, ValuesOutsideTheirRangeAreDroppedSilently)
{
    CShade s;
    struct Case {
        const char* what;
        // Taking and returning double lets integer and floating-point settings share one table;
        // the integer rows cast inside their lambdas.
        std::function<void(double)> set;
        std::function<double()> get;
        double kept, refused;
    };
    // The lambdas capture s by reference, so all rows work on the same object and a row starts
    // from what earlier rows left. NAN compares false with everything, so a range check has to be
    // phrased so that NAN fails it too.
    const Case cases[] = {
        {"Altitude", [&](double v) { s.setAltitude(int32_t(v)); }, [&] { return double(s.Altitude()); }, 90, 91},
        {"Altitude", [&](double v) { s.setAltitude(int32_t(v)); }, [&] { return double(s.Altitude()); }, 0, -1},
        {"Azimuth", [&](double v) { s.setAzimuth(int32_t(v)); }, [&] { return double(s.Azimuth()); }, 360, 361},
        {"NrOfClasses", [&](double v) { s.setNrOfClasses(int32_t(v)); }, [&] { return double(s.NrOfClasses()); }, 255,
         256},
        {"NrOfClasses", [&](double v) { s.setNrOfClasses(int32_t(v)); }, [&] { return double(s.NrOfClasses()); }, 1, 0},
        {"MinIntensity", [&](double v) { s.setMinIntensity(v); }, [&] { return s.MinIntensity(); }, 1, 1.0001},
        {"MinIntensity", [&](double v) { s.setMinIntensity(v); }, [&] { return s.MinIntensity(); }, 0, NAN},
        {"ScaleFactor", [&](double v) { s.setScaleFactor(v); }, [&] { return s.ScaleFactor(); }, 0, -0.5},
        {"ScaleMultiplier", [&](double v) { s.setScaleMultiplier(v); }, [&] { return s.ScaleMultiplier(); }, 2, -1},
    };
    for (const Case& c : cases) {
        // Storing the accepted value first gives a known state. For Altitude, 90 is stored, 91 is
        // then tried, and 90 must still be read.
        c.set(c.kept);
        EXPECT_EQ(c.get(), c.kept) << c.what;
        c.set(c.refused);
        EXPECT_EQ(c.get(), c.kept) << c.what << " " << c.refused;
    }
    // These two take negative values, and no order between them is enforced: the maximum of -3
    // ends up below the middle of -2.
    s.setMaxIntensity(-3);
    s.setMidIntensity(-2);
    EXPECT_EQ(s.MaxIntensity(), -3);
    EXPECT_EQ(s.MidIntensity(), -2);
}

// Zero and negative indices land in the default altitude with their sign removed, and the index
// then reads back from there. A positive index stands by itself.
TEST(ShadeSettings, TheMidShadeIndexSharesItsStorageWithTheDefaultAltitude)
{
    CShade s;
    // -45 is stored as 45, and both getters return it.
    s.setMidShadeIndex(-45);
    EXPECT_EQ(s.AltitudeDefault(), 45);
    EXPECT_EQ(s.MidShadeIndex(), 45);
    s.setMidShadeIndex(0);
    EXPECT_EQ(s.AltitudeDefault(), 0);
    EXPECT_EQ(s.MidShadeIndex(), 0);
    s.setMidShadeIndex(64);
    // With a positive index of 64 in place, changing the default altitude must not alter the
    // index.
    s.setAltitudeDefault(12);
    EXPECT_EQ(s.MidShadeIndex(), 64);
    // INT32_MIN has no positive counterpart in 32 bits, so negating it would overflow. The default
    // altitude must keep the 12 set above.
    s.setMidShadeIndex(INT32_MIN);
    EXPECT_EQ(s.AltitudeDefault(), 12);
}

// Checks the defaults of a new isoline object, including that it already owns a line and a font,
// and that a step range below 1 reads back as 1.
TEST(IsolineSettings, DefaultsAndTheStepRangeRule)
{
    CIsoline i;
    // ASSERT rather than EXPECT, because the lines below dereference the pointer and a null one
    // has to end the test here.
    ASSERT_NE(i.Line(), nullptr);
    ASSERT_NE(i.Font(), nullptr);
    EXPECT_EQ(i.Line()->Color(), 0);
    EXPECT_EQ(i.Line()->Width(), 1);
    EXPECT_EQ(i.Line()->Style(), mplLSSolid);
    EXPECT_EQ(i.LabelDistance(), 0.25);
    EXPECT_EQ(i.LabelDistanceStart(), 0);
    EXPECT_TRUE(i.LabelVisible());
    EXPECT_FALSE(i.LabelUseRangeColor());
    EXPECT_FALSE(i.LineUseRangeColor());
    EXPECT_FALSE(i.LineUseRangeWidth());
    EXPECT_EQ(i.LineMaxRangeWidth(), 10);
    EXPECT_FALSE(i.Enabled());
    EXPECT_FALSE(i.LabelAllLines());
    EXPECT_TRUE(i.AllowIsolines());
    for (int32_t v : {0, -3}) {
        i.setStepRange(v);
        EXPECT_EQ(i.StepRange(), 1) << v;
    }
    i.setStepRange(4);
    EXPECT_EQ(i.StepRange(), 4);
    // Line and Font keep the object they are given.
    auto line = std::make_shared<CLine>();
    i.setLine(line);
    EXPECT_EQ(i.Line(), line);
}

namespace {

// Builds a grid with 1-based columns and rows, matching the window bounds the tests pass. The
// values run row by row, so the list must hold cols * rows entries.
ovninfo::AreaData shadeGrid(int cols, int rows, const std::vector<double>& values)
{
    ovninfo::AreaArray<double> a;
    a.firstCol = a.firstRow = 1;
    a.lastCol = cols;
    a.lastRow = rows;
    a.cells = values;
    return a;
}

// Gives a no-data range with both bounds included; equal bounds stand for a single value.
CDataValue noDataOf(double lo, double hi)
{
    CDataValue v;
    v.setMin(lo);
    v.setMax(hi);
    return v;
}

} // namespace

// Only the centre of a 3 x 3 grid has neighbours on all sides, so it alone yields differences: one
// across its columns and one across its rows. The corner values play no part.
TEST(AutoScaleFactor, AThreeByThreeWindowGivesAtMostTwoDifferences)
{
    // Column difference 6 - 4 = 2, row difference 8 - 2 = 6.
    const auto grid = shadeGrid(3, 3, {0, 2, 0, 4, 5, 6, 0, 8, 0});
    double f = -1;
    // The window is given as first and last column, then first and last row. The factor comes back
    // through f, and the result tells whether there is one.
    ASSERT_TRUE(GetAutoScaleFactor(grid, 1, 3, 1, 3, noDataOf(-9999, -9999), f));
    // Cumulative histogram: 1 in classes 0..98, 2 in class 99; least-squares
    // slope over 100 classes, per unit of the spread 4.
    double sxx = 0, sxy = 0;
    // Subtracting 49.5, the mean of 0..99, centres the class numbers. The constant part of the
    // counts then cancels, leaving sxy = 49.5 from the extra count in class 99, against sxx =
    // 83325.
    for (int i = 0; i < 100; ++i) {
        sxx += (i - 49.5) * (i - 49.5);
        sxy += (i - 49.5) * (i < 99 ? 1 : 2);
    }
    // Dividing by 2, the number of differences, turns counts into fractions; 100 / 4 turns classes
    // into height units. The result is about 0.00743.
    EXPECT_DOUBLE_EQ(f, sxy / (sxx * 2) * 100 / 4);

    // No-data given as a range excludes its bounds too.
    double g = -1;
    // The -1000 left of the centre equals the upper no-data bound, so the column difference drops
    // out and only 8 - 2 = 6 remains, too few for a slope.
    const auto holes = shadeGrid(3, 3, {0, 2, 0, -1000, 5, 6, 0, 8, 0});
    EXPECT_FALSE(GetAutoScaleFactor(holes, 1, 3, 1, 3, noDataOf(-9999, -1000), g)) << "one difference left";
    // All four neighbours are valid here, but the centre itself is no data, which is enough to
    // discard both differences.
    const auto centre = shadeGrid(3, 3, {0, 2, 0, 4, -5000, 6, 0, 8, 0});
    EXPECT_FALSE(GetAutoScaleFactor(centre, 1, 3, 1, 3, noDataOf(-9999, -1000), g)) << "a no-data cell adds nothing";
    // Failure leaves the output argument as it was, so a caller keeps its earlier factor.
    EXPECT_EQ(g, -1);
}

TEST(AutoScaleFactor, DegenerateWindowsGiveNoFactor)
{
    const CDataValue nd = noDataOf(-9999, -9999);
    double f = -1;
    // One row or one column: no inner cell.
    EXPECT_FALSE(GetAutoScaleFactor(shadeGrid(3, 3, std::vector<double>(9, 1)), 1, 3, 2, 2, nd, f));
    // A window one column wide has no cell with a neighbour on both sides inside it, although the
    // array around it is large enough.
    EXPECT_FALSE(GetAutoScaleFactor(shadeGrid(3, 3, std::vector<double>(9, 1)), 2, 2, 1, 3, nd, f));
    // Every difference the same (a flat window, a constant slope).
    EXPECT_FALSE(GetAutoScaleFactor(shadeGrid(3, 3, std::vector<double>(9, 7)), 1, 3, 1, 3, nd, f));
    // On this plane both differences are 2 (3 - 1 each way), so the spread to divide by is 0.
    EXPECT_FALSE(GetAutoScaleFactor(shadeGrid(3, 3, {0, 1, 2, 1, 2, 3, 2, 3, 4}), 1, 3, 1, 3, nd, f));
    // Too small an array, a window beyond it, fewer than two classes.
    EXPECT_FALSE(GetAutoScaleFactor(shadeGrid(2, 2, {1, 2, 3, 4}), 1, 2, 1, 2, nd, f));
    EXPECT_FALSE(GetAutoScaleFactor(shadeGrid(3, 3, {0, 2, 0, 4, 5, 6, 0, 8, 0}), 1, 4, 1, 3, nd, f));
    // The last argument replaces the default number of histogram classes; a line cannot be fitted
    // through a single class.
    EXPECT_FALSE(GetAutoScaleFactor(shadeGrid(3, 3, {0, 2, 0, 4, 5, 6, 0, 8, 0}), 1, 3, 1, 3, nd, f, 1));
    // None of the refusals above may have written to f.
    EXPECT_EQ(f, -1);
    // Evenly spread differences: close to 1 / spread.
    std::vector<double> ramp;
    // The squares modulo 97 make the column differences vary widely, while the row term adds a
    // nearly constant difference of about 0.002.
    for (int r = 0; r < 60; ++r)
        for (int c = 0; c < 60; ++c) ramp.push_back(double((c * c) % 97) + r * 0.001);
    ASSERT_TRUE(GetAutoScaleFactor(shadeGrid(60, 60, ramp), 1, 60, 1, 60, nd, f));
    EXPECT_GT(f, 0);
    EXPECT_FALSE(FitCumulativeSlope({1, 2, 3}, 2, 2, 0, 1, f));
}

// Round trip through the map document's text: settings go into one value grid through its two
// interfaces, are written, read into a fresh grid, and the two are compared getter by getter.
TEST(ShadeSettings, TheDocumentKeyGroupsCarryOneValueGridsSettingsToAnother)
{
    CZData from;
    IDataShade2& s = from;
    // Most values differ from a new object's defaults, such as altitude 45 against 30, so a key
    // lost on the way shows up as a mismatch.
    s.setEnabled(true);
    s.setAltitude(45);
    s.setAzimuth(200);
    s.setCombineOption(shShadeAndDevice);
    s.setOptionColorDarkening(2);
    s.setOptionShading(1);
    s.setFirstShadeIndex(3);
    s.setLastShadeIndex(100);
    // A negative index takes the shared-storage path, so this also checks that the document
    // carries that form across.
    s.setMidShadeIndex(-40);
    s.setMidShadeIndexAutomatic(true);
    s.setMinIntensity(0.25);
    s.setMaxIntensity(2.5);
    s.setNrOfClasses(64);
    s.setScaleAutomatic(true);
    s.setScaleFactor(0.5);
    s.setScaleMultiplier(3);
    s.setVersionLoaded(20);
    IDataIsoline& i = from;
    i.setEnabled(true);
    i.setStepRange(3);
    i.setLineUseRangeColor(true);
    i.setLineMaxRangeWidth(6);
    i.setLabelDistance(0.5);
    i.setLabelAllLines(true);
    from.Isoline()->Line()->setColor(0x0000FF);
    from.Isoline()->Line()->setWidth(2);
    from.Isoline()->Font()->setName(QStringLiteral("Liberation Serif"));
    from.Isoline()->Font()->setBold(true);

    mapfile::MapFileWriter w;
    // The key groups belong under a layer section, so the header is written first and the reader
    // is placed on the same header before reading.
    w.line(QStringLiteral("[Layer 1:Thematic:ZData]"));
    WriteShade(w, s);
    WriteIsoline(w, i);
    mapfile::MapFileReader r(w.bytes());
    r.FindLine(QStringLiteral("[Layer 1:Thematic:ZData]"));
    CZData to;
    ReadShade(r, to);
    ReadIsoline(r, to);

    // The comparison is with the source object rather than with literals, so a setting that a
    // setter changes, like the index of -40, is compared in its stored form.
    const CShade& a = *from.Shade();
    const CShade& b = *to.Shade();
    EXPECT_EQ(b.Enabled(), a.Enabled());
    EXPECT_EQ(b.Altitude(), a.Altitude());
    EXPECT_EQ(b.Azimuth(), a.Azimuth());
    EXPECT_EQ(b.CombineOption(), a.CombineOption());
    EXPECT_EQ(b.OptionColorDarkening(), a.OptionColorDarkening());
    EXPECT_EQ(b.OptionShading(), a.OptionShading());
    EXPECT_EQ(b.FirstShadeIndex(), a.FirstShadeIndex());
    EXPECT_EQ(b.LastShadeIndex(), a.LastShadeIndex());
    EXPECT_EQ(b.MidShadeIndex(), a.MidShadeIndex());
    EXPECT_EQ(b.MidShadeIndexAutomatic(), a.MidShadeIndexAutomatic());
    // Exact comparison works because 0.25, 2.5 and the other fractions used here are exact in
    // binary and short in decimal, so text loses nothing.
    EXPECT_EQ(b.MinIntensity(), a.MinIntensity());
    EXPECT_EQ(b.MaxIntensity(), a.MaxIntensity());
    EXPECT_EQ(b.NrOfClasses(), a.NrOfClasses());
    EXPECT_EQ(b.ScaleAutomatic(), a.ScaleAutomatic());
    EXPECT_EQ(b.ScaleFactor(), a.ScaleFactor());
    EXPECT_EQ(b.ScaleMultiplier(), a.ScaleMultiplier());
    EXPECT_EQ(b.VersionLoaded(), a.VersionLoaded());
    const CIsoline& x = *from.Isoline();
    const CIsoline& y = *to.Isoline();
    EXPECT_EQ(y.Enabled(), x.Enabled());
    EXPECT_EQ(y.StepRange(), x.StepRange());
    EXPECT_EQ(y.LineUseRangeColor(), x.LineUseRangeColor());
    EXPECT_EQ(y.LineMaxRangeWidth(), x.LineMaxRangeWidth());
    EXPECT_EQ(y.LabelDistance(), x.LabelDistance());
    EXPECT_EQ(y.LabelAllLines(), x.LabelAllLines());
    // The line and font are separate objects owned by the isoline settings, so their own
    // properties are compared rather than the pointers.
    EXPECT_EQ(y.Line()->Color(), x.Line()->Color());
    EXPECT_EQ(y.Line()->Width(), x.Line()->Width());
    EXPECT_EQ(y.Font()->Name(), x.Font()->Name());
    EXPECT_EQ(y.Font()->Bold(), x.Font()->Bold());
}
