#pragma once
// Small helpers of the raster tests: files from bytes, GDAL's tools (absent
// tools make the outside checks skip).
#include "map/rasterinfo/BilData.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace rastertest {

#ifdef VK_GDAL_TRANSLATE
inline const char* const kGdalTranslate = VK_GDAL_TRANSLATE;
#else
inline const char* const kGdalTranslate = nullptr;
#endif
#ifdef VK_GDALINFO
inline const char* const kGdalInfo = VK_GDALINFO;
#else
inline const char* const kGdalInfo = nullptr;
#endif
#ifdef VK_GDALLOCATIONINFO
inline const char* const kGdalLocationInfo = VK_GDALLOCATIONINFO;
#else
inline const char* const kGdalLocationInfo = nullptr;
#endif

inline bool haveTool(const char* tool)
{
    return tool && QFileInfo(QString::fromLocal8Bit(tool)).isExecutable();
}

inline void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

inline QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A 16-bit BIL of nCols x nRows x nBlocks with its upper-left corner at
// (x0, y0) and cells of 10; value = block * 1000 + row * 10 + column.
inline void makeGrid(const QString& dir, const QString& base, int nCols, int nRows, double x0, double y0, int nBlocks = 1,
              const char* dataExtension = "bil")
{
    QByteArray hdr = "NROWS " + QByteArray::number(nRows) + "\r\nNCOLS " + QByteArray::number(nCols)
                     + "\r\nNBITS 16\r\nNBLOCKS " + QByteArray::number(nBlocks) + "\r\nNODATA -32768\r\nULXMAP "
                     + QByteArray::number(x0 + 5) + "\r\nULYMAP " + QByteArray::number(y0 - 5)
                     + "\r\nXDIM 10\r\nYDIM 10\r\n";
    writeBytes(dir + QLatin1Char('/') + base + QStringLiteral(".hdr"), hdr);
    QByteArray data;
    for (int k = 1; k <= nBlocks; ++k)
        for (int r = 1; r <= nRows; ++r)
            for (int c = 1; c <= nCols; ++c) {
                const int16_t v = int16_t(k * 1000 + r * 10 + c);
                data += QByteArray(reinterpret_cast<const char*>(&v), 2);
            }
    writeBytes(dir + QLatin1Char('/') + base + QLatin1Char('.') + QLatin1String(dataExtension), data);
}

// Band 1 of block 1 of a band-interleaved file, cell by cell, as doubles.
inline std::vector<double> bandCells(const TTopoHeaderExt& h)
{
    std::vector<double> out;
    for (int r = 1; r <= h.nRows; ++r)
        for (int c = 1; c <= h.nCols; ++c) {
            vb::Variant v;
            ovninfo::ReadCellValue(v, h, c, r, 1, 1);
            out.push_back(v.toDouble());
        }
    return out;
}

// Standard output of a tool; nullopt when it fails.
inline std::optional<QString> runTool(const char* tool, const QStringList& args)
{
    if (!haveTool(tool))
        return std::nullopt;
    QProcess p;
    p.start(QString::fromLocal8Bit(tool), args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(p.readAllStandardOutput());
}

// An ASCII grid GDAL reads as a source: nCols x nRows, lower-left corner
// (1000, 2000), cells of 10; value = row * 20 + column * 3 + 0.25 (rows from
// the top, both from 1).
inline QString writeSourceGrid(const QString& dir, int nCols, int nRows)
{
    QByteArray text = "ncols " + QByteArray::number(nCols) + "\nnrows " + QByteArray::number(nRows)
                      + "\nxllcorner 1000\nyllcorner 2000\ncellsize 10\nNODATA_value -9999\n";
    for (int r = 1; r <= nRows; ++r) {
        for (int c = 1; c <= nCols; ++c)
            text += ' ' + QByteArray::number(r * 20 + c * 3 + 0.25);
        text += '\n';
    }
    const QString name = dir + QStringLiteral("/source.asc");
    writeBytes(name, text);
    return name;
}

struct GeoTransform {
    double originX = 0, originY = 0, pixelX = 0, pixelY = 0;
};
inline std::optional<GeoTransform> gdalGeoTransform(const QString& file)
{
    const auto out = runTool(kGdalInfo, {file});
    if (!out)
        return std::nullopt;
    const QString number = QStringLiteral("([-+0-9.eE]+)");
    const auto origin = QRegularExpression(QStringLiteral("Origin = \\(%1,%1\\)").arg(number)).match(*out);
    const auto pixel = QRegularExpression(QStringLiteral("Pixel Size = \\(%1,%1\\)").arg(number)).match(*out);
    if (!origin.hasMatch() || !pixel.hasMatch())
        return std::nullopt;
    return GeoTransform{origin.captured(1).toDouble(), origin.captured(2).toDouble(), pixel.captured(1).toDouble(),
                        pixel.captured(2).toDouble()};
}

// The value gdallocationinfo gives for a 0-based pixel and line.
inline std::optional<double> gdalValue(const QString& file, int pixel, int line, int band = 1)
{
    const auto out = runTool(kGdalLocationInfo, {QStringLiteral("-valonly"), QStringLiteral("-b"),
                                                 QString::number(band), file, QString::number(pixel),
                                                 QString::number(line)});
    if (!out)
        return std::nullopt;
    bool ok = false;
    const double v = out->trimmed().toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

// The values gdallocationinfo gives for many 0-based pixels and lines of
// band 1, in one run (the positions go in on its standard input); nullopt
// when it fails or answers fewer lines.
inline std::optional<std::vector<double>> gdalValues(const QString& file, const std::vector<std::pair<int, int>>& at)
{
    if (!haveTool(kGdalLocationInfo))
        return std::nullopt;
    QProcess p;
    p.start(QString::fromLocal8Bit(kGdalLocationInfo), {QStringLiteral("-valonly"), file});
    QByteArray input;
    for (const auto& [pixel, line] : at)
        input += QByteArray::number(pixel) + ' ' + QByteArray::number(line) + '\n';
    p.write(input);
    p.closeWriteChannel();
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return std::nullopt;
    const QList<QByteArray> lines = p.readAllStandardOutput().split('\n');
    std::vector<double> out;
    for (const QByteArray& l : lines) {
        if (out.size() == at.size())
            break;
        bool ok = false;
        out.push_back(l.trimmed().toDouble(&ok));
        if (!ok)
            return std::nullopt;
    }
    if (out.size() != at.size())
        return std::nullopt;
    return out;
}

// The value gdallocationinfo gives at a map position.
inline std::optional<double> gdalValueAt(const QString& file, double x, double y)
{
    const auto out = runTool(kGdalLocationInfo, {QStringLiteral("-valonly"), QStringLiteral("-geoloc"), file,
                                                 QString::number(x, 'g', 17), QString::number(y, 'g', 17)});
    if (!out)
        return std::nullopt;
    bool ok = false;
    const double v = out->trimmed().toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

} // namespace rastertest
