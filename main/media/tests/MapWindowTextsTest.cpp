// The map window and the windows it opens, in Dutch and in English, in the
// font a desktop gives the program (DejaVu Sans 9 points) as well as the
// test's own: every text whole at the window's smallest and its usual size,
// and what the language shows in the language.
#include "main/media/tests/MediaFixture.h"

#include "main/media/frmArialPhoto.h"
#include "main/shell/Settings.h"
#include "main/shell/Text.h"
#include "main/shell/frmOptions.h"

#include "forms/ClippedText.h"
#include "forms/Screen.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QLabel>
#include <QPushButton>

namespace {

struct Look {
    int language; // 1 Dutch, 2 English
    bool desktopFont;
};

std::string nameOf(const ::testing::TestParamInfo<Look>& info)
{
    return std::string(info.param.language == 1 ? "Dutch" : "English") + (info.param.desktopFont ? "DesktopFont" : "TestFont");
}

class MapWindowTexts : public MediaOnDemo, public ::testing::WithParamInterface<Look> {
protected:
    void SetUp() override
    {
        kept_ = QApplication::font();
        if (GetParam().desktopFont) QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
        StagedStart::SetUp();
        ASSERT_TRUE(useSourceLanguageFile(dir.path()));
        RegSetDWord(HKEY_CURRENT_USER, gstrRegKey, "Language", GetParam().language);
        RegSetString(HKEY_CURRENT_USER, "Toolbar", "MapAdmin", "True");
        main = startWithMainWindow();
        ASSERT_TRUE(gobjLanguage);
        ASSERT_EQ(gobjLanguage->Index(), GetParam().language);
        // The map window opens from the main window on the screen, whose
        // frame tells how much room a window's frame takes (not from a
        // window an earlier test left open).
        main->Show();
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        MediaOnDemo::TearDown();
        QApplication::setFont(kept_);
    }
    std::string suffix() const { return nameOf({GetParam(), 0}); }
    void expectWhole(QWidget& w, const std::string& name)
    {
        QCoreApplication::processEvents();
        keepPicture(w, (name + "-" + suffix()).c_str());
        EXPECT_EQ(forms::clippedControls(&w).join("\n"), "");
    }

