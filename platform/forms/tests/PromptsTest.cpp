/*
 * Checks how a message box style is split into buttons, icon, default button and Escape answer,
 * and how PromptRecorder stands in for the user. A test queues its answers first; each MsgBox or
 * InputBox call then takes the next one and leaves a record of what was asked. A missing or
 * unsuitable answer throws UnexpectedPrompt, so a test cannot hang on a window. The recorder works
 * for as long as it lives, and the one before it takes over again afterwards.
 */
#include "forms/Application.h"
#include "forms/Prompts.h"

#include <gtest/gtest.h>

using namespace forms;

TEST(Prompts, ButtonSetsAndTheirAnswers)
{
    struct Case {
        int32_t style;
        std::vector<int32_t> buttons;
        int32_t escape;
        int32_t defaultButton;
    };
    // A style combines one button set with an optional icon, default button and flags, and each
    // function must pick out its own part. Escape gives Cancel where there is such a button,
    // otherwise OK, Abort or No, depending on the set. The default button is counted from 1, so
    // vbDefaultButton3 on Abort, Retry, Ignore gives 3.
    const Case cases[] = {
        {vbOKOnly, {vbOK}, vbOK, 1},
        {vbOKCancel | vbQuestion, {vbOK, vbCancel}, vbCancel, 1},
        {vbAbortRetryIgnore | vbCritical | vbDefaultButton3, {vbAbort, vbRetry, vbIgnore}, vbAbort, 3},
        {vbYesNoCancel | vbDefaultButton2, {vbYes, vbNo, vbCancel}, vbCancel, 2},
        {vbYesNo | vbExclamation | vbMsgBoxSetForeground, {vbYes, vbNo}, vbNo, 1},
        {vbRetryCancel | vbInformation, {vbRetry, vbCancel}, vbCancel, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        EXPECT_EQ(buttonsOf(c.style), c.buttons);
        EXPECT_EQ(escapeAnswerOf(c.style), c.escape);
        EXPECT_EQ(defaultButtonOf(c.style), c.defaultButton);
    }
    EXPECT_EQ(iconOf(vbAbortRetryIgnore | vbCritical | vbDefaultButton3), vbCritical);
    EXPECT_EQ(iconOf(vbYesNo | vbExclamation | vbMsgBoxSetForeground), vbExclamation);
}

TEST(Prompts, RecorderAnswersInOrderAndRecordsWhatWasAsked)
{
    // The application title is shared by the whole program, so the reset at the end of this test
    // keeps it out of later ones.
    App().setTitle(QStringLiteral("Vlietkompas"));
    PromptRecorder prompts;
    // Message and input answers share one queue, so they must be given in the order in which the
    // prompts will come.
    prompts.answer(vbRetry).answerInput(QStringLiteral("C:\\data\\alt.mdb")).answer(vbIgnore);

    EXPECT_EQ(MsgBox(QStringLiteral("Fout 5 in routine X."), vbAbortRetryIgnore | vbCritical | vbDefaultButton3),
              vbRetry);
    EXPECT_EQ(InputBox(QStringLiteral("Database?"), QStringLiteral("Kies"), QStringLiteral("new.mdb")),
              QStringLiteral("C:\\data\\alt.mdb"));
    EXPECT_EQ(MsgBox(QStringLiteral("again"), vbAbortRetryIgnore, QStringLiteral("Eigen titel"), QStringLiteral("x.hlp"), 3040),
              vbIgnore);

    ASSERT_EQ(prompts.count(), 3u);
    const auto& r = prompts.records();
    EXPECT_EQ(r[0].kind, PromptRecorder::Record::Message);
    EXPECT_EQ(r[0].text, QStringLiteral("Fout 5 in routine X."));
    EXPECT_EQ(r[0].title, QStringLiteral("Vlietkompas")) << "an empty title shows the application title";
    EXPECT_EQ(r[0].buttons, vbAbortRetryIgnore | vbCritical | vbDefaultButton3);
    EXPECT_EQ(r[1].kind, PromptRecorder::Record::Input);
    EXPECT_EQ(r[1].title, QStringLiteral("Kies"));
    EXPECT_EQ(r[1].defaultText, QStringLiteral("new.mdb"));
    EXPECT_EQ(r[2].title, QStringLiteral("Eigen titel"));
    EXPECT_EQ(r[2].helpFile, QStringLiteral("x.hlp"));
    EXPECT_EQ(r[2].context, 3040);
    // All three answers were used; a prompt that was skipped would leave one waiting.
    EXPECT_EQ(prompts.pending(), 0u);
    App().reset();
}

TEST(Prompts, UnexpectedPromptsFailLoudlyInsteadOfBlocking)
{
    PromptRecorder prompts;
    EXPECT_THROW(MsgBox(QStringLiteral("nobody answers")), UnexpectedPrompt);
    EXPECT_EQ(prompts.count(), 1u) << "the unanswered prompt is still recorded";
    EXPECT_FALSE(prompts.last().answered);

    // A queued answer must be one of the buttons shown; this box has only OK.
    prompts.answer(vbYes);
    EXPECT_THROW(MsgBox(QStringLiteral("OK only"), vbOKOnly), UnexpectedPrompt) << "Yes is not a button of this box";

    prompts.answer(vbOK);
    EXPECT_THROW(InputBox(QStringLiteral("an input box")), UnexpectedPrompt) << "a message answer is queued";
    // Starts again with an empty queue, since a vbOK still waiting could answer the message box
    // below and it would not throw.
    prompts.clear();
    prompts.answerInput(QStringLiteral("x"));
    EXPECT_THROW(MsgBox(QStringLiteral("message")), UnexpectedPrompt) << "an input answer is queued";
}

TEST(Prompts, CancelledInputBoxGivesEmptyTextOrNothing)
{
    PromptRecorder prompts;
    // The second and third answers differ only for InputBoxOrCancel: a cancel gives no value,
    // while OK on an empty field gives a value that is empty. Plain InputBox returns text only, so
    // its caller cannot tell the two apart.
    prompts.cancelInput().cancelInput().answerInput(QString());
    EXPECT_EQ(InputBox(QStringLiteral("a")), QString());
    EXPECT_FALSE(InputBoxOrCancel(QStringLiteral("b")).has_value());
    const auto empty = InputBoxOrCancel(QStringLiteral("c"));
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->isEmpty());
}

