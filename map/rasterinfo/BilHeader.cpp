#include "map/rasterinfo/BilHeader.h"

#include "map/rasterinfo/DefinitionFile.h"
#include "map/rasterinfo/Helpers.h"
#include "map/rasterinfo/TextFiles.h"
#include "map/rasterinfo/WorldFile.h"
#include "vb/Conversion.h"
#include "vb/Error.h"
#include "vb/Strings.h"

#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <cmath>

#include <cstdint>
#include <optional>

namespace ovninfo {

namespace {

constexpr int kMaximumTokens = 32767;
const QString kSourceBilHeader = QStringLiteral("ReadBilHeader");

// The header's tokens, all lines in file order, looked up by keyword.
class TokenList {
public:
    explicit TokenList(const QStringList& lines)
    {
        tokens_.ReDim(1, 0);
        for (const QString& line : lines) {
            vb::Array<QString> parts;
            int32_t count = 0;
            Tokenize(line, 0, parts, count);
            if (count > 0 && tokens_.size() + count > kMaximumTokens)
                vb::raise(vb::err::SubscriptOutOfRange, kSourceBilHeader, QStringLiteral("Too many tokens in the header"));
            for (int i = 1; i <= count; ++i) {
                tokens_.ReDimPreserve(tokens_.size() + 1);
                tokens_[tokens_.size()] = parts[i];
            }
        }
    }

