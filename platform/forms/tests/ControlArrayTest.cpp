/*
 * Exercises an indexed set of Qt objects whose indices may have gaps. One test takes check boxes
 * through add, Load and Unload and checks which element can be unloaded. The other covers menu
 * actions, including one destroyed behind the array's back. Failures are caught with errorOf and
 * compared as error numbers.
 */
#include "forms/ControlArray.h"
#include "ErrorOf.h"

#include <QAction>
#include <QCoreApplication>
#include <QCheckBox>
#include <QMenu>
#include <QWidget>
#include <gtest/gtest.h>

using namespace forms;

using forms::test::errorOf;

TEST(ControlArray, ElementsWithGapsLoadedAndUnloaded)
{
    QWidget window;
    ControlArray<QCheckBox> chkState(QStringLiteral("chkState"));
    chkState.add(0, new QCheckBox(&window));
    chkState.Load(3, new QCheckBox(&window));
    chkState.Load(7, new QCheckBox(&window));
    EXPECT_EQ(chkState.Count(), 3);
    EXPECT_EQ(chkState.LBound(), 0);
    EXPECT_EQ(chkState.UBound(), 7);
    EXPECT_EQ(chkState.indices(), (std::vector<int>{0, 3, 7}));
    EXPECT_TRUE(chkState.exists(3));
    EXPECT_FALSE(chkState.exists(1));
    // Index 1 lies between LBound 0 and UBound 7 but was never filled, so being within the bounds
    // is not enough.
    EXPECT_EQ(errorOf([&] { chkState(1); }), errElementMissing);
    EXPECT_EQ(errorOf([&] { chkState.Load(3, new QCheckBox(&window)); }), errAlreadyLoaded);
    EXPECT_EQ(errorOf([&] { chkState.Unload(0); }), errCantUnloadDesign);

    // Counted here because the refused Load above also created a check box under window, so a
    // fixed 3 could be wrong.
    const int children = window.findChildren<QCheckBox*>().size();
    chkState.Unload(7);
    EXPECT_FALSE(chkState.exists(7));
    // No event loop runs in this test, so deferred deletions must be delivered by hand before
    // children are counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(window.findChildren<QCheckBox*>().size(), children - 1) << "an unloaded element is gone";
    EXPECT_EQ(chkState.UBound(), 3);
    EXPECT_EQ(errorOf([&] { chkState.Unload(7); }), errElementMissing);
    chkState.Load(7, new QCheckBox(&window)); // the index is free again
    EXPECT_EQ(chkState.Count(), 3);
}

TEST(ControlArray, MenusAsIndexedItemsForgetDeletedActions)
{
    QMenu menu;
    ControlArray<QAction> mnuFile(QStringLiteral("mnuFile"));
    for (int i : {0, 1, 12, 13})
        mnuFile.add(i, menu.addAction(QStringLiteral("item %1").arg(i)));
    mnuFile(12)->setEnabled(false);
    // Position and index differ: index 12 was the third action added, hence position 2 in the
    // menu.
    EXPECT_FALSE(menu.actions().at(2)->isEnabled());
    delete mnuFile(13);
    EXPECT_FALSE(mnuFile.exists(13));
    EXPECT_EQ(mnuFile.UBound(), 12);

    ControlArray<QAction> empty;
    EXPECT_EQ(errorOf([&] { empty.LBound(); }), errElementMissing);
    EXPECT_EQ(errorOf([&] { empty.add(0, nullptr); }), 5);
}
