// Tile lists, the binary tile index with its listing, and the union extent.
#include "GridTestSupport.h"

#include "map/grid/GridTiles.h"

#include <QtEndian>

#include <cstring>

using namespace ovngrid;

namespace {

// Fixture with three small grids at three folder depths below maps, so that relative names and
// searches in subfolders can be checked. Their extents join to x 0..30 and y -5..10, the same box
// styledLayer gives its layer.
class GridTiles : public gridtest::FolderTest {
protected:
    // Three 2 x 2 tiles of cells of 5: maps/a.asc at (0, 0), maps/sub/b.asc
    // at (10, -5), maps/sub/deep/c.asc at (20, 0).
    void SetUp() override
    {
        gridtest::FolderTest::SetUp();
        gridtest::writeAsciiGrid(path("maps/a.asc"), 2, 2, 0, 0, 5);
        gridtest::writeAsciiGrid(path("maps/sub/b.asc"), 2, 2, 10, -5, 5);
        gridtest::writeAsciiGrid(path("maps/sub/deep/c.asc"), 2, 2, 20, 0, 5);
    }

    // A layer whose settings can each be recognised in the bytes of a saved index. The blanks
    // around the name are there to show that it is trimmed before it is stored.
    std::unique_ptr<CD2Grid> styledLayer() const
    {
        auto layer = gridtest::makeLayer(1, 1, dgCPLeftTop);
        layer->setName(QStringLiteral("  Dunes  "));
        layer->Line()->setStyle(mplLSDot);
        layer->Line()->setColor(0x0000FF);
        layer->Line()->setWidth(3);
        layer->Symbol()->setStyle(mplSymbolStyle(1));
        layer->Symbol()->setSize(4.5);
        layer->Fill()->setStyle(mplFSCross);
        layer->Fill()->setColor(0x00FF00);
        layer->FullExtent()->setxMin(0);
        layer->FullExtent()->setyMin(-5);
        layer->FullExtent()->setxMax(30);
        layer->FullExtent()->setyMax(10);
        return layer;
    }

    // Tiles named by full path, in the order given, which is also the order of the records in a
    // saved index. The extent 1, 2, 3, 4 is deliberately false: a test that reads a tile's real
    // extent back proves it came from the grid's header.
    std::vector<TGridTile> tilesOf(std::initializer_list<const char*> names) const
    {
        std::vector<TGridTile> tiles;
        for (const char* n : names) {
            TGridTile t;
            t.FileName = path(QString::fromLatin1(n));
            t.Extent = {1, 2, 3, 4}; // not what the headers say
            tiles.push_back(t);
        }
        return tiles;
    }
};

// Reads a little-endian number at a byte offset, whatever the byte order of the machine. T must be
// named by the caller, as it sets how many bytes are read. The offset is not checked, so assert
// the size of the bytes first.
template <class T>
T tileLe(const QByteArray& b, int at)
{
    return qFromLittleEndian<T>(b.constData() + at);
}

// The four bytes are put in order as an integer and their bits then copied into the float;
// converting the integer's value would give another number.
float tileLeFloat(const QByteArray& b, int at)
{
    const uint32_t bits = qFromLittleEndian<uint32_t>(b.constData() + at);
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}

} // namespace

