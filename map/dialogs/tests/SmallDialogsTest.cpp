// The georeference window, the character chooser and the colour scheme
// window: the kept aspect ratio, the character grid with its keys and
// clicks, and the buttons that act.
#include "DialogsTestSupport.h"

#include "map/dialogs/frmGeoreference.h"
#include "map/dialogs/frmManageColors.h"
#include "map/dialogs/frmTrueType.h"

#include "forms/Beep.h"
#include "forms/FontLists.h"
#include "forms/Prompts.h"
#include "gdi/Gdi.h"
#include "map/classify/SystemColors.h"
#include "vb/Locale.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <string>

using namespace ovnmdlg;
using namespace dialogs_test;

namespace {

// A georeference window that is loaded and shown, and unloaded again at the end of the scope. The
// sides are set before Load(), which takes the kept ratio and the field texts from them. An extent
// without width or height makes Load() throw, so the test of that case builds its window itself.
struct Georeference {
    Georeference(double left, double right, double bottom, double top)
    {
        w.mLeft = left;
        w.mRight = right;
        w.mBottom = bottom;
        w.mTop = top;
        w.Load();
        w.show();
    }
    ~Georeference() { w.Unload(); }
    // Types a side and leaves its field.
    void type(int index, const QString& text)
    {
        giveFocus(w.txtInput(index));
        w.txtInput(index)->setText(text);
        // A side is taken when its field loses the focus; setText alone does not do that. Cancel
        // merely receives the focus here and is not pressed.
        giveFocus(w.cmdCancel);
    }
    frmGeoreference w;
};

// A loaded but not yet shown character chooser; tests that move the focus show it themselves. The
// three values are set before Load(), as they are the start values that Cancel must give back.
struct Chooser {
    explicit Chooser(const QString& font = QStringLiteral("Beta"), int32_t character = 65, int32_t rotation = 0)
    {
        w.setSelFont(font);
        w.setSelCharacter(character);
        w.setSelRotation(rotation);
        w.Load();
    }
    ~Chooser() { w.Unload(); }
    // Must stay declared before w: members are built in order and destroyed in reverse, so the
    // font lists are in force for the window's whole life. The empty name and the mixed case are
    // there to test the filtering and the sorting.
    forms::FontListOverride fonts{{"Zeta", "alpha", "", "Beta"}, {"Zeta", "alpha", "Beta"}};
    frmTrueType w;
};

// Gives the colour in the form QImage::pixel returns, so that a pixel of the grid can be compared
// with it directly.
QRgb systemColor(int32_t index) { return gdi::toQColor(ovnclsfy::sysColor(index)).rgb(); }

} // namespace

TEST(Georeference, TheTopFollowsWithTheRatioKept)
{
    Georeference g(0, 200, 0, 100);
    // The ratio is width over height, 200 / 100. The top is then worked out from the other three
    // sides, bottom + (right - left) / ratio, which is why its field is read-only.
    EXPECT_EQ(g.w.mRatio, 2);
    EXPECT_EQ(g.w.txtInput(1)->text(), QStringLiteral("200"));
    EXPECT_TRUE(g.w.txtInput(3)->isReadOnly());
    EXPECT_FALSE(g.w.chkAspectRatio->isEnabled());
    EXPECT_EQ(g.w.chkAspectRatio->checkState(), Qt::PartiallyChecked);

    g.type(1, QStringLiteral("400"));
    EXPECT_EQ(g.w.mRight, 400);
    // The new width of 400 over the ratio of 2 gives a height of 200. With the bottom then at 50,
    // the top becomes 250.
    EXPECT_EQ(g.w.mTop, 200);
    EXPECT_EQ(g.w.txtInput(3)->text(), QStringLiteral("200.0000"));
    g.type(2, QStringLiteral("50"));
    EXPECT_EQ(g.w.mTop, 250);

    Georeference h(0, 200, 0, 100);
    h.type(2, QStringLiteral("50"));
    EXPECT_EQ(h.w.mTop, 150) << "the height keeps its size";
    {
        const vb::LocaleScope dutch(QStringLiteral("nl_NL"));
        // The comma is the decimal sign here: the width becomes 99.5 and the height 49.75, and on
        // a bottom of 50 the top is 99.75. It is shown with four decimals and again with a comma.
        h.type(0, QStringLiteral("100,5"));
        EXPECT_EQ(h.w.mLeft, 100.5);
        EXPECT_EQ(h.w.txtInput(3)->text(), QStringLiteral("99,7500"));
    }
}

