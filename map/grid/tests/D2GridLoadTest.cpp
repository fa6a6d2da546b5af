// The grid layer's header loading: rasters by their layout, tile lists of
// one and of several tiles, the two messages of an unreadable header, the
// extents and cell sizes of GDAL's own files as gdalinfo reports them, and
// ASCII grids of five header lines or with tabs, added and in a document.
#include "ZDataTestSupport.h"

#include "forms/Prompts.h"
#include "map/document/Display.h"
#include "map/document/Map.h"
#include "map/document/tests/Canvas.h"
#include "map/grid/D2Grid.h"
#include "map/grid/GridLib.h"
#include "map/grid/ZData.h"

#include <QRegularExpression>

using namespace ovngrid;

namespace {

// A byte BIL of cols x rows cells of 10 with its upper-left corner at
// (100, 200) and the given layout and cell width.
void writeLayoutBil(const QString& base, const char* layout, int cols = 4, int rows = 3, const char* xdim = "10")
{
    gridtest::writeBytes(base + QStringLiteral(".hdr"),
                         "BYTEORDER I\r\nLAYOUT " + QByteArray(layout) + "\r\nNROWS " + QByteArray::number(rows)
                             + "\r\nNCOLS " + QByteArray::number(cols) + "\r\nNBITS 8\r\nULXMAP 105\r\nULYMAP 195\r\n"
                             + "XDIM " + xdim + "\r\nYDIM 10\r\nNODATA 255\r\n");
    gridtest::writeBytes(base + QStringLiteral(".bil"), QByteArray(cols * rows, '\1'));
}

class GridHeader : public gridtest::FolderTest {
protected:
    std::shared_ptr<CD2Grid> loaded(const QString& file)
    {
        auto g = std::make_shared<CD2Grid>();
        g->setFilename(file);
        g->LoadHeader();
        return g;
    }
};

TEST_F(GridHeader, TheLayoutAloneChoosesTheOriginCorner)
{
    // Whatever the file is called, a layout of INC in any case puts the
    // origin at the bottom left; any other layout at the top left.
    const struct {
        const char* layout;
        dgCornerPosition corner;
        double y0;
    } cases[] = {{"INC", dgCPLeftBottom, 170}, {"inc", dgCPLeftBottom, 170}, {"Inc", dgCPLeftBottom, 170},
                 {"BIL", dgCPLeftTop, 200}, {"BIP", dgCPLeftTop, 200}};
    int n = 0;
    for (const auto& c : cases) {
        const QString base = path(QStringLiteral("grid%1").arg(++n));
        writeLayoutBil(base, c.layout);
        const auto g = loaded(base + QStringLiteral(".bil"));
        SCOPED_TRACE(c.layout);
        EXPECT_TRUE(g->Valid());
        EXPECT_EQ(g->CornerPosition(), c.corner);
        EXPECT_EQ(g->y0(), c.y0);
        EXPECT_EQ(g->X0(), 100);
        EXPECT_EQ(g->Cols(), 4);
        EXPECT_EQ(g->Rows(), 3);
        EXPECT_EQ(g->ColWidth(), 10);
        EXPECT_EQ(g->RowWidth(), 10);
        EXPECT_EQ(g->HeaderNoData(), 255);
        const CExtent& e = *g->FullExtent();
        EXPECT_EQ(std::vector<double>({e.xMin(), e.yMin(), e.xMax(), e.yMax()}), std::vector<double>({100, 170, 140, 200}));
        EXPECT_EQ(g->TilesCount(), 0);
    }
}

TEST_F(GridHeader, AGeometryWithoutCellsIsInvalidWithoutAMessage)
{
    forms::PromptRecorder prompts;
    writeLayoutBil(path("flat"), "BIL", 4, 3, "0");
    writeLayoutBil(path("empty"), "BIL", 0, 3);
    for (const char* name : {"flat.bil", "empty.bil"}) {
        const auto g = loaded(path(name));
        EXPECT_FALSE(g->Valid()) << name;
    }
    EXPECT_EQ(prompts.count(), 0u);
}

TEST_F(GridHeader, AnUnreadableHeaderGivesOneOfTwoMessagesAndKeepsTheOldGeometry)
{
    forms::PromptRecorder prompts;
    prompts.acceptDefaults();
    writeLayoutBil(path("good"), "BIL");
    auto g = loaded(path("good.bil"));
    ASSERT_TRUE(g->Valid());

    // A missing file: not text, so the message names it.
    const QString missing = path("Missing.ASC");
    g->setFilename(missing);
    g->LoadHeader();
    EXPECT_FALSE(g->Valid());
    EXPECT_EQ(g->Cols(), 4); // never half loaded: the old geometry stays
    ASSERT_EQ(prompts.count(), 1u);
    EXPECT_EQ(prompts.last().text, QStringLiteral("Unable to read fileheader\r\nFile: ") + missing +
                                       QStringLiteral("\r\nMight not be a valid ASCII PC file.\r\n\r\nOperation cancelled."));
    EXPECT_EQ(prompts.last().title, QStringLiteral("Error: loading ") + missing) << "named as given";
    EXPECT_EQ(prompts.last().buttons, forms::vbCritical | forms::vbOKOnly);

    // A text file with line breaks that is no grid.
    gridtest::writeBytes(path("notes.asc"), gridtest::crlf({"just", "some text"}));
    g->setFilename(path("notes.asc"));
    g->LoadHeader();
    EXPECT_FALSE(g->Valid());
    ASSERT_EQ(prompts.count(), 2u);
    EXPECT_EQ(prompts.last().text, QStringLiteral("Unable to read fileheader\r\n\r\nOperation cancelled."));
}

TEST_F(GridHeader, TileListsOfOneTileAndOfSeveral)
{
    gridtest::writeAsciiGrid(path("a.asc"), 3, 2, 0, 0, 10);
    gridtest::writeAsciiGrid(path("b.asc"), 3, 2, 30, 0, 10);
    gridtest::writeAsciiGrid(path("c.asc"), 2, 2, 0, 20, 5);

    // One tile: that tile as a plain grid.
    gridtest::writeBytes(path("one.LST"), gridtest::crlf({"b.asc"}));
    auto g = loaded(path("one.LST"));
    EXPECT_TRUE(g->Valid());
    EXPECT_EQ(g->TilesCount(), 0);
    EXPECT_EQ(QFileInfo(g->Filename()).fileName(), QStringLiteral("b.asc"));
    EXPECT_EQ(g->Cols(), 3);
    EXPECT_EQ(g->X0(), 30);
    EXPECT_EQ(g->CornerPosition(), dgCPLeftTop);

    // Three tiles: one cell over their union.
    gridtest::writeBytes(path("three.lst"), gridtest::crlf({"a.asc", "b.asc", "c.asc"}));
    g = loaded(path("three.lst"));
    EXPECT_TRUE(g->Valid());
    EXPECT_EQ(g->TilesCount(), 3);
    EXPECT_EQ(g->Cols(), 1);
    EXPECT_EQ(g->Rows(), 1);
    EXPECT_EQ(g->ColWidth(), 60);
    EXPECT_EQ(g->RowWidth(), 30);
    EXPECT_EQ(g->X0(), 0);
    EXPECT_EQ(g->y0(), 30);
    EXPECT_EQ(g->HeaderNoData(), -9999);
    EXPECT_EQ(g->TileFileName(2), g->Tiles()[1].FileName);
    EXPECT_EQ(g->TileFileName(4), QString());

    // A list without a readable tile: invalid, and no tiles.
    gridtest::writeBytes(path("none.lst"), gridtest::crlf({"gone.asc"}));
    g->setFilename(path("none.lst"));
    g->LoadHeader();
    EXPECT_FALSE(g->Valid());
    EXPECT_EQ(g->TilesCount(), 0);
}

TEST_F(GridHeader, ATiledLayerStaysValidWhenItsFirstTileCannotBeRead)
{
    forms::PromptRecorder prompts;
    gridtest::writeAsciiGrid(path("a.asc"), 3, 2, 0, 0, 10);  // 0..30 x 0..20
    gridtest::writeAsciiGrid(path("b.asc"), 3, 2, 30, 0, 10); // 30..60 x 0..20
    gridtest::writeAsciiGrid(path("c.asc"), 2, 2, 0, 20, 5);  // 0..10 x 20..30
    gridtest::writeBytes(path("notes.asc"), gridtest::crlf({"no grid"}));

    // A list whose first entries are missing or no grid: the layer is one
    // cell over the tiles that read, without a message.
    gridtest::writeBytes(path("three.lst"), gridtest::crlf({"gone.asc", "notes.asc", "a.asc", "b.asc", "c.asc"}));
    auto g = loaded(path("three.lst"));
    EXPECT_TRUE(g->Valid());
    ASSERT_EQ(g->TilesCount(), 3);
    EXPECT_EQ(QFileInfo(g->TileFileName(1)).fileName(), QStringLiteral("a.asc"));
    EXPECT_EQ(std::make_pair(g->Cols(), g->Rows()), std::make_pair(1, 1));
    EXPECT_EQ(std::make_pair(g->ColWidth(), g->RowWidth()), std::make_pair(60.0, 30.0));
    EXPECT_EQ(std::make_pair(g->X0(), g->y0()), std::make_pair(0.0, 30.0));

    // An index written for them whose first tile has gone since: the
    // others make the layer.
    g->setName(QStringLiteral("three"));
    g->SaveDefaults();
    ASSERT_EQ(g->Filename(), path("three.grt"));
    ASSERT_TRUE(QFile::remove(path("a.asc")));
    g = loaded(path("three.grt"));
    EXPECT_TRUE(g->Valid());
    ASSERT_EQ(g->TilesCount(), 2);
    EXPECT_EQ(QFileInfo(g->TileFileName(1)).fileName(), QStringLiteral("b.asc"));
    EXPECT_EQ(std::make_pair(g->ColWidth(), g->RowWidth()), std::make_pair(60.0, 30.0));
    const CExtent& e = *g->FullExtent();
    EXPECT_EQ(std::vector<double>({e.xMin(), e.yMin(), e.xMax(), e.yMax()}), std::vector<double>({0, 0, 60, 30}));

    // Of three only one left: that tile as a plain grid.
    ASSERT_TRUE(QFile::remove(path("b.asc")));
    g = loaded(path("three.grt"));
    EXPECT_TRUE(g->Valid());
    EXPECT_EQ(g->TilesCount(), 0);
    EXPECT_EQ(QFileInfo(g->Filename()).fileName(), QStringLiteral("c.asc"));
    EXPECT_EQ(g->ColWidth(), 5);
    EXPECT_EQ(prompts.count(), 0u);
}

TEST_F(GridHeader, ATileIndexThatPromisesMoreTilesThanItHoldsIsRefused)
{
    // Tag, version 1, then a header whose count says a million tiles: the
    // index is refused before anything is sized by that count.
    QByteArray bytes("MPT");
    const int32_t version = 1;
    bytes += QByteArray(reinterpret_cast<const char*>(&version), 4);
    bytes += QByteArray(104, '\0');
    const int32_t count = 1000000;
    bytes += QByteArray(reinterpret_cast<const char*>(&count), 4);
    bytes += QByteArray(10, 'x');
    gridtest::writeBytes(path("huge.grt"), bytes);
    const auto g = loaded(path("huge.grt"));
    EXPECT_FALSE(g->Valid());
    EXPECT_EQ(g->TilesCount(), 0);
}

TEST_F(GridHeader, ExtentsAndCellSizesAgreeWithGdalinfo)
{
    QString reason;
    const QString fixtures = zdatatest::gdalFixtures(reason);
    if (fixtures.isEmpty()) GTEST_SKIP() << reason.toStdString();
    for (const char* name : {"float32.asc", "int16.bil", "byte.bil"}) {
        SCOPED_TRACE(name);
        const QString file = fixtures + QChar('/') + QString::fromLatin1(name);
        const auto geo = rastertest::gdalGeoTransform(file);
        const auto info = rastertest::runTool(gridtest::kGdalInfo, {file});
        ASSERT_TRUE(geo && info);
        const auto size = QRegularExpression(QStringLiteral("Size is (\\d+), (\\d+)")).match(*info);
        ASSERT_TRUE(size.hasMatch());
        const int cols = size.captured(1).toInt(), rows = size.captured(2).toInt();
        const auto g = loaded(file);
        ASSERT_TRUE(g->Valid());
        EXPECT_EQ(g->Cols(), cols);
        EXPECT_EQ(g->Rows(), rows);
        EXPECT_DOUBLE_EQ(g->ColWidth(), geo->pixelX);
        EXPECT_DOUBLE_EQ(g->RowWidth(), -geo->pixelY);
        EXPECT_DOUBLE_EQ(g->X0(), geo->originX);
        EXPECT_DOUBLE_EQ(g->y0(), geo->originY);
        EXPECT_EQ(g->CornerPosition(), dgCPLeftTop);
        EXPECT_DOUBLE_EQ(g->FullExtent()->xMax(), geo->originX + cols * geo->pixelX);
        EXPECT_DOUBLE_EQ(g->FullExtent()->yMin(), geo->originY + rows * geo->pixelY);
    }
}

TEST_F(GridHeader, SavingTheDefaultsOfATiledLayerMakesItsIndexItsFile)
{
    gridtest::writeAsciiGrid(path("Tiles/A.asc"), 3, 2, 0, 0, 10);
    gridtest::writeAsciiGrid(path("Tiles/B.asc"), 3, 2, 30, 0, 10);
    gridtest::writeBytes(path("Tiles/Dunes.lst"), gridtest::crlf({"A.asc", "B.asc"}));
    auto g = loaded(path("Tiles/Dunes.lst"));
    ASSERT_EQ(g->TilesCount(), 2);
    g->setName(QStringLiteral("Dunes"));
    EXPECT_FALSE(g->SaveDefaults());
    // The index keeps the folder's letter case (another case is another
    // folder here), and the value grid follows the layer.
    EXPECT_EQ(g->Filename(), path("Tiles/Dunes.grt"));
    EXPECT_TRUE(QFileInfo::exists(g->Filename()));
    EXPECT_EQ(g->ZData()->Filename(), g->Filename());

    // Read back: the same two tiles.
    const auto again = loaded(g->Filename());
    EXPECT_TRUE(again->Valid());
    EXPECT_EQ(again->TilesCount(), 2);
}

} // namespace

