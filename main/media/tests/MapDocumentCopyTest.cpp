// A copy of the demo's map folder elsewhere, opened in the map window with
// Kaart openen (administrator mode): the measures show their states on the
// copy's own measures layer, nothing is added to the document, and Kaart
// opslaan writes back its sections and keys as they were read.
#include "main/media/tests/MediaFixture.h"

#include "main/mainwindow/frmMain.h"
#include "main/shell/Settings.h"
#include "main/shell/frmOptions.h"
#include "map/controls/DataProperties.h"
#include "map/controls/Properties.h"
#include "map/dialogs/frmMapSettings.h"
#include "map/dialogs/LayerTree.h"
#include "map/dialogs/tests/ModalTestSupport.h"
#include "map/vector/VectorLayer.h"
#include "map/document/tests/TestLayers.h"
#include "main/shell/Startup.h"
#include "main/shell/frmProgress.h"
#include "forms/InputBlocker.h"
#include "vb/Error.h"

#include "forms/CommonDialogs.h"
#include "main/shell/Text.h"
#include "map/dialogs/LayerTree.h"
#include "map/dialogs/frmMapSettings.h"
#include "map/dialogs/tests/ModalTestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTabBar>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QTest>

#include <cctype>
#include <iostream>
#include <unistd.h>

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

