#pragma once
// The large grid of the raster benchmarks: a 10,000 x 10,000 32-bit float
// BIL (400 MB) in the temporary folder, cells of 1 unit with the top left
// corner at (0, 10000), NoData -9999. Only rows firstRow..lastRow (from 1)
// hold data, cell (c, r) = r + 0.001 (c - 1); the rest of the file is
// sparse. Written again in every run (a run's readers then share the page
// cache) and synced, so that a benchmark can drop it from the cache.
#include <QDir>
#include <QFile>
#include <QString>

#include <unistd.h>

#include <vector>

// The data file's name ("<temp>/<baseName>.bil", beside its ".hdr").
inline QString writeBigFloatBil(const char* baseName, int firstRow, int lastRow)
{
    constexpr int kSize = 10000;
    const QString base = QDir::temp().filePath(QString::fromLatin1(baseName));
    QFile hdr(base + QStringLiteral(".hdr"));
    hdr.open(QIODevice::WriteOnly);
    hdr.write("BYTEORDER I\r\nLAYOUT BIL\r\nNROWS 10000\r\nNCOLS 10000\r\nNBANDS 1\r\nNBITS 32\r\n"
              "PIXELTYPE FLOAT\r\nULXMAP 0.5\r\nULYMAP 9999.5\r\nXDIM 1\r\nYDIM 1\r\nNODATA -9999\r\n");
    const QString bil = base + QStringLiteral(".bil");
    QFile f(bil);
    f.open(QIODevice::WriteOnly);
    f.resize(qint64(kSize) * kSize * 4);
    std::vector<float> row(kSize);
    for (int r = firstRow; r <= lastRow; ++r) {
        for (int c = 0; c < kSize; ++c) row[std::size_t(c)] = float(r) + float(c) * 0.001f;
        f.seek(qint64(r - 1) * kSize * 4);
        f.write(reinterpret_cast<const char*>(row.data()), qint64(row.size() * 4));
    }
    f.flush();
    ::fsync(f.handle()); // written out, so the uncached cases can drop its pages
    return bil;
}
