// The map document file: the text layer and its value notation, the reader's
// rules for the "[Map]" and legend sections, layer sections with their
// display keys, and whole maps saved and loaded again.
#include "forms/Prompts.h"
#include "map/document/Display.h"
#include "map/document/Map.h"
#include "map/document/MapLib.h"
#include "map/image/ImageLayer.h"
#include "map/mapfile/MapFileText.h"
#include "map/mapfile/MapIO.h"
#include "map/shape/Shape.h"
#include "map/vector/VectorLayer.h"
#include "vb/Error.h"

#include "map/document/tests/Canvas.h"
#include "map/shape/tests/ShapeTestSupport.h"

#include <QDir>
#include <cmath>
#include <random>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace mapfile;

namespace {

TEST(MapFileText, KeyLookupRules)
{
    MapFileReader r("[Map]\r\nLabelBorderLineStyle=3\r\n  linestyle = 2\r\nFontName =Times\r\nName=  \r\n"
                    "Text=  Rivers and dikes  \r\n[Legend]\r\nVisible=-1\nLast=7");
    ASSERT_EQ(r.FindLine("[map]"), "[Map]");
    // A key at the start of its line only (blanks before it allowed, no case).
    EXPECT_EQ(r.ReadKeyValue("LineStyle=", "0"), "0");  // "linestyle =" has a blank before "="
    EXPECT_EQ(r.ReadKeyValue("LabelBorderLineStyle=", "0"), "3");
    EXPECT_EQ(r.ReadKeyValue("FontName=", "Arial"), "Arial"); // a blank hides the key
    EXPECT_EQ(r.ReadKeyValue("Name=", "dflt"), "dflt");       // an empty value gives the default
    EXPECT_EQ(r.ReadKeyValue("Text=", ""), "Rivers and dikes");
    EXPECT_EQ(r.ReadKeyValue("Visible=", "0"), "0"); // the next section is not searched
    EXPECT_EQ(r.FindLine("[Legend]"), "[Legend]");
    EXPECT_EQ(r.ReadKeyValue("Visible=", "0"), "-1");
    EXPECT_EQ(r.ReadKeyValue("Last=", "0"), "7"); // also on the last line without a line break
    EXPECT_EQ(r.FindLine("[Nothing]"), "");
    EXPECT_EQ(r.ReadKeyValue("Visible=", "0"), "-1"); // the position stayed
    EXPECT_EQ(GetToken("1, 2,3", ",", 2), "2");
    EXPECT_EQ(GetToken("1,2", ",", 3), "");
    EXPECT_EQ(GetToken("a ,b", ",", 1), "a ");
}

// A key is the start of its line: the first line of the section that
// begins with it counts, whatever is found before or after it, and each
// section answers for itself.
TEST(MapFileText, KeysAreFoundByTheStartOfTheirLines)
{
    MapFileReader r("[Layer1]\r\nRange12=twelve\r\n  range1 =one\r\nRange1=exact\r\nRANGE2=two\r\n\tColorFixed1=3\r\n"
                    "Range3=\r\nRange3=late\r\n[Layer2]\r\nRange1=other\r\n");
    ASSERT_EQ(r.FindLine("[Layer1]"), "[Layer1]");
    struct Case { const char* key; const char* expected; };
    const Case cases[] = {
        {"Range1", "twelve"},        // the first line that begins with it
        {"Range1=", "exact"},        // the equals sign makes the name whole
        {"range1 ", "one"},          // blanks in the key count as its text
        {"Range2=", "two"},          // no case
        {"ColorFixed1", "3"},        // a tab before the key
        {"Range3=", "dflt"},         // the first line counts, though empty
        {"Range12=", "twelve"},
        {"Range123", "dflt"},        // longer than any line's start
        {"[Layer2]", "dflt"},        // the next section is not searched
        {"Range", "twelve"},
    };
    for (int pass = 0; pass < 2; ++pass) // a second pass reads the same
        for (const Case& c : cases) EXPECT_EQ(r.ReadKeyValue(c.key, "dflt"), c.expected) << c.key;
    ASSERT_EQ(r.FindLine("[Layer2]"), "[Layer2]");
    EXPECT_EQ(r.ReadKeyValue("Range1", "dflt"), "other");
    EXPECT_EQ(r.ReadKeyValue("Range2=", "dflt"), "dflt");
}

TEST(MapFileText, ValueNotation)
{
    struct {
        double v;
        const char* text;
    } reals[] = {{0.5, ".5"}, {-0.25, "-.25"}, {1e16, "1E+16"}, {2.5e-7, "2.5E-07"}, {185000, "185000"}, {1.0 / 3, ".333333333333333"}};
    for (const auto& c : reals) {
        EXPECT_EQ(realText(c.v), c.text);
        EXPECT_NEAR(readReal(c.text), c.v, std::fabs(c.v) * 1e-14); // 15 significant digits
    }
    EXPECT_EQ(colorText(0xFFFFFF), "FFFFFF");
    EXPECT_EQ(colorText(0), "0");
    EXPECT_EQ(colorText(int32_t(0x8000000F)), "8000000F");
    EXPECT_EQ(readColor("8000000F"), int32_t(0x8000000F));
    EXPECT_EQ(readColor("FF00"), 0xFF00);
    EXPECT_EQ(readColor("&HFF"), 0);
    EXPECT_TRUE(readBool("1"));
    EXPECT_FALSE(readBool("True"));
    EXPECT_EQ(readLong("2.5"), 2);
    EXPECT_EQ(readLong("3.5"), 4);
    EXPECT_EQ(readReal(" 12.5abc"), 12.5);
    EXPECT_EQ(readReal("abc"), 0);
    EXPECT_EQ(ScaleToZoom(2, 600, 1), 1000);
    EXPECT_EQ(ScaleToZoom(4, 1.2, 0), 100000);
    EXPECT_EQ(ScaleToZoom(3, 1, 1), 1);
    EXPECT_EQ(ScaleToZoom(0, 1, 1), 0);
    MapFileWriter w;
    w.line(QString::fromUtf8("Text=Rivière"));
    w.blank();
    EXPECT_EQ(w.bytes(), QByteArray("Text=Rivi\xe8re\r\n\r\n"));
}

class MapFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ovnMap::registerShapeLayerKind();
        ovnMap::registerVectorLayerKinds();
        ovnMap::registerMapDocumentIO();
        ovnMap::registerImageLayerKind();
        shapetest::makeShape(dir.filePath("Rivers"), 3, {{3, {{{0, 0}, {1000, 100}}}}});
        shapetest::makeShape(dir.filePath("Areas"), 5, {{5, {{{100, 10}, {100, 60}, {300, 60}, {100, 10}}}}});
    }
    QString write(const QString& name, const QByteArray& text)
    {
        const QString p = dir.filePath(name);
        EXPECT_TRUE(shapetest::writeFile(p, text));
        return p;
    }
    QTemporaryDir dir;
};

