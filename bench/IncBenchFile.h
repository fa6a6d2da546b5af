// The incremental files the grid benchmarks step through: a 1,000 x 1,000
// grid with eight classes in which every step gives perStep cells (whole
// columns that move on from step to step, every row) the step's class, 1
// to 8 in turn. Written once per name into the temporary folder.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

inline QString writeIncBenchFile(const QString& fileName, int steps, int perStep, int columnStride,
                                 const QByteArray& origin)
{
    constexpr int kCells = 1000;
    const QString name = QDir::temp().filePath(fileName);
    QByteArray text = "INC1.0\r\nDOMAIN NUMBER\r\n1 MAIN\r\nMAIN DIMENSIONS M N 1000 1000\r\n"
                      "GRID DX DY ORIGIN 25 25 " + origin + "\r\nSTART TIME T0: 2000.01.01 00:00:00\r\n"
                      "CLASSES OF INCREMENTAL FILE DEPTH\r\n";
    for (int c = 1; c <= 8; ++c) text += QByteArray::number(c * 0.25) + "\r\n";
    text += "ENDCLASSES\r\n";
    for (int t = 1; t <= steps; ++t) {
        text += QByteArray::number(t * 0.5) + " 0 1 1\r\n";
        const QByteArray cls = QByteArray::number((t - 1) % 8 + 1);
        for (int k = 0; k < perStep; ++k) {
            const int col = ((k / kCells) * columnStride + t * 13) % kCells + 1;
            const int row = k % kCells + 1;
            text += QByteArray::number(col) + ' ' + QByteArray::number(row) + ' ' + cls + "\r\n";
        }
    }
    QFile f(name);
    if (f.open(QIODevice::WriteOnly)) f.write(text);
    return name;
}
