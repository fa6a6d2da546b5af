/*
 * Checks the two places where the tools meet Qt: a real widget moved, saved and restored through
 * WidgetPlacementWindow and ovnINI, and a parser message that reaches the forms prompts. Both
 * tests build their own QApplication, as just one may exist at a time.
 */
#include "forms/Prompts.h"
#include "map/tools/Tools.h"
#include "map/tools/ovnINI.h"
#include "map/tools/ovnParse.h"
#include "vb/Error.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

#include <limits>

#include "vb/tests/QtPrint.h"

namespace {

// QApplication keeps references to these, so they must outlive it.
int argc = 1;
char arg0[] = "ovnTools_tests";
char* argv[] = {arg0, nullptr};

TEST(WidgetPlacementWindow, PlacesATopLevelWidgetInPixels)
{
    QApplication app(argc, argv);
    QWidget w;
    tools::WidgetPlacementWindow win(&w);
    ASSERT_GT(win.ScreenWidth(), 0);
    ASSERT_GT(win.ScreenHeight(), 0);
    win.Move(10, 20, 300, 200);
    EXPECT_EQ(win.Left(), 10);
    EXPECT_EQ(win.Top(), 20);
    EXPECT_EQ(win.Width(), 300);
    EXPECT_EQ(win.Height(), 200);
    EXPECT_EQ(win.WindowState(), 0);

    // A placement written as percentages comes back the same.
    QTemporaryDir dir;
    const QString file = dir.filePath("w.ini");
    tools::ovnINI ini;
    ini.WritePrivateWindowinIni(&win, "Main", file);
    // Moves the window away, so the values checked next can come just from the file.
    win.Move(0, 0, 50, 50);
    QString f = file;
    ini.ReadPrivateWindow(&win, "Main", f);
    // Pixels turned into percentages and back may be off by one through rounding.
    EXPECT_NEAR(win.Left(), 10, 1);
    EXPECT_NEAR(win.Width(), 300, 1);
    EXPECT_NEAR(win.Height(), 200, 1);

    // A position no window can take is an overflow, and the window stays.
    for (float bad : {1e10f, -1e10f, std::numeric_limits<float>::infinity()}) {
        EXPECT_THROW(win.Move(bad, 0, 100, 100), vb::Error);
        EXPECT_THROW(win.Move(0, 0, 100, bad), vb::Error);
    }
    EXPECT_NEAR(win.Left(), 10, 1);
    EXPECT_NEAR(win.Width(), 300, 1);

    EXPECT_EQ(win.BorderStyle(), 2);
    // A style passed to the constructor replaces the one derived from the widget, which was 2 for
    // the same window.
    EXPECT_EQ(tools::WidgetPlacementWindow(&w, 3).BorderStyle(), 3);
    QWidget fixedSize;
    fixedSize.setFixedSize(100, 100);
    EXPECT_EQ(tools::WidgetPlacementWindow(&fixedSize).BorderStyle(), 1);
    QWidget tool(nullptr, Qt::Tool);
    EXPECT_EQ(tools::WidgetPlacementWindow(&tool).BorderStyle(), 5);

    win.setWindowState(2);
    EXPECT_EQ(win.WindowState(), 2);
    win.setWindowState(1);
    EXPECT_EQ(win.WindowState(), 1);
    win.setWindowState(0);
    EXPECT_EQ(win.WindowState(), 0);
}

TEST(ToolsMessages, GoToTheFormsPromptsWithoutAHandlerOfTheirOwn)
{
    QApplication app(argc, argv);
    forms::PromptRecorder rec;
    // The answer is set before the call that will prompt, so no dialog has to wait for a user.
    rec.answer(forms::vbOK);
    QStringList values;
    // With an empty delimiter nothing stands before the semicolon in the message, and the call
    // returns -5.
    EXPECT_EQ(tools::ovnParse().SmartParse("a", values, "", " "), -5);
    ASSERT_EQ(rec.count(), 1u);
    EXPECT_EQ(rec.last().text, "Error in parsing line: ; a");
    EXPECT_EQ(rec.last().title, "ovnTools");
}

} // namespace
