// Shape files one of whose parts ends early: the demo's places cut in the
// main file's header, in its records and just before its end, an index that
// places a record past the main file's end, a cut index and a cut table.
// Each is refused by the layer factory with a message that names the part
// that is cut, whether the layer is added or a map document that holds it
// is opened; the whole files are taken without a word. ogrinfo reads the
// same files with errors, and the whole ones without.
#include "forms/Prompts.h"
#include "map/document/Layers.h"
#include "map/document/Map.h"
#include "map/mapfile/MapIO.h"
#include "map/shape/Shape.h"
#include "map/vector/VectorLayer.h"

#include "map/shape/tests/ShapeTestSupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>

using namespace shapetest;

namespace {

const QString kEndsEarly = QStringLiteral("The file ends early: part of its data is missing.");

QByteArray demo(const char* extension)
{
    return readFile(QStringLiteral(VK_SOURCE_ROOT "/data/map/Plaatsen.") + QString::fromLatin1(extension));
}

// Whether ogrinfo meets an error reading every feature of the file (or
// cannot open it); nullopt without ogrinfo.
std::optional<bool> ogrMeetsAReadError(const QString& shp)
{
    if (!haveTool("ogrinfo")) return std::nullopt;
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("ogrinfo"), {QStringLiteral("-ro"), QStringLiteral("-al"), QStringLiteral("-q"), shp});
    if (!p.waitForFinished(60000)) return std::nullopt;
    return p.exitCode() != 0 || QString::fromUtf8(p.readAll()).contains(QStringLiteral("ERROR"));
}

class CutShortShape : public ::testing::Test {
protected:
    void SetUp() override
    {
        ovnMap::registerShapeLayerKind();
        ovnMap::registerMapDocumentIO();
        prompts.acceptDefaults();
    }
    QString path(const QString& name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    forms::PromptRecorder prompts;
};

TEST_F(CutShortShape, APartThatEndsEarlyIsNamedAndTheLayerRefused)
{
    const QByteArray shp = demo("shp"), shx = demo("shx"), dbf = demo("dbf");
    ASSERT_EQ(shp.size(), 1220); // 40 points of 28 bytes after the header
    // The index with its last entry placing the record one record further.
    QByteArray pastEnd = shx;
    const qsizetype last = pastEnd.size() - 8;
    const uint32_t offset = (uint8_t(pastEnd[last]) << 24 | uint8_t(pastEnd[last + 1]) << 16 |
                             uint8_t(pastEnd[last + 2]) << 8 | uint8_t(pastEnd[last + 3])) + 14;
    for (int i = 0; i < 4; ++i) pastEnd[last + i] = char(offset >> (8 * (3 - i)));

    const struct Case {
        const char* name;
        QByteArray shp, shx, dbf;
        const char* cutPart; // the extension of the part named; none: whole
    } cases[] = {
        {"whole", shp, shx, dbf, nullptr},
        {"header", shp.left(50), shx, dbf, "shp"},
        {"cut300", shp.left(300), shx, dbf, "shp"},
        {"lastrecord", shp.left(shp.size() - 28), shx, dbf, "shp"},
        {"onebyte", shp.left(shp.size() - 1), shx, dbf, "shp"},
        {"indexpastend", shp, pastEnd, dbf, "shp"},
        {"index", shp, shx.left(150), dbf, "shx"},
        {"table", shp, shx, dbf.left(dbf.size() - 200), "dbf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString base = path(QString::fromLatin1(c.name));
        ASSERT_TRUE(writeFile(base + ".shp", c.shp));
        ASSERT_TRUE(writeFile(base + ".shx", c.shx));
        ASSERT_TRUE(writeFile(base + ".dbf", c.dbf));
        prompts.clear();
        CMap map;
        const auto layer = map.Layers()->Add(base + ".shp");
        const auto ogr = ogrMeetsAReadError(base + ".shp");
        if (!c.cutPart) {
            EXPECT_TRUE(layer);
            EXPECT_EQ(map.Layers()->Count(), 1);
            EXPECT_EQ(prompts.count(), 0u);
            if (ogr) {
                EXPECT_FALSE(*ogr);
            }
            continue;
        }
        EXPECT_FALSE(layer);
        EXPECT_EQ(map.Layers()->Count(), 0);
        ASSERT_EQ(prompts.count(), 1u);
        const auto& told = prompts.last();
        EXPECT_EQ(told.text, kEndsEarly + QStringLiteral("\r\nFile: ") + base + QLatin1Char('.') +
                                 QString::fromLatin1(c.cutPart) + QStringLiteral("\r\n\r\nOperation cancelled."));
        EXPECT_EQ(told.title, QStringLiteral("Error: loading ") + base + QStringLiteral(".shp"));
        EXPECT_EQ(told.buttons, forms::vbCritical | forms::vbOKOnly);
        if (ogr) {
            EXPECT_TRUE(*ogr);
        }
    }
}

TEST_F(CutShortShape, AMapDocumentWhoseShapeWasCutOpensWithoutItAndSaysWhichFile)
{
    const QString base = path(QStringLiteral("Plaatsen"));
    ASSERT_TRUE(writeFile(base + ".shp", demo("shp")));
    ASSERT_TRUE(writeFile(base + ".shx", demo("shx")));
    ASSERT_TRUE(writeFile(base + ".dbf", demo("dbf")));
    ASSERT_TRUE(writeFile(path("plaatsen.map"), "[Map]\r\n\r\n[Layer1]\r\nPath=Plaatsen.shp\r\nName=Plaatsen\r\n\r\n"));
    {
        CMap whole;
        whole.LoadMap(path("plaatsen.map"));
        ASSERT_EQ(whole.Layers()->Count(), 1);
        ASSERT_EQ(prompts.count(), 0u);
    }
    ASSERT_TRUE(writeFile(base + ".shp", demo("shp").left(300)));
    CMap map;
    map.LoadMap(path("plaatsen.map"));
    // Not shown as a layer with 7 of its 40 places: kept as one that
    // cannot be shown, which says why and which file, for the one message
    // in which the host names such layers (no message box while reading).
    for (int32_t i = 1; i <= map.Layers()->Count(); ++i) {
        if (!ovnMap::isUnavailable(map.Layers()->Item(i).get())) {
            EXPECT_NE(map.Layers()->Item(i)->File(), base + ".shp") << i;
        }
    }
    EXPECT_EQ(prompts.count(), 0u);
    const auto kept = map.UnavailableLayers();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept.front()->Reason(), kEndsEarly);
    EXPECT_EQ(kept.front()->ReasonFile(), base + ".shp");
}

} // namespace
