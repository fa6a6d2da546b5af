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

#include <QSaveFile>

#include <optional>

namespace ovninfo {

namespace {

constexpr int kLongestFirstLine = 10000;
// The missing value of a grid whose header names none (the format's own
// default): without it a cell of 0 would read as missing.
constexpr double kDefaultNoData = -9999;

// The tokens of a header line (1..count; at most `maximum`, 0 for all).
struct LineTokens {
    vb::Array<QString> list;
    int32_t count = 0;
    explicit LineTokens(const QByteArray& line, int32_t maximum = 0)
    {
        Tokenize(vb::fromCp1252(line), maximum, list, count);
    }
    QString first() const { return count >= 1 ? list[1] : QString(); }
};

// Whether a text is a number as the cells are written ("12", "-.5", "1e3",
// also "nan"): such a line holds cells, however it begins.
bool isNumberText(const QString& text)
{
    const QByteArray bytes = text.toLatin1();
    TextCursor cursor(bytes.constData(), bytes.constData() + bytes.size());
    double value = 0;
    return cursor.number(value) && cursor.atEnd();
}

// A header line begins with a keyword (a word, not a number), or is a
// comment line beginning with "/"; an empty line or a row of cells is none.
bool isHeaderLine(const QByteArray& line)
{
    if (line.trimmed().startsWith('/'))
        return true;
    // Only the line's start matters: a row of cells may be long.
    const QString key = LineTokens(line.left(256), 1).first();
    return !key.isEmpty() && key.at(0).isLetter() && !isNumberText(key);
}

// Skips the comment lines and takes the header lines: the header ends at
// the first line that is none, where the cursor is left (the first row of
// cells). nullopt when the text ends first, the first line is too long or
// there is no header line at all.
std::optional<QList<QByteArray>> headerLines(TextCursor& text)
{
    std::optional<QByteArray> line;
    do {
        line = text.line(kLongestFirstLine);
        if (!line)
            return std::nullopt;
    } while (line->trimmed().startsWith('/'));
    if (line->size() > kLongestFirstLine)
        return std::nullopt;
    QList<QByteArray> lines;
    TextCursor before = text;
    while (line && isHeaderLine(*line)) {
        lines << *line;
        before = text;
        line = text.line(1 << 20);
    }
    if (line)
        text = before; // the line that ended the header is data
    if (lines.isEmpty())
        return std::nullopt;
    return lines;
}

bool readHeader(const QString& fileName, TTopoHeaderExt& h)
{
    MappedText file;
    if (!file.open(fileName))
        return false;
    TextCursor text = file.cursor();
    const auto lines = headerLines(text);
    if (!lines)
        return false;
    bool xCentre = false, yCentre = false;
    bool cols = false, rows = false, x = false, y = false, cell = false, noData = false;
    for (const QByteArray& raw : *lines) {
        const LineTokens tokens(raw);
        if (tokens.count < 2)
            return false;
        const QString key = tokens.list[1].toUpper();
        const double value = vb::Val(tokens.list[2]);
        if (key == QLatin1String("NCOLS")) {
            h.nCols = vb::CLng(value);
            cols = true;
        } else if (key == QLatin1String("NROWS")) {
            h.nRows = vb::CLng(value);
            rows = true;
        } else if (key == QLatin1String("XLLCORNER") || key == QLatin1String("XLLCENTER")) {
            h.Extent.xMin = value;
            xCentre = key == QLatin1String("XLLCENTER");
            x = true;
        } else if (key == QLatin1String("YLLCORNER") || key == QLatin1String("YLLCENTER")) {
            h.Extent.yMin = value;
            yCentre = key == QLatin1String("YLLCENTER");
            y = true;
        } else if (key == QLatin1String("CELLSIZE")) {
            h.Xdim = h.Ydim = value;
            cell = true;
        } else if (key == QLatin1String("NODATA_VALUE")) {
            h.NoData = value;
            noData = true;
        }
    }
    // A header without the size, the origin or the cell size is no grid's.
    if (!(cols && rows && x && y && cell) || h.nCols < 0 || h.nRows < 0)
        return false;
    if (!noData)
        h.NoData = kDefaultNoData;
    if (xCentre)
        h.Extent.xMin -= h.Xdim / 2;
    if (yCentre)
        h.Extent.yMin -= h.Ydim / 2;
    h.Extent.xMax = h.Extent.xMin + h.nCols * h.Xdim;
    h.Extent.yMax = h.Extent.yMin + h.nRows * h.Ydim;
    h.ULXmap = h.Extent.xMin + h.Xdim / 2;
    h.ULYmap = h.Extent.yMax - h.Ydim / 2;
    setTextGridFields(fileName, h, QStringLiteral("ASC"));
    return true;
}

// The cursor after an ASCII grid's header; false when the file cannot be
// read or has no complete header.
bool dataStart(const TTopoHeaderExt& h, MappedText& file, TextCursor& text)
{
    if (h.nCols < 0 || h.nRows < 0 || !file.open(h.FileName))
        return false;
    text = file.cursor();
    return headerLines(text).has_value();
}

// The data of an ASCII grid: the cursor after its header; false when the
// file cannot be read, has no complete header, or promises more cells than
// it can hold (every cell needs a digit and a separator).
bool openData(const TTopoHeaderExt& h, MappedText& file, TextCursor& text)
{
    if (!dataStart(h, file, text))
        return false;
    const int64_t cells = int64_t(h.nCols) * int64_t(h.nRows);
    return cells <= text.remaining() / 2 + 1;
}

} // namespace

int32_t bytesOf(int32_t fileType)
{
    switch (fileType) {
    case binBil8:
        return 1;
    case binBil16:
        return 2;
    case binBil32:
        return 4;
    case binBil64:
        return 8;
    default:
        return 0;
    }
}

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
    MappedText file;
    TextCursor text;
    if (!openData(h, file, text))
        return false;
    const std::size_t cells = std::size_t(h.nCols) * std::size_t(h.nRows);
    values.nCols = h.nCols;
    values.nRows = h.nRows;
    values.cells.resize(cells);
    double* out = values.cells.data();
    const double noData = h.NoData;
    RunningRange range;
    for (std::size_t i = 0; i < cells; ++i) {
        double v = 0;
        if (!text.number(v)) {
            std::fill(out + i, out + cells, 0.0);
            return false;
        }
        out[i] = v;
        if (v != noData)
            range.add(v);
    }
    if (range.found) {
        minimum = range.minimum;
        maximum = range.maximum;
    }
    return true;
}

