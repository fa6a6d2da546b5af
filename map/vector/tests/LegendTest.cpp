// Layer legends: the sample of a vector layer's styles and its title, the
// count option, class lines of a thematic layer with their geometry, the
// pattern box of image layers and the measured extents.
#include "map/contracts/NullContracts.h"
#include "map/document/LayerLegend.h"
#include "map/document/Snapshots.h"
#include "map/classify/VariantArrays.h"
#include "map/objects/DataProperties.h"
#include "map/vector/VectorLayer.h"

#include "map/document/tests/Canvas.h"
#include "map/vector/tests/VectorFixturePath.h"

#include <gtest/gtest.h>

namespace {

// A vector layer whose thematic classification is given by the test.
class ThematicLayer : public CVectorLayer {
public:
    std::shared_ptr<CDataProperties> props;
    std::shared_ptr<CDataProperties> LegendProperties() override { return props; }
};

// An image layer as far as the legend reads it.
class ImageLayer : public ILayerNull {
public:
    QString name, file;
    int32_t ILayer_LayerType() override { return mplLTImage; }
    QString ILayer_Name() override { return name; }
    QString ILayer_File() override { return file; }
};

std::shared_ptr<ThematicLayer> loadLegendLayer(const char* name)
{
    auto layer = std::make_shared<ThematicLayer>();
    layer->setLayerType(mplLTVectorMPL);
    layer->setFilename(fixture(name));
    EXPECT_TRUE(layer->LoadHeader());
    return layer;
}

std::shared_ptr<CDataProperties> fiveClasses()
{
    auto p = std::make_shared<CDataProperties>();
    p->setNrOfClasses(5);
    const int32_t colors[] = {0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFF00FF};
    vb::Array<int32_t> c(1, 5);
    vb::Array<QString> l(1, 5);
    for (int32_t i = 1; i <= 5; ++i) {
        c(i) = colors[i - 1];
        l(i) = QString("klasse %1").arg(i);
    }
    p->setColors(ovnclsfy::toVariant(c));
    p->setLabels(ovnclsfy::toVariant(l));
    p->setParameter("Waterstand");
    return p;
}

int32_t color(const Canvas& c, int x, int y) { return gdi::fromQColor(QColor::fromRgb(c.image.pixel(x, y))); }

TEST(LayerLegend, AVectorLayersSampleAndTitle)
{
    auto layer = loadLegendLayer("sample4.mpl"); // polygons, a line and a point
    layer->Fill()->setColor(0x00C0C0);
    layer->Line()->setColor(0x800000);
    Canvas c(200, 60);
    EXPECT_EQ(layer->DrawLegend(c.dc, 10, 10, 20, 12, 0, mplLONone), 0);
    // The filled box (10..40 x 10..22) with the line through its middle.
    EXPECT_EQ(color(c, 15, 13), 0x00C0C0);
    EXPECT_EQ(color(c, 20, 16), 0x800000);
    // The title starts two width units right of the sample.
    bool text = false;
    for (int x = 50; x < 120; ++x)
        for (int y = 8; y < 30; ++y) text |= c.inked(x, y);
    EXPECT_TRUE(text);
    for (int y = 0; y < 60; ++y) EXPECT_FALSE(c.inked(45, y));

    // The extent is the title's size; with the count option it grows.
    int32_t w = 0, h = 0;
    EXPECT_EQ(layer->GetLegendExtent(c.dc, w, h, mplLONone), 1);
    int32_t wCount = 0, hCount = 0;
    EXPECT_EQ(layer->GetLegendExtent(c.dc, wCount, hCount, mplLOIncludeVectors), 1);
    EXPECT_GT(wCount, w);
    EXPECT_EQ(hCount, h);
    gdi::SIZE expected;
    gdi::GetTextExtentPoint(c.dc, "Rivers (2) ", &expected);
    EXPECT_EQ(wCount, expected.cx);

    // A point layer whose symbol has no sample of its own shows "Aa" in the
    // line colour.
    Canvas d(200, 60);
    auto points = std::make_shared<CVectorLayer>();
    points->Vectors()->setPoints(3);
    points->setLayerType(mplLTVectorMPL);
    points->Symbol()->setStyle(mplSymbolStyle(4));
    points->Line()->setColor(0x0000C0);
    DrawLayerLegend(*points, d.dc, 0, 0, 20, 12, 0, mplLONone);
    int red = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 5; x < 35; ++x) {
            const QRgb px = d.image.pixel(x, y);
            red += qRed(px) > 120 && qGreen(px) < 100 && qBlue(px) < 100;
        }
    EXPECT_GT(red, 5);
}

TEST(LayerLegend, ThematicClassLines)
{
    auto layer = loadLegendLayer("sample4.mpl");
    layer->props = fiveClasses();
    Canvas c(300, 240);
    DrawLayerLegend(*layer, c.dc, 0, 100, 20, 12, 4, mplLONone);
    // Boxes from y = 102 + 12 = 114 on, 13 pixels high, X moved by Spacing.
    const int32_t colors[] = {0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFF00FF};
    for (int i = 0; i < 5; ++i) {
        const int top = 114 + 12 * i;
        EXPECT_EQ(color(c, 15, top + 6), colors[i]) << i;
    }
    EXPECT_FALSE(c.inked(15, 112));
    EXPECT_FALSE(c.inked(15, 114 + 12 * 4 + 14));
    // The title at y 100, at the left edge (X + Spacing).
    bool title = false;
    for (int x = 4; x < 60; ++x)
        for (int y = 100; y < 112; ++y) title |= c.inked(x, y);
    EXPECT_TRUE(title);

    // The extent: title plus one line per class.
    int32_t w = 0, h = 0;
    EXPECT_EQ(layer->GetLegendExtent(c.dc, w, h, mplLONone), 6);
    int32_t w1 = 0, h1 = 0;
    EXPECT_EQ(layer->GetLegendExtent(c.dc, w1, h1, mplLONoData), 1); // shown as without data
    EXPECT_GT(h, 5 * h1);

    // The class routine brings a class number beyond the classes back.
    Canvas d(200, 40);
    int32_t klass = 7, x = 0, y = 0, bw = 20, bh = 13, pen = 0;
    EXPECT_FALSE(DrawDataLegendClasses(d.dc, *layer->props, klass, x, y, bw, bh, pen));
    EXPECT_EQ(klass, 5);
    EXPECT_EQ(color(d, 10, 6), 0xFF00FF);
}

TEST(LayerLegend, ImageLayersShowAPatternBox)
{
    ImageLayer image;
    image.file = "/data/maps/Luchtfoto_Waal.jpg";
    Canvas c(200, 40);
    DrawLayerLegend(image, c.dc, 0, 0, 20, 12, 0, mplLONone);
    // A grey grid every 4 pixels from the box's corner.
    EXPECT_EQ(color(c, 0, 0), 0x808080);
    EXPECT_EQ(color(c, 4, 5), 0x808080);
    EXPECT_EQ(color(c, 5, 5), 0xFFFFFF);
    int32_t w = 0, h = 0;
    EXPECT_EQ(GetLayerLegendExtent(image, c.dc, w, h, mplLONone), 1);
    gdi::SIZE caption;
    gdi::GetTextExtentPoint(c.dc, GetFileCaption(image.file), &caption);
    EXPECT_EQ(w, caption.cx);
    // Other kinds: nothing measured.
    ILayerNull none;
    w = h = -1;
    EXPECT_EQ(GetLayerLegendExtent(none, c.dc, w, h, mplLONone), 0);
    EXPECT_EQ(w, -1);
}

} // namespace
