// The grid-order wizard run headless from its first page to its finish on
// three nested grids handed over in the wrong order, with pictures of each
// page (English, and Dutch through a host's language object) and of the
// map viewer with vector layers and its legend boxes.
#include "WizardTestSupport.h"

#include "forms/ClippedText.h"
#include "forms/Prompts.h"
#include "gdi/Gdi.h"
#include "map/document/Map.h"
#include "map/document/tests/TestLayers.h"
#include "map/gridwizard/GridPages.h"
#include "map/gridwizard/Mapper.h"
#include "map/gridwizard/PictureBox.h"
#include "map/gridwizard/WzdControllers.h"
#include "map/gridwizard/frmWizard.h"

#include <QAbstractButton>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest/QTest>

using namespace ovngrwiz;
using wizardtest::fixture;
using wizardtest::gridOf;
using wizardtest::gridsOf;
using wizardtest::idsOf;

namespace {

// A host's Dutch: the frame's buttons and the pages' texts.
class DutchWizardLanguage : public wizardtest::TableLanguage {
public:
    // The keys have to match the English texts exactly, with their ampersands and double spaces: a
    // text that is not found is shown unchanged, in English.
    DutchWizardLanguage()
    {
        table = {
            {"&Help", "&Help"},
            {"<  &Back", "<  V&orige"},
            {"&Next  >", "V&olgende  >"},
            {"&Cancel", "&Annuleren"},
            {"Grid order", "Volgorde van de roosters"},
            {"Welcome to the Grid Order Wizard. Please arrange the grids in the appropriate order for the Ferwold "
             "Omvi calculations.",
             "Welkom bij de wizard voor de volgorde van de roosters. Zet de roosters in de juiste volgorde voor de "
             "berekeningen van Ferwold Omvi."},
            {"Show this page at startup.", "Deze pagina bij het starten tonen."},
            {"Bottom (Parent)", "Onder (ouder)"},
            {"Top (Child)", "Boven (kind)"},
            {"Summary:", "Samenvatting:"},
            {"Click 'Finish' to end the wizard.", "Klik op 'Finish' om de wizard te beëindigen."},
        };
    }
    // Lets the base class note the form, then replaces the text of each button at any depth below
    // it, check boxes included. A button without an entry keeps its text, so a second call leaves
    // "V&orige" as it is. The caller must pass a form, because its children are searched.
    void TranslateForm(QWidget* frmCaller) override
    {
        TableLanguage::TranslateForm(frmCaller);
        for (auto* button : frmCaller->findChildren<QAbstractButton*>())
            button->setText(table.value(button->text(), button->text()));
    }
};

// Goes through the three pages by their own buttons, puts the grids in order and finishes. Both
// languages share this path; suffix keeps their pictures apart, and a null language leaves the
// English texts.
void runNestedWizard(const QString& suffix, const std::shared_ptr<WizardLanguage>& language)
{
    // No answers are prepared: a normal run to Finish must not ask anything, which the count at
    // the end confirms.
    forms::PromptRecorder prompts;
    // The host hands the grids over child first.
    const auto host = gridsOf({gridOf(fixture("inner.asc"), "inner", "Inner"),
                               gridOf(fixture("outer.asc"), "outer", "Outer"),
                               gridOf(fixture("middle.asc"), "middle", "Middle")});
    auto wizard = std::make_shared<CWzdGridOrder>();
    wizard->setGrids(host);
    // The Dutch table has an entry for this caption as well.
    wizard->Properties()->setCaption(QStringLiteral("Grid order"));
    wizard->Properties()->setLanguage(language);
    // Set as the last step of the body. A failed ASSERT leaves only the lambda, and a body that
    // was never called reports nothing, so the flag makes both visible after Start.
    bool ran = false;
    // Prepared before Start, because Start blocks until the wizard closes.
    wizardtest::whenShown(&wizard->Frame(), [&] {
        frmWizard& frame = wizard->Frame();
        EXPECT_EQ(frame.CurrentStep().toString(), QStringLiteral("1"));
        // Matters most for the Dutch run, whose texts are often longer than the English ones the
        // controls have to hold; the names of the controls found go into the failure message.
        EXPECT_TRUE(forms::clippedControls(&frame).isEmpty()) << forms::clippedControls(&frame).join('\n').toStdString();
        wizardtest::keepWizardPicture(&frame, QStringLiteral("wizard-introduction") + suffix);
        frame.cmdStepFwd->click();
        auto* order = dynamic_cast<GridOrder*>(frame.PageHandle(2));
        ASSERT_NE(order, nullptr);
        // Inner to the foot: outer, middle, inner.
        order->lstGrids->setCurrentRow(0);
        order->cmdDown->click();
        order->cmdDown->click();
        EXPECT_EQ(idsOf(*wizard->WorkingGrids()), QStringList({"outer", "middle", "inner"}));
        // Lets pending paint events run, so that the picture shows the list and map after the
        // moves.
        QTest::qWait(20);
        EXPECT_TRUE(forms::clippedControls(&frame).isEmpty()) << forms::clippedControls(&frame).join('\n').toStdString();
        wizardtest::keepWizardPicture(&frame, QStringLiteral("wizard-grid-order") + suffix);
        frame.cmdStepFwd->click();
        auto* finish = dynamic_cast<GridFinish*>(frame.PageHandle(3));
        ASSERT_NE(finish, nullptr);
        // The report runs from the last grid to the first, so inner comes first and names its
        // nearest earlier grid, middle, before outer. The expected text is the same in both runs:
        // the report itself stays English.
        EXPECT_EQ(finish->SummaryText(), QStringLiteral("\r\nDomain: inner\r\n\tIs Child of domain: middle\r\n"
                                                        "\tIs Child of domain: outer\r\n"
                                                        "\r\nDomain: middle\r\n\tIs Child of domain: outer\r\n"
                                                        "\r\nDomain: outer\r\n\tNo parent domains\r\n"));
        wizardtest::keepWizardPicture(&frame, QStringLiteral("wizard-finish") + suffix);
        frame.cmdTerminate->click();
        ran = true;
    });
    wizard->Start();
    EXPECT_TRUE(ran);
    // The host's own collection has the new order once Finish has closed the wizard; until then
    // the moves were checked on the working copy.
    EXPECT_EQ(idsOf(*host), QStringList({"outer", "middle", "inner"}));
    EXPECT_FALSE(wizard->Properties()->Canceled());
    EXPECT_EQ(prompts.count(), 0u);
}

TEST(WizardRun, ThreeNestedGridsPutInOrderAndReported) { runNestedWizard(QString(), nullptr); }

TEST(WizardRun, ThePagesInAHostsDutch) { runNestedWizard(QStringLiteral("-nl"), std::make_shared<DutchWizardLanguage>()); }

TEST(WizardRun, APictureOfTheViewerWithVectorLayersAndLegendBoxes)
{
    forms::PromptRecorder prompts;
    prompts.acceptDefaults();
    registerTestLayerKind(mplLTVectorMPL);
    // Both tables are shared by the tests that use these layers, so remains of an earlier test
    // would upset the count and the indexes below.
    madeLayers().clear();
    figuresFor().clear();
    // The keys are the base names of the files made below.
    figuresFor()["floodplain"] = {
        {TestFigure::Polygon, {{0, 20}, {120, 10}, {200, 40}, {200, 90}, {90, 80}, {0, 70}}, {}},
        {TestFigure::Polygon, {{30, 30}, {60, 30}, {60, 50}, {30, 50}}, {}},
    };
    figuresFor()["river"] = {{TestFigure::Line, {{0, 45}, {40, 50}, {80, 40}, {120, 55}, {160, 50}, {200, 60}}, {}}};
    QTemporaryDir temp;
    QWidget host;
    host.resize(360, 220);
    // The host widget is the parent and deletes the viewer, so there is no delete here.
    auto* viewer = new Mapper(&host);
    viewer->setGeometry(0, 0, 360, 220);
    viewer->startFrom(forms::PropertyBag());
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    QStringList files{QString()};
    for (const char* name : {"floodplain", "river"}) {
        // Nothing is written to the file: the shapes come from the figures table above. The file
        // is closed at the end of each round, before the viewer opens it.
        QFile f(QDir(temp.path()).filePath(QString::fromLatin1(name) + QStringLiteral(".mpl")));
        f.open(QIODevice::WriteOnly);
        files << f.fileName();
    }
    ASSERT_TRUE(viewer->LayerOpenByFile(files));
    viewer->MapZoomAll();
    const auto doc = viewer->Map();
    // Item 2 gets the lower left box and item 3 the one near the top; item 1 is left as it is.
    for (int32_t i : {2, 3}) {
        const auto legend = doc->Legends()->Item(i);
        legend->setVisible(true);
        legend->setCaption(i == 2 ? QStringLiteral("Gelderse Poort") : QStringLiteral("Demo: two vector layers"));
        legend->setLeft(i == 2 ? 5 : 110);
        legend->setTop(i == 2 ? 100 : 12);
        // With red in the lowest byte, 0xE1FFFF is red 255, green 255, blue 225, a pale yellow.
        legend->setBackColor(i == 2 ? 0xFFFFFF : 0xE1FFFF);
    }
    const QString file = QDir(temp.path()).filePath(QStringLiteral("demo.map"));
    // Saving and opening again makes the picture show the legend settings as they come back from
    // the file, not as they were set above.
    ASSERT_TRUE(doc->SaveMap(file));
    ASSERT_TRUE(viewer->MapOpen(file));
    // The layers the opened document made.
    const auto opened = madeLayers().size();
    // Two layers made from the files and two more from the opened document give at least four. The
    // check also keeps the unsigned subtractions below from wrapping round.
    ASSERT_GE(opened, 4u);
    // The opened document's layers are the last two: the polygons of the floodplain, which need a
    // fill, and then the river, which is a line.
    madeLayers()[opened - 2]->Fill()->setStyle(mplFSSolid);
    madeLayers()[opened - 2]->Fill()->setColor(gdi::RGB(200, 230, 190));
    madeLayers()[opened - 1]->Line()->setColor(gdi::RGB(40, 90, 200));
    madeLayers()[opened - 1]->Line()->setWidth(-3);
    // The colours were set on the layers directly, after the document was drawn, so the map has to
    // be drawn again.
    viewer->MapRedraw();
    QTest::qWait(20);
    wizardtest::keepWizardPicture(&host, QStringLiteral("mapper-viewer"));
    // A zoom-in rectangle on the way, its rubber box drawn.
    viewer->MapZoomIn();
    // The drag runs from (60, 60) to (200, 150), a box of 140 by 90 pixels. The picture is taken
    // before the release, since the box exists only during the drag.
    QTest::mousePress(viewer->pctMap, Qt::LeftButton, {}, QPoint(60, 60));
    QTest::mouseMove(viewer->pctMap, QPoint(200, 150));
    wizardtest::keepWizardPicture(&host, QStringLiteral("mapper-rubber-box"));
    // Released where the last move ended, so the zoom uses the same rectangle as the picture of
    // the box.
    QTest::mouseRelease(viewer->pctMap, Qt::LeftButton, {}, QPoint(200, 150));
    wizardtest::keepWizardPicture(&host, QStringLiteral("mapper-zoomed"));
}

} // namespace
