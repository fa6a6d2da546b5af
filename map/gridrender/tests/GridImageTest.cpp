// The raster path: the palette picture, class-colour images of grids that
// are not square, direct bytes, special values, the fallbacks, mirrored
// grids, shade levels and the combine mode.
#include "map/gridrender/D2Image.h"
#include "map/gridrender/GridImage.h"
#include "map/gridrender/Shade.h"
#include "map/gridrender/tests/RenderTestSupport.h"

#include <gtest/gtest.h>

using namespace ovngrid;
using rendertest::Canvas;
using rendertest::valuesOf;

namespace {

constexpr int32_t kImgWhite = 0xFFFFFF;
const int32_t kImgClassColours[] = {gdi::RGB(200, 0, 0), gdi::RGB(0, 160, 0), gdi::RGB(0, 0, 220),
                                    gdi::RGB(220, 220, 0), gdi::RGB(0, 200, 200)};

// Five classes with limits 0, 10, ..., 50.
std::shared_ptr<CDataProperties> fiveClasses()
{
    auto p = std::make_shared<CDataProperties>();
    rendertest::classify(*p, {0, 10, 20, 30, 40, 50}, std::vector<int32_t>(std::begin(kImgClassColours), std::end(kImgClassColours)));
    return p;
}

// Draws the whole array (its own bounds) into the area with the given inputs.
int drawWhole(int32_t hdc, const ovninfo::AreaData& data, CDataProperties& p, TImageArea& area,
              const TGridImageInputs& in = {})
{
    int c0 = 0, c1 = 0, r0 = 0, r1 = 0;
    std::visit(
        [&](const auto& a) {
            c0 = a.firstCol;
            c1 = a.lastCol;
            r0 = a.firstRow;
            r1 = a.lastRow;
        },
        data);
    DrawGridImage(hdc, data, in, rendertest::snapshotOf(p), area, p, c0, c1, r0, r1);
    return 0;
}

} // namespace

TEST(GridImagePalette, EntriesAndQuads)
{
    CD2Image image;
    EXPECT_TRUE(image.Transparent(0));
    EXPECT_EQ(image.Color(0), 0);
    EXPECT_FALSE(image.Transparent(200));
    EXPECT_EQ(image.Color(200), gdi::RGB(200, 200, 200));
    EXPECT_FALSE(image.SetColor(-1, 5, false));
    EXPECT_FALSE(image.SetColor(256, 5, false));
    EXPECT_TRUE(image.SetColor(255, 5, true));
    EXPECT_TRUE(image.Transparent(255));
    vb::Array<int32_t> many(1, 300);
    for (int i = 1; i <= 300; ++i) many(i) = i * 7;
    image.SetColorRange(300, many);
    EXPECT_EQ(image.Color(255), 255 * 7);
    EXPECT_TRUE(image.Transparent(255)); // flags stay
    EXPECT_EQ(image.Color(0), 0);
    EXPECT_EQ(CD2Image::ColorToQuad(0x00112233), 0x00332211u);
    EXPECT_EQ(CD2Image::ColorToQuad(0x7F112233), 0x7F332211u);
}

TEST(GridImagePalette, TransparentEntriesKeepTheBackground)
{
    // Two rows of three cells; entry 0 transparent (as new), entry 1 red.
    CD2Image image;
    image.SetColor(1, gdi::RGB(255, 0, 0), false);
    QByteArray bits(8, '\0');
    bits[0] = 1;
    bits[2] = 1;
    bits[4 + 1] = 1;
    Canvas canvas(6, 4, qRgb(0, 0, 255));
    EXPECT_EQ(image.DrawImage(canvas.dc, 0, 0, 6, 4, 0, 0, 3, -2, bits, 4), 2);
    EXPECT_EQ(canvas.at(0, 0), gdi::RGB(255, 0, 0));
    EXPECT_EQ(canvas.at(2, 0), gdi::RGB(0, 0, 255)); // transparent: the background
    EXPECT_EQ(canvas.at(3, 3), gdi::RGB(255, 0, 0));
    // A positive source height takes the first row as the bottom one.
    Canvas flipped(6, 4, qRgb(0, 0, 255));
    image.DrawImage(flipped.dc, 0, 0, 6, 4, 0, 0, 3, 2, bits, 4);
    EXPECT_EQ(flipped.at(0, 3), gdi::RGB(255, 0, 0));
    EXPECT_EQ(flipped.at(3, 0), gdi::RGB(255, 0, 0));
    // Opaque entry 0: one copy; the stretch mode is nearest colour.
    image.SetColor(0, gdi::RGB(0, 255, 0), false);
    image.DrawImage(canvas.dc, 0, 0, 6, 4, 0, 0, 3, -2, bits, 4);
    EXPECT_EQ(canvas.at(2, 0), gdi::RGB(0, 255, 0));
    EXPECT_EQ(gdi::SetStretchBltMode(canvas.dc, gdi::HALFTONE), gdi::COLORONCOLOR);
}

