// The dialogs of one property page: the dialog form protocol (the page's
// member first, then the call-back's with the page's dirty state), the
// snapshot at registration, the button row without a call-back, Canceled
// and the close box; the data dialog's place and height in the settings
// store and its layout after a height change.
#include "HostingTestSupport.h"

#include "map/dialogs/frmDataDialog.h"
#include "map/dialogs/SingleControlDialogs.h"

#include "map/controls/Coordinates.h"
#include "map/controls/DataProperties.h"
#include "map/controls/Properties.h"

#include "forms/AppSettings.h"
#include "forms/Screen.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

using namespace ovnmdlg;
using namespace hosting_test;

namespace {

// One row of the table that the looping tests run through. The name goes to SCOPED_TRACE, so that
// a failure tells which dialog it came from, and make builds a fresh window for each pass, so that
// no state is carried from one test to the next.
struct PageDialog {
    const char* name;
    std::function<std::unique_ptr<PropertyDialog>()> make;
    // Whether Apply is expected to stay in its place without a call-back. In the table this is so
    // for frmLegend alone; the other dialogs are expected to hide Apply and close up the row.
    bool keepsApply;
};

const std::vector<PageDialog>& pageDialogs()
{
    // The table holds factories, not windows: building it creates no widget, and each test owns
    // and unloads what it makes.
    static const std::vector<PageDialog> dialogs = {
        {"frmCoordinates", [] { return std::make_unique<frmCoordinates>(); }, false},
        {"frmProperties", [] { return std::make_unique<frmProperties>(); }, false},
        {"frmLabels", [] { return std::make_unique<frmLabels>(); }, false},
        {"frmLegend", [] { return std::make_unique<frmLegend>(); }, true},
        {"frmDataDialog", [] { return std::make_unique<frmDataDialog>(); }, false},
    };
    return dialogs;
}

} // namespace

TEST(PageDialogs, ButtonsRunThePageThenTheCallBackWithThePagesDirtyState)
{
    for (const PageDialog& d : pageDialogs()) {
        SCOPED_TRACE(d.name);
        auto layer = std::make_shared<FakeLayer>();
        auto callBack = std::make_shared<RecordingCallBack>();
        auto w = d.make();
        // The call-back comes before the client here, so that the snapshot can be told apart from
        // the loading of the window. Other tests register the client first and get the same single
        // "Store".
        w->RegisterCallBack(callBack);
        EXPECT_EQ(callBack->calls, QStringList{"Store"}) << "a snapshot as the call-back is registered";
        EXPECT_FALSE(w->IsLoaded()) << "registering the call-back loads nothing";
        w->RegisterClient(layer, QString());
        EXPECT_TRUE(w->IsLoaded()) << "handing the page its client loads the window";
        w->RefreshContents();
        w->show();

        // The dirty state is set by hand, as nothing is typed here. It reaches the call-back as -1
        // for true and 0 for false; as Apply does not clear it, both Apply clicks report -1, and
        // so does the OK after them.
        w->Pages().front()->setIsDirty(true);
        w->cmdApply_Click();
        w->cmdApply_Click();
        EXPECT_TRUE(w->isVisible()) << "Apply leaves the window open";
        EXPECT_TRUE(w->IsDirty()) << "a page dialog never clears its page's dirty state";
        w->cmdOK_Click();
        EXPECT_FALSE(w->Canceled());
        EXPECT_TRUE(w->isHidden());
        EXPECT_TRUE(w->IsLoaded()) << "OK only hides the window";
        w->show();
        // The test has to take the dirty state back itself, since the dialog leaves it set. This
        // is why Cancel reports 0 after three calls with -1.
        w->Pages().front()->setIsDirty(false);
        w->cmdCancel_Click();
        EXPECT_TRUE(w->Canceled()) << "Cancel, even with nothing changed";
        EXPECT_EQ(callBack->calls,
                  (QStringList{"Store", "DoApply(-1)", "DoApply(-1)", "DoOK(-1)", "DoCancel(0)"}));
        // Canceled() is still true from the Cancel above, so this OK must set it back to false.
        // The call list was compared before this step and does not include its DoOK.
        w->show();
        w->cmdOK_Click();
        EXPECT_FALSE(w->Canceled()) << "OK after a Cancel";
        w->Unload();
        // The test still holds the call-back, so a null here means that the window let go of it,
        // not that the object is gone.
        EXPECT_EQ(w->CallBack(), nullptr) << "the window forgets its call-back as it unloads";
    }
}

