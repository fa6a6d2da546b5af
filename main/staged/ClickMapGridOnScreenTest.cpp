// The map window of the built program under a virtual X server, in
// administrator mode, with the demo grid: Bestand › Kaartlaag toevoegen
// finds the grid under the layer files' filter and adds it, and the
// overview marks the view with a frame that leaves the map under it
// readable; a document with the grid in its legend and isolines shows the
// grid's classes in the legend of the printed page, and the isolines as
// wide on paper as on the screen, in Dutch on a Dutch desktop and in
// English. Skipped where the X tools or the built program are missing.
#include "main/testsupport/StagedCopy.h"

#include <QImage>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace testsupport;

namespace {

// The lengths of the vertical runs of pixels that pass the test, over every
// column of the picture.
template <class Test>
std::vector<int> verticalRuns(const QImage& picture, Test&& inked)
{
    std::vector<int> runs;
    for (int x = 0; x < picture.width(); ++x) {
        int run = 0;
        for (int y = 0; y <= picture.height(); ++y) {
            if (y < picture.height() && inked(picture.pixel(x, y))) {
                ++run;
            } else if (run > 0) {
                runs.push_back(run);
                run = 0;
            }
        }
    }
    return runs;
}

double median(std::vector<int> v)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The overview under the box combined by exclusive or with green: the
// light colours of the map turn magenta.
bool invertedInGreen(QRgb p) { return qRed(p) > 150 && qGreen(p) < 110 && qBlue(p) > 150; }

// The program in Dutch on a Dutch desktop, or in English on a C one.
class ClickMapGridOnScreen : public ::testing::TestWithParam<bool /*English*/> {
protected:
    void SetUp() override
    {
        xvfb = QStandardPaths::findExecutable("xvfb-run");
        for (const char* tool : {"xvfb-run", "import", "xwininfo", "xdotool"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) GTEST_SKIP() << tool << " is missing";
        if (!QFile::exists(QStringLiteral(VK_STAGE_DIR "/bin/VlietkompasZRV_tnl"))) GTEST_SKIP() << "the program is not built";
        english = GetParam();
        ASSERT_TRUE(copy.prepare(english ? 2 : 0)) << copy.error.toStdString();
        root = copy.root;
        ASSERT_TRUE(QFile::exists(root + "/map/Waterdiepte.asc")) << "the demo grid is not staged";
        // Administrator mode: layers can be added and the map saved.
        ASSERT_TRUE(copy.storeText(QStringLiteral("Toolbar"), QStringLiteral("MapAdmin"), QStringLiteral("True")));
    }
    bool run(const QString& steps)
    {
        const QString script = QString::fromLatin1(kStartAndOpenMapWindow) + QStringLiteral("sleep 4\n") + steps
                               + QString::fromLatin1(kStopAndWait);
        QList<QPair<QString, QString>> environment{{"CUPS_SERVER", "localhost:1"}}; // no print system: the PDF printer
        if (english) environment << QPair<QString, QString>{"LC_ALL", "C"};
        else environment << QPair<QString, QString>{"LC_ALL", "nl_NL.UTF-8"} << QPair<QString, QString>{"LANG", "nl_NL.UTF-8"};
        return copy.runScript(xvfb, script, environment);
    }
    std::string log() const { return (readAll(root + "/log.txt") + readAll(root + "/stderr.txt").right(3000)).toStdString(); }

    QString xvfb, root;
    bool english = false;
    StagedCopy copy;
};

using ClickMapGridOnScreenDutch = ClickMapGridOnScreen;

} // namespace

// Through the Dutch menus (their keys).
TEST_P(ClickMapGridOnScreenDutch, AddsTheDemoGridThroughTheFileMenuAndFramesTheViewOnTheOverview)
{
    // The name typed up to "Waterd" is completed from the files the chosen
    // filter shows: only a filter that offers grids completes it.
    ASSERT_TRUE(run(QStringLiteral(
        "import -window $id \"$2/before.png\"\n"
        "xdotool windowfocus --sync $id; xdotool key alt+b; sleep 1; xdotool key t\n"
        "wait_for '\"Kaartlaag toevoegen\"' || echo 'no add-layer dialog' >> \"$2/log.txt\"\n"
        "sleep 1; xdotool type --delay 30 \"$2/map/Waterd\"; sleep 2\n"
        "xdotool key Down; sleep 0.5; xdotool key Return; sleep 1; xdotool key Return; sleep 4\n"
        "import -window $id \"$2/after.png\"\n"
        "xdotool windowfocus --sync $id; xdotool key ctrl+s; sleep 3\n")))
        << copy.error.toStdString();
    const QImage before(root + "/before.png"), after(root + "/after.png");
    ASSERT_FALSE(before.isNull()) << log();
    ASSERT_FALSE(after.isNull()) << log();

    // The grid is a layer of the saved document and drawn on the map.
    const QString document = readAll(root + "/map/Vivorived.map");
    EXPECT_TRUE(document.contains(QStringLiteral("Path=Waterdiepte.asc"))) << "the grid was not added\n" << log();
    ASSERT_EQ(before.size(), after.size());
    int64_t changed = 0;
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x) changed += before.pixel(x, y) != after.pixel(x, y);
    EXPECT_GT(changed, 2000) << "the grid is not drawn";

