// The on/off groups and the alternative on screen: an edit of the list of
// the group that is always on leaves the alternative computed as its
// measures give it, as the same switch made by hand in the sheet, and is
// stored so; the group items of the Extra menu follow the alternative after
// every way it changes.
#include "AlternativesFixture.h"

#include "main/chart/RiverChart.h"
#include "main/dialogs/frmEditGroup.h"
#include "main/spreadsheet/Sheet.h"

#include "forms/Chart.h"
#include "forms/CommonDialogs.h"
#include "forms/FlexGrid.h"

#include <QAction>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The group that is on by default in the demo, and its place in the menu.
constexpr int kAlwaysOn = 9;

// What the window and the computation show of the alternative.
struct Figures {
    std::vector<int32_t> states; // every measure, the partitions included
    double total = 0, zrv = 0;
    QStringList panels;          // the status bar's remaining area and costs
    std::vector<double> levels;  // the alternative's line in the chart
    bool operator==(const Figures&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Figures& f)
{
    os << "total " << f.total << ", ZRV " << f.zrv << ", panels '" << f.panels.join("|").toStdString() << "', partitions";
    for (const char* code : {"SCHOT_PK_NL", "SCHOT_PK_IJ", "SCHOT_WL_IJ"})
        os << ' ' << code << '=' << f.states[size_t(GetProjectIndex(QString::fromLatin1(code)))];
    return os;
}

} // namespace

class GroupsFollow : public AlternativesOnDemo {
protected:
    Figures figures() const
    {
        Figures f;
        for (int32_t p = gudtProjects.LBound(); p <= gudtProjects.UBound(); ++p) f.states.push_back(gudtProjects(p).State);
        f.total = gdblTotalCost;
        f.zrv = gdblZRVCost;
        for (int panel = 2; panel <= 5; ++panel) f.panels << main->panelText(panel);
        const forms::ChartSeries& alt = main->objChart->Series(glngAltSeries);
        for (int32_t i = 0; i < alt.Count(); ++i) f.levels.push_back(alt.YValue(i));
        return f;
    }
    void showWaal() { main->selectRiverEntry(main->cboRiver->findData(2)); }
    // The measure's row of the sheet (-1 when it has none).
    int32_t rowOf(const char* code) const
    {
        forms::FlexGrid& grid = *main->vsFlexArray;
        for (int32_t r = 0; r < grid.Rows(); ++r)
            if (grid.TextMatrix(r, gintDisplayColumn(measures::colCode)) == QLatin1String(code)) return r;
        ADD_FAILURE() << code << " has no row";
        return -1;
    }
    // Space on the measure's row.
    void switchInSheet(const char* code)
    {
        forms::FlexGrid& grid = *main->vsFlexArray;
        grid.setFocus();
        grid.setRow(rowOf(code));
        QTest::keyClick(&grid, Qt::Key_Space);
    }
    int32_t rowColour(const char* code) const
    {
        forms::FlexGrid& grid = *main->vsFlexArray;
        grid.setRow(rowOf(code));
        grid.setCol(1);
        return grid.CellBackColor();
    }
    // Extra > Bewerk lijst of a group: a Ctrl+click on each of the measures,
    // then OK (or Annuleer).
    void editGroup(int group, const QStringList& codes, bool ok = true)
    {
        QTimer::singleShot(0, [codes, ok] {
            frmEditGroup& w = forms::defaultInstance<frmEditGroup>();
            for (const QString& code : codes) {
                int row = -1;
                for (int i = 0; i < w.lstProjects->count(); ++i)
                    if (w.ItemCode(i) == code) row = i;
                if (row < 0) {
                    ADD_FAILURE() << code.toStdString() << " is not listed";
                    continue;
                }
                QListWidgetItem* item = w.lstProjects->item(row);
                w.lstProjects->scrollToItem(item);
                QTest::mouseClick(w.lstProjects->viewport(), Qt::LeftButton, Qt::ControlModifier,
                                  w.lstProjects->visualItemRect(item).center());
            }
            QTest::mouseClick(ok ? w.cmdOK : w.cmdCancel, Qt::LeftButton);
        });
        main->mnuOptions_Click(53 + group);
    }
    void saveAs(const QString& name)
    {
        whenSelectAltShows([name](frmSelectAlt& w) {
            w.cboAlt->setEditText(name);
            w.cmdOK_Click();
        });
        main->SaveAlternativeAs();
    }
    QStringList storedCodes(int32_t id) const
    {
        QStringList codes = sqlite(altDb(), QStringLiteral("SELECT ProjectCode FROM ProjectsInAlternative WHERE AltID=%1").arg(id))
                                .split('\n', Qt::SkipEmptyParts);
        codes.sort();
        return codes;
    }
    static QStringList activeCodes()
    {
        QStringList codes;
        for (int32_t p = gudtProjects.LBound(); p <= gudtProjects.UBound(); ++p)
            if (gudtProjects(p).State == kStateActive) codes << gudtProjects(p).Code;
        codes.sort();
        return codes;
    }
    static bool isMember(int group, const char* code)
    {
        const auto& codes = gudtGroups[size_t(group)].ProjectCodes;
        return codes && codes->Exists(QString::fromLatin1(code));
    }
    // Every group's "aan" and "uit" items as the states of its measures say
    // (a group without measures has its items hidden).
    void expectMenusFollowTheMeasures(const char* after)
    {
        for (int g = 1; g <= kGroupCount; ++g) {
            if (!gudtGroups[size_t(g)].ProjectCodes) continue;
            const int16_t state = GetListState(gudtGroups[size_t(g)].ProjectCodes.get());
            EXPECT_EQ(main->mnuOptions(2 * g + 4)->isEnabled(), state != 1)
                << after << ": 'aan' of group " << g << " (" << gudtGroups[size_t(g)].GroupName.toStdString() << ")";
            EXPECT_EQ(main->mnuOptions(2 * g + 5)->isEnabled(), state != 2)
                << after << ": 'uit' of group " << g << " (" << gudtGroups[size_t(g)].GroupName.toStdString() << ")";
        }
    }
};