// ASCII grids whose header has no NODATA_value line (five lines: the line
// is optional in the format) or puts tabs between key and value are grid
// layers of every cell, as gdalinfo reads them, when added to a map and
// when the map document that holds them is opened. Before, the first were
// refused as ending early (their first row of cells was taken for a header
// line) and the second as no grid at all. A cell of 0 is a value: without a
// NODATA_value line no cell is missing.
TEST_F(GridHeader, AsciiGridsOfFiveHeaderLinesOrWithTabsAreWholeLayersAlsoInADocument)
{
    ovnGrid::registerGridLayerKind();
    forms::PromptRecorder prompts;
    QByteArray cells;
    vb::Array<int32_t> cols(1, 12), rows(1, 12);
    for (int r = 1, i = 1; r <= 3; ++r, cells += "\r\n")
        for (int c = 1; c <= 4; ++c, ++i) {
            cells += QByteArray::number((r - 1) * 4 + c - 1) + ' ';
            cols[i] = c;
            rows[i] = r;
        }
    struct Case {
        const char* name;
        QByteArray header;
    };
    const Case cases[] = {
        {"five.asc", "ncols 4\r\nnrows 3\r\nxllcorner 1000\r\nyllcorner 2000\r\ncellsize 10\r\n"},
        {"tabs.asc", "ncols\t4\r\nnrows\t3\r\nxllcorner\t1000\r\nyllcorner\t2000\r\ncellsize\t10\r\nNODATA_value\t-1\r\n"},
        {"tabs_five.asc", "NCOLS\t4\nNROWS\t3\nXLLCORNER\t1000\nYLLCORNER\t2000\nCELLSIZE\t10\n"},
    };
    // Every cell of the grid layers of a map, in file order, and their
    // smallest and largest values, as a drawing reads them.
    Canvas canvas{200, 150};
    const auto expectWholeGrids = [&](CMap& map) {
        map.Display()->sethDC(canvas.dc);
        map.Display()->SetDisplay(1000, 2000, 1040, 2030, 0, 0, 200, 150);
        map.DrawMap();
        ASSERT_EQ(map.Layers()->Count(), 3);
        for (int32_t i = 1; i <= 3; ++i) {
            SCOPED_TRACE(cases[i - 1].name);
            const auto g = std::dynamic_pointer_cast<CD2Grid>(map.Layers()->Item(i));
            ASSERT_TRUE(g && g->Valid());
            EXPECT_EQ(g->Cols(), 4);
            EXPECT_EQ(g->Rows(), 3);
            EXPECT_EQ(g->X0(), 1000);
            EXPECT_EQ(g->y0(), 2030);
            vb::Array<double> values;
            g->ZData()->GetDataCells(cols, rows, values);
            for (int32_t k = 1; k <= 12; ++k) EXPECT_EQ(values[k], k - 1) << cols[k] << "," << rows[k];
            EXPECT_EQ(g->ZData()->MinValue(), 0);
            EXPECT_EQ(g->ZData()->MaxValue(), 11);
        }
    };

    CMap map;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = path(QString::fromLatin1(c.name));
        gridtest::writeBytes(file, c.header + cells);
        EXPECT_TRUE(map.Layers()->Add(file));
        const auto stats = rastertest::runTool(gridtest::kGdalInfo, {QStringLiteral("-stats"), QStringLiteral("--config"),
                                                                     QStringLiteral("GDAL_PAM_ENABLED"), QStringLiteral("NO"), file});
        if (!rastertest::haveTool(gridtest::kGdalInfo)) continue;
        ASSERT_TRUE(stats) << "gdalinfo reads the grid";
        EXPECT_TRUE(stats->contains(QStringLiteral("Size is 4, 3"))) << stats->toStdString();
        EXPECT_TRUE(stats->contains(QStringLiteral("Minimum=0.000, Maximum=11.000"))) << stats->toStdString();
    }
    EXPECT_EQ(prompts.count(), 0u) << "no message: the grids are whole";
    expectWholeGrids(map);

    const QString document = path(QStringLiteral("rasters.map"));
    ASSERT_TRUE(map.SaveMap(document));
    CMap reopened;
    reopened.LoadMap(document);
    expectWholeGrids(reopened);
    EXPECT_EQ(prompts.count(), 0u);
}
