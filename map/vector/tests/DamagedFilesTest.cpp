// Damaged own vector files through every reader of the layer: drawing,
// thematic drawing, highlights, hit tests and queries refuse or pass over
// what they cannot read and never read past the end (the sanitizer build
// proves the last).
#include "map/document/Display.h"
#include "map/document/Map.h"
#include "map/document/MapLib.h"
#include "map/vector/VectorData.h"
#include "map/vector/VectorFind.h"
#include "map/vector/VectorLayer.h"
#include "map/vector/VectorQueries.h"
#include "map/vector/VectorSelection.h"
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

// Index entry i of the newer generation (178-byte header, 32-byte entries).
QByteArray withEntryField(QByteArray b, int entry, int field, int32_t value)
{
    qToLittleEndian<int32_t>(value, b.data() + 178 + (entry - 1) * 32 + field);
    return b;
}

TEST(DamagedVectorFiles, EveryReaderRefusesOrPassesOver)
{
    const QByteArray mvl4 = fixtureBytes("sample4.mpl"), mpl3 = fixtureBytes("sample3.mpl");
    ASSERT_GT(mvl4.size(), 300);
    QByteArray hugeCount = mvl4;
    qToLittleEndian<int32_t>(0x7FFFFFF0, hugeCount.data() + 54); // Count
    QByteArray sections = mvl4;
    qToLittleEndian<int16_t>(30000, sections.data() + 178 + 32 + 18); // polygon 2: sections
    const std::pair<const char*, QByteArray> cases[] = {
        {"newer, cut in the index", mvl4.left(178 + 40)},
        {"newer, cut in the coordinates", mvl4.left(mvl4.size() - 20)},
        {"older, cut in the index", mpl3.left(110 + 20)},
        {"older, cut in the coordinates", mpl3.left(mpl3.size() - 10)},
        {"count beyond the file", hugeCount},
        {"points beyond the header's maximum", withEntryField(mvl4, 1, 20, 1 << 30)},
        {"negative number of points", withEntryField(mvl4, 1, 20, -5)},
        {"data beyond the file", withEntryField(mvl4, 3, 24, 1 << 30)},
        {"negative data offset", withEntryField(mvl4, 3, 24, -100)},
        {"sections beyond the points", sections},
    };
    ovnMap::registerVectorLayerKinds();
    QTemporaryDir dir;
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        const QString file = dir.filePath("damaged.mpl");
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(bytes);
        out.close();

        auto map = std::make_shared<CMap>();
        auto layer = std::dynamic_pointer_cast<CVectorLayer>(map->Layers()->Add(file));
        if (!layer) continue; // refused at its header
        Canvas c(200, 200);
        map->Display()->sethDC(c.dc);
        map->Display()->SetDisplay(0, 0, 100, 100, 0, 0, 200, 200);
        layer->Label()->setStyle(mplLBIDcenter);
        try {
            EXPECT_FALSE(map->DrawMap());
        } catch (const vb::Error& e) {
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
