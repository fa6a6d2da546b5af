// The layer in a program without a Qt application, as in the tests of
// components that have no windows.
#include "forms/Application.h"
#include "forms/Prompts.h"
#include "forms/Screen.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace forms;

TEST(WithoutWindows, PromptsFailInsteadOfAborting)
{
    // An ASSERT, since the checks below mean something only while no application object exists; if
    // one did, the test stops here.
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    EXPECT_THROW(MsgBox(QStringLiteral("x")), UnexpectedPrompt);
    EXPECT_THROW(InputBox(QStringLiteral("x")), UnexpectedPrompt);
    // From here on the recorder answers: the kind of call that threw above now returns the vbYes
    // given to it.
    PromptRecorder prompts;
    prompts.answer(vbYes);
    EXPECT_EQ(MsgBox(QStringLiteral("x"), vbYesNo), vbYes);
}

TEST(WithoutWindows, ApplicationScreenAndPointerStillAnswer)
{
    EXPECT_EQ(QFileInfo(App().Path()).canonicalFilePath(),
              QFileInfo(QStringLiteral(VK_TEST_BIN_DIR)).canonicalFilePath());
    EXPECT_EQ(App().EXEName(), QStringLiteral("vk_forms_nogui_tests"));
    EXPECT_EQ(App().Command(), QString());
    EXPECT_EQ(Screen().TwipsPerPixelX(), 15);
    // 1440 twips are one inch; at 15 twips per pixel that is 1440 / 15 = 96.
    EXPECT_EQ(twipsToPixelsY(1440), 96);
    {
        BusyPointer busy;
        EXPECT_EQ(MousePointer(), vbHourglass);
    }
    EXPECT_EQ(MousePointer(), vbDefault);
}
