#pragma once
// The tools library's message boxes (warnings about damaged input) go
// nowhere while fuzzing.
#include "map/tools/Tools.h"

namespace fuzz {

inline void quietToolMessages()
{
    static const bool once = [] {
        tools::setMessageHandler([](const QString&, int, const QString&) {});
        return true;
    }();
    (void)once;
}

} // namespace fuzz
