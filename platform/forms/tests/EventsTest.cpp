/*
 * Runs small handlers through runGuarded and checks where each failure ends up. An installed
 * reporter receives it along with the handler's name; with no reporter, a message box shows it. A
 * prompt nobody has answered is held back as a pending failure until DoEvents or
 * rethrowPendingFailure throws it in the test. The reporter outlives a single call, so the first
 * test puts the previous one back.
 */
#include "forms/Events.h"
#include "forms/Prompts.h"
#include "vb/Error.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace forms;

TEST(Events, GuardedHandlersHandTheirErrorsToTheReporter)
{
    std::vector<std::pair<int, QString>> reported;
    auto previous = setEventErrorHandler([&](const std::exception& e, const QString& where) {
        const auto* vbError = dynamic_cast<const vb::Error*>(&e);
        // -1 marks an exception that is not a vb::Error, so it cannot be mistaken for a run-time
        // error number.
        reported.emplace_back(vbError ? vbError->number() : -1, where);
    });
    EXPECT_TRUE(runGuarded("cmdOK_Click", [] {}));
    EXPECT_FALSE(runGuarded("cmdOK_Click", [] { vb::raise(11); }));
    EXPECT_FALSE(runGuarded("Form_Resize", [] { throw std::runtime_error("x"); }));
    // An int is no std::exception, so the reporter gets a vb::Error numbered 5 in its place.
    EXPECT_FALSE(runGuarded("Form_Resize", [] { throw 42; }));
    ASSERT_EQ(reported.size(), 3u);
    EXPECT_EQ(reported[0], std::make_pair(11, QString("cmdOK_Click")));
    EXPECT_EQ(reported[1].first, -1);
    EXPECT_EQ(reported[2].first, 5) << "an error of unknown kind counts as invalid call";

    // A reporter that fails itself does not escape either.
    setEventErrorHandler([](const std::exception&, const QString&) { throw std::runtime_error("reporter"); });
    EXPECT_FALSE(runGuarded("x", [] { vb::raise(6); }));
    setEventErrorHandler(previous);
}

TEST(Events, WithoutAReporterTheErrorIsShownInAMessageBox)
{
    setEventErrorHandler(nullptr);
    PromptRecorder prompts;
    // The answer has to be queued before the guarded call, because the box opens inside it.
    prompts.answer(vbOK);
    EXPECT_FALSE(runGuarded("tmrAnimate_Timer", [] { vb::raise(9); }));
    ASSERT_EQ(prompts.count(), 1u);
    EXPECT_TRUE(prompts.last().text.startsWith("Run-time error '9':"));
    EXPECT_EQ(iconOf(prompts.last().buttons), vbCritical);
}

TEST(Events, AnUnexpectedPromptIsKeptForTheTestNotThrownIntoQt)
{
    PromptRecorder prompts;
    EXPECT_FALSE(runGuarded("x", [] { MsgBox("unasked"); }));
    // The next pump of events hands it to the test.
    EXPECT_THROW(DoEvents(), UnexpectedPrompt);
    EXPECT_EQ(takePendingFailure(), nullptr) << "reported once";

    // Two failures pile up with nothing collecting them in between, which shows that the later one
    // does not replace the earlier.
    EXPECT_FALSE(runGuarded("x", [] { MsgBox("first"); }));
    EXPECT_FALSE(runGuarded("x", [] { MsgBox("second"); }));
    try {
        rethrowPendingFailure();
        ADD_FAILURE() << "nothing pending";
    } catch (const UnexpectedPrompt& e) {
        EXPECT_NE(std::string(e.what()).find("first"), std::string::npos) << "the first one is kept";
    }
}