TEST(PageDialogs, ThePagesOwnOkRunsFirstSoATypedNameReachesTheCallBack)
{
    auto layer = std::make_shared<FakeLayer>();
    layer->name = QStringLiteral("Wegen");
    auto callBack = std::make_shared<RecordingCallBack>();
    frmProperties w;
    w.RegisterClient(layer, QString());
    w.RegisterCallBack(callBack);
    w.RefreshContents();
    w.show();
    // Typed, not committed: the page's own OK commits it.
    w.Properties1->txtLayerName->setText(QStringLiteral("Rivieren"));
    // Called directly, so no change of focus commits the text first. The -1 in DoOK(-1) comes from
    // the page's own commit, as no one sets the dirty state by hand: the page must run before its
    // dirty state is read for the call-back.
    w.cmdOK_Click();
    EXPECT_EQ(layer->name, QStringLiteral("Rivieren"));
    EXPECT_EQ(callBack->calls, (QStringList{"Store", "DoOK(-1)"}));
    w.Unload();
}

TEST(PageDialogs, WithoutACallBackApplyGoesAndOkAndCancelMoveRight)
{
    for (const PageDialog& d : pageDialogs()) {
        SCOPED_TRACE(d.name);
        auto w = d.make();
        w->RegisterClient(std::make_shared<FakeLayer>(), QString());
        // Read after the window is loaded but before it is shown, because the buttons have moved
        // by the time show() returns. Taken later, the places would already be the shifted ones.
        const QPoint cancelPlace = w->cmdCancel->pos(), applyPlace = w->cmdApply->pos(), okPlace = w->cmdOK->pos();
        w->show();
        // (The data dialog's layout may set the row a pixel higher.)
        if (d.keepsApply) {
            EXPECT_TRUE(w->cmdApply->isVisible());
            EXPECT_EQ(w->cmdOK->x(), okPlace.x());
        } else {
            EXPECT_FALSE(w->cmdApply->isVisible());
            // The row closes up by one button: OK goes where Cancel was, and Cancel where Apply
            // was.
            EXPECT_EQ(w->cmdOK->x(), cancelPlace.x());
            EXPECT_EQ(w->cmdCancel->x(), applyPlace.x());
        }
        // The height is compared with the Help button of the same window; of the places saved
        // above, just the x values are used.
        EXPECT_EQ(w->cmdOK->y(), w->cmdHelp->y());
        EXPECT_EQ(w->cmdCancel->y(), w->cmdHelp->y());
        // Showing again must not move the row a second time: a repeated shift would carry OK on
        // past the old place of Cancel.
        w->hide();
        w->show();
        EXPECT_EQ(w->cmdOK->x(), d.keepsApply ? okPlace.x() : cancelPlace.x()) << "the shift is made once";
        w->Unload();
    }

    auto callBack = std::make_shared<RecordingCallBack>();
    frmProperties with;
    with.RegisterCallBack(callBack);
    with.RegisterClient(std::make_shared<FakeLayer>(), QString());
    with.show();
    EXPECT_TRUE(with.cmdApply->isVisible()) << "with a call-back all four buttons stay";
    with.Unload();
}

TEST(PageDialogs, TheCloseBoxIsCancel)
{
    auto callBack = std::make_shared<RecordingCallBack>();
    frmLabels w;
    w.RegisterClient(std::make_shared<FakeLayer>(), QString());
    w.RegisterCallBack(callBack);
    w.show();
    w.close();
    EXPECT_TRUE(w.Canceled());
    EXPECT_TRUE(w.isHidden());
    EXPECT_TRUE(w.IsLoaded()) << "the caller unloads the window, as after Cancel";
    EXPECT_EQ(callBack->calls, (QStringList{"Store", "DoCancel(0)"}));
    w.Unload();
}

