// The map settings on a map control with a grid layer: what the dialog shows
// when OK or Apply is pressed is what the map takes, keeps and saves. The
// class labels a new class count brings, and the boxes that are read when
// they are left, after an Apply pressed by its access key or by a click.
#include "map/mapcontrol/MapControl.h"

#include "map/contracts/Enums.h"
#include "map/controls/Coordinates.h"
#include "map/controls/DataProperties.h"
#include "map/controls/Properties.h"
#include "map/dialogs/LayerTree.h"
#include "map/dialogs/frmMapSettings.h"
#include "map/dialogs/tests/ModalTestSupport.h"
#include "map/grid/D2Grid.h"
#include "map/grid/GridLib.h"
#include "map/grid/ZData.h"
#include "map/objects/DataProperties.h"

#include "forms/Prompts.h"
#include "forms/TreeView.h"
#include "vb/Locale.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace mapcontrol;

namespace {

class MapSettingsApplied : public ::testing::Test {
protected:
    static constexpr int kPropertiesTab = 0, kDataTab = 2, kCoordinatesTab = 3;

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Depths from 0 to 9.9 m in a grid of 10 by 10 cells.
        grid = dir.filePath(QStringLiteral("diepte.asc"));
        QFile f(grid);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("ncols 10\r\nnrows 10\r\nxllcorner 0\r\nyllcorner 0\r\ncellsize 10\r\nNODATA_value -9999\r\n");
        for (int r = 0; r < 10; ++r) {
            QByteArray row;
            for (int c = 0; c < 10; ++c) row += QByteArray::number((r * 10 + c) / 10.0) + ' ';
            f.write(row + "\r\n");
        }
        f.close();
        ovnGrid::registerGridLayerKind();
        control.resize(201, 201);
        control.show();
        control.Map()->setName(QStringLiteral("Kaart"));
        ASSERT_TRUE(control.Layers()->Add(grid));
        ASSERT_TRUE(settings());
    }

    std::shared_ptr<CDataProperties> settings()
    {
        const auto layer = std::dynamic_pointer_cast<ovngrid::CD2Grid>(control.Layers()->Item(1));
        if (!layer || !layer->ZData()) return nullptr;
        return layer->ZData()->Properties();
    }
    QStringList labels()
    {
        QStringList out;
        const auto s = settings();
        for (int i = 1; i <= s->NrOfClasses(); ++i) out << s->Label(i);
        return out;
    }
    static QStringList shownLabels(const ovnmctrl::DataProperties& page)
    {
        QStringList out;
        for (int row = 0; row < page.treeClasses->RowCount(); ++row) out << page.treeClasses->CellText(row, 3);
        return out;
    }
    // The labels of the grid layer's classes as the saved document holds
    // them ("RangeN=limit,colour,"label"").
    QStringList savedLabels(const QString& path)
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) return {QStringLiteral("(not saved)")};
        const QString text = QString::fromLatin1(f.readAll());
        QStringList out;
        const QRegularExpression range(QStringLiteral("^Range([1-9][0-9]*)=[^,]*,[^,]*,\"(.*)\"\\r?$"),
                                       QRegularExpression::MultilineOption);
        for (auto it = range.globalMatch(text); it.hasNext();) out << it.next().captured(2);
        return out;
    }

    // Selects the row of the map (grid false) or the grid layer and shows
    // the tab.
    static void show(ovnmdlg::frmMapSettings& w, bool grid, int tab)
    {
        for (int row = 0; row < w.sftLayers->ItemCount(); ++row) {
            w.SelectRow(row);
            if (bool(std::dynamic_pointer_cast<ovngrid::CD2Grid>(w.EditedObject())) == grid) break;
        }
        w.ssTab->setCurrentIndex(tab);
    }
    static void activate(ovnmdlg::frmMapSettings& w)
    {
        w.activateWindow();
        if (!QTest::qWaitForWindowActive(&w)) ADD_FAILURE() << "the settings never became active";
    }
    static void focusOn(QWidget* box)
    {
        box->setFocus();
        if (!QTest::qWaitFor([box] { return box->hasFocus(); })) ADD_FAILURE() << "the box never got the focus";
    }
    // The Apply button pressed by its access key: the button acts and the
    // focus stays where it is. (The access key itself does not reach the
    // buttons of the off-screen test platform, so the button is clicked as
    // the key does it.)
    static void applyByKey(ovnmdlg::frmMapSettings& w)
    {
        ASSERT_TRUE(w.cmdApply->text().contains(u'&')) << "Apply has an access key";
        w.cmdApply->click();
    }

    QTemporaryDir dir;
    QString grid;
    MapControl control;
    forms::PromptRecorder prompts;
};

