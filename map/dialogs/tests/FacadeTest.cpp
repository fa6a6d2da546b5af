// The dialog façade: which window each method opens for which object, the
// caption rules, modal and modeless results, objects of the wrong kind, the
// library's help file, list selection, the open-file methods and the
// file-not-found box as the façade composes it, and its weak links.
#include "HostingTestSupport.h"

#include "map/dialogs/CommonMapDialogs.h"
#include "map/dialogs/FileDialogs.h"
#include "map/dialogs/frmDataClassify.h"
#include "map/dialogs/frmDataDialog.h"
#include "map/dialogs/frmListSelection.h"
#include "map/dialogs/frmMapSettings.h"
#include "map/dialogs/frmMsgBox.h"
#include "map/dialogs/frmSettings.h"
#include "map/dialogs/SingleControlDialogs.h"

#include "map/controls/Properties.h"
#include "map/controls/PropertyControl.h"

#include "forms/Beep.h"
#include "forms/CommonDialogs.h"
#include "map/objects/DataProperties.h"

#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>

using namespace ovnmdlg;
using namespace hosting_test;

namespace {

// Fails the test when a modal window comes up while `body` runs (and closes
// it, so that the test goes on).
void expectNoWindow(const std::function<void()>& body)
{
    // The zero timeout cannot fire while `body` runs straight through, since a timer needs an
    // event loop. Only a modal window, which runs a loop of its own inside the call, lets it fire.
    // When `body` returns without one, the guard is destroyed at the end of this function and
    // nothing has happened.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            ADD_FAILURE() << "a window came up: " << w->objectName().toStdString();
            // Ending the modal loop makes the call inside `body` return. Without this the test
            // program would wait for a user who is not there.
            forms::endModalForms();
        }
    });
    guard.start(0);
    body();
}

// The visible top-level window of type T, if any.
template <class T>
T* shownWindow()
{
    // Hidden windows are passed over, so a window that was closed but not yet deleted does not
    // count as shown. The cast also accepts derived classes: asking for PropertyDialog finds a
    // window of whichever property dialog class is open.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* t = dynamic_cast<T*>(w); t && t->isVisible()) return t;
    return nullptr;
}

// One façade method as a table row: the name for the trace, the object name and the caption its
// window must have, and a call that leaves only the caption and the modal argument open. This lets
// one loop body test them all.
struct Route {
    const char* method;
    const char* window;
    const char* ownCaption;
    std::function<int32_t(CCommonMapDialogs&, const QString& caption, int32_t modal)> call;
};

} // namespace

