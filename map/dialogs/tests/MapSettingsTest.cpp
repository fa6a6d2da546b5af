// The map settings dialog: the tree of the map, its layers and the members
// of tiled layers, what a selection edits and which buttons it allows,
// adding, removing and moving layers, renaming, an empty collection, the
// close box, Apply with and without a call-back, and the place kept in the
// settings store.
#include "HostingTestSupport.h"

#include "map/dialogs/frmMapSettings.h"
#include "map/dialogs/LayerTree.h"

#include "map/controls/Coordinates.h"
#include "map/controls/DataProperties.h"
#include "map/controls/LabelProperties.h"
#include "map/controls/Properties.h"

#include "forms/AppSettings.h"
#include "forms/Beep.h"
#include "forms/CommonDialogs.h"
#include "forms/Prompts.h"
#include "forms/Screen.h"

#include "map/shape/tests/ShapeTestSupport.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace ovnmdlg;
using namespace hosting_test;

namespace {

// One row as the tree reports it. Data is the position counted from 1 within the map, the
// collection or the tiled layer, with 0 for the map item; the level is 0 for the map, but also for
// a layer when a bare collection is shown.
struct TreeRow {
    QString text;
    int level;
    int32_t data;
    QString kind;
    // Lets EXPECT_EQ compare whole vectors of rows, so a missing, extra or misplaced row fails as
    // surely as a wrong text.
    bool operator==(const TreeRow& o) const
    {
        return text == o.text && level == o.level && data == o.data && kind == o.kind;
    }
};

// GoogleTest finds this by the type's namespace and prints a row as Roads/1/1/Layer 1 when a
// comparison fails, instead of its bytes.
void PrintTo(const TreeRow& r, std::ostream* os)
{
    *os << r.text.toStdString() << "/" << r.level << "/" << r.data << "/" << r.kind.toStdString();
}

std::vector<TreeRow> rowsOf(const LayerTree& tree)
{
    std::vector<TreeRow> rows;
    for (int i = 0; i < tree.ItemCount(); ++i)
        rows.push_back({tree.ItemText(i), tree.ItemLevel(i), tree.ItemData(i), tree.ItemKind(i)});
    return rows;
}

// Up, Down and Remove are meant to switch together. Their agreement is checked on every call and
// the shared state returned, so callers also notice one button that differs from the others.
bool layerButtonsOn(const frmMapSettings& w)
{
    const bool up = w.cmdUp->isEnabled();
    EXPECT_EQ(w.cmdDown->isEnabled(), up);
    EXPECT_EQ(w.cmdRemove->isEnabled(), up);
    return up;
}

// The dialog loaded on a client as the façade loads it.
struct MapSettingsOpened {
    explicit MapSettingsOpened(const com::ObjectPtr& client, bool withCallBack = true, const QString& key = {})
    {
        // Client, call-back and flags are registered before RefreshContents, which loads the
        // window. A call-back registered first sees that load, hence the two Store calls the tests
        // expect.
        w.RegisterClient(client, key);
        if (withCallBack) w.RegisterCallBack(callBack);
        w.RegisterFlags(7);
        w.RefreshContents();
        w.show();
    }
    ~MapSettingsOpened() { w.Unload(); }
    // Declared before the window, so it is made before the constructor body registers it and
    // destroyed after the window has gone.
    std::shared_ptr<RecordingCallBack> callBack = std::make_shared<RecordingCallBack>();
    frmMapSettings w;
};

// A fake collection whose layers stand in the order of the names; an empty name makes an unnamed
// layer.
std::shared_ptr<FakeLayers> layersNamed(const QStringList& names)
{
    auto layers = std::make_shared<FakeLayers>();
    for (const QString& n : names) layers->addNamed(n);
    return layers;
}

} // namespace

