// One QApplication for every test program of the main program (its windows,
// message boxes and the busy pointer need one); the off-screen platform is
// set by the test runner.
#include "main/shell/WindowHooks.h"

#include "forms/Application.h"
#include "forms/tests/PendingFailures.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <memory>

namespace {

class GuiEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (!QCoreApplication::instance()) app_ = std::make_unique<QApplication>(argc_, argv_);
        forms::initApplication();
        forms::test::reportPendingFailures();
        shell::installWindowHooks();
    }
    void TearDown() override { app_.reset(); }

private:
    int argc_ = 1;
    char name_[16] = "vk_main_tests";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> app_;
};

const auto* const environment = ::testing::AddGlobalTestEnvironment(new GuiEnvironment);

} // namespace
