// The picture windows: the aerial photo's bounds, scale, tiles, arrow and
// overlay files; the photo window's fitting, navigation and texts; the
// landscape window's pictures and legend; and all three opened from the
// main window's launchers on the demo data with real pictures.
#include "main/media/tests/MediaFixture.h"
#include "cmake/testmain/ScreenOfItsOwn.h"

#include "main/media/AerialPhoto.h"
#include "main/media/MediaLaunchers.h"
#include "main/media/frmArialPhoto.h"
#include "main/media/frmDisplay.h"
#include "main/media/frmLandscapes.h"
#include "main/spreadsheet/SheetLink.h"

#include "forms/Placement.h"
#include "forms/Screen.h"
#include "forms/StatusBar.h"

#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

using namespace media;

TEST(AerialPhotoArithmetic, BoundsMoveOutwardToOddKilometres)
{
    frmArialPhoto w;
    w.setMinX(100);
    w.setMaxX(104);
    w.setMinY(401);
    w.setMaxY(404);
    EXPECT_EQ(w.Cols(), 4);
    EXPECT_EQ(w.Rows(), 3);
    EXPECT_EQ(w.lblXmin->text(), "98");
    EXPECT_EQ(w.lblXmax->text(), "106");
    EXPECT_EQ(w.lblYmin->text(), "400");
    EXPECT_EQ(w.lblYmax->text(), "406");
    EXPECT_EQ(lowerOddBound(100.5f), 99) << "half to even first";
    EXPECT_EQ(upperOddBound(103.5f), 105);
    // Conversions: pixel (0, 0) is (MinX - 1, MaxY + 1); one kilometre is
    // half a tile.
    EXPECT_FLOAT_EQ(w.PixelToWorldX(0), 98);
    EXPECT_FLOAT_EQ(w.PixelToWorldY(0), 406);
    EXPECT_FLOAT_EQ(w.WorldToPixelX(99), 100);
    EXPECT_FLOAT_EQ(w.WorldToPixelY(405), 100);
}

TEST(AerialPhotoArithmetic, ScaleByTheScreenAndTilePlaces)
{
    const std::tuple<int, int, int> cases[] = {{4, 3, 200}, {6, 3, 100}, {12, 3, 50}, {4, 4, 100}, {4, 8, 50}};
    for (const auto& [cols, rows, size] : cases)
        EXPECT_EQ(chooseTileScale(int16_t(cols), int16_t(rows), 1024, 768).size, size) << cols << "x" << rows;
    EXPECT_EQ(chooseTileScale(4, 3, 1024, 768).folder, "../Photo/Air_200");

    const std::vector<TilePlace> places = tilePlaces(99, 401, 4, 3, 200);
    ASSERT_EQ(places.size(), size_t(6 * 5 + 4 * 3));
    // Pass 1: one tile-column left, half a row up; 4-km tiles named by their
    // centres (even x, odd y).
    EXPECT_EQ(places[0].file, "4_098_399.jpg");
    EXPECT_EQ(places[0].x, -200);
    EXPECT_EQ(places[0].y, 500);
    EXPECT_TRUE(places[0].doubleTile);
    EXPECT_EQ(places[1].file, "4_098_401.jpg");
    EXPECT_EQ(places[1].y, 300);
    // Pass 2: 2-km tiles at odd centres, the first at the bottom left.
    const TilePlace& first = places[30];
    EXPECT_EQ(first.file, "099_401.jpg");
    EXPECT_EQ(first.x, 0);
    EXPECT_EQ(first.y, 400);
    EXPECT_FALSE(first.doubleTile);
    EXPECT_EQ(places.back().file, "105_405.jpg");
    EXPECT_EQ(places.back().y, 0);
}

TEST(AerialPhotoArithmetic, ArrowAtAngleZeroPointsUpWithItsLabelBelowTheShaft)
{
    const Arrow a = arrowOf(0, QPointF(100, 100), 40);
    EXPECT_EQ(a.corners[0], QPoint(100, 100)) << "the tip on the photo position";
    // The head 13.5 wide 15 below the tip, the shaft 4.5 wide down to 37.5.
    EXPECT_EQ(a.corners[1], QPoint(107, 115)); // 106.75 rounds half-way cases to even only
    EXPECT_EQ(a.corners[6], QPoint(93, 115));
    EXPECT_EQ(a.corners[3], QPoint(102, 138)); // 102.25, 137.5 -> 138 (half to even)
    EXPECT_EQ(a.corners[4], QPoint(98, 138));
    EXPECT_DOUBLE_EQ(a.label.x(), 100 - 2.25 - 40) << "the label ends 2.25 left of the tip";
    EXPECT_DOUBLE_EQ(a.label.y(), 137.5);
    // Looking east: the arrow lies to the left of its tip.
    const Arrow east = arrowOf(90, QPointF(100, 100), 40);
    EXPECT_EQ(east.corners[3].x(), 62);
}

