#include "forms/CommonDialogs.h"
#include "forms/Printers.h"
#include "forms/Prompts.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace forms;

namespace {

// A dialog service of its own, without multiple choice: its open dialog
// always chooses "/x.map".
struct OneFileDialogs : DialogService {
    std::optional<QString> showOpen(const FileDialogRequest&) override { return QStringLiteral("/x.map"); }
    std::optional<QString> showSave(const FileDialogRequest&) override { return std::nullopt; }
    std::optional<uint32_t> showColor(uint32_t) override { return std::nullopt; }
    std::optional<FontChoice> showFont(const FontChoice&) override { return std::nullopt; }
    bool showPrinter() override { return false; }
};

} // namespace

TEST(CommonDialogs, OldFiltersBecomeQtFilters)
{
    struct Case { QString old; QString qt; };
    const Case cases[] = {
        {"Databases (*.mdb)|*.mdb|Alle bestanden|*.*", "Databases (*.mdb);;Alle bestanden (*)"},
        // Patterns named in the description are shown once, as the filter has them.
        {"Ge\u00EBxporteerde alternatieven (*.rvr)|*.rvr|Alle bestanden (*.*)|*.*",
         "Ge\u00EBxporteerde alternatieven (*.rvr);;Alle bestanden (*)"},
        {"Text bestanden (.txt)|*.txt", "Text bestanden (*.txt)"},
        {"Plaatjes (*.bmp, *.jpg)|*.bmp;*.jpg", "Plaatjes (*.bmp *.jpg)"},
        // Brackets that hold words are part of the description.
        {"Huidige situatie (ha absoluut)|*.csv", "Huidige situatie (ha absoluut) (*.csv)"},
        {"Kaarten|*.map;*.*", "Kaarten (*.map *)"},
        {"Plaatjes|*.bmp;*.jpg; *.gif", "Plaatjes (*.bmp *.jpg *.gif)"},
        {"", ""},
        {"zonder patroon", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.old.toStdString());
        EXPECT_EQ(qtFilter(c.old), c.qt);
    }
}

TEST(CommonDialogs, RecorderAnswersAndRecords)
{
    DialogRecorder dialogs;
    dialogs.answerFile("/data/alt").cancel().answerFile("/data/kaart.map").answerColor(0x0000FF).answerFont(
        FontChoice{"Arial", 14, true});

    FileDialogRequest save;
    save.title = "Opslaan als";
    save.filter = "Databases|*.mdb";
    save.defaultExt = "mdb";
    EXPECT_EQ(ShowSave(save), QStringLiteral("/data/alt.mdb")) << "the default extension is added";
    EXPECT_FALSE(ShowOpen({}).has_value());
    FileDialogRequest open;
    open.defaultExt = "mdb";
    EXPECT_EQ(ShowOpen(open), QStringLiteral("/data/kaart.map")) << "a name with an extension keeps it";
    EXPECT_EQ(ShowColor(0x00FF00), 0x0000FFu);
    const auto font = ShowFont();
    ASSERT_TRUE(font.has_value());
    EXPECT_EQ(font->name, QStringLiteral("Arial"));
    EXPECT_TRUE(font->bold);

    ASSERT_EQ(dialogs.records().size(), 5u);
    EXPECT_EQ(dialogs.records()[0].kind, DialogRecorder::Save);
    EXPECT_EQ(dialogs.records()[0].file.title, QStringLiteral("Opslaan als"));
    EXPECT_EQ(dialogs.records()[1].kind, DialogRecorder::Open);
    EXPECT_EQ(dialogs.records()[3].kind, DialogRecorder::Color);
    EXPECT_EQ(dialogs.records()[3].color, 0x00FF00u);
    EXPECT_EQ(dialogs.pending(), 0u);
}

TEST(CommonDialogs, OpenWithMultipleChoice)
{
    DialogRecorder dialogs;
    dialogs.answerFiles({"/data/a", "/data/b.shp"}).answerFile("/data/c.mpl").cancel();
    FileDialogRequest open;
    open.defaultExt = "mpl";
    EXPECT_EQ(ShowOpenMultiple(open), QStringList({"/data/a.mpl", "/data/b.shp"}));
    EXPECT_EQ(ShowOpenMultiple(open), QStringList({"/data/c.mpl"})) << "one file answers as a list of one";
    EXPECT_FALSE(ShowOpenMultiple(open).has_value());
    ASSERT_EQ(dialogs.records().size(), 3u);
    EXPECT_EQ(dialogs.records()[0].kind, DialogRecorder::OpenMultiple);

    // A service of its own without multiple choice answers with its one file.
    auto previous = setDialogService(std::make_shared<OneFileDialogs>());
    EXPECT_EQ(ShowOpenMultiple({}), QStringList({"/x.map"}));
    setDialogService(previous);
}

