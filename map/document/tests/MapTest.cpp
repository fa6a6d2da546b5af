// The map document: layers through the factory, events, drawing and
// printing, snapshots.
#include "Canvas.h"
#include "TestLayers.h"

#include "map/document/Extents.h"

#include "forms/Printers.h"

#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Gives each test a temporary folder and two registered test layer kinds, for .mpl and .shp files.
// The registry, the document file code, madeLayers() and figuresFor() live outside the fixture, so
// SetUp empties or replaces what an earlier test may have left, and TearDown undoes the
// registrations.
class MapTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        registerTestLayerKind(mplLTVectorMPL);
        registerTestLayerKind(mplLTVectorSHP);
        // These tests see the map without its document file code.
        savedIO = ovnMap::mapDocumentIO();
        // Empty document code makes LoadMap and SaveMap fail, which ANewMap relies on.
        ovnMap::setMapDocumentIO({});
        madeLayers().clear();
        figuresFor().clear();
        ASSERT_TRUE(dir.isValid());
    }
    void TearDown() override
    {
        ovnMap::unregisterLayerKind(mplLTVectorMPL);
        ovnMap::unregisterLayerKind(mplLTVectorSHP);
        ovnMap::setMapDocumentIO(savedIO);
    }
    // The document code found at SetUp, put back by TearDown so that tests elsewhere in the same
    // process still have it.
    ovnMap::MapDocumentIO savedIO;
    // Creates an empty file and returns its full path. The file has to exist, because Add turns to
    // LayerFileNotFound for a missing one; its content doesn't matter, as the figures come from
    // figuresFor().
    QString file(const QString& name)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        return path;
    }
    // A map with n square layers side by side, each 100 wide.
    std::shared_ptr<CMap> mapWith(int n)
    {
        auto map = std::make_shared<CMap>();
        for (int i = 1; i <= n; ++i) {
            const QString name = QString("layer%1").arg(i);
            const double x = (i - 1) * 100;
            // The figures are entered under the file's base name before Add, so they are there
            // when the layer is made. Layer 3, for example, covers x 200..300 and y 0..100.
            figuresFor()[name] = {{TestFigure::Polygon, {{x, 0}, {x + 100, 0}, {x + 100, 100}, {x, 100}}, {}}};
            map->Layers()->Add(file(name + ".mpl"));
        }
        return map;
    }
    QTemporaryDir dir;
};

// The events of a map as one list of texts.
struct EventLog {
    QStringList log;
    // Optional hooks that run after the event is logged and may set its cancel flag, so one log
    // serves both the plain and the cancelling tests.
    std::function<void(int, bool&)> onLayerBegin, onLayerFinished;
    std::function<void(bool&)> onMapBegin;
    // The handlers capture this and are not disconnected here, so the log must not be copied or
    // moved, and the map must raise no more of these events once the log is gone.
    explicit EventLog(CMap& map)
    {
        map.MapDrawBegin.connect([this](int32_t, bool& cancel, bool& printing) {
            log << QString("MapDrawBegin%1").arg(printing ? " printing" : "");
            if (onMapBegin) onMapBegin(cancel);
        });
        map.MapDrawFinished.connect([this](int32_t, bool&) { log << "MapDrawFinished"; });
        map.LayerDrawBegin.connect([this](int32_t, int32_t i, bool, bool& cancel) {
            // The flag is logged as it arrives, before the hook can change it; "cancelled"
            // therefore means that an earlier layer's handler had already set it.
            log << QString("LayerDrawBegin %1%2").arg(i).arg(cancel ? " cancelled" : "");
            if (onLayerBegin) onLayerBegin(i, cancel);
        });
        map.LayerDrawFinished.connect([this](int32_t, int32_t i, bool, bool& cancel) {
            log << QString("LayerDrawFinished %1").arg(i);
            if (onLayerFinished) onLayerFinished(i, cancel);
        });
    }
};

// Counts are in the order in which the layers were made, which moving layers in the collection
// does not change.
std::vector<int> drawCounts()
{
    std::vector<int> v;
    for (const auto& l : madeLayers()) v.push_back(l->draws);
    return v;
}

} // namespace

