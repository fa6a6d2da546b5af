// The label page: its three states, the style list, the border options with
// the angles they restore or clear, the angle boxes, the size box, a font
// that is not installed, and the colour boxes.
#include "ControlsTestSupport.h"

#include "map/controls/LabelProperties.h"
#include "map/controls/PictureBox.h"

#include "forms/Beep.h"
#include "forms/CommonDialogs.h"
#include "forms/FontLists.h"
#include "map/document/Map.h"
#include "map/objects/FontLabelSymbol.h"
#include "map/vector/VectorLayer.h"

using namespace ovnmctrl;
using namespace controls_test;

namespace {

// A vector layer of the map library with a labelled style.
std::shared_ptr<CVectorLayer> labelledLayer(mplLabelStyle style = mplLBNameAbove)
{
    auto layer = std::make_shared<CVectorLayer>();
    layer->Label()->setStyle(style);
    layer->Label()->Font()->setName(QStringLiteral("Liberation Sans"));
    layer->Label()->Font()->setSize(10);
    return layer;
}

} // namespace

TEST(LabelPage, ItsThreeStates)
{
    // A label with a style: everything.
    auto layer = labelledLayer();
    auto page = pageOn<LabelProperties>(layer);
    EXPECT_TRUE(shown(page->cboLabel));
    EXPECT_TRUE(shown(page->fraFont(4)));
    EXPECT_TRUE(shown(page->fraFont(2)));
    EXPECT_FALSE(shown(page->lblNone));
    EXPECT_EQ(page->cboLabel->currentText(), "Name (above)");

    // Style none: only the style list; choosing a style shows the rest,
    // the rotation frame too, even with a border.
    auto plain = labelledLayer(mplLBNone);
    plain->Label()->Border()->setStyle(mplBSRectangle);
    page = pageOn<LabelProperties>(plain);
    EXPECT_EQ(page->cboLabel->currentText(), "<None>");
    EXPECT_TRUE(shown(page->cboLabel));
    EXPECT_FALSE(shown(page->fraFont(4)));
    EXPECT_FALSE(shown(page->chkLabel(0)));
    page->cboLabel->setCurrentIndex(1);
    EXPECT_EQ(plain->Label()->Style(), mplLBIDabove);
    EXPECT_TRUE(page->IsDirty());
    EXPECT_TRUE(shown(page->fraFont(4)));
    EXPECT_TRUE(shown(page->fraFont(2)));

    // No label (a map): only the text that says so.
    auto map = std::make_shared<CMap>();
    page = pageOn<LabelProperties>(map);
    EXPECT_TRUE(shown(page->lblNone));
    EXPECT_FALSE(shown(page->cboLabel));
    EXPECT_FALSE(shown(page->fraFont(1)));
    // No client at all: the page as it was.
    page->setClient(nullptr);
    page->RefreshContents();
    EXPECT_TRUE(shown(page->lblNone));
}

TEST(LabelPage, BorderOptionsWriteTheirIndexAndSetOrRestoreTheAngles)
{
    auto layer = labelledLayer();
    auto font = layer->Label()->Font();
    font->setAngleBaseLine(450);
    font->setAngleCharacters(450);
    auto page = pageOn<LabelProperties>(layer);
    EXPECT_EQ(page->txtValue(0)->text(), "45");
    EXPECT_EQ(page->txtValue(1)->text(), "45");
    EXPECT_TRUE(page->optBorder(0)->isChecked());
    EXPECT_FALSE(page->IsDirty()) << "showing the label wrote nothing";

    page->optBorder(4)->setChecked(true);
    EXPECT_EQ(layer->Label()->Border()->Style(), 4) << "the halo, one past the border styles";
    EXPECT_EQ(font->AngleBaseLine(), 0);
    EXPECT_EQ(font->AngleCharacters(), 0);
    EXPECT_FALSE(shown(page->fraFont(2)));
    EXPECT_TRUE(page->IsDirty());
    // "No border" again: the angles the boxes still show come back.
    page->optBorder(0)->setChecked(true);
    EXPECT_EQ(font->AngleBaseLine(), 450);
    EXPECT_EQ(font->AngleCharacters(), 450);
    EXPECT_TRUE(shown(page->fraFont(2)));

    // A label whose border is a rectangle opens with the rotation hidden.
    layer->Label()->Border()->setStyle(mplBSRectangle);
    page->RefreshContents();
    EXPECT_TRUE(page->optBorder(1)->isChecked());
    EXPECT_FALSE(shown(page->fraFont(2)));
}

