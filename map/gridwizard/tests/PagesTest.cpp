// The pages of the grid-order wizard: the introduction's box and its
// texts, the grid-order page's list, map layers, colours and moves (also
// with a grid whose file cannot be loaded), and the finish page's report
// following the order.
#include "WizardTestSupport.h"

#include "forms/Beep.h"
#include "forms/Prompts.h"
#include "gdi/Gdi.h"
#include "map/document/Map.h"
#include "map/gridwizard/GridPages.h"
#include "map/gridwizard/Mapper.h"
#include "map/gridwizard/WzdControllers.h"
#include "map/gridwizard/frmWizard.h"
#include "map/objects/LineFillBorder.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>

#include <map>

using namespace ovngrwiz;
using wizardtest::fixture;
using wizardtest::gridOf;
using wizardtest::gridsOf;
using wizardtest::idsOf;

namespace {

// Drives the wizard's pages through their own buttons and compares what the list, the map viewer,
// the working collection and the host's collection hold afterwards. The fixture's run() builds the
// host collection, starts the wizard and calls the test's body from inside the modal display; a
// wizard left open is then cancelled so that Start can return. Moves act on the working copy, and
// the host's collection is checked after Finish. List rows count from 0, while layers, grids,
// pages and SelectedPosition count from 1, which the expected numbers depend on.
QStringList rowsOf(const QListWidget& list)
{
    QStringList rows;
    for (int i = 0; i < list.count(); ++i) rows << list.item(i)->text();
    return rows;
}

// Layers come in drawing order: the first name is the layer at the bottom of the map and the last
// is drawn over the others.
QStringList layerNamesOf(const Mapper& viewer)
{
    QStringList names;
    const auto layers = viewer.Map()->Layers();
    for (int32_t i = 1; i <= layers->Count(); ++i) names << layers->Item(i)->Name();
    return names;
}

// Keeps the host collection and the wizard as members, so that the body can reach them while the
// wizard runs and a test can still look at them once run() has returned.
class WizardPages : public ::testing::Test {
protected:
    // Messages raised while the pages load, such as the one for a grid file that is missing, come
    // before the body runs, so the way to answer them has to be settled here.
    void SetUp() override { prompts.acceptDefaults(); }
    // Runs a wizard on grids, on the grid-order page unless introduction,
    // with body inside it; the wizard is cancelled afterwards when body
    // left it open.
    void run(const std::vector<std::shared_ptr<ovngrid::CD2Grid>>& grids, bool introduction,
             const std::function<void(frmWizard&)>& body)
    {
        host = gridsOf(grids);
        wizard = std::make_shared<CWzdGridOrder>();
        wizard->setGrids(host);
        // The settings go in before Start, because the first page is chosen and its texts are
        // translated as the wizard opens.
        wizard->Properties()->setHideIntroduction(!introduction);
        if (language) wizard->Properties()->setLanguage(language);
        // Must be set up before Start, which does not return until the wizard has closed. An
        // ASSERT that fails in body returns from body alone, so the closing steps below still run
        // and the test does not hang.
        wizardtest::whenShown(&wizard->Frame(), [&] {
            body(wizard->Frame());
            // A body that clicked Finish has already unloaded the frame, and there is nothing left
            // to cancel.
            if (wizard->Frame().IsLoaded()) {
                // Unload asks for confirmation before it cancels, so the answer has to be waiting
                // when the question comes.
                prompts.answer(forms::vbYes);
                wizard->Frame().Unload();
            }
        });
        wizard->Start();
    }
    // Pages are numbered from 1: the introduction, the grid order, the finish. Call this while the
    // wizard is running, as the page is looked up through its frame.
    GridOrder& orderPage() { return *dynamic_cast<GridOrder*>(wizard->Frame().PageHandle(2)); }

