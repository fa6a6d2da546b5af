// The wizard frame: the step protocol with three stand-in pages and a
// stand-in controller (buttons, the Finish caption, start keys, vetoes,
// redirection, errors), the layout arithmetic, freezing, the keys, help and
// closing through the controller.
#include "WizardTestSupport.h"

#include "forms/Beep.h"
#include "forms/ControlFactory.h"
#include "forms/Help.h"
#include "forms/PointerPosition.h"
#include "forms/Prompts.h"
#include "forms/Screen.h"
#include "map/gridwizard/GrWizLib.h"
#include "map/gridwizard/frmWizard.h"
#include "vb/Error.h"

#include <QCoreApplication>
#include <QLabel>
#include <QScreen>
#include <QPushButton>
#include <QTimer>

using namespace ovngrwiz;

namespace {

// What the stand-in pages and controller were asked, in order.
QStringList& frameLog()
{
    // One list for the pages and the controller, so the order of calls between them can be checked
    // as well. It outlives a single test, which is why SetUp clears it.
    static QStringList log;
    return log;
}

// Sizes are in twips: at 15 twips per pixel the defaults make a page of 300 x 200 pixels.
struct StandInPageSpec {
    float width = 4500, height = 3000;
    QString splash;
    bool veto = false;
};

QHash<QString, StandInPageSpec>& standInSpecs()
{
    // The pages look their entry up on every call, so a test can change a size or a veto even
    // after the page was made. A name without an entry gets the defaults.
    static QHash<QString, StandInPageSpec> specs;
    return specs;
}

// Both a widget and a wizard page, as the frame needs a control it can place and an interface it
// can ask. It logs the show and hide calls with the step number it is given and takes all else
// from its spec.
class StandInPage : public QWidget, public IWizardPage {
public:
    using QWidget::setParent;
    StandInPage(QWidget* parent, QString name) : QWidget(parent), name_(std::move(name)) {}
    void BeforePageShow(int16_t FromStep) override { frameLog() << name_ + QStringLiteral(".show ") + QString::number(FromStep); }
    void BeforePageHide(int16_t ToStep, bool& Cancel) override
    {
        frameLog() << name_ + QStringLiteral(".hide ") + QString::number(ToStep);
        Cancel = standInSpecs().value(name_).veto;
    }
    void RefreshContents() override {}
    float Width() const override { return standInSpecs().value(name_).width; }
    void setWidth(float) override {}
    float Height() const override { return standInSpecs().value(name_).height; }
    void setHeight(float) override {}
    frmWizard* Parent() const override { return parent_; }
    void setParent(frmWizard* frame) override { parent_ = frame; }
    void SetFocus() override {}
    QString SplashID() const override { return standInSpecs().value(name_).splash; }

private:
    QString name_;
    frmWizard* parent_ = nullptr;
};

// Owns its frame and registers itself as the frame's client, as a real controller does. The public
// flags choose its answers: refuse a step, redirect it, raise an error, or refuse to close.
class StandInController : public IWizardController {
public:
    StandInController()
    {
        frame.setClientHandle(this);
        // The order of these calls gives the pages their positions 1, 2 and 3, so a step can name
        // a page as 2 or as Two.
        frame.AddPage(QStringLiteral("StandIn.PageA"), QStringLiteral("One"));
        frame.AddPage(QStringLiteral("StandIn.PageB"), QStringLiteral("Two"));
        frame.AddPage(QStringLiteral("StandIn.PageC"), QStringLiteral("Three"));
    }
    void BeforeUILoad() override {}
    void BeforeStep(int32_t Direction, bool& Cancel) override
    {
        // Logged before the error below can be raised, so a failing call still leaves its trace.
        frameLog() << QStringLiteral("before ") + QString::number(Direction);
        if (failBefore) vb::raise(5);
        Cancel = vetoStep;
        // The frame accepts a new target only while a step is running, and this callback runs
        // inside one.
        if (!redirectTo.isEmpty()) frame.setNextStep(redirectTo);
    }
    void AfterStep() override { frameLog() << QStringLiteral("after ") + frame.CurrentStep().toString(); }
    void OnRequestHelp() override { frameLog() << QStringLiteral("help"); }
    void OnCancel(bool& Cancel) override
    {
        frameLog() << QStringLiteral("cancel? ") + frame.CurrentStep().toString();
        Cancel = stayOpen;
    }
    std::shared_ptr<CWzdProperties> WizardProperties() override { return properties; }
    com::Object* Parent() override { return this; }

