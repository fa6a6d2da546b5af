// The map and picture windows as a user who chose English sees them: no
// text left in Dutch, no text cut off by its control, and a picture of each;
// and the map window and its polygon window following the language the user
// chooses while they are loaded.
#include "main/media/tests/MediaFixture.h"

#include "main/media/frmArialPhoto.h"
#include "main/media/frmDisplay.h"
#include "main/media/frmLandscapes.h"
#include "main/shell/Settings.h"
#include "main/shell/Text.h"

#include "forms/ClippedText.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>

namespace {

// What the map window and its polygon window show in a language.
struct MapTexts {
    const char* polygonCaption;
    const char* polygonFrame;
    const char* objectLabel; // after a click on polygon 5
    QStringList legend;      // legendEntries
};

const MapTexts kDutch{"Projecten in polygoon", "  Selecteer uit onderstaande maatregelen  ",
                      "Project(en): WL_NG_01#WL_NG_02 ( polygoon 5)",
                      {"Legenda", "Plaatsen", "Rivieren", "Maatregelen", "Onbekend", "Inactief", "Actief", "Actief, lopend",
                       "Uitgesloten"}};
const MapTexts kEnglish{"Projects in polygon", "  Select from the measures below  ",
                        "Project(s): WL_NG_01#WL_NG_02 ( polygon 5)",
                        {"Legend", "Places", "Rivers", "Measures", "Unknown", "Inactive", "Active", "Active, ongoing",
                         "Excluded"}};

class EnglishMediaWindows : public MediaOnDemo {
protected:
    void SetUp() override
    {
        StagedStart::SetUp();
        ASSERT_TRUE(useSourceLanguageFile(dir.path()));
        RegSetDWord(HKEY_CURRENT_USER, gstrRegKey, "Language", startLanguage());
        main = startWithMainWindow();
        ASSERT_TRUE(gobjLanguage);
        ASSERT_EQ(gobjLanguage->Index(), startLanguage());
    }
    virtual int startLanguage() const { return 2; }
    void look(forms::Form& w, const std::string& name, const QStringList& painted = {})
    {
        SCOPED_TRACE(name);
        if (!w.isVisible()) w.Show(forms::vbModeless);
        QCoreApplication::processEvents();
        keepPicture(w, (name + "-" + (gobjLanguage->Index() == 2 ? "en" : "nl")).c_str());
        EXPECT_EQ(testsupport::untranslatedTexts(&w, painted).join("\n"), "");
        EXPECT_EQ(forms::clippedControls(&w).join("\n"), "");
    }
    // The map window in the language: its legend, and a click on the
    // polygon of the side channels with the polygon window looked at while
    // it is up (then cancelled) and the object label after it. The
    // pictures are named frmClickMap and frmSelectFromPolygon, then `when`.
    void expectMapIn(frmClickMap& map, const MapTexts& texts, const std::string& when = {})
    {
        const std::string name = "frmClickMap" + when;
        SCOPED_TRACE(name);
        EXPECT_EQ(legendEntries(map).join(", ").toStdString(), texts.legend.join(", ").toStdString());
        look(map, name, legendEntries(map));
        bool shown = false;
        QTimer::singleShot(0, [&] {
            frmSelectFromPolygon& polygon = SelectFromPolygonWindow();
            shown = polygon.isVisible();
            look(polygon, "frmSelectFromPolygon" + when);
            EXPECT_EQ(polygon.Caption(), texts.polygonCaption);
            EXPECT_EQ(polygon.fraMain->title(), texts.polygonFrame);
            polygon.cmdCancel->click();
        });
        map.objMap_SelectedObject("Maatregelen", 2, "WL_NG_01#WL_NG_02", "5");
        EXPECT_TRUE(shown) << "the polygon window";
        EXPECT_EQ(map.lblObject->text(), texts.objectLabel);
    }
};

class MediaWindowsSwitched : public EnglishMediaWindows {
protected:
    int startLanguage() const override { return 1; }
};

TEST_F(EnglishMediaWindows, MapAndPictureWindowsAreInEnglish)
{
    frmClickMap& map = ClickMapWindow();
    map.Show();
    zoomTo(map, "BR_UV_01");
    EXPECT_EQ(map.Caption(), "Vivorived [Vivorived.map]");
    expectMapIn(map, kEnglish);

    prompts.acceptDefaults();
    main->ShowAerialPhoto("WL_NG_01");
    main->ShowLandscapes("WL_NG_01");
    prompts.acceptDefaults(false);
    frmArialPhoto& aerial = forms::defaultInstance<frmArialPhoto>();
    EXPECT_EQ(aerial.Caption(), "Aerial photo of WL_NG_01");
    look(aerial, "frmArialPhoto");
    look(forms::defaultInstance<frmLandscapes>(), "frmLandscapes");

    frmDisplay& photos = forms::defaultInstance<frmDisplay>();
    photos.Load();
    ASSERT_EQ(photos.LoadProject("WL_NG_01"), 2);
    EXPECT_EQ(photos.lblWhere->text(), "1 of 2");
    EXPECT_EQ(photos.txtInfo->toPlainText(), "Inlet: Inlet of the side channel near Millingen");
    look(photos, "frmDisplay");
}

// Taal › English while the map window and its polygon window are loaded,
// and back: the map's document, the states' labels and the object label
// follow, the polygon window too; saving in English keeps the document's
// own texts.
TEST_F(MediaWindowsSwitched, TheMapWindowFollowsTheLanguageChosen)
{
    // The polygon window of an earlier test, in another language, goes first.
    if (SelectFromPolygonWindow().IsLoaded()) SelectFromPolygonWindow().Unload();
    frmClickMap& map = ClickMapWindow();
    map.Show();
    expectMapIn(map, kDutch, "-before");

    main->mnuLanguage_Click(2);
    ASSERT_EQ(gobjLanguage->Index(), 2);
    expectMapIn(map, kEnglish, "-switched");
    // The document as Bestand › Kaart opslaan writes it.
    const auto saved = [&] {
        map.mnuFile_Click(3);
        QFile f(map.mstrMapFile);
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    };
    const QString document = saved();
    for (const char* own : {"Text=Legenda", "Name=Plaatsen", "Name=Maatregelen"})
        EXPECT_TRUE(document.contains(QLatin1String(own))) << own;
    EXPECT_EQ(legendEntries(map).join(", ").toStdString(), kEnglish.legend.join(", ").toStdString()) << "after saving";

    main->mnuLanguage_Click(1);
    expectMapIn(map, kDutch, "-back");

    // A layer the user renamed (in the map settings) keeps the user's name,
    // in either language and in the document saved.
    const auto layers = map.objMap->Layers();
    for (int32_t i = 1; i <= layers->Count(); ++i)
        if (layers->Item(i)->Name() == "Plaatsen") layers->Item(i)->setName("Steden");
    main->mnuLanguage_Click(2);
    EXPECT_EQ(legendEntries(map).mid(0, 3), (QStringList{"Legend", "Steden", "Rivers"}));
    EXPECT_TRUE(saved().contains("Name=Steden"));
}

} // namespace
