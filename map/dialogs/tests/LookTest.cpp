// Each window as a user sees it, in Dutch and in English with the
// program's language file: no text cut off by its control, and a picture
// kept under pictures/ for a person to look at.
#include "HostingTestSupport.h"

#include "map/dialogs/CommonProgressDialog.h"
#include "map/dialogs/frmDataClassify.h"
#include "map/dialogs/frmDataDialog.h"
#include "map/dialogs/frmListSelection.h"
#include "map/dialogs/LayerTree.h"
#include "map/dialogs/frmMapSettings.h"
#include "map/dialogs/frmMsgBox.h"
#include "map/dialogs/frmSettings.h"
#include "map/dialogs/SingleControlDialogs.h"
#include "map/dialogs/frmDataIsoline.h"
#include "map/dialogs/frmDataOptions.h"
#include "map/dialogs/frmDataShade.h"
#include "map/dialogs/frmGeoreference.h"
#include "map/dialogs/frmManageColors.h"
#include "map/dialogs/frmTrueType.h"

#include "language/KVTlng.h"
#include "map/objects/DataProperties.h"

#include <QComboBox>

#include <functional>

using namespace ovnmdlg;
using namespace dialogs_test;

namespace {

// Makes the window in each language (prepare registers what it edits),
// loads it and looks at it.
// A window that sets its own caption as it loads gives the English one.
template <class Window>
void look(const char* name, const std::function<void(Window&)>& prepare = {}, const std::function<void(Window&)>& after = {},
          const QString& englishCaption = {})
{
    // One pass per language, each with a new window, so nothing a window changes in itself carries
    // over. Objects captured by prepare are shared by the passes unless prepare makes them anew.
    for (const controls_test::LookLanguage& l : controls_test::kLookLanguages) {
        SCOPED_TRACE(std::string(name) + "-" + l.suffix);
        // Declared before the window, so it is destroyed after it and the language outlives the
        // window that uses it.
        const auto language = programLanguage(l.index);
        Window w;
        // Set before prepare and Load, so that texts filled in by either step can already be
        // translated.
        w.setLanguage(language);
        if (prepare) prepare(w);
        // Read after prepare but before Load: a caption set by prepare counts as the design
        // caption, and a change made by Load shows up in the comparison below.
        const QString design = w.Caption();
        w.Load();
        // Changes that need a loaded window, such as another list entry or a registered client,
        // are made here, before the picture is taken and the controls are measured.
        if (after) after(w);
        // The language suffix is added to the name, so the passes don't overwrite each other's
        // picture; what comes back lists the texts that don't fit.
        const QStringList clipped = lookAtWindow(w, QStringLiteral("%1-%2").arg(QLatin1String(name), QLatin1String(l.suffix)));
        EXPECT_TRUE(clipped.isEmpty()) << clipped.join(QStringLiteral("; ")).toStdString();
        // Index 1 is Dutch and must differ from the design caption, which also catches a missing
        // translation. The English caption is compared without regard to case, since the language
        // file may spell it with other capitals.
        if (l.index == 1) EXPECT_NE(w.Caption(), design) << "the caption in Dutch";
        else EXPECT_EQ(w.Caption().toLower(), (englishCaption.isEmpty() ? design : englishCaption).toLower())
            << "the key's own spelling in English";
        w.Unload();
    }
}

// Settings that give the controls realistic texts to fit: ten classes over 0 to 5 are 0.5 wide,
// which the format 0.00 writes with two decimals.
std::shared_ptr<CDataProperties> lookSettings()
{
    auto p = std::make_shared<CDataProperties>();
    p->setClassificationType(mplCfEqualInterval);
    p->setMinValue(0);
    p->setMaxValue(5);
    p->setNrOfClasses(10);
    p->setValueFormat(QStringLiteral("0.00"));
    p->setRangeSizeFirst(2);
    p->setRangeSizeLast(40);
    // The missing range ends at -999.99 and the no-data range further down is the single value
    // -999, so the two lie close together without overlapping.
    p->MissingValue()->setMin(-999.998);
    p->MissingValue()->setMax(-999.99);
    p->MissingValue()->setColor(0xC0C0C0);
    // Switched off but still given limits, so the window is also seen with a special value that
    // isn't in use.
    p->ZeroValue()->setEnabled(false);
    p->ZeroValue()->setMin(-0.0001);
    p->ZeroValue()->setMax(0.0001);
    p->NoDataValue()->setMin(-999);
    p->NoDataValue()->setMax(-999);
    p->NoDataValue()->setColor(0xFFFFFF);
    p->NoDataValue()->setTransparent(true);
    return p;
}

} // namespace

TEST(WindowsLook, DataClassify)
{
    const auto settings = lookSettings();
    // The same settings object is registered in each language pass; the window is new every time.
    look<frmDataClassify>("frmDataClassify", [&](frmDataClassify& w) { w.Register(settings, 0, 4.75, 0x7FFF); });
}

