// A grid layer's legend block: its size with fixed text metrics, the title
// by name, identifier or file, the title-only option, the data sets that are
// listed, and a picture of the block (boxes compared pixel by pixel, the
// texts only for their place).
#include "cmake/testmain/TestPictures.h"
#include "map/grid/tests/GridTestSupport.h"

#include "forms/Prompts.h"
#include "gdi/Gdi.h"
#include "map/grid/D2Grid.h"
#include "map/grid/D2GridData.h"
#include "map/gridrender/GridLegend.h"
#include "map/gridrender/tests/GridDrawTestSupport.h"
#include "map/objects/DataProperties.h"


#include <vector>

using namespace ovngrid;

namespace {

// Every character 7 pixels wide, every text 16 high; writes are recorded.
class FixedLegendText : public GridLegendText {
public:
    FixedLegendText() : before_(setGridLegendText(this)) {}
    ~FixedLegendText() override { setGridLegendText(before_); }
    QSize Measure(int32_t, const QString& Text) override
    {
        measured.push_back(Text);
        return {7 * int(Text.size()), 16};
    }
    void Write(int32_t, int32_t X, int32_t Y, const QString& Text) override { written.push_back({X, Y, Text}); }
    struct Written {
        int32_t x, y;
        QString text;
    };
    std::vector<QString> measured;
    std::vector<Written> written;

private:
    GridLegendText* before_;
};

class GridLegendBlock : public gridtest::FolderTest {
protected:
    void SetUp() override
    {
        FolderTest::SetUp();
        prompts.acceptDefaults();
        // Incremental data of three classes, labelled "deep", "mid", "dry".
        gridtest::writeBytes(path("depth_h.inc"),
                             gridtest::incText(4, 4, "DEPTH", {"30", "20", "10"}, {"1 0 1", "1 1 1"}));
        layer = std::shared_ptr<CD2Grid>(gridtest::makeLayer(4, 4, dgCPLeftBottom).release());
        CD2GridData& d = *layer->Data();
        d.setFilename(path("depth_h.inc"));
        ASSERT_TRUE(d.LoadHeader());
        ASSERT_TRUE(d.LoadData());
        d.setVisible(true);
        CDataProperties& p = *d.Properties();
        p.setColors(QVariant::fromValue(griddrawtest::rgbClassColours()));
        p.setLabel(1, QStringLiteral("deep"));
        p.setLabel(2, QStringLiteral(" mid "));
        p.setLabel(3, QStringLiteral("dry"));
    }
    forms::PromptRecorder prompts;
    std::shared_ptr<CD2Grid> layer;
};

} // namespace

TEST_F(GridLegendBlock, TheExtentSumsTheTextsWithHalfALineAfterEachDataSet)
{
    FixedLegendText text;
    ILayerLegend& legend = *layer;
    // No title at all: the caller's size stays and grows by three lines of
    // 16 and half a line.
    int32_t w = 5, h = 10;
    EXPECT_EQ(legend.GetLegendExtent(0, w, h, 0), 3);
    EXPECT_EQ(h, 10 + 48 + 8);
    EXPECT_EQ(w, 7 * 5); // "deep " is the widest trimmed label with its blank
    EXPECT_EQ(text.measured, (std::vector<QString>{"deep ", "mid ", "dry "}));

    // A parameter line counts when it has a text; the title replaces the
    // caller's size.
    layer->Data()->Properties()->setSeriesInLegend(true);
    layer->setName(QStringLiteral("Waterdiepte"));
    w = h = 1000;
    EXPECT_EQ(legend.GetLegendExtent(0, w, h, 0), 5);
    EXPECT_EQ(w, 7 * 11);
    EXPECT_EQ(h, 16 * 5 + 8);
    // The title only.
    EXPECT_EQ(legend.GetLegendExtent(0, w, h, 3), 1);
    EXPECT_EQ(h, 16);

    // A hidden data set is not listed.
    layer->Data()->setVisible(false);
    EXPECT_EQ(legend.GetLegendExtent(0, w, h, 0), 1);
}

TEST_F(GridLegendBlock, TheExtentMeasuresTheFileNameAndTheDrawingShowsTheIdentifier)
{
    FixedLegendText text;
    ILayerLegend& legend = *layer;
    layer->setID(QStringLiteral("A12"));
    layer->setFilename(path("waterdepth.asc"));
    int32_t w = 0, h = 0;
    EXPECT_EQ(legend.GetLegendExtent(0, w, h, 3), 1);
    EXPECT_EQ(text.measured.back(), QStringLiteral("waterdepth"));

    griddrawtest::GridCanvas c(120, 90);
    EXPECT_EQ(legend.DrawLegend(c.hdc, 10, 5, 8, 16, 4, 3), 0);
    ASSERT_EQ(text.written.size(), 1u);
    EXPECT_EQ(text.written[0].text, QStringLiteral("A12"));
    EXPECT_EQ(text.written[0].x, 14 + 16); // X + Spacing + 2 XOffSet
    EXPECT_EQ(text.written[0].y, 5);

    // Neither name nor identifier: the file's name.
    layer->setID(QString());
    legend.DrawLegend(c.hdc, 10, 5, 8, 16, 4, 3);
    EXPECT_EQ(text.written.back().text, QStringLiteral("waterdepth"));
}

TEST_F(GridLegendBlock, ThePictureHasThePatternedTitleBoxAndOneBoxPerClass)
{
    ILayerLegend& legend = *layer;
    layer->setName(QStringLiteral("Waterdiepte"));
    layer->Data()->Properties()->setSeriesInLegend(true);
    griddrawtest::GridCanvas c(140, 90);
    const int handles = gdi::liveHandleCount();
    // X 4 (+ Spacing 4 = 8), Y 4, boxes 1.5 x 10 = 15 wide, lines 16 apart.
    EXPECT_EQ(legend.DrawLegend(c.hdc, 4, 4, 10, 16, 4, 0), 0);
    EXPECT_EQ(gdi::liveHandleCount(), handles);
    testsupport::keepPicture(c.image, QStringLiteral("grid-legend"));

    // The title box from (8, 4) to (22, 19): a dark-blue outline over the
    // 4-pixel pattern.
    const QRgb navy = qRgb(0, 0, 128), white = qRgb(255, 255, 255);
    EXPECT_EQ(c.image.pixel(8, 4), navy);
    EXPECT_EQ(c.image.pixel(22, 19), navy);
    EXPECT_EQ(c.image.pixel(12, 6), navy);  // a pattern column (4 right of the corner)...
    EXPECT_EQ(c.image.pixel(13, 9), white); // ...and a white cell between
    EXPECT_EQ(c.image.pixel(23, 10), white);
    // Class lines below the parameter line: Y + 2 (half the spacing) + 16
    // for the parameter, then 16 a class; boxes 17 high in the class colour.
    const int top[] = {38, 54, 70};
    const QRgb colour[] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(c.image.pixel(8, top[k]), colour[k]) << k;
        EXPECT_EQ(c.image.pixel(15, top[k] + 8), colour[k]) << k;
        EXPECT_EQ(c.image.pixel(23, top[k] + 8), white) << k;
    }
    // The texts stand 2 units right of the boxes: ink there, none between.
    const auto inkIn = [&](int x0, int y0, int x1, int y1) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                if (c.image.pixel(x, y) != white) return true;
        return false;
    };
    EXPECT_TRUE(inkIn(28, 4, 139, 19));  // the title
    EXPECT_TRUE(inkIn(28, 54, 139, 69)); // " mid "
    EXPECT_FALSE(inkIn(24, 4, 26, 89));
}
