// CZData: single cells, cell lists, and the values of a result table looked
// up through its index grid.
#include "map/grid/D2Grid.h"
#include "map/grid/GridUtil.h"
#include "map/grid/ZData.h"
#include "map/grid/ZDataSupport.h"
#include "map/objects/DataProperties.h"
#include "map/rasterinfo/TopoInfo.h"
#include "vb/Conversion.h"

#include <algorithm>
#include <optional>

namespace ovngrid {

using namespace zdata;

namespace {

// The reader's point answer at a cell: the reader answers 0 for a point
// outside its file, so a cell outside the grid or outside every tile of the
// reader is no data here.
double pointCellValue(ovninfo::CTopoInfo& reader, int32_t col, int32_t row, int32_t cols, int32_t rows, double x,
                      double y, double noData)
{
    // Cell numbers start at 1. The bounds test comes first, so a cell outside the grid costs no
    // tile search and no read.
    if (col < 1 || col > cols || row < 1 || row > rows) return noData;
    bool inFile = false;
    // The search stops at the first tile whose extent holds the point. Without this test a 0
    // answered for a point between tiles would pass for a measured 0.
    for (int32_t t = 1; t <= reader.tileCount() && !inFile; ++t)
        inFile = ovninfo::extentHolds(reader.tile(t).Extent, x, y);
    if (!inFile) return noData;
    return readerValue(reader.GetPointData(x, y), noData);
}

// A list of Longs that grows as entries are appended, from index 1.
struct CellLookupList {
    vb::Array<int32_t> cols, rows, positions;
    vb::Array<double> values;
    int32_t count = 0;
    // At least one element is allocated even for a capacity of 0, so the arrays have valid bounds
    // 1 to 1 for an empty cell list.
    explicit CellLookupList(int32_t capacity)
        : cols(1, std::max(capacity, 1)), rows(1, std::max(capacity, 1)), positions(1, std::max(capacity, 1)),
          values(1, std::max(capacity, 1))
    {
    }
    // The arrays are not resized here, so the capacity given at construction must cover every
    // append. Callers size the list by the number of cells and append at most once per cell.
    void append(int32_t col, int32_t row, int32_t position, double value = 0)
    {
        ++count;
        cols(count) = col;
        rows(count) = row;
        positions(count) = position;
        values(count) = value;
    }
};

// The number of cells of a list, for sizing work lists.
int32_t cellListSize(const vb::Array<int32_t>& cells)
{
    // An array that was never dimensioned counts as an empty list and is not asked for its size.
    return cells.isDimensioned() ? cells.size() : 0;
}

} // namespace

// An empty optional does not mean no data: it tells the caller to go on and ask the reader. Any
// value returned, no data included, is final.
std::optional<double> CZData::asciiCellValue(int32_t Col, int32_t Row) const
{
    const double noData = Header_.NoData;
    if (UseBinaryForAscii_) {
        // The flag starts as false, so a check that does not get as far as its answer counts as
        // having no usable copy.
        bool copy = false;
        skipStep([&] { copy = reader().ValidBinaryForAscii(); });
        if (!copy) return noData;
        return std::nullopt; // the reader answers from the copy
    }
    std::optional<double> answer;
    if (AsciiLoaded_ && DataValues_) skipStep([&] { answer = valueAt(*DataValues_, Col, Row); });
    return answer.value_or(noData);
}

// The sources are tried in a fixed order: a tiled layer gives no data, then the index grid, then
// ASCII values, and last a point read at the cell centre.
double CZData::GetData(int32_t Col, int32_t Row)
{
    const double noData = Header_.NoData;
    std::optional<double> answer;
    skipStep([&] {
        // With tiles a column and row alone do not tell which tile is meant; GetDataExt takes the
        // tile number for that.
        if (layer().TilesCount() >= 1) answer = noData;
    });
    if (answer) return *answer;

    if (IndexData_) {
        skipStep([&] {
            const double index = IndexData_->GetData(Col, Row);
            // The index grid's value is a row number in the one-column result table. An index of
            // 12 at this cell reads column 1, row 12. The test against the index grid's own no
            // data value must come before the conversion, or that marker would be used as a row
            // number.
            answer = index == IndexData_->Header().NoData
                         ? noData
                         : readerValue(reader().GetCellData(1, vb::CLng(index), 1), noData);
        });
        return answer.value_or(noData);
    }
    if (trimUpper(Header_.Layout) == QLatin1String("ASC"))
        if (const auto ascii = asciiCellValue(Col, Row)) return *ascii;
    skipStep([&] {
        const CD2Grid& g = layer();
        answer = pointCellValue(reader(), Col, Row, g.Cols(), g.Rows(), cellCentreX(Col), cellCentreY(Row), noData);
    });
    return answer.value_or(noData);
}

// TileIndex counts only when the layer has tiles; otherwise it is ignored and the cell is read
// from the layer's own grid. With tiles, Col and Row count within the tile.
double CZData::GetDataExt(int32_t Col, int32_t Row, int32_t TileIndex)
{
    const double noData = Header_.NoData;
    std::optional<double> answer;
    int32_t tiles = 0;
    skipStep([&] { tiles = layer().TilesCount(); });

    if (trimUpper(Header_.Layout) == QLatin1String("ASC")) {
        if (tiles >= 1) return noData;
        if (const auto ascii = asciiCellValue(Col, Row)) return *ascii;
    }
    if (tiles >= 1) {
        if (TileIndex < 1 || TileIndex > tiles) return noData;
        skipStep([&] {
            // A reader of its own for the call: the tile's file and header.
            ovninfo::CTopoInfo tileReader;
            const QString name = layer().TileFileName(TileIndex);
            TTopoHeaderExt h;
            if (!tileReader.GetHeaderInfoExt(name, h, 0)) {
                answer = noData;
                return;
            }
            // Half a cell is taken off to reach the centre. With Xdim 25 and xMin 1000, column 3
            // gives 2.5 * 25 + 1000 = 1062.5. Rows count down from the top, so y is subtracted
            // from yMax: with yMax 2000 and Ydim 25, row 1 gives 1987.5.
            const double x = (Col - 0.5) * h.Xdim + h.Extent.xMin;
            const double y = h.Extent.yMax - (Row - 0.5) * h.Ydim;
            tileReader.setPath(name);
            answer = pointCellValue(tileReader, Col, Row, h.nCols, h.nRows, x, y, noData);
        });
        return answer.value_or(noData);
    }
    skipStep([&] {
        const CD2Grid& g = layer();
        answer = pointCellValue(reader(), Col, Row, g.Cols(), g.Rows(), cellCentreX(Col), cellCentreY(Row), noData);
    });
    return answer.value_or(noData);
}

// CellCols sets the bounds for the whole call; CellRows must cover the same range. With an index
// grid the values are written in place, so CellValues must then already be dimensioned to those
// bounds too.
bool CZData::GetDataCells(vb::Array<int32_t>& CellCols, vb::Array<int32_t>& CellRows, vb::Array<double>& CellValues)
{
    bool result = false;
    if (IndexData_) {
        vb::Array<double> index;
        bool ok = false;
        skipStep([&] { ok = IndexData_->GetDataCells(CellCols, CellRows, index); });
        if (!ok) return false;
        const double indexNoData = IndexData_->headerNoDataText();
        const double noData = headerNoDataText();
        skipStep([&] {
            CellLookupList lookup(cellListSize(CellCols));
            for (int32_t i = CellCols.LBound(); i <= CellCols.UBound(); ++i) {
                // No data is filled in first, so cells without an index entry already hold their
                // answer and can be left out of the table read.
                CellValues(i) = noData;
                if (index(i) == indexNoData) continue;
                // The position is kept because the work list is denser than the cell list. For
                // cells 1 to 4 with indexes 7, none, 3, none it holds rows 7 and 3 with positions
                // 1 and 3, so the second value read goes back to cell 3.
                lookup.append(1, vb::CLng(index(i)), i);
            }
            if (lookup.count == 0) return;
            if (reader().GetCellsData(lookup.cols, lookup.rows, lookup.values, 1, 1, lookup.count)) {
                for (int32_t j = 1; j <= lookup.count; ++j) CellValues(lookup.positions(j)) = lookup.values(j);
                result = true;
            }
        });
        return result;
    }
    if (trimUpper(Header_.Layout) == QLatin1String("ASC")) {
        bool copy = false;
        // Both conditions are needed to use the binary copy. When they hold, the code falls
        // through to the point read at the end, as for other layouts.
        skipStep([&] { copy = reader().ValidBinaryForAscii() && UseBinaryForAscii_; });
        if (!copy) {
            if (!AsciiLoaded_ || !DataValues_) return false;
            skipStep([&] {
                // The values are gathered in a local array and moved over only when complete, so a
                // failure halfway leaves the caller's array as it was.
                vb::Array<double> values(CellCols.LBound(), CellCols.UBound());
                for (int32_t i = CellCols.LBound(); i <= CellCols.UBound(); ++i)
                    values(i) = valueAt(*DataValues_, CellCols(i), CellRows(i));
                CellValues = std::move(values);
                result = true;
            });
            return result;
        }
    }
    skipStep([&] {
        vb::Array<double> x(CellCols.LBound(), CellCols.UBound()), y(CellCols.LBound(), CellCols.UBound());
        for (int32_t i = CellCols.LBound(); i <= CellCols.UBound(); ++i) {
            x(i) = cellCentreX(CellCols(i));
            y(i) = cellCentreY(CellRows(i));
        }
        result = reader().GetPointsData(x, y, CellValues);
    });
    return result;
}

// This grid's own reader is asked first, and the index grid only when that reader has nothing to
// report. File is left alone here unless a read past the end was met.
bool CZData::TakeReadPastEnd(QString& File)
{
    bool met = false;
    skipStep([&] { met = reader().TakeReadPastEndOfFile(); });
    if (met) {
        File = DataFile_;
        return true;
    }
    return IndexData_ && IndexData_->TakeReadPastEnd(File);
}

bool CZData::SetDataCells(vb::Array<int32_t>& CellCols, vb::Array<int32_t>& CellRows, vb::Array<double>& CellValues)
{
    bool result = false;
    int32_t tiles = 0;
    skipStep([&] { tiles = layer().TilesCount(); });
    // The range in the properties can only grow here. Writing 60 into a range of 0 to 50 makes it
    // 0 to 60, and overwriting that cell with 10 later leaves it at 60, since finding the true
    // maximum would take a full scan.
    const auto widen = [this](double v) {
        if (v < Properties_->MinValue()) Properties_->setMinValue(v);
        if (v > Properties_->MaxValue()) Properties_->setMaxValue(v);
    };
    if (IndexData_) {
        if (tiles >= 1) return false;
        vb::Array<double> index;
        bool ok = false;
        skipStep([&] { ok = IndexData_->GetDataCells(CellCols, CellRows, index); });
        if (!ok) return false;
        const double indexNoData = IndexData_->headerNoDataText();
        skipStep([&] {
            CellLookupList lookup(cellListSize(CellCols));
            for (int32_t i = CellCols.LBound(); i <= CellCols.UBound(); ++i) {
                // A cell without an index entry has no table row to store its value in, so its new
                // value is dropped.
                if (index(i) == indexNoData) continue;
                // The write goes to the table row and not to the cell, so it shows at every cell
                // that carries the same index.
                lookup.append(1, vb::CLng(index(i)), i, CellValues(i));
                widen(CellValues(i));
            }
            if (lookup.count == 0) return;
            ReadState_.Changed = true;
            result = reader().SetCellsData(lookup.cols, lookup.rows, lookup.values, 1, 1, lookup.count);
        });
        return result;
    }
    if (trimUpper(Header_.Layout) == QLatin1String("ASC")) {
        if (tiles >= 1) return false;
        bool copy = false;
        skipStep([&] { copy = reader().ValidBinaryForAscii() && UseBinaryForAscii_; });
        if (!copy) {
            if (!AsciiLoaded_ || !DataValues_) return false;
            skipStep([&] {
                for (int32_t i = CellCols.LBound(); i <= CellCols.UBound(); ++i) {
                    setValueAt(*DataValues_, CellCols(i), CellRows(i), CellValues(i));
                    widen(CellValues(i));
                }
                result = true;
            });
            return result;
        }
    }
    if (tiles >= 1) return false;
    ReadState_.Changed = true;
    skipStep([&] { result = reader().SetCellsData(CellCols, CellRows, CellValues, 1, 0, 0); });
    return result;
}

// The caller keeps Seen, Low and High between calls and starts with Seen false. Values 5, 2, 9
// give 5 to 5, then 2 to 5, then 2 to 9. Until a first real value arrives Low and High stay as the
// caller set them.
void UpdateMinMax(float Value, float NoDataValue, bool& Seen, double& Low, double& High)
{
    if (Value == NoDataValue) return;
    if (!Seen) {
        Seen = true;
        Low = High = Value;
    } else if (float(Low) > Value) {
        Low = Value;
    } else if (float(High) < Value) {
        High = Value;
    }
}

void LookupIndexedData(ZValues& Output, const ZValues& Index, const CellListReader& Reader,
                       const TTopoHeaderExt& Header, double IndexNoData, bool Track, double NoData, double& Minimum,
                       double& Maximum)
{
    // Both limits stay at no data when the function returns early, when Track is false or when no
    // cell gets a value.
    Minimum = Maximum = NoData;
    if (!Index || Header.nBits != 32) return;
    std::visit(
        [&](const auto& index) {
            const int32_t w = index.lastCol - index.firstCol + 1;
            // The count is made in 64 bits, because columns times rows can exceed a 32-bit
            // integer.
            const int64_t total = int64_t(w) * (index.lastRow - index.firstRow + 1);
            if (w < 1 || total < 1) return;
            constexpr int32_t kBatch = 50000; // cells per reader call, whole rows only
            // A batch must hold at least one whole row, so a grid wider than kBatch raises the
            // capacity to its width.
            const int32_t capacity = std::max(w, kBatch);
            // The work lists are made once and reused by every batch: the
            // cells (column, row) and the table cells (column 1, row) they
            // take their values from.
            const int32_t size = int32_t(std::min<int64_t>(total, capacity));
            vb::Array<int32_t> cellCols(1, size), cellRows(1, size), tableCols(1, size), tableRows(1, size);
            vb::Array<double> values;
            int32_t k = 0;

            ovninfo::AreaArray<float> out;
            out.firstCol = index.firstCol;
            out.lastCol = index.lastCol;
            out.firstRow = index.firstRow;
            out.lastRow = index.lastRow;
            out.cells.assign(size_t(total), 0.0f);
            const float noData = float(Header.NoData);
            bool seen = false;
            const auto flush = [&] {
                if (Reader(tableCols, tableRows, values, 1, k))
                    for (int32_t j = 1; j <= k; ++j) {
                        // The value is narrowed to float before it is compared, as the no data
                        // value was, so the two can match exactly.
                        const float v = float(values(j));
                        out.at(cellCols(j), cellRows(j)) = v;
                        if (Track) UpdateMinMax(v, noData, seen, Minimum, Maximum);
                    }
                // The count is reset whether or not the read succeeded, so the next batch starts
                // again at entry 1.
                k = 0;
            };
            for (int32_t r = index.firstRow; r <= index.lastRow; ++r) {
                for (int32_t c = index.firstCol; c <= index.lastCol; ++c) {
                    const double v = double(index.at(c, r));
                    if (v == IndexNoData) {
                        out.at(c, r) = noData;
                        continue;
                    }
                    ++k;
                    cellCols(k) = c;
                    cellRows(k) = r;
                    tableCols(k) = 1;
                    tableRows(k) = vb::CLng(v);
                }
                // The batch is sent when another full row might not fit. With 300 columns all
                // indexed, 165 rows give 49500 + 300, which still fits; after 166 rows 49800 + 300
                // passes 50000 and the batch is flushed. This check keeps k within the work lists,
                // as nothing tests it inside the row.
                if (w + k > kBatch) flush();
            }
            // The rows left after the last full batch are still waiting in the work lists.
            if (k > 0) flush();
            // Output is replaced only once all batches are done; an early return leaves its former
            // content.
            Output = ovninfo::AreaData(std::move(out));
        },
        *Index);
}

} // namespace ovngrid
