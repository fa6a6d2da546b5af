// Layer files the user adds to a map control in the program's language,
// through the map window's "Kaartlaag toevoegen" and through the map
// settings' add button: ASCII grids of five header lines or with tabs come
// in whole; a grid that ends early and a file that is no grid are told by
// name and reason in one message, after the others came in; the document
// saved with the grids opens with them.
#include "map/mapcontrol/MapControl.h"

#include "map/dialogs/frmMapSettings.h"
#include "map/dialogs/tests/ModalTestSupport.h"
#include "map/grid/D2Grid.h"
#include "map/grid/GridLib.h"

#include "forms/CommonDialogs.h"
#include "forms/Prompts.h"
#include "language/KVTlng.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <string>

#include <unistd.h>

using namespace mapcontrol;

namespace {

// The program's language file with Dutch (1) or English (2) chosen.
std::shared_ptr<KVTlng> programLanguage(int32_t index)
{
    auto lng = std::make_shared<KVTlng>();
    lng->setFile(QStringLiteral(VK_SOURCE_ROOT "/data/Vlietkompas.lng"));
    lng->setIndex(index);
    lng->Load();
    return lng;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

// What the control tells, in each language: the texts by which its
// messages are known.
struct Language {
    int32_t index;
    const char* endsEarly; // the file that ends early, and its title
    const char* loading;
    const char* noHeader; // the file that is no grid
    const char* notAdded; // the message of the files not added
    const char* unreadable;
    const char* notFound;
    // A file the chosen type does not take: the title, the refusals of the
    // vector and grid types, and how it ends.
    const char* notSupported;
    const char* notVector;
    const char* notGrid;
    const char* cancelled;
};
const Language kLanguages[] = {
    {1, "Het bestand houdt te vroeg op: een deel van de gegevens ontbreekt.\r\nBestand: ", "Fout bij het laden van ",
     "De kop van het bestand kan niet worden gelezen.\r\n\r\nDe bewerking is afgebroken.",
     "Kan deze bestanden niet als kaartlaag toevoegen:", "bestand niet leesbaar", "bestand niet gevonden",
     "Bestandsformaat wordt niet ondersteund", "Het bestand moet een vectorlaag zijn (*.mpl, *.mpt, *.shp,\r\n*.bna, *.dxf, *.mif, *.mos).",
     "Het bestand moet een gridlaag zijn (*.dem, *.bil, *.bip, *.bsq, *.flt, *.lan, *.gis, *.asc, *.grt).",
     "De bewerking is afgebroken."},
    {2, "The file ends early: part of its data is missing.\r\nFile: ", "Error: loading ",
     "Unable to read fileheader\r\n\r\nOperation cancelled.", "Cannot add these files as map layers:",
     "file cannot be read", "file not found", "File format not supported",
     "File has to be a Vector layer (*.mpl, *.mpt, *.shp,\r\n*.bna, *.dxf, *.mif, *.mos).",
     "File has to be a Grid layer (*.dem, *.bil, *.bip, *.bsq, *.flt, *.lan, *.gis, *.asc, *.grt).", "Operation cancelled."},
};

// The two ways a user adds layer files.
struct Way {
    const char* name;
    std::function<void(MapControl&)> add;
};
const Way kWays[] = {
    {"Kaartlaag toevoegen", [](MapControl& control) { control.Dialog().AddLayers(control.hWnd(), true); }},
    {"the map settings' add button",
     [](MapControl& control) {
         modal_test::whileModal<ovnmdlg::frmMapSettings>([&] { control.Dialog().LayerSettings(); },
                                                         [](ovnmdlg::frmMapSettings& w) {
                                                             w.cmdAdd_Click();
                                                             w.cmdOK_Click();
                                                         });
     }},
};

class AddedLayerFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ovnGrid::registerGridLayerKind();
        const QByteArray cells = "0 1 2 3\r\n4 5 6 7\r\n8 9 10 11\r\n";
        writeFile(five, "ncols 4\r\nnrows 3\r\nxllcorner 0\r\nyllcorner 0\r\ncellsize 10\r\n" + cells);
        writeFile(tabs, "ncols\t4\r\nnrows\t3\r\nxllcorner\t0\r\nyllcorner\t0\r\ncellsize\t10\r\nNODATA_value\t-1\r\n" + cells);
        writeFile(cut, "ncols 4\r\nnrows 3\r\nxllcorner 0\r\nyllcorner 0\r\ncellsize 10\r\n0 1 2 3\r\n4 5");
        writeFile(notes, "just\r\nsome text\r\n");
        prompts.acceptDefaults();
    }

