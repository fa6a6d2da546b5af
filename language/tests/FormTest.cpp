// Translating windows and switching the language of open windows.
#include "LngTestSupport.h"

#include "forms/Application.h"
#include "forms/TranslatableWindow.h"

#include <QComboBox>
#include <QDateTime>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// A small window: a menu with a separator, a label, a button with a tool tip,
// a drop-down list, a list, a grid with headers and a timer.
struct Sample {
    std::unique_ptr<QMainWindow> window = std::make_unique<QMainWindow>();
    QMenu* file = nullptr;
    QAction* open = nullptr;
    QAction* separator = nullptr;
    QLabel* label = nullptr;
    QLabel* second = nullptr;
    QPushButton* button = nullptr;
    QComboBox* dropDown = nullptr;
    QListWidget* list = nullptr;
    QTableWidget* grid = nullptr;

    Sample()
    {
        window->setWindowTitle("Opties");
        file = window->menuBar()->addMenu("&Bestand");
        open = file->addAction("&Openen");
        separator = file->addSeparator();
        auto* central = new QWidget(window.get());
        label = new QLabel("Naam", central);
        second = new QLabel("Benaming", central);
        button = new QPushButton("Opties", central);
        button->setToolTip("Naam");
        dropDown = new QComboBox(central);
        dropDown->addItems({"Waal", "Eén"});
        list = new QListWidget(central);
        list->addItems({"Waal", "Onbekend"});
        grid = new QTableWidget(2, 2, central);
        grid->setHorizontalHeaderLabels({"Naam", "Opties"});
        grid->setVerticalHeaderLabels({"Waal", "7"});
        new QVBoxLayout(central);
        window->setCentralWidget(central);
        new QTimer(window.get());
    }

    QStringList texts() const
    {
        return {window->windowTitle(), file->title(), open->text(), label->text(), second->text(),
                button->text(), button->toolTip(), dropDown->currentText(), dropDown->itemText(0),
                list->item(0)->text(), grid->horizontalHeaderItem(0)->text(), grid->verticalHeaderItem(0)->text()};
    }
};

QStringList withBenaming(QStringList lines, const QString& english, const QString& german)
{
    lines << QStringLiteral("8,\"Benaming\",\"%1\",\"%2\"").arg(english, german);
    return lines;
}

TEST_F(LngTest, TranslateFormSkipsWhatAControlLacks)
{
    auto lng = load(write("std.lng", standardLines()));
    lng->setDoText(true);
    lng->setDoLists(true);
    Sample s;
    lng->TranslateForm(s.window.get());
    EXPECT_EQ(lng->LastError(), "");
    EXPECT_EQ(lng->Index(), 1);
    EXPECT_EQ(s.file->title(), "&File");
    EXPECT_EQ(s.open->text(), "&Open");
    EXPECT_TRUE(s.separator->isSeparator());
    EXPECT_EQ(s.label->text(), "Name");
    EXPECT_EQ(s.button->text(), "Opties"); // empty English text
    EXPECT_EQ(s.button->toolTip(), "Name");
    EXPECT_EQ(s.dropDown->itemText(0), "Waal river");
    EXPECT_EQ(s.dropDown->itemText(1), "One");
    EXPECT_EQ(s.list->item(0)->text(), "Waal river");
    EXPECT_EQ(s.list->item(1)->text(), "Onbekend");
    // Not switched on: the window's own caption and the grid.
    EXPECT_EQ(s.window->windowTitle(), "Opties");
    EXPECT_EQ(s.grid->horizontalHeaderItem(0)->text(), "Naam");
}

TEST_F(LngTest, TranslateFormCaptionAndGridSwitches)
{
    auto lng = load(write("std.lng", standardLines()), 2);
    lng->setDoCaption(false);
    lng->setDoToolTipText(false);
    lng->setDoFormCap(true);
    lng->setDoSpread(true);
    Sample s;
    lng->TranslateForm(s.window.get());
    EXPECT_EQ(lng->LastError(), "");
    EXPECT_EQ(s.window->windowTitle(), "Optionen");
    EXPECT_EQ(s.grid->horizontalHeaderItem(0)->text(), "Name");
    EXPECT_EQ(s.grid->horizontalHeaderItem(1)->text(), "Optionen");
    EXPECT_EQ(s.grid->verticalHeaderItem(0)->text(), "Waal");
    EXPECT_EQ(s.grid->verticalHeaderItem(1)->text(), "7");
    EXPECT_EQ(s.label->text(), "Naam");
}