TEST(GridImage, ClassColoursOfAGridThatIsNotSquare)
{
    // Columns 3..7 and rows 2..4 (5 x 3 cells) of 4 pixels: the value of
    // cell (c, r) is 10 (c - 3) + 3 (r - 2) + 1, so classes go up along the
    // columns and the rows add less than one class.
    const auto data = valuesOf<float>(3, 7, 2, 4, [](int c, int r) { return 10.0 * (c - 3) + 3.0 * (r - 2) + 1; });
    auto p = fiveClasses();
    Canvas canvas(24, 16);
    TImageArea area{0, 0, 20, 12};
    drawWhole(canvas.dc, data, *p, area);
    EXPECT_DOUBLE_EQ(area.ColPixels, 4);
    EXPECT_DOUBLE_EQ(area.RowPixels, 4);
    for (int c = 3; c <= 7; ++c)
        for (int r = 2; r <= 4; ++r)
            EXPECT_EQ(canvas.at(4 * (c - 3) + 2, 4 * (r - 2) + 2), kImgClassColours[c - 3]) << c << "," << r;
    EXPECT_EQ(canvas.at(21, 5), kImgWhite);
    EXPECT_EQ(canvas.at(5, 13), kImgWhite);
}

TEST(GridImage, CellBordersFollowThePixelCentres)
{
    // Three cells over ten pixels: 3, 4 and 3 pixels wide.
    const auto data = valuesOf<double>(1, 3, 1, 1, [](int c, int) { return 10.0 * c - 5; });
    auto p = fiveClasses();
    Canvas canvas(10, 2);
    TImageArea area{0, 0, 10, 2};
    drawWhole(canvas.dc, data, *p, area);
    const int expected[] = {0, 0, 0, 1, 1, 1, 1, 2, 2, 2};
    for (int x = 0; x < 10; ++x) EXPECT_EQ(canvas.at(x, 0), kImgClassColours[expected[x]]) << x;
}

TEST(GridImage, GridsWhoseRowsRunUpwardAreMirrored)
{
    // Row 1 is the bottom row: the area's top edge (yMin) lies below its
    // bottom edge (yMax).
    const auto data = valuesOf<double>(1, 2, 1, 3, [](int, int r) { return 10.0 * r - 5; });
    auto p = fiveClasses();
    Canvas canvas(4, 6);
    TImageArea area{0, 6, 4, 0};
    drawWhole(canvas.dc, data, *p, area);
    EXPECT_EQ(canvas.at(1, 5), kImgClassColours[0]);
    EXPECT_EQ(canvas.at(1, 2), kImgClassColours[1]);
    EXPECT_EQ(canvas.at(1, 0), kImgClassColours[2]);
}

