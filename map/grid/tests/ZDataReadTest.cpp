// The read for drawing: only the visible window, nothing read again for an
// unchanged view, the range and classification of the first read, and a
// failing read that leaves the value grid empty instead of raising.
#include "ZDataTestSupport.h"

#include <QFile>

using namespace ovngrid;
using namespace zdatatest;

namespace {

class ZDataRead : public gridtest::FolderTest {
protected:
    // A 20 x 10 float grid whose cell (c, r) holds base + 100 r + c.
    void writeField(const QString& name, double base)
    {
        std::vector<double> v;
        for (int r = 1; r <= 10; ++r)
            for (int c = 1; c <= 20; ++c) v.push_back(base + 100 * r + c);
        writeBil(path(name), 20, 10, 32, v);
    }
};

} // namespace

TEST_F(ZDataRead, AnUnchangedViewIsNotReadAgainAPanAndWrittenCellsAre)
{
    writeField(QStringLiteral("f"), 0);
    auto g = layerFor(path(QStringLiteral("f.bil")));
    CZData& z = *g->ZData();
    z.OpenData();
    // The view shows columns 6..15 and rows 3..8, one pixel per cell.
    setView(*g, 50, 150, -80, -20, 0.1);
    const ReadExtent first = drawRead(z);
    ASSERT_TRUE(z.Valid());
    EXPECT_EQ(valueRead(z, first.firstCol, first.firstRow) > 0, true);
    const double before = valueRead(z, first.firstCol, first.firstRow);
    EXPECT_EQ(z.ReadState().DestinationCols, z.TopoInfo()->AreaWindow()->DestinationCols());
    EXPECT_FALSE(z.ReadState().Changed);

    // The file changes behind the value grid's back: an unchanged view does
    // not read it, so the values in memory stay.
    writeField(QStringLiteral("f"), 5000);
    drawRead(z);
    EXPECT_EQ(valueRead(z, first.firstCol, first.firstRow), before);

    // A pan reads again.
    setView(*g, 60, 160, -80, -20, 0.1);
    drawRead(z);
    EXPECT_GT(valueRead(z, first.firstCol, first.firstRow), 5000);
    const double panned = valueRead(z, first.firstCol, first.firstRow);

    // Cells written through the value grid make the next drawing read again.
    writeField(QStringLiteral("f"), 9000);
    vb::Array<int32_t> cols(1, 1), rows(1, 1);
    vb::Array<double> values(1, 1);
    cols(1) = 1, rows(1) = 1, values(1) = 1;
    ASSERT_TRUE(z.SetDataCells(cols, rows, values));
    drawRead(z);
    EXPECT_GT(valueRead(z, first.firstCol, first.firstRow), 9000);
    EXPECT_NE(valueRead(z, first.firstCol, first.firstRow), panned);
}

TEST_F(ZDataRead, TheFirstReadWidensASingleValueIntoARange)
{
    struct Case {
        double value; // every cell (-9999: no data)
        double lo, hi;
    };
    const Case cases[] = {{5, 0, 10}, {-5, -10, 0}, {0, 0, 1000}, {-9999, 0, 1000}};
    int n = 0;
    for (const Case& c : cases) {
        const QString name = QStringLiteral("w%1").arg(n++);
        writeBil(path(name), 3, 2, 32, std::vector<double>(6, c.value));
        auto g = layerFor(path(name + QStringLiteral(".bil")));
        CZData& z = *g->ZData();
        z.OpenData();
        viewWhole(*g);
        drawRead(z);
        ASSERT_TRUE(z.Valid()) << c.value;
        EXPECT_TRUE(z.RangeKnown());
        EXPECT_TRUE(z.ClassificationFixed());
        EXPECT_EQ(z.MinValue(), c.lo) << c.value;
        EXPECT_EQ(z.MaxValue(), c.hi) << c.value;
        EXPECT_EQ(z.Properties()->MinValue(), c.lo) << c.value;
        EXPECT_EQ(z.Properties()->MaxValue(), c.hi) << c.value;
    }
    // Values that differ are the range as they are.
    writeBil(path(QStringLiteral("m")), 3, 2, 32, {2, 4, 6, 8, -9999, 9});
    auto g = layerFor(path(QStringLiteral("m.bil")));
    CZData& z = *g->ZData();
    z.OpenData();
    viewWhole(*g);
    drawRead(z);
    EXPECT_EQ(z.MinValue(), 2);
    EXPECT_EQ(z.MaxValue(), 9);
}

