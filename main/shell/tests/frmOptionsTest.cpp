/*
 * Checks the display options window against a fake set of layers and the program's global show
 * flags. The fixture fills the globals, builds the window with a callback that counts redraws and
 * loads it. The tests then work its check boxes and buttons and look at the flags, the fake layers
 * and the counter. A test that needs other layers or another callback replaces the window and
 * loads it again.
 */
#include "main/testsupport/MainProgramTest.h"

#include "main/shell/frmOptions.h"

#include "forms/Screen.h"
#include "vb/Error.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

namespace {

// Layers are numbered from 1, so element 0 of the vectors is unused: three layers make vectors of
// four, and Count gives the size less one.
class FakeLayers : public OptionLayers {
public:
    explicit FakeLayers(int n) : visible(size_t(n) + 1, true), available(size_t(n) + 1, true) {}
    int Count() const override { return int(visible.size()) - 1; }
    QString Name(int i) const override { return QStringLiteral("Laag %1").arg(i); }
    bool Available(int i) const override { return available[size_t(i)]; }
    bool Visible(int i) const override { return visible[size_t(i)]; }
    // The call is recorded even when the value does not change. That lets a test tell a layer left
    // alone from one set again to what it was.
    void setVisible(int i, bool v) override
    {
        visible[size_t(i)] = v;
        set.push_back(i);
    }
    std::vector<bool> visible, available;
    std::vector<int> set; // the layers whose visibility was set
};

} // namespace

class DisplayOptions : public MainProgramTest {
protected:
    void SetUp() override
    {
        MainProgramTest::SetUp();
        forms::Screen().setTwipsPerPixel(15, 15);
        // Type 2 gets no description, which makes the gap in the list that the tests look for.
        gstrTypeDescriptions.ReDim(0, 4);
        gstrTypeDescriptions(1) = "Nevengeul";
        gstrTypeDescriptions(3) = "Dijkverlegging"; // type 2 is used by no project
        gstrTypeDescriptions(4) = "Kade";
        // States count from 0 and types from 1, so there are five state boxes and at most four
        // type boxes.
        gblnShowState.ReDim(0, 4);
        gblnShowType.ReDim(1, 4);
        for (int i = 0; i <= 4; ++i) gblnShowState(i) = true;
        for (int i = 1; i <= 4; ++i) gblnShowType(i) = true;
        layers = std::make_shared<FakeLayers>(3);
        window = std::make_unique<frmOptions>(layers, [this] { ++redraws; });
        // The window builds its boxes from the globals and the layers, so both must be complete
        // before it loads.
        window->Load();
    }
    void TearDown() override
    {
        // The window goes first, while the flags it works on still have their dimensions.
        window.reset();
        gblnShowState = {};
        gblnShowType = {};
        forms::Screen().setTwipsPerPixel(0, 0);
        MainProgramTest::TearDown();
    }
    std::shared_ptr<FakeLayers> layers;
    std::unique_ptr<frmOptions> window;
    int redraws = 0;
};

TEST_F(DisplayOptions, ListsHaveGapsForUnusedTypesAndNoHole)
{
    EXPECT_TRUE(window->chkType.exists(1));
    EXPECT_FALSE(window->chkType.exists(2));
    EXPECT_TRUE(window->chkType(0)->isHidden());
    // Box 3 lies directly below box 1: the missing type 2 takes no room in the list.
    EXPECT_EQ(forms::Top(window->chkType(3)), 300 + forms::Height(window->chkType(1))) << "tops advance only for boxes made";
    EXPECT_EQ(window->chkStatus(2)->text(), "Actief");
    EXPECT_EQ(window->chkLayers(3)->text(), "Laag 3");
    // Five states are the longest list: 5 box heights + 2200 + button height.
    const int32_t h = forms::Height(window->chkType(1)); // 250 twips in whole pixels
    // The height is worked out from a box as it was really made, since 250 twips at 15 to the
    // pixel is not a whole number of pixels.
    EXPECT_NEAR(forms::Height(window.get()), 5 * h + 2200 + 375, 15);
}

TEST_F(DisplayOptions, ManyLayersGrowTheWindowByOneExtraBox)
{
    // Seven layers are more than the five states, so now the layers set the height, with one box
    // height added: eight boxes in all.
    layers = std::make_shared<FakeLayers>(7);
    window = std::make_unique<frmOptions>(layers, [] {});
    window->Load();
    const int32_t h = forms::Height(window->chkLayers(1));
    EXPECT_NEAR(forms::Height(window.get()), (7 + 1) * h + 2200 + 375, 15);
}

