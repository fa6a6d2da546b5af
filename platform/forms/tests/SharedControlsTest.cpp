// The shared controls as later windows use them: the docked status bar with
// panel widths and styles, the settings store, the input-blocking guard and
// the drawing canvas.
#include "forms/AppSettings.h"
#include "forms/Canvas.h"
#include "forms/Events.h"
#include "forms/Form.h"
#include "forms/InputBlocker.h"
#include "forms/Prompts.h"
#include "forms/Screen.h"
#include "forms/StatusBar.h"
#include "registry/Registry.h"
#include "vb/Error.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "ErrorOf.h"

using namespace forms;
using forms::test::errorOf;

// Drives the bar through its parent window alone: after each resize of the window the bar's
// geometry is read back, then the alignment is changed and the reading repeated.
TEST(StatusBarDocked, SitsAlongTheBottomAndFollowsTheWindow)
{
    QWidget window;
    window.resize(400, 300);
    StatusBar bar(&window, 2);
    window.show();
    // QRect::bottom() is the last row inside the rectangle, hence the minus one: a bar touching
    // the lower edge of a 300-pixel window reports 299, and 199 once the window is 200 high.
    EXPECT_EQ(bar.geometry().bottom(), window.height() - 1);
    EXPECT_EQ(bar.width(), 400);
    window.resize(500, 200);
    EXPECT_EQ(bar.geometry().bottom(), 199);
    EXPECT_EQ(bar.width(), 500);
    bar.setAlign(vbAlignTop);
    EXPECT_EQ(bar.y(), 0);
    // Alignment has to be off before the move, because the resize that follows would dock the bar
    // again. A bar still docked would be at x = 0, so (10, 20) tells the two cases apart.
    bar.setAlign(vbAlignNone);
    bar.move(10, 20);
    window.resize(300, 300);
    EXPECT_EQ(bar.pos(), QPoint(10, 20)) << "a free bar stays where code put it";
    EXPECT_EQ(errorOf([&] { bar.setAlign(3); }), 380);
}

TEST(StatusBarDocked, PanelWidthsAndStyles)
{
    // The scale is shared by the whole program, so the test sets it to get fixed numbers (1500
    // twips / 15 = 100 pixels) and ends by passing zeros, which returns to the screen's own
    // resolution.
    Screen().setTwipsPerPixel(15, 15);
    QWidget window;
    window.resize(600, 200);
    StatusBar bar(&window, 3);
    // Panels are counted from 1, so 1 to 3 name all the panels of this bar.
    Panel& fixed = bar.Panels(1);
    fixed.setAutoSize(sbrNoAutoSize);
    fixed.setWidth(1500);
    // This panel keeps the sizing it was built with, and the check on its width depends on that.
    // Of the 600 pixels the first panel takes 100 and the clock the width of its text, which
    // leaves well over 300.
    Panel& spring = bar.Panels(2);
    Panel& clock = bar.Panels(3);
    clock.setAutoSize(sbrContents);
    clock.setStyle(sbrTime);
    clock.setAlignment(sbrRight);
    window.show();
    // Layout work may still be queued after show(), so the events are run before label widths are
    // read.
    QCoreApplication::processEvents();
    EXPECT_EQ(fixed.label()->width(), 100);
    EXPECT_EQ(fixed.Width(), 1500);
    EXPECT_GT(spring.label()->width(), 300) << "the spring takes what is left";
    // The time differs from run to run, so the check is just that some text is there.
    EXPECT_FALSE(clock.label()->text().isEmpty());
    EXPECT_TRUE(clock.label()->alignment() & Qt::AlignRight);

    spring.setText(QStringLiteral("Lezen rivieren"));
    spring.setStyle(sbrCaps);
    EXPECT_EQ(spring.label()->text(), QStringLiteral("CAPS"));
    EXPECT_EQ(spring.Text(), QStringLiteral("Lezen rivieren")) << "Text is kept under a key style";
    spring.setStyle(sbrText);
    EXPECT_EQ(spring.label()->text(), QStringLiteral("Lezen rivieren"));
    spring.setBevel(sbrNoBevel);
    EXPECT_EQ(spring.label()->frameShape(), QFrame::NoFrame);
    // Raising the minimum acts at once on a panel that is already narrower: 1500 becomes 3000
    // without another call to setWidth.
    fixed.setMinWidth(3000);
    EXPECT_EQ(fixed.Width(), 3000) << "never narrower than MinWidth";
    // The setters refuse a bad value with error 380, invalid property value, and do not clamp it
    // to the nearest good one.
    EXPECT_EQ(errorOf([&] { fixed.setStyle(7); }), 380);
    EXPECT_EQ(errorOf([&] { fixed.setAutoSize(3); }), 380);
    EXPECT_EQ(errorOf([&] { fixed.setWidth(-1); }), 380);
    Screen().setTwipsPerPixel(0, 0);
}