TEST_F(ZDataRead, AChangedParameterGivesAnActiveClassificationTheNewRange)
{
    // Band 1 holds 1..6, band 2 101..106.
    writeBil(path(QStringLiteral("b")), 3, 2, 32, {1, 2, 3, 4, 5, 6}, -9999, 0, 0, 2);
    auto g = layerFor(path(QStringLiteral("b.bil")));
    CZData& z = *g->ZData();
    z.Properties()->setActive(true);
    z.OpenData();
    viewWhole(*g);
    drawRead(z);
    EXPECT_EQ(z.MinValue(), 1);
    EXPECT_EQ(z.MaxValue(), 6);
    EXPECT_EQ(z.Properties()->MaxValue(), 1000) << "an active classification keeps its limits";

    IData& data = z;
    data.setCurParameter(2);
    EXPECT_TRUE(z.ParameterChanged());
    EXPECT_FALSE(z.ClassificationFixed());
    drawRead(z);
    EXPECT_FALSE(z.ParameterChanged());
    EXPECT_EQ(z.MinValue(), 101);
    EXPECT_EQ(z.MaxValue(), 106);
    EXPECT_EQ(z.Properties()->MinValue(), 101);
    EXPECT_EQ(z.Properties()->MaxValue(), 106);
    EXPECT_EQ(z.Properties()->Limit(z.Properties()->NrOfClasses()), 106);
}

// The classes a map document or the user set up keep their labels through
// the first drawing; a class without a label gets its automatic one. A new
// parameter makes new classes, with automatic labels only.
TEST_F(ZDataRead, AnActiveClassificationKeepsTheLabelsItWasGiven)
{
    writeBil(path(QStringLiteral("b")), 3, 2, 32, {1, 2, 3, 4, 5, 6}, -9999, 0, 0, 2);
    auto g = layerFor(path(QStringLiteral("b.bil")));
    CZData& z = *g->ZData();
    z.OpenData();
    CDataProperties& p = *z.Properties();
    p.setClassificationType(mplCfEqualInterval);
    p.setNrOfClasses(5);
    p.setMinValue(0);
    p.setMaxValue(10);
    p.Reclassify();
    const QString automatic3 = p.GetDefaultLabel(3);
    p.setLabel(2, QStringLiteral("Middel diep"));
    p.setLabel(3, QString());
    p.setActive(true);
    viewWhole(*g);
    drawRead(z);
    ASSERT_EQ(p.NrOfClasses(), 5);
    EXPECT_EQ(p.Label(2).toStdString(), "Middel diep");
    EXPECT_EQ(p.Label(3).toStdString(), automatic3.toStdString());
    EXPECT_EQ(p.Label(1).toStdString(), p.GetDefaultLabel(1).toStdString());

    IData& data = z;
    data.setCurParameter(2);
    drawRead(z);
    EXPECT_EQ(p.MinValue(), 101);
    for (int32_t i = 1; i <= p.NrOfClasses(); ++i) EXPECT_EQ(p.Label(i).toStdString(), p.GetDefaultLabel(i).toStdString()) << i;
}

TEST_F(ZDataRead, AFailingReadLeavesNothingToDrawAndRaisesNothing)
{
    writeField(QStringLiteral("f"), 0);
    auto g = layerFor(path(QStringLiteral("f.bil")));
    CZData& z = *g->ZData();
    z.OpenData();
    viewWhole(*g, 0.1);
    drawRead(z);
    ASSERT_TRUE(z.Valid());
    setView(*g, 50, 150, -80, -20, 0.1);
    g->setColWidth(0); // no window can be made (division by zero)
    EXPECT_NO_THROW(drawRead(z));
    EXPECT_FALSE(z.Valid());
    EXPECT_EQ(z.ReadState().DestinationCols, -1);

    // A file that went: the reader says so and nothing is drawn.
    g->setColWidth(10);
    QFile::remove(path(QStringLiteral("f.bil")));
    setView(*g, 0, 100, -100, 0, 0.1);
    forms::PromptRecorder prompts;
    prompts.acceptDefaults();
    drawRead(z);
    EXPECT_FALSE(z.Valid());
    EXPECT_FALSE(z.DataValues().has_value());

    // Without a file name there is nothing to read.
    CZData empty;
    empty.setParent(g.get());
    EXPECT_NO_THROW(drawRead(empty));
    EXPECT_FALSE(empty.Valid());
}

TEST_F(ZDataRead, AnAsciiGridInMemoryIsReadOnce)
{
    gridtest::writeAsciiGrid(path(QStringLiteral("a.asc")), 4, 3, 0, -30, 10);
    auto g = layerFor(path(QStringLiteral("a.asc")));
    CZData& z = *g->ZData();
    ASSERT_TRUE(z.SetBinaryForAscii(true, 3, 1 << 30)); // too small for a binary copy
    z.OpenData();
    ASSERT_TRUE(z.AsciiLoaded());
    EXPECT_EQ(z.MinValue(), 11);
    EXPECT_EQ(z.MaxValue(), 34);
    const auto columns = [&z] { return std::visit([](const auto& a) { return a.lastCol; }, *z.DataValues()); };
    EXPECT_EQ(columns(), 4);
    gridtest::writeAsciiGrid(path(QStringLiteral("a.asc")), 5, 3, 0, -30, 10); // changed on disk
    viewWhole(*g);
    drawRead(z);
    EXPECT_TRUE(z.Valid());
    EXPECT_EQ(z.GetData(4, 3), 34);
    EXPECT_EQ(columns(), 4) << "the grid in memory is not read again";
    z.ReadD2Data();
    EXPECT_TRUE(z.Valid());
    EXPECT_EQ(columns(), 4);
}
