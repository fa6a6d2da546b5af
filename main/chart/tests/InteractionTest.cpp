// The chart in use on the demo data: hover texts and clicks on measure
// symbols, the group dialog, colours, printing, saving and the chart options.
#include "ChartFixture.h"

#include "main/data/DataHooks.h"
#include "main/shell/SmallRoutines.h"

#include "forms/Application.h"
#include "forms/CommonDialogs.h"
#include "forms/Placement.h"
#include "forms/Screen.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QMouseEvent>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// Records which projects the switching routines report as changed.
class SwitchRecorder : public data::DataHooks {
public:
    // Project indexes in the order they were reported, repeats included; the group test reads the
    // switching order from it.
    std::vector<int32_t> changed;
    void UpdateVisualStateSpreadSheet(int32_t project) override { changed.push_back(project); }
    // Passes the call on so that the symbol is really recoloured. The leading :: picks the chart
    // routine; without it the method would call itself endlessly.
    void UpdateVisualStateChart(int32_t project) override { ::UpdateVisualStateChart(project); }
};

} // namespace

class InteractionTest : public ChartFixture {
protected:
    // The first symbol on the branch of a measure that is (not) in a group.
    bool findSymbol(bool grouped, QString& code, ProjectPoint& where, int skip = 0)
    {
        // The map is sorted by code, so the same data give the same measure each time. When none
        // fits, code and where keep their old contents.
        for (const auto& [c, w] : gcolProjectPoints) {
            const int32_t p = GetProjectIndex(c);
            // The comparison rejects the wrong kind: with grouped true an empty GroupCode gives
            // true == true and is passed over, with grouped false a filled one is. Only inactive
            // measures qualify, so that a first click switches on.
            if (gudtProjects(p).GroupCode.isEmpty() == grouped || gudtProjects(p).State != kStateInactive) continue;
            bool separate = false;
            // The tests compare symbols with colour slots 9 and 10, so a measure from a group with
            // SeparateColour set is left out.
            for (const GroupRecord& g : gudtGroups)
                separate = separate || (g.ProjectCodes && g.ProjectCodes->Exists(c) && g.SeparateColour);
            // Only suitable measures use up skip, because separate is tested first. With skip 1
            // the first suitable one is passed (1 > 0) and the second is returned (0 > 0 fails).
            if (separate || skip-- > 0) continue;
            code = c;
            where = w;
            return true;
        }
        return false;
    }
    // Uses the axes as they are now. A recomputation can rescale the left axis, so the pixel has
    // to be worked out again for the next click.
    QPoint pixelOf(const ProjectPoint& w)
    {
        const forms::ChartSeries& s = series(w.series);
        return {s.CalcXPosValue(s.XValue(w.point)), s.CalcYPosValue(s.YValue(w.point))};
    }
    // sendEvent returns only after the handlers have run, so the effects can be checked straight
    // after the call. The release completes the click, so no button stays down for the next one.
    void click(const QPoint& at)
    {
        QMouseEvent press(QEvent::MouseButtonPress, at, c().mapToGlobal(at), Qt::RightButton, Qt::RightButton, {});
        QApplication::sendEvent(&c(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, c().mapToGlobal(at), Qt::RightButton, Qt::NoButton, {});
        QApplication::sendEvent(&c(), &release);
    }
};

TEST_F(InteractionTest, HoverBandsAndWindow)
{
    showBranch(2);
    QString code;
    ProjectPoint w;
    ASSERT_TRUE(findSymbol(false, code, w));
    const QPoint at = pixelOf(w);
    const forms::ChartSeries& s = series(w.series);
    // Taken back from the pixel rather than from YValue: rounding to whole pixels shifts the value
    // slightly, and the narrow bands below must surround the value at the pointer.
    const float v = static_cast<float>(s.YScreenToValue(at.y()));
    struct Case {
        int dx;
        float low, high;
        bool hit;
    };
    // Two pixels to either side still hit and six do not. Both ends of the band are exclusive: a
    // band that begins or ends exactly at v misses.
    const Case cases[] = {{0, v - 0.01f, v + 0.01f, true},  {2, v - 0.01f, v + 0.01f, true},
                          {-2, v - 0.01f, v + 0.01f, true}, {6, v - 0.01f, v + 0.01f, false},
                          {0, v, v + 0.01f, false},         {0, v - 0.01f, v, false}};
    for (const Case& k : cases) {
        // Both outputs start with the opposite of a miss, so a miss must actively set found to
        // false and leave text untouched.
        QString text = "unchanged";
        bool found = true;
        FindProjectPoint(w.series, k.low, k.high, at.x() + k.dx, at.y(), text, found);
        EXPECT_EQ(found, k.hit) << k.dx << " " << k.low << " " << k.high;
        if (k.hit) {
            EXPECT_EQ(text, "  " + s.PointLabel(w.point) + "  ");
        } else {
            EXPECT_EQ(text, "unchanged");
        }
    }
    objChart_OnMouseMove(0, at.x(), at.y());
    EXPECT_EQ(link->panel1, "  " + s.PointLabel(w.point) + "  ");
    // Height 5 is close to the top edge, away from the symbol; moving there must empty the panel
    // again instead of keeping the last text.
    objChart_OnMouseMove(0, at.x(), 5);
    EXPECT_EQ(link->panel1, "");

    // A measure of a group names its group.
    ASSERT_TRUE(findSymbol(true, code, w));
    const QPoint g = pixelOf(w);
    // For a grouped measure the hover text carries the group code in place of the point's own
    // label.
    EXPECT_EQ(ProjectTextAtPoint(g.x(), g.y()), "  Groep : " + gudtProjects(GetProjectIndex(code)).GroupCode + "  ");
}

TEST_F(InteractionTest, ClickSwitchesTheMeasureAndMovesTheAlternative)
{
    showBranch(2);
    // click() sends widget events, which reach the chart handlers through this connection.
    connectChartEvents(c());
    auto recorder = std::make_shared<SwitchRecorder>();
    data::setHooks(recorder);
    // A measure that lowers the levels somewhere.
    QString code;
    ProjectPoint w;
    bool moved = false;
    // Tries one measure after another until a level of the alternative changes. An unsuccessful
    // measure is switched off again at the end of the pass, so it is inactive when findSymbol
    // counts afresh and skip still points to the next candidate.
    for (int skip = 0; !moved && findSymbol(false, code, w, skip); ++skip) {
        // The levels are copied before the click, since the recomputation overwrites them in the
        // series.
        std::vector<double> before;
        for (int32_t i = 0; i < series(glngAltSeries).Count(); ++i) before.push_back(series(glngAltSeries).YValue(i));
        link->calls.clear();
        click(pixelOf(w));
        const int32_t p = GetProjectIndex(code);
        EXPECT_EQ(gudtProjects(p).State, kStateActive) << code.toStdString();
        EXPECT_EQ(series(w.series).PointColor(w.point), glngColours[10]);
        EXPECT_TRUE(link->calls.contains("RecalcAlt 2"));
        EXPECT_FALSE(c().zoomed()) << "the press went on as a zoom";
        for (int32_t i = 0; i < series(glngAltSeries).Count(); ++i)
            moved = moved || series(glngAltSeries).YValue(i) != before[static_cast<std::size_t>(i)];
        // Restores the starting state for the next candidate; the position is computed anew
        // because the first click may have rescaled the axis.
        if (!moved) click(pixelOf(w));
    }
    // Also fails when findSymbol ran out of candidates without a change.
    ASSERT_TRUE(moved);
    // A second click switches it off again.
    click(pixelOf(w));
    EXPECT_EQ(gudtProjects(GetProjectIndex(code)).State, kStateInactive);
    EXPECT_EQ(series(w.series).PointColor(w.point), glngColours[9]);
    data::setHooks(nullptr);
}

TEST_F(InteractionTest, GroupDialogSwitchesOffBeforeOn)
{
    showBranch(2);
    auto recorder = std::make_shared<SwitchRecorder>();
    data::setHooks(recorder);
    QString code;
    ProjectPoint w;
    ASSERT_TRUE(findSymbol(true, code, w));
    const QString group = gudtProjects(GetProjectIndex(code)).GroupCode;
    std::vector<int32_t> members;
    for (int p = gudtProjects.LBound(); p <= gudtProjects.UBound(); ++p)
        if (gudtProjects(p).GroupCode == group) members.push_back(p);
    // One member has to go on while another goes off, so a group of one would prove nothing.
    ASSERT_GE(members.size(), 2u);

    // Cancelled: nothing changes, nothing is recomputed.
    link->calls.clear();
    const QPoint at = pixelOf(w);
    // groupAnswer is still empty here, which the link reports as a cancelled dialog. The handler
    // is called directly, so no event connection is needed.
    objChart_OnMouseDown(1, 0, at.x(), at.y());
    EXPECT_EQ(link->groupCodes.size(), static_cast<qsizetype>(members.size()));
    // Near the pointer, which lies beyond the screen: moved with its whole
    // frame onto the screen's available area, at its bottom right corner.
    const QRect area = forms::availableArea();
    const int32_t right = forms::pixelsToTwipsX(area.x() + area.width());
    const int32_t bottom = forms::pixelsToTwipsY(area.y() + area.height());
    // Each pair of checks leaves a gap of less than one pixel. With 15 twips per pixel and a right
    // edge at 28800, the left position must be above 24785 and at most 24800.
    EXPECT_LE(link->groupPlace.x() + 4000, right);
    EXPECT_GT(link->groupPlace.x() + 4000, right - forms::Screen().TwipsPerPixelX());
    EXPECT_LE(link->groupPlace.y() + 3000, bottom);
    EXPECT_GT(link->groupPlace.y() + 3000, bottom - forms::Screen().TwipsPerPixelY());
    EXPECT_TRUE(recorder->changed.empty());
    // showBranch logs this same line, which is why the list was emptied before the click.
    EXPECT_FALSE(link->calls.contains("RecalcAlt 2"));

    // The second member on, then: the first on and the second off.
    ChangeProjectState(members[1]);
    ASSERT_EQ(gudtProjects(members[1]).State, kStateActive);
    // Drops the record of the switch made by hand, so that front() below belongs to the dialog.
    recorder->changed.clear();
    std::vector<bool> answer(members.size(), false);
    // One flag per member, in the order of the codes offered: the first becomes active and the
    // others inactive.
    answer[0] = true;
    link->groupAnswer = answer;
    objChart_OnMouseDown(1, 0, at.x(), at.y());
    ASSERT_GE(recorder->changed.size(), 2u);
    // members[1] has the higher index, so its place at the front shows that the order is off
    // before on and not by index.
    EXPECT_EQ(recorder->changed.front(), members[1]) << "a switch-off runs first";
    EXPECT_EQ(gudtProjects(members[0]).State, kStateActive);
    EXPECT_EQ(gudtProjects(members[1]).State, kStateInactive);
    EXPECT_TRUE(link->calls.contains("RecalcAlt 2"));
    data::setHooks(nullptr);
}

TEST_F(InteractionTest, ColourMenu)
{
    showBranch(2);
    QString code;
    ProjectPoint w;
    ASSERT_TRUE(findSymbol(false, code, w));
    ChangeProjectState(GetProjectIndex(code));
    // No recorder is installed in this test to pass the change on, so the symbol is recoloured by
    // hand.
    UpdateVisualStateChart(GetProjectIndex(code));
    ASSERT_EQ(series(w.series).PointColor(w.point), glngColours[10]);
    forms::DialogRecorder dialogs;
    // The answers are used in this order, one per menu click: cancelled, the present colour, then
    // a new one.
    dialogs.cancel().answerColor(static_cast<uint32_t>(glngColours[10])).answerColor(0x00123456);
    mnuColours_Click(10); // cancelled
    mnuColours_Click(10); // the same colour
    EXPECT_EQ(glngColours[10], 0x0000FF);
    mnuColours_Click(10);
    EXPECT_EQ(glngColours[10], 0x00123456);
    EXPECT_EQ(series(w.series).PointColor(w.point), 0x00123456);
    int inactive = 0;
    // Recolouring slot 10 must reach only the active symbols; the inactive ones keep slot 9 even
    // within the same series.
    for (const auto& [c2, w2] : gcolProjectPoints)
        if (gudtProjects(GetProjectIndex(c2)).State == kStateInactive) {
            EXPECT_EQ(series(w2.series).PointColor(w2.point), glngColours[9]);
            ++inactive;
        }
    // Guards against a loop that met no inactive measure and so compared nothing.
    EXPECT_GT(inactive, 0);
    EXPECT_EQ(series(w.series).Color(), glngColours[9]);

    // The left bank: available points only.
    dialogs.answerColor(0x00010203);
    mnuColours_Click(2);
    // Null points are rows without an available over-height; their colour is left out of the
    // comparison.
    for (int32_t i = 0; i < series(glngSeriesDikeOverL).Count(); ++i)
        if (!series(glngSeriesDikeOverL).IsNull(i)) {
            EXPECT_EQ(series(glngSeriesDikeOverL).PointColor(i), 0x00010203);
        }
    EXPECT_EQ(series(glngSeriesDikeOverL).Color(), 0x00010203);
    EXPECT_EQ(UserColour(2), 0x00010203);
    // Slots run from 0 to 20, so 21 is the first index past the end.
    EXPECT_THROW(UserColour(21), vb::Error);
}

TEST_F(InteractionTest, PrintedPageCarriesTheHeaderAndIsRestored)
{
    showBranch(2);
    gstrRefID = "ZRV";
    QString title;
    QStringList header;
    const QString pdf = dir.path() + "/chart.pdf";
    {
        // The hook takes the place of the preview while it is in scope. It copies the header
        // during the call, because PrintGraph puts the single branch line back before it returns.
        forms::ChartPreviewHook hook([&](forms::Chart& chart, const QString& t) {
            title = t;
            header = chart.header();
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            printer.setPageOrientation(QPageLayout::Landscape);
            chart.printOn(printer);
        });
        PrintGraph();
    }
    EXPECT_EQ(title, "Afdrukvoorbeeld grafiek voor tak 'Waal'");
    ASSERT_EQ(header.size(), 3);
    EXPECT_EQ(header[0], "ZRV Inrichtingsalternatief (naamloos)");
    EXPECT_TRUE(header[1].startsWith("Afgedrukt op ")) << header[1].toStdString();
    EXPECT_TRUE(header[1].endsWith(" om 09:05")) << header[1].toStdString();
    EXPECT_EQ(header[2], "Tak Waal");
    // The three header lines belong to the printed page only; the chart on screen shows one again.
    EXPECT_EQ(c().header(), QStringList{"Tak Waal"});
    EXPECT_EQ(c().PrintSettings().detail, 95);
    EXPECT_TRUE(c().PrintSettings().landscape);
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    // The text inside the PDF is checked only where this tool is installed; elsewhere the header
    // checks above have to do.
    if (!pdftotext.isEmpty()) {
        QProcess p;
        p.start(pdftotext, {pdf, "-"});
        ASSERT_TRUE(p.waitForFinished());
        const QString text = QString::fromUtf8(p.readAllStandardOutput());
        EXPECT_TRUE(text.contains("ZRV Inrichtingsalternatief (naamloos)")) << text.toStdString();
        EXPECT_TRUE(text.contains("Afgedrukt op")) << text.toStdString();
        EXPECT_TRUE(text.contains("Tak Waal")) << text.toStdString();
    }

    // A named alternative; a failing preview left with Abort still puts the
    // branch line back.
    gstrAltName = "Ruimte";
    // Queued for the error message that the failing preview brings up.
    prompts.answer(forms::vbAbort);
    {
        forms::ChartPreviewHook hook([&](forms::Chart& chart, const QString&) {
            header = chart.header();
            // Raised after the header was copied, so the named title can still be checked although
            // printing fails.
            vb::raise(vb::err::PrinterError, "Printer");
        });
        PrintGraph();
    }
    EXPECT_EQ(header[0], "ZRV Inrichtingsalternatief 'Ruimte'");
    EXPECT_EQ(c().header(), QStringList{"Tak Waal"});
}

// The chart's export follows the save dialogs' one rule: a name kept with
// an ending one of its types offers is written in that type ("foto.png"
// under JPEG is a PNG), any other name gets the chosen type's ending and is
// written in that type. What is written is read from the file's own bytes.
TEST_F(InteractionTest, SavedPictureIsWrittenInTheTypeOfItsEnding)
{
    showBranch(2);
    // Recognises a format by its leading signature. SVG is text and may begin with a declaration,
    // so its tag is looked for anywhere in the first 256 bytes. A file that cannot be opened gives
    // "missing".
    const auto formatOf = [](const QString& path) -> std::string {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) return "missing";
        const QByteArray head = f.read(256);
        if (head.startsWith("\x89PNG\r\n\x1a\n")) return "png";
        if (head.startsWith("\xff\xd8\xff")) return "jpeg";
        if (head.startsWith("BM")) return "bmp";
        if (head.contains("<svg")) return "svg";
        return "other";
    };
    // In "Waal 1.5" the part after the dot is no offered ending, so it stays in the name and type
    // 4 gives "Waal 1.5.svg". In the same way "foto.gif" under type 3 becomes "foto.gif.bmp".
    const struct Case {
        const char* typed;
        int chosen; // 1 PNG, 2 JPEG, 3 Bitmap, 4 SVG
        const char *written, *format;
    } cases[] = {
        {"foto.png", 2, "foto.png", "png"},     {"foto.jpeg", 3, "foto.jpeg", "jpeg"},
        {"foto.JPG", 1, "foto.JPG", "jpeg"},    {"foto.bmp", 4, "foto.bmp", "bmp"},
        {"foto.svg", 1, "foto.svg", "svg"},     {"foto", 2, "foto.jpg", "jpeg"},
        {"foto", 3, "foto.bmp", "bmp"},         {"foto.gif", 3, "foto.gif.bmp", "bmp"},
        {"Waal 1.5", 4, "Waal 1.5.svg", "svg"}, {"Waal 1.5", 1, "Waal 1.5.png", "png"},
    };
    forms::DialogRecorder dialogs;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " as type " + std::to_string(c.chosen));
        // One folder per chosen type keeps equal results apart: "foto.bmp" is expected under types
        // 3 and 4, and a file left by one case must not satisfy the other.
        const QString folder = dir.path() + "/" + QString::number(c.chosen);
        ASSERT_TRUE(QDir().mkpath(folder));
        dialogs.answerFile(folder + "/" + QString::fromUtf8(c.typed), c.chosen);
        SaveGraph();
        EXPECT_EQ(formatOf(folder + "/" + QString::fromUtf8(c.written)), c.format);
    }
    // Every queued answer was used, so each SaveGraph opened its dialog.
    EXPECT_EQ(dialogs.pending(), 0u);
}

