// The map's title, info and legend boxes: on the control's picture, in its
// bitmap export and on the printed page; where each box goes and how its
// settings show; the demo map printed with its symbols at screen size; the
// folders the print and add-layer dialogs propose.
#include "MapControlTestSupport.h"

#include "map/mapcontrol/MapBoxes.h"
#include "map/mapcontrol/MapControl.h"

#include "map/controls/Legends.h"
#include "map/dialogs/FileDialogs.h"
#include "map/dialogs/SingleControlDialogs.h"
#include "map/dialogs/tests/ModalTestSupport.h"
#include "map/document/Display.h"
#include "map/document/Legend.h"
#include "map/document/tests/TestLayers.h"
#include "map/vector/VectorLayer.h"
#include "map/grid/D2Grid.h"
#include "map/grid/GridLib.h"
#include "map/grid/ZData.h"
#include "map/objects/DataProperties.h"

#include "cmake/testmain/TestPictures.h"
#include "forms/CommonDialogs.h"
#include "forms/Printers.h"
#include "forms/Prompts.h"

#include <QCoreApplication>
#include <QDir>
#include <QImageReader>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace mapcontrol;

namespace {

constexpr int32_t kBlue = 0xFF0000, kRed = 0x0000FF, kYellow = 0x00FFFF; // 0x00BBGGRR

bool near(QRgb p, int32_t colour, int within = 40)
{
    return std::abs(qRed(p) - (colour & 0xFF)) < within && std::abs(qGreen(p) - ((colour >> 8) & 0xFF)) < within
           && std::abs(qBlue(p) - ((colour >> 16) & 0xFF)) < within;
}

// Pixels near the colour (as near() has it) inside the part of the picture.
int64_t pixelsOf(const QImage& image, int32_t colour, QRect part = {})
{
    return testsupport::pixelsOf(image, gdi::toQColor(colour).rgb(), part, 39);
}

// The widths of the red blobs of a picture (the demo map's places),
// joined by their sides.
std::vector<int> redBlobWidths(const QImage& image)
{
    const auto red = [&](int x, int y) {
        const QRgb p = image.pixel(x, y);
        return qRed(p) > 190 && qGreen(p) < 70 && qBlue(p) < 70;
    };
    std::vector<char> seen(size_t(image.width()) * size_t(image.height()), 0);
    std::vector<int> widths;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            if (seen[size_t(y) * size_t(image.width()) + size_t(x)] || !red(x, y)) continue;
            int left = x, right = x;
            std::vector<QPoint> todo{QPoint(x, y)};
            seen[size_t(y) * size_t(image.width()) + size_t(x)] = 1;
            while (!todo.empty()) {
                const QPoint p = todo.back();
                todo.pop_back();
                left = std::min(left, p.x());
                right = std::max(right, p.x());
                for (const QPoint d : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
                    const QPoint q = p + d;
                    if (!image.rect().contains(q) || seen[size_t(q.y()) * size_t(image.width()) + size_t(q.x())]) continue;
                    if (!red(q.x(), q.y())) continue;
                    seen[size_t(q.y()) * size_t(image.width()) + size_t(q.x())] = 1;
                    todo.push_back(q);
                }
            }
            widths.push_back(right - left + 1);
        }
    return widths;
}

int median(std::vector<int> v)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

QString run(const QString& tool, const QStringList& arguments)
{
    QProcess p;
    p.start(tool, arguments);
    if (!p.waitForFinished(60000)) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Prints the control's map on the PDF printer into that file.
bool printToPdf(MapControl& control, const QString& pdf)
{
    forms::setPrinter(forms::pdfPrinterName);
    forms::DialogRecorder dialogs;
    dialogs.answerFile(pdf);
    control.Dialog().Print();
    return QFile::exists(pdf);
}

bool haveTool(const char* name) { return !QStandardPaths::findExecutable(QString::fromLatin1(name)).isEmpty(); }

// The control on a map of three squares, 300 x 200 pixels.
class MapBoxes : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(test::writeSquares(dir.filePath("squares.mpl"), {{10, 10, 30, 30, "1", "A1"}, {40, 40, 60, 60, "2", "B1"},
                                                                    {70, 70, 90, 90, "3", "C1"}}));
        control.resize(300, 200);
        control.show();
        ASSERT_TRUE(control.Layers()->Add(dir.filePath("squares.mpl")));
        control.ZoomToExtent(0, 0, 100, 100);
    }
    std::shared_ptr<CLegend> box(int index) { return control.Legends()->Item(index); }
    // Shows the box with a caption over its own background colour.
    void show(int index, const QString& caption, int32_t back)
    {
        box(index)->setVisible(true);
        box(index)->setCaption(caption);
        box(index)->setBackStyle(0);
        box(index)->setBackColor(back);
    }
    QImage drawn()
    {
        control.Redraw();
        return control.image().copy();
    }

    QTemporaryDir dir;
    MapControl control;
    forms::PromptRecorder prompts;
};

} // namespace

