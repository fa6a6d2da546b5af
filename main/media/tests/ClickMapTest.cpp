// The clickable map window on the demo data, headless: the load with the
// project layer coloured by state, administrator mode and the menus, the
// overview file rule, the minimum size, what closing keeps, the click flow
// through the polygon selection window and the display options.
#include "main/media/tests/MediaFixture.h"

#include "main/media/ProjectPolygons.h"
#include "main/shell/frmOptions.h"
#include "map/controls/Legends.h"
#include "map/dialogs/frmMapSettings.h"
#include "map/dialogs/SingleControlDialogs.h"
#include "map/dialogs/tests/ModalTestSupport.h"

#include "dao/Dao.h"
#include "forms/Application.h"
#include "forms/CommonDialogs.h"
#include "forms/ProgramEnd.h"
#include "forms/Screen.h"
#include "main/shell/Settings.h"
#include "vb/Conversion.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

class ClickMap : public MediaOnDemo {};

TEST_F(ClickMap, OpensTheDemoMapWithThePolygonsColouredByState)
{
    frmClickMap& w = ClickMapWindow();
    w.Show();
    EXPECT_TRUE(gblnClickMapOpen);
    EXPECT_EQ(w.Caption(), "Vivorived [Vivorived.map]");
    EXPECT_EQ(w.mlngProjectLayer, 2);
    EXPECT_TRUE(w.mstrProjectLayerFile.endsWith("Projects.mpl"));
    ASSERT_EQ(w.mvarPolygonIDs.UBound(), 35) << "a polygon for every measure, one of them for two";
    EXPECT_EQ(gvarPolygonCodes(5), "WL_NG_01#WL_NG_02");
    EXPECT_EQ(w.mvarPolygonStates(2), media::psActiveGroup) << "the obstacle group is on by default";
    EXPECT_EQ(w.mvarPolygonStates(5), media::psInactive);
    EXPECT_EQ(w.objMap->DataSetCount(), 1);
    // Without kept positions the window opens on the default extent.
    const auto e = w.objMap->Extent();
    EXPECT_LE(e->xMin(), 85000);
    EXPECT_GE(e->xMax(), 240000);
    EXPECT_LE(e->yMin(), 408000);
    EXPECT_GE(e->yMax(), 514000);
    // The project list holds the projects with an area (every measure, not
    // the study), and zooms to one.
    EXPECT_GE(w.cboProjects->findText("WL_NG_01"), 0);
    EXPECT_GE(w.cboProjects->findText("MA_UV_01"), 0);
    EXPECT_LT(w.cboProjects->findText("ST_99"), 0);
    zoomTo(w, "WL_NG_01");
    EXPECT_NEAR(w.objMap->Extent()->yMin(), 1000.0 * (gudtProjects(project("WL_NG_01")).Ymin - 1), 2000);
    EXPECT_EQ(colourAt(w, 196000, 430400), glngColours[9]) << "inactive";
    EXPECT_EQ(colourAt(w, 204200, 430800), glngColours[11]) << "active in an on/off group";
    keepPicture(w, "frmClickMap");

    // Closing only hides; the window stays loaded and open.
    w.close();
    EXPECT_TRUE(w.IsLoaded());
    EXPECT_TRUE(gblnClickMapOpen);
}

TEST_F(ClickMap, OpensOnTheRiversAreaWithTheOverviewBoxInsideTheOverview)
{
    frmClickMap& w = ClickMapWindow();
    w.Show();
    w.resize(900, 700);
    QApplication::processEvents();
    w.ShowZoomExtent();
    // The demo map fills the opening view: no corner shows the map's own
    // back colour (the legend box sits in the top left-hand one).
    const QImage map = w.objMap->image();
    for (const QPoint corner : {QPoint(map.width() - 2, 1), QPoint(1, map.height() - 2),
                                QPoint(map.width() - 2, map.height() - 2)})
        EXPECT_NE(map.pixel(corner) & 0xFFFFFF, 0xDEDEDEu) << corner.x() << "," << corner.y();
    // The box marks the view inside the overview, not all of it.
    ASSERT_TRUE(w.picZoomextent->isVisibleTo(&w));
    const QRect box = w.picZoomextent->geometry(), overview = w.objOverviewMap->geometry();
    EXPECT_GT(box.left(), overview.left());
    EXPECT_GT(box.top(), overview.top());
    EXPECT_LT(box.right(), overview.right());
    EXPECT_LT(box.bottom(), overview.bottom());
    EXPECT_GT(box.width(), overview.width() / 2);
    // Zoomed to a measure the box shrinks around it.
    zoomTo(w, "WL_NG_01");
    EXPECT_LT(w.picZoomextent->width(), box.width() / 4);
}