TEST(MapSettings, TheTreeOfAMapWithABlankNameAndAnUnnamedLayer)
{
    // A name of blanks counts as no name, so the map row reads Map; the second layer has an empty
    // name and is listed by its position as Layer 2.
    const auto map = mapWithLayers(QStringLiteral("  "), {QStringLiteral("Roads"), QString()});
    MapSettingsOpened o(map);
    EXPECT_EQ(rowsOf(*o.w.sftLayers),
              (std::vector<TreeRow>{{"Map", 0, 0, "Map"}, {"Roads", 1, 1, "Layer 1"}, {"Layer 2", 1, 2, "Layer 2"}}));
    EXPECT_EQ(o.w.sftLayers->SelectedIndex(), 0) << "the map item is selected after loading";
    EXPECT_EQ(o.w.EditedObject(), map);
    EXPECT_EQ(o.w.CurrentLayerIndex(), 0);
    EXPECT_FALSE(layerButtonsOn(o.w));
    EXPECT_TRUE(o.w.cmdAdd->isEnabled());
    EXPECT_TRUE(o.w.cmdApply->isEnabled()) << "enabled by the load";
    EXPECT_EQ(o.w.Caption(), QStringLiteral("Map Settings"));
    EXPECT_EQ(o.w.Flags(), 7);
    EXPECT_EQ(o.callBack->calls, (QStringList{"Store", "Store"})) << "at registration and again as the window loads";
    // The pages all follow the selection: they have the map as client now and the second layer
    // after the click below.
    for (ovnmctrl::PropertyControl* page : o.w.Pages()) EXPECT_EQ(page->Client(), map);

    o.w.sftLayers_ItemClick(2);
    EXPECT_EQ(o.w.EditedObject(), map->Layers()->Item(2));
    EXPECT_EQ(o.w.CurrentLayerIndex(), 2);
    EXPECT_EQ(o.w.CurrentRow(), 2);
    EXPECT_TRUE(layerButtonsOn(o.w));
    for (ovnmctrl::PropertyControl* page : o.w.Pages()) EXPECT_EQ(page->Client(), o.w.EditedObject());
    // Going back to the map item must switch the layer buttons off again, since there is no layer
    // for them to act on.
    o.w.sftLayers_ItemClick(0);
    EXPECT_FALSE(layerButtonsOn(o.w));
}

TEST(MapSettings, ACollectionWithATiledLayerListsItsMembers)
{
    auto layers = layersNamed({QStringLiteral("Wegen")});
    auto tiled = std::make_shared<FakeTiledLayer>();
    // Layer and second member are both unnamed, to show the two fallbacks: Layer 2 from the place
    // in the collection and Tile 2 from the place within the layer.
    tiled->name = QString();
    tiled->addNamed(QStringLiteral("Noord"));
    auto south = tiled->addNamed(QString());
    layers->items.push_back(tiled);
    auto single = std::make_shared<FakeTiledLayer>();
    single->name = QStringLiteral("Een tegel");
    single->addNamed(QStringLiteral("Enige"));
    layers->items.push_back(single);

    MapSettingsOpened o(layers);
    // The members stand between the layers, so a row isn't a layer number: the third layer is in
    // row 4, after two layers and two members. The data column holds the number to use.
    EXPECT_EQ(rowsOf(*o.w.sftLayers),
              (std::vector<TreeRow>{{"Wegen", 0, 1, "Layer 1"},
                                    {"Layer 2", 0, 2, "Layer 2"},
                                    {"Noord", 1, 1, "Tile 1"},
                                    {"Tile 2", 1, 2, "Tile 2"},
                                    {"Een tegel", 0, 3, "Layer 3"}}))
        << "a tiled layer of one member shows no member";
    EXPECT_EQ(o.w.sftLayers->SelectedIndex(), 0);
    EXPECT_EQ(o.w.EditedObject(), layers->items[0]) << "a collection edits its first layer first";
    EXPECT_TRUE(layerButtonsOn(o.w));

    // Row 3 is the second member. It can be edited, but its layer index is 0, and so the buttons
    // that move or remove a layer are off.
    o.w.sftLayers_ItemClick(3);
    EXPECT_EQ(o.w.EditedObject(), south) << "a member edits that member";
    EXPECT_EQ(o.w.CurrentLayerIndex(), 0);
    EXPECT_FALSE(layerButtonsOn(o.w));
}

