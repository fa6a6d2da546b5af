#pragma once
// The library's own vector file format in its two generations: MPL3 (tag
// "MPL3.0", 16-bit grid coordinates, 110-byte header, 16-byte index
// entries) and MVL4 (tag "MVL4.0", 32-bit grid coordinates, 178-byte
// header, 32-byte index entries). Both read into one in-memory header,
// TMPLHeader, which has the wider generation's fields.
//
// Files are read whole into memory when opened; every record read checks
// the file's length first and raises error 62 (input past end of file)
// instead of reading beyond it, so a damaged file can never drive a read
// or an allocation past what it holds.
#include "map/document/MapRecords.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

namespace ovnMap {

inline constexpr int32_t kMPL3HeaderSize = 110;
inline constexpr int32_t kMVL4HeaderSize = 178;
inline constexpr int32_t kMPL3IndexEntrySize = 16;
inline constexpr int32_t kMVL4IndexEntrySize = 32;

// One index entry of either generation, widened.
struct MplIndexEntry {
    TRectLong IntExtent;
    int32_t VectorType = 0;       // MVL4: the type; MPL3: the whole TypeAndSections word (signed)
    int32_t NrOfSections = 1;
    int32_t NrOfPoints = 0;
    int32_t DataOffset = 0;
};

// An own vector file opened for the record readers.
class MplFile {
public:
    // Null when the file cannot be read.
    static std::unique_ptr<MplFile> open(const QString& fileName);
    explicit MplFile(QByteArray bytes) : bytes_(std::move(bytes)) {}

    int64_t size() const { return bytes_.size(); }
    // n bytes from offset; error 62 when they are not all in the file.
    const char* at(int64_t offset, int64_t n) const;
    int16_t int16At(int64_t offset) const;
    uint16_t uint16At(int64_t offset) const;
    int32_t int32At(int64_t offset) const;
    // A counted string (length byte, then the characters, Windows-1252).
    QString countedStringAt(int64_t offset) const;
    QString fixedStringAt(int64_t offset, int32_t length) const;

    // The index entry i (1-based) of a file of the given generation;
    // error 62 when it lies beyond the file.
    MplIndexEntry indexEntry(const TMPLHeader& header, bool mvl4, int32_t i) const;

private:
    QByteArray bytes_;
};

// The header's generation: whether the record layouts are MVL4's.
bool isMVL4(const TMPLHeader& Header);

// Reads and checks a vector file's header (never raises); a second-generation
// header whose counts need more index entries than the file can hold is
// refused. Version gets the file's tag trimmed (or "" when the file could not
// be read); Header is changed only when the result is True.
bool ReadMPLHeader(const QString& FileName, TMPLHeader& Header, QString& Version);
// The header of a file read into memory; false for an unknown tag or a
// file shorter than its header.
bool ParseMPLHeader(const QByteArray& bytes, TMPLHeader& Header);
// Reads the header and opens the file for the record readers; null when
// the header is not valid or the file cannot be read.
std::unique_ptr<MplFile> OpenMPLFile(const QString& FileName, QString& Version, TMPLHeader& Header);

// The MPL3 header record (the file's bytes 6..109) of Header; error 6 when
// the integer extent or a style does not fit 16 bits. Counts beyond 65535
// are stored as 65535.
QByteArray MakeMPL3Header(const TMPLHeader& Header);
// The 178 bytes of Header in the MVL4 layout, tag included.
QByteArray MakeMVL4Header(const TMPLHeader& Header);
// Writes an edited header back into the file in place, only when the
// file's sections still sit where Header says (same CoordOffset; a file
// tagged "#MPL31" is written without the check). True when no input or
// output error occurred, also when nothing was written.
bool RewriteMPLHeader(const QString& FileName, const TMPLHeader& Header);

} // namespace ovnMap

namespace ovnMap {

// The type of an index entry: MPL3 keeps type and sections in one word
// (a negative word is a line).
int32_t vectorTypeOf(const MplIndexEntry& entry, bool mvl4);
// The text of vector i (1-based): its ID (MPL3: the eight stored
// characters; MVL4: the counted string its ID pointer names) or its name
// (the counted string its name pointer names, "" for pointer 0).
QString vectorIDAt(const MplFile& file, const TMPLHeader& header, int32_t i);
QString vectorNameAt(const MplFile& file, const TMPLHeader& header, int32_t i);
// Reads the coordinate data of one vector: its section counts and its
// points on the grid. A one-point vector gives its index corner. Error 62
// when the data runs past the end of the file, 9 when the counts disagree
// with each other or with the header's MaxPoints (a damaged file).
void readVectorData(const MplFile& file, const TMPLHeader& header, const MplIndexEntry& entry,
                    std::vector<int32_t>& sections, std::vector<POINTAPI>& points);

// What keeps a file's records from being read whole: every vector of the
// index read as drawing, labels and hit tests read it (its coordinates, its
// ID and its name). EndsEarly when a record lies beyond the end of the file
// (error 62), Damaged when the records disagree with the header or with each
// other (error 9). A file of a generation no reader draws gives None.
enum class MplRecords { Whole, EndsEarly, Damaged };
MplRecords CheckMPLRecords(const MplFile& file, const TMPLHeader& header);

} // namespace ovnMap
