// The incremental data object: its data contract, stepping with the
// changed-cell list, drawing on an image, and cell series.
#include "GridTestSupport.h"

#include "cmake/testmain/TestPictures.h"
#include "forms/Prompts.h"
#include "gdi/Gdi.h"
#include "map/grid/DataInc.h"
#include "map/objects/DataProperties.h"

#include <QImage>

using namespace ovngrid;

namespace {

// Nine steps on a 6 x 6 layer (bottom left). Class c has the value 10 c.
// Before the first block (4, 4) gets class 5; step 1 sets (1, 1) 1, (3, 3) 5,
// (6, 6) 2, (4, 4) 0, (6, 1) 7 and (1, 2) 8; step 2 (1, 1) 2; step 3 (1, 1) 3
// and (2, 2) 4; steps 4 to 9 set (1, 1) to the step's number.
QByteArray steppingFile()
{
    QByteArray text = "MAIN DIMENSIONS A B 6 6\r\nGRID A B C 10 0 0\r\nSTART TIME T0: 2001.02.03 04:00:00\r\n"
                      "CLASSES OF INCREMENTAL FILE H\r\n";
    for (int c = 1; c <= 10; ++c) text += QByteArray::number(10 * c) + "\r\n";
    text += "ENDCLASSES\r\n4 4 5\r\n1 0 1\r\n1 1 1\r\n3 3 5\r\n6 6 2\r\n4 4 0\r\n6 1 7\r\n1 2 8\r\n"
            "2 0 1\r\n1 1 2\r\n3 0 1\r\n1 1 3\r\n2 2 4\r\n";
    for (int t = 4; t <= 9; ++t) text += QByteArray::number(t) + " 0 1\r\n1 1 " + QByteArray::number(t) + "\r\n";
    return text;
}

using CellList = std::vector<std::pair<int32_t, int32_t>>;

class DataInc : public gridtest::FolderTest, public DataIncOwner {
protected:
    void load(const QByteArray& text, int32_t cols = 6, int32_t rows = 6, dgCornerPosition corner = dgCPLeftBottom)
    {
        gridtest::writeBytes(path("data.inc"), text);
        layer = gridtest::makeLayer(cols, rows, corner);
        data = std::make_unique<CDataInc>();
        data->setParent(layer.get());
        data->setOwnerData(this);
        data->setFilename(path("data.inc"));
        ASSERT_TRUE(data->LoadHeader());
        ASSERT_TRUE(data->LoadData(1));
    }
    CellList changed() const
    {
        CellList out;
        for (int32_t i = 1; i <= data->ChangedCount(); ++i)
            out.emplace_back(data->ChangedCells()[size_t(i)].Col, data->ChangedCells()[size_t(i)].Row);
        return out;
    }
    IData& contract() { return *data; }
    ICellSeries& series() { return *data; }
    std::shared_ptr<CDataProperties> Properties() override { return properties; }

    std::unique_ptr<CD2Grid> layer;
    std::unique_ptr<CDataInc> data;
    std::shared_ptr<CDataProperties> properties;
};

std::vector<double> incValues(const vb::Array<double>& a)
{
    EXPECT_EQ(a.LBound(), 0);
    EXPECT_EQ(a(0), 0);
    return std::vector<double>(a.begin() + 1, a.end());
}

} // namespace

