// The area members of the raster facade: window to tile and cells, steps
// and array ranges, the area read and save, and the binary copies of ASCII
// tiles that serve later area reads.
#include "map/rasterinfo/BilHeader.h"
#include "map/rasterinfo/Helpers.h"
#include "map/rasterinfo/TopoInfo.h"

#include "forms/Prompts.h"
#include "vb/Conversion.h"
#include "vb/Error.h"
#include "vb/Strings.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cmath>
#include <cstring>

namespace ovninfo {

namespace {

const QString kRead = QStringLiteral("DoGetAreaData");
const QString kSave = QStringLiteral("DoSaveAreaData");

// Int((v - origin) / size) + 1, held inside 32 bits.
int32_t cellIndex(double v)
{
    // Floor keeps positions left of or above the grid apart from cell 1: -0.5 gives 0, while 2.5
    // gives 3.
    const double c = std::floor(v) + 1;
    // Casting a double outside the 32-bit range is undefined, so far positions are clamped first.
    // The negated test also catches NaN, which a zero cell size can produce; it ends at the lower
    // bound.
    if (!(c > INT32_MIN / 2 && c < INT32_MAX / 2))
        return c > 0 ? INT32_MAX / 2 : INT32_MIN / 2;
    return static_cast<int32_t>(c);
}

bool isAscii(const TTopoHeaderExt& h)
{
    return vb::Trim(h.Layout).compare(QLatin1String("ASC"), Qt::CaseInsensitive) == 0;
}

// Step and array range of one dimension of an area read.
void stepAndRange(int32_t first, int32_t last, int32_t destination, int32_t& step, int32_t& lo, int32_t& hi)
{
    // For cells 11 to 20, a destination of 0 keeps the file's numbers 11 to 20, and 20 gives an
    // array from 1 to 10. A destination of 4 gives step 10 / 4 = 2 and an array from 1 to 9 / 2 +
    // 1 = 5. The step is rounded down, so the array can be larger than the destination asked for.
    const int32_t n = last - first + 1;
    step = (destination >= 1 && destination < n) ? n / destination : 1;
    if (destination < 1) {
        lo = first;
        hi = last;
    } else {
        lo = 1;
        hi = step == 1 ? n : (n - 1) / step + 1;
    }
}

// A whole grid as an area array of its own columns and rows.
AreaArray<double> wholeGrid(GridValues&& g)
{
    AreaArray<double> a;
    a.firstCol = 1;
    a.lastCol = g.nCols;
    a.firstRow = 1;
    a.lastRow = g.nRows;
    // The cells are moved, not copied, so g is used up afterwards.
    a.cells = std::move(g.cells);
    return a;
}

} // namespace

// Returns the number of the tile that holds all four corners of the window, or 0 after telling the
// user why there is none. Tiles are numbered from 1, which leaves 0 free for failure. Success also
// means that areaWindow_ is set, which windowCells relies on.
int32_t CTopoInfo::windowTile(const QString& title, const QString& spanMessage)
{
    const auto fail = [&](const QString& message) {
        forms::MsgBox(message, forms::vbCritical, title);
        return 0;
    };
    if (!areaWindow_)
        return fail(QStringLiteral("First set AreaWindow"));
    const CAreaWindow& w = *areaWindow_;
    // The corners run top left, top right, bottom left, bottom right; xs and ys must keep the same
    // order.
    const double xs[4] = {w.Left(), w.Right(), w.Left(), w.Right()};
    const double ys[4] = {w.Top(), w.Top(), w.Bottom(), w.Bottom()};
    int32_t tileOf[4] = {0, 0, 0, 0};
    int32_t hits = 0;
    for (int32_t i = 1; i <= tileCount_ && hits < 4; ++i)
        for (int k = 0; k < 4; ++k)
            if (extentHolds(tiles_[i].Extent, xs[k], ys[k])) {
                tileOf[k] = i;
                ++hits;
            }
    // A corner outside the tiles leaves the count below four.
    if (hits != 4)
        return fail(QStringLiteral("No valid tiles"));
    if (tileOf[1] != tileOf[0] || tileOf[2] != tileOf[0] || tileOf[3] != tileOf[0])
        return fail(spanMessage);
    return tileOf[0];
}

// Stores the window's cells in the shared areaWindow_, where the read and save code picks them up.
// Columns count from the left edge and rows from the top edge down. With xMin 100 and cells of 10,
// a left side at 125 lies in column 3, and a side exactly at 130 counts as column 4.
void CTopoInfo::windowCells(const TTopoHeaderExt& h)
{
    CAreaWindow& w = *areaWindow_;
    w.setFirstCol(cellIndex((w.Left() - h.Extent.xMin) / h.Xdim));
    w.setLastCol(cellIndex((w.Right() - h.Extent.xMin) / h.Xdim));
    w.setFirstRow(cellIndex((h.Extent.yMax - w.Top()) / h.Ydim));
    w.setLastRow(cellIndex((h.Extent.yMax - w.Bottom()) / h.Ydim));
}

bool CTopoInfo::GetAreaData(AreaData& mAreaData, vb::Variant& mMaxValue, vb::Variant& mMinValue)
{
    return doGetAreaData(mAreaData, mMaxValue, mMinValue);
}

// Finds the tile, chooses between the tile and its binary copy, converts the window to cells and
// then reads. An ASCII tile read directly gives the whole grid; other sources give the window,
// thinned by the steps. The caller's area is replaced after a successful read, not before.
bool CTopoInfo::doGetAreaData(AreaData& area, vb::Variant& maxValue, vb::Variant& minValue)
{
    const int32_t t = windowTile(kRead, QStringLiteral("Current area window should fall into 1 tile"));
    if (t == 0)
        return false;
    const TTopoHeaderExt* h = &tiles_[t];
    // A copy from an earlier call stands in for the ASCII tile as long as its data file exists; if
    // that file has gone, the tile is used again and may be converted anew.
    if (useBinaryForAscii_ && FileExists(binaryCopies_[t].FileName))
        h = &binaryCopies_[t];
    windowCells(*h);
    CAreaWindow& w = *areaWindow_;
    int32_t colStep = 1, rowStep = 1, c0 = 0, c1 = 0, r0 = 0, r1 = 0;
    stepAndRange(w.FirstCol(), w.LastCol(), w.DestinationCols(), colStep, c0, c1);
    stepAndRange(w.FirstRow(), w.LastRow(), w.DestinationRows(), rowStep, r0, r1);
    // The extent tells the caller which indexes of the array hold the window, and it is set even
    // if the read then fails.
    if (validArrayExtent_)
        validArrayExtent_->setRange(c0, c1, r0, r1);

    double maximum = maxValue.isEmpty() ? 0.0 : maxValue.toDouble();
    double minimum = minValue.isEmpty() ? 0.0 : minValue.toDouble();
    bool found = false;
    if (isAscii(*h)) {
        bool copied = false;
        // The threshold is compared with the file size in bytes, and a file of exactly that size
        // is converted.
        if (useBinaryForAscii_ && QFileInfo(localName(h->FileName)).size() >= asciiSizeThreshold_) {
            TTopoHeaderExt copy;
            // The conversion works on its own range, so a failed attempt leaves the starting
            // values for the direct read below.
            double hi = maximum, lo = minimum;
            bool any = false;
            if (ConvertAsciiToBil(*h, binaryFileType_, hi, lo, any, pathToUse_, copy)) {
                // The old entry holds the names of the files to remove, so this must come before
                // it is overwritten.
                removeCopyFiles(binaryCopies_[t]); // what is left of a copy whose data file went
                binaryCopies_[t] = copy;
                // From here the read goes through the copy. The window's cells were computed from
                // the ASCII header, so the copy must have the same columns and rows.
                h = &binaryCopies_[t];
                maximum = hi;
                minimum = lo;
                found = any;
                copied = true;
            }
        }
        if (!copied) {
            // Read whole: the array holds the grid's own columns and rows,
            // so the window's cells are its file range.
            GridValues g;
            if (!ReadAsciiGridData(*h, g, maximum, minimum))
                return false;
            area = wholeGrid(std::move(g));
            maxValue = vb::Variant(maximum);
            minValue = vb::Variant(minimum);
            if (validArrayExtent_)
                validArrayExtent_->setRange(w.FirstCol(), w.LastCol(), w.FirstRow(), w.LastRow());
            return true;
        }
    }
    checkBandAndBlock(*h);
    AreaRequest q;
    // Both rectangles list first column, last row, last column, first row: the bottom row stands
    // before the top row. Source counts cells of the file, target indexes of the array.
    q.source = TRectLong{w.FirstCol(), w.LastRow(), w.LastCol(), w.FirstRow()};
    q.target = TRectLong{c0, r1, c1, r0};
    q.align = alignToLongBoundary_;
    q.rowStep = rowStep;
    q.colStep = colStep;
    q.destinationRows = w.DestinationRows();
    q.destinationCols = w.DestinationCols();
    q.band = w.CurrentBand();
    q.block = w.CurrentBlock();
    // The read goes into a local array, so a failure leaves the caller's area as it was.
    AreaData read;
    if (!ReadArea(read, *h, q, returnValidMinMax_, found, minimum, maximum, compare_.get())) {
        forms::MsgBox(QStringLiteral("Error reading BIL data"), forms::vbCritical, kRead);
        return false;
    }
    area = std::move(read);
    // Without a range found, the caller's maximum and minimum keep what they held.
    if (found) {
        maxValue = vb::Variant(maximum);
        minValue = vb::Variant(minimum);
    }
    return true;
}

// Reads a complete ASCII grid by name, without tiles or window. Other layouts are refused without
// a message, and the outputs are set only when the read succeeds.
bool CTopoInfo::GetData(const QString& mFileName, AreaData& mData, vb::Variant& mMaxValue, vb::Variant& mMinValue)
{
    TTopoHeaderExt h;
    if (!GetHeaderInfoExt(mFileName, h, 0))
        return false;
    h.FileName = mFileName;
    if (!isAscii(h))
        return false;
    GridValues g;
    double maximum = 0, minimum = 0;
    if (!ReadAsciiGridData(h, g, maximum, minimum))
        return false;
    mData = wholeGrid(std::move(g));
    mMaxValue = vb::Variant(maximum);
    mMinValue = vb::Variant(minimum);
    return true;
}

bool CTopoInfo::SaveAreaData(const QString& FileName, int32_t FileType)
{
    return doSaveAreaData(FileName, FileType);
}

// Saves the window's cells from the tile itself, not from a binary copy. Type 1, and type 2 for
// 16-bit tiles, write a grid of the tile's full size; type 2 for 8-bit tiles and types 3 and 4
// write the window alone as 16-bit integers, singles or doubles; type 5 writes text. Refusals
// return false, while a failed write of the data raises an error.
bool CTopoInfo::doSaveAreaData(const QString& fileName, int32_t fileType)
{
    const int32_t t = windowTile(kSave, QStringLiteral("Currentlye Area window should fall into 1 tile"));
    if (t == 0)
        return false;
    const TTopoHeaderExt& h = tiles_[t];
    windowCells(h);
    const CAreaWindow& w = *areaWindow_;
    if (validArrayExtent_)
        validArrayExtent_->setRange(w.FirstCol(), w.LastCol(), w.FirstRow(), w.LastRow());
    if (h.nBits != 8 && h.nBits != 16) {
        forms::MsgBox(QStringLiteral("Wrong number nBits: ") + QString::number(h.nBits), forms::vbCritical, kSave);
        return false;
    }
    // Types that have no form for the tile's cells write nothing.
    if (fileType < 1 || fileType > 5 || (h.nBits == 16 && (fileType == 1 || fileType == 4)))
        return false;
    AreaRequest q;
    q.source = TRectLong{w.FirstCol(), w.LastRow(), w.LastCol(), w.FirstRow()};
    // With target equal to source, the array is addressed by the file's own column and row
    // numbers, which the loops below use.
    q.target = q.source;
    AreaData area;
    bool found = false;
    double lo = 0, hi = 0;
    if (!ReadArea(area, h, q, false, found, lo, hi))
        return false;
    const int32_t nC = w.LastCol() - w.FirstCol() + 1;
    const int32_t nR = w.LastRow() - w.FirstRow() + 1;
    // The element type of the array depends on what was read; a double holds 8-bit and 16-bit
    // values exactly.
    const auto cell = [&](int32_t c, int32_t r) {
        return std::visit([&](const auto& a) { return double(a.at(c, r)); }, area);
    };

    // The header describes what was written: the tile's geometry for the
    // bytes kept in place, else the window with the output's value type.
    TTopoHeaderExt out = h;
    // These fields describe the new file, whose data starts at its first byte and holds one band,
    // whatever the tile's layout was.
    out.ByteOrder = QStringLiteral("I");
    out.Layout = QStringLiteral("BIL");
    out.nBands = 1;
    out.nBlocks = 1;
    out.SkipBytes = 0;
    out.BandGapBytes = 0;
    QByteArray data;
    const bool inPlace = fileType == 1 || (fileType == 2 && h.nBits == 16);
    if (fileType == 5) {
        // Each value is followed by a blank, the last of a row included, and the rows run from top
        // to bottom.
        for (int32_t r = w.FirstRow(); r <= w.LastRow(); ++r) {
            for (int32_t c = w.FirstCol(); c <= w.LastCol(); ++c)
                data += QByteArray::number(qint64(cell(c, r))) + ' ';
            data += "\r\n";
        }
    } else if (inPlace) {
        const int64_t b = h.nBits / 8;
        out.BandRowBytes = out.TotalRowBytes = int32_t(int64_t(h.nCols) * b);
        // Cells outside the window remain zero, and the file has the tile's full number of cells.
        data.fill('\0', qsizetype(int64_t(h.nRows) * h.nCols * b));
        for (int32_t r = w.FirstRow(); r <= w.LastRow(); ++r)
            for (int32_t c = w.FirstCol(); c <= w.LastCol(); ++c) {
                // In a tile of 100 columns with 2-byte cells, column 5 of row 3 lies at (2 * 100 +
                // 5 - 1) * 2 = 408.
                const int64_t at = ((int64_t(r) - 1) * h.nCols + c - 1) * b;
                const double v = cell(c, r);
                if (b == 1)
                    data[qsizetype(at)] = char(uint8_t(v));
                else {
                    const int16_t x = int16_t(v);
                    std::memcpy(data.data() + at, &x, 2);
                }
            }
    } else {
        const int32_t b = fileType == 2 ? 2 : fileType == 3 ? 4 : 8;
        out.nBits = 8 * b;
        out.nCols = nC;
        out.nRows = nR;
        out.BandRowBytes = out.TotalRowBytes = nC * b;
        // The origin is the centre of the window's first cell: xMin 100, cells of 10 and first
        // column 3 give 100 + 20 + 5 = 125. The extent is then set from the new origin, so these
        // fields must be filled first.
        out.ULXmap = h.Extent.xMin + (w.FirstCol() - 1) * h.Xdim + h.Xdim / 2;
        out.ULYmap = h.Extent.yMax - (w.FirstRow() - 1) * h.Ydim - h.Ydim / 2;
        setExtentFromOrigin(out);
        data.resize(qsizetype(int64_t(nC) * nR * b));
        char* p = data.data();
        // p moves on by one value per cell, so the loops must run row by row to give the file its
        // order.
        for (int32_t r = w.FirstRow(); r <= w.LastRow(); ++r)
            for (int32_t c = w.FirstCol(); c <= w.LastCol(); ++c, p += b) {
                const double v = cell(c, r);
                if (b == 2) {
                    const int16_t x = int16_t(v);
                    std::memcpy(p, &x, 2);
                } else if (b == 4) {
                    const float x = float(v);
                    std::memcpy(p, &x, 4);
                } else {
                    std::memcpy(p, &v, 8);
                }
            }
    }
    // An existing file is replaced at commit, so a failure before that leaves it intact.
    QSaveFile f(localName(fileName));
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size() || !f.commit())
        vb::raise(vb::err::PathFileAccessError, kSave, fileName);
    // Text output has no header. For the binary types the header follows the data, so a failed
    // data write leaves no new header behind.
    if (fileType <= 4) {
        QString drive, folder, base, ext;
        SplitPath(fileName, drive, folder, base, ext);
        out.FileName = fileName;
        WriteBilHeader(joinPath(drive, folder, base + QStringLiteral(".hdr"), fileName), out);
    }
    return true;
}

