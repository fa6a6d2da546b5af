// A stored alternative chosen by typing its name into the drop-down list of
// the open and delete windows, keys as the window system delivers them, and
// the database read back after the window's Enter.
#include "main/data/frmSelectAlt.h"
#include "main/shell/Globals.h"
#include "main/testsupport/StagedStart.h"

#include "dao/Dao.h"
#include "registry/Registry.h"
#include "vb/Conversion.h"

#include <QApplication>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

class TypedNames : public StagedStart {
protected:
    void SetUp() override
    {
        StagedStart::SetUp();
        if (HasFatalFailure()) return;
        // The keys of a test come in quick succession however slow the
        // machine that runs it.
        interval = QApplication::keyboardInputInterval();
        QApplication::setKeyboardInputInterval(60000);
    }
    void TearDown() override
    {
        QApplication::setKeyboardInputInterval(interval);
        main.reset();
        StagedStart::TearDown();
    }

    // Starts the program in the language (1 Dutch, 2 English) with these
    // alternatives stored and none of them open.
    void start(int language, const QStringList& names)
    {
        RegSetDWord(HKEY_CURRENT_USER, gstrRegKey, "Language", language);
        main = startWithMainWindow();
        ASSERT_TRUE(main);
        ASSERT_TRUE(gdbAlternatives);
        for (const QString& name : names) {
            main->SaveAlternative(true, name, QString(), -1);
            ids[name] = glngAltID;
        }
        main->NewAlternative();
        ASSERT_EQ(glngAltID, -1);
        prompts.clear();
    }

    QString storedNames() const
    {
        QStringList out;
        auto rs = gdbAlternatives->OpenRecordset(QStringLiteral("SELECT \"Alternatief\" FROM \"Alternatieven\" ORDER BY \"AltID\""),
                                                 dao::dbOpenSnapshot);
        for (; !rs->IsEOF(); rs->MoveNext()) out << vb::CStr(rs->Value(QStringLiteral("Alternatief")));
        rs->Close();
        return out.join(QStringLiteral(", "));
    }

    // At the next showing of the window: the keys typed into its list, one
    // by one, then Enter; a second Enter as the user gave it when the first
    // left the window open.
    static void whenShownType(const QString& keys, QString* shown)
    {
        QTimer::singleShot(0, [keys, shown] {
            frmSelectAlt& w = SelectAltWindow();
            w.activateWindow();
            if (!QTest::qWaitForWindowActive(&w)) ADD_FAILURE() << "the window never became active";
            w.cboAltRO->setFocus();
            // The keys go to the window's focus control (the offscreen
            // platform does not tell the application again of a window that
            // is shown a second time).
            if (w.focusWidget() != w.cboAltRO) ADD_FAILURE() << "the list does not have the focus";
            QWindow* window = w.windowHandle();
            for (const QChar c : keys) QTest::keyClick(window, c.toLatin1());
            *shown = w.cboAltRO->currentText();
            QTest::keyClick(window, Qt::Key_Return);
            if (w.isVisible()) {
                ADD_FAILURE() << "one Enter left the window open with \"" << w.cboAltRO->currentText().toStdString() << '"';
                QTest::keyClick(window, Qt::Key_Return);
            }
            if (w.isVisible()) w.cmdCancel_Click();
        });
    }

    int interval = 0;
    std::shared_ptr<frmMain> main;
    std::map<QString, int32_t> ids;
};

// "Plan" selected Plan A, the space opened the list on it and "B" found
// nothing there: Enter closed the list and the next Enter deleted Plan A.
TEST_F(TypedNames, PlanBTypedInTheDeleteWindowDeletesPlanBOnly)
{
    start(1, {"Dijkverleggingsalternatief Lent", "Plan A", "Plan B"});
    QString shown;
    whenShownType(QStringLiteral("Plan B"), &shown);
    prompts.answer(forms::vbYes); // Ja to the question naming the alternative
    main->DeleteAlternative();
    EXPECT_EQ(shown.toStdString(), "Plan B");
    EXPECT_EQ(storedNames().toStdString(), "Dijkverleggingsalternatief Lent, Plan A");
    ASSERT_EQ(prompts.count(), 1u);
    EXPECT_EQ(prompts.last().text.toStdString(), "Weet u zeker dat u alternatief 'Plan B' wilt verwijderen?");
}

