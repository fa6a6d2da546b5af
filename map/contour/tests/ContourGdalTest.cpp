// The engine beside gdal_contour on the same grid: the crossing points of
// every level, the rings that do not touch the border and the length of the
// lines between the cell centres. GDAL carries each line that reaches the
// border on by half a cell to the raster's edge; those vertices are left out.
// Skips when gdal_contour is missing.
#include "ContourTestSupport.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <map>

namespace {

constexpr int kCols = 40, kRows = 30;
constexpr double kXll = 1000, kYll = 2000, kCell = 10;
const std::vector<double> kLevels = {1.37, 2.91, 4.13, 0.53};

// Smooth values that are exact as Singles (GDAL reads an ASCII grid with
// decimals as 32-bit floats); the offset keeps every node off every level.
double gdalTestValue(int row, int col)
{
    const double v = 3 * std::sin(col / 7.0) * std::cos(row / 5.0) + 0.05 * col + std::sqrt(2.0) / 1000;
    return double(float(v));
}

struct LevelLines {
    std::vector<contourtest::Line> lines;
};

bool gdalOnHull(double x, double y, double eps)
{
    const double x0 = kXll + kCell / 2, x1 = kXll + (kCols - 0.5) * kCell;
    const double y0 = kYll + kCell / 2, y1 = kYll + (kRows - 0.5) * kCell;
    return std::abs(x - x0) < eps || std::abs(x - x1) < eps || std::abs(y - y0) < eps || std::abs(y - y1) < eps;
}

bool insideHull(double x, double y, double eps)
{
    return x >= kXll + kCell / 2 - eps && x <= kXll + (kCols - 0.5) * kCell + eps && y >= kYll + kCell / 2 - eps
           && y <= kYll + (kRows - 0.5) * kCell + eps;
}

// Vertices of the lines inside the centre hull, consecutive repeats dropped.
contourtest::Line clipped(const contourtest::Line& line, double eps)
{
    contourtest::Line out;
    for (const auto& p : line) {
        if (!insideHull(p.first, p.second, eps)) continue;
        if (!out.empty() && std::abs(out.back().first - p.first) < eps && std::abs(out.back().second - p.second) < eps)
            continue;
        out.push_back(p);
    }
    return out;
}

std::vector<contourtest::Point> vertexSet(const std::vector<contourtest::Line>& lines, double eps)
{
    std::vector<contourtest::Point> all;
    for (const auto& l : lines)
        for (const auto& p : clipped(l, eps)) all.push_back(p);
    std::sort(all.begin(), all.end());
    std::vector<contourtest::Point> unique;
    for (const auto& p : all)
        if (unique.empty() || std::abs(unique.back().first - p.first) >= eps || std::abs(unique.back().second - p.second) >= eps)
            unique.push_back(p);
    return unique;
}

double lengthOf(const std::vector<contourtest::Line>& lines, double eps)
{
    double total = 0;
    for (const auto& l : lines) {
        const auto c = clipped(l, eps);
        for (size_t i = 1; i < c.size(); ++i)
            total += std::hypot(c[i].first - c[i - 1].first, c[i].second - c[i - 1].second);
    }
    return total;
}

int interiorRings(const std::vector<contourtest::Line>& lines, double eps)
{
    int rings = 0;
    for (const auto& l : lines) {
        if (l.size() < 4 || l.front() != l.back()) continue;
        if (std::none_of(l.begin(), l.end(), [&](const auto& p) { return gdalOnHull(p.first, p.second, eps) || !insideHull(p.first, p.second, eps); }))
            ++rings;
    }
    return rings;
}

} // namespace