    frmWizard frame;
    std::shared_ptr<CWzdProperties> properties = std::make_shared<CWzdProperties>();
    bool vetoStep = false, stayOpen = false, failBefore = false;
    QString redirectTo;
};

class WizardFrame : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fixed scale keeps the pixel arithmetic of the layout tests independent of the screen
        // they run on.
        forms::Screen().setTwipsPerPixel(15, 15);
        frameLog().clear();
        standInSpecs().clear();
        for (const char* page : {"PageA", "PageB", "PageC"}) {
            const QString name = QString::fromLatin1(page);
            // The name is captured by value, because the factory runs later, when the frame first
            // shows the page, and the loop variable is gone by then.
            forms::registerControlClass(QStringLiteral("StandIn.") + name,
                                        [name](QWidget* c) { return new StandInPage(c, name); });
        }
        // A control that is no wizard page: it can be made, but the frame cannot use it as a step.
        forms::registerControlClass(QStringLiteral("StandIn.NoPage"), [](QWidget* c) { return new QLabel(c); });
        controller = std::make_unique<StandInController>();
    }
    void TearDown() override
    {
        // The controller goes first, taking the frame and its pages with it, before the classes
        // they were made from are unregistered.
        controller.reset();
        for (const char* page : {"PageA", "PageB", "PageC", "NoPage"})
            forms::unregisterControlClass(QStringLiteral("StandIn.") + QString::fromLatin1(page));
        forms::Screen().setTwipsPerPixel(0, 0);
    }
    frmWizard& frame() { return controller->frame; }
    int current() { return frame().CurrentStep().toString().toInt(); }
    // Runs Start with body running inside the modal display; the frame is
    // closed afterwards when body left it open.
    void startWith(const vb::Variant& key, const std::function<void()>& body)
    {
        bool ran = false;
        // Queued before Start, which blocks until the frame has closed.
        wizardtest::whenShown(&frame(), [&] {
            ran = true;
            body();
            // A body may leave stayOpen set. The controller would then refuse the Unload below,
            // and Start would not return.
            controller->stayOpen = false;
            if (frame().IsLoaded()) frame().Unload();
        });
        frame().Start(key);
        // Without this check a frame that never showed would skip the whole body, and the test
        // would pass without checking anything.
        EXPECT_TRUE(ran);
    }
    std::unique_ptr<StandInController> controller;
};

TEST_F(WizardFrame, StartShowsTheFirstPageAndTheButtonsFollowTheSteps)
{
    startWith({}, [&] {
        EXPECT_EQ(current(), 1);
        EXPECT_TRUE(frame().isVisible());
        EXPECT_FALSE(frame().cmdStepBack->isEnabled());
        EXPECT_TRUE(frame().cmdStepFwd->isEnabled());
        EXPECT_EQ(frame().DefaultButton(), frame().cmdStepFwd);
        // The first caption carries an access key. The one set on the way back from the last page,
        // checked further down, is plain Cancel.
        EXPECT_EQ(frame().cmdTerminate->text(), QStringLiteral("&Cancel"));
        EXPECT_TRUE(frame().FinishedLoading());
        frame().cmdStepFwd->click();
        frame().cmdStepFwd->click();
        EXPECT_EQ(current(), 3);
        EXPECT_FALSE(frame().cmdStepFwd->isEnabled());
        EXPECT_EQ(frame().cmdTerminate->text(), QStringLiteral("Finish"));
        EXPECT_EQ(frame().DefaultButton(), frame().cmdTerminate);
        frame().cmdStepBack->click();
        EXPECT_EQ(current(), 2);
        EXPECT_EQ(frame().cmdTerminate->text(), QStringLiteral("Cancel"));
        EXPECT_TRUE(frame().cmdStepFwd->isEnabled());
        EXPECT_EQ(frame().LastStep().toString(), QStringLiteral("3"));
        frame().cmdTerminate->click();
        EXPECT_FALSE(frame().IsLoaded());
    });
    // A step asks the controller, then hides the old page, shows the new one and reports back. The
    // first step has no page to hide, so page A is shown from step 0. Cancelling asks only the
    // controller; page B gets no hide call.
    EXPECT_EQ(frameLog(), QStringList({"before 1", "PageA.show 0", "after 1", "before 1", "PageA.hide 2", "PageB.show 1",
                                       "after 2", "before 1", "PageB.hide 3", "PageC.show 2", "after 3", "before -1",
                                       "PageC.hide 2", "PageB.show 3", "after 2", "cancel? 2"}));
    // Finishing released the pages and the controller.
    EXPECT_EQ(frame().ClientHandle(), nullptr);
    EXPECT_EQ(frame().PageHandle(1), nullptr);
}

