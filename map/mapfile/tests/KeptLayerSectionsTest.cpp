// A layer whose file is missing when its document is read: the document
// keeps its section, writes it back where it stood, and shows the layer
// with its settings once the file is back. And which files are map
// documents at all.
#include "map/contracts/NullContracts.h"
#include "map/document/Map.h"
#include "map/document/MapLib.h"
#include "map/image/ImageLayer.h"
#include "forms/Prompts.h"
#include "map/mapfile/MapIO.h"
#include "map/vector/VectorLayer.h"

#include "map/document/tests/TestLayers.h"
#include "map/shape/tests/ShapeTestSupport.h"
#include "map/vector/tests/ThematicFixtures.h"

#include <QDir>
#include <algorithm>
#include <string_view>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class KeptLayerSections : public ::testing::Test {
protected:
    void SetUp() override
    {
        ovnMap::registerShapeLayerKind();
        ovnMap::registerVectorLayerKinds();
        ovnMap::registerMapDocumentIO();
        previousTrace = ovnMap::setTraceHandler([](const QString&) {});
        for (const char* name : kNames) makeLayerFile(name);
        // Three layers, the places styled as a user would: triangles of 10,
        // labels in bold with a border, selectable.
        CMap m;
        for (const char* name : kNames) ASSERT_TRUE(m.Layers()->Add(dir.filePath(QString::fromLatin1(name) + ".shp")));
        const auto places = std::dynamic_pointer_cast<CVectorLayer>(m.Layers()->Item(2));
        places->setName("Plaatsen");
        places->setSelectable(true);
        places->Symbol()->setStyle(mplSTTriangleUp);
        places->Symbol()->setSize(10);
        places->Label()->setStyle(mplLBNameAside);
        places->Label()->Font()->setBold(true);
        places->Label()->Border()->setStyle(mplBSRoundedRect);
        ASSERT_TRUE(shapetest::writeFile(dir.filePath("plaatsen.html"), "<p>Plaatsen</p>"));
        places->setHotLink(dir.filePath("plaatsen.html"));
        m.Layers()->Item(1)->setName("Gebieden");
        m.Layers()->Item(3)->setName("Rivers");
        m.Layers()->Item(3)->setVisible(false);
        m.setDataThematic(true);
        document = dir.filePath("kaart.map");
        ASSERT_TRUE(m.SaveMap(document));
        original = shapetest::readFile(document);
        // The places with a sub-section of their own (thematic data).
        withSubSection = original;
        const qsizetype at = withSubSection.indexOf("[Layer3]");
        ASSERT_GT(at, 0);
        withSubSection.insert(at, "[Layer2:Thematic]\r\nFile=\"plaatsen.txt\"\r\nDataType=0\r\nVisible=-1\r\n"
                                  "Ranges=2\r\n\r\n");
    }
    void TearDown() override { ovnMap::setTraceHandler(previousTrace); }

    void makeLayerFile(const char* name)
    {
        const QString base = dir.filePath(QString::fromLatin1(name));
        if (QByteArray(name) == "Places")
            shapetest::makeShape(base, 1, {{1, {{{10, 10}}}}, {1, {{{200, 50}}}}});
        else
            shapetest::makeShape(base, 5, {{5, {{{0, 0}, {0, 100}, {300, 100}, {0, 0}}}}});
    }
    void removeLayerFile(const char* name)
    {
        for (const char* ext : {".shp", ".shx"}) QFile::remove(dir.filePath(QString::fromLatin1(name) + ext));
    }
    static std::string names(const CMap& m)
    {
        QStringList out;
        for (int32_t i = 1; i <= m.Layers()->Count(); ++i) out << m.Layers()->Item(i)->Name();
        return out.join(",").toStdString();
    }
    // The names of the layers that are shown (not kept for want of a file).
    static std::string shownNames(const CMap& m)
    {
        QStringList out;
        for (int32_t i = 1; i <= m.Layers()->Count(); ++i)
            if (!ovnMap::isUnavailable(m.Layers()->Item(i).get())) out << m.Layers()->Item(i)->Name();
        return out.join(",").toStdString();
    }
    static int32_t indexOf(const CMap& m, const QString& name)
    {
        for (int32_t i = 1; i <= m.Layers()->Count(); ++i)
            if (m.Layers()->Item(i)->Name() == name) return i;
        return 0;
    }
    // A document of five layers, one file each, named as in the demo map,
    // the given one hidden (a setting the section keeps).
    QString fiveLayers(const QString& hidden)
    {
        CMap m;
        for (const char* name : kFive) {
            makeLayerFile(name);
            const auto layer = m.Layers()->Add(dir.filePath(QString::fromLatin1(name) + ".shp"));
            if (!layer) return {};
            layer->setName(QString::fromLatin1(name));
            layer->setVisible(layer->Name() != hidden);
        }
        const QString file = dir.filePath("vijf.map");
        return m.SaveMap(file) ? file : QString();
    }
    // How many sections name the layer file.
    static qsizetype sectionsNaming(const QString& document, const char* layer)
    {
        return shapetest::readFile(document).count(QByteArray("\r\nPath=") + layer + ".shp\r\n");
    }
    // The document without its view (the extent of the layers read).
    static QByteArray sectionsOf(const QString& file)
    {
        QByteArray out;
        for (const QByteArray& line : shapetest::readFile(file).split('\n'))
            if (!line.startsWith("ZoomExtent=")) out += line + '\n';
        return out;
    }

    static constexpr const char* kNames[3] = {"Areas", "Places", "Rivers"};
    static constexpr const char* kFive[5] = {"Achtergrond", "Maatregelen", "Rivieren", "Plaatsen", "Diepte"};
    QTemporaryDir dir;
    QString document;
    QByteArray original, withSubSection;
    ovnMap::TraceHandler previousTrace;
};

