// The vector importer beside GDAL and PROJ in the same run: a shape file
// of 100,000 polygons (3 million vertices, three fields, written here)
// read record by record through CImport and through OGR's feature loop,
// converted to MVL4.0, and one million points reprojected from WGS84 to RD
// through CProjection and through proj_trans_generic directly.
#include "map/import/Import.h"
#include "map/import/ImportInternal.h"
#include "map/import/Reprojection.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <benchmark/benchmark.h>
#include <gdal.h>
#include <ogr_api.h>
#include <proj.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr int kPolygons = 100'000;
constexpr int kRing = 30; // vertices per polygon, the last repeating the first

using ovnimport::putF64;
using ovnimport::putLE16;
using ovnimport::putLE32;

void be32(QByteArray& b, int32_t v)
{
    char raw[4];
    qToBigEndian(v, raw);
    b.append(raw, 4);
}

// The shape file, its index and its table in a folder that lives as long
// as the program: circles of 29 points on a 1 km grid in RD coordinates.
const QString& shapeFile()
{
    static QTemporaryDir dir;
    static const QString file = [] {
        const int32_t content = (4 + 32 + 4 + 4 + 4 + kRing * 16) / 2; // in 16-bit words
        QByteArray shp, shx, records;
        const int32_t shpWords = 50 + kPolygons * (4 + content), shxWords = 50 + kPolygons * 4;
        auto header = [&](QByteArray& h, int32_t words) {
            be32(h, 9994);
            h.append(QByteArray(20, '\0'));
            be32(h, words);
            putLE32(h, 1000);
            putLE32(h, 5);
            for (double v : {100000.0, 400000.0, 100000.0 + 316 * 1000 + 500, 400000.0 + 316 * 1000 + 500}) putF64(h, v);
            h.append(QByteArray(32, '\0'));
        };
        header(shp, shpWords);
        header(shx, shxWords);
        shp.reserve(shpWords * 2);
        for (int i = 0; i < kPolygons; ++i) {
            const double cx = 100000 + (i % 316) * 1000.0 + 500, cy = 400000 + (i / 316) * 1000.0 + 500;
            be32(shx, int32_t(shp.size() / 2));
            be32(shx, content);
            be32(shp, i + 1);
            be32(shp, content);
            putLE32(shp, 5);
            for (double v : {cx - 400, cy - 400, cx + 400, cy + 400}) putF64(shp, v);
            putLE32(shp, 1);
            putLE32(shp, kRing);
            putLE32(shp, 0);
            for (int k = 0; k < kRing; ++k) {
                const double a = 2 * M_PI * (k % (kRing - 1)) / (kRing - 1);
                putF64(shp, cx + 400 * std::cos(-a));
                putF64(shp, cy + 400 * std::sin(-a));
            }
            records += ' ' + QByteArray::number(i + 1).rightJustified(10) + QByteArray("Vak ").append(QByteArray::number(i)).leftJustified(20)
                       + QByteArray::number((i % 997) * 0.125, 'f', 3).rightJustified(12);
        }
        QByteArray dbf;
        dbf.append(char(3));
        dbf.append("\x7C\x06\x0E", 3);
        putLE32(dbf, kPolygons);
        putLE16(dbf, int16_t(32 + 3 * 32 + 1));
        putLE16(dbf, 1 + 10 + 20 + 12);
        dbf.append(QByteArray(20, '\0'));
        for (auto [name, type, length, decimals] : {std::tuple{"ID", 'N', 10, 0}, {"NAME", 'C', 20, 0}, {"VALUE", 'N', 12, 3}}) {
            dbf.append(QByteArray(name).leftJustified(11, '\0'));
            dbf.append(type);
            dbf.append(QByteArray(4, '\0'));
            dbf.append(char(length));
            dbf.append(char(decimals));
            dbf.append(QByteArray(14, '\0'));
        }
        dbf.append(char(0x0D));
        dbf.append(records);
        dbf.append(char(0x1A));
        const QDir d(dir.path());
        for (auto [ext, bytes] : {std::pair{".shp", &shp}, {".shx", &shx}, {".dbf", &dbf}}) {
            QFile f(d.filePath(QStringLiteral("polygons") + QLatin1String(ext)));
            if (!f.open(QIODevice::WriteOnly) || f.write(*bytes) != bytes->size()) std::abort();
        }
        return d.filePath(QStringLiteral("polygons.shp"));
    }();
    return file;
}

void BM_ImportReadShapes(benchmark::State& state)
{
    const QString file = shapeFile();
    for (auto _ : state) {
        CImport importer;
        importer.FileOpen(file);
        importer.setIDAttribute(1);
        struct {
            QString id, name;
            int32_t type = 0, sections = 0;
            std::vector<int32_t> counts;
            std::vector<TPointDouble> points;
            double position = 0;
        } v;
        int64_t vertices = 0;
        while (importer.GetNextVector(v.id, v.name, v.type, v.sections, v.counts, v.points, v.position))
            vertices += int64_t(v.points.size());
        if (vertices != int64_t(kPolygons) * kRing) state.SkipWithError("wrong vertex count");
        benchmark::DoNotOptimize(vertices);
    }
    state.SetItemsProcessed(state.iterations() * kPolygons);
}

