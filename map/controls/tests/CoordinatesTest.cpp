// The coordinates page: what it shows for each kind of client, the unit of
// a map typed and filled, and the host's georeference answer.
#include "ControlsTestSupport.h"

#include "map/controls/Coordinates.h"

#include "forms/Prompts.h"
#include "map/document/Map.h"
#include "map/image/ImageLayer.h"
#include "map/objects/LineFillBorder.h"
#include "vb/Locale.h"

#include <QTest>

using namespace ovnmctrl;
using namespace controls_test;

namespace {

// Both x bounds come before both y bounds, so extentOf(0, 10, 0, 5) is 10 wide and 5 high. Each
// call makes a new extent, so a test can change one without touching another layer's.
std::shared_ptr<CExtent> extentOf(double x0, double x1, double y0, double y1)
{
    auto e = std::make_shared<CExtent>();
    e->setxMin(x0);
    e->setxMax(x1);
    e->setyMin(y0);
    e->setyMax(y1);
    return e;
}

// The fractions .25 and .5 are exact in binary, so the texts expected for these coordinates
// involve no rounding.
std::shared_ptr<CMap> demoMap()
{
    auto map = std::make_shared<CMap>();
    map->setFilename(QStringLiteral("/kaarten/Vivorived.map"));
    map->setFullExtent(extentOf(155000.25, 210000, 420000, 445000.5));
    map->setUnitMeter(1);
    return map;
}

} // namespace

