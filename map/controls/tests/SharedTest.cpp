// What the property pages share: the range check of a typed number, how
// typed numbers are read and class values shown (under "C" and a Dutch
// locale), whether a font is installed, the colour chooser and the shared
// custom colours, the focus rectangle, and setting the language.
#include "ControlsTestSupport.h"

#include "map/controls/ColorDialog.h"
#include "map/controls/PictureBox.h"
#include "map/controls/Properties.h"
#include "map/controls/Resources.h"

#include "forms/CommonDialogs.h"
#include "forms/FontLists.h"
#include "forms/Prompts.h"
#include "map/classify/SystemColors.h"
#include "vb/Locale.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>

using namespace ovnmctrl;
using namespace controls_test;

TEST(ControlsShared, CheckNumberRangeTellsTheUserAndPutsTheLowerLimitInTheField)
{
    struct Case {
        double value, lower, upper;
        bool passes;
        QString message, field;
    };
    const Case cases[] = {
        {0, 0, 100, true, {}, {}},
        {100, 0, 100, true, {}, {}},
        {-1, 0, 100, false, "Number must be larger than 0", "0"},
        {101, 0, 100, false, "Number must be smaller than 100", "0"},
        {-5000, -999, -999, true, {}, {}},
        {1e9, -999, -999, true, {}, {}},
        // Without a lower limit the field takes the upper one.
        {150, -999, 100, false, "Number must be smaller than 100", "100"},
    };
    for (const char* locale : {"C", "nl_NL"}) {
        vb::LocaleScope scope{QString::fromLatin1(locale)};
        for (const Case& c : cases) {
            SCOPED_TRACE(QStringLiteral("%1 %2 in %3..%4").arg(locale).arg(c.value).arg(c.lower).arg(c.upper).toStdString());
            QLineEdit box(QStringLiteral("typed"));
            forms::PromptRecorder prompts;
            if (!c.passes) prompts.answer(forms::vbOK);
            EXPECT_EQ(CheckNumberRange(&box, c.value, c.lower, c.upper), c.passes);
            if (c.passes) {
                EXPECT_EQ(prompts.count(), 0u);
                EXPECT_EQ(box.text(), "typed");
                continue;
            }
            ASSERT_EQ(prompts.count(), 1u);
            EXPECT_EQ(prompts.last().text, c.message);
            EXPECT_EQ(prompts.last().title, "Wrong value");
            EXPECT_EQ(prompts.last().buttons, forms::vbExclamation | forms::vbOKOnly);
            EXPECT_EQ(box.text(), c.field);
            EXPECT_EQ(box.selectedText(), c.field);
        }
    }
    // Limits with decimals are written in the user's number format.
    vb::LocaleScope dutch{QStringLiteral("nl_NL")};
    QLineEdit box;
    forms::PromptRecorder prompts;
    prompts.answer(forms::vbOK);
    EXPECT_FALSE(CheckNumberRange(&box, 0.25, 0.5, 1.5));
    EXPECT_EQ(prompts.last().text, "Number must be larger than 0,5");
    EXPECT_EQ(box.text(), "0,5");
}

TEST(ControlsShared, TypedNumbersReadAsTheyAreShown)
{
    struct Case {
        QString text;
        double inC, inDutch;
    };
    const Case cases[] = {
        {"12.5", 12.5, 12.5}, {"2,5", 2, 2.5},  {"3px", 3, 3},    {"", 0, 0},     {"abc", 0, 0},
        {"  -7 ", -7, -7},    {"1e3", 1000, 1000}, {"0,3048", 0, 0.3048}, {"8 pt", 8, 8},
        // Grouped as the locale groups: the number it stands for.
        {"1,234.5", 1234.5, 1}, {"1.234,5", 1.234, 1234.5}, {"1.234", 1.234, 1.234},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        {
            vb::LocaleScope scope{QStringLiteral("C")};
            EXPECT_DOUBLE_EQ(readNumber(c.text), c.inC);
        }
        vb::LocaleScope scope{QStringLiteral("nl_NL")};
        EXPECT_DOUBLE_EQ(readNumber(c.text), c.inDutch);
    }
}