TEST_F(MapBoxes, TitleInfoAndLegendShowOnThePictureAndInTheBitmap)
{
    const QImage plain = drawn();
    EXPECT_EQ(pixelsOf(plain, kBlue) + pixelsOf(plain, kRed) + pixelsOf(plain, kYellow), 0);
    show(2, QStringLiteral("Vivorived"), kBlue);
    show(3, QStringLiteral("Demo"), kRed);
    show(1, QStringLiteral("Legenda"), kYellow);
    const QImage shown = drawn();
    // The title in the middle of the top, the info box at the bottom left,
    // the legend at the top left.
    EXPECT_GT(pixelsOf(shown, kBlue, QRect(100, 0, 100, 40)), 100) << "the title box";
    EXPECT_GT(pixelsOf(shown, kRed, QRect(0, 160, 100, 40)), 100) << "the info box";
    EXPECT_GT(pixelsOf(shown, kYellow, QRect(0, 0, 100, 100)), 100) << "the legend box";

    // The legend's own caption, bold or not.
    box(1)->setCaption(QString());
    const QImage noHeading = drawn();
    box(1)->setCaption(QStringLiteral("Legenda"));
    box(1)->Font()->setBold(false);
    const QImage regular = drawn();
    EXPECT_NE(regular, noHeading) << "the legend's caption is drawn";
    box(1)->Font()->setBold(true);
    EXPECT_NE(drawn(), regular) << "Bold changes the caption";

    // Without the legend the title and info stay.
    box(1)->setVisible(false);
    const QImage withoutLegend = drawn();
    EXPECT_GT(pixelsOf(withoutLegend, kBlue), 100);
    EXPECT_EQ(pixelsOf(withoutLegend, kYellow), 0);

    // The bitmap export is the picture shown.
    const QString bitmap = dir.filePath("kaart.bmp");
    ASSERT_TRUE(control.SaveBitmap(bitmap));
    const QImage saved = QImageReader(bitmap).read().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(saved, withoutLegend.convertToFormat(QImage::Format_RGB32));
}

// Ticking a box in the annotation settings shows it at once on Apply and OK
// (the settings do not count a tick as a change of their own); Cancel goes
// back to what was applied.
TEST_F(MapBoxes, TickingABoxInTheAnnotationSettingsShowsIt)
{
    for (int index : {2, 3}) {
        box(index)->setCaption(QStringLiteral("Vivorived"));
        box(index)->setBackStyle(0);
        box(index)->setBackColor(kBlue);
    }
    EXPECT_EQ(pixelsOf(drawn(), kBlue), 0);
    modal_test::whileModal<ovnmdlg::frmLegend>([&] { control.Dialog().AnnotationSettings(); },
                                               [&](ovnmdlg::frmLegend& d) {
                                                   d.Legends1->lstItems->item(2)->setCheckState(Qt::Checked);
                                                   d.cmdApply_Click();
                                                   EXPECT_GT(pixelsOf(control.image(), kBlue), 100) << "Apply shows the info box";
                                                   d.Legends1->lstItems->item(2)->setCheckState(Qt::Unchecked);
                                                   d.cmdCancel_Click();
                                               });
    EXPECT_TRUE(box(3)->Visible());
    EXPECT_GT(pixelsOf(control.image(), kBlue, QRect(0, 160, 100, 40)), 100) << "Cancel keeps what was applied";
    modal_test::whileModal<ovnmdlg::frmLegend>([&] { control.Dialog().AnnotationSettings(); },
                                               [](ovnmdlg::frmLegend& d) {
                                                   d.Legends1->lstItems->item(1)->setCheckState(Qt::Checked);
                                                   d.cmdOK_Click();
                                               });
    EXPECT_TRUE(box(2)->Visible());
    EXPECT_GT(pixelsOf(control.image(), kBlue, QRect(100, 0, 100, 40)), 100) << "OK shows the title";
}

