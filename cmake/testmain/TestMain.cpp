// The main function of every test program (instead of GoogleTest's own):
// runs the tests and, once the test environments are torn down, ends the
// threads that libraries left and waits until they are gone, so that the
// leak check at exit finds the process with its main thread alone. A thread
// still there after ten seconds fails the program with its name: that
// thread is a fault to mend in its test or environment (see
// ThreadsAtExit.h), not something to leave to chance.
#include "ThreadsAtExit.h"

#include <gtest/gtest.h>

#include <cstdio>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    const std::vector<std::string> left = vktest::endThreads(std::chrono::seconds(10));
    if (left.empty()) return result;
    std::fprintf(stderr, "Threads still running at the end of the tests:");
    for (const std::string& name : left) std::fprintf(stderr, " %s", name.c_str());
    std::fprintf(stderr, "\n");
    return 1;
}
