/*
 * Exercises the drawing calls by drawing on small images, reading the pixels back and comparing
 * them with coverage worked out by hand. Canvas supplies a white image with a DC bound to it, and
 * Tools lends a pen and a brush to a DC for one scope. Expected pixels are given in device
 * coordinates and as 0x00BBGGRR colours, so Canvas converts what it reads before a comparison.
 * Many cases lean on the state of a new DC: black pen, opaque background, copy raster operation,
 * no clipping. Order matters throughout: objects are deselected before they are deleted, and a DC
 * goes before the image it draws on.
 */
#include "gdi/BufferDC.h"
#include "gdi/CallCounter.h"
#include "gdi/Gdi.h"

#include <QPdfWriter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

using namespace gdi;

namespace {

// These are COLORREF values with red in the low byte. qRgb and QImage::pixel keep red in the high
// byte, so the two kinds must not be compared without a conversion.
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kBlack = 0;
constexpr COLORREF kRed = 0x0000FF;

// A white image with a DC on it, released at the end of the test.
struct Canvas {
    // The DC keeps a reference to this member, so the image must stay in place and keep its pixel
    // buffer while the DC lives. It is created as RGB32, the format the DC needs, so no conversion
    // takes place.
    QImage image;
    HDC dc = 0;
    explicit Canvas(int w = 40, int h = 30) : image(w, h, QImage::Format_RGB32)
    {
        // A new QImage has undefined contents; without this fill the checks for untouched white
        // pixels would mean nothing.
        image.fill(Qt::white);
        dc = CreateImageDC(image);
    }
    // A destructor's body runs before the members are destroyed, so the DC is gone before its
    // image is.
    ~Canvas() { DeleteDC(dc); }
    COLORREF at(int x, int y) const { return fromQColor(QColor::fromRgb(image.pixel(x, y))) ; }
    // The bounding box of every pixel that is not white.
    QRect inked() const
    {
        // Starts as a null rectangle, and uniting a null rectangle with another gives the other,
        // so the first inked pixel becomes the box. An all-white image returns the null rectangle,
        // for which isEmpty() holds. The mask drops the alpha byte.
        QRect r;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) r |= QRect(x, y, 1, 1);
        return r;
    }
};

// Selects a pen and a brush for the duration of one drawing.
struct Tools {
    // Takes over the pen and the brush: whatever is passed in is deleted at the end of the scope.
    // Stock objects may be passed as well, since DeleteObject leaves them alone.
    HDC dc;
    HGDIOBJ pen, brush, oldPen, oldBrush;
    Tools(HDC d, HGDIOBJ p, HGDIOBJ b) : dc(d), pen(p), brush(b)
    {
        oldPen = SelectObject(dc, pen);
        oldBrush = SelectObject(dc, brush);
    }
    ~Tools()
    {
        // The old objects go back first because DeleteObject refuses an object that is still
        // selected; in the other order the pen and the brush would stay alive.
        SelectObject(dc, oldPen);
        SelectObject(dc, oldBrush);
        DeleteObject(pen);
        DeleteObject(brush);
    }
};

} // namespace

TEST(Gdi, ColoursStayBGRAtTheInterface)
{
    // Red lands in the low byte: 1 | 2 << 8 | 3 << 16 = 0x030201.
    EXPECT_EQ(RGB(1, 2, 3), 0x030201);
    EXPECT_EQ(toQColor(0x0000FF), QColor(255, 0, 0));
    EXPECT_EQ(fromQColor(QColor(0, 0, 255)), 0xFF0000);
}

TEST(Gdi, MulDivRoundsHalfAwayFromZero)
{
    EXPECT_EQ(MulDiv(8, 96, 72), 11); // 10.67, a font of 8 points at 96 dpi
    // Exact halves show the rounding rule: 1.5 goes to 2 and -1.5 to -2, so a plain "add a half
    // and round down" would fail on the negative one.
    EXPECT_EQ(MulDiv(3, 1, 2), 2);
    EXPECT_EQ(MulDiv(-3, 1, 2), -2);
    EXPECT_EQ(MulDiv(1, 1, 0), -1);
    // The product is about 8.6 billion and does not fit the 32-bit result, which is reported by
    // the same -1 as a division by zero.
    EXPECT_EQ(MulDiv(INT32_MAX, 4, 1), -1);
}

