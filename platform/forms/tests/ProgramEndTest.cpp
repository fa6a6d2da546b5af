#include "forms/Events.h"
#include "forms/ProgramEnd.h"
#include "vb/Files.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>
#include <functional>

#include <gtest/gtest.h>

using namespace forms;

TEST(ProgramEnd, RecorderTurnsEndIntoACatchableException)
{
    ProgramEndRecorder end;
    EXPECT_FALSE(end.ended());
    try {
        endProgram(3);
        FAIL() << "endProgram returned";
    } catch (const ProgramEnded& e) {
        EXPECT_EQ(e.code(), 3);
    }
    EXPECT_TRUE(end.ended());
    EXPECT_EQ(end.lastCode(), 3);

    // An End inside a guarded event handler stops the handler only.
    bool after = false;
    EXPECT_FALSE(runGuarded(QStringLiteral("cmdQuit_Click"), [&] {
        endProgram(0);
        after = true;
    }));
    EXPECT_FALSE(after);
    EXPECT_EQ(end.count(), 2);
    EXPECT_EQ(end.codes(), (std::vector<int>{3, 0}));
}

TEST(ProgramEnd, RealEndClosesTheNumberedFilesAndLeavesWithItsCode)
{
    QTemporaryDir dir;
    const QString log = dir.filePath("Vlietkompas.dbg");
    EXPECT_EXIT(
        {
            vb::Open(log, vb::OpenMode::Output, 99);
            vb::Print(99, {QStringLiteral("Logfile closed at "), vb::Semicolon});
            vb::Print(99, {QStringLiteral("2026-12-13")});
            endProgram(7);
        },
        ::testing::ExitedWithCode(7), "");
    QFile f(log);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("Logfile closed at 2026-12-13\r\n"));
}

// A temporary file still named when the program ends without unwinding (the
// real End, or exit() from inside a library when the display goes away) is
// removed; one its owner forgot again (however often it was named), and any
// other file, stays.
TEST(ProgramEnd, TemporaryFilesStillNamedGoAtTheRealEndAndAtExit)
{
    struct Case {
        const char* how;
        void (*end)();
        std::function<bool(int)> ended;
    };
    const Case cases[] = {
        {"End", [] { endProgram(4); }, ::testing::ExitedWithCode(4)},
        // The test program's own statics may not survive an exit() under a
        // live application object; what counts is that the files went first.
        {"exit()", [] { std::exit(4); }, [](int) { return true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        QTemporaryDir dir;
        const QString named = dir.filePath("VMR1A2F.tmp"), forgotten = dir.filePath("VLM3B4C.tmp"),
                      other = dir.filePath("report.rtf"), twice = dir.filePath("bil5D6E_dem.bil");
        for (const QString& file : {named, forgotten, other, twice}) {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        EXPECT_EXIT(
            {
                removeAtProgramEnd(named);
                removeAtProgramEnd(forgotten);
                forgetAtProgramEnd(forgotten);
                // Named by two owners, removed and forgotten by the first.
                removeAtProgramEnd(twice);
                removeAtProgramEnd(twice);
                forgetAtProgramEnd(twice);
                c.end();
            },
            c.ended, "");
        EXPECT_FALSE(QFile::exists(named));
        EXPECT_TRUE(QFile::exists(forgotten));
        EXPECT_TRUE(QFile::exists(other));
        EXPECT_TRUE(QFile::exists(twice));
    }
}