TEST(Facade, EachMethodOpensItsWindowAndReturnsItsDirtyStateUnlessCancelled)
{
    const auto map = mapWithLayers(QStringLiteral("Kaart"), {QStringLiteral("Rivieren")});
    const auto layers = std::make_shared<FakeLayers>();
    layers->addNamed(QStringLiteral("A"));
    const auto layer = std::make_shared<FakeLayer>();
    // The lambdas hold `map`, `layers` and `layer` by reference, so those must be declared before
    // the table and live as long as it does. The 5 handed to the Show routes and the 1 handed to
    // ShowLegends are looked for again in the opened window.
    const std::vector<Route> routes = {
        {"Show(map)", "frmMapSettings", "Map Settings",
         [&](CCommonMapDialogs& f, const QString& c, int32_t m) { return f.Show(map, 5, c, m); }},
        {"Show(layers)", "frmMapSettings", "Map Settings",
         [&](CCommonMapDialogs& f, const QString& c, int32_t m) { return f.Show(layers, 5, c, m); }},
        {"Show(layer)", "frmSettings", "Properties",
         [&](CCommonMapDialogs& f, const QString& c, int32_t m) { return f.Show(layer, 5, c, m); }},
        {"ShowDataProperties", "frmDataDialog", "Data Classify",
         [&](CCommonMapDialogs& f, const QString& c, int32_t m) { return f.ShowDataProperties(layer, c, m); }},
        {"ShowProperties", "frmProperties", "Layer Properties",
         [&](CCommonMapDialogs& f, const QString& c, int32_t m) { return f.ShowProperties(layer, c, m); }},
        {"ShowLabels", "frmLabels", "Properties",
         [&](CCommonMapDialogs& f, const QString& c, int32_t m) { return f.ShowLabels(layer, c, m); }},
        {"ShowCoordinates", "frmCoordinates", "Properties",
         [&](CCommonMapDialogs& f, const QString& c, int32_t m) { return f.ShowCoordinates(layer, c, m); }},
        {"ShowLegends", "frmLegend", "Map Annotation Properties",
         [&](CCommonMapDialogs& f, const QString& c, int32_t m) { return f.ShowLegends(map->Legends(), 1, c, m); }},
    };
    // Each row runs twice on the same façade: first OK with a caption of blanks, then Cancel with
    // a real caption. Façade and call-back are new for each row, so the recorded calls start empty
    // and index 0 is the first call of this row.
    for (const Route& r : routes) {
        SCOPED_TRACE(r.method);
        auto callBack = std::make_shared<RecordingCallBack>();
        CCommonMapDialogs facade;
        facade.setCallBack(callBack);
        // 1 is neither of the expected outcomes (-1 after OK, 0 after Cancel), so a result that
        // was never assigned shows up.
        int32_t result = 1;
        whileModal<PropertyDialog>([&] { result = r.call(facade, QStringLiteral("   "), forms::vbModal); },
                                   [&](PropertyDialog& w) {
                                       EXPECT_EQ(w.Name(), QLatin1String(r.window));
                                       EXPECT_EQ(w.Caption(), QLatin1String(r.ownCaption))
                                           << "a caption of blanks leaves the window's own";
                                       // The casts pick out the rows whose window carries an extra
                                       // argument. Show(layer) also passes 5, but it opens
                                       // frmSettings, so its flags are not looked at here.
                                       if (auto* m = dynamic_cast<frmMapSettings*>(&w)) {
                                           EXPECT_EQ(m->Flags(), 5);
                                       }
                                       if (auto* l = dynamic_cast<frmLegend*>(&w)) {
                                           EXPECT_EQ(l->StartUpIndex(), 1);
                                       }
                                       // One changed page is enough to make the whole window
                                       // dirty, and it must be marked before OK is pressed: the
                                       // method's result and the -1 in "DoOK(-1)" both come from
                                       // it.
                                       w.Pages().front()->setIsDirty(true);
                                       w.cmdOK_Click();
                                   });
        EXPECT_EQ(result, -1) << "OK after a change: True as -1";
        EXPECT_EQ(callBack->calls.value(0), QStringLiteral("Store"));
        EXPECT_EQ(callBack->calls.last(), QStringLiteral("DoOK(-1)"));

        // `result` still holds -1 from the first run, so the 0 expected below must come from this
        // call. The blanks around the title must survive; only a caption of nothing but blanks
        // falls back to the window's own.
        whileModal<PropertyDialog>([&] { result = r.call(facade, QStringLiteral(" Eigen titel "), forms::vbModal); },
                                   [&](PropertyDialog& w) {
                                       EXPECT_EQ(w.Caption(), QStringLiteral(" Eigen titel ")) << "set as given";
                                       w.Pages().front()->setIsDirty(true);
                                       w.cmdCancel_Click();
                                   });
        EXPECT_EQ(result, 0) << "Cancel, whatever was changed";
        EXPECT_EQ(shownWindow<PropertyDialog>(), nullptr) << "a modal window is gone when the method returns";
    }
}

TEST(Facade, CancelAfterApplyStillGivesNothing)
{
    auto callBack = std::make_shared<RecordingCallBack>();
    CCommonMapDialogs facade;
    facade.setCallBack(callBack);
    int32_t result = 1;
    whileModal<frmSettings>([&] { result = facade.Show(std::make_shared<FakeLayer>(), 0); },
                            [&](frmSettings& w) {
                                // The second page is marked here, not the first as in the route
                                // test, so the dirty state has to be gathered from more than the
                                // front page.
                                w.Pages()[1]->setIsDirty(true);
                                w.cmdApply_Click();
                                w.cmdCancel_Click();
                            });
    EXPECT_EQ(result, 0);
    // The whole list is compared because order and absence both matter: Apply stores and reports
    // -1, then Cancel reports 0 without a second "Store". What Apply stored is thus not stored
    // again or reported as a change by the method's result.
    EXPECT_EQ(callBack->calls, (QStringList{"Store", "DoApply(-1)", "DoCancel(0)"}));
}

