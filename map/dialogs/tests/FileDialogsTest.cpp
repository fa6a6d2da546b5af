// The open-file dialogs of the library: first-use folder and filter, what
// they remember after a choice and after Cancel, the extension checks per
// kind and filter, and a choice of several layer files.
#include "DialogsTestSupport.h"

#include "map/dialogs/FileDialogs.h"

#include "forms/CommonDialogs.h"
#include "forms/Prompts.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace ovnmdlg;
using namespace dialogs_test;

namespace {

// The dialog memory lives outside the fixture, while the two recorders are built anew for each
// test. Whatever a test scripts must therefore be scripted before the call that opens the dialog.
class FileDialogs : public ::testing::Test {
protected:
    // The remembered folders and filter indexes would otherwise carry over from one test to the
    // next. Resetting first makes a first use really the first, and resetting afterwards leaves
    // nothing behind for other tests in the same program.
    void SetUp() override { resetFileDialogMemory(); }
    void TearDown() override { resetFileDialogMemory(); }

    // Answers are used up in the order the dialogs open, and records() keeps each request in that
    // same order, so records()[0] belongs to the first SelectFiles call.
    forms::DialogRecorder dialogs;
    forms::PromptRecorder prompts;
};

} // namespace

// The first dialogs open in the user's documents folder (the home folder
// without one), not in the process's folder, which is the program's own.
TEST_F(FileDialogs, TheFirstDialogsOpenInTheDocumentsFolderWithTheirDefaultFilter)
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // writableLocation may name a folder that does not exist, or return an empty string. isDir()
    // is false for both, and then the home folder is expected.
    const QString proposed = QFileInfo(documents).isDir() ? documents : QDir::homePath();
    const QString program = QDir::currentPath(); // the test's, standing for the program's
    // If the tests ran from the expected folder itself, the checks on initDir could not tell the
    // two apart, so the test stops here instead of passing for nothing.
    ASSERT_NE(proposed, program);
    dialogs.cancel().cancel();
    // The list goes both ways: its entry is proposed as the file name in the dialog, and it must
    // come back unchanged when the user cancels.
    QStringList files{"/kaarten/start.tdl"};
    EXPECT_FALSE(SelectFiles(nullptr, DataFiles, false, nullptr, files));
    EXPECT_FALSE(SelectFiles(nullptr, LayerFiles, true, nullptr, files));
    EXPECT_EQ(files, QStringList{"/kaarten/start.tdl"}) << "Cancel leaves the files as they were";

    ASSERT_EQ(dialogs.records().size(), 2u);
    const forms::FileDialogRequest& data = dialogs.records()[0].file;
    EXPECT_EQ(dialogs.records()[0].kind, forms::DialogRecorder::Open);
    EXPECT_EQ(data.title, QStringLiteral("Open Data"));
    // Filter indexes count from 1, so 5 is the last of the five data filters below, "All Files".
    EXPECT_EQ(data.filterIndex, 5);
    EXPECT_EQ(data.initDir, proposed);
    EXPECT_EQ(data.fileName, QStringLiteral("/kaarten/start.tdl"));
    // Qt shows each description once, followed by the filter's patterns.
    EXPECT_EQ(forms::qtFilter(data.filter),
              QStringLiteral("Tandrel (*.tdl);;Nostral (*.his *.map);;Grid (*.bil *.bip *.bsq);;Incremental (*.inc);;"
                             "All Files (*.tdl *.his *.bil *.bip *.bsq *.inc)"));
    // The True passed as third argument is what makes this an OpenMultiple dialog; the data
    // dialog, called with False, was a plain Open.
    const forms::FileDialogRequest& layers = dialogs.records()[1].file;
    EXPECT_EQ(dialogs.records()[1].kind, forms::DialogRecorder::OpenMultiple);
    EXPECT_EQ(layers.title, QStringLiteral("Add Layers"));
    EXPECT_EQ(layers.filterIndex, 1);
    EXPECT_EQ(layers.initDir, proposed);
    EXPECT_TRUE(forms::qtFilter(layers.filter).startsWith(QStringLiteral("Vector (*.mpl *.mpt *.shp);;")));
    EXPECT_TRUE(forms::qtFilter(layers.filter).contains(QStringLiteral("(*.bmp *.jpg *.gif *.ecw *.sid *.imt)")))
        << "the blanks of the old patterns are dropped";
}

