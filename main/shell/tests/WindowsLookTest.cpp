// The shell's windows as a user sees them, in Dutch and in English: no Dutch
// text left where the language file has a translation, no text cut off by
// its control, and a picture of each kept under pictures/ for a person to
// look at (run the program with QT_SCALE_FACTOR=1.5 to see them at 1.5x).
#include "ShellFixture.h"

#include "main/shell/frmProgress.h"
#include "main/shell/frmSetScale.h"
#include "main/shell/frmSplash.h"
#include "main/shell/frmVisualisation.h"
#include "main/shell/Text.h"
#include "main/testsupport/WindowChecks.h"
#include "vb/tests/QtPrint.h"

#include "forms/Events.h"
#include "forms/Form.h"
#include "forms/StatusBar.h"
#include "language/KVTlng.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

// Each test runs once per language index, 1 for Dutch and 2 for English, with the language object
// loaded from the source tree. gintLanguage is kept equal to the object's index. A skip in SetUp
// leaves out the test body but not TearDown, which therefore has to cope with a language object
// that was not made.
class WindowsLookTest : public ShellFixture, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        const QString file = QStringLiteral(VK_SOURCE_ROOT "/data/Vlietkompas.lng");
        if (!QFileInfo::exists(file)) GTEST_SKIP() << "no language file";
        gobjLanguage = std::make_shared<KVTlng>();
        gobjLanguage->setFile(file);
        gobjLanguage->setIndex(GetParam());
        gobjLanguage->Load();
        gintLanguage = static_cast<int16_t>(GetParam());
    }
    void TearDown() override
    {
        // The language object is global and would otherwise still translate in the tests that
        // follow.
        gobjLanguage.reset();
        ShellFixture::TearDown();
    }
    QString language() const { return GetParam() == 1 ? QStringLiteral("nl") : QStringLiteral("en"); }

    // Shows the window, checks it and keeps its picture.
    void look(forms::Form& w, const QString& name, const QStringList& painted = {})
    {
        // Several tests call this function, some more than once; the name in a failure tells which
        // window it was about.
        SCOPED_TRACE(name.toStdString());
        w.Show();
        // Lets pending layout and paint events run, so that the picture and the measured controls
        // show the finished window.
        QCoreApplication::processEvents();
        testsupport::keepPicture(&w, name + QLatin1Char('-') + language());
        EXPECT_EQ(forms::clippedControls(&w), QStringList());
        // Index 1 is Dutch, the language the texts are written in, so a search for leftover Dutch
        // text makes sense only for the other one.
        if (GetParam() != 1) {
            EXPECT_EQ(testsupport::untranslatedTexts(&w, painted), QStringList());
        }
    }
};

TEST_P(WindowsLookTest, ChartScale)
{
    frmSetScale w;
    look(w, "frmSetScale");
    // One language in the window: its Cancel button too.
    EXPECT_EQ(w.cmdCancel->text(), GetParam() == 1 ? QStringLiteral("&Annuleer") : QStringLiteral("&Cancel"));
}

TEST_P(WindowsLookTest, Progress)
{
    frmProgress w;
    w.Load();
    // A long sentence on purpose: its translation must still fit the label, or look() reports the
    // control as clipped.
    w.lblProgress->setText(shell::TranslateStr(QStringLiteral("Bezig met het aanmaken van de scoretabel voor alle projecten")));
    w.setValue(40);
    look(w, "frmProgress");
    w.Unload();
}

TEST_P(WindowsLookTest, Visualisation)
{
    frmVisualisation w;
    look(w, "frmVisualisation");
    EXPECT_EQ(w.lblDescription->buddy(), w.cmdSwitch) << "the access key of the label, not a literal &";
    w.cmdSwitch->click();
    // Checked again after the switch, under a second name so that the first picture is not
    // overwritten.
    look(w, "frmVisualisation-after");
    w.Unload();
}

TEST_P(WindowsLookTest, SplashBothLayouts)
{
    forms::App().setLegalCopyright(QStringLiteral("(c) Ferwold Labs"));
    for (const char* disclaimer : {"True", "False"}) {
        // The layout follows this setting, so it is written before the window is made.
        RegSetString(HKEY_CURRENT_USER, sub("Windows"), "Disclaimer", disclaimer);
        frmSplash w;
        w.Load();
        w.SetStatus(shell::TranslateStr(QStringLiteral("Klik op OK om het scherm te sluiten")));
        w.setInitOver(true);
        // The longest study name of the demo data beside the product name.
        w.setCompanyProduct("Ruimte voor de Rivier " + shell::TranslateStr(QStringLiteral("tarnel versie")));
        look(w, QStringLiteral("frmSplash-") + (w.ShowDisclaimer() ? "disclaimer" : "information"));
        // The label must have received a real version in place of this bare word.
        EXPECT_NE(w.lblVersion->text(), QStringLiteral("Version"));
        if (!w.ShowDisclaimer()) {
            // Light texts on the dark logo.
            EXPECT_GT(w.lblCompany->palette().color(QPalette::WindowText).lightness(), 200);
            // The size is taken in device-independent units, so the comparison also holds on a
            // scaled screen: at 1.5x a logo of 300 pixels counts as 200, the unit in which the
            // label is measured.
            EXPECT_EQ(w.imgLogo->pixmap().deviceIndependentSize().toSize(), w.imgLogo->size()) << "drawn at its size, not stretched";
        }
        // QRect::bottom() is top plus height minus 1, so in a window 300 high a bar along the edge
        // ends at 299.
        EXPECT_EQ(w.stbStatus->geometry().bottom(), w.height() - 1) << "the status bar along the bottom";
        w.Unload();
    }
}

