// Settings of the built program across desktop languages: the program
// started under a virtual X server on a Dutch desktop, then under the C
// locale, then Dutch again, each time with the C library's locale of that
// desktop, keeps what the user entered. Skipped where the X tools or the
// built program are missing.
#include "main/testsupport/StagedCopy.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

struct Axis {
    QString fixed, min, max;
    bool operator==(const Axis&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Axis& a)
{
    return os << a.fixed.toStdString() << ' ' << a.min.toStdString() << ' ' << a.max.toStdString();
}

} // namespace

TEST(StagedSettings, AFixedChartScaleKeepsItsValueWhenTheDesktopLanguageChanges)
{
    if (const auto missing = testsupport::StagedCopy::missing()) GTEST_SKIP() << *missing;
    testsupport::StagedCopy copy;
    ASSERT_TRUE(copy.prepare()) << copy.error.toStdString();
    const QString root = copy.root;
    // The scale as the program left it in its settings file.
    const auto stored = [&] {
        const QString hive = testsupport::readAll(root + "/registry/HKEY_CURRENT_USER.reg");
        const QString graph = hive.mid(hive.indexOf(QStringLiteral("\\ZRV\\Graph]")));
        auto value = [&](const char* name) {
            const QRegularExpression line(QStringLiteral("\"%1\"=\"([^\"]*)\"").arg(QLatin1String(name)));
            const auto m = line.match(graph.left(graph.indexOf(QStringLiteral("\n["))));
            return m.hasMatch() ? m.captured(1) : QStringLiteral("?");
        };
        return Axis{value("FixedLeftAxis"), value("LeftAxisMin"), value("LeftAxisMax")};
    };
    const QList<QPair<QString, QString>> dutch = testsupport::StagedCopy::dutchDesktop();
    const QList<QPair<QString, QString>> plain = {{"LC_ALL", "C"}, {"LANG", "C"}};

    // On a Dutch desktop: Extra, Grafiek opties, Vaste schaal grafiek; the
    // box ticked, -0,5 and 1,5 typed in the user's format, OK.
    const QString enter = QString::fromLatin1(testsupport::kStagedScript) + QStringLiteral(
        "start_program\n"
        "menu_keys 'Vlietkompas - ZRV*' alt+e g s\n"
        "focus 'Schaal voor grafiek' && xdotool key space Tab ctrl+a && xdotool type -- '-0,5'"
        " && xdotool key Tab ctrl+a && xdotool type -- '1,5' && xdotool key Return\n"
        "wait_gone 'Schaal voor grafiek'\n"
        "stop_program\n");
    ASSERT_TRUE(copy.runScript(enter, dutch)) << copy.error.toStdString() << copy.log();
    const Axis entered{"True", "-0.50", "1.50"};
    EXPECT_EQ(stored(), entered) << testsupport::readAll(root + "/stderr.txt").right(3000).toStdString();

    // Started and closed under the C locale, then on the Dutch desktop again.
    const QString startAndStop = QString::fromLatin1(testsupport::kStagedScript) + QStringLiteral("start_program\nstop_program\n");
    ASSERT_TRUE(copy.runScript(startAndStop, plain)) << copy.error.toStdString();
    EXPECT_EQ(stored(), entered) << "after a run under LC_ALL=C";
    ASSERT_TRUE(copy.runScript(startAndStop, dutch)) << copy.error.toStdString();
    EXPECT_EQ(stored(), entered) << "after a run under LC_ALL=nl_NL.UTF-8 again";
    EXPECT_EQ(testsupport::readAll(root + "/exit.txt").split('\n', Qt::SkipEmptyParts), QStringList(3, "0"))
        << testsupport::readAll(root + "/stderr.txt").right(3000).toStdString();

    // A profile that an earlier version left on a Dutch desktop (the user's
    // format, a decimal comma) reads the same under C and is written back
    // in the form every locale reads.
    const QString graph = RegSubKey(QStringLiteral("Graph"));
    ASSERT_TRUE(copy.storeText(graph, "LeftAxisMin", "-0,50") && copy.storeText(graph, "LeftAxisMax", "1,50"));
    ASSERT_TRUE(copy.runScript(startAndStop, plain)) << copy.error.toStdString();
    EXPECT_EQ(stored(), entered) << "an old Dutch text read under LC_ALL=C";
}