TEST_F(GridTiles, SavedIndexHasTheLayoutAndTheListingNamesTheTiles)
{
    // The two tiles saved here reach only to x 20, while the layer's extent ends at 30. The 30
    // found at offset 15 therefore shows that the index stores the layer's extent and not the
    // union of its tiles.
    const auto layer = styledLayer();
    const auto tiles = tilesOf({"maps/a.asc", "maps/sub/b.asc"});
    QString index;
    ASSERT_TRUE(SaveTileIndex(path("maps/dunes.lst"), 2, tiles, *layer, index));
    EXPECT_EQ(index, path("maps/dunes.grt"));
    // Names are written relative to the folder of the index, with forward slashes, one per CR LF
    // line.
    EXPECT_EQ(gridtest::readBytes(path("maps/dunes.txt")), QByteArray("a.asc\r\nsub/b.asc\r\n"));

    const QByteArray b = gridtest::readBytes(index);
    // A fixed head of 115 bytes, then a record per tile: a 16-bit name length, the name without an
    // end mark, and 32 more bytes. With names of 5 and 9 characters that is 115 + 39 + 43 = 197.
    // This must hold before the fixed offsets below are read.
    ASSERT_EQ(b.size(), 115 + (2 + 5 + 32) + (2 + 9 + 32));
    EXPECT_EQ(b.left(3), QByteArray("MPT"));
    EXPECT_EQ(tileLe<int32_t>(b, 3), 1);
    EXPECT_EQ(tileLeFloat(b, 7), 0.0f);
    EXPECT_EQ(tileLeFloat(b, 11), -5.0f);
    EXPECT_EQ(tileLeFloat(b, 15), 30.0f);
    EXPECT_EQ(tileLeFloat(b, 19), 10.0f);
    EXPECT_EQ(b.mid(23, 18), QByteArray(18, '\0'));
    // The name field is 16 bytes wide: the trimmed name of 5 letters is filled up with 11 blanks.
    EXPECT_EQ(b.mid(41, 16), QByteArray("Dunes           "));
    EXPECT_EQ(tileLe<int16_t>(b, 57), mplLSDot);
    EXPECT_EQ(tileLe<int32_t>(b, 59), 0x0000FF);
    EXPECT_EQ(tileLeFloat(b, 63), 3.0f);
    EXPECT_EQ(tileLe<int16_t>(b, 67), 1);
    EXPECT_EQ(tileLeFloat(b, 69), 4.5f);
    EXPECT_EQ(tileLe<int16_t>(b, 73), mplFSCross);
    EXPECT_EQ(tileLe<int32_t>(b, 75), 0x00FF00);
    EXPECT_EQ(b.mid(79, 32), QByteArray(32, '\0'));
    // The tile count closes the head at 111..114, so the first record starts at 115 and its name
    // at 117.
    EXPECT_EQ(tileLe<int32_t>(b, 111), 2);
    EXPECT_EQ(tileLe<int16_t>(b, 115), 5);
    EXPECT_EQ(b.mid(117, 5), QByteArray("a.asc"));
}

TEST_F(GridTiles, TheListingAndTheIndexKeepTheTilesLetterCase)
{
    // On a file system that tells letter case apart, a name written in
    // another case names a file that does not exist.
    gridtest::writeAsciiGrid(path("Other/C.ASC"), 2, 2, 0, 0, 5);
    gridtest::writeAsciiGrid(path("maps/Sub/B.Asc"), 2, 2, 10, -5, 5);
    const auto tiles = tilesOf({"maps/a.asc", "maps/Sub/B.Asc", "Other/C.ASC"});
    QString index;
    ASSERT_TRUE(SaveTileIndex(path("maps/dunes.lst"), 3, tiles, *styledLayer(), index));
    const QByteArray listing = gridtest::readBytes(path("maps/dunes.txt"));
    // A tile below the index's folder gets a relative name; Other lies beside maps, so that tile
    // keeps its full path.
    EXPECT_EQ(listing, "a.asc\r\nSub/B.Asc\r\n" + path("Other/C.ASC").toLatin1() + "\r\n");
    // Splitting at LF leaves a CR on each name, which trimmed() takes off, and an empty piece
    // after the last line, which is skipped.
    for (const QByteArray& line : listing.split('\n')) {
        const QString name = QString::fromLatin1(line.trimmed());
        if (name.isEmpty()) continue;
        EXPECT_TRUE(QFileInfo::exists(name.startsWith('/') ? name : path("maps/" + name))) << name.toStdString();
    }
    const QByteArray b = gridtest::readBytes(index);
    // The first record takes 2 + 5 + 32 bytes from 115 on, so the second starts at 154 and its
    // name, after the length, at 156.
    EXPECT_EQ(b.mid(115 + 2 + 5 + 32 + 2, 9), QByteArray("Sub/B.Asc"));

    // Read back, the index and the listing (which has the form of a tile
    // list) give the same files.
    std::vector<TGridTile> read;
    auto layer = gridtest::makeLayer(1, 1, dgCPLeftTop);
    ASSERT_EQ(LoadTileIndex(index, read, *layer), 3);
    EXPECT_EQ(read[1].FileName, path("maps/Sub/B.Asc"));
    EXPECT_EQ(read[2].FileName, path("Other/C.ASC"));
    std::vector<TGridTile> listed;
    ASSERT_EQ(ExpandTileList(path("maps/dunes.txt"), listed), 3);
    for (size_t i = 0; i < listed.size(); ++i) EXPECT_EQ(listed[i].FileName, read[i].FileName);
}