TEST(Facade, AWindowShownWithoutWaitingStaysOpenAndGoesWhenClosed)
{
    CCommonMapDialogs facade;
    const auto layer = std::make_shared<FakeLayer>();
    EXPECT_EQ(facade.ShowProperties(layer, QString(), forms::vbModeless), 0) << "the dirty state at that moment";
    // A QPointer turns null when its widget is deleted, which is how the test sees the window go.
    // A plain pointer would be left dangling, and the check after OK would read freed memory.
    QPointer<frmProperties> w = shownWindow<frmProperties>();
    ASSERT_TRUE(w);
    EXPECT_FALSE(w->isModal());
    w->Properties1->setIsDirty(true);
    w->cmdOK_Click();
    // Deferred deletions are carried out by an event loop, and none runs in the test body at this
    // point. Sending these events by hand makes the deletion happen before the next check; without
    // it the pointer would still be set.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull()) << "hidden by OK, the window unloads and goes";

    // Several at once, each on its own.
    facade.ShowLabels(layer, QString(), forms::vbModeless);
    facade.Show(layer, 0, QString(), forms::vbModeless);
    QPointer<frmLabels> labels = shownWindow<frmLabels>();
    QPointer<frmSettings> settings = shownWindow<frmSettings>();
    ASSERT_TRUE(labels && settings);
    settings->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(settings.isNull()) << "the close box is Cancel, and the window goes";
    // Both windows came from the same façade and show the same layer, yet closing one must leave
    // the other open and usable.
    EXPECT_TRUE(labels && labels->isVisible());
    labels->cmdCancel_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(labels.isNull());
}

TEST(Facade, ObjectsOfTheWrongKindGiveNothingAndNoWindow)
{
    forms::BeepRecorder beeps;
    CCommonMapDialogs facade;
    const auto layer = std::make_shared<FakeLayer>();
    // Starts as true because a window that runs and is cancelled reports false, as the end of this
    // test shows. A value still true after the refused calls proves that they did not write to it.
    bool dirty = true;
    expectNoWindow([&] {
        EXPECT_EQ(facade.ShowDataClassify(layer, 0, 10, 0, dirty), 0);
        EXPECT_EQ(facade.ShowDataClassify(nullptr, 0, 10, 0, dirty), 0);
        EXPECT_EQ(facade.ShowDataOptions(layer), 0);
        EXPECT_EQ(facade.ShowGeoReference(std::make_shared<FakeLayers>()), 0);
        EXPECT_EQ(facade.ShowGeoReference(nullptr), 0);
    });
    EXPECT_TRUE(dirty) << "left as it was";
    EXPECT_EQ(beeps.count(), 0) << "the façade checks the contract before any handler beeps";

    // The classification settings class opens its window.
    const auto settings = std::make_shared<CDataProperties>();
    // The return value is 0 for a refused object and for a cancelled window alike. Only the window
    // that came up and the change of `dirty` from true to false tell the two cases apart.
    whileModal<frmDataClassify>([&] { EXPECT_EQ(facade.ShowDataClassify(settings, 0, 10, 0, dirty), 0); },
                                [](frmDataClassify& w) { w.cmdCancel_Click(); });
    EXPECT_FALSE(dirty) << "what the window reports";
}

