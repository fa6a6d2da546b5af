#pragma once
// The run-time error number a call raises; 0 when it raises none.
#include "vb/Error.h"

#include <functional>

namespace forms::test {

inline int errorOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const vb::Error& e) {
        return e.number();
    }
    return 0;
}

} // namespace forms::test
