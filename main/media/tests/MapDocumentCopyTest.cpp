// A copy of the demo's map folder elsewhere, opened in the map window with
// Kaart openen (administrator mode): the measures show their states on the
// copy's own measures layer, nothing is added to the document, and Kaart
// opslaan writes back its sections and keys as they were read.
#include "main/media/tests/MediaFixture.h"

#include "main/shell/Settings.h"

#include "forms/CommonDialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTest>

namespace {

// A map document as sections, each its header and its key lines in order.
struct Section {
    QString header;
    QStringList keys;
    bool operator==(const Section&) const = default;
};
using Sections = std::vector<Section>;

// A layer file in the folder of its document may be written with ".\" or
// without; the view is written as the window shows it (ZoomExtent, which
// viewOf reads).
Sections sectionsOf(const QString& file)
{
    Sections out;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return out;
    for (const QByteArray& raw : f.readAll().split('\n')) {
        QString line = QString::fromLatin1(raw).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1String("ZoomExtent="))) continue;
        if (line.startsWith(QLatin1String("Path=.\\"))) line.remove(5, 2);
        if (line.startsWith(QChar('['))) out.push_back({line, {}});
        else if (!out.empty()) out.back().keys << line;
    }
    return out;
}

// The view a document keeps: xMin, yMin, xMax, yMax.
std::vector<double> viewOf(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return {};
    for (const QByteArray& raw : f.readAll().split('\n'))
        if (raw.startsWith("ZoomExtent=")) {
            std::vector<double> view;
            for (const QByteArray& v : raw.mid(11).trimmed().split(',')) view.push_back(v.toDouble());
            return view;
        }
    return {};
}

// What differs between two documents, one line for each difference.
std::string differences(const Sections& read, const Sections& written)
{
    QStringList out;
    for (size_t i = 0; i < std::max(read.size(), written.size()); ++i) {
        if (i >= read.size()) {
            out << "added " + written[i].header + " " + written[i].keys.join(" ");
            continue;
        }
        if (i >= written.size()) {
            out << "lost " + read[i].header;
            continue;
        }
        if (read[i].header != written[i].header) out << read[i].header + " became " + written[i].header;
        for (qsizetype k = 0; k < std::max(read[i].keys.size(), written[i].keys.size()); ++k) {
            const QString a = read[i].keys.value(k), b = written[i].keys.value(k);
            if (a != b) out << read[i].header + " " + a + " -> " + b;
        }
    }
    return out.join("\n").toStdString();
}

class MapDocumentCopy : public MediaOnDemo {
protected:
    void SetUp() override
    {
        MediaOnDemo::SetUp();
        RegSetString(HKEY_CURRENT_USER, "Toolbar", "MapAdmin", "True");
        copyFolder(dir.path() + "/map", dir.path() + "/elders/kaart");
        copied = dir.path() + "/elders/kaart/Vivorived.map";
    }
    // The window loaded on the demo's document, then the copy opened
    // through Bestand › Kaart openen.
    frmClickMap& openTheCopy()
    {
        frmClickMap& w = ClickMapWindow();
        w.Show();
        w.resize(900, 700);
        QApplication::processEvents();
        forms::DialogRecorder dialogs;
        dialogs.answerFile(copied);
        w.mnuFile_Click(1);
        EXPECT_EQ(dialogs.records().size(), 1u);
        QApplication::processEvents();
        EXPECT_EQ(w.mstrMapFile, copied);
        return w;
    }
    static QStringList layerFiles(frmClickMap& w)
    {
        QStringList files;
        const auto layers = w.objMap->Layers();
        for (int32_t i = 1; i <= layers->Count(); ++i) files << QFileInfo(layers->Item(i)->File()).absoluteFilePath();
        return files;
    }

    QString copied;
};