TEST_F(WizardFrame, StartKeysANumberATextAndOneThatNamesNoPage)
{
    // A start key makes the first step a jump, so the controller sees direction 0, where a start
    // without a key gives 1. LastStep is 0 because no page came before.
    startWith(int16_t(2), [&] {
        EXPECT_EQ(current(), 2);
        EXPECT_EQ(frame().LastStep().toString(), QStringLiteral("0"));
        EXPECT_TRUE(frame().cmdStepBack->isEnabled());
        EXPECT_EQ(frameLog().first(), QStringLiteral("before 0"));
    });
    // A frame runs once: a second Start shows nothing.
    frame().Start(); // would block until closed if it showed
    EXPECT_FALSE(frame().isVisible());

    // A key that names no page shows nothing and leaves the step at -1, but it does not use up the
    // frame's single run: the later Start with Three works on the same frame.
    StandInController byText;
    byText.frame.Start(QStringLiteral("Nope"));
    EXPECT_FALSE(byText.frame.isVisible());
    EXPECT_EQ(byText.frame.CurrentStep().toString(), QStringLiteral("-1"));
    wizardtest::whenShown(&byText.frame, [&] {
        EXPECT_EQ(byText.frame.CurrentStep().toString(), QStringLiteral("3"));
        EXPECT_EQ(byText.frame.cmdTerminate->text(), QStringLiteral("Finish"));
        byText.frame.Unload();
    });
    byText.frame.Start(QStringLiteral("Three"));
}

TEST_F(WizardFrame, PagesAreRegisteredOnceByTextKeyAndAlwaysByNumberOrNone)
{
    // Two is already taken, so this call adds nothing and the count stays at 3. The next three
    // calls, with a number, no key and a new text, each append a page: 3 + 3 = 6.
    frame().AddPage(QStringLiteral("StandIn.PageC"), QStringLiteral("Two"));
    EXPECT_EQ(frame().StepCount(), 3);
    frame().AddPage(QStringLiteral("StandIn.PageC"), int32_t(7));
    frame().AddPage(QStringLiteral("StandIn.PageC"));
    frame().AddPage(QStringLiteral("StandIn.PageC"), QStringLiteral("12"));
    EXPECT_EQ(frame().StepCount(), 6);
    // Keys resolve by position or by page key; others to no page.
    frame().StepTo(QStringLiteral("Two"));
    EXPECT_EQ(current(), 2);
    // The handle exists only because the step above made the page; before that it would be
    // nullptr. Text keys are matched with their case, so two finds nothing.
    EXPECT_NE(frame().PageHandle(QStringLiteral("Two")), nullptr);
    EXPECT_EQ(frame().PageHandle(2), frame().PageHandle(QStringLiteral("Two")));
    EXPECT_EQ(frame().PageHandle(QStringLiteral("two")), nullptr);
    EXPECT_EQ(frame().PageHandle(QString()), nullptr);
    EXPECT_EQ(frame().PageHandle(vb::Variant(vb::Null{})), nullptr);
    EXPECT_EQ(frame().PageHandle(int32_t(9)), nullptr);
    EXPECT_EQ(frame().PageHandle(2.5), frame().PageHandle(2)); // halves to even
}