TEST(GridImage, SpecialValuesAndTheirIndexes)
{
    auto p = fiveClasses();
    p->NoDataValue()->setMin(-9999);
    p->NoDataValue()->setMax(-9999);
    p->NoDataValue()->setEnabled(true);
    p->NoDataValue()->setTransparent(true);
    p->ZeroValue()->setEnabled(true);
    p->ZeroValue()->setMin(0);
    p->ZeroValue()->setMax(0);
    p->ZeroValue()->setColor(gdi::RGB(9, 9, 9));
    const auto data = valuesOf<double>(1, 3, 1, 2, [](int c, int r) {
        if (c == 1) return -9999.0;
        if (c == 2 && r == 1) return 0.0;
        return 15.0;
    });
    Canvas canvas(6, 4, qRgb(1, 2, 3));
    TImageArea area{0, 0, 6, 4};
    drawWhole(canvas.dc, data, *p, area);
    EXPECT_EQ(canvas.at(0, 0), gdi::RGB(1, 2, 3)); // transparent no data
    EXPECT_EQ(canvas.at(2, 0), gdi::RGB(9, 9, 9));
    EXPECT_EQ(canvas.at(4, 0), kImgClassColours[1]);

    // 253 classes: no data 254, zero 255, missing 0 (beyond 255), whose
    // colour then goes to entry 0.
    auto many = std::make_shared<CDataProperties>();
    std::vector<double> limits;
    std::vector<int32_t> colours;
    for (int i = 0; i <= 253; ++i) limits.push_back(i);
    for (int i = 1; i <= 253; ++i) colours.push_back(gdi::RGB(i, 0, 0));
    rendertest::classify(*many, limits, colours);
    many->NoDataValue()->setEnabled(false);
    many->MissingValue()->setEnabled(true);
    many->MissingValue()->setMin(-5);
    many->MissingValue()->setMax(-5);
    many->MissingValue()->setColor(gdi::RGB(0, 77, 0));
    const auto mixed = valuesOf<double>(1, 2, 1, 1, [](int c, int) { return c == 1 ? -5.0 : 100.5; });
    Canvas small(2, 1);
    TImageArea whole{0, 0, 2, 1};
    drawWhole(small.dc, mixed, *many, whole);
    EXPECT_EQ(many->MissingValueIndex(), 0);
    EXPECT_EQ(small.at(0, 0), gdi::RGB(0, 77, 0));
    EXPECT_EQ(small.at(1, 0), gdi::RGB(101, 0, 0));

    // 300 classes by their limits: classes beyond 255 share entry 255.
    auto most = std::make_shared<CDataProperties>();
    limits.clear();
    colours.clear();
    for (int i = 0; i <= 300; ++i) limits.push_back(i);
    for (int i = 1; i <= 300; ++i) colours.push_back(gdi::RGB(0, 0, i % 256));
    rendertest::classify(*most, limits, colours);
    const auto high = valuesOf<double>(1, 2, 1, 1, [](int c, int) { return c == 1 ? 254.5 : 290.5; });
    Canvas top(2, 1);
    drawWhole(top.dc, high, *most, whole);
    EXPECT_EQ(top.at(0, 0), gdi::RGB(0, 0, 255));
    EXPECT_EQ(top.at(1, 0), gdi::RGB(0, 0, 255));
}

TEST(GridImage, DirectBytesOnlyForAnIdentityClassification)
{
    auto p = std::make_shared<CDataProperties>();
    std::vector<double> limits;
    std::vector<int32_t> colours;
    for (int i = 0; i <= 255; ++i) limits.push_back(i);
    for (int i = 1; i <= 255; ++i) colours.push_back(gdi::RGB(0, i, 255 - i));
    rendertest::classify(*p, limits, colours);
    p->NoDataValue()->setEnabled(false);
    // Bytes 0, 7 and 200 in three columns of two rows.
    const auto bytes = valuesOf<uint8_t>(1, 3, 1, 2, [](int c, int) { return c == 1 ? 0 : c == 2 ? 7 : 200; });
    Canvas direct(3, 2, qRgb(1, 1, 1));
    TImageArea area{0, 0, 3, 2};
    drawWhole(direct.dc, bytes, *p, area);
    // Byte 0 is entry 0, transparent as new: the background stays.
    EXPECT_EQ(direct.at(0, 0), gdi::RGB(1, 1, 1));
    EXPECT_EQ(direct.at(1, 1), gdi::RGB(0, 7, 248));
    EXPECT_EQ(direct.at(2, 0), gdi::RGB(0, 200, 55));
    // A limit that rounds to another number classifies instead: byte 0
    // falls in class 1.
    p->setLimit(7, 7.6);
    Canvas classified(3, 2, qRgb(1, 1, 1));
    drawWhole(classified.dc, bytes, *p, area);
    EXPECT_EQ(classified.at(0, 0), gdi::RGB(0, 1, 254));
}

