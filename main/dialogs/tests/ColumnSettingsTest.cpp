// The column settings dialog over a small spreadsheet: millimetres and
// twips, visibility, moves within a kind of column, editing a width and
// applying everything to the column arrays; and Esc in every window that
// has a cancel or close button.
#include "main/testsupport/MainProgramTest.h"

#include "main/data/frmReference.h"
#include "main/data/frmSelectAlt.h"
#include "main/data/frmSelectProjects.h"
#include "main/dialogs/frmAbout.h"
#include "main/dialogs/frmAltInfo.h"
#include "main/dialogs/frmColumnSettings.h"
#include "main/dialogs/frmEditGroup.h"
#include "main/dialogs/frmEffect.h"
#include "main/dialogs/frmLogin.h"
#include "main/score/ScoreData.h"
#include "main/score/frmScoreTable.h"
#include "main/shell/frmSetScale.h"
#include "main/shell/frmVisualisation.h"
#include "main/testsupport/WindowChecks.h"

#include "forms/Beep.h"
#include "forms/ClippedText.h"
#include "forms/FlexGrid.h"
#include "forms/Screen.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>
#include <QPushButton>

namespace {

// Five fixed grid columns (two never listed), widths in twips by logical
// column; identity order to start with.
const int32_t kWidths[] = {0, 0, 1000, 1021, 0, 964, 850, 28, 1200, 284};
// Default widths by logical column, in twips. Column 4 (800, about 14 mm) and column 7 (4000,
// about 71 mm) are the ones the visibility test sees used.
const int32_t kDefaults[] = {0, 0, 1000, 800, 800, 800, 800, 4000, 2000, 4000};
// The highest logical column, so the arrays hold kN + 1 entries. It is also the row count of the
// dialog's grid: one heading row plus columns 2 to 9.
constexpr int32_t kN = 9;

// Stands in for the spreadsheet behind the dialog: it supplies headings and default widths, and
// records each show, hide and refill so that a test can check what OK asked of it.
class TestSpreadsheet : public ColumnSpreadsheet {
public:
    int32_t FixedCols() override { return 5; }
    QString HeaderText(int32_t row, int32_t col) override
    {
        return row == 1 ? QStringLiteral("Kolom") : row == 2 ? QStringLiteral("%1").arg(col) : QString();
    }
    void setVisible(bool v) override { visibility.push_back(v); }
    std::vector<int32_t> DefaultWidths(int32_t n) override
    {
        // Entries 0 to n inclusive, so n may be at most kN; a larger one would read past the end
        // of kDefaults.
        return std::vector<int32_t>(std::begin(kDefaults), std::begin(kDefaults) + n + 1);
    }
    void Refill() override { ++refills; }
    std::vector<bool> visibility;
    int refills = 0;
};

} // namespace

class ColumnSettingsTest : public MainProgramTest {
protected:
    void SetUp() override
    {
        MainProgramTest::SetUp();
        forms::Screen().setTwipsPerPixel(15, 15);
        prompts.acceptDefaults(true);
        sheet = std::make_shared<TestSpreadsheet>();
        setColumnSpreadsheet(sheet);
        // The spreadsheet and the three column arrays have to be in place before w.Load() below,
        // since the dialog's rows are made from them.
        glngColumnWidth.ReDim(0, kN);
        gintDisplayColumn.ReDim(0, kN);
        glngLogicalColumn.ReDim(0, kN);
        for (int32_t i = 0; i <= kN; ++i) {
            glngColumnWidth(i) = kWidths[i];
            gintDisplayColumn(i) = i;
            glngLogicalColumn(i) = i;
        }
        w.Load();
    }
    void TearDown() override
    {
        // The dialog goes first, while the spreadsheet it works on is still set.
        w.Unload();
        setColumnSpreadsheet(nullptr);
        MainProgramTest::TearDown();
    }
    QString cell(int32_t r, int32_t c) const { return w.vsfColumns->TextMatrix(r, c); }

    std::shared_ptr<TestSpreadsheet> sheet;
    frmColumnSettings w;
};

// The expected values fit 56.7 twips to the millimetre. 15 mm is then 850.5 and goes down to the
// even 850, while 5 mm is 283.5 and goes up to the even 284. Going back, 28 twips is 0.49 mm and
// becomes 0, and 29 twips is 0.51 mm and becomes 1.
TEST_F(ColumnSettingsTest, MillimetresRoundHalfToEven)
{
    struct Case {
        double mm;
        int32_t twips;
    } const toTwips[] = {{18, 1021}, {17, 964}, {15, 850}, {5, 284}, {0, 0}};
    for (const Case& c : toTwips) EXPECT_EQ(MmToTwips(c.mm), c.twips) << c.mm;
    struct Back {
        int32_t twips;
        int16_t mm;
    } const toMm[] = {{1000, 18}, {28, 0}, {29, 1}, {850, 15}, {0, 0}};
    for (const Back& c : toMm) EXPECT_EQ(TwipsToMm(c.twips), c.mm) << c.twips;
}