TEST_F(WizardFrame, AJumpPassesDirectionZeroAndTheControllerMayRedirect)
{
    // The first forward step leads from no page to page 1. The frame can be stepped like this
    // without being shown.
    frame().Step(wizForward);
    frameLog().clear();
    frame().StepTo(QStringLiteral("Three"));
    EXPECT_EQ(frameLog().first(), QStringLiteral("before 0"));
    EXPECT_EQ(current(), 3);
    EXPECT_EQ(frame().LastStep().toString(), QStringLiteral("1"));
    // A finished step resets the target to -1, so nothing of it is left for the next one.
    EXPECT_EQ(frame().NextStep().toString(), QStringLiteral("-1"));

    // Redirection happens only inside a step.
    frame().setNextStep(QStringLiteral("One"));
    EXPECT_EQ(frame().NextStep().toString(), QStringLiteral("-1"));
    // Back to page 1, so that the forward step below aims at page 2. The redirection replaces that
    // target with page 3, and LastStep still names page 1, since page 2 was never entered.
    frame().setCurrentStep(1);
    controller->redirectTo = QStringLiteral("Three");
    frame().Step(wizForward);
    EXPECT_EQ(current(), 3);
    EXPECT_EQ(frame().LastStep().toString(), QStringLiteral("1"));
}

TEST_F(WizardFrame, VetoesOfTheControllerOrThePageLeaveEverythingAsItWas)
{
    frame().Step(wizForward);
    frameLog().clear();
    controller->vetoStep = true;
    frame().Step(wizForward);
    EXPECT_EQ(current(), 1);
    EXPECT_EQ(frame().NextStep().toString(), QStringLiteral("2")); // the refused target stays
    EXPECT_EQ(frameLog(), QStringList({"before 1"}));

    controller->vetoStep = false;
    // The page is asked only after the controller has agreed. The log therefore holds both calls,
    // but no show of page B and no report of a finished step.
    standInSpecs()[QStringLiteral("PageA")].veto = true;
    frameLog().clear();
    frame().Step(wizForward);
    EXPECT_EQ(current(), 1);
    EXPECT_EQ(frameLog(), QStringList({"before 1", "PageA.hide 2"}));
    EXPECT_FALSE(frame().cmdStepBack->isEnabled());

    // Steps outside the pages, or with another direction, do nothing.
    frameLog().clear();
    // Back from page 1 would lead to position 0, and 2 is no direction. Both are dropped before
    // the controller is asked, so the log stays empty.
    frame().Step(wizBack);
    frame().Step(2);
    EXPECT_TRUE(frameLog().isEmpty());
}

TEST_F(WizardFrame, ErrorsOfTheControllerDoNotEndAStepButAPageThatCannotBeMadeDoes)
{
    // The error raised in BeforeStep is swallowed and counts as consent: the step still reaches
    // page 1.
    controller->failBefore = true;
    frame().Step(wizForward);
    EXPECT_EQ(current(), 1);
    controller->failBefore = false;

    StandInController broken;
    // These become positions 4 and 5. The first class makes a plain label, the second is not
    // registered at all, so neither yields a page.
    broken.frame.AddPage(QStringLiteral("StandIn.NoPage"), QStringLiteral("Four"));
    broken.frame.AddPage(QStringLiteral("StandIn.Unknown"), QStringLiteral("Five"));
    broken.frame.Step(wizForward);
    frameLog().clear();
    broken.frame.StepTo(QStringLiteral("Four"));
    EXPECT_EQ(broken.frame.CurrentStep().toString(), QStringLiteral("1"));
    // Page A has already agreed to be hidden when making page 4 fails. The frame still stays on
    // step 1, and the controller gets no report of a finished step.
    EXPECT_EQ(frameLog(), QStringList({"before 0", "PageA.hide 4"}));
    broken.frame.StepTo(QStringLiteral("Five"));
    EXPECT_EQ(broken.frame.CurrentStep().toString(), QStringLiteral("1"));
    EXPECT_FALSE(frameLog().contains(QStringLiteral("after 5")));
}

