// Damaged own vector files of both generations. The layer factory refuses
// each, told with its reason: a message of its own when the file is added,
// held for the one message of the layers a document cannot show when a
// document names it. A file damaged after its layer was made goes through
// every reader of the layer: drawing, thematic drawing, highlights, hit
// tests and queries refuse or pass over what they cannot read and never
// read past the end (the sanitizer build proves the last).
#include "map/document/Display.h"
#include "map/document/Map.h"
#include "map/document/MapLib.h"
#include "map/document/UnavailableLayer.h"
#include "map/mapfile/MapIO.h"
#include "map/vector/TileFiles.h"
#include "map/vector/VectorData.h"
#include "map/vector/VectorFile.h"
#include "map/vector/VectorFind.h"
#include "map/vector/VectorLayer.h"
#include "map/vector/VectorQueries.h"
#include "map/vector/VectorSelection.h"
#include "forms/Prompts.h"
#include "vb/Error.h"

#include "map/document/tests/Canvas.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

QByteArray fixtureBytes(const char* name)
{
    QFile f(QStringLiteral(VK_VECTOR_FIXTURES "/") + QString::fromLatin1(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeVectorBytes(const QString& file, const QByteArray& bytes)
{
    QFile out(file);
    return out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(bytes) == bytes.size();
}

// Index entry i of the newer generation (178-byte header, 32-byte entries).
QByteArray withEntryField(QByteArray b, int entry, int field, int32_t value)
{
    qToLittleEndian<int32_t>(value, b.data() + 178 + (entry - 1) * 32 + field);
    return b;
}

const QString kVectorEndsEarly = QStringLiteral("The file ends early: part of its data is missing.");
const QString kVectorDamaged = QStringLiteral("The file is damaged: its records do not agree with its header.");

// A damaged file, what it is told as when a layer is made of it, and
// whether a drawing of the file damaged under a layer (the view 0..100, the
// labels by ID) meets the damage.
struct DamagedFile {
    const char* what;
    QByteArray bytes;
    QString reason;
    bool drawMeetsIt = true;
};

std::vector<DamagedFile> damagedFiles()
{
    const QByteArray mvl4 = fixtureBytes("sample4.mpl"), mpl3 = fixtureBytes("sample3.mpl");
    const QByteArray measures = [] {
        QFile f(QStringLiteral(VK_SOURCE_ROOT "/data/map/Projects.mpl"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    QByteArray hugeCount = mvl4;
    qToLittleEndian<int32_t>(0x7FFFFFF0, hugeCount.data() + 54); // Count
    QByteArray sections = mvl4;
    qToLittleEndian<int16_t>(30000, sections.data() + 178 + 32 + 18); // polygon 2: sections
    QByteArray names = mpl3;
    qToLittleEndian<int32_t>(5000, names.data() + 206 + 4); // vector 2's name beyond the end
    // Newer generation: header 178, index 178.., IDs 338.., names 374..,
    // coordinates 416..; older: header 110, index 110.., IDs 174..,
    // names 206.., coordinates 239... A newer index that runs past the end
    // of the file refuses the header itself: nothing of it is drawn.
    return {
        {"newer, cut in the index", mvl4.left(178 + 40), kVectorEndsEarly, false},
        {"newer, cut in the IDs", mvl4.left(345), kVectorEndsEarly},
        {"newer, cut in the names", mvl4.left(400), kVectorEndsEarly},
        {"newer, cut in the coordinates", mvl4.left(mvl4.size() - 20), kVectorEndsEarly},
        {"the demo's measures cut to 2,000 of 4,388 bytes (not in view)", measures.left(2000), kVectorEndsEarly, false},
        {"older, cut in the index", mpl3.left(110 + 20), kVectorEndsEarly},
        {"older, cut in the IDs", mpl3.left(190), kVectorEndsEarly},
        {"older, cut in the coordinates", mpl3.left(mpl3.size() - 10), kVectorEndsEarly},
        {"older, a name beyond the end (labels by ID)", names, kVectorEndsEarly, false},
        {"count beyond the file", hugeCount, kVectorEndsEarly, false},
        {"points beyond the header's maximum", withEntryField(mvl4, 1, 20, 1 << 30), kVectorDamaged},
        {"negative number of points", withEntryField(mvl4, 1, 20, -5), kVectorDamaged},
        {"data beyond the file", withEntryField(mvl4, 3, 24, 1 << 30), kVectorEndsEarly},
        {"negative data offset", withEntryField(mvl4, 3, 24, -100), kVectorDamaged},
        {"sections beyond the points", sections, kVectorDamaged},
    };
}

void PrintTo(const DamagedFile& f, std::ostream* os) { *os << f.what; }

class DamagedVectorFile : public ::testing::TestWithParam<DamagedFile> {
protected:
    void SetUp() override
    {
        ovnMap::registerVectorLayerKinds();
        ovnMap::registerMapDocumentIO();
        ASSERT_TRUE(dir.isValid());
        ASSERT_GT(GetParam().bytes.size(), 6);
        prompts.acceptDefaults();
    }
    QTemporaryDir dir;
    const QString file = dir.filePath("damaged.mpl");
    forms::PromptRecorder prompts;
};

// Added: refused, and told in a message of its own that names the file.
// In a document: kept as a layer that cannot be shown, with its reason and
// the file it is about, no message while the document is read; the same
// when the damaged file is a tile of a list or of an index.
TEST_P(DamagedVectorFile, IsRefusedAndToldWithItsReasonAddedOrInADocument)
{
    const DamagedFile& c = GetParam();
    ASSERT_TRUE(writeVectorBytes(file, c.bytes));
    {
        CMap map;
        EXPECT_FALSE(map.Layers()->Add(file));
        ASSERT_EQ(prompts.count(), 1u);
        EXPECT_EQ(prompts.last().text, c.reason + "\r\nFile: " + file + "\r\n\r\nOperation cancelled.");
        EXPECT_EQ(prompts.last().title, "Error: loading " + file);
    }
    // As a tile beside a whole one, in a list and in an index: the tiled
    // layer is refused as well, naming the damaged tile.
    const QString whole = dir.filePath("heel.mpl");
    ASSERT_TRUE(writeVectorBytes(whole, fixtureBytes(c.bytes.startsWith("MVL4") ? "sample4.mpl" : "sample3.mpl")));
    ASSERT_TRUE(writeVectorBytes(dir.filePath("tegels.lst"), "heel.mpl\r\ndamaged.mpl\r\n"));
    std::vector<TTile> tiles{{whole, {0, 0, 100, 100}}, {file, {0, 0, 100, 100}}};
    QString index;
    ASSERT_TRUE(WriteTileIndex(dir.filePath("tegels.mpl"), 2, tiles, ovnMap::MakeMPL3Header(TMPLHeader{}), "mpt", index));
    for (const QString& layerFile : {file, dir.filePath("tegels.lst"), index}) {
        SCOPED_TRACE(layerFile.toStdString());
        const QString document = dir.filePath("kaart.map");
        ASSERT_TRUE(writeVectorBytes(document, "[Map]\r\nText=Kapot\r\n\r\n[Layer1]\r\nPath=" + QFileInfo(layerFile).fileName().toLatin1()
                                             + "\r\nName=Kapot\r\nVisible=-1\r\n\r\n"));
        prompts.clear();
        CMap map;
        EXPECT_EQ(map.LoadMap(document), -1);
        EXPECT_EQ(prompts.count(), 0u) << prompts.last().text.toStdString();
        const auto kept = map.UnavailableLayers();
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_TRUE(kept.front()->FileExists());
        EXPECT_EQ(kept.front()->Name(), "Kapot");
        EXPECT_EQ(kept.front()->Reason(), c.reason);
        EXPECT_EQ(kept.front()->ReasonFile(), file);
    }
}

INSTANTIATE_TEST_SUITE_P(BothGenerations, DamagedVectorFile, ::testing::ValuesIn(damagedFiles()),
                         [](const ::testing::TestParamInfo<DamagedFile>& info) { return "case" + std::to_string(info.index); });

// The layer made of the whole file, then the file damaged under it.
TEST_P(DamagedVectorFile, EveryReaderRefusesOrPassesOver)
{
    const QByteArray& bytes = GetParam().bytes;
    {
        ASSERT_TRUE(writeVectorBytes(file, fixtureBytes(bytes.startsWith("MVL4") ? "sample4.mpl" : "sample3.mpl")));
        auto map = std::make_shared<CMap>();
        auto layer = std::dynamic_pointer_cast<CVectorLayer>(map->Layers()->Add(file));
        ASSERT_TRUE(layer);
        ASSERT_TRUE(writeVectorBytes(file, bytes));
        Canvas c(200, 200);
        map->Display()->sethDC(c.dc);
        map->Display()->SetDisplay(0, 0, 100, 100, 0, 0, 200, 200);
        layer->Label()->setStyle(mplLBIDcenter);
        try {
            EXPECT_EQ(map->DrawMap(), !GetParam().drawMeetsIt);
        } catch (const vb::Error& e) {
            EXPECT_TRUE(GetParam().drawMeetsIt);
            EXPECT_TRUE(e.number() == 62 || e.number() == 9) << e.number();
        }
        ovnMap::clearPendingError();
        // Highlights never let an error out.
        DrawMPLSelection(map->Device(), *layer, 0, 5, {1, 2, 3, 4, 5}, 0x00FF00, 1);
        DrawMPLSelectionByID(map->Device(), *layer, file, "P2", 0x00FF00, 1);
        // Hit tests and queries refuse with a result or an error of the file.
        auto refusedOrRead = [&](auto&& call) {
            try {
                call();
            } catch (const vb::Error& e) {
                EXPECT_TRUE(e.number() == 62 || e.number() == 9) << e.number();
            }
        };
        QString id, name;
        int32_t type = 0;
        TRectDouble extent;
        refusedOrRead([&] { FindMPLVector(file, 25, 25, 1, id, name, type, extent); });
        std::vector<int32_t> indices, types;
        std::vector<QString> ids, names;
        std::vector<TRectDouble> extents;
        refusedOrRead([&] { FindMPLVectorExt(file, 25, 25, 1, indices, ids, names, types, extents); });
        refusedOrRead([&] { ReadMPLVectorIDs(file, ids); });
        int32_t sectionCount = 0;
        std::vector<int32_t> sectionList;
        std::vector<TPointDouble> points;
        refusedOrRead([&] { layer->GetVectorPoints(2, type, extent, sectionCount, sectionList, points); });
        // Thematic drawing of what could be bound.
        refusedOrRead([&] {
            if (!layer->Data()->OpenDataByIndex(5)) return;
            TLayerStyle style;
            GetLayerStyles(std::dynamic_pointer_cast<com::Object>(layer), style);
            DrawMPLThematic(map->Device(), *layer, style, 1, false);
        });
        ovnMap::clearPendingError();
    }
}

} // namespace