// Runs the data dialog twice, first answered and then cancelled. The second request shows what the
// first choice left in memory, and the memory is read again to show that Cancel did not touch it.
TEST_F(FileDialogs, AChoiceIsRememberedAndCancelChangesNothing)
{
    const QString before = QDir::currentPath();
    QTemporaryDir rijn;
    // The file is never created; only its name and folder matter to this test.
    const QString chosen = rijn.filePath("uitvoer.his");
    // Filter 2 differs from the first-use index 5, so a remembered index cannot be mistaken for
    // the default.
    dialogs.answerFiles({chosen}, 2).cancel();
    QStringList files;
    ASSERT_TRUE(SelectFiles(nullptr, DataFiles, false, nullptr, files));
    EXPECT_EQ(files, QStringList{chosen});
    EXPECT_EQ(FileDialogMemory().DataFolder, rijn.path());
    EXPECT_EQ(FileDialogMemory().DataFilterIndex, 2);
    EXPECT_EQ(QDir::currentPath(), before) << "the process's folder never changes";

    // The list still holds the first choice here, but the folder and filter checked below come
    // from the memory.
    EXPECT_FALSE(SelectFiles(nullptr, DataFiles, false, nullptr, files));
    EXPECT_EQ(dialogs.records()[1].file.initDir, rijn.path());
    EXPECT_EQ(dialogs.records()[1].file.filterIndex, 2);
    EXPECT_EQ(FileDialogMemory().DataFolder, rijn.path());
    EXPECT_EQ(FileDialogMemory().DataFilterIndex, 2);
    // The layer dialog keeps its own memory.
    EXPECT_TRUE(FileDialogMemory().LayerFolder.isEmpty());
    // 0 is the value after a reset and means that nothing has been chosen yet. A layer dialog
    // opened in that state proposes filter 1, as the first test shows.
    EXPECT_EQ(FileDialogMemory().LayerFilterIndex, 0);
}

// Calls the check directly, without a dialog. An empty result means the file is accepted;
// otherwise the result is the first part of the message the user gets.
TEST_F(FileDialogs, ExtensionsAreCheckedByKindAndFilter)
{
    const QString vector = QStringLiteral("File has to be a Vector layer (*.mpl, *.mpt, *.shp,\r\n*.bna, *.dxf, *.mif, *.mos).");
    const QString image = QStringLiteral("File has to be an Image layer (*.bmp, *.jpg, *.gif, *.imt).");
    const QString grid = QStringLiteral("File has to be a Grid layer (*.dem, *.bil, *.bip, *.bsq, *.flt, *.lan, *.gis, *.asc, *.grt).");
    const QString list = QStringLiteral("File has to be a List File (*.lst).");
    const QString data = QStringLiteral("File has to be a Data file (*.tdl, *.map, *.his, *.bil, *.bip, *.bsq, *.inc).");
    // A refusal written as {} is an empty QString, which marks a row whose file must be accepted.
    struct Case {
        FileKind kind;
        int32_t filter;
        const char* file;
        QString refusal;
    };
    // For layers the filter decides as much as the file does: foto.jpg is refused under filter 1
    // and accepted under filter 2, while wegen.shp goes the other way round. The upper-case names
    // show that case is ignored.
    const Case cases[] = {
        {DataFiles, 5, "/d/kaart.map", {}},
        {DataFiles, 1, "/d/REEKS.TDL", {}},
        {DataFiles, 5, "/d/notities.txt", data},
        {DataFiles, 5, "/d/x.map.d/readme.txt", data},  // the final suffix counts
        {DataFiles, 3, "/d/hoogte.bil", {}},
        {LayerFiles, 1, "/k/wegen.SHP", {}},
        {LayerFiles, 1, "/k/dxf/lijnen.dxf", {}},
        {LayerFiles, 1, "/k/foto.jpg", vector},
        {LayerFiles, 2, "/k/foto.jpg", {}},
        {LayerFiles, 2, "/k/luchtfoto.ecw", {}},
        {LayerFiles, 2, "/k/wegen.shp", image},
        {LayerFiles, 3, "/k/hoogte.asc", {}},
        {LayerFiles, 3, "/k/hoogte.tif", grid},
        {LayerFiles, 4, "/k/tegels.lst", {}},
        {LayerFiles, 4, "/k/tegels.txt", list},
        {LayerFiles, 7, "/k/iets.xyz", {}},  // another filter is not checked
    };
    for (const Case& c : cases) {
        // All rows share one expectation, so the trace is what names the failing file.
        SCOPED_TRACE(c.file);
        EXPECT_EQ(extensionRefusal(c.kind, c.filter, QString::fromLatin1(c.file)), c.refusal);
    }
}