TEST_F(MapBoxes, EachBoxFollowsItsSettings)
{
    struct Case {
        const char* what;
        std::function<void(CLegend&)> set;
        // Checks the box (its place) on the picture.
        std::function<void(const QImage&, const gdi::RECT&, const gdi::RECT& plain)> check;
    };
    const auto inside = [](const gdi::RECT& r) { return QPoint(r.left + 2, r.top + 2); };
    const Case cases[] = {
        {"at home", [](CLegend&) {},
         [](const QImage&, const gdi::RECT& r, const gdi::RECT&) {
             EXPECT_EQ(r.top, 6);
             EXPECT_LE(std::abs((r.left + r.right) / 2 - 150), 1) << "centred";
         }},
        {"placed at a map point", [](CLegend& b) { b.setLeft(20), b.setTop(80); },
         [&](const QImage&, const gdi::RECT& r, const gdi::RECT&) {
             // The map point's pixel in the view the control shows.
             const auto z = control.Map()->Display()->ZoomExtent();
             EXPECT_NEAR(r.left, (20 - z->xMin()) * 300 / (z->xMax() - z->xMin()), 1);
             EXPECT_NEAR(r.top, (z->yMax() - 80) * 200 / (z->yMax() - z->yMin()), 1);
         }},
        {"placed beyond the view's right and bottom edges", [](CLegend& b) { b.setLeft(1e6), b.setTop(-1e6); },
         [](const QImage&, const gdi::RECT& r, const gdi::RECT& plain) {
             EXPECT_EQ(r.right, 300) << "kept inside at the nearest edge";
             EXPECT_EQ(r.bottom, 200);
             EXPECT_EQ(r.right - r.left, plain.right - plain.left);
         }},
        {"placed beyond the left and top edges", [](CLegend& b) { b.setLeft(-1e300), b.setTop(1e300); },
         [](const QImage&, const gdi::RECT& r, const gdi::RECT&) {
             EXPECT_EQ(r.left, 0);
             EXPECT_EQ(r.top, 0);
         }},
        {"opaque", [](CLegend&) {},
         [&](const QImage& im, const gdi::RECT& r, const gdi::RECT&) { EXPECT_TRUE(near(im.pixel(inside(r)), kBlue)); }},
        {"transparent", [](CLegend& b) { b.setBackStyle(-1); },
         [&](const QImage& im, const gdi::RECT& r, const gdi::RECT&) { EXPECT_FALSE(near(im.pixel(inside(r)), kBlue)); }},
        {"bordered in its text colour", [](CLegend& b) { b.setForeColor(kRed); },
         [](const QImage& im, const gdi::RECT& r, const gdi::RECT&) {
             EXPECT_TRUE(near(im.pixel(r.left, (r.top + r.bottom) / 2), kRed));
             EXPECT_TRUE(near(im.pixel(r.right - 1, (r.top + r.bottom) / 2), kRed));
         }},
        {"without a border", [](CLegend& b) { b.setBorderStyle(0); },
         [](const QImage& im, const gdi::RECT& r, const gdi::RECT&) {
             EXPECT_TRUE(near(im.pixel(r.left, (r.top + r.bottom) / 2), kBlue));
         }},
        {"a system colour", [](CLegend& b) { b.setBackColor(int32_t(0x80000005)); }, // window background: white
         [&](const QImage& im, const gdi::RECT& r, const gdi::RECT&) {
             EXPECT_TRUE(near(im.pixel(inside(r)), 0xFFFFFF, 2));
         }},
        {"larger type", [](CLegend& b) { b.Font()->setSize(16); },
         [](const QImage&, const gdi::RECT& r, const gdi::RECT& plain) {
             EXPECT_GT(r.bottom - r.top, 1.4 * (plain.bottom - plain.top));
         }},
        {"bold", [](CLegend& b) { b.Font()->setBold(true); },
         [](const QImage&, const gdi::RECT& r, const gdi::RECT& plain) {
             EXPECT_GT(r.right - r.left, plain.right - plain.left);
         }},
        {"without a caption", [](CLegend& b) { b.setCaption(QStringLiteral("  ")); },
         [](const QImage&, const gdi::RECT& r, const gdi::RECT&) { EXPECT_EQ(r.right - r.left, 0); }},
        {"invisible", [](CLegend& b) { b.setVisible(false); },
         [](const QImage&, const gdi::RECT& r, const gdi::RECT&) { EXPECT_EQ(r.right - r.left, 0); }},
    };
    const auto place = [&](const std::function<void(CLegend&)>& set, QImage& picture) {
        auto title = std::make_shared<CLegend>();
        InitLegend(*title);
        title->setVisible(true);
        title->setCaption(QStringLiteral("Vivorived"));
        title->setBackStyle(0);
        title->setBackColor(kBlue);
        title->Font()->setBold(false);
        set(*title);
        auto legends = std::make_shared<CLegends>();
        for (int i = 1; i <= 3; ++i) {
            auto b = i == 2 ? title : std::make_shared<CLegend>();
            legends->Add(b);
        }
        control.Map()->setLegends(legends);
        return test::drawnBoxes(*control.Map(), picture)[1];
    };
    QImage picture;
    const gdi::RECT plain = place([](CLegend&) {}, picture);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const gdi::RECT r = place(c.set, picture);
        c.check(picture, r, plain);
    }

    // The info box sits in the bottom left-hand corner, the legend in the
    // top left-hand one; on a page of three times the screen's resolution
    // each box is three times as large.
    auto legends = std::make_shared<CLegends>();
    for (int i = 1; i <= 3; ++i) {
        auto b = std::make_shared<CLegend>();
        b->setVisible(true);
        b->setCaption(QStringLiteral("Legenda"));
        legends->Add(b);
    }
    control.Map()->setLegends(legends);
    gdi::RECT screen[3], page[3];
    for (int resolution : {96, 288}) {
        QImage image(900, 600, QImage::Format_RGB32);
        image.fill(Qt::white);
        const int32_t dc = gdi::CreateImageDC(image, resolution, resolution);
        const gdi::RECT frame{0, 0, resolution == 96 ? 300 : 900, resolution == 96 ? 200 : 600};
        const MapBoxPlaces places = DrawMapBoxes(*control.Map(), dc, frame);
        gdi::DeleteDC(dc);
        std::copy(places.begin(), places.end(), resolution == 96 ? screen : page);
    }
    EXPECT_EQ(screen[0].left, 6);
    EXPECT_EQ(screen[0].top, 6);
    EXPECT_EQ(screen[2].left, 6);
    EXPECT_EQ(screen[2].bottom, 194);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(page[i].left, 3 * screen[i].left, 3) << i;
        EXPECT_NEAR(page[i].right - page[i].left, 3 * (screen[i].right - screen[i].left), 12) << i;
        EXPECT_NEAR(page[i].bottom - page[i].top, 3 * (screen[i].bottom - screen[i].top), 12) << i;
    }
    EXPECT_GT(screen[0].bottom - screen[0].top, screen[1].bottom - screen[1].top) << "the legend lists the layer too";
}

