/*
 * Runs forms through their life cycle with small Form subclasses that count or list the calls
 * their handlers get. Each test drives a form by its own calls or by simulated Qt input, then
 * compares those records with the form's state. Errors raised in Form_Load come out of the call
 * that loads, while errors in event handlers go to an installed reporter. The reporter, load hook,
 * placement store, main window and twips scale are shared by the process, so a test that sets one
 * resets it at its end. A modal show blocks, so the code that inspects and hides the form is
 * queued on a zero timer first.
 */
#include "forms/Application.h"
#include "forms/ControlEvents.h"
#include "forms/Events.h"
#include "forms/Form.h"
#include "forms/Placement.h"
#include "forms/Prompts.h"
#include "forms/Screen.h"
#include "forms/Timer.h"
#include "vb/Error.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

#include "ErrorOf.h"

#include <algorithm>
#include <map>
#include <memory>
#include <tuple>

using namespace forms;
using forms::test::errorOf;

namespace {

// A form whose answers the test sets beforehand. cancelQuery and cancelUnload are handed back
// through Cancel, where 0 lets the unload go on and 1 stops it; the counters outlive an unload
// because the object itself does.
class TestForm : public Form {
public:
    int loads = 0;
    int16_t cancelQuery = 0;
    int16_t cancelUnload = 0;
    bool throwOnQuery = false;
    std::vector<int32_t> queryModes;
    int unloads = 0;
    QLineEdit* txtName = new QLineEdit(this);

protected:
    void Form_Load() override { ++loads; }
    void Form_QueryUnload(int16_t& Cancel, int32_t UnloadMode) override
    {
        // Recorded before the possible raise, so a query that fails still shows up in the list.
        queryModes.push_back(UnloadMode);
        if (throwOnQuery)
            vb::raise(vb::err::InvalidProcedureCall, QStringLiteral("frmTest"));
        Cancel = cancelQuery;
    }
    void Form_Unload(int16_t& Cancel) override
    {
        // Counts attempts, not completed unloads: a call that then cancels is included.
        ++unloads;
        Cancel = cancelUnload;
    }
};

} // namespace

TEST(Form, LoadsOnceAndJoinsTheLoadedWindows)
{
    TestForm frm;
    EXPECT_FALSE(frm.IsLoaded());
    EXPECT_FALSE(Forms().contains(&frm));
    frm.Show();
    // The second Show finds the form loaded already and must not run Form_Load again.
    frm.Show();
    EXPECT_EQ(frm.loads, 1);
    EXPECT_TRUE(frm.IsLoaded());
    EXPECT_TRUE(frm.isVisible());
    EXPECT_TRUE(Forms().contains(&frm));

    EXPECT_TRUE(frm.windowFlags() & Qt::WindowMaximizeButtonHint) << "a sizeable window by default";
    frm.setCaption(QStringLiteral("Visualisatie"));
    EXPECT_EQ(frm.Caption(), QStringLiteral("Visualisatie"));
    EXPECT_EQ(frm.windowTitle(), QStringLiteral("Visualisatie"));
}

// Unload asks in two steps, Form_QueryUnload and then Form_Unload, and either can stop it. Hide
// asks nothing and keeps the form loaded with its control values.
TEST(Form, HideKeepsStateAndUnloadCanBeCancelled)
{
    TestForm frm;
    frm.Show();
    frm.txtName->setText(QStringLiteral("Project A"));
    frm.Hide();
    EXPECT_FALSE(frm.isVisible());
    EXPECT_TRUE(frm.IsLoaded());
    EXPECT_TRUE(Forms().contains(&frm));
    frm.Show();
    EXPECT_EQ(frm.txtName->text(), QStringLiteral("Project A"));
    EXPECT_EQ(frm.loads, 1);

    frm.cancelQuery = 1;
    EXPECT_FALSE(frm.Unload());
    EXPECT_TRUE(frm.isVisible());
    EXPECT_EQ(frm.unloads, 0) << "a cancelled QueryUnload skips Unload";
    frm.cancelQuery = 0;
    frm.cancelUnload = 1;
    // The query now passes, so Form_Unload is reached and refuses in its turn: unloads becomes 1
    // and the form stays loaded.
    EXPECT_FALSE(frm.Unload());
    EXPECT_TRUE(frm.IsLoaded());
    frm.cancelUnload = 0;
    EXPECT_TRUE(frm.Unload());
    EXPECT_FALSE(frm.IsLoaded());
    EXPECT_FALSE(frm.isVisible());
    EXPECT_FALSE(Forms().contains(&frm));
    // One entry for each of the three attempts on a loaded form: refused by the query, refused by
    // Form_Unload, and completed. Unload called from code reports vbFormCode.
    EXPECT_EQ(frm.queryModes, (std::vector<int32_t>{vbFormCode, vbFormCode, vbFormCode}));
    EXPECT_TRUE(frm.Unload()) << "unloading an unloaded form does nothing";
    // The refused attempt and the completed one make 2; the call on the already unloaded form adds
    // nothing.
    EXPECT_EQ(frm.unloads, 2);

    frm.Show(); // loads again
    EXPECT_EQ(frm.loads, 2);
}