// Runs the settings functions against a registry kept in a temporary directory, so the settings of
// the user running the tests are neither read nor changed.
TEST(AppSettings, SaveGetDeleteAndListInTheRegistry)
{
    QTemporaryDir dir;
    const QByteArray saved = qgetenv("VK_REGISTRY_DIR");
    qputenv("VK_REGISTRY_DIR", dir.path().toLocal8Bit());
    // The variable must be set before the reload: the reload is what makes the registry take its
    // contents from the new directory.
    reg::reload();

    // Nothing is stored yet, so the caller's default comes back.
    EXPECT_EQ(GetSetting("Vlietkompas", "Venster", "Links", "100"), "100");
    SaveSetting("Vlietkompas", "Venster", "Links", "250");
    SaveSetting("Vlietkompas", "Venster", "Boven", "80");
    EXPECT_EQ(GetSetting("vlietkompas", "venster", "LINKS"), "250") << "names without regard to case";
    // Reads the value through the registry layer and not through GetSetting, which pins the key
    // path. It is the path Visual Basic itself uses for SaveSetting.
    EXPECT_EQ(reg::getString(reg::Root::CurrentUser, "Software\\VB and VBA Program Settings\\Vlietkompas\\Venster", "Links"),
              std::optional<QString>("250"));
    // The pairs come in the order of saving: Links was saved before Boven and is first, where an
    // alphabetical list would start with Boven. The size is asserted first because all[0] needs an
    // element.
    const auto all = GetAllSettings("Vlietkompas", "Venster");
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], std::make_pair(QString("Links"), QString("250")));
    DeleteSetting("Vlietkompas", "Venster", "Links");
    EXPECT_EQ(GetSetting("Vlietkompas", "Venster", "Links", "weg"), "weg");
    // Without a key name the whole section goes. Listing a section that is gone gives an empty
    // result, but deleting it a second time raises error 5, and so does saving with an empty
    // application or key name.
    DeleteSetting("Vlietkompas", "Venster");
    EXPECT_TRUE(GetAllSettings("Vlietkompas", "Venster").empty());
    EXPECT_EQ(errorOf([] { DeleteSetting("Vlietkompas", "Venster"); }), 5);
    EXPECT_EQ(errorOf([] { SaveSetting("", "Venster", "x", "1"); }), 5);
    EXPECT_EQ(errorOf([] { SaveSetting("Vlietkompas", "Venster", "", "1"); }), 5);

    // The temporary directory is deleted when the test returns, so the variable and the loaded
    // registry are put back for the tests that run later in this process.
    qputenv("VK_REGISTRY_DIR", saved);
    reg::reload();
}

// Sends a click and a key press to a visible button while a blocker lives, lets the event loop
// run, and then compares what the button and a timer have counted.
TEST(InputBlocker, WindowsPaintButClicksAndKeysAreDropped)
{
    QPushButton button(QStringLiteral("Stop"));
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, [&] { ++clicks; });
    button.show();
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(1);
    {
        InputBlocker block;
        EXPECT_TRUE(InputBlocker::active());
        {
            // This blocker ends at the next brace while the outer one lives on. Blocking must last
            // until the outermost ends, so a plain on/off flag cleared by each destructor would
            // fail here.
            InputBlocker nested;
        }
        EXPECT_TRUE(InputBlocker::active()) << "blockers nest";
        QTest::mouseClick(&button, Qt::LeftButton);
        QTest::keyClick(&button, Qt::Key_Space);
        // The wait gives the 1 ms timer time to tick, and together with DoEvents it gives a merely
        // postponed click the chance to arrive and be counted.
        QTest::qWait(20);
        DoEvents();
    }
    EXPECT_EQ(clicks, 0);
    EXPECT_GT(ticks, 0) << "timers (and paints) go on";
    EXPECT_FALSE(InputBlocker::active());
    // Had the blocked click and the Space been stored, the count would reach 3 here. A count of 1
    // shows that they were discarded.
    QTest::mouseClick(&button, Qt::LeftButton);
    DoEvents();
    EXPECT_EQ(clicks, 1) << "nothing was kept for later, and input works again";
}

namespace {

// The real boxes, off screen, answered by the test's own keys and clicks.
class BlockedInput : public ::testing::Test {
protected:
    // The setter returns the setting it replaces. It is kept so that TearDown can restore it,
    // which also happens when the test body fails.
    void SetUp() override { previous_ = setOffscreenDialogsAllowed(true); }
    void TearDown() override { setOffscreenDialogsAllowed(previous_); }

