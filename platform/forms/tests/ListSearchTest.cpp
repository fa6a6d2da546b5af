// The drop-down lists of every window searched by the keys typed into them,
// closed and open, as a desktop list is; keys typed as the window system
// delivers them (to the open list while it is open).
#include "forms/Form.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QThread>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace forms;

namespace {

// A pause longer than the search waits for comes before the key after '|';
// '\n' is Enter, '^' F4 (which opens the list). Every other character is
// typed as one key.
constexpr QChar kPause = QLatin1Char('|');

class PreviewForm : public Form {
public:
    PreviewForm() : Form(QStringLiteral("frmPreview")) {}
    QString previewed;
    int16_t eat = 0; // the character the form's key preview drops
protected:
    void Form_KeyPress(int16_t& KeyAscii) override
    {
        previewed += QChar(KeyAscii);
        if (KeyAscii == eat) KeyAscii = 0;
    }
};

class ListSearch : public ::testing::Test {
protected:
    void SetUp() override
    {
        interval = QApplication::keyboardInputInterval();
        // Keys typed by the test are in quick succession however slow the
        // machine; a pause is made by the interval, not by waiting.
        QApplication::setKeyboardInputInterval(60000);
        form = std::make_unique<PreviewForm>();
        list = new QComboBox(form.get());
        list->addItems({"Dijkverleggingsalternatief Lent", "Plan A", "Plan B", "plan C", "Variant Extra", "Variant Zuid",
                        "Uit", "Uiterwaard"});
        list->setGeometry(10, 10, 250, 24);
        other = new QLineEdit(form.get());
        other->setGeometry(10, 50, 250, 24);
        form->resize(300, 120);
        form->Show(vbModeless);
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        list->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return list->hasFocus(); }));
    }
    void TearDown() override
    {
        if (list && list->view()->isVisible()) list->hidePopup();
        if (form) form->Unload();
        form.reset();
        QApplication::setKeyboardInputInterval(interval);
    }

    bool open() const { return list->view()->isVisible(); }
    QString highlighted() const { return list->view()->currentIndex().data().toString(); }

    // Types the keys into the window: to the open list while it is open.
    void type(const QString& keys)
    {
        bool pause = false;
        for (const QChar c : keys) {
            if (c == kPause) {
                pause = true;
                continue;
            }
            if (pause) QApplication::setKeyboardInputInterval(0);
            QWindow* window = form->windowHandle();
            if (c == QLatin1Char('\n'))
                QTest::keyClick(window, Qt::Key_Return);
            else if (c == QLatin1Char('^'))
                QTest::keyClick(window, Qt::Key_F4);
            else
                QTest::keyClick(window, c.toLatin1());
            if (pause) QApplication::setKeyboardInputInterval(60000);
            pause = false;
        }
    }

    int interval = 0;
    std::unique_ptr<PreviewForm> form;
    QComboBox* list = nullptr;
    QLineEdit* other = nullptr;
};

struct Typing {
    const char* keys;
    const char* selected;    // the entry in the box
    bool open;               // whether the list is open after the keys
    const char* highlighted; // the entry highlighted in the open list
};

