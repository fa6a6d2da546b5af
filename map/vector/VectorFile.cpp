/*
 * Turns the little-endian records of two vector file generations into one widened header, index
 * entries, texts and grid points, and writes edited headers back in place. ParseMPLHeader chooses
 * the layout by the tag, and the header it fills supplies the offsets from which indexEntry,
 * vectorIDAt, vectorNameAt and readVectorData find their records. Those readers fetch bytes
 * through MplFile::at, which raises when a range is not in the file. The header comes first, then
 * an index entry, then the coordinates, because the entry holds their offset and counts.
 * CheckMPLRecords runs the same readers over a whole file and sorts their errors into a verdict.
 */
#include "map/vector/VectorFile.h"

#include "vb/Codec.h"
#include "vb/Conversion.h"
#include "vb/Error.h"

#include <QFile>
#include <QtEndian>
#include <cstring>

namespace ovnMap {

namespace {

template <class T>
T le(const char* p)
{
    return qFromLittleEndian<T>(p);
}
float leFloat(const char* p)
{
    // Copied rather than cast, because record fields sit at offsets such as 62 that need not be
    // aligned for a float.
    float v;
    std::memcpy(&v, p, 4);
    return v;
}
double leDouble(const char* p)
{
    double v;
    std::memcpy(&v, p, 8);
    return v;
}

[[noreturn]] void pastEnd() { vb::raise(vb::err::InputPastEndOfFile); }

// Appends little-endian values to a record under construction.
struct Writer {
    QByteArray out;
    template <class T>
    void put(T v)
    {
        char b[sizeof(T)];
        qToLittleEndian<T>(v, b);
        out.append(b, sizeof(T));
    }
    void putFloat(float v) { out.append(reinterpret_cast<const char*>(&v), 4); }
    void putDouble(double v) { out.append(reinterpret_cast<const char*>(&v), 8); }
    // Writes a field of exactly length bytes: longer text is cut after conversion to Windows-1252,
    // shorter text is filled with blanks. The fields after it depend on this fixed width.
    void putText(const QString& text, int length)
    {
        QByteArray b = vb::toCp1252(text).left(length);
        b.append(QByteArray(length - b.size(), ' '));
        out.append(b);
    }
};

// Raises an overflow instead of cutting bits off, so an extent of 40000 stops the header from
// being built rather than being stored as a negative number.
int16_t narrow16(int32_t v)
{
    if (v < -32768 || v > 32767) vb::raise(vb::err::Overflow);
    return static_cast<int16_t>(v);
}

// Counts narrow to unsigned 16 bits; a count beyond the field keeps the
// largest value rather than wrapping round to a small one.
uint16_t narrowCount(int32_t v)
{
    if (v >= 0 && v <= 65535) return static_cast<uint16_t>(v);
    // A small negative value keeps its 16-bit pattern, so -1 is stored as 65535; values below
    // -32768 fall through to the largest count.
    if (v < 0 && v >= -32768) return static_cast<uint16_t>(static_cast<int16_t>(v));
    return 65535;
}

// Offsets count from the start of the file, so the six tag bytes are included. The caller must
// have made sure of kMPL3HeaderSize bytes, as the last field ends at 110 and nothing is checked
// here.
void parseMPL3(const char* h, TMPLHeader& H)
{
    H.Extent = {leFloat(h + 6), leFloat(h + 10), leFloat(h + 14), leFloat(h + 18)};
    H.IntExtent = {le<int16_t>(h + 22), le<int16_t>(h + 24), le<int16_t>(h + 26), le<int16_t>(h + 28)};
    // The counts are read unsigned, which lets this generation reach 65535 vectors; the
    // neighbouring extents and styles are signed.
    H.Count = le<uint16_t>(h + 30);
    H.Lines = le<uint16_t>(h + 32);
    H.Points = le<uint16_t>(h + 34);
    H.Polygons = le<uint16_t>(h + 36);
    H.MaxPoints = le<uint16_t>(h + 38);
    // The 16 stored characters are padded to 32, the width the other generation stores, so both
    // give a name of the same form.
    H.Name = vb::fromCp1252(QByteArrayView(h + 40, 16)).trimmed().leftJustified(32, ' ');
    H.LineStyle = le<int16_t>(h + 56);
    H.LineColor = le<int32_t>(h + 58);
    H.LineWidth = leFloat(h + 62);
    H.SymbolStyle = le<int16_t>(h + 66);
    H.SymbolSize = leFloat(h + 68);
    H.FillStyle = le<int16_t>(h + 72);
    H.FillColor = le<int32_t>(h + 74);
    H.XScale = leFloat(h + 78);
    H.YScale = leFloat(h + 82);
    H.IndexOffset = le<int32_t>(h + 86);
    H.IDOffset = le<int32_t>(h + 90);
    // This layout has no such field; zero keeps the common header defined.
    H.IDDataOffset = 0;
    H.NameTableOffset = le<int32_t>(h + 94);
    H.NameDataOffset = le<int32_t>(h + 98);
    H.CoordOffset = le<int32_t>(h + 102);
    H.Reserved = le<int32_t>(h + 106);
}

// Needs kMVL4HeaderSize bytes from the caller. Extents, line width and symbol size are doubles
// here, but XScale and YScale remain four-byte floats, which the offsets after 142 rely on.
void parseMVL4(const char* h, TMPLHeader& H)
{
    H.Extent = {leDouble(h + 6), leDouble(h + 14), leDouble(h + 22), leDouble(h + 30)};
    H.IntExtent = {le<int32_t>(h + 38), le<int32_t>(h + 42), le<int32_t>(h + 46), le<int32_t>(h + 50)};
    H.Count = le<int32_t>(h + 54);
    H.Lines = le<int32_t>(h + 58);
    H.Points = le<int32_t>(h + 62);
    H.Polygons = le<int32_t>(h + 66);
    H.MaxPoints = le<int32_t>(h + 70);
    H.Name = vb::fromCp1252(QByteArrayView(h + 74, 32));
    H.LineStyle = le<int32_t>(h + 106);
    H.LineColor = le<int32_t>(h + 110);
    H.LineWidth = leDouble(h + 114);
    H.SymbolStyle = le<int32_t>(h + 122);
    H.SymbolSize = leDouble(h + 126);
    H.FillStyle = le<int32_t>(h + 134);
    H.FillColor = le<int32_t>(h + 138);
    H.XScale = leFloat(h + 142);
    H.YScale = leFloat(h + 146);
    H.IndexOffset = le<int32_t>(h + 150);
    H.IDOffset = le<int32_t>(h + 154);
    H.IDDataOffset = le<int32_t>(h + 158);
    H.NameTableOffset = le<int32_t>(h + 162);
    H.NameDataOffset = le<int32_t>(h + 166);
    H.CoordOffset = le<int32_t>(h + 170);
    H.Reserved = le<int32_t>(h + 174);
}

// The letters match in either case and the number after them must be at least 3: "MPL3.0" passes,
// while "MPL2.5" fails. A tag starting with "#" fails on the letters.
bool isMplTag(const QByteArray& tag)
{
    if (tag.left(3).toUpper() != "MPL") return false;
    return vb::Val(vb::fromCp1252(tag.mid(3, 3))) >= 3.0;
}

} // namespace

std::unique_ptr<MplFile> MplFile::open(const QString& fileName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly)) return nullptr;
    // The bytes are held in memory, so the file itself is closed again on return and later reads
    // do not touch the disk.
    return std::make_unique<MplFile>(f.readAll());
}