TEST_F(MapTest, ANewMap)
{
    CMap map;
    EXPECT_TRUE(map.Valid());
    EXPECT_EQ(map.BackColor(), 0xFFFFFF);
    EXPECT_EQ(map.BackStyle(), -1);
    EXPECT_EQ(map.XORColor(), 0x808080);
    EXPECT_EQ(map.Font()->Name(), "Arial");
    EXPECT_EQ(map.Font()->Size(), 8);
    ASSERT_EQ(map.Legends()->Count(), 3);
    const QStringList sections{"[Legend]", "[Title]", "[Info]"}, captions{"Legend", "Title", "Info"};
    for (int i = 1; i <= 3; ++i) {
        auto box = map.Legends()->Item(i);
        EXPECT_EQ(box->Section(), sections[i - 1]);
        EXPECT_EQ(box->Caption(), captions[i - 1]);
        EXPECT_FALSE(box->Visible());
        EXPECT_FALSE(box->Enabled());
        EXPECT_EQ(box->BackColor(), 0xFFFFFF);
        EXPECT_EQ(box->BackStyle(), 1);
        EXPECT_EQ(box->BorderStyle(), 1);
        EXPECT_EQ(box->Font()->Name(), "Arial");
    }
    EXPECT_EQ(map.Version()->Title(), "Orvana Map 2");
    // Without the map document file code a document cannot be read or written.
    EXPECT_EQ(map.LoadMap(dir.filePath("missing.map")), 0);
    EXPECT_FALSE(map.Valid());
    EXPECT_EQ(map.Filename(), dir.filePath("missing.map"));
    EXPECT_FALSE(map.SaveMap(dir.filePath("out.map")));
}

TEST_F(MapTest, TheFactoryChoosesTheKindByExtension)
{
    auto map = std::make_shared<CMap>();
    QStringList added;
    map->Layers()->Added.connect([&](const QString& f, const QString& k) { added << QFileInfo(f).fileName() << k; });
    QString key;
    // The extension is matched without regard to case. The key goes in empty and by reference, and
    // comes back as a generated one of 32 hexadecimal digits.
    auto shp = map->Layers()->Add(file("ROADS.SHP"), key);
    ASSERT_TRUE(shp);
    EXPECT_EQ(key.size(), 32);
    EXPECT_TRUE(QRegularExpression("^[0-9A-F]{32}$").match(key).hasMatch());
    EXPECT_EQ(shp->Key(), key);
    EXPECT_EQ(map->Layers()->Item(key), shp);
    EXPECT_EQ(map->Layers()->Item(key.toLower()), shp);
    EXPECT_EQ(added, QStringList({"ROADS.SHP", key}));

    // Unknown extension: no layer, no event; a kind nobody built: a clear reason.
    EXPECT_FALSE(map->Layers()->Add(file("notes.txt")));
    EXPECT_TRUE(map->Layers()->LastAddError().contains("File extension unknown"));
    // The extension .asc is known and leads to the grid kind, which the fixture does not register;
    // the reason therefore names the kind instead of calling the extension unknown.
    EXPECT_FALSE(map->Layers()->Add(file("heights.asc")));
    EXPECT_EQ(map->Layers()->LastAddError(), "Orvana Map 2::Layer kind not available: grid (" + dir.filePath("heights.asc") + ")");
    EXPECT_FALSE(map->Layers()->Add(file("nested.map")));
    EXPECT_TRUE(map->Layers()->LastAddError().contains("map document"));
    EXPECT_EQ(added.size(), 2);
    EXPECT_EQ(map->Layers()->Count(), 1);
}

TEST_F(MapTest, AKeyInUseGivesNoLayer)
{
    auto map = std::make_shared<CMap>();
    int addedEvents = 0;
    map->Layers()->Added.connect([&](const QString&, const QString&) { ++addedEvents; });
    QString key = "rivers";
    ASSERT_TRUE(map->Layers()->Add(file("a.mpl"), key));
    // Keys that differ only in case count as the same key, so the second layer is refused and no
    // Added event follows.
    QString same = "RIVERS";
    EXPECT_FALSE(map->Layers()->Add(file("b.mpl"), same));
    EXPECT_TRUE(map->Layers()->LastAddError().contains("key already in use"));
    EXPECT_EQ(addedEvents, 1);
    EXPECT_EQ(map->Layers()->Count(), 1);
}

