#pragma once
// What the importer's sources share and its callers do not see: the reader
// output, the conversion header and the intermediate vector file that the
// conversion writes and both own-vector writers read.
//
// The intermediate vector file has no header; its records stand back to
// back, little-endian:
//   TotalPoints   Long     points over all sections
//   IDLength      Integer  bytes of the ID that follow (Windows-1252)
//   NameLength    Integer  bytes of the name that follow
//   VectorType    Long     1 point, 2 line, 3 polygon, 4 arc
//   SectionCount  Long     polygons only
//   SectionPoints Longs    polygons only, one per section
//   points        Double X, Double Y each: 1 for a point, |TotalPoints| else
#include "map/import/Import.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QtEndian>

#include <cstdint>
#include <vector>

struct CImport::Vector {
    QString& VcID;
    QString& VcName;
    int32_t& vcType;
    TRectDouble& vcExtent;
    int32_t& vcNrOfSections;
    std::vector<int32_t>& vcNrOfPnts;
    std::vector<TPointDouble>& vcPnts;
    double& vcFilePosition;
};

namespace ovnimport {

// The header the conversion fills and the writers complete (extent, integer
// extent, counts, defaults).
struct ImportHeader {
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    int32_t IXMin = 0, IYMin = 0, IXMax = 0, IYMax = 0;
    int32_t VectorCount = 0, LineCount = 0, PointCount = 0, PolygonCount = 0, MaxPoints = 0;
    QString LayerName; // 32 characters
    int32_t LineStyle = 0, LineColor = 0;
    double LineWidth = 0;
    int32_t SymbolStyle = 0;
    double SymbolSize = 0;
    int32_t FillStyle = 0, FillColor = 0;
    float XScale = 0, YScale = 0;
};

// One record of the intermediate file.
struct IntermediateRecord {
    int32_t TotalPoints = 0;
    QByteArray ID, Name;
    int32_t VectorType = 0;
    std::vector<int32_t> Sections; // one entry for every type but polygons
    std::vector<TPointDouble> Points;
};

// Appends one record's bytes.
void appendIntermediate(QByteArray& out, int32_t totalPoints, const QByteArray& id, const QByteArray& name,
                        int32_t type, const std::vector<int32_t>& sections, const std::vector<TPointDouble>& points);
// Reads the next record of a file of `size` bytes; 62 when the file ends
// inside it, 9 when its counts contradict each other.
void readIntermediate(QIODevice& in, int64_t size, IntermediateRecord& rec);

// Little-endian packing of the file layouts.
void putLE16(QByteArray& b, int16_t v);
void putLE32(QByteArray& b, int32_t v);
void putF32(QByteArray& b, float v);
void putF64(QByteArray& b, double v);
void setLE32(QByteArray& b, qsizetype at, int32_t v);
// Appends count whole numbers of type T (16 or 32 bits), element i being
// value(i), in one step.
template <class T, class Value>
void putMany(QByteArray& b, qsizetype count, Value value)
{
    const qsizetype start = b.size();
    b.resize(start + count * qsizetype(sizeof(T)));
    char* p = b.data() + start;
    for (qsizetype i = 0; i < count; ++i, p += sizeof(T)) qToLittleEndian(T(value(i)), p);
}
// Appends the X and Y Doubles of n points.
void putPoints(QByteArray& b, const TPointDouble* points, size_t n);

// A whole number by the runtime's conversion rules: rounded half to even,
// 6 (overflow) outside the target type.
int16_t toInteger(double v);
int32_t toLong(double v);
// A count stored in an unsigned 16-bit word: 6 from 65536 on and below 0.
uint16_t toWord(int32_t v);

// The name beside `file` with another extension, found without regard to
// case; the name as built when none exists.
QString companionName(const QString& file, const QString& extension);
// `file` with its extension ".mpl" (any case) replaced by `extension`
// (".HIS"), or with `extension` appended when it has no such extension.
QString replaceOwnExtension(const QString& file, const QString& extension);

// A number in the general form of the legend file, whatever the locale: a
// point, no 0 before it for values between -1 and 1, no trailing zeros, at
// most significantDigits digits (15 for a Double, 7 for a Single), an
// exponent as "1E+20" when it is below -4 or not below significantDigits.
QString generalNumber(double value, int significantDigits);

// Widens an extent by a point; the first point of a vector sets it.
void widenExtent(TRectDouble& e, const TPointDouble& p, bool first);
// The part of a text input consumed, from its next byte (1 when empty).
double positionIn(const TextInput& in);

// Colors(0..Count): FromColor, Count - 1 colours between, ToColor; each
// channel (red the low byte) moves in equal steps, rounded half to even.
void MakeColorRamp(int32_t FromColor, int32_t ToColor, int32_t Count, std::vector<int32_t>& Colors);

// The N-th blank-separated word of a line (from 1), "" when there is none;
// the tab is no separator.
QString GetWord(const QString& line, int n);

} // namespace ovnimport
