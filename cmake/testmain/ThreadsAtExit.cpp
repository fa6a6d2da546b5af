#include "ThreadsAtExit.h"

#include <QThreadPool>

#include <filesystem>
#include <fstream>
#include <thread>

#include <sys/syscall.h>
#include <unistd.h>

namespace vktest {

std::vector<std::string> otherThreads()
{
    std::vector<std::string> names;
    const std::string self = std::to_string(::syscall(SYS_gettid));
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
        const std::string id = task.path().filename().string();
        if (id == self) continue;
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        // A thread that is gone by the time its name is read is no longer there.
        if (comm) names.push_back(name + " (" + id + ")");
    }
    return names;
}

std::vector<std::string> endThreads(std::chrono::milliseconds limit)
{
    // Qt 6 stops the pool's threads and waits for them to finish their
    // work; the threads are detached, so they may still be on their way out.
    // Once the application object has gone, so has the pool (it ended its
    // threads the same way) and there is none to ask.
    if (QThreadPool* pool = QThreadPool::globalInstance()) pool->waitForDone();
    return waitUntilAlone(limit);
}

bool endedByQtAtExit(const std::string& thread) { return thread.rfind("QDBusConnection (", 0) == 0; }

std::vector<std::string> waitUntilAlone(std::chrono::milliseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        std::vector<std::string> left = otherThreads();
        if (left.empty() || std::chrono::steady_clock::now() >= end) return left;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

} // namespace vktest
