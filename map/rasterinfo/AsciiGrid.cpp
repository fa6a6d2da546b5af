#include "map/rasterinfo/AsciiGrid.h"

#include "map/rasterinfo/DefinitionFile.h"
#include "map/rasterinfo/Helpers.h"
#include "vb/Codec.h"
#include "vb/Conversion.h"
#include "vb/Error.h"
#include "vb/Strings.h"

#include <QFile>

#include <charconv>
#include <optional>

namespace ovninfo {

namespace {

constexpr int kLongestFirstLine = 10000;

// One line ended by CR LF, LF or CR; nullopt at the end of the file. A line
// longer than limit gives what was read so far plus one character.
std::optional<QByteArray> nextLine(QFile& f, int limit)
{
    QByteArray line;
    char c = 0;
    bool any = false;
    while (f.getChar(&c)) {
        any = true;
        if (c == '\n')
            return line;
        if (c == '\r') {
            char next = 0;
            if (f.peek(&next, 1) == 1 && next == '\n')
                f.getChar(&next);
            return line;
        }
        line += c;
        if (line.size() > limit)
            return line;
    }
    if (!any)
        return std::nullopt;
    return line;
}

// Skips the comment lines and reads the six header lines; nullopt when the
// file ends first or the first line is too long.
std::optional<QList<QByteArray>> headerLines(QFile& f)
{
    QList<QByteArray> lines;
    std::optional<QByteArray> line;
    do {
        line = nextLine(f, kLongestFirstLine);
        if (!line)
            return std::nullopt;
    } while (line->trimmed().startsWith('/'));
    if (line->size() > kLongestFirstLine)
        return std::nullopt;
    lines << *line;
    while (lines.size() < 6) {
        line = nextLine(f, 1 << 20);
        if (!line)
            return std::nullopt;
        lines << *line;
    }
    return lines;
}

bool readHeader(const QString& fileName, TTopoHeaderExt& h)
{
    QFile f(localName(fileName));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const auto lines = headerLines(f);
    if (!lines)
        return false;
    bool xCentre = false, yCentre = false;
    for (const QByteArray& raw : *lines) {
        vb::Array<QString> tokens;
        int32_t count = 0;
        Tokenize(vb::fromCp1252(raw), 0, tokens, count);
        if (count < 2)
            return false;
        const QString key = tokens[1].toUpper();
        const double value = vb::Val(tokens[2]);
        if (key == QLatin1String("NCOLS"))
            h.nCols = vb::CLng(value);
        else if (key == QLatin1String("NROWS"))
            h.nRows = vb::CLng(value);
        else if (key == QLatin1String("XLLCORNER") || key == QLatin1String("XLLCENTER")) {
            h.Extent.xMin = value;
            xCentre = key == QLatin1String("XLLCENTER");
        } else if (key == QLatin1String("YLLCORNER") || key == QLatin1String("YLLCENTER")) {
            h.Extent.yMin = value;
            yCentre = key == QLatin1String("YLLCENTER");
        } else if (key == QLatin1String("CELLSIZE"))
            h.Xdim = h.Ydim = value;
        else if (key == QLatin1String("NODATA_VALUE"))
            h.NoData = value;
    }
    if (h.nCols < 0 || h.nRows < 0)
        return false;
    if (xCentre)
        h.Extent.xMin -= h.Xdim / 2;
    if (yCentre)
        h.Extent.yMin -= h.Ydim / 2;
    h.Extent.xMax = h.Extent.xMin + h.nCols * h.Xdim;
    h.Extent.yMax = h.Extent.yMin + h.nRows * h.Ydim;
    h.ULXmap = h.Extent.xMin + h.Xdim / 2;
    h.ULYmap = h.Extent.yMax - h.Ydim / 2;
    h.Layout = QStringLiteral("ASC");
    h.ByteOrder = QStringLiteral("I");
    h.nBands = 1;
    h.nBlocks = 1;
    h.nBits = 64;
    h.FileName = fileName;
    h.BandProperties.ReDim(1, 1);
    h.BlockProperties.ReDim(1, 1);
    QString drive, folder, base, ext;
    SplitPath(fileName, drive, folder, base, ext);
    ReadDefinitions(fileName, ext, h);
    return true;
}

bool isSeparator(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ',';
}

} // namespace

bool ReadAsciiHeader(const QString& fileName, TTopoHeaderExt& header)
{
    if (fileName.isEmpty() || !IsTextFile(fileName, 2048))
        return false;
    try {
        return readHeader(fileName, header);
    } catch (const vb::Error&) {
        return false;
    }
}

bool ReadAsciiGridData(const TTopoHeaderExt& h, GridValues& values, double& maximum, double& minimum)
{
    if (h.nCols < 0 || h.nRows < 0)
        return false;
    QFile f(localName(h.FileName));
    if (!f.open(QIODevice::ReadOnly) || !headerLines(f))
        return false;
    // Every cell needs at least two bytes (a digit and a separator): a
    // header that promises more cells than that is refused before anything
    // is sized by it.
    const qint64 remaining = f.size() - f.pos();
    const qint64 cells = qint64(h.nCols) * qint64(h.nRows);
    if (cells > remaining / 2 + 1)
        return false;
    values.nCols = h.nCols;
    values.nRows = h.nRows;
    values.cells.assign(std::size_t(cells), 0.0);
    const QByteArray text = f.read(remaining);
    const char* p = text.constData();
    const char* const end = p + text.size();
    bool found = false;
    double lo = 0, hi = 0;
    for (qint64 i = 0; i < cells; ++i) {
        while (p < end && isSeparator(*p))
            ++p;
        if (p < end && *p == '+')
            ++p;
        double v = 0;
        const auto [next, ec] = std::from_chars(p, end, v);
        if (ec != std::errc() || (next < end && !isSeparator(*next)))
            return false;
        p = next;
        values.cells[std::size_t(i)] = v;
        if (v != h.NoData) {
            if (!found) {
                lo = hi = v;
                found = true;
            } else if (v < lo) {
                lo = v;
            } else if (v > hi) {
                hi = v;
            }
        }
    }
    if (found) {
        minimum = lo;
        maximum = hi;
    }
    return true;
}

} // namespace ovninfo
