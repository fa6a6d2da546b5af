// The injectable services: the beep, the pointer position, the font lists
// and the colour chooser's custom colours.
#include "ErrorOf.h"
#include "forms/Beep.h"
#include "forms/CommonDialogs.h"
#include "forms/FontLists.h"
#include "forms/PointerPosition.h"
#include "forms/Prompts.h"

#include <gtest/gtest.h>

using namespace forms;
using forms::test::errorOf;

TEST(Services, BeepsAreCountedWhileARecorderLives)
{
    BeepRecorder outer;
    Beep();
    {
        BeepRecorder inner;
        Beep();
        Beep();
        EXPECT_EQ(inner.count(), 2);
    }
    Beep();
    EXPECT_EQ(outer.count(), 2);
    outer.clear();
    EXPECT_EQ(outer.count(), 0);
}

TEST(Services, ThePointerStandsWhereTheTestPutsItAndPlacingsAreRecorded)
{
    PointerRecorder pointer(QPoint(10, 20));
    EXPECT_EQ(PointerPosition(), QPoint(10, 20));
    pointer.moveTo(QPoint(30, 40));
    EXPECT_EQ(PointerPosition(), QPoint(30, 40));
    EXPECT_TRUE(setPointerPosition(QPoint(100, 100)));
    EXPECT_EQ(PointerPosition(), QPoint(100, 100));
    // A display server that forbids placing the pointer.
    pointer.setPlacingAllowed(false);
    EXPECT_FALSE(setPointerPosition(QPoint(5, 5)));
    EXPECT_EQ(PointerPosition(), QPoint(100, 100));
    EXPECT_EQ(pointer.placements(), (std::vector<QPoint>{QPoint(100, 100), QPoint(5, 5)}));
}

TEST(Services, TheRealPointerIsNotPlacedOnTheOffscreenPlatform)
{
    EXPECT_FALSE(setPointerPosition(QPoint(1, 1)));
}

TEST(Services, FontListsComeFromFontconfigWithMetricStandIns)
{
    const QStringList screen = ScreenFonts();
    EXPECT_TRUE(screen.contains("Liberation Sans"));
    EXPECT_EQ(PrinterFonts(), screen);
    // Arial is shown as its metric twin; a family with no twin is missing,
    // even though fontconfig would fall back to some other family for it.
    EXPECT_EQ(metricCompatibleFamily("Arial"), "Liberation Sans");
    EXPECT_EQ(metricCompatibleFamily(" times new roman "), "Liberation Serif");
    EXPECT_EQ(metricCompatibleFamily("Courier New"), "Liberation Mono");
    EXPECT_EQ(metricCompatibleFamily("Wingdings"), "");
    EXPECT_EQ(metricCompatibleFamily(""), "");
}

TEST(Services, FontListsCanBeFixedAndTheirPrinterCanFail)
{
    FontListOverride fonts({"Alpha", "Beta"}, {"Gamma"});
    fonts.standIn("Arial", "Alpha");
    EXPECT_EQ(ScreenFonts(), (QStringList{"Alpha", "Beta"}));
    EXPECT_EQ(PrinterFonts(), QStringList{"Gamma"});
    EXPECT_EQ(metricCompatibleFamily(" ARIAL"), "Alpha");
    EXPECT_EQ(metricCompatibleFamily("Courier New"), "");
    fonts.printerFails();
    EXPECT_EQ(errorOf([] { PrinterFonts(); }), 484);
}

TEST(Services, TheColourChooserTakesCustomColoursInAndGivesThemBack)
{
    DialogRecorder dialogs;
    CustomColors custom{};
    custom.fill(0xFFFFFF);
    CustomColors defined = custom;
    defined[0] = 0x0000FF;
    defined[15] = 0x00FF00;
    dialogs.answerColor(0x123456, defined).cancelColor(CustomColors{}).answerColor(0xABCDEF).cancel();

    EXPECT_EQ(ShowColor(0x80FF0000u, custom), std::optional<uint32_t>(0x123456));
    EXPECT_EQ(custom, defined);
    // Custom colours the user defined come back also when he cancels.
    EXPECT_EQ(ShowColor(0, custom), std::nullopt);
    EXPECT_EQ(custom, CustomColors{});
    // A plain colour answer leaves them as they are.
    custom = defined;
    EXPECT_EQ(ShowColor(0, custom), std::optional<uint32_t>(0xABCDEF));
    EXPECT_EQ(custom, defined);
    EXPECT_EQ(ShowColor(0, custom), std::nullopt);
    EXPECT_EQ(custom, defined);

    ASSERT_EQ(dialogs.records().size(), 4u);
    EXPECT_EQ(dialogs.records()[0].color, 0xFF0000u) << "the initial colour without its high byte";
    ASSERT_TRUE(dialogs.records()[0].customColors.has_value());
    EXPECT_EQ(dialogs.records()[0].customColors->at(0), 0xFFFFFFu);
    EXPECT_EQ(dialogs.records()[1].customColors, defined);

    // A colour answer with custom colours serves the plain chooser too.
    dialogs.answerColor(0x010203, defined);
    EXPECT_EQ(ShowColor(7), std::optional<uint32_t>(0x010203));
    EXPECT_FALSE(dialogs.records().back().customColors.has_value());
}

TEST(Services, TheQtColourChooserIsNotShownOffscreen)
{
    CustomColors custom{};
    EXPECT_THROW(ShowColor(0, custom), UnexpectedPrompt);
}