TEST_F(ColumnSettingsTest, RowsShowTheColumnsInForce)
{
    ASSERT_EQ(w.vsfColumns->Rows(), kN);
    EXPECT_EQ(w.TotalColumns(), kN - 1);
    // Of the eight listed columns only column 4, with width 0, counts as hidden. Column 7 has 28
    // twips: it shows as 0 mm and is marked all the same, so the mark follows the twips and not
    // the rounded millimetres.
    EXPECT_EQ(w.VisibleColumns(), 7);
    EXPECT_EQ(cell(0, 4), QStringLiteral("Breedte\n[mm]"));
    const char* keys[] = {"F00002", "F00003", "F00004", "V00005", "V00006", "V00007", "V00008", "V00009"};
    const char* mm[] = {"18", "18", "0", "17", "15", "0", "21", "5"};
    const char* marks[] = {"X", "X", "", "X", "X", "X", "X", "X"};
    // Row r lists logical column r + 1, because columns 0 and 1 get no row. With five fixed
    // columns, 2 to 4 get an F key and 5 to 9 a V key.
    for (int32_t r = 1; r < kN; ++r) {
        EXPECT_EQ(cell(r, 0), QString::fromLatin1(keys[r - 1])) << r;
        EXPECT_EQ(cell(r, 1), cell(r, 0));
        EXPECT_EQ(cell(r, 2), QStringLiteral("Kolom %1").arg(r + 1));
        EXPECT_EQ(cell(r, 3), QString::fromLatin1(marks[r - 1])) << r;
        EXPECT_EQ(cell(r, 4), QString::fromLatin1(mm[r - 1])) << r;
    }
    EXPECT_TRUE(w.cmdAll->isEnabled());
    EXPECT_TRUE(w.cmdNone->isEnabled());
}

TEST_F(ColumnSettingsTest, VisibilityByKeyAndButtons)
{
    // The hidden column gets its default width when marked.
    w.vsfColumns->setRow(3);
    int16_t space = 32;
    w.vsfColumns_KeyPress(space);
    EXPECT_EQ(cell(3, 3), QStringLiteral("X"));
    // Row 3 is logical column 4, whose default of 800 twips is 14.1 mm.
    EXPECT_EQ(cell(3, 4), QStringLiteral("14"));
    // That was the only hidden column, so nothing is left for the All button to mark.
    EXPECT_FALSE(w.cmdAll->isEnabled());
    // Unmarking keeps the width; OK stores 0 for it.
    w.vsfColumns_KeyPress(space = 32);
    EXPECT_EQ(cell(3, 3), QString());
    EXPECT_EQ(cell(3, 4), QStringLiteral("14"));
    w.cmdNone_Click();
    for (int32_t r = 1; r < kN; ++r) EXPECT_EQ(cell(r, 3), QString());
    EXPECT_FALSE(w.cmdNone->isEnabled());
    EXPECT_TRUE(w.cmdAll->isEnabled());
    w.cmdAll_Click();
    EXPECT_EQ(w.VisibleColumns(), kN - 1);
    // Row 6 is logical column 7; its default of 4000 twips is 70.5 mm and a little more, hence 71.
    EXPECT_EQ(cell(6, 4), QStringLiteral("71")) << "the narrow column's 0 mm becomes its default";
    EXPECT_FALSE(w.cmdAll->isEnabled());
}