TEST(Georeference, TextThatIsNoNumberIsRefused)
{
    forms::PromptRecorder prompts;
    Georeference g(0, 200, 0, 100);
    g.type(0, QStringLiteral(" 0 "));
    EXPECT_EQ(prompts.count(), 0u) << "the same text, blanks aside, changes nothing";
    // Queued before typing, since the message comes up while type() is still moving the focus.
    prompts.answer(forms::vbOK);
    g.type(0, QStringLiteral("links"));
    EXPECT_EQ(prompts.last().text, QStringLiteral("Input not valid."));
    EXPECT_EQ(prompts.last().title, QStringLiteral("Wrong value"));
    EXPECT_EQ(prompts.last().buttons, forms::vbExclamation | forms::vbOKOnly);
    // A refused text gives way to the last good value, and the focus returns to the field although
    // type() had moved it to Cancel.
    EXPECT_EQ(g.w.txtInput(0)->text(), QStringLiteral("0"));
    EXPECT_EQ(QApplication::focusWidget(), g.w.txtInput(0));
    EXPECT_EQ(g.w.mLeft, 0);
}

// A side whose group signs stand out of place is refused as a word is, not
// cut to its leading digits; a plain number with a point is taken on a Dutch
// desktop too.
TEST(Georeference, ASideWithGroupSignsOutOfPlaceIsRefused)
{
    // Zero can stand for "refused" because the left side starts at 0 and no accepted row has that
    // value. A group sign must have three digits after it: "12,345.5" passes in en_US while "1,5"
    // does not.
    struct Case {
        const char* locale;
        const char* typed;
        double left; // 0: refused
    } cases[] = {
        {"C", "12,5", 0},       {"en_US", "1,5", 0},           {"nl_NL", "1.2.3", 0},
        {"nl_NL", "12.5", 12.5}, {"nl_NL", "12,5", 12.5},       {"en_US", "12,345.5", 12345.5},
        // 12,5 with the point, 12500 as a Dutch desktop groups: neither.
        {"nl_NL", "12.500", 0},  {"nl_NL", "12.500,0", 12500},  {"en_US", "12.500", 12.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.typed);
        // Set before the window is made, so that its fields are filled and read under the same
        // locale.
        const vb::LocaleScope scope{QString::fromLatin1(c.locale)};
        forms::PromptRecorder prompts;
        Georeference g(0, 200000, 0, 100000);
        if (!c.left) prompts.answer(forms::vbOK);
        g.type(0, QString::fromLatin1(c.typed));
        EXPECT_EQ(g.w.mLeft, c.left);
        if (c.left) {
            EXPECT_EQ(prompts.count(), 0u);
        } else {
            // Stops this test if there was no message, as the checks below look at the last one.
            ASSERT_EQ(prompts.count(), 1u);
            EXPECT_EQ(prompts.last().text, QStringLiteral("Input not valid."));
            EXPECT_EQ(g.w.txtInput(0)->text(), QStringLiteral("0"));
        }
    }
}

TEST(Georeference, OkNeedsTheRightSideRightOfTheLeft)
{
    forms::PromptRecorder prompts;
    // The right side lies left of the left one, but the width is not zero, so a ratio exists and
    // the window loads. The order of the sides is checked at OK.
    Georeference g(10, 5, 0, 100);
    prompts.answer(forms::vbOK);
    g.w.cmdOK_Click();
    EXPECT_EQ(prompts.last().title, QStringLiteral("Wrong value"));
    // A refused OK leaves the window open and still counted as cancelled; the accepted OK below
    // turns this to false.
    EXPECT_TRUE(g.w.mCanceled);
    EXPECT_TRUE(g.w.isVisible());
    g.w.cmdCancel_Click();
    EXPECT_TRUE(g.w.mCanceled);
    EXPECT_TRUE(g.w.isHidden());

    Georeference ok(0, 200, 0, 100);
    ok.w.cmdOK_Click();
    EXPECT_FALSE(ok.w.mCanceled);
    EXPECT_TRUE(ok.w.isHidden());
}