TEST(WindowsLook, DataClassifyTranslatesItsLists)
{
    const auto dutch = programLanguage(1);
    // Built by hand and not with look, because this test reads single list entries and needs no
    // picture.
    frmDataClassify w;
    w.setLanguage(dutch);
    w.Register(lookSettings(), 0, 4.75, 0x7FFF);
    w.Load();
    // Rows count from 0, so this is the second method; it shows that the entries of the lists are
    // translated as well as the labels.
    EXPECT_EQ(w.cboMethod->itemText(1), QStringLiteral("Gelijke stappen"));
    EXPECT_EQ(w.cboRangeFormat->itemText(2), QStringLiteral("Op grootte"));
    EXPECT_EQ(w.Caption(), QStringLiteral("Data indelen"));
    w.Unload();
}

TEST(WindowsLook, DataShade)
{
    const auto shade = std::make_shared<FakeShade2>();
    look<frmDataShade>("frmDataShade", [&](frmDataShade& w) { w.Register(shade); });
    // A second name keeps these pictures apart from the ones above. The version is chosen after
    // Load, when the combo box has its entries, so the window shows the controls for the first
    // version.
    look<frmDataShade>("frmDataShade-darkening", [&](frmDataShade& w) { w.Register(shade); },
                       [](frmDataShade& w) { w.cmbShadeVersion->setCurrentIndex(0); });
}

TEST(WindowsLook, DataIsoline)
{
    const auto isoline = std::make_shared<FakeIsoline>();
    // Width and colour are set on the fake's line before the window registers it, so the window
    // opens on values chosen here.
    isoline->line->setWidth(2);
    isoline->line->setColor(0x8B4513);
    look<frmDataIsoline>("frmDataIsoline", [&](frmDataIsoline& w) { w.Register(isoline); });
}

TEST(WindowsLook, DataOptions)
{
    // This window takes its settings through a member and not through Register, and gets a fresh
    // set in each language pass.
    look<frmDataOptions>("frmDataOptions", [](frmDataOptions& w) { w.m_DataProperties = lookSettings(); });
}

TEST(WindowsLook, Georeference)
{
    look<frmGeoreference>("frmGeoreference", [](frmGeoreference& w) {
        // Left is below right and bottom below top: an extent 55000 wide and 25000 high, with
        // six-digit numbers to fill the text boxes.
        w.mLeft = 155000;
        w.mRight = 210000;
        w.mBottom = 420000;
        w.mTop = 445000;
    });
}

TEST(WindowsLook, TrueType)
{
    look<frmTrueType>("frmTrueType", [](frmTrueType& w) {
        w.setSelFont(QStringLiteral("DejaVu Sans"));
        w.setSelCharacter(169);
        w.setSelRotation(45);
    });
}

// Without prepare and after, look skips both steps, since it tests each function for being empty
// before calling it.
TEST(WindowsLook, ManageColors) { look<frmManageColors>("frmManageColors"); }

namespace {

// The demo map as the map window shows it.
std::shared_ptr<CMap> lookMap()
{
    auto map = std::make_shared<CMap>();
    // EXPECT and not ASSERT, because an ASSERT returns without a value and can't stand in a
    // function that returns one. LoadMap gives 0 when it fails.
    EXPECT_NE(map->LoadMap(QStringLiteral(VK_SOURCE_ROOT "/data/map/Vivorived.map")), 0);
    return map;
}

// A dialog that hosts pages, on the client as the façade registers it.
template <class Window>
void lookHosting(const char* name, const com::ObjectPtr& client)
{
    // The client is registered in the step after Load, with no prepare step. RefreshContents comes
    // last, since it fills the pages from the client registered just before.
    look<Window>(name, {}, [&](Window& w) {
        w.RegisterClient(client, QString());
        w.RegisterCallBack(std::make_shared<hosting_test::RecordingCallBack>());
        w.RefreshContents();
    });
}

} // namespace

TEST(WindowsLook, MapSettings)
{
    const auto map = lookMap();
    // The client is registered before Load here, unlike in lookHosting, and the contents are
    // refreshed afterwards. Row 0 is the map itself, so row 1 shows the pages with the first
    // layer.
    look<frmMapSettings>("frmMapSettings", [&](frmMapSettings& w) { w.RegisterClient(map, QString()); },
                         [](frmMapSettings& w) {
                             w.RefreshContents();
                             w.SelectRow(1);
                         },
                         QStringLiteral("Map Settings"));
}

TEST(WindowsLook, PageDialogs)
{
    const auto map = lookMap();
    // Layers count from 1. This one layer serves all the dialogs below except the legend, which
    // takes the map's collection of legends.
    const com::ObjectPtr layer = map->Layers()->Item(1);
    lookHosting<frmSettings>("frmSettings", layer);
    lookHosting<frmProperties>("frmProperties", layer);
    lookHosting<frmLabels>("frmLabels", layer);
    lookHosting<frmCoordinates>("frmCoordinates", layer);
    lookHosting<frmDataDialog>("frmDataDialog", layer);
    lookHosting<frmLegend>("frmLegend", map->Legends());
}

