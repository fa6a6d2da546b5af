#pragma once
// The Single arrays the result readers hand out: one to three dimensions,
// each with its own bounds, the first index varying fastest in memory (so
// one location's values lie next to the other locations' values of the same
// series and time step). An index outside the bounds, or the wrong number of
// indices, raises 9 (subscript out of range).
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace ovndata {

class SingleArray {
public:
    struct Bounds {
        int lower = 1;
        int upper = 0;
        friend bool operator==(const Bounds&, const Bounds&) = default;
    };

    // The most elements one array may hold (1 GiB of Singles); a larger
    // dimensioning raises 7 (out of memory) instead of trying.
    static constexpr std::size_t kMaxElements = std::size_t(1) << 28;

    SingleArray() = default;
    SingleArray(std::initializer_list<Bounds> dims) { ReDim(dims); }

    // ReDim a(l1 To u1[, l2 To u2[, l3 To u3]]): every element 0. An upper
    // bound below its lower bound minus one raises 9.
    void ReDim(std::initializer_list<Bounds> dims);
    // Erase: back to not dimensioned.
    void Erase();

    bool isDimensioned() const { return rank_ > 0; }
    int rank() const { return rank_; }
    // Bounds of dimension 1..rank; 9 for another dimension or an array that
    // was never dimensioned.
    int LBound(int dimension = 1) const;
    int UBound(int dimension = 1) const;
    // Number of elements along a dimension (0 when not dimensioned).
    int extent(int dimension) const;
    std::size_t size() const { return data_.size(); }

    float& operator()(int i) { return data_[offsetOf({i})]; }
    float operator()(int i) const { return data_[offsetOf({i})]; }
    float& operator()(int i, int j) { return data_[offsetOf({i, j})]; }
    float operator()(int i, int j) const { return data_[offsetOf({i, j})]; }
    float& operator()(int i, int j, int k) { return data_[offsetOf({i, j, k})]; }
    float operator()(int i, int j, int k) const { return data_[offsetOf({i, j, k})]; }

    // The flat position of an element (checked as element access is).
    std::size_t offsetOf(std::initializer_list<int> index) const;

    float* data() { return data_.data(); }
    const float* data() const { return data_.data(); }
    const std::vector<float>& values() const { return data_; }

    friend bool operator==(const SingleArray&, const SingleArray&) = default;

private:
    std::vector<float> data_;
    std::array<Bounds, 3> dims_{};
    int rank_ = 0;
};

} // namespace ovndata