// Whichever layer files are missing, the document opens with the others,
// keeps the sections of the missing ones and writes the whole document
// back as it was read; with the files back, every layer returns.
TEST_F(KeptLayerSections, MissingLayersAreWrittenBackWhereTheyStood)
{
    struct Case {
        std::vector<const char*> missing;
        QStringList shown;
    };
    const Case cases[] = {
        {{"Places"}, {"Gebieden", "Rivers"}},
        {{"Areas"}, {"Plaatsen", "Rivers"}},
        {{"Rivers"}, {"Gebieden", "Plaatsen"}},
        {{"Areas", "Rivers"}, {"Plaatsen"}},
        {{"Areas", "Places", "Rivers"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringList(c.shown).join(",").toStdString());
        const bool placesMissing = std::find(c.missing.begin(), c.missing.end(), std::string_view("Places")) != c.missing.end();
        const QByteArray text = placesMissing ? withSubSection : original;
        ASSERT_TRUE(shapetest::writeFile(document, text));
        ASSERT_TRUE(shapetest::writeFile(dir.filePath("expected.map"), text));
        for (const char* name : c.missing) removeLayerFile(name);
        {
            CMap m;
            // Read also when every layer is kept: the kept ones are its layers.
            EXPECT_EQ(m.LoadMap(document), -1);
            EXPECT_EQ(shownNames(m), c.shown.join(",").toStdString());
            EXPECT_EQ(names(m), "Gebieden,Plaatsen,Rivers") << "each kept layer stands where its section stood";
            ASSERT_EQ(m.UnavailableLayers().size(), c.missing.size());
            for (std::size_t k = 0; k < c.missing.size(); ++k) {
                const auto kept = m.UnavailableLayers()[k];
                EXPECT_TRUE(kept->File().endsWith(QString::fromLatin1(c.missing[k]) + ".shp", Qt::CaseInsensitive))
                    << kept->File().toStdString();
                EXPECT_FALSE(kept->FileExists());
            }
            ASSERT_TRUE(m.SaveMap(document));
            EXPECT_EQ(sectionsOf(document).toStdString(), sectionsOf(dir.filePath("expected.map")).toStdString());
        }
        for (const char* name : c.missing) makeLayerFile(name);
        CMap back;
        ASSERT_EQ(back.LoadMap(document), -1);
        EXPECT_EQ(names(back), "Gebieden,Plaatsen,Rivers");
        EXPECT_TRUE(back.UnavailableLayers().empty());
        const auto places = std::dynamic_pointer_cast<CVectorLayer>(back.Layers()->Item(2));
        ASSERT_TRUE(places);
        EXPECT_TRUE(places->Selectable());
        EXPECT_EQ(places->Symbol()->Style(), mplSTTriangleUp);
        EXPECT_EQ(places->Symbol()->Size(), 10);
        EXPECT_EQ(places->Label()->Style(), mplLBNameAside);
        EXPECT_TRUE(places->Label()->Font()->Bold());
        EXPECT_EQ(places->Label()->Border()->Style(), mplBSRoundedRect);
        EXPECT_FALSE(back.Layers()->Item(3)->Visible());
    }
}

// A document none of whose layers can be shown (their files missing, or
// there but cut short) has no extent of layers to hold its view to: it
// keeps the view it was saved with, the save writes that view back, and
// with the files back the document opens on it.
TEST_F(KeptLayerSections, ADocumentWithoutALayerShownKeepsItsView)
{
    const QByteArray view = "ZoomExtent=50,20,250,80\r\n";
    QByteArray text = original;
    const qsizetype at = text.indexOf("ZoomExtent=");
    ASSERT_GT(at, 0);
    text.replace(at, text.indexOf('\n', at) + 1 - at, view);
    const auto viewOf = [](const CMap& m) {
        const auto z = m.ZoomExtent();
        return QStringLiteral("%1,%2,%3,%4").arg(z->xMin()).arg(z->yMin()).arg(z->xMax()).arg(z->yMax()).toStdString();
    };
    for (const bool cut : {false, true}) {
        SCOPED_TRACE(cut ? "cut short" : "missing");
        ASSERT_TRUE(shapetest::writeFile(document, text));
        for (const char* name : kNames) {
            if (!cut) {
                removeLayerFile(name);
                continue;
            }
            const QString shp = dir.filePath(QString::fromLatin1(name) + ".shp");
            const QByteArray whole = shapetest::readFile(shp);
            ASSERT_TRUE(shapetest::writeFile(shp, whole.left(whole.size() - 10)));
        }
        {
            CMap m;
            ASSERT_EQ(m.LoadMap(document), -1);
            ASSERT_EQ(m.UnavailableLayers().size(), 3u);
            EXPECT_EQ(viewOf(m), "50,20,250,80");
            ASSERT_TRUE(m.SaveMap(document));
        }
        EXPECT_TRUE(shapetest::readFile(document).contains("\r\n" + view)) << shapetest::readFile(document).constData();
        for (const char* name : kNames) makeLayerFile(name);
        CMap back;
        ASSERT_EQ(back.LoadMap(document), -1);
        EXPECT_TRUE(back.UnavailableLayers().empty());
        EXPECT_EQ(viewOf(back), "50,20,250,80");
    }
}

// A kept layer has no extent: the map's full extent (what "Zoom hele
// kaart" shows) and the collection's are those of the layers shown, far
// from 0,0, after reading and after layers are added or removed.
TEST_F(KeptLayerSections, AKeptLayerAddsNothingToTheExtent)
{
    const auto far = [&](const char* name, double x, double y) {
        shapetest::makeShape(dir.filePath(QString::fromLatin1(name)), 5,
                             {{5, {{{x, y}, {x, y + 100}, {x + 300, y + 100}, {x, y}}}}});
    };
    far("Ver", 1000, 2000);
    far("Weg", 5000, 6000);
    far("Erbij", 1200, 1900);
    {
        CMap m;
        for (const char* name : {"Weg", "Ver"}) ASSERT_TRUE(m.Layers()->Add(dir.filePath(QString::fromLatin1(name) + ".shp")));
        ASSERT_TRUE(m.SaveMap(document));
    }
    removeLayerFile("Weg");
    const auto extentOf = [](const std::shared_ptr<CExtent>& e) {
        return QStringLiteral("%1,%2,%3,%4").arg(e->xMin()).arg(e->yMin()).arg(e->xMax()).arg(e->yMax()).toStdString();
    };
    CMap m;
    ASSERT_EQ(m.LoadMap(document), -1);
    ASSERT_EQ(m.UnavailableLayers().size(), 1u);
    EXPECT_EQ(extentOf(m.FullExtent()), "1000,2000,1300,2100");
    EXPECT_EQ(extentOf(m.Layers()->FullExtent()), "1000,2000,1300,2100");
    ASSERT_TRUE(m.Layers()->Add(dir.filePath("Erbij.shp")));
    EXPECT_EQ(extentOf(m.FullExtent()), "1000,1900,1500,2100");
    EXPECT_EQ(extentOf(m.Layers()->FullExtent()), "1000,1900,1500,2100");
    ASSERT_TRUE(m.Layers()->Remove(2));
    m.Rebox();
    EXPECT_EQ(extentOf(m.FullExtent()), "1200,1900,1500,2000");
    EXPECT_EQ(extentOf(m.Layers()->FullExtent()), "1200,1900,1500,2000");
}

// A grid or image layer kept for want of its file, brought back by adding
// the file, is placed as the georeference sub-section of its section says
// (not as the file or its world file places it), as when the document is
// opened with the file there.
TEST_F(KeptLayerSections, AKeptLayerBroughtBackKeepsItsStoredPlacement)
{
    // A grid of 30 by 40 cells, placed where it is made (0,0 to 30,40).
    class GridStandIn : public TestLayer, public IRowColDimNull {
    public:
        std::vector<com::Guid> interfaceIds() const override { return com::joinIds({ILayer::ids(), IRowColDim::ids()}); }
        double colWidth = 1, rowHeight = 1;

    protected:
        int32_t ILayer_LayerType() override { return mplLTGrid; }
        int32_t IRowColDim_Rows() override { return 40; }
        int32_t IRowColDim_Cols() override { return 30; }
        double IRowColDim_RowHeight() override { return rowHeight; }
        void IRowColDim_setRowHeight(double v) override { rowHeight = v; }
        double IRowColDim_ColWidth() override { return colWidth; }
        void IRowColDim_setColWidth(double v) override { colWidth = v; }
    };
    ovnMap::registerImageLayerKind();
    ovnMap::registerLayerKind(mplLTGrid, [](const QString& file, mplLayerType, CMap*) -> std::shared_ptr<ILayer> {
        auto layer = std::make_shared<GridStandIn>();
        layer->setFile(file);
        layer->FullExtent()->setxMax(30);
        layer->FullExtent()->setyMax(40);
        return layer;
    });
    struct Unregister {
        ~Unregister() { ovnMap::unregisterLayerKind(mplLTGrid); }
    } unregister;
    // A picture of 100 by 50 pixels whose world file places it at 100,100
    // to 300,200.
    QImage image(100, 50, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(dir.filePath("foto.bmp"), "BMP"));
    ASSERT_TRUE(shapetest::writeFile(dir.filePath("foto.bpw"), "2\r\n0\r\n0\r\n-2\r\n101\r\n199\r\n"));
    ASSERT_TRUE(shapetest::writeFile(dir.filePath("diepte.asc"), "x"));
    struct Case {
        const char* file;
        QByteArray placement; // NCOLS, NROWS, XDIM and YDIM as the layer has them
        double colWidth, rowHeight;
    };
    const Case cases[] = {
        {"foto.bmp", "NCOLS=100\r\nNROWS=50\r\nXDIM=4\r\nYDIM=-4\r\n", 4, -4},
        {"diepte.asc", "NCOLS=30\r\nNROWS=40\r\nXDIM=2.5\r\nYDIM=3\r\n", 2.5, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QString file = dir.filePath(QString::fromLatin1(c.file));
        ASSERT_TRUE(shapetest::writeFile(document, QByteArray("[Map]\r\n\r\n[Layer1]\r\nPath=") + c.file +
                                                       "\r\nName=Geplaatst\r\n\r\n[Layer1:Georeference]\r\n"
                                                       "FullExtent=500,600,900,800\r\n" + c.placement + "\r\n"));
        const auto expectPlaced = [&](const std::shared_ptr<ILayer>& layer) {
            ASSERT_TRUE(layer);
            const auto e = layer->FullExtent();
            EXPECT_EQ(QStringLiteral("%1,%2,%3,%4").arg(e->xMin()).arg(e->yMin()).arg(e->xMax()).arg(e->yMax()).toStdString(),
                      "500,600,900,800");
            const auto dims = com::queryInterface<IRowColDim>(layer);
            ASSERT_TRUE(dims);
            EXPECT_EQ(dims->ColWidth(), c.colWidth);
            EXPECT_EQ(dims->RowHeight(), c.rowHeight);
        };
        {
            CMap opened;
            ASSERT_EQ(opened.LoadMap(document), -1);
            expectPlaced(opened.Layers()->Item(1));
        }
        const QString away = file + ".weg";
        ASSERT_TRUE(QFile::rename(file, away));
        CMap m;
        ASSERT_EQ(m.LoadMap(document), -1);
        ASSERT_EQ(m.UnavailableLayers().size(), 1u);
        ASSERT_TRUE(QFile::rename(away, file));
        const auto layer = m.Layers()->Add(file);
        ASSERT_TRUE(layer) << m.Layers()->LastAddError().toStdString();
        EXPECT_TRUE(m.UnavailableLayers().empty());
        EXPECT_EQ(layer->Name(), "Geplaatst");
        expectPlaced(layer);
    }
}

// A kept layer stands in the layer order as any layer: moving the others
// leaves it at its number (first, in the middle, last), and removing one
// leaves it in its place among the ones left; with its file back, it is
// drawn where it stood, hidden as it was. The save numbers the sections
// 1..N by their places, the kept one's and its sub-section's included, so
// that no two sections share a number and each sub-section names its layer.
TEST_F(KeptLayerSections, AKeptLayerKeepsItsPlaceWhenOthersMoveOrGo)
{
    struct Case {
        const char* kept;
        const char* moved; // one place up, or down for "+" cases
        bool down;
        const char* afterMove;
        const char* removed;
        const char* afterRemove;
    };
    const Case cases[] = {
        {"Achtergrond", "Plaatsen", false, "Achtergrond,Maatregelen,Plaatsen,Rivieren,Diepte", "Rivieren",
         "Achtergrond,Maatregelen,Plaatsen,Diepte"},
        {"Achtergrond", "Maatregelen", true, "Achtergrond,Rivieren,Maatregelen,Plaatsen,Diepte", "Maatregelen",
         "Achtergrond,Rivieren,Plaatsen,Diepte"},
        {"Rivieren", "Maatregelen", false, "Maatregelen,Achtergrond,Rivieren,Plaatsen,Diepte", "Maatregelen",
         "Achtergrond,Rivieren,Plaatsen,Diepte"},
        {"Rivieren", "Plaatsen", true, "Achtergrond,Maatregelen,Rivieren,Diepte,Plaatsen", "Achtergrond",
         "Maatregelen,Rivieren,Plaatsen,Diepte"},
        {"Diepte", "Plaatsen", false, "Achtergrond,Maatregelen,Plaatsen,Rivieren,Diepte", "Plaatsen",
         "Achtergrond,Maatregelen,Rivieren,Diepte"},
    };
    // The kept layer's section gets a sub-section of its own (a placement,
    // which a vector layer does not take).
    const auto withSubSection = [&](const QString& file, const char* kept) {
        QByteArray text = shapetest::readFile(file);
        const qsizetype at = text.indexOf(QByteArray("\r\nName=") + kept + "\r\n");
        const qsizetype next = text.indexOf("[Layer", at);
        const auto number = std::find(std::begin(kFive), std::end(kFive), std::string_view(kept)) - std::begin(kFive) + 1;
        text.insert(next < 0 ? text.size() : next,
                    QByteArray("[Layer") + QByteArray::number(number) + ":Georeference]\r\nName=" + kept + "\r\nNCOLS=0\r\n\r\n");
        return shapetest::writeFile(file, text);
    };
    const auto headersIn = [](const QString& file) {
        QStringList out;
        for (const QByteArray& line : shapetest::readFile(file).split('\n'))
            if (line.startsWith("[Layer")) out << QString::fromLatin1(line.trimmed());
        return out.join(" ").toStdString();
    };
    const auto numbered = [](const char* order, const char* kept) {
        QStringList out;
        const QStringList layers = QString::fromLatin1(order).split(',');
        for (qsizetype i = 0; i < layers.size(); ++i) {
            out << QStringLiteral("[Layer%1]").arg(i + 1);
            if (layers[i] == QLatin1String(kept)) out << QStringLiteral("[Layer%1:Georeference]").arg(i + 1);
        }
        return out.join(" ").toStdString();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kept) + ", " + c.moved + (c.down ? " down" : " up"));
        const QString kept = QString::fromLatin1(c.kept);
        // Moved, saved, and the file back.
        const QString five = fiveLayers(kept);
        ASSERT_FALSE(five.isEmpty());
        ASSERT_TRUE(withSubSection(five, c.kept));
        removeLayerFile(c.kept);
        {
            CMap m;
            ASSERT_EQ(m.LoadMap(five), -1);
            const int32_t at = indexOf(m, QString::fromLatin1(c.moved));
            ASSERT_TRUE(c.down ? m.Layers()->MoveDown(at) : m.Layers()->MoveUp(at));
            ASSERT_TRUE(m.SaveMap(five));
        }
        EXPECT_EQ(headersIn(five), numbered(c.afterMove, c.kept));
        makeLayerFile(c.kept);
        {
            CMap back;
            ASSERT_EQ(back.LoadMap(five), -1);
            EXPECT_EQ(names(back), c.afterMove);
            EXPECT_TRUE(back.UnavailableLayers().empty());
            const int32_t at = indexOf(back, kept);
            ASSERT_GT(at, 0);
            EXPECT_FALSE(back.Layers()->Item(at)->Visible());
        }
        // Another layer removed, saved, and the file back.
        ASSERT_FALSE(fiveLayers(kept).isEmpty());
        ASSERT_TRUE(withSubSection(five, c.kept));
        removeLayerFile(c.kept);
        {
            CMap m;
            ASSERT_EQ(m.LoadMap(five), -1);
            ASSERT_TRUE(m.Layers()->Remove(indexOf(m, QString::fromLatin1(c.removed))));
            ASSERT_TRUE(m.SaveMap(five));
        }
        EXPECT_EQ(headersIn(five), numbered(c.afterRemove, c.kept));
        makeLayerFile(c.kept);
        CMap back;
        ASSERT_EQ(back.LoadMap(five), -1);
        EXPECT_EQ(names(back), c.afterRemove);
    }
}

