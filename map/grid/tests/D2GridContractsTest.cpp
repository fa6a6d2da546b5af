// The grid layer as an object and through its contracts: defaults, the
// stored copy deleted on exit, the settings event, the drawing record, the
// layer contract's own rules, the data sets and the settings snapshot, the
// two empty contract classes, and creation through the class registry.
#include "ZDataTestSupport.h"

#include "com/ClassRegistry.h"
#include "map/grid/D2Grid.h"
#include "map/grid/D2GridData.h"
#include "map/grid/D2Grids.h"
#include "map/contracts/NullContracts.h"
#include "map/grid/GridContracts.h"
#include "map/grid/ZData.h"
#include "map/objects/Version.h"

using namespace ovngrid;

namespace {

// A layer on the heap is used here because its parts are asked for their parent, and the parent
// must be the same pointer that the test holds.
TEST(GridLayer, ANewLayerHasItsDefaults)
{
    auto g = std::make_shared<CD2Grid>();
    EXPECT_EQ(g->ArrowUnitFactor(), 0.75);
    EXPECT_EQ(g->CircleUnitFactor(), 0.75);
    EXPECT_TRUE(g->FilenameStoredDeleteOnExit());
    EXPECT_FALSE(g->Valid());
    EXPECT_FALSE(g->Visible());
    EXPECT_FALSE(g->Selectable());
    EXPECT_FALSE(g->InLegend());
    EXPECT_FALSE(g->ShowInLegend());
    EXPECT_EQ(g->TilesCount(), 0);
    EXPECT_EQ(g->CornerPosition(), dgCPLeftTop);
    EXPECT_EQ(g->Line()->Style(), mplLSInvisible);
    EXPECT_EQ(g->Line()->Width(), 1.0);
    EXPECT_EQ(g->Fill()->Style(), mplFSTransparant);
    EXPECT_EQ(g->ZData()->Parent(), g.get());
    EXPECT_EQ(g->Data()->Parent(), g.get());
    EXPECT_EQ(g->Version()->Title(), QStringLiteral("ovnGrid"));

    for (const auto& [given, kept] : std::vector<std::pair<double, double>>{{0, 0.75}, {-2, 0.75}, {0.001, 0.001}}) {
        // Zero and negative factors leave 0.75 in place, while 0.001 is kept as given, so the rule
        // is "greater than zero" and not some larger minimum.
        g->setArrowUnitFactor(given);
        g->setCircleUnitFactor(given);
        EXPECT_EQ(g->ArrowUnitFactor(), kept);
        EXPECT_EQ(g->CircleUnitFactor(), kept);
    }
    // A setter takes the very object.
    auto fill = std::make_shared<CFill>();
    g->setFill(fill);
    fill->setColor(0xFF);
    // The colour is changed after the fill was handed over and is read back through the layer,
    // which proves that both share one object. The cast picks the fill contract, since the line
    // contract has a colour too.
    EXPECT_EQ(static_cast<IFill&>(*g).Color(), 0xFF);
    g->setIdentifier(vb::Variant(QStringLiteral("x")));
    EXPECT_EQ(g->Identifier().toString(), QStringLiteral("x"));
}

TEST(GridLayer, TheStoredCopyGoesWithTheLayerUnlessItIsToStay)
{
    QTemporaryDir dir;
    for (const bool deleteOnExit : {true, false}) {
        // Each pass has its own file name, so the outcome of one pass cannot influence the check
        // of the other.
        const QString copy = dir.filePath(deleteOnExit ? "copy1.asc" : "copy2.asc");
        gridtest::writeBytes(copy, "x");
        {
            // The inner block ends the layer's life before the file is checked, because the
            // deletion happens on destruction.
            CD2Grid g;
            g.SetFilenameStored(copy, QStringLiteral("original.asc"));
            g.setFilenameStoredDeleteOnExit(deleteOnExit);
            EXPECT_EQ(g.FileNameOriginal(), QStringLiteral("original.asc"));
        }
        EXPECT_EQ(QFileInfo::exists(copy), !deleteOnExit);
    }
    CD2Grid nothingStored; // no name: nothing to delete, nothing fails
}

TEST(GridLayer, ApplySettingsLetsTheHandlersDecideTheRedraw)
{
    CD2Grid g;
    int raised = 0;
    // The handler receives the flag by reference. It first sees the true passed to ApplySettings,
    // and the false it writes is what the layer ends up with.
    g.GridSettingsApply.connect([&](bool& redraw) {
        ++raised;
        EXPECT_TRUE(redraw);
        redraw = false;
    });
    // Starting from true makes the final false the work of ApplySettings and not just a value left
    // from before.
    g.setNeedsRedraw(true);
    g.ApplySettings(true);
    EXPECT_EQ(raised, 1);
    EXPECT_FALSE(g.NeedsRedraw());
}

TEST(GridLayer, TheDrawingRecordCarriesTheLayerAndDrawingTakesItsCopies)
{
    auto g = gridtest::makeLayer(5, 3, dgCPLeftBottom, 7, 8);
    // A negative width is given on purpose: the record below holds 25, so the sign is dropped on
    // the way.
    g->setColWidth(-25);
    g->setPixelsPerX(0.8);
    g->ZoomWindow()->setxMin(1);
    g->ZoomWindow()->setxMax(2);
    g->ZoomWindow()->setyMin(3);
    g->ZoomWindow()->setyMax(4);
    // Draw returns false here, yet it still takes the copies of the zoom window that the record
    // reports afterwards.
    EXPECT_FALSE(g->Draw(0, 0));
    g->ZoomWindow()->setxMin(100); // later changes do not reach the record
    // This is a copy of the record. Changes to it reach the layer when it is handed back through
    // setDrawInfo.
    TGridDrawInfo d = g->DrawInfo();
    EXPECT_EQ(d.ColWidth, 25);
    EXPECT_EQ(d.CornerPosition, dgCPLeftBottom);
    EXPECT_EQ(d.Cols, 5);
    EXPECT_EQ(d.X0, 7);
    EXPECT_EQ(d.PixelsPerX, 0.8);
    EXPECT_EQ(std::vector<double>({d.ZoomWindowXMin, d.ZoomWindowXMax, d.ZoomWindowYMin, d.ZoomWindowYMax}),
              std::vector<double>({1, 2, 3, 4}));
    EXPECT_EQ(d.LineStyle, mplLSInvisible);
    EXPECT_EQ(d.FirstCellX, 0);
    // Given back: the spare value, the copies and the visible range.
    d.Spare = 2.5;
    d.RowWidth = -4;
    d.FirstVisibleCol = 2;
    d.PixelsPerY = 3;
    g->setDrawInfo(d);
    // The whole-number property gives 2 for a spare value of 2.5, but the record keeps the
    // fraction, as the last check of this test shows.
    EXPECT_EQ(g->Spare(), 2);
    // The sign is dropped on this path as well: -4 in the record becomes a row width of 4.
    EXPECT_EQ(g->RowWidth(), 4);
    EXPECT_EQ(g->FirstVisibleCol(), 2);
    EXPECT_EQ(g->ZoomPixelsPerY(), 3);
    EXPECT_EQ(g->DrawInfo().Spare, 2.5);
}

TEST(GridLayer, TheLayerContractHasRulesOfItsOwn)
{
    auto g = std::make_shared<CD2Grid>();
    ILayer& layer = *g;
    g->setID(QStringLiteral("A12"));
    // While the layer has no name, the contract answers with the ID; the layer's own Name stays
    // empty. Code that needs to know whether a name was set must ask the layer itself.
    EXPECT_EQ(layer.Name(), QStringLiteral("A12"));
    EXPECT_EQ(g->Name(), QString());
    layer.setName(QStringLiteral("Depth"));
    EXPECT_EQ(layer.Name(), QStringLiteral("Depth"));

    layer.setKey(QStringLiteral("k1"));
    // The key can be set once. A second value is ignored without an error.
    layer.setKey(QStringLiteral("k2"));
    EXPECT_EQ(layer.Key(), QStringLiteral("k1"));

    // Writing through the contract reaches the layer, but reading through the contract gives -999
    // whatever was written. The real value is read from the class.
    layer.setTransparency(0.5);
    EXPECT_EQ(layer.Transparency(), -999);
    EXPECT_EQ(g->Transparency(), 0.5);
    EXPECT_EQ(layer.LayerType(), 4);
    EXPECT_EQ(layer.Item(), std::static_pointer_cast<com::Object>(std::static_pointer_cast<ILayer>(g)));
    EXPECT_EQ(layer.Symbol(), nullptr);
    TDevice dev;
    EXPECT_TRUE(layer.Draw(dev, false, false)); // hidden: nothing to draw

    // In view through the full extent and the zoom range, and never hidden.
    g->FullExtent()->setxMax(10);
    g->FullExtent()->setyMax(10);
    TRectDouble view{0, 0, 20, 20};
    // The extents overlap already, so it is the hidden state alone that gives false here.
    EXPECT_FALSE(layer.InView(view));
    g->setVisible(true);
    EXPECT_TRUE(layer.InView(view));
    // This view is as large as the first one, so its position decides and not the zoom range.
    TRectDouble away{100, 100, 120, 120};
    EXPECT_FALSE(layer.InView(away));
    // The layer spans 10 of the view's 20 units, a ratio of 0.5, which falls below the minimum of
    // 1 although the extents still overlap.
    g->ZoomRange()->setMin(1); // the layer is half the view's size
    EXPECT_FALSE(layer.InView(view));

    // Another implementation of the contract is refused with error 13, even though it satisfies
    // the parameter's type.
    EXPECT_EQ(gridtest::errorOf([&] { layer.setFullExtent(std::make_shared<IExtentNull>()); }), 13);
    EXPECT_EQ(gridtest::errorOf([&] { layer.setZoomRange(std::make_shared<IZoomRangeNull>()); }), 13);

    // Line, fill and dimensions reach the layer's own objects and fields.
    ILine& line = *g;
    line.setColor(0x123456);
    EXPECT_EQ(g->Line()->Color(), 0x123456);
    EXPECT_EQ(line.Clone(), nullptr);
    EXPECT_EQ(static_cast<IFill&>(*g).Clone(), nullptr);
    IRowColDim& dims = *g;
    // The contract speaks of row height where the class says row width; both mean the same field.
    dims.setRowHeight(12.5);
    dims.setCols(7);
    EXPECT_EQ(g->RowWidth(), 12.5);
    EXPECT_EQ(g->Cols(), 7);
    EXPECT_EQ(static_cast<ILayerLegend&>(*g).DrawLegend(0, 0, 0, 0, 0, 0, 0), 0);
}

class GridDataSets : public gridtest::FolderTest {
protected:
    // A layer whose value grid and time-dependent data are both valid, on
    // the files given.
    std::shared_ptr<CD2Grid> withBoth(const QString& valueFile, const QString& dynamicFile)
    {
        auto g = std::make_shared<CD2Grid>();
        g->setFilename(valueFile);
        g->LoadHeader();
        g->ZData()->setFilename(valueFile);
        g->ZData()->OpenData();
        g->Data()->setFilename(dynamicFile);
        // Loading the header is enough to make the time-dependent data valid for these tests; its
        // values are not loaded.
        g->Data()->LoadHeader();
        return g;
    }
};

TEST_F(GridDataSets, OneOrTwoDataSetsByTheirValidityAndFiles)
{
    auto fresh = std::make_shared<CD2Grid>();
    IDataSets& none = *fresh;
    // The count is 1 even with no valid data, so callers must still expect a null item at index 1.
    EXPECT_EQ(none.Count(), 1);
    EXPECT_EQ(none.Item(1), nullptr);
    // An index beyond the count is not stored; the selection reads 1 afterwards.
    none.setSelectedIndex(3);
    EXPECT_EQ(none.SelectedIndex(), 1);

    gridtest::writeAsciiGrid(path("depth.asc"), 3, 2, 0, 0, 10);
    gridtest::writeAsciiGrid(path("level.asc"), 3, 2, 0, 0, 10);
    // The same file (another case, blanks around it): one data set, the
    // time-dependent one.
    auto same = withBoth(path("depth.asc"), QStringLiteral("  ") + path("depth.asc"));
    // The rules below depend on both sets being valid, so the test stops here if the setup failed.
    ASSERT_TRUE(same->ZData()->Valid() && same->Data()->Valid());
    IDataSets& one = *same;
    EXPECT_EQ(one.Count(), 1);
    EXPECT_EQ(one.Item(1), std::static_pointer_cast<IDataSet>(same->Data()));
    EXPECT_EQ(one.Item(2), std::static_pointer_cast<IDataSet>(same->Data()));

    auto both = withBoth(path("depth.asc"), path("level.asc"));
    IDataSets& two = *both;
    EXPECT_EQ(two.Count(), 2);
    // With two different files the value grid comes first and the time-dependent data second.
    EXPECT_EQ(two.Item(1), std::static_pointer_cast<IDataSet>(both->ZData()));
    EXPECT_EQ(two.Item(2), std::static_pointer_cast<IDataSet>(both->Data()));
    EXPECT_EQ(two.Item(3), nullptr);
    two.setSelectedIndex(2);
    EXPECT_EQ(two.SelectedIndex(), 2);

    // Only one valid: that one, whatever the index.
    both->Data()->Clear();
    EXPECT_EQ(two.Item(2), std::static_pointer_cast<IDataSet>(both->ZData()));

    // Setting a data set wants the library's own class.
    EXPECT_EQ(gridtest::errorOf([&] { two.setItem(1, both->Data()); }), 13);
    auto other = std::make_shared<CZData>();
    // The layer takes over the very object at index 1, replacing its value grid.
    two.setItem(1, other);
    EXPECT_EQ(both->ZData(), other);
    two.setItem(5, other); // ignored
}

TEST_F(GridDataSets, StoreChangeRestoreBringsTheSettingsBack)
{
    gridtest::writeAsciiGrid(path("depth.asc"), 3, 2, 0, 0, 10);
    auto g = std::make_shared<CD2Grid>();
    g->setFilename(path("depth.asc"));
    g->LoadHeader();
    g->ZData()->OpenData();
    g->setVisible(true);
    g->setName(QStringLiteral("Diepte"));
    g->Line()->setColor(0x0000FF);
    g->ZData()->Properties()->setNrOfClasses(4);
    ILayer& layer = *g;
    // Store returns false although the snapshot is taken, as the restored values below prove. The
    // result must not be read as success or failure, and the same goes for Restore.
    EXPECT_FALSE(layer.Store());

    g->setVisible(false);
    g->setName(QStringLiteral("Other"));
    g->Line()->setColor(0x00FF00);
    g->ZData()->Properties()->setNrOfClasses(7);
    g->Font()->setSize(30); // not in the snapshot
    EXPECT_FALSE(layer.Restore());
    EXPECT_TRUE(g->Visible());
    EXPECT_EQ(g->Name(), QStringLiteral("Diepte"));
    EXPECT_EQ(g->Line()->Color(), 0x0000FF);
    EXPECT_EQ(g->ZData()->Properties()->NrOfClasses(), 4);
    // The font keeps the size set after Store, because restoring leaves settings outside the
    // snapshot alone.
    EXPECT_EQ(g->Font()->Size(), 30);
    EXPECT_FALSE(layer.RemoveStore());
    EXPECT_FALSE(layer.SaveDefaults());
}

TEST(GridContracts, TheContractClassesThemselvesAnswerNothing)
{
    ICellSeriesNull series;
    ICellSeries& s = series;
    // The 42 here and the 7 in the array are markers: finding them unchanged afterwards proves
    // that the calls leave their output arguments untouched.
    double value = 42;
    vb::Array<double> values(0, 2);
    values(2) = 7;
    EXPECT_FALSE(s.GetCellTimeSeriesCurrentValue(1, 1, value));
    EXPECT_FALSE(s.GetCellTimeSeriesCurrentDate(1, 1, value));
    EXPECT_FALSE(s.GetCellTimeSeriesValues(1, 1, values));
    EXPECT_FALSE(s.GetCellTimeSeriesDates(1, 1, values));
    EXPECT_FALSE(s.GetDataHistory(1, 1, values));
    EXPECT_EQ(value, 42);
    EXPECT_EQ(values(2), 7);
    ID2GridDimensionNull dimension;
    ID2GridDimension& d = dimension;
    EXPECT_EQ(d.Cols(), 0);
    EXPECT_EQ(d.CornerPosition(), dgCPLeftTop);
    EXPECT_EQ(d.ColWidth(), 0);
}

TEST(GridContracts, ClientsCreateTheLayerAndTheCollectionByName)
{
    const auto layer = com::createObjectAs<CD2Grid>(QStringLiteral("ovnGrid.CD2Grid"));
    EXPECT_TRUE(layer);
    // The collection is created by its class identifier, the layer above by its text name, so both
    // ways into the registry are covered.
    const auto grids = com::createObjectAs<CD2Grids>(CD2Grids::CLSID);
    EXPECT_TRUE(grids);
    EXPECT_TRUE(com::supports(*layer, CD2Grid::IID_v3));
    EXPECT_TRUE(com::supports(*layer, ILayer::IID));
    EXPECT_TRUE(com::supports(*layer, IDataSets::IID));
    // The time-dependent data set cannot be created by name and raises error 429; clients reach it
    // through a layer's Data.
    EXPECT_EQ(gridtest::errorOf([] { com::createObject(QStringLiteral("ovnGrid.CD2GridData")); }), 429);
}

} // namespace