// Closing the window takes the same steps as Unload, but the query gets vbFormControlMenu, and a
// refusal makes close() return false.
TEST(Form, ClosingTheWindowRunsTheUnloadSteps)
{
    TestForm frm;
    frm.Show();
    frm.cancelQuery = 1;
    EXPECT_FALSE(frm.close());
    EXPECT_TRUE(frm.isVisible());
    frm.cancelQuery = 0;
    EXPECT_TRUE(frm.close());
    EXPECT_FALSE(frm.IsLoaded());
    EXPECT_EQ(frm.queryModes, (std::vector<int32_t>{vbFormControlMenu, vbFormControlMenu}));
}

TEST(Form, AnErrorWhileClosingIsReportedAndTheWindowStays)
{
    std::vector<int> reported;
    auto previous = setEventErrorHandler([&](const std::exception& e, const QString&) {
        // The cast is to a reference, so an exception that is no vb::Error would throw
        // std::bad_cast here instead of being recorded.
        reported.push_back(dynamic_cast<const vb::Error&>(e).number());
    });
    TestForm frm;
    frm.Show();
    frm.throwOnQuery = true;
    EXPECT_FALSE(frm.close());
    // InvalidProcedureCall carries number 5. The error counts as a refusal to close, which is why
    // the form is still loaded afterwards.
    EXPECT_EQ(reported, std::vector<int>{5});
    EXPECT_TRUE(frm.IsLoaded());
    // The installed lambda refers to the local list, so it must be gone before the test returns.
    setEventErrorHandler(previous);
}

TEST(Form, ModalShowReturnsWhenTheFormIsHidden)
{
    TestForm frm;
    bool wasModal = false;
    // Queued before the show because Show(vbModal) does not return until the form is hidden; the
    // timer fires inside the modal loop.
    QTimer::singleShot(0, &frm, [&] {
        wasModal = frm.isModal() && frm.isVisible();
        frm.Hide();
    });
    frm.Show(vbModal);
    EXPECT_TRUE(wasModal);
    EXPECT_FALSE(frm.isVisible());
    EXPECT_TRUE(frm.IsLoaded()) << "hidden, still loaded";

    // A modal show of a form already on screen is refused.
    frm.Show();
    EXPECT_EQ(errorOf([&] { frm.Show(vbModal); }), 400);
    // The form is still on screen here, yet an unknown mode gives 5 and not 400.
    EXPECT_EQ(errorOf([&] { frm.Show(2); }), 5);
}

// TestForm declares no cancel button, so Escape has nothing to press and must leave the window
// open and loaded.
TEST(Form, EscapeDoesNotCloseByItself)
{
    TestForm frm;
    frm.Show();
    QTest::keyClick(&frm, Qt::Key_Escape);
    EXPECT_TRUE(frm.isVisible());
    EXPECT_TRUE(frm.IsLoaded());
}

// A raise in Form_Load passes through Show to the caller, and the half-loaded form must not stay
// among the loaded windows.
TEST(Form, AFailingLoadLeavesTheFormUnloaded)
{
    struct BadForm : Form {
        void Form_Load() override { vb::raise(53); }
    } frm;
    EXPECT_EQ(errorOf([&] { frm.Show(); }), 53);
    EXPECT_FALSE(frm.IsLoaded());
    EXPECT_FALSE(Forms().contains(&frm));
}

// ---- guarded events, default and cancel buttons, modal display -----------------