// The box marks the view with a frame and leaves the overview readable:
// a white outer frame, inside it a band of the overview combined by
// exclusive or with the box's green, and within that band the overview as
// it is (a block of inverted colours hid the map under it).
TEST_F(ClickMap, TheOverviewBoxFramesTheViewAndLeavesTheOverviewReadable)
{
    frmClickMap& w = ClickMapWindow();
    w.Show();
    w.resize(900, 700);
    QApplication::processEvents();
    for (const char* view : {"opening", "a measure"}) {
        SCOPED_TRACE(view);
        if (QLatin1String(view) == QLatin1String("a measure")) zoomTo(w, "WL_NG_01");
        w.ShowZoomExtent();
        ASSERT_TRUE(w.picZoomextent->isVisibleTo(&w));
        const QImage box = w.picZoomextent->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage overview = w.objOverviewMap->image().convertToFormat(QImage::Format_RGB32);
        const QPoint at = w.picZoomextent->geometry().topLeft() - w.objOverviewMap->geometry().topLeft();
        ASSERT_EQ(box.size(), w.picZoomextent->size());
        // The frame's width: the outer box reaches that far beyond the inner one.
        const int k = w.picZoomextent->geometry().left() - w.picZoomBox->geometry().left();
        ASSERT_GE(k, 1);
        EXPECT_EQ(w.picZoomBox->geometry(), w.picZoomextent->geometry().adjusted(-k, -k, k, k));
        int inside = 0, same = 0, band = 0, inverted = 0;
        for (int y = 0; y < box.height(); ++y)
            for (int x = 0; x < box.width(); ++x) {
                const QRgb under = overview.pixel(at + QPoint(x, y)) & 0xFFFFFF, shown = box.pixel(x, y) & 0xFFFFFF;
                if (x < k || y < k || x >= box.width() - k || y >= box.height() - k) {
                    ++band;
                    inverted += shown == (under ^ 0x00FF00);
                } else {
                    ++inside;
                    same += shown == under;
                }
            }
        EXPECT_EQ(inverted, band) << "the band inside the white frame";
        EXPECT_EQ(same, inside) << "the overview within the frame";
    }
}

TEST_F(ClickMap, ToolRowPicturesAreDistinctAndClear)
{
    frmClickMap& w = ClickMapWindow();
    w.Show();
    std::vector<QImage> seen;
    for (QToolButton* b : {w.cmdOpenMap, w.cmdSave, w.cmdLayerProperties, w.cmdMove, w.cmdZoomIn, w.cmdZoomOut,
                           w.cmdZoomFull, w.cmdSelect, w.cmdPreviousView, w.cmdNextView, w.cmdPrint, w.cmdExportBitmap}) {
        const QImage picture = b->icon().pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(picture.size(), QSize(16, 16)) << b->objectName().toStdString();
        // Dark, opaque strokes: a picture one can make out on the tool row.
        int dark = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const QRgb c = picture.pixel(x, y);
                dark += qAlpha(c) > 200 && qGray(c) < 110;
            }
        EXPECT_GE(dark, 8) << b->objectName().toStdString();
        for (const QImage& other : seen) EXPECT_NE(picture, other) << b->objectName().toStdString();
        seen.push_back(picture);
    }
}