TEST_F(MapFileTest, MapSectionQuirks)
{
    // Without "Version=" the two window values are width and height.
    const QString old = write("old.map", "[Map]\r\nWindow=6000,4000\r\nBackColor=FF00\r\n\r\n[Layer1]\r\nPath=.\\RIVERS.SHP\r\n\r\n");
    CMap a;
    a.Window()->setLeft(7);
    EXPECT_EQ(a.LoadMap(old), -1);
    EXPECT_EQ(a.Window()->Width(), 6000);
    EXPECT_EQ(a.Window()->Height(), 4000);
    EXPECT_EQ(a.Window()->Left(), 7);
    EXPECT_EQ(a.BackColor(), 0xFF00);
    EXPECT_EQ(a.UnitMeter(), 1); // 1000 wide
    EXPECT_EQ(a.BackStyle(), -1);
    EXPECT_EQ(a.Font()->Name(), "Arial");
    ASSERT_EQ(a.Layers()->Count(), 1);
    EXPECT_EQ(QFileInfo(a.Layers()->Item(1)->File()).fileName(), "Rivers.shp"); // found in another letter case
    // With it, Left and Top, and Width and Height become 0; a zoom extent
    // wholly outside the layers is replaced by the full extent.
    const QString now = write("now.map", "[Map]\r\nVersion=ovnMap 2.5.311\r\nWindow=6000,4000\r\nZoomExtent=5000,5000,6000,6000\r\n"
                                         "Text=  Demo  \r\n\r\n[Layer1]\r\nPath=Areas.shp\r\n\r\n");
    CMap b;
    EXPECT_EQ(b.LoadMap(now), -1);
    EXPECT_EQ(b.Window()->Left(), 6000);
    EXPECT_EQ(b.Window()->Width(), 0);
    EXPECT_EQ(b.Caption(), "Demo");
    EXPECT_EQ(b.ZoomExtent()->xMin(), 100);
    EXPECT_EQ(b.UnitMeter(), 0); // 200 by 50
    // No "[Map]", or no layer: false. A layer whose file is missing is
    // still the document's (kept, to be written back): the document is read.
    CMap c;
    EXPECT_EQ(c.LoadMap(write("none.map", "[Legend]\r\n")), 0);
    EXPECT_EQ(c.LoadMap(write("nolayer.map", "[Map]\r\nText=Leeg\r\n\r\n[Legend]\r\n")), 0);
    CMap d;
    bool asked = false;
    d.LayerFileNotFound.connect([&](const QString&, QString&, bool&) { asked = true; });
    EXPECT_EQ(d.LoadMap(write("missing.map", "[Map]\r\n[Layer1]\r\nPath=nothere.shp\r\n\r\n")), -1);
    EXPECT_TRUE(asked);
    ASSERT_EQ(d.Layers()->Count(), 1);
    EXPECT_TRUE(ovnMap::isUnavailable(d.Layers()->Item(1).get()));
}

