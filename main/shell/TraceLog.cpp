#include "main/shell/TraceLog.h"

#include "main/shell/Globals.h"
#include "main/shell/Text.h"
#include "main/shell/Utilities.h"

#include "forms/Application.h"
#include "forms/ProgramEnd.h"
#include "vb/DateTime.h"
#include "vb/Files.h"

#include <QFile>

namespace {

// The last four characters decide, case-sensitive: a log opened with the
// log switch is kept, a temporary one removed.
bool isKeptLogFile(const QString& name) { return name.right(4) == QLatin1String(".dbg"); }

QString nowText()
{
    return vb::clock().now().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

} // namespace

namespace shell {

QString keptLogFileName()
{
    return forms::App().Path() + QStringLiteral("/Vlietkompas.dbg");
}

bool hasLogSwitch(const QString& commandLine)
{
    const QString upper = commandLine.toUpper();
    return upper.contains(QLatin1String("/LOG")) || upper.contains(QLatin1String("-LOG"));
}

QString versionText(int32_t major, int32_t minor, int32_t revision)
{
    // A fixed form whatever the user's decimal sign.
    return QStringLiteral("%1.%2.%3")
        .arg(major)
        .arg(minor, 2, 10, QLatin1Char('0'))
        .arg(revision, 4, 10, QLatin1Char('0'));
}

void OpenLogFile(const QString& commandLine)
{
    // A reloading run writes on into the log that is already open.
    if (!vb::IsOpen(LOGFILE)) {
        const QString name = hasLogSwitch(commandLine) ? keptLogFileName() : TempFilename(QStringLiteral("VLMT"));
        if (name.isEmpty()) vb::raise(vb::err::PathFileAccessError, QStringLiteral("OpenLogFile"));
        gstrLogFile = name;
        vb::Open(name, vb::OpenMode::Output, LOGFILE);
        // A temporary log goes also when the program ends without its
        // shutdown (the display gone with the session).
        if (!isKeptLogFile(name)) forms::removeAtProgramEnd(name);
    }
}

bool LogFileIsOpen() { return vb::IsOpen(LOGFILE); }

void WriteLogHeader()
{
    const auto& app = forms::App();
    vb::Print(LOGFILE, {QStringLiteral("Vlietkompas version ") + versionText(app.Major(), app.Minor(), app.Revision())});
    vb::Print(LOGFILE);
    vb::Print(LOGFILE, {QStringLiteral("Logfile created at ") + nowText()});
    vb::Print(LOGFILE);
}

void WriteLogClosing()
{
    vb::Print(LOGFILE);
    vb::Print(LOGFILE, {QStringLiteral("Logfile closed at ") + nowText()});
}

void DeleteLogFileUnlessKept()
{
    if (gstrLogFile.isEmpty()) return;
    if (!isKeptLogFile(gstrLogFile)) {
        QFile::remove(gstrLogFile);
        forms::forgetAtProgramEnd(gstrLogFile);
    }
}

void LogLine(const QString& text)
{
    if (vb::IsOpen(LOGFILE)) vb::Print(LOGFILE, {text});
}

void CheckTranslation(const QString& windowName)
{
    if (languageIndex() >= 0) return;
    LogLine(QStringLiteral("Fout bij vertalen ") + windowName + QStringLiteral(": ") + languageLastError());
    setLanguageIndex(gintLanguage);
}

QString traceNumber(int32_t n)
{
    return (n >= 0 ? QStringLiteral(" ") : QString()) + QString::number(n) + QStringLiteral(" ");
}

} // namespace shell