TEST(ContourGdal, CrossingPointsRingsAndLengthsAgreeWithGdalContour)
{
#ifndef VK_GDAL_CONTOUR
    GTEST_SKIP() << "gdal_contour is not installed";
#else
    if (!QFileInfo(QStringLiteral(VK_GDAL_CONTOUR)).isExecutable()) GTEST_SKIP() << "gdal_contour is not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The grid as an ASCII grid for GDAL and as nodes at the cell centres
    // for the engine (rows from the top).
    QByteArray text = "ncols " + QByteArray::number(kCols) + "\nnrows " + QByteArray::number(kRows)
                      + "\nxllcorner 1000\nyllcorner 2000\ncellsize 10\n";
    std::vector<double> X, Y, Z;
    for (int j = 0; j < kCols; ++j) X.push_back(kXll + (j + 0.5) * kCell);
    for (int i = 0; i < kRows; ++i) Y.push_back(kYll + (kRows - i - 0.5) * kCell);
    for (int i = 0; i < kRows; ++i) {
        for (int j = 0; j < kCols; ++j) {
            Z.push_back(gdalTestValue(i, j));
            text += ' ' + QByteArray::number(Z.back(), 'g', 9);
        }
        text += '\n';
    }
    const QString grid = dir.filePath(QStringLiteral("grid.asc")), iso = dir.filePath(QStringLiteral("iso.geojson"));
    QFile f(grid);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
    f.close();
    QStringList args{QStringLiteral("-a"), QStringLiteral("level"), QStringLiteral("-f"), QStringLiteral("GeoJSON"),
                     QStringLiteral("-fl")};
    // gdal_contour wants its fixed levels ascending; the engine takes them
    // in any order.
    std::vector<double> ascending = kLevels;
    std::sort(ascending.begin(), ascending.end());
    for (double l : ascending) args << QString::number(l, 'g', 17);
    args << grid << iso;
    QProcess p;
    p.start(QStringLiteral(VK_GDAL_CONTOUR), args);
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    QFile out(iso);
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    const QJsonArray features = QJsonDocument::fromJson(out.readAll()).object().value("features").toArray();
    std::map<double, LevelLines> gdal;
    for (const auto& feature : features) {
        const QJsonObject o = feature.toObject();
        const double level = o.value("properties").toObject().value("level").toDouble();
        const QJsonObject geometry = o.value("geometry").toObject();
        QJsonArray parts = geometry.value("coordinates").toArray();
        if (geometry.value("type").toString() == QLatin1String("LineString")) {
            // One line as a list of one (not QJsonArray{parts}: compilers
            // differ on whether that copies or wraps).
            QJsonArray one;
            one.append(parts);
            parts = one;
        }
        for (const auto& part : parts) {
            contourtest::Line line;
            for (const auto& c : part.toArray()) line.emplace_back(c.toArray().at(0).toDouble(), c.toArray().at(1).toDouble());
            gdal[level].lines.push_back(line);
        }
    }

    ovncntr::ContourGrid engine;
    ASSERT_EQ(engine.Set(kCols, kRows, X.data(), Y.data(), Z.data(), nullptr), 0);
    ovncntr::ContourResult result;
    ASSERT_EQ(engine.Calculate(kLevels.data(), int32_t(kLevels.size()), result), int32_t(kLevels.size()));

    const double eps = 1e-9 * kCell;
    ASSERT_EQ(result.Levels.size(), kLevels.size());
    int checkedRings = 0;
    for (const auto& level : result.Levels) {
        SCOPED_TRACE(level.Level);
        auto found = std::find_if(gdal.begin(), gdal.end(), [&](const auto& g) { return std::abs(g.first - level.Level) < 1e-9; });
        ASSERT_NE(found, gdal.end());
        std::vector<contourtest::Line> ours;
        for (const auto& l : level.Lines) ours.push_back(contourtest::pointsOf(l));
        const auto a = vertexSet(ours, eps), b = vertexSet(found->second.lines, eps);
        ASSERT_EQ(a.size(), b.size());
        ASSERT_GT(a.size(), 10u);
        for (size_t i = 0; i < a.size(); ++i) {
            EXPECT_NEAR(a[i].first, b[i].first, eps);
            EXPECT_NEAR(a[i].second, b[i].second, eps);
        }
        EXPECT_EQ(interiorRings(ours, eps), interiorRings(found->second.lines, eps));
        checkedRings += interiorRings(ours, eps);
        const double ourLength = lengthOf(ours, eps), gdalLength = lengthOf(found->second.lines, eps);
        EXPECT_NEAR(ourLength, gdalLength, 1e-9 * gdalLength);
    }
    EXPECT_GT(checkedRings, 0); // the grid has closed rings to compare
#endif
}
