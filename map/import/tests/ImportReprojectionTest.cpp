// CProjection on PROJ: exact and outside-checked values (cs2cs in the same
// run), which definitions make a side valid (as projinfo says), arrays from
// 0 and from 1, failures; the importer reprojecting what it hands out and
// its visibility window.
#include "ImportTestSupport.h"

#include "map/import/Reprojection.h"

#include <QTemporaryDir>

#include <cmath>
#include <optional>

using namespace importtest;

namespace {

const QString kRd = QStringLiteral("+proj=sterea +lat_0=52.15616055555555 +lon_0=5.38763888888889 +k=0.9999079 "
                                   "+x_0=155000 +y_0=463000 +ellps=bessel");
const QString kRdTowgs = kRd + QStringLiteral(" +towgs84=565.417,50.3319,465.552,-0.398957,0.343988,-1.8774,4.0725");
const QString kBesselDegrees = QStringLiteral("+proj=longlat +ellps=bessel");
const QString kWgs84 = QStringLiteral("+proj=longlat +datum=WGS84");
const QString kUtm31 = QStringLiteral("+proj=utm +zone=31 +datum=WGS84");

std::shared_ptr<CProjection> projection(const QString& in, const QString& out)
{
    auto p = std::make_shared<CProjection>();
    p->setInputProjection(in);
    p->setOutputProjection(out);
    return p;
}

// cs2cs's answer for one point, or nothing when cs2cs is missing.
std::optional<TPointDouble> cs2cs(const QString& in, const QString& out, TPointDouble p)
{
    if (tool("cs2cs").isEmpty()) return std::nullopt;
    QStringList args{QStringLiteral("-f"), QStringLiteral("%.12f")};
    args += in.split(QChar(' '), Qt::SkipEmptyParts);
    args << QStringLiteral("+to");
    args += out.split(QChar(' '), Qt::SkipEmptyParts);
    const QStringList f = runTool(tool("cs2cs"), args, QByteArray::number(p.X, 'f', 12) + ' ' + QByteArray::number(p.Y, 'f', 12) + '\n')
                              .simplified()
                              .split(QChar(' '));
    if (f.size() < 2) return std::nullopt;
    return TPointDouble{f[0].toDouble(), f[1].toDouble()};
}

TEST(ImportReprojectionTest, KnownValuesAndCs2cs)
{
    struct Case {
        QString in, out;
        TPointDouble from, to;
        double tolerance;
    } cases[] = {
        // The RD grid's origin is its projection centre.
        {kRd, kBesselDegrees, {155000, 463000}, {5.38763888888889, 52.15616055555555}, 1e-11},
        {kWgs84, kUtm31, {3, 52}, {500000.0, 5761038.2126}, 1e-4},
        {kRdTowgs, kWgs84, {85000, 408000}, {4.375583904, 51.656448293}, 1e-8},
    };
    bool checked = false;
    for (const Case& c : cases) {
        const auto p = projection(c.in, c.out);
        TPointDouble pt = c.from;
        ASSERT_TRUE(p->Reproject(1, &pt)) << p->lastError().toStdString();
        EXPECT_NEAR(pt.X, c.to.X, c.tolerance) << c.out.toStdString();
        EXPECT_NEAR(pt.Y, c.to.Y, c.tolerance) << c.out.toStdString();
        if (const auto oracle = cs2cs(c.in, c.out, c.from)) {
            EXPECT_NEAR(pt.X, oracle->X, c.tolerance);
            EXPECT_NEAR(pt.Y, oracle->Y, c.tolerance);
            checked = true;
        }
    }
    if (!checked) GTEST_SKIP() << "cs2cs not installed: known values only";
}

TEST(ImportReprojectionTest, WhichDefinitionsMakeASide)
{
    const QString defs[] = {kRd, kUtm31, QStringLiteral("+proj=nonsense"), QStringLiteral("+proj=longlat +ellps=nosuchellipsoid"),
                            QStringLiteral("+proj=utm +zone=31 +datum=WGS84 +units=parsec")};
    const bool projinfo = !tool("projinfo").isEmpty();
    for (const QString& def : defs) {
        CProjection p;
        p.setInputProjection(def);
        EXPECT_EQ(p.InputValid(), !p.InputProjection().isEmpty());
        if (p.InputValid()) {
            EXPECT_EQ(p.InputProjection(), def);
        }
        if (!projinfo) continue;
        QProcess run;
        run.start(tool("projinfo"), {def + QStringLiteral(" +type=crs")});
        ASSERT_TRUE(run.waitForFinished(30000));
        EXPECT_EQ(p.InputValid(), run.exitCode() == 0) << def.toStdString();
    }
    // A definition whose first token names no projection is never passed
    // on: PROJ would take this one.
    CProjection p;
    p.setInputProjection(QStringLiteral("+ellps=bessel +proj=longlat"));
    EXPECT_FALSE(p.InputValid());
    EXPECT_EQ(p.InputProjection(), QString());
    // Two blanks: an empty token that reads back as it was set.
    p.setInputProjection(QStringLiteral("+proj=longlat  +ellps=bessel"));
    EXPECT_TRUE(p.InputValid());
    EXPECT_TRUE(p.InputIsLatLong());
    EXPECT_EQ(p.InputProjection(), QStringLiteral("+proj=longlat  +ellps=bessel"));
    p.setOutputProjection(QStringLiteral("+proj=latlong +datum=WGS84"));
    EXPECT_TRUE(p.OutputIsLatLong());
    // An empty definition: error 9, the side empty.
    try {
        p.setInputProjection(QString());
        ADD_FAILURE() << "no error";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number(), 9);
    }
    EXPECT_FALSE(p.InputValid());
    if (!projinfo) GTEST_SKIP() << "projinfo not installed";
}