// Which pixels each figure covers, with the old rules: a line leaves out its
// last pixel, a rectangle its right and bottom edge, and without a pen its
// fill is one pixel smaller still.
TEST(Gdi, PixelCoverage)
{
    // One figure with the pixels that pin down its extent. The points are device pixels, chosen in
    // pairs on either side of an edge where an off-by-one would show.
    struct Case {
        const char* name;
        std::function<void(HDC)> draw;
        std::vector<std::pair<QPoint, COLORREF>> expect;
    };
    const std::vector<Case> cases{
        {"line leaves out its end pixel",
         [](HDC dc) {
             MoveToEx(dc, 2, 5);
             LineTo(dc, 8, 5);
         },
         {{{2, 5}, kBlack}, {{7, 5}, kBlack}, {{8, 5}, kWhite}, {{1, 5}, kWhite}}},
        {"polyline draws its joints once and leaves out the last point",
         [](HDC dc) {
             // The corner (6,2) is left out as the end of the first segment and drawn as the start
             // of the second, so only (6,6), where no further segment starts, stays white.
             const POINT pts[] = {{2, 2}, {6, 2}, {6, 6}};
             Polyline(dc, pts, 3);
         },
         {{{6, 2}, kBlack}, {{6, 5}, kBlack}, {{6, 6}, kWhite}}},
        {"rectangle with a pen covers left..right-1",
         [](HDC dc) {
             // The frame takes columns 2 to 9 and rows 2 to 7, which leaves columns 3 to 8 and
             // rows 3 to 6 for the brush.
             Tools t(dc, CreatePen(PS_SOLID, 1, kBlack), CreateSolidBrush(kRed));
             Rectangle(dc, 2, 2, 10, 8);
         },
         {{{2, 2}, kBlack}, {{9, 7}, kBlack}, {{10, 7}, kWhite}, {{9, 8}, kWhite}, {{5, 5}, kRed}}},
        {"rectangle without a pen fills one pixel less",
         [](HDC dc) {
             // With no pen the fill stops one pixel earlier than the frame would: columns 2 to 8
             // and rows 2 to 6.
             Tools t(dc, CreatePen(PS_NULL, 1, kBlack), CreateSolidBrush(kRed));
             Rectangle(dc, 2, 2, 10, 8);
         },
         {{{2, 2}, kRed}, {{8, 6}, kRed}, {{9, 6}, kWhite}, {{8, 7}, kWhite}}},
        {"polygon with a hole in alternate mode leaves the hole",
         [](HDC dc) {
             // Alternate filling counts crossings: a ray from (12,12) crosses both rings, an even
             // number, so the point is outside. From (20,12) it crosses the outer ring alone. The
             // case sets no fill mode and so relies on the one a new DC has.
             Tools t(dc, CreatePen(PS_NULL, 0, 0), CreateSolidBrush(kRed));
             const POINT pts[] = {{2, 2}, {22, 2}, {22, 22}, {2, 22}, {8, 8}, {16, 8}, {16, 16}, {8, 16}};
             // Splits the eight points into two closed rings of four; the counts must add up to
             // the number of points.
             const int32_t counts[] = {4, 4};
             PolyPolygon(dc, pts, counts, 2);
         },
         {{{4, 4}, kRed}, {{12, 12}, kWhite}, {{20, 12}, kRed}}},
        {"winding mode fills the hole of a ring drawn the same way round",
         [](HDC dc) {
             // Both rings run the same way round, so the winding number at (12,12) is 2 rather
             // than 0 and the point is filled.
             SetPolyFillMode(dc, WINDING);
             Tools t(dc, CreatePen(PS_NULL, 0, 0), CreateSolidBrush(kRed));
             const POINT pts[] = {{2, 2}, {22, 2}, {22, 22}, {2, 22}, {8, 8}, {16, 8}, {16, 16}, {8, 16}};
             const int32_t counts[] = {4, 4};
             PolyPolygon(dc, pts, counts, 2);
         },
         {{{12, 12}, kRed}}},
        {"a polygon's one-pixel border is drawn as lines are, over the fill",
         [](HDC dc) {
             // Unlike Rectangle, a polygon's border passes through its given points, so column 10
             // and row 8 are inked. An edge's missing last pixel is supplied by the edge that
             // starts there.
             Tools t(dc, CreatePen(PS_SOLID, 1, kBlack), CreateSolidBrush(kRed));
             const POINT pts[] = {{2, 2}, {10, 2}, {10, 8}, {2, 8}};
             Polygon(dc, pts, 4);
         },
         {{{2, 2}, kBlack}, {{6, 2}, kBlack}, {{10, 2}, kBlack}, {{10, 8}, kBlack}, {{2, 5}, kBlack}, {{6, 5}, kRed},
          {{9, 7}, kRed}, {{11, 5}, kWhite}, {{6, 9}, kWhite}}},
        {"a dotted border runs its pattern on around the ring",
         [](HDC dc) {
             // The period is six pixels, three on and three off. Following the ring from (0,3),
             // the corner (12,3) is step 12 and (12,5) is step 14; 14 mod 6 is 2, still within the
             // three that are on.
             Tools t(dc, CreatePen(PS_DOT, 0, kBlack), CreateSolidBrush(kRed));
             // A new DC has an opaque background, which would paint the gaps in the background
             // colour and hide the fill at (3,3).
             SetBkMode(dc, TRANSPARENT);
             const POINT pts[] = {{0, 3}, {12, 3}, {12, 9}, {0, 9}};
             Polygon(dc, pts, 4);
         },
         {{{0, 3}, kBlack}, {{2, 3}, kBlack}, {{3, 3}, kRed}, {{6, 3}, kBlack}, {{6, 6}, kRed}, {{12, 5}, kBlack}}},
        {"clipping stops at the region's right and bottom edge",
         [](HDC dc) {
             // Selecting a clip region copies it, so the handle can be deleted at once. The region
             // takes in columns 5 to 14 and rows 5 to 11.
             HGDIOBJ rgn = CreateRectRgn(5, 5, 15, 12);
             SelectClipRgn(dc, rgn);
             DeleteObject(rgn);
             Tools t(dc, CreatePen(PS_NULL, 0, 0), CreateSolidBrush(kRed));
             Rectangle(dc, 0, 0, 40, 30);
         },
         {{{5, 5}, kRed}, {{14, 11}, kRed}, {{15, 11}, kWhite}, {{14, 12}, kWhite}, {{4, 5}, kWhite}}},
        {"dotted pen: three on, three off",
         [](HDC dc) {
             Tools t(dc, CreatePen(PS_DOT, 0, kBlack), CreateSolidBrush(kRed));
             SetBkMode(dc, TRANSPARENT);
             MoveToEx(dc, 0, 3);
             LineTo(dc, 12, 3);
         },
         {{{0, 3}, kBlack}, {{2, 3}, kBlack}, {{3, 3}, kWhite}, {{5, 3}, kWhite}, {{6, 3}, kBlack}}},
        {"opaque background fills the gaps of a dashed pen",
         [](HDC dc) {
             // The background mode is left opaque, so the gap that starts at x = 3 takes the
             // background colour instead of keeping the white below.
             Tools t(dc, CreatePen(PS_DOT, 0, kBlack), CreateSolidBrush(kRed));
             SetBkColor(dc, kRed);
             MoveToEx(dc, 0, 3);
             LineTo(dc, 12, 3);
         },
         {{{0, 3}, kBlack}, {{3, 3}, kRed}}},
        {"SetPixel ignores the raster operation",
         [](HDC dc) {
             // Under XOR, red on white would give cyan; finding plain red shows that the mode was
             // not applied.
             SetROP2(dc, R2_XORPEN);
             SetPixel(dc, 3, 3, kRed);
         },
         {{{3, 3}, kRed}}},
    };
    for (const auto& c : cases) {
        // A new canvas for each case, so modes, clipping and colours set by one figure cannot
        // reach the next.
        Canvas cv;
        c.draw(cv.dc);
        for (const auto& [p, colour] : c.expect)
            EXPECT_EQ(cv.at(p.x(), p.y()), colour) << c.name << " at " << p.x() << "," << p.y();
    }
}