TEST_F(GridTiles, IndexReadsBackWithExtentsFromTheHeadersAndAppliesTheStyles)
{
    QString index;
    ASSERT_TRUE(SaveTileIndex(path("maps/dunes.lst"), 3, tilesOf({"maps/a.asc", "maps/sub/b.asc", "maps/sub/deep/c.asc"}),
                              *styledLayer(), index));
    auto layer = gridtest::makeLayer(1, 1, dgCPLeftTop);
    std::vector<TGridTile> tiles;
    ASSERT_EQ(LoadTileIndex(index, tiles, *layer), 3);
    EXPECT_EQ(tiles[0].FileName, path("maps/a.asc"));
    EXPECT_EQ(tiles[1].FileName, path("maps/sub/b.asc"));
    // Two cells of 5 from the corner (10, -5) give 10..20 by -5..5, not the 1, 2, 3, 4 that was
    // passed to the save.
    EXPECT_EQ(tiles[1].Extent.xMin, 10);
    EXPECT_EQ(tiles[1].Extent.yMin, -5);
    EXPECT_EQ(tiles[1].Extent.xMax, 20);
    EXPECT_EQ(tiles[1].Extent.yMax, 5);
    EXPECT_EQ(tiles[1].Header.nCols, 2);
    EXPECT_EQ(layer->Line()->Style(), mplLSDot);
    EXPECT_EQ(layer->Line()->Color(), 0x0000FF);
    EXPECT_EQ(layer->Line()->Width(), 3);
    EXPECT_EQ(layer->Symbol()->Size(), 4.5);
    EXPECT_EQ(layer->Fill()->Style(), mplFSCross);
    EXPECT_EQ(layer->Fill()->Color(), 0x00FF00);
    EXPECT_EQ(layer->Name(), QString()); // the index's name is not applied

    // Saving again replaces the index; a tile that is gone is left out.
    ASSERT_TRUE(SaveTileIndex(path("maps/dunes.lst"), 2, tilesOf({"maps/sub/b.asc", "maps/a.asc"}), *styledLayer(), index));
    QFile::remove(path("maps/sub/b.asc"));
    ASSERT_EQ(LoadTileIndex(index, tiles, *layer), 1);
    EXPECT_EQ(tiles[0].FileName, path("maps/a.asc"));
}

TEST_F(GridTiles, TagCaseVersionAndDamageDecideWhetherAnIndexReads)
{
    QString index;
    ASSERT_TRUE(SaveTileIndex(path("maps/dunes.lst"), 1, tilesOf({"maps/a.asc"}), *styledLayer(), index));
    const QByteArray good = gridtest::readBytes(index);
    // Puts the given bytes in place of the index file and reads it with a new list and layer, so
    // no case sees what an earlier one left. The file stays beside the tiles, since its relative
    // names are resolved from there.
    auto readTiles = [&](const QByteArray& bytes) {
        gridtest::writeBytes(index, bytes);
        std::vector<TGridTile> tiles;
        auto layer = gridtest::makeLayer(1, 1, dgCPLeftTop);
        return LoadTileIndex(index, tiles, *layer);
    };
    QByteArray lower = good;
    lower.replace(0, 3, "mpt");
    EXPECT_EQ(readTiles(lower), 1);
    QByteArray version2 = good;
    // Byte 3 is the low byte of the 32-bit version, so this turns version 1 into 2.
    version2[3] = 2;
    EXPECT_EQ(readTiles(version2), 0);
    QByteArray count = good;
    // A count far above the one record present must give no tiles at all, not the one that could
    // be read.
    qToLittleEndian<int32_t>(0x7FFFFFFF, count.data() + 111);
    EXPECT_EQ(readTiles(count), 0);
    EXPECT_EQ(readTiles(good.left(good.size() - 3)), 0);
    QByteArray noTile = good;
    // The replacement has the same length of 5, so the record stays well formed and only the file
    // it names is absent.
    noTile.replace(117, 5, "x.asc");
    EXPECT_EQ(readTiles(noTile), 0);
    // The file is 115 + 39 = 154 bytes long, so the cuts run from 0 to 147 and each one really
    // shortens it, in the head as well as in the record.
    for (int cut = 0; cut < good.size(); cut += 7) EXPECT_EQ(readTiles(good.left(cut)), 0) << cut;
}

