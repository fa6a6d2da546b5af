#pragma once
// OGR's side of the importer's benchmarks: every feature of a file's first
// layer through OGR's feature loop, its first field taken as a number and
// its vertices counted. GDALAllRegister must have run.
#include <gdal.h>
#include <ogr_api.h>

namespace importbench {

inline long long ogrPoints(OGRGeometryH g)
{
    if (!g) return 0;
    const int parts = OGR_G_GetGeometryCount(g);
    if (parts == 0) return OGR_G_GetPointCount(g);
    long long n = 0;
    for (int i = 0; i < parts; ++i) n += ogrPoints(OGR_G_GetGeometryRef(g, i));
    return n;
}

// The vertices read; -1 when OGR cannot open the file.
inline long long ogrReadAll(const char* file, long long& ids)
{
    GDALDatasetH ds = GDALOpenEx(file, GDAL_OF_VECTOR | GDAL_OF_READONLY, nullptr, nullptr, nullptr);
    if (!ds) return -1;
    OGRLayerH layer = GDALDatasetGetLayer(ds, 0);
    OGR_L_ResetReading(layer);
    long long vertices = 0;
    ids = 0;
    while (OGRFeatureH f = OGR_L_GetNextFeature(layer)) {
        ids += OGR_F_GetFieldAsInteger(f, 0);
        vertices += ogrPoints(OGR_F_GetGeometryRef(f));
        OGR_F_Destroy(f);
    }
    GDALClose(ds);
    return vertices;
}

} // namespace importbench