TEST_F(ListSearch, TypedKeysSelectTheFirstEntryTheyBegin)
{
    const Typing cases[] = {
        // Spaces included: "Plan" selects Plan A, "Plan B" Plan B, and the
        // space in between neither opens the list nor ends the search.
        {"Plan B", "Plan B", false, ""},
        {"Plan", "Plan A", false, ""},
        {"plan b", "Plan B", false, ""},
        {"PLAN C", "plan C", false, ""},
        {"Variant Zuid", "Variant Zuid", false, ""},
        {"Variant Z", "Variant Zuid", false, ""},
        {"Uit", "Uit", false, ""},
        {"Uite", "Uiterwaard", false, ""},
        // The first entry that begins with the keys, from the top.
        {"Plan B|Plan", "Plan A", false, ""},
        {"V|Uit", "Uit", false, ""},
        // Text no entry begins with leaves the last entry found.
        {"Plan X", "Plan A", false, ""},
        {"Xyz", "Dijkverleggingsalternatief Lent", false, ""},
        // A letter again and again steps through the entries it begins.
        {"p", "Plan A", false, ""},
        {"pp", "Plan B", false, ""},
        {"ppp", "plan C", false, ""},
        {"pppp", "Plan A", false, ""},
        // A pause ends the search: the next key starts a new one.
        {"Pl|D", "Dijkverleggingsalternatief Lent", false, ""},
        {"Pla|n", "Plan A", false, ""},
        // A space with no search under way opens the list, as before; the
        // keys typed then search the open list, spaces included, and Enter
        // takes the entry highlighted.
        {" ", "Dijkverleggingsalternatief Lent", true, "Dijkverleggingsalternatief Lent"},
        {"Plan| ", "Plan A", true, "Plan A"},
        {"Plan| B", "Plan A", true, "Plan A"},
        {" Plan B", "Dijkverleggingsalternatief Lent", true, "Plan B"},
        {" variant z", "Dijkverleggingsalternatief Lent", true, "Variant Zuid"},
        {" Plan B\n", "Plan B", false, ""},
        {" Plan B|V\n", "Variant Extra", false, ""},
        // A search begun in the closed box goes on in the list opened by
        // its key (F4) in the middle of it.
        {"Plan^ B", "Plan A", true, "Plan B"},
        {"Plan^ B\n", "Plan B", false, ""},
    };
    for (const Typing& c : cases) {
        std::string keys = c.keys;
        for (auto& k : keys)
            if (k == '\n') k = '~'; // Enter
        SCOPED_TRACE("keys \"" + keys + '"');
        if (open()) list->hidePopup();
        list->setCurrentIndex(0);
        // Each case starts afresh, never in the search of the one before.
        type(QLatin1Char('|') + QString::fromLatin1(c.keys));
        EXPECT_EQ(list->currentText().toStdString(), c.selected);
        EXPECT_EQ(open(), c.open);
        if (c.open && open()) {
            EXPECT_EQ(highlighted().toStdString(), c.highlighted);
        }
    }
}

// Typed text that no entry begins with leaves the selection as it stands,
// also where its last key alone begins an entry: that key is part of the
// search, not a new one. Handed on to Qt's own search, "V" of "Plan V" chose
// Variant Extra. Each case in a list of its own, whose own search has seen
// no key yet (it goes on from the keys it saw, whatever the pause).
TEST_F(ListSearch, TextNoEntryBeginsLeavesTheSelectionAlsoWhereItsLastKeyBeginsOne)
{
    const Typing cases[] = {
        {"Plan V", "Plan A", false, ""},
        {"Variant P", "Variant Extra", false, ""},
        {"Uitd", "Uit", false, ""},
        {"Plan Bv", "Plan B", false, ""},
    };
    for (const Typing& c : cases) {
        SCOPED_TRACE(c.keys);
        auto* fresh = new QComboBox(form.get());
        for (int i = 0; i < list->count(); ++i) fresh->addItem(list->itemText(i));
        fresh->setGeometry(list->geometry());
        fresh->show();
        fresh->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return fresh->hasFocus(); }));
        type(QLatin1Char('|') + QString::fromLatin1(c.keys));
        EXPECT_EQ(fresh->currentText().toStdString(), c.selected);
        EXPECT_FALSE(fresh->view()->isVisible());
        delete fresh;
    }
}

// The keys of a search are those typed in quick succession, as the window
// system timed them: a list whose choice makes the window work a while (the
// main window rebuilds itself for each branch its list selects) gets the
// keys typed meanwhile late, and they still go on with the search. A pause
// between the keys as typed ends it, however quickly they arrive. Keys
// without a time go by the clock.
TEST_F(ListSearch, KeysTypedWhileTheWindowWorksOnAChoiceStillSearch)
{
    QApplication::setKeyboardInputInterval(100);
    bool typing = false;
    // The window works longer than the interval on each entry chosen.
    const auto slow = QObject::connect(list, &QComboBox::currentIndexChanged, list, [&typing] {
        if (typing) QThread::msleep(150);
    });
    // Each character a key press and release; its time `step` ms after the one before.
    const auto typeTimed = [&](const QString& keys, quint64 time, quint64 step) {
        for (const QChar c : keys) {
            for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
                QKeyEvent key(type, QKeySequence(QString(c).toUpper())[0].key(), Qt::NoModifier, QString(c));
                key.setTimestamp(time);
                QApplication::sendEvent(list, &key);
            }
            time += step;
        }
        return time;
    };
    struct Case {
        const char* keys;
        quint64 step;
        const char* selected;
    };
    const Case cases[] = {
        {"Plan B", 10, "Plan B"},
        {"Variant Zuid", 60, "Variant Zuid"},
        {"Uite", 10, "Uiterwaard"},
        // A pause between two keys typed: the second begins a new search.
        {"PD", 120, "Dijkverleggingsalternatief Lent"},
        {"Pl", 120, "Plan A"},
        {"PD", 10, "Plan A"},
    };
    quint64 time = 1000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        list->setCurrentIndex(0);
        typing = true;
        time = typeTimed(QString::fromLatin1(c.keys), time + 1000, c.step);
        typing = false;
        EXPECT_EQ(list->currentText().toStdString(), c.selected);
        EXPECT_FALSE(open());
    }
    QObject::disconnect(slow);
}