    QTemporaryDir dir;
    const QString five = dir.filePath(QStringLiteral("vijf.asc")), tabs = dir.filePath(QStringLiteral("tabs.asc")),
                  cut = dir.filePath(QStringLiteral("kort.asc")), notes = dir.filePath(QStringLiteral("Notities.asc"));
    forms::PromptRecorder prompts;
    forms::DialogRecorder dialogs;
};

TEST_F(AddedLayerFiles, WholeGridsComeInAndTheOthersAreToldByNameAndReasonInTheWindowsLanguage)
{
    for (const Language& language : kLanguages)
        for (const Way& way : kWays) {
            SCOPED_TRACE(std::string(way.name) + (language.index == 1 ? " in Dutch" : " in English"));
            prompts.clear();
            QString document;
            {
                MapControl control;
                control.resize(201, 201);
                control.show();
                control.setLanguage(programLanguage(language.index));
                dialogs.answerFiles({five, cut, tabs, notes});
                way.add(control);

                ASSERT_EQ(control.Layers()->Count(), 2) << "the two whole grids";
                for (int32_t i = 1; i <= 2; ++i) {
                    const auto g = std::dynamic_pointer_cast<ovngrid::CD2Grid>(control.Layers()->Item(i));
                    ASSERT_TRUE(g && g->Valid());
                    EXPECT_EQ(g->File(), i == 1 ? five : tabs);
                    EXPECT_EQ(g->Cols(), 4);
                    EXPECT_EQ(g->Rows(), 3);
                }
                // The cut grid's own message, the no-grid's own, then the one
                // that names both.
                ASSERT_EQ(prompts.count(), 3u);
                const auto& endsEarly = prompts.records().front();
                EXPECT_EQ(endsEarly.text, QString::fromUtf8(language.endsEarly) + cut + QStringLiteral("\r\n\r\n")
                                              + (language.index == 1 ? QStringLiteral("De bewerking is afgebroken.")
                                                                     : QStringLiteral("Operation cancelled.")));
                EXPECT_EQ(endsEarly.title, QString::fromUtf8(language.loading) + cut);
                const auto& noGrid = prompts.records().at(1);
                EXPECT_EQ(noGrid.text, QString::fromUtf8(language.noHeader));
                EXPECT_EQ(noGrid.title, QString::fromUtf8(language.loading) + notes) << "named as the user named it";
                EXPECT_EQ(prompts.last().text, QString::fromUtf8(language.notAdded) + QStringLiteral("\n") + cut
                                                   + QStringLiteral(" (") + QString::fromUtf8(language.unreadable)
                                                   + QStringLiteral(")\n") + notes + QStringLiteral(" (")
                                                   + QString::fromUtf8(language.unreadable) + QStringLiteral(")"));
                document = dir.filePath(QStringLiteral("rasters%1.map").arg(language.index));
                ASSERT_TRUE(control.SaveMap(document));
            }
            prompts.clear();
            MapControl reopened;
            reopened.resize(201, 201);
            ASSERT_TRUE(reopened.LoadMap(document));
            ASSERT_EQ(reopened.Layers()->Count(), 2);
            for (int32_t i = 1; i <= 2; ++i) {
                const auto g = std::dynamic_pointer_cast<ovngrid::CD2Grid>(reopened.Layers()->Item(i));
                EXPECT_TRUE(g && g->Valid() && g->Rows() == 3) << i;
            }
            EXPECT_EQ(prompts.count(), 0u) << "the document opens without a word";
        }
}