TEST_F(ColumnSettingsTest, MovesStayWithinTheirKind)
{
    // Up from the first variable row: the kind message, nothing moves.
    w.vsfColumns->setRow(4);
    w.cmdUp_Click();
    ASSERT_EQ(prompts.count(), 1u);
    EXPECT_EQ(prompts.last().text,
              QStringLiteral("De eerste 3 vaste kolommen kunnen alleen verwisseld worden met andere vaste kolommen."));
    EXPECT_EQ(cell(4, 1), QStringLiteral("V00005"));
    // Up on the first row, down on the last: nothing.
    w.vsfColumns->setRow(1);
    w.cmdUp_Click();
    w.vsfColumns->setRow(kN - 1);
    w.cmdDown_Click();
    // Still the one message from before: a move past either end of the list is ignored silently.
    EXPECT_EQ(prompts.count(), 1u);

    // First on the third variable row: it becomes the first variable row.
    w.vsfColumns->setRow(6);
    w.cmdFirst_Click();
    EXPECT_EQ(w.vsfColumns->Row(), 4);
    EXPECT_EQ(w.vsfColumns->ColSel(), 4);
    QStringList order;
    for (int32_t r = 1; r < kN; ++r) order << cell(r, 1);
    // V00007 is put in front of V00005 and V00006, which each shift down one row and keep their
    // order; it does not swap places with the first.
    EXPECT_EQ(order, (QStringList{"F00002", "F00003", "F00004", "V00007", "V00005", "V00006", "V00008", "V00009"}));
    // Last on a fixed row: the last fixed row.
    w.vsfColumns->setRow(1);
    w.cmdLast_Click();
    EXPECT_EQ(w.vsfColumns->Row(), 3);
    EXPECT_EQ(cell(3, 1), QStringLiteral("F00002"));

    w.cmdOK_Click();
    // Indexed by logical column, giving its position. The rows now read F00003, F00004, F00002,
    // V00007, V00005, V00006, V00008, V00009 from position 2 on, so column 2 is at position 4 and
    // column 7 at position 5. Columns 0 and 1 stay put.
    const int32_t display[] = {0, 1, 4, 2, 3, 6, 7, 5, 8, 9};
    for (int32_t L = 0; L <= kN; ++L) EXPECT_EQ(gintDisplayColumn(L), display[L]) << L;
    // The two arrays must remain each other's inverse: the column found at position p has p as its
    // display position.
    for (int32_t p = 0; p <= kN; ++p) EXPECT_EQ(gintDisplayColumn(glngLogicalColumn(p)), p) << p;
    EXPECT_EQ(sheet->refills, 1);
    // One OK gives one refill, with the sheet hidden once and shown again at the end.
    EXPECT_EQ(sheet->visibility, (std::vector<bool>{false, true}));
}

TEST_F(ColumnSettingsTest, ApplyStoresWholeMillimetresAndTheOpenEdit)
{
    // A width typed but not yet confirmed is applied by OK.
    w.vsfColumns->setRow(2);
    w.vsfColumns->setCol(2);
    int16_t digit = '7';
    w.vsfColumns_KeyPress(digit);
    EXPECT_FALSE(w.txtEdit->isHidden());
    EXPECT_EQ(w.txtEdit->text(), QStringLiteral("7"));
    // The key was pressed in column 2, but editing moves to column 4, the one that holds the
    // width.
    EXPECT_EQ(w.vsfColumns->Col(), 4);
    // Anything but a digit or control character starts nothing but a beep.
    forms::BeepRecorder beeps;
    int16_t letter = 'a';
    w.MSHFlexGridEdit(letter);
    EXPECT_EQ(w.txtEdit->text(), QStringLiteral("7"));
    EXPECT_EQ(beeps.count(), 1);
    w.cmdOK_Click();
    // Widths pass through whole millimetres, so untouched columns can change too: 1000 twips is
    // shown as 18 mm and stored as 1021, and 1200 becomes 21 mm and then 1191. The typed 7 mm
    // gives 397 for column 3. Column 7, at 0 mm, is stored as 0 and so becomes hidden.
    const int32_t widths[] = {0, 0, 1021, 397, 0, 964, 850, 0, 1191, 284};
    for (int32_t L = 0; L <= kN; ++L) EXPECT_EQ(glngColumnWidth(L), widths[L]) << L;
    EXPECT_FALSE(w.IsLoaded());
}

TEST_F(ColumnSettingsTest, EditBoxKeys)
{
    w.Show(forms::vbModeless);
    w.vsfColumns->setRow(1);
    // Escape: the old text stays.
    int16_t digit = '3';
    // Opening the box with a digit replaces the old text by that digit, so the 5 that follows
    // makes 35.
    w.MSHFlexGridEdit(digit);
    QTest::keyClick(w.txtEdit, Qt::Key_5);
    EXPECT_EQ(w.txtEdit->text(), QStringLiteral("35"));
    forms::BeepRecorder beeps;
    QTest::keyClick(w.txtEdit, Qt::Key_A);
    EXPECT_EQ(w.txtEdit->text(), QStringLiteral("35")) << "only digits reach the box";
    EXPECT_EQ(beeps.count(), 1);
    QTest::keyClick(w.txtEdit, Qt::Key_Escape);
    EXPECT_TRUE(w.txtEdit->isHidden());
    EXPECT_EQ(cell(1, 4), QStringLiteral("18"));
    EXPECT_TRUE(w.IsLoaded()) << "Escape in the box does not cancel the dialog";
    // Down: stored, and the next row.
    int16_t space = 32;
    // Opening it with a space keeps the cell's text for editing instead. Backspace then turns 18
    // into 1, and the 2 makes it 12.
    w.MSHFlexGridEdit(space);
    EXPECT_EQ(w.txtEdit->text(), QStringLiteral("18"));
    QTest::keyClick(w.txtEdit, Qt::Key_Backspace);
    QTest::keyClick(w.txtEdit, Qt::Key_2);
    QTest::keyClick(w.txtEdit, Qt::Key_Down);
    EXPECT_TRUE(w.txtEdit->isHidden());
    EXPECT_EQ(cell(1, 4), QStringLiteral("12"));
    EXPECT_EQ(w.vsfColumns->Row(), 2);
    EXPECT_EQ(w.vsfColumns->ColSel(), 3);
    w.Hide();
}

