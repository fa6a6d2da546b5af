/*
 * Links windows to their help context numbers, builds the help file's path and sets up what
 * happens on F1. Lookup by name and the full list draw on one static table, so they cannot
 * disagree. installHelp turns F1 on and registers a handler that reports a failed help request in
 * a message box.
 */
#include "main/shell/HelpContexts.h"

#include "main/shell/Text.h"

#include "forms/Application.h"
#include "forms/Help.h"
#include "forms/Prompts.h"

#include <QDir>

namespace shell {

QString programHelpFile()
{
    // The file name is translated at each call and not stored, so the path follows the language in
    // use at that moment.
    return forms::App().Path() + QStringLiteral("/") + TranslateStr(QStringLiteral("Vlietkompas.hlp"));
}

const std::vector<std::pair<QString, int32_t>>& windowHelpContexts()
{
    // The main window has its own (9000, set at start-up with its menus);
    // 9300 is the photo window's, which its help menu opens as well.
    static const std::vector<std::pair<QString, int32_t>> table = {
        {QStringLiteral("frmSplash"), 9100},          {QStringLiteral("frmProgress"), 9105},
        {QStringLiteral("frmSelectRiver"), 9110},     {QStringLiteral("frmReference"), 9120},
        {QStringLiteral("frmSelectAlt"), 9130},       {QStringLiteral("frmSelectFromGroup"), 9140},
        {QStringLiteral("frmSelectFromPolygon"), 9145}, {QStringLiteral("frmOptions"), 9150},
        {QStringLiteral("frmEffect"), 9160},          {QStringLiteral("frmAltInfo"), 9170},
        {QStringLiteral("frmAltScore"), 9180},        {QStringLiteral("frmScoreTable"), 9190},
        {QStringLiteral("frmColumnSettings"), 9200},  {QStringLiteral("frmEditGroup"), 9210},
        {QStringLiteral("frmAbout"), 9220},           {QStringLiteral("frmLogin"), 9230},
        {QStringLiteral("frmSetScale"), 9240},        {QStringLiteral("frmVisualisation"), 9250},
        {QStringLiteral("frmDetails"), 9260},         {QStringLiteral("frmPrinterSetup"), 9270},
        {QStringLiteral("frmDisplay"), 9300},         {QStringLiteral("frmClickMap"), 9310},
        {QStringLiteral("frmArialPhoto"), 9320},      {QStringLiteral("frmLandscapes"), 9330},
    };
    // The table is static, so the returned reference stays valid for callers to keep.
    return table;
}

int32_t windowHelpContext(const QString& formName)
{
    // A linear search with an exact, case-sensitive match: "frmAbout" gives 9220, "frmabout" gives
    // 0. Should a name be listed twice, the first entry counts.
    for (const auto& [name, context] : windowHelpContexts())
        if (name == formName) return context;
    return 0;
}

void installHelp()
{
    forms::enableF1Help();
    // The handler captures nothing and builds its text when a request fails, so it can outlive
    // this call and its message is translated at that time.
    forms::setHelpFailureHandler([](const forms::HelpRequest& request, const QString& folder) {
        // An empty url selects the message about the missing folder; otherwise the page is named,
        // a local one as a plain path because of PreferLocalFile.
        const QString text = request.url.isEmpty()
            ? LangFormat(TranslateStr(QStringLiteral(
                             "De help van Vlietkompas is niet gevonden: de map '%1' ontbreekt. Installeer het programma opnieuw.")),
                         {QDir::toNativeSeparators(folder)})
            : LangFormat(TranslateStr(QStringLiteral(
                             "De helppagina '%1' kon niet worden geopend. Controleer of er een webbrowser is ingesteld.")),
                         {request.url.toString(QUrl::PreferLocalFile)});
        forms::MsgBox(text, forms::vbExclamation, programTitle());
    });
}

} // namespace shell