const char* MplFile::at(int64_t offset, int64_t n) const
{
    // The length is compared with what remains after offset, since adding offset and n could
    // overflow. With 100 bytes, offset 96 and n 4 pass, and offset 97 raises. Zero bytes at the
    // very end are allowed.
    if (offset < 0 || n < 0 || offset > size() || n > size() - offset) pastEnd();
    return bytes_.constData() + offset;
}

int16_t MplFile::int16At(int64_t offset) const { return le<int16_t>(at(offset, 2)); }
uint16_t MplFile::uint16At(int64_t offset) const { return le<uint16_t>(at(offset, 2)); }
int32_t MplFile::int32At(int64_t offset) const { return le<int32_t>(at(offset, 4)); }

QString MplFile::countedStringAt(int64_t offset) const
{
    // The length byte is taken unsigned, so lengths from 128 to 255 do not turn negative. The
    // length and the characters are checked separately, because the second range is known only
    // after the first read.
    const auto n = static_cast<uint8_t>(*at(offset, 1));
    return vb::fromCp1252(QByteArrayView(at(offset + 1, n), n));
}

QString MplFile::fixedStringAt(int64_t offset, int32_t length) const
{
    return vb::fromCp1252(QByteArrayView(at(offset, length), length));
}

MplIndexEntry MplFile::indexEntry(const TMPLHeader& header, bool mvl4, int32_t i) const
{
    MplIndexEntry e;
    if (mvl4) {
        // The position is worked out in 64 bits so that a large i cannot overflow before at checks
        // it. Of the 32 bytes, the first 28 are used.
        const char* p = at(header.IndexOffset + int64_t(i - 1) * kMVL4IndexEntrySize, kMVL4IndexEntrySize);
        e.IntExtent = {le<int32_t>(p), le<int32_t>(p + 4), le<int32_t>(p + 8), le<int32_t>(p + 12)};
        e.VectorType = le<int16_t>(p + 16);
        e.NrOfSections = le<int16_t>(p + 18);
        e.NrOfPoints = le<int32_t>(p + 20);
        e.DataOffset = le<int32_t>(p + 24);
    } else {
        const char* p = at(header.IndexOffset + int64_t(i - 1) * kMPL3IndexEntrySize, kMPL3IndexEntrySize);
        e.IntExtent = {le<int16_t>(p), le<int16_t>(p + 2), le<int16_t>(p + 4), le<int16_t>(p + 6)};
        e.VectorType = le<int16_t>(p + 8);
        // The word holds the type in its low four bits and the sections less one above them: 35
        // gives 35 / 16 + 1 = 3 sections, and vectorTypeOf takes 3 from it as the type. A strongly
        // negative word gives a count below 1, which readVectorData refuses.
        e.NrOfSections = e.VectorType / 16 + 1;
        e.NrOfPoints = le<int16_t>(p + 10);
        e.DataOffset = le<int32_t>(p + 12);
    }
    return e;
}

