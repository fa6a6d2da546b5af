// The value grid's contracts and the rest of its members: the settings
// snapshot, band switching with a comparison band, band ranges from
// statistics files, the option flags, cell series over blocks, clearing,
// saving, binary copies and the shade scale factor.
#include "ZDataTestSupport.h"

#include "map/grid/D2GridData.h"
#include "map/grid/GridSnapshots.h"
#include "map/gridrender/Isoline.h"
#include "map/gridrender/Shade.h"
#include "map/objects/FontLabelSymbol.h"
#include "map/objects/LineFillBorder.h"

#include <cmath>

using namespace ovngrid;
using namespace zdatatest;

namespace {

class ZDataContracts : public gridtest::FolderTest {};

} // namespace

TEST_F(ZDataContracts, ASnapshotBringsBackWhatADialogChanged)
{
    writeBil(path(QStringLiteral("g")), 3, 2, 32, {1, 2, 3, 4, 5, 6});
    auto g = layerFor(path(QStringLiteral("g.bil")));
    CZData& z = *g->ZData();
    z.setVisible(true);
    ASSERT_TRUE(z.Visible());
    CDataProperties& p = *z.Properties();
    p.setOptions(1);
    TZDataSettings snapshot;
    StoreZDataSettings(z, snapshot);

    p.setColorScheme(4);
    p.setNrOfClasses(5);
    p.setMinValue(-10);
    p.setMaxValue(90);
    p.Reclassify();
    p.setOptions(2);
    p.setOutOfRangeAsMissing(true);
    IDataShade& shade = z;
    shade.setAzimuth(90);
    IDataShade2& shade2 = z;
    shade2.setMidShadeIndex(64);
    IDataIsoline& iso = z;
    iso.setStepRange(4);
    z.Isoline()->setFont(std::make_shared<CFont>()); // another font object now
    z.Isoline()->Font()->setBold(true);
    z.setSmoothing(true);
    z.Clear(); // invalid and hidden
    ASSERT_FALSE(z.Visible());

    RestoreZDataSettings(snapshot, z);
    EXPECT_EQ(p.ColorScheme(), 1);
    EXPECT_EQ(p.NrOfClasses(), 10);
    EXPECT_EQ(p.MaxValue(), snapshot.Properties.MaxValue);
    EXPECT_EQ(p.Limit(3), snapshot.Properties.Limits(3));
    EXPECT_EQ(p.Options(), 2) << "not part of the snapshot";
    EXPECT_TRUE(p.OutOfRangeAsMissing()) << "not part of the snapshot";
    EXPECT_EQ(shade.Azimuth(), 315);
    EXPECT_EQ(shade2.MidShadeIndex(), 30);
    EXPECT_EQ(iso.StepRange(), 1);
    EXPECT_FALSE(z.Isoline()->Font()->Bold()) << "restored into the object held now";
    EXPECT_FALSE(z.Smoothing());
    EXPECT_TRUE(z.Visible()) << "restoring Visible reopened the layer's file";
    EXPECT_TRUE(z.Valid());

    // A record without a colour list leaves the colours as they are.
    p.setColor(2, 0x123456);
    TZDataSettings noColours = snapshot;
    noColours.Properties.Colors.Erase();
    RestoreZDataSettings(noColours, z);
    EXPECT_EQ(p.Color(2), 0x123456);
    // The data set's own snapshot members keep nothing.
    IDataSet& set = z;
    EXPECT_FALSE(set.Store());
    EXPECT_FALSE(set.Restore());
    EXPECT_FALSE(set.RemoveStore());
}

TEST(ZDataSnapshot, TheLayerSymbolComesBackWithoutItsFont)
{
    CSymbol symbol;
    symbol.setCharacter(65);
    symbol.setSize(12);
    symbol.setTag(QStringLiteral("t"));
    symbol.Fill()->setColor(0xFF);
    TSymbol record;
    StoreGridSymbol(symbol, record);
    symbol.setCharacter(66);
    symbol.setSize(3);
    symbol.setTag(QString());
    symbol.Fill()->setColor(0);
    symbol.Font()->setName(QStringLiteral("Changed"));
    RestoreGridSymbol(record, symbol);
    EXPECT_EQ(symbol.Character(), 65);
    EXPECT_EQ(symbol.Size(), 12);
    EXPECT_EQ(symbol.Tag(), QStringLiteral("t"));
    EXPECT_EQ(symbol.Fill()->Color(), 0xFF);
    EXPECT_EQ(symbol.Font()->Name(), QStringLiteral("Changed"));
}