// A kept layer is one of the document's layers: removed, its section is
// gone from the document saved; its file added again (the file back), it
// returns in its place under its key with the settings of its section, and
// the document saved has one section of it, not two.
TEST_F(KeptLayerSections, AKeptLayerIsRemovedOrBroughtBackByAddingItsFile)
{
    const QStringList all = {"Achtergrond", "Maatregelen", "Rivieren", "Plaatsen", "Diepte"};
    for (const char* kept : {"Achtergrond", "Rivieren", "Diepte"}) {
        SCOPED_TRACE(kept);
        const QString name = QString::fromLatin1(kept);
        QString five = fiveLayers(name);
        ASSERT_FALSE(five.isEmpty());
        removeLayerFile(kept);
        {
            CMap m;
            ASSERT_EQ(m.LoadMap(five), -1);
            const int32_t at = indexOf(m, name);
            ASSERT_EQ(at, all.indexOf(name) + 1) << "listed in its place";
            ASSERT_TRUE(ovnMap::isUnavailable(m.Layers()->Item(at).get()));
            ASSERT_TRUE(m.Layers()->Remove(at));
            ASSERT_TRUE(m.SaveMap(five));
        }
        EXPECT_EQ(sectionsNaming(five, kept), 0);
        makeLayerFile(kept);
        {
            CMap back;
            ASSERT_EQ(back.LoadMap(five), -1);
            QStringList left = all;
            left.removeAll(name);
            EXPECT_EQ(names(back), left.join(",").toStdString());
        }

        five = fiveLayers(name);
        removeLayerFile(kept);
        CMap m;
        ASSERT_EQ(m.LoadMap(five), -1);
        const int32_t at = indexOf(m, name);
        const QString key = m.Layers()->Item(at)->Key();
        makeLayerFile(kept);
        QString given;
        const auto layer = m.Layers()->Add(dir.filePath(name + ".shp"), given);
        ASSERT_TRUE(layer);
        EXPECT_EQ(m.Layers()->Count(), 5);
        EXPECT_EQ(m.Layers()->Item(at), layer) << "in its place";
        EXPECT_EQ(given, key);
        EXPECT_EQ(layer->Key(), key);
        EXPECT_TRUE(m.UnavailableLayers().empty());
        EXPECT_EQ(layer->Name(), name) << "the section's name, not the file's";
        EXPECT_FALSE(layer->Visible()) << "hidden, as its section keeps it";
        EXPECT_EQ(names(m), all.join(",").toStdString());
        ASSERT_TRUE(m.SaveMap(five));
        EXPECT_EQ(sectionsNaming(five, kept), 1);
        CMap back;
        ASSERT_EQ(back.LoadMap(five), -1);
        EXPECT_EQ(names(back), all.join(",").toStdString());
        EXPECT_FALSE(back.Layers()->Item(at)->Visible());
    }
}