QByteArray readAll(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeAll(const QString& file, const QByteArray& bytes)
{
    QFile f(file);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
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
    // The names of the layers the map shows (not those kept unavailable).
    static QString shownLayerNames(frmClickMap& w)
    {
        QStringList names;
        const auto layers = w.objMap->Layers();
        for (int32_t i = 1; i <= layers->Count(); ++i)
            if (!ovnMap::isUnavailable(layers->Item(i).get())) names << layers->Item(i)->Name();
        return names.join(", ");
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
    EXPECT_EQ(shownLayerNames(w).toStdString(), "Achtergrond, Maatregelen, Plaatsen");
    // One message names both, the grid with what its reading told; no
    // message of the grid's own comes while the document is read.
    ASSERT_EQ(prompts.count(), 1u);
    const QString told = prompts.last().text;
    EXPECT_EQ(told.count("Rivieren.shp"), 1) << told.toStdString();
    EXPECT_EQ(told.count("Waterdiepte.asc"), 1) << told.toStdString();
    // (In the window's Dutch: "Unable to read fileheader".)
    EXPECT_EQ(told.count("De kop van het bestand kan niet worden gelezen"), 1) << told.toStdString();
    const QStringList log = traceLog().split("\r\n");
    EXPECT_EQ(log.filter("Rivieren.shp").size(), 1) << traceLog().toStdString();
    EXPECT_EQ(log.filter("Waterdiepte.asc").size(), 1) << traceLog().toStdString();
}

// What the window tells about documents it cannot open or save whole, in
// the language the user chose: the texts by which each message is known.
struct Language {
    int index;
    const char* name;
    const char* unavailable;  // the layers kept in the document
    const char* notFound;     // a layer file that is not there
    const char* unreadable;   // a layer file that is there but cannot be read
    const char* notSaved;     // a save that failed
    const char* notADocument; // a file opened that is no map document
    const char* changed;      // unsaved changes of the map, before they go
    QStringList layers;       // the copy's layers, as the window names them
    const char* marked;       // a kept layer where layers are listed
};

void PrintTo(const Language& language, std::ostream* out) { *out << language.name; }

const Language kLanguages[] = {
    {1, "Dutch", "Deze kaartlagen kunnen niet worden getoond; ze blijven bewaard in het kaartdocument:",
     "bestand niet gevonden", "bestand niet leesbaar", "De kaart kon niet worden opgeslagen in ",
     "is geen kaartdocument dat gelezen kan worden.", "De kaart Vivorived.map is gewijzigd. Wilt u de wijzigingen opslaan?",
     {"Achtergrond", "Maatregelen", "Rivieren", "Plaatsen"}, "(niet beschikbaar)"},
    {2, "English", "These map layers cannot be shown; they are kept in the map document:", "file not found",
     "file cannot be read", "The map could not be saved to ", "is not a map document that can be read.",
     "The map Vivorived.map has been changed. Do you want to save the changes?", {"Background", "Measures", "Rivers", "Places"},
     "(unavailable)"},
};

class MapDocumentTold : public MapDocumentCopy, public ::testing::WithParamInterface<Language> {
protected:
    void SetUp() override
    {
        StagedStart::SetUp();
        ASSERT_TRUE(useSourceLanguageFile(dir.path()));
        RegSetDWord(HKEY_CURRENT_USER, gstrRegKey, "Language", GetParam().index);
        main = startWithMainWindow();
        ASSERT_TRUE(gobjLanguage);
        ASSERT_EQ(gobjLanguage->Index(), GetParam().index);
        RegSetString(HKEY_CURRENT_USER, "Toolbar", "MapAdmin", "True");
        copyFolder(dir.path() + "/map", dir.path() + "/elders/kaart");
        copied = dir.path() + "/elders/kaart/Vivorived.map";
    }
    static QString layerNames(frmClickMap& w)
    {
        QStringList names;
        for (int32_t i = 1; i <= w.objMap->Layers()->Count(); ++i) names << w.objMap->Layers()->Item(i)->Name();
        return names.join(", ");
    }
    QStringList told() const
    {
        QStringList out;
        for (const auto& r : prompts.records()) out << r.text;
        return out;
    }
};

// A document whose places file is gone (renamed, or on a drive not
// mounted): one message names that file, the map shows the other layers,
// Kaart opslaan writes the places' section back as it was read, and with
// the file back the places return with their settings.
TEST_P(MapDocumentTold, ALayerWhoseFileIsMissingIsNamedAndKept)
{
    const Language& language = GetParam();
    const QString folder = dir.path() + "/elders/kaart";
    const Sections read = sectionsOf(copied);
    for (const char* ext : {".shp", ".shx", ".dbf"})
        ASSERT_TRUE(QFile::rename(folder + "/Plaatsen" + ext, folder + "/Plaatsen-weg" + ext));
    prompts.acceptDefaults();
    frmClickMap& w = openTheCopy();
    prompts.acceptDefaults(false);
    const QStringList messages = told().filter(language.unavailable);
    ASSERT_EQ(messages.size(), 1) << told().join("\n---\n").toStdString();
    EXPECT_EQ(messages.front().count("Plaatsen.shp", Qt::CaseInsensitive), 1) << messages.front().toStdString();
    EXPECT_TRUE(messages.front().contains(language.notFound)) << messages.front().toStdString();
    const QStringList shown = language.layers.mid(0, 3);
    EXPECT_EQ(shownLayerNames(w).toStdString(), shown.join(", ").toStdString());
    EXPECT_EQ(layerNames(w).toStdString(), language.layers.join(", ").toStdString()) << "the kept one in its place";
    EXPECT_FALSE(legendEntries(w).contains(language.layers[3]));

    prompts.clear();
    w.mnuFile_Click(3);
    EXPECT_TRUE(told().isEmpty()) << told().join("\n").toStdString();
    EXPECT_EQ(differences(read, sectionsOf(copied)), "");

    for (const char* ext : {".shp", ".shx", ".dbf"})
        ASSERT_TRUE(QFile::rename(folder + "/Plaatsen-weg" + ext, folder + "/Plaatsen" + ext));
    prompts.clear();
    openTheCopy();
    EXPECT_TRUE(told().isEmpty()) << told().join("\n").toStdString();
    EXPECT_EQ(layerNames(w).toStdString(), language.layers.join(", ").toStdString());
    EXPECT_TRUE(legendEntries(w).contains(language.layers[3]));
    const auto places = std::dynamic_pointer_cast<CVectorLayer>(w.objMap->Layers()->Item(4));
    ASSERT_TRUE(places);
    EXPECT_EQ(places->Symbol()->Size(), -6);
    EXPECT_EQ(places->Label()->Style(), mplLBNameAside);
}

// Kaart opslaan als into a folder that cannot be written (here a "folder"
// that is a file, which stops root as well), and Kaart opslaan over a
// document that cannot be written (where the permissions stop the user):
// a message names the file and the reason, and the window goes on with
// the document it had, named and titled as before, the files unchanged.
TEST_P(MapDocumentTold, AMapSaveThatFailsIsToldAndChangesNothing)
{
    const Language& language = GetParam();
    frmClickMap& w = openTheCopy();
    const QString title = w.windowTitle();
    const QString notAFolder = dir.path() + "/elders/geen-map";
    ASSERT_TRUE(writeAll(notAFolder, "een bestand"));
    const QByteArray before = readAll(copied);

    struct Case {
        QString target;
        int item; // 4: Kaart opslaan als, 3: Kaart opslaan
    };
    std::vector<Case> cases = {{notAFolder + "/kaart.map", 4}};
    ASSERT_TRUE(QFile::setPermissions(copied, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    if (::access(QFile::encodeName(copied).constData(), W_OK) != 0) cases.push_back({copied, 3});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target.toStdString());
        prompts.clear();
        forms::DialogRecorder dialogs;
        if (c.item == 4) dialogs.answerFile(c.target);
        prompts.answer(forms::vbOK);
        w.mnuFile_Click(c.item);
        ASSERT_EQ(prompts.records().size(), 1u);
        const QString text = prompts.records().front().text;
        EXPECT_TRUE(text.startsWith(QString::fromUtf8(language.notSaved) + c.target + ":\r\n")) << text.toStdString();
        EXPECT_FALSE(text.section("\r\n", 1).trimmed().isEmpty()) << "the reason: " << text.toStdString();
        EXPECT_EQ(w.mstrMapFile, copied);
        EXPECT_EQ(w.objMap->Map()->Filename(), copied);
        EXPECT_EQ(w.windowTitle(), title);
        EXPECT_EQ(readAll(copied), before);
    }
    EXPECT_EQ(readAll(notAFolder), "een bestand");
    QFile::setPermissions(copied, QFile::ReadOwner | QFile::WriteOwner);
}

// Kaart openen on a file with the .map ending that is no map document that
// can be read: text, or a "[Map]" line followed by random bytes or by a few
// lines of text. A message says that it is no map document, and the map
// shown before stays the document, drawn as before, with its title, its
// layers and its file; Kaart opslaan writes that file, not the one refused.
TEST_P(MapDocumentTold, AFileThatIsNoMapDocumentIsRefused)
{
    const Language& language = GetParam();
    frmClickMap& w = openTheCopy();
    const QString title = w.windowTitle();
    const QString layers = layerNames(w);
    const int32_t overviewLayers = w.objOverviewMap->Layers()->Count();
    ASSERT_GT(overviewLayers, 0);
    const QImage picture = w.objMap->currentImage().copy();
    QByteArray noise(4096, 0);
    quint32 seed = 96;
    for (char& b : noise) b = char((seed = seed * 1103515245u + 12345u) >> 24);
    const struct {
        const char* what;
        QByteArray bytes;
    } files[] = {
        {"text", "Lorem ipsum dolor sit amet,\r\nconsectetur adipiscing elit.\r\n"},
        {"[Map] and random bytes", "[Map]\r\n" + noise},
        {"[Map] and lines of text", "[Map]\r\nDit is geen kaart.\r\nHier staan alleen wat regels tekst,\r\nzonder kaartlagen.\r\n"},
    };
    const QString refused = dir.path() + "/elders/onzin.map";
    for (const auto& f : files) {
        SCOPED_TRACE(f.what);
        ASSERT_TRUE(writeAll(refused, f.bytes));
        prompts.clear();
        forms::DialogRecorder dialogs;
        dialogs.answerFile(refused);
        prompts.answer(forms::vbOK);
        w.mnuFile_Click(1);
        ASSERT_EQ(prompts.records().size(), 1u);
        const QString text = prompts.records().front().text;
        EXPECT_TRUE(text.contains(refused)) << text.toStdString();
        EXPECT_TRUE(text.contains(language.notADocument)) << text.toStdString();
        EXPECT_EQ(w.mstrMapFile, copied);
        EXPECT_EQ(w.objMap->Map()->Filename(), copied);
        EXPECT_EQ(w.windowTitle(), title);
        EXPECT_EQ(layerNames(w), layers);
        EXPECT_TRUE(w.objMap->currentImage() == picture) << "the map is drawn as before";
        EXPECT_TRUE(w.objOverviewMap->isVisible()) << "the overview, hidden while the dialog was up";
        EXPECT_EQ(w.objOverviewMap->Layers()->Count(), overviewLayers);

        w.mnuFile_Click(3);
        EXPECT_EQ(readAll(refused), f.bytes);
        EXPECT_EQ(sectionsOf(copied).size(), sectionsOf(dir.path() + "/map/Vivorived.map").size());
    }
}

// Documents that are read: one written by hand (a "[Map]" line and a layer
// section with its path alone, in another letter case), and one whose every
// layer file is missing, which opens without its layers and keeps them.
TEST_P(MapDocumentTold, AHandWrittenDocumentAndOneWithoutItsLayerFilesOpen)
{
    frmClickMap& w = openTheCopy();
    const QString handWritten = dir.path() + "/elders/kaart/Plaatsen.map";
    ASSERT_TRUE(writeAll(handWritten, "[map]\nText=Plaatsen\n\n[layer1]\npath=Plaatsen.shp\n"));
    const QString withoutFiles = dir.path() + "/elders/weg.map";
    ASSERT_TRUE(writeAll(withoutFiles, "[Map]\r\nText=Weg\r\n\r\n[Layer1]\r\nPath=weg/Rivieren.shp\r\nName=Rivieren\r\n\r\n"
                                       "[Layer2]\r\nPath=weg/Plaatsen.shp\r\nName=Plaatsen\r\n\r\n"));
    // (The layers kept for want of their files stand in the collection too.)
    const struct {
        QString file;
        int32_t layers, kept;
    } documents[] = {{handWritten, 1, 0}, {withoutFiles, 2, 2}};
    for (const auto& d : documents) {
        SCOPED_TRACE(d.file.toStdString());
        prompts.clear();
        prompts.acceptDefaults();
        forms::DialogRecorder dialogs;
        dialogs.answerFile(d.file);
        w.mnuFile_Click(1);
        prompts.acceptDefaults(false);
        EXPECT_TRUE(told().filter(GetParam().notADocument).isEmpty()) << told().join("\n").toStdString();
        EXPECT_EQ(w.mstrMapFile, d.file);
        EXPECT_EQ(w.objMap->Map()->Filename(), d.file);
        EXPECT_TRUE(w.windowTitle().endsWith(" [" + QFileInfo(d.file).fileName() + "]")) << w.windowTitle().toStdString();
        EXPECT_EQ(w.objMap->Layers()->Count(), d.layers);
        EXPECT_EQ(int32_t(w.objMap->Map()->UnavailableLayers().size()), d.kept);
    }
}

// Bestand > Afsluiten in the main window; the end of the program it may
// bring is caught here (the fixture's recorder tells of it).
void quitByMenu(frmMain& main)
{
    try {
        main.mnuFile_Click(29);
    } catch (const forms::ProgramEnded&) {
    }
}

// The rivers hidden through Kaartinstellingen (Ctrl+L): Zichtbaar unticked
// on the rivers' page, OK.
void hideTheRivers(frmClickMap& w, const QString& rivers)
{
    modal_test::whileModal<ovnmdlg::frmMapSettings>([&] { w.mnuEdit_Click(1); }, [&](ovnmdlg::frmMapSettings& settings) {
        int row = -1;
        for (int i = 0; i < settings.sftLayers->ItemCount(); ++i)
            if (settings.sftLayers->ItemText(i) == rivers) row = i;
        ASSERT_GE(row, 0) << rivers.toStdString();
        settings.SelectRow(row);
        ASSERT_TRUE(settings.Properties1->chkInput(0)->isChecked());
        settings.Properties1->chkInput(0)->click();
        settings.cmdOK_Click();
    });
}

// Unsaved map work is asked about before it goes, in the window's language,
// Nee the default: each way it could go answered Annuleren goes back with
// the work and the file as they were; Kaart openen answered Nee opens the
// other document, the file unchanged, and answered Ja saves the work first.
TEST_P(MapDocumentTold, UnsavedChangesAreAskedAboutAndAnnulerenGoesBack)
{
    const Language& language = GetParam();
    frmClickMap& w = openTheCopy();
    const QByteArray read = readAll(copied);
    hideTheRivers(w, language.layers[2]);
    ASSERT_TRUE(w.hasUnsavedChanges());
    const QString other = dir.path() + "/map/Vivorived.map";

    const struct {
        const char* way;
        std::function<void()> go;
    } ways[] = {
        {"Bestand > Afsluiten", [&] { quitByMenu(*main); }},
        {"the main window closed", [&] { main->close(); }},
        {"Kaart openen", [&] { w.mnuFile_Click(1); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        prompts.clear();
        prompts.answer(forms::vbCancel);
        forms::DialogRecorder dialogs;
        way.go();
        ASSERT_EQ(prompts.records().size(), 1u) << told().join("\n").toStdString();
        const auto& question = prompts.records().front();
        EXPECT_EQ(question.text.toStdString(), language.changed);
        EXPECT_EQ(forms::buttonSet(question.buttons), forms::vbYesNoCancel);
        EXPECT_EQ(forms::defaultButtonOf(question.buttons), 2) << "Nee is the default";
        EXPECT_TRUE(dialogs.records().empty()) << "no file was asked for";
        EXPECT_FALSE(ends.ended());
        EXPECT_TRUE(main->IsLoaded());
        EXPECT_EQ(w.mstrMapFile, copied);
        EXPECT_FALSE(w.objMap->Layers()->Item(3)->Visible()) << "the work is still there";
        EXPECT_EQ(readAll(copied), read);
    }

    // Nee: the other document opens, the work goes, the file as it was.
    prompts.clear();
    prompts.answer(forms::vbNo);
    {
        forms::DialogRecorder dialogs;
        dialogs.answerFile(other);
        w.mnuFile_Click(1);
    }
    EXPECT_EQ(prompts.records().size(), 1u);
    EXPECT_EQ(w.mstrMapFile, other);
    EXPECT_EQ(readAll(copied), read);
    EXPECT_FALSE(w.hasUnsavedChanges());

    // Ja, in administrator mode: Kaart opslaan, then the other document.
    prompts.clear();
    openTheCopy();
    hideTheRivers(w, language.layers[2]);
    prompts.answer(forms::vbYes);
    {
        forms::DialogRecorder dialogs;
        dialogs.answerFile(other);
        w.mnuFile_Click(1);
        EXPECT_EQ(dialogs.records().size(), 1u) << "only the open dialog";
    }
    EXPECT_EQ(prompts.records().size(), 1u);
    EXPECT_EQ(w.mstrMapFile, other);
    // The file as read, with the rivers hidden.
    const QString asRead = dir.path() + "/elders/read.map";
    ASSERT_TRUE(writeAll(asRead, read));
    Sections expected = sectionsOf(asRead);
    for (Section& section : expected)
        if (section.header == QLatin1String("[Layer3]")) section.keys.replace(section.keys.indexOf("Visible=-1"), "Visible=0");
    EXPECT_EQ(differences(expected, sectionsOf(copied)), "");
}

// A change of view, the measures switched, another language and a save are
// no unsaved work: the program ends without a question.
TEST_P(MapDocumentTold, AChangeOfViewIsNoChange)
{
    frmClickMap& w = openTheCopy();
    hideTheRivers(w, GetParam().layers[2]);
    w.mnuFile_Click(3); // Kaart opslaan
    EXPECT_FALSE(w.hasUnsavedChanges());
    w.objMap->ZoomToExtent(182000, 427000, 211000, 447000);
    w.mapCommand(mapcontrol::mcZoomFull);
    w.resize(1000, 760);
    QApplication::processEvents();
    zoomTo(w, "WL_NG_01");
    prompts.acceptDefaults(); // the notices of the group rules
    ChangeProjectState(project("WL_NG_01"));
    prompts.acceptDefaults(false);
    w.showTextsInLanguage();
    EXPECT_FALSE(w.hasUnsavedChanges());
    prompts.clear();
    gblnAltChanged = false; // the alternative's own question is another matter
    quitByMenu(*main);
    EXPECT_TRUE(ends.ended());
    EXPECT_TRUE(told().isEmpty()) << told().join("\n").toStdString();
}

INSTANTIATE_TEST_SUITE_P(Languages, MapDocumentTold, ::testing::ValuesIn(kLanguages),
                         [](const auto& info) { return std::string(info.param.name); });

// A document with damaged layer files: the places' shape file cut to 300
// bytes (its index and table whole), a grid cut to 100,000 bytes, the
// background picture cut to 40,000 of its 83,078 bytes (in the overview
// too), and one more layer, Bad.mpl, the measures cut to 2,000 of their
// 4,388 bytes. Each is named in the one message of the layers that cannot
// be shown, with what its reading told, and no other message comes (no
// "Fout 62" of the measures); the progress window goes, so nothing blocks
// input. Kaart opslaan writes their sections back as they were read.
TEST_P(MapDocumentTold, ALayerWhoseFileIsDamagedIsNamedWithItsReasonAndKept)
{
    const Language& language = GetParam();
    const QString folder = dir.path() + "/elders/kaart";
    ASSERT_TRUE(QFile::copy(folder + "/Projects.mpl", folder + "/Bad.mpl"));
    const struct {
        const char* file;
        qsizetype whole, kept;
        const char* section; // the layer added to the document, if any
    } damaged[] = {
        {"Plaatsen.shp", 1220, 300, nullptr},
        {"Waterdiepte.asc", 209076, 100000, "[Layer5]\r\nPath=.\\Waterdiepte.asc\r\nName=Waterdiepte\r\nVisible=-1\r\n\r\n"},
        {"Achtergrond.bmp", 83078, 40000, nullptr},
        {"Bad.mpl", 4388, 2000, "[Layer6]\r\nPath=.\\Bad.mpl\r\nName=Bad\r\nVisible=-1\r\n\r\n"},
    };
    for (const auto& d : damaged) {
        const QString file = folder + "/" + QString::fromLatin1(d.file);
        const QByteArray whole = readAll(file);
        ASSERT_EQ(whole.size(), d.whole) << d.file;
        ASSERT_TRUE(writeAll(file, whole.left(d.kept)));
        if (!d.section) continue;
        QFile document(copied);
        ASSERT_TRUE(document.open(QIODevice::Append));
        document.write(d.section);
    }
    const Sections read = sectionsOf(copied);
    prompts.acceptDefaults();
    frmClickMap& w = openTheCopy();
    prompts.acceptDefaults(false);
    ASSERT_EQ(told().size(), 1) << told().join("\n---\n").toStdString();
    const QString message = told().front();
    EXPECT_TRUE(message.startsWith(language.unavailable)) << message.toStdString();
    const QString endsEarly = shell::TranslateStr("The file ends early: part of its data is missing.");
    const QStringList lines = message.split("\r\n");
    for (const auto& d : damaged) {
        const QStringList about = lines.filter(QString::fromLatin1(d.file));
        ASSERT_EQ(about.size(), 1) << d.file << ": " << message.toStdString();
        EXPECT_TRUE(about.front().contains(endsEarly)) << about.front().toStdString();
    }
    EXPECT_FALSE(shell::progressWindow().isVisible());
    EXPECT_FALSE(forms::InputBlocker::active());
    EXPECT_EQ(shownLayerNames(w).toStdString(), language.layers.mid(1, 2).join(", ").toStdString());

    prompts.clear();
    w.mnuFile_Click(3);
    EXPECT_TRUE(told().isEmpty()) << told().join("\n").toStdString();
    EXPECT_EQ(differences(read, sectionsOf(copied)), "");
}

// A layer section whose "Path=" key was mistyped by hand names no file:
// Kaart openen names it by its name and header in the one message of the
// layers that cannot be shown (once, also when the overview reads the same
// document), the map shows the other layers, and Kaart opslaan writes the
// section back where it stood.
TEST_P(MapDocumentTold, ASectionThatNamesNoFileIsNamedAndKept)
{
    const Language& language = GetParam();
    const QString noFile = language.index == 1 ? "geen bestand genoemd" : "no file named";
    {
        QFile document(copied);
        ASSERT_TRUE(document.open(QIODevice::Append));
        document.write("[Layer5]\r\nName=ZonderPad\r\nVisible=-1\r\nInLegend=-1\r\n\r\n");
    }
    const Sections read = sectionsOf(copied);
    for (const bool overview : {true, false}) {
        SCOPED_TRACE(overview ? "with its overview" : "the overview reads the document");
        if (!overview) {
            ASSERT_TRUE(QFile::remove(dir.path() + "/elders/kaart/Vivorived.overview"));
        }
        prompts.clear();
        prompts.acceptDefaults();
        frmClickMap& w = openTheCopy();
        prompts.acceptDefaults(false);
        ASSERT_EQ(told().size(), 1) << told().join("\n---\n").toStdString();
        const QStringList lines = told().front().split("\r\n");
        EXPECT_EQ(lines.front().toStdString(), language.unavailable);
        EXPECT_EQ(lines.mid(1).join("\n").toStdString(), ("ZonderPad: [Layer5] (" + noFile + ")").toStdString());
        EXPECT_EQ(shownLayerNames(w).toStdString(), language.layers.join(", ").toStdString());
        EXPECT_EQ(layerNames(w).toStdString(), (language.layers.join(", ") + ", ZonderPad").toStdString());

        prompts.clear();
        w.mnuFile_Click(3);
        EXPECT_TRUE(told().isEmpty()) << told().join("\n").toStdString();
        EXPECT_EQ(differences(read, sectionsOf(copied)), "");
    }
}

// A document whose only layer file is missing or cut short: Kaart openen
// shows the view the document was saved with (nothing is drawn in it), and
// Kaart opslaan writes that view back, as the window shows it; with the
// file back the document opens on that view.
TEST_P(MapDocumentTold, ADocumentWithoutALayerShownKeepsItsView)
{
    const QString rivers = dir.path() + "/elders/kaart/Rivieren.shp";
    const QByteArray riverBytes = readAll(rivers);
    QByteArray text = readAll(copied);
    ASSERT_GT(text.indexOf("[Layer1]"), 0);
    text = text.left(text.indexOf("[Layer1]")) + "[Layer1]\r\nPath=.\\Rivieren.shp\r\nName=Rivieren\r\n\r\n";
    const std::vector<double> view = viewOf(copied);
    ASSERT_EQ(view.size(), 4u);
    // The view as the window shows it: the document's, fitted to the window.
    const auto showsTheView = [&](const std::vector<double>& shown) {
        ASSERT_EQ(shown.size(), 4u);
        EXPECT_LE(shown[0], view[0] + 1);
        EXPECT_LE(shown[1], view[1] + 1);
        EXPECT_GE(shown[2], view[2] - 1);
        EXPECT_GE(shown[3], view[3] - 1);
        EXPECT_LT(shown[2] - shown[0], 2 * (view[2] - view[0]));
        EXPECT_LT(shown[3] - shown[1], 2 * (view[3] - view[1]));
    };
    const auto shownBy = [](frmClickMap& w) {
        const auto e = w.objMap->Extent();
        return std::vector<double>{e->xMin(), e->yMin(), e->xMax(), e->yMax()};
    };
    for (const bool cut : {false, true}) {
        SCOPED_TRACE(cut ? "cut short" : "missing");
        ASSERT_TRUE(writeAll(copied, text));
        if (cut) {
            ASSERT_TRUE(writeAll(rivers, riverBytes.left(300)));
        } else {
            ASSERT_TRUE(QFile::remove(rivers));
        }
        prompts.clear();
        prompts.acceptDefaults();
        frmClickMap& w = openTheCopy();
        prompts.acceptDefaults(false);
        ASSERT_EQ(told().filter(GetParam().unavailable).size(), 1) << told().join("\n---\n").toStdString();
        ASSERT_EQ(w.objMap->Map()->UnavailableLayers().size(), 1u);
        showsTheView(shownBy(w));
        w.mnuFile_Click(3);
        showsTheView(viewOf(copied));

        ASSERT_TRUE(writeAll(rivers, riverBytes));
        prompts.clear();
        openTheCopy();
        EXPECT_TRUE(told().isEmpty()) << told().join("\n").toStdString();
        EXPECT_TRUE(w.objMap->Map()->UnavailableLayers().empty());
        showsTheView(shownBy(w));
    }
}

// Layer files whose names are there but give nothing to read are named as
// files that cannot be read, not as missing: a folder named like a layer
// file, a name in a loop of links, and a file in a folder that may not be
// searched (which stops a user who is not root only). A name with nothing
// there is not found.
TEST_P(MapDocumentTold, ALayerFileThatIsThereButCannotBeReadIsNamedSo)
{
    const Language& language = GetParam();
    const QString folder = dir.path() + "/elders/kaart";
    ASSERT_TRUE(QDir().mkdir(folder + "/Wegen.shp"));
    ASSERT_TRUE(QFile::link(folder + "/Lus.asc", folder + "/Lus.asc"));
    ASSERT_TRUE(QDir().mkdir(folder + "/Gesloten"));
    ASSERT_TRUE(QFile::copy(folder + "/Waterdiepte.asc", folder + "/Gesloten/Diepte.asc"));
    ASSERT_TRUE(QFile::setPermissions(folder + "/Gesloten", QFileDevice::Permissions()));
    struct Restore {
        QString folder;
        ~Restore() { QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner); }
    } restore{folder + "/Gesloten"};
    const bool closedStops = ::geteuid() != 0;
    struct Layer {
        const char* path;
        const char* file;
        bool there;
    };
    std::vector<Layer> layers = {{".\\Wegen.shp", "/Wegen.shp", true}, {".\\Lus.asc", "/Lus.asc", true},
                                 {".\\Weg.asc", "/Weg.asc", false}};
    if (closedStops) layers.push_back({".\\Gesloten\\Diepte.asc", "/Gesloten/Diepte.asc", true});
    {
        QFile document(copied);
        ASSERT_TRUE(document.open(QIODevice::Append));
        for (size_t i = 0; i < layers.size(); ++i)
            document.write(QStringLiteral("[Layer%1]\r\nPath=%2\r\nVisible=-1\r\n\r\n").arg(i + 5).arg(layers[i].path).toLatin1());
    }
    prompts.acceptDefaults();
    openTheCopy();
    prompts.acceptDefaults(false);
    const QStringList messages = told().filter(language.unavailable);
    ASSERT_EQ(messages.size(), 1) << told().join("\n---\n").toStdString();
    const QStringList lines = messages.front().split("\r\n");
    for (const Layer& layer : layers) {
        const QString line = folder + layer.file + " (" + (layer.there ? language.unreadable : language.notFound) + ")";
        EXPECT_TRUE(lines.contains(line)) << line.toStdString() << "\n" << messages.front().toStdString();
    }
    if (!closedStops) std::cout << "[ NOTE ] run as root: a folder that may not be searched stops no one, its case is left out\n";
}

// Kaartlaag toevoegen and the "+" of Kaartinstellingen of the measures cut
// to 2,000 of their 4,388 bytes and the background cut to 10,000 of its
// 83,078 bytes (with its world file): each is refused, told in a message of
// its own with its reason, then both in the one message of the files not
// added; nothing is added, and no error box comes.
TEST_P(MapDocumentTold, ADamagedMeasuresFileOrPictureAddedIsRefusedAndTold)
{
    frmClickMap& w = openTheCopy();
    const QString folder = dir.path() + "/elders/kaart";
    const QByteArray measures = readAll(folder + "/Projects.mpl"), background = readAll(folder + "/Achtergrond.bmp");
    const QString endsEarly = shell::TranslateStr("The file ends early: part of its data is missing.");
    const QString cutMeasures = dir.path() + "/elders/Kapot.mpl", cutPicture = dir.path() + "/elders/Kapot.bmp";
    ASSERT_TRUE(writeAll(cutMeasures, measures.left(2000)));
    ASSERT_TRUE(writeAll(cutPicture, background.left(10000)));
    ASSERT_TRUE(QFile::copy(folder + "/Achtergrond.bpw", dir.path() + "/elders/Kapot.bpw"));
    const struct {
        const char* way;
        std::function<void()> add;
    } ways[] = {
        {"Kaartlaag toevoegen", [&] { w.mnuFile_Click(7); }},
        {"the + of Kaartinstellingen",
         [&] {
             modal_test::whileModal<ovnmdlg::frmMapSettings>([&] { w.mnuEdit_Click(1); }, [](ovnmdlg::frmMapSettings& d) {
                 d.cmdAdd_Click();
                 d.cmdOK_Click();
             });
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        prompts.clear();
        prompts.acceptDefaults();
        forms::DialogRecorder dialogs;
        dialogs.answerFiles({cutMeasures, cutPicture});
        way.add();
        prompts.acceptDefaults(false);
        EXPECT_EQ(w.objMap->Layers()->Count(), 4) << "nothing added";
        // Each file's own message with its reason, then the one that names
        // both as not added; no error box.
        ASSERT_EQ(told().size(), 3) << told().join("\n---\n").toStdString();
        EXPECT_TRUE(told()[0].startsWith(endsEarly) && told()[0].contains(cutMeasures)) << told()[0].toStdString();
        EXPECT_TRUE(told()[1].startsWith(endsEarly) && told()[1].contains(cutPicture)) << told()[1].toStdString();
        EXPECT_TRUE(told()[2].contains(cutMeasures) && told()[2].contains(cutPicture)) << told()[2].toStdString();
        EXPECT_FALSE(forms::InputBlocker::active());
    }
}

// The steps: five layers, the last a grid drawn on top, its file
// missing. In Kaartinstellingen the grid is listed, marked; the places are
// moved up one place, OK, Kaart opslaan. With the file back the grid is on
// top still. Then Kaartlaag toevoegen of the grid's file while it is kept
// brings it back in its place, and Verwijder kaartlaag removes it while
// kept: the document has one section of it, and then none.
TEST_P(MapDocumentTold, AKeptLayerIsListedKeepsItsPlaceAndIsAddedOrRemoved)
{
    const Language& language = GetParam();
    const QString folder = dir.path() + "/elders/kaart";
    const QString grid = folder + "/Waterdiepte.asc";
    const QByteArray gridBytes = readAll(grid);
    {
        QFile document(copied);
        ASSERT_TRUE(document.open(QIODevice::Append));
        document.write("[Layer5]\r\nPath=.\\Waterdiepte.asc\r\nName=Waterdiepte\r\nVisible=-1\r\n\r\n");
    }
    const auto gridSections = [&] { return readAll(copied).count("Waterdiepte.asc\r\n"); };
    ASSERT_TRUE(QFile::remove(grid));
    prompts.acceptDefaults();
    frmClickMap& w = openTheCopy();
    prompts.acceptDefaults(false);
    const QString places = language.layers[3];
    modal_test::whileModal<ovnmdlg::frmMapSettings>([&] { w.mnuEdit_Click(1); }, [&](ovnmdlg::frmMapSettings& d) {
        const ovnmdlg::LayerTree& tree = *d.sftLayers;
        ASSERT_EQ(tree.ItemCount(), 6);
        EXPECT_EQ(tree.ItemText(5), QStringLiteral("Waterdiepte ") + language.marked);
        int row = -1;
        for (int i = 0; i < tree.ItemCount(); ++i)
            if (tree.ItemText(i) == places) row = i;
        ASSERT_EQ(row, 4);
        d.SelectRow(row);
        d.cmdUp_Click();
        d.cmdOK_Click();
    });
    prompts.clear();
    w.mnuFile_Click(3);
    ASSERT_TRUE(writeAll(grid, gridBytes));
    openTheCopy();
    EXPECT_TRUE(told().isEmpty()) << told().join("\n").toStdString();
    QStringList order = language.layers;
    order.swapItemsAt(2, 3);
    EXPECT_EQ(layerNames(w).toStdString(), (order.join(", ") + ", Waterdiepte").toStdString());
    ASSERT_EQ(w.objMap->Layers()->Count(), 5);
    EXPECT_EQ(w.objMap->Layers()->Item(5)->LayerType(), mplLTGrid) << "drawn on top";

    // Kaartlaag toevoegen of the kept grid's file.
    ASSERT_TRUE(QFile::remove(grid));
    prompts.acceptDefaults();
    openTheCopy();
    prompts.acceptDefaults(false);
    ASSERT_TRUE(ovnMap::isUnavailable(w.objMap->Layers()->Item(5).get()));
    ASSERT_TRUE(writeAll(grid, gridBytes));
    {
        forms::DialogRecorder dialogs;
        dialogs.answerFiles({grid});
        prompts.clear();
        w.mnuFile_Click(7);
        EXPECT_TRUE(told().isEmpty()) << told().join("\n").toStdString();
    }
    ASSERT_EQ(w.objMap->Layers()->Count(), 5);
    EXPECT_EQ(w.objMap->Layers()->Item(5)->LayerType(), mplLTGrid);
    EXPECT_EQ(w.objMap->Layers()->Item(5)->Name(), "Waterdiepte");
    w.mnuFile_Click(3);
    EXPECT_EQ(gridSections(), 1);

    // Verwijder kaartlaag of the kept grid.
    ASSERT_TRUE(QFile::remove(grid));
    prompts.acceptDefaults();
    openTheCopy();
    prompts.acceptDefaults(false);
    prompts.clear();
    prompts.answerInput("5");
    w.mnuFile_Click(9);
    ASSERT_EQ(prompts.count(), 1u) << told().join("\n").toStdString();
    EXPECT_TRUE(prompts.last().text.contains(QStringLiteral("\n5  Waterdiepte ") + language.marked))
        << prompts.last().text.toStdString();
    EXPECT_EQ(w.objMap->Layers()->Count(), 4);
    w.mnuFile_Click(3);
    EXPECT_EQ(gridSections(), 0);
}

// Bewerken > Zichtbaarheid lists a kept layer greyed, with the visibility
// its section keeps (shown, or hidden), as Kaartinstellingen lists it
// marked. "Alles uit" and OK hide the other layers and leave it as it
// shows: its section is saved as read, and with its file back the layer is
// shown as the window showed it.
TEST_P(MapDocumentTold, AKeptLayerIsListedGreyedWithTheVisibilityItsSectionKeeps)
{
    const Language& language = GetParam();
    const QString grid = dir.path() + "/elders/kaart/Waterdiepte.asc";
    const QByteArray gridBytes = readAll(grid);
    {
        QFile document(copied);
        ASSERT_TRUE(document.open(QIODevice::Append));
        document.write("[Layer5]\r\nPath=.\\Waterdiepte.asc\r\nName=Waterdiepte\r\nVisible=-1\r\n\r\n"
                       "[Layer6]\r\nPath=.\\Verborgen.asc\r\nName=Verborgen\r\nVisible=0\r\n\r\n");
    }
    ASSERT_TRUE(QFile::remove(grid));
    const auto keptSections = [](const QString& file) {
        Sections kept;
        for (const Section& section : sectionsOf(file))
            if (section.header == "[Layer5]" || section.header == "[Layer6]") kept.push_back(section);
        return kept;
    };
    const Sections read = keptSections(copied);
    ASSERT_EQ(read.size(), 2u);
    prompts.acceptDefaults();
    frmClickMap& w = openTheCopy();
    prompts.acceptDefaults(false);
    struct Box {
        QString text;
        bool enabled, checked;
        bool operator==(const Box&) const = default;
    };
    std::vector<Box> listed;
    modal_test::whileModal<frmOptions>([&] { w.mnuEdit_Click(6); }, [&](frmOptions& options) {
        options.tbsOptions->setCurrentIndex(2);
        for (int i = 1; options.chkLayers.exists(i); ++i)
            listed.push_back({options.chkLayers(i)->text(), options.chkLayers(i)->isEnabled(), options.chkLayers(i)->isChecked()});
        keepPicture(options, GetParam().index == 1 ? "frmOptions-kept-nl" : "frmOptions-kept-en");
        options.cmdAllOff->click();
        options.cmdOK->click();
    });
    ASSERT_EQ(listed.size(), 6u);
    EXPECT_EQ(listed[4].text, QStringLiteral("Waterdiepte ") + language.marked);
    EXPECT_TRUE((listed[4] == Box{listed[4].text, false, true})) << "greyed, shown as its section keeps it";
    EXPECT_EQ(listed[5].text, QStringLiteral("Verborgen ") + language.marked);
    EXPECT_TRUE((listed[5] == Box{listed[5].text, false, false})) << "greyed, hidden as its section keeps it";
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(listed[size_t(i)].enabled) << i;
    for (int32_t i = 1; i <= 4; ++i) EXPECT_FALSE(w.objMap->Layers()->Item(i)->Visible()) << i;

    w.mnuFile_Click(3);
    EXPECT_EQ(differences(read, keptSections(copied)), "");
    ASSERT_TRUE(writeAll(grid, gridBytes));
    prompts.acceptDefaults();
    openTheCopy();
    prompts.acceptDefaults(false);
    ASSERT_FALSE(ovnMap::isUnavailable(w.objMap->Layers()->Item(5).get()));
    EXPECT_TRUE(w.objMap->Layers()->Item(5)->Visible()) << "back as the window showed it";
}

// A label typed for a class of a grid in Kaartinstellingen is the user's:
// it is saved, shown again when the document is opened again (the other
// classes with their automatic labels), and the next save writes it again.
TEST_P(MapDocumentTold, AClassLabelTypedForAGridComesBackAsTyped)
{
    const QString grid = dir.path() + "/elders/kaart/Waterdiepte.asc";
    frmClickMap& w = openTheCopy();
    const int32_t gridAt = w.objMap->Layers()->Count() + 1;
    // The grid's Data tab in Kaartinstellingen: its third label as shown.
    const auto dataTab = [&](ovnmdlg::frmMapSettings& d) -> ovnmctrl::DataProperties& {
        d.SelectRow(gridAt);
        d.ssTab->setCurrentWidget(d.DataProperties1->parentWidget());
        QApplication::processEvents();
        return *d.DataProperties1;
    };
    QStringList typed;
    modal_test::whileModal<ovnmdlg::frmMapSettings>([&] { w.mnuEdit_Click(1); }, [&](ovnmdlg::frmMapSettings& d) {
        {
            forms::DialogRecorder dialogs;
            dialogs.answerFiles({grid}, 3);
            d.cmdAdd_Click();
        }
        ovnmctrl::DataProperties& page = dataTab(d);
        const int five = page.cboClasses->findText("5");
        ASSERT_GE(five, 0);
        page.cboClasses->setCurrentIndex(five);
        emit page.cboClasses->activated(five);
        forms::TreeView& tree = *page.treeClasses;
        ASSERT_EQ(tree.RowCount(), 5);
        page.treeClasses_ItemClick(2, 3, forms::TreeView::tvHitCell, 1, 0);
        auto* editor = tree.viewport()->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, "Middel diep");
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
        for (int row = 0; row < tree.RowCount(); ++row) typed << tree.CellText(row, 3).trimmed();
        d.cmdOK_Click();
    });
    ASSERT_EQ(typed.value(2), "Middel diep");
    w.mnuFile_Click(3);
    const QByteArray saved = readAll(copied);
    EXPECT_TRUE(saved.contains("\r\nRange3=5.9,2888FE,\"Middel diep\"\r\n")) << saved.toStdString();
    const Sections written = sectionsOf(copied);

    prompts.clear();
    openTheCopy();
    EXPECT_TRUE(told().isEmpty()) << told().join("\n").toStdString();
    QStringList shown;
    modal_test::whileModal<ovnmdlg::frmMapSettings>([&] { w.mnuEdit_Click(1); }, [&](ovnmdlg::frmMapSettings& d) {
        const forms::TreeView& tree = *dataTab(d).treeClasses;
        for (int row = 0; row < tree.RowCount(); ++row) shown << tree.CellText(row, 3).trimmed();
        d.cmdCancel_Click();
    });
    EXPECT_EQ(shown.join(" | ").toStdString(), typed.join(" | ").toStdString());
    w.mnuFile_Click(3);
    // The map's DataThematic aside: a document read with a thematic
    // sub-section shows thematic data, and is saved so.
    const auto withoutDataThematic = [](Sections sections) {
        for (Section& section : sections) section.keys.removeIf([](const QString& k) { return k.startsWith("DataThematic="); });
        return sections;
    };
    EXPECT_EQ(differences(withoutDataThematic(written), withoutDataThematic(sectionsOf(copied))), "");
}

} // namespace

namespace {

// The program ends with the map's work unsaved, by Bestand > Afsluiten or
// by closing the main window, answered Ja or Nee; in administrator mode Ja
// is Kaart opslaan, without it (the window offers no Kaart opslaan) Kaart
// opslaan als, whose dialog may be cancelled.
struct Ending {
    const char* what;
    bool byMenu;      // Bestand > Afsluiten, else the main window closed
    int32_t answer;   // to the question
    bool admin;
    bool saveAsCancelled;
    bool saved;       // the work is in the file (the document, or the copy saved as)
    bool ends;
};

void PrintTo(const Ending& e, std::ostream* out) { *out << e.what; }

const Ending kEndings[] = {
    {"Afsluiten, Ja, Kaart opslaan", true, forms::vbYes, true, false, true, true},
    {"Afsluiten, Nee", true, forms::vbNo, true, false, false, true},
    {"closed, Ja, Kaart opslaan als", false, forms::vbYes, false, false, true, true},
    {"closed, Ja, Kaart opslaan als cancelled", false, forms::vbYes, false, true, false, false},
    {"closed, Nee", false, forms::vbNo, false, false, false, true},
};

class MapWorkAtTheEnd : public MapDocumentCopy, public ::testing::WithParamInterface<Ending> {
protected:
    void SetUp() override
    {
        MapDocumentCopy::SetUp();
        RegSetString(HKEY_CURRENT_USER, "Toolbar", "MapAdmin", GetParam().admin ? "True" : "False");
    }
};

} // namespace

TEST_P(MapWorkAtTheEnd, TheProgramEndsAsTheAnswerSays)
{
    const Ending& e = GetParam();
    frmClickMap& w = ClickMapWindow();
    w.Show();
    QApplication::processEvents();
    ASSERT_EQ(w.AdminMode(), e.admin);
    const QString document = w.mstrMapFile;
    const QByteArray read = readAll(document);
    hideTheRivers(w, QStringLiteral("Rivieren"));
    const QString copy = dir.path() + "/elders/bewaard.map";
    forms::DialogRecorder dialogs;
    if (!e.admin) {
        if (e.saveAsCancelled) dialogs.cancel();
        else dialogs.answerFile(copy);
    }
    prompts.answer(e.answer);
    gblnAltChanged = false; // the alternative's own question is another matter
    if (e.byMenu) quitByMenu(*main);
    else main->close();
    ASSERT_EQ(prompts.records().size(), 1u);
    EXPECT_TRUE(prompts.records().front().text.startsWith("De kaart Vivorived.map is gewijzigd."));
    EXPECT_EQ(ends.ended(), e.ends);
    EXPECT_EQ(dialogs.records().size(), e.admin || e.answer == forms::vbNo ? 0u : 1u);
    const QString file = e.admin ? document : copy;
    const Sections written = sectionsOf(file);
    bool hidden = false;
    for (const Section& section : written)
        if (section.header == QLatin1String("[Layer3]")) hidden = section.keys.contains("Visible=0");
    EXPECT_EQ(hidden, e.saved) << file.toStdString();
    if (!e.admin || !e.saved) {
        EXPECT_EQ(readAll(document), read) << "the document itself unchanged";
    }
    if (!e.ends) {
        EXPECT_TRUE(w.hasUnsavedChanges()) << "the work is still there";
    }
}

INSTANTIATE_TEST_SUITE_P(Endings, MapWorkAtTheEnd, ::testing::ValuesIn(kEndings), [](const auto& info) {
    std::string name;
    for (const char c : std::string(info.param.what))
        if (std::isalnum(static_cast<unsigned char>(c))) name += c;
    return name;
});

namespace {

// Where the reading of a document chosen with Kaart openen meets an error
// (a layer whose drawing fails once), and the answer to its message.
struct ReadFailure {
    const char* what;
    bool inOverview; // the layer in the overview's document, else in the map's
    int32_t answer;  // to "Fout 62 (...) in functie OpenMap."
};

void PrintTo(const ReadFailure& f, std::ostream* out) { *out << f.what; }

class MapDocumentReadFails : public MapDocumentCopy, public ::testing::WithParamInterface<ReadFailure> {
protected:
    void SetUp() override
    {
        MapDocumentCopy::SetUp();
        // Layers of foreign vector files whose first drawing fails.
        ovnMap::registerLayerKind(mplLTVectorGIS, [](const QString& file, mplLayerType, CMap*) -> std::shared_ptr<ILayer> {
            auto layer = std::make_shared<TestLayer>();
            layer->self_ = layer;
            layer->setFile(file);
            layer->setName(QStringLiteral("Fout"));
            layer->figures = {{TestFigure::Polygon, {{150000, 430000}, {160000, 430000}, {160000, 440000}}, {}}};
            layer->setExtentFromFigures();
            layer->onDraw = [drawn = std::make_shared<int>(0)] {
                if ((*drawn)++ == 0) vb::raise(vb::err::InputPastEndOfFile);
            };
            return layer;
        });
    }
    void TearDown() override
    {
        ovnMap::registerVectorLayerKinds();
        MapDocumentCopy::TearDown();
    }
};

const ReadFailure kReadFailures[] = {
    {"the map, Afbreken", false, forms::vbAbort},
    {"the map, Negeren", false, forms::vbIgnore},
    {"the overview, Afbreken", true, forms::vbAbort},
    {"the overview, Negeren", true, forms::vbIgnore},
};

} // namespace

// However the reading ends, the progress window goes and the windows take
// input again: another document then opens as usual.
TEST_P(MapDocumentReadFails, TheProgressWindowGoesWhateverTheAnswer)
{
    const ReadFailure& f = GetParam();
    const QString folder = dir.path() + "/elders/kaart";
    ASSERT_TRUE(writeAll(folder + "/fout.bna", "\"Fout\",\"1\",2\r\n150000,430000\r\n160000,440000\r\n"));
    {
        QFile document(f.inOverview ? folder + "/Vivorived.overview" : copied);
        ASSERT_TRUE(document.open(QIODevice::Append));
        document.write("\r\n[Layer9]\r\nPath=.\\fout.bna\r\nName=Fout\r\nVisible=-1\r\n\r\n");
    }
    frmClickMap& w = ClickMapWindow();
    w.Show();
    QApplication::processEvents();
    prompts.answer(f.answer);
    prompts.acceptDefaults();
    {
        forms::DialogRecorder dialogs;
        dialogs.answerFile(copied);
        w.mnuFile_Click(1);
    }
    prompts.acceptDefaults(false);
    ASSERT_GE(prompts.count(), 1u);
    EXPECT_TRUE(prompts.records().front().text.startsWith("Fout 62 (")) << prompts.records().front().text.toStdString();
    EXPECT_TRUE(prompts.records().front().text.endsWith(" in functie OpenMap.")) << prompts.records().front().text.toStdString();
    EXPECT_FALSE(shell::progressWindow().isVisible());
    EXPECT_FALSE(forms::InputBlocker::active());

    prompts.clear();
    forms::DialogRecorder dialogs;
    dialogs.answerFile(dir.path() + "/map/Vivorived.map");
    w.mnuFile_Click(1);
    EXPECT_EQ(prompts.count(), 0u);
    EXPECT_EQ(w.mstrMapFile, dir.path() + "/map/Vivorived.map");
    EXPECT_FALSE(shell::progressWindow().isVisible());
    EXPECT_FALSE(forms::InputBlocker::active());
}

INSTANTIATE_TEST_SUITE_P(Answers, MapDocumentReadFails, ::testing::ValuesIn(kReadFailures),
                         [](const auto& info) { return "case" + std::to_string(info.index); });
