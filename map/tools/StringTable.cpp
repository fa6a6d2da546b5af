/*
 * Stores each row as far as its last set cell and answers for the rest of the bounds with an empty
 * text. Single reads and writes go through check first, so a position outside the bounds raises,
 * while one past a short row's end does not.
 */
#include "map/tools/StringTable.h"

#include "vb/Error.h"

namespace tools {

StringTable::StringTable(std::size_t columns, std::size_t rows) : columns_(columns), rows_(rows) {}

void StringTable::check(std::size_t column, std::size_t row) const
{
    if (column >= columns_ || row >= rows_.size()) vb::raise(vb::err::SubscriptOutOfRange);
}

const QString& StringTable::operator()(std::size_t column, std::size_t row) const
{
    static const QString none;
    check(column, row);
    const std::vector<QString>& cells = rows_[row];
    return column < cells.size() ? cells[column] : none;
}

void StringTable::set(std::size_t column, std::size_t row, QString value)
{
    check(column, row);
    std::vector<QString>& cells = rows_[row];
    if (column >= cells.size()) {
        // Reading past the row's end gives an empty text anyway, so the row need not grow.
        if (value.isEmpty()) return;
        cells.resize(column + 1);
    }
    cells[column] = std::move(value);
}

std::vector<QString> StringTable::column(std::size_t column) const
{
    std::vector<QString> out;
    out.reserve(rows_.size());
    for (std::size_t r = 0; r < rows_.size(); ++r) out.push_back((*this)(column, r));
    return out;
}

} // namespace tools