    // The token after the first occurrence of keyword; nullopt when the
    // keyword is absent. A keyword that is the very last token is damage.
    std::optional<QString> value(const QString& keyword) const
    {
        int32_t index = 0;
        if (tokens_.size() == 0 || !FindInList(keyword, tokens_, tokens_.size(), index))
            return std::nullopt;
        if (index + 1 > tokens_.size())
            vb::raise(vb::err::SubscriptOutOfRange, kSourceBilHeader, QStringLiteral("Keyword without a value: ") + keyword);
        return tokens_[index + 1];
    }

private:
    vb::Array<QString> tokens_;
};

// An integer keyword: the user's number format, rounded half to even; text
// that is no number is an error.
bool integerKeyword(const TokenList& list, const char* keyword, int32_t& field)
{
    const auto text = list.value(QString::fromLatin1(keyword));
    if (!text)
        return false;
    double number = 0;
    if (!vb::parseNumber(*text, number))
        vb::raise(vb::err::TypeMismatch, kSourceBilHeader, QStringLiteral("Not a number: ") + *text);
    field = vb::CLng(number);
    return true;
}

// A real keyword: the number at the start of the token ('.' decimal point).
bool realKeyword(const TokenList& list, const char* keyword, double& field)
{
    const auto text = list.value(QString::fromLatin1(keyword));
    if (!text)
        return false;
    field = vb::Val(*text);
    return true;
}

// Bytes of `bits` bits, rounded up to whole bytes; 6 when it leaves 32 bits.
int32_t bytesFor(int64_t bits)
{
    const int64_t bytes = bits / 8 + (bits % 8 != 0 ? 1 : 0);
    return vb::toInt32Checked(bytes);
}

// The most bands times blocks a header may claim: one byte each in the
// largest file it can describe. That is its data file (by the caller's
// extension; for a header named by its own extension the data extensions of
// a folder of tiles), or the header itself when no data file is there.
int64_t mostBandsAndBlocks(const QString& headerFile, const QString& dataExtension)
{
    QString drive, folder, base, ext;
    SplitPath(headerFile, drive, folder, base, ext);
    QStringList extensions;
    const QString e = vb::Trim(dataExtension);
    if (!e.isEmpty() && e.compare(QLatin1String("hdr"), Qt::CaseInsensitive) != 0)
        extensions << e;
    else
        extensions << QStringLiteral("bil") << QStringLiteral("dem") << QStringLiteral("flt");
    int64_t most = QFileInfo(localName(headerFile)).size();
    for (const QString& x : extensions) {
        const QFileInfo data(localName(joinPath(drive, folder, base + QLatin1Char('.') + x, headerFile)));
        if (data.isFile())
            most = std::max<int64_t>(most, data.size());
    }
    return std::max<int64_t>(most, 1);
}

bool readHeader(const QString& headerFile, TTopoHeaderExt& h, const QString& dataExtension)
{
    const auto lines = readLines(headerFile);
    if (!lines)
        return false;
    const TokenList list(*lines);

    h.ByteOrder = QStringLiteral("I");
    if (const auto order = list.value(QStringLiteral("BYTEORDER")))
        h.ByteOrder = *order;
    h.nBits = 8;
    const QString order = h.ByteOrder.toUpper();
    if (order == QLatin1String("MSBFIRST")) {
        h.nBits = 32;
        h.ByteOrder = QStringLiteral("M");
    } else if (order == QLatin1String("LSBFIRST")) {
        h.nBits = 32;
        h.ByteOrder = QStringLiteral("I");
    }
    h.Layout = QStringLiteral("BIL");
    if (const auto layout = list.value(QStringLiteral("LAYOUT")))
        h.Layout = *layout;

    integerKeyword(list, "NROWS", h.nRows);
    integerKeyword(list, "NCOLS", h.nCols);
    h.nBands = 1;
    integerKeyword(list, "NBANDS", h.nBands);
    h.nBlocks = 1;
    integerKeyword(list, "NBLOCKS", h.nBlocks);
    integerKeyword(list, "NBITS", h.nBits);
    if (h.nBands < 1 || h.nBlocks < 1 || h.nRows < 0 || h.nCols < 0 || h.nBits < 1)
        return false;
    // The band and block lists are sized from these counts below.
    if (int64_t(h.nBands) * h.nBlocks > mostBandsAndBlocks(headerFile, dataExtension))
        return false;

    h.BandRowBytes = bytesFor(int64_t(h.nBits) * h.nCols);
    const QString layout = vb::Trim(h.Layout).toUpper();
    if (layout == QLatin1String("BIP"))
        h.TotalRowBytes = bytesFor(int64_t(h.nBands) * h.nCols * h.nBits);
    else if (layout == QLatin1String("BSQ"))
        h.TotalRowBytes = h.BandRowBytes;
    else
        h.TotalRowBytes = vb::toInt32Checked(int64_t(h.nBands) * h.BandRowBytes);
    integerKeyword(list, "BANDROWBYTES", h.BandRowBytes);
    integerKeyword(list, "TOTALROWBYTES", h.TotalRowBytes);
    integerKeyword(list, "BANDGAPBYTES", h.BandGapBytes);
    integerKeyword(list, "SKIPBYTES", h.SkipBytes);

    h.NoData = h.nBits == 8 ? 0.0 : -9999.0;
    if (!realKeyword(list, "NODATA", h.NoData))
        realKeyword(list, "NODATA_VALUE", h.NoData);

    h.Xdim = 1;
    h.Ydim = 1;
    int tally = 0;
    if (realKeyword(list, "XDIM", h.Xdim))
        tally = 1;
    if (realKeyword(list, "YDIM", h.Ydim))
        ++tally;
    if (tally != 2) {
        double cell = 0;
        if (realKeyword(list, "CELLSIZE", cell)) {
            h.Xdim = h.Ydim = cell;
            tally += 2;
        }
    }

    double v = 0;
    bool origin = true;
    if (realKeyword(list, "ULXMAP", v))
        h.ULXmap = v;
    else if (realKeyword(list, "XLLCORNER", v))
        h.ULXmap = v + h.Xdim * 0.5;
    else if (realKeyword(list, "XLLCENTER", v))
        h.ULXmap = v;
    else
        origin = false;
    if (origin)
        ++tally;
    origin = true;
    if (realKeyword(list, "ULYMAP", v))
        h.ULYmap = v;
    else if (realKeyword(list, "YLLCORNER", v))
        h.ULYmap = v + (h.nRows - 0.5) * h.Ydim;
    else if (realKeyword(list, "YLLCENTER", v))
        h.ULYmap = v + (h.nRows - 1.0) * h.Ydim;
    else
        origin = false;
    if (origin)
        ++tally;

    if (tally != 4) {
        // Sizes or origin missing: a world file beside the data file places
        // the grid.
        QString drive, folder, base, ext;
        SplitPath(headerFile, drive, folder, base, ext);
        const QString e = vb::Trim(dataExtension);
        TWorldInfo world;
        bool found = false;
        if (!e.isEmpty())
            found = ReadWorldInfo(joinPath(drive, folder, base + QLatin1Char('.') + e, headerFile), world);
        if (!found && e.toUpper() != QLatin1String("BIL"))
            found = ReadWorldInfo(joinPath(drive, folder, base + QStringLiteral(".bilw"), headerFile), world);
        if (found) {
            h.Xdim = std::abs(world.xPixel);
            h.Ydim = std::abs(world.yPixel);
            h.ULXmap = world.xCULPixel;
            h.ULYmap = world.yCULPixel;
        }
    }
    setExtentFromOrigin(h);

    h.BandProperties.ReDim(1, h.nBands);
    h.BlockProperties.ReDim(1, h.nBlocks);
    ReadDefinitions(headerFile, dataExtension, h);
    return true;
}

} // namespace

void setExtentFromOrigin(TTopoHeaderExt& h)
{
    h.Extent.xMin = h.ULXmap - h.Xdim * 0.5;
    h.Extent.yMax = h.ULYmap + h.Ydim * 0.5;
    h.Extent.xMax = h.nCols * h.Xdim + h.Extent.xMin;
    h.Extent.yMin = h.Extent.yMax - h.nRows * h.Ydim;
}

bool ReadBilHeader(const QString& headerFile, TTopoHeaderExt& header, const QString& dataExtension)
{
    if (headerFile.isEmpty())
        return false;
    try {
        return readHeader(headerFile, header, dataExtension);
    } catch (const vb::Error&) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool WriteBilHeader(const QString& headerFile, const TTopoHeaderExt& h)
{
    const auto integer = [](int32_t v) { return QString::number(v); };
    QStringList lines{
        QStringLiteral("ByteOrder ") + vb::Trim(h.ByteOrder).toUpper(),
        QStringLiteral("Layout ") + vb::Trim(h.Layout).toUpper(),
        QStringLiteral("nRows ") + integer(h.nRows),
        QStringLiteral("nCols ") + integer(h.nCols),
        QStringLiteral("nBands ") + integer(h.nBands),
        QStringLiteral("nBlocks ") + integer(h.nBlocks),
        QStringLiteral("nBits ") + integer(h.nBits),
        QStringLiteral("BandRowBytes ") + integer(h.BandRowBytes),
        QStringLiteral("TotalRowBytes ") + integer(h.TotalRowBytes),
        QStringLiteral("BandGapBytes ") + integer(h.BandGapBytes),
        QStringLiteral("NoData ") + vb::compactNumberText(h.NoData),
        QStringLiteral("ULXmap ") + vb::compactNumberText(h.ULXmap),
        QStringLiteral("ULYmap ") + vb::compactNumberText(h.ULYmap),
        QStringLiteral("Xdim ") + vb::compactNumberText(h.Xdim),
        QStringLiteral("Ydim ") + vb::compactNumberText(h.Ydim),
    };
    // Without it GDAL and other readers of this layout take 32- and 64-bit
    // cells for integers; our reader, like theirs, passes over keys it does
    // not use.
    if (h.nBits == 32 || h.nBits == 64)
        lines << QStringLiteral("PIXELTYPE FLOAT");
    if (!writeLines(headerFile, lines))
        vb::raise(vb::err::PathFileAccessError, QStringLiteral("WriteBilHeader"),
                  QStringLiteral("Cannot write the header file ") + headerFile);
    return true;
}

} // namespace ovninfo