// Drawing a figure twice with XOR gives the image back, whatever was below.
TEST(Gdi, XorTwiceRestoresTheImage)
{
    // XOR with the same value twice gives back the original bits, provided that both drawings
    // touch exactly the same pixels. Antialiasing or a dash pattern that started elsewhere the
    // second time would leave traces. The figures therefore cover dashes, wide joints, hatches,
    // outlines and fills.
    const std::vector<std::pair<const char*, std::function<void(HDC)>>> figures{
        {"lines", [](HDC dc) {
             HGDIOBJ pen = CreatePen(PS_DASHDOT, 0, 0x808080);
             HGDIOBJ old = SelectObject(dc, pen);
             const POINT pts[] = {{1, 1}, {30, 20}, {5, 25}, {35, 2}};
             Polyline(dc, pts, 4);
             SelectObject(dc, old);
             DeleteObject(pen);
         }},
        {"wide lines", [](HDC dc) {
             HGDIOBJ pen = CreatePen(PS_SOLID, 5, 0x00FF00);
             HGDIOBJ old = SelectObject(dc, pen);
             const POINT pts[] = {{3, 3}, {30, 25}, {35, 5}};
             Polyline(dc, pts, 3);
             SelectObject(dc, old);
             DeleteObject(pen);
         }},
        {"hatched polygon", [](HDC dc) {
             Tools t(dc, CreatePen(PS_SOLID, 2, 0x808080), CreateHatchBrush(HS_DIAGCROSS, 0x808080));
             SetBkMode(dc, TRANSPARENT);
             const POINT pts[] = {{2, 2}, {36, 4}, {20, 28}};
             Polygon(dc, pts, 3);
         }},
        {"rectangle", [](HDC dc) {
             Tools t(dc, CreatePen(PS_DASH, 1, 0x808080), CreateSolidBrush(0x123456));
             Rectangle(dc, 4, 4, 30, 20);
         }},
        {"ellipse", [](HDC dc) {
             Tools t(dc, CreatePen(PS_SOLID, 1, 0xFF00FF), CreateHatchBrush(HS_CROSS, 0x00FFFF));
             Ellipse(dc, 4, 4, 30, 26);
         }},
    };
    for (const auto& [name, draw] : figures) {
        Canvas cv;
        // Something below the highlight.
        for (int y = 0; y < cv.image.height(); ++y)
            for (int x = 0; x < cv.image.width(); ++x) cv.image.setPixel(x, y, qRgb(x * 6, y * 8, (x + y) * 3));
        // copy() gives the snapshot its own pixels. A plain assignment would share the buffer, and
        // sharing can force a reallocation on the next write, which an image bound to a DC must
        // not undergo.
        const QImage before = cv.image.copy();
        SetROP2(cv.dc, R2_XORPEN);
        draw(cv.dc);
        // Guards the check below: a figure that drew nothing would pass it without testing
        // anything.
        EXPECT_NE(cv.image, before) << name << " drew nothing";
        draw(cv.dc);
        EXPECT_EQ(cv.image, before) << name;
    }
}

TEST(Gdi, HatchPatternsRepeatEveryEightPixels)
{
    // The height is a multiple of the pattern's eight rows, and the brush origin is left at 0, so
    // a row's place in the pattern is simply y % 8.
    Canvas cv(32, 32);
    Tools t(cv.dc, CreatePen(PS_NULL, 0, 0), CreateHatchBrush(HS_HORIZONTAL, kBlack));
    SetBkMode(cv.dc, TRANSPARENT);
    Rectangle(cv.dc, 0, 0, 32, 32);
    // Stops at row 30 because a rectangle to 32 without a pen fills rows 0 to 30. The black rows
    // among them are 3, 11, 19 and 27.
    for (int y = 0; y < 31; ++y)
        EXPECT_EQ(cv.at(5, y), y % 8 == 3 ? kBlack : kWhite) << y;
    // Opaque: the background colour fills the rest of the pattern.
    SetBkMode(cv.dc, OPAQUE);
    SetBkColor(cv.dc, kRed);
    Rectangle(cv.dc, 0, 0, 32, 32);
    EXPECT_EQ(cv.at(5, 0), kRed);
    EXPECT_EQ(cv.at(5, 3), kBlack);
}

