// Area windows of the raster facade: window to tile and cells, steps and
// array ranges, band and block, minimum and maximum, direct and binary-copy
// reads of ASCII tiles, whole-grid reads and area saves.
#include "forms/ProgramEnd.h"
#include "forms/Prompts.h"
#include "map/rasterinfo/BilHeader.h"
#include "map/rasterinfo/TopoInfo.h"
#include "map/rasterinfo/tests/RasterTestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <cstdlib>
#include <functional>

using namespace ovninfo;
using namespace rastertest;

namespace {

void setWindow(CTopoInfo& info, double left, double top, double right, double bottom, int destCols = 0,
               int destRows = 0)
{
    CAreaWindow& w = *info.AreaWindow();
    w.setLeft(left);
    w.setTop(top);
    w.setRight(right);
    w.setBottom(bottom);
    w.setDestinationCols(destCols);
    w.setDestinationRows(destRows);
}

const AreaArray<int16_t>& int16Area(const AreaData& a)
{
    return std::get<AreaArray<int16_t>>(a);
}

// An 8-bit BIL of nCols x 1 with value = column modulo 256; upper-left
// corner (0, 10), cells of 10.
void makeRow(const QString& dir, int nCols)
{
    writeBytes(dir + QStringLiteral("/row.hdr"), "NROWS 1\r\nNCOLS " + QByteArray::number(nCols)
                                                     + "\r\nNBITS 8\r\nNODATA 0\r\nULXMAP 5\r\nULYMAP 5\r\n"
                                                       "XDIM 10\r\nYDIM 10\r\n");
    QByteArray data;
    for (int c = 1; c <= nCols; ++c)
        data += char(c % 256);
    writeBytes(dir + QStringLiteral("/row.bil"), data);
}

} // namespace

