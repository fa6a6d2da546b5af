/*
 * Supplies the title header in two ways, both built from the application's version numbers. The
 * search only tests whether a file exists and hands back its path, so loading it is left to the
 * caller, and a false result leaves the generated title to fall back on.
 */
#include "main/report/ReportHeader.h"

#include "main/shell/Text.h"
#include "main/shell/TraceLog.h"
#include "main/shell/Utilities.h"

#include "forms/Application.h"
#include "forms/RichTextWriter.h"

namespace report {

QString programVersionText()
{
    const auto& app = forms::App();
    return shell::versionText(app.Major(), app.Minor(), app.Revision());
}

bool FindHeaderFile(QString& path)
{
    const auto& app = forms::App();
    // The minor number is padded to two digits and the major is not: version 2.5 gives "205" and
    // 2.15 gives "215".
    const QString numbers =
        QString::number(app.Major()) + QStringLiteral("%1").arg(app.Minor(), 2, 10, QLatin1Char('0'));
    QString folder = app.Path();
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    const QString candidates[] = {
        folder + shell::TranslateStr(QStringLiteral("header")) + numbers + QStringLiteral(".rtf"),
        folder + QStringLiteral("header") + numbers + QStringLiteral(".rtf"),
    };
    for (const QString& c : candidates) {
        if (FileExists(c)) {
            path = c;
            return true;
        }
    }
    path.clear();
    return false;
}

QString GeneratedHeaderRtf()
{
    return QStringLiteral("{\\rtf1\\ansi {\\fonttbl{\\f0\\fswiss\\fcharset0\\fprq2 Arial;}}\\par\\qc\\f0\\fs28\\b ")
        + forms::rtfEncode(shell::TranslateStr(QStringLiteral("Vlietkompas"))) + QLatin1Char(' ')
        + programVersionText() + QLatin1Char('}');
}

} // namespace report
