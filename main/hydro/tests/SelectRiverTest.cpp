// The river selection window, headless: hit testing, keys, the printed
// discharges and the selection kept between showings.
#include "HydroFixture.h"

#include "main/hydro/frmSelectRiver.h"
#include "main/shell/Settings.h"

#include "vb/Conversion.h"

#include <QTimer>

TEST(SelectRiverHitTest, RegionsAndDeadZones)
{
    struct Case {
        int32_t x, y;
        int16_t river;
    } cases[] = {
        {8000, 5000, 0},    // Boven-Rijn
        {7100, 4000, 1},    // Pannerdensch Kanaal
        {6000, 4400, 2},    // Waal
        {7200, 2000, 3},    // IJssel
        {5500, 3600, 4},    // Neder-Rijn
        {2000, 3600, 5},    // Lek
        {2000, 4300, 6},    // Ben Merwede lies in 7's rectangle too: 6 is tested first
        {1000, 4900, 7},    // Oude Maas
        {4500, 5500, 8},    // Maas
        {7400, 400, 9},     // IJssel-delta
        {4070, 4700, 13},   // Steurgat
        {3900, 4700, 14},
        {7395, 4500, -1},   // on the left edge of the Boven-Rijn rectangle
        {7396, 4426, 0},    // just inside
        {8805, 5000, -1},   // right edge
        {1000, 3700, -1},   // dead zone over the Lek
        {2000, 4700, -1},   // dead zone over the label Oude Maas
        {4020, 4600, -1},   // dead zone between the two Steurgat lines
        {4200, 4600, -1},
        {1000, 2000, -1},   // the box of reference discharges
        {500, 500, -1},     // empty part of the picture
    };
    for (const Case& c : cases) EXPECT_EQ(frmSelectRiver::RiverAt(c.x, c.y), c.river) << c.x << "," << c.y;
}

TEST(SelectRiverHitTest, EveryDischargeLabelHasItsPlace)
{
    const auto& labels = frmSelectRiver::DischargeLabels();
    ASSERT_EQ(labels.size(), 5u);
    const int16_t order[] = {3, 0, 4, 2, 8};
    const QPoint at[] = {{7400, 2350}, {7380, 5400}, {5040, 3700}, {5550, 4500}, {5900, 5400}};
    for (std::size_t i = 0; i < labels.size(); ++i) {
        EXPECT_EQ(labels[i].river, order[i]);
        EXPECT_EQ(QPoint(labels[i].x, labels[i].y), at[i]);
    }
}

TEST(SelectRiverHitTest, BackgroundPictureHasTheStatedSizeAndColours)
{
    const QImage image = frmSelectRiver::BackgroundPicture();
    EXPECT_EQ(image.size(), QSize(600, 400));
    EXPECT_EQ(image.pixelColor(5, 395), QColor(43, 191, 91));
    // The Waal line crosses the middle of its rectangle.
    EXPECT_EQ(image.pixelColor(6000 / 15, 4400 / 15), QColor(0, 128, 255));
}

class SelectRiverTest : public HydroFixture {};

TEST_F(SelectRiverTest, ShowsTheTaskDischargesAndReturnsThePick)
{
    load("ZRV");
    frmSelectRiver& w = SelectRiverWindow();
    EXPECT_EQ(w.SelectedRiver(), -1);
    // Move over the Waal and click while the window is shown modally.
    QTimer::singleShot(0, &w, [&w] {
        w.Form_MouseMove(0, 0, 6000, 4400);
        w.Form_MouseDown(forms::vbLeftButton, 0, 6000, 4400);
    });
    EXPECT_EQ(w.GetRiverID(), 2);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Selecteer riviertak"));

    const auto& printed = w.Printed();
    ASSERT_EQ(printed.size(), 9u);
    const int16_t rivers[] = {3, 0, 4, 2, 8};
    for (int i = 0; i < 5; ++i) {
        const QString expected = vb::Format(vb::Variant(QTaskUpward(rivers[i])), QStringLiteral("0")) + QStringLiteral(" m\u00b3/s");
        EXPECT_EQ(printed[static_cast<std::size_t>(i)].text, expected);
        EXPECT_EQ(printed[static_cast<std::size_t>(i)].colour, QColor(128, 255, 255));
        EXPECT_EQ(printed[static_cast<std::size_t>(i)].font.family(), QStringLiteral("Arial"));
    }
    // The Boven-Rijn: its normal discharge plus its task's extra discharge.
    EXPECT_EQ(printed[1].text, QStringLiteral("16000 m\u00b3/s"));
    EXPECT_EQ(printed[5].text, QStringLiteral("Schematisch overzicht van de riviertakken."));
    EXPECT_EQ(printed[7].text, QStringLiteral("Afvoeren"));
    EXPECT_TRUE(printed[7].font.bold());

    // Shown again: the selection stays until the pointer moves; Esc and
    // Enter return -1.
    QTimer::singleShot(0, &w, [&w] { w.Form_MouseDown(forms::vbLeftButton, 0, 6000, 4400); });
    EXPECT_EQ(w.GetRiverID(), 2);
    for (int16_t key : {int16_t(27), int16_t(13)}) {
        QTimer::singleShot(0, &w, [&w, key] {
            w.Form_MouseMove(0, 0, 8000, 5000);
            int16_t k = 65;
            w.Form_KeyPress(k);   // other keys do nothing
            k = key;
            w.Form_KeyPress(k);
        });
        EXPECT_EQ(w.GetRiverID(), -1);
    }
    // A click in a dead zone returns -1.
    QTimer::singleShot(0, &w, [&w] {
        w.Form_MouseMove(0, 0, 1000, 3700);
        w.Form_MouseDown(forms::vbLeftButton, 0, 6000, 4400);
    });
    EXPECT_EQ(w.GetRiverID(), -1);
    EXPECT_FALSE(ends.ended());
}

