// A legend box placed in one host of a map document stands at the same map
// point in the other: the grid wizard's viewer and the map window read and
// write a box's "Position=" in one unit, the map's own.
#include "MapControlTestSupport.h"
#include "map/mapcontrol/MapBoxes.h"
#include "map/mapcontrol/MapControl.h"
#include "map/document/Display.h"
#include "map/document/Legend.h"
#include "map/document/Map.h"
#include "map/gridwizard/Mapper.h"
#include "map/gridwizard/PictureBox.h"
#include "map/objects/Geometry.h"
#include "forms/Prompts.h"
#include "gdi/Gdi.h"

#include <QImage>
#include <QTemporaryDir>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <cmath>

using namespace mapcontrol;

namespace {

// Checks box positions in both directions by passing a saved document between the grid wizard's
// viewer and a MapControl. Each test places the title box in one host, saves the map, opens it in
// the other and compares the drawn pixel with the one computed from the map point and the extent
// shown there. The two hosts differ in size and shape, 201 x 101 against 300 x 200, so a position
// kept in pixels would not pass as a map point. The title is Item(2) in the legends but index 1
// among the drawn boxes and in pctLegend.
class BoxesBetweenHosts : public ::testing::Test {
protected:
    // The viewer is placed in the host before the host is shown, and the wait for exposure makes
    // sure the window is up before a test sends mouse events to it.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        squares = dir.filePath("squares.mpl");
        ASSERT_TRUE(test::writeSquares(squares, {{10, 10, 30, 30, "1", "A1"}, {70, 20, 90, 40, "2", "B1"}}));
        prompts.acceptDefaults();
        host.resize(201, 101);
        viewer = new ovngrwiz::Mapper(&host);
        viewer->setGeometry(0, 0, 201, 101);
        viewer->startFrom(forms::PropertyBag());
        host.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    }
    // The map window's title box as drawn on a picture of 300 x 200.
    gdi::RECT titleInMapWindow(MapControl& control)
    {
        QImage picture;
        return test::drawnBoxes(*control.Map(), picture)[1];
    }

    // Declared before the host, so it is destroyed after it: the files stay until the widgets are
    // gone.
    QTemporaryDir dir;
    QString squares;
    forms::PromptRecorder prompts;
    QWidget host;
    ovngrwiz::Mapper* viewer = nullptr;
};

TEST_F(BoxesBetweenHosts, ABoxDroppedInTheGridWizardStandsAtItsMapPointInTheMapWindow)
{
    ASSERT_TRUE(viewer->LayerOpenByFile({QString(), squares}));
    viewer->SetZoomExtent(0, 0, 100, 50);
    const auto title = viewer->Map()->Legends()->Item(2);
    title->setVisible(true);
    title->setCaption(QStringLiteral("Titel"));
    const QString first = dir.filePath("first.map");
    ASSERT_TRUE(viewer->Map()->SaveMap(first));
    ASSERT_TRUE(viewer->MapOpen(first));
    // Dropped with its corner on the pixel (100, 50) of the view of
    // (0, 0) - (100, 50): the map point (49.75..., 25.24...).
    ovngrwiz::PictureBox* box = viewer->pctLegend[1];
    // The box is grabbed 3 pixels inside its corner, so moving the pointer to (103, 53) of the
    // view puts the corner at (100, 50). The release uses (3, 3) again because the box has moved
    // along under the pointer.
    QTest::mousePress(box, Qt::LeftButton, {}, QPoint(3, 3));
    QTest::mouseMove(box, box->mapFrom(viewer->pctMap, QPoint(103, 53)));
    QTest::mouseRelease(box, Qt::LeftButton, {}, QPoint(3, 3));
    // Fetched again, since MapOpen has read the document anew after title was taken.
    const auto dropped = viewer->Map()->Legends()->Item(2);
    ASSERT_NEAR(dropped->Left(), 100 * 100.0 / 201, 1e-9);
    // Map y runs upwards and pixel rows downwards, hence the subtraction from the top edge, 50.
    ASSERT_NEAR(dropped->Top(), 50 - 50 * 50.0 / 101, 1e-9);
    const QString written = dir.filePath("wizard.map");
    ASSERT_TRUE(viewer->Map()->SaveMap(written));

    MapControl control;
    control.resize(300, 200);
    control.show();
    QString path = written;
    ASSERT_TRUE(control.LoadMap(path));
    const gdi::RECT r = titleInMapWindow(control);
    ASSERT_GT(r.right - r.left, 0) << "the title is drawn";
    // The extent is read back and not assumed to be the wizard's 100 x 50, whose shape differs
    // from this window's. If x did run from 0 to 100, the left side would be expected at 49.75 * 3
    // = 149.25, and the tolerance of 1 leaves room for rounding to a whole pixel.
    const auto z = control.Map()->Display()->ZoomExtent();
    EXPECT_NEAR(r.left, (dropped->Left() - z->xMin()) * 300 / (z->xMax() - z->xMin()), 1);
    EXPECT_NEAR(r.top, (z->yMax() - dropped->Top()) * 200 / (z->yMax() - z->yMin()), 1);
}

TEST_F(BoxesBetweenHosts, ABoxPlacedInTheMapWindowsDocumentStandsAtItsMapPointInTheGridWizard)
{
    MapControl control;
    control.resize(300, 200);
    control.show();
    ASSERT_TRUE(control.Layers()->Add(squares));
    // A square extent in a 300 x 200 window, so the checks below take the extent actually shown
    // from the display.
    control.ZoomToExtent(0, 0, 100, 100);
    const auto title = control.Legends()->Item(2);
    title->setVisible(true);
    title->setCaption(QStringLiteral("Titel"));
    title->setLeft(30);
    title->setTop(60);
    const gdi::RECT r = titleInMapWindow(control);
    const auto z = control.Map()->Display()->ZoomExtent();
    EXPECT_NEAR(r.left, (30 - z->xMin()) * 300 / (z->xMax() - z->xMin()), 1);
    EXPECT_NEAR(r.top, (z->yMax() - 60) * 200 / (z->yMax() - z->yMin()), 1);
    const QString written = dir.filePath("window.map");
    ASSERT_TRUE(control.SaveMap(written));

    ASSERT_TRUE(viewer->MapOpen(written));
    ovngrwiz::PictureBox* box = viewer->pctLegend[1];
    ASSERT_FALSE(box->isHidden());
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    viewer->GetZoomExtent(xMin, yMin, xMax, yMax);
    // The viewer shows the saved extent, widened to its own shape.
    const CExtent& shown = *viewer->Map()->Display()->ZoomExtent();
    EXPECT_LE(shown.xMin(), xMin + 1e-6);
    // 201 / Width is the number of pixels per map unit. With x shown from -50 to 150, the box
    // would be expected at (30 + 50) * 201 / 200 = 80.4, so 79, 80 and 81 pass.
    EXPECT_NEAR(box->x(), (30 - shown.xMin()) * 201 / shown.Width(), 1.5);
    EXPECT_NEAR(box->y(), (shown.yMax() - 60) * 101 / shown.Height(), 1.5);
}

} // namespace
