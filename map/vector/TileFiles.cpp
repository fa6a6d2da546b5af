/*
 * Turns list files and binary tile indexes into the tiles of a layer, writes such indexes and
 * makes temporary file names. List text passes from readLines through ReadTileList (cleaned
 * entries) and ExpandTileNames (resolved names and wildcard matches) to ExpandTiles, which asks
 * each file for its extent and reports to the map. WriteTileIndex and ReadTileIndex share one byte
 * layout, with little-endian numbers, so a change to one needs the same change in the other. The
 * only shared state is the image extent reader, which must be set before a list of images can give
 * tiles.
 */
#include "map/vector/TileFiles.h"

#include "map/document/FileSearch.h"
#include "map/document/Map.h"
#include "map/document/MapLib.h"
#include "map/tools/Paths.h"
#include "map/vector/VectorFile.h"
#include "vb/Codec.h"
#include "vb/Error.h"
#include "vb/TempFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QtEndian>

#include <cstring>

namespace {

constexpr int kRecordSize = 104;        // the stored first-generation header record
// Tag, version, header record and tile count: 3 + 4 + 104 + 4 = 115 bytes, which is also the
// offset of the first tile.
constexpr int kIndexHeaderSize = 3 + 4 + kRecordSize + 4;
// 34 bytes, what a tile with an empty name takes.
constexpr int kTileFixedSize = 2 + 4 * 8; // name length and extent

// The static inside the function is built at first use, so the reader can be set during program
// start whatever the order in which files are initialised.
ovnMap::ImageTileExtent& imageReader()
{
    static ovnMap::ImageTileExtent reader;
    return reader;
}

// Gives a folder that a slash and a name can follow: "a.lst" gives ".", "/a.lst" gives "/" and
// "/d/a.lst" gives "/d".
QString folderOf(const QString& file)
{
    const QString f = tools::toSlashes(file);
    const int cut = f.lastIndexOf('/');
    return cut < 0 ? QString(".") : (cut == 0 ? QString("/") : f.left(cut));
}

QString withoutDotSlash(QString name)
{
    if (name.startsWith(QLatin1String(".\\")) || name.startsWith(QLatin1String("./"))) name.remove(0, 2);
    return name;
}

bool hasWildcard(const QString& s) { return s.contains('*') || s.contains('?'); }

// The lines of a text file in Windows-1252 (CR LF, LF or CR line ends).
bool readLines(const QString& file, std::vector<QString>& lines)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = f.readAll();
    if (bytes.isEmpty()) return false;
    qsizetype start = 0;
    // The loop runs one step past the last byte so that a last line without a line end is taken
    // too. Blank lines inside the text are kept; a line end at the very end adds no extra line, so
    // "a\n\nb\n" gives three lines.
    for (qsizetype i = 0; i <= bytes.size(); ++i) {
        if (i == bytes.size() || bytes[i] == '\n' || bytes[i] == '\r') {
            if (i == bytes.size() && start == i) break;
            lines.push_back(vb::fromCp1252(QByteArrayView(bytes.constData() + start, i - start)));
            // CR LF is one line end: without skipping the LF, each such line would be followed by
            // an empty one.
            if (i + 1 < bytes.size() && bytes[i] == '\r' && bytes[i + 1] == '\n') ++i;
            start = i + 1;
        }
    }
    return true;
}

template <class T>
void put(QByteArray& b, T v)
{
    char c[sizeof(T)];
    qToLittleEndian<T>(v, c);
    b.append(c, sizeof(T));
}

// Reads from any address, aligned or not; the caller must have checked that sizeof(T) bytes are
// left.
template <class T>
T get(const char* p)
{
    return qFromLittleEndian<T>(p);
}

// Goes through the integer bits so that the byte order is converted before the value is treated as
// a double, and memcpy copies them without breaking the aliasing rules.
double getDouble(const char* p)
{
    const uint64_t bits = qFromLittleEndian<uint64_t>(p);
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

void putDouble(QByteArray& b, double v)
{
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof v);
    put<uint64_t>(b, bits);
}