// A layer whose own legend block raises: in measuring it or in drawing it.
class FailingLegendLayer : public TestLayer, public ILayerLegend {
public:
    bool failOnDraw = false;

protected:
    int32_t ILayerLegend_GetLegendExtent(int32_t, int32_t& width, int32_t& height, int32_t) override
    {
        if (!failOnDraw) vb::raise(6, QStringLiteral("test"), QStringLiteral("no legend to measure"));
        width = 40;
        height = 12;
        return 0;
    }
    int32_t ILayerLegend_DrawLegend(int32_t, int32_t, int32_t, int32_t, int32_t, float, int32_t) override
    {
        vb::raise(7, QStringLiteral("test"), QStringLiteral("no legend to draw"));
    }
};

// Vector layers added from now on are such layers, named "kapot" (until
// ovnMap::registerVectorLayerKinds puts the real ones back).
void registerFailingLegendLayers(bool failOnDraw)
{
    ovnMap::registerLayerKind(mplLTVectorGIS, [failOnDraw](const QString& file, mplLayerType, CMap*) {
        auto layer = std::make_shared<FailingLegendLayer>();
        layer->failOnDraw = failOnDraw;
        layer->setFile(file);
        layer->setName(QStringLiteral("kapot"));
        layer->setExtentFromFigures();
        return std::shared_ptr<ILayer>(layer);
    });
}