TEST(AerialPhotoArithmetic, ContourAndPointFiles)
{
    ContourFile c = readContourFile({"Dijk", "3, 2", "1000, 2000", "3000, 4000", "5000, 6000", "Tweede", "2 2",
                                     "1000 1000", "0, 0", "Derde", "2, 2", "7000, 7000", "8000, 8000"});
    ASSERT_EQ(c.lines.size(), 3u);
    EXPECT_FALSE(c.invalid);
    EXPECT_EQ(c.lines[0].size(), 3u);
    EXPECT_FLOAT_EQ(float(c.lines[0][1].x()), 3.0f);
    EXPECT_EQ(c.lines[1].size(), 1u) << "x = 0 ends the block";
    EXPECT_EQ(c.lines[2].size(), 2u);
    EXPECT_TRUE(readContourFile({"Kapot", "1, 2", "0, 0"}).invalid);
    EXPECT_TRUE(readContourFile({"Kapot", "5, 3"}).invalid);
    EXPECT_TRUE(readContourFile({"Alleen een naam"}).lines.empty());
    EXPECT_FALSE(readContourFile({}).invalid) << "an empty file has no block to cut";

    const auto records = readBnaFile({"\"Waal\",\"km 870\",1", "198000,432000", "\"Vlak\",\"B\",-4", "0,0", "2000,0",
                                      "-1,0", "0,0"});
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].name2, "km 870");
    ASSERT_TRUE(records[0].labelPoint);
    EXPECT_DOUBLE_EQ(records[0].labelPoint->x(), 198);
    // A list ended early: the label point is the mean of the points read.
    EXPECT_EQ(records[1].points.size(), 2u);
    ASSERT_TRUE(records[1].labelPoint);
    EXPECT_DOUBLE_EQ(records[1].labelPoint->x(), 1.0);
}

