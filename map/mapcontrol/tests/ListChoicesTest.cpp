// The boxes of the map pages that are read when they are left, each given a
// value chosen from its own drop-down list, with the mouse and with the
// keys, then Toepassen or OK clicked: the map takes the choice, and the
// dialog opened again shows it. Before, a width or size chosen from its
// list was lost: the list took the focus, which ran the box's commit with
// the old text, and the focus coming back from it counted as entering the
// box anew with the chosen text, so leaving it found nothing changed.
#include "map/mapcontrol/MapControl.h"

#include "map/contracts/Contracts.h"
#include "map/controls/DataProperties.h"
#include "map/controls/LabelProperties.h"
#include "map/controls/Legends.h"
#include "map/controls/Properties.h"
#include "map/dialogs/SingleControlDialogs.h"
#include "map/dialogs/LayerTree.h"
#include "map/dialogs/frmMapSettings.h"
#include "map/dialogs/tests/ModalTestSupport.h"
#include "map/grid/D2Grid.h"
#include "map/grid/GridLib.h"
#include "map/grid/ZData.h"
#include "map/objects/DataProperties.h"

#include "forms/Prompts.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace mapcontrol;

namespace {

// Drives the settings dialogs of a live MapControl as a user would. The fixture loads two
// shapefiles and a small grid, choose() picks an entry from a combo box's list, and the tests then
// click a button and compare what the map holds with what was picked. Mouse or keys, combined with
// Toepassen or OK, gives four runs per box on the same control, so a run first puts back a
// starting value. The second function given to whileModal works on the open dialog and ends by
// closing it. The constants here are page indexes of the dialog's ssTab.
constexpr int kPropertiesTab = 0, kLabelsTab = 1, kDataTab = 2;

// Layers are addressed by the order in which SetUp adds them, counted from 1: rivers, places,
// grid. The folder is declared before the control, so it is destroyed after it and the grid file
// exists as long as the control does.
class ListChoices : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Done before the loop below adds the .asc file, which needs the grid kind to be known.
        ovnGrid::registerGridLayerKind();
        const QString grid = dir.filePath(QStringLiteral("diepte.asc"));
        QFile f(grid);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Four columns by two rows of 5000 units, so the grid spans 180000 to 200000 by 420000 to
        // 430000. The eight values all differ and none is the NODATA value, which leaves enough to
        // divide into five or three classes.
        f.write("ncols 4\r\nnrows 2\r\nxllcorner 180000\r\nyllcorner 420000\r\ncellsize 5000\r\nNODATA_value -9999\r\n"
                "0 1 2 3\r\n4 5 6 7\r\n");
        // Closing writes out the buffered text; the layer is read from disk by path further down,
        // while f is still in scope.
        f.close();
        control.resize(301, 301);
        control.show();
        for (const QString& file : {QStringLiteral(VK_SOURCE_ROOT "/data/map/Rivieren.shp"),
                                    QStringLiteral(VK_SOURCE_ROOT "/data/map/Plaatsen.shp"), grid})
            ASSERT_TRUE(control.Layers()->Add(file)) << file.toStdString();
        prompts.acceptDefaults();
    }
    std::shared_ptr<ILayer> rivers() const { return control.Layers()->Item(1); }
    std::shared_ptr<ILayer> places() const { return control.Layers()->Item(2); }
    // Looked up again at each call, and relies on the third layer being the grid.
    std::shared_ptr<CDataProperties> classes() const
    {
        return std::dynamic_pointer_cast<ovngrid::CD2Grid>(control.Layers()->Item(3))->ZData()->Properties();
    }
    // Takes a row of the dialog's list, counted from 0, while the legends count from 1: row 0 is
    // Item(1).
    std::shared_ptr<IFont> legendFont(int row) const
    {
        return com::queryInterface<ILegend>(control.Legends()->Item(row + 1))->Font();
    }

    QTemporaryDir dir;
    MapControl control;
    forms::PromptRecorder prompts;
};