// A layer whose legend block fails is left out of the legend, which still
// lists the other layers; its error is left as the map's pending error
// instead of being passed over without a trace.
TEST_F(MapBoxes, ALayerWhoseLegendFailsIsLeftOutAndItsErrorKept)
{
    for (const bool failOnDraw : {false, true}) {
        SCOPED_TRACE(failOnDraw ? "drawing" : "measuring");
        registerFailingLegendLayers(failOnDraw);
        const QString file = dir.filePath("kapot.mos");
        QFile(file).open(QIODevice::WriteOnly);
        ASSERT_TRUE(control.Layers()->Add(file)) << control.Layers()->LastAddError().toStdString();
        show(1, QStringLiteral("Legenda"), kYellow);
        QImage picture;
        ovnMap::clearPendingError();
        const MapBoxPlaces places = test::drawnBoxes(*control.Map(), picture);
        const auto error = ovnMap::pendingError();
        ASSERT_TRUE(error.has_value()) << "the legend's failure is reported";
        EXPECT_EQ(error->number(), failOnDraw ? 7 : 6);
        ovnMap::clearPendingError();
        EXPECT_GT(places[0].bottom - places[0].top, 0) << "the legend lists the other layer";
        control.Layers()->Remove(control.Layers()->Count());
    }
    ovnMap::registerVectorLayerKinds();
}