// Saved into another folder, a kept layer's file and hot link still name
// the same files, and the layer returns from there with its settings.
TEST_F(KeptLayerSections, SavedElsewhereAKeptLayerReturnsWithItsFileAndHotLink)
{
    ASSERT_TRUE(shapetest::writeFile(document, withSubSection));
    removeLayerFile("Places");
    const auto headersOf = [](const QString& file) {
        QStringList out;
        for (const QByteArray& line : shapetest::readFile(file).split('\n'))
            if (line.startsWith("[Layer") || line.startsWith("Path=")) out << QString::fromLatin1(line.trimmed());
        return out.join(" ");
    };
    ASSERT_TRUE(QDir(dir.path()).mkpath("elders/diep"));
    const QString elsewhere = dir.filePath("elders/diep/kopie.map");
    {
        CMap m;
        ASSERT_EQ(m.LoadMap(document), -1);
        ASSERT_TRUE(m.SaveMap(elsewhere));
    }
    EXPECT_EQ(headersOf(elsewhere), "[Layer1] Path=..\\..\\Areas.shp [Layer2] Path=..\\..\\Places.shp [Layer2:Thematic] "
                                    "[Layer3] Path=..\\..\\Rivers.shp");
    makeLayerFile("Places");
    CMap back;
    ASSERT_EQ(back.LoadMap(elsewhere), -1);
    EXPECT_EQ(names(back), "Gebieden,Plaatsen,Rivers");
    const auto places = std::dynamic_pointer_cast<CVectorLayer>(back.Layers()->Item(2));
    ASSERT_TRUE(places);
    ASSERT_TRUE(QFileInfo::exists(places->HotLink())) << places->HotLink().toStdString();
    EXPECT_EQ(QFileInfo(places->HotLink()).canonicalFilePath().toStdString(),
              QFileInfo(dir.filePath("plaatsen.html")).canonicalFilePath().toStdString());
    EXPECT_EQ(places->Symbol()->Size(), 10);
}