// Switching off leaves the type, threshold, folder and existing copies alone. When switching on,
// the folder is checked before anything is stored, so a refusal keeps the earlier settings.
bool CTopoInfo::SetBinaryForAscii(bool UseBinaryForAscii, int32_t BinaryFileType, int32_t AsciiFileSizeForConversion,
                                  const QString& PathToUse)
{
    if (!UseBinaryForAscii) {
        useBinaryForAscii_ = false;
        return true;
    }
    const QString folder = vb::Trim(PathToUse);
    // An empty folder name is accepted and stored as such.
    if (!folder.isEmpty() && !QFileInfo(localName(folder)).isDir())
        return false;
    // A type outside the range from binBil8 to binBil64 becomes binBil32 and is not refused.
    binaryFileType_ = (BinaryFileType >= binBil8 && BinaryFileType <= binBil64) ? BinaryFileType : binBil32;
    asciiSizeThreshold_ = AsciiFileSizeForConversion;
    pathToUse_ = folder;
    useBinaryForAscii_ = true;
    return true;
}

// True when each tile has a copy with both its data file and the .hdr file of the same base name.
// One missing file is enough for false, and with no tiles the answer is true.
bool CTopoInfo::ValidBinaryForAscii() const
{
    for (int32_t i = 1; i <= tileCount_; ++i) {
        const QString name = binaryCopies_[i].FileName;
        if (!FileExists(name))
            return false;
        QString drive, folder, base, ext;
        SplitPath(name, drive, folder, base, ext);
        if (!FileExists(joinPath(drive, folder, base + QStringLiteral(".hdr"), name)))
            return false;
    }
    return true;
}

} // namespace ovninfo
