#include "forms/CommonDialogs.h"
#include "forms/Printers.h"
#include "forms/Prompts.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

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

// The filters of the program's save dialogs that offer several types.
const QString reportTypes = QStringLiteral("Rich Text File (*.rtf)|*.rtf|Text File (*.txt)|*.txt");
const QString companionTypes =
    QStringLiteral("CSV bestanden (*.csv)|*.csv|Text bestanden (.txt)|*.txt|Alle bestanden (*.*)|*.*");
const QString pictureTypes = QStringLiteral(
    "PNG-afbeelding (*.png)|*.png|JPEG-afbeelding (*.jpg)|*.jpg;*.jpeg|Bitmap (*.bmp)|*.bmp|SVG-tekening (*.svg)|*.svg");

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

// A name saved without an ending of the dialog's types gets the ending of
// the file type chosen in the dialog; a type with no single ending, or none
// chosen, leaves the default ending. A dot in a name does not make an
// ending: "Waal versie 1.5" under JPEG was written as a PNG named
// "Waal versie 1.5.png", and under Text File without any ending. The name
// and the type given back agree: a name that ends with an ending of another
// type than the one chosen, kept or given, comes back with that type.
TEST(CommonDialogs, ASavedNameWithoutAnEndingGetsTheChosenTypesEnding)
{
    struct Case {
        QString filter, defaultExt, typed;
        int chosenType; // 0: the answer keeps the type the dialog opened with (the first)
        QString saved;
        int writtenType = 0; // 0: the type chosen
    };
    const Case cases[] = {
        {reportTypes, "rtf", "/r/verslag", 2, "/r/verslag.txt"},
        {reportTypes, "rtf", "/r/verslag", 1, "/r/verslag.rtf"},
        {reportTypes, "rtf", "/r/verslag", 0, "/r/verslag.rtf"},
        {reportTypes, "rtf", "/r/verslag.rtf", 2, "/r/verslag.rtf", 1}, // a typed ending stays
        {companionTypes, "csv", "/r/kopie", 2, "/r/kopie.txt"},
        {companionTypes, "csv", "/r/kopie", 3, "/r/kopie.csv", 1}, // "*.*" names no ending; the default one is CSV's
        {pictureTypes, "png", "/r/grafiek", 2, "/r/grafiek.jpg"},
        {pictureTypes, "png", "/r/grafiek", 3, "/r/grafiek.bmp"},
        {pictureTypes, "png", "/r/grafiek", 4, "/r/grafiek.svg"},
        {"Kaartinstellingen (*.map)|*.map|Alle bestanden (*.*)|*.*", "map", "/r/kaart", 2, "/r/kaart.map", 1},
        {"Alles|*|Lijsten|bil*", "lst", "/r/lijst", 2, "/r/lijst.lst"},
        {reportTypes, "rtf", "/r/verslag", 7, "/r/verslag.rtf", 1}, // no such type
        {reportTypes, "", "/r/verslag", 2, "/r/verslag.txt"}, // the type's ending, also without a default
        {"CSV bestanden (*.csv)|*.csv", "", "/r/scoretabel", 0, "/r/scoretabel.csv"},
        // Dots that make no ending of the dialog's types.
        {reportTypes, "rtf", "/r/verslag versie 1.5", 2, "/r/verslag versie 1.5.txt"},
        {reportTypes, "rtf", "/r/verslag versie 1.5", 1, "/r/verslag versie 1.5.rtf"},
        {pictureTypes, "png", "/r/Waal versie 1.5", 2, "/r/Waal versie 1.5.jpg"},
        {pictureTypes, "png", "/r/plan.v2", 3, "/r/plan.v2.bmp"},
        {pictureTypes, "png", "/r/a.5", 1, "/r/a.5.png"},
        {pictureTypes, "png", "/r/a v1.5", 4, "/r/a v1.5.svg"},
        {"Bitmap (*.bmp)|*.bmp", "bmp", "/r/map version 1.5", 0, "/r/map version 1.5.bmp"},
        {"Bitmap (*.bmp)|*.bmp", "bmp", "/r/versie.1.", 0, "/r/versie.1.bmp"},
        // An ending one of the types offers stays, whatever the type chosen,
        // in any letter case.
        {pictureTypes, "png", "/r/a.jpg", 3, "/r/a.jpg", 2},
        {pictureTypes, "png", "/r/a.JPEG", 1, "/r/a.JPEG", 2},
        {reportTypes, "rtf", "/r/v1.5.txt", 1, "/r/v1.5.txt", 2},
        // Under every file's type a name keeps what it has.
        {"Kaartinstellingen (*.map)|*.map|Alle bestanden (*.*)|*.*", "map", "/r/plan.v2", 2, "/r/plan.v2"},
        {"Kaartinstellingen (*.map)|*.map|Alle bestanden (*.*)|*.*", "map", "/r/plan.v2", 1, "/r/plan.v2.map"},
    };
    DialogRecorder dialogs;
    for (const auto& c : cases) {
        SCOPED_TRACE((c.filter + " " + QString::number(c.chosenType)).toStdString());
        FileDialogRequest save;
        save.filter = c.filter;
        save.defaultExt = c.defaultExt;
        c.chosenType ? dialogs.answerFile(c.typed, c.chosenType) : dialogs.answerFile(c.typed);
        const auto chosen = ShowSaveFile(save);
        ASSERT_TRUE(chosen.has_value());
        EXPECT_EQ(chosen->file.toStdString(), c.saved.toStdString());
        EXPECT_EQ(chosen->filterIndex, c.writtenType ? c.writtenType : c.chosenType ? c.chosenType : 1);
        // The plain save gives the same name.
        c.chosenType ? dialogs.answerFile(c.typed, c.chosenType) : dialogs.answerFile(c.typed);
        EXPECT_EQ(ShowSave(save).value_or("-").toStdString(), c.saved.toStdString());
    }
    dialogs.cancel();
    EXPECT_FALSE(ShowSaveFile({}).has_value());
    EXPECT_EQ(dialogs.pending(), 0u);

    // A service of its own answers through its plain save dialog, with the
    // type the dialog opened with.
    struct Saves : OneFileDialogs {
        std::optional<QString> showSave(const FileDialogRequest&) override { return QStringLiteral("/x/kopie"); }
    };
    auto previous = setDialogService(std::make_shared<Saves>());
    FileDialogRequest save;
    save.filter = companionTypes;
    save.defaultExt = "csv";
    save.filterIndex = 2;
    const auto own = ShowSaveFile(save);
    ASSERT_TRUE(own.has_value());
    EXPECT_EQ(own->file, "/x/kopie.txt");
    EXPECT_EQ(own->filterIndex, 2);
    setDialogService(previous);
}