TEST_F(ColumnSettingsTest, Picture)
{
    w.Show(forms::vbModeless);
    w.vsfColumns->setRow(4);
    w.vsfColumns->setColSel(4);
    // An empty list means that no control cuts off its text.
    EXPECT_EQ(forms::clippedControls(&w), QStringList());
    testsupport::keepPicture(&w, QStringLiteral("frmColumnSettings"));
    w.Hide();
}

// Esc cancels or closes every window that has a cancel or close button,
// wherever the focus is in it: each control that can take the focus is tried
// in turn, the window shown again after each. Grids took the key for
// themselves, and the project selection had no cancel button.
TEST_F(ColumnSettingsTest, EscCancelsOrClosesEveryWindowWithSuchAButton)
{
    prompts.acceptDefaults(true);
    struct Case {
        const char* window;
        std::function<forms::Form&()> shown;
    };
    std::unique_ptr<frmEditGroup> group;
    std::unique_ptr<frmSetScale> scale;
    std::unique_ptr<frmAbout> about;
    std::unique_ptr<frmLogin> login;
    std::unique_ptr<frmVisualisation> visualisation;
    // Creates the window on the first call and returns the same one afterwards. The loop below
    // asks for its window again on every pass, and a new one each time would lose the state left
    // by the last key.
    const auto own = [](auto& window) -> forms::Form& {
        if (!window) window = std::make_unique<typename std::decay_t<decltype(window)>::element_type>();
        return *window;
    };
    const Case cases[] = {
        {"frmColumnSettings", [&]() -> forms::Form& { return w; }},
        {"frmSelectFromPolygon", [] () -> forms::Form& { return SelectFromPolygonWindow(); }},
        {"frmSelectFromGroup", [] () -> forms::Form& { return SelectFromGroupWindow(); }},
        {"frmScoreTable", [] () -> forms::Form& {
             frmScoreTable& t = ScoreTableWindow();
             // Runs again on every pass, so the grid has cells each time the window is shown.
             score::ResetScoreGrid(*t.grdScoreTable);
             t.grdScoreTable->setRows(3);
             t.grdScoreTable->setCols(3);
             return t;
         }},
        {"frmEffect", [] () -> forms::Form& { return EffectWindow(); }},
        {"frmAltInfo", [] () -> forms::Form& { return AltInfoWindow(); }},
        {"frmEditGroup", [&]() -> forms::Form& { return own(group); }},
        {"frmSetScale", [&]() -> forms::Form& { return own(scale); }},
        {"frmAbout", [&]() -> forms::Form& { return own(about); }},
        {"frmLogin", [&]() -> forms::Form& { return own(login); }},
        {"frmVisualisation", [&]() -> forms::Form& { return own(visualisation); }},
        {"frmSelectAlt", [] () -> forms::Form& { return SelectAltWindow(); }},
        {"frmReference", [] () -> forms::Form& { return ReferenceWindow(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        QStringList stayed;
        int tried = 0;
        // Has no end condition of its own: the loop stops when i has passed the last control that
        // can take the focus.
        for (int i = 0;; ++i) {
            forms::Form& f = c.shown();
            f.Show(forms::vbModeless);
            QCoreApplication::processEvents();
            ASSERT_TRUE(f.isVisible());
            // Collected anew on each pass, after the window is shown, since hidden and disabled
            // controls do not count.
            QList<QWidget*> focusable;
            for (QWidget* child : f.findChildren<QWidget*>())
                if (child->focusPolicy() != Qt::NoFocus && child->isVisible() && child->isEnabled())
                    focusable << child;
            if (i >= focusable.size()) {
                f.Unload(); // the next test meets the window afresh
                break;
            }
            QWidget* target = focusable.at(i);
            target->setFocus();
            QTest::keyClick(target, Qt::Key_Escape);
            QCoreApplication::processEvents();
            ++tried;
            if (f.isVisible()) {
                // Failures are gathered by object name and class, so one run names every control
                // that kept the key for itself.
                stayed << target->objectName() + QLatin1Char(' ') + QString::fromLatin1(target->metaObject()->className());
                // Hidden by hand, so that the next pass starts from a closed window just as after
                // a working Esc.
                f.Hide();
            }
        }
        // Without this, a window in which nothing can take the focus would pass with no key ever
        // pressed.
        EXPECT_GT(tried, 0);
        EXPECT_EQ(stayed.join(QStringLiteral(", ")).toStdString(), "");
    }
    unloadReportWindows();
}