TEST(ImportReprojectionTest, ArraysFromZeroAndOneAndFailures)
{
    const auto p = projection(kWgs84, kUtm31);
    for (int lower : {0, 1}) {
        vb::Array<TPointDouble> pts(lower, lower + 3);
        for (int i = lower; i <= lower + 3; ++i) pts(i) = {3, 50.0 + i};
        ASSERT_TRUE(p->Reproject(3, pts));
        for (int i = lower; i < lower + 3; ++i) EXPECT_NEAR(pts(i).X, 500000, 1e-6) << lower << " " << i;
        EXPECT_EQ(pts(lower + 3).X, 3); // beyond nPoints: untouched
    }
    vb::Array<TPointDouble> two(1, 2);
    EXPECT_THROW(p->Reproject(3, two), vb::Error);
    EXPECT_THROW(p->Reproject(0, two), vb::Error);

    // A point PROJ cannot transform: False, every point as it was.
    std::vector<TPointDouble> bad{{3, 52}, {3, 95}};
    EXPECT_FALSE(p->Reproject(2, bad.data()));
    EXPECT_FALSE(p->lastError().isEmpty());
    EXPECT_EQ(bad[0].X, 3);
    EXPECT_EQ(bad[1].Y, 95);
    // An empty side: False, untouched.
    CProjection half;
    half.setInputProjection(kWgs84);
    TPointDouble pt{3, 52};
    EXPECT_FALSE(half.Reproject(1, &pt));
    EXPECT_EQ(pt.X, 3);
}

TEST(ImportReprojectionTest, TheImporterReprojectsWhatItHandsOut)
{
    QTemporaryDir dir;
    const QString input = writeFile(QDir(dir.path()), QStringLiteral("rd.bna"),
                                    "\"Oorsprong\",\"\",1\r\n155000,463000\r\n\"Zuid\",\"\",-2\r\n85000,408000\r\n155000,408000\r\n");
    CImport importer;
    importer.setProjection(projection(kRd, kBesselDegrees));
    ASSERT_TRUE(importer.FileOpen(input));
    auto v = readAll(importer);
    ASSERT_EQ(v.size(), 2u);
    EXPECT_NEAR(v[0].points[0].X, 5.38763888888889, 1e-11);
    EXPECT_NEAR(v[0].extent.yMax, 52.15616055555555, 1e-11);
    EXPECT_LT(v[1].extent.xMin, 4.5); // the corners too

    // The window is in the projection of the vectors handed out: only the
    // origin lies in it, the southern line touches nothing.
    importer.setReturnOnlyVisibleVectors(true);
    importer.setVisibleExtent({5.3, 51.9, 5.5, 52.2});
    ASSERT_TRUE(importer.FileOpen(input));
    v = readAll(importer);
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0].id, QStringLiteral("Oorsprong"));

    // A vector that cannot be reprojected is the reader's failure; nothing
    // half transformed is handed out.
    Watched w{{CImport::kReplyIgnore}};
    auto& [bad, replies] = w;
    bad.setProjection(projection(kWgs84, kUtm31));
    ASSERT_TRUE(bad.FileOpen(writeFile(QDir(dir.path()), QStringLiteral("deg.bna"),
                                       "\"Pool\",\"\",1\r\n3,95\r\n\"Goed\",\"\",1\r\n3,52\r\n")));
    v = readAll(bad);
    ASSERT_EQ(v.size(), 1u); // the BNA reader goes on with the next vector
    EXPECT_EQ(v[0].id, QStringLiteral("Goed"));
    ASSERT_EQ(replies.events.size(), 1u);
    EXPECT_EQ(replies.events[0].operation, QStringLiteral("GetNextBNA"));
}

} // namespace