TEST(CoordinatesPage, WhatEachKindOfClientShows)
{
    // Each flag stands for a group of controls that must appear or hide together. The cases fill
    // the flags by position, so a new flag belongs at the same place in every row.
    struct Expect {
        bool name, extent, georeference, unit, dimensions, none;
    };
    auto image = std::make_shared<FakeLayer>();
    image->type = mplLTImage;
    image->file = QStringLiteral("luchtfoto.bmp");
    image->extent = extentOf(0, 10, 0, 5);
    auto vector = std::make_shared<FakeLayer>();
    vector->file = QStringLiteral("rivieren.mpl");
    vector->extent = extentOf(0, 10, 0, 5);
    auto grid = std::make_shared<FakeGridLayer>();
    grid->type = mplLTGrid;
    grid->file = QStringLiteral("hoogte.asc");
    grid->extent = extentOf(0, 10, 0, 5);
    // With an extent but no file, this layer proves that the file name and the extent frame are
    // decided apart.
    auto unnamed = std::make_shared<FakeLayer>();
    unnamed->extent = extentOf(0, 1, 0, 1);
    struct Case {
        const char* what;
        com::ObjectPtr client;
        Expect e;
    };
    const Case cases[] = {
        {"map", demoMap(), {true, true, false, true, false, false}},
        {"image layer", image, {true, true, true, false, false, false}},
        {"vector layer", vector, {true, true, false, false, false, false}},
        {"grid layer", grid, {true, true, false, false, true, false}},
        {"layer without a file", unnamed, {false, true, false, false, false, false}},
        {"line", std::make_shared<CLine>(), {false, false, false, false, false, true}},
        {"unrelated object", std::make_shared<Unrelated>(), {false, false, false, false, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new page for each case keeps what one client showed from carrying over to the next.
        auto page = startedPage<Coordinates>();
        page->setClient(c.client);
        page->RefreshContents();
        EXPECT_EQ(shown(page->lblFileName), c.e.name);
        EXPECT_EQ(shown(page->lblHlp(11)), c.e.name);
        EXPECT_EQ(shown(page->Frame(0)), c.e.extent);
        EXPECT_EQ(shown(page->sepLine(1)), c.e.extent);
        EXPECT_EQ(shown(page->cmdEdit(0)), c.e.georeference);
        EXPECT_EQ(shown(page->txtScale), c.e.unit);
        EXPECT_EQ(shown(page->lblScale(1)), c.e.unit);
        EXPECT_EQ(shown(page->lblScale(2)), c.e.unit);
        EXPECT_EQ(shown(page->Frame(1)), c.e.dimensions);
        EXPECT_EQ(shown(page->sepLine(4)), c.e.dimensions);
        EXPECT_EQ(shown(page->sepLine(5)), c.e.dimensions);
        // This button stays hidden for every client listed, so it has no flag in Expect.
        EXPECT_FALSE(shown(page->cmdEdit(1)));
        EXPECT_EQ(shown(page->lblNone), c.e.none);
        EXPECT_FALSE(page->IsDirty());
    }
}

TEST(CoordinatesPage, ExtentDimensionsAndUnitInTheUsersNumberFormat)
{
    vb::LocaleScope dutch{QStringLiteral("nl_NL")};
    auto map = demoMap();
    map->setUnitMeter(0.3048);
    auto page = startedPage<Coordinates>();
    // Marked dirty beforehand, so the check after the fill proves that the mark is cleared and not
    // merely that it was never set.
    page->setIsDirty(true);
    page->setClient(map);
    page->RefreshContents();
    EXPECT_EQ(page->lblFileName->text(), "/kaarten/Vivorived.map");
    // Coordinates get four decimals and no thousands separator: 155000.25 becomes "155000,2500".
    // Box 0 is the lower x bound, box 3 the upper y bound.
    EXPECT_EQ(page->txtCoord(0)->text(), "155000,2500");
    EXPECT_EQ(page->txtCoord(3)->text(), "445000,5000");
    EXPECT_EQ(page->txtScale->text(), "0,3048");
    // Filling is no edit: the unit stays exactly as it was, not dirty.
    EXPECT_EQ(map->UnitMeter(), 0.3048);
    EXPECT_FALSE(page->IsDirty());

    auto grid = std::make_shared<FakeGridLayer>();
    grid->extent = extentOf(0, 100, 0, 50);
    // The numbers fit the extent: 200 columns of 0.5 span 100, and 100 rows of 0.5 span 50.
    // Unequal counts make swapped boxes fail.
    grid->cols = 200;
    grid->rows = 100;
    grid->colWidth = 0.5;
    grid->rowHeight = 0.5;
    page->setClient(grid);
    page->RefreshContents();
    EXPECT_EQ(page->txtGrid(0)->text(), "200");
    EXPECT_EQ(page->txtGrid(1)->text(), "0,5");
    EXPECT_EQ(page->txtGrid(2)->text(), "100");
}

TEST(CoordinatesPage, TypingTheUnitEditsTheMap)
{
    auto map = demoMap();
    auto page = startedPage<Coordinates>();
    page->setClient(map);
    page->RefreshContents();
    // Emptied first, or the keys would be added to the unit the fill put there.
    page->txtScale->clear();
    QTest::keyClicks(page->txtScale, "12.5");
    EXPECT_EQ(map->UnitMeter(), 12.5);
    EXPECT_TRUE(page->IsDirty());
    page->txtScale->selectAll();
    // Letters read as 0, and that 0 reaches the map while typing; the first key replaces the
    // selected text.
    QTest::keyClicks(page->txtScale, "lat");
    EXPECT_EQ(map->UnitMeter(), 0);

    // A unit that the point and the desktop read as two numbers ("1.250" on
    // a Dutch desktop) is not taken while typed, and refused when the box is
    // left: the map takes back the unit it had.
    const vb::LocaleScope dutch{QStringLiteral("nl_NL")};
    // The fill after this gives the page a known unit to fall back on, in place of the 0 typed
    // above.
    map->setUnitMeter(0.5);
    page->RefreshContents();
    page->txtScale->clear();
    QTest::keyClicks(page->txtScale, "1.250");
    // Only 1250 is ruled out, not 0.5 required: the keys arrive one by one, and a shorter text
    // such as "1.25" reads one way and may already have reached the map.
    EXPECT_NE(map->UnitMeter(), 1250);
    forms::PromptRecorder prompts;
    // The answer has to be queued before the box is left, because the refusal prompts from within
    // that call.
    prompts.answer(forms::vbOK);
    page->txtScale_LostFocus();
    EXPECT_EQ(map->UnitMeter(), 0.5);
    EXPECT_EQ(page->txtScale->text(), "0,5");
    ASSERT_EQ(prompts.count(), 1u);
    EXPECT_EQ(prompts.last().title, "Wrong value");
    // One that reads one way is taken and stays.
    page->txtScale->clear();
    // Two digits after the point cannot be a group of thousands, so 1.25 is the one reading left;
    // the prompt count stays at 1.
    QTest::keyClicks(page->txtScale, "1.25");
    page->txtScale_LostFocus();
    EXPECT_EQ(map->UnitMeter(), 1.25);
    EXPECT_EQ(prompts.count(), 1u);
}

TEST(CoordinatesPage, TheHostAnswersTheGeoreferenceRequest)
{
    const vb::LocaleScope inC{QLocale::c()}; // the texts below are in the C format, under every desktop
    auto image = std::make_shared<FakeLayer>();
    image->type = mplLTImage;
    image->extent = extentOf(0, 200, 0, 100);
    auto page = startedPage<Coordinates>();
    page->setClient(image);
    page->RefreshContents();
    int asked = 0;
    bool answer = false;
    // The handler captures by reference, so setting answer between the clicks changes what the
    // second one reports. The changed flag must arrive false on both clicks.
    page->EditExtent.connect([&](std::shared_ptr<ILayer>& layer, bool& changed) {
        ++asked;
        EXPECT_EQ(layer, image);
        EXPECT_FALSE(changed);
        if (answer) {
            image->extent->setxMax(400);
            changed = true;
        }
    });
    page->cmdEdit(0)->click();
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(page->IsDirty());
    // An answer of "not changed" leaves the page undirtied with the old upper x bound.
    EXPECT_EQ(page->txtCoord(1)->text(), "200.0000");
    answer = true;
    page->cmdEdit(0)->click();
    EXPECT_TRUE(page->IsDirty());
    // The test does not call RefreshContents here: the page itself reads the extent again once the
    // host reports a change.
    EXPECT_EQ(page->txtCoord(1)->text(), "400.0000");
    // An image layer of the library shows its georeference button too.
    auto real = std::make_shared<CImageLayer>();
    page->setClient(real);
    page->RefreshContents();
    EXPECT_FALSE(page->cmdEdit(0)->isHidden());
}

TEST(CoordinatesPage, WithoutAClientNothingChangesAndDoButtonsDoNothing)
{
    auto page = startedPage<Coordinates>();
    page->RefreshContents();
    EXPECT_FALSE(page->lblFileName->isHidden());
    EXPECT_EQ(page->lblFileName->text(), "No FileName ...");
    // Set by hand, so that a button call that cleared the mark without a client would be noticed.
    page->setIsDirty(true);
    page->DoOK();
    page->DoApply();
    page->DoCancel();
    EXPECT_TRUE(page->IsDirty());
    // Setting a client alone shows nothing new.
    page->setClient(demoMap());
    EXPECT_EQ(page->lblFileName->text(), "No FileName ...");
}

TEST(CoordinatesPage, AMapThatIsNotTheMapDocumentFailsTheFill)
{
    // It passes as a map by its interface but is not a CMap, which the fill needs, hence the type
    // mismatch.
    class OtherMap : public IMapNull {};
    auto page = startedPage<Coordinates>();
    const auto other = std::make_shared<OtherMap>();
    page->setClient(other);
    forms::PromptRecorder prompts;
    // Ignore lets the fill go on after the failed step; the count of 1 below shows that no later
    // step fails too.
    prompts.answer(forms::vbIgnore);
    page->RefreshContents();
    ASSERT_EQ(prompts.count(), 1u);
    EXPECT_EQ(prompts.last().title, "Refresh contents");
    EXPECT_EQ(prompts.last().buttons, forms::vbAbortRetryIgnore | forms::vbExclamation);
    EXPECT_EQ(prompts.last().text, "Type mismatch");
}
