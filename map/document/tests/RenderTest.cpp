// A small document drawn into an image, compared with the reference picture
// kept beside the tests (tolerant where fonts render differently).
#include "TestLayers.h"

#include "cmake/testmain/TestPictures.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Three layers of a river scene: floodplain polygons, the river and the
// towns, with labels.
void addDemoFigures()
{
    // The keys are the names that renderDemoDocument gives its .mpl files, so the two must stay in
    // step.
    figuresFor()["floodplain"] = {
        {TestFigure::Polygon, {{0, 20}, {120, 10}, {200, 40}, {200, 90}, {90, 80}, {0, 70}}, "Gelderse Poort"},
        {TestFigure::Polygon, {{30, 30}, {60, 30}, {60, 50}, {30, 50}}, {}},
    };
    // The second line starts at (120, 55), a point of the first, so the branch joins the river.
    figuresFor()["river"] = {
        {TestFigure::Line, {{0, 45}, {40, 50}, {80, 40}, {120, 55}, {160, 50}, {200, 60}}, {}},
        {TestFigure::Line, {{120, 55}, {150, 95}, {160, 100}}, {}},
    };
    figuresFor()["towns"] = {
        {TestFigure::Point, {{20, 60}}, "Lobith"},
        {TestFigure::Point, {{120, 60}}, "Pannerden"},
        {TestFigure::Point, {{170, 30}}, "Nijmegen"},
        {TestFigure::Point, {{0, 0}}, {}},
        {TestFigure::Point, {{200, 100}}, {}},
    };
}

} // namespace

// Draws the demo document into a 400 x 220 image.
QImage renderDemoDocument(const QString& folder)
{
    // The kind must be registered before Layers()->Add meets the first file.
    registerTestLayerKind(mplLTVectorMPL);
    // These lists are shared between tests. Emptying them makes the indices 0 to 2 below match the
    // order in which the files are added.
    madeLayers().clear();
    figuresFor().clear();
    addDemoFigures();
    auto map = std::make_shared<CMap>();
    for (const char* name : {"floodplain", "river", "towns"}) {
        QFile f(QDir(folder).filePath(QString(name) + ".mpl"));
        // The files stay empty; what is drawn comes from the figures set up above.
        f.open(QIODevice::WriteOnly);
        map->Layers()->Add(f.fileName());
    }
    auto& fp = *madeLayers()[0];
    fp.Fill()->setStyle(mplFSSolid);
    fp.Fill()->setColor(gdi::RGB(200, 230, 190));
    fp.Line()->setColor(gdi::RGB(90, 130, 80));
    auto& river = *madeLayers()[1];
    river.Line()->setColor(gdi::RGB(40, 90, 200));
    river.Line()->setWidth(-3);
    auto& towns = *madeLayers()[2];
    towns.Fill()->setColor(gdi::RGB(200, 30, 30));
    towns.Line()->setColor(0);
    towns.Label()->Border()->setStyle(mplBSRectangle);
    towns.Label()->Border()->Fill()->setColor(gdi::RGB(255, 255, 210));
    QImage image(400, 220, QImage::Format_RGB32);
    // A new QImage has undefined pixels, so the background must be filled before drawing.
    image.fill(Qt::white);
    const int32_t dc = gdi::CreateImageDC(image);
    map->Display()->setAspect(1);
    // The figures lie within 0 to 200 by 0 to 100; this leaves a margin of 5 on each side.
    map->Display()->SetDisplay(-5, -5, 205, 105, 0, 0, 400, 220);
    map->Display()->sethDC(dc);
    const bool ok = map->DrawMap();
    // The clean-up runs before the result is looked at, so a failed draw leaves neither the device
    // context nor the layer kind behind.
    gdi::DeleteDC(dc);
    ovnMap::unregisterLayerKind(mplLTVectorMPL);
    return ok ? image : QImage();
}

TEST(Render, ADocumentLooksLikeItsReferencePicture)
{
    QTemporaryDir dir;
    const QImage image = renderDemoDocument(dir.path());
    ASSERT_FALSE(image.isNull());
    // Done before the comparison, so that a mismatch does not skip it.
    testsupport::keepPicture(image, QStringLiteral("document-floodplain-river-towns"));
    const QImage reference(QStringLiteral(VK_TEST_SOURCE_DIR "/reference/document.png"));
    ASSERT_FALSE(reference.isNull());
    // The loop reads both images with the same coordinates, so a difference in size has to stop
    // the test here.
    ASSERT_EQ(reference.size(), image.size());
    // Shapes must match; text may render a little differently.
    int differing = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) != (reference.pixel(x, y) & 0xFFFFFF)) ++differing;
    // 400 x 220 is 88000 pixels, so fewer than 1760, or 2 percent, may differ.
    EXPECT_LT(differing, image.width() * image.height() / 50) << "differing pixels: " << differing;
}
