#pragma once
// For the GUI test programs: a prompt that a test left unanswered inside a
// guarded handler is kept by the forms layer (it never passes through Qt's
// event loop); this listener fails the test that left it, once it ends.
#include "forms/Events.h"

#include <gtest/gtest.h>

#include <exception>

namespace forms::test {

class PendingFailureListener : public ::testing::EmptyTestEventListener {
public:
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        if (auto failure = takePendingFailure()) {
            try {
                std::rethrow_exception(failure);
            } catch (const std::exception& e) {
                ADD_FAILURE() << "left in a window's event handler: " << e.what();
            } catch (...) {
                ADD_FAILURE() << "an unknown failure was left in a window's event handler";
            }
        }
    }
};

// Installs the listener once per test program.
inline void reportPendingFailures()
{
    static bool installed = false;
    if (installed) return;
    installed = true;
    ::testing::UnitTest::GetInstance()->listeners().Append(new PendingFailureListener);
}

} // namespace forms::test
