// Where a line gets its labels: along its long segments, spaced by twice a
// label's length, only where both ends are in view; a short line at its
// middle when it runs straight enough; a long line of short segments on its
// straight stretches. Grid units are pixels here (aspect 1, scale 1), so a
// placed label's box in the label table gives its anchor and its angle.
#include "map/document/Labels.h"
#include "map/vector/VectorGeometry.h"
#include "map/vector/VectorLabels.h"

#include "map/document/tests/Canvas.h"

#include <gtest/gtest.h>

#include <cmath>

namespace line_labels_test {

using namespace ovnMap;

struct Placed {
    double x = 0, y = 0, angle = 0;
};

class LineLabels : public ::testing::Test {
protected:
    void SetUp() override
    {
        device.Aspect = 1;
        device.hDC = canvas.dc;
        device.Frame = {0, 0, 1199, 1199};
        device.ViewPort = device.Frame;
        device.Window = {0, 0, 1000, 1000};
        style.Label.Style = mplLBNameAbove;
        style.Label.Font.Name = QStringLiteral("Liberation Sans");
        style.Label.Font.Size = 8;
        style.Label.Font.Transparent = true;
        // The label pass selects the label font before it measures.
        font = gdi::CreateFont(-11, 0, 0, 0, gdi::FW_NORMAL, 0, 0, 0, gdi::DEFAULT_CHARSET, 0, 0, 0, 0,
                               QStringLiteral("Liberation Sans"));
        previous = gdi::SelectObject(canvas.dc, font);
        gdi::SIZE extent{};
        gdi::GetTextExtentPoint(canvas.dc, kText, &extent);
        L = extent.cx * 1.2;
        H = extent.cy;
        ASSERT_GT(L, 10);
        ClearLabelEdges();
    }
    void TearDown() override
    {
        gdi::SelectObject(canvas.dc, previous);
        gdi::DeleteObject(font);
    }

    // Labels the line and answers the labels placed: each box's anchor (the
    // middle of its base line) and its angle in degrees (0 to 360).
    std::vector<Placed> label(const std::vector<POINTAPI>& points)
    {
        ClearLabelEdges();
        DrawMPLLineLabels(device, style, 1, 1, points, kText, false);
        std::vector<Placed> out;
        for (int32_t i = 4; i <= LabelEdgeCount(); i += 4) {
            // The fourth edge of a box runs from the base line's right end
            // back to its left end.
            const LabelEdge& e = LabelEdgeAt(i);
            double a = std::atan2((e.y2 - e.y1) / 2, (e.x1 - e.x2) / 2) * 180 / M_PI;
            if (a < -0.5) a += 360;
            out.push_back({(e.x1 + e.x2) / 2, (e.y1 + e.y2) / 2, a});
        }
        return out;
    }
    // A point at a distance along x in label lengths.
    POINTAPI along(double lengths, int32_t y = 500) const { return {int32_t(std::lround(100 + lengths * L)), y}; }