bool isMVL4(const TMPLHeader& Header) { return Header.Tag.left(4) == QLatin1String("MVL4"); }

bool ParseMPLHeader(const QByteArray& bytes, TMPLHeader& Header)
{
    if (bytes.size() < 6) return false;
    const QByteArray tag = bytes.left(6);
    // Filled apart from the caller's Header, which is assigned only after the tag and the length
    // have both been accepted.
    TMPLHeader h;
    h.Tag = vb::fromCp1252(tag);
    if (isMplTag(tag)) {
        if (bytes.size() < kMPL3HeaderSize) return false;
        parseMPL3(bytes.constData(), h);
    } else if (tag == "MVL4.0") {
        if (bytes.size() < kMVL4HeaderSize) return false;
        parseMVL4(bytes.constData(), h);
    } else {
        return false;
    }
    Header = h;
    return true;
}

bool ReadMPLHeader(const QString& FileName, TMPLHeader& Header, QString& Version)
{
    Version.clear();
    QFile f(FileName);
    if (!f.open(QIODevice::ReadOnly)) return false;
    // Asks for the longer header; a first-generation file may return fewer bytes, and
    // ParseMPLHeader then tests the length its own layout needs.
    const QByteArray bytes = f.read(kMVL4HeaderSize);
    // Set before the header is judged, so a caller can still show the tag of a file that is
    // refused.
    Version = vb::fromCp1252(bytes.left(6)).trimmed();
    TMPLHeader h;
    if (!ParseMPLHeader(bytes, h)) return false;
    // Every vector has an entry in the index: 32-bit counts that the file
    // cannot hold are damage (a 16-bit count of the first generation cannot
    // claim more than its field holds).
    if (isMVL4(h)) {
        // A file of 1000 bytes leaves 822 after the header, room for 25 entries of 32 bytes, so a
        // count of 26 is refused.
        const int64_t entries = (f.size() - kMVL4HeaderSize) / kMVL4IndexEntrySize;
        for (int32_t count : {h.Count, h.Lines, h.Points, h.Polygons})
            if (count < 0 || count > entries) return false;
    }
    Header = h;
    return true;
}