TEST_F(MapFileTest, LegendSectionsInTheirOrder)
{
    const QString f = write("leg.map", "[Map]\r\nText=Map caption\r\nBorderStyle=2\r\n\r\n[Title]\r\nText=T\r\n\r\n[Legend]\r\nVisible=-1\r\n"
                                       "Text=L\r\nForeColor=1000000\r\nBackColor=80000012\r\nPosition=120.5\r\n\r\n[Info]\r\nText=I\r\n\r\n"
                                       "[Layer1]\r\nPath=Areas.shp\r\n\r\n");
    CMap m;
    m.Legends()->Remove(3);
    ASSERT_EQ(m.LoadMap(f), -1);
    ASSERT_EQ(m.Legends()->Count(), 3);
    const auto legend = m.Legends()->Item(1), title = m.Legends()->Item(2), info = m.Legends()->Item(3);
    EXPECT_EQ(legend->Caption(), "L");
    EXPECT_TRUE(legend->Visible() && legend->Enabled());
    EXPECT_EQ(legend->ForeColor(), 0xFFFFFF);
    EXPECT_EQ(legend->BackColor(), int32_t(0x80000012));
    EXPECT_EQ(legend->Left(), 120.5);
    EXPECT_EQ(legend->Top(), 0);
    // "[Title]" stands before "[Legend]": its box reads its own section.
    EXPECT_EQ(title->Caption(), "T");
    EXPECT_FALSE(title->Visible());
    EXPECT_EQ(info->Caption(), "I");
    EXPECT_EQ(info->Section(), "[Info]");
    EXPECT_TRUE(info->Font()->Bold());
    ASSERT_EQ(m.Layers()->Count(), 1) << "the layers are read after the last legend section";
}

// A box whose section is missing takes the defaults of its own keys, not
// the text and settings of the section read before it (the legend's
// "Legenda" shown as a title and as an info box).
TEST_F(MapFileTest, AMissingLegendSectionGivesItsBoxTheDefaults)
{
    const QByteArray legend = "[Legend]\r\nVisible=-1\r\nBorderStyle=0\r\nTransparent=1\r\nPosition=5,6\r\nText=Legenda\r\n"
                              "ForeColor=FF\r\nBackColor=FF00\r\nFontName=Times\r\nFontSize=12\r\nFontBold=0\r\nFontItalic=-1\r\n\r\n";
    const QByteArray title = "[Title]\r\nVisible=-1\r\nText=Titel\r\n\r\n";
    const QByteArray map = "[Map]\r\nText=Kaart\r\nFontName=Courier\r\nBorderStyle=2\r\n\r\n";
    const QByteArray layer = "[Layer1]\r\nPath=Areas.shp\r\n\r\n";
    struct Case {
        const char* name;
        QByteArray text;
        bool hasTitle;
    };
    const Case cases[] = {
        {"legend only", map + legend + layer, false},
        {"legend and title", map + legend + title + layer, true},
        {"no legend sections", map + layer, false},
    };
    for (const Case& c : cases) {
        CMap m;
        m.Legends()->Item(3)->setLeft(7); // a place that a missing section keeps
        ASSERT_EQ(m.LoadMap(write("boxes.map", c.text)), -1) << c.name;
        ASSERT_EQ(m.Layers()->Count(), 1) << c.name;
        const auto titleBox = m.Legends()->Item(2), info = m.Legends()->Item(3);
        EXPECT_EQ(titleBox->Caption(), c.hasTitle ? "Titel" : "") << c.name;
        EXPECT_EQ(titleBox->Visible(), c.hasTitle) << c.name;
        EXPECT_EQ(info->Caption(), "") << c.name;
        EXPECT_FALSE(info->Visible() || info->Enabled()) << c.name;
        EXPECT_EQ(info->BorderStyle(), 1) << c.name;
        EXPECT_EQ(info->BackStyle(), 0) << c.name;
        EXPECT_EQ(info->ForeColor(), 0) << c.name;
        EXPECT_EQ(info->BackColor(), 0xFFFFFF) << c.name;
        EXPECT_EQ(info->Left(), 7) << c.name;
        EXPECT_EQ(info->Top(), 0) << c.name;
        EXPECT_EQ(info->Font()->Name(), "Arial") << c.name;
        EXPECT_EQ(info->Font()->Size(), 8) << c.name;
        EXPECT_TRUE(info->Font()->Bold()) << c.name;
        EXPECT_FALSE(info->Font()->Italic()) << c.name;
        EXPECT_EQ(info->Section(), "[Info]") << c.name;
    }
}

