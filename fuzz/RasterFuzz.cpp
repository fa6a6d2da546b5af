// Raster headers, grids and their side files: the first byte chooses the
// kind, the rest is the files of one grid, cut at "@@@@" (the header or
// text grid, the data or side file, a third file). The grid is opened as
// the raster facade opens it (header, cells, points, block series, a small
// area) and converted to a band-interleaved and an ASCII grid; side files
// are read through their own objects.
#include "MapSupport.h"

#include "map/rasterinfo/AreaWindow.h"
#include "map/rasterinfo/BilData.h"
#include "map/rasterinfo/Convert.h"
#include "map/rasterinfo/DefinitionFile.h"
#include "map/rasterinfo/Helpers.h"
#include "map/rasterinfo/ProjectionFile.h"
#include "map/rasterinfo/StatisticsFile.h"
#include "map/rasterinfo/TopoInfo.h"
#include "map/rasterinfo/WorldFile.h"

#include <QDir>
#include <QFile>

namespace {

using fuzz::guarded;

// The grid as the facade reads it, then converted.
void readGrid(const QString& grid)
{
    ovninfo::CTopoInfo info;
    guarded([&] { info.setPath(grid); });
    TTopoHeaderExt h;
    guarded([&] {
        if (!info.GetHeaderInfoExt(grid, h)) return;
        fuzz::require(h.nCols >= 0 && h.nRows >= 0);
    });
    for (const auto& cell : {std::pair{1, 1}, std::pair{2, 3}, std::pair{h.nCols, h.nRows}})
        guarded([&] { (void)info.GetCellData(cell.first, cell.second, 1); });
    const TRectDouble& e = h.Extent;
    guarded([&] { (void)info.GetPointData((e.xMin + e.xMax) / 2, (e.yMin + e.yMax) / 2); });
    guarded([&] {
        int32_t n = 0;
        vb::Array<vb::Variant> values;
        (void)info.GetCellBlockSeries(1, 1, 1, n, values);
    });
    guarded([&] {
        // A window of at most 8 x 8 cells at the grid's corner.
        const double w = std::min<double>(h.nCols, 8) * h.Xdim, hh = std::min<double>(h.nRows, 8) * h.Ydim;
        auto window = info.AreaWindow();
        if (!window) return;
        window->setLeft(e.xMin);
        window->setTop(e.yMax);
        window->setRight(e.xMin + w);
        window->setBottom(e.yMax - hh);
        ovninfo::AreaData area;
        vb::Variant mx, mn;
        (void)info.GetAreaData(area, mx, mn);
    });
    const QString out = fuzz::folder().filePath(QStringLiteral("out"));
    for (const char* ext : {".bil", ".asc"})
        guarded([&] { (void)ovninfo::ConvertGridFile(grid, out + QLatin1String(ext), 32, TRectLong{1, 1, 6, 6}, 2); });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    fuzz::mapEnvironment();
    if (size < 1) return 0;
    const int kind = data[0] % 14;
    const auto parts = fuzz::splitParts(fuzz::bytesOf(data + 1, size - 1), 3);
    QDir(fuzz::folder().path()).removeRecursively();
    QDir().mkpath(fuzz::folder().path());
    auto file = [&](const char* name, int part) { return fuzz::writeFile(QString::fromLatin1(name), parts[std::size_t(part)]); };

    switch (kind) {
    case 0:
    case 1:
    case 2: {
        file("g.hdr", 0);
        const char* names[] = {"g.bil", "g.bip", "g.bsq"};
        readGrid(file(names[kind], 1));
        break;
    }
    case 3: readGrid(file("g.asc", 0)); break;
    case 4: readGrid(file("g.grd", 0)); break;
    case 5: readGrid(file("g.kdh", 0)); break;
    case 6: readGrid(file("g.txt", 0)); break;
    case 7: readGrid(file("g.map", 0)); break;
    case 8: {
        const QString lan = file("g.lan", 0);
        file("g.gis", 1);
        readGrid(lan);
        break;
    }
    case 9: {
        const QString stx = file("g.stx", 0);
        guarded([&] {
            TTopoStatistics s;
            (void)ovninfo::CStatisticsFile().GetStatisticsFile(stx, s);
            TTopoStatisticsExt x;
            for (int32_t band : {1, 2, 0})
                (void)ovninfo::CStatisticsFile().GetBandStatistics(stx, x, band);
        });
        break;
    }
    case 10: {
        const QString world = file("g.jgw", 0);
        file("g.jpg", 1);
        guarded([&] {
            TWorldInfo w;
            (void)ovninfo::WorldFileObject().GetWorldFile(world, w);
            (void)ovninfo::ReadWorldInfo(fuzz::folder().filePath(QStringLiteral("g.jpg")), w);
        });
        break;
    }
    case 11: {
        const QString prj = file("g.prj", 0);
        guarded([&] {
            TTopoProjection p;
            (void)ovninfo::CProjectionFile().GetProjectionFile(prj, p);
        });
        break;
    }
    case 12: {
        // The band and block definitions of a band-interleaved grid.
        file("g.hdr", 0);
        file("g.bnd", 1);
        file("g.bld", 2);
        const QString bil = fuzz::writeFile(QStringLiteral("g.bil"), QByteArray(64, '\1'));
        guarded([&] {
            TTopoHeaderExt h;
            if (ovninfo::CTopoInfo().GetHeaderInfoExt(bil, h)) (void)ovninfo::ReadDefinitions(bil, QStringLiteral("bil"), h);
        });
        readGrid(bil);
        break;
    }
    default: {
        // A tile list naming grids of the folder: the third part is an ASCII
        // grid it may name.
        const QString list = file("g.grt", 0);
        file("a.asc", 1);
        file("b.asc", 2);
        guarded([&] {
            int32_t count = 0;
            vb::Array<QString> names;
            QByteArray header;
            if (ovninfo::ReadTileList(list, count, names, header)) fuzz::require(count >= 0);
            (void)ovninfo::CountTileListFiles(list, names);
        });
        guarded([&] {
            (void)ovninfo::ConvertFileOrList(list, fuzz::folder().filePath(QStringLiteral("tiles/")), 16,
                                             TRectLong{0, 0, 0, 0});
        });
        break;
    }
    }
    return 0;
}
