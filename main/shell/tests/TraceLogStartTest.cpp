// The trace log of a real start with /LOG: its header and the blocks the
// start-up writes appear once each.
#include "main/testsupport/StagedStart.h"

#include <QFile>

namespace {

class TraceLogStart : public StagedStart {};

QString keptLog()
{
    QFile f(shell::keptLogFileName());
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
}

} // namespace

TEST_F(TraceLogStart, TheHeaderAndTheColumnWidthsAreWrittenOnce)
{
    CreateAllObjects();
    prompts.acceptDefaults();
    ASSERT_TRUE(InitApplication(QStringLiteral("/LOG")));
    vb::Close();
    const QString log = keptLog();
    ASSERT_FALSE(log.isEmpty());
    EXPECT_EQ(log.count(QStringLiteral("Vlietkompas version ")), 1) << log.left(600).toStdString();
    EXPECT_EQ(log.count(QStringLiteral("Logfile created at ")), 1);
    EXPECT_TRUE(log.startsWith(QStringLiteral("Vlietkompas version ")));
    // One line per metadata column of the study, once.
    EXPECT_EQ(log.count(QStringLiteral("  set width of logical col  12  to ")), 1) << log.left(2000).toStdString();
}