namespace {

// Collects what reaches the common reporter during one test.
struct ReporterSpy {
    // Error number and handler name, in order of arrival; an exception that is no vb::Error is
    // listed as -1.
    std::vector<std::pair<int, QString>> reported;
    EventErrorHandler previous;
    ReporterSpy()
    {
        // The lambda keeps a pointer to this spy, so the spy must stay where it was built. Tests
        // declare it before the form, which makes it outlive the form and catch errors up to the
        // form's destruction.
        previous = setEventErrorHandler([this](const std::exception& e, const QString& where) {
            const auto* err = dynamic_cast<const vb::Error*>(&e);
            reported.emplace_back(err ? err->number() : -1, where);
        });
    }
    ~ReporterSpy() { setEventErrorHandler(previous); }
};

class DialogForm : public Form {
public:
    QPushButton* cmdOK = new QPushButton(QStringLiteral("OK"), this);
    QPushButton* cmdCancel = new QPushButton(QStringLiteral("Annuleren"), this);
    QPushButton* cmdOther = new QPushButton(QStringLiteral("Ander"), this);
    int ok = 0, cancel = 0, other = 0;
    // The test's own body for the OK click; left empty, the click is only counted.
    std::function<void()> onOK;

    DialogForm() : Form(QStringLiteral("frmDialog"))
    {
        setBorderStyle(vbFixedDialog);
        setDefaultButton(cmdOK);
        setCancelButton(cmdCancel);
        // The name given here is what the reporter later receives as the place of an error, as in
        // cmdOK_Click.
        on(cmdOK, &QPushButton::clicked, "cmdOK_Click", [this] {
            // Counted before onOK runs, so a press whose body raises still counts as one.
            ++ok;
            if (onOK) onOK();
        });
        on(cmdCancel, &QPushButton::clicked, "cmdCancel_Click", [this](bool) { ++cancel; });
        on(cmdOther, &QPushButton::clicked, "cmdOther_Click", [this] { ++other; });
    }
};

} // namespace

TEST(Form, AnErrorInAClickHandlerOfAModalWindowReachesTheReporter)
{
    ReporterSpy spy;
    DialogForm frm;
    frm.onOK = [] { vb::raise(11); };
    QTimer::singleShot(0, &frm, [&] {
        QTest::mouseClick(frm.cmdOK, Qt::LeftButton);
        // Reached only because the error raised by the click stops at the guarded handler and does
        // not come out of mouseClick.
        frm.Hide();
    });
    frm.Show(vbModal);
    EXPECT_EQ(frm.ok, 1);
    ASSERT_EQ(spy.reported.size(), 1u);
    EXPECT_EQ(spy.reported[0], std::make_pair(11, QString("cmdOK_Click")));
    EXPECT_TRUE(frm.IsLoaded()) << "the window and the program live on";
}

// A prompt with no queued answer must not hang the test. The failure raised inside the click is
// held back, the modal display is ended, and Show throws it once the loop is over.
TEST(Form, AnUnansweredPromptEndsTheModalDisplayAndFailsAfterIt)
{
    PromptRecorder prompts; // nothing queued
    DialogForm frm;
    frm.onOK = [] { MsgBox(QStringLiteral("Weet u het zeker?"), vbYesNo); };
    bool stillModalAfterClick = false;
    QTimer::singleShot(0, &frm, [&] {
        frm.cmdOK->click();
        // Read right after the click: the form must be hidden by then, without the test calling
        // Hide.
        stillModalAfterClick = frm.isVisible();
    });
    // Never blocks: the display ends and the prompt surfaces here.
    EXPECT_THROW(frm.Show(vbModal), UnexpectedPrompt);
    EXPECT_FALSE(stillModalAfterClick);
    EXPECT_EQ(prompts.count(), 1u);
    // Show has already handed the failure over, so none may be left to surface in a later test.
    EXPECT_EQ(takePendingFailure(), nullptr);
}

