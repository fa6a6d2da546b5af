// The grid-order controller: the working copy and its moves, finishing into
// the host's own collection, the cancel question and what Canceled tells
// the host; the map controller without pages.
#include "WizardTestSupport.h"

#include "com/ClassRegistry.h"
#include "forms/Prompts.h"
#include "map/gridwizard/WzdControllers.h"
#include "map/gridwizard/frmWizard.h"

#include <QTimer>

using namespace ovngrwiz;
using wizardtest::fixture;
using wizardtest::gridOf;
using wizardtest::gridsOf;
using wizardtest::idsOf;

namespace {

// Each test gets a host collection of the grids A, B and C and a wizard that opens on its second
// page. Nothing is shown until run is called, so settings can still be changed first.
class GridOrderController : public ::testing::Test {
protected:
    void SetUp() override
    {
        prompts.acceptDefaults();
        a = gridOf(fixture("outer.asc"), QStringLiteral("A"));
        b = gridOf(fixture("middle.asc"), QStringLiteral("B"));
        c = gridOf(fixture("inner.asc"), QStringLiteral("C"));
        host = gridsOf({a, b, c});
        wizard = std::make_shared<CWzdGridOrder>();
        wizard->setGrids(host);
        wizard->Properties()->setHideIntroduction(true);
    }
    // Runs the wizard with body inside it.
    void run(const std::function<void(frmWizard&)>& body)
    {
        // The body is queued before Start, because Start shows the frame modally and returns only
        // once it has closed. The body must therefore close the frame itself.
        wizardtest::whenShown(&wizard->Frame(), [&] { body(wizard->Frame()); });
        wizard->Start();
    }
    forms::PromptRecorder prompts;
    std::shared_ptr<ovngrid::CD2Grid> a, b, c;
    std::shared_ptr<ovngrid::CD2Grids> host;
    std::shared_ptr<CWzdGridOrder> wizard;
};

TEST_F(GridOrderController, MovesInsideTheWorkingCopy)
{
    struct MoveCase {
        int from, to;
        bool answer;
        const char* order;
    };
    // Positions count from 1, and the moved grid ends at position to: 1 -> 3 turns A B C into B C
    // A, 3 -> 2 gives A C B. Equal positions and those outside 1 to 3 are refused.
    const MoveCase cases[] = {
        {1, 3, true, "B C A"}, {3, 1, true, "C A B"}, {3, 2, true, "A C B"}, {1, 2, true, "B A C"},
        {2, 2, false, "A B C"}, {0, 1, false, "A B C"}, {1, 4, false, "A B C"}, {4, 1, false, "A B C"},
    };
    for (const MoveCase& m : cases) {
        run([&](frmWizard& f) {
            // Set by hand so that the check below tells both results apart: a move that works
            // clears it, a refused one leaves it true.
            wizard->Properties()->setCanceled(true);
            EXPECT_EQ(wizard->MoveGrid(m.from, m.to), m.answer) << m.from << " -> " << m.to;
            EXPECT_EQ(idsOf(*wizard->WorkingGrids()).join(' '), QString::fromLatin1(m.order)) << m.from << " -> " << m.to;
            EXPECT_EQ(wizard->Properties()->Canceled(), !m.answer);
            // The host's collection waits for the finish.
            EXPECT_EQ(idsOf(*host).join(' '), QStringLiteral("A B C"));
            // The answer must be ready before Unload, which asks the cancel question while it
            // runs.
            prompts.answer(forms::vbYes);
            f.Unload();
        });
        // A frame runs only once, so the next case needs a new controller. The cancelled run left
        // the host at A B C for it.
        wizard = std::make_shared<CWzdGridOrder>();
        wizard->setGrids(host);
        wizard->Properties()->setHideIntroduction(true);
    }
}

TEST_F(GridOrderController, FinishingRefillsTheHostsOwnCollectionInTheNewOrder)
{
    // Kept to show that finishing refills the same collection object instead of replacing it,
    // since the host may hold its own pointer.
    const ovngrid::CD2Grids* before = host.get();
    run([&](frmWizard& f) {
        EXPECT_TRUE(wizard->MoveGrid(3, 2));
        // On page 3, the last one, the terminate button finishes without a question, hence the
        // prompt count of 0 below.
        f.StepTo(3);
        f.cmdTerminate->click(); // "Finish"
    });
    EXPECT_EQ(wizard->Grids().get(), before);
    EXPECT_EQ(idsOf(*host).join(' '), QStringLiteral("A C B"));
    EXPECT_EQ(host->Item(2).get(), c.get());
    EXPECT_EQ(host->Item(QStringLiteral("B")).get(), b.get());
    EXPECT_FALSE(wizard->Properties()->Canceled());
    EXPECT_EQ(prompts.count(), 0u);
}

TEST_F(GridOrderController, FinishingWithoutAMoveKeepsTheOrderAndReportsCanceled)
{
    run([&](frmWizard& f) {
        f.StepTo(3);
        f.close(); // the close box on the last page finishes too
    });
    EXPECT_EQ(idsOf(*host).join(' '), QStringLiteral("A B C"));
    EXPECT_TRUE(wizard->Properties()->Canceled());
}

TEST_F(GridOrderController, TheCancelQuestionYesClosesNoStaysAndLeavesTheResultAlone)
{
    run([&](frmWizard& f) {
        // The move clears Canceled, so the checks below can see that No leaves it false and Yes
        // sets it to true.
        EXPECT_TRUE(wizard->MoveGrid(1, 2));
        EXPECT_FALSE(wizard->Properties()->Canceled());
        prompts.answer(forms::vbNo);
        f.cmdTerminate->click();
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(prompts.last().text, QStringLiteral("Are you sure you want to cancel the wizard?"));
        EXPECT_EQ(prompts.last().title, QStringLiteral("Wizard"));
        EXPECT_EQ(prompts.last().buttons, forms::vbQuestion | forms::vbYesNo);
        // Declining leaves Canceled as it was.
        EXPECT_FALSE(wizard->Properties()->Canceled());
        prompts.answer(forms::vbYes);
        f.cmdTerminate->click();
        EXPECT_FALSE(f.IsLoaded());
    });
    EXPECT_TRUE(wizard->Properties()->Canceled());
    // The working copy stood at B A C when the wizard was cancelled; none of that reaches the
    // host.
    EXPECT_EQ(idsOf(*host).join(' '), QStringLiteral("A B C"));
}

TEST_F(GridOrderController, CanceledStartsTrueOnEveryRunAndADeclinedCancelKeepsIt)
{
    wizard->Properties()->setCanceled(false); // left over from an earlier run
    run([&](frmWizard& f) {
        EXPECT_TRUE(wizard->Properties()->Canceled());
        prompts.answer(forms::vbNo);
        f.cmdTerminate->click();
        EXPECT_TRUE(wizard->Properties()->Canceled());
        f.StepTo(3);
        f.cmdTerminate->click();
    });
    EXPECT_TRUE(wizard->Properties()->Canceled());
}

TEST_F(GridOrderController, StartErrorsOfTheCollectionsReachTheHostBeforeAnythingShows)
{
    auto lonely = std::make_shared<CWzdGridOrder>();
    EXPECT_EQ(wizardtest::errorOf([&] { lonely->Start(); }), 91);
    // The collection keys differ, but both grids are named A, and that clash gives error 457
    // (duplicate key). Without any collection the error is 91 (object not set).
    auto twice = std::make_shared<ovngrid::CD2Grids>();
    twice->Add(a, QStringLiteral("first"));
    twice->Add(gridOf(fixture("apart.asc"), QStringLiteral("A")), QStringLiteral("second"));
    lonely->setGrids(twice);
    EXPECT_EQ(wizardtest::errorOf([&] { lonely->Start(); }), 457);
    EXPECT_FALSE(lonely->Frame().isVisible());
}

TEST_F(GridOrderController, HideIntroductionOpensOnTheGridOrderPageWhoseBackLeadsToTheIntroduction)
{
    run([&](frmWizard& f) {
        EXPECT_EQ(f.CurrentStep().toString(), QStringLiteral("2"));
        f.cmdStepBack->click();
        EXPECT_EQ(f.CurrentStep().toString(), QStringLiteral("1"));
        prompts.answer(forms::vbYes);
        f.Unload();
    });
}

TEST(MapController, ShowsNothingAndItsHelpAsksForInstructions)
{
    forms::PromptRecorder prompts;
    auto map = std::dynamic_pointer_cast<CWzdMap>(com::createObject(QStringLiteral("OrvanaGridWizard.CWzdMap")));
    ASSERT_TRUE(map);
    // With no pages Start returns at once, so no body has to be queued to close a frame.
    map->Start();
    EXPECT_EQ(map->Properties(), nullptr);
    EXPECT_EQ(map->Parent(), nullptr);
    prompts.answer(forms::vbOK);
    map->OnRequestHelp();
    EXPECT_EQ(prompts.last().text, QStringLiteral("You should also provide instructions for your Wizards!"));
    EXPECT_EQ(prompts.last().title, QStringLiteral("OrvanaGridWizard"));
    auto order = com::createObject(QStringLiteral("OrvanaGridWizard.CWzdGridOrder"));
    EXPECT_TRUE(std::dynamic_pointer_cast<CWzdGridOrder>(order));
}

} // namespace
