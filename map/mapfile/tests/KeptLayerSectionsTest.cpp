// A layer whose file is missing when its document is read: the document
// keeps its section, writes it back where it stood, and shows the layer
// with its settings once the file is back. And which files are map
// documents at all.
#include "map/document/Map.h"
#include "map/document/MapLib.h"
#include "map/mapfile/MapIO.h"
#include "map/vector/VectorLayer.h"

#include "map/shape/tests/ShapeTestSupport.h"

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
    // The document without its view (the extent of the layers read).
    static QByteArray sectionsOf(const QString& file)
    {
        QByteArray out;
        for (const QByteArray& line : shapetest::readFile(file).split('\n'))
            if (!line.startsWith("ZoomExtent=")) out += line + '\n';
        return out;
    }

    static constexpr const char* kNames[3] = {"Areas", "Places", "Rivers"};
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
            EXPECT_EQ(m.LoadMap(document), c.shown.isEmpty() ? 0 : -1);
            EXPECT_EQ(names(m), c.shown.join(",").toStdString());
            ASSERT_EQ(m.UnavailableLayers().size(), c.missing.size());
            for (std::size_t k = 0; k < c.missing.size(); ++k) {
                const UnavailableLayer& kept = m.UnavailableLayers()[k];
                EXPECT_TRUE(kept.File.endsWith(QString::fromLatin1(c.missing[k]) + ".shp", Qt::CaseInsensitive))
                    << kept.File.toStdString();
                EXPECT_FALSE(kept.FileExists);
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

// What the user does with the other layers moves a kept section with the
// layer it followed; with that layer gone it keeps its place by number.
// Saved into another folder, its layer file and hot link still name the
// same files.
TEST_F(KeptLayerSections, AKeptSectionFollowsItsNeighbourAndItsFile)
{
    ASSERT_TRUE(shapetest::writeFile(document, withSubSection));
    removeLayerFile("Places");
    const auto headersOf = [](const QString& file) {
        QStringList out;
        for (const QByteArray& line : shapetest::readFile(file).split('\n'))
            if (line.startsWith("[Layer") || line.startsWith("Path=")) out << QString::fromLatin1(line.trimmed());
        return out.join(" ");
    };
    {
        CMap m;
        ASSERT_EQ(m.LoadMap(document), -1);
        ASSERT_TRUE(m.Layers()->MoveDown(1)); // the areas over the rivers
        ASSERT_TRUE(m.SaveMap(document));
        EXPECT_EQ(headersOf(document), "[Layer1] Path=Rivers.shp [Layer2] Path=Areas.shp [Layer3] Path=Places.shp "
                                       "[Layer3:Thematic]");
    }
    {
        CMap m;
        ASSERT_EQ(m.LoadMap(document), -1);
        ASSERT_TRUE(m.Layers()->Remove(2)); // the areas go: the places stay second
        ASSERT_TRUE(m.SaveMap(document));
        EXPECT_EQ(headersOf(document), "[Layer1] Path=Rivers.shp [Layer2] Path=Places.shp [Layer2:Thematic]");
    }
    ASSERT_TRUE(QDir(dir.path()).mkpath("elders/diep"));
    const QString elsewhere = dir.filePath("elders/diep/kopie.map");
    {
        CMap m;
        ASSERT_EQ(m.LoadMap(document), -1);
        ASSERT_TRUE(m.SaveMap(elsewhere));
    }
    EXPECT_EQ(headersOf(elsewhere), "[Layer1] Path=..\\..\\Rivers.shp [Layer2] Path=..\\..\\Places.shp [Layer2:Thematic]");
    makeLayerFile("Places");
    CMap back;
    ASSERT_EQ(back.LoadMap(elsewhere), -1);
    EXPECT_EQ(names(back), "Rivers,Plaatsen");
    const auto places = std::dynamic_pointer_cast<CVectorLayer>(back.Layers()->Item(2));
    ASSERT_TRUE(places);
    ASSERT_TRUE(QFileInfo::exists(places->HotLink())) << places->HotLink().toStdString();
    EXPECT_EQ(QFileInfo(places->HotLink()).canonicalFilePath().toStdString(),
              QFileInfo(dir.filePath("plaatsen.html")).canonicalFilePath().toStdString());
    EXPECT_EQ(places->Symbol()->Size(), 10);
}

// A file the document names but cannot make a layer of is kept as well,
// told apart from a missing one; a section without a path is not a layer.
TEST_F(KeptLayerSections, AFileThereButUnreadableIsKeptAndToldApart)
{
    ASSERT_TRUE(shapetest::writeFile(dir.filePath("Places.shp"), "geen shape"));
    const QByteArray empty = "[Map]\r\n\r\n[Layer1]\r\nName=Leeg\r\n\r\n";
    ASSERT_TRUE(shapetest::writeFile(dir.filePath("leeg.map"), empty));
    CMap m;
    ASSERT_EQ(m.LoadMap(document), -1);
    ASSERT_EQ(m.UnavailableLayers().size(), 1u);
    EXPECT_TRUE(m.UnavailableLayers()[0].FileExists);
    EXPECT_EQ(m.UnavailableLayers()[0].Name, "Plaatsen");
    CMap none;
    EXPECT_EQ(none.LoadMap(dir.filePath("leeg.map")), 0);
    EXPECT_TRUE(none.UnavailableLayers().empty());
    // Another document read into the same map: the sections kept were the
    // first document's, and go with it.
    EXPECT_EQ(m.LoadMap(dir.filePath("leeg.map")), -1) << "the layers read before stay";
    EXPECT_TRUE(m.UnavailableLayers().empty());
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