// Gives the runs readable names in the test report instead of 0 and 1.
INSTANTIATE_TEST_SUITE_P(Languages, WindowsLookTest, ::testing::Values(1, 2),
                         [](const auto& info) { return info.param == 1 ? std::string("Dutch") : std::string("English"); });

// ---- behaviour the common form gives these windows ----------------------------------

class WindowsBehaviourTest : public ShellFixture {};

TEST_F(WindowsBehaviourTest, ChartScaleAnswersEnterAndEscape)
{
    gblnFixedLeftAxis = true;
    gsngLeftAxisMin = 1.0f;
    gsngLeftAxisMax = 5.0f;
    frmSetScale w;
    w.Show();
    w.txtMax->setFocus();
    // Selected first, so that the typed 50 replaces the old maximum instead of being added to it.
    w.txtMax->selectAll();
    QTest::keyClicks(w.txtMax, QStringLiteral("50"));
    QTest::keyClick(w.txtMax, Qt::Key_Return);
    EXPECT_FALSE(w.IsLoaded()) << "Enter is OK";
    EXPECT_FLOAT_EQ(gsngLeftAxisMax, 50.0f);

    w.Show();
    EXPECT_EQ(w.txtMax->text(), QStringLiteral("50")) << "loaded anew from the settings";
    w.txtMax->selectAll();
    QTest::keyClicks(w.txtMax, QStringLiteral("9"));
    // The 9 has been typed but not accepted; the setting must still be 50 after Escape.
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_FALSE(w.IsLoaded()) << "Escape is Cancel";
    EXPECT_FLOAT_EQ(gsngLeftAxisMax, 50.0f);
}

TEST_F(WindowsBehaviourTest, AnErrorInAClickOfAModalWindowReachesTheCommonReporter)
{
    // If the reporter did end the program, the recorder would note it, and the last check would
    // fail.
    forms::ProgramEndRecorder ends;
    gsngLeftAxisMin = 1.0f;
    gsngLeftAxisMax = 5.0f;
    frmSetScale w;
    // A handler that fails: the main window's redraw after OK, say.
    forms::on(w.cmdOK, &QPushButton::clicked, QStringLiteral("cmdOK_Click"), [] { vb::raise(11); });
    prompts.answer(forms::vbIgnore);
    // Show(vbModal) does not return until the window closes, so the click is planned beforehand
    // and runs inside the modal loop.
    QTimer::singleShot(0, &w, [&] {
        w.cmdOK->click();
        // A failed click can leave the window open; without Hide the modal loop would go on and
        // the test would hang.
        if (w.IsLoaded()) w.Hide();
    });
    w.Show(forms::vbModal);
    ASSERT_EQ(prompts.count(), 1u);
    EXPECT_TRUE(prompts.last().text.contains(QStringLiteral("cmdOK_Click"))) << prompts.last().text.toStdString();
    EXPECT_EQ(forms::buttonSet(prompts.last().buttons), forms::vbAbortRetryIgnore);
    EXPECT_FALSE(ends.ended()) << "the program lives";
}

TEST_F(WindowsBehaviourTest, ProgressDropsClicksWhileShownButPaints)
{
    frmProgress w;
    w.Show();
    // A window of its own, not a child of the progress window, so the test shows that clicks
    // elsewhere in the program are held off too.
    QPushButton elsewhere(QStringLiteral("Stop"));
    int clicks = 0;
    QObject::connect(&elsewhere, &QPushButton::clicked, [&] { ++clicks; });
    elsewhere.show();
    QTest::mouseClick(&elsewhere, Qt::LeftButton);
    w.setValue(10);
    // Read after setValue, so a click that was merely put off and delivered during the update
    // would be counted as well.
    EXPECT_EQ(clicks, 0);
    w.Unload();
    // The same click now arrives: Unload must lift the block, or the program would stay deaf to
    // the mouse.
    QTest::mouseClick(&elsewhere, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
}

} // namespace
