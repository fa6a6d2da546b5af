#pragma once
// Helpers of the value-grid tests: small band-interleaved grids and
// statistics files written from bytes, the GDAL fixtures made by
// make_zdata_fixtures.sh, a grid layer laid over a file's header, and a
// view of a layer as a drawing sets it up.
#include "GridTestSupport.h"

#include "forms/Prompts.h"
#include "map/grid/D2Grid.h"
#include "map/grid/ZData.h"
#include "map/objects/DataProperties.h"
#include "map/rasterinfo/TopoInfo.h"

#include <QProcess>

#include <cstring>
#include <memory>
#include <vector>

namespace zdatatest {

using gridtest::writeBytes;

// A BIL of cols x rows cells of size 10 with its upper-left corner
// at (x0, y0), the given cell type ("8", "16" or "32" float) and values row
// after row; blocks > 1 repeats the values with block * 1000 added.
inline void writeBil(const QString& base, int cols, int rows, int bits, const std::vector<double>& values,
                     double noData = -9999, double x0 = 0, double y0 = 0, int bands = 1, int blocks = 1,
                     const char* dataExtension = ".bil")
{
    QByteArray hdr = "BYTEORDER I\r\nLAYOUT BIL\r\nNROWS " + QByteArray::number(rows) + "\r\nNCOLS "
                     + QByteArray::number(cols) + "\r\nNBANDS " + QByteArray::number(bands) + "\r\nNBLOCKS "
                     + QByteArray::number(blocks) + "\r\nNBITS " + QByteArray::number(bits)
                     + (bits == 32 ? "\r\nPIXELTYPE FLOAT" : "") + "\r\nNODATA " + QByteArray::number(noData)
                     + "\r\nULXMAP " + QByteArray::number(x0 + 5) + "\r\nULYMAP " + QByteArray::number(y0 - 5)
                     + "\r\nXDIM 10\r\nYDIM 10\r\n";
    writeBytes(base + QStringLiteral(".hdr"), hdr);
    QByteArray data;
    for (int k = 0; k < blocks; ++k)
        for (int r = 0; r < rows; ++r)
            for (int b = 0; b < bands; ++b)
                for (int c = 0; c < cols; ++c) {
                    const double v = values[size_t(r * cols + c)] + k * 1000 + b * 100;
                    if (bits == 8) {
                        data += char(uint8_t(v));
                    } else if (bits == 16) {
                        const int16_t x = int16_t(v);
                        data += QByteArray(reinterpret_cast<const char*>(&x), 2);
                    } else {
                        const float x = float(v);
                        data += QByteArray(reinterpret_cast<const char*>(&x), 4);
                    }
                }
    writeBytes(base + QString::fromLatin1(dataExtension), data);
}

// A statistics file: one line per band, "band minimum maximum".
inline void writeStx(const QString& base, std::initializer_list<std::pair<double, double>> bands)
{
    QByteArray text;
    int b = 1;
    for (const auto& [lo, hi] : bands)
        text += QByteArray::number(b++) + ' ' + QByteArray::number(lo) + ' ' + QByteArray::number(hi) + "\r\n";
    writeBytes(base + QStringLiteral(".stx"), text);
}

// A layer over the grid of a file: its header's geometry, full extent and
// the file name (what loading the layer's header gives).
inline std::unique_ptr<ovngrid::CD2Grid> layerFor(const QString& file)
{
    ovninfo::CTopoInfo topo;
    TTopoHeaderExt h;
    EXPECT_TRUE(topo.GetHeaderInfoExt(file, h, 0)) << file.toStdString();
    auto g = std::make_unique<ovngrid::CD2Grid>();
    g->setFilename(file);
    g->setCols(h.nCols);
    g->setRows(h.nRows);
    g->setColWidth(h.Xdim);
    g->setRowWidth(h.Ydim);
    g->setX0(h.Extent.xMin);
    g->sety0(h.Extent.yMax);
    g->FullExtent()->setxMin(h.Extent.xMin);
    g->FullExtent()->setyMin(h.Extent.yMin);
    g->FullExtent()->setxMax(h.Extent.xMax);
    g->FullExtent()->setyMax(h.Extent.yMax);
    return g;
}

// The drawing copies a drawing of the map window (xMin..xMax, yMin..yMax)
// at pixelsPerUnit sets up.
inline void setView(ovngrid::CD2Grid& g, double xMin, double xMax, double yMin, double yMax, double pixelsPerUnit)
{
    g.setZoomWindowXMin(xMin);
    g.setZoomWindowXMax(xMax);
    g.setZoomWindowYMin(yMin);
    g.setZoomWindowYMax(yMax);
    g.setZoomPixelsPerX(pixelsPerUnit);
    g.setZoomPixelsPerY(pixelsPerUnit);
}

// The whole layer at one pixel per map unit.
inline void viewWhole(ovngrid::CD2Grid& g, double pixelsPerUnit = 1)
{
    const CExtent& e = *g.FullExtent();
    setView(g, e.xMin(), e.xMax(), e.yMin(), e.yMax(), pixelsPerUnit);
}

// One drawing read; the extent it reports.
struct ReadExtent {
    int32_t firstCol = 0, lastCol = 0, firstRow = 0, lastRow = 0;
};
inline ReadExtent drawRead(ovngrid::CZData& z)
{
    ReadExtent e;
    z.ReadVisibleData(e.firstCol, e.lastCol, e.firstRow, e.lastRow);
    return e;
}

// The element (col, row) of the values last read.
inline double valueRead(const ovngrid::CZData& z, int32_t col, int32_t row)
{
    return std::visit([&](const auto& a) { return double(a.at(col, row)); }, *z.DataValues());
}

// The folder of the GDAL fixtures of make_zdata_fixtures.sh, made once per
// test program; empty (with a reason) when GDAL's tools are missing or the
// script fails.
inline QString gdalFixtures(QString& reason)
{
    static QTemporaryDir folder;
    static QString failure = [] {
        if (!rastertest::haveTool(gridtest::kGdalTranslate) || !rastertest::haveTool(gridtest::kGdalInfo))
            return QStringLiteral("gdal_translate or gdalinfo is missing");
        if (!folder.isValid()) return QStringLiteral("no temporary folder");
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        const QString tools = QFileInfo(QString::fromLocal8Bit(gridtest::kGdalTranslate)).absolutePath();
        env.insert(QStringLiteral("PATH"), tools + QLatin1Char(':') + env.value(QStringLiteral("PATH")));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral("/bin/sh"), {QStringLiteral(VK_GRID_FIXTURES "/../make_zdata_fixtures.sh"), folder.path()});
        if (!p.waitForFinished(120000) || p.exitCode() != 0)
            return QStringLiteral("make_zdata_fixtures.sh failed: ") + QString::fromLocal8Bit(p.readAllStandardError());
        return QString();
    }();
    reason = failure;
    return failure.isEmpty() ? folder.path() : QString();
}

// Minimum and maximum of band 1 as "gdalinfo -stats" reports them.
inline std::optional<std::pair<double, double>> gdalStatistics(const QString& file)
{
    const auto out = rastertest::runTool(gridtest::kGdalInfo, {QStringLiteral("-stats"), file});
    if (!out) return std::nullopt;
    const auto m = QRegularExpression(QStringLiteral("Minimum=([-0-9.eE+]+), Maximum=([-0-9.eE+]+)")).match(*out);
    if (!m.hasMatch()) return std::nullopt;
    return std::make_pair(m.captured(1).toDouble(), m.captured(2).toDouble());
}

} // namespace zdatatest