// Wildcard entries: the files of the pattern's folder and every folder
// below it (a folder part ending in "*" searches the folder before it).
void appendMatches(const QString& entry, const QString& listFolder, std::vector<QString>& names)
{
    QString e = tools::toSlashes(entry);
    const int cut = e.lastIndexOf('/');
    QString folder = cut < 0 ? QString() : e.left(cut);
    const QString pattern = e.mid(cut + 1);
    if (folder.endsWith('*')) folder.chop(1);
    while (folder.size() > 1 && folder.endsWith('/')) folder.chop(1);
    const QString base = folder.isEmpty() ? listFolder : tools::resolvePath(folder, listFolder);
    vb::Array<QString> found;
    const int32_t n = FindFiles(base, pattern, found);
    // FindFiles hands back its results numbered from 1.
    for (int32_t i = 1; i <= n; ++i) names.push_back(found(i));
}

} // namespace

namespace ovnMap {
void setImageTileExtentReader(ImageTileExtent reader) { imageReader() = std::move(reader); }
} // namespace ovnMap

int32_t ReadTileList(const QString& ListFile, std::vector<QString>& Names)
{
    Names.clear();
    if (ListFile.isEmpty() || hasWildcard(ListFile)) return 0;
    std::vector<QString> lines;
    if (!readLines(ListFile, lines)) return 0;
    // Blank lines stay as empty entries, so entry numbers still follow the lines of the file.
    for (const QString& l : lines) Names.push_back(withoutDotSlash(l.trimmed()));
    return int32_t(Names.size());
}

int32_t ExpandTileNames(const QString& ListFile, std::vector<QString>& Names)
{
    const int32_t read = ReadTileList(ListFile, Names);
    const QString listFolder = folderOf(ListFile);
    // The bound is the number of entries read, not the growing size of Names, so matches appended
    // by a wildcard are not expanded again.
    for (int32_t i = 0; i < read; ++i) {
        QString& name = Names[size_t(i)];
        // A name that cannot be a path (a NUL in it, which the system would
        // read as the end) names nothing, and finds nothing as a pattern.
        if (!IsPathName(name)) name.clear();
        if (hasWildcard(name)) {
            const QString pattern = name; // the list grows under the reference
            appendMatches(pattern, listFolder, Names);
        } else if (!name.isEmpty()) name = tools::resolvePath(name, listFolder);
    }
    return int32_t(Names.size());
}

int32_t ExpandTiles(CMap* Map, const QString& ListFile, int32_t Kind, std::vector<TTile>& Tiles, TMPLHeader& Header)
{
    std::vector<QString> names;
    const int32_t entries = ExpandTileNames(ListFile, names);
    // An empty list raises no event at all, and a cancel from LayerLoadStart returns before
    // LayerLoadFinish.
    if (entries == 0) return 0;
    bool cancel = false;
    if (Map) Map->RaiseLayerLoadStart(ListFile, entries, cancel);
    if (cancel) return 0;

    // Tiles are gathered apart, so that the caller's list is untouched when loading is cancelled
    // or finds nothing.
    std::vector<TTile> taken;
    bool cancelled = false;
    // A count of zero makes the first tile set the header's extent and sums instead of being
    // merged with what the caller passed in.
    if (Kind == mplLTVectorMPL) Header.Count = 0;
    for (int32_t i = 0; i < entries && !cancelled; ++i) {
        const QString& name = names[size_t(i)];
        try {
            if (Kind == mplLTVectorMPL) {
                // A wildcard entry is no file itself; its matches stand further on in the same
                // list.
                if (name.isEmpty() || hasWildcard(name)) continue;
                TMPLHeader tile;
                QString version;
                if (!ovnMap::ReadMPLHeader(name, tile, version)) continue;
                if (Map) Map->RaiseLayerLoadProgress(name, i + 1, entries, cancelled);
                if (cancelled) break;
                taken.push_back({name, tile.Extent});
                if (Header.Count == 0) {
                    Header.Extent = tile.Extent;
                    Header.Count = tile.Count;
                    Header.Lines = tile.Lines;
                    Header.Points = tile.Points;
                    Header.Polygons = tile.Polygons;
                } else {
                    Header.Extent.xMin = std::min(Header.Extent.xMin, tile.Extent.xMin);
                    Header.Extent.yMin = std::min(Header.Extent.yMin, tile.Extent.yMin);
                    Header.Extent.xMax = std::max(Header.Extent.xMax, tile.Extent.xMax);
                    Header.Extent.yMax = std::max(Header.Extent.yMax, tile.Extent.yMax);
                    // A list may name one large file many times: the sums
                    // stop at the largest count rather than wrap round.
                    for (auto [total, count] : {std::pair{&Header.Count, tile.Count}, std::pair{&Header.Lines, tile.Lines},
                                                std::pair{&Header.Points, tile.Points},
                                                std::pair{&Header.Polygons, tile.Polygons}})
                        *total = int32_t(std::clamp<int64_t>(int64_t(*total) + count, INT32_MIN, INT32_MAX));
                }
            } else {
                // Progress is raised before the file is tested, so image entries that give no tile
                // are reported as well; vector entries are reported only once their header has
                // been read.
                if (Map) Map->RaiseLayerLoadProgress(name, i + 1, entries, cancelled);
                if (cancelled) break;
                if (name.isEmpty() || !QFileInfo(name).isFile()) continue;
                TRectDouble extent;
                if (imageReader() && imageReader()(name, extent)) taken.push_back({name, extent});
            }
        } catch (const vb::Error&) {
            // An error in one file costs that tile only; the loop goes on with the next entry.
            ovnMap::clearPendingError();
        }
    }
    int32_t result = 0;
    if (!cancelled && !taken.empty()) {
        Tiles = std::move(taken);
        result = int32_t(Tiles.size());
    }
    if (Map) Map->RaiseLayerLoadFinish(ListFile, result);
    return result;
}