TEST_F(LngTest, FontSwitchAloneDoesNothingAndWithOthersSetsTheFont)
{
    auto lng = load(write("std.lng", standardLines()), 2);
    for (auto setter : {&KVTlng::setDoCaption, &KVTlng::setDoToolTipText}) (lng.get()->*setter)(false);
    lng->setDoFont(true);
    Sample s;
    const QString family = s.label->font().family();
    lng->TranslateForm(s.window.get());
    EXPECT_EQ(s.label->font().family(), family);
    EXPECT_FALSE(s.label->property("CharSet").isValid());

    lng->setDoCaption(true);
    lng->TranslateForm(s.window.get());
    EXPECT_EQ(s.label->text(), "Name");
    EXPECT_EQ(s.label->font().family(), "Times New Roman");
    EXPECT_EQ(s.label->property("CharSet").toInt(), 161);
    EXPECT_EQ(lng->LastError(), "");
}

TEST_F(LngTest, FontDefaultsWithoutFontAndCharSetRecords)
{
    const QString path = write("nofonts.lng", {
                                                  R"(0,"version",2)",
                                                  R"(-99999,2,"Sleutel","English")",
                                                  R"(1,"Naam","Name")",
                                              });
    auto lng = load(path);
    ASSERT_EQ(lng->LastError(), "");
    lng->setDoFont(true);
    Sample s;
    s.label->setProperty("CharSet", 161);
    lng->TranslateForm(s.window.get());
    EXPECT_EQ(s.label->text(), "Name");
    EXPECT_EQ(s.label->font().family(), "Courier New");
    EXPECT_EQ(s.label->property("CharSet").toInt(), 0);
}

TEST_F(LngTest, TranslatedWindowTextsAreCollectedAsUnknown)
{
    auto lng = load(write("std.lng", standardLines()));
    Sample s;
    lng->TranslateForm(s.window.get());
    lng->setCollectUnknownStrings(true);
    lng->TranslateForm(s.window.get()); // reads its own translations as keys
    EXPECT_EQ(s.label->text(), "Name");
    const QString path = dir.filePath("unknowns.lng");
    lng->SaveUnknownStrings(path);
    EXPECT_EQ(read(path), QByteArray("1000,\"&File\",\"\",\"\"\r\n"
                                     "1001,\"&Open\",\"\",\"\"\r\n"
                                     "1002,\"Name\",\"\",\"\"\r\n"
                                     "1003,\"Benaming\",\"\",\"\"\r\n"));
}

TEST_F(LngTest, TranslateFormFailsWhileNoLanguageIsSelected)
{
    auto lng = load(write("std.lng", standardLines()));
    lng->setIndex(-1);
    Sample s;
    lng->TranslateForm(s.window.get());
    EXPECT_EQ(lng->LastError(), "Error 9 (Subscript out of range) in CaptionLanguage");
    EXPECT_EQ(s.label->text(), "Naam");
    // Single texts still translate.
    EXPECT_EQ(lng->TranslateStr("Naam"), "Name");

    // Nothing loaded, or no window: nothing happens.
    KVTlng empty;
    empty.TranslateForm(s.window.get());
    lng->setIndex(1);
    lng->ClearLastError();
    lng->TranslateForm(nullptr);
    EXPECT_EQ(empty.LastError(), "");
    EXPECT_EQ(lng->LastError(), "");
}

TEST_F(LngTest, SetLanguageSameFileGoesStraightFromOldTextsToNew)
{
    const QString path = write("std.lng", withBenaming(standardLines(), "Name", "Bezeichnung"));
    auto lng = load(path);
    Sample s;
    lng->TranslateForm(s.window.get());
    EXPECT_EQ(s.second->text(), "Name");
    lng->setCollectUnknownStrings(true);
    lng->TranslateStr("Verzameld");
    lng->setCollectUnknownStrings(false);

    forms::WindowList windows{s.window.get()};
    lng->SetLanguage(path, 2, &windows);
    EXPECT_EQ(lng->LastError(), "");
    EXPECT_EQ(lng->Index(), 2);
    EXPECT_EQ(s.label->text(), "Name");
    // Both items showed "Name": both take the first item's new text.
    EXPECT_EQ(s.second->text(), "Name");
    EXPECT_EQ(s.open->text(), "&Öffnen");
    EXPECT_EQ(s.button->text(), "Optionen");
    EXPECT_EQ(s.dropDown->itemText(0), "Waal"); // lists are off

    // The file did not change: what was collected is kept.
    const QString unknowns = dir.filePath("unknowns.lng");
    lng->SaveUnknownStrings(unknowns);
    EXPECT_EQ(read(unknowns), QByteArray("1000,\"Verzameld\",\"\",\"\"\r\n"));
}