TEST_F(ClickMap, ClickSwitchesOffBeforeOnAndRecomputesOnce)
{
    frmClickMap& w = ClickMapWindow();
    w.Show();
    zoomTo(w, "WL_NG_01");
    // Both side channels belong to an on/off group (shown in its own colour).
    ASSERT_TRUE(media::ProgramProjectFacts(project("WL_NG_02")).InOnOffGroup);
    prompts.acceptDefaults(); // the notices of the group rules
    ChangeProjectState(project("WL_NG_01"));
    ASSERT_EQ(gudtProjects(project("WL_NG_01")).State, kStateActive);
    EXPECT_EQ(w.mvarPolygonStates(5), media::psActiveGroup) << "each switch recolours the map";
    EXPECT_EQ(colourAt(w, 196000, 430400), glngColours[11]);
    const qsizetype before = traceLog().size();

    // The user unticks Millingen and ticks Ooij.
    answerPolygonWindow({false, true});
    w.objMap_SelectedObject("Maatregelen", 2, "WL_NG_01#WL_NG_02", "5");
    prompts.acceptDefaults(false);
    EXPECT_EQ(w.lblObject->text(), "Project(en): WL_NG_01#WL_NG_02 ( polygoon 5)");
    const QString log = traceLog().mid(before);
    const qsizetype off = log.indexOf("Routine MakeProjectInactive"), on = log.indexOf("Routine MakeProjectActive");
    ASSERT_GE(off, 0) << log.toStdString();
    ASSERT_GE(on, 0);
    EXPECT_LT(off, on) << "every switch off before any switch on";
    EXPECT_EQ(log.count("RecalcAlt("), 1);
    EXPECT_EQ(gudtProjects(project("WL_NG_01")).State, kStateInactive);
    EXPECT_EQ(gudtProjects(project("WL_NG_02")).State, kStateActive);
    EXPECT_TRUE(gblnAltChanged);
    w.objMap->Redraw();
    EXPECT_EQ(colourAt(w, 196000, 430400), glngColours[11]) << "still active: now through Ooij";

    // Cancel switches nothing and recomputes nothing.
    const qsizetype mark = traceLog().size();
    answerPolygonWindow({}, true);
    w.objMap_SelectedObject("Maatregelen", 2, "WL_NG_01#WL_NG_02", "5");
    EXPECT_EQ(traceLog().mid(mark).count("RecalcAlt("), 0);
    EXPECT_EQ(gudtProjects(project("WL_NG_02")).State, kStateActive);

    // An identifier no polygon has does nothing; "5.0" is polygon 5.
    w.objMap_SelectedObject("Maatregelen", 2, "x", "99");
    answerPolygonWindow({}, true);
    w.objMap_SelectedObject("Maatregelen", 2, "x", "5.0");
    EXPECT_EQ(traceLog().mid(mark).count("End of objMap_SelectedObject()"), 3);
}

TEST_F(ClickMap, AClickOnTheMapSwitchesAndTheMapShowsTheNewState)
{
    frmClickMap& w = ClickMapWindow();
    w.Show();
    w.resize(900, 700);
    QApplication::processEvents();
    w.objMap->ZoomToExtent(192000, 427000, 200000, 432000);
    w.objMap->Redraw();
    const QPoint at = w.objMap->toPixel(196000, 430400);
    auto shown = [&] {
        QApplication::processEvents();
        const QImage picture = w.objMap->grab().toImage();
        const QRgb c = picture.pixel(at);
        return qRed(c) | (qGreen(c) << 8) | (qBlue(c) << 16);
    };
    EXPECT_EQ(shown(), glngColours[9]);
    prompts.acceptDefaults();
    answerPolygonWindow({true, false});
    QTest::mouseClick(w.objMap, Qt::LeftButton, {}, at);
    prompts.acceptDefaults(false);
    EXPECT_EQ(gudtProjects(project("WL_NG_01")).State, kStateActive);
    EXPECT_EQ(shown(), glngColours[11]) << "the polygon in its new colour, without the highlight";
    EXPECT_EQ(w.objMap->Map()->Selections()->Count(), 0);
}