TEST(MapSettings, MovingRemovingAndTheirRefusals)
{
    forms::BeepRecorder beeps;
    auto layers = layersNamed({"A", "B", "C"});
    MapSettingsOpened o(layers);
    // The first layer is selected after loading, so Up has nowhere to go: a beep, the order
    // unchanged and the dialog not dirty.
    o.w.cmdUp_Click();
    EXPECT_EQ(beeps.count(), 1) << "the first layer cannot go up";
    EXPECT_EQ(layers->names(), (QStringList{"A", "B", "C"}));
    EXPECT_EQ(o.w.sftLayers->SelectedIndex(), 0);
    EXPECT_FALSE(o.w.IsDirty());

    // A and B change places and the selection goes along to row 1. Without a map item above the
    // layers, row 1 is layer 2.
    o.w.cmdDown_Click();
    EXPECT_EQ(layers->names(), (QStringList{"B", "A", "C"}));
    EXPECT_EQ(o.w.sftLayers->ItemText(1), QStringLiteral("A"));
    EXPECT_EQ(o.w.CurrentRow(), 1) << "the selection follows the layer";
    EXPECT_EQ(o.w.CurrentLayerIndex(), 2);
    EXPECT_TRUE(o.w.IsDirty());

    // Takes away A, now in row 1; the selection goes to the row above it. The beep count below is
    // still 1, so neither Down nor Remove was refused.
    o.w.cmdRemove_Click();
    EXPECT_EQ(layers->names(), (QStringList{"B", "C"}));
    EXPECT_EQ(o.w.sftLayers->ItemCount(), 2);
    EXPECT_EQ(o.w.CurrentRow(), 0);
    EXPECT_EQ(beeps.count(), 1);

    // With a map the first selected row is the map item, which isn't a layer, so Remove leaves the
    // collection and the dirty state alone.
    const auto map = mapWithLayers(QStringLiteral("Kaart"), {"Rivieren"});
    MapSettingsOpened m(map);
    m.w.cmdRemove_Click();
    EXPECT_EQ(map->Layers()->Count(), 1) << "Remove with the map item selected does nothing";
    EXPECT_FALSE(m.w.IsDirty());
}

// A file that gives no layer is skipped, and told with its reason in one
// message after the others were added (before, it was dropped without a
// word): "bestand niet leesbaar" for a file that is there, "bestand niet
// gevonden" for one that is not.
TEST(MapSettings, AddingSkipsAFileThatGivesNoLayerAndSaysWhich)
{
    forms::DialogRecorder dialogs;
    forms::PromptRecorder prompts;
    QTemporaryDir folder;
    // One file is made below and stays empty, the other is never made; that difference decides the
    // reason given in the message.
    const QString bad = folder.filePath(QStringLiteral("bad.shp")), gone = folder.filePath(QStringLiteral("bad_gone.shp"));
    QFile file(bad);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    auto layers = layersNamed({"A"});
    MapSettingsOpened o(layers);
    // Refused and accepted files alternate, so the test shows that a refusal doesn't stop the ones
    // after it. The two under /kaarten aren't made here either, yet the fake collection gives
    // layers for them.
    dialogs.answerFiles({"/kaarten/wegen.shp", bad, "/kaarten/dijken.shp", gone});
    prompts.answer(forms::vbOK);
    o.w.cmdAdd_Click();
    EXPECT_EQ(layers->calls,
              (QStringList{"Add wegen.shp", "Add bad.shp", "Add dijken.shp", "Add bad_gone.shp"}));
    // Stops the test when there is no message, since the checks below read the last one.
    ASSERT_EQ(prompts.count(), 1u) << "one message for both files";
    EXPECT_EQ(prompts.last().text, QStringLiteral("Kan deze bestanden niet als kaartlaag toevoegen:\n") + bad
                                       + QStringLiteral(" (bestand niet leesbaar)\n") + gone
                                       + QStringLiteral(" (bestand niet gevonden)"));
    EXPECT_EQ(prompts.last().buttons, forms::vbExclamation);
    EXPECT_EQ(layers->names(), (QStringList{"A", "wegen", "dijken"}));
    EXPECT_EQ(o.w.sftLayers->ItemCount(), 3);
    // Rows 0 to 2 are A, wegen and dijken; the selection is on the last layer added, not on the
    // last file tried.
    EXPECT_EQ(o.w.sftLayers->SelectedIndex(), 2) << "the last row is selected";
    EXPECT_EQ(o.w.EditedObject(), layers->items[2]);
    EXPECT_TRUE(o.w.IsDirty());
    EXPECT_TRUE(o.w.isEnabled());

    dialogs.answerFiles({"/kaarten/sluizen.shp"});
    o.w.cmdAdd_Click();
    EXPECT_EQ(layers->names(), (QStringList{"A", "wegen", "dijken", "sluizen"}));
    EXPECT_EQ(prompts.count(), 1u) << "every file gave a layer: nothing to tell";

    // The count stays at 5 afterwards: four calls from the first choice and one from the second.
    dialogs.cancel();
    o.w.cmdAdd_Click();
    EXPECT_EQ(layers->calls.size(), 5) << "a cancelled dialog adds nothing";
}

