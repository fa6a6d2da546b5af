/*
 * Derives grid geometry from two text formats and writes their values into binary copies. For a
 * point list the header reader scans the whole file, and the converter relies on the origin and
 * cell sizes it found; for KDH the header reader also yields the position where the values start,
 * which the converter takes. Both converters use BinaryCopy in the order begin, write rows,
 * finish, and turn raised vb errors into false. SortValues orders the coordinates before their
 * spacing is measured.
 */
#include "map/rasterinfo/PointGrid.h"

#include "map/rasterinfo/AsciiGrid.h"
#include "map/rasterinfo/BilData.h"
#include "map/rasterinfo/BinaryCopy.h"
#include "map/rasterinfo/DefinitionFile.h"
#include "map/rasterinfo/Helpers.h"
#include "map/rasterinfo/TextGrid.h"
#include "vb/Codec.h"
#include "vb/Conversion.h"
#include "vb/Error.h"
#include "vb/Strings.h"

#include <QFile>
#include <QSet>

#include <cmath>
#include <cstring>

namespace ovninfo {

namespace {

const QString kSourcePointGrid = QStringLiteral("modAsc");

// Tokens of one text line (1..count).
struct Tokens {
    vb::Array<QString> list;
    int32_t count = 0;
    explicit Tokens(const QByteArray& line) { Tokenize(vb::fromCp1252(line), 0, list, count); }
    // A position outside 1..count gives empty text, so a caller may ask a short line for token 4
    // without testing the count first.
    QString at(int32_t i) const { return i >= 1 && i <= count ? list[i] : QString(); }
};

bool isTag(const Tokens& t)
{
    return t.count >= 1 && t.at(1).compare(QLatin1String("GRID"), Qt::CaseInsensitive) == 0;
}

// Smallest positive spacing of ascending values and the count it gives.
void spacing(vb::Array<double>& values, double& size, int32_t& count)
{
    size = 1;
    count = 1;
    const int32_t n = values.isDimensioned() ? values.size() : 0;
    if (n < 2)
        return;
    SortValues(values, values.UBound(), false);
    double smallest = values[values.LBound() + 1] - values[values.LBound()];
    for (int32_t i = values.LBound() + 2; i <= values.UBound(); ++i)
        smallest = std::min(smallest, values[i] - values[i - 1]);
    // Negated so that NaN ends here too. Texts such as 1 and 1.0 are distinct but equal as
    // numbers, which makes the gap 0 and leaves size and count at 1.
    if (!(smallest > 0))
        return;
    size = smallest;
    // Missing positions are counted in: 10, 20 and 40 have smallest spacing 10, so (40 - 10) / 10
    // + 1 gives 4.
    count = vb::CLng((values[values.UBound()] - values[values.LBound()]) / size + 1);
}

vb::Array<double> numbers(const QSet<QString>& texts, const QList<QString>& order)
{
    vb::Array<double> a(1, int32_t(texts.size()));
    int32_t i = 1;
    for (const QString& t : order)
        a[i++] = vb::Val(t);
    return a;
}

bool isLayout(const TTopoHeaderExt& h, const char* layout)
{
    return vb::Trim(h.Layout).compare(QLatin1String(layout), Qt::CaseInsensitive) == 0;
}

} // namespace

// A value that is out of place is moved to a position found by halving the sorted part before it.
// The work is done on a copy, so the caller's array can stay as it was when an order list is
// wanted.
template <class T>
bool SortValues(vb::Array<T>& values, int32_t last, bool descending, vb::Array<int32_t>* order)
{
    if (!values.isDimensioned() || last < values.LBound())
        return false;
    const int32_t lower = values.LBound();
    last = std::min(last, values.UBound());
    vb::Array<T> work(lower, last);
    for (int32_t i = lower; i <= last; ++i)
        work[i] = values[i];
    if (order) {
        order->ReDim(lower, last);
        for (int32_t i = lower; i <= last; ++i)
            (*order)[i] = i;
    }
    const auto before = [descending](const T& a, const T& b) { return descending ? a > b : a < b; };
    for (int32_t i = lower + 1; i <= last; ++i) {
        const T v = work[i];
        if (!before(v, work[i - 1]))
            continue;
        int32_t lo = lower, hi = i - 1, at = lower;
        // For 10, 30, 20 from index 1 the last value is searched in 1..2: 10 moves lo to 2, 30
        // moves hi to 1, and lo is the place, giving order 1, 3, 2.
        while (true) {
            if (lo > hi) {
                at = lo;
                break;
            }
            const int32_t mid = (lo + hi) / 2;
            // An equal value ends the search and the new one goes in front of it, so the sort is
            // not stable: 3, 5, 3 from index 1 gives order 3, 1, 2.
            if (work[mid] == v) {
                at = mid;
                break;
            }
            if (before(work[mid], v))
                lo = mid + 1;
            else
                hi = mid - 1;
        }
        for (int32_t k = i; k > at; --k)
            work[k] = work[k - 1];
        work[at] = v;
        if (order) {
            for (int32_t k = i; k > at; --k)
                (*order)[k] = (*order)[k - 1];
            (*order)[at] = i;
        }
    }
    if (!order)
        values = std::move(work);
    return true;
}

// The template's body is in this source file, so other files can link only against the element
// types instantiated here; a further type needs its own line.
template bool SortValues<double>(vb::Array<double>&, int32_t, bool, vb::Array<int32_t>*);
template bool SortValues<float>(vb::Array<float>&, int32_t, bool, vb::Array<int32_t>*);
template bool SortValues<int32_t>(vb::Array<int32_t>&, int32_t, bool, vb::Array<int32_t>*);
template bool SortValues<int16_t>(vb::Array<int16_t>&, int32_t, bool, vb::Array<int32_t>*);

bool ReadPointGridHeader(const QString& fileName, TTopoHeaderExt& h)
{
    if (fileName.isEmpty() || !IsTextFile(fileName, 2048))
        return false;
    try {
        MappedText file;
        if (!file.open(fileName))
            return false;
        TextCursor text = file.cursor();
        auto line = text.line(1 << 20);
        if (!line || !isTag(Tokens(*line)))
            return false;
        h.Layout = QStringLiteral("GRID");
        QSet<QString> xs, ys;
        QList<QString> xOrder, yOrder;
        // The first line is already checked, so each pass handles the current line, then fetches
        // and checks the next. One line without the tag refuses the whole file.
        while (true) {
            const Tokens t(*line);
            const QString x = t.at(2), y = t.at(3);
            // Coordinates are told apart as upper-case text, so 1e3 and 1E3 count once; the lists
            // keep the spelling for conversion.
            if (!xs.contains(x.toUpper())) {
                xs.insert(x.toUpper());
                xOrder << x;
            }
            if (!ys.contains(y.toUpper())) {
                ys.insert(y.toUpper());
                yOrder << y;
            }
            line = text.line(1 << 20);
            if (!line)
                break;
            if (!isTag(Tokens(*line)))
                return false;
        }
        vb::Array<double> xv = numbers(xs, xOrder), yv = numbers(ys, yOrder);
        int32_t nCols = 1, nRows = 1;
        spacing(xv, h.Xdim, nCols);
        spacing(yv, h.Ydim, nRows);
        double xMin = xv[xv.LBound()], yMin = yv[yv.LBound()];
        for (int32_t i = xv.LBound(); i <= xv.UBound(); ++i)
            xMin = std::min(xMin, xv[i]);
        for (int32_t i = yv.LBound(); i <= yv.UBound(); ++i)
            yMin = std::min(yMin, yv[i]);
        h.nCols = nCols;
        h.nRows = nRows;
        // Coordinates are cell centres, so the extent lies half a cell further out: x of 10, 20
        // and 40 give Xdim 10 and 4 columns, xMin 5, xMax 45 and ULXmap 10 again.
        h.Extent.xMin = xMin - h.Xdim / 2;
        h.Extent.yMin = yMin - h.Ydim / 2;
        h.Extent.xMax = h.Extent.xMin + nCols * h.Xdim;
        h.Extent.yMax = h.Extent.yMin + nRows * h.Ydim;
        h.ULXmap = h.Extent.xMin + h.Xdim / 2;
        h.ULYmap = h.Extent.yMax - h.Ydim / 2;
        h.NoData = -999;
        setTextGridFields(fileName, h, QStringLiteral("GRID"));
        return true;
    } catch (const vb::Error&) {
        return false;
    }
}

bool ConvertPointGridToBil(const TTopoHeaderExt& h, int32_t fileType, double& maximum, double& minimum, bool& found,
                           const QString& folder, TTopoHeaderExt& out)
{
    found = false;
    if (!(h.Xdim > 0 && h.Ydim > 0 && h.nCols > 0 && h.nRows > 0) || !isLayout(h, "GRID"))
        return false;
    try {
        MappedText file;
        if (!file.open(h.FileName))
            return false;
        TextCursor text = file.cursor();
        // In raster order every cell needs a line ("GRID x y v"); placed by
        // coordinates a list may leave cells out, but not without bound.
        const int64_t cells = int64_t(h.nCols) * h.nRows;
        // A file of 8000 bytes may thus describe 1000 cells in raster order, or 128000 when cells
        // can be left out.
        if (cells > (fileType == binBil32 ? file.size() * 16 : file.size() / 8))
            return false;
        BinaryCopy copy;
        if (!copy.begin(h, fileType, folder))
            return false;
        std::vector<double> row(std::size_t(h.nCols));
        if (fileType != binBil32) {
            for (int32_t r = 1; r <= h.nRows; ++r) {
                for (double& v : row) {
                    const auto line = text.line(1 << 20);
                    if (!line)
                        return false;
                    v = vb::Val(Tokens(*line).at(4));
                }
                copy.writeRow(row.data(), h.nCols);
            }
            return copy.finish(maximum, minimum, found, out);
        }
        // Every cell NoData first, then each point in its own cell, in
        // batches through the cell writer.
        std::fill(row.begin(), row.end(), h.NoData);
        for (int32_t r = 1; r <= h.nRows; ++r)
            copy.writeRow(row.data(), h.nCols, false);
        // The rows are finished and closed first, because the batches below set cells in this same
        // copy through its header.
        copy.closeData();
        constexpr int32_t kBatch = 1000;
        vb::Array<double> values(1, kBatch);
        vb::Array<int32_t> cols(1, kBatch), rows(1, kBatch);
        vb::Array<bool> marks(1, kBatch);
        int32_t n = 0;
        // Writes entries 1..n and empties the batch for reuse; a failed write is raised so that it
        // leaves the loop and ends as false.
        const auto flush = [&] {
            if (n > 0 && !WriteCellValues(values, copy.header(), cols, rows, marks, 1, 1, 1, n))
                vb::raise(vb::err::DeviceIOError, kSourcePointGrid);
            n = 0;
        };
        while (const auto line = text.line(1 << 20)) {
            const Tokens t(*line);
            const double v = vb::Val(t.at(4));
            // Such a point's cell already holds this value from the fill, and skipping it keeps
            // NoData out of the tracked values.
            if (v == h.NoData)
                continue;
            copy.track(v);
            // Columns count from the west and rows from the north: with origin (10, 110) and cells
            // of 10, the point (40, 100) falls in column 4, row 2. Both stay double until the
            // range test, since casting an out-of-range double to int32_t is undefined; NaN fails
            // that test as well.
            const double c = std::floor((vb::Val(t.at(2)) - h.ULXmap) / h.Xdim) + 1;
            const double r = std::floor((h.ULYmap - vb::Val(t.at(3))) / h.Ydim) + 1;
            if (!(c >= 1 && c <= h.nCols && r >= 1 && r <= h.nRows))
                continue; // a point outside the grid has no cell
            ++n;
            values[n] = v;
            cols[n] = int32_t(c);
            rows[n] = int32_t(r);
            marks[n] = true;
            if (n == kBatch)
                flush();
        }
        flush();
        return copy.finish(maximum, minimum, found, out);
    } catch (const vb::Error&) {
        return false;
    }
}

bool ReadKdhHeader(const QString& fileName, TTopoHeaderExt& h, int32_t& dataStart)
{
    if (fileName.isEmpty())
        return false;
    try {
        QFile f(localName(fileName));
        if (!f.open(QIODevice::ReadOnly))
            return false;
        const QByteArray text = f.readAll();
        const qsizetype crlf = text.indexOf("\r\n");
        // Line ends are taken as CR LF only when the first pair starts within the first 99 bytes;
        // the choice then holds for all 23 lines.
        const QByteArray sep = (crlf >= 0 && crlf < 99) ? QByteArray("\r\n") : QByteArray("\n");
        if (text.left(13).toLower() != "identificatie")
            return false;
        qsizetype pos = 0; // 0-based
        qsizetype lineStart = 0;
        for (int i = 1; i <= 23; ++i) {
            const qsizetype end = text.indexOf(sep, lineStart);
            if (end < 0)
                return false;
            const Tokens t(text.mid(lineStart, end - lineStart));
            // The keyword is matched in any letter case; a line with another keyword is passed
            // over, and a field no line names keeps its old value.
            const QString key = t.at(1).toUpper();
            const double value = vb::Val(t.at(2));
            if (key == QLatin1String("NX"))
                h.nCols = vb::CLng(value);
            else if (key == QLatin1String("NY"))
                h.nRows = vb::CLng(value);
            else if (key == QLatin1String("X-ONDER"))
                h.Extent.xMin = value;
            else if (key == QLatin1String("Y-ONDER"))
                h.Extent.yMin = value;
            else if (key == QLatin1String("X-BOVEN"))
                h.Extent.xMax = value;
            else if (key == QLatin1String("Y-BOVEN"))
                h.Extent.yMax = value;
            else if (key == QLatin1String("X-STAP"))
                h.Xdim = value;
            else if (key == QLatin1String("Y-STAP"))
                h.Ydim = value;
            else if (key == QLatin1String("NODATA_VALUE"))
                h.NoData = value;
            // The next separator at or after the position plus its length.
            pos = text.indexOf(sep, pos + sep.size());
            if (pos < 0)
                return false;
            lineStart = end + sep.size();
        }
        // From 0-based separator to 1-based data position: a 23rd CR LF found at 400 puts the
        // values at 0-based 402, so 403.
        dataStart = int32_t(pos + 1 + sep.size());
        h.ULXmap = h.Extent.xMin;
        h.ULYmap = h.Extent.yMax;
        setTextGridFields(fileName, h, QStringLiteral("KDH"));
        return true;
    } catch (const vb::Error&) {
        return false;
    }
}

bool ConvertKdhToBil(const TTopoHeaderExt& h, int32_t fileType, double& maximum, double& minimum, bool& found,
                     const QString& folder, TTopoHeaderExt& out, int32_t& dataStart)
{
    found = false;
    try {
        if (h.nCols < 1 || h.nRows < 1)
            return false;
        BinaryCopy copy;
        if (!copy.begin(h, fileType, folder))
            return false;
        QFile f(localName(h.FileName));
        if (!f.open(QIODevice::ReadOnly))
            return false;
        const int64_t length = f.size();
        const int64_t cells = int64_t(h.nCols) * h.nRows;
        const bool txt = vb::Trim(h.FileName).right(3).toUpper() == QLatin1String("TXT");
        if (dataStart == 0) {
            // Counted back from the end, with 13 characters a value and one more a row for text, 8
            // bytes a value otherwise. For 10 columns and 5 rows in 1000 bytes, text starts at
            // 1000 - 655 + 1 = 346 and binary at 601.
            const int64_t start = txt ? length - (13 * int64_t(h.nCols) + 1) * h.nRows + 1 : length - cells * 8 + 1;
            if (start < 1 || start > INT32_MAX)
                return false;
            dataStart = int32_t(start);
        }
        if (dataStart < 1 || dataStart > length + 1)
            return false;
        // Every value needs 8 bytes (binary) or a character and a separator
        // (text): a header that promises more is refused before anything is
        // sized by it.
        const int64_t remaining = length - (dataStart - 1);
        // The last text value needs no separator: "1 2 3" is 5 bytes, and 5 / 2 + 1 allows just 3
        // cells.
        if (cells > (txt ? remaining / 2 + 1 : remaining / 8))
            return false;
        // The whole grid is held in memory because the file begins with the south row and the copy
        // is written from the north.
        std::vector<double> grid(std::size_t(cells), 0.0);
        if (!txt) {
            f.seek(dataStart - 1);
            if (f.read(reinterpret_cast<char*>(grid.data()), cells * 8) != cells * 8)
                return false;
        } else {
            f.seek(dataStart - 1);
            const QByteArray text = f.readAll();
            const qsizetype crlf = text.indexOf("\r\n");
            const QByteArray sep = (crlf >= 0 && crlf + 1 < 14 * int64_t(h.nCols)) ? QByteArray("\r\n") : QByteArray("\n");
            // Split at LF; with CR LF line ends each line then loses its CR.
            const QList<QByteArray> lines = text.split('\n');
            if (lines.size() < h.nRows)
                return false;
            for (int32_t v = 0; v < h.nRows; ++v) {
                QByteArray line = lines[v];
                if (sep.size() == 2) {
                    // The piece after the last LF has no line end, so only earlier pieces must
                    // show the CR.
                    if (v + 1 < lines.size() && !line.endsWith('\r'))
                        return false;
                    if (line.endsWith('\r'))
                        line.chop(1);
                }
                const QString s = vb::fromCp1252(line);
                qsizetype at = 0;
                for (int32_t i = 0; i < h.nCols; ++i) {
                    // Fields are parted by single blanks and the last runs to the line's end. Two
                    // blanks in a row make an empty field, caught below by next == at.
                    qsizetype next = i + 1 < h.nCols ? s.indexOf(QLatin1Char(' '), at) : s.size();
                    if (next < 0)
                        return false; // a field is missing
                    double value = 0;
                    if (!vb::parseNumber(s.mid(at, next - at), value) || next == at)
                        return false;
                    grid[std::size_t(v) * std::size_t(h.nCols) + std::size_t(i)] = value;
                    at = next + 1;
                }
            }
        }
        // Rows go out in reverse: with 3 rows the file's third is written first.
        for (int32_t v = h.nRows - 1; v >= 0; --v)
            copy.writeRow(grid.data() + std::size_t(v) * std::size_t(h.nCols), h.nCols);
        return copy.finish(maximum, minimum, found, out);
    } catch (const vb::Error&) {
        return false;
    }
}

} // namespace ovninfo