TEST(PageDialogs, ALanguageAtIndexZeroReachesThePageButTranslatesNothing)
{
    dialogs_test::TestLanguage file;
    // Both languages are loaded from the same rows and differ in their index alone. The help row
    // has 17 in both columns, so a help context of 0 means that the table was not used at all, not
    // that another column was read.
    const auto idle = file.load({{"_HelpLayerCoordinates", "17", "17"}, {"Coordinates", "Coördinaten", "Coordinates"}}, 0);
    frmCoordinates w;
    // Set before RegisterClient, because that call loads the window, and the captions are checked
    // right after it.
    w.setLanguage(idle);
    w.RegisterClient(std::make_shared<FakeLayer>(), QString());
    EXPECT_EQ(w.HelpContext(), 0);
    EXPECT_EQ(w.ssTab->tabText(0), QStringLiteral("Coordinates"));
    EXPECT_EQ(w.Coordinates1->Language(), idle);
    w.Unload();

    const auto dutch = file.load({{"_HelpLayerCoordinates", "17", "17"}, {"Coordinates", "Coördinaten", "Coordinates"}}, 1);
    frmCoordinates t;
    t.setLanguage(dutch);
    t.RegisterClient(std::make_shared<FakeLayer>(), QString());
    EXPECT_EQ(t.HelpContext(), 17);
    EXPECT_EQ(t.ssTab->tabText(0), QStringLiteral("Coördinaten"));
    t.Unload();
}

TEST(PageDialogs, TheLegendDialogsStartUpIndexIsThePagesStartIndex)
{
    frmLegend w;
    // No client is registered here, so it is setting the index that loads the window; the value
    // must survive that loading.
    w.setStartUpIndex(2);
    EXPECT_TRUE(w.IsLoaded());
    EXPECT_EQ(w.StartUpIndex(), 2);
    w.Unload();
}

TEST(DataDialog, KeepsItsPlaceAndHeightUnderTheRegistryKey)
{
    forgetTestSettings(QStringLiteral("DataDialog"));
    int32_t left = 0, top = 0, height = 0;
    {
        frmDataDialog w;
        w.RegisterClient(std::make_shared<FakeLayer>(), kSettingsTestKey);
        // Whole pixels cannot always hit the exact centre in twips, so a difference of up to one
        // pixel is let through.
        EXPECT_NEAR(forms::Left(&w), centredLeft(w), forms::Screen().TwipsPerPixelX()) << "nothing stored yet: centred";
        forms::setLeft(&w, 1500);
        forms::setTop(&w, 900);
        w.setInnerHeight(forms::twipsToPixelsY(6000));
        // Read back instead of using 1500, 900 and 6000 again: a window stands on whole pixels, so
        // the twips may be rounded. What is stored must match the window's real place and inner
        // height.
        left = forms::Left(&w), top = forms::Top(&w), height = forms::ScaleHeight(&w);
        w.Unload();
    }
    EXPECT_EQ(forms::GetSetting(kSettingsTestKey, QStringLiteral("DataDialog"), QStringLiteral("Left")), QString::number(left));
    EXPECT_EQ(forms::GetSetting(kSettingsTestKey, QStringLiteral("DataDialog"), QStringLiteral("Top")), QString::number(top));
    EXPECT_EQ(forms::GetSetting(kSettingsTestKey, QStringLiteral("DataDialog"), QStringLiteral("Height")), QString::number(height));
    {
        frmDataDialog w;
        w.RegisterClient(std::make_shared<FakeLayer>(), kSettingsTestKey);
        EXPECT_EQ(forms::Left(&w), left);
        EXPECT_EQ(forms::Top(&w), top);
        EXPECT_EQ(forms::ScaleHeight(&w), height);
        // The width is rounded to whole pixels and back. At 15 twips per pixel, 6495 twips are 433
        // pixels and come back as 6495; at other scales the result may differ a little.
        EXPECT_EQ(forms::Width(&w), forms::twipsToPixelsX(6495) * forms::Screen().TwipsPerPixelX())
            << "the width is never restored";
        w.Unload();
    }
    // A stored text that is no number places that side at 0.
    forms::SaveSetting(kSettingsTestKey, QStringLiteral("DataDialog"), QStringLiteral("Left"), QStringLiteral("links"));
    // Unlike "links", this text starts with digits, and those are used: the top becomes 45 twips,
    // which is 3 whole pixels at 15 twips per pixel.
    forms::SaveSetting(kSettingsTestKey, QStringLiteral("DataDialog"), QStringLiteral("Top"), QStringLiteral("45 twips"));
    {
        frmDataDialog w;
        w.RegisterClient(std::make_shared<FakeLayer>(), kSettingsTestKey);
        EXPECT_EQ(forms::Left(&w), 0);
        EXPECT_EQ(forms::Top(&w), 45);
        w.Unload();
    }
    // Emptied first, or the values left by the windows above would hide whether the window without
    // a key wrote anything.
    forgetTestSettings(QStringLiteral("DataDialog"));
    {
        frmDataDialog w;
        w.RegisterClient(std::make_shared<FakeLayer>(), QString());
        w.Unload();
    }
    EXPECT_TRUE(forms::GetAllSettings(kSettingsTestKey, QStringLiteral("DataDialog")).empty()) << "an empty key writes nothing";
}