TEST_F(MapFileTest, LayerStyleKeys)
{
    const QString f = write("styles.map", "[Map]\r\n\r\n"
                                          "[Layer1]\r\nPath=Areas.shp\r\nName=Gebieden\r\nVisible=0\r\nTransparency=37.6\r\n"
                                          "MinScale=0\r\nMaxScale=0\r\nMaxZoom=4\r\n"
                                          "LabelBorderLineStyle=3\r\nLineStyle=2\r\nLineColor=FF\r\nFontBold=True\r\nFontItalic=1\r\n"
                                          "PointStyle=65\r\nPointFontAngleBaseLine=30\r\n\r\n"
                                          "[Layer2]\r\nPath=Rivers.shp\r\nPointStyle=67\r\nPointLabelStyle=0\r\nPointAngleBaseLine=12\r\n\r\n");
    CMap m;
    ASSERT_EQ(m.LoadMap(f), -1);
    ASSERT_EQ(m.Layers()->Count(), 2);
    const auto a = std::dynamic_pointer_cast<CVectorLayer>(m.Layers()->Item(1));
    const auto b = std::dynamic_pointer_cast<CVectorLayer>(m.Layers()->Item(2));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->Name(), "Gebieden");
    EXPECT_FALSE(a->Visible());
    EXPECT_EQ(a->Line()->Style(), 2); // not the label border's
    EXPECT_EQ(a->Label()->Border()->Line()->Style(), 3);
    EXPECT_EQ(a->Line()->Color(), 255);
    EXPECT_FALSE(a->Label()->Font()->Bold());
    EXPECT_TRUE(a->Label()->Font()->Italic());
    EXPECT_EQ(a->Label()->Style(), 65);
    EXPECT_EQ(a->Symbol()->Style(), mplSTInvisible);
    EXPECT_EQ(a->Symbol()->Font()->AngleCharacters(), 30);
    // Old zoom keys: stored negated, turned into scales with the span.
    const double span = ((1000 - 0) + (100 - 0)) / 2.0;
    EXPECT_EQ(a->ZoomRange()->Min(), ScaleToZoom(4, span, 1));
    EXPECT_EQ(a->ZoomRange()->Max(), 0);
    // The writer's own angle key reads back as well.
    EXPECT_EQ(b->Symbol()->Font()->AngleBaseLine(), 12);
    EXPECT_EQ(b->Label()->Style(), 67);
    EXPECT_EQ(b->Name(), b->File()); // a shape layer without "Name=" keeps its file name

    // Saved again, each layer keeps the transparency it was given (written
    // whole; none given is 0), and the file names the library that wrote it.
    ASSERT_TRUE(m.SaveMap(dir.filePath("styles again.map")));
    const QByteArray again = shapetest::readFile(dir.filePath("styles again.map"));
    EXPECT_TRUE(again.contains("\r\nVersion=ovnMap 2.5.311\r\n")) << again.constData();
    const qsizetype second = again.indexOf("[Layer2]");
    ASSERT_GT(second, 0);
    EXPECT_TRUE(again.left(second).contains("\r\nTransparency=38\r\n")) << again.constData();
    EXPECT_TRUE(again.mid(second).contains("\r\nTransparency=0\r\n")) << again.constData();
}