// Every name of a file in a kept section and its sub-sections, saved into
// another folder, names the same file from there as the layer's own save
// would write it: the layer file and hot link by the document's folder, a
// vector layer's data file by the document's folder, a grid's data files
// by the layer file's folder (found, as the reader finds them, beside the
// document first); a data name that is part of the layer file's own name
// stays as it is. Saved into its own folder, the document is written back
// as it was read.
TEST_F(KeptLayerSections, SavedElsewhereEveryFileAKeptSectionNamesStillNamesIt)
{
    ASSERT_TRUE(shapetest::writeFile(dir.filePath("waarden.asc"), "ncols 1\r\n"));
    ASSERT_TRUE(shapetest::writeFile(dir.filePath("run.his"), "his"));
    ASSERT_TRUE(QDir(dir.path()).mkpath("info"));
    ASSERT_TRUE(shapetest::writeFile(dir.filePath("info/plaatsen.html"), "<p>Plaatsen</p>"));
    const QByteArray text = "[Map]\r\nText=Bestanden\r\n\r\n"
                            "[Layer1]\r\nPath=lagen\\Diepte.asc\r\nName=Diepte\r\n\r\n"
                            "[Layer1:Thematic:ZData]\r\nFile=\"waarden.asc\"\r\nDataType=ZDATA\r\nVisible=-1\r\n\r\n"
                            "[Layer1:Thematic:DynamicData]\r\nFile=\"stap.inc\"\r\nDataType=DynamicData\r\n\r\n"
                            "[Layer1:Georeference]\r\nName=Diepte\r\nNCOLS=1\r\n\r\n"
                            "[Layer2]\r\nPath=Plaatsen.mpl\r\nName=Plaatsen\r\nHotLink=info\\plaatsen.html\r\n\r\n"
                            "[Layer2:Thematic]\r\nFile=run.his\r\nDataType=1\r\nRanges=2\r\n\r\n"
                            "[Layer3]\r\npath=.\\Punten.mpl\r\nName=Punten\r\n\r\n"
                            "[Layer3:Thematic]\r\nFile=Punten\r\nDataType=6\r\n\r\n";
    const QString original = dir.filePath("bestanden.map");
    ASSERT_TRUE(shapetest::writeFile(original, text));
    const auto fileLines = [](const QString& file) {
        QStringList out;
        for (const QByteArray& raw : shapetest::readFile(file).split('\n')) {
            const QString line = QString::fromLatin1(raw.trimmed());
            if (line.startsWith("[Layer") || line.startsWith("Path=", Qt::CaseInsensitive) || line.startsWith("File=") ||
                line.startsWith("HotLink="))
                out << line;
        }
        return out;
    };
    const QString html = QDir::toNativeSeparators(dir.filePath("info/plaatsen.html"));
    struct Case {
        QString from, to;
        QStringList expected;
    };
    const Case cases[] = {
        {original, dir.filePath("elders/diep/kopie.map"),
         {"[Layer1]", "Path=..\\..\\lagen\\Diepte.asc", "[Layer1:Thematic:ZData]", "File=\"..\\waarden.asc\"",
          "[Layer1:Thematic:DynamicData]", "File=\"stap.inc\"", "[Layer1:Georeference]", "[Layer2]",
          "Path=..\\..\\Plaatsen.mpl", "HotLink=" + html, "[Layer2:Thematic]", "File=..\\..\\run.his", "[Layer3]",
          "Path=..\\..\\Punten.mpl", "[Layer3:Thematic]", "File=Punten"}},
        // From the copy into a folder below the first: each name from there.
        {dir.filePath("elders/diep/kopie.map"), dir.filePath("info/terug.map"),
         {"[Layer1]", "Path=..\\lagen\\Diepte.asc", "[Layer1:Thematic:ZData]", "File=\"..\\waarden.asc\"",
          "[Layer1:Thematic:DynamicData]", "File=\"stap.inc\"", "[Layer1:Georeference]", "[Layer2]",
          "Path=..\\Plaatsen.mpl", "HotLink=plaatsen.html", "[Layer2:Thematic]", "File=..\\run.his", "[Layer3]",
          "Path=..\\Punten.mpl", "[Layer3:Thematic]", "File=Punten"}},
    };
    ASSERT_TRUE(QDir(dir.path()).mkpath("elders/diep"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to.toStdString());
        CMap m;
        EXPECT_EQ(m.LoadMap(c.from), -1);
        ASSERT_EQ(m.UnavailableLayers().size(), 3u);
        ASSERT_TRUE(m.SaveMap(c.to));
        EXPECT_EQ(fileLines(c.to).join("\n").toStdString(), c.expected.join("\n").toStdString());
    }
    CMap m;
    EXPECT_EQ(m.LoadMap(original), -1);
    const QString same = dir.filePath("zelfde.map");
    ASSERT_TRUE(m.SaveMap(same));
    const QByteArray written = shapetest::readFile(same);
    EXPECT_EQ(written.mid(written.indexOf("[Layer1]")).toStdString(), text.mid(text.indexOf("[Layer1]")).toStdString());
}