TEST(Georeference, EnterTakesTheSideBeingTyped)
{
    Georeference g(0, 200, 0, 100);
    giveFocus(g.w.txtInput(1));
    g.w.txtInput(1)->setText(QStringLiteral("400"));
    // The field still has the focus, so the typed 400 has not been taken yet. Enter must take it,
    // and work out the top, before it closes the window as OK does.
    QTest::keyClick(g.w.txtInput(1), Qt::Key_Return);
    EXPECT_TRUE(g.w.isHidden());
    EXPECT_FALSE(g.w.mCanceled);
    EXPECT_EQ(g.w.mRight, 400);
    EXPECT_EQ(g.w.mTop, 200);
}

TEST(Georeference, TheCloseBoxCancels)
{
    Georeference g(0, 200, 0, 100);
    g.w.close();
    EXPECT_TRUE(g.w.mCanceled);
    EXPECT_TRUE(g.w.isHidden());
    EXPECT_TRUE(g.w.IsLoaded()) << "the caller unloads it";
}

TEST(Georeference, AnExtentWithoutWidthOrHeightHasNoRatioToKeep)
{
    forms::PromptRecorder prompts;
    // The first extent has no width, the second no height; neither has a ratio by which the top
    // could follow.
    for (const auto& [left, right, bottom, top] : {std::tuple{5.0, 5.0, 0.0, 100.0}, std::tuple{0.0, 200.0, 7.0, 7.0}}) {
        frmGeoreference w;
        w.mLeft = left;
        w.mRight = right;
        w.mBottom = bottom;
        w.mTop = top;
        prompts.answer(forms::vbOK);
        // The message comes first and then the error leaves Load(). The window does not count as
        // loaded, so there is nothing to unload, and mCanceled tells the caller that no extent was
        // chosen.
        EXPECT_THROW(w.Load(), vb::Error);
        EXPECT_FALSE(w.IsLoaded());
        EXPECT_TRUE(w.mCanceled);
        EXPECT_EQ(prompts.last().title, QStringLiteral("Wrong value"));
    }
}

TEST(CharacterChooser, CellsLieOnTheGrid)
{
    struct Case {
        int32_t code, x, y;
    };
    // Twenty columns with a pitch of 19 pixels, starting at (9, 9). Code 255 is row 12, column 15:
    // x = 9 + 15 * 19 = 294 and y = 9 + 12 * 19 = 237.
    const Case cells[] = {{0, 9, 9}, {1, 28, 9}, {19, 370, 9}, {20, 9, 28}, {255, 294, 237}};
    for (const Case& c : cells) {
        const gdi::POINT p = CellPosition(c.code);
        EXPECT_EQ(p.x, c.x) << c.code;
        EXPECT_EQ(p.y, c.y) << c.code;
        EXPECT_EQ(CellFromPoint(c.x, c.y), c.code);
        EXPECT_EQ(CellFromPoint(c.x + 18, c.y + 18), c.code) << "the whole pitch belongs to the cell";
    }
    // The column is not limited to 19: x = 392 gives column 20 of row 0, and row * 20 + column is
    // then 20, the first cell of the next row.
    EXPECT_EQ(CellFromPoint(9 + 20 * 19 + 3, 9), 20) << "right of the last column: the next row";
}

TEST(CharacterChooser, StartValuesAreClamped)
{
    struct Case {
        int32_t given, character;
    };
    for (const Case& c : {Case{300, 255}, Case{-5, 0}, Case{128, 128}}) {
        frmTrueType w;
        w.setSelCharacter(c.given);
        EXPECT_EQ(w.SelCharacter(), c.character);
    }
    // Unlike a character, a rotation out of range is not moved to the nearest end but becomes 0;
    // both -360 and 360 are still in range. The field named character holds the expected rotation
    // here.
    for (const Case& c : {Case{400, 0}, Case{-360, -360}, Case{360, 360}, Case{-361, 0}}) {
        frmTrueType w;
        w.setSelRotation(c.given);
        EXPECT_EQ(w.SelRotation(), c.character);
    }
}

TEST(CharacterChooser, TheFontListIsSortedAndAnUnknownFontTakesTheFirst)
{
    {
        Chooser c(QStringLiteral("bETA"));
        QStringList listed;
        for (int i = 0; i < c.w.cboFont->count(); ++i) listed << c.w.cboFont->itemText(i);
        EXPECT_EQ(listed, QStringList({"alpha", "Beta", "Zeta"}));
        EXPECT_EQ(c.w.SelFont(), QStringLiteral("Beta")) << "the list's spelling";
        EXPECT_TRUE(c.w.lblHlp(1)->isHidden());
        EXPECT_EQ(c.w.txtRot->text(), QStringLiteral("0"));
    }
    // The first font is the first after sorting, "alpha", not the "Zeta" that opens the list
    // handed in.
    Chooser c(QStringLiteral("Wingdings"));
    EXPECT_EQ(c.w.cboFont->currentText(), QStringLiteral("alpha"));
    c.w.cmdOK_Click();
    EXPECT_EQ(c.w.SelFont(), QStringLiteral("alpha"));
}

