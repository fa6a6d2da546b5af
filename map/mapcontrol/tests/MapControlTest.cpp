// The map control on a small map of three squares: tools and the view
// history, loading and saving, the bitmap export, categorical colours with
// a transparent no-data value, selection by click and the extent event.
#include "MapControlTestSupport.h"

#include "map/mapcontrol/MapControl.h"

#include "map/controls/Legends.h"
#include "vb/Locale.h"
#include "map/controls/Coordinates.h"
#include "map/document/Layers.h"
#include "map/controls/Properties.h"
#include "map/dialogs/frmMapSettings.h"
#include "map/dialogs/SingleControlDialogs.h"
#include "map/dialogs/tests/ModalTestSupport.h"
#include "map/objects/DataProperties.h"
#include "map/objects/DataValue.h"
#include "map/vector/VectorData.h"
#include "map/vector/VectorLayer.h"

#include "forms/CommonDialogs.h"
#include "forms/Printers.h"
#include "forms/Prompts.h"

#include <QDir>
#include <QImageReader>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace mapcontrol;
using mapcontrol::test::Square;

namespace {

class MapControlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        file = dir.filePath("squares.mpl");
        ASSERT_TRUE(test::writeSquares(file, {{10, 10, 30, 30, "1", "A1"}, {40, 40, 60, 60, "2", "B1#B2"},
                                              {70, 70, 90, 90, "3", "C1"}}));
        control.resize(201, 201);
        control.show();
        ASSERT_TRUE(control.Layers()->Add(file));
        control.ZoomToExtent(0, 0, 100, 100);
        control.Redraw();
    }
    QRgb pixelAt(double x, double y)
    {
        const QPoint p = control.toPixel(x, y);
        return control.image().pixel(p);
    }
    void click(double x, double y) { QTest::mouseClick(&control, Qt::LeftButton, {}, control.toPixel(x, y)); }

    QTemporaryDir dir;
    QString file;
    MapControl control;
    forms::PromptRecorder prompts;
};

TEST(MapControlLimits, GiveEveryClassValueItsOwnClass)
{
    EXPECT_EQ(categoricalLimits({0, 1, 2, 3, 4}), std::vector<double>({-0.5, 0.5, 1.5, 2.5, 3.5, 4.5}));
    EXPECT_EQ(categoricalLimits({7}), std::vector<double>({6.5, 7.5}));
    const auto close = categoricalLimits({0, 0.2});
    ASSERT_EQ(close.size(), 3u);
    EXPECT_DOUBLE_EQ(close[0], -0.1);
    EXPECT_DOUBLE_EQ(close[1], 0.1);
    EXPECT_DOUBLE_EQ(close[2], 0.30000000000000004);
    EXPECT_TRUE(categoricalLimits({}).empty());
}