// Bestand › Kaart openen (administrator mode) loads the document anew: the
// measures show their states at once, as after the window's load (colours,
// the legend's entries by state, hidden polygons left out, a click on one
// answered), and the overview its frame, without waiting for a switch in the
// main window or a change of the view.
TEST_F(ClickMap, KaartOpenenShowsTheStatesAndTheOverviewFrameAtOnce)
{
    RegSetString(HKEY_CURRENT_USER, "Toolbar", "MapAdmin", "True");
    frmClickMap& w = ClickMapWindow();
    w.Show();
    w.resize(900, 700);
    QApplication::processEvents();
    const QStringList entries = legendEntries(w);
    ASSERT_TRUE(entries.contains("Inactief")) << entries.join(", ").toStdString();
    const auto hiddenColour = [&] {
        gblnShowState(media::psInactive) = false;
        w.SetInvisible();
        const int32_t c = colourAt(w, 196000, 430400);
        gblnShowState(media::psInactive) = true;
        w.SetInvisible();
        return c;
    };
    const int32_t hidden = hiddenColour();
    ASSERT_NE(hidden, glngColours[9]);
    w.objMap->ZoomToExtent(85000, 408000, 240000, 514000);

    forms::DialogRecorder dialogs;
    dialogs.answerFile(dir.path() + "/map/Vivorived.map");
    QTest::mouseClick(w.cmdOpenMap, Qt::LeftButton);
    ASSERT_EQ(dialogs.records().size(), 1u);
    QApplication::processEvents();
    EXPECT_EQ(w.mstrMapFile, dir.path() + "/map/Vivorived.map");
    // The frame first: a zoom would draw it anew.
    EXPECT_TRUE(w.picZoomextent->isVisibleTo(&w)) << "the overview's frame";
    EXPECT_TRUE(w.picZoomBox->isVisibleTo(&w));
    EXPECT_TRUE(w.objOverviewMap->geometry().contains(w.picZoomextent->geometry()));
    EXPECT_EQ(legendEntries(w).join(", ").toStdString(), entries.join(", ").toStdString());
    EXPECT_EQ(colourAt(w, 196000, 430400), glngColours[9]) << "inactive";
    EXPECT_EQ(colourAt(w, 204200, 430800), glngColours[11]) << "active in an on/off group";
    EXPECT_EQ(hiddenColour(), hidden) << "a hidden polygon is not drawn";

    w.resize(900, 700);
    QApplication::processEvents();
    w.objMap->ZoomToExtent(192000, 427000, 200000, 432000);
    w.objMap->Redraw();
    prompts.acceptDefaults(); // the notices of the group rules
    answerPolygonWindow({true, false});
    QTest::mouseClick(w.objMap, Qt::LeftButton, {}, w.objMap->toPixel(196000, 430400));
    prompts.acceptDefaults(false);
    EXPECT_EQ(gudtProjects(project("WL_NG_01")).State, kStateActive) << "a click on a measure's area switches it";
}

TEST_F(ClickMap, CountMismatchIsReportedAndTheCodesGoOn)
{
    frmClickMap& w = ClickMapWindow();
    w.Show();
    w.mstrPolygonIndices(5) = "00001";
    prompts.answer(forms::vbOK);
    answerPolygonWindow({}, true);
    w.ChangeProjectStateFromPolygon(5);
    EXPECT_TRUE(prompts.records().at(0).text.startsWith("Aantal codes en aantal indices klopt niet!\r\n(WL_NG_01#WL_NG_02 <> 00001)"));
}

// Bewerken › Verwijder kaartlaag on the project layer: the map control
// colours only a layer the map holds, so the thematic call answers 0 and the
// window neither refreshes nor redraws; switching a measure does not bring
// the layer back.
TEST_F(ClickMap, ARemovedProjectLayerStaysRemovedWhenAMeasureIsSwitched)
{
    frmClickMap& w = ClickMapWindow();
    w.Show();
    const auto layers = w.objMap->Layers();
    const int32_t count = layers->Count();
    ASSERT_EQ(layers->Item(w.mlngProjectLayer)->Name(), "Maatregelen");
    prompts.answerInput("Maatregelen");
    w.mnuFile_Click(9);
    ASSERT_EQ(layers->Count(), count - 1);
    auto names = [&] {
        QStringList n;
        for (int32_t i = 1; i <= layers->Count(); ++i) n << layers->Item(i)->Name();
        return n.join(", ").toStdString();
    };
    const std::string left = names();
    ASSERT_EQ(left.find("Maatregelen"), std::string::npos);

    int draws = 0;
    w.objMap->Map()->MapDrawBegin.connect([&](int32_t, bool&, bool&) { ++draws; });
    prompts.acceptDefaults(); // the notices of the group rules
    ChangeProjectState(project("WL_NG_01"));
    ASSERT_EQ(gudtProjects(project("WL_NG_01")).State, kStateActive);
    EXPECT_EQ(names(), left) << "the removed layer is not added again";
    EXPECT_EQ(draws, 0) << "a thematic call that answers 0 redraws nothing";
    QString file = w.mstrProjectLayerFile;
    EXPECT_EQ(w.objMap->SetThematicValues(file, {"5"}, {2}, w.mvarClassValues, w.mvarClassLabels, w.mvarClassColours), 0);
    EXPECT_EQ(names(), left);
}

