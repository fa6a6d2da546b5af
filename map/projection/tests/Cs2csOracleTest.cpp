// Accuracy against PROJ: the same points converted by this library and by
// the cs2cs program in the same run. Skipped when cs2cs is not installed.
#include "ProjTestUtil.h"

#include "map/projection/MapProjection.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include <cmath>

using namespace projtest;

namespace {

// The RD grid as PROJ defines it (EPSG:28992), on Bessel.
const char* const kRdGrid = "+proj=sterea +lat_0=52.1561605555556 +lon_0=5.38763888888889 +k=0.9999079 "
                            "+x_0=155000 +y_0=463000 +ellps=bessel";

// One comparison: the same conversion described twice, as settings for the library and as
// arguments for cs2cs. Both descriptions must mean the same ellipsoid, origin, scale and datum
// shift, or the difference measures the mismatch instead of the formulas.
struct Case {
    const char* name;
    std::shared_ptr<CMapProjectionSetting> from, to;
    QString cs2csArgs;    // source and target, as cs2cs takes them
    bool latFirstIn;      // the source is an EPSG geographic system (latitude first)
    PointArray points;    // in the source's units, longitude or easting first
    double tolerance;     // in the target's units
};

QString cs2cs()
{
    // findExecutable searches the PATH and returns an empty string when nothing is found, which
    // the test uses to skip.
    return QStandardPaths::findExecutable(QStringLiteral("cs2cs"));
}

// Sends the points of a case through one cs2cs process and parses a coordinate pair from each
// output line. The checks are EXPECT and not ASSERT because ASSERT can only be used in a function
// that returns void.
PointArray runCs2cs(const Case& c)
{
    QProcess p;
    // The format makes cs2cs print angles as decimal degrees instead of degrees, minutes and
    // seconds. Ten decimals are finer than the tightest tolerance, 1e-8.
    QStringList args{QStringLiteral("-f"), QStringLiteral("%.10f")};
    // The split is on blanks, so no single argument in cs2csArgs may contain one.
    args += c.cs2csArgs.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    p.start(cs2cs(), args);
    EXPECT_TRUE(p.waitForStarted(10000));
    QByteArray input;
    for (const TPointDouble& pt : c.points) {
        // EPSG geographic systems take latitude first, while the points hold longitude in X. For
        // the point (5, 52) the line sent is "52 5" when latFirstIn is set and "5 52" otherwise.
        const double a = c.latFirstIn ? pt.Y : pt.X, b = c.latFirstIn ? pt.X : pt.Y;
        input += QByteArray::number(a, 'f', 12) + ' ' + QByteArray::number(b, 'f', 12) + '\n';
    }
    p.write(input);
    // Closing the channel gives cs2cs its end of input; without it the program would keep waiting
    // and waitForFinished would time out.
    p.closeWriteChannel();
    EXPECT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    PointArray out;
    for (const QByteArray& line : p.readAllStandardOutput().split('\n')) {
        // cs2cs separates the fields by tabs and blanks, which simplified turns into single
        // blanks. A third field, the height, is ignored, and the empty piece after the last
        // newline has fewer than two fields and is skipped.
        const QList<QByteArray> f = line.simplified().split(' ');
        if (f.size() < 2) continue;
        bool okX = false, okY = false;
        out.push_back({f[0].toDouble(&okX), f[1].toDouble(&okY)});
        // For a point it cannot convert cs2cs prints asterisks, which fail to parse and are
        // reported here with the line.
        EXPECT_TRUE(okX && okY) << line.toStdString();
    }
    return out;
}

PointArray ours(const Case& c)
{
    CMapProjection mp;
    mp.setOriginal(c.from);
    mp.setDisplay(c.to);
    std::vector<int32_t> sections{0}, sectionsOut;
    PointArray out;
    mp.ConvertPoints(sections, sectionsOut, c.points, out);
    return out;
}

PointArray grid(double lon0, double lon1, double lat0, double lat1, int steps)
{
    PointArray pts;
    // Equal longitudes give a single column instead of repeated points: grid(9, 9, 40, 60, 4) is
    // five points, at latitudes 40, 45, 50, 55 and 60. The divisor is then held at 1, which avoids
    // 0 / 0.
    const int lonSteps = lon0 == lon1 ? 0 : steps;
    for (int i = 0; i <= lonSteps; ++i)
        for (int j = 0; j <= steps; ++j)
            pts.push_back({lon0 + (lon1 - lon0) * i / std::max(lonSteps, 1), lat0 + (lat1 - lat0) * j / steps});
    return pts;
}

std::shared_ptr<CMapProjectionSetting> proj(int32_t method, int32_t spheroid, std::initializer_list<double> params)
{
    auto s = projected(method, spheroid);
    // An empty list keeps the parameters that projected() supplied, so those cases also test the
    // defaults.
    if (params.size()) setParams(*s, params);
    return s;
}

QString rdFromWgs84()
{
    // The shift is appended after the grid definition and so belongs to the target, the Bessel
    // side.
    return QStringLiteral("+proj=longlat +datum=WGS84 +to %1 +towgs84=593,26,478").arg(QLatin1String(kRdGrid));
}

std::vector<Case> cases()
{
    // QString::arg replaces every %1 in a string, so one definition serves both the source and the
    // target side of a case. With the same ellipsoid on both sides, no datum shift enters the
    // comparison.
    const QString clarke = QStringLiteral("+a=6378206.4 +rf=294.978698");
    // Has to be the radius the library uses for mplSphere, because the projected coordinates scale
    // with it.
    const QString sphere = QStringLiteral("+R=6382644.571");
    const PointArray netherlands = grid(3.3, 7.2, 50.7, 53.6, 6);
    // Zone 31 has its central meridian at 31 * 6 - 183 = 3 degrees, so this spans the zone's full
    // width, 3 degrees to each side.
    const PointArray nearMeridian = grid(0.0, 6.0, 38, 62, 4);
    auto rd = proj(mplRDNAP, mplBessel1841, {});
    // Grid targets have tolerances in metres and geographic targets in degrees, where 1e-8 is
    // about a millimetre on the ground. latFirstIn is true just where the source is named by an
    // EPSG code; sources given as +proj strings take longitude or easting first.
    return {
        {"RD from Bessel", geographic(mplBessel1841), rd, QStringLiteral("EPSG:4289 EPSG:28992"), true, netherlands,
         1e-3},
        {"RD from WGS84 (translation datum)", geographic(mplWGS84), rd, rdFromWgs84(), false, netherlands, 1e-3},
        // PROJ's own WGS84 to RD transformation is a seven-parameter one; the
        // library shifts by translations only, which stays within a few metres
        // over the country.
        {"RD from WGS84 (EPSG)", geographic(mplWGS84), rd, QStringLiteral("EPSG:4326 EPSG:28992"), true, netherlands,
         3.0},
        {"RD to Bessel", rd, geographic(mplBessel1841),
         QStringLiteral("%1 +to +proj=longlat +ellps=bessel").arg(QLatin1String(kRdGrid)), false,
         grid(20000, 280000, 300000, 620000, 5), 1e-8},
        {"UTM zone 31", geographic(mplWGS84), proj(mplUTM, mplWGS84, {}), QStringLiteral("EPSG:4326 EPSG:32631"),
         true, nearMeridian, 1e-3},
        // The series drift away from the central meridian.
        {"UTM zone 31, 6 degrees out", geographic(mplWGS84), proj(mplUTM, mplWGS84, {}),
         QStringLiteral("EPSG:4326 EPSG:32631"), true, grid(9, 9, 40, 60, 4), 1e-2},
        {"UTM zone 31, 10 degrees out", geographic(mplWGS84), proj(mplUTM, mplWGS84, {}),
         QStringLiteral("EPSG:4326 EPSG:32631"), true, grid(13, 13, 40, 60, 4), 0.25},
        {"UTM zone 31 inverse", proj(mplUTM, mplWGS84, {}), geographic(mplWGS84),
         QStringLiteral("+proj=utm +zone=31 +datum=WGS84 +to +proj=longlat +datum=WGS84"), false,
         grid(300000, 700000, 4400000, 6800000, 4), 5e-8},
        {"Transverse Mercator, Clarke 1866", geographic(mplClarke1866),
         proj(mplTransverseMercator, mplClarke1866, {-75, 0, 0.9996, 0, 0}),
         QStringLiteral("+proj=longlat %1 +to +proj=tmerc +lon_0=-75 +k=0.9996 %1").arg(clarke), false,
         grid(-77, -73, 30, 50, 4), 1e-3},
        {"Transverse Mercator, sphere", geographic(mplSphere),
         proj(mplTransverseMercator, mplSphere, {-75, 0, 1, 0, 0}),
         QStringLiteral("+proj=longlat %1 +to +proj=tmerc +lon_0=-75 +k=1 %1").arg(sphere), false,
         grid(-85, -65, 10, 70, 4), 1e-3},
        {"Oblique stereographic", geographic(mplWGS84), proj(mplStereographic, mplWGS84, {}),
         QStringLiteral("+proj=longlat +ellps=WGS84 +to +proj=stere +lat_0=40 +lon_0=-100 +k=1 +ellps=WGS84"), false,
         grid(-120, -80, 25, 60, 4), 1e-3},
        {"North polar stereographic", geographic(mplWGS84), proj(mplStereographic, mplWGS84, {0, 90, 1, 0, 0}),
         QStringLiteral("+proj=longlat +ellps=WGS84 +to +proj=stere +lat_0=90 +lon_0=0 +k=1 +ellps=WGS84"), false,
         grid(-170, 170, 50, 88, 4), 1e-3},
        {"South polar stereographic", geographic(mplWGS84), proj(mplStereographic, mplWGS84, {0, -90, 1, 0, 0}),
         QStringLiteral("+proj=longlat +ellps=WGS84 +to +proj=stere +lat_0=-90 +lon_0=0 +k=1 +ellps=WGS84"), false,
         grid(-170, 170, -88, -50, 4), 1e-3},
        {"Stereographic, sphere", geographic(mplSphere), proj(mplStereographic, mplSphere, {}),
         QStringLiteral("+proj=longlat %1 +to +proj=stere +lat_0=40 +lon_0=-100 +k=1 %1").arg(sphere), false,
         grid(-120, -80, 25, 60, 4), 1e-3},
        {"Lambert conformal conic, Clarke 1866", geographic(mplClarke1866),
         proj(mplLambertConformalConic, mplClarke1866, {}),
         QStringLiteral("+proj=longlat %1 +to +proj=lcc +lat_1=33 +lat_2=45 +lat_0=23 +lon_0=-96 %1").arg(clarke),
         false, grid(-125, -70, 20, 55, 4), 1e-3},
        {"Lambert conformal conic, sphere", geographic(mplSphere), proj(mplLambertConformalConic, mplSphere, {}),
         QStringLiteral("+proj=longlat %1 +to +proj=lcc +lat_1=33 +lat_2=45 +lat_0=23 +lon_0=-96 %1").arg(sphere),
         false, grid(-125, -70, 20, 55, 4), 1e-3},
        {"Lambert conformal conic inverse", proj(mplLambertConformalConic, mplClarke1866, {}),
         geographic(mplClarke1866),
         QStringLiteral("+proj=lcc +lat_1=33 +lat_2=45 +lat_0=23 +lon_0=-96 %1 +to +proj=longlat %1").arg(clarke),
         false, grid(-2000000, 2000000, 0, 3000000, 4), 1e-8},
        {"WGS84 to Bessel", geographic(mplWGS84), geographic(mplBessel1841),
         QStringLiteral("+proj=longlat +datum=WGS84 +to +proj=longlat +ellps=bessel +towgs84=593,26,478"), false,
         netherlands, 1e-8},
    };
}

} // namespace

TEST(ProjCs2cs, AgreesWithProjOnEveryProjection)
{
    // Asked before any case is built, so a machine without cs2cs reports a skip and not a series
    // of failures.
    if (cs2cs().isEmpty()) GTEST_SKIP() << "cs2cs (proj-bin) is not installed";
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        const PointArray expected = runCs2cs(c);
        const PointArray got = ours(c);
        // The sizes are asserted because the loop below indexes both results by point; a lost line
        // would otherwise read past the end or pair the wrong points. A failure here ends the
        // whole test, so later cases do not run.
        ASSERT_EQ(expected.size(), c.points.size());
        ASSERT_EQ(got.size(), c.points.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].X, expected[i].X, c.tolerance) << c.points[i].X << " " << c.points[i].Y;
            EXPECT_NEAR(got[i].Y, expected[i].Y, c.tolerance) << c.points[i].X << " " << c.points[i].Y;
        }
    }
}