TEST_F(GridTiles, StylesOrExtentsThatDoNotFitFailTheSave)
{
    auto layer = styledLayer();
    // Styles are stored in 16 bits, signed, which end at 32767. The save has to refuse 70000
    // rather than store a cut-down number, and it empties the index name the caller passed in.
    layer->Line()->setStyle(mplLineStyle(70000));
    QString index = QStringLiteral("stale");
    EXPECT_FALSE(SaveTileIndex(path("maps/dunes.lst"), 1, tilesOf({"maps/a.asc"}), *layer, index));
    EXPECT_TRUE(index.isEmpty());
    layer = styledLayer();
    // Extents are stored as 32-bit floats, whose largest value is about 3.4e38.
    layer->FullExtent()->setxMax(1e300);
    EXPECT_FALSE(SaveTileIndex(path("maps/dunes.lst"), 1, tilesOf({"maps/a.asc"}), *layer, index));
    EXPECT_FALSE(QFileInfo::exists(path("maps/dunes.grt")));
    // A folder that cannot be written keeps the index that stands there.
    ASSERT_TRUE(SaveTileIndex(path("maps/dunes.lst"), 1, tilesOf({"maps/a.asc"}), *styledLayer(), index));
    const QByteArray before = gridtest::readBytes(index);
    QFile::setPermissions(path("maps"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const bool written = SaveTileIndex(path("maps/dunes.lst"), 2, tilesOf({"maps/a.asc", "maps/sub/b.asc"}), *styledLayer(), index);
    // Write permission comes back before anything is checked, so that the temporary folder can be
    // removed however the test ends.
    QFile::setPermissions(path("maps"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (!written) { // (root may write anyway)
        // The path is spelled out because a failed save empties index.
        EXPECT_EQ(gridtest::readBytes(path("maps/dunes.grt")), before);
    }
}

TEST_F(GridTiles, ListsExpandWildcardsBelowTheirFolder)
{
    gridtest::writeBytes(path("maps/all.lst"), gridtest::crlf({"*.asc"}));
    std::vector<TGridTile> tiles;
    ASSERT_EQ(ExpandTileList(path("maps/all.lst"), tiles), 3);
    EXPECT_EQ(tiles[0].FileName, path("maps/a.asc"));
    EXPECT_EQ(tiles[1].FileName, path("maps/sub/b.asc"));
    EXPECT_EQ(tiles[2].FileName, path("maps/sub/deep/c.asc"));

    // A name and a pattern that finds it again: the tile comes twice.
    gridtest::writeBytes(path("maps/twice.lst"), gridtest::crlf({".\\a.asc", "  *.asc  "}));
    // One tile from the plain name and three from the pattern. The leading ".\" and the blanks
    // around the pattern do not count.
    ASSERT_EQ(ExpandTileList(path("maps/twice.lst"), tiles), 4);
    EXPECT_EQ(tiles[0].FileName, path("maps/a.asc"));
    EXPECT_EQ(tiles[1].FileName, path("maps/a.asc"));

    // A folder part ending in "*" searches from the folder before it.
    gridtest::writeBytes(path("maps/sub.lst"), gridtest::crlf({"sub\\*\\*.asc"}));
    ASSERT_EQ(ExpandTileList(path("maps/sub.lst"), tiles), 2);
    EXPECT_EQ(tiles[0].FileName, path("maps/sub/b.asc"));

    // One readable tile, unreadable names left out, and empty or missing lists.
    gridtest::writeBytes(path("maps/one.lst"), gridtest::crlf({"a.asc", "nothing.asc", "dunes.txt"}));
    ASSERT_EQ(ExpandTileList(path("maps/one.lst"), tiles), 1);
    gridtest::writeBytes(path("maps/empty.lst"), {});
    EXPECT_EQ(ExpandTileList(path("maps/empty.lst"), tiles), 0);
    EXPECT_EQ(ExpandTileList(path("maps/missing.lst"), tiles), 0);
    // Lists that yield nothing leave the caller's tiles alone: the one still here is a.asc from
    // one.lst.
    EXPECT_EQ(tiles.size(), 1u);
}

TEST_F(GridTiles, ANameHoldingANulFindsNoTile)
{
    // "\0x\*.asc" is the list's own folder to the system: searched as a
    // folder of its own it would find "sub" and descend for ever.
    const char list[] = "\0x\\*.asc\r\na.asc\0\r\nsub\\b.asc\r\n";
    // The length is passed because the text starts with a NUL, at which a plain C string would
    // end; sizeof less 1 drops only the closing NUL.
    gridtest::writeBytes(path("maps/nul.lst"), QByteArray(list, sizeof list - 1));
    std::vector<TGridTile> tiles;
    // The second line is refused as well, although a.asc exists without the NUL; only the third
    // line gives a tile.
    ASSERT_EQ(ExpandTileList(path("maps/nul.lst"), tiles), 1);
    EXPECT_EQ(tiles[0].FileName, path("maps/sub/b.asc"));
}

TEST_F(GridTiles, UnionExtentOfTheTiles)
{
    std::vector<TGridTile> tiles(2);
    tiles[0].Extent = {0, 0, 10, 10};
    tiles[1].Extent = {10, -5, 20, 5};
    // Each side comes from whichever tile reaches furthest: the lowest y from the second tile, the
    // highest from the first.
    const auto e = GetTilesExtent(tiles);
    EXPECT_EQ(e->xMin(), 0);
    EXPECT_EQ(e->yMin(), -5);
    EXPECT_EQ(e->xMax(), 20);
    EXPECT_EQ(e->yMax(), 10);
    // No tiles means no extent to return, so an empty list raises an error.
    EXPECT_EQ(gridtest::errorOf([] { GetTilesExtent({}); }), 9);
}
