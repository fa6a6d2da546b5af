// The general properties page: the groups each kind of client shows, the
// commits of typed widths, zoom range and transparency, the point styles and
// the TrueType symbol, the name, colours and saving a layer's defaults.
#include "ControlsTestSupport.h"

#include "map/controls/PictureBox.h"
#include "map/controls/Properties.h"

#include "forms/Application.h"
#include "forms/CommonDialogs.h"
#include "forms/Prompts.h"
#include "map/document/Layers.h"
#include "map/document/Map.h"
#include "map/image/ImageLayer.h"
#include "map/objects/FontLabelSymbol.h"
#include "map/vector/VectorLayer.h"
#include "vb/Locale.h"

#include <string>

using namespace ovnmctrl;
using namespace controls_test;

namespace {

// Apart from the type, each layer this makes is the same. The type decides the kind text, and for
// an imported layer (mplLTVectorGIS) it also takes away the selectable tick, as the rows of the
// first test show.
std::shared_ptr<CVectorLayer> vectorLayer(mplLayerType type = mplLTVectorMPL)
{
    auto layer = std::make_shared<CVectorLayer>();
    layer->setLayerType(type);
    layer->setName(QStringLiteral("Rivieren"));
    layer->setFilename(QStringLiteral("/Kaarten/Rivieren.MPL"));
    return layer;
}

} // namespace