TEST(Gdi, MappingModes)
{
    Canvas cv(100, 100);
    // Text mode: origins only.
    SetViewportOrgEx(cv.dc, 10, 20);
    POINT p{5, 5};
    LPtoDP(cv.dc, &p, 1);
    EXPECT_EQ(p.x, 15);
    EXPECT_EQ(p.y, 25);
    SetWindowExtEx(cv.dc, 1000, 1000); // no effect in text mode
    // LPtoDP overwrites the points in place, so the logical value has to be set again.
    p = {5, 5};
    LPtoDP(cv.dc, &p, 1);
    EXPECT_EQ(p.x, 15);

    // Anisotropic: a grid of 1000 steps onto 50 pixels, y growing upward.
    SetMapMode(cv.dc, MM_ANISOTROPIC);
    SetWindowExtEx(cv.dc, 1000, 1000);
    SetWindowOrgEx(cv.dc, 0, 0);
    // The negative height turns the y axis over. Logical 1000 maps to 60 + 1000 * -50 / 1000 = 10,
    // and x maps to 10 + 1000 * 50 / 1000 = 60.
    SetViewportExtEx(cv.dc, 50, -50);
    SetViewportOrgEx(cv.dc, 10, 60);
    POINT q[2] = {{0, 0}, {1000, 1000}};
    LPtoDP(cv.dc, q, 2);
    EXPECT_EQ(q[0].x, 10);
    EXPECT_EQ(q[0].y, 60);
    EXPECT_EQ(q[1].x, 60);
    EXPECT_EQ(q[1].y, 10);
    POINT back{60, 10};
    DPtoLP(cv.dc, &back, 1);
    EXPECT_EQ(back.x, 1000);
    EXPECT_EQ(back.y, 1000);

    Tools t(cv.dc, CreatePen(PS_NULL, 0, 0), CreateSolidBrush(kRed));
    // The flipped axis puts the logical top below the bottom, so the corners must be put in order
    // before the edge rules apply. The device box from 10 to 60 is 50 pixels, less one for the
    // missing pen: 49.
    Rectangle(cv.dc, 0, 0, 1000, 1000);
    EXPECT_EQ(cv.inked(), QRect(10, 10, 49, 49));
}

TEST(Gdi, SaveAndRestoreTheState)
{
    Canvas cv;
    // Save number 1 holds the state of a new DC, which the checks after the second restore expect
    // to find again.
    const int n1 = SaveDC(cv.dc);
    SetROP2(cv.dc, R2_XORPEN);
    SetTextColor(cv.dc, kRed);
    SetViewportOrgEx(cv.dc, 5, 5);
    const int n2 = SaveDC(cv.dc);
    EXPECT_EQ(n2, n1 + 1);
    SetBkMode(cv.dc, TRANSPARENT);
    // Goes back to the second save, so the background mode set after it is undone while the XOR
    // mode set before it stays.
    EXPECT_TRUE(RestoreDC(cv.dc, -1));
    EXPECT_EQ(GetBkMode(cv.dc), OPAQUE);
    EXPECT_EQ(GetROP2(cv.dc), R2_XORPEN);
    // Returning to a numbered save also uses that save up, which is why the RestoreDC(-1) further
    // down finds nothing.
    EXPECT_TRUE(RestoreDC(cv.dc, n1));
    EXPECT_EQ(GetROP2(cv.dc), R2_COPYPEN);
    EXPECT_EQ(GetTextColor(cv.dc), kBlack);
    POINT org;
    GetViewportOrgEx(cv.dc, &org);
    EXPECT_EQ(org.x, 0);
    EXPECT_FALSE(RestoreDC(cv.dc, -1)); // nothing saved any more
    EXPECT_EQ(SaveDC(0), 0);            // a zero handle saves nothing
    EXPECT_FALSE(RestoreDC(0, -1));
}

TEST(Gdi, ObjectsAndStockObjects)
{
    Canvas cv;
    // Taken after the canvas exists, so its DC is in both counts and any difference at the end
    // comes from the objects made here.
    const int live = liveHandleCount();
    HGDIOBJ hollow = GetStockObject(NULL_BRUSH);
    EXPECT_NE(hollow, 0);
    EXPECT_TRUE(DeleteObject(hollow)); // never really deleted
    EXPECT_EQ(GetStockObject(NULL_BRUSH), hollow);
    EXPECT_TRUE(DeleteObject(0));

    HGDIOBJ pen = CreatePen(PS_SOLID, 1, kRed);
    HGDIOBJ old = SelectObject(cv.dc, pen);
    EXPECT_EQ(old, GetStockObject(BLACK_PEN));
    EXPECT_FALSE(DeleteObject(pen)); // still selected
    SelectObject(cv.dc, old);
    EXPECT_TRUE(DeleteObject(pen));
    // Hatch indices run from 0 to 5. The refused call must not leave an object behind either,
    // which the count on the next line would show.
    EXPECT_EQ(CreateHatchBrush(9, 0), 0);
    EXPECT_EQ(liveHandleCount(), live);
    EXPECT_EQ(SelectObject(cv.dc, 123456), 0);
}

TEST(Gdi, DeviceCapabilities)
{
    Canvas cv(200, 100);
    EXPECT_EQ(GetDeviceCaps(cv.dc, LOGPIXELSY), 96);
    EXPECT_EQ(GetDeviceCaps(cv.dc, HORZRES), 200);
    EXPECT_EQ(GetDeviceCaps(cv.dc, VERTRES), 100);
    EXPECT_EQ(GetDeviceCaps(cv.dc, TECHNOLOGY), DT_RASDISPLAY);
}