TEST(LabelPage, AnglesAreTypedInDegreesAndLinked)
{
    struct Case {
        double base, chars;
        QString typed;
        double wantBase, wantChars;
        QString shownChars;
    };
    const Case cases[] = {
        {450, 450, "30", 300, 300, "30"}, // equal angles move together
        {450, 0, "30", 300, 0, "0"},      // otherwise only the base line
        {450, 450, "abc", 0, 0, "0"},     // letters read as 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        auto layer = labelledLayer();
        auto font = layer->Label()->Font();
        font->setAngleBaseLine(c.base);
        font->setAngleCharacters(c.chars);
        auto page = pageOn<LabelProperties>(layer);
        page->txtValue(0)->setText(c.typed);
        page->txtValue_LostFocus(0);
        EXPECT_EQ(font->AngleBaseLine(), c.wantBase);
        EXPECT_EQ(font->AngleCharacters(), c.wantChars);
        EXPECT_EQ(page->txtValue(1)->text(), c.shownChars);
        EXPECT_TRUE(page->IsDirty());
    }
    // With a border the boxes write nothing.
    auto layer = labelledLayer();
    layer->Label()->Border()->setStyle(mplBSEllips);
    auto page = pageOn<LabelProperties>(layer);
    page->txtValue(0)->setText("12");
    page->txtValue_LostFocus(0);
    EXPECT_EQ(layer->Label()->Font()->AngleBaseLine(), 0);
    EXPECT_FALSE(page->IsDirty());
}

// On a Dutch desktop "1.500" is 1.5 with the point and 1500 as the desktop
// groups: an angle or a size typed so is refused, not read one way.
TEST(LabelPage, AnAngleOrSizeThatReadsTwoWaysIsRefused)
{
    const vb::LocaleScope dutch{QStringLiteral("nl_NL")};
    auto layer = labelledLayer();
    auto font = layer->Label()->Font();
    font->setAngleBaseLine(450);
    font->setAngleCharacters(450);
    font->setSize(12);
    auto page = pageOn<LabelProperties>(layer);
    forms::PromptRecorder prompts;
    prompts.answer(forms::vbOK);
    page->txtValue(0)->setText("1.500");
    page->txtValue_LostFocus(0);
    EXPECT_EQ(font->AngleBaseLine(), 450);
    EXPECT_EQ(page->txtValue(0)->text(), "45");
    ASSERT_EQ(prompts.count(), 1u);
    EXPECT_EQ(prompts.last().text, "Valid number required.");
    page->txtValue(0)->setText("1.5");
    page->txtValue_LostFocus(0);
    EXPECT_EQ(font->AngleBaseLine(), 15);

    forms::BeepRecorder beeps;
    page->cboFontSize->setEditText("12.000");
    page->cboFontSize_LostFocus();
    EXPECT_EQ(beeps.count(), 1);
    EXPECT_EQ(font->Size(), 12);
    EXPECT_EQ(page->cboFontSize->currentText(), "12");
}

TEST(LabelPage, SizeBoxClampsAndRefusesSizesBelowOne)
{
    auto layer = labelledLayer();
    auto font = layer->Label()->Font();
    font->setSize(72);
    auto page = pageOn<LabelProperties>(layer);
    EXPECT_EQ(page->cboFontSize->currentText(), "64") << "sizes above 64 cannot be shown";
    font->setSize(0);
    page->RefreshContents();
    EXPECT_EQ(page->cboFontSize->currentText(), "8");
    page->cboFontSize->setEditText("70");
    EXPECT_EQ(page->cboFontSize->currentText(), "64");

    forms::BeepRecorder beeps;
    font->setSize(12);
    page->cboFontSize->setEditText("0");
    page->cboFontSize_LostFocus();
    EXPECT_EQ(beeps.count(), 1);
    EXPECT_EQ(page->cboFontSize->currentText(), "12");
    EXPECT_EQ(font->Size(), 12);
    page->cboFontSize->setEditText("14");
    page->cboFontSize_LostFocus();
    EXPECT_EQ(font->Size(), 14);
    EXPECT_TRUE(page->IsDirty());

    // "Use point size for font" with an empty size box: the first size.
    page->cboFontSize->setEditText("");
    page->chkLabel(0)->setChecked(true);
    EXPECT_TRUE(layer->Label()->ScaleLabel());
    EXPECT_FALSE(page->cboFontSize->isEnabled());
    EXPECT_EQ(font->Size(), 8);
}

