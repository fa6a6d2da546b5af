// Shape files and their dBASE tables: the input is the main file, the index
// and the table, cut at "@@@@". Read as a layer of a map (header, drawing,
// labels, hit test and highlight, legend), through the index header and the
// hit test on their own, and the table record by record.
#include "MapSupport.h"

#include "map/shape/Dbase.h"
#include "map/shape/Shape.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    fuzz::mapEnvironment();
    ovnMap::registerShapeLayerKind();
    const auto parts = fuzz::splitParts(fuzz::bytesOf(data, size), 3);
    const QString shp = fuzz::writeFile(QStringLiteral("f.shp"), parts[0]);
    fuzz::writeFile(QStringLiteral("f.shx"), parts[1]);
    const QString dbf = fuzz::writeFile(QStringLiteral("f.dbf"), parts[2]);

    TMPLHeader header;
    fuzz::guarded([&] {
        if (ReadSHXHeader(shp, header)) fuzz::require(header.Count >= 0);
    });
    fuzz::guarded([&] {
        QString id, name;
        int32_t type = 0;
        TRectDouble box;
        (void)FindShapeAtPoint(shp, 0.5, 0.5, 1.0, id, name, type, box);
    });
    {
        CMap map;
        fuzz::guarded([&] {
            const auto layer = map.Layers()->Add(shp);
            if (!layer) return;
            fuzz::require(layer->LayerType() == mplLTVectorSHP);
            fuzz::guarded([&] { layer->Symbol()->setStyle(mplSTCircle); });
            fuzz::useMap(map);
        });
    }
    fuzz::guarded([&] {
        CDbase table;
        if (!table.FileOpen(dbf)) return;
        const int32_t records = table.RecordCount();
        fuzz::require(records >= 0 && table.FieldCount() >= 0);
        for (int32_t r = 1; r <= records && r <= 64; ++r) {
            table.GetRecord(r);
            for (int32_t f = 0; f <= table.FieldCount() + 1; ++f) {
                (void)table.Field(f);
                (void)table.FieldName(f);
                (void)table.FieldType(f);
            }
        }
    });
    ovnMap::clearPendingError();
    return 0;
}