// Esc with the list of a combo box open closes the list only, whichever way
// the window takes Esc (its cancel button or a shortcut of its own), for a
// drop-down list and for a box that takes typing; with the list closed, Esc
// goes to the window again. Before, the Esc that closed the list also
// closed the window.
TEST_F(ListSearch, EscWithTheListOpenClosesTheListOnly)
{
    auto* editable = new QComboBox(form.get());
    editable->setEditable(true);
    editable->addItems({"Plan A", "Plan B"});
    editable->setGeometry(10, 80, 250, 24);
    editable->show();
    auto* cancel = new QPushButton(QStringLiteral("Annuleren"), form.get());
    cancel->setGeometry(10, 110, 100, 24);
    cancel->show();
    int cancelled = 0;
    QObject::connect(cancel, &QPushButton::clicked, [&] { ++cancelled; });
    auto* shortcut = new QShortcut(QKeySequence(Qt::Key_Escape), form.get());
    QObject::connect(shortcut, &QShortcut::activated, [&] { ++cancelled; });
    struct Case {
        const char* what;
        bool useShortcut;
        QComboBox* box;
    };
    const Case cases[] = {
        {"cancel button, drop-down list", false, list},
        {"cancel button, box that takes typing", false, editable},
        {"shortcut, drop-down list", true, list},
        {"shortcut, box that takes typing", true, editable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        form->setCancelButton(c.useShortcut ? nullptr : cancel);
        shortcut->setEnabled(c.useShortcut);
        cancelled = 0;
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        c.box->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return c.box->hasFocus(); }));
        QTest::keyClick(form->windowHandle(), Qt::Key_F4);
        ASSERT_TRUE(QTest::qWaitFor([&] { return c.box->view()->isVisible(); }));
        QTest::keyClick(form->windowHandle(), Qt::Key_Escape);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !c.box->view()->isVisible(); }));
        QCoreApplication::processEvents();
        EXPECT_EQ(cancelled, 0) << "the window took the Esc that closed the list";
        // (The off-screen platform leaves the closed list the active window.)
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        QTest::keyClick(form->windowHandle(), Qt::Key_Escape);
        EXPECT_EQ(cancelled, 1) << "with the list closed, Esc goes to the window";
    }
    form->setCancelButton(nullptr);
}

// Leaving the box, or closing its window, ends the search: the keys typed
// on coming back start a new one (and a space opens the list again).
TEST_F(ListSearch, LeavingTheBoxOrItsWindowEndsTheSearch)
{
    list->setCurrentIndex(0);
    type(QStringLiteral("Plan"));
    other->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return other->hasFocus(); }));
    list->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->hasFocus(); }));
    type(QStringLiteral(" B"));
    EXPECT_TRUE(open()) << "the space after coming back opens the list";
    EXPECT_EQ(highlighted().toStdString(), "Plan A");
    list->hidePopup();

    type(QStringLiteral("|Plan"));
    form->Hide();
    form->Show(vbModeless);
    form->activateWindow();
    list->setFocus();
    ASSERT_EQ(form->focusWidget(), list);
    type(QStringLiteral("Variant"));
    EXPECT_EQ(list->currentText().toStdString(), "Variant Extra");
}