TEST_F(DataInc, DataContractAnswers)
{
    load(steppingFile());
    IData& d = contract();
    EXPECT_EQ(d.NrOfTimeSteps(), 9);
    d.setCurTimeStep(0);
    EXPECT_EQ(d.CurTimeStep(), 1);
    d.setCurTimeStep(12);
    EXPECT_EQ(d.CurTimeStep(), 1);
    d.setCurTimeStep(7);
    EXPECT_EQ(d.CurTimeStep(), 7);
    EXPECT_EQ(data->CellClass(1, 1), 0); // only stepping moves the classes
    d.setCurParameter(5);
    EXPECT_EQ(d.CurParameter(), 1);
    EXPECT_EQ(d.Time(0), 0);
    EXPECT_EQ(d.Time(10), 0);
    d.setTime(10, 5);
    EXPECT_EQ(d.Time(10), 0);
    d.setTime(2, 5);
    EXPECT_EQ(d.Time(2), 5);
    EXPECT_EQ(d.Parameter(1), QStringLiteral("H"));
    EXPECT_EQ(d.Parameter(2), QString());
    d.setParameter(1, QStringLiteral("Depth"));
    EXPECT_EQ(d.Parameter(1), QStringLiteral("Depth"));
    EXPECT_EQ(d.DataType(), 0);
    EXPECT_EQ(d.Name(), QString());
    EXPECT_EQ(d.Clone(), nullptr);
    TDevice dev;
    EXPECT_FALSE(d.Draw(dev, 1, 2, 1));
    EXPECT_EQ(data->StepRecordCount(1), 6);
    EXPECT_EQ(gridtest::errorOf([&] { data->StepRecordCount(10); }), 9);

    // Without steps or parameters the step and parameter stay or become 0.
    CDataInc empty;
    IData& e = empty;
    e.setCurTimeStep(3);
    EXPECT_EQ(e.CurTimeStep(), 0);
    e.setCurParameter(3);
    EXPECT_EQ(e.CurParameter(), 0);
    EXPECT_TRUE(com::supports(empty, ICellSeries::IID_v0));
    EXPECT_TRUE(com::supports(empty, ID2GridDimension::IID));
}