TEST_F(TypedNames, VariantZuidTypedInTheEnglishOpenWindowOpensIt)
{
    start(2, {"Dijkverleggingsalternatief Lent", "Plan A", "Plan B", "Variant Extra", "Variant Zuid"});
    QString shown;
    whenShownType(QStringLiteral("Variant Zuid"), &shown);
    main->OpenAlternative(-1);
    EXPECT_EQ(SelectAltWindow().windowTitle().toStdString(), "Open alternative");
    EXPECT_EQ(shown.toStdString(), "Variant Zuid");
    EXPECT_EQ(glngAltID, ids["Variant Zuid"]);
    EXPECT_EQ(gstrAltName.toStdString(), "Variant Zuid");
    EXPECT_EQ(storedNames().toStdString(), "Dijkverleggingsalternatief Lent, Plan A, Plan B, Variant Extra, Variant Zuid");
}

// Esc with the drop-down list of the open, delete or save-as window open
// closes the list only, and the next Esc closes the window, as Annuleren
// does. Before, the first Esc closed the list and then the window too, and
// the name typed into the save-as window was lost.
TEST_F(TypedNames, EscWithTheListOpenClosesTheListOnly)
{
    start(1, {"Plan A", "Plan B", "Variant Zuid"});
    const QString stored = storedNames();
    enum Command { Open, Delete, SaveAs };
    struct Case {
        const char* what;
        Command command;
        Qt::Key key; // opens the list
        Qt::KeyboardModifier held;
    };
    const Case cases[] = {
        {"open, Space", Open, Qt::Key_Space, Qt::NoModifier},
        {"open, Alt+Down", Open, Qt::Key_Down, Qt::AltModifier},
        {"delete, Space", Delete, Qt::Key_Space, Qt::NoModifier},
        {"delete, F4", Delete, Qt::Key_F4, Qt::NoModifier},
        {"save as, Alt+Down", SaveAs, Qt::Key_Down, Qt::AltModifier},
        {"save as, F4", SaveAs, Qt::Key_F4, Qt::NoModifier},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        struct Seen {
            bool listOpened = false, listClosed = false, windowStayed = false, windowClosed = false;
            QString name;
        };
        auto seen = std::make_shared<Seen>();
        const bool saveAs = c.command == SaveAs;
        QTimer::singleShot(0, [seen, c, saveAs] {
            frmSelectAlt& w = SelectAltWindow();
            w.activateWindow();
            if (!QTest::qWaitForWindowActive(&w)) ADD_FAILURE() << "the window never became active";
            QComboBox* list = saveAs ? w.cboAlt : w.cboAltRO;
            list->setFocus();
            QWindow* window = w.windowHandle();
            if (saveAs) {
                list->lineEdit()->clear();
                for (const QChar ch : QStringLiteral("Nieuw plan")) QTest::keyClick(window, ch.toLatin1());
            }
            QTest::keyClick(window, c.key, c.held);
            seen->listOpened = QTest::qWaitFor([&] { return list->view()->isVisible(); });
            QTest::keyClick(window, Qt::Key_Escape);
            seen->listClosed = QTest::qWaitFor([&] { return !list->view()->isVisible(); });
            QCoreApplication::processEvents();
            seen->windowStayed = w.isVisible();
            seen->name = list->currentText();
            if (w.isVisible()) {
                // (The off-screen platform leaves the closed list the active window.)
                w.activateWindow();
                if (!QTest::qWaitForWindowActive(&w)) ADD_FAILURE() << "the window never became active again";
                QTest::keyClick(window, Qt::Key_Escape);
                seen->windowClosed = QTest::qWaitFor([&] { return !w.isVisible(); });
            }
            if (w.isVisible()) w.cmdCancel_Click();
        });
        const int32_t current = glngAltID;
        if (c.command == Open)
            main->OpenAlternative(-1);
        else if (c.command == Delete)
            main->DeleteAlternative();
        else
            main->SaveAlternativeAs();
        EXPECT_TRUE(seen->listOpened);
        EXPECT_TRUE(seen->listClosed);
        EXPECT_TRUE(seen->windowStayed) << "the first Esc closed the window with the list";
        EXPECT_TRUE(seen->windowClosed) << "the second Esc closes the window";
        if (saveAs) {
            EXPECT_EQ(seen->name.toStdString(), "Nieuw plan") << "the name typed is kept";
        }
        EXPECT_TRUE(SelectAltWindow().Canceled());
        EXPECT_EQ(glngAltID, current);
        EXPECT_EQ(storedNames(), stored);
        EXPECT_EQ(prompts.count(), 0u);
    }
}

} // namespace