TEST_F(InteractionTest, SavedPictureHasTheExportBackground)
{
    showBranch(2);
    const QString path = dir.path() + "/grafiek.png";
    forms::DialogRecorder dialogs;
    // The first save gets a file name, the second one is cancelled.
    dialogs.answerFile(path).cancel();
    SaveGraph();
    const QImage saved = QImageReader(path).read();
    ASSERT_FALSE(saved.isNull());
    // The slot keeps red in its lowest byte: 0x00F0E0C0 is red C0, green E0, blue F0. The pixel
    // lies in the corner, on the background.
    EXPECT_EQ(saved.pixel(1, 1), qRgb(0xC0, 0xE0, 0xF0)); // slot 20, 0x00F0E0C0
    // The export colour lasts only for the saving; afterwards panel and legend have the window
    // colour the link supplies.
    EXPECT_EQ(c().PanelColor(), 0x00D0D0D0);
    EXPECT_EQ(c().LegendColor(), 0x00D0D0D0);
    SaveGraph(); // cancelled
    EXPECT_EQ(c().PanelColor(), 0x00D0D0D0);

    // The dialog names its formats once each and proposes a folder the user
    // can write to: first the documents (or home) folder, then the last one.
    ASSERT_EQ(dialogs.records().size(), 2u);
    const forms::FileDialogRequest& first = dialogs.records()[0].file;
    EXPECT_EQ(first.title, "Grafiek exporteren");
    EXPECT_EQ(forms::qtFilter(first.filter).split(";;").first(), "PNG-afbeelding (*.png)");
    EXPECT_NE(first.initDir, forms::App().Path());
    EXPECT_EQ(first.initDir, forms::proposedFolder(QString()));
    // The second dialog starts in the folder of the first saved file, although it was then
    // cancelled.
    EXPECT_EQ(dialogs.records()[1].file.initDir, dir.path());
}

