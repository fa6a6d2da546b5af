// Selection on vector layers: highlights drawn with exclusive-or, the
// map's selection by point (tolerances, topmost layer, Shift toggling,
// Cancel), by identifier, the quiet selection of every vector under a
// point and clearing.
#include "map/document/Display.h"
#include "map/document/Map.h"
#include "map/shape/Shape.h"
#include "map/shape/tests/ShapeTestSupport.h"
#include "map/vector/VectorLayer.h"
#include "map/vector/VectorSelection.h"

#include "map/document/tests/Canvas.h"
#include "map/vector/tests/VectorFixturePath.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// hits4.mpl: the world 0..200; squares A (10..60) and B (40..90), a ring R
// (120..190 x 10..80, hole 140..170 x 30..60), a point P (150, 100), a line
// L of two sections at y 150 (x 20..40) and y 170 (x 60..80), an arc C.
class SelectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ovnMap::registerVectorLayerKinds();
        map = std::make_shared<CMap>();
        map->Display()->sethDC(canvas.dc);
        // 400 map units on 200 pixels: two units a pixel, base tolerance 4.
        map->Display()->SetDisplay(0, 0, 400, 400, 0, 0, 200, 200);
        map->setXORColor(0x00FF00);
        map->VectorSelectionBegin.connect([this](int32_t l, int32_t t, int32_t v, const QString& id, const QString&, bool& c) {
            events.push_back(QString("begin %1 %2 %3 %4").arg(l).arg(t).arg(v).arg(id));
            c = cancel;
        });
        map->VectorSelectionFinished.connect([this](int32_t l, int32_t, int32_t v, const QString& id, const QString&) {
            events.push_back(QString("finished %1 %2 %3").arg(l).arg(v).arg(id));
        });
        map->VectorUnselected.connect([this](int32_t l, int32_t t, int32_t v, const QString& id, const QString& n) {
            events.push_back(QString("unselected %1 %2 %3 %4 %5").arg(l).arg(t).arg(v).arg(id, n));
        });
    }
    std::shared_ptr<CVectorLayer> add(const char* name)
    {
        auto layer = std::dynamic_pointer_cast<CVectorLayer>(map->Layers()->Add(fixture(name)));
        EXPECT_TRUE(layer);
        return layer;
    }
    std::shared_ptr<CSelection> click(double x, double y, int32_t shift = 0, bool draw = true)
    {
        int32_t layer = 0;
        return map->SelectByPoint(x, y, false, shift, layer, true, draw);
    }
    Canvas canvas{200, 200};
    std::shared_ptr<CMap> map;
    std::vector<QString> events;
    bool cancel = false;
};

TEST_F(SelectionTest, ToleranceRulesOfBothSelections)
{
    auto layer = add("hits4.mpl");
    struct Case {
        double lineWidth, symbolSize;
        double x, y; // the clicked point
        bool byPoint, byPointExt;
    };
    // Line L runs at y 150; point P stands at (150, 100).
    const Case cases[] = {
        {10, 0, 30, 154.8, true, true},   // t 5 (largest) and 9 (adding)
        {10, 0, 30, 155.5, false, true},
        {10, 0, 30, 159.5, false, false},
        {6, 0, 30, 156.5, false, true},   // 4 and 4 + 3
        {6, 0, 30, 154.5, false, true},
        {6, 0, 30, 157.5, false, false},
        {3, 0, 30, 154.5, false, false},  // 3 is not above 4: both stay at 4
        {3, 0, 30, 153.5, true, true},
        {-3, 0, 30, 156.5, false, true},  // 3 pixels, half of 6 units: max(4, 3) and 4 + 3
        {0, -6, 150, 105.5, true, true},  // 6 pixels: max(4, 6) and 4 + 6
        {0, -6, 150, 106.5, false, true},
        {0, -6, 150, 110.5, false, false},
        {0, 20, 150, 109.5, true, true},  // 10 and 4 + 10
        {0, 20, 150, 110.5, false, true},
    };
    for (const auto& c : cases) {
        layer->Line()->setWidth(c.lineWidth);
        layer->Symbol()->setSize(c.symbolSize);
        int32_t index = 0;
        const auto hit = map->SelectByPoint(c.x, c.y, false, 0, index, false, false);
        EXPECT_EQ(bool(hit), c.byPoint) << c.lineWidth << " " << c.symbolSize << " at " << c.y << " " << (hit ? hit->VectorID().toStdString() : "");
        index = 0;
        EXPECT_EQ(map->SelectByPointExt(c.x, c.y, index) > 0, c.byPointExt)
            << c.lineWidth << " " << c.symbolSize << " at " << c.y;
    }
}