TEST(MapSettings, AnEmptyCollectionOpensWithNothingToEditAndAddWorks)
{
    forms::DialogRecorder dialogs;
    auto layers = std::make_shared<FakeLayers>();
    MapSettingsOpened o(layers);
    EXPECT_EQ(o.w.sftLayers->ItemCount(), 0);
    // Asks whether the edited object is a layer, not whether it is null, so the check holds for
    // whatever stands in when there is nothing to edit.
    EXPECT_FALSE(com::queryInterface<ILayer>(o.w.EditedObject()));
    EXPECT_FALSE(layerButtonsOn(o.w));
    EXPECT_TRUE(o.w.cmdAdd->isEnabled());
    // isVisibleTo looks at the widgets between the label and the dialog, so the answer doesn't
    // depend on the dialog itself being on screen.
    EXPECT_TRUE(o.w.Properties1->lblNone->isVisibleTo(&o.w)) << "the pages show they have nothing";

    dialogs.answerFiles({"/kaarten/wegen.shp"});
    o.w.cmdAdd_Click();
    EXPECT_EQ(rowsOf(*o.w.sftLayers), (std::vector<TreeRow>{{"wegen", 0, 1, "Layer 1"}}));
    EXPECT_EQ(o.w.EditedObject(), layers->items[0]);

    // Its only layer removed again: nothing to edit, as at the start.
    o.w.cmdRemove_Click();
    EXPECT_EQ(o.w.sftLayers->ItemCount(), 0);
    EXPECT_FALSE(com::queryInterface<ILayer>(o.w.EditedObject()));
    EXPECT_FALSE(layerButtonsOn(o.w));
    EXPECT_TRUE(o.w.Properties1->lblNone->isVisibleTo(&o.w));
}

