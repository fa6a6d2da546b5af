#pragma once
// A one-dimensional array with an explicit lower bound, as the runtime's
// Dim a(lo To hi). Access outside the bounds raises 9, as does LBound/UBound
// of an array that was never dimensioned.
#include "vb/Error.h"

#include <cstddef>
#include <utility>
#include <deque>

namespace vb {

template <class T>
class Array {
public:
    Array() = default;
    // Dim a(upper): bounds 0..upper.
    explicit Array(int upper) { ReDim(0, upper); }
    // Dim a(lower To upper).
    Array(int lower, int upper) { ReDim(lower, upper); }

    // ReDim a(lower To upper): new, default-valued elements. upper < lower - 1
    // raises 9; upper == lower - 1 gives a dimensioned empty array.
    void ReDim(int lower, int upper)
    {
        checkBounds(lower, upper);
        lower_ = lower;
        data_.assign(static_cast<std::size_t>(static_cast<long long>(upper) - lower + 1), T{});
        dimensioned_ = true;
    }
    void ReDim(int upper) { ReDim(0, upper); }
    // ReDim Preserve a(upper): keeps the lower bound and the elements that
    // stay inside (only the upper bound may change, as in the runtime).
    void ReDimPreserve(int upper)
    {
        checkBounds(lower_, upper);
        data_.resize(static_cast<std::size_t>(static_cast<long long>(upper) - lower_ + 1));
        dimensioned_ = true;
    }
    // Erase: back to never dimensioned.
    void Erase()
    {
        data_.clear();
        lower_ = 0;
        dimensioned_ = false;
    }

    bool isDimensioned() const { return dimensioned_; }
    int LBound() const
    {
        if (!dimensioned_)
            raise(err::SubscriptOutOfRange);
        return lower_;
    }
    int UBound() const
    {
        if (!dimensioned_)
            raise(err::SubscriptOutOfRange);
        return lower_ + static_cast<int>(data_.size()) - 1;
    }
    int size() const { return static_cast<int>(data_.size()); }

    T& operator()(int i) { return data_[offset(i)]; }
    const T& operator()(int i) const { return data_[offset(i)]; }
    T& operator[](int i) { return data_[offset(i)]; }
    const T& operator[](int i) const { return data_[offset(i)]; }

    auto begin() { return data_.begin(); }
    auto end() { return data_.end(); }
    auto begin() const { return data_.begin(); }
    auto end() const { return data_.end(); }
    const std::deque<T>& values() const { return data_; }

private:
    static void checkBounds(int lower, int upper)
    {
        if (static_cast<long long>(upper) < static_cast<long long>(lower) - 1)
            raise(err::SubscriptOutOfRange);
    }
    std::size_t offset(int i) const
    {
        const long long k = static_cast<long long>(i) - lower_;
        if (!dimensioned_ || k < 0 || k >= static_cast<long long>(data_.size()))
            raise(err::SubscriptOutOfRange);
        return static_cast<std::size_t>(k);
    }

    std::deque<T> data_;
    int lower_ = 0;
    bool dimensioned_ = false;
};

template <class T> int LBound(const Array<T>& a) { return a.LBound(); }
template <class T> int UBound(const Array<T>& a) { return a.UBound(); }

} // namespace vb
