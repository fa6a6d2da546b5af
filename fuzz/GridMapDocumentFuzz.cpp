// The grid sections of map documents: the input is a map document and an
// incremental file it may name as a layer's dynamic data (f_h.inc), cut at
// "@@@@", beside grid files it may name as layers: depth.bil (4 x 3 cells
// of 10, with its header), depth.asc, the tile list tiles.lst of a.asc and
// b.asc, and the incremental file depth_h.inc of depth. The document is
// loaded, used as a map window uses it (see GridSupport.h), saved and
// loaded again: the second load must give the same layer kinds, and draws.
#include "GridSupport.h"

#include "map/mapfile/MapIO.h"

#include <QDir>

namespace {

QByteArray asciiGrid(int cols, int rows, double xll)
{
    QByteArray text = "ncols " + QByteArray::number(cols) + "\r\nnrows " + QByteArray::number(rows)
                      + "\r\nxllcorner " + QByteArray::number(xll) + "\r\nyllcorner 0\r\ncellsize 10\r\n"
                      + "nodata_value -9999\r\n";
    for (int r = 1; r <= rows; ++r) {
        for (int c = 1; c <= cols; ++c) text += QByteArray::number(10 * r + c) + ' ';
        text += "\r\n";
    }
    return text;
}

// Written for every input: a save may leave legend files beside them.
void placeGridFiles()
{
    fuzz::writeFile(QStringLiteral("depth.hdr"),
                    "BYTEORDER I\r\nLAYOUT BIL\r\nNROWS 3\r\nNCOLS 4\r\nNBANDS 1\r\nNBITS 32\r\n"
                    "PIXELTYPE FLOAT\r\nNODATA -9999\r\nULXMAP 5\r\nULYMAP 25\r\nXDIM 10\r\nYDIM 10\r\n");
    QByteArray cells;
    for (int i = 0; i < 12; ++i) {
        const float v = float(i) * 0.25f;
        cells.append(reinterpret_cast<const char*>(&v), 4);
    }
    fuzz::writeFile(QStringLiteral("depth.bil"), cells);
    fuzz::writeFile(QStringLiteral("depth.asc"), asciiGrid(4, 3, 0));
    fuzz::writeFile(QStringLiteral("a.asc"), asciiGrid(2, 3, 0));
    fuzz::writeFile(QStringLiteral("b.asc"), asciiGrid(2, 3, 20));
    fuzz::writeFile(QStringLiteral("tiles.lst"), "a.asc\r\nb.asc\r\n");
    fuzz::writeFile(QStringLiteral("depth_h.inc"),
                    "MAIN DIMENSIONS A B 4 3\r\nGRID A B C 10 0 0\r\nSTART TIME T0: 2001.02.03 04:00:00\r\n"
                    "CLASSES OF INCREMENTAL FILE DEPTH\r\n0.5\r\n1.5\r\n2.5\r\nENDCLASSES\r\n"
                    "1 0 1\r\n1 1 3\r\n2 0 1\r\n1 1 2\r\n");
    QDir().mkpath(fuzz::folder().filePath(QStringLiteral("saved")));
}

// Kinds of the layers, in order.
std::vector<int32_t> kindsOf(CMap& map)
{
    std::vector<int32_t> kinds;
    for (int32_t i = 1; i <= map.Layers()->Count(); ++i) kinds.push_back(map.Layers()->Item(i)->LayerType());
    return kinds;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    fuzz::gridEnvironment();
    ovnMap::registerMapDocumentIO();
    QDir(fuzz::folder().path()).removeRecursively();
    QDir().mkpath(fuzz::folder().path());
    placeGridFiles();
    const auto parts = fuzz::splitParts(fuzz::bytesOf(data, size), 2);
    const QString file = fuzz::writeFile(QStringLiteral("m.map"), parts[0]);
    fuzz::writeFile(QStringLiteral("f_h.inc"), parts[1]);
    const QString saved = fuzz::folder().filePath(QStringLiteral("saved/out.map"));
    QFile::remove(saved);

    std::vector<int32_t> first;
    bool written = false;
    {
        CMap map;
        if (map.LoadMap(file) == 0) return 0;
        fuzz::useGridMap(map);
        first = kindsOf(map);
        fuzz::guarded([&] { written = map.SaveMap(saved); });
    }
    ovnMap::clearPendingError();
    if (!written) return 0;
    CMap again;
    fuzz::require(again.LoadMap(saved) != 0);
    fuzz::require(kindsOf(again) == first);
    fuzz::drawMap(again);
    return 0;
}
