// Damaged shape files and tables: many cut and altered copies of valid files
// are read, drawn and hit-tested; every read refuses or reports, none reads
// past an end (the sanitizers watch) or sizes anything by a bad count.
#include "map/document/MapLib.h"
#include "map/shape/Dbase.h"
#include "map/shape/Shape.h"
#include "vb/Error.h"

#include "map/document/tests/Canvas.h"
#include "map/shape/tests/ShapeTestSupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <random>

using namespace shapetest;

namespace {

// Hands a shape file, its index and its table, one of the three damaged, to the header reader, the
// drawing, the hit test and the table reader in turn. The damage is made on a copy, and each round
// writes all three files anew from the whole bytes, so it does not add up over the rounds. A
// refusal comes as a false result or as a vb::Error and both count alike; what the drawing returns
// is not counted.
QByteArray damage(QByteArray b, std::mt19937& rng)
{
    std::uniform_int_distribution<int> pick(0, 3);
    // The upper bound is held at 0 for an empty array, since a distribution's range may not end
    // below its start.
    std::uniform_int_distribution<qsizetype> at(0, std::max<qsizetype>(0, b.size() - 1));
    switch (pick(rng)) {
    case 0: return b.left(at(rng)); // cut short
    case 1:                         // a count or offset made huge or negative
        // The values are 0x7F, 0xBF, 0xFF and, once 0x13F is narrowed to a byte, 0x3F. In the top
        // byte of a signed count the middle two make it negative.
        for (int i = 0; i < 4 && !b.isEmpty(); ++i) b[at(rng)] = char(0x7F + i * 0x40);
        return b;
    case 2: // random bytes
        for (int i = 0; i < 8 && !b.isEmpty(); ++i) b[at(rng)] = char(rng());
        return b;
    // Adds 0 to 63 copies of one byte, so the file may also stay as it was.
    default: return b + QByteArray(int(rng() % 64), char(rng()));
    }
}

TEST(DamagedFiles, ShapesAndTablesNeverReadPastTheirEnd)
{
    QTemporaryDir dir;
    const QString base = dir.filePath("v");
    makeShape(base, 5,
              {{5, {{{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}}, {{3, 3}, {6, 3}, {6, 6}, {3, 6}, {3, 3}}}},
               {3, {{{0, 0}, {5, 5}, {9, 1}}}},
               {8, {{{1, 1}, {2, 2}, {3, 3}}}},
               {1, {{{4, 4}}}}});
    const QByteArray shp = readFile(base + ".shp"), shx = readFile(base + ".shx");
    const QByteArray dbf = makeDbf({{"ID", 'C', 6}, {"NAAM", 'C', 12}, {"N", 'N', 4}}, {{"a", "b", "1"}, {"c", "d", "2"}, {"e", "f", "3"}, {"g", "h", "4"}});
    std::mt19937 rng(1234);
    Canvas c(64, 64);
    TDevice d;
    d.Aspect = 1, d.hDC = c.dc, d.Frame = {0, 0, 63, 63}, d.ViewPort = d.Frame, d.ZoomExtent = {-1, -1, 11, 11};
    int refused = 0;
    for (int round = 0; round < 120; ++round) {
        // The 120 rounds damage each of the three files 40 times.
        const int which = round % 3;
        writeFile(base + ".shp", which == 0 ? damage(shp, rng) : shp);
        writeFile(base + ".shx", which == 1 ? damage(shx, rng) : shx);
        writeFile(base + ".dbf", which == 2 ? damage(dbf, rng) : dbf);
        try {
            TMPLHeader h;
            if (!ReadSHXHeader(base + ".shp", h)) ++refused;
        } catch (const vb::Error&) {
            ++refused;
        }
        TLayerStyle style;
        // A name style makes the label pass read the table, so a damaged table is met while
        // drawing too.
        style.Label.Style = mplLBNameCenter;
        style.Label.Font.Name = "Arial";
        style.Label.Font.Size = 8;
        ovnMap::clearPendingError();
        for (bool labels : {false, true}) DrawShapeFileNamed(d, base + ".shp", style, labels);
        try {
            QString id, name;
            int32_t type = 0;
            TRectDouble box;
            FindShapeAtPoint(base + ".shp", 5, 5, 0.5, id, name, type, box);
        } catch (const vb::Error&) {
            ++refused;
        }
        try {
            CDbase table;
            // A damaged count may still be huge in a table that opens, so at most 50 records are
            // read.
            if (table.FileOpen(base + ".dbf"))
                for (int32_t r = 1; r <= std::min(table.RecordCount(), 50); ++r) {
                    table.GetRecord(r);
                    for (int32_t f = 1; f <= table.FieldCount() + 1; ++f) (void)table.Field(f);
                }
            else ++refused;
        } catch (const vb::Error&) {
            ++refused;
        }
    }
    // Guards against a test that passes because no damage ever reached a reader.
    EXPECT_GT(refused, 0);
    ovnMap::clearPendingError();
}

} // namespace
