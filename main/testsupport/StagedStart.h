#pragma once
// A start of the program on a copy of the staged demo data (program folder
// bin/ with the language file, Database/ and map/ beside it) in a fresh user
// profile: private registry and data folder, the disclaimer switched off,
// the component libraries registered as the program registers them, program
// ends caught.
#include "main/testsupport/MainProgramTest.h"

#include "main/mainwindow/frmMain.h"
#include "main/shell/Settings.h"
#include "main/shell/Startup.h"
#include "main/shell/TraceLog.h"

#include "forms/ProgramEnd.h"

#include <QDir>
#include <QFile>

class StagedStart : public MainProgramTest {
protected:
    void SetUp() override
    {
        MainProgramTest::SetUp();
        const QString stage = QStringLiteral(VK_STAGE_DIR);
        for (const char* sub : {"bin", "Database", "map", "xdg"}) QDir(dir.path()).mkpath(QString::fromLatin1(sub));
        ASSERT_TRUE(QFile::copy(stage + "/bin/Vlietkompas.lng", dir.path() + "/bin/Vlietkompas.lng"));
        ASSERT_TRUE(QFile::copy(stage + "/Database/ZRV_tarnel.mdb", dir.path() + "/Database/ZRV_tarnel.mdb"));
        for (const QString& f : QDir(stage + "/map").entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(stage + "/map/" + f, dir.path() + "/map/" + f));
        // The picture windows' folders, where the build staged them.
        for (const char* sub : {"Contours", "Photos", "Photo", "Landschapsbeelden", "Visualisaties"})
            copyFolder(stage + "/" + QString::fromLatin1(sub), dir.path() + "/" + QString::fromLatin1(sub));
        forms::App().setPath(dir.path() + "/bin");
        forms::App().setCommand(QString());
        savedXdg = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", (dir.path() + "/xdg").toLocal8Bit());
        shell::registerComponents();
        RegSetString(HKEY_CURRENT_USER, RegSubKey("Windows"), "Disclaimer", "False");
    }
    void TearDown() override
    {
        releaseMainWindow();
        shell::releaseStartupWindows();
        vb::Close();
        shell::DeleteLogFileUnlessKept();
        qputenv("XDG_DATA_HOME", savedXdg);
        MainProgramTest::TearDown();
    }
    static void copyFolder(const QString& from, const QString& to)
    {
        if (!QDir(from).exists()) return;
        QDir().mkpath(to);
        for (const QString& f : QDir(from).entryList(QDir::Files)) QFile::copy(from + "/" + f, to + "/" + f);
        for (const QString& d : QDir(from).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) copyFolder(from + "/" + d, to + "/" + d);
    }
    // The program started on the data with its main window (the classes
    // made, the start's questions answered with their defaults).
    std::shared_ptr<frmMain> startWithMainWindow()
    {
        CreateAllObjects();
        prompts.acceptDefaults();
        EXPECT_TRUE(InitApplication(QString()));
        prompts.acceptDefaults(false);
        prompts.clear();
        return MainWindow();
    }
    QString alternatives() const { return dir.path() + "/xdg/Vlietkompas/AlternatievenZRV.mdb"; }
    // The language file of the sources beside the program, so that a change
    // to it is tested without a new configure.
    static bool useSourceLanguageFile(const QString& root)
    {
        const QString bin = root + "/bin/Vlietkompas.lng";
        QFile::remove(bin);
        return QFile::copy(QStringLiteral(VK_SOURCE_ROOT "/data/Vlietkompas.lng"), bin);
    }
    // A start with the alternatives database stored and present.
    void prepareAlternatives()
    {
        prompts.acceptDefaults();
        ASSERT_TRUE(InitApplication(QString()));
        prompts.clear();
        releaseMainWindow();
        shell::releaseStartupWindows();
        vb::Close();
        gdbReference.reset();
        gdbAlternatives.reset();
        shell::resetGlobals();
        data::resetTables();
    }
    std::vector<QString> promptTexts() const
    {
        std::vector<QString> out;
        for (const auto& r : prompts.records()) out.push_back(r.text);
        return out;
    }

    forms::ProgramEndRecorder ends;
    QByteArray savedXdg;
};
