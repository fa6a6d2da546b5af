#pragma once
// The threads a test program leaves running when its tests are done.
// LeakSanitizer checks for leaks after main returns by stopping every thread
// of the process from a tracer of its own; a thread that is still starting
// or ending then (a detached thread of Qt's pools, which Qt stops before the
// operating system has taken it down) can crash that tracer and fail a run
// whose tests all passed. Every test program therefore ends its threads,
// and checks that they are gone, before main returns.
#include <chrono>
#include <string>
#include <vector>

namespace vktest {

// The names of this process's threads other than the calling one.
std::vector<std::string> otherThreads();

// Waits, at most the limit, until no thread but the calling one is left.
// Returns the names of those still there (empty: only the calling thread).
std::vector<std::string> waitUntilAlone(std::chrono::milliseconds limit);

// Ends what keeps threads in this process (Qt's global thread pool, which
// keeps an idle thread for half a minute) and waits as waitUntilAlone.
std::vector<std::string> endThreads(std::chrono::milliseconds limit);

// Whether Qt itself ends the thread when the program exits, from a static
// object of its own that no test can end sooner: the D-Bus connection that
// the platform's accessibility bridge opens under X.
bool endedByQtAtExit(const std::string& thread);

} // namespace vktest
