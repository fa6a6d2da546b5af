// The visibility a layer kept for want of its file has in its section: the
// one the layer comes back with once its file is there, whatever the
// section's lines look like.
#include "map/document/Map.h"
#include "map/document/MapLib.h"
#include "map/document/UnavailableLayer.h"
#include "map/mapfile/KeptSection.h"
#include "map/mapfile/MapIO.h"
#include "map/shape/Shape.h"

#include "map/shape/tests/ShapeTestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each case loads the same document twice, first without the shapefile and then with it. Both
// results are held to one expected value, so keptVisible, which works from the kept section, must
// agree with what the normal load makes of the same lines.
TEST(KeptVisibility, IsTheVisibilityTheLayerComesBackWith)
{
    ovnMap::registerShapeLayerKind();
    ovnMap::registerMapDocumentIO();
    // Swaps in a handler that drops trace output while the cases run; the previous one is put back
    // after the loop.
    const auto previousTrace = ovnMap::setTraceHandler([](const QString&) {});
    QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("Wegen"));
    struct Case {
        const char* what;
        const char* keys; // the layer section's lines after its Path=
        bool visible;
    };
    const Case cases[] = {
        {"hidden", "Visible=0\r\n", false},
        {"shown", "Visible=-1\r\n", true},
        {"no key: the reader's default", "Name=Wegen\r\n", true},
        {"an empty value: the default", "Visible=\r\n", true},
        {"blanks before the key, another case", "  VISIBLE=0\r\n", false},
        {"the first line of a key counts", "Visible=0\r\nVisible=-1\r\n", false},
        {"a sub-section's key is not the layer's", "Name=Wegen\r\n\r\n[Layer1:Thematic]\r\nVisible=0\r\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString document = dir.filePath(QStringLiteral("kaart.map"));
        // The keys land directly under Path=, still inside [Layer1], so a case can open a further
        // section of its own, as the [Layer1:Thematic] one does.
        ASSERT_TRUE(shapetest::writeFile(document, QByteArray("[Map]\r\nText=Kaart\r\n\r\n[Layer1]\r\nPath=Wegen.shp\r\n") +
                                                       c.keys + "\r\n"));
        // The directory is shared by all cases, and makeShape below leaves its files there.
        // Without this removal the second case would find Wegen.shp and get no UnavailableLayer.
        for (const char* ext : {".shp", ".shx"}) QFile::remove(base + QString::fromLatin1(ext));
        CMap kept;
        ASSERT_EQ(kept.LoadMap(document), -1);
        const auto* layer = dynamic_cast<const UnavailableLayer*>(kept.Layers()->Item(1).get());
        ASSERT_TRUE(layer);
        EXPECT_EQ(mapfile::keptVisible(*layer), c.visible);

        // Written under the base name that Path= refers to, so a fresh CMap reading the unchanged
        // document now finds its layer.
        shapetest::makeShape(base, 1, {{1, {{{10, 10}}}}});
        CMap back;
        ASSERT_EQ(back.LoadMap(document), -1);
        ASSERT_FALSE(ovnMap::isUnavailable(back.Layers()->Item(1).get()));
        EXPECT_EQ(back.Layers()->Item(1)->Visible(), c.visible);
    }
    ovnMap::setTraceHandler(previousTrace);
}

} // namespace