TEST_F(MapControlTest, ToolsZoomAndPanAndTheHistoryGoesBackAndForth)
{
    int extentEvents = 0;
    control.ExtentChanged.connect([&](const std::shared_ptr<CExtent>&) { ++extentEvents; });
    const auto width = [&] { return control.Extent()->xMax() - control.Extent()->xMin(); };
    const double full = width();
    EXPECT_NEAR(full, 100, 1);

    control.MapCommand(mcZoomIn);
    EXPECT_EQ(control.Tool(), mcZoomIn);
    click(50, 50);
    EXPECT_NEAR(width(), full / 2, 1) << "a click zooms in by two";
    control.MapCommand(mcZoomOut);
    click(50, 50);
    EXPECT_NEAR(width(), full, 1) << "a click zooms out by two";

    // A dragged rectangle becomes the view.
    control.MapCommand(mcZoomIn);
    QTest::mousePress(&control, Qt::LeftButton, {}, control.toPixel(10, 90));
    QTest::mouseMove(&control, control.toPixel(30, 70));
    QTest::mouseRelease(&control, Qt::LeftButton, {}, control.toPixel(30, 70));
    EXPECT_NEAR(control.Extent()->xMin(), 10, 1);
    EXPECT_NEAR(control.Extent()->yMax(), 90, 1);
    EXPECT_NEAR(width(), 20, 1);

    // Pan: a drag moves the view by the distance dragged.
    control.MapCommand(mcPan);
    const double x0 = control.Extent()->xMin();
    QTest::mousePress(&control, Qt::LeftButton, {}, control.toPixel(25, 80));
    QTest::mouseMove(&control, control.toPixel(20, 80));
    QTest::mouseRelease(&control, Qt::LeftButton, {}, control.toPixel(20, 80));
    EXPECT_NEAR(control.Extent()->xMin(), x0 + 5, 0.5);
    EXPECT_EQ(extentEvents, 4);

    // Back through the views and forth again; whole map adds a view.
    const int at = control.historyPosition();
    control.MapCommand(mcPreviousView);
    EXPECT_NEAR(control.Extent()->xMin(), x0, 0.5);
    control.MapCommand(mcPreviousView);
    control.MapCommand(mcPreviousView);
    EXPECT_NEAR(width(), full / 2, 1);
    control.MapCommand(mcNextView);
    control.MapCommand(mcNextView);
    control.MapCommand(mcNextView);
    EXPECT_EQ(control.historyPosition(), at);
    control.MapCommand(mcNextView); // nothing after the last view
    EXPECT_EQ(control.historyPosition(), at);
    control.MapCommand(mcZoomFull);
    EXPECT_NEAR(width(), 100, 1) << "the layers' extent";
    EXPECT_EQ(control.Tool(), mcPan) << "whole map is no tool";

    // The history keeps the last views only.
    for (int i = 0; i < 40; ++i) control.ZoomToExtent(i, 0, i + 50, 50);
    EXPECT_EQ(int(control.history().size()), MapControl::kHistorySize);
    EXPECT_NEAR(control.history().back().xMin, 39, 1);
}

// A view set while the control is a few pixels wide (before its window is
// laid out) comes back filling the control at its later size: the history
// keeps the view asked for, not the extent of the moment (which was
// thousands of times the map). A restarted history holds the view shown
// alone, and going back from there changes nothing.
TEST_F(MapControlTest, TheHistoryKeepsTheViewsAskedForAndCanStartAnew)
{
    control.resize(3, 3);
    control.ZoomToExtent(5, 5, 95, 95);
    control.Redraw();
    control.ZoomToExtent(0, 0, 100, 100);
    control.restartHistory();
    ASSERT_EQ(control.history().size(), 1u);
    control.resize(201, 201);
    control.Redraw();
    control.ZoomToExtent(40, 40, 60, 60);
    const auto expectView = [&](double xMin, double xMax, const char* what) {
        EXPECT_NEAR(control.Extent()->xMin(), xMin, 1) << what;
        EXPECT_NEAR(control.Extent()->xMax(), xMax, 1) << what;
        EXPECT_NEAR(control.Extent()->yMin(), xMin, 1) << what;
    };
    control.MapCommand(mcPreviousView);
    expectView(0, 100, "back to the view set at three pixels");
    control.MapCommand(mcPreviousView);
    expectView(0, 100, "nothing before the start");
    control.MapCommand(mcNextView);
    expectView(40, 60, "forth again");
}

// A control that is still a strip when the first view is set (a window not
// yet laid out) shows that square view as a band thousands of units wide or
// tall. Going back must give the square view again at the control's new size,
// not that band, with no restart of the history in between.
TEST_F(MapControlTest, GoingBackShowsTheViewAskedForEvenWhenItWasSetOnAStrip)
{
    for (const QSize strip : {QSize(400, 3), QSize(3, 400)}) {
        SCOPED_TRACE(testing::Message() << strip.width() << "x" << strip.height());
        control.resize(strip);
        control.ZoomToExtent(0, 0, 100, 100);
        control.Redraw();
        ASSERT_GT(control.Extent()->xMax() - control.Extent()->xMin() + control.Extent()->yMax() -
                      control.Extent()->yMin(),
                  1000)
            << "the strip shows a band far wider than the view asked for";
        control.resize(201, 201);
        control.Redraw();
        control.ZoomToExtent(40, 40, 60, 60);
        control.MapCommand(mcPreviousView);
        EXPECT_NEAR(control.Extent()->xMin(), 0, 1);
        EXPECT_NEAR(control.Extent()->xMax(), 100, 1);
        EXPECT_NEAR(control.Extent()->yMin(), 0, 1);
        EXPECT_NEAR(control.Extent()->yMax(), 100, 1);
    }
}