TEST(ChartExportFolder, LastFolderThenDocumentsThenHome)
{
    QTemporaryDir last;
    EXPECT_EQ(forms::proposedFolder(last.path()), last.path());
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Worked out here as well, because a machine that runs the tests need not have a documents
    // folder.
    const QString fallback = QFileInfo(documents).isDir() ? documents : QDir::homePath();
    EXPECT_EQ(forms::proposedFolder(QString()), fallback);
    EXPECT_EQ(forms::proposedFolder(last.path() + "/gone"), fallback) << "a folder that is gone is not proposed";
}

TEST_F(InteractionTest, ChartOptions)
{
    // A combination branch, so that the zoom check below has to span several members.
    showBranch(1001);
    // Item 0 hides the seven rows and nothing else.
    mnuGraphOptions_Click(0);
    for (int32_t s : chart::ProjectRowSeries()) EXPECT_FALSE(series(s).Active());
    EXPECT_TRUE(series(glngSeriesCities).Active());
    mnuGraphOptions_Click(0);
    for (int32_t s : chart::ProjectRowSeries()) EXPECT_TRUE(series(s).Active());
    mnuGraphOptions_Click(2);
    EXPECT_FALSE(c().LeftAxis().Visible());
    mnuGraphOptions_Click(2);

    // Zooming out covers the first member's begin to the last member's end.
    c().zoomToRect(QRect(300, 100, 200, 200));
    // Item 4 must undo the zoom just made; the two bounds are river kilometres from the demo data.
    mnuGraphOptions_Click(4);
    EXPECT_EQ(c().BottomAxis().Minimum(), 867.0);
    EXPECT_EQ(c().BottomAxis().Maximum(), 946.0);

    // The scale dialog cancelled with the fixed scale off: the range of the
    // last target series.
    mnuGraphOptions_Click(6);
    // The link only counts the call and changes no scale, which amounts to a cancelled dialog.
    EXPECT_EQ(link->scaleDialogs, 1);
    // Both bounds start at -1, so the expected range contains -1 even when the series lies wholly
    // above it.
    float lo = -1.0f, hi = -1.0f;
    const forms::ChartSeries& last = series(glngAltSeries - 1);
    for (int32_t i = 0; i < last.Count(); ++i) {
        lo = std::min(lo, static_cast<float>(last.YValue(i)));
        hi = std::max(hi, static_cast<float>(last.YValue(i)));
    }
    // The same rounding as on the chart, which allows an exact comparison of the bounds.
    RoundAxisRange(lo, hi);
    EXPECT_EQ(c().LeftAxis().Minimum(), lo);
    EXPECT_EQ(c().LeftAxis().Maximum(), hi);
    // Setting the three globals by hand stands for a confirmed scale dialog.
    gblnFixedLeftAxis = true;
    gsngLeftAxisMin = -3;
    gsngLeftAxisMax = 4;
    mnuGraphOptions_Click(6);
    EXPECT_EQ(c().LeftAxis().Minimum(), -3);
    EXPECT_EQ(c().LeftAxis().Maximum(), 4);

    // Item 8 gives up the fixed scale with one message.
    prompts.clear();
    mnuGraphOptions_Click(8);
    EXPECT_FALSE(gblnFixedLeftAxis);
    ASSERT_EQ(messages().size(), 1);
    EXPECT_EQ(messages().front(), "Linker as zal weer automatisch geschaald worden!");
    // The second click finds no fixed scale to give up, so the message count stays at 1, and the
    // check mark is back on after two switches.
    mnuGraphOptions_Click(8);
    EXPECT_EQ(messages().size(), 1);
    EXPECT_TRUE(chart::graphOption(8));

    // Other indices leave the chart alone.
    const double min = c().LeftAxis().Minimum();
    mnuGraphOptions_Click(5);
    // An index of -1 lies outside the nine check marks, so it has to be turned away before the
    // array is used.
    mnuGraphOptions_Click(-1);
    EXPECT_EQ(c().LeftAxis().Minimum(), min);
}