// A map with layers of every kind we have, saved and loaded into a new map:
// every setting the file keeps comes back.
TEST_F(MapFileTest, RoundTrip)
{
    const QString nestedFile = write("nested.map", "[Map]\r\nText=Achtergrond\r\n\r\n[Layer1]\r\nPath=Rivers.shp\r\n\r\n");
    CMap m;
    ASSERT_TRUE(m.Layers()->Add(dir.filePath("Areas.shp")));
    ASSERT_TRUE(m.Layers()->Add(dir.filePath("Rivers.shp")));
    ASSERT_TRUE(m.Layers()->Add(nestedFile));
    EXPECT_EQ(m.Layers()->Item(3)->Name(), "Achtergrond");
    // An own-format vector file and a picture.
    ASSERT_TRUE(QFile::copy(VK_SOURCE_DIR "/map/vector/tests/sample4.mpl", dir.filePath("Dijken.mpl")));
    QFile::setPermissions(dir.filePath("Dijken.mpl"), QFile::ReadOwner | QFile::WriteOwner);
    ASSERT_TRUE(m.Layers()->Add(dir.filePath("Dijken.mpl"))) << m.Layers()->LastAddError().toStdString();
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::gray);
    ASSERT_TRUE(picture.save(dir.filePath("Foto.bmp"), "BMP"));
    ASSERT_TRUE(m.Layers()->Add(dir.filePath("Foto.bmp")));
    m.Layers()->Item(4)->setName("Dijken");
    m.Layers()->Item(4)->setVisible(false);
    m.Layers()->Item(5)->FullExtent()->setxMin(-40);
    m.setCaption(QString::fromUtf8("Rivierenkaart é"));
    m.setBackColor(0x123456);
    m.setUnitMeter(1);
    m.Font()->setSize(9.5);
    m.Window()->setLeft(10);
    m.Window()->setWidth(640.5f);
    m.ZoomExtent()->setxMin(50);
    m.ZoomExtent()->setyMin(5);
    m.ZoomExtent()->setxMax(500);
    m.ZoomExtent()->setyMax(95);
    m.Legends()->Item(1)->setCaption("Legenda");
    m.Legends()->Item(1)->setVisible(true);
    m.Legends()->Item(2)->setLeft(12.25);
    const auto a = std::dynamic_pointer_cast<CVectorLayer>(m.Layers()->Item(1));
    a->setName("Gebieden");
    a->setSelectable(false);
    a->Fill()->setColor(0x00C0FF);
    a->Fill()->setStyle(mplFSTransparant);
    a->Line()->setWidth(2.5);
    a->Line()->setColor(int32_t(0x80000005));
    a->Label()->setStyle(mplLBNameCenter);
    a->Label()->Font()->setName("Times New Roman");
    a->Label()->Font()->setSize(8.5);
    a->Label()->Border()->setStyle(mplBSRectangle);
    a->Label()->Border()->Fill()->setColor(0xEEEEEE);
    a->Symbol()->setStyle(mplSTCircle);
    a->Symbol()->setSize(-7);
    a->Symbol()->Font()->setAngleBaseLine(15);
    a->ZoomRange()->setMin(100);
    a->ZoomRange()->setMax(250000);
    a->setHotLink(QDir(dir.path()).filePath("info.html"));
    const QString file = dir.filePath("round.map");
    ASSERT_TRUE(m.SaveMap(file));
    EXPECT_EQ(m.Filename(), file);
    const QByteArray text = shapetest::readFile(file);
    EXPECT_TRUE(text.contains("Path=Areas.shp\r\n"));
    EXPECT_TRUE(text.contains("HotLink=info.html\r\n")) << text.constData();
    EXPECT_TRUE(text.contains("FontSize=8\r\n"));
    EXPECT_TRUE(text.endsWith("\r\n\r\n"));

    CMap r;
    ASSERT_EQ(r.LoadMap(file), -1);
    EXPECT_EQ(r.Caption(), m.Caption());
    EXPECT_EQ(r.BackColor(), 0x123456);
    EXPECT_EQ(r.UnitMeter(), 1);
    EXPECT_EQ(r.Font()->Size(), 9.5);
    EXPECT_EQ(r.Window()->Left(), 10);
    EXPECT_EQ(r.Window()->Width(), 640.5f);
    EXPECT_EQ(r.ZoomExtent()->xMin(), 50);
    EXPECT_EQ(r.ZoomExtent()->yMax(), 95);
    EXPECT_EQ(r.Legends()->Item(1)->Caption(), "Legenda");
    EXPECT_TRUE(r.Legends()->Item(1)->Visible());
    EXPECT_EQ(r.Legends()->Item(2)->Left(), 12.25);
    ASSERT_EQ(r.Layers()->Count(), 5);
    EXPECT_EQ(r.Layers()->Item(4)->LayerType(), mplLTVectorMPL);
    EXPECT_EQ(r.Layers()->Item(4)->Name(), "Dijken");
    EXPECT_FALSE(r.Layers()->Item(4)->Visible());
    EXPECT_EQ(r.Layers()->Item(5)->LayerType(), mplLTImage);
    EXPECT_EQ(r.Layers()->Item(5)->FullExtent()->xMin(), -40);
    EXPECT_EQ(r.Layers()->Item(5)->FullExtent()->xMax(), m.Layers()->Item(5)->FullExtent()->xMax());
    const auto b = std::dynamic_pointer_cast<CVectorLayer>(r.Layers()->Item(1));
    ASSERT_TRUE(b);
    EXPECT_EQ(b->Name(), "Gebieden");
    EXPECT_FALSE(b->Selectable());
    EXPECT_EQ(b->Fill()->Color(), 0x00C0FF);
    EXPECT_EQ(b->Fill()->Style(), mplFSTransparant);
    EXPECT_EQ(b->Line()->Width(), 2.5);
    EXPECT_EQ(b->Line()->Color(), int32_t(0x80000005));
    EXPECT_EQ(b->Label()->Style(), mplLBNameCenter);
    EXPECT_EQ(b->Label()->Font()->Name(), "Times New Roman");
    EXPECT_EQ(b->Label()->Font()->Size(), 8); // written rounded
    EXPECT_EQ(b->Label()->Border()->Style(), mplBSRectangle);
    EXPECT_EQ(b->Label()->Border()->Fill()->Color(), 0xEEEEEE);
    EXPECT_EQ(b->Symbol()->Style(), mplSTCircle);
    EXPECT_EQ(b->Symbol()->Size(), -7);
    EXPECT_EQ(b->Symbol()->Font()->AngleBaseLine(), 15);
    EXPECT_EQ(b->ZoomRange()->Min(), 100);
    EXPECT_EQ(b->ZoomRange()->Max(), 250000);
    EXPECT_EQ(b->HotLink(), a->HotLink());
    EXPECT_EQ(r.Layers()->Item(3)->LayerType(), mplLTCollection);
    EXPECT_EQ(r.Layers()->Item(3)->Name(), "Achtergrond");

    // A second save writes the same text.
    ASSERT_TRUE(r.SaveMap(dir.filePath("again.map")));
    EXPECT_EQ(shapetest::readFile(dir.filePath("again.map")), text);
}