// The steps with a real data file: a vector layer (its file in a
// folder of its own) bound to a result file beside the document, its layer
// file missing at opening, the document saved into another folder. With
// the file back, the copy shows the layer with its data and the
// classification it had, whether the copy is opened again or the file
// added to it; its next save writes that classification again.
TEST_F(KeptLayerSections, AKeptLayerReturnsWithItsThematicDataFromACopyElsewhere)
{
    using namespace thematic_fixtures;
    ASSERT_TRUE(QDir(dir.path()).mkpath("lagen"));
    const QString points = dir.filePath("lagen/Punten.mpl");
    const QString his = dir.filePath("run.his");
    const auto makePoints = [&] { writePoints(points, {"10", "20", "30"}); };
    makePoints();
    writeResult(his, {"Waterstand"}, {{10, "a"}, {20, "b"}, {30, "c"}}, {3600, 7200},
                [](int, int l, int t) { return float(10 * l + t); });
    const auto thematicOf = [](const QString& file) {
        QStringList block;
        bool in = false;
        for (const QByteArray& raw : shapetest::readFile(file).split('\n')) {
            const QString line = QString::fromLatin1(raw.trimmed());
            if (line.startsWith('[')) in = line.contains("Thematic");
            if (in && !line.isEmpty() && !line.startsWith("File=")) block << line;
        }
        return block.join("\n").toStdString();
    };
    {
        CMap m;
        const auto layer = std::dynamic_pointer_cast<CVectorLayer>(m.Layers()->Add(points));
        ASSERT_TRUE(layer);
        layer->setName("Punten");
        ASSERT_TRUE(layer->Data()->OpenDataByFile(his));
        const auto p = layer->Data()->Properties();
        p->setNrOfClasses(3);
        p->setLabel(2, "Middel");
        m.setDataThematic(true);
        ASSERT_TRUE(m.SaveMap(document));
    }
    const std::string classification = thematicOf(document);
    ASSERT_NE(classification.find("[Layer1:Thematic]"), std::string::npos) << classification;
    ASSERT_NE(classification.find("Middel"), std::string::npos) << classification;
    ASSERT_TRUE(shapetest::readFile(document).contains("\r\nFile=run.his\r\n"));

    QFile::remove(points);
    ASSERT_TRUE(QDir(dir.path()).mkpath("elders/diep"));
    const QString copy = dir.filePath("elders/diep/kopie.map");
    {
        CMap m;
        EXPECT_EQ(m.LoadMap(document), -1);
        ASSERT_TRUE(m.SaveMap(copy));
    }
    const auto expectData = [&](CMap& m) {
        ASSERT_EQ(m.Layers()->Count(), 1);
        const auto layer = std::dynamic_pointer_cast<CVectorLayer>(m.Layers()->Item(1));
        ASSERT_TRUE(layer);
        ASSERT_TRUE(layer->Data()->Valid());
        EXPECT_EQ(QFileInfo(layer->Data()->File()).canonicalFilePath(), QFileInfo(his).canonicalFilePath());
        EXPECT_EQ(layer->Data()->Properties()->NrOfClasses(), 3);
        EXPECT_EQ(layer->Data()->Properties()->Label(2), "Middel");
        EXPECT_EQ(m.DataSets()->Count(), 1);
        const QString again = dir.filePath("elders/diep/opnieuw.map");
        ASSERT_TRUE(m.SaveMap(again));
        EXPECT_EQ(thematicOf(again), classification);
    };
    // The file added to the copy while it is open.
    {
        CMap m;
        EXPECT_EQ(m.LoadMap(copy), -1);
        makePoints();
        ASSERT_TRUE(m.Layers()->Add(points));
        expectData(m);
    }
    // The copy opened with the file there.
    CMap back;
    EXPECT_EQ(back.LoadMap(copy), -1);
    expectData(back);
}