std::unique_ptr<MplFile> OpenMPLFile(const QString& FileName, QString& Version, TMPLHeader& Header)
{
    // The header is read on its own first, so a file with an unusable header is not loaded whole.
    // Header may already be filled when the second opening fails and null is returned.
    if (!ReadMPLHeader(FileName, Header, Version)) return nullptr;
    return MplFile::open(FileName);
}

// The order of the writes is the layout and must mirror parseMPL3. They add up to 104 bytes, since
// the tag is left out, and IDDataOffset has no place here.
QByteArray MakeMPL3Header(const TMPLHeader& H)
{
    Writer w;
    w.putFloat(float(H.Extent.xMin));
    w.putFloat(float(H.Extent.yMin));
    w.putFloat(float(H.Extent.xMax));
    w.putFloat(float(H.Extent.yMax));
    w.put<int16_t>(narrow16(H.IntExtent.xMin));
    w.put<int16_t>(narrow16(H.IntExtent.yMin));
    w.put<int16_t>(narrow16(H.IntExtent.xMax));
    w.put<int16_t>(narrow16(H.IntExtent.yMax));
    for (int32_t c : {H.Count, H.Lines, H.Points, H.Polygons, H.MaxPoints}) w.put<uint16_t>(narrowCount(c));
    w.putText(H.Name.trimmed(), 16);
    w.put<int16_t>(narrow16(H.LineStyle));
    w.put<int32_t>(H.LineColor);
    w.putFloat(float(H.LineWidth));
    w.put<int16_t>(narrow16(H.SymbolStyle));
    w.putFloat(float(H.SymbolSize));
    w.put<int16_t>(narrow16(H.FillStyle));
    w.put<int32_t>(H.FillColor);
    w.putFloat(H.XScale);
    w.putFloat(H.YScale);
    for (int32_t v : {H.IndexOffset, H.IDOffset, H.NameTableOffset, H.NameDataOffset, H.CoordOffset, H.Reserved})
        w.put<int32_t>(v);
    return w.out;
}

// The writes must keep the order of parseMVL4 and add up to 178 bytes. The tag comes from Header,
// so the record belongs at the start of the file.
QByteArray MakeMVL4Header(const TMPLHeader& H)
{
    Writer w;
    w.putText(H.Tag, 6);
    for (double v : {H.Extent.xMin, H.Extent.yMin, H.Extent.xMax, H.Extent.yMax}) w.putDouble(v);
    for (int32_t v : {H.IntExtent.xMin, H.IntExtent.yMin, H.IntExtent.xMax, H.IntExtent.yMax}) w.put<int32_t>(v);
    for (int32_t v : {H.Count, H.Lines, H.Points, H.Polygons, H.MaxPoints}) w.put<int32_t>(v);
    w.putText(H.Name, 32);
    w.put<int32_t>(H.LineStyle);
    w.put<int32_t>(H.LineColor);
    w.putDouble(H.LineWidth);
    w.put<int32_t>(H.SymbolStyle);
    w.putDouble(H.SymbolSize);
    w.put<int32_t>(H.FillStyle);
    w.put<int32_t>(H.FillColor);
    w.putFloat(H.XScale);
    w.putFloat(H.YScale);
    for (int32_t v : {H.IndexOffset, H.IDOffset, H.IDDataOffset, H.NameTableOffset, H.NameDataOffset, H.CoordOffset,
                      H.Reserved})
        w.put<int32_t>(v);
    return w.out;
}