TEST(GridImage, FallbackToCellsForFewWideCellsLeftOfTheDevice)
{
    const auto data = valuesOf<double>(1, 4, 1, 2, [](int c, int) { return 10.0 * c - 5; });
    auto p = fiveClasses();
    int cellsDrawn = 0;
    TGridImageInputs in;
    in.DrawCells = [&](int32_t) { ++cellsDrawn; };
    Canvas canvas(20, 8);
    TImageArea left{-4, 0, 16, 8};
    drawWhole(canvas.dc, data, *p, left, in);
    EXPECT_EQ(cellsDrawn, 1);
    EXPECT_EQ(canvas.at(5, 2), kImgWhite);
    // Starting on the device, or with eight columns, the image is drawn.
    TImageArea onDevice{0, 0, 16, 8};
    drawWhole(canvas.dc, data, *p, onDevice, in);
    EXPECT_EQ(cellsDrawn, 1);
    EXPECT_EQ(canvas.at(5, 2), kImgClassColours[1]);
    const auto wide = valuesOf<double>(1, 8, 1, 2, [](int c, int) { return 5.0 * c; });
    TImageArea wideLeft{-4, 0, 28, 8};
    drawWhole(canvas.dc, wide, *p, wideLeft, in);
    EXPECT_EQ(cellsDrawn, 1);
}

TEST(GridImage, ShadeLevelsInTheClassColours)
{
    // Without combining, n is the number of colour classes (5): a flat
    // grid's level is round(5 sin 30 / sqrt 2) = 2, drawn in class 2's colour.
    const auto flat = valuesOf<float>(1, 6, 1, 3, [](int, int) { return 7.0; });
    auto p = fiveClasses();
    CShade shade;
    shade.setEnabled(true);
    TGridImageInputs in;
    in.Shade = &shade;
    Canvas canvas(12, 6);
    TImageArea area{0, 0, 12, 6};
    drawWhole(canvas.dc, flat, *p, area, in);
    for (int x = 0; x < 12; x += 3) EXPECT_EQ(canvas.at(x, 3), kImgClassColours[1]) << x;
}

TEST(GridImageCombine, DarkensAndLightensTheDevice)
{
    CShade shade; // intensities 0.5, 1.0, 1.5
    QImage device(5, 1, QImage::Format_RGB32);
    device.fill(qRgb(100, 150, 200));
    QImage grey(5, 1, QImage::Format_RGB32);
    const int g[] = {128, 64, 255, 0, 200};
    for (int x = 0; x < 5; ++x) grey.setPixel(x, 0, qRgb(g[x], g[x], g[x]));
    CombineShade(device, grey, 0, 0, 128, shade);
    EXPECT_EQ(device.pixel(0, 0), qRgb(100, 150, 200)); // g = m
    EXPECT_EQ(device.pixel(1, 0), qRgb(75, 112, 150));  // f = 0.75, 112.5 to even
    EXPECT_EQ(device.pixel(2, 0), qRgb(150, 225, 255)); // f = 1.5, capped
    EXPECT_EQ(device.pixel(3, 0), qRgb(100, 150, 200)); // nothing drawn
    // f = 1 + 72 / 127 * 0.5
    const double f = 1 + 72.0 / 127 * 0.5;
    EXPECT_EQ(qRed(device.pixel(4, 0)), int(std::nearbyint(100 * f)));

    // Settings of the older version: f = g / 255 + MinIntensity, darkening only.
    shade.setVersionLoaded(10);
    device.fill(qRgb(100, 150, 200));
    CombineShade(device, grey, 0, 0, 128, shade);
    const double old = 64 / 255.0 + 0.5;
    EXPECT_EQ(device.pixel(1, 0), qRgb(int(std::nearbyint(100 * old)), int(std::nearbyint(150 * old)), int(std::nearbyint(200 * old))));
    EXPECT_EQ(device.pixel(2, 0), qRgb(100, 150, 200));
    EXPECT_EQ(device.pixel(4, 0), qRgb(100, 150, 200));
    // A shade placed off the device combines only where they overlap.
    device.fill(qRgb(100, 150, 200));
    CombineShade(device, grey, 3, 0, 200, shade);
    EXPECT_EQ(device.pixel(2, 0), qRgb(100, 150, 200));
}

