// The map window of the built program under a virtual X server, in
// administrator mode, with the demo grid: Bestand › Kaartlaag toevoegen
// finds the grid under the layer files' filter and adds it, and the
// overview marks the view with a frame that leaves the map under it
// readable; a document with the grid in its legend and isolines shows the
// grid's classes in the legend of the printed page, and the isolines as
// wide on paper as on the screen, in Dutch on a Dutch desktop and in
// English. Skipped where the X tools or the built program are missing.
#include "main/testsupport/StagedCopy.h"
#include "main/testsupport/StagedPictures.h"

#include <QImage>
#include <QStandardPaths>

#include <gtest/gtest.h>

using namespace testsupport;

namespace {

// The overview under the box combined by exclusive or with green: the
// light colours of the map turn magenta.
bool invertedInGreen(QRgb p) { return qRed(p) > 150 && qGreen(p) < 110 && qBlue(p) > 150; }

// The program in Dutch on a Dutch desktop, or in English on a C one.
class ClickMapGridOnScreen : public ::testing::TestWithParam<bool /*English*/> {
protected:
    void SetUp() override
    {
        if (const auto missing = StagedCopy::missing()) GTEST_SKIP() << *missing;
        english = GetParam();
        ASSERT_TRUE(copy.prepare(english ? 2 : 0)) << copy.error.toStdString();
        root = copy.root;
        ASSERT_TRUE(QFile::exists(root + "/map/Waterdiepte.asc")) << "the demo grid is not staged";
        // Administrator mode: layers can be added and the map saved.
        ASSERT_TRUE(copy.storeText(QStringLiteral("Toolbar"), QStringLiteral("MapAdmin"), QStringLiteral("True")));
    }
    // The steps after the program is started and its map window is open.
    bool run(const QString& steps, int limitSeconds = StagedCopy::kScriptLimit)
    {
        const QString script = QString::fromLatin1(kStagedScript) + QStringLiteral("start_program && open_map_window\n") + steps
                               + QStringLiteral("stop_program\n");
        // No print system: the PDF printer.
        QList<QPair<QString, QString>> environment = english ? QList<QPair<QString, QString>>{{"LC_ALL", "C"}} : StagedCopy::dutchDesktop();
        environment << QPair<QString, QString>{"CUPS_SERVER", "localhost:1"};
        return copy.runScript(script, environment, QStringLiteral("1280x1024"), limitSeconds);
    }

    QString root;
    bool english = false;
    StagedCopy copy;
};

using ClickMapGridOnScreenDutch = ClickMapGridOnScreen;

} // namespace

// Through the Dutch menus (their keys).
TEST_P(ClickMapGridOnScreenDutch, AddsTheDemoGridThroughTheFileMenuAndFramesTheViewOnTheOverview)
{
    // The whole name typed: that the filter offers grids is the map
    // control's own test; here the file menu's way to the dialog and the
    // grid drawn and saved count. Each step may wait three minutes: on a
    // busy machine the sanitizer tree's program answers slowly there.
    ASSERT_TRUE(run(QStringLiteral(
        "map='Vivorived [Vivorived.map]'; window_limit=180\n"
        "settled_shot \"$map\" \"$work/before.png\"\n"
        "menu_keys \"$map\" alt+b t\n"
        "open_through_dialog 'Kaartlaag toevoegen' \"$work/map/Waterdiepte.asc\"\n"
        "settled_shot \"$map\" \"$work/after.png\"\n"
        "stamp=$(file_stamp \"$work/map/Vivorived.map\")\n"
        "key_to \"$map\" ctrl+s && wait_for_change \"$work/map/Vivorived.map\" \"$stamp\"\n"),
        3 * StagedCopy::kScriptLimit))
        << copy.error.toStdString() << copy.log();
    const QImage before(root + "/before.png"), after(root + "/after.png");
    ASSERT_FALSE(before.isNull()) << copy.log();
    ASSERT_FALSE(after.isNull()) << copy.log();

    // The grid is a layer of the saved document and drawn on the map.
    const QString document = readAll(root + "/map/Vivorived.map");
    EXPECT_TRUE(document.contains(QStringLiteral("Path=Waterdiepte.asc"))) << "the grid was not added\n" << copy.log();
    ASSERT_EQ(before.size(), after.size());
    EXPECT_GT(differingPixels(before, after), 2000) << "the grid is not drawn";

    // The overview box is a frame: the inverted pixels lie along the edge
    // of the part they span, not all over it.
    const PixelExtent inverted = pixelExtent(before, invertedInGreen);
    ASSERT_GT(inverted.count, 0) << "no overview box";
    EXPECT_LT(inverted.count, int64_t(inverted.span.width()) * inverted.span.height() / 4)
        << inverted.count << " inverted pixels over " << inverted.span.width() << " x " << inverted.span.height();
    EXPECT_EQ(readAll(root + "/exit.txt").trimmed(), "0") << copy.log();
}