// A layer file missing or damaged: the document opens without that layer
// (a missing file, a file that is no shape file) or with what can be read
// of it (a shape file cut short). The trace names each file once: also
// when the document is read a second time while told once (a map and, as
// its overview, the same map) and when it is drawn again and again.
TEST_F(MapFileTest, ALayerFileMissingOrDamagedIsNamedInTheTraceOnce)
{
    shapetest::makeShape(dir.filePath("Cut"), 3, {{3, {{{0, 0}, {500, 50}}}}, {3, {{{0, 90}, {1000, 90}}}}});
    {
        QFile cut(dir.filePath("Cut.shp"));
        ASSERT_TRUE(cut.open(QIODevice::ReadWrite));
        ASSERT_TRUE(cut.resize(cut.size() - 20));
    }
    write("Kapot.shp", "no shape file at all");
    write("Kapot.shx", "nor an index");
    const QString file = write("damaged.map", "[Map]\r\n\r\n"
                                              "[Layer1]\r\nPath=Areas.shp\r\n\r\n"
                                              "[Layer2]\r\nPath=Missing.shp\r\n\r\n"
                                              "[Layer3]\r\nPath=Kapot.shp\r\n\r\n"
                                              "[Layer4]\r\nPath=Cut.shp\r\nName=Afgebroken\r\n\r\n");
    QStringList lines;
    const auto previous = ovnMap::setTraceHandler([&](const QString& line) { lines << line; });
    forms::PromptRecorder prompts;
    prompts.acceptDefaults();
    CMap map, overview;
    {
        const ovnMap::TellOnce once;
        ASSERT_EQ(map.LoadMap(file), -1);
        ASSERT_EQ(overview.LoadMap(file), -1);
    }
    // The cut file is no layer (it would show part of its lines as all of
    // them). No message comes while the document is read: the layer keeps
    // why, for the host's one message about the layers it cannot show.
    ovnMap::setTraceHandler(previous);
    ASSERT_EQ(map.Layers()->Count(), 4);
    EXPECT_EQ(map.UnavailableLayers().size(), 3u);
    EXPECT_EQ(prompts.count(), 0u);
    const auto cut = std::dynamic_pointer_cast<UnavailableLayer>(map.Layers()->Item(4));
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->Reason(), "The file ends early: part of its data is missing.");
    EXPECT_EQ(cut->ReasonFile(), dir.filePath("Cut.shp"));
    EXPECT_EQ(cut->Name(), "Afgebroken");
    for (const int kept : {2, 3}) {
        const auto layer = std::dynamic_pointer_cast<UnavailableLayer>(map.Layers()->Item(kept));
        ASSERT_TRUE(layer);
        EXPECT_TRUE(layer->Reason().isEmpty()) << layer->Reason().toStdString();
    }
    ovnMap::setTraceHandler([&](const QString& line) { lines << line; });
    Canvas c(200, 200);
    map.Display()->sethDC(c.dc);
    map.Display()->SetDisplay(0, 0, 1000, 100, 0, 0, 200, 200);
    for (int i = 0; i < 3; ++i) map.DrawMap();
    ovnMap::setTraceHandler(previous);
    ASSERT_EQ(lines.size(), 3) << lines.join("\n").toStdString();
    const auto about = [&](const char* name) { return lines.filter(QString::fromLatin1(name), Qt::CaseInsensitive); };
    ASSERT_EQ(about("Missing.shp").size(), 1);
    EXPECT_TRUE(about("Missing.shp").front().contains("does not exist"));
    ASSERT_EQ(about("Kapot.shp").size(), 1);
    EXPECT_TRUE(about("Kapot.shp").front().contains("cannot be read"));
    ASSERT_EQ(about("Cut.shp").size(), 1);
    EXPECT_TRUE(about("Cut.shp").front().contains("cannot be read"));
}