bool WriteTileIndex(const QString& LayerFile, int32_t Count, const std::vector<TTile>& Tiles,
                    const QByteArray& HeaderRecord, const QString& Extension, QString& OutName)
{
    OutName.clear();
    // Count may be smaller than the list, in which case the first Count tiles are written. The
    // record must have its exact size because the reader finds the tile count by a fixed offset.
    if (Count < 0 || Count > int32_t(Tiles.size()) || HeaderRecord.size() != kRecordSize) return false;
    const QString layer = tools::toSlashes(LayerFile);
    const QString folder = folderOf(layer);
    // Only the last suffix is dropped: "roads.2.lst" gives "roads.2".
    const QString base = QFileInfo(layer).completeBaseName();
    const QString indexName = folder + '/' + base + '.' + Extension;
    QByteArray listing, index("MPT");
    put<int32_t>(index, 1);
    index += HeaderRecord;
    put<int32_t>(index, Count);
    for (int32_t i = 0; i < Count; ++i) {
        const TTile& t = Tiles[size_t(i)];
        // A tile below the index's folder is stored relative to it: with the folder "/d/maps",
        // "/d/maps/n/a.mpl" becomes "n/a.mpl", which ReadTileIndex resolves again, so the folder
        // can be moved as a whole. Other names are stored as given.
        const QString trimmed = tools::toSlashes(t.FileName.trimmed());
        // The name keeps its letter case: in another case it would name
        // another file (or none) here.
        const QString stored = trimmed.contains(folder + '/')
                                   ? trimmed.mid(trimmed.indexOf(folder + '/') + folder.size() + 1)
                                   : t.FileName;
        const QByteArray bytes = vb::toCp1252(stored);
        // The length is stored as a signed 16-bit number, so 32767 bytes is the longest name it
        // can hold.
        if (bytes.size() > 32767) return false;
        listing += bytes + "\r\n";
        put<int16_t>(index, int16_t(bytes.size()));
        index += bytes;
        for (double v : {t.Extent.xMin, t.Extent.yMin, t.Extent.xMax, t.Extent.yMax}) putDouble(index, v);
    }
    for (const auto& [name, bytes] : {std::pair{folder + '/' + base + ".txt", listing}, std::pair{indexName, index}}) {
        // QSaveFile replaces the old file only at commit, so a failed write leaves that file as it
        // was. The listing goes first: the index is written only when its listing is in place.
        QSaveFile f(name);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) return false;
    }
    OutName = indexName;
    return true;
}

void HeaderFromMPL3Record(const QByteArray& Record, TMPLHeader& Header)
{
    if (Record.size() < kRecordSize) return;
    TMPLHeader h;
    // The record is stored without its tag, so the tag is put in front to let the ordinary header
    // parser read it. A short or unparsable record leaves Header unchanged.
    if (!ovnMap::ParseMPLHeader(QByteArray("MPL3.0") + Record.left(kRecordSize), h)) return;
    h.Tag = Header.Tag;
    h.IDDataOffset = Header.IDDataOffset;
    Header = h;
}