    // The longest text the object label gets from the demo polygons, after
    // a click on that polygon (the selection window cancelled); the cursor
    // at a place with the widest coordinates of the demo map.
    static void clickTheLongestPolygon(frmClickMap& w)
    {
        int32_t longest = 1;
        for (int32_t i = 1; i <= gvarPolygonCodes.UBound(); ++i)
            if (gvarPolygonCodes(i).size() > gvarPolygonCodes(longest).size()) longest = i;
        answerPolygonWindow({}, true);
        w.objMap_SelectedObject("Maatregelen", 2, gvarPolygonCodes(longest), w.mvarPolygonIDs(longest));
        EXPECT_EQ(w.lblObject->text(), frmClickMap::objectLabelText(gvarPolygonCodes(longest), w.mvarPolygonIDs(longest)));
        w.objMap->CursorMoved(0, 0, 162984.4f, 461774.6f);
    }

private:
    QFont kept_;
};

TEST_P(MapWindowTexts, TheMapWindowShowsItsTextsWholeAtItsSmallestAndUsualSize)
{
    forms::Screen().setTwipsPerPixel(15, 15);
    frmClickMap& w = ClickMapWindow();
    w.Show();
    clickTheLongestPolygon(w);
    const QSize usual = w.size();
    // On a small screen (the test's is 800 x 600) it opens smaller than its
    // old size, so that its frame and title bar fit around it.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(screen.contains(w.frameGeometry()));
    EXPECT_LT(usual.width(), forms::twipsToPixelsX(12000));
    for (const bool smallest : {false, true}) {
        SCOPED_TRACE(smallest ? "smallest" : "usual");
        if (smallest) {
            forms::setWidth(&w, 1000);
            QCoreApplication::processEvents();
            forms::setHeight(&w, 1000);
            QCoreApplication::processEvents();
            ASSERT_EQ(forms::Width(&w), 8565);
            ASSERT_EQ(forms::Height(&w), 7635);
        } else {
            w.resize(usual);
        }
        w.ArrangeControls();
        expectWhole(w, smallest ? "frmClickMap-smallest" : "frmClickMap-usual");
        EXPECT_GE(w.cboProjects->width(), w.cboProjects->sizeHint().width()) << "the project list shows its codes whole";
        // The fields of the row lie inside the window, the maps below them.
        for (QWidget* f : {static_cast<QWidget*>(w.lblObject), static_cast<QWidget*>(w.lblInfo), static_cast<QWidget*>(w.cboProjects)}) {
            EXPECT_LE(f->geometry().right(), w.client->width()) << f->objectName().toStdString();
            EXPECT_LE(f->geometry().bottom(), w.objMap->y()) << f->objectName().toStdString();
        }
    }
    forms::Screen().setTwipsPerPixel(0, 0);
}

TEST_P(MapWindowTexts, TheDisplayOptionsShowTheTypesInTheLanguageAndTheirButtonsWhole)
{
    frmClickMap& w = ClickMapWindow();
    w.Show();
    QStringList types;
    bool shown = false;
    QTimer::singleShot(0, [&] {
        frmOptions* options = nullptr;
        for (QWidget* t : QApplication::topLevelWidgets())
            if (auto* o = dynamic_cast<frmOptions*>(t); o && o->isVisible()) options = o;
        ASSERT_TRUE(options);
        shown = true;
        for (int i : options->chkType.indices())
            if (!options->chkType(i)->isHidden()) types << options->chkType(i)->text();
        for (int page = 0; page < 3; ++page) {
            options->tbsOptions->setCurrentIndex(page);
            expectWhole(*options, "frmOptions-" + std::to_string(page));
        }
        options->cmdCancel->click();
    });
    w.mnuEdit_Click(6);
    ASSERT_TRUE(shown);
    // As the spreadsheet names them.
    QStringList expected;
    for (int t = 1; t <= gstrTypeDescriptions.UBound(); ++t)
        if (!gstrTypeDescriptions(t).isEmpty()) expected << shell::TranslateStr(gstrTypeDescriptions(t));
    EXPECT_EQ(types, expected);
    if (GetParam().language == 2) {
        EXPECT_TRUE(types.contains("Side channel")) << types.join(", ").toStdString();
    } else {
        EXPECT_TRUE(types.contains("Nevengeul")) << types.join(", ").toStdString();
    }
}

TEST_P(MapWindowTexts, TheAerialPhotoNamesItsPicturesInTheLanguage)
{
    // A window of an earlier test, in another language, goes first.
    if (frmArialPhoto& earlier = forms::defaultInstance<frmArialPhoto>(); earlier.IsLoaded()) earlier.Unload();
    prompts.acceptDefaults();
    main->ShowAerialPhoto("WL_NG_01");
    prompts.acceptDefaults(false);
    frmArialPhoto& aerial = forms::defaultInstance<frmArialPhoto>();
    if (!aerial.isVisible()) aerial.Show(forms::vbModeless);
    EXPECT_EQ(aerial.lblCopyright->text(), GetParam().language == 2 ? "Aerial photos: Vlietkompas demonstration pictures"
                                                                     : "Luchtfoto's: demonstratiebeelden van Vlietkompas");
    // Along the picture's bottom edge, over it.
    EXPECT_EQ(aerial.lblCopyright->geometry().bottom(), aerial.picFinal->geometry().bottom());
    EXPECT_EQ(aerial.lblCopyright->x(), aerial.picFinal->x());
    expectWhole(aerial, "frmArialPhoto");
    EXPECT_EQ(testsupport::untranslatedTexts(&aerial).join("\n"), "");
    aerial.Unload();
}

INSTANTIATE_TEST_SUITE_P(LanguagesAndFonts, MapWindowTexts,
                         ::testing::Values(Look{1, false}, Look{2, false}, Look{1, true}, Look{2, true}), nameOf);

} // namespace