TEST_F(MapFileTest, AFailingSaveRaisesAndKeepsTheMapsFile)
{
    CMap m;
    ASSERT_TRUE(m.Layers()->Add(dir.filePath("Areas.shp")));
    m.setFilename(dir.filePath("keep.map"));
    // A folder where the file should go: the save cannot succeed.
    QDir().mkdir(dir.filePath("folder.map"));
    try {
        m.SaveMap(dir.filePath("folder.map"));
        ADD_FAILURE();
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number(), mplErrWriteMapFile);
        EXPECT_TRUE(e.description().contains("::Write map file\r\n"));
    }
    EXPECT_EQ(m.Filename(), dir.filePath("keep.map"));
    EXPECT_TRUE(QFileInfo(dir.filePath("folder.map")).isDir());
}

// A document that names itself, two that name each other and a long chain
// of nested documents: each refused with a message, the rest loading.
TEST_F(MapFileTest, NestedDocumentsThatContainThemselvesAreRefused)
{
    const QString self = write("self.map", "[Map]\r\n\r\n[Layer1]\r\nPath=Areas.shp\r\n\r\n[Layer2]\r\nPath=.\\SELF.MAP\r\n\r\n"
                                           "[Layer3]\r\nPath=Rivers.shp\r\n\r\n");
    CMap m;
    EXPECT_EQ(m.LoadMap(self), -1);
    // The document named in itself is kept as a layer that cannot be shown.
    ASSERT_EQ(m.Layers()->Count(), 3);
    EXPECT_EQ(m.Layers()->Item(1)->LayerType(), mplLTVectorSHP);
    EXPECT_EQ(m.Layers()->Item(2)->LayerType(), mplLTNone);
    EXPECT_EQ(m.Layers()->Item(3)->LayerType(), mplLTVectorSHP);
    // Reading the same document again later is no recursion.
    CLayers later;
    ASSERT_TRUE(later.Add(self));
    EXPECT_EQ(std::dynamic_pointer_cast<CLayers>(later.Item(1))->Count(), 2);

    write("a.map", "[Map]\r\nText=A\r\n\r\n[Layer1]\r\nPath=b.map\r\n\r\n[Layer2]\r\nPath=Areas.shp\r\n\r\n");
    write("b.map", "[Map]\r\nText=B\r\n\r\n[Layer1]\r\nPath=Rivers.shp\r\n\r\n[Layer2]\r\nPath=a.map\r\n\r\n");
    CMap a;
    EXPECT_EQ(a.LoadMap(dir.filePath("a.map")), -1);
    ASSERT_EQ(a.Layers()->Count(), 2);
    const auto b = std::dynamic_pointer_cast<CLayers>(a.Layers()->Item(1));
    ASSERT_TRUE(b);
    EXPECT_EQ(b->Name(), "B");
    EXPECT_EQ(b->Count(), 1); // its own shape file; "a.map" is being read
    EXPECT_EQ(b->LastAddError(), "Orvana Map 2::Map document contains itself: " + dir.filePath("a.map"));

    // 5,000 distinct documents, each naming the next: nesting stops at 32
    // documents read at once, every level keeping its own shape file.
    const int chain = 5000;
    for (int i = 0; i < chain; ++i)
        write(QString("c%1.map").arg(i),
              QString("[Map]\r\n\r\n[Layer1]\r\nPath=Areas.shp\r\n\r\n[Layer2]\r\nPath=c%1.map\r\n\r\n").arg(i + 1).toLatin1());
    CMap c;
    EXPECT_EQ(c.LoadMap(dir.filePath("c0.map")), -1);
    std::shared_ptr<CLayers> level = c.Layers();
    int depth = 0;
    while (level->Count() == 2) {
        level = std::dynamic_pointer_cast<CLayers>(level->Item(2));
        ASSERT_TRUE(level);
        ++depth;
    }
    EXPECT_EQ(depth, 31);
    EXPECT_EQ(level->Count(), 1);
    EXPECT_EQ(level->LastAddError(), "Orvana Map 2::Map documents nested more than 32 deep: " + dir.filePath("c32.map"));
}