TEST(GridImageCombine, GreyRampAndTheFlatLevel)
{
    EXPECT_EQ(ShadeGreyRamp(1), std::vector<int32_t>{255});
    EXPECT_EQ(ShadeGreyRamp(2), (std::vector<int32_t>{1, 255}));
    EXPECT_EQ(ShadeGreyRamp(5), (std::vector<int32_t>{1, 64, 128, 192, 255})); // 64.5 and 191.5 to even
    EXPECT_EQ(ShadeGreyOfLevel(0, 5), 1);
    EXPECT_EQ(ShadeGreyOfLevel(1, 5), 1);
    EXPECT_EQ(ShadeGreyOfLevel(3, 5), 128);
    EXPECT_EQ(ShadeGreyOfLevel(5, 5), 255);
    EXPECT_EQ(ShadeGreyOfLevel(9, 5), 255);
}

TEST(GridImageCombine, AFlatGridLeavesTheDeviceAndASlopeShadesIt)
{
    CShade shade;
    shade.setEnabled(true);
    shade.setCombineOption(shShadeAndDevice);
    auto p = fiveClasses();
    TGridImageInputs in;
    in.Shade = &shade;
    // The flat level is the grey of level 45 of 128, which leaves pixels.
    const auto flat = valuesOf<double>(1, 6, 1, 4, [](int, int) { return 3.0; });
    Canvas canvas(16, 10, qRgb(120, 130, 140));
    TImageArea area{2, 1, 14, 9};
    drawWhole(canvas.dc, flat, *p, area, in);
    for (int x = 0; x < 16; ++x) EXPECT_EQ(canvas.at(x, 5), gdi::RGB(120, 130, 140)) << x;
    // A surface rising to the east with the sun in the west: lighter inside
    // the block, nothing changed outside it.
    shade.setAzimuth(270);
    const auto slope = valuesOf<double>(1, 6, 1, 4, [](int c, int) { return 300.0 * c; });
    drawWhole(canvas.dc, slope, *p, area, in);
    // Exactly the block's pixels (2..13 by 1..8) are lighter.
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 16; ++x) {
            if (x >= 2 && x <= 13 && y >= 1 && y <= 8) EXPECT_GT(qRed(canvas.image.pixel(x, y)), 120) << x << "," << y;
            else EXPECT_EQ(canvas.at(x, y), gdi::RGB(120, 130, 140)) << x << "," << y;
        }
}

TEST(GridImageCombine, SmoothedShadingLiesUnderItsCells)
{
    // Two by two cells of 10 pixels at pixels 10..29 by 5..24 of a 40 x 30
    // device, rising to the east with the sun in the west; smoothing on:
    // the shade goes through the band painter and lightens just the block.
    CShade shade;
    shade.setEnabled(true);
    shade.setCombineOption(shShadeAndDevice);
    shade.setAzimuth(270);
    auto p = fiveClasses();
    TGridImageInputs in;
    in.Shade = &shade;
    in.Smoothing = true;
    in.Grid = {2, 2, 10, 25, 10, 10, 1, 1, 0, 40, 0, 30};
    const auto slope = valuesOf<double>(1, 2, 1, 2, [](int c, int) { return 3000.0 * c; });
    Canvas canvas(40, 30, qRgb(120, 130, 140));
    TImageArea area{10, 5, 30, 25};
    drawWhole(canvas.dc, slope, *p, area, in);
    for (int y = 0; y < 30; y += 2)
        for (int x = 0; x < 40; x += 2) {
            if (x >= 10 && x < 30 && y >= 5 && y < 25) EXPECT_GT(qRed(canvas.image.pixel(x, y)), 120) << x << "," << y;
            else EXPECT_EQ(canvas.at(x, y), gdi::RGB(120, 130, 140)) << x << "," << y;
        }
}