TEST_F(GroupsFollow, AMeasureAddedToTheAlwaysOnGroupIsComputedAndStoredAsOneSwitchedOnByHand)
{
    ASSERT_EQ(gudtGroups[kAlwaysOn].GroupName, QStringLiteral("Obstakels (altijd aan)"));
    ASSERT_TRUE(gudtGroups[kAlwaysOn].DefaultOn);
    ASSERT_FALSE(isMember(kAlwaysOn, "WL_UV_02"));

    // By hand: Space on WL_UV_02's row of the Waal.
    showWaal();
    const Figures fresh = figures();
    switchInSheet("WL_UV_02");
    ASSERT_EQ(gudtProjects(project("WL_UV_02")).State, kStateActive);
    const Figures byHand = figures();
    ASSERT_NE(byHand.states, fresh.states);
    ASSERT_NE(byHand.panels, fresh.panels) << "the measure changes the remaining area and the costs";
    ASSERT_EQ(gudtProjects(project("SCHOT_PK_IJ")).State, kStateActive) << byHand;
    const QStringList byHandCodes = activeCodes();

    // A new alternative, and WL_UV_02 added to the group's list.
    prompts.answer(forms::vbYes); // the changes by hand are dropped
    main->NewAlternative();
    showWaal();
    ASSERT_EQ(figures(), fresh);
    editGroup(kAlwaysOn, {QStringLiteral("WL_UV_02")});
    EXPECT_EQ(prompts.count(), 1u) << "only the question to drop the changes";
    ASSERT_TRUE(isMember(kAlwaysOn, "WL_UV_02"));
    EXPECT_EQ(figures(), byHand);
    EXPECT_TRUE(gblnAltChanged);
    expectMenusFollowTheMeasures("the edit");

    // Stored as it is computed: the partition the split chose with it.
    saveAs(QStringLiteral("Obstakel erbij"));
    const int32_t id = glngAltID;
    ASSERT_GE(id, 0);
    EXPECT_EQ(storedCodes(id), byHandCodes);
    EXPECT_TRUE(storedCodes(id).contains(QStringLiteral("SCHOT_PK_IJ")));
    EXPECT_FALSE(storedCodes(id).contains(QStringLiteral("SCHOT_WL_IJ")));
    // Opened again, it shows what it showed, and a save stores the same.
    main->OpenAlternative(id);
    EXPECT_EQ(figures(), byHand);
    prompts.answer(forms::vbYes);
    main->SaveAlternative(false, QString(), QString(), -1);
    EXPECT_EQ(storedCodes(id), byHandCodes);
}