// Texts that would cut a key line in two, pass for a section header or not
// fit the code page: each is written so that it reads back as it was, and
// the document keeps its sections.
TEST_F(MapFileTest, TextValuesKeepTheDocumentsStructure)
{
    shapetest::makeShape(dir.filePath("Dijk [km 860]"), 3, {{3, {{{0, 0}, {10, 10}}}}});
    const QString texts[] = {"a\r\nFontSize=30", "[Layer1:Thematic]", "x\n[Title]\rVisible=-1", "Legenda [m]",
                             "&#13; & &#38; &#65; &#", QString::fromUtf8("\u03a9 \u0151 \u20ac \U0001D11E \u00e9")};
    for (const QString& t : texts) {
        SCOPED_TRACE(t.toStdString());
        CMap m;
        ASSERT_TRUE(m.Layers()->Add(dir.filePath("Areas.shp")));
        ASSERT_TRUE(m.Layers()->Add(dir.filePath("Dijk [km 860].shp")));
        m.setCaption(t);
        m.Font()->setName(t);
        m.Legends()->Item(2)->setCaption(t);
        m.Legends()->Item(2)->Font()->setName(t);
        const auto v = std::dynamic_pointer_cast<CVectorLayer>(m.Layers()->Item(1));
        v->setName(t);
        v->setHotLink(t);
        v->Label()->Font()->setName(t);
        v->Label()->Font()->setSize(9);
        v->Symbol()->Font()->setName(t);
        const QString file = dir.filePath("text.map");
        ASSERT_TRUE(m.SaveMap(file));
        // Only the section headers hold "[" (the reader's walk takes any
        // line with one for a header).
        const QList<QByteArray> lines = shapetest::readFile(file).split('\n');
        int headers = 0;
        for (const QByteArray& line : lines) {
            if (line.startsWith('[')) ++headers;
            else EXPECT_FALSE(line.contains('[')) << line.constData();
        }
        EXPECT_EQ(headers, 6); // [Map], three legend boxes, two layers

        CMap r;
        ASSERT_EQ(r.LoadMap(file), -1);
        ASSERT_EQ(r.Layers()->Count(), 2);
        const QString expected = t.trimmed();
        EXPECT_EQ(r.Caption(), expected);
        EXPECT_EQ(r.Font()->Name(), expected);
        EXPECT_EQ(r.Legends()->Item(2)->Caption(), expected);
        EXPECT_EQ(r.Legends()->Item(2)->Font()->Name(), expected);
        EXPECT_FALSE(r.Legends()->Item(2)->Visible());
        const auto w = std::dynamic_pointer_cast<CVectorLayer>(r.Layers()->Item(1));
        ASSERT_TRUE(w);
        EXPECT_EQ(w->Name(), expected);
        EXPECT_TRUE(w->HotLink().endsWith(expected));
        EXPECT_EQ(w->Label()->Font()->Name(), expected);
        EXPECT_EQ(w->Label()->Font()->Size(), 9);
        EXPECT_EQ(w->Symbol()->Font()->Name(), expected);
        EXPECT_EQ(QFileInfo(r.Layers()->Item(2)->File()).fileName(), "Dijk [km 860].shp");
        EXPECT_FALSE(r.DataThematic());
    }
    // The references themselves, and text that only looks like one.
    EXPECT_EQ(encodeValue("a\r\n[b] &c &#13;"), "a&#13;&#10;&#91;b] &c &#38;#13;");
    EXPECT_EQ(decodeValue("&#13;&#10;&#91;&#38;&#65;&#x41;&#;&#1234567890;&#55296;"), "\r\n[&&#65;&#x41;&#;&#1234567890;&#55296;");
}

} // namespace

namespace {

// Hand-edited and damaged documents: every line kind with odd values, in
// random order. Reading never fails hard; what cannot be applied is skipped.
TEST_F(MapFileTest, OddDocumentsReadWithoutHarm)
{
    const QStringList pieces = {"[Map]", "[Legend]", "[Title]", "[Info]", "[Layer1]", "[Layer2:Georeference]",
                                "[Layer1:Thematic]", "[Thematic]", "[layer99:thematic:zdata]", "Path=Areas.shp",
                                "Path=..\\..\\..\\nothing.shp", "Path=", "Window=1e400,-,x", "ZoomExtent=1,2",
                                "FontSize=1E+308", "LineStyle=99999999999", "PointStyle=-5", "Layer=2,3",
                                "Ranges=100000", "Ranges=2000000000", "Range1=1,ZZ,\"", "NCOLS=-1", "FullExtent=a,b,c,d", "Name=\xe9",
                                "Transparency=nan", "MinScale=-1", "MaxZoom=1e-300", "=", "[", "]", ""};
    std::mt19937 rng(99);
    for (int round = 0; round < 40; ++round) {
        QByteArray text = "[Map]\r\n";
        for (int i = 0; i < 30; ++i) text += pieces[int(rng() % pieces.size())].toLatin1() + "\r\n";
        const QString f = write("odd.map", text);
        CMap m;
        m.LoadMap(f);
        ovnMap::clearPendingError();
    }
    SUCCEED();
}

} // namespace
