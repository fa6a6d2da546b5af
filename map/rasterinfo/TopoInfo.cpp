/*
 * Turns a file or folder name into a numbered list of tile headers and serves cell, point, list
 * and series requests from it. Control starts at setPath, which opens one file or scans a folder;
 * GetHeaderInfoExt picks the reader by extension and addTile stores the result. A point request
 * then runs through findTile, workingHeader and cellOf to reach a column and row, and the read
 * functions fetch the value. The tile headers and the headers of their binary copies sit in two
 * arrays under one index, so they must be resized and re-placed together. Band and block come from
 * the shared area window, except that the series reads take the band as an argument.
 */
#include "map/rasterinfo/TopoInfo.h"

#include "map/rasterinfo/AsciiGrid.h"
#include "map/rasterinfo/BilData.h"
#include "map/rasterinfo/BilHeader.h"
#include "map/rasterinfo/Helpers.h"
#include "map/rasterinfo/LanFile.h"
#include "map/rasterinfo/MappedGrid.h"
#include "map/rasterinfo/PointGrid.h"
#include "forms/Prompts.h"
#include "vb/Conversion.h"
#include "vb/Error.h"
#include "vb/Strings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>

namespace ovninfo {

namespace {

// The comparison ignores case, so "asc" and "ASC" both count as text grids. The answer decides the
// existence test, the folder filter and the header reader.
bool isAsciiExtension(const QString& extension)
{
    static const QStringList kAscii{QStringLiteral("ASC"), QStringLiteral("M2B"), QStringLiteral("AMC"),
                                    QStringLiteral("AMH"), QStringLiteral("AMU"), QStringLiteral("AMV"),
                                    QStringLiteral("AMZ")};
    return kAscii.contains(extension.toUpper());
}

// The backslash is chosen only when the path has no forward slash at all; a mixed path or one
// without separators gets "/".
QString separatorOf(const QString& path)
{
    return path.contains(QLatin1Char('\\')) && !path.contains(QLatin1Char('/')) ? QStringLiteral("\\")
                                                                                 : QStringLiteral("/");
}

// Column and row of a map point within a header: Int rounds towards minus
// infinity. False when a cell size is 0 or the cell lies beyond 32 bits.
bool cellOf(const TTopoHeaderExt& h, double x, double y, int32_t& col, int32_t& row)
{
    if (h.Xdim == 0 || h.Ydim == 0)
        return false;
    // With xMin 100 and Xdim 25, x = 100 gives floor(0) + 1 = column 1 and x = 125 gives floor(1)
    // + 1 = column 2. A cell therefore owns its left edge, not its right one.
    const double c = std::floor((x - h.Extent.xMin) / h.Xdim) + 1;
    // Rows count downwards from yMax: with yMax 200 and Ydim 25, y = 200 is row 1 and y = 175 is
    // row 2. A cell owns its upper edge, which matches the extent rule that takes in yMax and
    // leaves out yMin.
    const double r = std::floor((h.Extent.yMax - y) / h.Ydim) + 1;
    // The test is written as a negated "inside" so that NaN, which fails every comparison, is
    // refused as well. It has to come before the casts, because converting a double beyond the
    // int32_t range is undefined.
    if (!(c >= INT32_MIN && c <= INT32_MAX && r >= INT32_MIN && r <= INT32_MAX))
        return false;
    col = static_cast<int32_t>(c);
    row = static_cast<int32_t>(r);
    return true;
}

// Columns and rows count from 1, so 0 is outside and nCols and nRows are inside.
bool inGrid(const TTopoHeaderExt& h, int32_t col, int32_t row)
{
    return col >= 1 && col <= h.nCols && row >= 1 && row <= h.nRows;
}

} // namespace

CTopoInfo::CTopoInfo()
    : areaWindow_(std::make_shared<CAreaWindow>()), validArrayExtent_(std::make_shared<CArrayExtent>()),
      compare_(std::make_shared<CCompare>())
{
    // Both helpers hold a link back to this object, which the destructor has to undo.
    areaWindow_->SetParent(this);
    compare_->SetParent(this);
    // Gives both arrays their bounds, so that SetClientExtent can ask for LBound and UBound before
    // a path has been set.
    clearTiles();
}

CTopoInfo::~CTopoInfo()
{
    // The window is shared and may outlive this object, so its link back is cut. If it has since
    // been given another parent, that link is left alone. The same holds for the comparison below.
    if (areaWindow_ && areaWindow_->parent() == this)
        areaWindow_->SetParent(nullptr);
    if (compare_ && compare_->parent() == this)
        compare_->SetParent(nullptr);
    // Binary copies of ASCII grids last as long as the object that made
    // them: exactly the data, header and statistics files of each copy go.
    if (!binaryCopies_.isDimensioned())
        return;
    for (const TTopoHeaderExt& copy : binaryCopies_)
        removeCopyFiles(copy);
}

void CTopoInfo::removeCopyFiles(const TTopoHeaderExt& copy)
{
    const QString name = vb::Trim(copy.FileName);
    // A blank name means that the tile has no copy, as in slot 0 and in the entries addTile
    // creates.
    if (name.isEmpty())
        return;
    QString drive, folder, base, ext;
    SplitPath(name, drive, folder, base, ext);
    // The three files share one base name: for a copy x.bil, the files x.bil, x.hdr and x.stx of
    // its folder go.
    for (const char* e : {"bil", "hdr", "stx"})
        removeTemporaryFile(joinPath(drive, folder, base + QLatin1Char('.') + QLatin1String(e), name));
}

// Leaves both arrays with the single blank slot 0. The constructor calls this before binaryCopies_
// has bounds, hence the isDimensioned test. The files must go before the ReDim, which discards the
// names needed to find them.
void CTopoInfo::clearTiles()
{
    // The copies of the tiles that go are this object's: nothing else
    // would ever remove them.
    if (binaryCopies_.isDimensioned())
        for (const TTopoHeaderExt& copy : binaryCopies_)
            removeCopyFiles(copy);
    tileCount_ = 0;
    tiles_.ReDim(0, 0);
    binaryCopies_.ReDim(0, 0);
}

// Grows both arrays in step: the first tile makes tileCount_ 1 and goes into slot 1. The matching
// copy entry stays blank, which makes workingHeader fall back to the tile itself.
void CTopoInfo::addTile(const TTopoHeaderExt& header)
{
    ++tileCount_;
    tiles_.ReDimPreserve(tileCount_);
    binaryCopies_.ReDimPreserve(tileCount_);
    tiles_[tileCount_] = header;
}

// Splits the name and lets the base part decide: "/data/dem1.bil" has the base "dem1" and opens
// one file, while "/data/" has none and scans the folder. In both cases path_ becomes "/data",
// without the closing separator.
void CTopoInfo::setPath(const QString& value)
{
    const QString given = absoluteName(vb::Trim(value));
    QString drive, folder, base, extension;
    SplitPath(given, drive, folder, base, extension);
    QString s = drive + folder;
    if (s.endsWith(QLatin1Char('\\')) || s.endsWith(QLatin1Char('/')))
        s.chop(1);
    // The same name again keeps the tiles; another file of the same folder
    // is opened (the folder alone would keep reading the previous grid).
    if (!path_.isEmpty() && given == givenName_ && s.compare(path_, Qt::CaseInsensitive) == 0)
        return;
    path_ = s;
    givenName_ = given;
    const bool ascii = isAsciiExtension(vb::Trim(extension));
    if (base.isEmpty())
        scanTiles(ascii);
    else
        openSingleFile(given, ascii);
}

// The previous tiles are dropped before the new file is tested, so a name that is not found leaves
// no tiles open. ASCII names must pass the text test, others need only exist.
void CTopoInfo::openSingleFile(const QString& name, bool ascii)
{
    tilesActive_ = false;
    clearTiles();
    if (!(ascii ? IsTextFile(name, 2048) : FileExists(name))) {
        path_.clear();
        givenName_.clear();
        return;
    }
    TTopoHeaderExt header;
    if (GetHeaderInfoExt(name, header, 0)) {
        // For the header-file formats the reader was given the .hdr name, but the tile has to name
        // the grid file that was asked for.
        header.FileName = name;
        addTile(header);
    }
    tilesActive_ = tileCount_ > 0;
}

void CTopoInfo::scanTiles(bool ascii)
{
    clearTiles();
    if (path_.isEmpty())
        return;
    const QString sep = separatorOf(path_);
    QDir dir(localName(path_));
    const QStringList names = dir.entryList({ascii ? QStringLiteral("*.asc") : QStringLiteral("*.hdr")},
                                            QDir::Files, QDir::Name);
    for (const QString& name : names) {
        const QString full = path_ + sep + name;
        TTopoHeaderExt header;
        // A file whose header cannot be read is passed over and takes no tile number.
        if (!GetHeaderInfoExt(full, header, 0))
            continue;
        if (ascii) {
            header.FileName = full;
        } else {
            // For "dem1.hdr" the dot is at 4, so left(5) gives "dem1." and the extension can be
            // appended directly. The .bil file is preferred; without one, the .dem name is entered
            // without testing that it exists.
            const int dot = name.indexOf(QLatin1String(".hdr"), 0, Qt::CaseInsensitive);
            const QString b = path_ + sep + name.left(dot + 1);
            header.FileName = FileExists(b + QStringLiteral("bil")) ? b + QStringLiteral("bil") : b + QStringLiteral("dem");
        }
        addTile(header);
    }
    tilesActive_ = tileCount_ > 0;
}

// The extension alone chooses the reader. Anything not listed, including bil, dem and hdr itself,
// falls through to the last line, which reads the .hdr file with the same base name.
bool CTopoInfo::GetHeaderInfoExt(const QString& FileName, TTopoHeaderExt& hInfo, int32_t /*hFlags*/)
{
    // A relative folder part is taken against the current folder, not the
    // root.
    const QString name = absoluteName(FileName);
    QString drive, folder, base, extension;
    SplitPath(name, drive, folder, base, extension);
    const QString upper = extension.toUpper();
    if (isAsciiExtension(upper))
        return ReadAsciiHeader(joinPath(drive, folder, base + QLatin1Char('.') + extension, name), hInfo);
    if (upper == QLatin1String("LAN") || upper == QLatin1String("GIS"))
        return ReadLanHeader(name, hInfo, extension);
    if (upper == QLatin1String("GRD"))
        return ReadPointGridHeader(joinPath(drive, folder, base + QLatin1Char('.') + extension, name), hInfo);
    if (upper == QLatin1String("MAP"))
        return ReadMappedGridHeader(name, hInfo);
    return ReadBilHeader(joinPath(drive, folder, base + QStringLiteral(".hdr"), name), hInfo, extension);
}

// Reads into a local extended record and copies field by field. The block count is not among the
// fields copied, so callers who need it must use GetHeaderInfoExt.
bool CTopoInfo::GetHeaderInfo(const QString& FileName, TTopoHeader& hInfo, int32_t hFlags)
{
    TTopoHeaderExt h;
    if (!GetHeaderInfoExt(FileName, h, hFlags))
        return false;
    hInfo.BandGapBytes = h.BandGapBytes;
    hInfo.BandRowBytes = h.BandRowBytes;
    hInfo.ByteOrder = h.ByteOrder;
    hInfo.Extent = h.Extent;
    hInfo.FileName = h.FileName;
    hInfo.Layout = h.Layout;
    hInfo.nBands = h.nBands;
    hInfo.nBits = h.nBits;
    hInfo.nCols = h.nCols;
    hInfo.NoData = h.NoData;
    hInfo.nRows = h.nRows;
    hInfo.SkipBytes = h.SkipBytes;
    hInfo.TotalRowBytes = h.TotalRowBytes;
    hInfo.ULXmap = h.ULXmap;
    hInfo.ULYmap = h.ULYmap;
    hInfo.Xdim = h.Xdim;
    hInfo.Ydim = h.Ydim;
    return true;
}

bool CTopoInfo::DataEndsEarly(const QString& FileName)
{
    TTopoHeaderExt h;
    if (!GetHeaderInfoExt(FileName, h, 0))
        return false;
    // The layout found in the header, not the extension, decides how the length is checked.
    const QString layout = vb::Trim(h.Layout).toUpper();
    if (layout == QLatin1String("ASC"))
        return AsciiGridEndsEarly(h);
    // Point grids are text of any length; a result file grows while its
    // model runs.
    if (layout == QLatin1String("GRID") || layout == QLatin1String("BMA"))
        return false;
    // The header may have come from a separate .hdr file, so the record is pointed at the file
    // whose length is in question.
    h.FileName = absoluteName(FileName);
    return BilDataEndsEarly(h);
}

bool CTopoInfo::SetClientExtent(const QString& FileName, double xMin, double xMax, double yMin, double yMax)
{
    // Written as a negation so that a NaN bound is refused along with an empty or inverted extent.
    if (!(xMin < xMax && yMin < yMax))
        return false;
    const QString n = vb::Trim(FileName).toUpper();
    // Slot 0 has a blank name and is part of the loop below; refusing a blank name keeps it from
    // matching.
    if (n.isEmpty())
        return false;
    bool result = false;
    for (int32_t i = tiles_.LBound(); i <= tiles_.UBound(); ++i) {
        TTopoHeaderExt& t = tiles_[i];
        if (vb::Trim(t.FileName).toUpper() != n)
            continue;
        t.Extent = TRectDouble{xMin, yMin, xMax, yMax};
        // The cell count is kept and the size follows: 100 columns from 0 to 1000 give an Xdim of
        // 10.
        t.Xdim = (xMax - xMin) / t.nCols;
        t.Ydim = (yMax - yMin) / t.nRows;
        // Reads may go by the copy's header, while findTile goes by the tile's. If only one were
        // moved, a point would be found in a tile but turned into the wrong cell.
        TTopoHeaderExt& copy = binaryCopies_[i];
        copy.Extent = t.Extent;
        copy.Xdim = t.Xdim;
        copy.Ydim = t.Ydim;
        result = true;
    }
    return result;
}

// Where tiles overlap, the lowest number wins. Since tiles start at 1, 0 is free to mean "none".
int32_t CTopoInfo::findTile(double x, double y) const
{
    for (int32_t i = 1; i <= tileCount_; ++i)
        if (extentHolds(tiles_[i].Extent, x, y))
            return i;
    return 0;
}

// The file is looked for on each call, so a copy that has disappeared gives way to the original
// grid. The result refers into the arrays and must not be kept across a change of path.
const TTopoHeaderExt& CTopoInfo::workingHeader(int32_t tileIndex) const
{
    const TTopoHeaderExt& copy = binaryCopies_[tileIndex];
    if (!copy.FileName.isEmpty() && FileExists(copy.FileName))
        return copy;
    return tiles_[tileIndex];
}

// Changes the shared window itself: a current band of 5 on a tile with 3 bands becomes 1 and stays
// 1 for later reads. A missing window raises an error, which the calling reads trap and turn into
// NoData or false.
void CTopoInfo::checkBandAndBlock(const TTopoHeaderExt& h)
{
    if (!areaWindow_)
        vb::raise(vb::err::ObjectVariableNotSet);
    if (areaWindow_->CurrentBand() < 1 || areaWindow_->CurrentBand() > h.nBands)
        areaWindow_->setCurrentBand(1);
    if (areaWindow_->CurrentBlock() < 1 || areaWindow_->CurrentBlock() > h.nBlocks)
        areaWindow_->setCurrentBlock(1);
}

vb::Variant CTopoInfo::GetCellData(int32_t Col, int32_t Row, int32_t TileIndex)
{
    // Declared outside the try so that the handler can return it; a failure before the header is
    // known therefore gives 0.
    double noData = 0;
    try {
        const TTopoHeaderExt& h = workingHeader(TileIndex);
        noData = h.NoData;
        if (!inGrid(h, Col, Row) || !areaWindow_)
            return vb::Variant(noData);
        vb::Variant value;
        ReadCellValue(value, h, Col, Row, areaWindow_->CurrentBand(), areaWindow_->CurrentBlock(), compare_.get(),
                      &readPastEnd_);
        return value;
    } catch (const vb::Error&) {
        return vb::Variant(noData);
    }
}

vb::Variant CTopoInfo::GetPointData(double X, double Y)
{
    double noData = 0;
    try {
        const int32_t t = findTile(X, Y);
        if (t == 0)
            return vb::Variant(0.0);
        const TTopoHeaderExt& h = workingHeader(t);
        noData = h.NoData;
        int32_t col = 0, row = 0;
        if (!cellOf(h, X, Y, col, row))
            return vb::Variant(noData);
        checkBandAndBlock(h);
        vb::Variant value;
        ReadCellValue(value, h, col, row, areaWindow_->CurrentBand(), areaWindow_->CurrentBlock(), compare_.get(),
                      &readPastEnd_);
        return value;
    } catch (const vb::Error&) {
        return vb::Variant(noData);
    }
}

// Replaces a 0 bound by the bound of cols, then requires the range to fit both arrays. With cols
// 1..10 and rows 1..8, passing 0 and 0 gives 1..10, which fails because 10 exceeds 8. In an array
// that starts at 0, an end of 0 still means the last element.
bool CTopoInfo::listRange(const vb::Array<int32_t>& cols, const vb::Array<int32_t>& rows, int32_t& start,
                          int32_t& end) const
{
    if (start == 0)
        start = cols.LBound();
    if (end == 0)
        end = cols.UBound();
    return start >= cols.LBound() && start >= rows.LBound() && end <= cols.UBound() && end <= rows.UBound()
           && end >= start;
}

bool CTopoInfo::GetCellsData(const vb::Array<int32_t>& Cols, const vb::Array<int32_t>& Rows,
                             vb::Array<double>& Values, int32_t TileIndex, int32_t IndexStart, int32_t IndexEnd)
{
    try {
        if (!listRange(Cols, Rows, IndexStart, IndexEnd))
            return false;
        const TTopoHeaderExt& h = workingHeader(TileIndex);
        Values.ReDim(IndexStart, IndexEnd);
        vb::Array<bool> marks(IndexStart, IndexEnd);
        for (int32_t i = IndexStart; i <= IndexEnd; ++i) {
            // Cells outside the grid get NoData here and stay unmarked; the marks tell
            // ReadCellValues which entries to fetch.
            if (inGrid(h, Cols[i], Rows[i]))
                marks[i] = true;
            else
                Values[i] = h.NoData;
        }
        checkBandAndBlock(h);
        return ReadCellValues(Values, h, Cols, Rows, marks, areaWindow_->CurrentBand(), areaWindow_->CurrentBlock(),
                              IndexStart, IndexEnd, compare_.get(), &readPastEnd_);
    } catch (const vb::Error&) {
        return false;
    }
}

bool CTopoInfo::SetCellsData(const vb::Array<int32_t>& Cols, const vb::Array<int32_t>& Rows,
                             const vb::Array<double>& Values, int32_t TileIndex, int32_t IndexStart, int32_t IndexEnd)
{
    try {
        // listRange must run first, because it fills in the 0 bounds that are then compared with
        // those of Values.
        if (!listRange(Cols, Rows, IndexStart, IndexEnd) || IndexStart < Values.LBound() || IndexEnd > Values.UBound())
            return false;
        // When a binary copy exists its header is the one passed on, so the values go to the copy
        // and not to the ASCII grid.
        const TTopoHeaderExt& h = workingHeader(TileIndex);
        vb::Array<bool> marks(IndexStart, IndexEnd);
        for (int32_t i = IndexStart; i <= IndexEnd; ++i)
            marks[i] = inGrid(h, Cols[i], Rows[i]);
        checkBandAndBlock(h);
        return WriteCellValues(Values, h, Cols, Rows, marks, areaWindow_->CurrentBand(), areaWindow_->CurrentBlock(),
                               IndexStart, IndexEnd);
    } catch (const vb::Error&) {
        return false;
    }
}

bool CTopoInfo::GetPointsData(const vb::Array<double>& X, const vb::Array<double>& Y, vb::Array<double>& Values)
{
    try {
        if (!X.isDimensioned() || !Y.isDimensioned() || X.LBound() != Y.LBound() || X.UBound() != Y.UBound()
            || X.size() < 1)
            return false;
        const int32_t lower = X.LBound(), upper = X.UBound();
        // The first point alone picks the tile for the whole list. If it lies in no tile, the call
        // fails before Values is touched.
        const int32_t t = findTile(X[lower], Y[lower]);
        if (t == 0)
            return false;
        const TTopoHeaderExt& h = workingHeader(t);
        const TRectDouble extent = tiles_[t].Extent;
        Values.ReDim(lower, upper);
        vb::Array<int32_t> cols(lower, upper), rows(lower, upper);
        vb::Array<bool> marks(lower, upper);
        for (int32_t i = lower; i <= upper; ++i) {
            // Points of other tiles are not looked up: they get this tile's
            // NoData.
            if (extentHolds(extent, X[i], Y[i]) && cellOf(h, X[i], Y[i], cols[i], rows[i]))
                marks[i] = true;
            else
                Values[i] = h.NoData;
        }
        checkBandAndBlock(h);
        return ReadCellValues(Values, h, cols, rows, marks, areaWindow_->CurrentBand(), areaWindow_->CurrentBlock(),
                              lower, upper, compare_.get(), &readPastEnd_);
    } catch (const vb::Error&) {
        return false;
    }
}

// The reads share this mark through a pointer, so one call after a batch of reads covers them all.
bool CTopoInfo::TakeReadPastEndOfFile()
{
    const bool met = readPastEnd_;
    readPastEnd_ = false;
    return met;
}

bool CTopoInfo::GetCellBlockSeries(int32_t Col, int32_t Row, int32_t Band, int32_t& NrOfValues,
                                   vb::Array<vb::Variant>& Values, bool /*IgnoreCompare*/, int32_t TileIndex)
{
    try {
        const TTopoHeaderExt& h = workingHeader(TileIndex);
        // A band the tile lacks is refused here, not reset to 1 as in checkBandAndBlock, and the
        // window's current band plays no part.
        if (Band < 1 || Band > h.nBands)
            return false;
        return ReadCellSeries(Values, NrOfValues, h, Col, Row, Band, compare_.get());
    } catch (const vb::Error&) {
        return false;
    }
}

bool CTopoInfo::GetPointBlockSeries(double X, double Y, int32_t Band, int32_t& NrOfValues,
                                    vb::Array<vb::Variant>& Values, bool IgnoreCompare)
{
    try {
        const int32_t t = findTile(X, Y);
        if (t == 0)
            return false;
        int32_t col = 0, row = 0;
        // The cell is worked out from the working header, the same one GetCellBlockSeries looks up
        // again from the tile number.
        if (!cellOf(workingHeader(t), X, Y, col, row))
            return false;
        return GetCellBlockSeries(col, row, Band, NrOfValues, Values, IgnoreCompare, t);
    } catch (const vb::Error&) {
        return false;
    }
}

} // namespace ovninfo
