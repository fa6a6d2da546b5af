/*
 * Checks the program-wide application data, the mouse pointer with its nested busy guards, and the
 * list of registered windows. All three are reached through free functions and outlive a single
 * test, so each test guards against what an earlier one left: the application tests start from
 * reset(), the first pointer test asserts the default pointer, and the window test counts from the
 * number it finds. Pointer changes are compared with Qt's own override cursor as well as with the
 * value the program reads back.
 */
#include "forms/Application.h"
#include "forms/Events.h"
#include "forms/Screen.h"
#include "vb/Error.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QWidget>
#include <gtest/gtest.h>

#include "ErrorOf.h"

#include <memory>

using namespace forms;
using forms::test::errorOf;

namespace {
// Qt answers null when no override cursor is set. The blank shape stands for that case, so a
// missing override fails the comparison with an expected shape instead of dereferencing null.
Qt::CursorShape overrideShape()
{
    const QCursor* c = QGuiApplication::overrideCursor();
    return c ? c->shape() : Qt::BlankCursor;
}
} // namespace

TEST(Application, ProgramFolderIsTheExecutablesFolderUnlessOverridden)
{
    App().reset();
    EXPECT_EQ(App().Path(), QCoreApplication::applicationDirPath());
    EXPECT_FALSE(App().Path().endsWith(QLatin1Char('/')));
    EXPECT_EQ(App().EXEName(), QStringLiteral("vk_forms_tests"));
    EXPECT_EQ(App().Title(), App().EXEName()) << "the title defaults to the program name";

    App().setPath(QStringLiteral("/opt/vlietkompas/bin/"));
    EXPECT_EQ(App().Path(), QStringLiteral("/opt/vlietkompas/bin"));
    // An empty path takes the override away, unlike the empty command line below, which counts as
    // a value that was set.
    App().setPath({});
    EXPECT_EQ(App().Path(), QCoreApplication::applicationDirPath());
}

TEST(Application, VersionTextsAndCommandLine)
{
    App().reset();
    App().setVersion(2, 0, 10);
    App().setTitle(QStringLiteral("Vlietkompas"));
    App().setLegalCopyright(QStringLiteral("(c) Ferwold Labs"));
    App().setComments(QStringLiteral("ZRV"));
    App().setHelpFile(QStringLiteral("/opt/bin/Vlietkompas.hlp"));
    EXPECT_EQ(App().Major(), 2);
    EXPECT_EQ(App().Minor(), 0);
    EXPECT_EQ(App().Revision(), 10);
    EXPECT_EQ(App().Title(), QStringLiteral("Vlietkompas"));
    EXPECT_EQ(App().LegalCopyright(), QStringLiteral("(c) Ferwold Labs"));
    EXPECT_EQ(App().Comments(), QStringLiteral("ZRV"));
    EXPECT_EQ(App().HelpFile(), QStringLiteral("/opt/bin/Vlietkompas.hlp"));

    // Built from the arguments after the program name (the test runner's own).
    if (QCoreApplication::arguments().size() == 1) {
        EXPECT_EQ(App().Command(), QString());
    }
    App().setCommand(QStringLiteral("/log -reset"));
    EXPECT_EQ(App().Command(), QStringLiteral("/log -reset"));
    App().setCommand(QString());
    EXPECT_EQ(App().Command(), QString()) << "an empty command line set by the caller stays empty";
    App().reset();
    EXPECT_EQ(App().Major(), 0);
}

TEST(MousePointer, BusyGuardsNestAndRestoreThePointerSetBefore)
{
    ASSERT_EQ(MousePointer(), vbDefault);
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    {
        BusyPointer outer;
        EXPECT_EQ(BusyPointer::depth(), 1);
        EXPECT_EQ(MousePointer(), vbHourglass);
        EXPECT_EQ(overrideShape(), Qt::WaitCursor);
        {
            BusyPointer inner;
            EXPECT_EQ(BusyPointer::depth(), 2);
            setMousePointer(vbNoDrop); // code inside may change it
            EXPECT_EQ(overrideShape(), Qt::ForbiddenCursor);
        }
        EXPECT_EQ(BusyPointer::depth(), 1);
        EXPECT_EQ(MousePointer(), vbHourglass) << "the inner guard puts back what the outer one set";
        EXPECT_EQ(overrideShape(), Qt::WaitCursor);
    }
    EXPECT_EQ(BusyPointer::depth(), 0);
    EXPECT_EQ(MousePointer(), vbDefault);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "no override cursor is left behind";
}

TEST(MousePointer, SettingTwiceHoldsOneOverrideAndBadValuesRaise380)
{
    // Qt keeps override cursors on a stack. Three sets followed by one return to the default must
    // leave that stack empty, which holds only if each set replaces the entry before it.
    setMousePointer(vbHourglass);
    setMousePointer(vbHourglass);
    setMousePointer(vbArrowHourglass);
    EXPECT_EQ(overrideShape(), Qt::BusyCursor);
    EXPECT_EQ(Screen().MousePointer(), vbArrowHourglass);
    Screen().setMousePointer(vbDefault);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    // The refused value must also leave the pointer as it was, here the default.
    EXPECT_EQ(errorOf([&] { setMousePointer(42); }), 380);
    EXPECT_EQ(MousePointer(), vbDefault);
}

TEST(FormsCollection, ListsRegisteredWindowsInOrderAndForgetsDestroyedOnes)
{
    // Positions are counted from the windows already registered: with 2 there before, a gets index
    // 2 and b index 3.
    const int before = Forms().Count();
    auto a = std::make_unique<QWidget>();
    auto b = std::make_unique<QWidget>();
    Forms().registerWindow(a.get());
    Forms().registerWindow(b.get());
    Forms().registerWindow(a.get()); // once only
    ASSERT_EQ(Forms().Count(), before + 2);
    EXPECT_EQ(Forms().Item(before), a.get());
    EXPECT_EQ(Forms()(before + 1), b.get());
    EXPECT_EQ(DoEvents(), before + 2) << "DoEvents returns the number of loaded windows";

    // Destroying a without unregistering it must drop it from the list, and b moves down into its
    // place.
    a.reset();
    EXPECT_EQ(Forms().Count(), before + 1);
    EXPECT_EQ(Forms().Item(before), b.get());
    Forms().unregisterWindow(b.get());
    EXPECT_EQ(Forms().Count(), before);
    // The valid indexes are now 0 to before - 1, so these two lie just outside either end, also
    // when before is 0.
    for (int bad : {-1, before})
        EXPECT_EQ(errorOf([&] { Forms().Item(bad); }), 9);
}