TEST(Facade, TheHelpFileIsSetOnlyByAnActiveLanguage)
{
    dialogs_test::TestLanguage file;
    const std::vector<dialogs_test::TestLanguage::Record> records = {
        {"_HelpFileMapDialogs", "kaartdialogen.hlp", "mapdialogs.hlp"}};
    setLibraryHelpFile(QStringLiteral("eerder.hlp"));
    CCommonMapDialogs facade;
    // Both languages are loaded from the same records, and only the index differs: 0 is loaded but
    // not active, 1 is Dutch. The first must therefore leave "eerder.hlp" alone, while the second
    // puts the Dutch column, "kaartdialogen.hlp", in its place.
    const auto idle = file.load(records, 0);
    facade.setLanguage(idle);
    EXPECT_EQ(LibraryHelpFile(), QStringLiteral("eerder.hlp"));
    EXPECT_EQ(facade.Language(), idle);
    const auto dutch = file.load(records, 1);
    facade.setLanguage(dutch);
    EXPECT_EQ(LibraryHelpFile(), QStringLiteral("kaartdialogen.hlp"));
    facade.setLanguage(nullptr);
    EXPECT_EQ(LibraryHelpFile(), QStringLiteral("kaartdialogen.hlp")) << "none leaves the name";
    EXPECT_EQ(facade.Language(), nullptr);
    // The name is kept outside the façade and outlives it, so it is emptied here to keep it from
    // reaching tests that run later in the same process.
    setLibraryHelpFile(QString());
}

TEST(Facade, LanguageAndCallBackAreHeldWeakly)
{
    CCommonMapDialogs facade;
    auto callBack = std::make_shared<RecordingCallBack>();
    facade.setCallBack(callBack);
    EXPECT_EQ(facade.CallBack(), callBack);
    // The test holds the only lasting reference. If the façade kept a strong one, the object would
    // survive this reset and CallBack() would still return it.
    callBack.reset();
    EXPECT_EQ(facade.CallBack(), nullptr) << "a call-back the host let go reads as none";
    dialogs_test::TestLanguage file;
    auto language = file.load({}, 1);
    facade.setLanguage(language);
    language.reset();
    EXPECT_EQ(facade.Language(), nullptr);

    // A call-back object that is no call-back is not registered: the window
    // then has no Apply.
    facade.setCallBack(std::make_shared<FakeLayer>());
    // The layer is a temporary of the call expression and lives until ShowProperties returns,
    // which for a modal window is after OK. A modeless call would return while the window was
    // still open.
    whileModal<frmProperties>([&] { facade.ShowProperties(std::make_shared<FakeLayer>()); },
                              [](frmProperties& w) {
                                  EXPECT_EQ(w.CallBack(), nullptr);
                                  EXPECT_FALSE(w.cmdApply->isVisible());
                                  w.cmdOK_Click();
                              });
}

TEST(Facade, ListSelectionGivesTheHostsIndices)
{
    CCommonMapDialogs facade;
    // The two arrays have different lower bounds: `items` runs from 0 to 2, `chosen` from 1 to 1.
    // What comes back in `chosen` is an index into `items`, not a position counted from 1.
    vb::Array<QString> items(0, 2);
    items(0) = QStringLiteral(" a ");
    items(1) = QString();
    items(2) = QStringLiteral(" b ");
    vb::Array<int32_t> chosen(1, 1);
    // 99 is no index of `items`, so it cannot be mistaken for a choice: it must be overwritten
    // after OK and must still be there after Cancel.
    chosen(1) = 99;
    int32_t count = -1;
    whileModal<frmListSelection>(
        [&] { count = facade.ShowListSelection(items, false, 0, QStringLiteral("Kies"), false, QString(), chosen); },
        [](frmListSelection& w) {
            QListWidget* list = w.shownList();
            ASSERT_EQ(list->count(), 3);
            // The list shows trimmed texts, and an empty item shows its index instead: " a "
            // becomes "a", and the empty items(1) becomes "1".
            EXPECT_EQ(list->item(0)->text(), QStringLiteral("a"));
            EXPECT_EQ(list->item(1)->text(), QStringLiteral("1"));
            EXPECT_EQ(list->item(2)->text(), QStringLiteral("b"));
            EXPECT_EQ(w.Caption(), QStringLiteral("Kies"));
            // Row 2 stands for items(2), so the call returns a count of 1 and puts 2 in chosen(1).
            list->setCurrentRow(2);
            w.cmdOK_Click();
        });
    EXPECT_EQ(count, 1);
    EXPECT_EQ(chosen.UBound(), 1);
    EXPECT_EQ(chosen(1), 2);

    chosen(1) = 99;
    whileModal<frmListSelection>(
        [&] { count = facade.ShowListSelection(items, true, 1, QString(), false, QString(), chosen); },
        [](frmListSelection& w) {
            w.shownList()->item(0)->setSelected(true);
            w.cmdCancel_Click();
        });
    EXPECT_EQ(count, 0);
    EXPECT_EQ(chosen(1), 99) << "cancelled: the host's array stays";
}