TEST(DataDialog, TheLayoutFollowsTheHeight)
{
    frmDataDialog w;
    w.RegisterClient(std::make_shared<FakeLayer>(), QString());
    w.show();
    // From 420 the window shrinks to 300 and then grows to 520, so the layout is tried in both
    // directions.
    for (int height : {420, 300, 520}) {
        SCOPED_TRACE(height);
        w.setInnerHeight(height);
        // Lets pending resize events run, so that the layout is done before places are read.
        QCoreApplication::processEvents();
        const int buttonTop = height - frmDataDialog::kMargin - w.cmdHelp->height();
        EXPECT_EQ(w.cmdHelp->y(), buttonTop);
        EXPECT_EQ(w.cmdOK->y(), buttonTop);
        EXPECT_EQ(w.cmdCancel->y(), buttonTop);
        // The tab control takes up the change in height: it keeps its top and ends one margin
        // above the buttons.
        EXPECT_EQ(w.ssTab->height(), buttonTop - frmDataDialog::kMargin - w.ssTab->y());
        EXPECT_EQ(w.DataProperties1->height(),
                  w.ssTab->height() - w.ssTab->y() - w.ssTab->tabBar()->sizeHint().height() - frmDataDialog::kMargin);
        // A QRect made from two corners includes both. At a height of 420 the grip runs from y 417
        // to 420, four rows, of which the last lies just below the window.
        EXPECT_EQ(w.gripRect(), QRect(QPoint(0, height - 3), QPoint(w.width(), height)));
        EXPECT_FALSE(w.cmdApply->isVisible()) << "without a call-back Apply stays hidden";
    }
    w.Unload();
}

TEST(DataDialog, DraggingTheBottomEdgeChangesTheHeight)
{
    frmDataDialog w;
    w.RegisterClient(std::make_shared<FakeLayer>(), QString());
    w.show();
    const int before = w.height();
    const QPoint okPlace = w.cmdOK->pos();
    QTest::mouseMove(&w, QPoint(100, 10));
    EXPECT_FALSE(w.testAttribute(Qt::WA_SetCursor));
    // The last row inside the window, which is within the grip as that starts three pixels above
    // the bottom. The move to y 10 before it is well outside, so no cursor may be set there.
    QTest::mouseMove(&w, QPoint(100, before - 1));
    EXPECT_EQ(w.cursor().shape(), Qt::SizeVerCursor) << "the sizing arrow over the grip";
    QTest::mousePress(&w, Qt::LeftButton, {}, QPoint(100, before - 1));
    // From before - 1 to before + 59 the pointer moves 60 pixels down, ending below the old window
    // edge; the height and the button row must follow by the same 60.
    QTest::mouseMove(&w, QPoint(100, before + 59));
    QTest::mouseRelease(&w, Qt::LeftButton, {}, QPoint(100, before + 59));
    EXPECT_EQ(w.height(), before + 60);
    EXPECT_EQ(w.cmdOK->x(), okPlace.x()) << "dragging leaves the buttons in their places";
    EXPECT_EQ(w.cmdOK->y(), okPlace.y() + 60);
    w.Unload();
}
