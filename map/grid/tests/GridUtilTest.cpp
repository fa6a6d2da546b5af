// Date arithmetic, the text-file test and the view test of a layer.
#include "GridTestSupport.h"

#include "map/grid/GridUtil.h"
#include "map/objects/Geometry.h"
#include "vb/DateTime.h"

using namespace ovngrid;

namespace {

// One row of the date table: the test copies start, adds seconds to it, and checks expected
// against both the changed record and the returned date.
struct DateCase {
    const char* name;
    TDateTimeParts start;
    double seconds;
    TDateTimeParts expected;
};

bool operator==(const TDateTimeParts& a, const TDateTimeParts& b)
{
    return a.Year == b.Year && a.Month == b.Month && a.Day == b.Day && a.Hour == b.Hour && a.Minute == b.Minute
           && a.Second == b.Second;
}

std::shared_ptr<CExtent> utilExtent(double xMin, double yMin, double xMax, double yMax)
{
    auto e = std::make_shared<CExtent>();
    e->setxMin(xMin);
    e->setyMin(yMin);
    e->setxMax(xMax);
    e->setyMax(yMax);
    return e;
}

using GridUtilFiles = gridtest::FolderTest;

} // namespace

TEST(GridUtil, AddSecondsToDateAccumulatesInThePartsRecord)
{
    const DateCase cases[] = {
        {"over midnight into a leap day", {2000, 2, 28, 23, 59, 30}, 45, {2000, 2, 29, 0, 0, 15}},
        {"a whole day into the next year", {2000, 12, 31, 0, 0, 0}, 86400, {2001, 1, 1, 0, 0, 0}},
        {"before the epoch", {1899, 12, 29, 0, 0, 0}, 21600, {1899, 12, 29, 6, 0, 0}},
        {"nothing", {2010, 6, 15, 0, 0, 0}, 0, {2010, 6, 15, 0, 0, 0}},
        {"backwards", {2000, 1, 1, 1, 0, 0}, -5400, {1999, 12, 31, 23, 30, 0}},
    };
    for (const DateCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The call writes its result back into its argument, so each row works on a copy of the
        // constant table entry.
        TDateTimeParts parts = c.start;
        const double d = AddSecondsToDate(parts, c.seconds);
        EXPECT_TRUE(parts == c.expected) << parts.Year << "-" << parts.Month << "-" << parts.Day << " " << parts.Hour
                                         << ":" << parts.Minute << ":" << parts.Second;
        // The returned date is decoded on its own, so a correct record with a wrong return value
        // still fails.
        EXPECT_EQ(vb::Year(d), c.expected.Year);
        EXPECT_EQ(vb::Hour(d), c.expected.Hour);
    }
    TDateTimeParts early{1899, 12, 29, 0, 0, 0};
    // Before day zero, 30 December 1899, the fraction counts away from zero: the 29th is -1 and
    // 6:00 is 21600 / 86400 = 0.25, which gives -1.25 and not -0.75.
    EXPECT_DOUBLE_EQ(AddSecondsToDate(early, 21600), -1.25);
    // The record accumulates: two steps of 1.5 hours from midnight.
    TDateTimeParts running{2000, 1, 1, 0, 0, 0};
    AddSecondsToDate(running, 5400);
    // Starts from the 1:30 left by the first call, so 2 x 5400 s = 3 hours = 0.125 day.
    const double second = AddSecondsToDate(running, 5400);
    EXPECT_EQ(running.Hour, 3);
    EXPECT_DOUBLE_EQ(second, vb::DateSerial(2000, 1, 1) + 0.125);
    // A part beyond 16 bits is an overflow.
    TDateTimeParts wide{2000, 1, 1, 0, 0, 40000};
    // 40000 exceeds 32767, so the call must raise error 6 and not carry the seconds into minutes
    // and hours.
    EXPECT_EQ(gridtest::errorOf([&] { AddSecondsToDate(wide, 1); }), 6);
}

TEST_F(GridUtilFiles, IsAsciiFileLooksForACarriageReturnNearTheStart)
{
    EXPECT_FALSE(IsAsciiFile(path("missing.inc"), 2048));
    gridtest::writeBytes(path("empty.inc"), {});
    EXPECT_FALSE(IsAsciiFile(path("empty.inc"), 2048));
    // With a limit of 0 the empty file passes, though it fails with 2048.
    EXPECT_TRUE(IsAsciiFile(path("empty.inc"), 0));
    gridtest::writeBytes(path("lf.inc"), "MAIN DIMENSIONS\nGRID\n");
    EXPECT_FALSE(IsAsciiFile(path("lf.inc"), 2048));
    QByteArray late(2048, 'x');
    late += "\r\n";
    gridtest::writeBytes(path("late.inc"), late);
    // The 2048 filler bytes push the carriage return to byte 2049, just past this limit but inside
    // 4096.
    EXPECT_FALSE(IsAsciiFile(path("late.inc"), 2048));
    EXPECT_TRUE(IsAsciiFile(path("late.inc"), 4096));
    gridtest::writeBytes(path("crlf.inc"), "INC1.0\r\n");
    EXPECT_TRUE(IsAsciiFile(path("crlf.inc"), 2048));
}

TEST(GridUtil, IsExtentInViewBoundsTheSizeRatio)
{
    // R compares lengths, not areas: 10 in a view of 100 is 0.1, where areas would give 0.01 and
    // fail the row from 0.05 to 0.2. A max of 0 sets no upper bound, as R = 1 passes with it. R
    // equal to a bound is refused, at max 0.1 as well as at min 0.
    struct Case {
        const char* name;
        TRectDouble extent, view;
        double min, max;
        bool expected;
    } const cases[] = {
        {"touching edges, R = 1", {0, 0, 10, 10}, {10, 10, 20, 20}, 0, 0, true},
        {"just outside", {0, 0, 10, 10}, {10.5, 0, 20, 10}, 0, 0, false},
        {"view without size", {0, 0, 10, 10}, {5, 5, 5, 5}, 0, 0, false},
        {"R = 0.1 below Min 0.5", {0, 0, 10, 10}, {0, 0, 100, 100}, 0.5, 0, false},
        {"R = 0.1 within 0.05 to 0.2", {0, 0, 10, 10}, {0, 0, 100, 100}, 0.05, 0.2, true},
        {"R at Max", {0, 0, 10, 10}, {0, 0, 100, 100}, 0, 0.1, false},
        {"a point with Min 0", {5, 5, 5, 5}, {0, 0, 10, 10}, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto extent = utilExtent(c.extent.xMin, c.extent.yMin, c.extent.xMax, c.extent.yMax);
        CZoomRange range;
        range.setMin(c.min);
        range.setMax(c.max);
        EXPECT_EQ(IsExtentInView(extent.get(), &range, c.view), c.expected);
    }
    CZoomRange range;
    // A null extent is simply not in view; it must not raise an error.
    EXPECT_FALSE(IsExtentInView(nullptr, &range, {0, 0, 1, 1}));
}
