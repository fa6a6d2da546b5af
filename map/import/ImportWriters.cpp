// The two own-vector writers of the conversion: MPL3.0 (Single extent,
// 16-bit grid) and MVL4.0 (Double extent, 32-bit grid). Both read the
// intermediate file from its first byte, map every point to the integer
// grid, drop repeated grid points inside a section and write the sections
// at the offsets the header announces.
//
// MPL3.0, n vectors (offsets from 0, little-endian; Integer 16-bit, Long
// 32-bit, word unsigned 16-bit):
//   0 tag "MPL3.0" | 6 xMin 10 yMin 14 xMax 18 yMax (Single)
//   22 IXMin 24 IYMin 26 IXMax 28 IYMax (Integer)
//   30 VectorCount 32 LineCount 34 PointCount 36 PolygonCount 38 MaxPoints (word)
//   40 LayerName (16) | 56 LineStyle (Integer) 58 LineColor (Long) 62 LineWidth (Single)
//   66 SymbolStyle (Integer) 68 SymbolSize (Single) 72 FillStyle (Integer)
//   74 FillColor (Long) 78 XScale 82 YScale (Single)
//   86 DirectoryOffset = 110 | 90 IDOffset = 110 + 16n | 94 NameOffsetsOffset = IDOffset + 8n
//   98 NamesOffset = NameOffsetsOffset + 4n | 102 DataOffset = NamesOffset + name bytes + named vectors
//   106 reserved 0
//   directory entry (16): box (4 Integer), TypeCode (Integer: 1 point, 2 line,
//     3 other, + 16 per section beyond the first), points (word), data position (Long)
//   IDs: 8 characters each; name offsets: Long (0 = none); names: length byte + bytes
//   data: a word per section when more than one, then Integer X, Y pairs when more than one point
//
// MVL4.0:
//   0 tag "MVL4.0" | 6 xMin 14 yMin 22 xMax 30 yMax (Double)
//   38 IXMin 42 IYMin 46 IXMax 50 IYMax (Long) | 54..70 the five counts (Long)
//   74 LayerName (32) | 106 LineStyle 110 LineColor (Long) 114 LineWidth (Double)
//   122 SymbolStyle (Long) 126 SymbolSize (Double) 134 FillStyle 138 FillColor (Long)
//   142 XScale 146 YScale (Single)
//   150 DirectoryOffset = 178 | 154 IDOffsetsOffset = 178 + 32n | 158 IDsOffset = + 4n
//   162 NameOffsetsOffset = IDsOffset + ID bytes + n | 166 NamesOffset = + 4n
//   170 DataOffset = NamesOffset + name bytes + named vectors | 174 reserved 0
//   directory entry (32): box (4 Long), type (Integer), sections (Integer),
//     points (Long), data position (Long), reserved (Long)
//   ID offsets: Long; IDs: length byte + bytes (every vector, also an empty ID)
//   data: a Long per section when more than one, then Long X, Y pairs when more than one point
#include "map/import/ImportInternal.h"

#include "vb/Codec.h"
#include "vb/Conversion.h"
#include "vb/Error.h"

#include <QFile>

#include <cmath>
#include <cstring>