TEST_F(MapControlTest, CategoricalColoursWithATransparentNoDataValue)
{
    QString layer = QStringLiteral("squares.mpl");
    const int32_t red = 0x0000FF, green = 0x00FF00, blue = 0xFF0000;
    const int32_t index = control.SetThematicValues(layer, {"1", "2", "3"}, {2, 0, -999}, {0, 1, 2},
                                                    {"Nul", "Een", "Twee"}, {green, 0xFFFFFF, red});
    ASSERT_EQ(index, 1);
    EXPECT_EQ(control.DataSetCount(), 1);
    auto* vector = dynamic_cast<CVectorLayer*>(control.Layers()->Item(1).get());
    ASSERT_TRUE(vector && vector->Data());
    const auto noData = vector->Data()->Properties()->NoDataValue();
    noData->setEnabled(true);
    noData->setMin(-999.5);
    noData->setMax(-998.5);
    noData->setTransparent(true);
    control.setBackColor(blue);
    control.Redraw();
    EXPECT_EQ(pixelAt(20, 20) & 0xFFFFFF, 0xFF0000u) << "value 2 is class 2, red";
    EXPECT_EQ(pixelAt(50, 50) & 0xFFFFFF, 0x00FF00u) << "value 0 is class 0, green";
    EXPECT_EQ(pixelAt(80, 80) & 0xFFFFFF, 0x0000FFu) << "-999 is not drawn: the background shows";

    // New values: the no-data range stays, the classes follow.
    ASSERT_EQ(control.SetThematicValues(layer, {"1", "2", "3"}, {-999, 2, 1}, {0, 1, 2}, {"Nul", "Een", "Twee"},
                                        {green, 0xFFFFFF, red}),
              1);
    control.ThematicChanged();
    control.Redraw();
    EXPECT_EQ(pixelAt(20, 20) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(pixelAt(50, 50) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(pixelAt(80, 80) & 0xFFFFFF, 0xFFFFFFu);

    QString other = QStringLiteral("nothing.mpl");
    EXPECT_EQ(control.SetThematicValues(other, {"1"}, {1}, {0, 1}, {"a", "b"}, {1, 2}), 0);

    // The file of the same name in another folder (a copy of the document
    // elsewhere): the map's own layer takes the values, none is added.
    ASSERT_TRUE(QDir().mkpath(dir.filePath("elders")));
    ASSERT_TRUE(QFile::copy(file, dir.filePath("elders/squares.mpl")));
    QString elsewhere = dir.filePath("elders/squares.mpl");
    EXPECT_EQ(control.SetThematicValues(elsewhere, {"1", "2", "3"}, {0, 0, 0}, {0, 1, 2}, {"Nul", "Een", "Twee"},
                                        {green, 0xFFFFFF, red}),
              1);
    EXPECT_EQ(control.Layers()->Count(), 1);
    EXPECT_EQ(control.Layers()->Item(1)->File(), file);
    control.ThematicChanged();
    control.Redraw();
    EXPECT_EQ(pixelAt(20, 20) & 0xFFFFFF, 0x00FF00u) << "the map's own layer in the new values";
}

TEST_F(MapControlTest, SelectClickRaisesTheObjectAndSelectClearsIt)
{
    control.Layers()->Item(1)->setSelectable(true);
    QStringList seen;
    control.ObjectText.connect([&](const QString& text, int32_t) { seen << "text " + text; });
    control.SelectedObject.connect([&](const QString& layer, int32_t index, const QString& name, const QString& id, double x,
                                       double y) {
        seen << QStringLiteral("%1 %2 %3 %4").arg(layer).arg(index).arg(name, id);
        EXPECT_NEAR(x, 50, 1);
        EXPECT_NEAR(y, 50, 1);
    });
    control.MapCommand(mcSelect);
    const QRgb before = pixelAt(50, 50);
    click(50, 50);
    EXPECT_EQ(seen, QStringList({"text Squares: B1#B2", "Squares 1 B1#B2 2"}));
    EXPECT_NE(pixelAt(50, 50), before) << "highlighted";
    control.MapCommand(mcSelect);
    EXPECT_EQ(control.Map()->Selections()->Count(), 0);
    EXPECT_EQ(pixelAt(50, 50), before) << "the highlight went with the selection";
    seen.clear();
    click(35, 35);
    EXPECT_TRUE(seen.isEmpty()) << "nothing under the click";

    // A layer that is not selectable answers no click.
    control.Layers()->Item(1)->setSelectable(false);
    click(20, 20);
    EXPECT_TRUE(seen.isEmpty());
}

TEST_F(MapControlTest, CursorEventGivesMapUnits)
{
    float x = 0, y = 0;
    control.CursorMoved.connect([&](int16_t, int16_t, float cx, float cy) { x = cx, y = cy; });
    QTest::mouseMove(&control, control.toPixel(25, 75));
    EXPECT_NEAR(x, 25, 0.6);
    EXPECT_NEAR(y, 75, 0.6);
}

TEST_F(MapControlTest, SaveLoadAndBitmapExport)
{
    control.ZoomToExtent(20, 20, 60, 60);
    const QString document = dir.filePath("squares.map");
    ASSERT_TRUE(control.SaveMap(document));

    MapControl again;
    again.resize(201, 201);
    QString path = document;
    int events = 0;
    again.ExtentChanged.connect([&](const std::shared_ptr<CExtent>&) { ++events; });
    ASSERT_TRUE(again.LoadMap(path, 0, true));
    EXPECT_EQ(again.Layers()->Count(), 1);
    QFile saved(document);
    saved.open(QIODevice::ReadOnly);
    EXPECT_NEAR(again.Extent()->xMin(), 20, 1) << "the stored view\n" << saved.readAll().left(300).toStdString();
    EXPECT_EQ(events, 1);
    EXPECT_EQ(again.Legends()->Count(), 3);
    // A document that cannot be read leaves the map shown as it was: a file
    // that is not there, one without "[Map]", one with nothing after it.
    const auto extent = again.Extent();
    for (const QByteArray& bytes : {QByteArray(), QByteArray("Kaart\r\n"), QByteArray("[Map]\r\nText=Leeg\r\n")}) {
        QString unread = dir.filePath("none.map");
        QFile::remove(unread);
        if (!bytes.isEmpty()) {
            QFile f(unread);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
        SCOPED_TRACE(bytes.toStdString());
        EXPECT_FALSE(again.LoadMap(unread, 0, true));
        EXPECT_EQ(again.Layers()->Count(), 1) << "the layer shown stays";
        EXPECT_EQ(again.Map()->Filename(), document);
        EXPECT_EQ(again.Extent()->xMin(), extent->xMin());
        EXPECT_EQ(again.Extent()->xMax(), extent->xMax());
    }

    // A map whose layers were all removed, saved, is a document: it opens
    // empty, where a "[Map]" line with a key or two is none.
    MapControl emptied;
    emptied.resize(201, 201);
    QString copy = document;
    ASSERT_TRUE(emptied.LoadMap(copy, 0, true));
    ASSERT_TRUE(emptied.Layers()->Remove(1));
    const QString empty = dir.filePath("leeg.map");
    ASSERT_TRUE(emptied.SaveMap(empty));
    QString opened = empty;
    EXPECT_TRUE(again.LoadMap(opened, 0, true));
    EXPECT_EQ(again.Layers()->Count(), 0);
    EXPECT_EQ(again.Map()->Filename(), empty);

    const QString bitmap = dir.filePath("kaart.bmp");
    ASSERT_TRUE(control.SaveBitmap(bitmap, 0));
    QImageReader reader(bitmap);
    EXPECT_EQ(reader.format(), "bmp");
    EXPECT_EQ(reader.size(), QSize(201, 201));
    EXPECT_FALSE(control.SaveBitmap(dir.filePath("no/such/folder/x.bmp"), 0));
}

// A document opened while the window still has its first small size, shown
// at the window's real size and saved at once keeps the extent shown (it
// kept the extent fitted to the small size: a wide, flat band).
TEST_F(MapControlTest, SavingRightAfterOpeningKeepsTheExtentShown)
{
    const QString document = dir.filePath("squares.map");
    ASSERT_TRUE(control.SaveMap(document));
    MapControl opened;
    opened.resize(100, 30);
    QString path = document;
    ASSERT_TRUE(opened.LoadMap(path, 0, true));
    opened.resize(400, 300);
    opened.Redraw();
    const auto shown = opened.Extent();
    const QString again = dir.filePath("again.map");
    ASSERT_TRUE(opened.SaveMap(again));
    QFile saved(again);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(saved.readAll());
    const QRegularExpression key(QStringLiteral("ZoomExtent=([-0-9.,Ee+]+)"));
    const auto m = key.match(text);
    ASSERT_TRUE(m.hasMatch()) << text.left(400).toStdString();
    const QStringList values = m.captured(1).split(QLatin1Char(','));
    ASSERT_EQ(values.size(), 4);
    EXPECT_NEAR(values[0].toDouble(), shown->xMin(), 0.01) << m.captured(0).toStdString();
    EXPECT_NEAR(values[1].toDouble(), shown->yMin(), 0.01) << m.captured(0).toStdString();
    EXPECT_NEAR(values[2].toDouble(), shown->xMax(), 0.01) << m.captured(0).toStdString();
    EXPECT_NEAR(values[3].toDouble(), shown->yMax(), 0.01) << m.captured(0).toStdString();
    // Resized again and saved without a redraw in between: the new size's extent.
    opened.resize(200, 300);
    ASSERT_TRUE(opened.SaveMap(again));
    EXPECT_NEAR(opened.Extent()->xMax() - opened.Extent()->xMin(), 100, 1) << "the squares' width fills the narrow window";
    MapControl reopened;
    reopened.resize(200, 300);
    path = again;
    ASSERT_TRUE(reopened.LoadMap(path, 0, true));
    EXPECT_NEAR(reopened.Extent()->yMax() - reopened.Extent()->yMin(), opened.Extent()->yMax() - opened.Extent()->yMin(), 0.5);
}

TEST_F(MapControlTest, DialogObjectAddsAndRemovesLayers)
{
    const QString second = dir.filePath("more.mpl");
    ASSERT_TRUE(test::writeSquares(second, {{0, 0, 5, 5, "9", "X"}}));
    forms::DialogRecorder dialogs;
    dialogs.answerFiles({second, dir.filePath("not-a-layer.txt")});
    prompts.answer(forms::vbOK);
    control.Dialog().AddLayers(control.hWnd(), true);
    EXPECT_EQ(control.Layers()->Count(), 2);
    EXPECT_EQ(dialogs.records().at(0).kind, forms::DialogRecorder::OpenMultiple);
    EXPECT_TRUE(prompts.last().text.contains("not-a-layer.txt"));

    prompts.answerInput("2");
    control.Dialog().RemoveLayer();
    EXPECT_EQ(control.Layers()->Count(), 1);
}

// The add-layer dialog opens on a filter of every file the layer factory
// makes a layer of, grids among them, and offers the kinds as the map
// settings name them.
TEST_F(MapControlTest, TheAddLayerDialogOffersEveryFileTheLayerFactoryOpens)
{
    forms::DialogRecorder dialogs;
    dialogs.cancel();
    control.Dialog().AddLayers(control.hWnd(), true);
    ASSERT_EQ(dialogs.records().size(), 1u);
    const forms::FileDialogRequest& request = dialogs.records()[0].file;
    const QStringList entries = forms::qtFilter(request.filter).split(QStringLiteral(";;"));
    ASSERT_GE(entries.size(), 2);
    // The patterns of an entry "Description (*.a *.b)".
    const auto patterns = [](const QString& entry) {
        const qsizetype open = entry.lastIndexOf(QLatin1Char('('));
        return entry.mid(open + 1).chopped(1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    };
    const auto offers = [&](const QString& entry, const QString& file) {
        for (const QString& p : patterns(entry))
            if (QRegularExpression(QRegularExpression::wildcardToRegularExpression(p),
                                   QRegularExpression::CaseInsensitiveOption)
                    .match(file)
                    .hasMatch())
                return true;
        return false;
    };
    EXPECT_EQ(request.filterIndex, 1);
    EXPECT_TRUE(entries.front().startsWith(QStringLiteral("Kaartlagen"))) << entries.front().toStdString();
    for (const char* extension : {"mpl", "mpt", "shp", "bna", "dxf", "mif", "mos", "bmp", "gif", "jpg", "imt", "ecw",
                                  "sid", "asc", "bil", "bip", "bsq", "dem", "flt", "lan", "gis", "grt", "map"}) {
        const QString e = QString::fromLatin1(extension);
        EXPECT_NE(ovnMap::layerTypeOfExtension(e), mplLTNone) << extension;
        EXPECT_TRUE(offers(entries.front(), QStringLiteral("Waterdiepte.") + e)) << extension;
        EXPECT_TRUE(offers(entries.front(), QStringLiteral("WATERDIEPTE.") + e.toUpper())) << extension;
    }
    EXPECT_TRUE(offers(entries.front(), QStringLiteral("tegels.lst"))) << "the tile lists";
    EXPECT_FALSE(offers(entries.front(), QStringLiteral("notities.txt")));
    // The kinds, grids with the files the map settings offer for them.
    const auto grid = std::find_if(entries.begin(), entries.end(),
                                   [](const QString& e) { return e.startsWith(QStringLiteral("Grid (")); });
    ASSERT_NE(grid, entries.end()) << request.filter.toStdString();
    for (const char* file : {"a.dem", "a.bil", "a.bip", "a.bsq", "a.flt", "a.lan", "a.gis", "a.asc", "a.grt"})
        EXPECT_TRUE(offers(*grid, QString::fromLatin1(file))) << file;
    EXPECT_FALSE(offers(*grid, QStringLiteral("a.shp")));
    for (const char* kind : {"Vector (", "Image (", "List ("})
        EXPECT_TRUE(std::any_of(entries.begin(), entries.end(), [&](const QString& e) { return e.startsWith(QLatin1String(kind)); }))
            << kind;
    EXPECT_TRUE(entries.back().startsWith(QStringLiteral("Alle bestanden"))) << entries.back().toStdString();
    EXPECT_TRUE(offers(entries.back(), QStringLiteral("README")));
}

TEST_F(MapControlTest, LayerSettingsEditTheMapAndRedrawOnApplyAndCancel)
{
    const QRgb drawn = pixelAt(20, 20);
    ASSERT_NE(drawn, pixelAt(35, 5)) << "the square is drawn over the background";
    const auto layer = control.Layers()->Item(1);
    modal_test::whileModal<ovnmdlg::frmMapSettings>(
        [&] { control.Dialog().LayerSettings(1, QStringLiteral("Kaartlagen"), 1); },
        [&](ovnmdlg::frmMapSettings& w) {
            EXPECT_EQ(w.Caption(), QStringLiteral("Kaartlagen"));
            EXPECT_EQ(w.EditedObject(), std::static_pointer_cast<com::Object>(control.Map())) << "the map item first";
            EXPECT_EQ(w.CallBack(), std::dynamic_pointer_cast<IDialogCallBack>(control.Map()));
            w.SelectRow(1);
            EXPECT_EQ(w.EditedObject(), layer);
            w.Properties1->chkInput(0)->click();
            EXPECT_FALSE(layer->Visible()) << "the page writes at once";
            w.cmdApply_Click();
            EXPECT_EQ(pixelAt(20, 20), pixelAt(35, 5)) << "Apply redraws the map without the layer";
            w.Properties1->chkInput(0)->click();
            w.cmdCancel_Click();
        });
    EXPECT_FALSE(layer->Visible()) << "Cancel returns to the snapshot Apply took";
    EXPECT_EQ(pixelAt(20, 20), pixelAt(35, 5));

    modal_test::whileModal<ovnmdlg::frmMapSettings>([&] { control.Dialog().LayerSettings(); },
                                                    [&](ovnmdlg::frmMapSettings& w) {
                                                        EXPECT_EQ(w.Caption(), QStringLiteral("Map Settings"));
                                                        w.SelectRow(1);
                                                        w.Properties1->chkInput(0)->click();
                                                        w.cmdOK_Click();
                                                    });
    EXPECT_TRUE(layer->Visible());
    EXPECT_EQ(pixelAt(20, 20), drawn) << "OK redraws the map with the layer";
}

// The map's unit typed on the coordinate page and the dialog closed without
// leaving the box (Enter, OK or Apply pressed by a key): the box is read
// whole, as leaving it does. On a Dutch desktop "1.250" reads two ways and
// is refused with the page's message, the map keeping its unit and the
// dialog staying open; before, the box had written "1.25" on the way to
// "1.250" and Enter kept 1,25 without a word. A number that reads one way
// is taken.
TEST_F(MapControlTest, TheUnitTypedIsReadWholeWhenTheSettingsCloseWithoutLeavingTheBox)
{
    const vb::LocaleScope dutch{QStringLiteral("nl_NL")};
    const struct Case {
        const char* typed;
        const char* how; // "Enter", "OK" or "Apply"
        bool refused;
        double unit; // the map's unit afterwards
    } cases[] = {
        {"1.250", "Enter", true, 2},  {"1.250", "OK", true, 2}, {"1.250", "Apply", true, 2},
        {"500.000", "Enter", true, 2}, {"1250", "Enter", false, 1250}, {"2,5", "Enter", false, 2.5},
        {"1.25", "OK", false, 1.25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " " + c.how);
        control.Map()->setUnitMeter(2);
        prompts.clear();
        prompts.answer(forms::vbOK);
        bool openAfter = false;
        QString shown;
        modal_test::whileModal<ovnmdlg::frmMapSettings>([&] { control.Dialog().LayerSettings(); },
                                                        [&](ovnmdlg::frmMapSettings& w) {
                                                            w.activateWindow();
                                                            if (!QTest::qWaitForWindowActive(&w)) ADD_FAILURE() << "not active";
                                                            w.ssTab->setCurrentIndex(3);
                                                            QLineEdit* box = w.Coordinates1->txtScale;
                                                            box->setFocus();
                                                            // The box has the focus (the unit it
                                                            // returns to is taken then) before the
                                                            // user types.
                                                            if (!QTest::qWaitFor([box] { return box->hasFocus(); }))
                                                                ADD_FAILURE() << "the box never got the focus";
                                                            box->selectAll();
                                                            QTest::keyClicks(box, QString::fromUtf8(c.typed));
                                                            const std::string how = c.how;
                                                            if (how == "Enter") QTest::keyClick(box, Qt::Key_Return);
                                                            else if (how == "OK") w.cmdOK_Click();
                                                            else w.cmdApply_Click();
                                                            openAfter = w.isVisible();
                                                            shown = box->text();
                                                            if (w.isVisible()) w.cmdCancel_Click();
                                                        });
        EXPECT_EQ(prompts.count(), c.refused ? 1u : 0u);
        if (c.refused) {
            EXPECT_EQ(prompts.last().text, "Valid number required.");
            EXPECT_EQ(shown, "2") << "the box shows the unit kept";
            EXPECT_TRUE(openAfter) << "the dialog stays open to be corrected";
            EXPECT_EQ(control.Map()->UnitMeter(), c.unit);
        } else if (std::string(c.how) != "Apply") {
            EXPECT_FALSE(openAfter);
            EXPECT_EQ(control.Map()->UnitMeter(), c.unit);
        }
    }
}

TEST_F(MapControlTest, AnnotationSettingsEditTheLegendBoxes)
{
    modal_test::whileModal<ovnmdlg::frmLegend>([&] { control.Dialog().AnnotationSettings(); },
                                               [&](ovnmdlg::frmLegend& w) {
                                                   EXPECT_EQ(w.Legends1->Client(),
                                                             std::static_pointer_cast<com::Object>(control.Legends()));
                                                   EXPECT_TRUE(w.cmdApply->isVisible());
                                                   w.cmdOK_Click();
                                               });
}

TEST_F(MapControlTest, PrintsOnThePdfPrinter)
{
    forms::setPrinter(forms::pdfPrinterName);
    forms::DialogRecorder dialogs;
    const QString pdf = dir.filePath("kaart.pdf");
    dialogs.answerFile(pdf);
    control.Dialog().Print();
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.read(5).startsWith("%PDF"));
}

} // namespace