// A layer of the document kept for want of its file: listed in its place,
// marked and greyed, with nothing to edit on the pages; Up, Down and Remove
// act on it as on any layer. Its file added with "+" once it is back
// brings the layer back in that place, not as a second layer.
TEST(MapSettings, AKeptLayerIsListedMovedRemovedAndBroughtBackByAdd)
{
    QTemporaryDir dir;
    const auto copyDemo = [&](const char* name) {
        for (const char* ext : {".shp", ".shx", ".dbf"}) {
            const QString to = dir.filePath(QString::fromLatin1(name) + ext);
            // QFile::copy refuses to overwrite, so a copy left from an earlier call is removed
            // first.
            QFile::remove(to);
            ASSERT_TRUE(QFile::copy(demoMapFolder() + "/" + name + ext, to));
        }
    };
    // Takes away the files that copyDemo brought, while the saved document goes on naming them.
    const auto hide = [&](const char* name) {
        for (const char* ext : {".shp", ".shx", ".dbf"}) QFile::remove(dir.filePath(QString::fromLatin1(name) + ext));
    };
    copyDemo("Rivieren");
    copyDemo("Plaatsen");
    const QString document = dir.filePath("kaart.map");
    {
        // The map lives in its own block, so it is gone before the files it read are removed.
        CMap m;
        m.setCaption("Kaart");
        for (const char* name : {"Rivieren", "Plaatsen"})
            ASSERT_TRUE(m.Layers()->Add(dir.filePath(QString::fromLatin1(name) + ".shp")));
        // Names are given explicitly, so the rows expected below don't depend on what Add calls a
        // layer.
        m.Layers()->Item(1)->setName("Rivieren");
        m.Layers()->Item(2)->setName("Plaatsen");
        ASSERT_TRUE(m.SaveMap(document));
    }
    hide("Plaatsen");
    auto map = std::make_shared<CMap>();
    // A missing layer file doesn't make the load fail: the result is -1 and not 0, and the layer
    // keeps its place in the map.
    ASSERT_EQ(map->LoadMap(document), -1);
    {
        MapSettingsOpened o(map);
        EXPECT_EQ(rowsOf(*o.w.sftLayers), (std::vector<TreeRow>{{"Kaart", 0, 0, "Map"},
                                                                {"Rivieren", 1, 1, "Layer 1"},
                                                                {"Plaatsen (unavailable)", 1, 2, "Layer 2"}}));
        EXPECT_FALSE(o.w.sftLayers->ItemUnavailable(1));
        EXPECT_TRUE(o.w.sftLayers->ItemUnavailable(2));
        // Row 0 is the map item, so under a map a layer's row equals its number as long as no
        // tiled members are listed.
        o.w.SelectRow(2);
        EXPECT_EQ(o.w.CurrentLayerIndex(), 2);
        EXPECT_FALSE(com::queryInterface<ILayer>(o.w.EditedObject())) << "nothing of it to edit";
        EXPECT_TRUE(o.w.Properties1->lblNone->isVisibleTo(&o.w));
        EXPECT_TRUE(layerButtonsOn(o.w));
        // Plaatsen goes from layer 2 to layer 1, so that its return further down can be told from
        // being appended at the end.
        o.w.cmdUp_Click();
        EXPECT_EQ(o.w.sftLayers->ItemText(1), "Plaatsen (unavailable)");
        EXPECT_EQ(o.w.CurrentLayerIndex(), 1) << "the selection follows the layer";
        EXPECT_TRUE(ovnMap::isUnavailable(map->Layers()->Item(1).get()));

        // The files must be back before Add is clicked, or the file chosen would give no layer
        // again.
        copyDemo("Plaatsen");
        forms::DialogRecorder dialogs;
        dialogs.answerFiles({dir.filePath("Plaatsen.shp")});
        o.w.cmdAdd_Click();
        // Still three rows: the layer returned in place 1, without its mark, and Rivieren stayed
        // second.
        EXPECT_EQ(rowsOf(*o.w.sftLayers), (std::vector<TreeRow>{{"Kaart", 0, 0, "Map"},
                                                                {"Plaatsen", 1, 1, "Layer 1"},
                                                                {"Rivieren", 1, 2, "Layer 2"}}));
        EXPECT_FALSE(o.w.sftLayers->ItemUnavailable(1));
        EXPECT_TRUE(o.w.IsDirty());
        // Selected anew before reading the edited object, so the check covers the layer that now
        // stands in the kept one's place.
        o.w.SelectRow(1);
        EXPECT_EQ(o.w.EditedObject(), map->Layers()->Item(1)) << "a layer again, to edit";
    }
    ASSERT_EQ(map->Layers()->Count(), 2);
    ASSERT_TRUE(map->SaveMap(document));
    // The line end in the search text ties the match to the end of a line, and the count of 1
    // shows that the document names the file once, not once as kept and once as added.
    EXPECT_EQ(shapetest::readFile(document).count("Plaatsen.shp\r\n"), 1);

    // Removed while kept: the document saved has no section of it.
    hide("Plaatsen");
    // The document saved above has Plaatsen first, so after this load the kept layer is in row 1.
    map = std::make_shared<CMap>();
    ASSERT_EQ(map->LoadMap(document), -1);
    {
        MapSettingsOpened o(map);
        o.w.SelectRow(1);
        ASSERT_TRUE(o.w.sftLayers->ItemUnavailable(1));
        o.w.cmdRemove_Click();
        EXPECT_EQ(rowsOf(*o.w.sftLayers), (std::vector<TreeRow>{{"Kaart", 0, 0, "Map"}, {"Rivieren", 1, 1, "Layer 1"}}));
    }
    // The dialog has been unloaded by now; the removal was made on the map itself and goes into
    // the document with this save.
    ASSERT_TRUE(map->SaveMap(document));
    EXPECT_FALSE(shapetest::readFile(document).contains("Plaatsen")) << shapetest::readFile(document).constData();
}