TEST_F(SelectionTest, TheTopLayerWinsAndHiddenLayersArePassedOver)
{
    add("hits4.mpl");
    auto top = add("hits3.mpl");
    int32_t index = 0;
    auto r = map->SelectByPoint(50, 50, false, 0, index, true, false);
    ASSERT_TRUE(r);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(r->LayerIndex(), 2);
    EXPECT_EQ(r->VectorID(), "B"); // the square drawn last
    EXPECT_EQ(r->VectorName(), "Tweede");
    EXPECT_DOUBLE_EQ(r->FullExtent()->xMin(), 40);
    EXPECT_DOUBLE_EQ(r->FullExtent()->yMax(), 90);
    top->setVisible(false);
    index = 0;
    r = map->SelectByPoint(50, 50, false, 0, index, true, false);
    ASSERT_TRUE(r);
    EXPECT_EQ(index, 1);
    // The quiet selection tests hidden layers and takes every vector there.
    index = 0;
    EXPECT_EQ(map->SelectByPointExt(50, 50, index), 2);
    EXPECT_EQ(index, 2);
    ASSERT_EQ(map->Selections()->Count(), 2);
    EXPECT_EQ(map->Selections()->Item(1)->VectorID(), "A");
    EXPECT_EQ(map->Selections()->Item(2)->VectorID(), "B");
    EXPECT_EQ(map->Selections()->Item(2)->FullExtent()->xMax(), 0);
    // Restricted to one layer that is not selectable: nothing, index kept.
    map->Layers()->Item(1)->setSelectable(false);
    index = 1;
    EXPECT_FALSE(map->SelectByPoint(50, 50, false, 0, index, true, false));
    EXPECT_EQ(index, 1);
}

TEST_F(SelectionTest, ShiftTogglesCancelStopsAndClearingRaisesOneEvent)
{
    add("hits4.mpl");
    ASSERT_TRUE(click(20, 20));
    ASSERT_TRUE(click(80, 80, 2)); // Shift adds
    EXPECT_EQ(map->Selections()->Count(), 2);
    events.clear();
    EXPECT_FALSE(click(20, 20, 1)); // clicked again with Shift: unselected
    EXPECT_EQ(events, std::vector<QString>{"unselected 1 0 1 A Eerste"});
    ASSERT_EQ(map->Selections()->Count(), 1);
    EXPECT_EQ(map->Selections()->Item(1)->VectorID(), "B");

    cancel = true;
    events.clear();
    EXPECT_FALSE(click(150, 100, 2));
    EXPECT_EQ(events, std::vector<QString>{"begin 1 0 4 P"});
    EXPECT_EQ(map->Selections()->Count(), 1);
    cancel = false;

    ASSERT_TRUE(click(150, 100, 2));
    ASSERT_TRUE(click(30, 150, 2));
    EXPECT_EQ(map->Selections()->Count(), 3);
    events.clear();
    map->ClearSelection();
    EXPECT_EQ(map->Selections()->Count(), 0);
    EXPECT_EQ(events, std::vector<QString>{"unselected 0 0 0  "});
    events.clear();
    map->ClearSelection(); // empty: no event
    EXPECT_TRUE(events.empty());
    // A click on empty map area without Shift clears (no records: no event).
    ASSERT_TRUE(click(20, 20));
    events.clear();
    EXPECT_FALSE(click(300, 300));
    EXPECT_EQ(events, std::vector<QString>{"unselected 0 0 0  "});
}

