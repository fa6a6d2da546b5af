/*
 * Checks how a step that fails is handled: runStep runs a function, turns an exception into an
 * Error and asks a handler whether to retry, ignore or abort. runStepOrLeave does the same but
 * throws AbortRoutine on an abort, which ends the calling routine. Exceptions that stand for
 * control flow pass through both checks of that kind without a question to the handler. The last
 * test covers toError, the conversion from C++ exceptions to error numbers.
 */
#include "vb/Steps.h"

#include "VbTestSupport.h"

#include <stdexcept>
#include <vector>

using namespace vb;

TEST(Steps, RetryIgnoreAbort)
{
    int calls = 0;
    std::vector<int> seen;
    const auto failTwice = [&] {
        // Calls 1 and 2 fail and call 3 works, so the handler is asked twice.
        if (++calls <= 2)
            vb::raise(err::FileNotFound);
    };
    // Retry until it works.
    EXPECT_EQ(runStep(failTwice,
                      [&](const Error& e, int attempt) {
                          // Packs error and attempt into one value: 53 * 10 + 1 = 531 for the
                          // first failure, so attempts count from 1.
                          seen.push_back(e.number() * 10 + attempt);
                          return StepAnswer::Retry;
                      }),
              StepResult::Done);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(seen, (std::vector<int>{531, 532}));

    EXPECT_EQ(runStep([] { vb::raise(err::Overflow); }, [](const Error&, int) { return StepAnswer::Ignore; }),
              StepResult::Ignored);
    EXPECT_EQ(runStep([] { vb::raise(err::Overflow); }, [](const Error&, int) { return StepAnswer::Abort; }),
              StepResult::Aborted);
    EXPECT_EQ(runStep([] {}, nullptr), StepResult::Done);
    // Without a handler there is nobody to ask, and a failure aborts the step.
    EXPECT_EQ(runStep([] { throw std::runtime_error("boom"); }, nullptr), StepResult::Aborted);
}

TEST(Steps, LeaveTheRoutineWithTheStepError)
{
    int after = 0;
    try {
        runStepOrLeave([] { vb::raise(err::PathNotFound, QStringLiteral("Src")); },
                       [](const Error&, int) { return StepAnswer::Abort; });
        // Reached only if the call returns instead of throwing.
        ++after;
        FAIL() << "no AbortRoutine";
    } catch (const AbortRoutine& a) {
        EXPECT_EQ(a.error().number(), err::PathNotFound);
        EXPECT_EQ(a.error().source(), "Src");
    }
    EXPECT_EQ(after, 0);
    // An ignored step returns false and a finished one true, so the caller can tell them apart
    // without an exception.
    EXPECT_FALSE(runStepOrLeave([] { vb::raise(5); }, [](const Error&, int) { return StepAnswer::Ignore; }));
    EXPECT_TRUE(runStepOrLeave([] {}, nullptr));
    // A nested routine that was left passes through an outer step untouched.
    int asked = 0;
    // The handler would answer Ignore, so asking it here would swallow the exception and let the
    // outer routine run on.
    EXPECT_THROW(runStep([] { throw AbortRoutine(Error(9)); },
                         [&](const Error&, int) {
                             ++asked;
                             return StepAnswer::Ignore;
                         }),
                 AbortRoutine);
    EXPECT_EQ(asked, 0);

    // So does any other transfer of control, such as the end of the program.
    struct Ended : ControlTransfer {};
    // Deriving from ControlTransfer is what lets it through; the plain runtime_error above ended
    // as Aborted.
    EXPECT_THROW(runStep([] { throw Ended{}; },
                         [&](const Error&, int) {
                             ++asked;
                             return StepAnswer::Ignore;
                         }),
                 Ended);
    EXPECT_EQ(asked, 0);
}

TEST(Steps, OtherExceptionsBecomeRuntimeErrors)
{
    // An exception_ptr holds any thrown type, even the int 42, so one table can cover them.
    struct Case {
        std::exception_ptr e;
        int number;
    } cases[] = {
        {std::make_exception_ptr(std::bad_alloc()), err::OutOfMemory},
        {std::make_exception_ptr(std::out_of_range("x")), err::SubscriptOutOfRange},
        {std::make_exception_ptr(std::invalid_argument("x")), err::InvalidProcedureCall},
        {std::make_exception_ptr(std::overflow_error("x")), err::Overflow},
        {std::make_exception_ptr(std::runtime_error("text")), err::InternalError},
        {std::make_exception_ptr(42), err::InternalError},
        {std::make_exception_ptr(Error(457)), 457},
    };
    // overflow_error derives from runtime_error, so the narrower type must be recognised first to
    // give Overflow rather than InternalError. An Error keeps its own number, 457.
    for (const Case& c : cases)
        EXPECT_EQ(toError(c.e).number(), c.number);
    EXPECT_EQ(toError(std::make_exception_ptr(std::runtime_error("text"))).description(), "text");
}