TEST_F(ClickMap, AnEmptyPolygonTableGivesNoPolygons)
{
    auto empty = dao::Database::OpenDatabase(dir.path() + "/leeg.mdb", dao::OpenOptions{false, false, true});
    empty->Execute("CREATE TABLE \"Polygons\"(\"ID\" INTEGER, \"Name\" TEXT)");
    gdbReference = empty;
    frmClickMap w;
    w.Show();
    EXPECT_EQ(prompts.count(), 0u) << "no error about the empty table";
    EXPECT_EQ(w.mvarPolygonIDs.UBound(), 0);
    EXPECT_TRUE(w.mstrProjectLayerFile.endsWith("Projects.mpl"));
    w.Unload();
}

TEST_F(ClickMap, AMapWithoutProjectLayerEndsTheProgram)
{
    // The map document without its project layer file: that layer is not
    // added (the user is told which file is missing), so the window finds
    // no project layer.
    QFile::remove(dir.path() + "/map/Projects.mpl");
    prompts.answer(forms::vbOK).answer(forms::vbOK);
    frmClickMap w;
    EXPECT_THROW(w.Show(), forms::ProgramEnded);
    ASSERT_EQ(prompts.records().size(), 2u);
    EXPECT_TRUE(prompts.records().at(0).text.startsWith("Deze kaartlagen kunnen niet worden getoond"));
    EXPECT_TRUE(prompts.records().at(0).text.contains("Maatregelen: " + dir.path() + "/map/Projects.mpl (bestand niet gevonden)"))
        << prompts.records().at(0).text.toStdString();
    EXPECT_EQ(prompts.records().at(1).text, "Thematische kaart: kan de naam van de projecten laag niet bepalen.");
}

TEST_F(ClickMap, AdministratorModeShowsTheEditingTools)
{
    const std::pair<const char*, bool> cases[] = {{"False", false}, {"True", true}, {"1", true}, {"ja", false}};
    for (const auto& [text, admin] : cases) {
        RegSetString(HKEY_CURRENT_USER, "Toolbar", "MapAdmin", text);
        frmClickMap w;
        w.Show();
        EXPECT_EQ(w.AdminMode(), admin) << text;
        EXPECT_EQ(w.cmdOpenMap->isVisibleTo(&w), admin) << text;
        EXPECT_EQ(w.mnuFile(1)->isVisible(), admin) << text;
        EXPECT_EQ(w.mnuFile(3)->isVisible(), admin) << text;
        EXPECT_TRUE(w.mnuFile(4)->isVisible()) << "save as stays";
        EXPECT_EQ(w.mnuEdit(1)->isVisible(), admin);
        EXPECT_TRUE(w.mnuEdit(6)->isVisible());
        EXPECT_FALSE(w.mnuEdit(5)->isEnabled());
        if (!admin) {
            EXPECT_EQ(forms::Left(w.cmdMove), 30) << text;
        }
        w.Unload();
        // An unreadable value is written back as the mode it gave.
        EXPECT_EQ(RegGetString(HKEY_CURRENT_USER, "Toolbar", "MapAdmin", ""), admin ? "True" : "False");
    }
}