// An image that stands for a printer's page reports the printer's
// resolution, so a font of 8 points is 8/72 inch high on it too.
TEST(Gdi, AnImageOfAPageReportsThePagesResolution)
{
    QImage page(600, 300, QImage::Format_RGB32);
    page.fill(Qt::white);
    // The two resolutions differ slightly so that mixing up the axes would be noticed.
    const HDC dc = CreateImageDC(page, 300, 299);
    ASSERT_NE(dc, 0);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 300);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 299);
    // 600 / 300 * 25.4 = 50.8 mm, rounded to 51.
    EXPECT_EQ(GetDeviceCaps(dc, HORZSIZE), 51) << "600 pixels at 300 per inch are 51 mm";
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 600);
    // The negative height asks for the em height: 8 * 299 / 72 = 33.2, so 33 pixels. The line
    // height checked below is larger, about 1.15 times that, with a margin of 4 for differences
    // between fonts.
    const HGDIOBJ font = CreateFont(-MulDiv(8, GetDeviceCaps(dc, LOGPIXELSY), 72), 0, 0, 0, FW_NORMAL, 0, 0, 0,
                                    DEFAULT_CHARSET, 0, 0, NONANTIALIASED_QUALITY, 0, "Arial");
    const HGDIOBJ old = SelectObject(dc, font);
    SIZE size;
    ASSERT_TRUE(GetTextExtentPoint(dc, "Ag", &size));
    EXPECT_NEAR(size.cy, 33 * 1.15, 4) << "a third of an inch, line height included";
    SelectObject(dc, old);
    DeleteObject(font);
    DeleteDC(dc);
    EXPECT_EQ(CreateImageDC(page, 0, 96), 0);
}

// A wide dashed pen draws solid on an image, as the old interface did, but
// keeps its dashes on a printer, where pens are widened to paper size, and
// on an image that stands for a printed page.
TEST(Gdi, AWideDashedPenKeepsItsDashesOnAPrinter)
{
    enum Surface { Image, Printer, PageImage };
    for (const Surface kind : {Image, Printer, PageImage}) {
        // True for the page image as well: both it and the printer are expected to keep the
        // dashes.
        const bool printer = kind != Image;
        QImage surface(400, 20, QImage::Format_RGB32);
        surface.fill(Qt::white);
        // A QImage is also a QPaintDevice, so it can stand in for a printer here and still have
        // its pixels read afterwards.
        const HDC dc = kind == Printer ? CreatePaintDeviceDC(surface)
                       : kind == PageImage ? CreateImageDC(surface, 288, 288)
                                           : CreateImageDC(surface);
        ASSERT_NE(dc, 0);
        const HGDIOBJ pen = CreatePen(PS_DASH, 3, kBlack);
        const HGDIOBJ old = SelectObject(dc, pen);
        MoveToEx(dc, 10, 10);
        LineTo(dc, 390, 10);
        SelectObject(dc, old);
        DeleteObject(pen);
        // A paint-device DC holds its painter open until it is deleted, so the DC is closed before
        // the pixels are read.
        DeleteDC(dc);
        int gaps = 0;
        // Looks at 360 columns, ten pixels clear of both ends. A pattern of 18 on and 6 off fits
        // 15 times and gives about 90 gap pixels, so the limit of 60 leaves some room.
        for (int x = 20; x < 380; ++x) gaps += surface.pixel(x, 10) == qRgb(255, 255, 255);
        if (printer) EXPECT_GT(gaps, 60) << "a sixth of the line is gaps (18 on, 6 off)";
        else EXPECT_EQ(gaps, 0);
    }
}

// The text's inked pixels lie in the box that the metrics give for the
// alignment (one pixel of tolerance for the rasteriser).
TEST(Gdi, TextLiesWhereTheMetricsSay)
{
    struct Case {
        uint32_t align;
        int escapement;
    };
    for (const Case c : {Case{TA_LEFT | TA_TOP, 0}, Case{TA_CENTER | TA_BOTTOM, 0}, Case{TA_LEFT | TA_BOTTOM, 0},
                         Case{TA_RIGHT | TA_BASELINE, 0}}) {
        Canvas cv(200, 80);
        HGDIOBJ font = CreateFont(-16, 0, c.escapement, c.escapement, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0,
                                  NONANTIALIASED_QUALITY, 0, "Arial");
        HGDIOBJ old = SelectObject(cv.dc, font);
        SetBkMode(cv.dc, TRANSPARENT);
        SetTextAlign(cv.dc, c.align);
        SIZE sz;
        ASSERT_TRUE(GetTextExtentPoint(cv.dc, "Waal Lek", &sz));
        TEXTMETRIC tm;
        GetTextMetrics(cv.dc, &tm);
        EXPECT_EQ(sz.cy, tm.tmHeight);
        EXPECT_GT(sz.cx, 40);
        TextOut(cv.dc, 100, 40, "Waal Lek");
        int left = 100, top = 40;
        // TA_CENTER (6) contains the bit of TA_RIGHT (2), and TA_BASELINE (24) that of TA_BOTTOM
        // (8), so the wider value is compared in full first. For TA_RIGHT | TA_BASELINE = 26, 26 &
        // 6 is 2, hence right, and 26 & 24 is 24, hence baseline.
        if ((c.align & TA_CENTER) == TA_CENTER) left -= sz.cx / 2;
        else if (c.align & TA_RIGHT) left -= sz.cx;
        if ((c.align & TA_BASELINE) == TA_BASELINE) top -= tm.tmAscent;
        else if (c.align & TA_BOTTOM) top -= sz.cy;
        const QRect box(left - 1, top - 1, sz.cx + 2, sz.cy + 2);
        const QRect ink = cv.inked();
        EXPECT_FALSE(ink.isEmpty());
        EXPECT_TRUE(box.contains(ink)) << c.align << ": ink " << ink.x() << "," << ink.y() << " " << ink.width()
                                       << "x" << ink.height() << " box " << box.x() << "," << box.y();
        SelectObject(cv.dc, old);
        DeleteObject(font);
    }
}