TEST_F(ZDataContracts, SwitchingBandsTakesTheRangeOfTheBandLessTheComparisonBand)
{
    writeBil(path(QStringLiteral("b")), 3, 2, 32, {1, 2, 3, 4, 5, 6}, -9999, 0, 0, 3);
    writeStx(path(QStringLiteral("b")), {{0, 10}, {5, 30}, {-1, 1}});
    auto g = layerFor(path(QStringLiteral("b.bil")));
    CZData& z = *g->ZData();
    z.OpenData();
    IData& data = z;
    IDataSet& set = z;
    EXPECT_EQ(data.NrOfParameters(), 3);
    EXPECT_EQ(data.CurParameter(), 1);

    // The current band changes nothing.
    const bool fixed = z.ClassificationFixed();
    data.setCurParameter(1);
    EXPECT_EQ(z.ClassificationFixed(), fixed);
    EXPECT_FALSE(z.ParameterChanged());

    data.setCurParameter(2);
    EXPECT_EQ(data.CurParameter(), 2);
    EXPECT_EQ(z.MinValue(), 5);
    EXPECT_EQ(z.MaxValue(), 30);
    set.setCompare(true);
    EXPECT_TRUE(set.Compare());
    EXPECT_EQ(z.TopoInfo()->Compare()->Band(), 2) << "the band current when comparing starts";
    data.setCurParameter(1);
    EXPECT_EQ(z.Properties()->Parameter(), QStringLiteral("Band 1 - Band 2"));
    EXPECT_EQ(z.MinValue(), -20); // 0 - 5 and 10 - 30, ordered
    EXPECT_EQ(z.MaxValue(), -5);
    EXPECT_TRUE(z.RangeKnown());
    EXPECT_TRUE(z.ParameterChanged());

    set.setCompare(false);
    EXPECT_EQ(z.TopoInfo()->Compare()->Band(), 0);
    data.setCurParameter(3);
    data.setCurParameter(0); // outside: band 1
    EXPECT_EQ(data.CurParameter(), 1);
    EXPECT_EQ(z.MaxValue(), 10);
    data.setCurParameter(0); // band 1 again: switched anew
    EXPECT_TRUE(z.ParameterChanged());
    EXPECT_FALSE(z.ClassificationFixed());

    // An automatic equal-interval classification without a legend starts
    // from the range of the band it leaves (0..10 in 4 classes of 2.5), then
    // takes ten classes of that step.
    z.Properties()->setClassificationType(mplCfEqualIntervalAutomatic);
    z.Properties()->setNrOfClasses(4);
    data.setCurParameter(2);
    EXPECT_EQ(z.Properties()->MinValue(), 0);
    EXPECT_EQ(z.Properties()->MaxValue(), 25);
}