// Bewerken › Annotatie instellingen: ticking the title and typing its text
// shows it on the map at OK; "Vet" changes the legend's own caption.
TEST_F(ClickMap, TheAnnotationSettingsShowTheTitleAndTheLegendsCaption)
{
    frmClickMap& w = ClickMapWindow();
    w.Show();
    w.resize(900, 700);
    QApplication::processEvents();
    w.objMap->Redraw();
    const auto changedPixels = [](const QImage& a, const QImage& b, const QRect& part) {
        int n = 0;
        for (int y = part.top(); y <= part.bottom(); ++y)
            for (int x = part.left(); x <= part.right(); ++x) n += a.pixel(x, y) != b.pixel(x, y);
        return n;
    };
    const QImage before = w.objMap->image().copy();
    modal_test::whileModal<ovnmdlg::frmLegend>([&] { w.mnuEdit_Click(2); }, [](ovnmdlg::frmLegend& d) {
        d.Legends1->lstItems->item(1)->setCheckState(Qt::Checked);
        d.Legends1->txtCaption->setText(QStringLiteral("Rijntakken"));
        d.Legends1->txtCaption_LostFocus();
        d.cmdOK_Click();
    });
    EXPECT_EQ(w.objMap->Legends()->Item(2)->Caption(), QStringLiteral("Rijntakken"));
    const QImage titled = w.objMap->image().copy();
    EXPECT_GT(changedPixels(before, titled, QRect(before.width() / 2 - 120, 0, 240, 40)), 100) << "the title at the top";

    modal_test::whileModal<ovnmdlg::frmLegend>([&] { w.mnuEdit_Click(2); }, [](ovnmdlg::frmLegend& d) {
        d.Legends1->lstItems->setCurrentRow(0);
        d.Legends1->chkFont(0)->setChecked(false);
        d.cmdOK_Click();
    });
    EXPECT_FALSE(w.objMap->Legends()->Item(1)->Font()->Bold());
    EXPECT_GT(changedPixels(titled, w.objMap->image(), QRect(0, 0, 200, 30)), 10) << "the legend's caption, no longer bold";
}

TEST_F(ClickMap, OverviewFileIsTheOverviewBesideTheMapOrTheMapItself)
{
    const QString map = dir.path() + "/Rivers.map";
    QFile(map).open(QIODevice::WriteOnly);
    EXPECT_EQ(frmClickMap::overviewFileOf(map), map);
    QFile(dir.path() + "/Rivers.overview").open(QIODevice::WriteOnly);
    EXPECT_EQ(frmClickMap::overviewFileOf(map), dir.path() + "/Rivers.overview");
    EXPECT_EQ(frmClickMap::overviewFileOf(dir.path() + "/Rivers.MAP"), dir.path() + "/Rivers.overview")
        << "the extension in any letter case";
    EXPECT_EQ(frmClickMap::overviewFileOf(dir.path() + "/Rivers"), dir.path() + "/Rivers");
}

// The history of views starts with the view the window shows once it is
// opened and sized: "Zoom vorige" after a pan returns to it, and at the
// start of the history changes nothing. Before, it held the views of the
// opening at the map control's size before the window was laid out, and
// "Zoom vorige" shrank the map to a speck. The same with the view kept from
// the last time and on a first opening.
TEST_F(ClickMap, ZoomVorigeAfterAPanReturnsToTheOpeningView)
{
    for (const bool kept : {false, true}) {
        SCOPED_TRACE(kept ? "a kept view" : "a first opening");
        mnuOptions42(kept);
        if (kept) {
            const char* names[] = {"Map_Xmin", "Map_Xmax", "Map_Ymin", "Map_Ymax"};
            const int32_t values[] = {150000, 210000, 420000, 460000};
            for (int k = 0; k < 4; ++k) RegSetDWord(HKEY_CURRENT_USER, RegSubKey("Windows"), names[k], values[k]);
        }
        frmClickMap& w = ClickMapWindow();
        w.Show();
        w.resize(800, 600);
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        QApplication::processEvents();
        const auto extentOf = [&] {
            const auto e = w.objMap->Extent();
            return std::array<double, 4>{e->xMin(), e->yMin(), e->xMax(), e->yMax()};
        };
        const auto opening = extentOf();
        if (kept) {
            EXPECT_NEAR((opening[0] + opening[2]) / 2, 180000, 500) << "the kept view";
        }
        const auto expectView = [&](const std::array<double, 4>& expected, const char* what) {
            const auto shown = extentOf();
            for (int k = 0; k < 4; ++k) EXPECT_NEAR(shown[k], expected[k], 1.0) << what << ", side " << k;
        };

        // At the start of the history "Zoom vorige" changes nothing.
        w.mapCommand(mapcontrol::mcPreviousView);
        expectView(opening, "Zoom vorige at the start");

        // One drag with "Verschuif kaart", then "Zoom vorige" (Ctrl+V).
        w.mapCommand(mapcontrol::mcPan);
        const QPoint from(400, 300), to(300, 250);
        QTest::mousePress(w.objMap, Qt::LeftButton, {}, from);
        QTest::mouseMove(w.objMap, to);
        QTest::mouseRelease(w.objMap, Qt::LeftButton, {}, to);
        const auto panned = extentOf();
        EXPECT_GT(std::abs(panned[0] - opening[0]), 1000) << "the drag moved the view";
        QTest::keyClick(&w, Qt::Key_V, Qt::ControlModifier);
        expectView(opening, "Zoom vorige after the pan");
        w.mapCommand(mapcontrol::mcPreviousView);
        expectView(opening, "Zoom vorige again");
        w.mapCommand(mapcontrol::mcNextView);
        expectView(panned, "Zoom volgende");
        w.Unload();
    }
    mnuOptions42(false);
}

