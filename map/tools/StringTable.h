#pragma once
// A two-dimensional table of texts indexed (column, row) from 0, as the old
// string arrays were: fixed bounds, every cell readable, a cell never set is
// empty. Storage follows the cells set, not the bounds: each row keeps its
// cells up to the last one set, so a table read from a file stays in
// proportion to the file however wide its widest row.
#include <QString>

#include <cstddef>
#include <vector>

namespace tools {

class StringTable {
public:
    StringTable() = default;
    // Bounds 0..columns-1 and 0..rows-1.
    StringTable(std::size_t columns, std::size_t rows);

    std::size_t columns() const { return columns_; }
    std::size_t rows() const { return rows_.size(); }
    bool empty() const { return columns_ == 0 || rows_.empty(); }

    // The cell; error 9 outside the bounds.
    const QString& operator()(std::size_t column, std::size_t row) const;
    void set(std::size_t column, std::size_t row, QString value);

    // A whole column, rows 0..rows-1.
    std::vector<QString> column(std::size_t column) const;

private:
    void check(std::size_t column, std::size_t row) const;

    std::size_t columns_ = 0;
    std::vector<std::vector<QString>> rows_;
};

} // namespace tools
