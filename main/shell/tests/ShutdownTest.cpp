/*
 * Ends the program through EndApplication under controlled conditions and checks what remains: the
 * question asked, the registry values, the trace log, the windows and the exit code. The end
 * arrives as a forms::ProgramEnded exception, so one test can end the program several times and
 * look at the state in between. The tests steer it through global variables and through a fake
 * main window link that logs its calls. Settings are written back only after they were read, so a
 * test that expects a write first calls startUp or the reader concerned.
 */
#include "ShellFixture.h"

#include "main/shell/Shutdown.h"
#include "main/shell/TraceLog.h"
#include "main/shell/frmProgress.h"

#include "forms/Printers.h"
#include "forms/Screen.h"
#include "language/KVTlng.h"

#include <QFileInfo>
#include <QWidget>

#include <vector>

namespace {

// A main window link that records the calls shutdown makes.
class FakeMainWindow : public shell::MainWindowLink {
public:
    // Keeps a reference to the caller's vector, which must outlive each call that logs into it.
    explicit FakeMainWindow(std::vector<QString>& log) : log_(log)
    {
        // The object name is also the value name under "Windows" where the tests look for the
        // stored placement.
        widget.setObjectName("frmMain");
        widget.setGeometry(10, 20, 200, 100);
        widget.show();
        forms::Forms().registerWindow(&widget);
    }
    // Runs before the widget member is destroyed, so the list of forms is not left with a dangling
    // pointer.
    ~FakeMainWindow() override { forms::Forms().unregisterWindow(&widget); }
    QWidget* window() override
    {
        // Each request is logged, so the number of entries counts: one end asks once when
        // positions are not kept and twice when they are.
        log_.push_back("window");
        return &widget;
    }
    bool keepWindowPositions() const override { return keepPositions; }
    bool keepColumnSettings() const override { return keepColumns; }
    void SaveColumnSettings() override { log_.push_back("SaveColumnSettings"); }