// Chooses the entry from the box's list: with the mouse (a click on the
// box's arrow, then on the entry) or with the keys (the box entered, Alt+Down,
// the arrow keys to the entry, Enter).
void choose(QComboBox* box, const QString& entry, bool byMouse)
{
    // The search is for the exact text, so an entry has to be given with any padding it has in the
    // list; the comparison at the end trims both sides. A failed ASSERT leaves only this function,
    // and the caller goes on.
    const int wanted = box->findText(entry);
    ASSERT_GE(wanted, 0) << entry.toStdString();
    QAbstractItemView* list = box->view();
    if (byMouse) {
        // Five pixels inside the right edge is on the arrow. In an editable box a click further
        // left would only place the text cursor.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 5, box->height() / 2));
    } else {
        // Focus has to arrive before the key is sent, because the box must count as entered with
        // its old text. It can only arrive while the dialog is the active window.
        box->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([box] { return box->hasFocus(); }));
        QTest::keyClick(box, Qt::Key_Down, Qt::AltModifier);
    }
    ASSERT_TRUE(QTest::qWaitFor([list] { return list->isVisible(); })) << "the list opens";
    if (byMouse) {
        // visualRect gives viewport coordinates, so the mouse events below go to the viewport and
        // not to the list itself.
        const QPoint at = list->visualRect(list->model()->index(wanted, 0)).center();
        // The pointer moves over the entry (a move to where it already is
        // is no move: first one pixel beside it).
        QTest::mouseMove(list->viewport(), at + QPoint(0, 1));
        QTest::mouseMove(list->viewport(), at);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    } else {
        // Steps towards the entry from wherever the list opens: from row 2 to row 5 takes three
        // Downs. Without a current entry the row is -1, which also leads down. The limit of
        // count() + 1 steps keeps a list that ignores the keys from looping forever; the text
        // check at the end then fails.
        for (int steps = 0; list->currentIndex().row() != wanted && steps < box->count() + 1; ++steps)
            QTest::keyClick(list, list->currentIndex().row() < wanted ? Qt::Key_Down : Qt::Key_Up);
        QTest::keyClick(list, Qt::Key_Return);
    }
    // The caller clicks a button next, which must not happen while the popup still takes the
    // mouse.
    ASSERT_TRUE(QTest::qWaitFor([list] { return !list->isVisible(); })) << "the list closes";
    EXPECT_EQ(box->currentText().trimmed(), entry.trimmed());
}

TEST_F(ListChoices, AChoiceFromTheListOfABoxReadWhenLeftIsAppliedByToepassenAndByOk)
{
    // The members are functions because their answers depend on the moment: a box exists only with
    // its dialog, and the held value is read before, during and after it.
    struct Case {
        const char* name;
        std::function<std::shared_ptr<com::Object>()> edited; // the tree row's object
        int tab;
        std::function<QComboBox*(ovnmdlg::frmMapSettings&)> box;
        // Given the box because the font names depend on the machine. That case takes the entry
        // after the current one: the last of n wraps to (n - 1 + 1) % n = 0, and a name not in the
        // list gives -1 + 1 = 0, the first entry.
        std::function<QString(QComboBox*)> entry; // the entry to choose
        // Must set something other than the entry to be chosen, or the run would prove nothing.
        std::function<void()> reset;
        std::function<QString()> held; // the value the map holds, as text
        // Turns the entry's text into the held value's text. Pixel sizes are held as negative
        // numbers, so "5px" becomes "-5"; the other cases use the trimmed entry itself.
        std::function<QString(const QString&)> expected;
    };
    const auto same = [](const QString& entry) { return entry.trimmed(); };
    const Case cases[] = {
        {"line width", [&] { return std::static_pointer_cast<com::Object>(rivers()); }, kPropertiesTab,
         [](ovnmdlg::frmMapSettings& w) { return w.Properties1->cmbWidth(0); },
         [](QComboBox*) { return QStringLiteral("5px"); },
         [&] { com::queryInterface<ILine>(rivers())->setWidth(-2); },
         [&] { return QString::number(com::queryInterface<ILine>(rivers())->Width()); },
         [](const QString&) { return QStringLiteral("-5"); }},
        {"point size", [&] { return std::static_pointer_cast<com::Object>(places()); }, kPropertiesTab,
         [](ovnmdlg::frmMapSettings& w) { return w.Properties1->cmbWidth(1); },
         [](QComboBox*) { return QStringLiteral("16px"); },
         [&] { com::queryInterface<ISymbol>(places())->setSize(-4); },
         [&] { return QString::number(com::queryInterface<ISymbol>(places())->Size()); },
         [](const QString&) { return QStringLiteral("-16"); }},
        {"label font size", [&] { return std::static_pointer_cast<com::Object>(places()); }, kLabelsTab,
         [](ovnmdlg::frmMapSettings& w) { return w.LabelProperties1->cboFontSize; },
         [](QComboBox*) { return QStringLiteral("14"); },
         [&] {
             const auto label = com::queryInterface<ILabel>(places());
             // The font name case that follows resets only the name, so it starts with the style
             // left by these runs.
             label->setStyle(mplLBNameAside);
             label->Font()->setSize(8);
         },
         [&] { return QString::number(com::queryInterface<ILabel>(places())->Font()->Size()); }, same},
        {"label font name", [&] { return std::static_pointer_cast<com::Object>(places()); }, kLabelsTab,
         [](ovnmdlg::frmMapSettings& w) { return w.LabelProperties1->cboFontName; },
         [](QComboBox* box) { return box->itemText((box->findText(box->currentText()) + 1) % box->count()); },
         [&] { com::queryInterface<ILabel>(places())->Font()->setName(QStringLiteral("Arial")); },
         [&] { return com::queryInterface<ILabel>(places())->Font()->Name(); }, same},
        {"class count", [&] { return control.Layers()->Item(3); }, kDataTab,
         [](ovnmdlg::frmMapSettings& w) { return w.DataProperties1->cboClasses; },
         [](QComboBox*) { return QStringLiteral("3"); },
         [&] {
             classes()->setNrOfClasses(5);
             // Follows the new count, so that the classes are made again for five before the
             // dialog reads them.
             classes()->Reclassify();
         },
         [&] { return QString::number(classes()->NrOfClasses()); }, same},
    };
    for (const Case& c : cases)
        for (const bool byMouse : {true, false})
            for (const char* closing : {"Toepassen", "OK"}) {
                SCOPED_TRACE(std::string(c.name) + (byMouse ? ", mouse, " : ", keys, ") + closing);
                c.reset();
                control.Redraw();
                const QString before = c.held();
                QString chosen;
                modal_test::whileModal<ovnmdlg::frmMapSettings>(
                    [&] { control.Dialog().LayerSettings(); },
                    [&](ovnmdlg::frmMapSettings& w) {
                        // Keyboard focus goes to the active window only, and both the key route
                        // and the box's commit on leaving depend on focus.
                        w.activateWindow();
                        if (!QTest::qWaitForWindowActive(&w)) ADD_FAILURE() << "the settings never became active";
                        // Searches by object, so the test does not depend on the order of the
                        // tree's rows. If no row matches, the loop ends at ItemCount() and the
                        // assertion below reports it.
                        for (int row = 0; row < w.sftLayers->ItemCount() && w.EditedObject() != c.edited(); ++row)
                            w.SelectRow(row);
                        ASSERT_EQ(w.EditedObject(), c.edited());
                        w.ssTab->setCurrentIndex(c.tab);
                        QComboBox* box = c.box(w);
                        chosen = c.entry(box);
                        choose(box, chosen, byMouse);
                        // OK closes the dialog itself, so this route must return before the checks
                        // and the Cancel that belong to Toepassen.
                        if (std::string(closing) == "OK") {
                            QTest::mouseClick(w.cmdOK, Qt::LeftButton);
                            return;
                        }
                        QTest::mouseClick(w.cmdApply, Qt::LeftButton);
                        // Checked before closing, so the value can only come from Toepassen; the
                        // check after the dialog shows that Cancel does not take it back.
                        EXPECT_EQ(c.held(), c.expected(chosen)) << "applied, the dialog still open";
                        w.cmdCancel_Click();
                    });
                // Guards the test itself: if the entry equalled the starting value, the next check
                // would pass even with the choice lost. For the line width this compares "-2" with
                // "-5".
                EXPECT_NE(before, c.expected(chosen)) << "the choice is a change";
                EXPECT_EQ(c.held(), c.expected(chosen)) << "the map keeps the choice";
                QString shown;
                modal_test::whileModal<ovnmdlg::frmMapSettings>([&] { control.Dialog().LayerSettings(); },
                                                                [&](ovnmdlg::frmMapSettings& w) {
                                                                    for (int row = 0; row < w.sftLayers->ItemCount()
                                                                                      && w.EditedObject() != c.edited();
                                                                         ++row)
                                                                        w.SelectRow(row);
                                                                    w.ssTab->setCurrentIndex(c.tab);
                                                                    shown = c.box(w)->currentText().trimmed();
                                                                    w.cmdCancel_Click();
                                                                });
                // Compared with the entry and not with the held value, since the box shows "5px"
                // where the map holds -5.
                EXPECT_EQ(shown, chosen.trimmed()) << "the dialog opened again shows the choice";
            }
    // A prompt is answered by its default and would not stop a run, so only this count reveals
    // one.
    EXPECT_EQ(prompts.count(), 0u);
}