TEST(MapSettings, ARenamedLayerIsRenamedInTheTree)
{
    auto layers = layersNamed({"A", "B"});
    MapSettingsOpened o(layers);
    o.w.sftLayers_ItemClick(1);
    // The text is only typed into the page here; Apply carries it to the layer and from there to
    // the tree row, while the other row keeps its name.
    o.w.Properties1->txtLayerName->setText(QStringLiteral("Dijken"));
    o.w.cmdApply_Click();
    EXPECT_EQ(layers->items[1]->Name(), QStringLiteral("Dijken"));
    EXPECT_EQ(o.w.sftLayers->ItemText(1), QStringLiteral("Dijken"));
    EXPECT_EQ(o.w.sftLayers->ItemText(0), QStringLiteral("A"));
}

TEST(MapSettings, ApplyClearsTheDirtyStateOnlyWithACallBack)
{
    auto layers = layersNamed({"A", "B"});
    MapSettingsOpened o(layers);
    // Making one page dirty makes the whole dialog dirty, as the call-back's argument shows below.
    o.w.LabelProperties1->setIsDirty(true);
    o.w.cmdApply_Click();
    EXPECT_FALSE(o.w.IsDirty());
    o.w.cmdCancel_Click();
    // The number passed is the dirty state: -1 at Apply, with the page still dirty, and 0 at
    // Cancel, after Apply had cleared it.
    EXPECT_EQ(o.callBack->calls, (QStringList{"Store", "Store", "DoApply(-1)", "DoCancel(0)"}));
    EXPECT_TRUE(o.w.Canceled());

    MapSettingsOpened without(layersNamed({"A", "B"}), false);
    // Moving a layer makes the dialog dirty; with no call-back to take the changes, Apply must not
    // report them as done.
    without.w.cmdDown_Click();
    without.w.cmdApply_Click();
    EXPECT_TRUE(without.w.IsDirty()) << "without a call-back Apply leaves the dirty state";
}

TEST(MapSettings, TheCloseBoxIsCancel)
{
    auto layers = layersNamed({"A"});
    MapSettingsOpened o(layers);
    // Dirty before closing, so the call-back gets DoCancel(-1), where a dialog without changes
    // would pass 0.
    o.w.Coordinates1->setIsDirty(true);
    o.w.close();
    EXPECT_TRUE(o.w.Canceled());
    EXPECT_TRUE(o.w.isHidden());
    EXPECT_EQ(o.callBack->calls, (QStringList{"Store", "Store", "DoCancel(-1)"}));
}

TEST(MapSettings, OnlyThePageOnTheVisibleTabIsEnabled)
{
    MapSettingsOpened o(layersNamed({"A"}));
    for (int tab = 0; tab < 4; ++tab) {
        o.w.ssTab->setCurrentIndex(tab);
        // Pages stand in the order of their tabs, so page i is enabled exactly when tab i is
        // current; this is checked for all sixteen pairs.
        for (int i = 0; i < 4; ++i) EXPECT_EQ(o.w.Pages()[std::size_t(i)]->isEnabled(), i == tab);
    }
}

TEST(MapSettings, AnObjectThatIsNeitherMapNorCollectionIsRefused)
{
    forms::PromptRecorder prompts;
    // The message comes up inside RegisterClient, so its answer has to be ready before that call.
    prompts.answer(forms::vbOK);
    frmMapSettings w;
    w.RegisterClient(std::make_shared<FakeLayer>(), QStringLiteral("key"));
    EXPECT_EQ(prompts.last().text, QStringLiteral("Object does not support IMap or ILayers interface!"));
    EXPECT_EQ(prompts.last().title, QStringLiteral("Register"));
    EXPECT_EQ(prompts.last().buttons, forms::vbCritical | forms::vbOKOnly);
    // The key is kept even though the object is refused; just the collection stays null.
    EXPECT_EQ(w.RegistryKey(), QStringLiteral("key"));
    EXPECT_EQ(w.CurrentCollection(), nullptr);
}