// The type a saved file is written in: the type whose ending the name keeps,
// whatever the type chosen, the chosen one first where two offer it; any
// other name is written in the type chosen.
TEST(CommonDialogs, ANameKeptWithAnOfferedEndingIsWrittenInThatType)
{
    const QString sharing = QStringLiteral("Afbeelding (*.png;*.jpg)|*.png;*.jpg|JPEG (*.jpg)|*.jpg|Alle bestanden (*.*)|*.*");
    const QString maps = QStringLiteral("Kaartinstellingen (*.map)|*.map|Alle bestanden (*.*)|*.*");
    const struct Case {
        QString name, filter;
        int chosen, written;
    } cases[] = {
        {"/r/verslag.txt", reportTypes, 1, 2},
        {"/r/notes.rtf", reportTypes, 2, 1},
        {"/r/notes.rtf", reportTypes, 1, 1},
        {"/r/NOTES.Rtf", reportTypes, 2, 1},
        {"/r/foto.png", pictureTypes, 2, 1},
        {"/r/foto.jpeg", pictureTypes, 1, 2}, // a type's second pattern
        {"/r/foto.svg", pictureTypes, 3, 4},
        {"/r/kopie.txt", companionTypes, 3, 2}, // also under every file's type
        {"/r/plan.map", maps, 2, 1},
        // No ending of the types: the type chosen.
        {"/r/verslag", reportTypes, 2, 2},
        {"/r/verslag versie 1.5", reportTypes, 1, 1},
        {"/r/foto.gif", pictureTypes, 3, 3},
        {"/r/plan.v2", maps, 2, 2},
        {"/r/.txt", reportTypes, 1, 1}, // an ending alone is no name with one
        {"/r/rtf", reportTypes, 2, 2},
        {"/r.txt/verslag", reportTypes, 1, 1}, // the folder's dot is not the name's
        {"/r/verslag.txt", reportTypes, 7, 2},
        {"/r/verslag", reportTypes, 7, 7}, // no such type: as chosen
        {"/r/verslag.txt", QString(), 1, 1}, // no types at all
        // Two types offer it: the chosen one, else the first.
        {"/r/foto.jpg", sharing, 2, 2},
        {"/r/foto.jpg", sharing, 1, 1},
        {"/r/foto.jpg", sharing, 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.name + " " + QString::number(c.chosen) + " " + c.filter).toStdString());
        EXPECT_EQ(savedFileType(c.name, c.filter, c.chosen), c.written);
    }
}

