#pragma once
// The bytes the process's allocator has handed out and not got back: the
// address sanitizer's own count in the sanitizer build, the C library's
// otherwise. Tests compare it before and after a piece of work to see what
// the work keeps.
#include <cstddef>

// GCC says the address sanitizer is on with __SANITIZE_ADDRESS__, clang 14
// only through __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define VK_HEAP_IN_USE_FROM_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VK_HEAP_IN_USE_FROM_SANITIZER 1
#endif
#endif

#if defined(VK_HEAP_IN_USE_FROM_SANITIZER)
// The sanitizer's runtime has it; not every compiler ships its header.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes(void);
#else
#include <malloc.h>
#endif

namespace heaptest {

inline std::size_t heapInUse()
{
#if defined(VK_HEAP_IN_USE_FROM_SANITIZER)
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
#endif
}

} // namespace heaptest