TEST(Gdi, OpaqueTextFillsItsCell)
{
    // Relies on the opaque background and the top-left alignment of a new DC: the cell starts at
    // (10,10), and column 10 + cx is the first one outside it.
    Canvas cv(120, 40);
    SetBkColor(cv.dc, kRed);
    TextOut(cv.dc, 10, 10, "Maas");
    SIZE sz;
    GetTextExtentPoint(cv.dc, "Maas", &sz);
    EXPECT_EQ(cv.at(10, 10), kRed);
    EXPECT_EQ(cv.at(10 + sz.cx - 1, 10 + sz.cy - 1), kRed);
    EXPECT_EQ(cv.at(10 + sz.cx, 10), kWhite);
}

TEST(Gdi, RotatedTextRunsUpward)
{
    Canvas cv(80, 200);
    // Angles are tenths of a degree counter-clockwise, so 900 turns the baseline to run straight
    // up from (40,150). The ink must therefore be tall and narrow and end near row 150.
    HGDIOBJ font = CreateFont(-14, 0, 900, 900, FW_NORMAL, 0, 0, 0, 0, 0, 0, NONANTIALIASED_QUALITY, 0, "Arial");
    SelectObject(cv.dc, font);
    SetBkMode(cv.dc, TRANSPARENT);
    TextOut(cv.dc, 40, 150, "IJssel IJssel");
    const QRect ink = cv.inked();
    EXPECT_GT(ink.height(), ink.width() * 2);
    EXPECT_LE(ink.bottom(), 151);
    // The font that was replaced was not kept, so a stock font is selected to free this one for
    // deletion.
    SelectObject(cv.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
}

TEST(Gdi, FloodFillStopsAtTheBorderColour)
{
    Canvas cv;
    // The hollow brush leaves the inside white, so what turns red later comes from the flood fill.
    // The frame covers columns 5 to 19 and rows 5 to 14.
    Tools t(cv.dc, CreatePen(PS_SOLID, 1, kBlack), GetStockObject(NULL_BRUSH));
    Rectangle(cv.dc, 5, 5, 20, 15);
    HGDIOBJ red = CreateSolidBrush(kRed);
    HGDIOBJ old = SelectObject(cv.dc, red);
    // The colour passed is that of the border to stop at; the fill colour comes from the selected
    // brush. The pixels (6,6) and (18,13) checked next are opposite inner corners of the frame.
    EXPECT_TRUE(ExtFloodFill(cv.dc, 10, 10, kBlack, FLOODFILLBORDER));
    EXPECT_EQ(cv.at(6, 6), kRed);
    EXPECT_EQ(cv.at(18, 13), kRed);
    EXPECT_EQ(cv.at(5, 5), kBlack);
    EXPECT_EQ(cv.at(21, 10), kWhite);
    // A surface fill over the red area with the same colour ends.
    EXPECT_TRUE(ExtFloodFill(cv.dc, 10, 10, kRed, FLOODFILLSURFACE));
    SelectObject(cv.dc, old);
    DeleteObject(red);
}

TEST(Gdi, BitBltWithRasterOperations)
{
    Canvas a(20, 20), b(20, 20);
    b.image.fill(QColor(0, 0, 255));
    HGDIOBJ rgn = CreateRectRgn(0, 0, 10, 20);
    SelectClipRgn(a.dc, rgn);
    DeleteObject(rgn);
    const QImage before = a.image.copy();
    // White 0xFFFFFF ^ blue 0xFF0000 = 0x00FFFF, which is yellow in this byte order. The clip
    // region belongs to the destination and ends at column 9.
    EXPECT_TRUE(BitBlt(a.dc, 0, 0, 20, 20, b.dc, 0, 0, SRCINVERT));
    EXPECT_EQ(a.at(0, 0), 0x00FFFF);  // white ^ blue, inside the clip
    EXPECT_EQ(a.at(15, 0), kWhite);   // outside the clip
    BitBlt(a.dc, 0, 0, 20, 20, b.dc, 0, 0, SRCINVERT);
    EXPECT_EQ(a.image, before);

    // Stretching a 2 x 2 source onto 10 x 10 pixels, nearest neighbour.
    QImage src(2, 2, QImage::Format_RGB32);
    src.setPixel(0, 0, qRgb(255, 0, 0));
    src.setPixel(1, 0, qRgb(0, 255, 0));
    src.setPixel(0, 1, qRgb(0, 0, 255));
    src.setPixel(1, 1, qRgb(0, 0, 0));
    SelectClipRgn(a.dc, 0);
    // Each source pixel becomes a block of 5 x 5. Column 4 takes source column 4 * 2 / 10 = 0 and
    // column 5 takes 1, so the colour changes between them; row 9 comes from source row 1.
    StretchImage(a.dc, 0, 0, 10, 10, src, 0, 0, 2, 2, SRCCOPY);
    EXPECT_EQ(a.at(4, 4), RGB(255, 0, 0));
    EXPECT_EQ(a.at(5, 4), RGB(0, 255, 0));
    EXPECT_EQ(a.at(4, 9), RGB(0, 0, 255));
    // A negative source height takes the source bottom-up.
    StretchImage(a.dc, 0, 0, 10, 10, src, 0, 2, 2, -2, SRCCOPY);
    EXPECT_EQ(a.at(0, 0), RGB(0, 0, 255));
}

TEST(Gdi, MemoryDCDrawsOnItsBitmap)
{
    HDC mem = CreateCompatibleDC(0);
    HGDIOBJ bmp = CreateCompatibleBitmap(mem, 16, 16);
    HGDIOBJ old = SelectObject(mem, bmp);
    // The handle returned is the 1 x 1 bitmap that a memory DC starts with. It has to be selected
    // again before bmp can be deleted.
    EXPECT_NE(old, 0);
    SetPixel(mem, 3, 4, kRed);
    EXPECT_EQ(GetPixel(mem, 3, 4), kRed);
    // The DC draws straight on the bitmap's own image, so the pixel shows there without a copy
    // back.
    EXPECT_EQ(bitmapImage(bmp)->pixel(3, 4), qRgb(255, 0, 0));
    EXPECT_FALSE(DeleteObject(bmp));
    SelectObject(mem, old);
    EXPECT_TRUE(DeleteObject(bmp));
    DeleteDC(mem);
    EXPECT_EQ(CreateCompatibleBitmap(0, -1, 5), 0);
}

TEST(Gdi, DrawsOnAPdfDevice)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("page.pdf");
    {
        // The writer lives in an inner scope so that its destructor has run before the file is
        // opened and read below.
        QPdfWriter pdf(file);
        // Set before the DC is made, and reported back as the DC's resolution.
        pdf.setResolution(300);
        HDC dc = CreatePaintDeviceDC(pdf);
        ASSERT_NE(dc, 0);
        EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 300);
        EXPECT_EQ(GetDeviceCaps(dc, TECHNOLOGY), DT_RASPRINTER);
        Tools t(dc, CreatePen(PS_SOLID, 3, kRed), CreateHatchBrush(HS_CROSS, kBlack));
        Rectangle(dc, 100, 100, 1000, 800);
        TextOut(dc, 100, 900, "Rijn");
        SetROP2(dc, R2_XORPEN); // drawn as copy on a printer
        Ellipse(dc, 100, 100, 500, 500);
        DeleteDC(dc);
    }
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.read(5).startsWith("%PDF"));
}

