// The main function of every test program (instead of GoogleTest's own):
// runs the tests and, once the test environments are torn down, ends the
// threads that libraries left and waits until they are gone, so that the
// leak check at exit finds the process with its main thread alone (see
// ThreadsAtExit.h). A thread still there after ten seconds fails the program
// with its name: it is a fault to mend in its test or environment.
#include "ThreadsAtExit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

using namespace std::chrono_literals;

void report(const char* when, const std::vector<std::string>& threads)
{
    std::fprintf(stderr, "Threads still running %s:", when);
    for (const std::string& name : threads) std::fprintf(stderr, " %s", name.c_str());
    std::fprintf(stderr, "\n");
}

// Registered before anything the tests make, so it runs after the static
// objects of the libraries are gone and before the leak check, which the
// sanitizer registered before main: the threads those objects end (Qt's
// D-Bus connection) are waited for until the operating system has taken
// them down.
void aloneAtExit()
{
    const std::vector<std::string> left = vktest::waitUntilAlone(10s);
    if (left.empty()) return;
    report("at exit", left);
    std::fflush(stdout);
    std::_Exit(1);
}

} // namespace

int main(int argc, char** argv)
{
    std::atexit(aloneAtExit);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    std::vector<std::string> left = vktest::endThreads(10s);
    left.erase(std::remove_if(left.begin(), left.end(), vktest::endedByQtAtExit), left.end());
    if (left.empty()) return result;
    report("at the end of the tests", left);
    return 1;
}