// The lines Qt's log receives while it lives.
class LogCapture {
public:
    LogCapture() : previous_(qInstallMessageHandler(&LogCapture::receive)) { received().clear(); }
    ~LogCapture() { qInstallMessageHandler(previous_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    QStringList linesWith(const QString& text) const { return received().filter(text); }

private:
    static QStringList& received()
    {
        static QStringList lines;
        return lines;
    }
    static void receive(QtMsgType, const QMessageLogContext&, const QString& line) { received() << line; }
    QtMessageHandler previous_;
};

// The legend is drawn at every repaint. A layer whose legend block fails
// leaves its error as the map's pending error each time, but the log has
// its line once (it had one at every repaint); another error of the same
// layer is written again.
TEST_F(MapBoxes, ALegendFailureIsLoggedOnceNotAtEveryRepaint)
{
    registerFailingLegendLayers(false);
    const QString file = dir.filePath("kapot.mos");
    QFile(file).open(QIODevice::WriteOnly);
    const auto failing = std::dynamic_pointer_cast<FailingLegendLayer>(control.Layers()->Add(file));
    ovnMap::registerVectorLayerKinds();
    ASSERT_TRUE(failing) << control.Layers()->LastAddError().toStdString();
    show(1, QStringLiteral("Legenda"), kYellow);

    LogCapture log;
    // What a repaint of the control draws over the map.
    const auto repaint = [&] {
        QImage picture;
        test::drawnBoxes(*control.Map(), picture);
        const auto error = ovnMap::pendingError();
        ovnMap::clearPendingError();
        return error ? error->number() : 0;
    };
    for (int i = 0; i < 3; ++i) EXPECT_EQ(repaint(), 6) << "repaint " << i;
    const QStringList once = log.linesWith(QStringLiteral("\"kapot\""));
    ASSERT_EQ(once.size(), 1) << once.join('\n').toStdString();
    EXPECT_TRUE(once[0].contains(QStringLiteral("no legend to measure"))) << once[0].toStdString();

    failing->failOnDraw = true;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(repaint(), 7) << "repaint " << i;
    const QStringList twice = log.linesWith(QStringLiteral("\"kapot\""));
    ASSERT_EQ(twice.size(), 2) << twice.join('\n').toStdString();
    EXPECT_TRUE(twice[1].contains(QStringLiteral("no legend to draw"))) << twice[1].toStdString();
}

// A grid layer's block in the legend is the grid's own: its name and, for
// its values, a box in each class colour with the class label, also after
// another colour scheme is chosen (as the map settings' data page does).
TEST_F(MapBoxes, AGridLayersBlockListsTheClassesOfItsValues)
{
    ovnGrid::registerGridLayerKind();
    {
        QFile grid(dir.filePath("diepte.asc"));
        ASSERT_TRUE(grid.open(QIODevice::WriteOnly));
        grid.write("ncols 10\r\nnrows 10\r\nxllcorner 0\r\nyllcorner 0\r\ncellsize 10\r\nNODATA_value -9999\r\n");
        for (int r = 0; r < 10; ++r) {
            QByteArray row;
            for (int c = 0; c < 10; ++c) row += QByteArray::number(r + c) + ' ';
            grid.write(row + "\r\n");
        }
    }
    const auto layer = control.Layers()->Add(dir.filePath("diepte.asc"));
    ASSERT_TRUE(layer) << control.Layers()->LastAddError().toStdString();
    layer->setInLegend(true);
    control.Redraw(); // the first drawing classifies the values
    const auto grid = std::dynamic_pointer_cast<ovngrid::CD2Grid>(layer);
    ASSERT_TRUE(grid);
    CDataProperties& classes = *grid->ZData()->Properties();
    ASSERT_GT(classes.NrOfClasses(), 2);
    box(1)->setVisible(true);
    box(1)->setCaption(QString());

    // The legend drawn alone on white; each class's box in its colour,
    // and the block as high as its lines.
    const auto legend = [&](QImage& picture) {
        const gdi::RECT r = test::drawnBoxes(*control.Map(), picture, {300, 400})[0];
        return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
    };
    const auto exactly = [](const QImage& picture, int32_t colour, const QRect& part) {
        int n = 0;
        for (int y = part.top(); y <= part.bottom(); ++y)
            for (int x = part.left(); x <= part.right(); ++x)
                n += picture.pixel(x, y) == qRgb(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
        return n;
    };
    for (const int32_t scheme : {0, 7}) { // the default, then "Blue monochromatic"
        SCOPED_TRACE(scheme);
        if (scheme != 0) {
            classes.setColorScheme(scheme);
            classes.Reclassify();
        }
        QImage picture;
        const QRect r = legend(picture);
        ASSERT_FALSE(r.isEmpty());
        for (int32_t k = 1; k <= classes.NrOfClasses(); ++k)
            EXPECT_GT(exactly(picture, classes.Color(k), r), 20) << "class " << k;
        // Two layer titles and a line per class.
        gdi::SIZE line;
        {
            QImage probe(10, 10, QImage::Format_RGB32);
            const int32_t dc = gdi::CreateImageDC(probe);
            const int32_t font = gdi::CreateFont(-11, 0, 0, 0, gdi::FW_NORMAL, 0, 0, 0, gdi::DEFAULT_CHARSET, 0, 0,
                                                 gdi::ANTIALIASED_QUALITY, 0, QStringLiteral("Arial"));
            gdi::SelectObject(dc, font);
            gdi::GetTextExtentPoint(dc, QStringLiteral("Ag"), &line);
            gdi::DeleteDC(dc);
            gdi::DeleteObject(font);
        }
        EXPECT_GT(r.height(), (2 + classes.NrOfClasses()) * line.cy);
    }
}

TEST_F(MapBoxes, ThePrintedPageCarriesTheLegendTitleAndInfo)
{
    show(2, QStringLiteral("Vivorived"), kBlue);
    show(3, QStringLiteral("Demonstratie"), kRed);
    show(1, QStringLiteral("Legenda"), kYellow);
    const QString pdf = dir.filePath("kaart.pdf");
    ASSERT_TRUE(printToPdf(control, pdf));
    if (!haveTool("pdftotext")) GTEST_SKIP() << "pdftotext is not installed";
    const QString text = run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    for (const char* word : {"Vivorived", "Demonstratie", "Legenda", "Squares"})
        EXPECT_TRUE(text.contains(QLatin1String(word))) << word << " is not on the page:\n" << text.toStdString();
    // The legend's words have the box's type size: 8 points, a word box of
    // about 9 points high.
    const QString boxes = run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    const QRegularExpression word(QStringLiteral("yMin=\"([0-9.]+)\" xMax=\"[0-9.]+\" yMax=\"([0-9.]+)\">Legenda<"));
    const auto m = word.match(boxes);
    ASSERT_TRUE(m.hasMatch()) << boxes.left(2000).toStdString();
    EXPECT_NEAR(m.captured(2).toDouble() - m.captured(1).toDouble(), 9, 2.5);
}

// The places of the demo map are circles of 6 pixels: printed they keep
// that size (6/96 inch), where they were specks of 6 printer pixels.
TEST(MapPrint, TheDemoMapsSymbolsKeepTheirScreenSizeOnPaper)
{
    if (!haveTool("pdftoppm")) GTEST_SKIP() << "pdftoppm is not installed";
    QTemporaryDir dir;
    MapControl control;
    control.resize(800, 600);
    QString path = QStringLiteral(VK_SOURCE_ROOT "/data/map/Vivorived.map");
    ASSERT_TRUE(control.LoadMap(path));
    control.ZoomToExtent(85000, 408000, 240000, 514000);
    control.Redraw();
    const std::vector<int> screen = redBlobWidths(control.image());
    ASSERT_GT(screen.size(), 10u) << "the places on the screen";

    const QString pdf = dir.filePath("demo.pdf");
    ASSERT_TRUE(printToPdf(control, pdf));
    // The page at twice the screen's resolution: twice the screen's pixels.
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("192"),
                                     QStringLiteral("-singlefile"), pdf, dir.filePath("page")});
    const QImage page(dir.filePath("page.png"));
    ASSERT_FALSE(page.isNull());
    testsupport::keepPicture(page, QStringLiteral("demo-map-printed-192dpi"));
    const std::vector<int> paper = redBlobWidths(page);
    ASSERT_GT(paper.size(), 10u) << "the places on paper";
    EXPECT_NEAR(median(paper), 2 * median(screen), 2) << "circles of " << median(screen) << " pixels on the screen";
}

// The print and add-layer dialogs propose the user's documents folder (or
// the home folder without one), never the program's folder, and then the
// folder last chosen.
TEST_F(MapBoxes, TheDialogsProposeTheDocumentsFolderAndThenTheLastOne)
{
    ovnmdlg::resetFileDialogMemory();
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString first = QFileInfo(documents).isDir() ? documents : QDir::homePath();
    forms::setPrinter(forms::pdfPrinterName);
    QTemporaryDir chosen;
    {
        forms::DialogRecorder dialogs;
        dialogs.answerFile(chosen.filePath("kaart.pdf")).answerFile(chosen.filePath("weer.pdf"));
        control.Dialog().Print();
        control.Dialog().Print();
        ASSERT_EQ(dialogs.records().size(), 2u);
        EXPECT_EQ(dialogs.records()[0].file.initDir.toStdString(), first.toStdString());
        EXPECT_NE(dialogs.records()[0].file.initDir.toStdString(), QCoreApplication::applicationDirPath().toStdString());
        EXPECT_EQ(dialogs.records()[1].file.initDir.toStdString(), chosen.path().toStdString());
    }
    {
        forms::DialogRecorder dialogs;
        dialogs.cancel().answerFiles({dir.filePath("squares.mpl")}).cancel();
        control.Dialog().AddLayers(control.hWnd(), true);
        control.Dialog().AddLayers(control.hWnd(), true);
        control.Dialog().AddLayers(control.hWnd(), true);
        ASSERT_EQ(dialogs.records().size(), 3u);
        EXPECT_EQ(dialogs.records()[0].file.initDir.toStdString(), first.toStdString()) << "the layers' folder is not the pages' one";
        EXPECT_EQ(dialogs.records()[2].file.initDir.toStdString(), dir.path().toStdString());
    }
    {
        // The map settings' "+" ("Add Layers") adds layers too: it proposes
        // the folder that the control's add-layer dialog used last, and the
        // other way round.
        forms::DialogRecorder dialogs;
        QTemporaryDir other;
        const QString moved = other.filePath("squares.mpl");
        ASSERT_TRUE(QFile::copy(dir.filePath("squares.mpl"), moved));
        dialogs.answerFiles({moved}, 1).cancel();
        QStringList files;
        ASSERT_TRUE(ovnmdlg::SelectFiles(nullptr, ovnmdlg::LayerFiles, true, nullptr, files));
        control.Dialog().AddLayers(control.hWnd(), true);
        ASSERT_EQ(dialogs.records().size(), 2u);
        EXPECT_EQ(dialogs.records()[0].file.initDir.toStdString(), dir.path().toStdString());
        EXPECT_EQ(dialogs.records()[1].file.initDir.toStdString(), other.path().toStdString());
    }
}