TEST(MapSettings, KeepsItsPlaceUnderTheRegistryKey)
{
    // Settings left in the store would replace the centred position expected for the first
    // opening; the same call further down clears what this test stored.
    forgetTestSettings(QStringLiteral("MapSettings"));
    int32_t left = 0, top = 0;
    {
        MapSettingsOpened o(layersNamed({"A"}), true, kSettingsTestKey);
        // (Centred as it loads; once shown, its frame adds a few pixels.)
        EXPECT_NEAR(forms::Left(&o.w), centredLeft(o.w), 4 * forms::Screen().TwipsPerPixelX());
        forms::setLeft(&o.w, 3000);
        forms::setTop(&o.w, 1200);
        // Read back and not taken as 3000 and 1200: a window stands on whole pixels, so a position
        // in twips may come back slightly changed.
        left = forms::Left(&o.w), top = forms::Top(&o.w);
    }
    // Read after the block has ended, because the position is stored as the window unloads.
    EXPECT_EQ(forms::GetSetting(kSettingsTestKey, QStringLiteral("MapSettings"), QStringLiteral("Left")), QString::number(left));
    {
        MapSettingsOpened o(layersNamed({"A"}), true, kSettingsTestKey);
        EXPECT_EQ(forms::Left(&o.w), left);
        EXPECT_EQ(forms::Top(&o.w), top);
    }
    // Only Top is spoiled; the window must still open, with 0 in place of the unreadable number.
    forms::SaveSetting(kSettingsTestKey, QStringLiteral("MapSettings"), QStringLiteral("Top"), QStringLiteral("boven"));
    {
        MapSettingsOpened o(layersNamed({"A"}), true, kSettingsTestKey);
        EXPECT_EQ(forms::Top(&o.w), 0) << "a stored text that is no number";
    }
    forgetTestSettings(QStringLiteral("MapSettings"));
    {
        // Opened and unloaded without a key: nothing may be written, so the section under the test
        // key stays empty.
        MapSettingsOpened o(layersNamed({"A"}));
    }
    EXPECT_TRUE(forms::GetAllSettings(kSettingsTestKey, QStringLiteral("MapSettings")).empty());
}

TEST(MapSettings, ALanguageAtIndexZeroLeavesTheCaptionAndNoHelpNumber)
{
    dialogs_test::TestLanguage file;
    // A record starts with the key, followed by the texts for index 1 and index 2. Help numbers
    // are stored in the same way, as text under a key of their own.
    const std::vector<dialogs_test::TestLanguage::Record> records = {{"Map Settings", "Kaartinstellingen", "Map setup"},
                                                                     {"_HelpMapSettings", "12", "12"},
                                                                     {"Add layer", "Kaartlaag toevoegen", "Add a layer"}};
    frmMapSettings idle;
    // Index 0 picks none of the translations: the caption stays as designed and the help number 0,
    // though the file has a record for both.
    idle.setLanguage(file.load(records, 0));
    idle.RegisterClient(layersNamed({"A"}), QString());
    idle.RefreshContents();
    EXPECT_EQ(idle.Caption(), QStringLiteral("Map Settings"));
    EXPECT_EQ(idle.HelpContext(), 0);
    idle.Unload();

    const auto dutch = file.load(records, 1);
    frmMapSettings w;
    w.setLanguage(dutch);
    w.RegisterClient(layersNamed({"A"}), QString());
    w.RefreshContents();
    EXPECT_EQ(w.Caption(), QStringLiteral("Kaartinstellingen"));
    // The text 12 from the help record, turned into a number; at index 0 above the same record was
    // passed over.
    EXPECT_EQ(w.HelpContext(), 12);
    EXPECT_EQ(w.cmdAdd->toolTip(), QStringLiteral("Kaartlaag toevoegen"));
    w.Unload();
}

TEST(MapSettings, ArrowKeysInTheTreeSelectTheItemUnderTheFocus)
{
    auto layers = layersNamed({"A", "B"});
    MapSettingsOpened o(layers);
    // The window is made active before the tree gets the focus, since in Qt a widget holds the
    // keyboard focus only in the active window.
    o.w.activateWindow();
    o.w.sftLayers->setFocus();
    // Row 0 is selected after loading, so one Down reaches row 1. Nothing calls the click handler
    // here: the key press alone must change the edited object.
    QTest::keyClick(o.w.sftLayers, Qt::Key_Down);
    EXPECT_EQ(o.w.CurrentRow(), 1);
    EXPECT_EQ(o.w.EditedObject(), layers->items[1]);
}