    // Runs `act` on the next modal window once it is up (a timer: timers
    // run while input is blocked). A window the act leaves up is closed by
    // the program after a while, so a dropped answer fails the test instead
    // of hanging it; `stuck` then tells so.
    void whenModal(std::function<void(QWidget*)> act)
    {
        // The call that opens a modal window does not return until the window closes, so the
        // answer has to come from inside that window's event loop. The timer looks for the window
        // every 10 ms.
        auto* timer = new QTimer;
        timer->setInterval(10);
        QObject::connect(timer, &QTimer::timeout, [this, timer, act] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w || w == outerModal_) return;
            // The polling stops before `act` runs, because `act` may run the event loop itself and
            // a further tick would then start it a second time. The timer is deleted later since
            // this is its own signal handler.
            timer->stop();
            timer->deleteLater();
            act(w);
            // The QPointer turns null when the window is destroyed, as happens to most windows
            // here within the two seconds. The test for that comes before the fixture is touched,
            // so a late call does nothing.
            QTimer::singleShot(2000, [this, w = QPointer<QWidget>(w)] {
                if (!w || !w->isVisible()) return;
                stuck = true;
                if (auto* d = qobject_cast<QDialog*>(w.data())) d->done(QDialog::Rejected);
            });
        });
        timer->start();
    }

    bool stuck = false;
    QWidget* outerModal_ = nullptr; // a modal window up before the one awaited

private:
    bool previous_ = false;
};

// Gives null when the window is no message box or has no such button. Callers then send nothing,
// and the window left standing is reported through `stuck`.
QAbstractButton* buttonOf(QWidget* box, QMessageBox::StandardButton which)
{
    auto* mb = qobject_cast<QMessageBox*>(box);
    return mb ? mb->button(which) : nullptr;
}

// A modal window with a drop-down list and an OK button.
class ListForm : public Form {
public:
    ListForm()
    {
        list = new QComboBox(this);
        // The first entry added to an empty combo box becomes the current one, so the form starts
        // at Rijn and any other text must come from a choice made in the list.
        list->addItems({QStringLiteral("Rijn"), QStringLiteral("Waal"), QStringLiteral("Lek")});
        ok = new QPushButton(QStringLiteral("OK"), this);
        // Both children start at the corner of the form, and the move keeps the button from
        // covering the list.
        ok->move(0, 40);
        on(ok, &QPushButton::clicked, QStringLiteral("ok_Click"), [this] {
            ++okClicks;
            // Hiding the form is what lets a modal Show return to its caller. With hideOnOK off
            // the form stays up and clicks are just counted.
            if (hideOnOK) Hide();
        });
    }
    QComboBox* list;
    QPushButton* ok;
    bool hideOnOK = true;
    int okClicks = 0;
};

} // namespace