// Three single choices in a row: a picture under the vector filter, the same picture under the
// image filter, and a text file as data. Folder and filter are remembered whether or not the file
// passes the check.
TEST_F(FileDialogs, ARefusedFileIsToldAndTheChoiceStillRemembered)
{
    dialogs.answerFiles({"/kaarten/foto.jpg"}, 1).answerFiles({"/kaarten/foto.jpg"}, 2).answerFile("/data/notities.txt");
    // Two answers for three dialogs, because the accepted picture in the middle raises no prompt.
    prompts.answer(forms::vbOK).answer(forms::vbOK);
    QStringList files;
    EXPECT_FALSE(SelectFiles(nullptr, LayerFiles, true, nullptr, files));
    // last() needs a recorded prompt, so the test stops here if none was shown.
    ASSERT_EQ(prompts.count(), 1u);
    EXPECT_EQ(prompts.last().text,
              QStringLiteral("File has to be a Vector layer (*.mpl, *.mpt, *.shp,\r\n*.bna, *.dxf, *.mif, *.mos).\r\nOperation cancelled."));
    EXPECT_EQ(prompts.last().title, QStringLiteral("File format not supported"));
    EXPECT_EQ(prompts.last().buttons, forms::vbExclamation | forms::vbOKOnly);
    // A refused file is not handed back; the caller gets False and the list as it was.
    EXPECT_TRUE(files.isEmpty());
    EXPECT_EQ(FileDialogMemory().LayerFolder, QStringLiteral("/kaarten"));
    EXPECT_EQ(FileDialogMemory().LayerFilterIndex, 1);

    EXPECT_TRUE(SelectFiles(nullptr, LayerFiles, true, nullptr, files)) << "the image filter takes a picture";
    EXPECT_EQ(files, QStringList{"/kaarten/foto.jpg"});

    EXPECT_FALSE(SelectFiles(nullptr, DataFiles, false, nullptr, files));
    EXPECT_EQ(prompts.last().text,
              QStringLiteral("File has to be a Data file (*.tdl, *.map, *.his, *.bil, *.bip, *.bsq, *.inc).\r\nOperation cancelled."));
    EXPECT_EQ(FileDialogMemory().DataFolder, QStringLiteral("/data"));
    // The third answer named no filter, so the index the dialog was opened with, 5, is the one
    // remembered.
    EXPECT_EQ(FileDialogMemory().DataFilterIndex, 5);
}

// c.jpg alone under filter 1 would be refused, as the previous test shows for foto.jpg. Among
// three files it passes, so a caller must be ready for files of the wrong kind in a multiple
// choice.
TEST_F(FileDialogs, SeveralLayerFilesComeBackAsFullPathsUnchecked)
{
    dialogs.answerFiles({"/kaarten/a.shp", "/kaarten/b.shp", "/kaarten/c.jpg"}, 1);
    QStringList files;
    ASSERT_TRUE(SelectFiles(nullptr, LayerFiles, true, nullptr, files));
    EXPECT_EQ(files, QStringList({"/kaarten/a.shp", "/kaarten/b.shp", "/kaarten/c.jpg"}));
    EXPECT_EQ(prompts.count(), 0u) << "a choice of several files is not checked";
    EXPECT_EQ(FileDialogMemory().LayerFolder, QStringLiteral("/kaarten"));
}

TEST_F(FileDialogs, TheTitleIsTranslated)
{
    TestLanguage file;
    // The first string of a record is the text looked up, and the 1 selects the string after it as
    // the translation.
    const auto dutch = file.load({{"Add Layers", "Lagen toevoegen", ""}, {"Open Data", "Data openen", ""}}, 1);
    dialogs.cancel().cancel();
    QStringList files;
    SelectFiles(nullptr, LayerFiles, true, dutch, files);
    SelectFiles(nullptr, DataFiles, false, dutch, files);
    EXPECT_EQ(dialogs.records()[0].file.title, QStringLiteral("Lagen toevoegen"));
    EXPECT_EQ(dialogs.records()[1].file.title, QStringLiteral("Data openen"));
}

// The refusal comes before the dialog is opened, so no answer is scripted and the recorder must
// stay empty.
TEST_F(FileDialogs, ANameLongerThanTheOldBufferOpensNoDialog)
{
    QStringList files{QString(8193, QLatin1Char('x'))};
    EXPECT_FALSE(SelectFiles(nullptr, DataFiles, false, nullptr, files));
    EXPECT_TRUE(dialogs.records().empty());
}
