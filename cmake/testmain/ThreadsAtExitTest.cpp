// The end of a test program's threads before main returns.
#include "ThreadsAtExit.h"

#include <QThreadPool>

#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <thread>

#include <pthread.h>

namespace {

using namespace std::chrono_literals;

bool named(const std::vector<std::string>& threads, const std::string& name)
{
    return std::any_of(threads.begin(), threads.end(), [&](const std::string& t) { return t.rfind(name + " (", 0) == 0; });
}

// A thread of Qt's global pool outlives its work by half a minute; ended,
// it is gone before the call returns.
TEST(ThreadsAtExit, TheGlobalPoolsIdleThreadsAreEndedAndGone)
{
    std::promise<void> ran;
    QThreadPool::globalInstance()->start([&ran] { ran.set_value(); });
    ran.get_future().wait();
    EXPECT_FALSE(vktest::otherThreads().empty()) << "the pool keeps its thread after the work";
    EXPECT_EQ(vktest::endThreads(10s), std::vector<std::string>());
}

// A thread that does not end is named once the limit has passed, and the
// list is empty again once it has ended.
TEST(ThreadsAtExit, AThreadThatDoesNotEndIsNamed)
{
    std::promise<void> release;
    std::thread stuck([wait = release.get_future()] {
        pthread_setname_np(pthread_self(), "vk-stuck");
        wait.wait();
    });
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::string> left;
    while (!named(left, "vk-stuck") && std::chrono::steady_clock::now() - start < 10s) left = vktest::endThreads(50ms);
    EXPECT_TRUE(named(left, "vk-stuck")) << left.size();
    release.set_value();
    stuck.join();
    EXPECT_EQ(vktest::endThreads(10s), std::vector<std::string>());
}

} // namespace