// A block that the file's end cuts short of the points its count names is
// invalid and left out, however the cut falls; one that its end marker ends
// early, or that blank lines follow, is whole.
TEST(AerialPhotoArithmetic, AContourBlockCutShortIsInvalid)
{
    const QStringList whole = {"WL_NG_01", "7, 2", "197314, 431579", "196949, 431203", "194822, 430086", "195100, 429554",
                               "197305, 430731", "197750, 431166", "197314, 431579"};
    struct Case {
        const char* what;
        QStringList lines;
        bool invalid;
        size_t blocks;
    };
    const Case cases[] = {
        {"whole", whole, false, 1},
        {"whole, blank lines after it", whole + QStringList{"", "  "}, false, 1},
        {"cut after a line end", whole.mid(0, 5) + QStringList{""}, true, 0},
        {"cut after a point", whole.mid(0, 6), true, 0},
        {"cut within a point", whole.mid(0, 4) + QStringList{"19482"}, true, 0},
        {"cut after the count", whole.mid(0, 2), true, 0},
        {"cut after the name", whole.mid(0, 1), true, 0},
        {"a whole block, then a cut one", whole + whole.mid(0, 4), true, 1},
        {"ended by its marker", whole.mid(0, 4) + QStringList{"0, 0"}, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ContourFile f = readContourFile(c.lines);
        EXPECT_EQ(f.invalid, c.invalid);
        EXPECT_EQ(f.lines.size(), c.blocks);
    }
}

TEST(PhotoFit, FillsTheFrameOneWayAndCentresTheOther)
{
    EXPECT_EQ(fitPhoto(800, 600, QRect(0, 0, 4000, 1500)), QRect(1000, 0, 2000, 1500));
    EXPECT_EQ(fitPhoto(600, 800, QRect(0, 0, 1500, 4000)), QRect(0, 1000, 1500, 2000));
    EXPECT_EQ(fitPhoto(800, 600, QRect(200, 480, 4000, 1500)).left(), 1200);
    EXPECT_THROW(fitPhoto(0, 600, QRect(0, 0, 100, 100)), vb::Error);
}

class PictureWindows : public MediaOnDemo {
protected:
    void TearDown() override
    {
        forms::Screen().setTwipsPerPixel(0, 0);
        MediaOnDemo::TearDown();
    }
    // The landscape window of a project as the program opens it: its main
    // window framed on the screen first.
    frmLandscapes& openLandscapes(const char* code)
    {
        main->Show();
        QApplication::processEvents();
        frmLandscapes& w = forms::defaultInstance<frmLandscapes>();
        w.Load();
        EXPECT_TRUE(w.LoadPictures(QString::fromLatin1(code)));
        w.Show();
        QApplication::processEvents();
        return w;
    }
    // Seven photos of one project in a folder of their own.
    void sevenPhotos()
    {
        QDir(dir.path()).mkpath("Photos7");
        gudtPhotos = vb::Array<PhotoRecord>(0, 6);
        for (int i = 0; i < 7; ++i) {
            QImage picture(80, 60, QImage::Format_RGB32);
            picture.fill(QColor(40 * i, 100, 200 - 20 * i));
            const QString file = dir.path() + QStringLiteral("/Photos7/p%1.jpg").arg(i);
            ASSERT_TRUE(picture.save(file));
            PhotoRecord& p = gudtPhotos(i);
            p.FileName = file;
            p.PixelsHor = 80;
            p.PixelsVert = 60;
            p.ProjCode = "WL_NG_01";
            p.Short = i == 2 ? QStringLiteral("Zelfde") : QStringLiteral("Kort %1").arg(i);
            p.Description = i == 2 ? QStringLiteral("Zelfde") : QStringLiteral("Beschrijving %1").arg(i);
        }
    }
};

TEST_F(PictureWindows, PhotoWindowNavigatesItsList)
{
    sevenPhotos();
    frmDisplay& w = forms::defaultInstance<frmDisplay>();
    w.Load();
    EXPECT_EQ(w.LoadProject("WL_NG_01"), 7);
    w.Show();
    EXPECT_EQ(w.Caption(), "Foto's van WL_NG_01");
    EXPECT_EQ(w.lblProject->text(), "Project: Nevengeul Millingen");
    EXPECT_FALSE(w.cmdFirst->isEnabled());
    EXPECT_TRUE(w.cmdNext->isEnabled());
    w.cmdNext_Click();
    w.cmdNext_Click();
    EXPECT_EQ(w.lblWhere->text(), "3 van 7");
    EXPECT_EQ(w.txtInfo->toPlainText(), "Zelfde") << "a short text equal to the description shows once";
    for (QPushButton* b : {w.cmdFirst, w.cmdPrevious, w.cmdNext, w.cmdLast}) EXPECT_TRUE(b->isEnabled());
    w.cmdLast_Click();
    EXPECT_EQ(w.txtInfo->toPlainText(), "Kort 6: Beschrijving 6");
    EXPECT_FALSE(w.cmdNext->isEnabled());
    EXPECT_FALSE(w.imgPhoto->pixmap().isNull());
    keepPicture(w, "frmDisplay");

    // A project without photos: 0, the texts set, nothing shown.
    EXPECT_EQ(w.LoadProject("WL_KV_01"), 0);
    EXPECT_EQ(w.Caption(), "Foto's van WL_KV_01");

    // A missing photo file is reported and nothing breaks.
    gudtPhotos(0).FileName = dir.path() + "/Photos7/weg.jpg";
    prompts.acceptDefaults();
    EXPECT_EQ(w.LoadProject("WL_NG_01"), 7);
    ASSERT_GE(prompts.count(), 1u);
    EXPECT_TRUE(prompts.last().text.startsWith("Er is een fout opgetreden bij het verwerken van de projectinformatie. Fout 53"));
    gudtPhotos(0).FileName = dir.path() + "/Weg/p0.jpg";
    EXPECT_EQ(w.LoadProject("WL_NG_01"), 7);
    EXPECT_EQ(prompts.last().text, QStringLiteral("Het pad naar de foto kon niet gevonden worden. Huidige map is '%1', pad is '%2'")
                                       .arg(forms::App().Path(), gudtPhotos(0).FileName))
        << "a missing folder; the current folder stays as it is";
    gudtPhotos(0).FileName = dir.path() + "/Photos7/p1.jpg";
    EXPECT_EQ(w.LoadProject("WL_NG_01"), 7);
    QApplication::processEvents();
    prompts.acceptDefaults(false);

    // The window's minimum height.
    forms::Screen().setTwipsPerPixel(15, 15);
    forms::setHeight(&w, 3000);
    QApplication::processEvents();
    EXPECT_NEAR(forms::Height(&w), 4000, 15);
    w.cmdClose->click();
    EXPECT_TRUE(w.IsLoaded()) << "closing only hides";
}

TEST_F(PictureWindows, LandscapeWindowSwitchesPicturesAndTheLegend)
{
    frmLandscapes& w = forms::defaultInstance<frmLandscapes>();
    w.Load();
    // The demo data: the map picture only for Lent, all three for Millingen.
    ASSERT_TRUE(w.LoadPictures("WL_DV_01"));
    w.Show();
    EXPECT_TRUE(w.picLandscape(1)->isVisibleTo(&w));
    EXPECT_FALSE(w.picLegend->isVisibleTo(&w));
    EXPECT_TRUE(w.cmdSwitch(1)->isEnabled());
    EXPECT_FALSE(w.cmdSwitch(0)->isEnabled());
    EXPECT_FALSE(w.cmdSwitch(2)->isEnabled());

    ASSERT_TRUE(w.LoadPictures("WL_NG_01"));
    EXPECT_TRUE(w.picLandscape(0)->isVisibleTo(&w));
    EXPECT_TRUE(w.picLegend->isVisibleTo(&w));
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(w.cmdSwitch(i)->isEnabled()) << i;
    w.cmdSwitch(2)->click();
    EXPECT_TRUE(w.picLandscape(2)->isVisibleTo(&w));
    EXPECT_FALSE(w.cmdSwitch(2)->isEnabled());
    EXPECT_TRUE(w.cmdSwitch(0)->isEnabled());
    EXPECT_FALSE(w.picLegend->isVisibleTo(&w));
    w.cmdSwitch(0)->click();
    EXPECT_TRUE(w.picLegend->isVisibleTo(&w));
    keepPicture(w, "frmLandscapes");

    EXPECT_FALSE(w.LoadPictures("WL_KV_01")) << "no picture at all";
}

// The window on a screen of 800 x 600, smaller than its design, takes what
// the screen holds, also at its smallest: its frame on the screen, the
// legend, the disclaimer and every button in the window, each picture made
// smaller (its shape kept) to leave the legend its room. As large as the
// design, each picture has its own size.
TEST_F(PictureWindows, LandscapeWindowFitsASmallScreen)
{
    if (!testsupport::onScreenOfItsOwn()) return testsupport::runOnScreen(QSize(800, 600));
    const QRect area = forms::availableArea();
    ASSERT_EQ(area.size(), QSize(800, 600));
    frmLandscapes& w = openLandscapes("WL_NG_01");
    const auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        const QRect frame = w.frameGeometry();
        EXPECT_TRUE(area.contains(frame)) << frame.width() << "x" << frame.height() << "+" << frame.x() << "+" << frame.y();
        QList<QWidget*> inside = {w.cmdClose, w.lblLegend, w.picLegend, w.lblDisclaimer};
        for (int i = 0; i < 3; ++i) inside << w.cmdSwitch(i) << w.picLandscape(i);
        for (const QWidget* c : inside)
            EXPECT_TRUE(w.rect().contains(c->geometry())) << c->objectName().toStdString();
        for (int i = 0; i < 3; ++i) {
            const QLabel* pic = w.picLandscape(i);
            const QSize own = pic->pixmap().size();
            EXPECT_LT(pic->geometry().right(), w.picLegend->x()) << i;
            EXPECT_LE(pic->geometry().bottom(), w.cmdSwitch(0)->y()) << i;
            EXPECT_NEAR(double(pic->width()) / pic->height(), double(own.width()) / own.height(), 0.02) << i;
        }
    };
    check("as opened");
    w.resize(100, 100);
    QApplication::processEvents();
    check("at its smallest");
    keepPicture(w, "frmLandscapes-800x600");
    w.cmdSwitch(2)->click();
    check("the visualisation");

    w.cmdClose->click();
}