TEST_F(MapTest, MissingFilesAskTheHost)
{
    auto map = std::make_shared<CMap>();
    const QString replacement = file("other.mpl");
    QStringList asked;
    // The host answers through the reference parameters. The first time it names a replacement,
    // which is then loaded; the second time it sets cancelAll, which also silences the question
    // for the third file.
    map->LayerFileNotFound.connect([&](const QString& f, QString& n, bool& cancelAll) {
        asked << QFileInfo(f).fileName();
        if (asked.size() == 1) n = replacement;
        if (asked.size() == 2) cancelAll = true;
    });
    QString addedFile;
    map->Layers()->Added.connect([&](const QString& f, const QString&) { addedFile = f; });
    ASSERT_TRUE(map->Layers()->Add(dir.filePath("gone.mpl")));
    // Added reports the file that was really loaded, not the one asked for.
    EXPECT_EQ(addedFile, replacement);
    QString key;
    EXPECT_FALSE(map->Layers()->Add(dir.filePath("gone2.mpl"), key));
    EXPECT_TRUE(key.isEmpty());
    // After CancelAll the host is not asked again.
    EXPECT_FALSE(map->Layers()->Add(dir.filePath("gone3.mpl")));
    EXPECT_EQ(asked, QStringList({"gone.mpl", "gone2.mpl"}));
}

TEST_F(MapTest, TheFirstLayerGivesTheZoomExtent)
{
    auto map = std::make_shared<CMap>();
    // Without layers the full extent falls back to one whose xMax is 1.
    ReboxMap(*map);
    EXPECT_EQ(map->FullExtent()->xMax(), 1);
    figuresFor()["one"] = {{TestFigure::Polygon, {{10, 20}, {110, 20}, {110, 70}}, {}}};
    figuresFor()["two"] = {{TestFigure::Polygon, {{-50, 0}, {40, 0}, {40, 300}}, {}}};
    map->Layers()->Add(file("one.mpl"));
    EXPECT_EQ(map->ZoomExtent()->xMin(), 10);
    EXPECT_EQ(map->ZoomExtent()->yMax(), 70);
    madeLayers()[0]->FullExtent()->setxMin(-999); // a copy, not the layer's object
    EXPECT_EQ(map->ZoomExtent()->xMin(), 10);
    map->Layers()->Add(file("two.mpl"));
    EXPECT_EQ(map->ZoomExtent()->yMax(), 70);
    // Adding the second layer computes the full extent anew from the layers' own extents: -999
    // comes from the changed first layer and 300 from the second. The zoom extent was set by the
    // first layer alone and stays as it was.
    EXPECT_EQ(map->FullExtent()->xMin(), -999);
    EXPECT_EQ(map->FullExtent()->yMax(), 300);
    EXPECT_EQ(map->Layers()->FullExtent()->yMax(), 300);
}

TEST_F(MapTest, MovesAndTheOrderSnapshot)
{
    auto map = mapWith(3);
    auto layers = map->Layers();
    int reordered = 0, relayed = 0;
    layers->ReOrdered.connect([&] { ++reordered; });
    map->LayersReordered.connect([&] { ++relayed; });
    auto first = layers->Item(1), second = layers->Item(2);
    const QString key = second->Key();
    // Swaps the first two layers, so the order is now second, first, third. The key still finds
    // its own layer, while the positions have changed.
    EXPECT_TRUE(layers->MoveUp(2));
    EXPECT_EQ(layers->Item(2), first);
    EXPECT_EQ(layers->Item(key), second);
    EXPECT_EQ(reordered, 1);
    EXPECT_EQ(relayed, 1);
    // Moves past either end, onto the same position or from position 0 return false and raise no
    // event.
    EXPECT_FALSE(layers->MoveUp(1));
    EXPECT_FALSE(layers->MoveDown(3));
    EXPECT_FALSE(layers->MoveTo(1, 1));
    EXPECT_FALSE(layers->MoveTo(0, 2));
    EXPECT_EQ(reordered, 1);
    // From second, first, third this gives first, third, second: the layers in between close up.
    // The move back from 3 to 1 restores second, first, third.
    EXPECT_TRUE(layers->MoveTo(1, 3));
    EXPECT_EQ(layers->Item(3), second);
    EXPECT_TRUE(layers->MoveTo(3, 1));
    EXPECT_EQ(layers->Item(1), second);

    reordered = 0;
    // Restoring an unchanged order raises nothing. Further on, MoveDown raises one ReOrdered and
    // the Restore that undoes it raises another, hence 2.
    layers->Store();
    layers->Restore();
    EXPECT_EQ(reordered, 0);
    layers->Store();
    layers->MoveDown(1);
    layers->Restore();
    EXPECT_EQ(layers->Item(1), second);
    EXPECT_EQ(layers->Item(key), second);
    EXPECT_EQ(reordered, 2);
    try {
        // The cast matters: MoveTo works on the class itself, but the same call through the
        // ILayers interface raises "not coded".
        static_cast<ILayers&>(*layers).MoveTo(1, 2);
        FAIL();
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number(), mplErrImplementNotCoded);
        EXPECT_EQ(e.description(), "Orvana Map 2::Implement not coded");
    }
}