TEST(Form, EnterPressesTheDefaultButtonAndEscapeTheCancelButton)
{
    DialogForm frm;
    frm.Show();
    // Focus sits on a button that is neither default nor cancel, so the counts show whether a key
    // went to the focused button or to a declared one.
    frm.cmdOther->setFocus();
    QTest::keyClick(frm.cmdOther, Qt::Key_Return);
    // Return is the main key and Enter the one on the keypad; both must press the default button,
    // which makes ok 2.
    QTest::keyClick(frm.cmdOther, Qt::Key_Enter);
    EXPECT_EQ(frm.ok, 2);
    EXPECT_EQ(frm.other, 0) << "a button that is not the default ignores Enter";
    QTest::keyClick(frm.cmdOther, Qt::Key_Space);
    EXPECT_EQ(frm.other, 1) << "Space presses the focused button";
    QTest::keyClick(&frm, Qt::Key_Escape);
    EXPECT_EQ(frm.cancel, 1);
    frm.cmdCancel->setEnabled(false);
    QTest::keyClick(&frm, Qt::Key_Escape);
    EXPECT_EQ(frm.cancel, 1) << "a disabled cancel button is not pressed";

    // Without a declared default, Enter presses nothing.
    TestForm plain;
    auto* a = new QPushButton(QStringLiteral("A"), &plain);
    int clicks = 0;
    on(a, &QPushButton::clicked, "a_Click", [&] { ++clicks; });
    plain.Show();
    a->setFocus();
    QTest::keyClick(a, Qt::Key_Return);
    EXPECT_EQ(clicks, 0);
}

// Enter in an editable combo box presses the default button with the text as
// it stands: it never puts a list entry in the text's place (Qt's inline
// completion took the first entry of the list over a name shown selected,
// and that entry was saved over). Typing adds no entry's ending either.
TEST(Form, EnterInAnEditableComboBoxPressesTheDefaultButtonWithTheTextShown)
{
    // Each case sets a text, types over it if there is something to type, and presses Enter once.
    // The same text must be found during the click and afterwards, letter case included.
    const struct Case {
        const char* shown; // set in the box, all selected, as a window proposes it
        const char* typed; // then typed
        const char* expected;
    } cases[] = {
        {"Plan A", "", "Plan A"},                       // a name none of the entries is
        {"Dijkverlegging Lent", "", "Dijkverlegging Lent"}, // an entry's own name
        {"Beta", "", "Beta"},                           // an entry, not the first
        {"", "Dijk", "Dijk"},                           // the start of an entry, typed
        {"", "dijkverlegging lent", "dijkverlegging lent"}, // an entry in another case
        {"", "Pl", "Pl"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown + std::string("|") + c.typed);
        DialogForm frm;
        auto* box = new QComboBox(&frm);
        box->setEditable(true);
        // Without this the combo box would add the text to its own list on Enter, Qt's default for
        // an editable box.
        box->setInsertPolicy(QComboBox::NoInsert);
        for (const char* entry : {"Dijkverlegging Lent", "Beta", "Plan B"}) box->addItem(QString::fromUtf8(entry));
        QString atClick;
        frm.onOK = [&] { atClick = box->currentText(); };
        frm.Show();
        frm.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&frm));
        // Entry 0 is made current first, and setEditText then changes only the text. The box so
        // holds a current entry that differs from what it shows, and Enter must not bring that
        // entry back.
        box->setCurrentIndex(0);
        box->setEditText(QString::fromUtf8(c.shown));
        box->setFocus();
        // With everything selected, typed characters replace the text; a case that types nothing
        // keeps it whole.
        box->lineEdit()->selectAll();
        QTest::keyClicks(box, QString::fromUtf8(c.typed));
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_EQ(frm.ok, 1) << "one Enter presses OK";
        EXPECT_EQ(atClick.toStdString(), c.expected) << "the text OK found";
        EXPECT_EQ(box->currentText().toStdString(), c.expected);
        frm.Hide();
    }

    // A box whose own key handler takes Enter keeps it from the default
    // button.
    DialogForm frm;
    auto* box = new QComboBox(&frm);
    box->setEditable(true);
    box->addItem(QStringLiteral("8"));
    onKeyPress(box, QStringLiteral("box_KeyPress"), [](int& key) {
        // 13 is the carriage return; setting the key to 0 eats it, so it never reaches the default
        // button.
        if (key == 13) key = 0;
    });
    frm.Show();
    frm.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frm));
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(frm.ok, 0);
}