TEST_F(WizardFrame, TheLayoutPutsSplashPageBevelAndButtonsWhereTheArithmeticSays)
{
    // A page of 300 x 200 pixels beside the 130 x 274 splash picture.
    standInSpecs()[QStringLiteral("PageA")] = {4500, 3000, QStringLiteral("START"), false};
    // A page of 400 x 100 pixels without splash.
    standInSpecs()[QStringLiteral("PageB")] = {6000, 1500, QString(), false};
    frame().Step(wizForward);
    auto& f = frame();
    // The margin is 4 and the gap 6: the splash ends at 4 + 130 = 134, so the page box starts at
    // 140. The box is 2 pixels larger than the page each way, 302 x 202.
    EXPECT_EQ(f.picSplash->geometry(), QRect(4, 4, 130, 274));
    EXPECT_TRUE(!f.picSplash->isHidden());
    // Centred on the splash: 278 / 2 - 202 / 2.
    EXPECT_EQ(f.picPage->geometry(), QRect(140, 38, 302, 202));
    // The taller of splash and page sets the height: 4 + 274 + 6 = 284. The bevel runs from 4 to
    // 446, the full inner width, which is the box's right edge 442 plus the margin 4.
    EXPECT_EQ(f.lnBevel[0]->geometry(), QRect(4, 284, 442, 1));
    EXPECT_EQ(f.lnBevel[1]->geometry(), QRect(4, 285, 442, 1));
    // The buttons sit 6 below the bevel, at 290. With their height of 25 and the margin of 4 the
    // frame is 319 high.
    EXPECT_EQ(f.cmdHelp->pos(), QPoint(4, 290));
    EXPECT_EQ(f.cmdTerminate->pos(), QPoint(446 - 82, 290));
    EXPECT_EQ(f.cmdStepFwd->pos(), QPoint(446 - 82 - 6 - 82, 290));
    EXPECT_EQ(f.cmdStepBack->pos(), QPoint(446 - 82 - 6 - 82 - 2 - 80, 290));
    EXPECT_EQ(f.cmdTerminate->size(), QSize(81, 25));
    EXPECT_EQ(f.size(), QSize(446, 319));
    EXPECT_EQ(f.LayoutOuterWidth(), 446 * 15 + 120);
    EXPECT_EQ(f.LayoutOuterHeight(), 319 * 15 + 410);

    f.Step(wizForward);
    EXPECT_TRUE(f.picSplash->isHidden());
    // Without a splash the box moves to the left margin: 6000 / 15 = 400 and 1500 / 15 = 100, plus
    // 2 each. The frame is then 4 + 402 + 4 = 410 wide.
    EXPECT_EQ(f.picPage->geometry(), QRect(4, 4, 402, 102));
    // The hidden splash box still counts for the bevel's height.
    EXPECT_EQ(f.lnBevel[0]->geometry(), QRect(4, 284, 406, 1));
    EXPECT_EQ(f.size(), QSize(410, 319));

    // Narrow pages: the buttons decide the width (B + 30).
    standInSpecs()[QStringLiteral("PageC")] = {750, 750, QString(), false};
    f.Step(wizForward);
    // The page box is only 52 wide, so the three wide buttons and their gaps decide: 243 + 30 + 4
    // = 277.
    EXPECT_EQ(f.width(), 3 * 81 + 30 + 4);
}

TEST_F(WizardFrame, PageSizesAreWholeTwipsDividedByTheTwipsPerPixel)
{
    // Different scales across and down, so a mix-up of the two would show.
    forms::Screen().setTwipsPerPixel(12, 10);
    StandInController other;
    // The size is rounded to whole twips before the division: 4499.6 becomes 4500 and gives 375,
    // where dividing first would be cut to 374. 3009 / 10 is cut to 300. The box adds 2 to each.
    standInSpecs()[QStringLiteral("PageA")] = {4499.6f, 3009, QString(), false};
    other.frame.Step(wizForward);
    // 4500 / 12 = 375, 3009 / 10 = 300 (whole numbers).
    EXPECT_EQ(other.frame.picPage->size(), QSize(377, 302));
}

TEST_F(WizardFrame, AFrameThatChangesSizeIsCentredAndThePointerFollowsTheButton)
{
    forms::PointerRecorder pointer;
    // 600 x 333 pixels against the 300 x 200 of page A, so the step to this page has to resize the
    // frame.
    standInSpecs()[QStringLiteral("PageB")] = {9000, 5000, QString(), false};
    startWith({}, [&] {
        frame().cmdStepFwd->click();
        // Guards the call of back() below, which is undefined on an empty list. A failure leaves
        // only this lambda, so startWith still closes the frame.
        ASSERT_FALSE(pointer.placements().empty());
        const QPushButton* next = frame().cmdStepFwd;
        const QRect r(next->mapToGlobal(QPoint(0, 0)), next->size());
        // QRect's right and bottom lie one pixel inside the edge, hence the + 1. A button 81 wide
        // at 100 has right = 180, and its middle is (100 + 181) / 2 = 140.
        EXPECT_EQ(pointer.placements().back(), QPoint((r.left() + r.right() + 1) / 2, (r.top() + r.bottom() + 1) / 2));
        const QRect screen = frame().screen()->geometry();
        EXPECT_NEAR(frame().frameGeometry().center().x(), screen.center().x(), 2);
    });
}

