// Every window of the program connects its handlers guarded: an error in a
// handler goes to the common reporter and the program goes on. A handler
// connected with a plain QObject::connect lets the error leave through Qt's
// event loop, which ends the program. This test reads the sources of the
// program's and the map library's windows (every class on forms::Form) and
// fails on a Qt connection there whose handler is not guarded.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

namespace {

QString readSource(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The C++ sources under the folder, tests left out.
QStringList productSources(const QString& folder)
{
    QStringList out;
    QDirIterator it(folder, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (!path.contains(QStringLiteral("/tests/"))) out << path;
    }
    out.sort();
    return out;
}

// The text of a call from its opening parenthesis to the matching closing
// one (string and character literals skipped).
QString callText(const QString& text, qsizetype open)
{
    int depth = 0;
    for (qsizetype i = open; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            for (++i; i < text.size() && text.at(i) != c; ++i)
                if (text.at(i) == QLatin1Char('\\')) ++i;
            continue;
        }
        if (c == QLatin1Char('(')) ++depth;
        if (c == QLatin1Char(')') && --depth == 0) return text.mid(open, i - open + 1);
    }
    return text.mid(open);
}

// "file:line: call" for every Qt connection in the text whose handler runs
// unguarded. A handler is guarded when it goes through forms::on or runs its
// body through forms::runGuarded; a Qt slot of Qt's own classes
// (&QDialog::accept) throws none of the program's errors.
QStringList unguardedConnections(const QString& file, const QString& text)
{
    QStringList out;
    // Qt's connect, not an event's member (event.connect) nor disconnect.
    static const QRegularExpression connect(QStringLiteral(R"((?<![\w.>])(?:QObject::)?connect\s*\()"));
    static const QRegularExpression qtSlot(QStringLiteral(R"(,\s*&Q\w+::\w+\s*\)$)"));
    for (const auto& m : connect.globalMatch(text)) {
        const QString call = callText(text, m.capturedEnd() - 1);
        if (call.contains(QStringLiteral("runGuarded")) || qtSlot.match(call).hasMatch()) continue;
        const auto line = text.left(m.capturedStart()).count(QLatin1Char('\n')) + 1;
        out << QStringLiteral("%1:%2: connect%3").arg(file).arg(line).arg(call.simplified());
    }
    return out;
}

TEST(GuardedHandlers, TheCheckTellsGuardedFromUnguardedConnections)
{
    const QString source = QStringLiteral(R"src(
        forms::on(cmdOK, &QPushButton::clicked, QStringLiteral("cmdOK_Click"), [this] { cmdOK_Click(); });
        connect(cmdRiver, &QPushButton::clicked, this, [this] { forms::runGuarded(QStringLiteral("x"), [&] { f(")"); }); });
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        chart.OnMouseDown.connect(handler);
        tbr->ButtonClick.connect([this](auto& b) { click(b); });
        disconnect(cmdOK, nullptr, this, nullptr);
        connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
        QObject::connect(box, &QCheckBox::toggled, this,
                         [this](bool on) { SetShutOut(on); });
    )src");
    const QStringList found = unguardedConnections(QStringLiteral("frmX.cpp"), source);
    ASSERT_EQ(found.size(), 2) << found.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(found[0].startsWith(QStringLiteral("frmX.cpp:8: connect(cmdOK"))) << found[0].toStdString();
    EXPECT_TRUE(found[1].startsWith(QStringLiteral("frmX.cpp:9: connect(box"))) << found[1].toStdString();
}

TEST(GuardedHandlers, EveryWindowSourceConnectsItsHandlersGuarded)
{
    const QString root = QStringLiteral(VK_SOURCE_ROOT);
    QStringList sources;
    for (const char* folder : {"/main", "/map"}) sources << productSources(root + QLatin1String(folder));
    ASSERT_FALSE(sources.isEmpty());

    // The windows: every class built on forms::Form.
    static const QRegularExpression window(QStringLiteral(R"(class\s+(\w+)\s*(?:final\s*)?:\s*public\s+forms::Form\b)"));
    QSet<QString> windows;
    for (const QString& path : sources)
        for (const auto& m : window.globalMatch(readSource(path))) windows.insert(m.captured(1));
    ASSERT_TRUE(windows.contains(QStringLiteral("frmMain")));

    // A window source defines members of a window or builds one.
    QStringList unguarded;
    int windowSources = 0;
    for (const QString& path : sources) {
        const QString text = readSource(path);
        const bool isWindowSource = std::any_of(windows.begin(), windows.end(), [&](const QString& w) {
            return text.contains(w + QStringLiteral("::"));
        });
        if (!isWindowSource) continue;
        ++windowSources;
        unguarded << unguardedConnections(path.mid(root.size() + 1), text);
    }
    EXPECT_GE(windowSources, static_cast<int>(windows.size()));
    EXPECT_EQ(unguarded.join(QLatin1Char('\n')).toStdString(), "");
}

} // namespace