TEST(AreaRead, WindowToTileCellsAndMessages)
{
    QTemporaryDir dir;
    // Two tiles side by side: a from x 0 to 60, b from 60 to 120, y 0..40.
    makeGrid(dir.path(), QStringLiteral("a"), 6, 4, 0, 40);
    makeGrid(dir.path(), QStringLiteral("b"), 6, 4, 60, 40);
    CTopoInfo info;
    info.setPath(dir.path() + QLatin1Char('/'));
    ASSERT_EQ(info.tileCount(), 2);
    forms::PromptRecorder prompts;
    prompts.acceptDefaults();

    struct Case {
        double left, top, right, bottom;
        const char* message; // null: the read succeeds
        int firstCol, lastCol, firstRow, lastRow;
    };
    const Case cases[] = {
        {15, 35, 45, 15, nullptr, 2, 5, 1, 3},
        {0, 40, 59.9, 0.1, nullptr, 1, 6, 1, 4}, // western and northern edges belong to the tile
        {65, 35, 115, 5, nullptr, 1, 6, 1, 4},
        {15, 35, 60, 15, "Current area window should fall into 1 tile", 0, 0, 0, 0},
        {15, 35, 120, 15, "No valid tiles", 0, 0, 0, 0}, // eastern edge of the grid
        {15, 35, 45, 0, "No valid tiles", 0, 0, 0, 0},   // southern edge
        {200, 300, 210, 290, "No valid tiles", 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        setWindow(info, c.left, c.top, c.right, c.bottom);
        AreaData area;
        vb::Variant hi, lo;
        const std::size_t before = prompts.count();
        const bool ok = info.GetAreaData(area, hi, lo);
        ASSERT_EQ(ok, c.message == nullptr) << c.left << " " << c.right;
        if (!ok) {
            ASSERT_EQ(prompts.count(), before + 1);
            EXPECT_EQ(prompts.records().back().text, QLatin1String(c.message));
            EXPECT_EQ(prompts.records().back().title, QLatin1String("DoGetAreaData"));
            EXPECT_EQ(prompts.records().back().buttons & forms::vbCritical, forms::vbCritical);
            EXPECT_TRUE(hi.isEmpty());
            continue;
        }
        const CAreaWindow& w = *info.AreaWindow();
        EXPECT_EQ(w.FirstCol(), c.firstCol);
        EXPECT_EQ(w.LastCol(), c.lastCol);
        EXPECT_EQ(w.FirstRow(), c.firstRow);
        EXPECT_EQ(w.LastRow(), c.lastRow);
        // Without destination sizes the array is indexed by file cells.
        const auto& a = int16Area(area);
        const CArrayExtent& e = *info.ValidArrayExtent();
        EXPECT_EQ(e.FirstCol(), c.firstCol);
        EXPECT_EQ(e.LastRow(), c.lastRow);
        EXPECT_EQ(a.firstCol, c.firstCol);
        EXPECT_EQ(a.lastCol, c.lastCol);
        for (int r = c.firstRow; r <= c.lastRow; ++r)
            for (int col = c.firstCol; col <= c.lastCol; ++col)
                EXPECT_EQ(a.at(col, r), 1000 + r * 10 + col);
        EXPECT_TRUE(hi.isEmpty()); // minimum and maximum were not asked for
    }
    // A window that was never set up in a tile, and no window at all.
    info.setAreaWindow(nullptr);
    AreaData area;
    vb::Variant hi, lo;
    EXPECT_FALSE(info.GetAreaData(area, hi, lo));
    EXPECT_EQ(prompts.records().back().text, QLatin1String("First set AreaWindow"));
}

TEST(AreaRead, StepsArrayRangesBandBlockAndMinMax)
{
    QTemporaryDir dir;
    makeRow(dir.path(), 1000);
    CTopoInfo info;
    info.setPath(dir.path() + QStringLiteral("/row.bil"));
    ASSERT_EQ(info.tileCount(), 1);
    struct Case {
        int destCols, firstArrayCol, lastArrayCol, step;
    };
    // 1000 columns: 300 wanted gives step 3 and 334 columns; 999 gives step
    // 1 (Int(1000 / 999) = 1); 0 keeps the file numbering; 5000 step 1.
    const Case cases[] = {{300, 1, 334, 3}, {999, 1, 1000, 1}, {0, 1, 1000, 1}, {5000, 1, 1000, 1}, {10, 1, 10, 100}};
    for (const Case& c : cases) {
        setWindow(info, 0, 10, 9999, 1, c.destCols, 0);
        AreaData area;
        vb::Variant hi, lo;
        ASSERT_TRUE(info.GetAreaData(area, hi, lo));
        const auto& a = std::get<AreaArray<uint8_t>>(area);
        EXPECT_EQ(a.firstCol, c.firstArrayCol) << c.destCols;
        EXPECT_EQ(a.lastCol, c.lastArrayCol) << c.destCols;
        EXPECT_EQ(info.ValidArrayExtent()->LastCol(), c.lastArrayCol);
        EXPECT_EQ(a.at(a.firstCol + 1, 1), uint8_t((1 + c.step) % 256)) << c.destCols;
    }
    // A window of part of the row with sub-sampling starts at its first
    // column: columns 11, 20, 29, ... (95 columns, 10 wanted: step 9).
    setWindow(info, 100, 10, 1049, 1, 10, 0);
    AreaData area;
    vb::Variant hi = vb::Variant(), lo;
    info.setReturnValidMinMax(true);
    info.AreaWindow()->setCurrentBand(0);
    ASSERT_TRUE(info.GetAreaData(area, hi, lo));
    EXPECT_EQ(info.AreaWindow()->CurrentBand(), 1);
    const auto& a = std::get<AreaArray<uint8_t>>(area);
    EXPECT_EQ(a.lastCol, 11);
    EXPECT_EQ(a.at(1, 1), 11);
    EXPECT_EQ(a.at(2, 1), 20);
    EXPECT_EQ(lo.toDouble(), 11);
    EXPECT_EQ(hi.toDouble(), 101);

    // Rows padded for 4-byte alignment: 5 byte columns become 8.
    info.setAlignToLongBoundary(true);
    setWindow(info, 0, 10, 49, 1);
    ASSERT_TRUE(info.GetAreaData(area, hi, lo));
    EXPECT_EQ(std::get<AreaArray<uint8_t>>(area).lastCol, 8);
    EXPECT_EQ(std::get<AreaArray<uint8_t>>(area).at(8, 1), 0);
}

TEST(AreaRead, AsciiTilesDirectAndThroughBinaryCopies)
{
    QTemporaryDir dir;
    const QString asc = dir.path() + QStringLiteral("/dem.asc");
    writeBytes(asc, "ncols 4\r\nnrows 3\r\nxllcorner 0\r\nyllcorner 0\r\ncellsize 10\r\nnodata_value -9999\r\n"
                    "1 2 3 4\r\n5 -9999 7 8\r\n9 10 11 12.5\r\n");
    const qint64 size = QFileInfo(asc).size();
    forms::PromptRecorder prompts;

    // Direct: the whole grid for a small window; the valid extent names the
    // window's cells in it.
    {
        CTopoInfo info;
        info.setPath(asc);
        ASSERT_TRUE(info.SetBinaryForAscii(true, binBil32, int32_t(size + 1)));
        setWindow(info, 15, 25, 25, 15, 1, 1);
        AreaData area;
        vb::Variant hi, lo;
        ASSERT_TRUE(info.GetAreaData(area, hi, lo));
        const auto& a = std::get<AreaArray<double>>(area);
        EXPECT_EQ(a.lastCol, 4);
        EXPECT_EQ(a.lastRow, 3);
        EXPECT_EQ(a.at(4, 3), 12.5);
        EXPECT_EQ(hi.toDouble(), 12.5);
        EXPECT_EQ(lo.toDouble(), 1);
        const CArrayExtent& e = *info.ValidArrayExtent();
        EXPECT_EQ(e.FirstCol(), 2);
        EXPECT_EQ(e.LastCol(), 3);
        EXPECT_EQ(e.FirstRow(), 1);
        EXPECT_EQ(e.LastRow(), 2);
        EXPECT_FALSE(info.ValidBinaryForAscii());
    }

    // A file as long as the threshold gets a copy on the first area read;
    // cell reads then use it; the object's end removes exactly its files.
    QString copyName;
    {
        CTopoInfo info;
        info.setPath(asc);
        EXPECT_EQ(info.GetCellData(1, 1, 1).toDouble(), -9999); // no copy yet
        ASSERT_TRUE(info.SetBinaryForAscii(true, binBil16, int32_t(size), dir.path()));
        EXPECT_FALSE(info.ValidBinaryForAscii());
        setWindow(info, 15, 25, 35, 5);
        AreaData area;
        vb::Variant hi, lo;
        ASSERT_TRUE(info.GetAreaData(area, hi, lo));
        const auto& a = int16Area(area);
        EXPECT_EQ(a.firstCol, 2);
        EXPECT_EQ(a.at(3, 2), 7);
        EXPECT_EQ(a.at(2, 2), -9999);
        EXPECT_EQ(a.at(4, 3), 12); // 12.5 rounds to even
        // The conversion's extremes come back with the first read.
        EXPECT_EQ(hi.toDouble(), 12.5);
        EXPECT_EQ(lo.toDouble(), 1);
        EXPECT_TRUE(info.ValidBinaryForAscii());
        EXPECT_EQ(info.GetCellData(3, 3, 1).toDouble(), 11);
        const QStringList files = QDir(dir.path()).entryList({QStringLiteral("*_dem.*")}, QDir::Files);
        EXPECT_EQ(files.size(), 3) << files.join(QLatin1Char(' ')).toStdString();
        copyName = files.value(0);
        writeBytes(dir.path() + QStringLiteral("/keep_dem.txt"), "mine");
    }
    EXPECT_TRUE(QDir(dir.path()).entryList({QStringLiteral("*_dem.bil"), QStringLiteral("*_dem.hdr"),
                                            QStringLiteral("*_dem.stx")},
                                           QDir::Files)
                    .isEmpty());
    EXPECT_TRUE(QFileInfo::exists(dir.path() + QStringLiteral("/keep_dem.txt")));

    // An object opened on another grid no longer serves the first one: its
    // copy goes at once, not left behind for good.
    {
        CTopoInfo info;
        info.setPath(asc);
        ASSERT_TRUE(info.SetBinaryForAscii(true, binBil16, 0, dir.path()));
        setWindow(info, 15, 25, 35, 5);
        AreaData area;
        vb::Variant hi, lo;
        ASSERT_TRUE(info.GetAreaData(area, hi, lo));
        const QStringList copyFiles{QStringLiteral("*_dem.bil"), QStringLiteral("*_dem.hdr"), QStringLiteral("*_dem.stx")};
        ASSERT_EQ(QDir(dir.path()).entryList(copyFiles, QDir::Files).size(), 3);
        const QString other = dir.path() + QStringLiteral("/other.asc");
        ASSERT_TRUE(QFile::copy(asc, other));
        info.setPath(other);
        EXPECT_EQ(QDir(dir.path()).entryList(copyFiles, QDir::Files).join(QLatin1Char(' ')).toStdString(), "");
    }
    EXPECT_EQ(prompts.count(), 0u);
}

// The program can end without any destructor running: End, or exit() from
// inside Qt when the display goes away. The binary copy of a grid still in
// use goes then as well; a copy its reader already removed is forgotten, so
// a file made later under its name stays.
TEST(AreaRead, BinaryCopiesGoWhenTheProgramEndsWithoutUnwinding)
{
    const QStringList copyFiles{QStringLiteral("*_dem.bil"), QStringLiteral("*_dem.hdr"), QStringLiteral("*_dem.stx"),
                                QStringLiteral("*.tmp")};
    struct Case {
        const char* how;
        void (*end)();
        std::function<bool(int)> ended;
    };
    const Case cases[] = {
        {"End", [] { forms::endProgram(5); }, ::testing::ExitedWithCode(5)},
        {"exit()", [] { std::exit(5); }, [](int) { return true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        QTemporaryDir dir;
        const QString asc = dir.path() + QStringLiteral("/dem.asc");
        writeBytes(asc, "ncols 2\r\nnrows 1\r\nxllcorner 0\r\nyllcorner 0\r\ncellsize 10\r\nnodata_value -9999\r\n"
                        "1 2\r\n");
        const QString reused = dir.path() + QStringLiteral("/reused.txt");
        EXPECT_EXIT(
            {
                const auto readCopy = [&](CTopoInfo& info) {
                    info.setPath(asc);
                    info.SetBinaryForAscii(true, binBil16, 0, dir.path());
                    setWindow(info, 1, 9, 19, 1);
                    AreaData area;
                    vb::Variant hi;
                    vb::Variant lo;
                    if (!info.GetAreaData(area, hi, lo) || !info.ValidBinaryForAscii())
                        std::_Exit(90);
                };
                {
                    CTopoInfo earlier;
                    readCopy(earlier);
                    writeBytes(reused, QDir(dir.path()).entryList({QStringLiteral("*_dem.bil")}, QDir::Files).value(0).toUtf8());
                }
                // The name of the copy its reader removed, made again.
                writeBytes(dir.path() + QLatin1Char('/') + QString::fromUtf8(readBytes(reused)), "mine");
                CTopoInfo info;
                readCopy(info);
                c.end();
            },
            c.ended, "");
        const QString again = QString::fromUtf8(readBytes(reused));
        ASSERT_FALSE(again.isEmpty());
        EXPECT_EQ(QDir(dir.path()).entryList(copyFiles, QDir::Files), QStringList{again});
        EXPECT_TRUE(QFileInfo::exists(asc));
    }
}

TEST(AreaRead, BinaryCopySettings)
{
    QTemporaryDir dir;
    CTopoInfo info;
    EXPECT_TRUE(info.ValidBinaryForAscii()); // no tiles
    EXPECT_TRUE(info.SetBinaryForAscii(true, 7, 1000));
    EXPECT_EQ(info.binaryFileType(), binBil32);
    EXPECT_EQ(info.asciiFileSizeForConversion(), 1000);
    EXPECT_TRUE(info.UseBinaryForAscii());
    EXPECT_TRUE(info.SetBinaryForAscii(true, 2, 0, QStringLiteral(" ")));
    EXPECT_EQ(info.pathToUse(), QString());
    EXPECT_EQ(info.binaryFileType(), binBil16);
    EXPECT_FALSE(info.SetBinaryForAscii(true, 4, 5, dir.path() + QStringLiteral("/missing")));
    EXPECT_EQ(info.binaryFileType(), binBil16);
    EXPECT_TRUE(info.SetBinaryForAscii(false, 4, 5));
    EXPECT_FALSE(info.UseBinaryForAscii());
    EXPECT_EQ(info.binaryFileType(), binBil16);
    EXPECT_EQ(info.asciiFileSizeForConversion(), 0);
}

TEST(AreaRead, WholeAsciiGridsAndSaves)
{
    QTemporaryDir dir;
    const QString asc = dir.path() + QStringLiteral("/nd.asc");
    writeBytes(asc, "ncols 2\r\nnrows 1\r\nxllcorner 0\r\nyllcorner 0\r\ncellsize 1\r\nnodata_value -9\r\n-9 -9\r\n");
    makeGrid(dir.path(), QStringLiteral("g"), 6, 4, 0, 40);
    CTopoInfo info;
    AreaData data;
    vb::Variant hi = vb::Variant(5.0), lo = vb::Variant(4.0);
    EXPECT_FALSE(info.GetData(dir.path() + QStringLiteral("/g.bil"), data, hi, lo));
    ASSERT_TRUE(info.GetData(asc, data, hi, lo));
    EXPECT_EQ(hi.toDouble(), 0);
    EXPECT_EQ(lo.toDouble(), 0);
    EXPECT_EQ(std::get<AreaArray<double>>(data).lastCol, 2);
    // A relative name with a folder part is taken against the current folder.
    QDir().mkpath(dir.path() + QStringLiteral("/sub"));
    QFile::copy(asc, dir.path() + QStringLiteral("/sub/nd.asc"));
    const QString cwd = QDir::currentPath();
    QDir::setCurrent(dir.path());
    const bool relative = info.GetData(QStringLiteral("sub/nd.asc"), data, hi, lo);
    QDir::setCurrent(cwd);
    EXPECT_TRUE(relative);

    // Saves of a 16-bit tile: floats of the window with a header for it,
    // text lines; 8-byte output has no form for 16-bit cells.
    info.setPath(dir.path() + QStringLiteral("/g.bil"));
    setWindow(info, 15, 35, 45, 15);
    const QString out = dir.path() + QStringLiteral("/w.flt");
    ASSERT_TRUE(info.SaveAreaData(out, 3));
    const QByteArray bytes = readBytes(out);
    ASSERT_EQ(bytes.size(), 4 * 3 * 4);
    float first = 0;
    std::memcpy(&first, bytes.constData(), 4);
    EXPECT_EQ(first, 1012);
    TTopoHeaderExt h;
    ASSERT_TRUE(ReadBilHeader(dir.path() + QStringLiteral("/w.hdr"), h, QStringLiteral("flt")));
    EXPECT_EQ(h.nCols, 4);
    EXPECT_EQ(h.nRows, 3);
    EXPECT_EQ(h.nBits, 32);
    EXPECT_EQ(h.Extent.xMin, 10);
    EXPECT_EQ(h.Extent.yMax, 40);
    ASSERT_TRUE(info.SaveAreaData(dir.path() + QStringLiteral("/w.txt"), 5));
    EXPECT_TRUE(readBytes(dir.path() + QStringLiteral("/w.txt")).startsWith("1012 1013 1014 1015 \r\n1022 "));
    EXPECT_FALSE(info.SaveAreaData(dir.path() + QStringLiteral("/w.dbl"), 4));
    EXPECT_FALSE(QFileInfo::exists(dir.path() + QStringLiteral("/w.dbl")));

    // A 32-bit tile cannot be saved.
    writeBytes(dir.path() + QStringLiteral("/f.hdr"), "NROWS 1\r\nNCOLS 1\r\nNBITS 32\r\nULXMAP 0.5\r\nULYMAP 0.5\r\n");
    writeBytes(dir.path() + QStringLiteral("/f.bil"), QByteArray(4, '\0'));
    CTopoInfo single;
    single.setPath(dir.path() + QStringLiteral("/f.bil"));
    setWindow(single, 0.1, 0.9, 0.9, 0.1);
    forms::PromptRecorder prompts;
    prompts.acceptDefaults();
    EXPECT_FALSE(single.SaveAreaData(dir.path() + QStringLiteral("/f2.bil"), 3));
    ASSERT_EQ(prompts.count(), 1u);
    EXPECT_EQ(prompts.records().back().text, QLatin1String("Wrong number nBits: 32"));
    EXPECT_EQ(prompts.records().back().title, QLatin1String("DoSaveAreaData"));
}

TEST(AreaRead, SavedWindowAgreesWithGdal)
{
    if (!haveTool(kGdalLocationInfo))
        GTEST_SKIP() << "gdallocationinfo is not installed";
    QTemporaryDir dir;
    makeGrid(dir.path(), QStringLiteral("g"), 6, 4, 0, 40);
    CTopoInfo info;
    info.setPath(dir.path() + QStringLiteral("/g.bil"));
    setWindow(info, 15, 35, 45, 15);
    const QString out = dir.path() + QStringLiteral("/w.bil");
    ASSERT_TRUE(info.SaveAreaData(out, 2));
    // The 16-bit bytes stay in the tile's layout, described by its header.
    std::vector<std::pair<int, int>> at;
    for (int r = 1; r <= 3; ++r)
        for (int c = 2; c <= 5; ++c)
            at.emplace_back(c - 1, r - 1);
    const auto values = gdalValues(out, at);
    ASSERT_TRUE(values);
    for (std::size_t i = 0; i < at.size(); ++i)
        EXPECT_EQ((*values)[i], 1000 + (at[i].second + 1) * 10 + at[i].first + 1);
}