// A file the document names but cannot make a layer of is kept as well,
// told apart from a missing one, and so is a section that names no file.
// A shape file that ends early is kept with what it told (no message while
// the document is read) and written back as it was read.
TEST_F(KeptLayerSections, AFileThereButUnreadableIsKeptAndToldApart)
{
    forms::PromptRecorder prompts;
    prompts.acceptDefaults();
    const QByteArray whole = shapetest::readFile(dir.filePath("Places.shp"));
    ASSERT_TRUE(shapetest::writeFile(dir.filePath("Places.shp"), whole.left(whole.size() - 10)));
    {
        CMap cut;
        ASSERT_EQ(cut.LoadMap(document), -1);
        ASSERT_EQ(cut.UnavailableLayers().size(), 1u);
        const auto kept = cut.UnavailableLayers()[0];
        EXPECT_TRUE(kept->FileExists());
        EXPECT_EQ(kept->Reason(), "The file ends early: part of its data is missing.");
        EXPECT_EQ(QFileInfo(kept->ReasonFile()).fileName(), "Places.shp");
        EXPECT_EQ(prompts.count(), 0u) << prompts.last().text.toStdString();
        const QString written = dir.filePath("geschreven.map");
        ASSERT_TRUE(cut.SaveMap(written));
        EXPECT_EQ(sectionsOf(written).toStdString(), sectionsOf(document).toStdString());
    }
    ASSERT_TRUE(shapetest::writeFile(dir.filePath("Places.shp"), "geen shape"));
    const QByteArray empty = "[Map]\r\n\r\n[Layer1]\r\nName=Leeg\r\n\r\n";
    ASSERT_TRUE(shapetest::writeFile(dir.filePath("leeg.map"), empty));
    CMap m;
    ASSERT_EQ(m.LoadMap(document), -1);
    ASSERT_EQ(m.UnavailableLayers().size(), 1u);
    EXPECT_TRUE(m.UnavailableLayers()[0]->FileExists());
    EXPECT_EQ(m.UnavailableLayers()[0]->Name(), "Plaatsen");
    const auto keptNames = [](const CMap& map) {
        QStringList out;
        for (const auto& kept : map.UnavailableLayers()) out << kept->Name() + "|" + kept->File();
        return out.join(",").toStdString();
    };
    CMap pathless;
    EXPECT_EQ(pathless.LoadMap(dir.filePath("leeg.map")), -1) << "its one layer is kept";
    ASSERT_EQ(keptNames(pathless), "Leeg|");
    EXPECT_FALSE(pathless.UnavailableLayers()[0]->FileExists());
    // Another document read into the same map: the sections kept were the
    // first document's, and go with it.
    EXPECT_EQ(m.LoadMap(dir.filePath("leeg.map")), -1);
    EXPECT_EQ(keptNames(m), "Leeg|");
}