TEST(WindowsLook, MissingFileBox)
{
    look<frmMsgBox>(
        "frmMsgBox",
        [](frmMsgBox& w) {
            // The caption and a message of two lines are given before Load, so the picture shows
            // the box with text of a length it meets in use.
            w.setCaptionB(QStringLiteral("Open layer"));
            w.setMessage(QStringLiteral("File not found: /kaarten/Rivieren.shp\r\nDo you want to specify a new file?\r\n"));
        },
        {}, QStringLiteral("Open layer"));
}

TEST(WindowsLook, ListSelection)
{
    vb::Array<QString> items(1, 3);
    items(1) = QStringLiteral("Rivieren");
    items(2) = QStringLiteral("Plaatsen");
    items(3) = QStringLiteral("Projecten");
    // Several may be chosen, the first is the start and no confirmation is asked, so its text
    // stays empty. No English caption is passed: the one read after Register must come through
    // Load unchanged.
    look<frmListSelection>("frmListSelection",
                           [&](frmListSelection& w) { w.Register(items, true, 1, false, QString(), QStringLiteral("Select Layer")); });
}

TEST(WindowsLook, Progress)
{
    CCommonProgressDialog progress;
    // The dialog object wraps its window and has a constructor and calls of its own, so look
    // doesn't fit and its steps are done by hand. A value of 4 in 0 to 10 fills the bar for 40
    // percent.
    progress.Init(0, 10, 4);
    progress.Show();
    progress.Refresh();
    forms::saveWindowPicture(&progress.Window(), testsupport::picturePath(QStringLiteral("frmProgress")));
    EXPECT_TRUE(forms::clippedControls(&progress.Window()).isEmpty());
    progress.Hide();
}

// The tree of the map settings shows every name whole, the overview
// document's "Vivorived overzicht" too, in the test's font and in the font
// a desktop gives the program (DejaVu Sans 9 points); the window grows with
// the tree, its buttons and pages along.
TEST(WindowsLook, MapSettingsTreeShowsWholeNames)
{
    // The font belongs to the whole application; the copy serves as the first font to try and is
    // set back at the end for the tests that follow.
    const QFont kept = QApplication::font();
    for (const QFont& font : {kept, QFont(QStringLiteral("DejaVu Sans"), 9)}) {
        QApplication::setFont(font);
        for (const char* document : {"Vivorived.overview", "Vivorived.map"}) {
            // Loaded once per font and document and shared by the language passes, which each open
            // a new window on it.
            auto map = std::make_shared<CMap>();
            ASSERT_NE(map->LoadMap(QStringLiteral(VK_SOURCE_ROOT "/data/map/") + QLatin1String(document)), 0);
            for (const controls_test::LookLanguage& l : controls_test::kLookLanguages) {
                SCOPED_TRACE(QStringLiteral("%1, %2, %3").arg(font.family(), QLatin1String(document), QLatin1String(l.suffix)).toStdString());
                const auto language = programLanguage(l.index);
                frmMapSettings w;
                w.setLanguage(language);
                w.RegisterClient(map, QString());
                w.Load();
                w.show();
                // Pending layout and resize events are handled first, so the picture and the
                // widths below are those of the settled window.
                QCoreApplication::processEvents();
                // The name takes the first word of the font, the document's extension and the
                // language: DejaVu Sans with Vivorived.map gives frmMapSettings-tree-DejaVu-map
                // and the suffix.
                forms::saveWindowPicture(&w, testsupport::picturePath(QStringLiteral("frmMapSettings-tree-%1-%2-%3")
                                                                          .arg(font.family().section(' ', 0, 0),
                                                                               QString::fromLatin1(document).section('.', 1),
                                                                               QLatin1String(l.suffix))));
                LayerTree& tree = *w.sftLayers;
                // The viewport is the part that shows rows, without frame or scroll bar; the width
                // of the whole tree would count space where no name can stand.
                EXPECT_GE(tree.viewport()->width(), tree.widestItemWidth()) << "no name cut short";
                EXPECT_EQ(tree.ItemText(0), map->Name());
                // In Qt right() is the last column inside the rectangle, so staying below the
                // tab's x means that tree and pages don't overlap.
                EXPECT_LT(tree.geometry().right(), w.ssTab->x()) << "the pages beside the tree";
                for (QWidget* b : {static_cast<QWidget*>(w.cmdOK), static_cast<QWidget*>(w.cmdCancel), static_cast<QWidget*>(w.cmdApply)})
                    EXPECT_LE(b->geometry().right(), w.width()) << b->objectName().toStdString();
                EXPECT_LE(w.ssTab->geometry().right(), w.width());
                w.Unload();
            }
        }
    }
    QApplication::setFont(kept);
}