TEST(Facade, AddLayerAlwaysOffersSeveralFilesAndAddDataOne)
{
    // What the file dialogs remember lives outside the façade, so it is cleared first; otherwise
    // an earlier test could influence where these dialogs start.
    resetFileDialogMemory();
    forms::DialogRecorder dialogs;
    CCommonMapDialogs facade;
    vb::Array<QString> files(1, 1);
    files(1) = QStringLiteral("/kaarten/start.shp");
    // Answers are queued before the call that uses them, because the recorder replies in place of
    // a real dialog and the call does not return until it has one.
    dialogs.answerFiles({"/kaarten/wegen.shp", "/kaarten/dijken.shp"});
    // The flag is false here and true for ShowAddData below, while the expected kinds are
    // OpenMultiple and Open. A façade that let the flag ask for several files would fail both
    // checks.
    EXPECT_TRUE(facade.ShowAddLayer(0, false, files));
    EXPECT_EQ(dialogs.records().back().kind, forms::DialogRecorder::OpenMultiple);
    EXPECT_EQ(dialogs.records().back().file.fileName, QStringLiteral("/kaarten/start.shp"))
        << "element 1 is the name the dialog starts from";
    // The array came in with one element and must have been enlarged to 1 to 2. This is an ASSERT
    // because reading files(2) makes no sense when the bound is wrong.
    ASSERT_EQ(files.UBound(), 2);
    EXPECT_EQ(files(1), QStringLiteral("/kaarten/wegen.shp"));
    EXPECT_EQ(files(2), QStringLiteral("/kaarten/dijken.shp"));

    // Passed without bounds, unlike `files` above: there is no name to start from, and the method
    // itself must give the array its element 1.
    vb::Array<QString> data;
    dialogs.answerFile(QStringLiteral("/data/peil.tdl"));
    EXPECT_TRUE(facade.ShowAddData(0, true, data));
    EXPECT_EQ(dialogs.records().back().kind, forms::DialogRecorder::Open);
    EXPECT_EQ(data(1), QStringLiteral("/data/peil.tdl"));

    dialogs.cancel();
    EXPECT_FALSE(facade.ShowAddData(0, true, data));
    EXPECT_EQ(data(1), QStringLiteral("/data/peil.tdl")) << "cancelled: the files stay";
}