// A layer section without "Path=" (the key mistyped by hand), at the end or
// between the layers, named or not: the document opens with it kept in its
// place as a layer that cannot be shown, and the save writes it back there,
// numbered by its place, as it was read.
TEST_F(KeptLayerSections, ASectionThatNamesNoFileIsKeptAndWrittenBack)
{
    const QByteArray zonderPad = "Name=ZonderPad\r\nVisible=-1\r\nInLegend=-1\r\n\r\n";
    QByteArray between = original;
    between.replace("[Layer3]", "[Layer4]").replace("[Layer2]", "[Layer3]");
    between.insert(between.indexOf("[Layer3]"), "[Layer2]\r\n" + zonderPad);
    struct Case {
        const char* what;
        QByteArray read, written;
        const char* names;
        const char* keptName;
    };
    const Case cases[] = {
        {"at the end", original + "[Layer5]\r\n" + zonderPad, original + "[Layer4]\r\n" + zonderPad,
         "Gebieden,Plaatsen,Rivers,ZonderPad", "ZonderPad"},
        {"between", between, between, "Gebieden,ZonderPad,Plaatsen,Rivers", "ZonderPad"},
        {"without a name", original + "[Layer4]\r\nPaht=.\\Weg.shp\r\n\r\n", original + "[Layer4]\r\nPaht=.\\Weg.shp\r\n\r\n",
         "Gebieden,Plaatsen,Rivers,", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(shapetest::writeFile(document, c.read));
        ASSERT_TRUE(shapetest::writeFile(dir.filePath("expected.map"), c.written));
        CMap m;
        ASSERT_EQ(m.LoadMap(document), -1);
        EXPECT_EQ(names(m), c.names);
        EXPECT_EQ(shownNames(m), "Gebieden,Plaatsen,Rivers");
        ASSERT_EQ(m.UnavailableLayers().size(), 1u);
        const auto kept = m.UnavailableLayers()[0];
        EXPECT_EQ(kept->Name(), c.keptName);
        EXPECT_TRUE(kept->File().isEmpty()) << kept->File().toStdString();
        EXPECT_FALSE(kept->FileExists());
        const QString saved = dir.filePath("opgeslagen.map");
        ASSERT_TRUE(m.SaveMap(saved));
        EXPECT_EQ(sectionsOf(saved).toStdString(), sectionsOf(dir.filePath("expected.map")).toStdString());
    }
}

TEST_F(KeptLayerSections, OnlyAFileWithTheMapSectionIsAMapDocument)
{
    ASSERT_TRUE(shapetest::writeFile(dir.filePath("onzin.map"), "Lorem ipsum dolor sit amet\r\nconsectetur [adipiscing]\r\n"));
    ASSERT_TRUE(shapetest::writeFile(dir.filePath("leeg.map"), ""));
    ASSERT_TRUE(shapetest::writeFile(dir.filePath("binair.map"), QByteArray("\x00\x01\xff\xfe[Ma", 8)));
    ASSERT_TRUE(shapetest::writeFile(dir.filePath("klein.map"), "  [map]  \r\n"));
    ASSERT_TRUE(QDir(dir.path()).mkdir("map.map"));
    struct Case {
        const char* file;
        bool document;
        bool reason;
    };
    const Case cases[] = {
        {"kaart.map", true, false}, {"klein.map", true, false}, {"onzin.map", false, false}, {"leeg.map", false, false},
        {"binair.map", false, false}, {"map.map", false, true},  {"nergens.map", false, true},
    };
    for (const Case& c : cases) {
        QString reason;
        EXPECT_EQ(IsMapDocument(dir.filePath(c.file), &reason), c.document) << c.file;
        EXPECT_EQ(!reason.isEmpty(), c.reason) << c.file << ": " << reason.toStdString();
    }
}

} // namespace