namespace {

// The grid points of one vector after repeated points were dropped.
struct GridVector {
    std::vector<int32_t> Sections;
    std::vector<int32_t> X, Y;
    TRectLong Box;
};

// Maps the record's points to the grid (toGrid gives one grid point) and
// drops a point that repeats the one before it, except a section's first
// point and every point from the section's current count on.
template <class ToGrid>
void gridVector(const ovnimport::IntermediateRecord& rec, const TRectLong& grid, ToGrid toGrid, GridVector& out)
{
    out.Box = {grid.xMax, grid.yMax, grid.xMin, grid.yMin};
    out.Sections = rec.Sections;
    out.X.clear();
    out.Y.clear();
    out.X.reserve(rec.Points.size());
    out.Y.reserve(rec.Points.size());
    size_t m = 0;
    for (int32_t& count : out.Sections) {
        const int32_t original = count;
        for (int32_t j = 1; j <= original && m < rec.Points.size(); ++j) {
            int32_t gx = 0, gy = 0;
            toGrid(rec.Points[m++], gx, gy);
            out.X.push_back(gx);
            out.Y.push_back(gy);
            out.Box.xMin = std::min(out.Box.xMin, gx);
            out.Box.yMin = std::min(out.Box.yMin, gy);
            out.Box.xMax = std::max(out.Box.xMax, gx);
            out.Box.yMax = std::max(out.Box.yMax, gy);
            const size_t k = out.X.size();
            if (j > 1 && j < count && gx == out.X[k - 2] && gy == out.Y[k - 2]) {
                --count;
                out.X.pop_back();
                out.Y.pop_back();
            }
        }
    }
}

// The output, created new (never through a file or link someone else put
// under its name), with the coordinate section streamed and the sections
// before it written last.
class OwnVectorOutput {
public:
    explicit OwnVectorOutput(const QString& name) : file_(name)
    {
        if (QFile::exists(name) && !QFile::remove(name)) vb::raise(vb::err::PermissionDenied);
        if (!file_.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            vb::raise(vb::err::PathFileAccessError, QStringLiteral("CImport::FileConvert"),
                      vb::errorText(vb::err::PathFileAccessError) + QStringLiteral(": ") + name);
    }
    void startData(int64_t offset)
    {
        data_.reserve(2 << 20);
        dataStart_ = offset;
        if (!file_.seek(offset)) vb::raise(vb::err::DeviceIOError);
    }
    QByteArray& data() { return data_; }
    int64_t dataPosition() const { return dataStart_ + written_ + data_.size(); }
    void flushData(bool force = false)
    {
        if (!force && data_.size() < (1 << 20)) return;
        if (file_.write(data_) != data_.size()) vb::raise(vb::err::DeviceIOError);
        written_ += data_.size();
        data_.resize(0); // the buffer stays for the next vectors
    }
    void finish(const QByteArray& front)
    {
        flushData(true);
        if (!file_.seek(0) || file_.write(front) != front.size()) vb::raise(vb::err::DeviceIOError);
        if (!file_.flush()) vb::raise(vb::err::DeviceIOError);
        file_.close();
        done_ = true;
    }
    // An output not finished (a failure or a cancel) is removed.
    ~OwnVectorOutput()
    {
        if (done_) return;
        file_.close();
        file_.remove();
    }
    OwnVectorOutput(const OwnVectorOutput&) = delete;
    OwnVectorOutput& operator=(const OwnVectorOutput&) = delete;

private:
    QFile file_;
    QByteArray data_;
    int64_t dataStart_ = 0, written_ = 0;
    bool done_ = false;
};

// How world coordinates become grid positions: (X - x0) * sx + the grid's
// minimum, rounded half to even into the generation's integer type.
struct GridScale {
    double x0, y0, sx, sy;
    int32_t (*round)(double);
};

// Reads the n records of the intermediate file from its start, maps each to
// the grid and hands it to put, then writes the sections before the
// coordinates (front). After each vector stop(i) says whether the writer is
// to end (the caller cancelled); the output then goes.
template <class Put, class Stop>
void writeVectors(OwnVectorOutput& out, const QByteArray& front, QIODevice& in, int32_t n, const TRectLong& grid,
                  const GridScale& scale, Put put, Stop stop)
{
    if (!in.seek(0)) vb::raise(vb::err::DeviceIOError);
    const int64_t size = in.size();
    auto toGrid = [&](const TPointDouble& p, int32_t& gx, int32_t& gy) {
        gx = scale.round((p.X - scale.x0) * scale.sx + grid.xMin);
        gy = scale.round((p.Y - scale.y0) * scale.sy + grid.yMin);
    };
    ovnimport::IntermediateRecord rec;
    GridVector g;
    for (int32_t i = 1; i <= n; ++i) {
        ovnimport::readIntermediate(in, size, rec);
        gridVector(rec, grid, toGrid, g);
        put(rec, g, int32_t(g.Sections.size()), int32_t(g.X.size()));
        if (stop(i)) return;
    }
    out.finish(front);
}

int32_t roundToInteger(double v) { return ovnimport::toInteger(v); }
int32_t roundToLong(double v) { return ovnimport::toLong(v); }

// A flat extent is widened by a tenth of its magnitude; one at 0 by one
// unit, so a file of a single point at the origin still gets a grid.
template <class T>
void widenFlat(T& lo, T& hi)
{
    if (hi != lo) return;
    if (lo == 0) {
        lo = -1;
        hi = 1;
        return;
    }
    lo = lo - std::abs(lo) / 10;
    hi = hi + std::abs(hi) / 10;
}

// Writes bytes over the same number of bytes of the sections in memory.
void placeBytes(QByteArray& front, qsizetype at, const QByteArray& bytes)
{
    if (at < 0 || at + bytes.size() > front.size()) vb::raise(vb::err::SubscriptOutOfRange);
    std::memcpy(front.data() + at, bytes.constData(), size_t(bytes.size()));
}

QByteArray fixedText(const QString& text, int length) { return vb::toCp1252(text).leftJustified(length, ' ', true); }

// A counted text: a length byte, then the bytes; tooLong is the error
// number of a text beyond 255 bytes.
void putCounted(QByteArray& b, const QByteArray& text, int32_t tooLong)
{
    if (text.size() > 255) vb::raise(tooLong);
    b.append(char(uint8_t(text.size())));
    b.append(text);
}

} // namespace

bool CImport::writerProgress(int32_t i, int32_t n, int32_t& last, const QString& FileOut, bool& Cancel)
{
    const int32_t percent = ovnimport::toLong(double(float(i)) * 50 / n + 50);
    if (percent == last) return false;
    last = percent;
    QString op = QStringLiteral("Writing ") + FileOut;
    int16_t p = int16_t(percent);
    ImportStatus.raise(op, p, Cancel);
    return true;
}

void CImport::WriteMPL3File(QIODevice& intermediate, ovnimport::ImportHeader& h, const QString& FileOut, bool& Cancel)
{
    // The header in the older layout (counts beyond a word overflow).
    float xMin = float(h.xMin), yMin = float(h.yMin), xMax = float(h.xMax), yMax = float(h.yMax);
    const uint16_t vectors = ovnimport::toWord(h.VectorCount), lines = ovnimport::toWord(h.LineCount),
                   points = ovnimport::toWord(h.PointCount), polygons = ovnimport::toWord(h.PolygonCount),
                   maxPoints = ovnimport::toWord(h.MaxPoints);
    h.LayerName = h.LayerName.trimmed();

    OwnVectorOutput out(FileOut);
    if (mplFixedExtent_) {
        if (xMin >= mplExtent_.xMin) xMin = mplExtent_.xMin;
        else mplExtent_.xMin = xMin;
        if (yMin >= mplExtent_.yMin) yMin = mplExtent_.yMin;
        else mplExtent_.yMin = yMin;
        if (xMax <= mplExtent_.xMax) xMax = mplExtent_.xMax;
        else mplExtent_.xMax = xMax;
        if (yMax <= mplExtent_.yMax) yMax = mplExtent_.yMax;
        else mplExtent_.yMax = yMax;
    }
    h.XScale = xScaleMPL_;
    h.YScale = yScaleMPL_;
    widenFlat(xMin, xMax);
    widenFlat(yMin, yMax);

    // The longer side spans 32766 grid steps, the other the same scale,
    // both centred on 0.
    const float width = xMax - xMin, height = yMax - yMin;
    int16_t ixMin, iyMin, ixMax, iyMax;
    if (height < width) {
        ixMin = -16383;
        ixMax = 16383;
        const int16_t steps = ovnimport::toInteger(vb::Div(height * 32766.0f, width));
        iyMin = ovnimport::toInteger(-steps / 2.0);
        iyMax = ovnimport::toInteger(double(iyMin) + steps);
    } else {
        iyMin = -16383;
        iyMax = 16383;
        const int16_t steps = ovnimport::toInteger(vb::Div(width * 32766.0f, height));
        ixMin = ovnimport::toInteger(-steps / 2.0);
        ixMax = ovnimport::toInteger(double(ixMin) + steps);
    }
    const float sx = vb::Div(float(ixMax - ixMin), width), sy = vb::Div(float(iyMax - iyMin), height);

    const int32_t n = vectors;
    QByteArray front;
    front.reserve(110 + 28 * n);
    front.append("MPL3.0", 6);
    ovnimport::putF32(front, xMin);
    ovnimport::putF32(front, yMin);
    ovnimport::putF32(front, xMax);
    ovnimport::putF32(front, yMax);
    for (int16_t v : {ixMin, iyMin, ixMax, iyMax}) ovnimport::putLE16(front, v);
    for (uint16_t v : {vectors, lines, points, polygons, maxPoints}) ovnimport::putLE16(front, int16_t(v));
    front.append(fixedText(h.LayerName, 16));
    ovnimport::putLE16(front, ovnimport::toInteger(h.LineStyle));
    ovnimport::putLE32(front, 0); // line colour: black
    ovnimport::putF32(front, float(h.LineWidth));
    ovnimport::putLE16(front, ovnimport::toInteger(h.SymbolStyle));
    ovnimport::putF32(front, float(h.SymbolSize));
    ovnimport::putLE16(front, ovnimport::toInteger(h.FillStyle));
    ovnimport::putLE32(front, 0xC0C0C0); // fill colour: silver
    ovnimport::putF32(front, h.XScale);
    ovnimport::putF32(front, h.YScale);
    const int32_t directory = 110, ids = directory + 16 * n, nameOffsets = ids + 8 * n,
                  names = nameOffsets + 4 * n, data = names + nameByteTotal_ + namedVectorCount_;
    for (int32_t v : {directory, ids, nameOffsets, names, data, 0}) ovnimport::putLE32(front, v);
    front.resize(data);
    qsizetype dirAt = directory, idAt = ids, nameOffsetAt = nameOffsets, nameAt = names;
    out.startData(data);

    auto put = [&](const ovnimport::IntermediateRecord& rec, const GridVector& g, int32_t sections, int32_t stored) {
        int32_t typeCode = rec.VectorType == vc_point ? 1 : rec.VectorType == vc_line ? 2 : 3;
        if (sections > 1) typeCode += (sections - 1) * 16;
        QByteArray entry;
        for (int32_t v : {g.Box.xMin, g.Box.yMin, g.Box.xMax, g.Box.yMax}) ovnimport::putLE16(entry, ovnimport::toInteger(v));
        ovnimport::putLE16(entry, ovnimport::toInteger(typeCode));
        ovnimport::putLE16(entry, int16_t(ovnimport::toWord(stored)));
        ovnimport::putLE32(entry, int32_t(out.dataPosition()));
        placeBytes(front, dirAt, entry);
        dirAt += 16;
        placeBytes(front, idAt, rec.ID.leftJustified(8, ' ', true));
        idAt += 8;
        ovnimport::setLE32(front, nameOffsetAt, rec.Name.isEmpty() ? 0 : int32_t(nameAt));
        nameOffsetAt += 4;
        if (!rec.Name.isEmpty()) {
            QByteArray counted;
            putCounted(counted, rec.Name, vb::err::InvalidProcedureCall);
            placeBytes(front, nameAt, counted);
            nameAt += counted.size();
        }
        QByteArray& d = out.data();
        if (sections > 1)
            ovnimport::putMany<uint16_t>(d, sections, [&](qsizetype s) { return ovnimport::toWord(g.Sections[size_t(s)]); });
        if (stored > 1)
            ovnimport::putMany<int16_t>(d, 2 * qsizetype(stored), [&](qsizetype k) { return k % 2 ? g.Y[size_t(k / 2)] : g.X[size_t(k / 2)]; });
        out.flushData();
    };
    // The older writer reports every vector.
    auto stop = [&](int32_t i) {
        int32_t every = -1;
        writerProgress(i, n, every, FileOut, Cancel);
        return Cancel;
    };
    writeVectors(out, front, intermediate, n, TRectLong{ixMin, iyMin, ixMax, iyMax},
                 GridScale{xMin, yMin, sx, sy, roundToInteger}, put, stop);
}

void CImport::WriteMVL4File(QIODevice& intermediate, ovnimport::ImportHeader& h, const QString& FileOut, bool& Cancel)
{
    OwnVectorOutput out(FileOut);
    if (mplFixedExtent_) {
        auto low = [](double& side, float& fixed) {
            if (float(side) >= fixed) side = double(fixed);
            else fixed = float(side);
        };
        auto high = [](double& side, float& fixed) {
            if (float(side) <= fixed) side = double(fixed);
            else fixed = float(side);
        };
        low(h.xMin, mplExtent_.xMin);
        low(h.yMin, mplExtent_.yMin);
        high(h.xMax, mplExtent_.xMax);
        high(h.yMax, mplExtent_.yMax);
    }
    h.XScale = xScaleMPL_;
    h.YScale = yScaleMPL_;
    widenFlat(h.xMin, h.xMax);
    widenFlat(h.yMin, h.yMax);

    // The longer side spans 2147483644 grid steps, centred on 0.
    constexpr int32_t kHalf = 1073741822;
    const double width = h.xMax - h.xMin, height = h.yMax - h.yMin;
    if (height < width) {
        h.IXMin = -kHalf;
        h.IXMax = kHalf;
        const int32_t steps = ovnimport::toLong(vb::Div(height * kHalf, width));
        h.IYMin = -steps;
        h.IYMax = steps;
    } else {
        h.IYMin = -kHalf;
        h.IYMax = kHalf;
        const int32_t steps = ovnimport::toLong(vb::Div(width * kHalf, height));
        h.IXMin = -steps;
        h.IXMax = steps;
    }
    const double sx = vb::Div(double(int64_t(h.IXMax) - h.IXMin), width);
    const double sy = vb::Div(double(int64_t(h.IYMax) - h.IYMin), height);
    h.LineColor = 0;
    h.FillColor = 0xC0C0C0;

    const int32_t n = h.VectorCount;
    QByteArray front;
    front.reserve(178 + 40 * qsizetype(n) + idByteTotal_);
    front.append("MVL4.0", 6);
    for (double v : {h.xMin, h.yMin, h.xMax, h.yMax}) ovnimport::putF64(front, v);
    for (int32_t v : {h.IXMin, h.IYMin, h.IXMax, h.IYMax, h.VectorCount, h.LineCount, h.PointCount, h.PolygonCount,
                      h.MaxPoints})
        ovnimport::putLE32(front, v);
    front.append(fixedText(h.LayerName, 32));
    ovnimport::putLE32(front, h.LineStyle);
    ovnimport::putLE32(front, h.LineColor);
    ovnimport::putF64(front, h.LineWidth);
    ovnimport::putLE32(front, h.SymbolStyle);
    ovnimport::putF64(front, h.SymbolSize);
    ovnimport::putLE32(front, h.FillStyle);
    ovnimport::putLE32(front, h.FillColor);
    ovnimport::putF32(front, h.XScale);
    ovnimport::putF32(front, h.YScale);
    const int64_t directory = 178, idOffsets = directory + 32 * int64_t(n), ids = idOffsets + 4 * int64_t(n),
                  nameOffsets = ids + idByteTotal_ + n, names = nameOffsets + 4 * int64_t(n),
                  data = names + nameByteTotal_ + namedVectorCount_;
    if (data > INT32_MAX) vb::raise(vb::err::Overflow);
    for (int64_t v : {directory, idOffsets, ids, nameOffsets, names, data, int64_t(0)})
        ovnimport::putLE32(front, int32_t(v));
    front.resize(qsizetype(data));
    qsizetype dirAt = directory, idOffsetAt = idOffsets, idAt = ids, nameOffsetAt = nameOffsets, nameAt = names;
    out.startData(data);

    auto put = [&](const ovnimport::IntermediateRecord& rec, const GridVector& g, int32_t sections, int32_t stored) {
        const int64_t position = out.dataPosition();
        if (position > INT32_MAX) vb::raise(vb::err::Overflow);
        QByteArray entry;
        for (int32_t v : {g.Box.xMin, g.Box.yMin, g.Box.xMax, g.Box.yMax}) ovnimport::putLE32(entry, v);
        ovnimport::putLE16(entry, ovnimport::toInteger(rec.VectorType));
        ovnimport::putLE16(entry, ovnimport::toInteger(sections));
        for (int32_t v : {stored, int32_t(position), 0}) ovnimport::putLE32(entry, v);
        placeBytes(front, dirAt, entry);
        dirAt += 32;
        ovnimport::setLE32(front, idOffsetAt, int32_t(idAt));
        idOffsetAt += 4;
        QByteArray counted;
        putCounted(counted, rec.ID, vb::err::Overflow);
        placeBytes(front, idAt, counted);
        idAt += counted.size();
        ovnimport::setLE32(front, nameOffsetAt, rec.Name.isEmpty() ? 0 : int32_t(nameAt));
        nameOffsetAt += 4;
        if (!rec.Name.isEmpty()) {
            counted.clear();
            putCounted(counted, rec.Name, vb::err::Overflow);
            placeBytes(front, nameAt, counted);
            nameAt += counted.size();
        }
        QByteArray& d = out.data();
        if (sections > 1) ovnimport::putMany<int32_t>(d, sections, [&](qsizetype s) { return g.Sections[size_t(s)]; });
        if (stored > 1)
            ovnimport::putMany<int32_t>(d, 2 * qsizetype(stored), [&](qsizetype k) { return k % 2 ? g.Y[size_t(k / 2)] : g.X[size_t(k / 2)]; });
        out.flushData();
    };
    // The newer writer reports each new percentage only, and checks
    // Cancel after every vector.
    int32_t lastPercent = 0;
    auto stop = [&](int32_t i) {
        writerProgress(i, n, lastPercent, FileOut, Cancel);
        return Cancel;
    };
    writeVectors(out, front, intermediate, n, TRectLong{h.IXMin, h.IYMin, h.IXMax, h.IYMax},
                 GridScale{h.xMin, h.yMin, sx, sy, roundToLong}, put, stop);
}
