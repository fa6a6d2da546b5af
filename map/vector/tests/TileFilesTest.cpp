// Tiled vector layers: list files, tile indexes with their listing, the
// load and draw events, and a tiled layer loaded and drawn through a map.
#include "map/document/Display.h"
#include "map/document/Map.h"
#include "map/document/MapLib.h"
#include "map/vector/TileFiles.h"
#include "map/vector/VectorFile.h"
#include "map/vector/VectorLayer.h"

#include "map/document/tests/Canvas.h"
#include "map/vector/tests/VectorFixturePath.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

#include <climits>

namespace {

class TileFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ovnMap::registerVectorLayerKinds();
        root = dir.path();
        QDir(root).mkpath("maps/sub/deep");
    }
    void place(const char* from, const QString& to)
    {
        QFile::remove(root + "/" + to);
        ASSERT_TRUE(QFile::copy(fixture(from), root + "/" + to));
    }
    void writeText(const QString& name, const QByteArray& text)
    {
        QFile f(root + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    QByteArray readAll(const QString& name)
    {
        QFile f(name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QTemporaryDir dir;
    QString root;
};

TEST_F(TileFilesTest, ListEntriesAreRelativeToTheListsFolder)
{
    place("sample3.mpl", "maps/a.mpl");
    place("sample4.mpl", "maps/B.mpl");
    place("hits3.mpl", "c.mpl");
    place("hits4.mpl", "maps/sub/deep/d.mpl");
    writeText("maps/not-a-vector.mpl", "MPL2.0 nothing");
    // Another letter case, Windows separators, a pattern below a folder, an
    // empty line and a file that is no vector file.
    writeText("maps/tiles.lst", ".\\a.mpl\r\n  b.mpl \r\n..\\c.mpl\r\nsub\\*\\*.mpl\r\n\r\nnot-a-vector.mpl\r\n");

    std::vector<QString> names;
    EXPECT_EQ(ReadTileList(root + "/maps/tiles.lst", names), 6);
    EXPECT_EQ(names[0], "a.mpl");
    EXPECT_EQ(names[1], "b.mpl");

    auto map = std::make_shared<CMap>();
    std::vector<std::tuple<QString, int32_t, int32_t>> progress;
    int32_t startCount = -1, finishCount = -1;
    map->LayerLoadStart.connect([&](const QString&, int32_t n, bool&) { startCount = n; });
    map->LayerLoadProgress.connect(
        [&](const QString& f, int32_t i, int32_t n, bool&) { progress.emplace_back(QFileInfo(f).fileName(), i, n); });
    map->LayerLoadFinish.connect([&](const QString&, int32_t n) { finishCount = n; });
    std::vector<TTile> tiles;
    TMPLHeader header;
    ASSERT_EQ(ExpandTiles(map.get(), root + "/maps/tiles.lst", mplLTVectorMPL, tiles, header), 4);
    EXPECT_EQ(startCount, 7); // six lines and one match of the pattern
    EXPECT_EQ(finishCount, 4);
    // Only usable vector files raise progress, numbered in the expanded list.
    const std::vector<std::tuple<QString, int32_t, int32_t>> expected{
        {"a.mpl", 1, 7}, {"B.mpl", 2, 7}, {"c.mpl", 3, 7}, {"d.mpl", 7, 7}};
    EXPECT_EQ(progress, expected);
    EXPECT_EQ(tiles[0].FileName, root + "/maps/a.mpl");
    EXPECT_EQ(tiles[1].FileName, root + "/maps/B.mpl");
    EXPECT_EQ(tiles[2].FileName, root + "/c.mpl");
    EXPECT_EQ(tiles[3].FileName, root + "/maps/sub/deep/d.mpl");
    // The union of 0..100 and 0..200 and the summed counts (4 + 5 + 5 + 6).
    EXPECT_DOUBLE_EQ(header.Extent.xMax, 200);
    EXPECT_DOUBLE_EQ(header.Extent.yMin, 0);
    EXPECT_EQ(header.Count, 20);

    // A name that holds a wildcard is no list file.
    EXPECT_EQ(ExpandTiles(map.get(), root + "/maps/*.lst", mplLTVectorMPL, tiles, header), 0);
}

// The system reads a name only up to a NUL: "\0x\*.mpl" would search the
// list's own folder as "\0x\", find "maps" in it and descend for ever, and
// "a.mpl\0junk" would open a.mpl. Such names name nothing, in lists and in
// indexes alike.
TEST_F(TileFilesTest, ANameHoldingANulNamesNothing)
{
    place("sample3.mpl", "a.mpl");
    place("sample4.mpl", "maps/b.mpl");
    const char list[] = "\0x\\*.mpl\r\na.mpl\0junk\r\n*.mpl\0\r\nmaps\\b.mpl\r\n";
    writeText("nul.lst", QByteArray(list, sizeof list - 1));
    std::vector<QString> names;
    ASSERT_EQ(ExpandTileNames(root + "/nul.lst", names), 4);
    EXPECT_EQ(names, (std::vector<QString>{"", "", "", root + "/maps/b.mpl"}));
    std::vector<TTile> tiles;
    TMPLHeader header;
    ASSERT_EQ(ExpandTiles(nullptr, root + "/nul.lst", mplLTVectorMPL, tiles, header), 1);
    EXPECT_EQ(tiles[0].FileName, root + "/maps/b.mpl");

    QByteArray index("MPT");
    index += QByteArray(4, '\0');
    qToLittleEndian<int32_t>(1, index.data() + 3);
    index += ovnMap::MakeMPL3Header(TMPLHeader{});
    QByteArray count(4, '\0');
    qToLittleEndian<int32_t>(2, count.data());
    index += count;
    for (const QByteArray& name : {QByteArray("a.mpl\0x", 7), QByteArray("maps/b.mpl")}) {
        QByteArray length(2, '\0');
        qToLittleEndian<int16_t>(int16_t(name.size()), length.data());
        index += length + name + QByteArray(32, '\0');
    }
    writeText("nul.mpt", index);
    ASSERT_TRUE(ReadTileIndex(root + "/nul.mpt", tiles, header));
    ASSERT_EQ(tiles.size(), 2u);
    EXPECT_EQ(tiles[0].FileName, QString());
    EXPECT_EQ(tiles[1].FileName, root + "/maps/b.mpl");
}

TEST_F(TileFilesTest, CancellingTheLoad)
{
    place("sample3.mpl", "a.mpl");
    place("sample4.mpl", "b.mpl");
    writeText("t.lst", "a.mpl\nb.mpl\n");
    auto map = std::make_shared<CMap>();
    int finished = 0, lastFinish = -1;
    map->LayerLoadFinish.connect([&](const QString&, int32_t n) {
        ++finished;
        lastFinish = n;
    });
    std::vector<TTile> tiles;
    TMPLHeader header;
    {
        auto c = map->LayerLoadStart.connect([](const QString&, int32_t, bool& cancel) { cancel = true; });
        EXPECT_EQ(ExpandTiles(map.get(), root + "/t.lst", mplLTVectorMPL, tiles, header), 0);
        EXPECT_EQ(finished, 0); // no finish after a cancelled start
        map->LayerLoadStart.disconnect(c);
    }
    auto c = map->LayerLoadProgress.connect([](const QString&, int32_t i, int32_t, bool& cancel) { cancel = i == 2; });
    EXPECT_EQ(ExpandTiles(map.get(), root + "/t.lst", mplLTVectorMPL, tiles, header), 0);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(lastFinish, 0);
    EXPECT_TRUE(tiles.empty());
    map->LayerLoadProgress.disconnect(c);
}

TEST_F(TileFilesTest, TileIndexWrittenAndReadBack)
{
    place("sample3.mpl", "maps/sub/A.mpl");
    std::vector<TTile> tiles{{root + "/maps/sub/A.mpl", {0, 0, 10, 10}}, {"/elsewhere/Other/B.MPL", {5, -5, 20, 8}}};
    TMPLHeader h;
    h.Extent = {0, -5, 20, 10};
    h.Count = 9;
    h.Name = "Wegen";
    h.LineColor = 0x123456;
    QString out;
    ASSERT_TRUE(WriteTileIndex(root + "/maps/roads.mpl", 2, tiles, ovnMap::MakeMPL3Header(h), "mpt", out));
    EXPECT_EQ(out, root + "/maps/roads.mpt");
    // The listing: names relative to the layer file's folder, in their own
    // letter case.
    EXPECT_EQ(readAll(root + "/maps/roads.txt"), QByteArray("sub/A.mpl\r\n/elsewhere/Other/B.MPL\r\n"));
    const QByteArray index = readAll(out);
    ASSERT_EQ(index.size(), 115 + (2 + 9 + 32) + (2 + 22 + 32));
    EXPECT_EQ(index.left(3), "MPT");
    EXPECT_EQ(qFromLittleEndian<int32_t>(index.constData() + 3), 1);
    EXPECT_EQ(qFromLittleEndian<int32_t>(index.constData() + 111), 2);
    EXPECT_EQ(qFromLittleEndian<int16_t>(index.constData() + 115), 9);
    EXPECT_EQ(index.mid(117, 9), "sub/A.mpl");

    std::vector<TTile> back;
    TMPLHeader read;
    read.Tag = "keep";
    ASSERT_TRUE(ReadTileIndex(out, back, read));
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].FileName, root + "/maps/sub/A.mpl"); // found again in its own letter case
    EXPECT_DOUBLE_EQ(back[1].Extent.yMin, -5);
    EXPECT_EQ(read.Name.trimmed(), "Wegen");
    EXPECT_EQ(read.Count, 9);
    EXPECT_EQ(read.LineColor, 0x123456);
    EXPECT_EQ(read.Tag, "keep");

    // A lower-case tag is accepted; version 2 gives True without tiles.
    QByteArray v2 = index;
    v2.replace(0, 3, "mpt");
    qToLittleEndian<int32_t>(2, v2.data() + 3);
    writeText("v2.mpt", v2);
    back.clear();
    EXPECT_TRUE(ReadTileIndex(root + "/v2.mpt", back, read));
    EXPECT_TRUE(back.empty());
}

TEST_F(TileFilesTest, DamagedTileIndexesAreRefused)
{
    TMPLHeader h;
    QByteArray good("MPT");
    good += QByteArray(4, '\0');
    qToLittleEndian<int32_t>(1, good.data() + 3);
    good += ovnMap::MakeMPL3Header(h);
    QByteArray count(4, '\0');
    qToLittleEndian<int32_t>(1, count.data());
    good += count;
    QByteArray tile(2, '\0');
    qToLittleEndian<int16_t>(5, tile.data());
    tile += "a.mpl" + QByteArray(32, '\0');
    good += tile;
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    auto withCount = [&](int32_t n) {
        QByteArray b = good;
        qToLittleEndian<int32_t>(n, b.data() + 111);
        return b;
    };
    auto withLength = [&](int16_t n) {
        QByteArray b = good;
        qToLittleEndian<int16_t>(n, b.data() + 115);
        return b;
    };
    const Case cases[] = {
        {"no tiles", withCount(0)},
        {"negative count", withCount(-3)},
        {"count beyond the file", withCount(0x7FFFFFF0)},
        {"two tiles, one stored", withCount(2)},
        {"negative name length", withLength(-1)},
        {"name beyond the file", withLength(400)},
        {"cut in the extent", good.left(good.size() - 5)},
        {"cut in the header", good.left(60)},
        {"another tag", QByteArray("MPX") + good.mid(3)},
    };
    for (const auto& c : cases) {
        writeText("bad.mpt", c.bytes);
        std::vector<TTile> tiles;
        TMPLHeader read;
        EXPECT_FALSE(ReadTileIndex(root + "/bad.mpt", tiles, read)) << c.what;
        EXPECT_TRUE(tiles.empty()) << c.what;
    }
    writeText("good.mpt", good);
    std::vector<TTile> tiles;
    EXPECT_TRUE(ReadTileIndex(root + "/good.mpt", tiles, h));
}

// Counts of second-generation headers are checked against the file, and a
// list that names one large file many times adds its counts without
// wrapping round.
TEST_F(TileFilesTest, VectorCountsBeyondTheFileOrBeyond32Bits)
{
    TMPLHeader h;
    h.Tag = "MVL4.0";
    h.Extent = {0, 0, 10, 10};
    h.IndexOffset = ovnMap::kMVL4HeaderSize;
    auto header = [&](int32_t count, int32_t lines) {
        TMPLHeader c = h;
        c.Count = count;
        c.Lines = lines;
        return ovnMap::MakeMVL4Header(c);
    };
    // A header alone claiming 1,107,585,898 vectors, and one whose line
    // count is negative: refused, as tiles too.
    for (const QByteArray& bytes : {header(1107585898, 0), header(0, -1)}) {
        writeText("damaged.mpl", bytes);
        TMPLHeader read;
        QString version;
        EXPECT_FALSE(ovnMap::ReadMPLHeader(root + "/damaged.mpl", read, version));
        writeText("damaged.lst", "damaged.mpl\r\ndamaged.mpl\r\ndamaged.mpl\r\n");
        std::vector<TTile> tiles;
        EXPECT_EQ(ExpandTiles(nullptr, root + "/damaged.lst", mplLTVectorMPL, tiles, read), 0);
        EXPECT_TRUE(tiles.empty());
    }

    // A sparse file of 4 GiB holds the index entries of 134,000,000 lines:
    // twenty tiles of it add up beyond 32 bits.
    {
        QFile f(root + "/large.mpl");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(header(134000000, 134000000));
        ASSERT_TRUE(f.resize(qint64(4) << 30));
    }
    TMPLHeader one;
    QString version;
    ASSERT_TRUE(ovnMap::ReadMPLHeader(root + "/large.mpl", one, version));
    EXPECT_EQ(one.Count, 134000000);
    QByteArray list;
    for (int i = 0; i < 20; ++i) list += "large.mpl\r\n";
    writeText("large.lst", list);
    std::vector<TTile> tiles;
    TMPLHeader sum;
    EXPECT_EQ(ExpandTiles(nullptr, root + "/large.lst", mplLTVectorMPL, tiles, sum), 20);
    EXPECT_EQ(sum.Count, INT32_MAX);
    EXPECT_EQ(sum.Lines, INT32_MAX);
    EXPECT_EQ(sum.Points, 0);
    QFile::remove(root + "/large.mpl");
}

TEST_F(TileFilesTest, ListLayerTypesAndTemporaryNames)
{
    const std::pair<QByteArray, int32_t> cases[] = {
        {"x.ECW\n", mplLTImage}, {"a\\b\\roads.MPL\r\n", mplLTVectorMPL}, {"r.shp", mplLTVectorSHP},
        {"h.asc\n", mplLTGrid},  {"notes.txt\n", mplLTNone},               {"", mplLTNone},
    };
    for (const auto& [text, kind] : cases) {
        writeText("k.lst", text);
        EXPECT_EQ(GetListLayerType(root + "/k.lst"), kind) << text.constData();
    }
    EXPECT_EQ(GetListLayerType(root + "/missing.lst"), mplLTNone);

    QString name;
    ASSERT_TRUE(MakeTempFileName(name, "ovn", ""));
    EXPECT_TRUE(QFileInfo(name).fileName().startsWith("ovn", Qt::CaseInsensitive));
    EXPECT_TRUE(QFile::exists(name));
    QFile::remove(name);
    ASSERT_TRUE(MakeTempFileName(name, "ovn", root));
    EXPECT_EQ(QFileInfo(name).absolutePath(), root);
    QFile::remove(name);
    // A prefix that would leave the folder: the warning and no name.
    QStringList shown;
    auto old = ovnMap::setMessageHandler([&](const QString& text, const QString& title) { shown << title << text; });
    EXPECT_FALSE(MakeTempFileName(name, "a/b", root));
    EXPECT_EQ(name, "");
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0], "Generating temporary file");
    ovnMap::setMessageHandler(old);
}

