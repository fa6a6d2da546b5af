// The value grid's state: defaults, the file name with its "/M2B" switch,
// visibility, the classification object, and the links to its layer and
// settings.
#include "ZDataTestSupport.h"

#include "map/gridrender/Isoline.h"
#include "map/gridrender/Shade.h"

using namespace ovngrid;
using namespace zdatatest;

TEST(ZDataModel, ANewValueGridHasTheDocumentedDefaults)
{
    CZData z;
    EXPECT_EQ(z.NoData(), -999);
    EXPECT_EQ(z.MinValue(), 0);
    EXPECT_EQ(z.MaxValue(), 100);
    EXPECT_TRUE(z.UseBinaryForAscii());
    EXPECT_EQ(z.BinaryFileType(), 3);
    EXPECT_EQ(z.AsciiFileSizeForConversion(), 0);
    EXPECT_FALSE(z.Valid());
    EXPECT_FALSE(z.Visible());
    const CDataProperties& p = *z.Properties();
    EXPECT_EQ(p.NrOfClasses(), 10);
    EXPECT_EQ(p.StepValue(), 10);
    EXPECT_EQ(p.MinValue(), 0);
    EXPECT_EQ(p.MaxValue(), 100);
    EXPECT_EQ(p.ValueFormat(), QStringLiteral("0.00"));
    EXPECT_FALSE(z.GetD2Data().has_value());
    // The read state starts reset: edges at the no-data value, sizes -1.
    EXPECT_EQ(z.ReadState().Left, -999);
    EXPECT_EQ(z.ReadState().DestinationCols, -1);
    EXPECT_EQ(z.ReadState().LastRow, -1);
    EXPECT_FALSE(z.ReadState().Changed);
    // It answers its own identifiers and the six contracts.
    for (const com::Guid& id : {CZData::IID, CZData::IID_v5, IDataSet::IID, IDataShade::IID, IData::IID,
                                ICellSeries::IID, IDataIsoline::IID, IDataShade2::IID})
        EXPECT_TRUE(com::supports(z, id));
}

TEST(ZDataModel, TheFileNameTakesTheIndexSwitchOffAMapFile)
{
    struct Case {
        const char* given;
        const char* file;
        const char* index;
    };
    const Case cases[] = {
        {"  /data/run.map /M2B /data/cells.m2b  ", "/data/run.map", "/data/cells.m2b"},
        {"/data/run.MAP /m2b   /data/cells.m2b", "/data/run.MAP", "/data/cells.m2b"},
        {"/data/grid.asc /M2B /data/cells.m2b", "/data/grid.asc", ""}, // the switch only counts for MAP files
        {"/data/run.map/M2B", "/data/run.map", ""},                     // no blank behind the switch
        {"/data/run.map", "/data/run.map", ""},
        {"C:\\data\\run.map /M2B C:\\data\\cells.m2b", "C:\\data\\run.map", "C:\\data\\cells.m2b"},
        // A folder whose name begins with m2b is no switch.
        {"/data/m2b_runs/run.map", "/data/m2b_runs/run.map", ""},
        {"/data/m2b/run.map /M2B /data/m2b/cells.m2b", "/data/m2b/run.map", "/data/m2b/cells.m2b"},
    };
    for (const Case& c : cases) {
        CZData z;
        z.setValid(true);
        z.setFilename(QString::fromUtf8(c.given));
        EXPECT_EQ(z.Filename(), QString::fromUtf8(c.file)) << c.given;
        EXPECT_EQ(z.M2BFile(), QString::fromUtf8(c.index)) << c.given;
        EXPECT_TRUE(z.Valid()) << "setting the name opens and closes nothing";
    }
}

class ZDataVisible : public gridtest::FolderTest {};

TEST_F(ZDataVisible, VisibleOpensFromTheLayersFileAndFailsQuietly)
{
    CZData orphan;
    orphan.setVisible(true);
    EXPECT_FALSE(orphan.Visible());

    writeBil(path(QStringLiteral("g")), 3, 2, 32, {1, 2, 3, 4, 5, 6});
    auto g = layerFor(path(QStringLiteral("g.bil")));
    CZData& z = *g->ZData();
    EXPECT_EQ(z.Parent(), g.get());
    z.setVisible(true);
    EXPECT_TRUE(z.Visible());
    EXPECT_TRUE(z.Valid());
    EXPECT_EQ(z.Filename(), path(QStringLiteral("g.bil")));
    z.setVisible(false);
    EXPECT_FALSE(z.Visible());
    EXPECT_TRUE(z.Valid());

    auto missing = gridtest::makeLayer(3, 2, dgCPLeftTop);
    missing->setFilename(path(QStringLiteral("nothing.bil")));
    missing->ZData()->setVisible(true);
    EXPECT_FALSE(missing->ZData()->Visible());
}

TEST(ZDataModel, PropertiesAreNeverNothingAndAreHandedOutThemselves)
{
    CZData z;
    auto mine = std::make_shared<CDataProperties>();
    z.setProperties(mine);
    EXPECT_EQ(z.Properties(), mine);
    z.setProperties(nullptr);
    ASSERT_NE(z.Properties(), nullptr);
    EXPECT_NE(z.Properties(), mine);
    // Through the contract too; another class of settings is refused.
    IDataSet& set = z;
    set.setProperties(nullptr);
    EXPECT_NE(set.Properties(), nullptr);
    EXPECT_EQ(set.Properties(), std::static_pointer_cast<IDataProperties>(z.Properties()));
}

TEST(ZDataModel, TheLayerAndTheValueGridDoNotKeepEachOtherAlive)
{
    std::shared_ptr<CZData> kept;
    std::shared_ptr<CShade> shade;
    {
        auto g = gridtest::makeLayer(2, 2, dgCPLeftTop);
        kept = g->ZData();
        EXPECT_EQ(kept->Parent(), g.get());
    }
    // The layer went first: its value grid forgets it.
    EXPECT_EQ(kept->Parent(), nullptr);
    shade = kept->Shade();
    EXPECT_EQ(shade->Parent(), static_cast<IDataShade*>(kept.get()));
    kept.reset();
    // The shade settings outlive their value grid: no link, no factor.
    EXPECT_EQ(shade->Parent(), nullptr);
    double factor = 7;
    EXPECT_FALSE(shade->GetScaleFactor(factor));
    EXPECT_EQ(factor, 7);
}

TEST(ZDataModel, SharedShadeSettingsKeepTheirOwnersLink)
{
    auto a = std::make_shared<CZData>();
    auto b = std::make_shared<CZData>();
    b->setShade(a->Shade()); // the drawing shares one object between grids
    b.reset();
    EXPECT_EQ(a->Shade()->Parent(), static_cast<IDataShade*>(a.get()));
}