TEST_F(ZDataContracts, BandRangesComeFromTheStatisticsFilesOfTheFileOrItsTiles)
{
    CZData z; // NoData -999
    struct Case {
        double stxMin, stxMax;
        bool found;
        double lo, hi;
    };
    const Case cases[] = {
        {-999, 40, true, 0, 40},  {-999, -5, true, -5, -5}, {3, -999, true, 3, 3},
        {-3, -999, true, -3, 0},  {9, 2, false, 0, 0},      {-999, -999, false, 0, 0},
    };
    writeBil(path(QStringLiteral("s")), 2, 2, 32, {1, 2, 3, 4});
    for (const Case& c : cases) {
        writeStx(path(QStringLiteral("s")), {{c.stxMin, c.stxMax}});
        double lo = 77, hi = 88;
        EXPECT_EQ(z.GetBandRange(path(QStringLiteral("s.bil")), nullptr, lo, hi, 1), c.found) << c.stxMin;
        EXPECT_EQ(lo, c.found ? c.lo : 77) << c.stxMin;
        EXPECT_EQ(hi, c.found ? c.hi : 88) << c.stxMin;
    }
    double lo = 77, hi = 88;
    EXPECT_FALSE(z.GetBandRange(path(QStringLiteral("none.bil")), nullptr, lo, hi, 1));
    writeBil(path(QStringLiteral("n")), 2, 2, 32, {1, 2, 3, 4});
    EXPECT_FALSE(z.GetBandRange(path(QStringLiteral("n.bil")), nullptr, lo, hi, 1)) << "no .stx beside it";

    // Tiles: 2..5, 1..4 and one without statistics give 1..5; the tile's own
    // no-data value is passed over.
    std::vector<TGridTile> tiles;
    const double ranges[][2] = {{2, 5}, {1, 4}, {-9999, 3}};
    for (int t = 0; t < 4; ++t) {
        const QString base = path(QStringLiteral("t%1").arg(t));
        writeBil(base, 2, 2, 32, {1, 2, 3, 4});
        if (t < 3) writeStx(base, {{ranges[t][0], ranges[t][1]}});
        TGridTile tile;
        tile.FileName = base + QStringLiteral(".bil");
        tiles.push_back(tile);
    }
    auto g = gridtest::makeLayer(4, 4, dgCPLeftTop);
    g->setTiles(tiles);
    ASSERT_TRUE(z.GetBandRange(path(QStringLiteral("tiles.lst")), g.get(), lo, hi, 1));
    EXPECT_EQ(lo, 1);
    EXPECT_EQ(hi, 5);
}

TEST(ZDataFlags, IsolinesAddTheirFlag)
{
    CZData z;
    IDataSet& set = z;
    EXPECT_EQ(set.Flags(), 24445);
    z.Isoline()->setAllowIsolines(false);
    EXPECT_EQ(set.Flags(), 20349);
    EXPECT_EQ(set.Name(), QStringLiteral("ZData"));
    z.setName(QStringLiteral("mine"));
    EXPECT_EQ(set.Name(), QStringLiteral("ZData"));
    IData& data = z;
    EXPECT_EQ(data.Name(), QString());
    EXPECT_EQ(set.DataType(), 1);
    EXPECT_EQ(data.DataType(), 0);
    EXPECT_EQ(set.ParameterCount(), 1);
    EXPECT_FALSE(set.Enabled());
    EXPECT_EQ(data.Clone(), nullptr);
}

