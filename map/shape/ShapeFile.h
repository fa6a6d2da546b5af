#pragma once
// Reading the parts of a shape file: headers, the index and the records of
// the main file, every count checked against the file's size first. The
// main file is mapped into memory and its records are read where they lie:
// a record's part starts and points stay in the mapping until they are
// converted.
#include "map/contracts/Records.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtEndian>

#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

namespace shapefile {

inline constexpr int32_t kShapeFileCode = 9994;
inline constexpr int kHeaderSize = 100;

// Zero where the bytes are not all there.
int32_t le32(const QByteArray& b, qsizetype at);
double le64f(const QByteArray& b, qsizetype at);
int32_t be32(const QByteArray& b, qsizetype at);
// Xmin, Ymin, Xmax, Ymax of a 100-byte header.
TRectDouble headerBox(const QByteArray& header);
// The first 100 bytes of a file (fewer when it is shorter); 53 when it
// cannot be opened.
QByteArray readFileHeader(const QString& file);
// The file beside a shape file with another extension ("SHX", "DBF"): the
// existing one in any letter case, else the upper-case name.
QString sibling(const QString& shapeFile, const char* extension);
// The byte offsets of the records in index order; false when the index's
// code is not 9994. 62 when the index claims more entries than it holds.
bool readIndex(const QString& indexFile, std::vector<int64_t>& offsets);

// The part of a shape file that ends before what its header or the index
// promises: the main file when it is shorter than its header's length or
// than a record the index places in it, the index when it is shorter than
// its header's length, the table when it is shorter than its header's
// records. Empty when every part is whole, and for parts that cannot be
// judged (missing, or no shape file, index or table at all).
QString cutShortPart(const QString& shapeFile);

enum class ShapeKind { None, Point, MultiPoint, Line, Polygon };
ShapeKind kindOfType(int32_t type);

// Little-endian fields of mapped bytes whose extent has been checked.
inline int32_t loadLe32(const uchar* p) { return qFromLittleEndian<qint32>(p); }
inline double loadLe64f(const uchar* p)
{
    static_assert(sizeof(double) == 8);
    const quint64 bits = qFromLittleEndian<quint64>(p);
    double v;
    std::memcpy(&v, &bits, 8);
    return v;
}

// A record as it lies in the mapped main file. For lines and polygons the
// points are those from the first part's start on (points before it belong
// to no part) and the part counts come from Starts; for points and
// multipoints Parts is 0.
struct RecordView {
    int32_t Type = 0;
    ShapeKind Kind = ShapeKind::None;
    TRectDouble Box{};
    const uchar* Starts = nullptr; // Parts little-endian part starts
    int32_t Parts = 0;
    const uchar* Points = nullptr; // Count X, Y pairs of little-endian doubles
    int32_t Count = 0;
    int32_t FirstStart = 0;        // the first part's start (points skipped)

    TPointDouble point(int32_t k) const { return {loadLe64f(Points + 16 * k), loadLe64f(Points + 16 * k + 8)}; }
    // Points in part p (0-based); the parts' starts rise within the points.
    int32_t partCount(int32_t p) const
    {
        const int32_t s = loadLe32(Starts + 4 * p);
        const int32_t e = p + 1 < Parts ? loadLe32(Starts + 4 * (p + 1)) : Count + FirstStart;
        return e - s;
    }
};

// A record copied out of the file: counts per part and the points.
struct ShapeRecord {
    int32_t Type = 0;
    ShapeKind Kind = ShapeKind::None;
    TRectDouble Box;
    std::vector<int32_t> Counts;      // points per part (lines, polygons)
    std::vector<TPointDouble> Points; // X, Y of the record
};

// The main file, mapped (or, where the system maps nothing, read whole)
// while the object lives.
class MainFile {
public:
    // 53 when it cannot be opened, 62 when it is shorter than its header.
    // everyRecord: every record head will be read, so the whole mapping is
    // mapped in at once (else page by page as records are read).
    explicit MainFile(const QString& name, bool everyRecord = true);
    ~MainFile();
    MainFile(const MainFile&) = delete;
    MainFile& operator=(const MainFile&) = delete;

    const QByteArray& header() const { return header_; }
    // The record at offset, where it lies. For lines and polygons boxTest
    // sees the record's box before anything else is looked at; false when
    // it declines (the record is then skipped). 62 for a record that does
    // not fit the file or whose part starts are out of order.
    template <class BoxTest>
    bool viewRecord(int64_t offset, RecordView& rec, BoxTest&& boxTest) const
    {
        if (!readHead(offset, rec)) return true;
        if (rec.Kind == ShapeKind::Line || rec.Kind == ShapeKind::Polygon) {
            if (!boxTest(rec.Box)) return false;
            readParts(offset, rec);
        }
        return true;
    }
    // The same, copied out.
    bool readRecord(int64_t offset, ShapeRecord& rec, const std::function<bool(const TRectDouble&)>& boxTest) const;

private:
    const uchar* at(int64_t offset, int64_t n) const;
    // Type, kind and box (and the points of points and multipoints); false
    // for a kind that has nothing to read.
    bool readHead(int64_t offset, RecordView& rec) const;
    void readParts(int64_t offset, RecordView& rec) const;

    QFile file_;
    int64_t size_ = 0;
    const uchar* data_ = nullptr;
    uchar* mapped_ = nullptr; // unmapped with the file
    QByteArray whole_;        // the file read whole when it could not be mapped
    QByteArray header_;
};

} // namespace shapefile
