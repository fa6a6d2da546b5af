// The nesting analysis and its report, on small ASCII grids whose extents
// and cell sizes GDAL confirms.
#include "WizardTestSupport.h"

#include "forms/Prompts.h"
#include "map/gridwizard/Nesting.h"
#include "map/objects/Geometry.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace ovngrwiz;
using wizardtest::fixture;
using wizardtest::gridOf;
using wizardtest::gridsOf;

namespace {

// Checks the text built by BuildSummary, the overlap test IntersectExtents, and the fixtures both
// rely on. The helpers put the expected report together from a block per domain, followed by its
// parent lines or one line saying there is none. Blocks run from the last grid of the collection
// back to the first, and a grid's parents from the nearest earlier grid backwards. Overlap is
// enough to make an earlier grid a parent, so the order in the collection decides which of two
// grids is the child.
const QString kReportCrLf = QStringLiteral("\r\n");

// The leading line break puts a blank line ahead of each block, also at the very start of the
// report, so the text for several domains is a plain concatenation.
QString reportDomain(const char* id) { return kReportCrLf + QStringLiteral("Domain: ") + QString::fromLatin1(id) + kReportCrLf; }
QString reportChild(const char* id) { return QStringLiteral("\tIs Child of domain: ") + QString::fromLatin1(id) + kReportCrLf; }
const QString kReportNoParent = QStringLiteral("\tNo parent domains\r\n");

TEST(NestingReport, TheReportsOfTheFixtureSets)
{
    forms::PromptRecorder prompts; // an unexpected-probe message would fail here
    const auto outer = gridOf(fixture("outer.asc"), QStringLiteral("outer"));
    const auto middle = gridOf(fixture("middle.asc"), QStringLiteral("middle"));
    const auto inner = gridOf(fixture("inner.asc"), QStringLiteral("inner"));
    const auto beside = gridOf(fixture("beside.asc"), QStringLiteral("beside"));
    const auto apart = gridOf(fixture("apart.asc"), QStringLiteral("apart"));
    struct ReportCase {
        const char* name;
        std::vector<std::shared_ptr<ovngrid::CD2Grid>> grids;
        QString report;
    };
    const ReportCase cases[] = {
        {"one grid", {middle}, reportDomain("middle") + kReportNoParent},
        {"three nested",
         {outer, middle, inner},
         reportDomain("inner") + reportChild("middle") + reportChild("outer") + reportDomain("middle") + reportChild("outer") + reportDomain("outer")
             + kReportNoParent},
        // Reversed: a grid is only ever the child of grids ahead of it.
        {"children first",
         {inner, middle, outer},
         reportDomain("outer") + reportChild("middle") + reportChild("inner") + reportDomain("middle") + reportChild("inner") + reportDomain("inner")
             + kReportNoParent},
        {"touching edges", {outer, beside}, reportDomain("beside") + reportChild("outer") + reportDomain("outer") + kReportNoParent},
        {"apart", {outer, apart}, reportDomain("apart") + kReportNoParent + reportDomain("outer") + kReportNoParent},
    };
    for (const ReportCase& c : cases) {
        // The same grid objects go into several collections, so a summary that altered an extent
        // would spoil the rows after it.
        const auto grids = gridsOf(c.grids);
        EXPECT_EQ(BuildSummary(grids.get()), c.report) << c.name;
    }
    // A null collection and an empty one give the same sentence, without the line breaks that
    // surround a domain block.
    EXPECT_EQ(BuildSummary(nullptr), QStringLiteral("Sorry, no valid grids found."));
    EXPECT_EQ(BuildSummary(std::make_shared<ovngrid::CD2Grids>().get()), QStringLiteral("Sorry, no valid grids found."));
    EXPECT_EQ(prompts.count(), 0u);
}

TEST(NestingReport, ADegenerateExtentOfTheEarlierGridIsNoParent)
{
    // Left alone, this pair reports beside as a child of outer (the "touching edges" row above),
    // so the changed extent accounts for the different result. The grids are made afresh because
    // the extent is altered in place.
    const auto outer = gridOf(fixture("outer.asc"), QStringLiteral("outer"));
    const auto beside = gridOf(fixture("beside.asc"), QStringLiteral("beside"));
    // The earlier grid's extent shrunk to its right edge: the later grid's
    // inset corners lie outside it and the extents no longer overlap.
    outer->FullExtent()->setxMin(100);
    const auto grids = gridsOf({outer, beside});
    EXPECT_EQ(BuildSummary(grids.get()), reportDomain("beside") + kReportNoParent + reportDomain("outer") + kReportNoParent);
}

TEST(NestingReport, IntersectExtentsTouchingCountsDegenerateDoesNot)
{
    // The corners go in as left, bottom, right, top with no check of their order, so a rectangle
    // without width or height can be built too.
    const auto rect = [](double x0, double y0, double x1, double y1) {
        auto e = std::make_shared<CExtent>();
        e->setxMin(x0);
        e->setyMin(y0);
        e->setxMax(x1);
        e->setyMax(y1);
        return e;
    };
    struct OverlapCase {
        std::shared_ptr<CExtent> a, b;
        bool overlap;
    };
    // A shared edge (x = 10) and a shared corner (10, 10) count as overlap; a gap of one unit does
    // not. A rectangle without width (x from 0 to 0) fails although it lies across the other, and
    // so does one without height (y from 3 to 3) inside the other.
    const OverlapCase cases[] = {
        {rect(0, 0, 10, 10), rect(5, 5, 20, 20), true},    {rect(0, 0, 10, 10), rect(10, 0, 20, 10), true},
        {rect(0, 0, 10, 10), rect(10, 10, 20, 20), true},  {rect(0, 0, 10, 10), rect(11, 0, 20, 10), false},
        {rect(0, 0, 10, 10), rect(0, -5, 10, -1), false},  {rect(0, 0, 0, 10), rect(-5, -5, 5, 5), false},
        {rect(0, 0, 10, 10), rect(2, 3, 4, 3), false},
    };
    for (const OverlapCase& c : cases) EXPECT_EQ(IntersectExtents(c.a.get(), c.b.get()), c.overlap);
    // The temporary rectangle lives until the end of the statement, so the raw pointer taken from
    // it stays valid during the call.
    EXPECT_FALSE(IntersectExtents(nullptr, rect(0, 0, 1, 1).get()));
    const auto result = rect(0, 0, 0, 0);
    // The common part is written to the last argument: x from max(0, 5) = 5 to min(10, 20) = 10, y
    // from max(0, -5) = 0 to min(10, 8) = 8.
    EXPECT_TRUE(IntersectExtents(rect(0, 0, 10, 10).get(), rect(5, -5, 20, 8).get(), true, result.get()));
    EXPECT_EQ(result->xMin(), 5);
    EXPECT_EQ(result->xMax(), 10);
    EXPECT_EQ(result->yMin(), 0);
    EXPECT_EQ(result->yMax(), 8);
}

TEST(NestingReport, GdalConfirmsTheFixturesExtentsAndCellSizes)
{
    if (!wizardtest::runTool(wizardtest::kWizardGdalInfo, {QStringLiteral("--version")}))
        GTEST_SKIP() << "gdalinfo not installed";
    for (const char* name : {"outer.asc", "middle.asc", "inner.asc", "beside.asc", "apart.asc", "wide.asc"}) {
        const auto out = wizardtest::runTool(wizardtest::kWizardGdalInfo, {QStringLiteral("-json"), fixture(name)});
        // Ends the test at the first fixture without output, because the optional is dereferenced
        // next.
        ASSERT_TRUE(out) << name;
        const QJsonObject info = QJsonDocument::fromJson(out->toUtf8()).object();
        // Items 0 and 3 are the x and y of the top left corner, item 1 is the cell width and item
        // 5 the step from row to row, negative when rows run from north to south.
        const QJsonArray gt = info.value(QStringLiteral("geoTransform")).toArray();
        const QJsonArray size = info.value(QStringLiteral("size")).toArray();
        const auto grid = gridOf(fixture(name), QStringLiteral("g"));
        const double cell = gt.at(1).toDouble();
        EXPECT_DOUBLE_EQ(grid->ColWidth(), cell) << name;
        EXPECT_DOUBLE_EQ(grid->RowWidth(), -gt.at(5).toDouble()) << name;
        EXPECT_DOUBLE_EQ(grid->FullExtent()->xMin(), gt.at(0).toDouble()) << name;
        EXPECT_DOUBLE_EQ(grid->FullExtent()->yMax(), gt.at(3).toDouble()) << name;
        EXPECT_DOUBLE_EQ(grid->FullExtent()->xMax(), gt.at(0).toDouble() + size.at(0).toInt() * cell) << name;
        // The row step is negative, so adding it once per row goes down from the top edge: a top
        // of 100 with 10 rows of -10 would give a bottom of 0.
        EXPECT_DOUBLE_EQ(grid->FullExtent()->yMin(), gt.at(3).toDouble() + size.at(1).toInt() * gt.at(5).toDouble())
            << name;
    }
}

} // namespace
