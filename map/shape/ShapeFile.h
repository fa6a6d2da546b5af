#pragma once
// Reading the parts of a shape file: headers, the index and one record at a
// time, every count checked against the file's size first.
#include "map/contracts/Records.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace shapefile {

inline constexpr int32_t kShapeFileCode = 9994;
inline constexpr int kHeaderSize = 100;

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

enum class ShapeKind { None, Point, MultiPoint, Line, Polygon };
ShapeKind kindOfType(int32_t type);

struct ShapeRecord {
    int32_t Type = 0;
    ShapeKind Kind = ShapeKind::None;
    TRectDouble Box;
    std::vector<int32_t> Counts;      // points per part (lines, polygons)
    std::vector<TPointDouble> Points; // X, Y of the record
};

// The main file, open for reading while the object lives.
class MainFile {
public:
    // 53 when it cannot be opened, 62 when it is shorter than its header.
    explicit MainFile(const QString& name);
    const QByteArray& header() const { return header_; }
    // Reads the record at offset. For lines and polygons boxTest sees the
    // record's box before the rest is read; false when it declines (the
    // record is then skipped). 62 for a record that does not fit the file or
    // whose part starts are out of order.
    bool readRecord(int64_t offset, ShapeRecord& rec, const std::function<bool(const TRectDouble&)>& boxTest);

private:
    QByteArray at(int64_t offset, int64_t n);
    QFile file_;
    int64_t size_ = 0;
    const uchar* mapped_ = nullptr; // unmapped when file_ closes
    QByteArray header_;
};

} // namespace shapefile
