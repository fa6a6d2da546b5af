// The data a grid layer takes besides its own values: an incremental file,
// a history or map result file, a result table with its index grid, or a
// band-interleaved grid as time-dependent data. The first byte chooses the
// kind, the next two the layer's columns and rows (1 to 16; an ASCII grid of
// cells of 10 from (0, 0) that the harness writes), the rest is the files,
// cut at "@@@@". The data is loaded as a map does it, or (result files) as
// an outside host loads one variable at one step onto the value grid; then
// the map is used as a map window uses it (see GridSupport.h).
#include "GridSupport.h"

#include <QDir>

namespace {

QString writeLayerGrid(int cols, int rows)
{
    QByteArray text = "ncols " + QByteArray::number(cols) + "\r\nnrows " + QByteArray::number(rows)
                      + "\r\nxllcorner 0\r\nyllcorner 0\r\ncellsize 10\r\nnodata_value -9999\r\n";
    for (int r = 1; r <= rows; ++r) {
        for (int c = 1; c <= cols; ++c) text += QByteArray::number(10 * r + c) + ' ';
        text += "\r\n";
    }
    return fuzz::writeFile(QStringLiteral("layer.asc"), text);
}

// The map's data loading of a data file onto the layer.
void loadOntoLayer(CMap& map, const QString& dataFile, const QString& layerFile)
{
    QString layer = layerFile;
    fuzz::guarded([&] { (void)LoadData(map, dataFile, layer); });
    ovnMap::clearPendingError();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    fuzz::gridEnvironment();
    if (size < 3) return 0;
    const int kind = data[0] % 4;
    const int cols = 1 + data[1] % 16, rows = 1 + data[2] % 16;
    const auto parts = fuzz::splitParts(fuzz::bytesOf(data + 3, size - 3), 3);
    QDir(fuzz::folder().path()).removeRecursively();
    QDir().mkpath(fuzz::folder().path());
    const QString layerFile = writeLayerGrid(cols, rows);

    CMap map;
    std::shared_ptr<ovngrid::CD2Grid> grid;
    fuzz::guarded([&] { grid = std::dynamic_pointer_cast<ovngrid::CD2Grid>(map.Layers()->Add(layerFile)); });
    fuzz::require(grid != nullptr);
    switch (kind) {
    case 0: {
        // An incremental file, and a legend beside it.
        const QString inc = fuzz::writeFile(QStringLiteral("d_h.inc"), parts[0]);
        fuzz::writeFile(QStringLiteral("d_h.leg"), parts[1]);
        loadOntoLayer(map, inc, layerFile);
        break;
    }
    case 1: {
        // A result file: its variable and step from the third part's first
        // bytes, its legend in the second part.
        const QByteArray& choice = parts[2];
        const bool mapFile = !choice.isEmpty() && (choice[0] & 1);
        const QString file = fuzz::writeFile(mapFile ? QStringLiteral("r.map") : QStringLiteral("r.his"), parts[0]);
        fuzz::writeFile(QStringLiteral("r.leg"), parts[1]);
        const int32_t variable = choice.size() > 1 ? uint8_t(choice[1]) % 4 : 1;
        int32_t step = choice.size() > 2 ? uint8_t(choice[2]) % 4 : 1;
        fuzz::guarded([&] {
            const auto values = grid->ZData();
            values->setFilename(file);
            (void)values->OpenNonGisData(variable, step);
        });
        break;
    }
    case 2: {
        // A result table with its index grid, as the layer's values and as
        // time-dependent data.
        const QString table = fuzz::writeFile(QStringLiteral("t.map"), parts[0]);
        fuzz::writeFile(QStringLiteral("t.m2b"), parts[1]);
        fuzz::guarded([&] {
            const auto values = grid->ZData();
            values->setFilename(table);
            values->OpenData();
        });
        loadOntoLayer(map, table, layerFile);
        break;
    }
    default: {
        // A band-interleaved grid as time-dependent data (one step per
        // block).
        fuzz::writeFile(QStringLiteral("d.hdr"), parts[0]);
        const QString bil = fuzz::writeFile(QStringLiteral("d.bil"), parts[1]);
        fuzz::writeFile(QStringLiteral("d.stx"), parts[2]);
        loadOntoLayer(map, bil, layerFile);
        break;
    }
    }
    ovnMap::clearPendingError();
    fuzz::useGridMap(map);
    return 0;
}