TEST_F(WizardFrame, FreezingDisablesEverythingAndThawingKeepsTheEndsRight)
{
    frame().Step(wizForward);
    frame().setFrozen(true);
    for (QWidget* w : {static_cast<QWidget*>(frame().cmdHelp), static_cast<QWidget*>(frame().cmdStepBack),
                       static_cast<QWidget*>(frame().cmdStepFwd), static_cast<QWidget*>(frame().cmdTerminate),
                       frame().picPage})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    // Thawing does not simply enable everything; each button is set again from the current step
    // and the help file.
    frame().setFrozen(false);
    EXPECT_TRUE(frame().Frozen() == false);
    EXPECT_FALSE(frame().cmdStepBack->isEnabled()); // page 1
    EXPECT_TRUE(frame().cmdStepFwd->isEnabled());
    EXPECT_FALSE(frame().cmdHelp->isEnabled()); // no help file
    frame().StepTo(3);
    // Thawing a frame that was not frozen works out the buttons again too, here for the last page.
    frame().setFrozen(false);
    EXPECT_FALSE(frame().cmdStepFwd->isEnabled());
    EXPECT_TRUE(frame().cmdStepBack->isEnabled());
}

TEST_F(WizardFrame, KeysThatPagesForward)
{
    frame().Step(wizForward);
    struct KeyCase {
        int16_t key, shift;
        bool disableNext;
        int expectedStep;
        int16_t expectedKey;
        int beeps;
    };
    // The rows build on each other, starting on page 1: Enter leads to 2, Alt+Right to 3, Alt+Left
    // back to 2, and the rest stay there. Changing the order of the rows changes the expected
    // steps.
    const KeyCase cases[] = {
        {13, 0, false, 2, 0, 0},     // Enter presses the default button (next)
        {39, 4, false, 3, 39, 0},    // Alt+Right steps on, the key stays
        {37, 4, false, 2, 37, 0},    // Alt+Left steps back
        {13, 0, true, 2, 13, 1},     // the default button disabled: a beep
        {39, 0, false, 2, 39, 0},    // Right without Alt: nothing
        {13, 1, false, 2, 13, 0},    // Shift+Enter: nothing
    };
    for (const KeyCase& c : cases) {
        forms::BeepRecorder beeps;
        // Disabling the button does not take away its role as the default, so Enter still finds
        // it, beeps and leaves the key unused.
        frame().cmdStepFwd->setEnabled(!c.disableNext);
        int16_t key = c.key, shift = c.shift;
        frame().TranslateKey(key, shift);
        EXPECT_EQ(current(), c.expectedStep) << c.key << "/" << c.shift;
        EXPECT_EQ(key, c.expectedKey) << c.key << "/" << c.shift;
        EXPECT_EQ(beeps.count(), c.beeps) << c.key << "/" << c.shift;
        frame().cmdStepFwd->setEnabled(true);
    }
    // Escape with the terminate button disabled does nothing; enabled it
    // asks the controller.
    frame().cmdTerminate->setEnabled(false);
    int16_t key = 27, shift = 0;
    frame().TranslateKey(key, shift);
    EXPECT_EQ(key, 27);
    frame().cmdTerminate->setEnabled(true);
    // The controller refuses to close, so the frame survives the Escape below. The key still
    // counts as used and becomes 0, since the question was asked.
    controller->stayOpen = true;
    frame().Load();
    frameLog().clear();
    frame().TranslateKey(key, shift);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(frameLog(), QStringList({"cancel? 2"}));
}

TEST_F(WizardFrame, TheCloseBoxAsksTheControllerOnEveryPage)
{
    // Page 3 is included on purpose: even where the button says Finish, the close box goes through
    // the controller's OnCancel. Each page needs a new controller, as a frame runs once.
    for (int page = 1; page <= 3; ++page) {
        StandInController c;
        c.stayOpen = true;
        wizardtest::whenShown(&c.frame, [&] {
            c.frame.StepTo(page);
            // Drops the entries of starting and stepping, so that the log shows closing alone: one
            // question, and no hide call to the page.
            frameLog().clear();
            c.frame.close();
            EXPECT_TRUE(c.frame.isVisible()) << page;
            EXPECT_EQ(frameLog(), QStringList({QStringLiteral("cancel? ") + QString::number(page)}));
            c.stayOpen = false;
            c.frame.close();
            EXPECT_FALSE(c.frame.IsLoaded());
        });
        c.frame.Start();
    }
}

