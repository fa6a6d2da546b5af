/*
 * Keeps up to three dimensions in one flat vector; ReDim sets bounds and storage together, and
 * offsetOf turns indices into a position in it.
 */
#include "map/resultdata/SingleArray.h"

#include "vb/Error.h"

namespace ovndata {

void SingleArray::ReDim(std::initializer_list<Bounds> dims)
{
    if (dims.size() < 1 || dims.size() > 3)
        vb::raise(vb::err::SubscriptOutOfRange);
    std::size_t total = 1;
    for (const Bounds& b : dims) {
        // Widened first, since the extent of two int bounds can exceed an int. A count of 0, as in
        // 1 To 0, is allowed.
        const long long n = static_cast<long long>(b.upper) - b.lower + 1;
        if (n < 0)
            vb::raise(vb::err::SubscriptOutOfRange);
        // Dividing the limit avoids overflow in the product.
        if (n > 0 && total > kMaxElements / static_cast<std::size_t>(n))
            vb::raise(vb::err::OutOfMemory);
        total *= static_cast<std::size_t>(n);
    }
    if (total > kMaxElements)
        vb::raise(vb::err::OutOfMemory);
    // The checks come first, so a refused ReDim leaves the array unchanged.
    data_.assign(total, 0.0f);
    dims_ = {};
    rank_ = 0;
    for (const Bounds& b : dims)
        dims_[static_cast<std::size_t>(rank_++)] = b;
}

void SingleArray::Erase()
{
    data_.clear();
    data_.shrink_to_fit();
    dims_ = {};
    rank_ = 0;
}

int SingleArray::LBound(int dimension) const
{
    if (dimension < 1 || dimension > rank_)
        vb::raise(vb::err::SubscriptOutOfRange);
    return dims_[static_cast<std::size_t>(dimension - 1)].lower;
}

int SingleArray::UBound(int dimension) const
{
    if (dimension < 1 || dimension > rank_)
        vb::raise(vb::err::SubscriptOutOfRange);
    return dims_[static_cast<std::size_t>(dimension - 1)].upper;
}

int SingleArray::extent(int dimension) const
{
    if (dimension < 1 || dimension > rank_)
        return 0;
    const Bounds& b = dims_[static_cast<std::size_t>(dimension - 1)];
    return b.upper - b.lower + 1;
}

// The stride grows by each extent passed: with bounds 1 To 4 and 1 To 3, index (2, 3) gives 1 + 2
// * 4 = 9.
std::size_t SingleArray::offsetOf(std::initializer_list<int> index) const
{
    if (static_cast<int>(index.size()) != rank_)
        vb::raise(vb::err::SubscriptOutOfRange);
    std::size_t offset = 0;
    std::size_t stride = 1;
    std::size_t d = 0;
    for (int i : index) {
        const Bounds& b = dims_[d++];
        if (i < b.lower || i > b.upper)
            vb::raise(vb::err::SubscriptOutOfRange);
        offset += static_cast<std::size_t>(static_cast<long long>(i) - b.lower) * stride;
        stride *= static_cast<std::size_t>(static_cast<long long>(b.upper) - b.lower + 1);
    }
    return offset;
}

} // namespace ovndata