TEST_F(GroupsFollow, AMeasureTakenFromTheAlwaysOnGroupStaysAsTheUserHadIt)
{
    // The group's measures that are on have a colour of their own in the
    // sheet; the others that are on the colour of every active measure.
    ASSERT_TRUE(gudtGroups[kAlwaysOn].SeparateColour);
    const int32_t groupColour = glngColours[16], activeColour = glngColours[15];
    ASSERT_NE(groupColour, activeColour);

    // A member taken out of the list, on the Boven-Rijn where it lies: it
    // stays on, drawn as a measure of no group.
    main->selectRiverEntry(main->cboRiver->findData(0));
    ASSERT_EQ(rowColour("BR_OB_01"), groupColour);
    const Figures all = figures();
    editGroup(kAlwaysOn, {QStringLiteral("BR_OB_01")});
    EXPECT_FALSE(isMember(kAlwaysOn, "BR_OB_01"));
    EXPECT_EQ(gudtProjects(project("BR_OB_01")).State, kStateActive);
    EXPECT_EQ(rowColour("BR_OB_01"), activeColour);
    EXPECT_EQ(figures(), all);
    expectMenusFollowTheMeasures("BR_OB_01 taken out");

    // On the Waal, WL_UV_02 taken in and out again: on from then on, and
    // nothing computed differently.
    showWaal();
    editGroup(kAlwaysOn, {QStringLiteral("WL_UV_02")});
    ASSERT_EQ(gudtProjects(project("WL_UV_02")).State, kStateActive);
    EXPECT_EQ(rowColour("WL_UV_02"), groupColour);
    const Figures with = figures();
    editGroup(kAlwaysOn, {QStringLiteral("WL_UV_02")});
    EXPECT_FALSE(isMember(kAlwaysOn, "WL_UV_02"));
    EXPECT_EQ(figures(), with);
    EXPECT_EQ(rowColour("WL_UV_02"), activeColour);
    expectMenusFollowTheMeasures("WL_UV_02 taken out");

    // Switched off by hand, which no group warns of now; Annuleer in the
    // editor then stores and switches nothing.
    prompts.clear();
    switchInSheet("WL_UV_02");
    EXPECT_EQ(prompts.count(), 0u) << "no group names WL_UV_02 any more";
    ASSERT_EQ(gudtProjects(project("WL_UV_02")).State, kStateInactive);
    const Figures without = figures();
    editGroup(kAlwaysOn, {QStringLiteral("WL_UV_02")}, false);
    EXPECT_FALSE(isMember(kAlwaysOn, "WL_UV_02"));
    EXPECT_EQ(gudtProjects(project("WL_UV_02")).State, kStateInactive);
    EXPECT_EQ(figures(), without);
}

TEST_F(GroupsFollow, TheGroupItemsFollowTheAlternativeAfterEveryWayItChanges)
{
    // A stored alternative without the retention areas, and one with two
    // groins and a side channel switched on.
    main->SaveAlternative(true, QStringLiteral("Zonder retentie"), QString(), -1);
    const int32_t without = glngAltID;
    for (const char* code : {"WL_KV_01", "WL_KV_02", "WL_NG_02"}) {
        ChangeProjectState(project(code));
        main->RecalcAlt(gintCurrentRiver);
    }
    main->SaveAlternative(true, QStringLiteral("Klik code"), QString(), -1);
    const int32_t clicked = glngAltID;
    const QString exchange = dir.path() + "/klik.rvr";
    main->WriteAlternativeToFile(exchange);

    // All three retention areas on: their "aan" item greys.
    const int retention = 3;
    ASSERT_EQ(gudtGroups[retention].GroupName, QStringLiteral("Retentiegebieden"));
    main->mnuOptions_Click(2 * retention + 4);
    ASSERT_FALSE(main->mnuOptions(2 * retention + 4)->isEnabled());
    expectMenusFollowTheMeasures("the group switched on");

    prompts.answer(forms::vbYes); // the switch is dropped
    main->OpenAlternative(without);
    EXPECT_TRUE(main->mnuOptions(2 * retention + 4)->isEnabled());
    EXPECT_FALSE(main->mnuOptions(2 * retention + 5)->isEnabled());
    expectMenusFollowTheMeasures("Open");

    main->OpenAlternative(clicked);
    EXPECT_TRUE(main->mnuOptions(2 * 1 + 5)->isEnabled()) << "'Nevengeulen Waal' has WL_NG_02 on";
    EXPECT_TRUE(main->mnuOptions(2 * 2 + 5)->isEnabled()) << "'Kribverlagingen' has two on";
    expectMenusFollowTheMeasures("Open of 'Klik code'");

    main->mnuOptions_Click(2 * retention + 4);
    saveAs(QStringLiteral("Met retentie"));
    expectMenusFollowTheMeasures("Opslaan Als");
    prompts.answer(forms::vbYes);
    main->SaveAlternative(false, QString(), QString(), -1);
    expectMenusFollowTheMeasures("Opslaan");

    forms::DialogRecorder dialogs;
    dialogs.answerFile(exchange);
    main->ImportAlternative(true);
    expectMenusFollowTheMeasures("Importeer als nieuw");
    main->mnuOptions_Click(2 * retention + 4);
    dialogs.answerFile(exchange);
    main->ImportAlternative(false);
    expectMenusFollowTheMeasures("Importeer als toevoeging");

    prompts.answer(forms::vbYes);
    main->NewAlternative();
    expectMenusFollowTheMeasures("Nieuw");

    // An edit of a group's list: the group's items follow its new members
    // (a measure that is always on added to the retention areas, all off).
    editGroup(retention, {QStringLiteral("BR_OB_01")});
    EXPECT_TRUE(main->mnuOptions(2 * retention + 5)->isEnabled());
    expectMenusFollowTheMeasures("Bewerk lijst");
}
