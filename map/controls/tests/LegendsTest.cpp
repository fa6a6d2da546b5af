// The legends page on a map's legend boxes: the list and its texts, the box
// shown first, ticking a box visible, the caption, the font and its size,
// the border and the colours; showing a box writes nothing back.
#include "ControlsTestSupport.h"

#include "map/controls/Legends.h"
#include "map/controls/PictureBox.h"

#include "forms/Beep.h"
#include "forms/CommonDialogs.h"
#include "map/document/Legend.h"
#include "map/document/Map.h"

#include <QComboBox>
#include <QLineEdit>

using namespace ovnmctrl;
using namespace controls_test;

namespace {

QStringList listTexts(const Legends& page)
{
    QStringList out;
    for (int i = 0; i < page.lstItems->count(); ++i) out << page.lstItems->item(i)->text();
    return out;
}

std::shared_ptr<CMap> mapWithBoxes()
{
    auto map = std::make_shared<CMap>();
    map->Legends()->Item(1)->setVisible(true);
    map->Legends()->Item(2)->setVisible(false);
    map->Legends()->Item(3)->setVisible(true);
    for (int i = 1; i <= 3; ++i) {
        map->Legends()->Item(i)->Font()->setName(QStringLiteral("Liberation Sans"));
        map->Legends()->Item(i)->Font()->setSize(10);
    }
    return map;
}

} // namespace