// The legend boxes' font size in the annotation settings, chosen from its
// list the same two ways.
TEST_F(ListChoices, TheLegendFontSizeChosenFromItsListIsApplied)
{
    for (const bool byMouse : {true, false})
        for (const char* closing : {"Toepassen", "OK"}) {
            SCOPED_TRACE(std::string(byMouse ? "mouse, " : "keys, ") + closing);
            int row = 0;
            // Which legend the dialog selects is known only once it is open, so all three start at
            // 8 and a 12 can only come from the choice.
            for (int i = 0; i < 3; ++i) legendFont(i)->setSize(8);
            modal_test::whileModal<ovnmdlg::frmLegend>([&] { control.Dialog().AnnotationSettings(); },
                                                       [&](ovnmdlg::frmLegend& w) {
                                                           w.activateWindow();
                                                           if (!QTest::qWaitForWindowActive(&w)) ADD_FAILURE() << "not active";
                                                           // Kept outside the dialog's function, so that the
                                                           // last check looks at the same legend after the
                                                           // dialog has closed.
                                                           row = w.Legends1->lstItems->currentRow();
                                                           choose(w.Legends1->cboFontSize, QStringLiteral("12"), byMouse);
                                                           if (std::string(closing) == "OK") {
                                                               QTest::mouseClick(w.cmdOK, Qt::LeftButton);
                                                               return;
                                                           }
                                                           QTest::mouseClick(w.cmdApply, Qt::LeftButton);
                                                           EXPECT_EQ(legendFont(row)->Size(), 12);
                                                           w.cmdCancel_Click();
                                                       });
            // Reached by both routes: the only check for OK, and for Toepassen the proof that the
            // size survives Cancel.
            EXPECT_EQ(legendFont(row)->Size(), 12);
        }
}

} // namespace