TEST_F(MapTest, RemovingALayerTakesItsSelectionsAndDataSet)
{
    auto map = mapWith(2);
    auto layer = map->Layers()->Item(1);
    auto other = map->Layers()->Item(2);
    // Two selections point at the first layer and one at the second, so the removal must take out
    // exactly two and leave the one of the other layer.
    for (auto* l : {layer.get(), layer.get(), other.get()}) {
        auto s = std::make_shared<CSelection>();
        s->setLayer(l);
        map->Selections()->Add(s);
    }
    EXPECT_EQ(map->Selections()->Count(), 3); // no keys: two records of one layer coexist
    auto ds = std::make_shared<CDataSet>();
    ds->setLayerIndex(1);
    map->DataSets()->Add(ds, layer->Key());
    QStringList events;
    // The counts are taken inside the event. They are already 1 and 0, because the map's own
    // handler has cleaned up before this one runs.
    map->Layers()->BeforeRemove.connect([&](const std::shared_ptr<ILayer>&, const QString&, const QString&) {
        events << QString("before %1 %2").arg(map->Selections()->Count()).arg(map->DataSets()->Count());
    });
    map->LayerRemoved.connect([&] { events << "removed"; });
    // A layer can be removed by key or by position; an unknown key and a position past the end
    // both return false without any event.
    EXPECT_FALSE(map->Layers()->Remove(QString("no such key")));
    EXPECT_FALSE(map->Layers()->Remove(7));
    EXPECT_TRUE(events.isEmpty());
    EXPECT_TRUE(map->Layers()->Remove(layer->Key()));
    // The map's own handler ran first (it connected first).
    EXPECT_EQ(events, QStringList({"before 1 0", "removed"}));
    EXPECT_EQ(map->Selections()->Item(1)->Layer(), other.get());
    EXPECT_EQ(map->Layers()->Count(), 1);
}

TEST_F(MapTest, ReorderingRenumbersSelectionsAndDataSets)
{
    auto map = mapWith(2);
    auto second = map->Layers()->Item(2);
    auto s = std::make_shared<CSelection>();
    s->setLayer(second.get());
    // Selections and data sets store the layer's position as a plain number, so the map has to
    // rewrite it when the order changes: the layer moves from 2 to 1 and both records follow.
    s->setLayerIndex(2);
    map->Selections()->Add(s);
    auto ds = std::make_shared<CDataSet>();
    ds->setLayerIndex(2);
    map->DataSets()->Add(ds, second->Key());
    map->Layers()->MoveUp(2);
    EXPECT_EQ(s->LayerIndex(), 1);
    EXPECT_EQ(ds->LayerIndex(), 1);
}

TEST_F(MapTest, DrawMapEventOrder)
{
    auto map = mapWith(3);
    Canvas c(200, 100);
    ASSERT_TRUE(map->Display()->SetDisplay(0, 0, 300, 100, 0, 0, 200, 100));
    map->Display()->sethDC(c.dc);
    EventLog ev(*map);
    // An end of 0 stands for the last layer; DrawMap writes the position it used, 3, back through
    // the reference.
    int32_t end = 0;
    EXPECT_TRUE(map->DrawMap(0, end));
    EXPECT_EQ(end, 3);
    EXPECT_EQ(ev.log, QStringList({"MapDrawBegin", "LayerDrawBegin 1", "LayerDrawFinished 1", "LayerDrawBegin 2",
                                   "LayerDrawFinished 2", "LayerDrawBegin 3", "LayerDrawFinished 3", "MapDrawFinished"}));
    EXPECT_EQ(drawCounts(), std::vector<int>({1, 1, 1}));
    // The device context comes back in the state it had.
    EXPECT_EQ(gdi::GetMapMode(c.dc), gdi::MM_TEXT);
    gdi::RECT clip;
    gdi::GetClipBox(c.dc, &clip);
    EXPECT_EQ(clip.right, 200);
}