TEST(CharacterChooser, KeysMoveWithWrapAndBeepAtTheEnds)
{
    forms::BeepRecorder beeps;
    struct Case {
        int32_t from;
        int key;
        int32_t to;
        int beeps;
    };
    // Keys 37 and 39 step one character back and on, wrapping between 0 and 255. Keys 38 and 40
    // step a row of 20 up and down without wrapping: 5 - 20 and 250 + 20 lie outside the range, so
    // the character stays and a beep sounds. Key 65 does not move and makes no sound.
    const Case cases[] = {
        {0, 37, 255, 0}, {255, 39, 0, 0}, {40, 38, 20, 0}, {40, 40, 60, 0},
        {5, 38, 5, 1},   {250, 40, 250, 1}, {7, 65, 7, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.from);
        beeps.clear();
        Chooser c(QStringLiteral("Beta"), k.from);
        c.w.picFont_KeyDown(k.key);
        EXPECT_EQ(c.w.SelCharacter(), k.to);
        EXPECT_EQ(beeps.count(), k.beeps);
    }
}

TEST(CharacterChooser, AClickSelectsTheCellAndShowsItHighlighted)
{
    Chooser c(QStringLiteral("Beta"), 65);
    c.w.picFont_MouseDown(8, 40);
    c.w.picFont_MouseDown(40, 8);
    EXPECT_EQ(c.w.SelCharacter(), 65) << "clicks above or left of the first cell do nothing";
    const gdi::POINT cell = CellPosition(42);
    c.w.picFont_MouseDown(cell.x + 5, cell.y + 5);
    EXPECT_EQ(c.w.SelCharacter(), 42);
    EXPECT_EQ(c.w.lblHlp(1)->text(), QStringLiteral("Selected character: 42"));
    const QImage& grid = c.w.picFont->image();
    const gdi::RECT r = c.w.cellRect();
    EXPECT_EQ(grid.pixel(r.left, r.top), systemColor(13)) << "the chosen cell on the highlight colour";
    const gdi::POINT old = CellPosition(65);
    EXPECT_EQ(grid.pixel(old.x - 1, old.y), systemColor(5)) << "the cell left is plain again";
    // Column 20 of row 1 counts as 1 * 20 + 20 = 40, so a click right of the last column selects
    // the first cell of the row below.
    c.w.picFont_MouseDown(9 + 20 * 19 + 3, 9 + 19);
    EXPECT_EQ(c.w.SelCharacter(), 40);
}

TEST(CharacterChooser, ARotationOutOfRangeIsRefused)
{
    forms::PromptRecorder prompts;
    Chooser c;
    c.w.show();
    giveFocus(c.w.txtRot);
    c.w.txtRot->setText(QStringLiteral("400"));
    prompts.answer(forms::vbOK);
    giveFocus(c.w.cboFont);
    EXPECT_EQ(prompts.last().text, QStringLiteral("Value for rotation must be between -360 and 360 degrees."));
    EXPECT_EQ(prompts.last().title, QStringLiteral("Wrong value"));
    EXPECT_EQ(c.w.txtRot->text(), QStringLiteral("0"));
    EXPECT_EQ(c.w.SelRotation(), 0);

    giveFocus(c.w.txtRot);
    c.w.txtRot->setText(QStringLiteral("45.5"));
    giveFocus(c.w.cboFont);
    // Rotations are whole degrees, so 45.5 becomes 46; rounding half up and rounding half to even
    // agree on this value.
    EXPECT_EQ(c.w.SelRotation(), 46);
    giveFocus(c.w.txtRot);
    c.w.txtRot->setText(QStringLiteral("abc"));
    giveFocus(c.w.cboFont);
    // A text without a number counts as 0 and brings no message, and the text itself stays in the
    // box.
    EXPECT_EQ(c.w.SelRotation(), 0);
    EXPECT_EQ(prompts.count(), 1u);

    // 1,25 with the point, 1250 as a Dutch desktop groups: refused as a
    // rotation out of range is, not taken as 1.
    const vb::LocaleScope dutch{QStringLiteral("nl_NL")};
    giveFocus(c.w.txtRot);
    c.w.txtRot->setText(QStringLiteral("1.250"));
    prompts.answer(forms::vbOK);
    giveFocus(c.w.cboFont);
    EXPECT_EQ(prompts.count(), 2u);
    // What comes back is the last accepted text, "abc", not the 0 it stands for.
    EXPECT_EQ(c.w.txtRot->text(), QStringLiteral("abc"));
    EXPECT_EQ(c.w.SelRotation(), 0);
}