    // Declared first and so destroyed last: messages raised while the wizard is torn down still
    // end up here.
    forms::PromptRecorder prompts;
    // Stays null unless a test fills it before run(), which then leaves the wizard's language
    // unset.
    std::shared_ptr<wizardtest::TableLanguage> language;
    // The collection handed to the wizard. Its order can differ from that of WorkingGrids() while
    // the wizard is open.
    std::shared_ptr<ovngrid::CD2Grids> host;
    std::shared_ptr<CWzdGridOrder> wizard;
};

TEST_F(WizardPages, TheGridOrderPageListsTheGridsAndColoursTheirLayers)
{
    run({gridOf(fixture("outer.asc"), "a", "A"), gridOf(fixture("middle.asc"), "b"),
         gridOf(fixture("inner.asc"), "c", "C")},
        false, [&](frmWizard&) {
            GridOrder& page = orderPage();
            // The second grid was given no name, so its ID "b" stands in the list and as the
            // layer's name.
            EXPECT_EQ(rowsOf(*page.lstGrids), QStringList({"A", "b", "C"}));
            EXPECT_TRUE(page.lstGrids->isEnabled());
            EXPECT_EQ(page.SelectedPosition(), 1);
            EXPECT_EQ(layerNamesOf(*page.Mapper1), QStringList({"A", "b", "C"}));
            // Red is in the lowest byte and blue in the third, so 0x800000 is blue 128 and not
            // red.
            const int32_t colours[] = {0x800000, 0x008000, 0x808000}; // (0, 0, 128), (0, 128, 0), (0, 128, 128)
            const auto layers = page.Mapper1->Map()->Layers();
            for (int32_t i = 1; i <= 3; ++i) {
                // The map hands out its layers by their general type; the fill and line checked
                // here are reached through the grid type.
                const auto grid = std::dynamic_pointer_cast<ovngrid::CD2Grid>(layers->Item(i));
                ASSERT_TRUE(grid);
                EXPECT_EQ(grid->Fill()->Color(), colours[i - 1]);
                EXPECT_EQ(grid->Fill()->Style(), mplFSSolid);
                EXPECT_EQ(grid->Line()->Color(), colours[i - 1]);
            }
            // The constant has its top bit set and does not fit a positive int32_t, so it is cast
            // to the same negative number that BackColor gives. An empty collection leaves another
            // background, as a later test checks.
            EXPECT_EQ(page.Mapper1->BackColor(), static_cast<int32_t>(0x8000000C));
            EXPECT_EQ(page.lblHlp[0]->text(), QStringLiteral("Bottom (Parent)"));
            EXPECT_EQ(page.lblHlp[1]->text(), QStringLiteral("Top (Child)"));
            // The frame is not left frozen after loading.
            EXPECT_FALSE(wizard->Frame().Frozen());
        });
}

// Where each grid lies on its own (outside the grids nested in it) the
// viewer shows its layer's colour, under the first order and after moves.
TEST_F(WizardPages, TheViewerShowsEachGridInItsLayersColourWhereItLies)
{
    // A point of each fixture outside the grids nested in it and clear of
    // the labels at the grids' centres (world units).
    const std::map<QString, QPointF> ownPoint = {
        {QStringLiteral("outer"), {80, 70}}, {QStringLiteral("middle"), {25, 25}}, {QStringLiteral("inner"), {31, 30.7}}};
    // The host hands the grids over child first, so the child starts under its parents.
    run({gridOf(fixture("inner.asc"), "inner", "Inner"), gridOf(fixture("middle.asc"), "middle", "Middle"),
         gridOf(fixture("outer.asc"), "outer", "Outer")},
        false, [&](frmWizard&) {
            GridOrder& page = orderPage();
            Mapper& viewer = *page.Mapper1;
            const auto layers = viewer.Map()->Layers();
            ASSERT_EQ(layers->Count(), 3);
            // Converts the point at each call, so the pixel follows the map's current view, and
            // reads it from a fresh picture of the map widget.
            const auto colourAt = [&](const QString& id) {
                int32_t px = 0, py = 0;
                viewer.WorldToPixel(ownPoint.at(id).x(), ownPoint.at(id).y(), px, py);
                return viewer.pctMap->grab().toImage().pixelColor(px, py);
            };
            // Looks the layer up by key, because its position changes with each move.
            const auto layerColour = [&](const QString& id) {
                for (int32_t i = 1; i <= layers->Count(); ++i)
                    if (layers->Item(i)->Key() == id)
                        return gdi::toQColor(std::dynamic_pointer_cast<ovngrid::CD2Grid>(layers->Item(i))->Fill()->Color());
                return QColor();
            };
            // Child first: the outer grid, drawn last, covers the others.
            viewer.MapRedraw();
            // The points of middle and inner lie inside outer too, so all three show outer's
            // colour as long as outer is drawn last.
            for (const QString& id : {QStringLiteral("outer"), QStringLiteral("middle"), QStringLiteral("inner")})
                EXPECT_EQ(colourAt(id), layerColour(QStringLiteral("outer"))) << id.toStdString();
            // Parent first: each grid shows where it lies.
            page.lstGrids->setCurrentRow(0);
            // Inner, Middle, Outer becomes Middle, Inner, Outer and then Middle, Outer, Inner. The
            // second click needs no new selection, because the selection goes along with the moved
            // row.
            page.cmdDown->click();
            page.cmdDown->click();
            ASSERT_EQ(layerNamesOf(viewer), QStringList({"Middle", "Outer", "Inner"}));
            // Outer is now in row 1; one move up gives Outer, Middle, Inner.
            page.lstGrids->setCurrentRow(1);
            page.cmdUp->click();
            ASSERT_EQ(layerNamesOf(viewer), QStringList({"Outer", "Middle", "Inner"}));
            // The comparison with the layer's colour would also pass if two layers had the same
            // one, so the three colours are counted as well.
            QSet<QRgb> seen;
            for (const QString& id : {QStringLiteral("outer"), QStringLiteral("middle"), QStringLiteral("inner")}) {
                EXPECT_EQ(colourAt(id), layerColour(id)) << id.toStdString();
                seen.insert(colourAt(id).rgb());
            }
            EXPECT_EQ(seen.size(), 3);
        });
}

TEST_F(WizardPages, SeventeenGridsShareTheSixteenColours)
{
    // The colours repeat after sixteen, so position 17 gets that of position 1. The values are
    // checked on the static method first and then on the layers of a running wizard.
    EXPECT_EQ(GridOrder::LayerColour(1), GridOrder::LayerColour(17));
    EXPECT_EQ(GridOrder::LayerColour(16), 0);
    EXPECT_EQ(GridOrder::LayerColour(7), 0xC0C0C0);
    EXPECT_EQ(GridOrder::LayerColour(12), 0x0000FF);
    std::vector<std::shared_ptr<ovngrid::CD2Grid>> grids;
    // One file serves for all the layers; the IDs have to differ because the collection holds each
    // grid under its ID.
    for (int i = 1; i <= 17; ++i) grids.push_back(gridOf(fixture("apart.asc"), QStringLiteral("g%1").arg(i)));
    run(grids, false, [&](frmWizard&) {
        const auto layers = orderPage().Mapper1->Map()->Layers();
        ASSERT_EQ(layers->Count(), 17);
        const auto colourOf = [&](int32_t i) {
            return std::dynamic_pointer_cast<ovngrid::CD2Grid>(layers->Item(i))->Fill()->Color();
        };
        EXPECT_EQ(colourOf(1), 0x800000);
        EXPECT_EQ(colourOf(17), 0x800000);
        EXPECT_EQ(colourOf(16), 0);
    });
}

TEST_F(WizardPages, MovesKeepListMapAndWorkingCopyInStepAndBeepAtTheEnds)
{
    run({gridOf(fixture("outer.asc"), "a", "A"), gridOf(fixture("middle.asc"), "b"),
         gridOf(fixture("inner.asc"), "c", "C")},
        false, [&](frmWizard& frame) {
            GridOrder& page = orderPage();
            forms::BeepRecorder beeps;
            // Row 1 is "b", the second of three, so a single move down takes it to the end and the
            // next one has nowhere to go.
            page.lstGrids->setCurrentRow(1);
            EXPECT_EQ(page.SelectedPosition(), 2);
            page.cmdDown->click();
            EXPECT_EQ(rowsOf(*page.lstGrids), QStringList({"A", "C", "b"}));
            // The selection follows the grid and does not stay on the old row; the next click
            // therefore tries to move "b" again.
            EXPECT_EQ(page.lstGrids->currentRow(), 2);
            EXPECT_EQ(layerNamesOf(*page.Mapper1), QStringList({"A", "C", "b"}));
            EXPECT_EQ(idsOf(*wizard->WorkingGrids()), QStringList({"a", "c", "b"}));
            EXPECT_EQ(beeps.count(), 0);
            // At the end of the list a move only beeps: the rows and the working copy are compared
            // again below and must be unchanged.
            page.cmdDown->click();
            EXPECT_EQ(beeps.count(), 1);
            page.lstGrids->setCurrentRow(0);
            page.cmdUp->click();
            EXPECT_EQ(beeps.count(), 2);
            EXPECT_EQ(rowsOf(*page.lstGrids), QStringList({"A", "C", "b"}));
            EXPECT_EQ(idsOf(*wizard->WorkingGrids()), QStringList({"a", "c", "b"}));
            EXPECT_FALSE(wizard->Properties()->Canceled());

            // Back to the introduction and on again: nothing is loaded again.
            const auto first = page.Mapper1->Map()->Layers()->Item(1);
            frame.cmdStepBack->click();
            frame.cmdStepFwd->click();
            // The same layer object, not just one of the same name, shows that the map was kept.
            // Holding the pointer in first also stops a new layer from reusing its address.
            EXPECT_EQ(page.Mapper1->Map()->Layers()->Item(1), first);
            EXPECT_EQ(layerNamesOf(*page.Mapper1), QStringList({"A", "C", "b"}));
            EXPECT_EQ(rowsOf(*page.lstGrids), QStringList({"A", "C", "b"}));
        });
}

TEST_F(WizardPages, AGridWhoseFileCannotBeLoadedStaysListedAndMovesStayInStep)
{
    run({gridOf(fixture("outer.asc"), "a", "A"), gridOf(fixture("missing.asc"), "x", "X"),
         gridOf(fixture("inner.asc"), "c", "C")},
        false, [&](frmWizard&) {
            GridOrder& page = orderPage();
            bool told = false;
            // Searches the records for the text, so other messages raised during loading do not
            // matter.
            for (const auto& r : prompts.records()) told = told || r.text == QStringLiteral("error loading newgrid");
            EXPECT_TRUE(told);
            EXPECT_EQ(rowsOf(*page.lstGrids), QStringList({"A", "X", "C"}));
            // From here on rows and layers no longer match by number: "C" is row 2 of the list but
            // the second and last layer of the map.
            EXPECT_EQ(layerNamesOf(*page.Mapper1), QStringList({"A", "C"}));
            // Rows are counted from 0 here. A row without a layer gives an empty key, which tells
            // the move that the map has nothing to swap.
            EXPECT_TRUE(page.LayerKeyOfRow(1).isEmpty());
            // X up: the map's order does not change.
            page.lstGrids->setCurrentRow(1);
            page.cmdUp->click();
            EXPECT_EQ(rowsOf(*page.lstGrids), QStringList({"X", "A", "C"}));
            EXPECT_EQ(layerNamesOf(*page.Mapper1), QStringList({"A", "C"}));
            EXPECT_EQ(idsOf(*wizard->WorkingGrids()), QStringList({"x", "a", "c"}));
            // C up: C and A swap on the map as in the list.
            page.lstGrids->setCurrentRow(2);
            page.cmdUp->click();
            // The two swapped rows both have a layer, so the map must swap as well, although its
            // layer positions (1 and 2) are not the list positions (2 and 3).
            EXPECT_EQ(rowsOf(*page.lstGrids), QStringList({"X", "C", "A"}));
            EXPECT_EQ(layerNamesOf(*page.Mapper1), QStringList({"C", "A"}));
            EXPECT_EQ(idsOf(*wizard->WorkingGrids()), QStringList({"x", "c", "a"}));
            // The key belongs to the grid and moves with it: row 1, which had none while X was
            // there, now answers "c".
            EXPECT_EQ(page.LayerKeyOfRow(1), QStringLiteral("c"));
        });
}

TEST_F(WizardPages, AnEmptyCollectionLeavesAnEmptyListAndMap)
{
    run({}, false, [&](frmWizard&) {
        GridOrder& page = orderPage();
        EXPECT_TRUE(page.lstGrids->isEnabled());
        EXPECT_EQ(page.lstGrids->count(), 0);
        EXPECT_EQ(page.Mapper1->Map()->Layers()->Count(), 0);
        EXPECT_NE(page.Mapper1->BackColor(), static_cast<int32_t>(0x8000000C));
        forms::BeepRecorder beeps;
        // With no grid there is no selection, and a move is treated like one at the end of the
        // list.
        page.cmdDown->click();
        EXPECT_EQ(beeps.count(), 1);
    });
}

TEST_F(WizardPages, TheIntroductionsBoxDecidesTheFirstPageAndItsTextsAreTranslatedOnEveryShow)
{
    // Has to be set before run(), which passes it on to the wizard.
    language = std::make_shared<wizardtest::TableLanguage>();
    language->table.insert(QStringLiteral("Show this page at startup."),
                           QStringLiteral("Deze pagina bij het starten tonen."));
    run({gridOf(fixture("outer.asc"), "a")}, true, [&](frmWizard& frame) {
        auto* intro = dynamic_cast<GridIntroduction*>(frame.PageHandle(1));
        ASSERT_NE(intro, nullptr);
        EXPECT_TRUE(intro->chkShowIntroduction->isEnabled());
        EXPECT_TRUE(intro->chkShowIntroduction->isChecked());
        EXPECT_EQ(intro->chkShowIntroduction->text(), QStringLiteral("Deze pagina bij het starten tonen."));
        intro->chkShowIntroduction->click();
        // The box and the setting are opposites: clearing "show" sets HideIntroduction. The second
        // click puts both back, so the steps below start from the initial state.
        EXPECT_TRUE(wizard->Properties()->HideIntroduction());
        intro->chkShowIntroduction->click();
        EXPECT_FALSE(wizard->Properties()->HideIntroduction());
        // Taken after the first showing, so that the difference below counts just the step forward
        // and back.
        const auto asked = language->asked.size();
        frame.cmdStepFwd->click();
        frame.cmdStepBack->click();
        // Both texts again on the return, and the two hints on page 2.
        EXPECT_EQ(language->asked.size(), asked + 4);
        EXPECT_TRUE(language->asked.contains(QStringLiteral("Bottom (Parent)")));
        EXPECT_EQ(frame.picSplash->pixmap().size(), QSize(130, 274));
    });
    // Without a frame the box is disabled.
    GridIntroduction alone;
    alone.BeforePageShow(0);
    EXPECT_FALSE(alone.chkShowIntroduction->isEnabled());
}

TEST_F(WizardPages, TheFinishPageReportsTheCurrentOrderEachTimeItShows)
{
    run({gridOf(fixture("inner.asc"), "inner"), gridOf(fixture("outer.asc"), "outer")}, false, [&](frmWizard& frame) {
        frame.cmdStepFwd->click();
        auto* finish = dynamic_cast<GridFinish*>(frame.PageHandle(3));
        ASSERT_NE(finish, nullptr);
        // Inner stands first here, so outer is reported as its child although outer is the larger
        // one: the report goes by overlap and order, not by which grid contains the other.
        EXPECT_EQ(finish->SummaryText(), QStringLiteral("\r\nDomain: outer\r\n\tIs Child of domain: inner\r\n"
                                                        "\r\nDomain: inner\r\n\tNo parent domains\r\n"));
        // The text box turns each CR LF into a single line feed, so its plain text differs from
        // SummaryText() in just that.
        EXPECT_EQ(finish->txtSummary->toPlainText(),
                  QStringLiteral("\nDomain: outer\n\tIs Child of domain: inner\n\nDomain: inner\n\tNo parent domains\n"));
        EXPECT_TRUE(finish->txtSummary->isReadOnly());
        frame.cmdStepBack->click();
        // Moves outer above inner. The finish page must build its report anew when it is shown
        // again, and the pointer taken above still refers to that page.
        orderPage().lstGrids->setCurrentRow(1);
        orderPage().cmdUp->click();
        frame.cmdStepFwd->click();
        EXPECT_EQ(finish->SummaryText(), QStringLiteral("\r\nDomain: inner\r\n\tIs Child of domain: outer\r\n"
                                                        "\r\nDomain: outer\r\n\tNo parent domains\r\n"));
        EXPECT_EQ(frame.cmdTerminate->text(), QStringLiteral("Finish"));
        // Closes the wizard from inside the body, so run() finds the frame unloaded and does not
        // cancel.
        frame.cmdTerminate->click();
    });
    // Looked at after Start has returned: Finish has carried the new order over to the host's
    // collection.
    EXPECT_EQ(idsOf(*host), QStringList({"outer", "inner"}));
}

} // namespace
