// The user's number format of this test program: "C" unless a test asks for
// another (vb::LocaleScope), also when the process runs under a Dutch
// desktop's locale, whose C library the code must not follow.
#include "vb/Locale.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

class DialogsLocaleEnvironment : public ::testing::Environment {
public:
    void SetUp() override { vb::setLocale(QLocale::c()); }
    void TearDown() override { vb::resetLocale(); }
};

const auto* const dialogsLocale = ::testing::AddGlobalTestEnvironment(new DialogsLocaleEnvironment);

} // namespace