// What the pages take as a typed number: a plain number with a point, or a
// number in the user's format with its group signs in place.
TEST(ControlsShared, APageNumberHasItsGroupSignsInPlace)
{
    struct Case {
        const char* text;
        bool c, en, nl;
    } cases[] = {
        {"1.7", true, true, true},      {"-0.3", true, true, true},   {"1,7", false, false, true},
        {"1,234.5", true, true, false}, {"1.234,5", false, false, true}, {"1.2.3", false, false, false},
        {"12,5", false, false, true},   {"2,50", false, false, true}, {"1e3", true, true, true},
        {"abc", false, false, false},   {"", false, false, false},     {"3px", false, false, false},
        // Read as 500 with the point and as 500000 on a Dutch desktop: neither.
        {"500.000", true, true, false}, {"2.500", true, true, false},  {"2.5", true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromLatin1(c.text);
        for (const auto& [locale, want] : {std::pair{"C", c.c}, std::pair{"en_US", c.en}, std::pair{"nl_NL", c.nl}}) {
            vb::LocaleScope scope{QString::fromLatin1(locale)};
            EXPECT_EQ(isPageNumber(text), want) << locale;
        }
    }
}

TEST(ControlsShared, TheTwelveValueFormatsUnderCAndDutch)
{
    struct Case {
        QString format, inC, inDutch;
    };
    const Case cases[] = {
        {"General", "1234.5678", "1234,5678"},
        {"0", "1235", "1235"},
        {"0.0", "1234.6", "1234,6"},
        {"0.00", "1234.57", "1234,57"},
        {"0.000", "1234.568", "1234,568"},
        {"0.0000", "1234.5678", "1234,5678"},
        {"0.00000", "1234.56780", "1234,56780"},
        {"0.0000000", "1234.5678000", "1234,5678000"},
        {"0.000000000", "1234.567800000", "1234,567800000"},
        {"0.0000E+000", "1.2346E+003", "1,2346E+003"},
        {"#,###,##0", "1,235", "1.235"},
        {"#,###,##0.0", "1,234.6", "1.234,6"},
        // "General" in any letter case, and no format at all.
        {"general", "1234.5678", "1234,5678"},
        {"", "1234.5678", "1234,5678"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format.toStdString());
        {
            vb::LocaleScope scope{QStringLiteral("C")};
            EXPECT_EQ(formatClassValue(1234.5678, c.format), c.inC);
        }
        vb::LocaleScope scope{QStringLiteral("nl_NL")};
        EXPECT_EQ(formatClassValue(1234.5678, c.format), c.inDutch);
    }
}

TEST(ControlsShared, FontExistsLooksAtTheScreenThenThePrinter)
{
    {
        forms::FontListOverride fonts({"Liberation Sans", "DejaVu Serif"}, {"Printer Gothic"});
        EXPECT_TRUE(FontExists("Liberation Sans"));
        EXPECT_TRUE(FontExists("  liberation SANS "));
        EXPECT_TRUE(FontExists("printer gothic"));
        EXPECT_FALSE(FontExists("Wingdings"));
        // A printer that cannot be asked counts as no match.
        fonts.printerFails();
        EXPECT_FALSE(FontExists("Printer Gothic"));
        EXPECT_TRUE(FontExists("DejaVu Serif"));
    }
    // On this system: the font objects' default family is present through
    // its metric twin; a symbol font that is not installed is not.
    EXPECT_TRUE(FontExists("Arial"));
    EXPECT_TRUE(FontExists("liberation serif"));
    EXPECT_FALSE(FontExists("Wingdings"));
}

TEST(ControlsShared, SelectComboItemDataPicksTheFirstMatch)
{
    QComboBox box;
    box.addItem("a", 7);
    box.addItem("b", 3);
    box.addItem("c", 3);
    box.setCurrentIndex(0);
    SelectComboItemData(&box, 3);
    EXPECT_EQ(box.currentIndex(), 1);
    SelectComboItemData(&box, 99);
    EXPECT_EQ(box.currentIndex(), 1);
}

TEST(ControlsShared, TheColourChooserKeepsItsStateAndItsSeventeenCustomColours)
{
    CColorDialog chooser;
    for (int i = 0; i < 17; ++i) EXPECT_EQ(chooser.CustomColors(i), 0xFFFFFF);
    EXPECT_EQ(chooser.CustomColors(17), 0);
    chooser.setCustomColors(17, 0x123);
    chooser.setCustomColors(-1, 0x123);
    EXPECT_EQ(chooser.CustomColors(-1), 0);
    // System colour references become plain colours; unknown ones 0.
    EXPECT_EQ(chooser.TranslateColor(static_cast<int32_t>(0x8000000F)), ovnclsfy::sysColor(15));
    EXPECT_EQ(chooser.TranslateColor(static_cast<int32_t>(0x80000099)), 0);
    EXPECT_EQ(chooser.TranslateColor(0x00123456), 0x123456);
    chooser.setCustomColors(16, 0x0000FF);

    forms::DialogRecorder dialogs;
    forms::CustomColors defined{};
    defined.fill(0x00FF00);
    dialogs.cancelColor(defined).answerColor(0x0000AA);
    chooser.setFlags(257);
    chooser.setColor(static_cast<int32_t>(0x8000000F));
    EXPECT_EQ(chooser.Color(), -1);
    EXPECT_EQ(dialogs.records()[0].color, static_cast<uint32_t>(ovnclsfy::sysColor(15)));
    // A cancel clears the record; the custom colours defined stay, the
    // seventeenth travels unchanged.
    EXPECT_EQ(chooser.Flags(), 0);
    EXPECT_EQ(chooser.hWndOwner(), nullptr);
    EXPECT_EQ(chooser.CustomColors(0), 0x00FF00);
    EXPECT_EQ(chooser.CustomColors(16), 0x0000FF);
    // Read again: shown again, with the default flags.
    EXPECT_EQ(chooser.Color(), 0x0000AA);
    EXPECT_EQ(chooser.Flags(), 257);
    EXPECT_EQ(dialogs.records().size(), 2u);
}

TEST(ControlsShared, SharedCustomColoursTravelBetweenChoosers)
{
    resetSharedCustomColors();
    CColorDialog first, second;
    LoadCustomColors(first);
    first.setCustomColors(3, 0x112233);
    first.setCustomColors(16, 0x445566);
    SaveCustomColors(first);
    LoadCustomColors(second);
    EXPECT_EQ(second.CustomColors(3), 0x112233);
    EXPECT_EQ(second.CustomColors(16), 0x445566);
    resetSharedCustomColors();
    for (int32_t c : SharedCustomColors()) EXPECT_EQ(c, 0xFFFFFF);
}

TEST(ControlsShared, TheFocusRectangleOfAColourBoxIsDrawnAndRemoved)
{
    PictureBox box;
    box.resize(20, 16);
    box.setBackColor(0x0000FF);
    const QImage plain = box.image().copy();
    DrawColorBoxFocus(&box, 2);
    EXPECT_TRUE(box.AutoRedraw());
    EXPECT_NE(box.image(), plain);
    // The frame runs inside the inset: (2, 2) is inverted, (1, 1) is not.
    EXPECT_EQ(box.image().pixelColor(2, 2), QColor(0, 255, 255));
    EXPECT_EQ(box.image().pixelColor(1, 1), QColor(255, 0, 0));
    DrawColorBoxFocus(&box, 2);
    EXPECT_EQ(box.image(), plain);
}

TEST(ControlsShared, ThePicturesOfTheLibraryHaveTheirSizes)
{
    struct Case {
        const char* name;
        QSize size;
    };
    const Case cases[] = {{"CHECKED", {13, 11}}, {"UNCHECKED", {13, 11}}, {"RANGEUP", {16, 16}}, {"RANGEDOWN", {16, 16}},
                          {"SAVE", {17, 17}},    {"SAVELEGEND", {16, 16}}, {"REVERSECOLORS", {16, 16}},
                          {"INTERPOLATE", {16, 16}}};
    for (const Case& c : cases) EXPECT_EQ(controlPicture(c.name).size(), c.size) << c.name;
    EXPECT_TRUE(controlPicture("NOSUCH").isNull());
}

TEST(ControlsShared, SettingTheLanguageTranslatesOnlyAnActiveLanguage)
{
    auto page = startedPage<Properties>();
    QLabel* name = page->lblHlp(1);
    // Nothing, or a language object with Index 0: the design texts stay.
    page->setLanguage(nullptr);
    auto inactive = programLanguage(0);
    page->setLanguage(inactive);
    EXPECT_EQ(name->text(), "Name:");
    EXPECT_EQ(page->cboLineStyle->itemText(0), "Solid");

    auto dutch = programLanguage(1);
    dutch->setDoToolTipText(false);
    page->setLanguage(dutch);
    EXPECT_EQ(page->Language(), dutch);
    EXPECT_EQ(name->text(), "Naam:");
    EXPECT_EQ(page->cboLineStyle->itemText(0), "Doorgetrokken");
    EXPECT_EQ(page->cboPointStyle->itemData(1).toInt(), mplSTSquare);
    EXPECT_EQ(page->cmdSave->toolTip(), "Save defaults for layer");

    auto tips = programLanguage(1);
    tips->setDoCaption(false);
    auto fresh = startedPage<Properties>();
    fresh->setLanguage(tips);
    EXPECT_EQ(fresh->lblHlp(1)->text(), "Name:");
    EXPECT_EQ(fresh->cmdSave->toolTip(), "Standaardinstellingen van de laag opslaan");

    // The page holds the language weakly: gone, it reads as nothing.
    tips.reset();
    EXPECT_EQ(fresh->Language(), nullptr);
}

TEST(ControlsShared, ThreePagesKeepEnabledInTheHostsBag)
{
    forms::PropertyBag bag;
    auto page = startedPage<Properties>();
    page->setEnabled(false);
    EXPECT_EQ(page->changedProperties(), QStringList{"Enabled"});
    page->saveTo(bag);
    EXPECT_EQ(bag.ReadProperty("Enabled", true).toBool(), false);
    Properties read;
    read.startFrom(bag);
    EXPECT_FALSE(read.Enabled());
    // Enabled at its default is not written.
    read.setEnabled(true);
    forms::PropertyBag clean;
    read.saveTo(clean);
    EXPECT_EQ(clean.count(), 0);
}