TEST_F(SelectionTest, HighlightsTurnOverAndBack)
{
    auto layer = add("hits4.mpl");
    ASSERT_TRUE(map->DrawMap());
    const QImage drawn = canvas.image.copy();
    EXPECT_FALSE(map->SelectionInvert()); // nothing selected

    ASSERT_TRUE(click(20, 20));         // square A, highlighted
    ASSERT_TRUE(click(150, 100, 2));    // the point
    ASSERT_TRUE(click(30, 150, 2));     // the line
    const QImage shown = canvas.image.copy();
    EXPECT_NE(shown, drawn);
    EXPECT_TRUE(map->SelectionInvert());
    EXPECT_EQ(canvas.image, drawn);
    EXPECT_TRUE(map->SelectionInvert());
    EXPECT_EQ(canvas.image, shown);
    map->ClearSelection(); // takes the highlights off
    EXPECT_EQ(canvas.image, drawn);
    // A one-pixel point highlight vanishes too.
    layer->Symbol()->setSize(-1);
    ASSERT_TRUE(click(150, 100));
    EXPECT_NE(canvas.image, drawn);
    map->ClearSelection();
    EXPECT_EQ(canvas.image, drawn);

    // A transparent fill highlights the outline only: the square's inside
    // (A: 10..60, pixels 5..30) keeps its colour, a hatched one does not.
    auto inside = [&] {
        int changed = 0;
        for (int y = 172; y < 193; ++y)
            for (int x = 8; x < 28; ++x) changed += canvas.image.pixel(x, y) != drawn.pixel(x, y);
        return changed;
    };
    layer->Fill()->setStyle(mplFSTransparant);
    DrawMPLSelection(map->Device(), *layer, 0, 1, {1}, 0x00FF00, 0);
    EXPECT_EQ(inside(), 0);
    EXPECT_NE(canvas.image, drawn);
    DrawMPLSelection(map->Device(), *layer, 0, 1, {1}, 0x00FF00, 0);
    EXPECT_EQ(canvas.image, drawn);
    layer->Fill()->setStyle(mplFSSolid);
    DrawMPLSelection(map->Device(), *layer, 5, 1, {1}, 0x00FF00, 0); // no tile 5: the own file
    EXPECT_GT(inside(), 20);
    // Listed twice: drawn twice, so gone again; damaged positions are skipped.
    DrawMPLSelection(map->Device(), *layer, 0, 4, {1, 99, -3, 1}, 0x00FF00, 0);
    EXPECT_GT(inside(), 20);
}

TEST_F(SelectionTest, SelectByIdentifier)
{
    add("hits3.mpl");
    add("hits4.mpl");
    ASSERT_TRUE(map->DrawMap());
    const QImage drawn = canvas.image.copy();
    EXPECT_FALSE(map->SelectByID("   ", 1, true, true));
    EXPECT_FALSE(map->SelectByID("A", 0, true, true));
    EXPECT_FALSE(map->SelectByID("A", 3, true, true));
    EXPECT_EQ(map->Selections()->Count(), 0);
    EXPECT_EQ(canvas.image, drawn);

    // Case and spaces do not matter when the files are searched.
    const auto r = map->SelectByID(" r ", 2, true, true);
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->ByID());
    EXPECT_EQ(r->VectorID(), "r");
    EXPECT_EQ(r->VectorIndex(), 0);
    EXPECT_NE(canvas.image, drawn);
    ASSERT_TRUE(map->SelectByID("R", 2, true, false));
    EXPECT_EQ(map->Selections()->Count(), 2);
    // Both records are by identifier: turning them over twice draws the
    // ring twice more, which is the same picture as drawn now.
    const QImage one = canvas.image.copy();
    map->SelectionInvert();
    map->SelectionInvert();
    EXPECT_EQ(canvas.image, one);
    // Without AddToCollection the old records go without an event.
    events.clear();
    ASSERT_TRUE(map->SelectByID("A", 1, false, false));
    EXPECT_EQ(map->Selections()->Count(), 1);
    EXPECT_TRUE(events.empty());
    // A missing selection collection is a missing object.
    map->setSelections(nullptr);
    EXPECT_FALSE(map->SelectionInvert());
    map->ClearSelection();
    try {
        map->SelectByID("A", 1, true, false);
        ADD_FAILURE();
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number(), 91);
    }
}

} // namespace

namespace {

// A shape layer takes part in selection through the shape routines: the
// point test with the adding tolerance, the highlight by record and by ID.
TEST_F(SelectionTest, ShapeLayersAreSelectedAndHighlighted)
{
    QTemporaryDir dir;
    const QString base = dir.filePath("vlakken");
    shapetest::makeShape(base, 5, {{5, {{{10, 10}, {60, 10}, {60, 60}, {10, 60}, {10, 10}}}},
                                   {5, {{{120, 120}, {180, 120}, {180, 180}, {120, 180}, {120, 120}}}}});
    ovnMap::registerShapeLayerKind();
    auto layer = map->Layers()->Add(base + ".shp");
    ASSERT_TRUE(layer) << map->Layers()->LastAddError().toStdString();
    ASSERT_TRUE(map->DrawMap());
    const QImage drawn = canvas.image.copy();
    auto r = click(150, 150);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->VectorIndex(), 2);
    EXPECT_EQ(r->VectorID(), "2");
    EXPECT_NE(canvas.image, drawn); // highlighted
    map->ClearSelection();
    EXPECT_EQ(canvas.image, drawn);
    ASSERT_TRUE(map->SelectByID("1", 1, true, true));
    EXPECT_NE(canvas.image, drawn);
    EXPECT_TRUE(map->SelectionInvert());
    EXPECT_EQ(canvas.image, drawn);
}

} // namespace