    static inline const QString kText = QStringLiteral("Waal");
    Canvas canvas{1200, 1200};
    TDevice device;
    TLayerStyle style;
    int32_t font = 0, previous = 0;
    double L = 0, H = 0;
};

TEST_F(LineLabels, ALineShorterThanItsLabelGetsNone)
{
    EXPECT_TRUE(label({along(0), along(0.9)}).empty());
    EXPECT_TRUE(label({along(0), along(0.5), along(0.95)}).empty());
}

TEST_F(LineLabels, ALongSegmentIsLabelledAtItsMiddleAlongItsDirection)
{
    const std::vector<Placed> placed = label({along(0), along(1.5)});
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_NEAR(placed[0].x, (along(0).X + along(1.5).X) / 2.0, 1);
    EXPECT_NEAR(placed[0].y, 500, 1);
    EXPECT_NEAR(placed[0].angle, 0, 1);
}

// After a label, each following long segment lowers the spacing (2 L) by
// its length; the next long segment once it is used up is labelled again.
TEST_F(LineLabels, LongSegmentsAreLabelledOnceTwiceTheLabelLengthHasPassed)
{
    std::vector<POINTAPI> line;
    for (int k = 0; k <= 5; ++k) line.push_back(along(1.5 * k));
    const std::vector<Placed> placed = label(line);
    // Segment 1 is labelled; 2 leaves 0.5 L, 3 brings it to -L; 4 is
    // labelled; 5 leaves 0.5 L.
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_NEAR(placed[0].x, (along(0).X + along(1.5).X) / 2.0, 1);
    EXPECT_NEAR(placed[1].x, (along(4.5).X + along(6).X) / 2.0, 1);
    // Short segments in between leave the spacing alone: segment 2 is
    // labelled right after the first when half lengths lie between.
    const std::vector<Placed> spaced = label({along(0), along(1.5), along(2.4), along(3.3), along(4.2), along(5.7)});
    ASSERT_EQ(spaced.size(), 1u) << "0.9 L segments do not lower the spacing";
}

TEST_F(LineLabels, ALongSegmentWithAnEndOutOfViewIsPassedButCountsForTheSpacing)
{
    std::vector<POINTAPI> line{{-50, 500}};
    for (int k = 1; k <= 4; ++k) line.push_back(along(1.5 * k));
    // Segment 1 starts outside the window: no label, the spacing is 2 L;
    // segments 2 and 3 use it up, segment 4 is labelled.
    const std::vector<Placed> placed = label(line);
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_NEAR(placed[0].x, (along(4.5).X + along(6).X) / 2.0, 1);
    // An end on the window's edge is not inside either.
    device.Window.xMin = line[3].X;
    EXPECT_TRUE(label(line).empty());
}

TEST_F(LineLabels, TextNeverReadsUpsideDown)
{
    const struct {
        const char* what;
        POINTAPI from, to;
        double angle;
    } cases[] = {
        {"east to west", {700, 500}, {400, 500}, 0},
        {"north (up the grid)", {500, 300}, {500, 700}, 270},
        {"south", {500, 700}, {500, 300}, 90},
        {"south-west (135)", {700, 700}, {400, 400}, 315},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<Placed> placed = label({c.from, c.to});
        ASSERT_EQ(placed.size(), 1u);
        EXPECT_NEAR(placed[0].angle, c.angle, 1);
    }
}

// No segment longer than a label and a line under 5 L: one label at the
// middle point, when the segment there and the chord from end to end
// differ by less than the angle whose tangent is H / L.
TEST_F(LineLabels, AShortLineOfShortSegmentsIsLabelledAtItsMiddleWhenStraightEnough)
{
    // 2.7 L long (under 3 L): the two directions averaged. (A large label
    // font gives a wide box, from which the angle reads to a fraction of a
    // degree.)
    style.Label.Font.Size = 36;
    const double tilt = std::atan(H / L) * 180 / M_PI;
    const int32_t rise = int32_t(std::lround(0.9 * L * std::tan(0.3 * tilt * M_PI / 180)));
    const std::vector<Placed> bent = label({along(0), along(0.9), {along(1.8).X, 500 + rise}, along(2.7, 500 + rise)});
    ASSERT_EQ(bent.size(), 1u);
    // The middle lies on the rising middle segment; the chord rises less.
    const double a1 = DirectionAngle(along(0.9).X, 500, along(1.8).X, 500 + rise);
    const double a2 = DirectionAngle(along(0).X, 500, along(2.7).X, 500 + rise);
    ASSERT_GT(std::fabs(a1 - a2), 1.5);
    EXPECT_NEAR(bent[0].angle, NormaliseLabelAngle((a1 + a2) / 2), 0.5);
    EXPECT_NEAR(bent[0].x, (along(0).X + along(2.7).X) / 2.0, 2);

    // 4 L long (3 L or more): the middle segment's own direction.
    const std::vector<Placed> longer = label({along(0), along(0.8), along(1.6), along(2.4), along(3.2), along(4)});
    ASSERT_EQ(longer.size(), 1u);
    EXPECT_NEAR(longer[0].angle, 0, 1);

    // A sharp bend at the middle: no label.
    const int32_t up = 500 + int32_t(0.9 * L);
    EXPECT_TRUE(label({along(0), along(0.9), {along(1.2).X, up}, {along(2.1).X, up}}).empty());
}

// From 5 L on, a line of short segments is labelled on straight stretches
// of at least L whose inner points lie within H / 2 of their chord, once the
// spacing allows; a stretch walked without a label lowers the spacing by
// half its length.
TEST_F(LineLabels, ALongLineOfShortSegmentsIsLabelledOnItsStraightStretches)
{
    std::vector<POINTAPI> straight;
    for (int k = 0; k <= 24; ++k) straight.push_back(along(0.5 * k));
    const std::vector<Placed> placed = label(straight);
    // Stretches of about two half-L segments; after each label the
    // stretches that follow take L / 2 each off the spacing of 2 L.
    ASSERT_GE(placed.size(), 2u);
    for (size_t i = 1; i < placed.size(); ++i)
        EXPECT_GE(placed[i].x - placed[i - 1].x, 2 * L) << "labels at least the spacing apart";
    for (const Placed& p : placed) EXPECT_NEAR(p.angle, 0, 1);

    // A zigzag whose points lie H off the chord is never straight enough.
    std::vector<POINTAPI> zigzag;
    for (int k = 0; k <= 24; ++k) zigzag.push_back(along(0.5 * k, 500 + (k % 2 ? int32_t(H) : 0)));
    EXPECT_TRUE(label(zigzag).empty());
}

} // namespace line_labels_test
