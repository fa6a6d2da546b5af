// The drawing routines probed in small images: the symbol styles by their
// measures and vertices, brushes and patterns, the character style, fonts
// from font objects, text cut at a word, and the library's pictures.
#include "LegendTestSupport.h"

#include "map/legend/Drawing.h"
#include "map/legend/Resources.h"
#include "map/legend/Styles.h"

#include <gtest/gtest.h>

#include <vector>

using namespace ovnlgnd;
using namespace legend_test;

namespace {

constexpr gdi::COLORREF kWhite = 0xFFFFFF;
constexpr gdi::COLORREF kInk = 0;          // the line colour
// A COLORREF keeps red in its lowest byte, so 0x0000FF is pure red; 0xFF0000 would be blue.
constexpr gdi::COLORREF kFillRed = 0x0000FF;

// The destructor deletes the context in its body, before the members end, so the image the context
// draws into still exists at that moment.
struct Canvas {
    QImage image;
    gdi::HDC dc = 0;
    explicit Canvas(int w = 40, int h = 30) : image(w, h, QImage::Format_RGB32)
    {
        // A QImage made from a size has undefined pixels. The tests count whatever is not white as
        // ink, so the image has to be white before anything is drawn.
        image.fill(Qt::white);
        dc = gdi::CreateImageDC(image);
    }
    ~Canvas() { gdi::DeleteDC(dc); }
    gdi::COLORREF at(int x, int y) const { return pixelAt(image, x, y); }
};

// Gives fill and line different colours, so that one pixel tells inside, outline and background
// apart. It relies on a new CSymbol already having a Fill and a Line, because both are used
// without a check.
std::shared_ptr<CSymbol> symbolOf(int32_t style, int32_t fillStyle = alFillSolid)
{
    auto s = std::make_shared<CSymbol>();
    s->setStyle(style);
    s->Fill()->setColor(kFillRed);
    s->Fill()->setStyle(fillStyle);
    s->Line()->setColor(kInk);
    return s;
}

} // namespace