TEST(Gdi, AWidgetBufferFollowsTheWidgetsSize)
{
    BufferDC buffer(QSize(30, 20), kRed);
    EXPECT_EQ(buffer.image().pixel(0, 0), qRgb(255, 0, 0));
    const HDC first = buffer.hdc();
    SetPixel(first, 5, 5, kBlack);
    EXPECT_EQ(buffer.image().pixel(5, 5), qRgb(0, 0, 0));
    // An unchanged size keeps both the handle and the drawing; a new size replaces the DC, so a
    // handle kept from before is no longer valid. A height of 0 is raised to 1, and the new buffer
    // is filled with the background colour.
    EXPECT_FALSE(buffer.resize(QSize(30, 20)));
    EXPECT_EQ(buffer.hdc(), first);
    EXPECT_TRUE(buffer.resize(QSize(64, 0)));
    EXPECT_EQ(buffer.size(), QSize(64, 1));
    EXPECT_FALSE(isValidDC(first));
    EXPECT_EQ(GetDeviceCaps(buffer.hdc(), HORZRES), 64);
    EXPECT_EQ(buffer.image().pixel(63, 0), qRgb(255, 0, 0));
}

// A pass drawn inside a paint batch gives the same pixels as the same
// calls each with a painter of its own: figures, text, raster operations,
// clipping, direct pixel writes and a copy of the image onto itself.
TEST(Gdi, APaintBatchDrawsWhatSingleCallsDraw)
{
    auto pass = [](HDC dc) {
        {
            Tools t(dc, CreatePen(PS_SOLID, 3, 0x204080), CreateHatchBrush(HS_BDIAGONAL, 0x008000));
            const POINT tri[] = {{2, 2}, {50, 6}, {20, 40}};
            Polygon(dc, tri, 3);
            Ellipse(dc, 30, 10, 58, 34);
        }
        {
            Tools t(dc, CreatePen(PS_DASHDOT, 1, 0x0000C0), CreateSolidBrush(0xC0C0FF));
            const POINT line[] = {{0, 44}, {59, 20}, {10, 10}};
            Polyline(dc, line, 3);
            SetPixel(dc, 5, 5, kRed);
            HGDIOBJ rgn = CreateRectRgn(10, 10, 40, 30);
            SelectClipRgn(dc, rgn);
            DeleteObject(rgn);
            Rectangle(dc, 0, 0, 60, 45);
            SelectClipRgn(dc, 0);
            SetROP2(dc, R2_XORPEN);
            RoundRect(dc, 8, 8, 44, 36, 6, 6);
            // Back to copying, so that the text and lines that follow do not depend on what lies
            // below them.
            SetROP2(dc, R2_COPYPEN);
        }
        SetTextColor(dc, 0x800000);
        TextOut(dc, 4, 30, "Waal");
        BitBlt(dc, 30, 0, 20, 20, dc, 0, 0, SRCCOPY); // onto itself
        const POINT after[] = {{0, 0}, {59, 44}};
        Polyline(dc, after, 2);
    };
    Canvas single(60, 45), batched(60, 45);
    pass(single.dc);
    // Opened by hand around a nested PaintBatch, so the inner end must leave the batch open: the
    // first EndPaintBatch below still succeeds, and the second finds nothing to close.
    EXPECT_TRUE(BeginPaintBatch(batched.dc));
    {
        PaintBatch nested(batched.dc);
        pass(batched.dc);
    }
    EXPECT_TRUE(EndPaintBatch(batched.dc));
    EXPECT_FALSE(EndPaintBatch(batched.dc));
    EXPECT_EQ(batched.image, single.image);

    // A memory DC that changes its bitmap during a batch draws on the new one.
    HDC mem = CreateCompatibleDC(0);
    HGDIOBJ a = CreateCompatibleBitmap(mem, 16, 16), b = CreateCompatibleBitmap(mem, 16, 16);
    HGDIOBJ old = SelectObject(mem, a);
    {
        PaintBatch batch(mem);
        Tools t(mem, CreatePen(PS_SOLID, 1, kBlack), CreateSolidBrush(kRed));
        Rectangle(mem, 0, 0, 8, 8);
        // The open painter belongs to bitmap a and has to move to b here. If it did not, the
        // second rectangle would land on a, where the pixel (12,12) must stay white.
        SelectObject(mem, b);
        Rectangle(mem, 8, 8, 16, 16);
    }
    EXPECT_EQ(bitmapImage(a)->pixel(4, 4), qRgb(255, 0, 0));
    EXPECT_EQ(bitmapImage(a)->pixel(12, 12), qRgb(255, 255, 255));
    EXPECT_EQ(bitmapImage(b)->pixel(12, 12), qRgb(255, 0, 0));
    EXPECT_EQ(bitmapImage(b)->pixel(4, 4), qRgb(255, 255, 255));
    SelectObject(mem, old);
    DeleteObject(a);
    DeleteObject(b);
    DeleteDC(mem);
    EXPECT_FALSE(BeginPaintBatch(0));
}