TEST_F(MapTest, DrawMapRanges)
{
    auto map = mapWith(3);
    Canvas c(200, 100);
    map->Display()->SetDisplay(0, 0, 300, 100, 0, 0, 200, 100);
    map->Display()->sethDC(c.dc);
    // With a valid thematic on every layer, the counters show which layers DrawMap tells to drop
    // their classes.
    for (auto& l : madeLayers()) l->thematicValid = true;
    EventLog ev(*map);
    TDevice dev;
    // Puts four edges in the label table beforehand, to see which kind of draw empties it.
    PlaceLabelBox(dev, 0, 0, 5, 0, 5, 5, 0, 5);
    // An end past the last layer is brought back to 3, so DrawMap(2, end) draws layers 2 and 3.
    int32_t end = 5;
    EXPECT_TRUE(map->DrawMap(2, end));
    EXPECT_EQ(end, 3);
    EXPECT_EQ(drawCounts(), std::vector<int>({0, 1, 1}));
    EXPECT_EQ(madeLayers()[1]->classificationsCleared, 0); // the start layer keeps its classes
    EXPECT_EQ(madeLayers()[2]->classificationsCleared, 1);
    EXPECT_GE(ovnMap::LabelEdgeCount(), 4); // a partial redraw keeps placed labels

    ev.log.clear();
    end = 2;
    // A start past the last layer draws nothing but still raises the two map events; end comes
    // back as 3 although 2 was given.
    EXPECT_TRUE(map->DrawMap(5, end));
    EXPECT_EQ(end, 3);
    EXPECT_EQ(ev.log, QStringList({"MapDrawBegin", "MapDrawFinished"}));
    EXPECT_EQ(ovnMap::LabelEdgeCount(), 4);
    // Only this draw, of the whole map, empties the label table.
    EXPECT_TRUE(map->DrawMap());
    EXPECT_EQ(ovnMap::LabelEdgeCount(), 0);
}

TEST_F(MapTest, DrawMapCancelling)
{
    auto map = mapWith(4);
    Canvas c(200, 100);
    map->Display()->SetDisplay(0, 0, 400, 100, 0, 0, 200, 100);
    map->Display()->sethDC(c.dc);
    EventLog ev(*map);
    // Cancelling at MapDrawBegin ends the pass at once, without MapDrawFinished, and the result is
    // still true.
    ev.onMapBegin = [](bool& cancel) { cancel = true; };
    EXPECT_TRUE(map->DrawMap());
    EXPECT_EQ(ev.log, QStringList({"MapDrawBegin"}));

    ev.log.clear();
    ev.onMapBegin = nullptr;
    // The flag set at layer 2 carries over: layers 3 and 4 are still announced, with cancel
    // already set, but they are not drawn and raise no LayerDrawFinished.
    ev.onLayerBegin = [](int i, bool& cancel) {
        if (i == 2) cancel = true;
    };
    EXPECT_TRUE(map->DrawMap());
    EXPECT_EQ(ev.log, QStringList({"MapDrawBegin", "LayerDrawBegin 1", "LayerDrawFinished 1", "LayerDrawBegin 2",
                                   "LayerDrawBegin 3 cancelled", "LayerDrawBegin 4 cancelled", "MapDrawFinished"}));

    ev.log.clear();
    ev.onLayerBegin = nullptr;
    // Cancelling after a layer is done leaves the loop instead: layer 2 is not even announced,
    // though MapDrawFinished still comes.
    ev.onLayerFinished = [](int i, bool& cancel) { cancel = i == 1; };
    EXPECT_TRUE(map->DrawMap());
    EXPECT_EQ(ev.log, QStringList({"MapDrawBegin", "LayerDrawBegin 1", "LayerDrawFinished 1", "MapDrawFinished"}));
}

