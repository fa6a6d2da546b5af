#pragma once
// Helpers of the grid library's tests: a private folder per test, text files
// with CR LF line ends, small ASCII grids, the result-file fixture writer,
// GDAL's tools (absent tools make the outside checks skip), and a grid
// layer with a given geometry.
#include "forms/tests/ErrorOf.h"
#include "map/grid/D2Grid.h"
#include "map/rasterinfo/tests/RasterTestSupport.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <optional>

namespace gridtest {

using forms::test::errorOf;
using rastertest::kGdalInfo;
using rastertest::kGdalTranslate;
using rastertest::readBytes;
using rastertest::runTool;

inline void writeBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

// Lines joined with CR LF, the last one ended too.
inline QByteArray crlf(std::initializer_list<const char*> lines)
{
    QByteArray out;
    for (const char* l : lines) out += QByteArray(l) + "\r\n";
    return out;
}

// An ASCII grid of cols x rows cells of size cell with its lower-left
// corner at (xll, yll); value = 10 * row + column (rows from the top).
inline void writeAsciiGrid(const QString& path, int cols, int rows, double xll, double yll, double cell)
{
    QByteArray text = "ncols " + QByteArray::number(cols) + "\r\nnrows " + QByteArray::number(rows) + "\r\nxllcorner "
                      + QByteArray::number(xll) + "\r\nyllcorner " + QByteArray::number(yll) + "\r\ncellsize "
                      + QByteArray::number(cell) + "\r\nNODATA_value -9999\r\n";
    for (int r = 1; r <= rows; ++r) {
        for (int c = 1; c <= cols; ++c) text += QByteArray::number(10 * r + c) + ' ';
        text += "\r\n";
    }
    writeBytes(path, text);
}

inline bool havePython()
{
#ifdef VK_PYTHON3
    return QFileInfo(QStringLiteral(VK_PYTHON3)).isExecutable();
#else
    return false;
#endif
}

// Writes a HIS or MAP file from its byte layout with the result data
// library's fixture writer (independently of any reader); json as that
// script takes it.
inline void makeResultFile(const QString& path, const QString& json)
{
#ifdef VK_PYTHON3
    QProcess p;
    p.start(QStringLiteral(VK_PYTHON3),
            {QStringLiteral(VK_SOURCE_ROOT "/map/resultdata/tests/make_fixtures.py"), QStringLiteral("his"), path, json});
    ASSERT_TRUE(p.waitForFinished(30000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
#else
    (void)path;
    (void)json;
#endif
}

// A layer of cols x rows cells of 10 x 10 with its origin corner at (x0, y0).
inline std::unique_ptr<ovngrid::CD2Grid> makeLayer(int32_t cols, int32_t rows, ovngrid::dgCornerPosition corner,
                                                   double x0 = 0, double y0 = 0, const QString& id = {})
{
    auto g = std::make_unique<ovngrid::CD2Grid>();
    g->setCols(cols);
    g->setRows(rows);
    g->setColWidth(10);
    g->setRowWidth(10);
    g->setX0(x0);
    g->sety0(y0);
    g->setCornerPosition(corner);
    g->setID(id);
    return g;
}

// An incremental file over a grid of cols x rows cells: the parameter
// names, one class line per class (a value per parameter), then the data
// lines (cells and block headers "<hours> 0 <parameter>").
inline QByteArray incText(int cols, int rows, const char* parameters, std::initializer_list<const char*> classes,
                          std::initializer_list<const char*> data)
{
    QByteArray text = "MAIN DIMENSIONS A B " + QByteArray::number(cols) + ' ' + QByteArray::number(rows)
                      + "\r\nGRID A B C 10 0 0\r\nSTART TIME T0: 2001.02.03 04:00:00\r\nCLASSES OF INCREMENTAL FILE "
                      + parameters + "\r\n";
    for (const char* c : classes) text += QByteArray(c) + "\r\n";
    text += "ENDCLASSES\r\n";
    for (const char* d : data) text += QByteArray(d) + "\r\n";
    return text;
}

// A test with its own folder.
class FolderTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString path(const QString& name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

} // namespace gridtest