TEST_F(ZDataContracts, CellSeriesRunOverTheBlocks)
{
    // 5 blocks; cell (c, r) of block k holds 10 r + c + 1000 (k - 1).
    writeBil(path(QStringLiteral("s")), 3, 2, 32, {11, 12, 13, 21, 22, 23}, -9999, 0, 0, 1, 5);
    writeBytes(path(QStringLiteral("s.bld")), "[Block DateValue definition]\r\n2=36000.5\r\n");
    auto g = layerFor(path(QStringLiteral("s.bil")));
    CZData& z = *g->ZData();
    ICellSeries& series = z;
    vb::Array<double> values;
    values.ReDim(3, 3);
    EXPECT_FALSE(series.GetCellTimeSeriesDates(1, 1, values)) << "not open";
    EXPECT_EQ(values.LBound(), 3);
    z.OpenData();
    ASSERT_TRUE(z.Valid());

    ASSERT_TRUE(series.GetCellTimeSeriesDates(1, 1, values));
    ASSERT_EQ(values.UBound(), 5);
    EXPECT_EQ(values(1), 1); // a block without a date value: its number
    EXPECT_EQ(values(2), 36000.5);
    EXPECT_EQ(values(5), 5);
    ASSERT_TRUE(series.GetCellTimeSeriesDates(1, 1, values, 2, 9, -2));
    ASSERT_EQ(values.LBound(), 0);
    ASSERT_EQ(values.UBound(), 2);
    EXPECT_EQ(values(1), 36000.5);
    EXPECT_EQ(values(2), 4);
    EXPECT_FALSE(series.GetCellTimeSeriesDates(1, 1, values, 4, 2));
    EXPECT_EQ(values.UBound(), 0);

    ASSERT_TRUE(series.GetCellTimeSeriesValues(2, 1, values, 2, 9, -2));
    ASSERT_EQ(values.UBound(), 2);
    EXPECT_EQ(values(1), 1012);
    EXPECT_EQ(values(2), 3012);
    ASSERT_TRUE(series.GetCellTimeSeriesValues(3, 2, values));
    EXPECT_EQ(values(5), 4023);

    vb::Array<double> history;
    ASSERT_TRUE(series.GetDataHistory(1, 3, history)); // the last column of row 1
    EXPECT_EQ(history(1), 13);
    ASSERT_TRUE(series.GetDataHistory(1, 4, history)); // the first column of row 2
    EXPECT_EQ(history(1), 21);
    EXPECT_EQ(history(5), 4021);
    // Indexes outside the 3 x 2 cells are refused (INT32_MIN + 2, a
    // multiple of 3, used to overflow a 32-bit subtraction).
    for (const int32_t outside : {INT32_MIN, INT32_MIN + 2, -3, 0, 7, INT32_MAX}) {
        EXPECT_FALSE(series.GetDataHistory(1, outside, history)) << outside;
        EXPECT_EQ(history(1), 21);
    }

    double value = 0;
    IData& data = z;
    data.setCurTimeStep(2);
    EXPECT_EQ(data.CurTimeStep(), 2);
    ASSERT_TRUE(series.GetCellTimeSeriesCurrentDate(1, 1, value));
    EXPECT_EQ(value, 36000.5);
    ASSERT_TRUE(series.GetCellTimeSeriesCurrentValue(1, 2, value));
    EXPECT_EQ(value, 1021);
    EXPECT_FALSE(series.GetCellTimeSeriesCurrentValue(4, 1, value));
    data.setCurTimeStep(9);
    EXPECT_EQ(data.CurTimeStep(), 1);
    EXPECT_EQ(data.Time(0), 0);
    EXPECT_EQ(data.Time(6), 0);
    EXPECT_EQ(data.Time(3), 3);
}

TEST_F(ZDataContracts, ClearingSavingAndBinaryCopies)
{
    writeBil(path(QStringLiteral("g")), 3, 2, 32, {1.5, 2, 3, 4, 5, 6.25});
    auto g = layerFor(path(QStringLiteral("g.bil")));
    CZData& z = *g->ZData();
    EXPECT_FALSE(z.SaveData(path(QStringLiteral("out.asc")))) << "not open";
    z.OpenData();
    EXPECT_FALSE(z.SaveData(QStringLiteral(" ") + path(QStringLiteral("out.bil "))));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("out.bil"))));
    ASSERT_TRUE(z.SaveData(path(QStringLiteral("out.ASC"))));
    auto g2 = layerFor(path(QStringLiteral("out.ASC")));
    CZData& b = *g2->ZData();
    ASSERT_TRUE(b.SetBinaryForAscii(true, 3, 1 << 30));
    b.OpenData();
    ASSERT_TRUE(b.Valid());
    EXPECT_EQ(b.GetData(1, 1), 1.5);
    EXPECT_EQ(b.GetData(3, 2), 6.25);

    z.Properties()->setNrOfClasses(4);
    const auto reader = z.TopoInfo();
    z.setSmoothing(true);
    z.Clear();
    EXPECT_FALSE(z.Valid());
    EXPECT_FALSE(z.Smoothing());
    EXPECT_TRUE(z.Filename().isEmpty());
    EXPECT_NE(z.TopoInfo(), reader);
    EXPECT_EQ(z.Properties()->NrOfClasses(), 4);

    // The copy type outside 1..4 is stored as 3; a refused setting only
    // updates the switch.
    EXPECT_TRUE(z.SetBinaryForAscii(true, 7, 100, dir.path()));
    EXPECT_EQ(z.BinaryFileType(), 3);
    EXPECT_EQ(z.AsciiFileSizeForConversion(), 100);
    EXPECT_FALSE(z.SetBinaryForAscii(true, 2, 5, path(QStringLiteral("no such folder"))));
    EXPECT_EQ(z.BinaryFileType(), 3);
    EXPECT_EQ(z.AsciiFileSizeForConversion(), 100);
    EXPECT_TRUE(z.UseBinaryForAscii());
    EXPECT_TRUE(z.SetBinaryForAscii(false, 2, 5));
    EXPECT_FALSE(z.UseBinaryForAscii());
    EXPECT_EQ(z.BinaryFileType(), 3);
}

