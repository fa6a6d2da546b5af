// List selection (entries, start positions, single and multiple choice, the
// confirmation, an empty list), the file-not-found box on its own (default
// caption and message, the style's dialog) and the progress window (Init's
// order and errors, the value rounded, Cancel once).
#include "HostingTestSupport.h"

#include "map/dialogs/CommonProgressDialog.h"
#include "map/dialogs/FileDialogs.h"
#include "map/dialogs/frmListSelection.h"
#include "map/dialogs/frmMsgBox.h"
#include "map/dialogs/Library.h"

#include "forms/CommonDialogs.h"
#include "forms/ProgressBar.h"
#include "forms/Prompts.h"
#include "vb/Error.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

using namespace ovnmdlg;
using namespace hosting_test;

namespace {

// The array runs from lower to lower + size - 1, so three texts with lower 5 sit at 5, 6 and 7,
// and an empty list gives an upper bound one below the lower.
vb::Array<QString> listItems(const QStringList& texts, int lower = 1)
{
    vb::Array<QString> items(lower, lower + static_cast<int>(texts.size()) - 1);
    for (int i = 0; i < texts.size(); ++i) items(lower + i) = texts[i];
    return items;
}

// A list window registered and loaded, unloaded at the end.
struct ListOpened {
    ListOpened(const vb::Array<QString>& items, bool multiple, int32_t start, bool ask = false)
    {
        // Register hands over the items, the choice mode and the texts before Load; the tests
        // below read the lists as this order leaves them.
        w.Register(items, multiple, start, ask, QStringLiteral("Zeker?"), QStringLiteral("Kies een laag"));
        w.Load();
        w.show();
    }
    // Unloading here lets a test read GetSelectedItems after the window has hidden itself, since
    // the object still holds its choice until the scope ends.
    ~ListOpened() { w.Unload(); }
    int32_t result(vb::Array<int32_t>& chosen, bool& cancelled) { return w.GetSelectedItems(chosen, cancelled); }
    frmListSelection w;
};

} // namespace