bool ReadTileIndex(const QString& FileName, std::vector<TTile>& Tiles, TMPLHeader& Header)
{
    if (FileName.isEmpty() || hasWildcard(FileName)) return false;
    QFile f(FileName);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = f.readAll();
    f.close();
    // Seven bytes are the tag and the version, the least needed to read the version below; the tag
    // may be in either letter case.
    if (bytes.size() < 7 || bytes.left(3).toUpper() != "MPT") return false;
    const char* p = bytes.constData();
    if (get<int32_t>(p + 3) != 1) return true;
    if (bytes.size() < kIndexHeaderSize) return false;
    const int32_t count = get<int32_t>(p + 3 + 4 + kRecordSize);
    // Each tile takes at least its fixed part: a count the file cannot hold
    // is damage, not a size to allocate.
    if (count < 1 || count > (bytes.size() - kIndexHeaderSize) / kTileFixedSize) return false;
    std::vector<TTile> tiles;
    tiles.reserve(size_t(count));
    qsizetype at = kIndexHeaderSize;
    for (int32_t i = 0; i < count; ++i) {
        // The test of the count covered only the fixed parts. Names take further bytes, so the
        // space left is checked again before each length and before each name with its 32 bytes of
        // extent.
        if (bytes.size() - at < 2) return false;
        const int16_t length = get<int16_t>(p + at);
        at += 2;
        if (length < 0 || bytes.size() - at < qsizetype(length) + 32) return false;
        TTile t;
        t.FileName = vb::fromCp1252(QByteArrayView(p + at, length));
        at += length;
        t.Extent = {getDouble(p + at), getDouble(p + at + 8), getDouble(p + at + 16), getDouble(p + at + 24)};
        at += 32;
        tiles.push_back(t);
    }
    // The first name decides for the whole index whether leading dots are dropped.
    if (tiles.front().FileName.startsWith(QLatin1String(".\\")) || tiles.front().FileName.startsWith(QLatin1String("./")))
        for (TTile& t : tiles) t.FileName = withoutDotSlash(t.FileName);
    const QString folder = folderOf(FileName);
    // A name that cannot be a path becomes empty, but its tile stays, so the count and the extents
    // keep their positions.
    for (TTile& t : tiles) t.FileName = IsPathName(t.FileName) ? tools::resolvePath(t.FileName, folder) : QString();
    HeaderFromMPL3Record(bytes.mid(3 + 4, kRecordSize), Header);
    // Assigned last, so an index refused half way leaves the caller's tiles alone.
    Tiles = std::move(tiles);
    return true;
}

int32_t GetListLayerType(const QString& ListFile)
{
    std::vector<QString> lines;
    if (ListFile.isEmpty() || hasWildcard(ListFile) || !readLines(ListFile, lines) || lines.empty()) return mplLTNone;
    const QString first = tools::toSlashes(lines.front().trimmed());
    // The dot is looked for after the last slash, so one in a folder name is not taken for an
    // extension: "..\Tiles.v2\A.SHP" gives "shp". A wildcard line such as "*.jpg" works the same
    // way.
    const QString name = first.mid(first.lastIndexOf('/') + 1);
    const int dot = name.lastIndexOf('.');
    const QString ext = dot < 0 ? QString() : name.mid(dot + 1).toLower();
    if (ext == QLatin1String("mpl")) return mplLTVectorMPL;
    if (ext == QLatin1String("shp")) return mplLTVectorSHP;
    static const QStringList images{"gif", "jpg", "bmp", "ecw", "sid"};
    static const QStringList grids{"asc", "bil", "bip", "bsq", "dem", "flt", "lan", "gis"};
    if (images.contains(ext)) return mplLTImage;
    if (grids.contains(ext)) return mplLTGrid;
    return mplLTNone;
}

bool MakeTempFileName(QString& Name, const QString& Prefix, const QString& Folder)
{
    Name.clear();
    QString folder = tools::toSlashes(Folder.trimmed());
    // Three folders are tried in turn: the one asked for, the one from vb::tempPath and the one Qt
    // reports.
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) folder = vb::tempPath();
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) folder = QDir::tempPath();
    if (!folder.endsWith('/')) folder += '/';
    try {
        Name = vb::tempFileName(folder, Prefix).trimmed();
        return !Name.isEmpty();
    } catch (const vb::Error& e) {
        Name.clear();
        ovnMap::showMessage(e.description(), QStringLiteral("Generating temporary file"));
        ovnMap::clearPendingError();
        return false;
    }
}
