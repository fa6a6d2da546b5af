/*
 * Follows the trace log from opening to deletion, and the error reporter from a raised error to
 * the answer that decides what happens next. The log tests share one path: OpenLogFile sets
 * gstrLogFile, the header and later lines go to that file, vb::Close ends the writing, and the
 * file is then read back by name and compared byte for byte. The reporter tests queue their
 * answers in prompts before the call that shows the box, and read its text and buttons from
 * prompts.last() afterwards.
 */
#include "ShellFixture.h"

#include "main/shell/ErrorReporter.h"
#include "main/shell/Shutdown.h"
#include "main/shell/Startup.h"
#include "main/shell/TraceLog.h"

#include "language/KVTlng.h"
#include "map/document/MapLib.h"
#include "vb/Codec.h"
#include "vb/Files.h"

#include <QFileInfo>

namespace {

class TraceLogTest : public ShellFixture {};

// The moment is a literal, so the comparisons hold only while the clock that the log reads stands
// still at this time.
const QByteArray kHeader = "Vlietkompas version 2.00.0010\r\n"
                           "\r\n"
                           "Logfile created at 2026-03-14 09:05:07\r\n"
                           "\r\n";

TEST_F(TraceLogTest, VersionText)
{
    // The second number is filled to two digits and the third to four, the first is left as it is:
    // 1, 5, 12 gives 1.05.0012.
    EXPECT_EQ(shell::versionText(2, 0, 10), "2.00.0010");
    EXPECT_EQ(shell::versionText(1, 5, 12), "1.05.0012");
    // Dutch groups thousands with a point; 5678 must not become 5.678 in a version.
    vb::LocaleScope nl(QLocale(QLocale::Dutch, QLocale::Netherlands));
    EXPECT_EQ(shell::versionText(12, 34, 5678), "12.34.5678");
}

TEST_F(TraceLogTest, LogSwitchKeepsDbgInProgramFolder)
{
    // The switch may stand anywhere, in either case, after a slash or a dash, and may be the start
    // of a longer word.
    for (const char* cmd : {"/LOG", "-log", "x /Log y", "/logging"}) EXPECT_TRUE(shell::hasLogSwitch(cmd)) << cmd;
    // The slash must touch the word: with a blank between them it is no switch.
    for (const char* cmd : {"", "/RESET", "LOG", "/ LOG"}) EXPECT_FALSE(shell::hasLogSwitch(cmd)) << cmd;

    shell::OpenLogFile("/reset -log");
    shell::WriteLogHeader();
    EXPECT_EQ(gstrLogFile, dir.path() + "/Vlietkompas.dbg");
    EXPECT_TRUE(shell::LogFileIsOpen());
    // Lines written by other routines: items joined directly, numbers with
    // their sign blank and a trailing blank, commas to the next zone.
    vb::Print(LOGFILE, {"Routine ChangeProjectState(", 12, ")"});
    // The comma moves on to the next zone of 14 columns, so "a" is followed by 13 blanks and "b"
    // stands in column 15. The closing semicolon holds back the line end, which is why -3 lands on
    // the same line.
    vb::Print(LOGFILE, {"a", vb::Comma, "b", vb::Semicolon});
    vb::Print(LOGFILE, {-3});
    shell::LogLine("SetGlobals()");
    shell::WriteLogClosing();
    vb::Close();
    // The name ends in .dbg, so this call must leave the file in place for the comparison below.
    shell::DeleteLogFileUnlessKept();
    EXPECT_EQ(readFile(gstrLogFile), kHeader + "Routine ChangeProjectState( 12 )\r\n"
                                               "a             b-3 \r\n"
                                               "SetGlobals()\r\n"
                                               "\r\n"
                                               "Logfile closed at 2026-03-14 09:05:07\r\n");
}

// What the map library passes over (a legend block left out of the legend at
// every repaint, written once) is a line of the program's trace log.
TEST_F(TraceLogTest, TheMapLibrarysTraceLinesGoToTheTraceLog)
{
    shell::registerComponents();
    shell::OpenLogFile("/LOG");
    shell::WriteLogHeader();
    ovnMap::trace("ovnMap: the legend block of layer \"Rivieren\" is left out: error 438: x");
    vb::Close();
    EXPECT_EQ(readFile(gstrLogFile), kHeader + "ovnMap: the legend block of layer \"Rivieren\" is left out: error 438: x\r\n");
    // The handler lives in the library, not in the fixture; left set, it would carry over into
    // later tests.
    ovnMap::setTraceHandler({});
}

TEST_F(TraceLogTest, ASecondLogRunEmptiesTheFile)
{
    QFile old(dir.path() + "/Vlietkompas.dbg");
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // These 97 bytes are more than the 75 of the header, so a file opened without being emptied
    // would still show the last 22 of them.
    old.write("an old log that is much longer than the new header and closing lines together ... ... ... ... ...");
    old.close();
    shell::OpenLogFile("/LOG");
    shell::WriteLogHeader();
    vb::Close();
    EXPECT_EQ(readFile(gstrLogFile), kHeader);
}

TEST_F(TraceLogTest, TemporaryLogIsRemovedAndReloadKeepsTheOpenOne)
{
    // Without the switch the log goes to a temporary file, which the clean-up at the end removes.
    shell::OpenLogFile("");
    shell::WriteLogHeader();
    const QString first = gstrLogFile;
    const QFileInfo fi(first);
    EXPECT_TRUE(fi.fileName().startsWith("VLM")) << first.toStdString();
    EXPECT_TRUE(fi.fileName().endsWith(".tmp"));
    EXPECT_TRUE(fi.exists());

    // A reloading run writes on into the same file and keeps its name.
    shell::OpenLogFile("");
    shell::WriteLogHeader();
    EXPECT_EQ(gstrLogFile, first);
    vb::Close();
    // Two headers in a row show that the second opening neither emptied the file nor moved to
    // another one.
    EXPECT_EQ(readFile(first), kHeader + kHeader);

    shell::DeleteLogFileUnlessKept();
    EXPECT_FALSE(QFileInfo::exists(first));
}

TEST_F(TraceLogTest, DeletionComparesTheEndingExactly)
{
    struct Case {
        const char* name;
        bool kept;
    } cases[] = {{"keep.dbg", true}, {"gone.DBG", false}, {"gone.tmp", false}, {"gone.dbgx", false}};
    // Only the exact lower-case ending .dbg keeps a file. The last row shows that .dbg must also
    // be the end of the name, not just occur in it.
    for (const auto& c : cases) {
        gstrLogFile = dir.path() + "/" + c.name;
        QFile f(gstrLogFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.close();
        shell::DeleteLogFileUnlessKept();
        EXPECT_EQ(QFileInfo::exists(gstrLogFile), c.kept) << c.name;
    }
    // An empty name, as when no log was opened, must pass without an error.
    gstrLogFile.clear();
    EXPECT_NO_THROW(shell::DeleteLogFileUnlessKept());
}

TEST_F(TraceLogTest, TranslationFailureLineAndIndexBack)
{
    shell::OpenLogFile("/LOG");
    shell::WriteLogHeader();
    shell::CheckTranslation("frmVisualisation"); // no language object: nothing to report
    gobjLanguage = std::make_shared<KVTlng>();
    // Puts the language object in the failed state that CheckTranslation reports; the call then
    // sets the index back to gintLanguage, here 2.
    gobjLanguage->setIndex(-1);
    gintLanguage = 2;
    shell::CheckTranslation("frmVisualisation");
    EXPECT_EQ(gobjLanguage->Index(), 2);
    shell::CheckTranslation("frmVisualisation"); // index fine now: no second line
    vb::Close();
    // The file holds bytes of code page 1252, so the error text is converted before it is
    // compared.
    EXPECT_EQ(readFile(gstrLogFile), kHeader + "Fout bij vertalen frmVisualisation: " +
                                         vb::toCp1252(gobjLanguage->LastError()) + "\r\n");
}

// ---- the common error reporter ------------------------------------------------

class ReporterTest : public ShellFixture {};

TEST_F(ReporterTest, BoxesAndAnswers)
{
    prompts.answer(forms::vbRetry);
    EXPECT_EQ(ReportError(13, "Type mismatch", "RecalcAlt"), forms::vbRetry);
    const auto& r = prompts.last();
    EXPECT_EQ(r.text, "Fout 13 (Type mismatch) in routine RecalcAlt.");
    EXPECT_EQ(r.title, "Vlietkompas");
    EXPECT_EQ(forms::buttonSet(r.buttons), forms::vbAbortRetryIgnore);
    EXPECT_EQ(forms::iconOf(r.buttons), forms::vbCritical);
    // Enter chooses Ignore.
    EXPECT_EQ(forms::defaultButtonOf(r.buttons), 3);
    EXPECT_TRUE(r.buttons & forms::vbMsgBoxSetForeground);

    prompts.answer(forms::vbOK);
    // Error number 0 has a text of its own and leaves no choice: the box has just an OK button.
    EXPECT_EQ(ReportError(0, "", "GetReference"), forms::vbOK);
    EXPECT_EQ(prompts.last().text, "Vreemd, fout 0 in procedure GetReference.");
    EXPECT_EQ(forms::buttonSet(prompts.last().buttons), forms::vbOKOnly);
    EXPECT_EQ(forms::iconOf(prompts.last().buttons), forms::vbCritical);
    // A queued answer left over would mean that an expected box did not appear.
    EXPECT_EQ(prompts.pending(), 0u);
}

TEST_F(ReporterTest, StepsFollowTheAnswer)
{
    int runs = 0;
    auto failTwice = [&] {
        // Runs 1 and 2 fail and each uses up one Retry; run 3 succeeds, so the result is true
        // after three runs.
        if (++runs <= 2) vb::raise(vb::err::DivisionByZero);
    };
    prompts.answer(forms::vbRetry).answer(forms::vbRetry);
    EXPECT_TRUE(shell::runReported("InitGraph", failTwice));
    EXPECT_EQ(runs, 3);

    prompts.answer(forms::vbIgnore);
    // A standard C++ exception is reported like a vb error. Ignore gives true although the step
    // did not finish, so true means "go on", not "done".
    EXPECT_TRUE(shell::runReported("InitGraph", [] { throw std::runtime_error("boom"); }));

    prompts.answer(forms::vbAbort);
    // For a routine outside the named ones Abort gives false and the program goes on running.
    EXPECT_FALSE(shell::runReported("InitGraph", [] { vb::raise(5); }));

    prompts.answer(forms::vbOK);
    // OK on the box for error 0 counts as a stop, as Abort does.
    EXPECT_FALSE(shell::runReported("InitGraph", [] { vb::raise(0); }));
    EXPECT_EQ(prompts.last().text, "Vreemd, fout 0 in procedure InitGraph.");
    EXPECT_EQ(prompts.pending(), 0u);
}

TEST_F(ReporterTest, AbortEndsTheProgramInTheNamedRoutines)
{
    EXPECT_TRUE(shell::abortEndsProgram("Main"));
    EXPECT_TRUE(shell::abortEndsProgram("PrintDetails"));
    EXPECT_FALSE(shell::abortEndsProgram("LoadLanguage"));
    // The routine name is compared with its case: "Main" ends the program, "main" does not.
    EXPECT_FALSE(shell::abortEndsProgram("main"));

    // In place before the Abort, so that the end of the program reaches the test as a ProgramEnded
    // exception instead of ending the test run.
    forms::ProgramEndRecorder end;
    prompts.answer(forms::vbAbort);
    EXPECT_THROW(shell::runReported("ChangeProjectState", [] { vb::raise(9); }), forms::ProgramEnded);
    EXPECT_TRUE(end.ended());
}

} // namespace