TEST_F(MapTest, LayersThatAreNotDrawn)
{
    auto map = mapWith(3);
    Canvas c(200, 100);
    map->Display()->sethDC(c.dc);
    EventLog ev(*map);
    // No valid display, or no device context: false and no event.
    EXPECT_FALSE(map->DrawMap());
    map->Display()->SetDisplay(0, 0, 300, 100, 0, 0, 200, 100);
    map->Display()->sethDC(0);
    EXPECT_FALSE(map->DrawMap());
    EXPECT_TRUE(ev.log.isEmpty());
    map->Display()->sethDC(c.dc);
    map->Layers()->Item(1)->setVisible(false);
    // A zoom range that excludes the current zoom factor.
    const double zoom = map->ZoomFactor();
    // Layer 2 starts at twice the current factor and so drops out, while layer 3 spans half to
    // double and stays. With layer 1 invisible, only layer 3 is drawn, and the skipped layers
    // raise no event.
    map->Layers()->Item(2)->ZoomRange()->setMin(zoom * 2);
    map->Layers()->Item(3)->ZoomRange()->setMin(zoom / 2);
    map->Layers()->Item(3)->ZoomRange()->setMax(zoom * 2);
    EXPECT_TRUE(map->DrawMap());
    EXPECT_EQ(ev.log, QStringList({"MapDrawBegin", "LayerDrawBegin 3", "LayerDrawFinished 3", "MapDrawFinished"}));
}

TEST_F(MapTest, APassedOverErrorMakesTheResultFalse)
{
    auto map = mapWith(2);
    Canvas c(200, 100);
    map->Display()->SetDisplay(0, 0, 200, 100, 0, 0, 200, 100);
    map->Display()->sethDC(c.dc);
    // The error is recorded, not thrown, so the pass goes on and layer 2 is drawn too. DrawMap
    // then returns false and clears the pending error, which lets the next draw succeed.
    madeLayers()[0]->onDraw = [] { ovnMap::setPendingError(vb::Error(62)); };
    EXPECT_FALSE(map->DrawMap());
    EXPECT_FALSE(ovnMap::pendingError());
    EXPECT_EQ(drawCounts(), std::vector<int>({1, 1}));
    madeLayers()[0]->onDraw = nullptr;
    EXPECT_TRUE(map->DrawMap());
    // An error a layer raises leaves the pass and reaches the caller; the
    // device context is restored all the same.
    madeLayers()[0]->onDraw = [] { vb::raise(5); };
    // Connected only now, so the log holds just the failing pass: the thrown error skips
    // LayerDrawFinished and MapDrawFinished.
    EventLog ev(*map);
    EXPECT_THROW(map->DrawMap(), vb::Error);
    EXPECT_EQ(ev.log, QStringList({"MapDrawBegin", "LayerDrawBegin 1"}));
    EXPECT_EQ(gdi::GetMapMode(c.dc), gdi::MM_TEXT);
}

TEST_F(MapTest, PrintMapFitsAndWritesBackTheWindow)
{
    auto map = mapWith(2);
    Canvas c(200, 100);
    map->Display()->SetDisplay(0, 0, 200, 100, 0, 0, 200, 100);
    map->Display()->sethDC(c.dc);
    map->DrawMap();
    // A copy of the device as the screen draw left it; PrintMap must put back the same frame and
    // device context.
    const TDevice before = map->Device();
    EventLog ev(*map);
    QImage page(400, 100, QImage::Format_RGB32);
    page.fill(Qt::white);
    const int32_t dc = gdi::CreateImageDC(page);
    double x0 = 0, y0 = 0, x1 = 200, y1 = 100, l = 0, t = 0, w = 400, h = 100;
    // The window goes in by reference and returns as the one really printed. The page's spans are
    // 399 by 99, so 200 units widen to 403.03, 101.515 more on each side.
    EXPECT_TRUE(map->PrintMap(dc, x0, y0, x1, y1, l, t, w, h));
    EXPECT_NEAR(x0, -101.515, 1e-3);
    EXPECT_NEAR(x1, 301.515, 1e-3);
    EXPECT_EQ(ev.log.first(), "MapDrawBegin printing");
    EXPECT_EQ(map->Device().Frame.xMax, before.Frame.xMax);
    EXPECT_EQ(map->Device().hDC, before.hDC);
    // A viewport of one pixel: false, nothing written back, no event.
    ev.log.clear();
    double a = 0, b = 0, cc = 200, d = 100, vl = 0, vt = 0, vw = 1, vh = 100;
    EXPECT_FALSE(map->PrintMap(dc, a, b, cc, d, vl, vt, vw, vh));
    EXPECT_EQ(cc, 200);
    EXPECT_TRUE(ev.log.isEmpty());
    gdi::DeleteDC(dc);
}

