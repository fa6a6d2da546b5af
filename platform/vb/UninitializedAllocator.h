#pragma once
// An allocator whose vectors grow without filling the new elements: for
// work arrays of millions of numbers that are written before they are read
// (contouring's node arrays, the projection formulas' results), filling
// them first costs as much as the pass that writes them. Elements given a
// value (push_back, assign, resize with a value) are constructed as usual.
//
// Header only, with no dependency: libraries that link nothing of the
// runtime use it as well.
#include <memory>
#include <new>
#include <utility>

namespace vb {

template <class T>
struct UninitializedAllocator : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = UninitializedAllocator<U>;
    };
    UninitializedAllocator() = default;
    template <class U>
    UninitializedAllocator(const UninitializedAllocator<U>&) noexcept
    {
    }
    template <class U>
    void construct(U* p) noexcept
    {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

} // namespace vb