// Work that blocks input and asks the user something: the question takes
// the answer, by key or click, sent to its controls or to its window as the
// window system delivers it, also in the drop-down list of a modal window.
TEST_F(BlockedInput, AQuestionTheWorkAsksIsAnswered)
{
    // `ask` opens the question and blocks, while `answer` runs on the open window from the polling
    // timer. The results are compared as text so that button numbers, typed names and list choices
    // fit one table.
    struct Case {
        const char* what;
        std::function<void(QWidget*)> answer;
        std::function<QString()> ask;
        QString expected;
    };
    // Builds a question for a given button style. The result is the number of the button chosen,
    // so OK, which is 1, is expected as the text "1".
    const auto message = [](int32_t style) {
        return [style] { return QString::number(MsgBox(QStringLiteral("Het bestand eindigt te vroeg."), style)); };
    };
    // Declared outside the table so that the form outlives the lambda that shows it, and filled
    // inside that lambda so that the form is created after the blocker has begun.
    std::optional<ListForm> listForm;
    const Case cases[] = {
        {"Enter on the message box", [](QWidget* box) { QTest::keyClick(box, Qt::Key_Return); }, message(vbOKOnly),
         QString::number(vbOK)},
        {"a click on its Cancel button",
         [](QWidget* box) {
             if (QAbstractButton* b = buttonOf(box, QMessageBox::Cancel)) QTest::mouseClick(b, Qt::LeftButton);
         },
         message(vbOKCancel), QString::number(vbCancel)},
        {"Space on its focused No button",
         [](QWidget* box) {
             if (QAbstractButton* b = buttonOf(box, QMessageBox::No)) {
                 b->setFocus();
                 QTest::keyClick(b, Qt::Key_Space);
             }
         },
         message(vbYesNoCancel), QString::number(vbNo)},
        {"Escape through its native window",
         [](QWidget* box) { QTest::keyClick(box->windowHandle(), Qt::Key_Escape); }, message(vbOKCancel),
         QString::number(vbCancel)},
        {"a name typed into an input box",
         [](QWidget* box) {
             // The letters go straight to the line edit but Return goes to the native window, so
             // Qt itself has to route it to the right widget while input is blocked.
             QTest::keyClicks(box->findChild<QLineEdit*>(), QStringLiteral("Waal"));
             QTest::keyClick(box->windowHandle(), Qt::Key_Return);
         },
         [] { return InputBoxOrCancel(QStringLiteral("Naam:")).value_or(QStringLiteral("(geannuleerd)")); },
         QStringLiteral("Waal")},
        {"a choice in the drop-down list of a modal window",
         [](QWidget* w) {
             // The cast holds because the `ask` of this same case shows a ListForm.
             auto* form = static_cast<ListForm*>(w);
             QTest::mouseClick(form->list, Qt::LeftButton);
             // The open list is a window of its own, apart from the modal form, and must take
             // input too. Down moves from Rijn to Waal and Return picks it; without a popup the
             // text stays Rijn and the comparison fails.
             if (QWidget* popup = QApplication::activePopupWidget()) {
                 QTest::keyClick(popup->windowHandle(), Qt::Key_Down);
                 QTest::keyClick(popup->windowHandle(), Qt::Key_Return);
             }
             QTest::mouseClick(form->ok, Qt::LeftButton);
         },
         [&] {
             listForm.emplace();
             listForm->Show(vbModal);
             return listForm->list->currentText();
         },
         QStringLiteral("Waal")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        stuck = false;
        InputBlocker block;
        // The polling must be armed before the question is asked, since `ask` returns after the
        // answer and not before. The blocker comes first of all, so that the question is newer
        // than the blocker.
        whenModal(c.answer);
        EXPECT_EQ(c.ask(), c.expected);
        EXPECT_FALSE(stuck) << "the answer was dropped";
        listForm.reset();
    }
    EXPECT_FALSE(InputBlocker::active());
}

// The window the work was started from stays blocked while the work asks
// its question and after it; a blocker begun while a question is up blocks
// that question too, until it ends.
TEST_F(BlockedInput, OnlyAQuestionAskedSinceTheInnermostBlockerTakesInput)
{
    ListForm start;
    // The form has to stay up through several clicks, so OK counts without hiding it.
    start.hideOnOK = false;
    QString answer;
    bool nestedDropped = false, answeredAfterNested = false, startBlocked = false, startFreeAgain = false;
    // The lambda is queued now but runs inside the modal loop of start.Show below, so the work
    // really begins from a modal window that is already up. The locals it captures live on,
    // because Show returns after the lambda has hidden the form.
    QTimer::singleShot(0, &start, [&] {
        // Until the question appears `start` is the active modal window. Naming it here keeps
        // whenModal from taking it for the question.
        outerModal_ = &start;
        {
            InputBlocker block;
            QTest::mouseClick(start.ok, Qt::LeftButton);
            whenModal([&](QWidget* box) {
                {
                    // This blocker is newer than the box, so the Return must have no effect.
                    // DoEvents lets a postponed key arrive before the box is checked to be still
                    // open.
                    InputBlocker nested;
                    QTest::keyClick(box, Qt::Key_Return);
                    DoEvents();
                    nestedDropped = box->isVisible();
                }
                // The same key once more, now that the inner blocker has ended. The box accepts it
                // with its default button, which gives vbYes.
                QTest::keyClick(box, Qt::Key_Return);
                answeredAfterNested = !box->isVisible();
            });
            answer = QString::number(MsgBox(QStringLiteral("Doorgaan?"), vbYesNo));
            // The second click on `start` under the same blocker, the first being made before the
            // question. A count of zero covers both, so having answered a question does not open
            // the older window to input.
            QTest::mouseClick(start.ok, Qt::LeftButton);
            startBlocked = start.okClicks == 0;
        }
        // The blocker is gone. A count of exactly one shows that this click worked and that the
        // two earlier ones were not replayed.
        QTest::mouseClick(start.ok, Qt::LeftButton);
        startFreeAgain = start.okClicks == 1;
        // Ends the modal Show below; without it the test would hang there.
        start.Hide();
    });
    start.Show(vbModal);
    // `start` is a local of this test, so the fixture drops its pointer.
    outerModal_ = nullptr;
    EXPECT_TRUE(nestedDropped) << "a newer blocker blocks the question shown before it";
    EXPECT_TRUE(answeredAfterNested);
    EXPECT_EQ(answer, QString::number(vbYes));
    EXPECT_FALSE(stuck);
    EXPECT_TRUE(startBlocked) << "the modal window shown before the blocker took a click";
    EXPECT_TRUE(startFreeAgain);
}

TEST(Canvas, PrintsInTwipsIntoABufferAtThePixelRatio)
{
    Screen().setTwipsPerPixel(15, 15);
    Canvas canvas;
    canvas.resize(200, 100);
    canvas.setBackColor(Qt::white);
    // The square is also a probe: pixel (5, 5) lies within its 10 by 10 area and is read after
    // show and again after Cls.
    canvas.setBackground([](QPainter& p) { p.fillRect(QRect(0, 0, 10, 10), Qt::green); });
    canvas.show();
    // The buffer is measured in device pixels, so with a ratio of 2 the 200 by 100 canvas has a
    // buffer of 400 by 200.
    EXPECT_EQ(canvas.buffer().size(), QSize(200, 100) * canvas.devicePixelRatioF());
    EXPECT_EQ(canvas.buffer().pixelColor(5, 5), QColor(Qt::green));

    canvas.setForeColor(Qt::black);
    // The pen is placed in twips: 1500 / 15 = 100 pixels across and 300 / 15 = 20 pixels down, the
    // corner of the area searched below.
    canvas.setCurrentX(1500);
    canvas.setCurrentY(300);
    canvas.Print(QStringLiteral("Waal"));
    // Print ends the line: the pen returns to the left edge and moves down from 300.
    EXPECT_FLOAT_EQ(canvas.CurrentX(), 0.0f);
    EXPECT_GT(canvas.CurrentY(), 300.0f);
    // Something dark was drawn right of x = 100 px, below y = 20 px (the
    // buffer counts device pixels).
    const qreal r = canvas.devicePixelRatioF();
    // Which pixels a glyph covers depends on font and smoothing, so an area of 40 by 20 pixels is
    // searched for any dark one. The bounds are scaled by the ratio to match the buffer.
    const auto darkAt = [&] {
        for (int y = int(20 * r); y < int(40 * r); ++y)
            for (int x = int(100 * r); x < int(140 * r); ++x)
                if (canvas.buffer().pixelColor(x, y).lightness() < 128) return true;
        return false;
    };
    EXPECT_TRUE(darkAt());
    EXPECT_GT(canvas.TextWidth(QStringLiteral("Waal")), 0.0f);

    // A new size keeps what was drawn.
    canvas.resize(300, 150);
    EXPECT_TRUE(darkAt());

    canvas.Cls();
    EXPECT_FALSE(darkAt());
    EXPECT_EQ(canvas.buffer().pixelColor(5, 5), QColor(Qt::green)) << "the background stays";
    Screen().setTwipsPerPixel(0, 0);
}

// ---- toolbar with image list, tab strip ---------------------------------------------

#include "forms/TabStrip.h"
#include "forms/Toolbar.h"
#include "forms/TranslatableWindow.h"

#include <QToolButton>

namespace {
QIcon swatch(QColor c)
{
    QPixmap p(16, 16);
    p.fill(c);
    return QIcon(p);
}
} // namespace

TEST(Toolbar, ButtonsByIndexAndKeyWithImagesAndClicks)
{
    // Declared before the toolbar, which is given its address, so the list is destroyed after the
    // toolbar.
    ImageList imlCommands;
    EXPECT_EQ(imlCommands.Add("new", swatch(Qt::red)), 1);
    imlCommands.Add("open", swatch(Qt::blue));
    // Keys are compared without regard to case, so NEW clashes with new. The refused call adds
    // nothing: item 3 is still out of bounds afterwards.
    EXPECT_EQ(errorOf([&] { imlCommands.Add("NEW", swatch(Qt::red)); }), errKeyNotUnique);
    EXPECT_EQ(imlCommands.IndexOf("Open"), 2);
    EXPECT_EQ(errorOf([&] { imlCommands.Item(3); }), errIndexOutOfBounds);
    EXPECT_EQ(errorOf([&] { imlCommands.Item("save"); }), errElementNotFound);

    QWidget window;
    Toolbar tbrCommands(&window);
    tbrCommands.setObjectName("tbrCommands");
    tbrCommands.setImageList(&imlCommands);
    tbrCommands.addButton("new", {}, 1, "Start een nieuw alternatief");
    // A separator takes an index like any button, which is why "open" is number 3.
    tbrCommands.addButton("sep", {}, 0, {}, tbrSeparator);
    tbrCommands.addButton("open", {}, imlCommands.IndexOf("open"));
    EXPECT_EQ(errorOf([&] { tbrCommands.addButton("Open"); }), errKeyNotUnique);
    EXPECT_EQ(tbrCommands.ButtonCount(), 3);
    EXPECT_EQ(tbrCommands.Buttons(3).Key(), "open");
    EXPECT_EQ(tbrCommands.Buttons("NEW").Index(), 1);
    EXPECT_EQ(tbrCommands.Buttons(1).ToolTipText(), "Start een nieuw alternatief");
    EXPECT_FALSE(tbrCommands.Buttons(1).action()->icon().isNull());
    EXPECT_EQ(errorOf([&] { tbrCommands.Buttons(4); }), errIndexOutOfBounds);
    EXPECT_EQ(errorOf([&] { tbrCommands.Buttons("exit"); }), errElementNotFound);

    std::vector<QString> clicked;
    tbrCommands.ButtonClick.connect([&](ToolbarButton& b) { clicked.push_back(b.Key().toUpper()); });
    window.show();
    // Finds the widget Qt made for the button's action, so that a real mouse click can be sent.
    // The assertion stops the test before a null pointer is used.
    auto* tool = qobject_cast<QToolButton*>(tbrCommands.widgetForAction(tbrCommands.Buttons("open").action()));
    ASSERT_NE(tool, nullptr);
    QTest::mouseClick(tool, Qt::LeftButton);
    EXPECT_EQ(clicked, std::vector<QString>{"OPEN"});
    tbrCommands.Buttons("open").setEnabled(false);
    QTest::mouseClick(tool, Qt::LeftButton);
    EXPECT_EQ(clicked.size(), 1u) << "a disabled button is not clicked";

    // An error in the handler goes to the reporter, not through Qt.
    std::vector<QString> where;
    // The handler refers to a local vector, so the previous one is put back right after the
    // trigger, before `where` goes out of scope.
    auto previous = setEventErrorHandler([&](const std::exception&, const QString& w) { where.push_back(w); });
    tbrCommands.ButtonClick.connect([](ToolbarButton&) { vb::raise(13); });
    tbrCommands.Buttons("new").action()->trigger();
    setEventErrorHandler(previous);
    // The reported place is the toolbar's object name with the event name after it, which is why
    // the name was set above.
    EXPECT_EQ(where, std::vector<QString>{"tbrCommands_ButtonClick"});

    // The translation walks the buttons' tool tips.
    const TranslatableWindow tw(&window);
    ASSERT_GE(tw.Count(), 1);
    EXPECT_EQ(tw.Control(0).ToolTipText(), "Start een nieuw alternatief");
}

TEST(Toolbar, CheckAndGroupButtons)
{
    Toolbar bar;
    // These references are used after further buttons have been added, so addButton must not move
    // the existing buttons in memory.
    ToolbarButton& a = bar.addButton("a", "A", 0, {}, tbrButtonGroup);
    ToolbarButton& b = bar.addButton("b", "B", 0, {}, tbrButtonGroup);
    ToolbarButton& c = bar.addButton("c", "C", 0, {}, tbrCheck);
    // Triggering the action takes the path of a user's click, whereas setValue below changes the
    // state from code.
    a.action()->trigger();
    EXPECT_EQ(a.Value(), tbrPressed);
    b.action()->trigger();
    EXPECT_EQ(a.Value(), tbrUnpressed) << "one pressed button per group";
    EXPECT_EQ(b.Value(), tbrPressed);
    c.setValue(tbrPressed);
    EXPECT_EQ(c.Value(), tbrPressed);
    EXPECT_EQ(b.Value(), tbrPressed) << "a check button is not in the group";
    EXPECT_EQ(errorOf([&] { c.setValue(2); }), 380);
}

TEST(TabStrip, TabsByIndexAndKeySelectionAndClick)
{
    QWidget window;
    TabStrip tbsOptions(&window);
    tbsOptions.setObjectName("tbsOptions");
    int clicks = 0;
    // Connected before the first tab is added. That tab becomes the selected one by itself, and a
    // Click raised for it would be counted here.
    tbsOptions.Click.connect([&] { ++clicks; });
    tbsOptions.addTab("Projecttype", "type", "Selecteer zichtbare projecttypen");
    tbsOptions.addTab("Projectstatus", "state");
    tbsOptions.addTab("Kaartlagen", "layers");
    EXPECT_EQ(clicks, 0) << "adding tabs is no click";
    EXPECT_EQ(tbsOptions.TabCount(), 3);
    EXPECT_EQ(tbsOptions.Tabs("STATE").Index(), 2);
    EXPECT_EQ(tbsOptions.Tabs(1).ToolTipText(), "Selecteer zichtbare projecttypen");
    EXPECT_EQ(tbsOptions.SelectedItem().Key(), "type");
    EXPECT_EQ(errorOf([&] { tbsOptions.addTab("x", "Type"); }), errKeyNotUnique);
    EXPECT_EQ(errorOf([&] { tbsOptions.Tabs(0); }), errIndexOutOfBounds);
    EXPECT_EQ(errorOf([&] { tbsOptions.Tabs("map"); }), errElementNotFound);

    // Selecting from code raises Click just as the mouse does further down.
    tbsOptions.setSelectedItem(3);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(tbsOptions.Tabs("layers").Selected());
    window.show();
    // tabRect counts from 0 and Tabs from 1, so rectangle 1 belongs to tab 2. Tab 3 is selected at
    // this point, so the click changes the selection.
    QTest::mouseClick(&tbsOptions, Qt::LeftButton, {}, tbsOptions.tabRect(1).center());
    EXPECT_EQ(tbsOptions.SelectedItem().Index(), 2);
    EXPECT_EQ(clicks, 2);

    // Each tab is a control of the window for the translation.
    const TranslatableWindow tw(&window);
    ASSERT_EQ(tw.Count(), 3);
    // Controls are counted from 0 here, so number 1 is the second tab. The new caption is read
    // back from the strip, which shows that it was written through.
    tw.Control(1).setCaption("Project state");
    EXPECT_EQ(tbsOptions.Tabs(2).Caption(), "Project state");
}

// ---- tree --------------------------------------------------------------------------

#include "forms/TreeView.h"

#include <QHeaderView>
#include <QLineEdit>

#include <array>

TEST(TreeView, NodesByRelativeKeyAndIndex)
{
    TreeView tvw;
    tvw.setObjectName("tvwLayers");
    // An empty relative puts the node at the top level. A node's index follows the order of adding
    // and not its place, so "rivers" stays 1 even after "maps" is put above it.
    tvw.Add({}, tvwLast, "rivers", "Rivieren");
    tvw.Add("rivers", tvwChild, "waal", "Waal");
    // Previous and Next insert beside the relative, under the same parent. The children of
    // "rivers" end up as Boven-Rijn, Waal, Lek although Waal was added first.
    tvw.Add("waal", tvwPrevious, "rijn", "Boven-Rijn");
    tvw.Add("waal", tvwNext, "lek", "Lek");
    tvw.Add({}, tvwFirst, "maps", "Kaarten");
    EXPECT_EQ(tvw.NodeCount(), 5);
    EXPECT_EQ(tvw.Nodes("RIVERS").Children(), 3);
    const QTreeWidgetItem* rivers = tvw.Nodes("rivers").item();
    EXPECT_EQ(rivers->child(0)->text(0), "Boven-Rijn");
    EXPECT_EQ(rivers->child(2)->text(0), "Lek");
    EXPECT_EQ(tvw.topLevelItem(0)->text(0), "Kaarten");
    EXPECT_EQ(tvw.Nodes("lek").ParentIndex(), 1);
    EXPECT_EQ(tvw.Nodes(2).Key(), "waal");
    EXPECT_EQ(errorOf([&] { tvw.Add("nowhere", tvwChild, "x", "x"); }), errElementNotFound);
    EXPECT_EQ(errorOf([&] { tvw.Add({}, tvwLast, "Waal", "x"); }), errKeyNotUnique);
    EXPECT_EQ(errorOf([&] { tvw.Add({}, 5, "y", "y"); }), 380);
    // Five nodes exist, so 6 is out of bounds, which also shows that the three refused calls to
    // Add left no node behind.
    EXPECT_EQ(errorOf([&] { tvw.Nodes(6); }), errIndexOutOfBounds);
    EXPECT_EQ(errorOf([&] { tvw.SelectedItem(); }), 91);

    std::vector<QString> clicked;
    tvw.NodeClick.connect([&](Node n) { clicked.push_back(n.Key()); });
    // An item under a collapsed parent has no visible rectangle, so the parent must be expanded
    // before the click position is worked out.
    tvw.Nodes("rivers").setExpanded(true);
    tvw.resize(200, 200);
    tvw.show();
    const QRect r = tvw.visualItemRect(tvw.Nodes("waal").item());
    QTest::mouseClick(tvw.viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_EQ(clicked, std::vector<QString>{"waal"});
    EXPECT_EQ(tvw.SelectedItem().Key(), "waal");

    // Four of the five nodes go, and the indexes close up: "maps" was number 5 and is now 1.
    tvw.Remove("rivers");
    EXPECT_EQ(tvw.NodeCount(), 1) << "the node and everything below it";
    EXPECT_EQ(tvw.Nodes(1).Key(), "maps");
}

TEST(TreeView, ColumnsCellsAndInPlaceEdits)
{
    TreeView tree;
    tree.setObjectName("treeClasses");
    tree.setColumns(4);
    EXPECT_FALSE(tree.isHeaderHidden());
    tree.setColumnTitle(2, "Limit");
    EXPECT_EQ(tree.ColumnTitle(2), "Limit");
    // Rows are counted from 0, but Nodes counts from 1, so the second row is row 1 here and
    // Nodes(2) below.
    EXPECT_EQ(tree.AddRow(), 0);
    EXPECT_EQ(tree.AddRow("b"), 1);
    EXPECT_EQ(tree.RowCount(), 2);
    tree.setCellText(0, 2, "1.5");
    tree.setCellColor(0, 0, 0x0000FF);
    tree.setCellSecondColor(0, 0, 0x00FF00);
    QPixmap picture(13, 11);
    picture.fill(Qt::red);
    tree.setCellPicture(1, 1, picture);
    EXPECT_EQ(tree.CellText(0, 2), "1.5");
    EXPECT_EQ(tree.CellText(1, 0), "b");
    EXPECT_EQ(tree.CellColor(0, 0), 0x0000FF);
    // A cell whose colour was not set reports -1, which cannot be mistaken for black, 0.
    EXPECT_EQ(tree.CellColor(1, 0), -1);
    EXPECT_FALSE(tree.Nodes(2).item()->icon(1).isNull());
    EXPECT_EQ(errorOf([&] { tree.CellText(2, 0); }), 380);
    EXPECT_EQ(errorOf([&] { tree.setCellText(0, 4, "x"); }), 380);
    EXPECT_EQ(errorOf([&] { tree.setColumnTitle(9, "x"); }), 380);

    // Clicks and double clicks name the cell; a click beside the rows none.
    std::vector<std::array<int, 5>> clicks, doubles;
    tree.ItemClick.connect([&](int r, int c, int a, int b, int s) { clicks.push_back({r, c, a, b, s}); });
    tree.ItemDblClick.connect([&](int r, int c, int a, int b, int s) { doubles.push_back({r, c, a, b, s}); });
    tree.resize(300, 200);
    tree.show();
    const QRect cell = tree.visualItemRect(tree.Nodes(2).item());
    // Five pixels into column 2. The position is taken from the header, so it holds whatever the
    // column widths are.
    const int x2 = tree.header()->sectionViewportPosition(2) + 5;
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, Qt::ShiftModifier, QPoint(x2, cell.center().y()));
    QTest::mouseDClick(tree.viewport(), Qt::LeftButton, {}, QPoint(x2, cell.center().y()));
    // In a tree 200 pixels high, y = 190 lies below the two rows, so row and column are reported
    // as -1.
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, QPoint(x2, 190));
    // The double click may add clicks of its own, so the number is a lower bound and just the
    // first and last entries are compared.
    ASSERT_GE(clicks.size(), 2u);
    EXPECT_EQ(clicks.front(), (std::array<int, 5>{1, 2, TreeView::tvHitCell, 1, 1}));
    EXPECT_EQ(clicks.back(), (std::array<int, 5>{-1, -1, TreeView::tvHitNothing, 1, 0}));
    ASSERT_EQ(doubles.size(), 1u);
    EXPECT_EQ(doubles.front()[0], 1);

    // An edit a handler refuses keeps the old text; one it changes is
    // written as changed.
    tree.EditEnd.connect([](bool& cancel, QString& text, int, int) {
        if (text == "x") cancel = true;
        else text = text.trimmed();
    });
    // Returns nothing because ASSERT_NE may be used only in functions returning void. Return is
    // sent to the editor itself, as a user would end the edit.
    auto edit = [&](int row, int column, const QString& typed) {
        tree.EditCell(row, column);
        auto* editor = tree.viewport()->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        editor->setText(typed);
        QTest::keyClick(editor, Qt::Key_Return);
        // The delegate commits and closes the editor from the event loop.
        QCoreApplication::processEvents();
        // The closed editor is deleted through a deferred event that processEvents may leave
        // waiting. Flushing it keeps the next findChild from finding the old editor.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    int ends = 0;
    // A second handler on the same event. It counts 2 after the two edits, so it is called for the
    // refused one as well.
    tree.EditEnd.connect([&](bool&, QString&, int, int) { ++ends; });
    edit(0, 2, "x");
    EXPECT_EQ(tree.CellText(0, 2), "1.5");
    edit(0, 2, " 2.5 ");
    EXPECT_EQ(tree.CellText(0, 2), "2.5");
    EXPECT_EQ(ends, 2);
    // Clicks never open an editor by themselves.
    QTest::mouseDClick(tree.viewport(), Qt::LeftButton, {}, QPoint(x2, cell.center().y()));
    EXPECT_EQ(tree.viewport()->findChild<QLineEdit*>(), nullptr);
}