TEST_F(MapTest, PrintsToThePdfPrinter)
{
    auto map = mapWith(2);
    figuresFor()["labels"] = {{TestFigure::Polygon, {{20, 20}, {80, 20}, {80, 80}, {20, 80}}, "Lobith"}};
    map->Layers()->Add(file("labels.mpl"));
    // The PDF printer that the forms layer always lists.
    auto printer = forms::PrinterObject(forms::pdfPrinterName).createQPrinter();
    printer->setOutputFileName(dir.filePath("map.pdf"));
    const int32_t dc = gdi::CreatePaintDeviceDC(*printer);
    ASSERT_NE(dc, 0);
    const double pw = gdi::GetDeviceCaps(dc, gdi::HORZRES), ph = gdi::GetDeviceCaps(dc, gdi::VERTRES);
    // The map is printed on the upper half of the page: full width, half height.
    double x0 = 0, y0 = 0, x1 = 200, y1 = 100, l = 0, t = 0, w = pw, h = ph / 2;
    // The zoom factor that decides which layers are in view is the one of
    // the map's own display: a map whose display was never set up has none,
    // and printing it reports that.
    EXPECT_FALSE(map->PrintMap(dc, x0, y0, x1, y1, l, t, w, h));
    map->Display()->SetDisplay(0, 0, 200, 100, 0, 0, 400, 200);
    // The window is set afresh because PrintMap can write to these variables, so the second call
    // doesn't depend on what the first one left in them.
    x0 = 0, y0 = 0, x1 = 200, y1 = 100;
    EXPECT_TRUE(map->PrintMap(dc, x0, y0, x1, y1, l, t, w, h));
    // Must come before the file is read, since a QPrinter completes its PDF only when painting on
    // it has ended.
    gdi::DeleteDC(dc);
    QFile f(dir.filePath("map.pdf"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.read(4) == "%PDF");
    EXPECT_GT(f.size(), 500);
    // The checks on the file itself have run by now; only looking for the label's text needs the
    // external tool.
    if (QStandardPaths::findExecutable("pdftotext").isEmpty()) GTEST_SKIP() << "pdftotext is not installed";
    QProcess p;
    p.start("pdftotext", {dir.filePath("map.pdf"), "-"});
    ASSERT_TRUE(p.waitForFinished(20000));
    EXPECT_TRUE(p.readAllStandardOutput().contains("Lobith"));
}

TEST_F(MapTest, AFrameAwayFromTheCornerIsShiftedOnce)
{
    auto map = mapWith(1);
    Canvas c(200, 100);
    // Colours have red in the lowest byte, so 0x0000FF is red. The invisible outline leaves the
    // fill alone to mark the edges.
    madeLayers()[0]->Fill()->setColor(0x0000FF);
    madeLayers()[0]->Line()->setStyle(mplLSInvisible);
    // A frame from 50 with a width of 100 covers columns 50..149. If the offset were applied
    // twice, the fill would start at 100 and column 50 would stay white.
    map->Display()->SetDisplay(0, 0, 100, 100, 50, 0, 100, 100);
    map->Display()->sethDC(c.dc);
    EXPECT_TRUE(map->DrawMap());
    EXPECT_EQ(c.image.pixel(49, 50), qRgb(255, 255, 255));
    EXPECT_EQ(c.image.pixel(50, 50), qRgb(255, 0, 0));
    EXPECT_EQ(c.image.pixel(148, 50), qRgb(255, 0, 0));
    EXPECT_EQ(c.image.pixel(150, 50), qRgb(255, 255, 255));
}

TEST_F(MapTest, ZoomFactor)
{
    CMap map;
    map.setUnitMeter(1);
    map.Display()->setAspect(1);
    map.Display()->setIgnoreAspect(true);
    // The spans are 400 units on 400 pixels and 100 on 100, so 1 unit per pixel each way. The
    // factor is the root of 1 + 1 divided by 0.00028, about 5051.
    map.Display()->SetDisplay(0, 0, 400, 100, 0, 0, 401, 101);
    EXPECT_NEAR(map.ZoomFactor(), std::sqrt(2.0) / 0.00028, 1e-6);
    EXPECT_NEAR(static_cast<IMap&>(map).MapScale(), std::sqrt(2.0) / 0.00028, 1e-6);
    // With a unit of 0 the coordinates are taken as degrees. One degree over 100 pixels near
    // latitude 52 is about 1.11 km high and 0.69 km wide per pixel; the root of the squares, 1.31
    // km, divided by 0.00028 gives about 4.67 million.
    map.setUnitMeter(0);
    map.Display()->SetDisplay(4.5, 51.5, 5.5, 52.5, 0, 0, 101, 101);
    EXPECT_NEAR(map.ZoomFactor(), 4.668e6, 0.002e6);
    // A degenerate frame gives some number, no error.
    map.Display()->Frame()->setxMax(0);
    EXPECT_NO_THROW(map.ZoomFactor());
    // The degenerate frame may leave a pending error, which is kept outside the map and would
    // otherwise reach the next test.
    ovnMap::clearPendingError();
}

TEST_F(MapTest, DialogCallBackSnapshots)
{
    CMap map;
    auto& cb = static_cast<IDialogCallBack&>(map);
    QStringList events;
    map.MapSettingsCancel.connect([&] { events << "cancel"; });
    map.MapSettingsApply.connect([&](bool& redraw) {
        events << QString("apply %1").arg(redraw);
        // The handler answers through the reference, and its true ends up in NeedsRedraw().
        redraw = true;
    });
    cb.Store();
    map.setBackColor(0x123456);
    map.Font()->setSize(20);
    cb.DoCancel(false);
    EXPECT_EQ(map.BackColor(), 0xFFFFFF);
    EXPECT_EQ(map.Font()->Size(), 8);
    cb.Store();
    map.setBackColor(0x111111);
    // Applying also takes a new snapshot: the cancel that follows returns to 0x111111, not to the
    // white stored before it.
    cb.DoApply(false);
    EXPECT_TRUE(map.NeedsRedraw());
    map.setBackColor(0x222222);
    cb.DoCancel(false);
    EXPECT_EQ(map.BackColor(), 0x111111);
    EXPECT_EQ(events, QStringList({"cancel", "apply 0", "cancel"}));
    // RemoveStore keeps the map's own snapshot.
    map.setBackColor(0x333333);
    EXPECT_TRUE(cb.RemoveStore());
    cb.Restore();
    EXPECT_EQ(map.BackColor(), 0x111111);
}

TEST_F(MapTest, MapContract)
{
    CMap map;
    auto& m = static_cast<IMap&>(map);
    map.setUseSimilarProjection(true);
    // Through IMap the flag is a number: true reads as -1, and a value such as 0.5 counts as true
    // because it is not zero.
    EXPECT_EQ(m.UseSimilarProjection(), -1);
    m.setUseSimilarProjection(0.5);
    EXPECT_TRUE(map.UseSimilarProjection());
    m.setName("Rijntakken");
    EXPECT_EQ(map.Caption(), "Rijntakken");
    EXPECT_THROW(m.setFullExtent(nullptr), vb::Error);
    auto layers = std::make_shared<CLayers>();
    m.setLayers(layers);
    EXPECT_EQ(map.Layers(), layers);
    EXPECT_EQ(layers->Map(), nullptr); // the new collection's link is not set
}

TEST_F(MapTest, NestedCollectionAsALayer)
{
    auto map = mapWith(2);
    auto& asLayer = static_cast<ILayer&>(*map->Layers());
    EXPECT_EQ(asLayer.LayerType(), mplLTCollection);
    EXPECT_EQ(asLayer.Transparency(), -999);
    // The key can be set only once; the second call is ignored without an error.
    asLayer.setKey("k1");
    asLayer.setKey("k2");
    EXPECT_EQ(asLayer.Key(), "k1");
    TDevice dev;
    // An invisible collection reports success without drawing any of its layers.
    asLayer.setVisible(false);
    EXPECT_TRUE(asLayer.Draw(dev, false, false));
    EXPECT_EQ(drawCounts(), std::vector<int>({0, 0}));
    TRectDouble view{0, 0, 10, 10};
    EXPECT_FALSE(asLayer.InView(view));
    // A collection that belongs to no map can't answer InView and raises an error.
    CLayers orphan;
    EXPECT_THROW(static_cast<ILayer&>(orphan).InView(view), vb::Error);
    auto& ls = static_cast<ILayers&>(*map->Layers());
    ls.setFile("x.map");
    EXPECT_EQ(ls.File(), "x.map");
    EXPECT_EQ(ls.ItemName(1), "layer1");
}
