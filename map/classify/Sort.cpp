/*
 * Sorts arrays of four numeric types by insertion, finding each place with a binary search. The
 * public methods pick the element type and hand over to sortInPlace or sortOrder. Both work on a
 * zero-based copy of the elements and write back through the caller's bounds, so an array without
 * elements raises before anything is changed. The order form leaves the input alone and moves a
 * parallel list of original indices through the same steps.
 */
#include "map/classify/Sort.h"

#include "com/ClassRegistry.h"
#include "vb/Error.h"

#include <cstring>
#include <vector>

namespace ovnclsfy {

namespace {
const com::Registrar sortRegistrar(com::classEntry<CSort>(CSort::CLSID, QStringLiteral("ovnClsfy.CSort")));

// Sorts t (the elements lo..hi of the array, t[0] being element lo) and, when
// order is given, keeps it in step (order[k] = the original index).
template <class T>
void binaryInsertion(std::vector<T>& t, std::vector<int32_t>* order, bool descending)
{
    auto before = [descending](const T& a, const T& b) { return descending ? a > b : a < b; };
    const std::size_t n = t.size();
    for (std::size_t i = 1; i < n; ++i) {
        const T x = t[i];
        // Elements 0..i-1 are already in order, so one that does not belong before its left
        // neighbour can stay. This also keeps an equal neighbour in front.
        if (!before(x, t[i - 1])) continue;
        // x belongs before t[i - 1], so the place found is at most i - 1 and the shift below ends
        // at slot i.
        std::ptrdiff_t a = 0, b = static_cast<std::ptrdiff_t>(i) - 1;
        std::size_t place = 0;
        for (;;) {
            const std::ptrdiff_t m = (a + b) / 2;
            // The first equal element met ends the search, which can reverse equals: 1, 2, 1
            // ascending meets the first 1 at m = 0 and gives the order 3, 1, 2.
            if (t[static_cast<std::size_t>(m)] == x) {
                place = static_cast<std::size_t>(m);
                break;
            }
            if (before(t[static_cast<std::size_t>(m)], x)) a = m + 1;
            else b = m - 1;
            if (b < a) {
                place = static_cast<std::size_t>(a);
                break;
            }
        }
        // A raw memory move suits only trivially copyable element types, such as the numbers used
        // here.
        std::memmove(&t[place + 1], &t[place], (i - place) * sizeof(T));
        t[place] = x;
        if (order) {
            // Saved first, because the shift overwrites slot i of the order.
            const int32_t idx = (*order)[i];
            std::memmove(&(*order)[place + 1], &(*order)[place], (i - place) * sizeof(int32_t));
            (*order)[place] = idx;
        }
    }
}

template <class T>
std::vector<T> workingCopy(const vb::Array<T>& arr)
{
    if (!arr.isDimensioned() || arr.size() == 0) vb::raise(vb::err::SubscriptOutOfRange);
    return std::vector<T>(arr.begin(), arr.end());
}

template <class T>
bool sortInPlace(vb::Array<T>& arr, bool descending)
{
    std::vector<T> t = workingCopy(arr);
    binaryInsertion<T>(t, nullptr, descending);
    int i = arr.LBound();
    for (const T& v : t) arr(i++) = v;
    return true;
}

template <class T>
bool sortOrder(const vb::Array<T>& arr, bool descending, vb::Array<int32_t>& newOrder)
{
    std::vector<T> t = workingCopy(arr);
    const int lo = arr.LBound();
    std::vector<int32_t> order(t.size());
    for (std::size_t k = 0; k < order.size(); ++k) order[k] = lo + static_cast<int32_t>(k);
    binaryInsertion<T>(t, &order, descending);
    // Filled under the bounds of arr and moved over newOrder at the end, so whatever bounds
    // newOrder had are replaced.
    vb::Array<int32_t> out(lo, arr.UBound());
    for (std::size_t k = 0; k < order.size(); ++k) out(lo + static_cast<int>(k)) = order[k];
    newOrder = std::move(out);
    return true;
}
} // namespace

bool CSort::BinarySortDouble(vb::Array<double>& a, bool d) const { return sortInPlace(a, d); }
bool CSort::BinarySortInteger(vb::Array<int16_t>& a, bool d) const { return sortInPlace(a, d); }
bool CSort::BinarySortLong(vb::Array<int32_t>& a, bool d) const { return sortInPlace(a, d); }
bool CSort::BinarySortSingle(vb::Array<float>& a, bool d) const { return sortInPlace(a, d); }
bool CSort::BinarySortOrderDouble(const vb::Array<double>& a, bool d, vb::Array<int32_t>& o) const { return sortOrder(a, d, o); }
bool CSort::BinarySortOrderLong(const vb::Array<int32_t>& a, bool d, vb::Array<int32_t>& o) const { return sortOrder(a, d, o); }
bool CSort::BinarySortOrderSingle(const vb::Array<float>& a, bool d, vb::Array<int32_t>& o) const { return sortOrder(a, d, o); }
bool CSort::BinarySortOrderInteger(const vb::Array<int16_t>& a, bool d, vb::Array<int32_t>& o) const { return sortOrder(a, d, o); }

} // namespace ovnclsfy