TEST(LegendsPage, TheBoxesOfAMapAreListedWithTheirVisibility)
{
    auto map = mapWithBoxes();
    auto extra = std::make_shared<CLegend>();
    extra->setSection(QStringLiteral("[Kaartblad]"));
    map->Legends()->Add(extra);
    // Without a language object the names stay English.
    auto page = pageOn<Legends>(map->Legends());
    EXPECT_EQ(listTexts(*page), (QStringList{"Legend", "Title", "Subtitle", "[Kaartblad]"}));
    EXPECT_EQ(page->lstItems->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(page->lstItems->item(1)->checkState(), Qt::Unchecked);
    // In Dutch the three known sections are translated, the other is not.
    const auto dutch = programLanguage(1);
    page->setLanguage(dutch);
    page->RefreshContents();
    EXPECT_EQ(listTexts(*page), (QStringList{"Legenda", "Titel", "Ondertitel", "[Kaartblad]"}));
    EXPECT_EQ(page->lbl(5)->text(), "&Legenda's");
    EXPECT_FALSE(page->IsDirty());
}

TEST(LegendsPage, StartIndexIsClampedAndKept)
{
    auto map = mapWithBoxes();
    map->Legends()->Item(3)->setCaption(QStringLiteral("Bron: Rijkswaterstaat"));
    auto page = startedPage<Legends>();
    page->setClient(map->Legends());
    page->setStartIndex(5);
    page->RefreshContents();
    EXPECT_EQ(page->StartIndex(), 2);
    EXPECT_EQ(page->txtCaption->text(), "Bron: Rijkswaterstaat");
    page->setStartIndex(-1);
    page->RefreshContents();
    EXPECT_EQ(page->StartIndex(), 0);
    EXPECT_EQ(page->txtCaption->text(), "Legend");
}

TEST(LegendsPage, TickingABoxShowsItWithoutMakingThePageDirty)
{
    auto map = mapWithBoxes();
    auto page = pageOn<Legends>(map->Legends());
    page->lstItems->item(1)->setCheckState(Qt::Checked);
    EXPECT_TRUE(map->Legends()->Item(2)->Visible());
    EXPECT_EQ(page->lstItems->currentRow(), 1);
    EXPECT_EQ(page->txtCaption->text(), "Title");
    EXPECT_FALSE(page->IsDirty());
}

TEST(LegendsPage, ShowingABoxWritesNothingBack)
{
    auto map = mapWithBoxes();
    map->Legends()->Item(1)->setBorderStyle(0);
    map->Legends()->Item(2)->setBorderStyle(1);
    map->Legends()->Item(2)->setBackStyle(1);
    map->Legends()->Item(2)->Font()->setBold(true);
    auto page = pageOn<Legends>(map->Legends());
    page->lstItems->setCurrentRow(1);
    EXPECT_TRUE(page->chkBorder->isChecked());
    EXPECT_TRUE(page->chkTransparent->isChecked());
    EXPECT_TRUE(page->chkFont(0)->isChecked());
    EXPECT_EQ(map->Legends()->Item(2)->BorderStyle(), 1) << "kept as stored";
    EXPECT_EQ(map->Legends()->Item(2)->BackStyle(), 1);
    EXPECT_FALSE(page->IsDirty());
    EXPECT_TRUE(page->chkTransparent->isHidden());
    // The user's ticks write -1 and 0.
    page->chkBorder->setChecked(false);
    EXPECT_EQ(map->Legends()->Item(2)->BorderStyle(), 0);
    page->chkBorder->setChecked(true);
    EXPECT_EQ(map->Legends()->Item(2)->BorderStyle(), -1);
    page->chkFont(1)->setChecked(true);
    EXPECT_TRUE(map->Legends()->Item(2)->Font()->Italic());
    EXPECT_TRUE(page->IsDirty());
}

TEST(LegendsPage, CaptionAndFontSizeBounds)
{
    auto map = mapWithBoxes();
    auto box = map->Legends()->Item(1);
    box->Font()->setSize(0);
    auto page = pageOn<Legends>(map->Legends());
    EXPECT_EQ(page->cboFontSize->currentText(), "8");
    page->cboFontSize->setEditText("5");
    EXPECT_EQ(page->cboFontSize->currentText(), "8");
    page->cboFontSize->setEditText("70");
    EXPECT_EQ(page->cboFontSize->currentText(), "64");
    page->focusExit();
    EXPECT_EQ(box->Font()->Size(), 64);
    EXPECT_TRUE(page->IsDirty());

    // A caption changed only by blanks writes nothing.
    page->setIsDirty(false);
    giveFocus(page->txtCaption);
    page->txtCaption->setText("  Legend ");
    page->txtCaption_LostFocus();
    EXPECT_FALSE(page->IsDirty());
    page->txtCaption->setText("  Legenda ");
    page->txtCaption_LostFocus();
    EXPECT_EQ(box->Caption(), "Legenda");
    EXPECT_TRUE(page->IsDirty());

    forms::BeepRecorder beeps;
    page->cboFontName->setEditText("Wingdings");
    page->cboFontName_LostFocus();
    EXPECT_EQ(beeps.count(), 1);
    EXPECT_EQ(page->cboFontName->currentText(), "Liberation Sans");
}

TEST(LegendsPage, ASizeIsTypedKeyByKeyAndTakenWhenTheFocusLeaves)
{
    struct Case {
        const char* keys;
        QString whileTyping; // the box before the focus leaves it
        QString taken;       // the box after it
        double size;
        int beeps;
        bool dutch = false; // typed on a Dutch desktop
    };
    // Each box starts at size 10. "1" and "5" are the start of sizes and
    // stay while typing; a number above 64 is cut at once. "5" starts no
    // entry of the list (the box would complete "3" to "36").
    const Case cases[] = {
        {"14", "14", "14", 14, 0},
        {"100", "64", "64", 64, 0},
        {"5", "5", "8", 8, 0},
        {"0", "0", "10", 10, 1},     // refused: the box's size again
        {"abc", "abc", "10", 10, 1}, // no number
        // 12 with the point, 12000 as a Dutch desktop groups: refused as a
        // size below 1 is, not taken as 12 nor cut to 64.
        {"12.000", "12.000", "10", 10, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        const vb::LocaleScope scope{c.dutch ? QLocale(QStringLiteral("nl_NL")) : vb::locale()};
        auto map = mapWithBoxes();
        const auto font = map->Legends()->Item(1)->Font();
        auto page = pageOn<Legends>(map->Legends());
        forms::BeepRecorder beeps;
        giveFocus(page->cboFontSize);
        page->cboFontSize->lineEdit()->selectAll();
        QTest::keyClicks(page->cboFontSize, QString::fromLatin1(c.keys));
        EXPECT_EQ(page->cboFontSize->currentText(), c.whileTyping);
        EXPECT_EQ(page->cboFontSize->lineEdit()->cursorPosition(), c.whileTyping.size()) << "the caret stays at the end";
        EXPECT_EQ(font->Size(), 10) << "nothing is taken while typing";
        giveFocus(page->txtCaption);
        EXPECT_EQ(page->cboFontSize->currentText(), c.taken);
        EXPECT_EQ(font->Size(), c.size);
        EXPECT_EQ(beeps.count(), c.beeps);
        // Not checked for a refused size: leaving the box with the text of
        // an entry (the size put back) counts as a click on that entry.
        if (c.size != 10) {
            EXPECT_TRUE(page->IsDirty());
        }
    }
}

TEST(LegendsPage, AShownSizeIsKeptFrom8To64AlsoWhileTheSizeBoxHasTheFocus)
{
    auto map = mapWithBoxes();
    map->Legends()->Item(2)->Font()->setSize(5);
    map->Legends()->Item(3)->Font()->setSize(72);
    auto page = pageOn<Legends>(map->Legends());
    giveFocus(page->cboFontSize);
    page->lstItems->setCurrentRow(1);
    EXPECT_EQ(page->cboFontSize->currentText(), "8");
    page->lstItems->setCurrentRow(2);
    EXPECT_EQ(page->cboFontSize->currentText(), "64");
    EXPECT_EQ(map->Legends()->Item(2)->Font()->Size(), 5) << "showing writes nothing";
    EXPECT_FALSE(page->IsDirty());
}

TEST(LegendsPage, ColourBoxesKeepCustomColoursAlsoAfterACancel)
{
    resetSharedCustomColors();
    auto map = mapWithBoxes();
    auto page = pageOn<Legends>(map->Legends());
    forms::DialogRecorder dialogs;
    forms::CustomColors defined{};
    defined.fill(0xFFFFFF);
    defined[5] = 0x00FFFF;
    dialogs.cancelColor(defined).answerColor(0x112233);
    page->pctColor_Choose(2);
    EXPECT_EQ(SharedCustomColors()[5], 0x00FFFF);
    EXPECT_FALSE(page->IsDirty());
    page->pctColor_Choose(2);
    EXPECT_EQ(map->Legends()->Item(1)->BackColor(), 0x112233);
    EXPECT_EQ(page->pctColor(2)->BackColor(), 0x112233);
    EXPECT_TRUE(page->IsDirty());
}

TEST(LegendsPage, AClientThatIsNoCollection)
{
    auto map = mapWithBoxes();
    auto page = pageOn<Legends>(map);
    EXPECT_TRUE(shown(page->lblNone));
    EXPECT_FALSE(shown(page->lstItems));
    EXPECT_FALSE(shown(page->Frame(1)));
    EXPECT_FALSE(shown(page->Frame(2)));
    EXPECT_TRUE(shown(page->txtCaption)) << "the caption box stays";
    // OK, Apply and Cancel do nothing; nothing is kept in the host's bag.
    page->DoOK();
    page->DoApply();
    page->DoCancel();
    EXPECT_FALSE(page->IsDirty());
    forms::PropertyBag bag;
    page->setEnabled(false);
    page->saveTo(bag);
    EXPECT_EQ(bag.count(), 0);
}