TEST_F(MapDocumentCopy, TheStatesShowOnTheCopysOwnMeasuresLayerAndNothingIsAdded)
{
    frmClickMap& w = openTheCopy();
    const QStringList files = layerFiles(w);
    ASSERT_EQ(files.size(), 4) << files.join(", ").toStdString();
    for (const QString& f : files)
        EXPECT_TRUE(f.startsWith(dir.path() + "/elders/kaart/", Qt::CaseInsensitive)) << f.toStdString();
    EXPECT_EQ(QFileInfo(w.mstrProjectLayerFile).absoluteFilePath().toUpper().toStdString(),
              QFileInfo(dir.path() + "/elders/kaart/Projects.mpl").absoluteFilePath().toUpper().toStdString());
    EXPECT_EQ(w.mlngProjectLayer, 2);
    const QStringList entries = legendEntries(w);
    EXPECT_EQ(entries.count("Maatregelen"), 1) << entries.join(", ").toStdString();
    EXPECT_TRUE(entries.contains("Inactief")) << entries.join(", ").toStdString();
    EXPECT_EQ(colourAt(w, 196000, 430400), glngColours[9]) << "inactive";
    EXPECT_EQ(colourAt(w, 204200, 430800), glngColours[11]) << "active in an on/off group";

    // A switch recolours the copy's layer and still adds nothing.
    prompts.acceptDefaults(); // the notices of the group rules
    ChangeProjectState(project("WL_NG_01"));
    prompts.acceptDefaults(false);
    EXPECT_EQ(layerFiles(w), files);
    EXPECT_EQ(colourAt(w, 196000, 430400), glngColours[11]) << "active in an on/off group";
}

TEST_F(MapDocumentCopy, KaartOpslaanWritesTheCopyBackAsItWasRead)
{
    // The places answer a click in this copy; the window lets only the
    // measures do so while it shows the document.
    {
        QFile f(copied);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        QByteArray text = f.readAll();
        const qsizetype places = text.indexOf("[Layer4]");
        ASSERT_GT(places, 0);
        const qsizetype flag = text.indexOf("Selectable=0", places);
        ASSERT_GT(flag, places);
        text.replace(flag, 12, "Selectable=-1");
        f.resize(0);
        f.write(text);
    }
    const Sections read = sectionsOf(copied);
    const std::vector<double> view = viewOf(copied);
    ASSERT_GE(read.size(), 8u);
    ASSERT_EQ(view.size(), 4u);
    frmClickMap& w = openTheCopy();
    EXPECT_FALSE(w.objMap->Layers()->Item(4)->Selectable());
    w.mnuFile_Click(3);
    EXPECT_EQ(differences(read, sectionsOf(copied)), "");
    // The view as the window shows it: the document's, fitted to the window.
    const std::vector<double> shown = viewOf(copied);
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_LE(shown[0], view[0] + 1);
    EXPECT_LE(shown[1], view[1] + 1);
    EXPECT_GE(shown[2], view[2] - 1);
    EXPECT_GE(shown[3], view[3] - 1);
}

// What the user changes is saved: a layer hidden, one renamed, one made to
// answer a click; the rest as it was read.
TEST_F(MapDocumentCopy, KaartOpslaanKeepsWhatTheUserChanged)
{
    Sections expected = sectionsOf(copied);
    frmClickMap& w = openTheCopy();
    const auto layers = w.objMap->Layers();
    layers->Item(3)->setVisible(false);
    layers->Item(4)->setName("Steden");
    layers->Item(1)->setSelectable(true);
    w.mnuFile_Click(3);
    const auto change = [&](const char* section, const char* from, const char* to) {
        for (Section& s : expected)
            if (s.header == QLatin1String(section)) {
                const qsizetype k = s.keys.indexOf(QLatin1String(from));
                ASSERT_GE(k, 0) << section << " " << from;
                s.keys[k] = QLatin1String(to);
            }
    };
    change("[Layer3]", "Visible=-1", "Visible=0");
    change("[Layer4]", "Name=Plaatsen", "Name=Steden");
    change("[Layer1]", "Selectable=0", "Selectable=-1");
    EXPECT_EQ(differences(expected, sectionsOf(copied)), "");
}