// Any window of the application searches so, not only the program's forms
// (Qt's own dialogs, a host's windows).
TEST_F(ListSearch, AListInAWindowThatIsNoFormSearchesToo)
{
    QWidget window;
    auto* box = new QComboBox(&window);
    box->addItems({"Plan A", "Plan B"});
    window.resize(200, 60);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    box->setFocus();
    ASSERT_EQ(window.focusWidget(), box);
    for (const char c : std::string("Plan B")) QTest::keyClick(window.windowHandle(), c);
    EXPECT_EQ(box->currentText().toStdString(), "Plan B");
    EXPECT_FALSE(box->view()->isVisible());
}

// The box's search is a choice of the user: its handlers hear of each entry
// it selects; the entries that are disabled are skipped.
TEST_F(ListSearch, ASelectionIsAChoiceOfTheUserAndSkipsDisabledEntries)
{
    auto* model = qobject_cast<QStandardItemModel*>(list->model());
    ASSERT_NE(model, nullptr);
    model->item(1)->setEnabled(false); // Plan A
    list->setCurrentIndex(0);
    QSignalSpy activated(list, &QComboBox::activated);
    QSignalSpy texts(list, &QComboBox::textActivated);
    type(QStringLiteral("Plan B"));
    EXPECT_EQ(list->currentText().toStdString(), "Plan B");
    ASSERT_EQ(activated.count(), 1) << "Plan B only: Plan A is disabled, and keys finding Plan B again choose nothing new";
    EXPECT_EQ(activated.at(0).at(0).toInt(), 2);
    EXPECT_EQ(texts.at(0).at(0).toString().toStdString(), "Plan B");
}

// A letter typed with Alt or Meta held that no access key took (one of
// another language's menus, Alt+B for Bestand in the English window) selects
// nothing: Qt's own search took the letter and the map window zoomed to
// the first project it began. An access key of the window still works.
TEST_F(ListSearch, ALetterWithAltOrMetaHeldSelectsNothing)
{
    auto* button = new QPushButton(QStringLiteral("&Kaart"), form.get());
    button->setGeometry(10, 80, 100, 24);
    button->show();
    QSignalSpy clicked(button, &QPushButton::clicked);
    QSignalSpy activated(list, &QComboBox::activated);
    QWindow* window = form->windowHandle();
    for (const Qt::KeyboardModifier held : {Qt::AltModifier, Qt::MetaModifier}) {
        for (const char letter : {'p', 'v', 'u'}) {
            SCOPED_TRACE(std::string(1, letter) + (held == Qt::AltModifier ? " with Alt" : " with Meta"));
            list->setCurrentIndex(0);
            list->setFocus();
            ASSERT_TRUE(QTest::qWaitFor([&] { return list->hasFocus(); }));
            QTest::keyClick(window, letter, held);
            EXPECT_EQ(list->currentIndex(), 0);
            EXPECT_FALSE(open());
        }
    }
    EXPECT_EQ(activated.count(), 0);
    // Typed alone, the letter still searches; the access key still clicks.
    type(QStringLiteral("|v"));
    EXPECT_EQ(list->currentText().toStdString(), "Variant Extra");
    list->setFocus();
    QTest::keyClick(window, 'k', Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return clicked.count() == 1; })) << "an access key clicks a moment later";
}

// The boxes that take typing keep it, and the form's key preview sees each
// key typed into a drop-down list before the list searches with it.
TEST_F(ListSearch, TypingBoxesAndKeyPreviewAreLeftAsTheyWere)
{
    auto* editable = new QComboBox(form.get());
    editable->setEditable(true);
    editable->addItems({"Plan A", "Plan B"});
    editable->setEditText(QString());
    editable->setGeometry(10, 80, 250, 24);
    editable->show();
    editable->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return editable->lineEdit()->hasFocus(); }));
    type(QStringLiteral("Plan X y"));
    EXPECT_EQ(editable->currentText().toStdString(), "Plan X y");

    form->setKeyPreview(true);
    form->eat = 'B';
    list->setCurrentIndex(0);
    list->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->hasFocus(); }));
    form->previewed.clear();
    type(QStringLiteral("Plan B"));
    EXPECT_EQ(form->previewed.toStdString(), "Plan B");
    EXPECT_EQ(list->currentText().toStdString(), "Plan A") << "the key the preview dropped never reached the list";
    form->setKeyPreview(false);
}

} // namespace