    // The overview box is a frame: the inverted pixels lie along the edge
    // of the part they span, not all over it.
    QRect span;
    int inverted = 0;
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x)
            if (invertedInGreen(before.pixel(x, y))) {
                ++inverted;
                span |= QRect(x, y, 1, 1);
            }
    ASSERT_GT(inverted, 0) << "no overview box";
    EXPECT_LT(inverted, span.width() * span.height() / 4)
        << inverted << " inverted pixels over " << span.width() << " x " << span.height();
    EXPECT_EQ(readAll(root + "/exit.txt").trimmed(), "0") << log();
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
    ASSERT_TRUE(run(QStringLiteral(
        "import -window $id \"$2/screen.png\"\n"
        "xdotool windowfocus --sync $id; xdotool key ctrl+p; sleep 3; xdotool type --delay 20 \"$2/kaart.pdf\"; sleep 1;"
        " xdotool key Return\n"
        "for i in $(seq 1 240); do sleep 0.5; [ -s \"$2/kaart.pdf\" ] && break; done; sleep 3\n")))
        << copy.error.toStdString();
    const QImage screen(root + "/screen.png");
    ASSERT_FALSE(screen.isNull()) << log();
    ASSERT_TRUE(QFile::exists(root + "/kaart.pdf")) << log();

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
    EXPECT_LE(median(onScreen), 1.5);
    QProcess render;
    render.start("pdftoppm", {"-png", "-r", "288", "-singlefile", root + "/kaart.pdf", root + "/page"});
    ASSERT_TRUE(render.waitForFinished(120000));
    const QImage paper(root + "/page.png");
    ASSERT_FALSE(paper.isNull());
    const std::vector<int> onPaper =
        verticalRuns(paper, [](QRgb p) { return qRed(p) > 190 && qGreen(p) < 90 && qBlue(p) > 190; });
    ASSERT_GT(onPaper.size(), 20u) << "no isolines on the page";
    EXPECT_GE(median(onPaper), 2.5) << "isolines of " << median(onScreen) << " pixels on the screen";
    EXPECT_LE(median(onPaper), 5);
    EXPECT_EQ(readAll(root + "/exit.txt").trimmed(), "0") << log();
}

INSTANTIATE_TEST_SUITE_P(Dutch, ClickMapGridOnScreenDutch, ::testing::Values(false),
                         [](const ::testing::TestParamInfo<bool>&) { return "Dutch"; });
INSTANTIATE_TEST_SUITE_P(DutchAndEnglish, ClickMapGridOnScreen, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "English" : "Dutch"; });
