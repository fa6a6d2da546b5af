#include "forms/Placement.h"
#include "forms/Screen.h"
#include "vb/Error.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>

#include "ErrorOf.h"

using namespace forms;
using forms::test::errorOf;

namespace {
// Pins 15 twips per pixel (96 dpi) for the test and puts the screen back.
struct At96Dpi {
    At96Dpi() { Screen().setTwipsPerPixel(15, 15); }
    ~At96Dpi() { Screen().setTwipsPerPixel(0, 0); }
};
} // namespace

TEST(Twips, FifteenPerPixelAt96Dpi)
{
    At96Dpi dpi;
    EXPECT_EQ(Screen().TwipsPerPixelX(), 15);
    EXPECT_EQ(Screen().TwipsPerPixelY(), 15);
    struct Case { int32_t twips; int32_t pixels; };
    const Case cases[] = {{0, 0}, {15, 1}, {1440, 96}, {7, 0}, {8, 1}, {22, 1}, {23, 2}, {-8, -1}, {9200, 613}, {10000, 667}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.twips);
        EXPECT_EQ(twipsToPixelsX(c.twips), c.pixels);
        EXPECT_EQ(twipsToPixelsY(c.twips), c.pixels);
    }
    EXPECT_EQ(pixelsToTwipsX(96), 1440);
    EXPECT_EQ(pixelsToTwipsY(-2), -30);
    EXPECT_DOUBLE_EQ(twipsToPixelsXF(100), 100.0 / 15.0);
}

TEST(Twips, OtherResolutionsAndTheScreensOwn)
{
    Screen().setTwipsPerPixel(12, 10); // 120 and 144 dpi
    EXPECT_EQ(twipsToPixelsX(1440), 120);
    EXPECT_EQ(twipsToPixelsY(1440), 144);
    Screen().setTwipsPerPixel(0, 0);
    // The off-screen platform reports a logical dpi; whatever it is, a pixel
    // is a whole number of twips and the screen size follows from it.
    EXPECT_GT(Screen().TwipsPerPixelX(), 0);
    EXPECT_GT(Screen().Width(), 0);
    EXPECT_EQ(Screen().Width() % Screen().TwipsPerPixelX(), 0);
}

TEST(Placement, ControlsAreMeasuredInTwipsInTheirParent)
{
    At96Dpi dpi;
    QWidget parent;
    parent.resize(400, 300);
    QWidget* child = new QWidget(&parent);
    Move(child, 1500, 300, 3000, 450);
    EXPECT_EQ(child->geometry(), QRect(100, 20, 200, 30));
    EXPECT_EQ(Left(child), 1500);
    EXPECT_EQ(Top(child), 300);
    EXPECT_EQ(Width(child), 3000);
    EXPECT_EQ(Height(child), 450);
    setLeft(child, 150);
    setTop(child, 15);
    setWidth(child, 1500);
    setHeight(child, 30);
    EXPECT_EQ(child->geometry(), QRect(10, 1, 100, 2));
    Move(child, 0, 0); // size kept
    EXPECT_EQ(child->geometry(), QRect(0, 0, 100, 2));
    EXPECT_EQ(ScaleWidth(&parent), 6000);
    EXPECT_EQ(ScaleHeight(&parent), 4500);
}

TEST(Placement, AWindowIsPlacedOnTheScreen)
{
    At96Dpi dpi;
    QWidget window;
    // Set by its frame's corner before the window has a frame: the frame's
    // corner is there once it has one.
    Move(&window, 1500, 3000, 10000, 5200);
    window.show();
    EXPECT_EQ(window.pos(), QPoint(100, 200));
    // Whatever frame the platform draws, the outer size is what was set
    // when it has none, and never smaller than the inner size.
    EXPECT_GE(Width(&window), ScaleWidth(&window));
    EXPECT_EQ(ScaleWidth(&window), 10005) << "10000 twips are 667 pixels";
    EXPECT_EQ(ScaleHeight(&window), 5205);
    EXPECT_EQ(Left(&window), 1500);
    EXPECT_EQ(Top(&window), 3000);
}

TEST(Placement, TheWholeFrameStaysOnTheScreen)
{
    const QRect avail = QGuiApplication::primaryScreen()->availableGeometry();
    const QMargins frame(2, 21, 2, 2);
    // A window kept on a bigger screen, or far off any screen: the frame,
    // title bar included, fits.
    for (const QRect& client : {QRect(10, 20, avail.width() * 2, avail.height() * 2), QRect(-4000, -3000, 300, 200),
                                QRect(avail.right() - 100, avail.bottom() - 50, 300, 200)}) {
        const QRect kept = keptOnScreen(client, frame);
        EXPECT_TRUE(avail.contains(kept.marginsAdded(frame))) << kept.x() << "," << kept.y() << " " << kept.width() << "x" << kept.height();
    }
    // Without shrinking, a window too big for the screen keeps its size and
    // its title bar on the screen.
    const QRect big(100, 100, avail.width() + 50, avail.height() + 50);
    const QRect moved = keptOnScreen(big, frame, false);
    EXPECT_EQ(moved.size(), big.size());
    EXPECT_EQ(moved.topLeft(), avail.topLeft() + QPoint(frame.left(), frame.top()));
}

TEST(Placement, WindowStateAndErrors)
{
    QWidget w;
    EXPECT_EQ(WindowState(&w), vbNormal);
    setWindowState(&w, vbMaximized);
    EXPECT_EQ(WindowState(&w), vbMaximized);
    setWindowState(&w, vbMinimized);
    EXPECT_EQ(WindowState(&w), vbMinimized);
    setWindowState(&w, vbNormal);
    EXPECT_EQ(WindowState(&w), vbNormal);
    EXPECT_EQ(errorOf([&] { setWindowState(&w, 3); }), 380);
    EXPECT_EQ(errorOf([&] { Left(nullptr); }), 91);
}