TEST(CharacterChooser, CancelAndTheCloseBoxGiveBackTheStartValues)
{
    for (bool closeBox : {false, true}) {
        Chooser c(QStringLiteral("Beta"), 65, 90);
        c.w.show();
        // Index 2 of the sorted list is "Zeta". Together with the key and the typed rotation, all
        // three values now differ from the start.
        c.w.cboFont->setCurrentIndex(2);
        c.w.picFont_KeyDown(39);
        giveFocus(c.w.txtRot);
        c.w.txtRot->setText(QStringLiteral("30"));
        giveFocus(c.w.cboFont);
        // The choices take effect at once, before OK, so Cancel has to put all three back. Without
        // these checks the test could pass with nothing changed.
        ASSERT_EQ(c.w.SelFont(), QStringLiteral("Zeta"));
        ASSERT_EQ(c.w.SelCharacter(), 66);
        ASSERT_EQ(c.w.SelRotation(), 30);
        if (closeBox) c.w.close();
        else c.w.cmdCancel_Click();
        EXPECT_TRUE(c.w.isHidden());
        EXPECT_EQ(c.w.SelFont(), QStringLiteral("Beta"));
        EXPECT_EQ(c.w.SelCharacter(), 65);
        EXPECT_EQ(c.w.SelRotation(), 90);
    }
}

TEST(CharacterChooser, ADoubleClickActsAsOkAndNothingLeaks)
{
    // Counted before the chooser exists and again after its scope has ended, so that whatever it
    // holds while open does not matter.
    const int handles = gdi::liveHandleCount();
    {
        Chooser c;
        c.w.show();
        const gdi::POINT cell = CellPosition(100);
        // One double click must both select the cell under it and close the window as OK does.
        QTest::mouseDClick(c.w.picFont, Qt::LeftButton, {}, QPoint(cell.x + 4, cell.y + 4));
        EXPECT_TRUE(c.w.isHidden());
        EXPECT_EQ(c.w.SelCharacter(), 100);
    }
    EXPECT_EQ(gdi::liveHandleCount(), handles);
}

TEST(CharacterChooser, AFaceNameTooLongForAFontIsTold)
{
    forms::PromptRecorder prompts;
    // The name has 37 characters, while the face name of a GDI LOGFONT holds 31 and its end mark.
    // The message appears during Load(), which still completes.
    forms::FontListOverride fonts({"A family name far too long for a font"}, {});
    frmTrueType w;
    prompts.answer(forms::vbOK);
    w.Load();
    EXPECT_EQ(prompts.last().title, QStringLiteral("Set Font"));
    EXPECT_EQ(prompts.last().buttons, forms::vbExclamation | forms::vbOKOnly);
    w.Unload();
}

TEST(ColorSchemes, OnlyOkAndCancelAct)
{
    frmManageColors w;
    w.Load();
    w.show();
    EXPECT_EQ(w.BasicColor(1)->palette().color(QPalette::Window), QColor(0, 0, 255));
    EXPECT_EQ(w.BasicColor(5)->palette().color(QPalette::Window), QColor(255, 0, 0));
    // Clicking these buttons or a colour must leave the window open, not cancelled, and the scheme
    // list empty.
    for (QPushButton* b : {w.cmdNew, w.cmdRemove, w.cmdSave, w.cmdProperties}) b->click();
    w.CheckColor(3)->click();
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.Canceled());
    EXPECT_EQ(w.lstScheme->count(), 0);
    w.cmdCancel_Click();
    EXPECT_TRUE(w.Canceled());
    EXPECT_TRUE(w.isHidden());
    // Shown again without a new Load(), so Canceled() starts out true from before: OK must clear
    // it and the close box set it again.
    w.show();
    w.cmdOK_Click();
    EXPECT_FALSE(w.Canceled());
    w.show();
    w.close();
    EXPECT_TRUE(w.Canceled());
    EXPECT_TRUE(w.IsLoaded());
    w.Unload();
}
