#pragma once
// The GDAL side of the raster benchmarks: each iteration opens the file,
// reads band 1 through read(band) (which returns GDAL's error class) and
// closes the dataset again, so GDAL keeps no cache between iterations.
// before() runs at the start of each iteration (an uncached case drops the
// file from the page cache there, outside the timing).
#include <benchmark/benchmark.h>
#include <gdal/gdal.h>

#include <QFile>
#include <QString>

template <class Read, class Before = void (*)()>
void gdalEachIteration(benchmark::State& state, const QString& file, Read&& read, Before&& before = [] {})
{
    const QByteArray name = QFile::encodeName(file);
    GDALAllRegister();
    for (auto _ : state) {
        before();
        GDALDatasetH ds = GDALOpen(name.constData(), GA_ReadOnly);
        if (!ds) {
            state.SkipWithError("GDAL cannot open the file");
            break;
        }
        if (read(GDALGetRasterBand(ds, 1)) != CE_None) state.SkipWithError("read failed");
        GDALClose(ds);
    }
}
