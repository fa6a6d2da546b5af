// The map and picture windows as a user who chose English sees them: no
// text left in Dutch, no text cut off by its control, and a picture of each.
#include "main/media/tests/MediaFixture.h"

#include "main/media/frmArialPhoto.h"
#include "main/media/frmDisplay.h"
#include "main/media/frmLandscapes.h"
#include "main/shell/Settings.h"
#include "main/shell/Text.h"

#include "forms/ClippedText.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPlainTextEdit>

namespace {

class EnglishMediaWindows : public MediaOnDemo {
protected:
    void SetUp() override
    {
        StagedStart::SetUp();
        // The language file of the sources, so that a change to it is tested
        // without a new configure.
        const QString bin = dir.path() + "/bin/Vlietkompas.lng";
        QFile::remove(bin);
        ASSERT_TRUE(QFile::copy(QStringLiteral(VK_SOURCE_ROOT "/data/Vlietkompas.lng"), bin));
        RegSetDWord(HKEY_CURRENT_USER, gstrRegKey, "Language", 2);
        main = startWithMainWindow();
        ASSERT_TRUE(gobjLanguage);
        ASSERT_EQ(gobjLanguage->Index(), 2);
    }
    void look(forms::Form& w, const char* name)
    {
        SCOPED_TRACE(name);
        if (!w.isVisible()) w.Show(forms::vbModeless);
        QCoreApplication::processEvents();
        keepPicture(w, (std::string(name) + "-en").c_str());
        EXPECT_EQ(testsupport::untranslatedTexts(&w).join("\n"), "");
        EXPECT_EQ(forms::clippedControls(&w).join("\n"), "");
    }
};

TEST_F(EnglishMediaWindows, MapAndPictureWindowsAreInEnglish)
{
    frmClickMap& map = ClickMapWindow();
    map.Show();
    zoomTo(map, "BR_UV_01");
    EXPECT_EQ(map.Caption(), "Vivorived [Vivorived.map]");
    // The class labels of the legend.
    EXPECT_EQ(map.mvarClassLabels, (std::vector<QString>{"Unknown", "Inactive", "Active", "Active, ongoing", "Excluded"}));
    look(map, "frmClickMap");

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

} // namespace