TEST_F(ClickMap, MinimumSizeAndWhatClosingKeeps)
{
    forms::Screen().setTwipsPerPixel(15, 15);
    mnuOptions42(false);
    frmClickMap& w = ClickMapWindow();
    w.Show();
    forms::setWidth(&w, 8000);
    QApplication::processEvents();
    EXPECT_EQ(forms::Width(&w), 8565);

    // Without the option only "MapAdmin" is written.
    w.Unload();
    EXPECT_EQ(RegGetDWord(HKEY_CURRENT_USER, RegSubKey("Windows"), "Map_Xmin", -1), -1);
    EXPECT_EQ(RegGetString(HKEY_CURRENT_USER, "Toolbar", "MapAdmin", ""), "False");
    EXPECT_FALSE(gblnClickMapOpen);

    // With it the extent shown is kept, and the next opening starts there.
    mnuOptions42(true);
    frmClickMap& again = ClickMapWindow();
    again.Show();
    again.objMap->ZoomToExtent(190000, 428000, 200000, 434000);
    const auto shown = again.objMap->Extent();
    again.Unload();
    EXPECT_EQ(RegGetDWord(HKEY_CURRENT_USER, RegSubKey("Windows"), "Map_Xmin", -1), vb::CLng(shown->xMin()));
    EXPECT_EQ(RegGetDWord(HKEY_CURRENT_USER, RegSubKey("Windows"), "Map_Ymax", -1), vb::CLng(shown->yMax()));
    frmClickMap& third = ClickMapWindow();
    third.Show();
    EXPECT_NEAR(third.objMap->Extent()->xMin(), shown->xMin(), 1000);
    third.Unload();
    mnuOptions42(false);
    forms::Screen().setTwipsPerPixel(0, 0);
}

