#pragma once
// The C library's locale in a test, as a Qt application sets it on a
// desktop: QCoreApplication takes it from the environment
// (setlocale(LC_ALL, "")), so under LC_ALL=nl_NL.UTF-8 printf and strtod
// write and read a decimal comma. The runtime must not notice.
#include <clocale>
#include <string>

#include <gtest/gtest.h>

class CLibraryLocale {
public:
    static constexpr const char* dutch = "nl_NL.UTF-8";

    explicit CLibraryLocale(const char* name)
    {
        const char* current = std::setlocale(LC_ALL, nullptr);
        previous_ = current ? current : "C";
        active_ = std::setlocale(LC_ALL, name) != nullptr;
    }
    ~CLibraryLocale() { std::setlocale(LC_ALL, previous_.c_str()); }
    CLibraryLocale(const CLibraryLocale&) = delete;
    CLibraryLocale& operator=(const CLibraryLocale&) = delete;

    // Whether the locale exists here (scripts/install-deps makes nl_NL.UTF-8).
    bool active() const { return active_; }

private:
    std::string previous_;
    bool active_ = false;
};

// Leaves the test when the Dutch locale is not installed.
#define VK_WITH_DUTCH_C_LIBRARY(scope)                                                                   \
    CLibraryLocale scope(CLibraryLocale::dutch);                                                         \
    if (!scope.active()) GTEST_SKIP() << "the locale nl_NL.UTF-8 is not installed (scripts/install-deps)"