// On a screen larger than its design the window keeps its designed
// minimum size, and each picture its own size.
TEST_F(PictureWindows, LandscapeWindowKeepsItsDesignOnALargeScreen)
{
    if (!testsupport::onScreenOfItsOwn()) return testsupport::runOnScreen(QSize(1600, 1000));
    ASSERT_EQ(forms::availableArea().size(), QSize(1600, 1000));
    frmLandscapes& w = openLandscapes("WL_NG_01");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(w.picLandscape(i)->size(), w.picLandscape(i)->pixmap().size()) << i;
    forms::Screen().setTwipsPerPixel(15, 15);
    forms::setWidth(&w, 12000);
    QApplication::processEvents();
    EXPECT_NEAR(forms::Width(&w), 14200, 15);
    forms::setHeight(&w, 6000);
    QApplication::processEvents();
    EXPECT_NEAR(forms::Height(&w), 8500, 15);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(w.picLandscape(i)->size(), w.picLandscape(i)->pixmap().size()) << i;
    w.cmdClose->click();
}

TEST_F(PictureWindows, TheMainWindowOpensTheThreePictureWindowsWithRealPictures)
{
    frmArialPhoto& aerial = forms::defaultInstance<frmArialPhoto>();
    aerial.setScreenSizeForTest(QSize(1280, 1024));
    prompts.acceptDefaults();
    main->ShowAerialPhoto("WL_NG_01");
    prompts.acceptDefaults(false);
    ASSERT_TRUE(aerial.isVisible()) << (prompts.count() ? prompts.last().text.toStdString() : "");
    EXPECT_EQ(aerial.Caption(), "Luchtfoto van WL_NG_01");
    EXPECT_EQ(aerial.TileSize(), 200);
    EXPECT_EQ(aerial.Cols(), 4);
    // Tiles were composed and the overlays drawn: many colours, yellow arrows.
    const QImage& s = aerial.surface();
    int yellow = 0, dark = 0;
    for (int y = 0; y < s.height(); y += 2)
        for (int x = 0; x < s.width(); x += 2) {
            const QRgb c = s.pixel(x, y) & 0xFFFFFF;
            yellow += c == 0xFFFF00;
            dark += c == 0;
        }
    EXPECT_GT(yellow, 20) << "the viewpoint arrows";
    EXPECT_LT(dark, s.width() * s.height() / 40) << "the tiles cover the picture";
    EXPECT_TRUE(aerial.stbStatus->Panels(1).Text().contains("Nevengeul Millingen"));
    keepPicture(aerial, "frmArialPhoto");

    main->ShowLandscapes("WL_NG_01");
    EXPECT_TRUE(forms::defaultInstance<frmLandscapes>().isVisible());

    measures::SheetLink link;
    ASSERT_EQ(link.LoadProjectPhotos("WL_NG_01"), 2);
    link.ShowPhotos();
    frmDisplay& photos = forms::defaultInstance<frmDisplay>();
    EXPECT_TRUE(photos.isVisible());
    EXPECT_EQ(photos.lblWhere->text(), "1 van 2");
    EXPECT_FALSE(photos.imgPhoto->pixmap().isNull());
}