TEST(Facade, TheFileNotFoundBoxesAndTheirOutcomes)
{
    struct Case {
        const char* name;
        bool data;
        QString message, caption;
    };
    const std::vector<Case> cases = {
        {"layer", false, "File not found: /kaarten/Wegen.shp\r\nDo you want to specify a new file?\r\n", "Open layer"},
        {"data", true, "Data file not found: /kaarten/Wegen.shp\r\nDo you want to specify a new file?\r\n",
         "Open Data"},
    };
    const QString missing = QStringLiteral("/kaarten/Wegen.shp");
    resetFileDialogMemory();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Created anew in each round, so the single beep expected while the first box is open
        // belongs to that box and not to the previous case.
        forms::BeepRecorder beeps;
        forms::DialogRecorder dialogs;
        CCommonMapDialogs facade;
        const auto ask = [&](QString& newName, bool& cancelAll) {
            return c.data ? facade.ShowDataFileNotFound(missing, newName, cancelAll)
                          : facade.ShowFileNotFound(missing, newName, cancelAll);
        };
        // Starts non-empty so that the empty name expected after Cancel All is seen to be written
        // by the call.
        QString newName = QStringLiteral("old");
        bool cancelAll = false;
        whileModal<frmMsgBox>([&] { EXPECT_FALSE(ask(newName, cancelAll)); },
                              [&](frmMsgBox& box) {
                                  EXPECT_EQ(box.lblMsg->text(), c.message);
                                  EXPECT_EQ(box.Caption(), c.caption);
                                  EXPECT_EQ(box.Style(), c.data ? 1 : 0);
                                  EXPECT_EQ(beeps.count(), 1);
                                  box.cmdCancelAll->click();
                              });
        EXPECT_TRUE(cancelAll);
        EXPECT_EQ(newName, QString());

        // Browse, the open dialog cancelled (the box stays), Browse again with
        // a file.
        const QString found = c.data ? QStringLiteral("/elders/peil.tdl") : QStringLiteral("/elders/wegen.shp");
        // The answers are used in order: the first Browse gets the cancelled dialog and must leave
        // the box open, the second gets the file. No other button is pressed after that, so
        // choosing a file must close the box by itself.
        dialogs.cancel().answerFile(found);
        whileModal<frmMsgBox>([&] { ask(newName, cancelAll); },
                              [&](frmMsgBox& box) {
                                  box.cmdBrowse->click();
                                  EXPECT_TRUE(box.isVisible());
                                  box.cmdBrowse->click();
                              });
        // `cancelAll` was still true from the first box, so the call has to clear it and not
        // merely leave it alone.
        EXPECT_FALSE(cancelAll);
        EXPECT_EQ(newName, found);
        EXPECT_EQ(dialogs.records().front().file.fileName, missing) << "the dialog starts at the missing file";
        EXPECT_EQ(dialogs.records().front().kind, c.data ? forms::DialogRecorder::Open : forms::DialogRecorder::OpenMultiple);

        // Plain Cancel also empties the name, which still held the found file, but leaves
        // `cancelAll` false. That flag is the only difference from Cancel All for the caller.
        whileModal<frmMsgBox>([&] { ask(newName, cancelAll); }, [](frmMsgBox& box) { box.cmdCancel->click(); });
        EXPECT_FALSE(cancelAll);
        EXPECT_EQ(newName, QString());
    }
}

TEST(Facade, AMapsMissingFileEventsAreAnsweredThroughTheFacade)
{
    CCommonMapDialogs facade;
    const auto map = std::make_shared<CMap>();
    // The handler drops the method's return value; the answer travels back through the two
    // references, which the signal passes on to whoever raised it. The lambda refers to `facade`,
    // which is declared before `map` and so is destroyed after it.
    map->LayerFileNotFound.connect(
        [&](const QString& file, QString& newName, bool& cancelAll) { facade.ShowFileNotFound(file, newName, cancelAll); });
    map->LayerDataFileNotFound.connect([&](const QString& file, QString& newName, bool& cancelAll) {
        facade.ShowDataFileNotFound(file, newName, cancelAll);
    });
    QString newName;
    bool cancelAll = false;
    // The event is raised by hand, so no layer file has to be missing on disk.
    whileModal<frmMsgBox>([&] { map->LayerFileNotFound(QStringLiteral("/weg.shp"), newName, cancelAll); },
                          [](frmMsgBox& box) {
                              EXPECT_EQ(box.Caption(), QStringLiteral("Open layer"));
                              box.cmdCancelAll->click();
                          });
    EXPECT_TRUE(cancelAll);
    // `cancelAll` enters this second event as true, left by the first one, so the false expected
    // at the end shows that Cancel in the data box resets it through the event.
    whileModal<frmMsgBox>([&] { map->LayerDataFileNotFound(QStringLiteral("/weg.tdl"), newName, cancelAll); },
                          [](frmMsgBox& box) {
                              EXPECT_EQ(box.Caption(), QStringLiteral("Open Data"));
                              box.cmdCancel->click();
                          });
    EXPECT_FALSE(cancelAll);
}