TEST_P(ClickMapGridOnScreen, ThePrintedLegendListsTheGridsClassesAndItsIsolinesKeepTheirWidth)
{
    if (QStandardPaths::findExecutable("pdftotext").isEmpty() || QStandardPaths::findExecutable("pdftoppm").isEmpty())
        GTEST_SKIP() << "pdftotext or pdftoppm is not installed";
    // The demo grid as the top layer, in the legend with classes of its own
    // and with magenta isolines one pixel wide.
    {
        QFile f(root + "/map/Vivorived.map");
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write("\r\n[Layer5]\r\nPath=Waterdiepte.asc\r\nName=Waterdiepte\r\nVisible=-1\r\nSelectable=0\r\nInLegend=-1\r\n"
                "LineStyle=5\r\nLineColor=0\r\nLineWidth=1\r\nFillStyle=1\r\nFillColor=0\r\n"
                "\r\n[Layer5:Thematic:ZData]\r\nDataType=ZDATA\r\nVisible=-1\r\nSmooth=0\r\nShadeEnabled=0\r\n"
                "IsoEnabled=-1\r\nIsoStepRange=1\r\nIsoLineColor=16711935\r\nIsoLineStyle=0\r\nIsoLineWidth=1\r\n"
                "IsoLineUseRangeColor=0\r\nIsoLineUseRangeWidth=0\r\nIsoLabelVisible=0\r\n"
                "ClassificationType=7\r\nColorScheme=1\r\nMinValue=0\r\nMaxValue=10\r\nNoDataValueEnabled=-1\r\n"
                "NoDataValueMin=-1\r\nNoDataValueMax=-1\r\nNoDataValueTransparent=-1\r\nValueFormat=\"0.00\"\r\n"
                "Ranges=3\r\nRange0=0,0,\"\"\r\nRange1=2,F0E0D0,\"Ondiep water\"\r\nRange2=5,E0B080,\"Matig diep water\"\r\n"
                "Range3=10,A06020,\"Diep water\"\r\n");
    }
    const QString printTitle = english ? QStringLiteral("Print the map to PDF") : QStringLiteral("Kaart afdrukken naar PDF");
    ASSERT_TRUE(run(QStringLiteral(
        "map='Vivorived [Vivorived.map]'\n"
        "settled_shot \"$map\" \"$work/screen.png\"\n"
        "save_through_dialog \"$map\" ctrl+p '%1' \"$work/kaart.pdf\"\n").arg(printTitle)))
        << copy.error.toStdString() << copy.log();
    const QImage screen(root + "/screen.png");
    ASSERT_FALSE(screen.isNull()) << copy.log();
    ASSERT_TRUE(QFile::exists(root + "/kaart.pdf")) << copy.log();

    QProcess text;
    text.start("pdftotext", {root + "/kaart.pdf", "-"});
    ASSERT_TRUE(text.waitForFinished(60000));
    const QString page = QString::fromUtf8(text.readAllStandardOutput());
    for (const char* words : {"Waterdiepte", "Ondiep water", "Matig diep water", "Diep water"})
        EXPECT_TRUE(page.contains(QLatin1String(words))) << words << " is not on the page:\n" << page.toStdString();

    // The isolines: one pixel on the screen, three on the page shown at
    // three times the screen's resolution.
    const std::vector<int> onScreen = verticalRuns(screen, [](QRgb p) { return (p & 0xFFFFFF) == 0xFF00FF; });
    ASSERT_GT(onScreen.size(), 100u) << "no isolines on the screen";
    EXPECT_LE(medianOf(onScreen), 1.5);
    QProcess render;
    render.start("pdftoppm", {"-png", "-r", "288", "-singlefile", root + "/kaart.pdf", root + "/page"});
    ASSERT_TRUE(render.waitForFinished(120000));
    const QImage paper(root + "/page.png");
    ASSERT_FALSE(paper.isNull());
    const std::vector<int> onPaper =
        verticalRuns(paper, [](QRgb p) { return qRed(p) > 190 && qGreen(p) < 90 && qBlue(p) > 190; });
    ASSERT_GT(onPaper.size(), 20u) << "no isolines on the page";
    EXPECT_GE(medianOf(onPaper), 2.5) << "isolines of " << medianOf(onScreen) << " pixels on the screen";
    EXPECT_LE(medianOf(onPaper), 5);
    EXPECT_EQ(readAll(root + "/exit.txt").trimmed(), "0") << copy.log();
}

INSTANTIATE_TEST_SUITE_P(Dutch, ClickMapGridOnScreenDutch, ::testing::Values(false),
                         [](const ::testing::TestParamInfo<bool>&) { return "Dutch"; });
INSTANTIATE_TEST_SUITE_P(DutchAndEnglish, ClickMapGridOnScreen, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "English" : "Dutch"; });