    QWidget widget;
    bool keepPositions = false;
    bool keepColumns = false;

private:
    std::vector<QString>& log_;
};

// Two printers with "Office" as default, so that a result of "PDF" cannot come from the default.
class FixedPrinters : public forms::PrinterProvider {
public:
    QStringList printerNames() const override { return {"Office", "PDF"}; }
    QString defaultPrinterName() const override { return "Office"; }
};

class ShutdownTest : public ShellFixture {
protected:
    // Reads every setting as start-up does and opens the trace log.
    void startUp(const QString& commandLine)
    {
        // Each reader also makes its setting eligible for writing at the end; a skipped one would
        // leave the registry untouched.
        shell::ReadLanguageSetting();
        shell::ReadColourSettings(false);
        shell::ReadCostMultiplierSetting();
        shell::ReadGraphSettings(false);
        shell::ReadMRUList(false);
        // An empty command line gives a temporary log that the end deletes, "-LOG" one that stays.
        shell::OpenLogFile(commandLine);
    }
    forms::ProgramEndRecorder end;
};

TEST_F(ShutdownTest, UnsavedChangesQuestion)
{
    gblnAltChanged = true;
    prompts.answer(forms::vbNo);
    // Answering No makes EndApplication return False instead of throwing, and the program goes on.
    EXPECT_FALSE(EndApplication(true));
    EXPECT_EQ(prompts.last().text, "Het inrichtingsalternatief is veranderd. Wilt u echt stoppen?");
    EXPECT_EQ(forms::buttonSet(prompts.last().buttons), forms::vbYesNo);
    EXPECT_EQ(forms::iconOf(prompts.last().buttons), forms::vbQuestion);
    EXPECT_FALSE(end.ended());
    // The profile starts without a hive file, so its absence shows that a refused end wrote
    // nothing.
    EXPECT_FALSE(QFileInfo::exists(reg::hiveFile(reg::Root::CurrentUser)));

    prompts.answer(forms::vbYes);
    EXPECT_THROW(EndApplication(true), forms::ProgramEnded);
    EXPECT_TRUE(end.ended());

    // Without changes, or without asking, no question at all.
    prompts.clear();
    // The question needs both conditions: first asking without changes, then changes without
    // asking.
    gblnAltChanged = false;
    EXPECT_THROW(EndApplication(true), forms::ProgramEnded);
    gblnAltChanged = true;
    EXPECT_THROW(EndApplication(false), forms::ProgramEnded);
    EXPECT_EQ(prompts.count(), 0u);
}

TEST_F(ShutdownTest, WritesBackWhatWasReadAndClosesTheLog)
{
    auto printers = forms::setPrinterProvider(std::make_shared<FixedPrinters>());
    startUp("");
    // Copied before the end, so the later check does not depend on what the end leaves in the
    // global.
    const QString log = gstrLogFile;
    // Changed after reading, so the values found in the registry below can only come from the
    // write at the end.
    gintLanguage = 2;
    glngColours[0] = 123;
    gdblCostFactor = 0.5;
    gsngLeftAxisMax = 3.0f;
    gstrPrinterDevice = "PDF";
    AddToMRUList("Plan B", 7);

    EXPECT_THROW(EndApplication(false), forms::ProgramEnded);
    EXPECT_EQ(end.lastCode(), 0);
    EXPECT_EQ(RegGetDWord(HKEY_CURRENT_USER, gstrRegKey, "Language", 0), 2);
    EXPECT_EQ(RegGetDWord(HKEY_CURRENT_USER, sub("Colours"), "ColAlt", 0), 123);
    // Visual Basic's Str format: a space in the place of the sign and no zero before the point, so
    // 0.5 becomes " .5". The axis value below has two fixed decimals instead.
    EXPECT_EQ(RegGetString(HKEY_CURRENT_USER, sub("CostMultiplier"), "Value", ""), " .5");
    EXPECT_EQ(RegGetString(HKEY_CURRENT_USER, sub("Graph"), "LeftAxisMax", ""), "3.00");
    // One list entry is spread over two keys that share the value name "0": the name here, the id
    // in the next.
    EXPECT_EQ(RegGetString(HKEY_CURRENT_USER, sub("MRU Names"), "0", ""), "Plan B");
    EXPECT_EQ(RegGetDWord(HKEY_CURRENT_USER, sub("MRU IDs"), "0", 0), 7);
    // The printer found at start-up is the program's printer again.
    EXPECT_EQ(forms::Printer().DeviceName(), "PDF");
    // The temporary log is gone, every file is closed.
    EXPECT_FALSE(QFileInfo::exists(log));
    EXPECT_FALSE(vb::IsOpen(LOGFILE));
    forms::setPrinterProvider(printers);
}

TEST_F(ShutdownTest, KeptLogEndsWithTheClosingLine)
{
    startUp("-LOG");
    vb::Print(LOGFILE, {"work"});
    EXPECT_THROW(EndApplication(false), forms::ProgramEnded);
    const QByteArray text = readFile(dir.path() + "/Vlietkompas.dbg");
    EXPECT_TRUE(text.endsWith("work\r\n\r\nLogfile closed at 2026-03-14 09:05:07\r\n")) << text.toStdString();
}

TEST_F(ShutdownTest, AnEndDuringStartUpOverwritesNoStoredSetting)
{
    // Written directly, without the readers, so the globals still hold their start values; an
    // unconditional write back would replace these.
    RegSetDWord(HKEY_CURRENT_USER, gstrRegKey, "Language", 3);
    RegSetDWord(HKEY_CURRENT_USER, sub("Colours"), "ColAlt", 42);
    RegSetString(HKEY_CURRENT_USER, sub("Graph"), "LeftAxisMin", "7");
    RegSetString(HKEY_CURRENT_USER, sub("MRU Names"), "0", "Alt A");
    RegSetDWord(HKEY_CURRENT_USER, sub("MRU IDs"), "0", 5);
    RegSetString(HKEY_CURRENT_USER, sub("CostMultiplier"), "Value", " 2");
    // Comparing the whole file also catches values that the end would add, not just changed ones.
    const QByteArray before = readFile(reg::hiveFile(reg::Root::CurrentUser));
    // Nothing read, no log opened yet: the end fails silently where it must.
    EXPECT_THROW(EndApplication(false), forms::ProgramEnded);
    EXPECT_EQ(readFile(reg::hiveFile(reg::Root::CurrentUser)), before);
    EXPECT_EQ(prompts.count(), 0u);
}

TEST_F(ShutdownTest, MainWindowPlacementAndColumnsOnlyWhenLoadedAndChecked)
{
    std::vector<QString> calls;
    auto main = std::make_shared<FakeMainWindow>(calls);
    shell::setMainWindowLink(main);

    // Not loaded: the main window is left alone.
    EXPECT_THROW(EndApplication(false), forms::ProgramEnded);
    EXPECT_TRUE(calls.empty());

    gblnMainLoaded = true;
    EXPECT_THROW(EndApplication(false), forms::ProgramEnded);
    EXPECT_EQ(calls, std::vector<QString>({"window"}));
    EXPECT_TRUE(main->widget.isHidden());
    EXPECT_FALSE(reg::queryValue(reg::Root::CurrentUser, sub("Windows"), "frmMain"));

    // The widget is still hidden from the previous end; its placement is stored all the same.
    calls.clear();
    main->keepPositions = true;
    main->keepColumns = true;
    EXPECT_THROW(EndApplication(false), forms::ProgramEnded);
    EXPECT_EQ(calls, std::vector<QString>({"window", "window", "SaveColumnSettings"}));
    EXPECT_TRUE(reg::queryValue(reg::Root::CurrentUser, sub("Windows"), "frmMain"));
}

TEST_F(ShutdownTest, OtherWindowsAreUnloaded)
{
    frmProgress progress;
    progress.Load();
    ASSERT_TRUE(progress.IsLoaded());
    // Stands in for the main window, which the end must leave registered while it unloads
    // frmProgress. The test therefore unregisters it itself.
    QWidget mainWindow;
    mainWindow.setObjectName("frmMain");
    forms::Forms().registerWindow(&mainWindow);
    EXPECT_THROW(EndApplication(false), forms::ProgramEnded);
    EXPECT_FALSE(progress.IsLoaded());
    EXPECT_TRUE(forms::Forms().contains(&mainWindow));
    forms::Forms().unregisterWindow(&mainWindow);
}

TEST_F(ShutdownTest, UnknownStringsFileOnlyWhileCollecting)
{
    const QString unknowns = dir.path() + "/unknowns.lng";
    gobjLanguage = std::make_shared<KVTlng>();
    gobjLanguage->setCollectUnknownStrings(false);
    EXPECT_THROW(EndApplication(false), forms::ProgramEnded);
    EXPECT_FALSE(QFileInfo::exists(unknowns));

    // Same object with only the switch changed, so the file depends on the switch alone.
    gobjLanguage->setCollectUnknownStrings(true);
    EXPECT_THROW(EndApplication(false), forms::ProgramEnded);
    EXPECT_TRUE(QFileInfo::exists(unknowns));
}

TEST_F(ShutdownTest, FailedCostFactorWriteShowsItsMessage)
{
    // The value is read while the hive is still good and the damage comes afterwards, so it is the
    // write that fails. The end still completes after the message.
    shell::ReadCostMultiplierSetting();
    damageHive();
    prompts.answer(forms::vbOK);
    EXPECT_THROW(EndApplication(false), forms::ProgramEnded);
    ASSERT_EQ(prompts.count(), 1u);
    EXPECT_EQ(prompts.last().text, "Fout bij schrijven kostenfactor.");
    EXPECT_EQ(forms::iconOf(prompts.last().buttons), forms::vbCritical);
}

} // namespace