TEST(LabelPage, AFontThatIsNotInstalledIsRefused)
{
    forms::FontListOverride fonts({"Liberation Sans", "DejaVu Sans"}, {});
    forms::BeepRecorder beeps;
    auto layer = labelledLayer();
    auto page = pageOn<LabelProperties>(layer);
    page->cboFontName->setEditText("Wingdings");
    page->cboFontName_LostFocus();
    EXPECT_EQ(beeps.count(), 1);
    EXPECT_EQ(page->cboFontName->currentText(), "Liberation Sans");
    EXPECT_FALSE(page->IsDirty());
    page->cboFontName->setEditText("dejavu sans");
    page->cboFontName_LostFocus();
    EXPECT_EQ(layer->Label()->Font()->Name(), "dejavu sans");
    EXPECT_TRUE(page->IsDirty());

    // Leaving the page commits the font name (an installed one marks the
    // page dirty even unchanged), the size and the angles.
    page->setIsDirty(false);
    page->focusExit();
    EXPECT_TRUE(page->IsDirty());
}

TEST(LabelPage, EffectsWriteTheFontButNotWhileFilling)
{
    auto layer = labelledLayer();
    auto font = layer->Label()->Font();
    font->setBold(true);
    font->setUnderline(true);
    auto page = pageOn<LabelProperties>(layer);
    EXPECT_TRUE(page->chkEffects(0)->isChecked());
    EXPECT_TRUE(page->chkEffects(3)->isChecked());
    EXPECT_FALSE(page->IsDirty());
    page->chkEffects(2)->setChecked(true);
    EXPECT_TRUE(font->StrikeThru());
    page->chkEffects(0)->setChecked(false);
    EXPECT_FALSE(font->Bold());
    EXPECT_TRUE(page->IsDirty());
}

TEST(LabelPage, ColourBoxesKeepCustomColoursOnlyAfterAChosenColour)
{
    resetSharedCustomColors();
    auto layer = labelledLayer();
    auto page = pageOn<LabelProperties>(layer);
    forms::DialogRecorder dialogs;
    forms::CustomColors defined{};
    defined.fill(0xFFFFFF);
    defined[0] = 0x123456;
    dialogs.cancelColor(defined).answerColor(0x0000FF, defined);
    page->pctColor_Choose(5);
    EXPECT_EQ(layer->Label()->Border()->Fill()->Color(), 0xFFFF) << "unchanged";
    EXPECT_FALSE(page->IsDirty());
    EXPECT_EQ(SharedCustomColors()[0], 0xFFFFFF) << "a cancel keeps no custom colour";
    page->pctColor_Choose(5);
    EXPECT_EQ(layer->Label()->Border()->Fill()->Color(), 0x0000FF);
    EXPECT_EQ(page->pctColor(5)->BackColor(), 0x0000FF);
    EXPECT_EQ(SharedCustomColors()[0], 0x123456);
    EXPECT_TRUE(page->IsDirty());
}

TEST(LabelPage, TheStyleListIsTranslatedWithItsItemData)
{
    auto page = startedPage<LabelProperties>();
    const auto dutch = programLanguage(1);
    page->setLanguage(dutch);
    EXPECT_EQ(page->cboLabel->itemText(0), "<Geen>");
    EXPECT_EQ(page->cboLabel->itemText(6), "Naam (midden)");
    EXPECT_EQ(page->cboLabel->itemData(6).toInt(), mplLBNameCenter);
    EXPECT_EQ(page->optBorder(4)->text(), "Halo");
    // The page keeps nothing in its host's bag.
    page->setEnabled(false);
    forms::PropertyBag bag;
    page->saveTo(bag);
    EXPECT_EQ(bag.count(), 0);
}