// A name that is there but gives no file to read is told as a file that
// cannot be read, not as one that is not there: a folder named like a layer
// file, a name in a loop of links, and a file in a folder that may not be
// searched (which stops only a user who is not root). A name with nothing
// there is not found.
TEST_F(AddedLayerFiles, ANameThatIsThereButCannotBeReadIsToldSo)
{
    const QString folder = dir.filePath(QStringLiteral("Wegen.shp")), loop = dir.filePath(QStringLiteral("Lus.asc")),
                  closed = dir.filePath(QStringLiteral("Gesloten")), inClosed = closed + QStringLiteral("/Diepte.asc"),
                  gone = dir.filePath(QStringLiteral("Weg.asc"));
    ASSERT_TRUE(QDir().mkdir(folder));
    ASSERT_TRUE(QFile::link(loop, loop));
    ASSERT_TRUE(QDir().mkdir(closed));
    writeFile(inClosed, "ncols 4\r\nnrows 3\r\nxllcorner 0\r\nyllcorner 0\r\ncellsize 10\r\n0 1 2 3\r\n4 5 6 7\r\n8 9 10 11\r\n");
    ASSERT_TRUE(QFile::setPermissions(closed, QFileDevice::Permissions()));
    const bool closedStops = ::geteuid() != 0;
    struct Restore {
        QString folder;
        ~Restore() { QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner); }
    } restore{closed};
    QStringList chosen{folder, loop, gone};
    if (closedStops) chosen.insert(2, inClosed);
    for (const Language& language : kLanguages)
        for (const Way& way : kWays) {
            SCOPED_TRACE(std::string(way.name) + (language.index == 1 ? " in Dutch" : " in English"));
            prompts.clear();
            MapControl control;
            control.resize(201, 201);
            control.setLanguage(programLanguage(language.index));
            dialogs.answerFiles(chosen);
            way.add(control);
            EXPECT_EQ(control.Layers()->Count(), 0);
            ASSERT_GE(prompts.count(), 1u);
            const QString unreadable = QStringLiteral(" (") + QString::fromUtf8(language.unreadable) + QStringLiteral(")");
            QString told = QString::fromUtf8(language.notAdded) + QStringLiteral("\n") + folder + unreadable
                           + QStringLiteral("\n") + loop + unreadable;
            if (closedStops) told += QStringLiteral("\n") + inClosed + unreadable;
            told += QStringLiteral("\n") + gone + QStringLiteral(" (") + QString::fromUtf8(language.notFound) + QStringLiteral(")");
            EXPECT_EQ(prompts.last().text.toStdString(), told.toStdString());
        }
    if (!closedStops) std::cout << "[ NOTE ] run as root: a folder that may not be searched stops no one, its case is left out\n";
}

// A file of another kind than the type chosen in the map settings' add
// dialog is refused in the window's language, and nothing is added.
TEST_F(AddedLayerFiles, AFileOfAnotherKindThanTheTypeChosenIsRefusedInTheWindowsLanguage)
{
    struct Choice {
        const char* file;
        int filter; // 1 Vector, 3 Grid
    };
    const Way& settingsAdd = kWays[1];
    for (const Language& language : kLanguages)
        for (const Choice choice : {Choice{"foto.jpg", 1}, Choice{"wegen.shp", 3}}) {
            SCOPED_TRACE(std::string(language.index == 1 ? "in Dutch, " : "in English, ") + choice.file);
            prompts.clear();
            MapControl control;
            control.resize(201, 201);
            control.setLanguage(programLanguage(language.index));
            dialogs.answerFiles({dir.filePath(QString::fromLatin1(choice.file))}, choice.filter);
            settingsAdd.add(control);
            EXPECT_EQ(control.Layers()->Count(), 0);
            ASSERT_EQ(prompts.count(), 1u);
            EXPECT_EQ(prompts.last().title.toStdString(), language.notSupported);
            EXPECT_EQ(prompts.last().text.toStdString(),
                      std::string(choice.filter == 1 ? language.notVector : language.notGrid) + "\r\n" + language.cancelled);
        }
}

} // namespace