TEST(Form, AModalWindowHasAnOwnerAndCannotBeMinimised)
{
    TestForm owner;
    owner.Show();
    setMainWindow(&owner);
    DialogForm frm;
    EXPECT_FALSE(frm.windowFlags() & Qt::WindowMinimizeButtonHint) << "a fixed dialog";
    // Both start as true, so the false expected below can only come from the timer's code having
    // run.
    bool minButton = true, minimised = true;
    QWindow* transientParent = nullptr;
    QTimer::singleShot(0, &frm, [&] {
        minButton = frm.windowFlags() & Qt::WindowMinimizeButtonHint;
        frm.setWindowState(Qt::WindowMinimized);
        minimised = frm.windowState() & Qt::WindowMinimized;
        // Read while the form is shown modally, the time at which its owner matters; it must be
        // the native window of the main window set above.
        transientParent = frm.windowHandle() ? frm.windowHandle()->transientParent() : nullptr;
        frm.Hide();
    });
    frm.Show(vbModal);
    // The main window is a local of this test, so the shared setting must be cleared before it is
    // destroyed.
    setMainWindow(nullptr);
    EXPECT_FALSE(minButton);
    EXPECT_FALSE(minimised);
    EXPECT_EQ(transientParent, owner.windowHandle());

    // A sizeable form loses its buttons only while it is modal.
    TestForm sizeable;
    QTimer::singleShot(0, &sizeable, [&] {
        minButton = sizeable.windowFlags() & Qt::WindowMinimizeButtonHint;
        sizeable.Hide();
    });
    sizeable.Show(vbModal);
    EXPECT_FALSE(minButton);
    // Checked after the modal show has ended: the minimise button is back.
    EXPECT_TRUE(sizeable.windowFlags() & Qt::WindowMinimizeButtonHint);
}