TEST_F(DisplayOptions, ApplyCancelAndOk)
{
    // Page 1 holds the states and page 2 the layers, as the checks after each change show.
    window->tbsOptions->setCurrentIndex(1);
    window->cmdAllOff_Click();
    window->cmdApply_Click();
    for (int s = 0; s <= 4; ++s) EXPECT_FALSE(gblnShowState(s)) << s;
    EXPECT_EQ(redraws, 1);
    EXPECT_TRUE(layers->Visible(1)) << "all off touched only the visible page";

    // Cancel after a change of the layers leaves them as they were.
    window->tbsOptions->setCurrentIndex(2);
    window->cmdAllOff_Click();
    // Cancel drops the unticked layer boxes but does not bring back the states that Apply has
    // already stored.
    window->cmdCancel_Click();
    EXPECT_TRUE(layers->Visible(2));
    EXPECT_FALSE(gblnShowState(0)) << "applied choices stay applied";

    // A third-state box counts as not checked; the unused type keeps its flag.
    gblnShowType(2) = true;
    window->chkType(1)->setTristate(true);
    window->chkType(1)->setCheckState(Qt::PartiallyChecked);
    // The layer boxes are all unticked again before this press if Cancel left them so, and OK then
    // writes every page, not just the visible one.
    window->cmdOK_Click();
    EXPECT_FALSE(gblnShowType(1));
    EXPECT_TRUE(gblnShowType(2));
    EXPECT_FALSE(layers->Visible(1)) << "OK applies the layer boxes";
}

TEST_F(DisplayOptions, CtrlTabWrapsAndEscapeApplies)
{
    window->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    window->activateWindow();
    // The test starts on the last page, so a single Ctrl+Tab has to wrap round to page 0.
    window->tbsOptions->setCurrentIndex(2);
    QTest::keyClick(window.get(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(window->tbsOptions->currentIndex(), 0);
    // isVisibleTo asks about the page within its window, whatever the state of the window on the
    // desktop.
    EXPECT_TRUE(window->picOptions(0)->isVisibleTo(window.get()));
    EXPECT_FALSE(window->picOptions(2)->isVisibleTo(window.get()));
    QTest::keyClick(window.get(), Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(window->tbsOptions->currentIndex(), 0) << "Ctrl+Shift+Tab does nothing";

    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_EQ(redraws, 1) << "Escape presses Apply";
    EXPECT_TRUE(window->isVisible());
}

TEST_F(DisplayOptions, AnErrorInAButtonsHandlerIsReportedAndTheWindowGoesOn)
{
    // The map's redraw fails: the window's OK handler reports it through the
    // common reporter instead of letting it leave through Qt's event loop.
    window = std::make_unique<frmOptions>(layers, [] { vb::raise(vb::err::ObjectVariableNotSet, QStringLiteral("SetInvisible")); });
    window->Load();
    prompts.answer(forms::vbIgnore);
    EXPECT_NO_THROW(window->cmdOK->click());
    // ASSERT stops the test when no box came, as the next lines read its text.
    ASSERT_EQ(prompts.count(), 1u);
    EXPECT_TRUE(prompts.last().text.contains(QStringLiteral("cmdOK_Click"))) << prompts.last().text.toStdString();
    EXPECT_TRUE(prompts.last().text.startsWith(QStringLiteral("Fout 91 "))) << prompts.last().text.toStdString();
}

// A layer that is not available (its file could not be read) is listed
// greyed with the visibility it keeps, hidden or shown; All off, All on and
// OK leave it alone.
TEST_F(DisplayOptions, ALayerThatIsNotAvailableIsGreyedWithItsVisibilityAndLeftAlone)
{
    layers = std::make_shared<FakeLayers>(3);
    // Layer 2 is unavailable but shown, layer 3 unavailable and hidden, so both kept states are
    // covered.
    layers->available[2] = layers->available[3] = false;
    layers->visible[3] = false;
    window = std::make_unique<frmOptions>(layers, [] {});
    window->Load();
    window->Show();
    window->tbsOptions->setCurrentIndex(2);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(window->chkLayers(i)->isEnabled(), i == 1) << i;
    EXPECT_TRUE(window->chkLayers(2)->isChecked());
    EXPECT_FALSE(window->chkLayers(3)->isChecked());

    window->cmdAllOff_Click();
    EXPECT_FALSE(window->chkLayers(1)->isChecked());
    EXPECT_TRUE(window->chkLayers(2)->isChecked()) << "a greyed box keeps what it shows";
    window->cmdAllOn_Click();
    EXPECT_FALSE(window->chkLayers(3)->isChecked());
    // All on ticked layer 1 again, so it is switched off once more to give OK a change to store.
    window->cmdAllOff_Click();
    window->cmdOK_Click();
    // Just layer 1 may be set. Writing the old value back to layers 2 and 3 would leave their
    // visibility right but would show up here.
    EXPECT_EQ(layers->set, std::vector<int>{1});
    EXPECT_FALSE(layers->visible[1]);
    EXPECT_TRUE(layers->visible[2]);
}