bool AsciiGridEndsEarly(const TTopoHeaderExt& h)
{
    try {
        MappedText file;
        TextCursor text;
        if (!dataStart(h, file, text))
            return false;
        const int64_t cells = int64_t(h.nCols) * int64_t(h.nRows);
        if (cells == 0)
            return false;
        // Every value but the last needs a separator after it.
        if (cells > text.remaining() / 2 + 1)
            return true;
        int64_t values = 0;
        bool inValue = false;
        for (const char *p = text.position(), *end = p + text.remaining(); p < end; ++p) {
            const bool separator = TextCursor::isSeparator(*p);
            if (!separator && !inValue && ++values == cells)
                return false;
            inValue = !separator;
        }
        return true;
    } catch (const vb::Error&) {
        return false;
    }
}

bool ConvertAsciiToBil(const TTopoHeaderExt& header, int32_t fileType, double& maximum, double& minimum, bool& found,
                       const QString& folder, TTopoHeaderExt& out)
{
    found = false;
    try {
        MappedText file;
        TextCursor text;
        if (!openData(header, file, text))
            return false;
        BinaryCopy copy;
        if (!copy.begin(header, fileType, folder))
            return false;
        std::vector<double> row(std::size_t(header.nCols));
        for (int32_t r = 1; r <= header.nRows; ++r) {
            for (double& v : row)
                if (!text.number(v))
                    return false;
            copy.writeRow(row.data(), header.nCols);
        }
        return copy.finish(maximum, minimum, found, out);
    } catch (const vb::Error&) {
        return false;
    }
}

bool WriteAsciiGrid(const QString& fileName, const TTopoHeaderExt& h)
{
    QSaveFile f(localName(fileName));
    f.setDirectWriteFallback(true);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QByteArray text;
    const auto line = [&](const char* key, double value) {
        text += key;
        text += ' ';
        text += vb::compactNumberText(value).toLatin1();
        text += "\r\n";
    };
    line("ncols", h.nCols);
    line("nrows", h.nRows);
    line("xllcorner", h.Extent.xMin);
    line("yllcorner", h.Extent.yMin);
    line("cellsize", h.Xdim);
    line("nodata_value", h.NoData);
    bool ok = true;
    try {
        for (int32_t r = 1; r <= h.nRows && ok; ++r) {
            AreaRequest q;
            q.source = TRectLong{1, r, h.nCols, r};
            q.target = q.source;
            AreaData area;
            bool found = false;
            double lo = 0, hi = 0;
            if (!ReadArea(area, h, q, false, found, lo, hi)) {
                ok = false;
                break;
            }
            std::visit(
                [&](const auto& a) {
                    using T = std::decay_t<decltype(a.cells[0])>;
                    for (int32_t c = 1; c <= h.nCols; ++c) {
                        const T v = a.at(c, r);
                        text += ' ';
                        if constexpr (std::is_same_v<T, float>)
                            text += vb::Str(v).trimmed().toLatin1();
                        else
                            text += vb::compactNumberText(double(v)).toLatin1();
                    }
                },
                area);
            text += "\r\n";
            if (text.size() > (1 << 20)) {
                ok = f.write(text) == text.size();
                text.clear();
            }
        }
    } catch (const vb::Error&) {
        ok = false;
    }
    ok = f.write(text) == text.size() && ok;
    // What was written stays, also after a failure.
    return f.commit() && ok;
}

} // namespace ovninfo