TEST(CommonDialogs, OpenTellsTheFilterTheUserChose)
{
    DialogRecorder dialogs;
    dialogs.answerFiles({"/kaart/a.bmp"}, 2).answerFile("/kaart/b.mpl").answerFiles({"/x/a.shp", "/x/b.shp"}).cancel();
    FileDialogRequest open;
    open.filter = "Vector|*.mpl|Image|*.bmp";
    open.filterIndex = 1;
    const auto chosen = ShowOpenFiles(open, false);
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(chosen->files, QStringList({"/kaart/a.bmp"}));
    EXPECT_EQ(chosen->filterIndex, 2);
    const auto kept = ShowOpenFiles(open, false);
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->filterIndex, 1) << "an answer without a filter keeps the one the dialog opened with";
    EXPECT_EQ(ShowOpenFiles(open, true)->files, QStringList({"/x/a.shp", "/x/b.shp"}));
    EXPECT_FALSE(ShowOpenFiles(open, true).has_value());
    ASSERT_EQ(dialogs.records().size(), 4u);
    EXPECT_EQ(dialogs.records()[0].kind, DialogRecorder::Open);
    EXPECT_EQ(dialogs.records()[2].kind, DialogRecorder::OpenMultiple);

    // A service of its own answers through its plain open dialog.
    auto previous = setDialogService(std::make_shared<OneFileDialogs>());
    open.filterIndex = 5;
    const auto plain = ShowOpenFiles(open, false);
    ASSERT_TRUE(plain.has_value());
    EXPECT_EQ(plain->files, QStringList({"/x.map"}));
    EXPECT_EQ(plain->filterIndex, 5);
    setDialogService(previous);
}

TEST(CommonDialogs, UnexpectedOrMismatchedDialogsFail)
{
    DialogRecorder dialogs;
    EXPECT_THROW(ShowOpen({}), UnexpectedPrompt);
    dialogs.answerColor(1);
    EXPECT_THROW(ShowSave({}), UnexpectedPrompt);
}

TEST(CommonDialogs, ThePrinterDialogChoosesTheCurrentPrinter)
{
    struct Two : PrinterProvider {
        QStringList printerNames() const override { return {"Kantoor", pdfPrinterName}; }
        QString defaultPrinterName() const override { return "Kantoor"; }
    };
    setPrinterProvider(std::make_shared<Two>());
    DialogRecorder dialogs;
    dialogs.cancel().answerPrinter(pdfPrinterName);
    EXPECT_FALSE(ShowPrinter());
    EXPECT_EQ(Printer().DeviceName(), QStringLiteral("Kantoor"));
    EXPECT_TRUE(ShowPrinter());
    EXPECT_EQ(Printer().DeviceName(), pdfPrinterName);
    setPrinterProvider(nullptr);
}

TEST(CommonDialogs, TheQtDialogsFailOffScreenInsteadOfWaiting)
{
    ASSERT_EQ(setDialogService(nullptr), nullptr);
    EXPECT_THROW(ShowOpen({}), UnexpectedPrompt);
    EXPECT_THROW(ShowSave({}), UnexpectedPrompt);
    EXPECT_THROW(ShowOpenMultiple({}), UnexpectedPrompt);
    EXPECT_THROW(ShowOpenFiles({}, true), UnexpectedPrompt);
    EXPECT_THROW(ShowColor(), UnexpectedPrompt);
    EXPECT_THROW(ShowFont(), UnexpectedPrompt);
    EXPECT_THROW(ShowPrinter(), UnexpectedPrompt);
}

// Each use of the file dialogs proposes the folder last chosen for it while
// the program runs, whichever window asks, and never another use's: a file
// chosen elsewhere, an empty name or a folder since gone leave it at the
// documents folder.
TEST(CommonDialogs, EachUseProposesTheFolderLastChosenForIt)
{
    forgetChosenFolders();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString fresh = proposedFolder(QString());
    EXPECT_EQ(proposedFolderFor("scoretable"), fresh);
    rememberChosenFile("scoretable", dir.filePath("table.csv"));
    rememberChosenFile("report", QString());
    EXPECT_EQ(proposedFolderFor("scoretable"), dir.path());
    EXPECT_EQ(proposedFolderFor("report"), fresh) << "another use, and an empty name chosen";
    rememberChosenFile("report", dir.filePath("gone/report.rtf"));
    EXPECT_EQ(proposedFolderFor("report"), fresh) << "a folder that does not exist";
    forgetChosenFolders();
    EXPECT_EQ(proposedFolderFor("scoretable"), fresh);
}