// A document saved elsewhere with Kaart opslaan als has no overview file
// beside it: the overview shows the document itself, without its legend
// box, and the box that marks the view shows the overview as it is drawn
// now (it showed the document's legend over most of it, from the picture
// drawn before the legend was hidden).
TEST_F(MapDocumentCopy, TheOverviewOfADocumentWithoutOverviewFileShowsNoLegend)
{
    frmClickMap& w = ClickMapWindow();
    w.Show();
    w.resize(900, 700);
    QApplication::processEvents();
    const QString saved = dir.path() + "/elders/kopie.map";
    forms::DialogRecorder dialogs;
    dialogs.answerFile(saved).answerFile(saved);
    w.mnuFile_Click(4);
    w.mnuFile_Click(1);
    ASSERT_EQ(w.mstrMapFile, saved);
    EXPECT_EQ(w.objMap->Layers()->Count(), 4) << "saved from the demo, no layer added";
    EXPECT_EQ(w.objOverviewMap->Map()->Filename(), saved);
    ASSERT_TRUE(w.picZoomextent->isVisibleTo(&w));
    const QImage box = w.picZoomextent->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
    w.objOverviewMap->Redraw();
    const QImage overview = w.objOverviewMap->image().convertToFormat(QImage::Format_RGB32);
    const QPoint at = w.picZoomextent->geometry().topLeft() - w.objOverviewMap->geometry().topLeft();
    const int k = w.picZoomextent->geometry().left() - w.picZoomBox->geometry().left();
    int inside = 0, same = 0;
    for (int y = k; y < box.height() - k; ++y)
        for (int x = k; x < box.width() - k; ++x) {
            ++inside;
            same += (box.pixel(x, y) & 0xFFFFFF) == (overview.pixel(at + QPoint(x, y)) & 0xFFFFFF);
        }
    ASSERT_GT(inside, 100);
    EXPECT_EQ(same, inside) << "the box shows the overview as it is drawn";
    keepPicture(w, "frmClickMap-document-without-overview");
}

// A copy with a layer file missing and a grid whose header cannot be read
// opens with its other layers. The user hears of the grid once, though the
// overview reads the same document (no overview file beside it); the trace
// log names each file left out in one line.
TEST_F(MapDocumentCopy, ALayerFileMissingOrDamagedIsToldOnce)
{
    const QString folder = dir.path() + "/elders/kaart";
    QFile::remove(folder + "/Vivorived.overview");
    QFile::remove(folder + "/Rivieren.shp");
    {
        QFile grid(folder + "/Waterdiepte.asc");
        ASSERT_TRUE(grid.open(QIODevice::WriteOnly | QIODevice::Truncate));
        grid.write("geen grid\r\n");
        QFile document(copied);
        ASSERT_TRUE(document.open(QIODevice::Append));
        document.write("[Layer5]\r\nPath=Waterdiepte.asc\r\nName=Waterdiepte\r\n\r\n");
    }
    prompts.acceptDefaults();
    frmClickMap& w = openTheCopy();
    QStringList names;
    for (int32_t i = 1; i <= w.objMap->Layers()->Count(); ++i) names << w.objMap->Layers()->Item(i)->Name();
    EXPECT_EQ(names.join(", ").toStdString(), "Achtergrond, Maatregelen, Plaatsen");
    int told = 0;
    for (const auto& r : prompts.records()) told += r.text.startsWith("Unable to read fileheader");
    EXPECT_EQ(told, 1);
    const QStringList log = traceLog().split("\r\n");
    EXPECT_EQ(log.filter("Rivieren.shp").size(), 1) << traceLog().toStdString();
    EXPECT_EQ(log.filter("Waterdiepte.asc").size(), 1) << traceLog().toStdString();
}

} // namespace