TEST(LegendDrawing, CentredShapesAreNoWiderThanHighAndRoundHalvesToEven)
{
    struct Case {
        int32_t style;
        Rect rect;
        // The ink is a QRect of left, top, width and height, while Rect holds left, top, right and
        // bottom: Rect {2, 0, 30, 20} is 28 wide, hence QRect(2, 9, 28, 1) for the line.
        QRect inked;
    };
    // Rounding can carry a shape over its rectangle: from 10 to 17 is 7, half of it 3.5 becomes 4,
    // and 4 to either side of 13 starts the square at 9, one pixel left of and above the
    // rectangle.
    const Case cases[] = {
        // 40 x 20: the circle is the ellipse (10, 0, 30, 20) in the middle
        // (the drawing layer's ellipse leaves its right and bottom edge
        // out); the rectangle fills it all.
        {alSymbolCircle, {0, 0, 40, 20}, QRect(10, 0, 19, 19)},
        {alSymbolRectangle, {0, 0, 40, 20}, QRect(0, 0, 40, 20)},
        {alSymbolFlatRectangle, {0, 0, 40, 20}, QRect(10, 5, 20, 10)},
        // 15 x 15: w4 = 3.75 -> 4 around cx 7.
        {alSymbolSmallSquare, {0, 0, 15, 15}, QRect(3, 3, 8, 8)},
        // W' x 0.5: 2.5 -> 2 and 3.5 -> 4.
        {alSymbolSquare, {10, 10, 15, 15}, QRect(10, 10, 4, 4)},
        {alSymbolSquare, {10, 10, 17, 17}, QRect(9, 9, 8, 8)},
        // A value without a drawing of its own is the circle.
        {7, {0, 0, 40, 20}, QRect(10, 0, 19, 19)},
        {500, {0, 0, 40, 20}, QRect(10, 0, 19, 19)},
        // Nothing at all.
        {alSymbolPicture, {0, 0, 40, 20}, QRect()},
        {alSymbolNone, {0, 0, 40, 20}, QRect()},
        {alSymbolThematicRange, {0, 0, 40, 20}, QRect()},
        // The line one pixel above the middle, its end left out.
        {alSymbolLine, {2, 0, 30, 20}, QRect(2, 9, 28, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        Canvas canvas;
        // Counted after the canvas has made its own context, so the comparison below sees only
        // what DrawSymbol creates.
        const int handles = gdi::liveHandleCount();
        // The styles that draw nothing answer true as well; an empty picture is no failure.
        EXPECT_TRUE(DrawSymbol(canvas.dc, c.rect, symbolOf(c.style).get()));
        EXPECT_EQ(inkedArea(canvas.image, kWhite), c.inked);
        // Pens, brushes and other handles made for the symbol must be gone again, whichever style
        // was drawn.
        EXPECT_EQ(gdi::liveHandleCount(), handles);
    }
}

TEST(LegendDrawing, PolygonStylesByTheirVertices)
{
    // Points of a 21 x 21 symbol (cx = cy = 10, w2 = h2 = 10, w4 = h4 = 5,
    // w15 = h15 = 3): f fill, b background, l the line.
    struct Probe {
        int x, y;
        char what;
    };
    struct Case {
        int32_t style;
        std::vector<Probe> probes;
    };
    // For the upward triangle, (10, 0) is the apex and (0, 20) the lower left corner, both on the
    // outline; (1, 1) and (19, 1) lie above the slanted sides and stay white, and (10, 12) is
    // inside.
    const std::vector<Case> cases = {
        {alSymbolTriangleUp, {{10, 0, 'l'}, {10, 12, 'f'}, {1, 1, 'b'}, {19, 1, 'b'}, {0, 20, 'l'}}},
        {alSymbolStar, {{10, 0, 'l'}, {10, 10, 'f'}, {2, 2, 'b'}, {18, 18, 'b'}, {0, 10, 'l'}}},
        {alSymbolDiamond, {{10, 0, 'l'}, {10, 10, 'f'}, {2, 2, 'b'}, {20, 10, 'l'}}},
        {alSymbolSixCorner, {{10, 0, 'l'}, {10, 10, 'f'}, {1, 1, 'b'}, {1, 19, 'b'}, {0, 10, 'l'}}},
        {alSymbolDiabolo, {{10, 3, 'f'}, {10, 17, 'f'}, {3, 10, 'b'}, {17, 10, 'b'}}},
        {alSymbolCrossSection, {{10, 10, 'f'}, {1, 18, 'b'}, {19, 18, 'b'}, {10, 0, 'l'}}},
        {110, {{3, 10, 'b'}, {15, 10, 'f'}, {0, 10, 'l'}}},
        {111, {{5, 10, 'f'}, {15, 10, 'b'}, {20, 10, 'l'}}},
        {112, {{10, 15, 'f'}, {3, 3, 'b'}, {10, 5, 'l'}}},
        {113, {{10, 15, 'b'}, {20, 15, 'l'}, {0, 15, 'l'}}},
        {114, {{17, 10, 'b'}, {5, 10, 'f'}, {20, 10, 'l'}}},
        {115, {{15, 10, 'f'}, {5, 10, 'b'}, {0, 10, 'l'}}},
        {116, {{10, 15, 'f'}, {3, 3, 'b'}, {10, 2, 'l'}}},
        {117, {{10, 15, 'b'}, {20, 15, 'l'}, {10, 2, 'l'}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        // A new canvas for each style; ink of an earlier shape would otherwise be found at the
        // background points.
        Canvas canvas;
        // With the right and bottom edges left out the symbol covers 0 to 20, so 10 is an exact
        // middle with ten pixels on either side.
        ASSERT_TRUE(DrawSymbol(canvas.dc, Rect{0, 0, 21, 21}, symbolOf(c.style).get()));
        for (const Probe& p : c.probes) {
            SCOPED_TRACE(QStringLiteral("(%1, %2)").arg(p.x).arg(p.y).toStdString());
            // A letter other than f and l expects the white background.
            const gdi::COLORREF expected = p.what == 'f' ? kFillRed : p.what == 'l' ? kInk : kWhite;
            EXPECT_EQ(canvas.at(p.x, p.y), expected);
        }
    }
}

TEST(LegendDrawing, BrushesFromTheFillAndTheTilePatterns)
{
    {
        // The null brush: only the outline.
        Canvas canvas;
        ASSERT_TRUE(DrawSymbol(canvas.dc, Rect{0, 0, 20, 20}, symbolOf(alSymbolRectangle, alFillTransparant).get()));
        EXPECT_EQ(canvas.at(10, 10), kWhite);
        EXPECT_EQ(canvas.at(0, 10), kInk);
    }
    {
        // Horizontal hatching: rows in the fill colour, white between them.
        Canvas canvas;
        ASSERT_TRUE(DrawSymbol(canvas.dc, Rect{0, 0, 20, 20}, symbolOf(alSymbolRectangle, alFillHorizontal).get()));
        int red = 0, white = 0;
        // Rows 0 and 19 belong to the outline and are skipped, which leaves only the brush to be
        // counted.
        for (int y = 1; y < 19; ++y) {
            if (canvas.at(10, y) == kFillRed) ++red;
            if (canvas.at(10, y) == kWhite) ++white;
        }
        // Comparing counts keeps the test independent of the row at which the hatching starts.
        EXPECT_GT(red, 0);
        EXPECT_GT(white, red);
    }
    // The grid styles ignore line and fill: tiles from the rectangle's corner.
    for (const auto& [style, colour] : {std::pair{alSymbolGrid, gdi::RGB(0, 0, 128)}, std::pair{alSymbolImage, gdi::RGB(128, 128, 128)}}) {
        SCOPED_TRACE(style);
        Canvas canvas;
        // The symbol still has a red fill and a black line, so either of them showing up in the
        // tiles fails the pixel comparison.
        ASSERT_TRUE(DrawSymbol(canvas.dc, Rect{2, 3, 15, 16}, symbolOf(style).get()));
        for (int y = 4; y < 15; ++y)
            for (int x = 3; x < 14; ++x) {
                // The tiles are 4 x 4 with their first column and row coloured, counted from the
                // corner (2, 3): x = 6 and x = 10 are line columns, x = 7 is white unless its row
                // is a line.
                const bool line = (x - 2) % 4 == 0 || (y - 3) % 4 == 0;
                ASSERT_EQ(canvas.at(x, y), line ? colour : kWhite) << x << "," << y;
            }
        // Row 10 is no line row, since (10 - 3) % 4 is 3, so the colour here comes from the
        // columns: 2 is the first of a tile, and 14 - 2 = 12 is again a multiple of 4.
        EXPECT_EQ(canvas.at(2, 10), colour);
        EXPECT_EQ(canvas.at(14, 10), colour);
    }
}

TEST(LegendDrawing, TheCharacterStyleWritesInTheFillColour)
{
    Canvas canvas(60, 40);
    auto symbol = symbolOf(alSymbolTrueType);
    symbol->Font()->setName(QStringLiteral("DejaVu Sans"));
    symbol->setCharacter('W');
    // Fill and line get clearly different colours, so the pixels show which of the two the
    // character was written in.
    symbol->Fill()->setColor(gdi::RGB(0, 160, 0));
    symbol->Line()->setColor(gdi::RGB(255, 0, 0));
    // The canvas is larger than the symbol's rectangle, and the count below covers all of it, so
    // ink outside the rectangle is seen too.
    ASSERT_TRUE(DrawSymbol(canvas.dc, Rect{0, 0, 40, 30}, symbol.get()));
    int green = 0, red = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x) {
            const QColor c = QColor::fromRgb(canvas.image.pixel(x, y));
            // White has a high red value too, and smoothed glyph edges are mixed with it; the
            // limit on red leaves only pixels close to the pure fill colour.
            if (c.green() > 100 && c.red() < 60) ++green;
            if (c.red() > 100 && c.green() < 60) ++red;
        }
    // A low bound instead of an exact number, because the pixels of a glyph depend on how the font
    // is rasterised.
    EXPECT_GT(green, 20);
    EXPECT_EQ(red, 0);
    // Written at left + 0.3 x width: nothing left of x = 12.
    EXPECT_FALSE(inkedArea(canvas.image, kWhite).isEmpty());
    EXPECT_GE(inkedArea(canvas.image, kWhite).left(), 12);
    // The context's text colour is put back.
    EXPECT_EQ(gdi::GetTextColor(canvas.dc), 0);
}

TEST(LegendDrawing, FailuresAnswerFalseAndLeaveNothingBehind)
{
    Canvas canvas;
    EXPECT_FALSE(DrawSymbol(canvas.dc, Rect{0, 0, 10, 10}, nullptr));
    const int handles = gdi::liveHandleCount();
    auto noLine = symbolOf(alSymbolCircle);
    // A null part is accepted by the symbol and raises nothing; it only shows when the symbol is
    // drawn.
    noLine->setLine(nullptr);
    EXPECT_FALSE(DrawSymbol(canvas.dc, Rect{0, 0, 10, 10}, noLine.get()));
    // 9 is passed as a fill style for which no brush can be made, so the drawing has to stop
    // before the circle appears.
    auto badHatch = symbolOf(alSymbolCircle, 9);
    EXPECT_FALSE(DrawSymbol(canvas.dc, Rect{0, 0, 10, 10}, badHatch.get()));
    // A character as high as no coordinate can hold.
    auto huge = symbolOf(alSymbolTrueType);
    huge->setCharacter('A');
    // The height is 4294967200, about twice the largest 32-bit signed value, 2147483647.
    EXPECT_FALSE(DrawSymbol(canvas.dc, Rect{0, -2147483600, 10, 2147483600}, huge.get()));
    auto badCharacter = symbolOf(alSymbolTrueType);
    // 300 is above 255, the largest code a single byte can hold.
    badCharacter->setCharacter(300);
    EXPECT_FALSE(DrawSymbol(canvas.dc, Rect{0, 0, 10, 10}, badCharacter.get()));
    // One check after all the failed calls: each of them must have released what it had already
    // created when it gave up.
    EXPECT_EQ(gdi::liveHandleCount(), handles);
    EXPECT_EQ(inkedArea(canvas.image, kWhite), QRect());
}

TEST(LegendDrawing, DeviceFontsFromFontObjects)
{
    Canvas canvas;
    struct Case {
        double size;
        bool bold, underline, force;
        int32_t height, weight;
        uint8_t underlined;
    };
    // Heights follow from whole points times 96 / 72: 8.5 becomes 8, which gives 10.67 and so 11
    // pixels, 9.5 becomes 10 and gives 13, and 12 gives 16. A negative height means the height of
    // the characters without internal leading. In the second row only force asks for the
    // underline.
    const Case cases[] = {
        {8.25, true, false, false, -11, 700, 0},
        {8.25, false, false, true, -11, 400, 1},
        {8.5, false, true, false, -11, 400, 1},   // 8.5 points are 8
        {9.5, false, false, false, -13, 400, 0},  // 9.5 points are 10
        {12, false, false, false, -16, 400, 0},
    };
    for (const Case& c : cases) {
        forms::StdFont font(QFont(QStringLiteral("  Liberation Sans "), 10));
        // The blanks around the name must not reach the device font; the face name read back below
        // is the trimmed one.
        font.setName(QStringLiteral("  Liberation Sans "));
        font.setSize(c.size);
        font.setBold(c.bold);
        font.setUnderline(c.underline);
        const gdi::HGDIOBJ made = CreateFontFromObject(canvas.dc, &font, c.force);
        ASSERT_NE(made, 0);
        gdi::LOGFONT lf;
        ASSERT_TRUE(gdi::GetObjectFont(made, lf));
        EXPECT_EQ(lf.lfHeight, c.height) << c.size;
        EXPECT_EQ(lf.lfWeight, c.weight);
        EXPECT_EQ(lf.lfUnderline, c.underlined);
        EXPECT_EQ(lf.lfQuality, gdi::PROOF_QUALITY);
        EXPECT_EQ(lf.lfFaceName, "Liberation Sans");
        // The caller owns the font it gets and has to delete it.
        gdi::DeleteObject(made);
    }
    forms::StdFont nameless;
    nameless.setName(QString());
    EXPECT_EQ(CreateFontFromObject(canvas.dc, &nameless, false), 0);
    EXPECT_EQ(CreateFontFromObject(canvas.dc, nullptr, false), 0);
    forms::StdFont longName;
    // A LOGFONT face name has room for 32 characters including the closing null, so 31 is the
    // longest name. A longer one raises an error, unlike a missing name or font, which answers 0.
    longName.setName(QString(32, QLatin1Char('x')));
    EXPECT_EQ(errorOf([&] { CreateFontFromObject(canvas.dc, &longName, false); }), vb::err::SubscriptOutOfRange);
}

TEST(LegendDrawing, TextIsCutAfterTheLastWholeWordThatFits)
{
    Canvas canvas(300, 30);
    forms::StdFont font(QFont(QStringLiteral("Liberation Sans"), 10));
    const gdi::HGDIOBJ f = CreateFontFromObject(canvas.dc, &font, false);
    gdi::SelectObject(canvas.dc, f);
    const QString full = QStringLiteral("Grote rivieren van Nederland");
    // The width of the expected result; the box below is only 3 pixels wider, so the next word
    // cannot fit.
    const int32_t fits = textExtent(canvas.dc, QStringLiteral("Grote rivieren...")).cx;

    QString text = full;
    // The width of 10 given here is no limit: measuring replaces right and bottom, and left and
    // top stay.
    Rect measured{10, 2, 20, 2};
    const int32_t height = DrawTextEx(canvas.dc, text, measured, DT_CALCRECT);
    EXPECT_EQ(text, full);
    EXPECT_EQ(measured.right, 10 + textExtent(canvas.dc, full).cx);
    EXPECT_EQ(measured.bottom, 2 + height);
    EXPECT_EQ(inkedArea(canvas.image, kWhite), QRect());

    Rect box{10, 2, 10 + fits + 3, 2 + height};
    // DT_MODIFYSTRING makes the call write the shortened text back into the string, which the
    // measuring call above had left whole.
    DrawTextEx(canvas.dc, text, box, DT_WORD_ELLIPSIS | DT_MODIFYSTRING);
    EXPECT_EQ(text, "Grote rivieren...");
    // Drawn inside its rectangle only.
    EXPECT_TRUE(QRect(10, 2, fits + 3, height).contains(inkedArea(canvas.image, kWhite)));
    // A single word too wide is cut inside the word.
    text = QStringLiteral("Uiterwaardvergraving");
    // Exactly as wide as the expected result, so a text that just fills its rectangle counts as
    // fitting.
    Rect narrow{0, 0, textExtent(canvas.dc, QStringLiteral("Uiter...")).cx, height};
    DrawTextEx(canvas.dc, text, narrow, DT_WORD_ELLIPSIS | DT_MODIFYSTRING);
    EXPECT_EQ(text, "Uiter...");
    // A font must not be deleted while it is selected into a context, so a stock font takes its
    // place first.
    gdi::SelectObject(canvas.dc, gdi::GetStockObject(gdi::SYSTEM_FONT));
    gdi::DeleteObject(f);
}

TEST(LegendDrawing, TheLibrarysPictures)
{
    for (const char* name : {"DARKBLUE", "DARKGREY"}) {
        const QImage tile = legendBitmap(name);
        // Turned into a std::string because comparing two char pointers would compare addresses,
        // not letters.
        const gdi::COLORREF line = std::string(name) == "DARKBLUE" ? gdi::RGB(0, 0, 128) : gdi::RGB(128, 128, 128);
        ASSERT_EQ(tile.size(), QSize(4, 4));
        // Line colour along the top row and left column only; repeated side by side, such tiles
        // form the closed grid of the grid styles.
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) EXPECT_EQ(pixelAt(tile, x, y), x == 0 || y == 0 ? line : kWhite) << name;
    }
    for (const char* name : {"PROPERTIES_A", "PROPERTIES_B", "CLOSE_A", "CLOSE_B"}) {
        const QImage button = legendBitmap(name);
        EXPECT_EQ(button.size(), QSize(18, 18)) << name;
        // All three bytes are equal, so the order of the colour channels plays no part here.
        EXPECT_EQ(pixelAt(button, 0, 0), 0xC0C0C0) << name;
    }
    EXPECT_NE(legendBitmap("CLOSE_A"), legendBitmap("CLOSE_B"));
    // An unknown name gives a null image and raises no error.
    EXPECT_TRUE(legendBitmap("NONE").isNull());
    QPoint hot;
    for (const auto& [name, spot] : {std::pair{"CURHOTSPOT", QPoint(5, 1)}, std::pair{"CURVSPLIT", QPoint(15, 15)},
                                     std::pair{"CURHSPLIT", QPoint(15, 14)}}) {
        const QImage cursor = legendCursorImage(name, &hot);
        EXPECT_EQ(cursor.size(), QSize(32, 32)) << name;
        // The same point is reused for each cursor and the expected spots all differ, so a call
        // that left it unset would show the previous value and fail.
        EXPECT_EQ(hot, spot) << name;
    }
}