TEST_F(ZDataContracts, TheScaleFactorNeedsValuesReadOverMoreThanOneRowAndColumn)
{
    // A plane rising 10 per column and 20 per row: two differences, 20 and
    // 40, over a 3 x 3 window.
    std::vector<double> v;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) v.push_back(c * 10 + r * 20);
    writeBil(path(QStringLiteral("p")), 3, 3, 32, v);
    auto g = layerFor(path(QStringLiteral("p.bil")));
    CZData& z = *g->ZData();
    IDataShade& shade = z;
    IDataShade2& shade2 = z;
    double factor = -1;
    EXPECT_FALSE(shade.GetScaleFactor(factor));
    z.OpenData();
    EXPECT_FALSE(shade.GetScaleFactor(factor)) << "not read for drawing yet";
    EXPECT_EQ(factor, -1);
    viewWhole(*g);
    drawRead(z);
    ASSERT_TRUE(shade.GetScaleFactor(factor));
    EXPECT_GT(factor, 0);
    double again = -1;
    ASSERT_TRUE(shade2.GetScaleFactor(again)) << "through the shade settings and back";
    EXPECT_EQ(again, factor);
    EXPECT_EQ(shade.ScaleFactor(), 0.001) << "the property itself is not changed";
}

// A BIL cut short: its missing cells read as no data without a word, so an
// export used to write them as no data and report success. Saved as an
// ASCII grid, by the value grid itself (a row at a time) and by the data
// set of a grid layer (cell by cell), the first row that meets the end
// fails the export with the writer's error message, once, and leaves no
// file; the whole file saves without a message.
TEST_F(ZDataContracts, ACutBilIsNotSavedAsIfItWereWhole)
{
    const std::vector<double> values = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    writeBil(path(QStringLiteral("whole")), 3, 4, 16, values);
    writeBil(path(QStringLiteral("cut")), 3, 4, 16, values);
    // The cut file holds row 1 and the first cell of row 2.
    writeBytes(path(QStringLiteral("cut.bil")), gridtest::readBytes(path(QStringLiteral("whole.bil"))).left(8));
    struct Case {
        const char* file;
        bool dataSet; // through the layer's data set, else the value grid's own save
    };
    for (const Case& c : {Case{"whole.bil", false}, Case{"cut.bil", false}, Case{"whole.bil", true},
                          Case{"cut.bil", true}}) {
        SCOPED_TRACE(std::string(c.file) + (c.dataSet ? " data set" : " value grid"));
        const QString file = path(QString::fromLatin1(c.file));
        const bool cut = QByteArray(c.file) == "cut.bil";
        forms::PromptRecorder prompts;
        prompts.acceptDefaults();
        auto g = layerFor(file);
        const QString out = path(QStringLiteral("Out.asc"));
        QFile::remove(out);
        bool saved = false;
        if (c.dataSet) {
            CD2GridData d;
            d.setParent(g.get());
            d.setFilename(file);
            ASSERT_TRUE(d.LoadHeader());
            ASSERT_TRUE(d.LoadData());
            saved = d.SaveData(out);
        } else {
            CZData& z = *g->ZData();
            z.OpenData();
            ASSERT_TRUE(z.Valid());
            saved = z.SaveData(out);
        }
        if (!cut) {
            EXPECT_TRUE(saved);
            EXPECT_EQ(prompts.count(), 0u);
            EXPECT_TRUE(gridtest::readBytes(out).endsWith("10 11 12 \r\n"));
            continue;
        }
        EXPECT_FALSE(saved);
        EXPECT_FALSE(QFileInfo::exists(out));
        ASSERT_EQ(prompts.count(), 1u);
        EXPECT_EQ(prompts.last().text.toStdString(), ("Error: 62 Input past end of file: " + file).toStdString());
        EXPECT_EQ(prompts.last().title, "Saving file: " + out + ".");
    }
}