TEST(Prompts, AcceptDefaultsAnswersWithTheDefaultButton)
{
    PromptRecorder prompts;
    // From here on no answers need to be queued: a message box gives its default button and an
    // input box its default text.
    prompts.acceptDefaults();
    EXPECT_EQ(MsgBox(QStringLiteral("x"), vbAbortRetryIgnore | vbDefaultButton3), vbIgnore);
    EXPECT_EQ(MsgBox(QStringLiteral("x"), vbYesNo | vbDefaultButton2), vbNo);
    // Button 4 does not exist in a set of two, so the answer is the first button, OK.
    EXPECT_EQ(MsgBox(QStringLiteral("x"), vbOKCancel | vbDefaultButton4), vbOK) << "a default beyond the set is the first";
    EXPECT_EQ(InputBox(QStringLiteral("x"), {}, QStringLiteral("dflt")), QStringLiteral("dflt"));
}

TEST(Prompts, RecordersNestAndRestoreThePreviousService)
{
    PromptRecorder outer;
    outer.answer(vbOK);
    {
        // Both boxes have the same buttons but the recorders hold different answers, so the result
        // shows which recorder replied. The inner one must be destroyed first, which the block
        // takes care of.
        PromptRecorder inner;
        inner.answer(vbCancel);
        EXPECT_EQ(MsgBox(QStringLiteral("inner"), vbOKCancel), vbCancel);
        EXPECT_EQ(outer.count(), 0u);
    }
    EXPECT_EQ(MsgBox(QStringLiteral("outer"), vbOKCancel), vbOK);
    // One record, not two: the prompt answered by the inner recorder is not passed on to the outer
    // one.
    EXPECT_EQ(outer.count(), 1u);
}
