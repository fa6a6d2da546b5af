/*
 * Turns the first 128 bytes of a LAN/GIS file into a band-interleaved record: fixed offsets give
 * counts, origin and cell sizes, and the row strides are worked out from these. The definition
 * files are read last, once the property arrays have their bounds. Cell values are not touched.
 */
#include "map/rasterinfo/LanFile.h"

#include "map/rasterinfo/BilHeader.h"
#include "map/rasterinfo/DefinitionFile.h"
#include "map/rasterinfo/Helpers.h"
#include "vb/Conversion.h"
#include "vb/Error.h"

#include <QFile>
#include <QtEndian>

namespace ovninfo {

namespace {

constexpr int kHeaderSize = 128;

// The offset is not checked here; the caller's test for a full 128 bytes keeps the last read, four
// bytes at 124, inside the block.
template <class T>
T at(const QByteArray& bytes, int offset)
{
    return qFromLittleEndian<T>(bytes.constData() + offset);
}

} // namespace

bool ReadLanHeader(const QString& fileName, TTopoHeaderExt& h, const QString& extension)
{
    if (fileName.isEmpty())
        return false;
    QFile f(localName(fileName));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = f.read(kHeaderSize);
    f.close();
    if (head.size() < kHeaderSize)
        return false;
    try {
        h.Layout = QStringLiteral("BIL");
        h.ByteOrder = QStringLiteral("I");
        h.nBlocks = 1;
        const int16_t pixelType = at<int16_t>(head, 6);
        h.nBits = pixelType == 1 ? 4 : pixelType == 2 ? 16 : 8;
        h.nBands = at<int16_t>(head, 8);
        h.nCols = at<int32_t>(head, 16);
        h.nRows = at<int32_t>(head, 20);
        if (h.nBands < 1 || h.nCols < 0 || h.nRows < 0)
            return false;
        const int64_t bits = int64_t(h.nBits) * h.nCols;
        // Rows are rounded up to whole bytes: 5 columns of 4 bits are 20 bits, so 3 bytes.
        h.BandRowBytes = vb::toInt32Checked(bits / 8 + (bits % 8 != 0 ? 1 : 0));
        h.TotalRowBytes = vb::toInt32Checked(int64_t(h.nBands) * h.BandRowBytes);
        h.BandGapBytes = 0;
        h.SkipBytes = kHeaderSize;
        h.NoData = h.nBits > 8 ? -9999.0 : 0.0;
        h.ULXmap = at<float>(head, 112);
        h.ULYmap = at<float>(head, 116);
        h.Xdim = at<float>(head, 120);
        h.Ydim = at<float>(head, 124);
        setExtentFromOrigin(h);
        h.BandProperties.ReDim(1, h.nBands);
        h.BlockProperties.ReDim(1, 1);
        ReadDefinitions(fileName, extension, h);
        return true;
    } catch (const vb::Error&) {
        return false;
    }
}

} // namespace ovninfo