TEST_F(SelectRiverTest, PlacementIsKeptOnlyWhenTheOptionIsTicked)
{
    struct Link : shell::MainWindowLink {
        bool keep = false;
        bool keepWindowPositions() const override { return keep; }
    };
    auto link = std::make_shared<Link>();
    shell::setMainWindowLink(link);
    const QString key = RegSubKey(QStringLiteral("Windows"));
    {
        frmSelectRiver w;
        w.Load();
        EXPECT_EQ(w.SelectedRiver(), -1);
        w.Unload();
    }
    EXPECT_EQ(RegGetString(HKEY_CURRENT_USER, key, QStringLiteral("frmSelectRiver"), QStringLiteral("none")),
              QStringLiteral("none"));
    link->keep = true;
    {
        frmSelectRiver w;
        w.Load();
        w.Unload();
    }
    EXPECT_NE(RegGetString(HKEY_CURRENT_USER, key, QStringLiteral("frmSelectRiver"), QStringLiteral("none")),
              QStringLiteral("none"));
    EXPECT_EQ(prompts.count(), 0u);
}

// ---- the window as a user sees it -------------------------------------------------

#include "main/testsupport/WindowChecks.h"

#include "forms/Canvas.h"
#include "forms/Screen.h"
#include "language/KVTlng.h"

#include <QTest>

TEST_F(SelectRiverTest, QtEventsInTwipsPickTheBranch)
{
    load("ZRV");
    forms::Screen().setTwipsPerPixel(15, 15);
    frmSelectRiver w;
    QTimer::singleShot(0, &w, [&w] {
        // Over the Waal (6000, 4400 twips = 400, 293 pixels), then a click.
        QTest::mouseMove(w.canvas(), QPoint(400, 293));
        QMouseEvent move(QEvent::MouseMove, QPointF(400, 293), w.canvas()->mapToGlobal(QPointF(400, 293)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w.canvas(), &move);
        QTest::mouseClick(w.canvas(), Qt::LeftButton, {}, QPoint(400, 293));
    });
    EXPECT_EQ(w.GetRiverID(), 2);
    EXPECT_EQ(w.size(), QSize(600, 400)) << "the whole 400-pixel picture";
    QTimer::singleShot(0, &w, [&w] { QTest::keyClick(&w, Qt::Key_Escape); });
    EXPECT_EQ(w.GetRiverID(), -1);
    forms::Screen().setTwipsPerPixel(0, 0);
}

TEST_F(SelectRiverTest, InEnglishNoDutchTextIsLeft)
{
    const QString file = QStringLiteral(VK_SOURCE_ROOT "/data/Vlietkompas.lng");
    if (!QFileInfo::exists(file)) GTEST_SKIP() << "no language file";
    load("ZRV");
    for (int language : {1, 2}) {
        gobjLanguage = std::make_shared<KVTlng>();
        gobjLanguage->setFile(file);
        gobjLanguage->setIndex(language);
        gobjLanguage->Load();
        gintLanguage = static_cast<int16_t>(language);
        frmSelectRiver w;
        QStringList painted;
        QTimer::singleShot(0, &w, [&] {
            for (const auto& t : w.Printed()) painted << t.text;
            QCoreApplication::processEvents();
            testsupport::keepPicture(&w, QStringLiteral("frmSelectRiver-") + (language == 1 ? "nl" : "en"));
            w.Hide();
        });
        w.GetRiverID();
        if (language == 2) {
            EXPECT_EQ(testsupport::untranslatedTexts(&w, painted), QStringList());
            EXPECT_EQ(w.Caption(), gobjLanguage->TranslateStr(QStringLiteral("Selecteer riviertak")));
        }
    }
    gobjLanguage.reset();
}

TEST_F(SelectRiverTest, ThePictureFollowsTheTwipsOfTheScreen)
{
    // At 120 dpi a pixel is 12 twips: the picture is drawn larger, and the
    // lines stay under their hit rectangles.
    for (int tpp : {15, 12}) {
        SCOPED_TRACE(tpp);
        forms::Screen().setTwipsPerPixel(tpp, tpp);
        frmSelectRiver w;
        w.Show();
        QCoreApplication::processEvents();
        EXPECT_EQ(w.size(), QSize(9000 / tpp, 6000 / tpp));
        const QImage& shown = w.canvas()->buffer();
        const qreal r = shown.devicePixelRatio();
        EXPECT_EQ(shown.pixelColor(int(6000 / tpp * r), int(4400 / tpp * r)), QColor(0, 128, 255)) << "the Waal";
        w.Unload();
    }
    forms::Screen().setTwipsPerPixel(0, 0);
}