TEST(PropertiesPage, TheGroupsEachKindOfClientShows)
{
    // The rows below fill these fields by position, so a field added or moved here changes the
    // meaning of every row.
    struct Expect {
        bool name, save, attributes, selectable, map, zoom, lines, fill, points, none;
        QString kind;
    };
    // The grid fake gets a zoom range and its row expects the zoom group. The fake of no kind gets
    // none, and its row expects that group hidden.
    auto grid = std::make_shared<FakeLayer>();
    grid->type = mplLTGrid;
    grid->zoom = std::make_shared<CZoomRange>();
    auto noKind = std::make_shared<FakeLayer>();
    noKind->type = mplLTNone;
    struct Case {
        const char* what;
        com::ObjectPtr client;
        Expect e;
    };
    // The table owns the clients for the whole loop. The page holds its client weakly, so an
    // object owned by nothing else would be gone before the checks.
    const Case cases[] = {
        {"map", std::make_shared<CMap>(), {true, false, false, false, true, false, false, false, false, false, "Map"}},
        {"own vector layer", vectorLayer(), {true, true, true, true, false, true, true, true, true, false, "Vector (mpl)"}},
        {"shape layer", vectorLayer(mplLTVectorSHP), {true, true, true, true, false, true, true, true, true, false, "Vector (Shape)"}},
        {"imported layer", vectorLayer(mplLTVectorGIS), {true, true, true, false, false, true, true, true, true, false, ""}},
        {"image layer", std::make_shared<CImageLayer>(), {true, true, true, false, false, true, false, false, false, false, "Image"}},
        {"grid layer", grid, {true, true, true, true, false, true, false, false, false, false, "Grid"}},
        {"layer collection", std::make_shared<CLayers>(), {true, true, true, false, false, true, false, false, false, false, "Tiles Collection"}},
        {"layer of no kind", noKind, {true, true, true, false, false, false, false, false, false, false, "None"}},
        {"line", std::make_shared<CLine>(), {false, false, false, false, false, false, true, false, false, false, ""}},
        {"fill", std::make_shared<CFill>(), {false, false, false, false, false, false, false, true, false, false, ""}},
        {"symbol", std::make_shared<CSymbol>(), {false, false, false, false, false, false, false, false, true, false, ""}},
        {"unrelated", std::make_shared<Unrelated>(), {false, false, false, false, false, false, false, false, false, true, ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto page = pageOn<Properties>(c.client);
        EXPECT_EQ(shown(page->Frame(0)), c.e.name);
        EXPECT_EQ(shown(page->cmdSave), c.e.save);
        EXPECT_EQ(shown(page->Frame(1)), c.e.attributes);
        // The selectable tick is compared only where the attributes group is expected. In the
        // other rows, such as the map's, the false for it states nothing.
        if (c.e.attributes) {
            EXPECT_EQ(shown(page->chkInput(1)), c.e.selectable);
        }
        EXPECT_EQ(shown(page->Frame(2)), c.e.map);
        EXPECT_EQ(shown(page->Frame(3)), c.e.zoom);
        // Both fakes in the table leave their transparency unset and count here too. The next test
        // sets it to 50 and then the group does show.
        EXPECT_FALSE(shown(page->Frame(7))) << "the library's layers read no transparency";
        EXPECT_EQ(shown(page->Frame(4)), c.e.lines);
        EXPECT_EQ(shown(page->Frame(5)), c.e.fill);
        EXPECT_EQ(shown(page->Frame(6)), c.e.points);
        EXPECT_EQ(shown(page->lblNone), c.e.none);
        // Clients without a name group have no kind text to compare. Of those with one, only the
        // imported layer has an empty kind, and there the caption lblHlp(10) must be hidden as
        // well.
        if (c.e.name) {
            EXPECT_EQ(page->lblInfo(1)->text(), c.e.kind);
            EXPECT_EQ(shown(page->lblHlp(10)), !c.e.kind.isEmpty());
        }
        EXPECT_FALSE(page->IsDirty());
    }
}

TEST(PropertiesPage, WidthsInMapUnitsOrPixels)
{
    const vb::LocaleScope inC{QLocale::c()}; // the texts below are in the C format, under every desktop
    auto layer = vectorLayer();
    // The sign of a stored width or size tells its unit: negative is a number of pixels, positive
    // a size in map units. So -2 shows as "2px", while 1.23456789 shows as a bare number.
    layer->Line()->setWidth(-2);
    layer->Symbol()->setSize(1.23456789);
    auto page = pageOn<Properties>(layer);
    EXPECT_EQ(page->cmbWidth(0)->currentText(), "2px");
    EXPECT_EQ(page->cmbWidth(1)->currentText(), "1.234568") << "a symbol size shows in single precision";
    // The page does not have to follow a change made directly on the symbol; RefreshContents reads
    // it again.
    layer->Symbol()->setSize(-8);
    page->RefreshContents();
    EXPECT_EQ(page->cmbWidth(1)->currentText(), "8px");

    struct Case {
        QString typed, shown;
        double stored;
    };
    // The suffix is found in either case and after a space, and a text that is taken stays as
    // typed: "3 PX" stores -3 and is not rewritten. A suffix without a number, a negative pixel
    // count and a word all become 0. "-3px" must not turn into +3, which would mean three map
    // units.
    const Case cases[] = {
        {"3px", "3px", -3}, {"3 PX", "3 PX", -3}, {"2.5", "2.5", 2.5}, {"5PX", "5PX", -5},
        {"px", "0", 0},     {"-3px", "0", 0},     {"abc", "0", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // 99 is a value no row expects, so a stored 0 proves that the commit wrote it. The dirty
        // flag is cleared for each row for the same reason.
        layer->Line()->setWidth(99);
        page->setIsDirty(false);
        page->cmbWidth(0)->setEditText(c.typed);
        page->cmbWidth_LostFocus(0);
        EXPECT_EQ(layer->Line()->Width(), c.stored);
        EXPECT_EQ(page->cmbWidth(0)->currentText(), c.shown);
        EXPECT_TRUE(page->IsDirty());
    }
}

TEST(PropertiesPage, ZoomRangeAndTransparencyCommits)
{
    auto layer = std::make_shared<FakeLayer>();
    layer->zoom = std::make_shared<CZoomRange>();
    layer->transparency = 50;
    auto page = pageOn<Properties>(layer);
    EXPECT_TRUE(shown(page->Frame(7)));
    EXPECT_EQ(page->txtValue(5)->text(), "50");

    // Either zoom field writes both bounds, without comparing them.
    page->txtValue(2)->setText("25000");
    page->txtValue(3)->setText("1000");
    // Leaving field 2 alone is enough to store the 1000 typed in field 3. The minimum of 25000
    // then lies above the maximum, and both are stored as typed.
    page->txtValue_LostFocus(2);
    EXPECT_EQ(layer->zoom->Min(), 25000);
    EXPECT_EQ(layer->zoom->Max(), 1000);
    EXPECT_TRUE(page->IsDirty());
    // A word is not refused with a message here: it counts as 0, which goes to the field and to
    // the layer alike.
    page->txtValue(3)->setText("hoog");
    page->txtValue_LostFocus(3);
    EXPECT_EQ(page->txtValue(3)->text(), "0");
    EXPECT_EQ(layer->zoom->Max(), 0);

    // 150 is refused by the range check; 80 is taken.
    forms::PromptRecorder prompts;
    prompts.answer(forms::vbOK);
    page->txtValue(5)->setText("150");
    page->txtValue_LostFocus(5);
    EXPECT_EQ(layer->transparency, 50);
    EXPECT_EQ(prompts.last().text, "Number must be smaller than 100");
    // After this refusal the field shows 0, not the 50 the layer keeps. A number that reads two
    // ways is handled differently: there the held value comes back into the field.
    EXPECT_EQ(page->txtValue(5)->text(), "0");
    page->txtValue(5)->setText("80");
    page->txtValue_LostFocus(5);
    EXPECT_EQ(layer->transparency, 80);

    // OK commits the zoom fields typed without leaving them.
    page->txtValue(2)->setText("5000");
    page->DoOK();
    EXPECT_EQ(layer->zoom->Min(), 5000);
}

TEST(PropertiesPage, ZoomTypedOnADutchDesktopKeepsItsDecimals)
{
    // The scope must be in place before the page is made, because the page writes 2.5 as "2,5" in
    // this format, and must last until the commit reads that text again.
    vb::LocaleScope dutch{QStringLiteral("nl_NL")};
    auto layer = std::make_shared<FakeLayer>();
    layer->zoom = std::make_shared<CZoomRange>();
    layer->zoom->setMax(2.5);
    auto page = pageOn<Properties>(layer);
    EXPECT_EQ(page->txtValue(3)->text(), "2,5");
    // Only the minimum is typed, but its commit also reads the maximum from its text. If "2,5"
    // were read by other rules than those it was written with, a bound the user never touched
    // would change.
    page->txtValue(2)->setText("1000");
    page->txtValue_LostFocus(2);
    EXPECT_EQ(layer->zoom->Max(), 2.5) << "the other field read back as shown";
    EXPECT_EQ(layer->zoom->Min(), 1000);
}

// A zoom bound typed as no number in the user's format and no plain number
// with a point is refused as a word is ("0"), not cut to its leading digits;
// the page's point still reads as the decimal sign on a Dutch desktop.
TEST(PropertiesPage, ZoomWithGroupSignsOutOfPlaceIsNoNumber)
{
    // In the C format the comma groups thousands, so "25,000" is 25000, but "1,7" has no group of
    // three digits and gives 0, not 17 or 1. In Dutch the point groups: "1.7" is no grouped number
    // and falls back to the reading with a decimal point, while "1.234,5" is 1234.5 by the Dutch
    // rules.
    struct Case {
        const char* locale;
        const char* typed;
        const char* shown; // the field after the commit
        double min;
    } cases[] = {
        {"C", "1,7", "0", 0},           {"en_US", "2,50", "0", 0},        {"nl_NL", "1.2.3", "0", 0},
        {"nl_NL", "1.7", "1.7", 1.7},   {"nl_NL", "1,7", "1,7", 1.7},     {"nl_NL", "1.234,5", "1.234,5", 1234.5},
        {"C", "1.7", "1.7", 1.7},       {"en_US", "1,234.5", "1,234.5", 1234.5}, {"C", "25,000", "25,000", 25000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.typed);
        vb::LocaleScope scope{QString::fromLatin1(c.locale)};
        auto layer = std::make_shared<FakeLayer>();
        layer->zoom = std::make_shared<CZoomRange>();
        // No row expects 9, so a minimum of 0 afterwards shows that the commit wrote it, and not
        // that the old bound was left alone.
        layer->zoom->setMin(9);
        auto page = pageOn<Properties>(layer);
        page->txtValue(2)->setText(QString::fromLatin1(c.typed));
        page->txtValue_LostFocus(2);
        EXPECT_EQ(page->txtValue(2)->text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(layer->zoom->Min(), c.min);
    }
}

// A bound or width that the point reading and the desktop read as two
// numbers ("500.000" on a Dutch desktop: 500 or 500000) is refused with the
// page's box and shows what is held; one that reads one way is taken.
TEST(PropertiesPage, ANumberThatReadsTwoWaysIsRefused)
{
    // A point followed by exactly three digits is the doubtful case in Dutch: "1.250" is 1.25 or
    // 1250. "2.5" cannot be a grouped number and "1.250,5" cannot be a plain one, so each has one
    // reading. In en_US and C the point is the decimal sign in both readings, so "500.000" is
    // simply 500.
    struct Case {
        const char* locale;
        const char* typed;
        bool refused;
        double max; // the zoom's Max after the commit
    } cases[] = {
        {"nl_NL", "500.000", true, 9},  {"nl_NL", "1.250", true, 9},  {"nl_NL", "2.500", true, 9},
        {"nl_NL", "2.5", false, 2.5},   {"nl_NL", "500000", false, 500000}, {"nl_NL", "1.250,5", false, 1250.5},
        {"en_US", "500.000", false, 500}, {"C", "1.250", false, 1.25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.typed);
        vb::LocaleScope scope{QString::fromLatin1(c.locale)};
        auto layer = std::make_shared<FakeLayer>();
        layer->zoom = std::make_shared<CZoomRange>();
        // 9 is the held value that a refusal must leave in the layer and put back in the field.
        // The minimum of 1 shows that a refused maximum does not disturb the other bound.
        layer->zoom->setMin(1);
        layer->zoom->setMax(9);
        auto page = pageOn<Properties>(layer);
        forms::PromptRecorder prompts;
        if (c.refused) prompts.answer(forms::vbOK);
        page->txtValue(3)->setText(QString::fromLatin1(c.typed));
        // OK reads the field typed without leaving it, as its own commit does.
        page->DoOK();
        EXPECT_EQ(layer->zoom->Max(), c.max);
        EXPECT_EQ(layer->zoom->Min(), 1);
        // OK commits both zoom fields, yet a refusal may ask only once. This is an ASSERT because
        // the checks below read the last prompt, which must exist.
        ASSERT_EQ(prompts.count(), c.refused ? 1u : 0u);
        if (!c.refused) continue;
        EXPECT_EQ(prompts.last().text, "Valid number required.");
        EXPECT_EQ(prompts.last().title, "Wrong value");
        EXPECT_EQ(page->txtValue(3)->text(), "9");
    }

    // The same rule for the transparency and the line width. This scope holds to the end of the
    // test, so both pages below are made and used in the Dutch format.
    vb::LocaleScope dutch{QStringLiteral("nl_NL")};
    auto faded = std::make_shared<FakeLayer>();
    faded->transparency = 40;
    auto fadedPage = pageOn<Properties>(faded);
    forms::PromptRecorder prompts;
    // One answer for each refusal to come: "1.000" as transparency, then "1.500" and "1.500px" as
    // width. The count at the end checks that each of them asked once.
    prompts.answer(forms::vbOK).answer(forms::vbOK).answer(forms::vbOK);
    // Read with a decimal point this is 1, which lies within the range, so it is the double
    // reading that refuses it and not the limit of 100.
    fadedPage->txtValue(5)->setText("1.000");
    fadedPage->txtValue_LostFocus(5);
    EXPECT_EQ(faded->transparency, 40);
    EXPECT_EQ(fadedPage->txtValue(5)->text(), "40");

    auto layer = vectorLayer();
    layer->Line()->setWidth(-2);
    auto page = pageOn<Properties>(layer);
    page->cmbWidth(0)->setEditText("1.500");
    page->cmbWidth_LostFocus(0);
    EXPECT_EQ(layer->Line()->Width(), -2);
    EXPECT_EQ(page->cmbWidth(0)->currentText(), "2px");
    // The suffix settles the unit but not the number: 1.5 or 1500 pixels are both possible, so the
    // width stays at -2.
    page->cmbWidth(0)->setEditText("1.500px");
    page->cmbWidth_LostFocus(0);
    EXPECT_EQ(layer->Line()->Width(), -2);
    EXPECT_EQ(prompts.count(), 3u);
}

TEST(PropertiesPage, PointStylesByItemDataAndTheTrueTypeSymbol)
{
    auto layer = vectorLayer();
    // The list has no entry for a rectangle, so the page falls back to showing "Invisible". The
    // style in the layer must survive that, or merely opening the page would alter the symbol.
    layer->Symbol()->setStyle(mplSTRectangle);
    auto page = pageOn<Properties>(layer);
    EXPECT_EQ(page->cboPointStyle->currentText(), "Invisible");
    EXPECT_EQ(layer->Symbol()->Style(), mplSTRectangle) << "showing it changes nothing";
    EXPECT_TRUE(page->cmdTrueType->isHidden());
    // The position in the list is not the order of the styles: TrueType is at 4 and Invisible at
    // 5. Position 5 is shown at the start, and choosing the current entry again raises no change
    // in Qt, so it comes after others. TrueType comes last because the checks after the loop need
    // its button and sample.
    const std::pair<int, int32_t> map[] = {{0, mplSTCircle},   {1, mplSTSquare},   {2, mplSTStar},
                                           {3, mplSTTriangleUp}, {5, mplSTInvisible}, {4, mplSTTrueType}};
    for (const auto& [position, style] : map) {
        page->cboPointStyle->setCurrentIndex(position);
        EXPECT_EQ(layer->Symbol()->Style(), style);
    }
    EXPECT_FALSE(page->cmdTrueType->isHidden());
    EXPECT_FALSE(page->picSample->isHidden());
    EXPECT_TRUE(page->IsDirty());

    // The host's character choice: not taken, then taken with rotation 45.
    page->setIsDirty(false);
    auto font = layer->Symbol()->Font();
    font->setName(QStringLiteral("Liberation Sans"));
    // The font keeps its angle in tenths of a degree and the event passes whole degrees: 300
    // arrives as 30, and the answer 45 is stored as 450.
    font->setAngleBaseLine(300);
    // The handler reads this flag by reference, so one connection plays both hosts: the first
    // click returns with nothing changed, the second fills in the choice and sets changed.
    bool answer = false;
    page->TrueTypeSelection.connect([&](QString& name, int32_t& character, double& rotation, bool& changed) {
        EXPECT_EQ(rotation, 30);
        if (!answer) return;
        name = QStringLiteral("DejaVu Sans");
        character = 66;
        rotation = 45;
        changed = true;
    });
    page->cmdTrueType_Click();
    EXPECT_FALSE(page->IsDirty());
    EXPECT_EQ(layer->Symbol()->Character(), 164);
    answer = true;
    font->setAngleBaseLine(300);
    page->cmdTrueType_Click();
    EXPECT_TRUE(page->IsDirty());
    EXPECT_EQ(font->Name(), "DejaVu Sans");
    EXPECT_EQ(layer->Symbol()->Character(), 66);
    // The one rotation answered goes to both angles, so the characters turn along with their base
    // line.
    EXPECT_EQ(font->AngleBaseLine(), 450);
    EXPECT_EQ(font->AngleCharacters(), 450);
}

TEST(PropertiesPage, NameVisibilityAndTheLegendTick)
{
    auto layer = std::make_shared<FakeLayer>();
    layer->name = QStringLiteral("Wegen");
    auto page = pageOn<Properties>(layer);
    QStringList names;
    page->ObjectNameChanged.connect([&](const QString& n) { names << n; });
    // Leaving the name unchanged raises nothing.
    giveFocus(page->txtLayerName);
    page->txtLayerName_LostFocus();
    EXPECT_TRUE(names.isEmpty());
    // The blanks around the name are dropped before it is stored, and listeners get the trimmed
    // name too.
    page->txtLayerName->setText("  Rijkswegen  ");
    page->txtLayerName_LostFocus();
    EXPECT_EQ(layer->name, "Rijkswegen");
    EXPECT_EQ(names, QStringList{"Rijkswegen"});

    layer->inLegend = true;
    // The fake was changed behind the page's back, so the page must read it again before its
    // legend tick is set. The dirty flag is cleared afterwards, so that only the untick below can
    // set it.
    page->RefreshContents();
    page->setIsDirty(false);
    page->chkInput(0)->setChecked(false);
    EXPECT_FALSE(layer->visible);
    EXPECT_FALSE(page->chkInput(2)->isEnabled());
    EXPECT_TRUE(page->chkInput(2)->isChecked()) << "its tick stays";
    EXPECT_TRUE(page->IsDirty());
}

TEST(PropertiesPage, ColourBoxesShareTheirCustomColours)
{
    // The custom colours are shared by all pages and outlive each of them, so colours left by
    // another test would show up here.
    resetSharedCustomColors();
    auto layer = vectorLayer();
    layer->Line()->setColor(0x0000FF);
    auto page = pageOn<Properties>(layer);
    forms::DialogRecorder dialogs;
    forms::CustomColors defined{};
    defined.fill(0xFFFFFF);
    defined[2] = 0x00AA00;
    // The same colour: nothing written, not dirty; a cancel writes nothing
    // but the custom colours defined come back.
    dialogs.answerColor(0x0000FF).cancelColor(defined).answerColor(0x00FF00);
    // The three answers are used up in order: the colour the line already has, a cancel that still
    // brings custom colours, and a new colour.
    page->pctColor_Choose(0);
    EXPECT_FALSE(page->IsDirty());
    page->pctColor_Choose(0);
    EXPECT_FALSE(page->IsDirty());
    EXPECT_EQ(SharedCustomColors()[2], 0x00AA00);
    page->pctColor_Choose(0);
    EXPECT_EQ(layer->Line()->Color(), 0x00FF00);
    EXPECT_EQ(page->pctColor(0)->BackColor(), 0x00FF00);
    EXPECT_TRUE(page->IsDirty());
    ASSERT_EQ(dialogs.records().size(), 3u);
    EXPECT_EQ(dialogs.records()[0].color, 0x0000FFu);
    EXPECT_EQ(dialogs.records()[2].customColors->at(2), 0x00AA00u) << "shown again in the next choice";
    // The map's box: the map's background.
    auto map = std::make_shared<CMap>();
    auto mapPage = pageOn<Properties>(map);
    dialogs.answerColor(0x808080);
    mapPage->pctColor_Choose(2);
    EXPECT_EQ(map->BackColor(), 0x808080);
    EXPECT_EQ(dialogs.records().back().customColors->at(2), 0x00AA00u) << "and in another page";
    // A box whose object is not held shows no chooser.
    mapPage->pctColor_Choose(0);
    // Still four: three choosers from the layer's page and one from the map's.
    EXPECT_EQ(dialogs.records().size(), 4u);
}

TEST(PropertiesPage, SavingTheLayersDefaults)
{
    auto layer = std::make_shared<FakeLayer>();
    layer->file = QStringLiteral("/Kaarten/Rivieren.MPL");
    auto page = pageOn<Properties>(layer);
    forms::PromptRecorder prompts;
    // Without a language object the question is asked untranslated.
    prompts.answer(forms::vbNo);
    page->cmdSave_Click();
    // The path is shown in lower case, though the layer holds it as "/Kaarten/Rivieren.MPL".
    EXPECT_EQ(prompts.last().text, "Save current settings as default settings ?\r\n/kaarten/rivieren.mpl");
    EXPECT_EQ(prompts.last().title, "Save defaults for layer");
    EXPECT_EQ(prompts.last().buttons, forms::vbYesNo | forms::vbExclamation);
    EXPECT_EQ(layer->saveDefaultsCalls, 0);

    // The language object needs a variable of its own, since the page holds it only weakly.
    auto dutch = programLanguage(1);
    page->setLanguage(dutch);
    prompts.answer(forms::vbYes);
    page->cmdSave_Click();
    EXPECT_EQ(prompts.last().text, "Huidige instellingen als standaardinstellingen opslaan?\r\n/kaarten/rivieren.mpl");
    EXPECT_EQ(layer->saveDefaultsCalls, 1);
    // The pointer must be back to its default once the save is over, and equally after the failing
    // save below.
    EXPECT_EQ(forms::MousePointer(), forms::vbDefault);
    EXPECT_FALSE(page->IsDirty());

    // A layer without a file: an empty second line; a failing save is told.
    layer->file.clear();
    layer->saveDefaultsFails = true;
    // Two answers, because a failing save asks twice: first the question itself, then the message
    // about the error.
    prompts.answer(forms::vbYes).answer(forms::vbOK);
    page->cmdSave_Click();
    // Records 0 and 1 are the two earlier questions and 2 is this one; last() is already the error
    // message.
    EXPECT_EQ(prompts.records()[2].text, "Huidige instellingen als standaardinstellingen opslaan?\r\n");
    EXPECT_EQ(prompts.last().text, "Error 75: Path/File access error");
    EXPECT_EQ(prompts.last().title, "Saving defaults");
    EXPECT_EQ(forms::MousePointer(), forms::vbDefault);
}

TEST(PropertiesPage, AllowItemBtnIsOnlyKept)
{
    auto page = startedPage<Properties>();
    EXPECT_FALSE(page->AllowItemBtn());
    page->setAllowItemBtn(true);
    EXPECT_TRUE(page->AllowItemBtn());
    // A named variable keeps this client alive while the page shows it, unlike the temporary
    // further down, which dies at the end of its statement.
    const auto unrelated = std::make_shared<Unrelated>();
    page->setClient(unrelated);
    page->RefreshContents();
    EXPECT_FALSE(page->lblNone->isHidden());
    // The client is held weakly: once the host lets it go the page has none.
    page->setClient(std::make_shared<Unrelated>());
    EXPECT_EQ(page->Client(), nullptr);
}