bool RewriteMPLHeader(const QString& FileName, const TMPLHeader& Header)
{
    // Tested first because opening for reading and writing would create a missing file.
    if (!QFile::exists(FileName)) return false;
    try {
        QByteArray record;
        int64_t at = 0;
        QFile f(FileName);
        if (!f.open(QIODevice::ReadWrite)) return false;
        const QByteArray head = f.read(kMVL4HeaderSize);
        const QByteArray tag = head.left(6);
        TMPLHeader onDisk;
        if (tag == "MPL3.0") {
            if (head.size() < kMPL3HeaderSize) return false;
            parseMPL3(head.constData(), onDisk);
            if (onDisk.CoordOffset == Header.CoordOffset) {
                record = MakeMPL3Header(Header); // may raise an overflow: the file stays as it was
                // The record lacks the tag, so it goes in behind the six bytes already there.
                at = 6;
            }
        } else if (tag == "#MPL31") {
            record = MakeMVL4Header(Header);
        } else if (tag == "MVL4.0") {
            if (head.size() < kMVL4HeaderSize) return false;
            parseMVL4(head.constData(), onDisk);
            // A different CoordOffset means that the sections have moved since Header was read.
            // The record then stays empty and the file is left alone.
            if (onDisk.CoordOffset == Header.CoordOffset) record = MakeMVL4Header(Header);
        } else if (head.size() < 6) {
            return false;
        }
        if (record.isEmpty()) return true;
        return f.seek(at) && f.write(record) == record.size() && f.flush();
    } catch (const vb::Error&) {
        return false;
    }
}

} // namespace ovnMap