TEST_F(WizardFrame, SettingsGiveCaptionHelpAndTranslationWhenTheFrameLoads)
{
    auto language = std::make_shared<wizardtest::TableLanguage>();
    language->table.insert(QStringLiteral("Grid order"), QStringLiteral("Volgorde van roosters"));
    // The settings are read while the frame loads, so they have to be in place before Load. The
    // caption goes through the language table, which also receives the frame under its name.
    controller->properties->setCaption(QStringLiteral("Grid order"));
    controller->properties->setLanguage(language);
    controller->properties->setHelpFile(QStringLiteral("wizard.hlp"));
    frame().Load();
    EXPECT_EQ(frame().Caption(), QStringLiteral("Volgorde van roosters"));
    EXPECT_EQ(language->forms, QStringList({"frmWizard"}));
    EXPECT_TRUE(frame().cmdHelp->isEnabled());
    frame().cmdHelp->click();
    EXPECT_EQ(frameLog(), QStringList({"help"}));

    // With the settings left alone the frame keeps its own caption, and the help button stays
    // disabled for want of a help file.
    StandInController plain;
    plain.frame.Load();
    EXPECT_EQ(plain.frame.Caption(), QStringLiteral("Orvana Wizard"));
    EXPECT_FALSE(plain.frame.cmdHelp->isEnabled());
}

TEST(WizardHelp, NoHelpFileAMessageOtherwiseTheTopicOrTheContents)
{
    forms::PromptRecorder prompts;
    prompts.answer(forms::vbOK);
    // Without a help file the topic number 12 makes no difference; only the message appears.
    ShowHelp(QString(), nullptr, 12);
    ASSERT_EQ(prompts.count(), 1u);
    EXPECT_EQ(prompts.last().text,
              QStringLiteral("Unable to display Help Topics. There is no Help file associated with this project."));
    EXPECT_EQ(forms::iconOf(prompts.last().buttons), forms::vbInformation);

    forms::HelpRecorder help;
    // A topic number opens that topic, while 0 stands for no topic and opens the contents.
    ShowHelp(QStringLiteral("wizard.hlp"), nullptr, 12);
    ShowHelp(QStringLiteral("wizard.hlp"), nullptr, 0);
    ASSERT_EQ(help.requests().size(), 2u);
    EXPECT_EQ(help.requests()[0].command, forms::HelpCommand::Context);
    EXPECT_EQ(help.requests()[0].contextId, 12);
    EXPECT_EQ(help.requests()[1].command, forms::HelpCommand::Contents);
}

TEST(WizardModule, KeysMaxLongAndColours)
{
    // The number 0 is a valid key, since only empty text, an empty variant and Null count as no
    // key.
    EXPECT_TRUE(IsValidKey(int16_t(0)));
    EXPECT_TRUE(IsValidKey(QStringLiteral("x")));
    EXPECT_FALSE(IsValidKey(QString()));
    EXPECT_FALSE(IsValidKey(vb::Variant()));
    EXPECT_FALSE(IsValidKey(vb::Variant(vb::Null{})));
    EXPECT_EQ(MaxLong(3, 7), 7);
    EXPECT_EQ(MaxLong(-2, -5), -2);
    // A plain colour passes through unchanged. With the top bit set the low byte is an index into
    // the system colours: 0x80000018 is entry 24. Results are stored as blue, green, red, so
    // 0xE1FFFF is a light yellow. An unknown index, or a high byte such as 0x02, gives 0.
    EXPECT_EQ(TranslateColor(0x123456), 0x123456);
    EXPECT_EQ(TranslateColor(static_cast<int32_t>(0x80000018)), 0xE1FFFF); // tool tip background
    EXPECT_EQ(TranslateColor(static_cast<int32_t>(0x8000000C)), 0xABABAB); // application workspace
    EXPECT_EQ(TranslateColor(static_cast<int32_t>(0x800000FF)), 0);
    EXPECT_EQ(TranslateColor(0x02000000), 0);
}

} // namespace