// Each style decides the minimise button, the maximise button and whether the size is fixed. The
// size given before the style must come through the show unchanged.
TEST(Form, BorderStyles)
{
    struct Case {
        int32_t style;
        bool minButton, maxButton, fixed;
    } cases[] = {{vbSizable, true, true, false},
                 {vbFixedSingle, true, false, true},
                 {vbFixedDialog, false, false, true},
                 {vbSizableToolWindow, false, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        TestForm frm;
        frm.resize(200, 100);
        frm.setBorderStyle(c.style);
        frm.Show();
        EXPECT_EQ(bool(frm.windowFlags() & Qt::WindowMinimizeButtonHint), c.minButton);
        EXPECT_EQ(bool(frm.windowFlags() & Qt::WindowMaximizeButtonHint), c.maxButton);
        // A fixed size shows as equal minimum and maximum sizes, which for a resizable window
        // differ.
        EXPECT_EQ(frm.minimumSize() == frm.maximumSize(), c.fixed);
        EXPECT_EQ(frm.size(), QSize(200, 100));
        EXPECT_EQ(frm.BorderStyle(), c.style);
    }
    TestForm frm;
    EXPECT_EQ(errorOf([&] { frm.setBorderStyle(6); }), 380);
}

// ---- load, unload and design-time values -------------------------------------------

namespace {

// What the constructor sets here are the design-time values that every load must start from; the
// tests change them at run time and look for them again.
class StateForm : public Form {
public:
    QLineEdit* txtName = new QLineEdit(this);
    QCheckBox* chkOn = new QCheckBox(QStringLiteral("Aan"), this);
    QComboBox* cboKind = new QComboBox(this);
    QLabel* lblInfo = new QLabel(QStringLiteral("ontwerp"), this);
    Timer* tmrTick = new Timer(this);
    int ticks = 0;
    int loads = 0;
    std::vector<QString> events;

    StateForm() : Form(QStringLiteral("frmState"))
    {
        // Adding entries to an empty combo box makes the first one current, so the design-time
        // index is 0.
        cboKind->addItems({QStringLiteral("a"), QStringLiteral("b")});
        tmrTick->setInterval(5);
        tmrTick->TimerEvent.connect([this] { ++ticks; });
    }

protected:
    void Form_Load() override
    {
        ++loads;
        events.push_back(QStringLiteral("Load"));
    }
    void Form_Activate() override { events.push_back(QStringLiteral("Activate")); }
    void Form_Resize() override { events.push_back(QStringLiteral("Resize")); }
};

} // namespace

TEST(Form, UnloadStopsTimersAndTheNextLoadStartsFromDesignTimeValues)
{
    StateForm frm;
    frm.Show();
    // Proves the timer really runs before the test claims that unloading stops it; the wait ends
    // at the first tick.
    EXPECT_TRUE(QTest::qWaitFor([&] { return frm.ticks > 0; }, 5000));
    frm.txtName->setText(QStringLiteral("Waal"));
    frm.chkOn->setChecked(true);
    frm.cboKind->setCurrentIndex(1);
    frm.lblInfo->setText(QStringLiteral("gewijzigd"));
    frm.lblInfo->hide();
    frm.chkOn->setEnabled(false);
    frm.chkOn->move(50, 60);
    frm.setCaption(QStringLiteral("Anders"));

    // Hide keeps everything.
    frm.Hide();
    frm.Show();
    EXPECT_EQ(frm.txtName->text(), QStringLiteral("Waal"));

    frm.Unload();
    // Taken after the unload, then compared 30 ms later: at an interval of 5 ms a timer still
    // running would have had time for about six ticks.
    const int ticks = frm.ticks;
    QTest::qWait(30);
    EXPECT_EQ(frm.ticks, ticks) << "an unloaded window's timers stand still";
    EXPECT_FALSE(frm.tmrTick->Enabled());

    // Load without Show is enough to put the design-time values back.
    frm.Load();
    EXPECT_EQ(frm.txtName->text(), QString());
    EXPECT_FALSE(frm.chkOn->isChecked());
    EXPECT_TRUE(frm.chkOn->isEnabled());
    EXPECT_NE(frm.chkOn->pos(), QPoint(50, 60));
    EXPECT_EQ(frm.cboKind->currentIndex(), 0);
    EXPECT_EQ(frm.lblInfo->text(), QStringLiteral("ontwerp"));
    // Asks isHidden, not isVisible: the form is only loaded, not shown, so isVisible would be
    // false for any of its controls.
    EXPECT_FALSE(frm.lblInfo->isHidden());
    EXPECT_EQ(frm.Caption(), QString());
    EXPECT_TRUE(frm.tmrTick->Enabled());
    EXPECT_EQ(frm.tmrTick->Interval(), 5);
    EXPECT_EQ(frm.loads, 2);
}

// A window loaded again lays out the controls it put back at their designed
// places, also when it has its designed size already (no resize comes then).
TEST(Form, AFormLoadedAgainLaysOutItsControls)
{
    class LaidOut : public Form {
    public:
        QPushButton* cmdClose = new QPushButton(QStringLiteral("Sluiten"), this);
        // Sized in the constructor, so the second load finds the window at its designed size and
        // no resize event would prompt the layout.
        LaidOut() : Form(QStringLiteral("frmLaidOut")) { resize(400, 300); }

    protected:
        // Keeps the button 10 pixels from the right and bottom edges: in a 400 by 300 window, a
        // button of 80 by 24 goes to 310, 266.
        void Form_Resize() override { cmdClose->move(width() - cmdClose->width() - 10, height() - cmdClose->height() - 10); }
    };
    LaidOut frm;
    frm.Show();
    const QPoint laidOut = frm.cmdClose->pos();
    // If the handler had not run at the first show, the button would still be at its origin and
    // the later comparison would prove nothing.
    ASSERT_NE(laidOut, QPoint(0, 0));
    frm.Unload();
    frm.Show();
    EXPECT_EQ(frm.size(), QSize(400, 300));
    EXPECT_EQ(frm.cmdClose->pos(), laidOut) << "laid out for its size, not where it was built";
}

// Each handler raises its own number, 9 on activation, 6 on resizing and 13 on a click, so the
// reports tell them apart. The form must stay open through all three.
TEST(Form, HandlersOfTheFormRunGuarded)
{
    ReporterSpy spy;
    struct Bad : Form {
        Bad() : Form(QStringLiteral("frmBad")) {}
        void Form_Activate() override { vb::raise(9); }
        void Form_Resize() override { vb::raise(6); }
        void Form_Click() override { vb::raise(13); }
    } frm;
    frm.Show();
    frm.resize(300, 200);
    QTest::mouseClick(&frm, Qt::LeftButton, {}, QPoint(5, 5));
    std::vector<int> numbers;
    for (const auto& r : spy.reported) numbers.push_back(r.first);
    // Searched for rather than compared as a list, since a handler may run more than once.
    EXPECT_NE(std::find(numbers.begin(), numbers.end(), 9), numbers.end());
    EXPECT_NE(std::find(numbers.begin(), numbers.end(), 6), numbers.end());
    EXPECT_NE(std::find(numbers.begin(), numbers.end(), 13), numbers.end());
    EXPECT_TRUE(frm.isVisible());
}

TEST(Form, ActivateOnEveryShowAndResizeWhileLoaded)
{
    StateForm frm;
    // A resize before the load must not reach Form_Resize, which could otherwise run ahead of
    // Form_Load.
    frm.resize(100, 100); // before the load: no handler
    EXPECT_TRUE(frm.events.empty());
    frm.Show();
    frm.Hide();
    frm.Show();
    frm.resize(200, 150);
    const auto count = [&](const char* what) { return std::count(frm.events.begin(), frm.events.end(), QString(what)); };
    EXPECT_EQ(frm.events.front(), QStringLiteral("Load"));
    EXPECT_EQ(count("Activate"), 2);
    // At least one, as the number of resize events depends on the platform; activations are
    // counted exactly, one for each Show.
    EXPECT_GE(count("Resize"), 1);
}

TEST(Form, MouseAndKeyEventsInTwips)
{
    // Fixes the scale at 15 twips a pixel, so the click at pixel 10, 20 arrives in the handler as
    // 150, 300 whatever the screen.
    Screen().setTwipsPerPixel(15, 15);
    struct Input : Form {
        QLineEdit* txtEntry = new QLineEdit(this);
        std::vector<std::tuple<int, int, float, float>> downs;
        std::vector<int> keys;
        Input() : Form(QStringLiteral("frmInput")) { txtEntry->move(100, 100); }
        void Form_MouseDown(int16_t b, int16_t s, float x, float y) override { downs.emplace_back(b, s, x, y); }
        void Form_KeyPress(int16_t& k) override
        {
            // Noted before the key may be set to 0, so an eaten key is still seen in the list.
            keys.push_back(k);
            if (k == 'x') k = 0; // eaten
        }
    } frm;
    frm.resize(300, 200);
    frm.Show();
    QTest::mouseClick(&frm, Qt::RightButton, Qt::ShiftModifier, QPoint(10, 20));
    ASSERT_EQ(frm.downs.size(), 1u);
    EXPECT_EQ(frm.downs[0], std::make_tuple(int(vbRightButton), int(vbShiftMask), 150.0f, 300.0f));

    // Without KeyPreview the form does not see the keys of its controls.
    QTest::keyClicks(frm.txtEntry, QStringLiteral("ab"));
    EXPECT_TRUE(frm.keys.empty());
    frm.setKeyPreview(true);
    QTest::keyClicks(frm.txtEntry, QStringLiteral("cxd"));
    // The form sees all three keys typed after KeyPreview is on, while the text box gets only c
    // and d, after the ab typed earlier.
    EXPECT_EQ(frm.keys, (std::vector<int>{'c', 'x', 'd'}));
    EXPECT_EQ(frm.txtEntry->text(), QStringLiteral("abcd")) << "a key set to 0 is eaten";
    Screen().setTwipsPerPixel(0, 0);

    // VB key codes are not Qt's own: Qt numbers Escape, Down and F1 far above 255, so these must
    // be translated.
    EXPECT_EQ(vbKeyCodeOf(Qt::Key_F1), 112);
    EXPECT_EQ(vbKeyCodeOf(Qt::Key_A), 65);
    EXPECT_EQ(vbKeyCodeOf(Qt::Key_Escape), 27);
    EXPECT_EQ(vbKeyCodeOf(Qt::Key_Down), 40);
}

// ---- hooks: load, placement, default instance --------------------------------------

namespace {

// Keeps placements in memory by form name, in twips. Forms of the same name share one entry, and
// saved lists each save call in order.
struct FakePlacements : PlacementStore {
    std::map<QString, QRect> stored;
    std::vector<QString> saved;
    void restore(Form& f) override
    {
        // A form with no entry is left where it is.
        const auto it = stored.find(f.Name());
        if (it != stored.end())
            setWindowPlacement(&f, {vbNormal, it->second.x(), it->second.y(), it->second.width(), it->second.height()});
    }
    void save(Form& f) override
    {
        saved.push_back(f.Name());
        const WindowPlacement p = windowPlacement(&f);
        stored[f.Name()] = QRect(p.left, p.top, p.width, p.height);
    }
};

} // namespace

// The hook must see the form before its own Form_Load does, so the order in the shared list is
// what counts.
TEST(Form, TheLoadHookRunsBeforeFormLoad)
{
    std::vector<QString> seen;
    auto previous = setLoadHook([&](Form& f) { seen.push_back(f.Name() + QStringLiteral(":hook")); });
    struct Named : Form {
        std::vector<QString>* seen;
        explicit Named(std::vector<QString>* s) : Form(QStringLiteral("frmNamed")), seen(s) {}
        void Form_Load() override { seen->push_back(QStringLiteral("Form_Load")); }
    } frm(&seen);
    EXPECT_EQ(frm.objectName(), QStringLiteral("frmNamed"));
    frm.Load();
    // The hook refers to the local list, so it is taken out before the test ends.
    setLoadHook(previous);
    EXPECT_EQ(seen, (std::vector<QString>{QStringLiteral("frmNamed:hook"), QStringLiteral("Form_Load")}));
}

TEST(Form, PlacementIsRestoredWhenShownSavedOnUnloadAndKeptOnAScreen)
{
    Screen().setTwipsPerPixel(15, 15);
    auto store = std::make_shared<FakePlacements>();
    auto previous = setPlacementStore(store);
    // At 15 twips a pixel this is a client area at 100, 80 of 400 by 300 pixels.
    store->stored[QStringLiteral("frmState")] = QRect(1500, 1200, 6000, 4500);
    {
        StateForm frm;
        frm.Show();
        EXPECT_NE(Left(&frm), 1500) << "without RememberPlacement nothing is restored";
        frm.Unload();
        EXPECT_TRUE(store->saved.empty());
    }
    StateForm frm;
    frm.setRememberPlacement(true);
    frm.Show();
    EXPECT_EQ(frm.geometry(), QRect(100, 80, 400, 300)) << "the client area as stored";
    frm.setGeometry(200, 100, 400, 300);
    frm.Unload();
    EXPECT_EQ(store->saved, std::vector<QString>{QStringLiteral("frmState")});
    // 200, 100 in pixels times 15 gives 3000, 1500; the size is unchanged.
    EXPECT_EQ(store->stored[QStringLiteral("frmState")], QRect(3000, 1500, 6000, 4500));
    // Shown again, it comes back exactly: the frame is not added to it.
    frm.Show();
    EXPECT_EQ(frm.geometry(), QRect(200, 100, 400, 300));
    frm.Unload();
    // Saved again without a move, the values are the same: a frame added or dropped in either
    // direction would make the window creep at each showing.
    EXPECT_EQ(store->stored[QStringLiteral("frmState")], QRect(3000, 1500, 6000, 4500));

    // A placement from a screen that is gone comes back onto this one.
    store->stored[QStringLiteral("frmState")] = QRect(-90000, 90000, 6000, 4500);
    // The stored corner is 6000 pixels left of and 6000 below the origin, so the restore has to
    // bring it back.
    frm.Show();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(screen.contains(frm.frameGeometry().topLeft())) << frm.frameGeometry().x() << "," << frm.frameGeometry().y();
    frm.Unload();
    setPlacementStore(previous);
    Screen().setTwipsPerPixel(0, 0);
}

// The default instance is the same object until it is unloaded; the next request after that builds
// a new one with design-time values.
TEST(Form, TheDefaultInstanceIsRecreatedAfterAnUnload)
{
    StateForm& first = defaultInstance<StateForm>();
    EXPECT_EQ(&defaultInstance<StateForm>(), &first) << "kept while in use";
    first.Show();
    first.txtName->setText(QStringLiteral("Lek"));
    first.Hide();
    EXPECT_EQ(&defaultInstance<StateForm>(), &first) << "hidden is still the same window";
    first.Unload();
    StateForm& second = defaultInstance<StateForm>();
    // Comparing addresses is sound only because the old form is not deleted yet; freed memory
    // could have been given to the new one.
    EXPECT_NE(&second, &first);
    EXPECT_EQ(second.txtName->text(), QString());
    QPointer<StateForm> old(&first);
    // Deletion waits for the event loop, which this test never enters, so the deferred deletes are
    // carried out by hand. The reference first must not be used after this.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(old.isNull()) << "the old window is deleted once control returns";
}