TEST_F(DataInc, ApplyStepsMovesForwardAndBackward)
{
    load(steppingFile());
    struct Case {
        const char* name;
        int32_t current, from, to;
        int32_t expectedStep;
        double expectedClass; // of cell (1, 1)
        CellList expectedList;
    } const cases[] = {
        {"forward over the steps between", 3, 5, 5, 5, 5, {{1, 1}}},
        {"backward with the previous classes", 7, 5, 5, 5, 5, {{1, 1}}},
        {"from step 1 rebuilds", 9, 1, 3, 3, 3, {{1, 1}, {3, 3}, {6, 6}, {6, 1}, {1, 2}, {2, 2}}},
        {"backward towards a later step: nothing", 5, 3, 8, 5, 5, {}},
        {"forward from before the current step", 0, 4, 4, 4, 4, {{1, 1}, {3, 3}, {6, 6}, {6, 1}, {1, 2}, {2, 2}}},
        {"a step outside the range: nothing", 2, 0, 3, 2, 2, {{1, 1}, {3, 3}, {6, 6}, {6, 1}, {1, 2}}},
        {"a step beyond the last: nothing", 2, 1, 10, 2, 2, {{1, 1}, {3, 3}, {6, 6}, {6, 1}, {1, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load(steppingFile());
        if (c.current > 0) data->ApplySteps(1, c.current, layer.get(), false);
        ASSERT_EQ(contract().CurTimeStep(), c.current);
        data->ApplySteps(c.from, c.to, layer.get(), false);
        EXPECT_EQ(contract().CurTimeStep(), c.expectedStep);
        EXPECT_EQ(data->CellClass(1, 1), c.expectedClass);
        EXPECT_EQ(changed(), c.expectedList);
    }
    // Rebuilding from step 1: a cell that had a class and gets no record on
    // the way is 0 again but not in the list; the record of (4, 4), which
    // sets the class the cell already has, adds nothing.
    load(steppingFile());
    data->ApplySteps(1, 3, layer.get(), false);
    EXPECT_EQ(data->CellClass(2, 2), 4);
    data->ApplySteps(1, 1, layer.get(), false);
    EXPECT_EQ(data->CellClass(2, 2), 0);
    EXPECT_EQ(changed(), (CellList{{1, 1}, {3, 3}, {6, 6}, {6, 1}, {1, 2}}));
    // Without a layer nothing happens.
    data->ApplySteps(2, 2, nullptr, false);
    EXPECT_EQ(contract().CurTimeStep(), 1);
}

TEST_F(DataInc, NeighboursOfInnerCellsJoinTheList)
{
    load(steppingFile());
    data->ApplySteps(1, 1, layer.get(), true);
    EXPECT_EQ(changed(), (CellList{{1, 1}, {3, 3}, {2, 2}, {2, 3}, {2, 4}, {4, 2}, {4, 3}, {4, 4}, {3, 2}, {3, 4}, {6, 6},
                                   {6, 1}, {1, 2}}));
    // (2, 2) lies in the second ring: no neighbours.
    data->ApplySteps(3, 3, layer.get(), true);
    EXPECT_EQ(changed(), (CellList{{1, 1}, {2, 2}}));
}

TEST_F(DataInc, AChangeListHandedInIsKeptForOneStepping)
{
    load(steppingFile());
    data->ApplySteps(1, 2, layer.get(), false);
    ChangedCellFlags flags;
    flags.ReDim(1, 6, 1, 6);
    flags(5, 5) = 1;
    ChangedCellList list(size_t(CDataInc::kChangedBlock) + 1);
    list[1] = {5, 5};
    data->SetChangeTracking(flags, list, 1);
    data->ApplySteps(3, 3, layer.get(), false);
    EXPECT_EQ(changed(), (CellList{{5, 5}, {1, 1}, {2, 2}}));
    ChangedCellFlags outFlags;
    ChangedCellList outList;
    int32_t count = 0;
    ASSERT_TRUE(data->GetChangeTracking(outFlags, outList, count));
    EXPECT_EQ(count, 3);
    EXPECT_EQ(outFlags(2, 2), 1);
    EXPECT_EQ(outFlags(3, 3), 0);
    // The next stepping starts a new list.
    data->ApplySteps(4, 4, layer.get(), false);
    EXPECT_EQ(changed(), (CellList{{1, 1}}));
    EXPECT_EQ(gridtest::errorOf([&] { data->SetChangeTracking(flags, list, int32_t(list.size())); }), 9);
}

TEST_F(DataInc, TheListGrowsInBlocks)
{
    QByteArray text = "MAIN DIMENSIONS A B 80 80\r\nGRID A B C 1 0 0\r\nCLASSES OF INCREMENTAL FILE H\r\n1\r\nENDCLASSES\r\n1 0 1\r\n";
    for (int r = 1; r <= 80; ++r)
        for (int c = 1; c <= 80; ++c) text += QByteArray::number(c) + ' ' + QByteArray::number(r) + " 1\r\n";
    load(text, 80, 80);
    data->ApplySteps(1, 1, layer.get(), false);
    EXPECT_EQ(data->ChangedCount(), 6400);
    EXPECT_EQ(data->ChangedCapacity(), 10000);
    EXPECT_EQ(data->ChangedCells()[6400].Col, 80);
}

TEST_F(DataInc, CellSeriesFollowTheClassesTheMapShows)
{
    load(steppingFile());
    ICellSeries& s = series();
    double value = 1, date = 1;
    ASSERT_TRUE(s.GetCellTimeSeriesCurrentValue(1, 1, value));
    EXPECT_EQ(value, -999.99);
    ASSERT_TRUE(s.GetCellTimeSeriesCurrentDate(1, 1, date));
    EXPECT_EQ(date, 0);
    EXPECT_FALSE(s.GetCellTimeSeriesCurrentValue(0, 1, value));
    EXPECT_FALSE(s.GetCellTimeSeriesCurrentValue(1, 7, value));

    vb::Array<double> v;
    ASSERT_TRUE(s.GetCellTimeSeriesValues(1, 1, v, 1));
    EXPECT_EQ(v.UBound(), 9);
    EXPECT_EQ(incValues(v), (std::vector<double>{10, 20, 30, 40, 50, 60, 70, 80, 90}));
    ASSERT_TRUE(s.GetCellTimeSeriesValues(1, 1, v, 1, 0, -2));
    EXPECT_EQ(incValues(v), (std::vector<double>{10, 30, 50, 70, 90}));
    ASSERT_TRUE(s.GetCellTimeSeriesValues(1, 1, v, 3, 3));
    EXPECT_EQ(incValues(v), (std::vector<double>{30}));
    // A cell whose class was set at step 1 still has it at step 3.
    ASSERT_TRUE(s.GetCellTimeSeriesValues(3, 3, v, 3, 3));
    EXPECT_EQ(incValues(v), (std::vector<double>{50}));
    ASSERT_TRUE(s.GetCellTimeSeriesValues(2, 2, v, 2, 6, 2));
    EXPECT_EQ(incValues(v), (std::vector<double>{-999.99, 40, 40}));
    ASSERT_TRUE(s.GetCellTimeSeriesValues(1, 1, v, 5, 3));
    EXPECT_EQ(v.UBound(), 0);

    ASSERT_TRUE(s.GetCellTimeSeriesDates(1, 1, v, 2, 4));
    const std::vector<double> dates = incValues(v);
    ASSERT_EQ(dates.size(), 3u);
    EXPECT_DOUBLE_EQ(dates[0], contract().Time(2));
    EXPECT_NEAR(dates[2] - dates[0], 2.0 / 24, 1e-9);

    // Running cell index row by row with the layer's columns.
    struct History {
        int32_t cellIndex;
        double value;
    } const histories[] = {{1, 10}, {6, 70}, {7, 80}, {36, 20}};
    for (const History& h : histories) {
        vb::Array<double> history;
        ASSERT_TRUE(s.GetDataHistory(1, h.cellIndex, history)) << h.cellIndex;
        EXPECT_EQ(history.UBound(), 9);
        EXPECT_EQ(history(1), h.value) << h.cellIndex;
    }
    vb::Array<double> untouched(0, 2);
    untouched(1) = 42;
    EXPECT_FALSE(s.GetDataHistory(2, 1, untouched));
    EXPECT_EQ(untouched(1), 42);
    // Indexes outside the 6 x 6 cells are refused; near -2^31 the row
    // used to be worked out by a subtraction that overflowed 32 bits
    // (INT32_MIN + 2 is a multiple of 6).
    for (const int32_t outside : {INT32_MIN, INT32_MIN + 2, -6, -1, 0, 37, INT32_MAX - 3, INT32_MAX}) {
        EXPECT_FALSE(s.GetDataHistory(1, outside, untouched)) << outside;
        EXPECT_EQ(untouched(1), 42);
    }

    data->ApplySteps(1, 4, layer.get(), false);
    ASSERT_TRUE(s.GetCellTimeSeriesCurrentValue(1, 1, value));
    EXPECT_EQ(value, 40);
    ASSERT_TRUE(s.GetCellTimeSeriesCurrentDate(6, 6, date));
    EXPECT_EQ(date, contract().Time(4));

    // A data object that read nothing answers False and leaves the outputs.
    CDataInc none;
    ICellSeries& n = none;
    value = 3;
    EXPECT_FALSE(n.GetCellTimeSeriesCurrentValue(1, 1, value));
    EXPECT_FALSE(n.GetCellTimeSeriesValues(1, 1, untouched));
    EXPECT_EQ(value, 3);
    EXPECT_EQ(untouched(1), 42);
}

namespace {

// Drawing on a 40 x 30 image: a layer of 4 x 3 cells of 10, drawn one map
// unit to a pixel; classes 1, 2 and 3 red, green and blue.
class DataIncDrawing : public DataInc {
protected:
    void SetUp() override
    {
        DataInc::SetUp();
        properties = std::make_shared<CDataProperties>();
        properties->setNrOfClasses(3);
        properties->Reclassify();
        properties->setColor(1, gdi::RGB(255, 0, 0));
        properties->setColor(2, gdi::RGB(0, 255, 0));
        properties->setColor(3, gdi::RGB(0, 0, 255));
        image = QImage(40, 30, QImage::Format_RGB32);
        image.fill(Qt::white);
        background = QImage(40, 30, QImage::Format_RGB32);
        background.fill(QColor(128, 128, 128));
        dc = gdi::CreateImageDC(image);
        backgroundDc = gdi::CreateImageDC(background);
    }
    void TearDown() override
    {
        gdi::DeleteDC(dc);
        gdi::DeleteDC(backgroundDc);
    }
    void loadDrawing(dgCornerPosition corner)
    {
        // Step 1: (1, 1) red, (2, 2) green, (4, 3) blue, (3, 1) class 5 (no
        // colour); step 2: (1, 1) without class, (2, 1) red.
        load("MAIN DIMENSIONS A B 4 3\r\nGRID A B C 10 0 0\r\nCLASSES OF INCREMENTAL FILE H\r\n1\r\n2\r\n3\r\n4\r\n5\r\n"
             "ENDCLASSES\r\n1 0 1\r\n1 1 1\r\n2 2 2\r\n4 3 3\r\n3 1 5\r\n2 0 1\r\n1 1 0\r\n2 1 1\r\n",
             4, 3, corner);
        layer->setZoomPixelsPerX(1);
        layer->setZoomPixelsPerY(1);
        layer->setZoomWindowXMin(0);
        layer->setZoomWindowXMax(40);
        layer->setZoomWindowYMin(0);
        layer->setZoomWindowYMax(30);
        layer->setFirstVisibleCol(1);
        layer->setLastVisibleCol(4);
        layer->setFirstVisibleRow(1);
        layer->setLastVisibleRow(3);
    }
    QRgb at(int x, int y) const { return image.pixel(x, y) & 0xFFFFFF; }

    QImage image, background;
    gdi::HDC dc = 0, backgroundDc = 0;
};

constexpr QRgb kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF, kGrey = 0x808080, kBlack = 0;

} // namespace

TEST_F(DataIncDrawing, AllCellsOfABottomLeftLayerFillTheirOwnRows)
{
    loadDrawing(dgCPLeftBottom);
    data->ApplySteps(1, 1, layer.get(), false);
    data->DrawAllCells(dc, 0, layer.get());
    // Row 1 is the bottom row: cell (1, 1) covers x 0..9 and y 20..29.
    EXPECT_EQ(at(0, 20), kRed);
    EXPECT_EQ(at(9, 29), kRed);
    EXPECT_EQ(at(10, 25), kWhite);
    EXPECT_EQ(at(5, 19), kWhite);
    EXPECT_EQ(at(15, 15), kGreen);
    EXPECT_EQ(at(35, 0), kBlue);
    EXPECT_EQ(at(39, 9), kBlue);
    EXPECT_EQ(at(35, 10), kWhite);
    EXPECT_EQ(at(25, 25), kWhite); // class 5 has no colour
}

TEST_F(DataIncDrawing, AllCellsOfATopLeftLayer)
{
    loadDrawing(dgCPLeftTop);
    layer->sety0(30);
    data->ApplySteps(1, 1, layer.get(), false);
    data->DrawAllCells(dc, 0, layer.get());
    // File rows are flipped for a top-left layer: file row 1 is layer row 3,
    // the bottom row again.
    EXPECT_EQ(at(5, 25), kRed);
    EXPECT_EQ(at(35, 5), kBlue);
    // Only the visible cells.
    image.fill(Qt::white);
    layer->setLastVisibleCol(2);
    data->DrawAllCells(dc, 0, layer.get());
    EXPECT_EQ(at(5, 25), kRed);
    EXPECT_EQ(at(35, 5), kWhite);
}

TEST_F(DataIncDrawing, ChangedCellsAreDrawnOrCopiedBackFromTheBackground)
{
    loadDrawing(dgCPLeftBottom);
    data->ApplySteps(1, 1, layer.get(), false);
    data->DrawAllCells(dc, 0, layer.get());
    layer->sethDcBackGround(backgroundDc);
    const int handles = gdi::liveHandleCount();
    data->ApplySteps(2, 2, layer.get(), false);
    QImage buffer(40, 30, QImage::Format_RGB32);
    buffer.fill(Qt::white);
    const gdi::HDC bufferDc = gdi::CreateImageDC(buffer);
    data->DrawChangedCells(dc, bufferDc, layer.get());
    // Without a line: the erased cell is its own 10 x 10 block of background.
    EXPECT_EQ(at(0, 20), kGrey);
    EXPECT_EQ(at(9, 29), kGrey);
    EXPECT_EQ(at(10, 20), kRed);
    EXPECT_EQ(buffer.pixel(15, 25) & 0xFFFFFF, kRed);
    EXPECT_EQ(buffer.pixel(5, 25) & 0xFFFFFF, kGrey);
    EXPECT_EQ(gdi::liveHandleCount(), handles + 1); // only the buffer's DC

    // With a black line: one pixel more of background, and the edge shared
    // with the red neighbour on the right drawn again.
    layer->Line()->setStyle(mplLSSolid);
    layer->Line()->setColor(0);
    image.fill(Qt::white);
    data->DrawAllCells(dc, 0, layer.get());
    data->DrawChangedCells(dc, 0, layer.get());
    EXPECT_EQ(at(5, 25), kGrey);
    EXPECT_EQ(at(10, 25), kBlack);
    EXPECT_EQ(at(5, 20), kGrey);
    gdi::DeleteDC(bufferDc);

    // An empty list draws nothing and makes no object.
    const QImage before = image.copy();
    data->ApplySteps(2, 2, layer.get(), false);
    ASSERT_EQ(data->ChangedCount(), 0);
    const int live = gdi::liveHandleCount();
    data->DrawChangedCells(dc, 0, layer.get());
    EXPECT_EQ(gdi::liveHandleCount(), live);
    EXPECT_EQ(image, before);
}

// A picture of two steps of a 12 x 8 layer drawn at 16 pixels a cell with
// black cell outlines, kept under "pictures/" to look at: step 1 drawn
// whole, then step 2 drawn over it by its changed cells (erased cells come
// back from the grey background, their shared edges drawn again).
TEST_F(DataIncDrawing, PictureOfTwoStepsForTheEye)
{
    QByteArray text = "MAIN DIMENSIONS A B 12 8\r\nGRID A B C 10 0 0\r\nCLASSES OF INCREMENTAL FILE H\r\n1\r\n2\r\n3\r\n"
                      "ENDCLASSES\r\n1 0 1\r\n";
    for (int r = 1; r <= 8; ++r)
        for (int c = 1; c <= 12; ++c)
            if ((c - 6) * (c - 6) + (r - 4) * (r - 4) < 14) text += QByteArray::number(c) + ' ' + QByteArray::number(r) + ' '
                                                                    + QByteArray::number((c + r) % 3 + 1) + "\r\n";
    text += "2 0 1\r\n6 4 0\r\n7 4 0\r\n6 5 0\r\n1 1 3\r\n12 8 2\r\n";
    load(text, 12, 8, dgCPLeftBottom);
    image = QImage(192, 128, QImage::Format_RGB32);
    image.fill(Qt::white);
    background = QImage(192, 128, QImage::Format_RGB32);
    background.fill(QColor(200, 200, 200));
    gdi::DeleteDC(dc);
    gdi::DeleteDC(backgroundDc);
    dc = gdi::CreateImageDC(image);
    backgroundDc = gdi::CreateImageDC(background);
    layer->setZoomPixelsPerX(1.6);
    layer->setZoomPixelsPerY(1.6);
    layer->setZoomWindowXMin(0);
    layer->setZoomWindowYMax(80);
    layer->setFirstVisibleCol(1);
    layer->setLastVisibleCol(12);
    layer->setFirstVisibleRow(1);
    layer->setLastVisibleRow(8);
    layer->Line()->setStyle(mplLSSolid);
    layer->sethDcBackGround(backgroundDc);
    data->ApplySteps(1, 1, layer.get(), false);
    data->DrawAllCells(dc, 0, layer.get());
    testsupport::keepPicture(image, QStringLiteral("inc-step-1"));
    // Cell (6, 4) lies in the middle, four rows from the bottom.
    EXPECT_NE(at(6 * 16 - 8, 128 - 4 * 16 + 8), kWhite);
    data->ApplySteps(2, 2, layer.get(), false);
    data->DrawChangedCells(dc, 0, layer.get());
    testsupport::keepPicture(image, QStringLiteral("inc-step-2"));
    EXPECT_EQ(at(6 * 16 - 8, 128 - 4 * 16 + 8), 0xC8C8C8u);
    EXPECT_EQ(at(8, 120), kBlue);
}