TEST_F(LngTest, SetLanguageOtherFileGoesBackThroughTheKeys)
{
    const QString first = write("first.lng", standardLines());
    const QString second = write("second.lng", {
                                                   R"(0,"version",2)",
                                                   R"(-99999,2,"Sleutel","English")",
                                                   R"x(1,"Opties","Options (B)")x",
                                                   R"x(2,"Naam","Name (B)")x",
                                               });
    auto lng = load(first);
    Sample s;
    lng->setDoFormCap(true);
    lng->TranslateForm(s.window.get());
    lng->setCollectUnknownStrings(true);
    lng->TranslateStr("Verzameld");
    lng->setCollectUnknownStrings(false);
    ASSERT_EQ(s.open->text(), "&Open");

    forms::WindowList windows{s.window.get()};
    lng->SetLanguage("  " + second + " ", 1, &windows);
    EXPECT_EQ(lng->LastError(), "");
    EXPECT_EQ(lng->File(), second);
    EXPECT_EQ(s.label->text(), "Name (B)");
    EXPECT_EQ(s.button->text(), "Options (B)");
    EXPECT_EQ(s.window->windowTitle(), "Options (B)");
    EXPECT_EQ(s.open->text(), "&Openen"); // no entry in the new file: its key
    EXPECT_EQ(s.file->title(), "&Bestand");

    // Another file drops what was collected.
    const QString unknowns = dir.filePath("unknowns.lng");
    lng->SaveUnknownStrings(unknowns);
    EXPECT_EQ(read(unknowns), QByteArray());
}

TEST_F(LngTest, SetLanguageWithAMissingFileChangesNothingElse)
{
    const QString path = write("std.lng", standardLines());
    auto lng = load(path);
    Sample s;
    lng->TranslateForm(s.window.get());
    const QStringList before = s.texts();
    forms::WindowList windows{s.window.get()};
    const QString missing = dir.filePath("missing.lng");
    lng->SetLanguage(missing, 2, &windows);
    EXPECT_EQ(lng->LastError(), QString("File '%1' does not exist.").arg(missing));
    EXPECT_EQ(lng->Index(), -1);
    EXPECT_EQ(lng->File(), path);
    EXPECT_EQ(s.texts(), before);
    EXPECT_EQ(lng->TranslateStr("Naam"), "Name");
}

TEST_F(LngTest, SetLanguageWithAnUnloadableFileLeavesKeyTexts)
{
    auto lng = load(write("std.lng", standardLines()));
    Sample s;
    const QStringList keys = s.texts();
    lng->TranslateForm(s.window.get());
    ASSERT_NE(s.texts(), keys);
    const QString bad = write("bad.lng", {R"(-99999,2,"Key","English")", R"(1,"Naam","Name")"});
    forms::WindowList windows{s.window.get()};
    forms::setMousePointer(forms::vbCrosshair);
    lng->SetLanguage(bad, 1, &windows);
    EXPECT_EQ(forms::MousePointer(), forms::vbCrosshair); // the pointer shown before comes back
    forms::setMousePointer(forms::vbDefault);
    EXPECT_EQ(lng->LastError(), QString("File %1 is not a valid LNG file.").arg(bad));
    EXPECT_EQ(lng->Index(), -1);
    EXPECT_EQ(lng->Count(), 0);
    EXPECT_EQ(s.texts(), keys);
    EXPECT_EQ(lng->TranslateStr("Naam"), "Naam");
}

TEST_F(LngTest, SetLanguageReloadsAFileChangedOnDisk)
{
    const QString path = write("std.lng", standardLines());
    auto lng = load(path);
    Sample s;
    lng->TranslateForm(s.window.get());
    lng->setCollectUnknownStrings(true);
    lng->TranslateStr("Verzameld");
    lng->setCollectUnknownStrings(false);

    // The file is rewritten with other texts and a later date.
    write("std.lng", withBenaming(QStringList(standardLines()).replaceInStrings("\"Name\"", "\"Name (new)\""),
                                  "Name", "Bezeichnung"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
    f.close();

    forms::WindowList windows{s.window.get()};
    lng->SetLanguage(path, 1, &windows);
    EXPECT_EQ(lng->LastError(), "");
    EXPECT_EQ(s.label->text(), "Name (new)"); // through the key, not the old text
    const QString unknowns = dir.filePath("unknowns.lng");
    lng->SaveUnknownStrings(unknowns);
    EXPECT_EQ(read(unknowns), QByteArray());
}

} // namespace
