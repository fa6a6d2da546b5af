// The layer settings dialog: four pages behind one row of buttons, their
// combined dirty state, Apply clearing all four, the tab captions translated
// one by one, and the pages' requests answered by the shared handlers.
#include "HostingTestSupport.h"

#include "map/dialogs/frmGeoreference.h"
#include "map/dialogs/frmSettings.h"

#include "map/controls/Coordinates.h"
#include "map/controls/DataProperties.h"
#include "map/controls/LabelProperties.h"
#include "map/controls/Properties.h"

#include <QPushButton>
#include <QTabWidget>

using namespace ovnmdlg;
using namespace hosting_test;

namespace {

// Opens the dialog on a layer with an extent of its own and closes it again at the end of the
// test. The members are built before the constructor body runs, so layer and call-back exist when
// they are registered.
struct LayerSettingsOpened {
    // Without a call-back the recorder still exists but is not registered, so its calls stay
    // empty.
    explicit LayerSettingsOpened(bool withCallBack = true)
    {
        layer->extent = std::make_shared<CExtent>();
        layer->extent->setxMax(200);
        layer->extent->setyMax(100);
        w.RegisterClient(layer, QString());
        if (withCallBack) w.RegisterCallBack(callBack);
        // Comes after the layer is registered, because the pages fill themselves from it.
        w.RefreshContents();
        w.show();
    }
    // Runs while layer and call-back are still alive.
    ~LayerSettingsOpened() { w.Unload(); }
    std::shared_ptr<FakeLayer> layer = std::make_shared<FakeLayer>();
    std::shared_ptr<RecordingCallBack> callBack = std::make_shared<RecordingCallBack>();
    // Declared last and so destroyed first, before the fixture gives up its layer and call-back.
    frmSettings w;
};

} // namespace

TEST(LayerSettings, AChangeOnOnePageIsTheDialogsChange)
{
    LayerSettingsOpened o;
    // The order is that of the tabs, so an index in Pages() is also the tab's index.
    EXPECT_EQ(o.w.Pages(), (std::vector<ovnmctrl::PropertyControl*>{o.w.Properties1, o.w.LabelProperties1,
                                                                      o.w.DataProperties1, o.w.Coordinates1}));
    for (ovnmctrl::PropertyControl* page : o.w.Pages()) EXPECT_EQ(page->Client(), o.layer) << "every page edits the layer";
    EXPECT_FALSE(o.w.IsDirty());
    // Only the second page is marked, which shows that the dialog asks all its pages and not just
    // the visible first one.
    o.w.LabelProperties1->setIsDirty(true);
    EXPECT_TRUE(o.w.IsDirty());
    o.w.cmdOK_Click();
    // Store comes before DoOK, and -1 is how the recorder writes True.
    EXPECT_EQ(o.callBack->calls, (QStringList{"Store", "DoOK(-1)"}));
    EXPECT_TRUE(o.w.IsDirty()) << "what the façade reads after OK";
}

// DoApply still gets the change, and the pages are cleared after it. The OK that follows finds
// nothing changed, so it passes 0 and does not call Store a second time.
TEST(LayerSettings, ApplyClearsAllFourSoOkAfterItPassesNoChange)
{
    LayerSettingsOpened o;
    // Two pages are marked, the first and the last, so clearing only the current page would not be
    // enough.
    o.w.Properties1->setIsDirty(true);
    o.w.Coordinates1->setIsDirty(true);
    o.w.cmdApply_Click();
    EXPECT_TRUE(o.w.isVisible());
    for (ovnmctrl::PropertyControl* page : o.w.Pages()) EXPECT_FALSE(page->IsDirty());
    o.w.cmdOK_Click();
    EXPECT_EQ(o.callBack->calls, (QStringList{"Store", "DoApply(-1)", "DoOK(0)"}));
    EXPECT_FALSE(o.w.IsDirty());

    LayerSettingsOpened without(false);
    EXPECT_TRUE(without.w.cmdApply->isVisible()) << "Apply stays without a call-back";
    without.w.DataProperties1->setIsDirty(true);
    without.w.cmdApply_Click();
    EXPECT_FALSE(without.w.IsDirty()) << "and clears the pages all the same";
}

// Loads the same records twice, once with a translation selected and once without, and uses a new
// window for each.
TEST(LayerSettings, TabCaptionsAreTranslatedOneByOne)
{
    dialogs_test::TestLanguage file;
    const std::vector<dialogs_test::TestLanguage::Record> records = {
        {"Properties", "Eigenschappen", "Settings"}, {"Label", "Label", "Tag"},       {"Data", "Gegevens", "Values"},
        {"Coordinates", "Coördinaten", "Position"},  {"_HelpMapLayerSettings", "4", "4"}};
    const auto dutch = file.load(records, 1);
    frmSettings w;
    w.setLanguage(dutch);
    w.RegisterClient(std::make_shared<FakeLayer>(), QString());
    // The blank at the end belongs to the tab text only. The records are looked up without it, and
    // the window's caption does not have it.
    const QStringList expected = {"Eigenschappen ", "Label ", "Gegevens ", "Coördinaten "};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(w.ssTab->tabText(i), expected[i]);
    EXPECT_EQ(w.Caption(), QStringLiteral("Eigenschappen"));
    EXPECT_EQ(w.ssTab->currentIndex(), 0);
    // The help number is read from the language records too, here the "4" of
    // _HelpMapLayerSettings. With no translation selected it is 0, as the second window shows.
    EXPECT_EQ(w.HelpContext(), 4);
    w.Unload();

    // 0 selects no translation, so the original texts remain.
    const auto idle = file.load(records, 0);
    frmSettings u;
    u.setLanguage(idle);
    u.RegisterClient(std::make_shared<FakeLayer>(), QString());
    EXPECT_EQ(u.ssTab->tabText(3), QStringLiteral("Coordinates "));
    EXPECT_EQ(u.ssTab->currentIndex(), 0);
    EXPECT_EQ(u.HelpContext(), 0);
    u.Unload();
}

TEST(LayerSettings, TheExtentRequestIsAnsweredWithTheHandlersResult)
{
    LayerSettingsOpened o;
    o.layer->type = mplLTImage;
    // The pages were filled before the type was changed, so they have to be filled again to follow
    // it.
    o.w.RefreshContents();
    o.w.ssTab->setCurrentIndex(3);
    // Cancelled: nothing is written back, but the handler reports success,
    // and that is the answer the page gets.
    whileModal<frmGeoreference>([&] { o.w.Coordinates1->cmdEdit(0)->click(); },
                                [](frmGeoreference& g) { g.cmdCancel_Click(); });
    EXPECT_EQ(o.layer->extent->xMax(), 200);
    // The page marks itself changed on the handler's True, even though the extent is still the old
    // one.
    EXPECT_TRUE(o.w.Coordinates1->IsDirty());

    // The page is already marked from the cancelled round, so this round is judged by the layer's
    // extent alone: 200 by 100 becomes 400 by 200.
    whileModal<frmGeoreference>([&] { o.w.Coordinates1->cmdEdit(0)->click(); },
                                [](frmGeoreference& g) {
                                    g.mRight = 400;
                                    g.mTop = 200;
                                    g.cmdOK_Click();
                                });
    EXPECT_EQ(o.layer->extent->xMax(), 400);
    EXPECT_EQ(o.layer->extent->yMax(), 200);
}