TEST_F(ClickMap, DisplayOptionsHideAStateAndTheSettingsDialogsOpenOnTheMaps)
{
    frmClickMap& w = ClickMapWindow();
    w.Show();
    ChangeProjectState(project("PK_NG_01"));
    ASSERT_EQ(w.mvarPolygonValues(3), media::psActive);
    QTimer::singleShot(0, [] {
        frmOptions* options = nullptr;
        for (QWidget* t : QApplication::topLevelWidgets())
            if (auto* o = dynamic_cast<frmOptions*>(t); o && o->isVisible()) options = o;
        ASSERT_TRUE(options);
        options->chkStatus(media::psActive)->setChecked(false);
        options->cmdOK->click();
    });
    w.mnuEdit_Click(6);
    EXPECT_FALSE(gblnShowState(media::psActive));
    EXPECT_EQ(w.mvarPolygonValues(3), media::kNotDrawn);
    EXPECT_EQ(w.mvarPolygonValues(2), media::psActiveGroup);

    // The settings dialogs, on the map and on the overview map, in Dutch.
    modal_test::whileModal<ovnmdlg::frmMapSettings>([&] { w.mnuEdit_Click(1); },
                                                    [&](ovnmdlg::frmMapSettings& d) {
                                                        EXPECT_EQ(d.Caption(), QStringLiteral("Kaartinstellingen"));
                                                        EXPECT_EQ(ovnmdlg::LibraryHelpFile(), QStringLiteral("Vlietkompas.hlp"))
                                                            << "the dialogs' help is the program's";
                                                        EXPECT_EQ(d.HelpContext(), 9340);
                                                        EXPECT_EQ(d.EditedObject(), std::static_pointer_cast<com::Object>(w.objMap->Map()));
                                                        d.cmdCancel_Click();
                                                    });
    modal_test::whileModal<ovnmdlg::frmLegend>([&] { w.mnuEdit_Click(2); },
                                               [](ovnmdlg::frmLegend& d) { d.cmdCancel_Click(); });
    modal_test::whileModal<ovnmdlg::frmMapSettings>([&] { w.mnuEdit_Click(4); },
                                                    [&](ovnmdlg::frmMapSettings& d) {
                                                        EXPECT_EQ(d.EditedObject(),
                                                                  std::static_pointer_cast<com::Object>(w.objOverviewMap->Map()));
                                                        d.cmdOK_Click();
                                                    });

    // The bitmap export proposes the user's documents folder (the home
    // folder without one), not the program's folder, then the folder last
    // chosen.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    forms::DialogRecorder dialogs;
    dialogs.answerFile(dir.path() + "/kaart.bmp").cancel();
    w.mnuFile_Click(5);
    EXPECT_TRUE(QFile::exists(dir.path() + "/kaart.bmp"));
    w.mnuFile_Click(5);
    ASSERT_EQ(dialogs.records().size(), 2u);
    const QString proposed = QFileInfo(documents).isDir() ? documents : QDir::homePath();
    EXPECT_EQ(dialogs.records()[0].file.initDir.toStdString(), proposed.toStdString());
    EXPECT_NE(dialogs.records()[0].file.initDir.toStdString(), forms::App().Path().toStdString());
    EXPECT_EQ(dialogs.records()[1].file.initDir.toStdString(), dir.path().toStdString());

    // "Kaart openen" proposes the documents folder too, not the program's,
    // and then the folder a map was last opened from or saved to.
    forms::DialogRecorder maps;
    maps.cancel().answerFile(dir.path() + "/kopie.map").cancel();
    w.mnuFile_Click(1);
    w.mnuFile_Click(4);
    EXPECT_TRUE(QFile::exists(dir.path() + "/kopie.map"));
    w.mnuFile_Click(1);
    ASSERT_EQ(maps.records().size(), 3u);
    EXPECT_EQ(maps.records()[0].file.initDir.toStdString(), proposed.toStdString());
    EXPECT_EQ(maps.records()[1].file.initDir.toStdString(), proposed.toStdString());
    EXPECT_EQ(maps.records()[2].file.initDir.toStdString(), dir.path().toStdString());
}

// "Opslaan als Bitmap" (Ctrl+B) writes a bitmap named with its ending
// whatever dots the name holds: "map version 1.5" was written without one.
TEST_F(ClickMap, TheBitmapOfANameWithADotIsNamedAsABitmap)
{
    frmClickMap& w = ClickMapWindow();
    w.Show();
    QApplication::processEvents();
    forms::DialogRecorder dialogs;
    for (const char* typed : {"a", "a.5", "map version 1.5", "plan.v2", "kaart.bmp", "kaart2.BMP"}) {
        SCOPED_TRACE(typed);
        const QString name = QString::fromUtf8(typed);
        const bool offered = name.endsWith(".bmp", Qt::CaseInsensitive);
        const QString written = dir.path() + "/" + name + (offered ? QString() : QStringLiteral(".bmp"));
        dialogs.answerFile(dir.path() + "/" + name);
        w.ExportBitmap();
        QFile f(written);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << written.toStdString();
        EXPECT_EQ(f.read(2), QByteArray("BM"));
        if (!offered) {
            EXPECT_FALSE(QFile::exists(dir.path() + "/" + name));
        }
    }
}

} // namespace