namespace ovnMap {

int32_t vectorTypeOf(const MplIndexEntry& entry, bool mvl4)
{
    if (mvl4) return entry.VectorType;
    // The sign is tested before masking, because the low bits of a negative word would otherwise
    // be taken for the type.
    return entry.VectorType < 0 ? 2 : (entry.VectorType & 15);
}

QString vectorIDAt(const MplFile& file, const TMPLHeader& header, int32_t i)
{
    // First-generation IDs lie in fixed slots of eight characters and come back with their
    // padding. The other generation has a table of four-byte pointers, counted from the start of
    // the file, where 0 means no ID.
    if (!isMVL4(header)) return file.fixedStringAt(header.IDOffset + int64_t(i - 1) * 8, 8);
    const int32_t ptr = file.int32At(header.IDOffset + int64_t(i - 1) * 4);
    return ptr == 0 ? QString() : file.countedStringAt(ptr);
}

QString vectorNameAt(const MplFile& file, const TMPLHeader& header, int32_t i)
{
    const int32_t ptr = file.int32At(header.NameTableOffset + int64_t(i - 1) * 4);
    return ptr == 0 ? QString() : file.countedStringAt(ptr);
}

void readVectorData(const MplFile& file, const TMPLHeader& header, const MplIndexEntry& entry,
                    std::vector<int32_t>& sections, std::vector<POINTAPI>& points)
{
    const bool mvl4 = isMVL4(header);
    const int32_t n = entry.NrOfPoints;
    sections.clear();
    points.clear();
    // Bounds the counts before anything is sized by them. With MaxPoints 50, an entry of 51 points
    // raises; a MaxPoints of 0 still admits one-point vectors.
    if (n < 0 || n > std::max(header.MaxPoints, 1) || entry.NrOfSections < 1 || entry.NrOfSections > n + 1)
        vb::raise(vb::err::SubscriptOutOfRange);
    if (!mvl4 && entry.NrOfSections > 4096) vb::raise(vb::err::SubscriptOutOfRange);
    // The index corner is the point itself, so DataOffset is not used. An entry with no points
    // also yields this one point.
    if (n <= 1) {
        sections.push_back(1);
        points.push_back({entry.IntExtent.xMin, entry.IntExtent.yMin});
        return;
    }
    int64_t at = entry.DataOffset;
    // Several sections are preceded by a table of their point counts, and the coordinates follow
    // it. A single section has no table, so its coordinates start at DataOffset.
    if (entry.NrOfSections > 1) {
        const int32_t width = mvl4 ? 4 : 2;
        const char* p = file.at(at, int64_t(entry.NrOfSections) * width);
        // Summed in 64 bits, as several large 32-bit counts could wrap round to a sum that happens
        // to equal n.
        int64_t sum = 0;
        for (int32_t s = 0; s < entry.NrOfSections; ++s) {
            const int32_t c = mvl4 ? le<int32_t>(p + 4 * s) : le<uint16_t>(p + 2 * s);
            if (c < 0) vb::raise(vb::err::SubscriptOutOfRange);
            sum += c;
            sections.push_back(c);
        }
        // Code that walks the points by section counts relies on this: for 10 points, counts of 4
        // and 6 pass, while 4 and 7 would lead past the last point.
        if (sum != n) vb::raise(vb::err::SubscriptOutOfRange);
        at += int64_t(entry.NrOfSections) * width;
    } else {
        sections.push_back(n);
    }
    points.resize(size_t(n));
    if (mvl4) {
        const char* p = file.at(at, int64_t(n) * 8);
        for (int32_t k = 0; k < n; ++k) points[k] = {le<int32_t>(p + 8 * k), le<int32_t>(p + 8 * k + 4)};
    } else {
        const char* p = file.at(at, int64_t(n) * 4);
        for (int32_t k = 0; k < n; ++k) points[k] = {le<int16_t>(p + 4 * k), le<int16_t>(p + 4 * k + 2)};
    }
}

// Stops at the first record that raises, so the answer describes the earliest trouble in index
// order and not the worst.
MplRecords CheckMPLRecords(const MplFile& file, const TMPLHeader& header)
{
    const QString generation = header.Tag.left(4);
    if (generation != QLatin1String("MPL3") && generation != QLatin1String("MVL4")) return MplRecords::Whole;
    const bool mvl4 = generation == QLatin1String("MVL4");
    try {
        // An offset before the start of the file is damage, not an end.
        if (header.Count < 0 || header.IndexOffset < 0 || header.IDOffset < 0 || header.NameTableOffset < 0)
            vb::raise(vb::err::SubscriptOutOfRange);
        // Tests the whole index at once, so a count too large for the file fails before the loop
        // starts.
        file.at(header.IndexOffset, int64_t(header.Count) * (mvl4 ? kMVL4IndexEntrySize : kMPL3IndexEntrySize));
        std::vector<int32_t> sections;
        std::vector<POINTAPI> points;
        for (int32_t i = 1; i <= header.Count; ++i) {
            const MplIndexEntry e = file.indexEntry(header, mvl4, i);
            if (e.DataOffset < 0 && e.NrOfPoints > 1) vb::raise(vb::err::SubscriptOutOfRange);
            // Type 1 is left out because its position is the index corner, and that has been read
            // already.
            if (vectorTypeOf(e, mvl4) != 1) readVectorData(file, header, e, sections, points);
            // Both texts are read only for the errors they may raise; the results are dropped.
            vectorIDAt(file, header, i);
            vectorNameAt(file, header, i);
        }
    } catch (const vb::Error& e) {
        return e.number() == vb::err::InputPastEndOfFile ? MplRecords::EndsEarly : MplRecords::Damaged;
    }
    return MplRecords::Whole;
}

} // namespace ovnMap