namespace {

// The real file dialogs come up off screen only when a test lets them.
class QtFileDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        previousService_ = setDialogService(nullptr);
        previousAllowed_ = setOffscreenDialogsAllowed(true);
    }
    void TearDown() override
    {
        setOffscreenDialogsAllowed(previousAllowed_);
        setDialogService(previousService_);
    }

    // Acts on the file dialog once it is up; a dialog that does not come up
    // within a bounded number of polls leaves the test failing, not waiting.
    static void whenDialogIsUp(std::function<void(QFileDialog&)> act)
    {
        auto* timer = new QTimer;
        timer->setInterval(10);
        auto polls = std::make_shared<int>(0);
        QObject::connect(timer, &QTimer::timeout, [timer, act, polls] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog && ++*polls < 500) return;
            timer->stop();
            timer->deleteLater();
            if (dialog) act(*dialog);
        });
        timer->start();
    }

    // Acts on the question the dialog asks once the name is confirmed (a
    // null box when none came within a bounded number of polls), then
    // closes the dialog when the answer left it up.
    static void whenQuestionIsUp(QFileDialog& dialog, std::function<void(QMessageBox*)> act)
    {
        auto* question = new QTimer(&dialog);
        question->setInterval(10);
        auto polls = std::make_shared<int>(0);
        QObject::connect(question, &QTimer::timeout, [&dialog, question, polls, act] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal == &dialog && ++*polls < 500) return;
            question->stop();
            act(qobject_cast<QMessageBox*>(modal));
            if (dialog.isVisible()) dialog.reject();
        });
        question->start();
    }

    // Chooses the type, types the name and confirms with Enter.
    static void chooseTypeAndName(QFileDialog& dialog, int type, const QString& name)
    {
        auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!types || !edit) {
            dialog.reject();
            return;
        }
        // Chosen with the keys, as a user does.
        types->setCurrentIndex(0);
        for (int i = 1; i < type; ++i) QTest::keyClick(types, Qt::Key_Down);
        edit->setText(name);
        QTest::keyClick(edit, Qt::Key_Return);
    }

private:
    std::shared_ptr<DialogService> previousService_;
    bool previousAllowed_ = false;
};

} // namespace

// The dialog itself gives the name typed without an ending the chosen type's
// ending, and so asks before replacing the file of that name, not one with
// the default ending.
TEST_F(QtFileDialogs, TheSaveDialogEndsAPlainNameWithTheChosenType)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case {
        QString filter, defaultExt;
        int type;
        QString typed, saved;
        int writtenType = 0; // 0: the type chosen
    };
    const Case cases[] = {
        {reportTypes, "rtf", 2, "verslag", "verslag.txt"},
        {reportTypes, "rtf", 1, "verslag", "verslag.rtf"},
        {companionTypes, "csv", 2, "verslag", "verslag.txt"},
        {companionTypes, "csv", 3, "verslag", "verslag.csv", 1},
        {pictureTypes, "png", 3, "verslag", "verslag.bmp"},
        {reportTypes, "rtf", 2, "verslag versie 1.5", "verslag versie 1.5.txt"},
        {pictureTypes, "png", 2, "Waal versie 1.5", "Waal versie 1.5.jpg"},
        {pictureTypes, "png", 3, "a.jpg", "a.jpg", 2},
        {reportTypes, "rtf", 1, "verslag.txt", "verslag.txt", 2},
        {reportTypes, "rtf", 2, "notes.rtf", "notes.rtf", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.filter + " " + QString::number(c.type) + " " + c.typed).toStdString());
        FileDialogRequest save;
        save.filter = c.filter;
        save.defaultExt = c.defaultExt;
        save.initDir = dir.path();
        save.mustExist = false;
        whenDialogIsUp([&](QFileDialog& dialog) { chooseTypeAndName(dialog, c.type, c.typed); });
        const auto chosen = ShowSaveFile(save);
        ASSERT_TRUE(chosen.has_value());
        EXPECT_EQ(chosen->file.toStdString(), dir.filePath(c.saved).toStdString());
        EXPECT_EQ(chosen->filterIndex, c.writtenType ? c.writtenType : c.type);
    }

    // "verslag.txt" exists: choosing Text File asks before replacing it,
    // also typed with a dot that makes no ending.
    for (const QString& typed : {QStringLiteral("verslag"), QStringLiteral("verslag 1.5")}) {
        SCOPED_TRACE(typed.toStdString());
        QFile existing(dir.filePath(typed + ".txt"));
        ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
        existing.close();
        FileDialogRequest save;
        save.filter = reportTypes;
        save.defaultExt = "rtf";
        save.initDir = dir.path();
        save.mustExist = false;
        bool asked = false;
        whenDialogIsUp([&](QFileDialog& dialog) {
            // The question comes up over the dialog once Enter is pressed.
            whenQuestionIsUp(dialog, [&](QMessageBox* box) {
                asked = box != nullptr;
                if (asked) QTest::keyClick(box, Qt::Key_Escape); // do not replace it
            });
            chooseTypeAndName(dialog, 2, typed);
        });
        EXPECT_FALSE(ShowSaveFile(save).has_value());
        EXPECT_TRUE(asked) << "the dialog asked before replacing " << typed.toStdString() << ".txt";
    }
}