TEST(Gdi, FocusRectangleInvertsEveryOtherFramePixelAndASecondDrawingRemovesIt)
{
    Canvas c(20, 12);
    // A coloured background shows the inversion (red becomes cyan).
    HGDIOBJ red = CreateSolidBrush(kRed);
    RECT all{0, 0, 20, 12};
    FillRect(c.dc, all, red);
    DeleteObject(red);
    const QImage before = c.image.copy();

    ASSERT_TRUE(DrawFocusRect(c.dc, RECT{2, 2, 10, 8}));
    // The frame runs over columns 2..9 and rows 2..7; a pixel of it is
    // inverted when x + y is even.
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 20; ++x) {
            const bool onFrame = x >= 2 && x <= 9 && y >= 2 && y <= 7 && (x == 2 || x == 9 || y == 2 || y == 7);
            // Inverting red 0x0000FF gives 0xFFFF00, cyan in this byte order.
            const COLORREF want = onFrame && (x + y) % 2 == 0 ? 0xFFFF00 : kRed;
            EXPECT_EQ(c.at(x, y), want) << x << "," << y;
        }

    // Which pixels are inverted depends on device x + y and not on earlier calls, so the second
    // drawing hits the same ones and flips them back.
    ASSERT_TRUE(DrawFocusRect(c.dc, RECT{2, 2, 10, 8}));
    EXPECT_EQ(c.image, before);

    // Mapped like every figure, clipped, and refused for nothing to draw.
    SetViewportOrgEx(c.dc, 6, 0);
    // The shifted origin puts the logical corner (0,0) on device pixel (6,0). Its sum 6 is even,
    // so it is inverted, while device pixel (0,0) lies outside the frame.
    DrawFocusRect(c.dc, RECT{0, 0, 3, 3});
    EXPECT_EQ(c.at(6, 0), 0xFFFF00);
    EXPECT_EQ(c.at(0, 0), kRed);
    SetViewportOrgEx(c.dc, 0, 0);
    EXPECT_TRUE(DrawFocusRect(c.dc, RECT{18, 10, 30, 30})); // partly outside: what lies inside is drawn
    EXPECT_EQ(c.at(18, 10), 0xFFFF00);
    EXPECT_FALSE(DrawFocusRect(c.dc, RECT{4, 4, 4, 9}));
    EXPECT_FALSE(DrawFocusRect(0, RECT{0, 0, 5, 5}));
}

TEST(GdiCallCounter, CountsRectanglesAndSelectionsWhileAliveInnermostFirst)
{
    // Left unfilled because the test looks at the counts and never at the pixels.
    QImage image(4, 4, QImage::Format_RGB32);
    const gdi::HDC dc = gdi::CreateImageDC(image);
    gdi::Rectangle(dc, 0, 0, 2, 2); // before any counter: not counted
    {
        gdi::CallCounter outer;
        gdi::SelectObject(dc, gdi::GetStockObject(gdi::BLACK_BRUSH));
        {
            // While this counter lives it receives the calls in place of the outer one. The outer
            // counter ends with one rectangle, the one drawn after this scope, and not three.
            gdi::CallCounter inner;
            gdi::Rectangle(dc, 0, 0, 2, 2);
            gdi::Rectangle(dc, 1, 1, 3, 3);
            EXPECT_EQ(inner.rectangles(), 2);
            EXPECT_EQ(inner.selections(), 0);
        }
        gdi::Rectangle(dc, 0, 0, 2, 2);
        // The selection fails for lack of a DC and is not counted, so the outer total stays at the
        // one made earlier.
        gdi::SelectObject(0, gdi::GetStockObject(gdi::BLACK_BRUSH)); // no device: no call
        EXPECT_EQ(outer.rectangles(), 1);
        EXPECT_EQ(outer.selections(), 1);
    }
    gdi::DeleteDC(dc);
}