void BM_OgrReadShapes(benchmark::State& state)
{
    const QByteArray file = shapeFile().toUtf8();
    GDALAllRegister();
    for (auto _ : state) {
        GDALDatasetH ds = GDALOpenEx(file.constData(), GDAL_OF_VECTOR | GDAL_OF_READONLY, nullptr, nullptr, nullptr);
        if (!ds) {
            state.SkipWithError("GDAL could not open the file");
            return;
        }
        OGRLayerH layer = GDALDatasetGetLayer(ds, 0);
        OGR_L_ResetReading(layer);
        int64_t vertices = 0, ids = 0;
        while (OGRFeatureH f = OGR_L_GetNextFeature(layer)) {
            ids += OGR_F_GetFieldAsInteger(f, 0);
            OGRGeometryH g = OGR_F_GetGeometryRef(f);
            for (int r = 0; r < OGR_G_GetGeometryCount(g); ++r) vertices += OGR_G_GetPointCount(OGR_G_GetGeometryRef(g, r));
            OGR_F_Destroy(f);
        }
        GDALClose(ds);
        if (vertices != int64_t(kPolygons) * kRing) state.SkipWithError("wrong vertex count");
        benchmark::DoNotOptimize(ids);
    }
    state.SetItemsProcessed(state.iterations() * kPolygons);
}

void BM_ImportConvertToMvl4(benchmark::State& state)
{
    const QString file = shapeFile();
    const QString out = QFileInfo(file).absolutePath() + QStringLiteral("/converted.mpl");
    for (auto _ : state) {
        CImport importer;
        importer.FileOpen(file);
        importer.setIDAttribute(1);
        if (!importer.FileConvert(out)) state.SkipWithError("no output");
    }
    state.SetItemsProcessed(state.iterations() * kPolygons);
}

// One million points over the Netherlands (as the projection library's
// benchmark has them), longitude in X.
constexpr std::size_t kPoints = 1'000'000;
const char* const kWgs84 = "+proj=longlat +datum=WGS84";
const char* const kRd = "+proj=sterea +lat_0=52.1561605555556 +lon_0=5.38763888888889 +k=0.9999079 +x_0=155000 "
                        "+y_0=463000 +ellps=bessel +towgs84=593,26,478 +units=m";

const std::vector<TPointDouble>& lonLat()
{
    static const std::vector<TPointDouble> pts = [] {
        std::vector<TPointDouble> v(kPoints);
        for (std::size_t i = 0; i < kPoints; ++i)
            v[i] = {3.3 + 3.9 * double(i % 1000) / 999.0, 50.7 + 2.9 * double(i / 1000) / 999.0};
        return v;
    }();
    return pts;
}

void BM_CProjectionWgs84ToRd(benchmark::State& state)
{
    CProjection p;
    p.setInputProjection(QString::fromLatin1(kWgs84));
    p.setOutputProjection(QString::fromLatin1(kRd));
    // The transformation and the saving buffer are made at the first
    // Reproject and kept, as the direct case makes its transformation
    // before its loop.
    std::vector<TPointDouble> pts = lonLat();
    p.Reproject(int32_t(pts.size()), pts.data());
    for (auto _ : state) {
        pts = lonLat();
        if (!p.Reproject(int32_t(pts.size()), pts.data())) state.SkipWithError("reprojection failed");
        benchmark::DoNotOptimize(pts.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations() * kPoints));
}

void BM_ProjTransGenericWgs84ToRd(benchmark::State& state)
{
    PJ_CONTEXT* ctx = proj_context_create();
    PJ* raw = proj_create_crs_to_crs(ctx, (std::string(kWgs84) + " +type=crs").c_str(),
                                     (std::string(kRd) + " +type=crs").c_str(), nullptr);
    PJ* pj = raw ? proj_normalize_for_visualization(ctx, raw) : nullptr;
    std::vector<TPointDouble> pts;
    for (auto _ : state) {
        pts = lonLat();
        proj_trans_generic(pj, PJ_FWD, &pts[0].X, sizeof(TPointDouble), kPoints, &pts[0].Y, sizeof(TPointDouble), kPoints,
                           nullptr, 0, 0, nullptr, 0, 0);
        benchmark::DoNotOptimize(pts.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations() * kPoints));
    proj_destroy(pj);
    proj_destroy(raw);
    proj_context_destroy(ctx);
}

} // namespace

BENCHMARK(BM_ImportReadShapes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OgrReadShapes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportConvertToMvl4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CProjectionWgs84ToRd)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProjTransGenericWgs84ToRd)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
