#include "forms/Events.h"
#include "forms/ProgramEnd.h"
#include "vb/Files.h"

#include <QFile>
#include <QTemporaryDir>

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