// A grid layer of five classes, the third labelled by hand, saved and
// opened again; on the map settings' data page the classes are made anew:
// three classes chosen from the list, typed and taken by OK's Enter, or
// chosen and applied before OK, or another colour ramp for the five. What
// the list shows when OK is pressed is what the legend draws (the settings'
// labels), what the dialog shows when opened again and what the saved
// document holds. Before, the list showed the default labels of the new
// classes while the settings kept the old ones, the hand-made one among
// them.
TEST_F(MapSettingsApplied, OkAppliesTheClassLabelsTheListShows)
{
    const vb::LocaleScope dutch{QStringLiteral("nl_NL")};
    struct Case {
        const char* name;
        int classes; // afterwards
        std::function<void(ovnmdlg::frmMapSettings&, ovnmctrl::DataProperties&)> act;
    };
    const Case cases[] = {
        {"three chosen", 3,
         [](ovnmdlg::frmMapSettings&, ovnmctrl::DataProperties& page) {
             page.cboClasses->setCurrentIndex(2);
             emit page.cboClasses->activated(2);
         }},
        {"three typed, OK by Enter", 3,
         [](ovnmdlg::frmMapSettings& w, ovnmctrl::DataProperties& page) {
             focusOn(page.cboClasses);
             page.cboClasses->lineEdit()->selectAll();
             QTest::keyClicks(page.cboClasses->lineEdit(), QStringLiteral("3"));
             // The count typed is taken as OK leaves the box, before OK
             // applies.
             QTest::keyClick(&w, Qt::Key_Return);
         }},
        {"three chosen and applied", 3,
         [](ovnmdlg::frmMapSettings& w, ovnmctrl::DataProperties& page) {
             page.cboClasses->setCurrentIndex(2);
             emit page.cboClasses->activated(2);
             w.cmdApply->click();
         }},
        {"another colour ramp", 5,
         [](ovnmdlg::frmMapSettings&, ovnmctrl::DataProperties& page) {
             page.cboRamps->setCurrentIndex(page.cboRamps->findData(mplCRGreenMono));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            // Classes of the user's own limits (a limit edited, or the
            // method "User defined"), which keep their labels when the
            // settings classify again.
            control.Redraw();
            const auto s = settings();
            s->setClassificationType(mplCfUserDefined);
            s->setColorScheme(mplCRBlueMono);
            s->setNrOfClasses(5);
            s->Reclassify();
            for (int i = 1; i <= 5; ++i) s->setLabel(i, s->GetDefaultLabel(i));
            s->setLabel(3, QStringLiteral("Middel diep"));
        }
        QString document = dir.filePath(QStringLiteral("klassen.map"));
        ASSERT_TRUE(control.SaveMap(document));
        ASSERT_TRUE(control.LoadMap(document));
        control.Redraw();
        ASSERT_TRUE(settings());
        ASSERT_EQ(settings()->NrOfClasses(), 5);
        ASSERT_EQ(settings()->Label(3), "Middel diep");

        QStringList shown;
        modal_test::whileModal<ovnmdlg::frmMapSettings>([&] { control.Dialog().LayerSettings(); },
                                                        [&](ovnmdlg::frmMapSettings& w) {
                                                            activate(w);
                                                            show(w, true, kDataTab);
                                                            ovnmctrl::DataProperties& page = *w.DataProperties1;
                                                            ASSERT_EQ(page.treeClasses->RowCount(), 5);
                                                            EXPECT_EQ(page.treeClasses->CellText(2, 3), "Middel diep");
                                                            c.act(w, page);
                                                            // The list as it stands when OK is pressed.
                                                            shown = shownLabels(page);
                                                            if (w.isVisible()) w.cmdOK_Click();
                                                        });
        ASSERT_EQ(shown.size(), c.classes);
        EXPECT_FALSE(shown.contains(QStringLiteral("Middel diep"))) << "the list showed new labels";
        EXPECT_EQ(settings()->NrOfClasses(), c.classes);
        EXPECT_EQ(labels(), shown) << "the legend draws the labels the list showed";

        QStringList reopened;
        modal_test::whileModal<ovnmdlg::frmMapSettings>([&] { control.Dialog().LayerSettings(); },
                                                        [&](ovnmdlg::frmMapSettings& w) {
                                                            show(w, true, kDataTab);
                                                            reopened = shownLabels(*w.DataProperties1);
                                                            w.cmdCancel_Click();
                                                        });
        EXPECT_EQ(reopened, shown) << "the dialog opened again";

        const QString saved = dir.filePath(QStringLiteral("opgeslagen.map"));
        ASSERT_TRUE(control.SaveMap(saved));
        // (The document keeps a label without its leading blank.)
        QStringList trimmed;
        for (const QString& label : shown) trimmed << label.trimmed();
        EXPECT_EQ(savedLabels(saved), trimmed) << "the saved document";
    }
}

// After Apply, by its access key (the box keeps the focus) or by a click
// (the box is left, and clicked again), the boxes read when they are left
// start from the values just applied. On a Dutch desktop "1.250" is refused
// in the unit box and puts back the unit applied (before, by the key, the
// unit from before Apply, which the map was set back to). Typing the value
// from before Apply again is a change that is taken (before, by the key, the
// box took it for the text it held on entry and kept the applied value).
TEST_F(MapSettingsApplied, AfterApplyTheBoxesStartFromTheValuesApplied)
{
    const vb::LocaleScope dutch{QStringLiteral("nl_NL")};
    struct Case {
        const char* name;
        bool gridRow;
        int tab;
        std::function<QWidget*(ovnmdlg::frmMapSettings&)> box;
        const char* first;          // typed, then Apply
        const char* second;         // typed next
        bool secondByEnter;         // else by Apply's key
        std::function<void()> reset;
        std::function<bool()> firstTaken;
        std::function<void(ovnmdlg::frmMapSettings&)> check; // while the dialog is open
    };
    const Case cases[] = {
        {"unit", false, kCoordinatesTab, [](ovnmdlg::frmMapSettings& w) { return w.Coordinates1->txtScale; }, "1250",
         "1.250", true, [&] { control.Map()->setUnitMeter(2); }, [&] { return control.Map()->UnitMeter() == 1250; },
         [&](ovnmdlg::frmMapSettings& w) {
             ASSERT_EQ(prompts.count(), 1u);
             EXPECT_EQ(prompts.last().text, "Valid number required.");
             EXPECT_TRUE(w.isVisible()) << "the dialog stays open to be corrected";
             EXPECT_EQ(w.Coordinates1->txtScale->text(), "1250") << "the box shows the unit in effect";
             EXPECT_EQ(control.Map()->UnitMeter(), 1250);
         }},
        {"map name", false, kPropertiesTab, [](ovnmdlg::frmMapSettings& w) { return w.Properties1->txtLayerName; },
         "Rivierkaart", "Kaart", false, [&] { control.Map()->setName(QStringLiteral("Kaart")); },
         [&] { return control.Map()->Name() == "Rivierkaart"; },
         [&](ovnmdlg::frmMapSettings&) {
             EXPECT_EQ(prompts.count(), 0u);
             EXPECT_EQ(control.Map()->Name(), "Kaart");
         }},
        {"class count", true, kDataTab,
         [](ovnmdlg::frmMapSettings& w) { return static_cast<QWidget*>(w.DataProperties1->cboClasses); }, "3", "5", false,
         [&] {
             settings()->setNrOfClasses(5);
             settings()->Reclassify();
         },
         [&] { return settings()->NrOfClasses() == 3; },
         [&](ovnmdlg::frmMapSettings& w) {
             EXPECT_EQ(prompts.count(), 0u);
             EXPECT_EQ(settings()->NrOfClasses(), 5);
             EXPECT_EQ(w.DataProperties1->treeClasses->RowCount(), 5);
         }},
    };
    for (const Case& c : cases) {
        for (const char* path : {"key", "click"}) {
            SCOPED_TRACE(std::string(c.name) + " by " + path);
            c.reset();
            prompts.clear();
            prompts.answer(forms::vbOK);
            modal_test::whileModal<ovnmdlg::frmMapSettings>(
                [&] { control.Dialog().LayerSettings(); },
                [&](ovnmdlg::frmMapSettings& w) {
                    activate(w);
                    show(w, c.gridRow, c.tab);
                    QWidget* box = c.box(w);
                    auto* combo = qobject_cast<QComboBox*>(box);
                    QLineEdit* line = combo ? combo->lineEdit() : qobject_cast<QLineEdit*>(box);
                    focusOn(box);
                    line->selectAll();
                    QTest::keyClicks(line, QString::fromUtf8(c.first));
                    if (std::string(path) == "key") {
                        applyByKey(w);
                        EXPECT_TRUE(line->hasFocus()) << "the access key leaves the focus in the box";
                    } else {
                        QTest::mouseClick(w.cmdApply, Qt::LeftButton);
                        EXPECT_FALSE(line->hasFocus()) << "the click leaves the box";
                        QTest::mouseClick(line, Qt::LeftButton);
                        if (!QTest::qWaitFor([line] { return line->hasFocus(); }))
                            ADD_FAILURE() << "the box never got the focus back";
                    }
                    EXPECT_EQ(prompts.count(), 0u);
                    EXPECT_TRUE(c.firstTaken()) << "the first value is applied";
                    line->selectAll();
                    QTest::keyClicks(line, QString::fromUtf8(c.second));
                    if (c.secondByEnter) QTest::keyClick(line, Qt::Key_Return);
                    else applyByKey(w);
                    c.check(w);
                    if (w.isVisible()) w.cmdCancel_Click();
                });
        }
    }
}

} // namespace