TEST_F(PictureWindows, AerialPhotoKeepsBoundsAndTilesTogetherAndReportsBadFiles)
{
    frmArialPhoto& w = forms::defaultInstance<frmArialPhoto>();
    w.Load();
    w.setScreenSizeForTest(QSize(1024, 768));
    w.setMinX(193);
    w.setMaxX(199);
    w.setMinY(401);
    w.setMaxY(470); // 35 rows
    ASSERT_TRUE(w.LoadPictures());
    EXPECT_EQ(w.Rows(), 25);
    EXPECT_FLOAT_EQ(w.MaxY(), 449) << "the upper bound moves with the rows drawn";
    EXPECT_EQ(w.lblYmax->text(), "450");
    EXPECT_EQ(w.TileSize(), 50);

    const QString bad = dir.path() + "/kapot.gen";
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Kapot\r\n1, 2\r\n0, 0\r\n");
    f.close();
    prompts.answer(forms::vbOK).answer(forms::vbOK);
    w.DrawContour(bad, 0xFF);
    EXPECT_EQ(prompts.last().text, QStringLiteral("Fout in bestand '%1'. Data is ongeldig.").arg(bad));
    w.DrawContour(dir.path() + "/weg.gen", 0xFF);
    EXPECT_EQ(prompts.last().text, QStringLiteral("Fout 53 bij tekenen contour uit bestand '%1'").arg(dir.path() + "/weg.gen"));

    w.setMinX(0);
    EXPECT_FALSE(w.LoadPictures()) << "a bound of 0";
}

} // namespace