// The question before a file is replaced has Nee (No) as its default, the
// dialog's own for a name typed with its ending as the one asked for the
// ending the dialog gives a name: Enter at it keeps the file, and the
// dialog stays up for another name. Yes replaces it.
TEST_F(QtFileDialogs, TheQuestionBeforeAFileIsReplacedKeepsItOnEnter)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char* name : {"verslag.txt", "verslag 1.5.txt"}) {
        QFile existing(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
        existing.write("bewaard");
    }
    struct Case {
        const char* what;
        int type;
        const char* typed;
        const char* replaced;
        Qt::Key answer;
    };
    // Qt's dialog gives "verslag" the chosen type's ending itself, and asks
    // its own question; "verslag 1.5" gets it from the program, which asks.
    const Case cases[] = {
        {"typed with its ending, Enter", 2, "verslag.txt", "verslag.txt", Qt::Key_Return},
        {"typed without, Enter", 2, "verslag", "verslag.txt", Qt::Key_Return},
        {"a dot that makes no ending, Enter", 2, "verslag 1.5", "verslag 1.5.txt", Qt::Key_Return},
        {"typed with its ending, Yes", 2, "verslag.txt", "verslag.txt", Qt::Key_Y},
        {"a dot that makes no ending, Yes", 2, "verslag 1.5", "verslag 1.5.txt", Qt::Key_Y},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FileDialogRequest save;
        save.filter = reportTypes;
        save.defaultExt = "rtf";
        save.initDir = dir.path();
        save.mustExist = false;
        bool asked = false, noIsDefault = false, stayedUp = false;
        whenDialogIsUp([&](QFileDialog& dialog) {
            whenQuestionIsUp(dialog, [&](QMessageBox* box) {
                asked = box != nullptr;
                if (!box) return;
                noIsDefault = box->defaultButton() == box->button(QMessageBox::No);
                if (c.answer == Qt::Key_Y)
                    box->button(QMessageBox::Yes)->click();
                else
                    QTest::keyClick(box, c.answer);
                QCoreApplication::processEvents();
                stayedUp = dialog.isVisible();
            });
            chooseTypeAndName(dialog, c.type, QString::fromLatin1(c.typed));
        });
        const auto chosen = ShowSaveFile(save);
        EXPECT_TRUE(asked);
        EXPECT_TRUE(noIsDefault) << "No is the default button";
        const QString replaced = dir.filePath(QString::fromLatin1(c.replaced));
        if (c.answer == Qt::Key_Y) {
            ASSERT_TRUE(chosen.has_value());
            EXPECT_EQ(chosen->file.toStdString(), replaced.toStdString());
        } else {
            EXPECT_TRUE(stayedUp) << "Enter kept the dialog up for another name";
            EXPECT_FALSE(chosen.has_value());
        }
        QFile existing(replaced);
        ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
        EXPECT_EQ(existing.readAll().toStdString(), "bewaard") << "the dialog itself writes nothing";
    }
}