TEST(ListSelection, TheStartPositionMakesAnItemCurrent)
{
    // Start positions count from 1 and rows from 0, so 2 gives row 1. Zero leaves no current row
    // (-1), and 9, past the three items, falls back to the first row.
    const struct {
        int32_t start;
        int current;
    } cases[] = {{0, -1}, {2, 1}, {3, 2}, {9, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        ListOpened o(listItems({"a", "b", "c"}), false, c.start);
        EXPECT_EQ(o.w.lstSingleSelect->currentRow(), c.current);
        EXPECT_FALSE(o.w.lstMultiSelect->isVisible());
        EXPECT_EQ(o.w.Caption(), QStringLiteral("Kies een laag"));
    }
}

TEST(ListSelection, SeveralChosenComeBackInListOrder)
{
    // With lower bound 5 the rows 0, 1, 2 stand for positions 5, 6, 7, so the results below tell
    // an array position from a row number.
    ListOpened o(listItems({"a", "b", "c"}, 5), true, 0);
    EXPECT_TRUE(o.w.lstMultiSelect->isVisible());
    // The last row is selected before the first, so 5 followed by 7 can come from list order but
    // not from the order of selecting.
    o.w.lstMultiSelect->item(2)->setSelected(true);
    o.w.lstMultiSelect->item(0)->setSelected(true);
    o.w.cmdOK_Click();
    vb::Array<int32_t> chosen;
    // Starts as true so that the false expected below has to be written by GetSelectedItems;
    // chosen likewise starts without dimensions and comes back counted from 1.
    bool cancelled = true;
    EXPECT_EQ(o.result(chosen, cancelled), 2);
    EXPECT_FALSE(cancelled);
    EXPECT_EQ(chosen(1), 5);
    EXPECT_EQ(chosen(2), 7);
}

TEST(ListSelection, NoToTheQuestionKeepsTheListOpen)
{
    forms::PromptRecorder prompts;
    // Start position 1 makes an item current; the confirmation is put when something is chosen, as
    // the last part of this test shows.
    ListOpened o(listItems({"a", "b"}), false, 1, true);
    // The answer is laid ready before the click, because the question is put and answered inside
    // cmdOK_Click.
    prompts.answer(forms::vbNo);
    o.w.cmdOK_Click();
    EXPECT_TRUE(o.w.isVisible());
    EXPECT_EQ(prompts.last().text, QStringLiteral("Zeker?"));
    EXPECT_EQ(prompts.last().title, QStringLiteral("Kies een laag"));
    EXPECT_EQ(prompts.last().buttons, forms::vbYesNo | forms::vbExclamation);
    o.w.cmdCancel_Click();
    vb::Array<int32_t> chosen(1, 1);
    // A marker value: after Cancel the call returns 0 and must leave the caller's array as it was,
    // so 42 has to survive.
    chosen(1) = 42;
    bool cancelled = false;
    EXPECT_EQ(o.result(chosen, cancelled), 0);
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(chosen(1), 42);

    // Yes closes it with the choice; OK with nothing chosen gives 0.
    ListOpened y(listItems({"a", "b"}), false, 2, true);
    prompts.answer(forms::vbYes);
    y.w.cmdOK_Click();
    EXPECT_TRUE(y.w.isHidden());
    EXPECT_EQ(y.result(chosen, cancelled), 1);
    EXPECT_EQ(chosen(1), 2);
    // Multiple choice with start 0 selects nothing, so OK closes the window without a question and
    // no answer is laid ready for it.
    ListOpened none(listItems({"a", "b"}), true, 0, true);
    none.w.cmdOK_Click();
    EXPECT_TRUE(none.w.isHidden()) << "nothing chosen: no question";
    EXPECT_EQ(none.result(chosen, cancelled), 0);
}

TEST(ListSelection, AnEmptyOrUndimensionedListLeavesOnlyCancel)
{
    for (bool dimensioned : {true, false}) {
        SCOPED_TRACE(dimensioned);
        vb::Array<QString> items;
        // Bounds 1 to 0 make a dimensioned array without elements; the other pass leaves the array
        // without any bounds. The window has to cope with both, even though start position 1 names
        // an item that isn't there.
        if (dimensioned) items.ReDim(1, 0);
        ListOpened o(items, false, 1);
        EXPECT_FALSE(o.w.cmdOK->isEnabled());
        EXPECT_FALSE(o.w.lstSingleSelect->isEnabled());
        EXPECT_TRUE(o.w.cmdCancel->isEnabled());
    }
    // Here the list does have an item, so it is the start position -1 alone that disables OK;
    // compare 9 in the first test, which falls back to row 0.
    ListOpened negative(listItems({"a"}), false, -1);
    EXPECT_FALSE(negative.w.cmdOK->isEnabled()) << "a start position the list refuses";
}

TEST(ListSelection, ADoubleClickIsOkAndTheCloseBoxGivesNothing)
{
    ListOpened o(listItems({"a", "b"}), false, 0);
    // Emitting the signal by hand doesn't move the current row as a real double click would, so
    // the row is set first.
    o.w.lstSingleSelect->setCurrentRow(1);
    emit o.w.lstSingleSelect->itemDoubleClicked(o.w.lstSingleSelect->item(1));
    EXPECT_TRUE(o.w.isHidden());
    vb::Array<int32_t> chosen;
    bool cancelled = true;
    EXPECT_EQ(o.result(chosen, cancelled), 1);

    // An item is current from the start, so the 0 below shows that the close box discards a choice
    // that was there.
    ListOpened c(listItems({"a", "b"}), false, 2);
    c.w.close();
    EXPECT_EQ(c.result(chosen, cancelled), 0);
}

TEST(MissingFileBox, DefaultsAndTheDialogOfItsStyle)
{
    // No setter is called before Load, so the caption, message and help number read below are the
    // box's own defaults.
    frmMsgBox box;
    box.Load();
    EXPECT_EQ(box.Caption(), ovnMDlg::Title()) << "without a caption: the library's title";
    EXPECT_EQ(box.lblMsg->text(), QStringLiteral("File not found..."));
    EXPECT_EQ(box.HelpContext(), 0);
    box.Unload();

    resetFileDialogMemory();
    for (int32_t style : {0, 1}) {
        SCOPED_TRACE(style);
        forms::DialogRecorder dialogs;
        forms::PromptRecorder prompts;
        frmMsgBox b;
        b.setStyle(style);
        b.setFileName(QStringLiteral("/a/Weg.SHP"));
        b.Load();
        // The offered file is the wrong kind for each style: an .xyz for style 0 and an .shp for
        // style 1. Both lead to the refusal message, which needs its own answer ready before
        // Browse is clicked.
        b.show();
        // A file of the other kind is refused: the box stays with no new name.
        dialogs.answerFile(style == 0 ? QStringLiteral("/a/peil.xyz") : QStringLiteral("/a/weg.shp"));
        prompts.answer(forms::vbOK);
        b.cmdBrowse_Click();
        EXPECT_EQ(prompts.last().title, QStringLiteral("File format not supported"));
        EXPECT_TRUE(b.IsLoaded());
        EXPECT_EQ(b.NewFileName(), QString());
        // Style 1 browses with the title for DataFiles and style 0 with the one for LayerFiles;
        // the last recorded dialog is the one this pass opened.
        EXPECT_EQ(dialogs.records().back().file.title, fileDialogTitle(style == 1 ? DataFiles : LayerFiles));
        b.Unload();
    }
}

TEST(Progress, ANewWindowShowsItsDesignTexts)
{
    // The window exists from construction on but stays hidden until Show, so its texts can be read
    // and set beforehand.
    CCommonProgressDialog progress;
    EXPECT_EQ(progress.Caption(), QStringLiteral("Progress"));
    EXPECT_EQ(progress.Message(), QStringLiteral("Message ..."));
    EXPECT_FALSE(progress.CancelAction());
    EXPECT_FALSE(progress.Window().isVisible());
    progress.setCaption(QStringLiteral("Rekenen"));
    progress.setMessage(QStringLiteral("Bezig met rij 3"));
    EXPECT_EQ(progress.Caption(), QStringLiteral("Rekenen"));
    EXPECT_EQ(progress.Message(), QStringLiteral("Bezig met rij 3"));
}

TEST(Progress, InitSetsARangeAboveTheOldOneAndRefusesABadOneWhole)
{
    // The range 200 to 300 lies wholly above the initial 0 to 100, so a minimum set before the
    // maximum would briefly exceed the old maximum. The failing rows are a value above the range
    // (11 in 0 to 10), an empty range (5 to 5) and a reversed one (10 to 0).
    const struct {
        int32_t min, max, value;
        bool fails;
    } cases[] = {{0, 10, 5, false}, {200, 300, 250, false}, {0, 10, 11, true}, {5, 5, 5, true}, {10, 0, 5, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << " " << c.max << " " << c.value);
        // A new dialog for each case, so that every Init starts from range 0 to 100 and value 0,
        // the state a refused Init must leave.
        CCommonProgressDialog progress;
        if (c.fails) {
            try {
                progress.Init(c.min, c.max, c.value);
                // Reached only when Init returns without throwing; otherwise the test would pass
                // without having checked the error.
                ADD_FAILURE() << "Init should fail";
            } catch (const vb::Error& e) {
                EXPECT_EQ(e.number(), 380);
            }
            EXPECT_EQ(progress.Window().prgBar->Min(), 0) << "a refused Init changes nothing";
            EXPECT_EQ(progress.Window().prgBar->Max(), 100);
            EXPECT_EQ(progress.Value(), 0);
            continue;
        }
        progress.Init(c.min, c.max, c.value);
        EXPECT_EQ(progress.Value(), c.value);
        EXPECT_EQ(progress.Window().prgBar->Min(), c.min);
        EXPECT_EQ(progress.Window().prgBar->Max(), c.max);
    }
    CCommonProgressDialog progress;
    progress.Init(0, 10, 5);
    // A value below the minimum is refused with an error and the bar keeps the 5 it had.
    EXPECT_THROW(progress.setValue(-1), vb::Error);
    EXPECT_EQ(progress.Value(), 5);
    // The bar holds fractions while Value gives whole numbers. 2.5 becomes 2 and 3.5 becomes 4:
    // rounding halves up would give 3 for the first, cutting off would give 3 for the second.
    progress.Window().setBarValue(2.5f);
    EXPECT_EQ(progress.Value(), 2) << "halves to the even neighbour";
    progress.Window().setBarValue(3.5f);
    EXPECT_EQ(progress.Value(), 4);
}

TEST(Progress, CancelIsTakenOnceAndStays)
{
    CCommonProgressDialog progress;
    progress.Show();
    EXPECT_TRUE(progress.Window().isVisible());
    EXPECT_FALSE(progress.Window().isModal());
    // Cancel sets a flag that the host reads through CancelAction; the button then disables
    // itself, so a second click has no effect.
    progress.Window().cmdCancel->click();
    EXPECT_TRUE(progress.CancelAction());
    EXPECT_FALSE(progress.Window().cmdCancel->isEnabled());
    EXPECT_TRUE(progress.Window().isVisible()) << "the host ends its task itself";
    // Hiding and showing again must not clear the request, or a host that hides the window for a
    // moment would miss it.
    progress.Hide();
    progress.Show();
    EXPECT_TRUE(progress.CancelAction());
    EXPECT_FALSE(progress.Window().cmdCancel->isEnabled());
    progress.Window().close();
    EXPECT_TRUE(progress.Window().IsLoaded()) << "the close box asks to cancel; the window stays with its object";
    progress.Hide();
}