// A layer of two tiles loaded from a list through the layer factory: its
// extent and counts, the tile events while it draws, a cancelled tile, and
// its defaults written as a tile index beside the list.
TEST_F(TileFilesTest, ATiledLayerLoadsDrawsAndSavesItsIndex)
{
    place("sample3.mpl", "west.mpl");
    place("hits4.mpl", "east.mpl");
    writeText("tiles.lst", "west.mpl\r\neast.mpl\r\n");
    auto map = std::make_shared<CMap>();
    const auto layer = std::dynamic_pointer_cast<CVectorLayer>(map->Layers()->Add(root + "/tiles.lst"));
    ASSERT_TRUE(layer) << map->Layers()->LastAddError().toStdString();
    EXPECT_EQ(layer->TilesCount(), 2);
    EXPECT_EQ(layer->TilesFileName(2), root + "/east.mpl");
    EXPECT_DOUBLE_EQ(layer->FullExtent()->xMax(), 200);
    EXPECT_EQ(layer->Vectors()->Count(), 4 + 6);
    EXPECT_EQ(layer->Vectors()->Lines(), 1 + 1);
    EXPECT_EQ(layer->Name(), ""); // a list sets no name

    Canvas canvas(300, 300);
    map->Display()->sethDC(canvas.dc);
    std::vector<int32_t> tileEvents;
    bool cancelSecond = false;
    map->LayerDrawTileBegin.connect([&](int32_t, int32_t, int32_t tile, bool, bool& cancel) {
        tileEvents.push_back(tile);
        if (cancelSecond && tile == 2) cancel = true;
    });
    // Only the tile that meets the view is drawn.
    map->Display()->SetDisplay(150, 0, 200, 50, 0, 0, 300, 300);
    EXPECT_TRUE(map->DrawMap());
    EXPECT_EQ(tileEvents, std::vector<int32_t>{2});
    map->Display()->SetDisplay(0, 0, 200, 200, 0, 0, 300, 300);
    tileEvents.clear();
    canvas.image.fill(Qt::white);
    EXPECT_TRUE(map->DrawMap());
    EXPECT_EQ(tileEvents, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(layer->Filename(), root + "/tiles.lst"); // set back after the tiles
    const QImage both = canvas.image.copy();
    cancelSecond = true;
    canvas.image.fill(Qt::white);
    EXPECT_TRUE(map->DrawMap());
    EXPECT_NE(canvas.image, both); // the east tile was left out

    ASSERT_TRUE(layer->SaveDefaults());
    EXPECT_EQ(layer->Filename(), root + "/tiles.mpt");
    EXPECT_EQ(readAll(root + "/tiles.txt"), QByteArray("west.mpl\r\neast.mpl\r\n"));
    auto again = std::dynamic_pointer_cast<CVectorLayer>(map->Layers()->Add(root + "/tiles.mpt"));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->TilesCount(), 2);
    EXPECT_EQ(again->Vectors()->Count(), 10);
}

} // namespace
