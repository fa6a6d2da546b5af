// Drawing own vector files into images: the sample files of both
// generations, the point conversion rules, symbols, labels and damaged
// files; where a line is labelled.
#include "map/document/Labels.h"
#include "map/document/MapLib.h"
#include "map/vector/VectorDraw.h"
#include "map/vector/VectorGeometry.h"
#include "map/vector/VectorLabels.h"
#include "vb/Error.h"

#include "cmake/testmain/TestPictures.h"
#include "map/document/tests/Canvas.h"
#include "map/vector/tests/VectorFixturePath.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <cmath>

using namespace ovnMap;

namespace {

QByteArray bytesOf(const char* name)
{
    QFile f(fixture(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

// A 100 x 100 pixel frame on the world 0..100: one world unit per pixel.
TDevice deviceOn(const Canvas& c, TRectDouble zoom = {0, 0, 100, 100})
{
    TDevice d;
    d.Aspect = 1;
    d.hDC = c.dc;
    d.Frame = {0, 0, 99, 99};
    d.ViewPort = d.Frame;
    d.ZoomExtent = zoom;
    return d;
}

TLayerStyle sampleStyle()
{
    TLayerStyle s;
    s.Line.Color = 0x800000;
    s.Line.Width = -1;
    s.Fill.Color = 0xC0FFC0;
    s.Symbol.Style = mplSTCircle;
    s.Symbol.Size = -6;
    s.Label.Font.Name = "Arial";
    s.Label.Font.Size = 8;
    s.Label.Font.Transparent = true;
    return s;
}

uint32_t rgb(const Canvas& c, int x, int y) { return c.image.pixel(x, y) & 0xFFFFFF; }
constexpr uint32_t kWhite = 0xFFFFFF, kFill = 0xC0FFC0, kLine = 0x000080; // as QRgb (RRGGBB)

bool draw(Canvas& c, const QByteArray& bytes, TLayerStyle style, bool labels = false, TDevice* dev = nullptr)
{
    MplFile file(bytes);
    TMPLHeader h;
    EXPECT_TRUE(ParseMPLHeader(bytes, h));
    TDevice d = dev ? *dev : deviceOn(c);
    return DrawMPLOpenFile(d, file, style, h, labels);
}

TEST(VectorDrawTest, BothGenerationsDrawTheSameFigures)
{
    for (const char* name : {"sample3.mpl", "sample4.mpl"}) {
        Canvas c(100, 100);
        clearPendingError();
        EXPECT_FALSE(draw(c, bytesOf(name), sampleStyle())) << name;
        EXPECT_FALSE(pendingError()) << name;
        testsupport::keepPicture(c.image, QStringLiteral("vector-") + QFileInfo(QString::fromLatin1(name)).baseName());
        EXPECT_EQ(rgb(c, 25, 75), kFill) << name;  // inside the square polygon (world 25, 25)
        EXPECT_EQ(rgb(c, 55, 70), kFill) << name;  // in the ring
        EXPECT_EQ(rgb(c, 70, 70), kWhite) << name; // in the ring's hole
        EXPECT_EQ(rgb(c, 50, 30), kLine) << name;  // on the line at world y 70
        EXPECT_EQ(rgb(c, 19, 19), kFill) << name;  // inside the circle of the point (world 20, 80)
        EXPECT_EQ(rgb(c, 3, 3), kWhite) << name;
    }
}

TEST(VectorDrawTest, AVectorThatOnlyTouchesTheViewIsDrawn)
{
    // The view starts where the square polygon ends (world x 40).
    Canvas c(100, 100);
    TDevice d = deviceOn(c, {40, 0, 140, 100});
    draw(c, bytesOf("sample4.mpl"), sampleStyle(), false, &d);
    EXPECT_EQ(rgb(c, 0, 75), kLine);
}

TEST(VectorDrawTest, GridPointsToPixels)
{
    TDevice d;
    d.Window = {0, 0, 100, 100};
    d.ViewPort = {10, 20, 109, 119};
    struct Case {
        std::vector<POINTAPI> in;
        std::vector<int32_t> sections;
        std::vector<POINTAPI> out;
        std::vector<int32_t> sectionsOut;
    } cases[] = {
        {{{0, 100}, {50, 50}}, {2}, {{10, 20}, {60, 70}}, {2}},
        // The last two points fall on one pixel: the third is dropped.
        {{{0, 0}, {10, 0}, {10, 0}}, {3}, {{10, 120}, {20, 120}}, {2}},
        // Two equal first points are both kept.
        {{{5, 5}, {5, 5}, {8, 5}}, {3}, {{15, 115}, {15, 115}, {18, 115}}, {3}},
        // Far outside the 16-bit device range: clamped.
        {{{-100000000, 0}, {100000000, 0}}, {2}, {{-32766, 120}, {32766, 120}}, {2}},
        // Repeated points are dropped per section.
        {{{0, 0}, {1, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 0}}, {3, 3}, {{10, 120}, {11, 120}, {12, 120}, {13, 120}}, {2, 2}},
    };
    for (auto& c : cases) {
        std::vector<POINTAPI> out;
        ConvertGridPoints(d, 1.0, 1.0, c.sections, c.in, out);
        ASSERT_EQ(out.size(), c.out.size());
        for (size_t k = 0; k < out.size(); ++k) {
            EXPECT_EQ(out[k].X, c.out[k].X) << k;
            EXPECT_EQ(out[k].Y, c.out[k].Y) << k;
        }
        EXPECT_EQ(c.sections, c.sectionsOut);
    }
}

TEST(VectorDrawTest, PointSymbols)
{
    struct Case {
        int32_t style;
        double size;
        int inked; // pixels not white around the point
    } cases[] = {
        {mplSTCircle, -1, 1},  // one pixel in the line colour
        {mplSTSquare, -1, 1},
        {mplSTInvisible, -6, 0},
        {mplSTSquare, -6, 25},
    };
    for (const auto& k : cases) {
        Canvas c(100, 100);
        TLayerStyle s = sampleStyle();
        s.Symbol.Style = mplSymbolStyle(k.style);
        s.Symbol.Size = k.size;
        s.Fill.Color = 0x000000FF;
        QByteArray bytes = bytesOf("sample4.mpl");
        draw(c, bytes, s);
        int inked = 0;
        for (int y = 10; y < 30; ++y)
            for (int x = 10; x < 30; ++x) inked += c.inked(x, y) ? 1 : 0;
        if (k.inked <= 1) {
            EXPECT_EQ(inked, k.inked) << k.style << " " << k.size;
        } else {
            EXPECT_GT(inked, 9) << k.style;
        }
        if (k.inked == 1) {
            EXPECT_EQ(rgb(c, 19, 19), kLine); // world (20, 80) lands on pixel 19 by rounding down
        }
    }
}

// A symbol of pixels keeps its screen size on a page: at three times a
// screen's resolution the square of -6 covers about nine times the pixels.
TEST(VectorDrawTest, PixelSymbolsKeepTheirScreenSizeOnAPage)
{
    int inked[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        Canvas c(100, 100);
        gdi::DeleteDC(c.dc);
        c.dc = gdi::CreateImageDC(c.image, 96 * (1 + 2 * i), 96 * (1 + 2 * i));
        TLayerStyle s = sampleStyle();
        s.Symbol.Style = mplSTSquare;
        s.Fill.Color = 0x000000FF;
        draw(c, bytesOf("sample4.mpl"), s);
        for (int y = 8; y < 32; ++y)
            for (int x = 8; x < 32; ++x) inked[i] += c.inked(x, y) ? 1 : 0;
    }
    ASSERT_GT(inked[0], 9);
    EXPECT_NEAR(double(inked[1]) / inked[0], 9, 3) << inked[0] << " and " << inked[1] << " pixels";
}

TEST(VectorDrawTest, DirectionAnglesAndOverlap)
{
    struct Case {
        double x2, y2, angle;
    } cases[] = {{1, 0, 0}, {0, 1, 270}, {-1, 0, 180}, {1, 1, 315}, {0, -1, 90}, {1, -1, 45}, {-1, 1, 225}};
    for (const auto& c : cases) EXPECT_NEAR(DirectionAngle(0, 0, c.x2, c.y2), c.angle, 1e-9) << c.x2 << "," << c.y2;
    EXPECT_TRUE(RectsOverlapLong({0, 0, 10, 10}, {10, 10, 20, 20}));
    EXPECT_FALSE(RectsOverlapLong({0, 0, 10, 10}, {11, 0, 20, 20}));
    struct Angle {
        double in, out;
    } angles[] = {{180, 0}, {270, 270}, {90, 90}, {91, -89}, {269, 89}, {315, 315}};
    for (const auto& a : angles) EXPECT_DOUBLE_EQ(NormaliseLabelAngle(a.in), a.out) << a.in;
}

TEST(VectorDrawTest, LabelPassDrawsNamesAndIds)
{
    for (auto style : {mplLBNameCenter, mplLBIDabove}) {
        Canvas c(200, 200);
        TDevice d = deviceOn(c);
        d.Frame = {0, 0, 199, 199};
        ClearLabelEdges();
        TLayerStyle s = sampleStyle();
        s.Label.Style = style;
        s.Label.Font.Size = 10;
        EXPECT_FALSE(draw(c, bytesOf("sample4.mpl"), s, true, &d));
        testsupport::keepPicture(c.image, style == mplLBIDabove ? QStringLiteral("vector-labels-ids-above")
                                                                : QStringLiteral("vector-labels-names-centred"));
        // Labels were placed: the polygons, the line and (IDs only) the point.
        EXPECT_GE(LabelEdgeCount(), (style == mplLBIDabove ? 4 : 3) * 4) << style;
        int inked = 0;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x) inked += c.inked(x, y) ? 1 : 0;
        EXPECT_GT(inked, 50) << style;
    }
    // No label style: no label pass.
    Canvas c(100, 100);
    EXPECT_FALSE(draw(c, bytesOf("sample4.mpl"), sampleStyle(), true));
    EXPECT_FALSE(c.inked(25, 75));
}

// Damaged files: the older generation passes over the damaged vector and
// leaves the error pending, the newer one stops with the error; neither
// reads beyond the file (the sanitizer build checks that).
TEST(VectorDrawTest, DamagedFilesAreRefusedWithoutReadingPastTheirEnd)
{
    auto put32 = [](QByteArray& b, int at, int32_t v) {
        for (int k = 0; k < 4; ++k) b[at + k] = char((uint32_t(v) >> (8 * k)) & 0xFF);
    };
    auto put16 = [](QByteArray& b, int at, int16_t v) {
        b[at] = char(v & 0xFF);
        b[at + 1] = char((uint16_t(v) >> 8) & 0xFF);
    };
    struct Case {
        const char* what;
        const char* file;
        std::function<void(QByteArray&)> damage;
        bool labels;
    };
    // Index entry 1 lies at 110 (older) or 178 (newer).
    const std::vector<Case> cases = {
        {"cut after the header", "sample3.mpl", [](QByteArray& b) { b.truncate(120); }, false},
        {"cut after the header", "sample4.mpl", [](QByteArray& b) { b.truncate(200); }, false},
        {"cut in the coordinates", "sample3.mpl", [](QByteArray& b) { b.truncate(b.size() - 3); }, false},
        {"cut in the coordinates", "sample4.mpl", [](QByteArray& b) { b.truncate(b.size() - 3); }, false},
        {"count beyond the file", "sample3.mpl", [&](QByteArray& b) { put16(b, 30, -1); }, false},
        {"count beyond the file", "sample4.mpl", [&](QByteArray& b) { put32(b, 54, 100000000); }, false},
        {"negative count", "sample4.mpl", [&](QByteArray& b) { put32(b, 54, -5); }, false},
        {"negative points", "sample3.mpl", [&](QByteArray& b) { put16(b, 110 + 10, -200); }, false},
        {"negative points", "sample4.mpl", [&](QByteArray& b) { put32(b, 178 + 20, -200); }, false},
        {"points above MaxPoints", "sample4.mpl", [&](QByteArray& b) { put32(b, 178 + 20, 2000000000); }, false},
        {"data offset beyond the file", "sample3.mpl", [&](QByteArray& b) { put32(b, 110 + 12, 1 << 30); }, false},
        {"negative data offset", "sample4.mpl", [&](QByteArray& b) { put32(b, 178 + 24, -64); }, false},
        {"index offset beyond the file", "sample4.mpl", [&](QByteArray& b) { put32(b, 150, 1 << 30); }, false},
        {"section counts disagree", "sample4.mpl", [&](QByteArray& b) { put32(b, 178 + 32 + 20, 9); }, false},
        {"name pointer beyond the file", "sample4.mpl", [&](QByteArray& b) { put32(b, 162, 1 << 30); }, true},
        {"name pointer beyond the file", "sample3.mpl", [&](QByteArray& b) { put32(b, 94, -8); }, true},
    };
    for (const auto& k : cases) {
        QByteArray bytes = bytesOf(k.file);
        k.damage(bytes);
        Canvas c(100, 100);
        TLayerStyle s = sampleStyle();
        if (k.labels) s.Label.Style = mplLBNameCenter;
        clearPendingError();
        const bool older = QByteArray(k.file) == "sample3.mpl";
        MplFile file(bytes);
        TMPLHeader h;
        ASSERT_TRUE(ParseMPLHeader(bytes, h)) << k.what;
        TDevice d = deviceOn(c);
        if (older) {
            EXPECT_TRUE(DrawMPL3(d, file, s, h, k.labels)) << k.what;
            ASSERT_TRUE(pendingError()) << k.what;
            const int n = pendingError()->number();
            EXPECT_TRUE(n == vb::err::InputPastEndOfFile || n == vb::err::SubscriptOutOfRange) << k.what << " " << n;
        } else {
            try {
                DrawMVL4(d, file, s, h, k.labels);
                ADD_FAILURE() << k.what << ": no error";
            } catch (const vb::Error& e) {
                EXPECT_TRUE(e.number() == vb::err::InputPastEndOfFile || e.number() == vb::err::SubscriptOutOfRange)
                    << k.what << " " << e.number();
            }
        }
    }
    clearPendingError();
}

} // namespace

// Where a line gets its labels: along its long segments, spaced by twice a
// label's length, only where both ends are in view; a short line at its
// middle when it runs straight enough; a long line of short segments on its
// straight stretches. Grid units are pixels here (aspect 1, scale 1), so a
// placed label's box in the label table gives its anchor and its angle.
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
