// Commands of the menus, toolbar and keys whose work belongs to the
// alternatives, exchange-file, report, dialog and map routines. Until those
// routines are part of the program they do nothing; the help items open the
// help file already.
#include "main/mainwindow/frmMain.h"

#include "main/shell/Utilities.h"

void frmMain::NewAlternative() {}
void frmMain::OpenAlternative(int32_t altID) { (void)altID; }
void frmMain::SaveAlternative(bool asNew, const QString& name, const QString& description, int32_t altID)
{
    (void)asNew;
    (void)name;
    (void)description;
    (void)altID;
}
void frmMain::SaveAlternativeAs() {}
void frmMain::DeleteAlternative() {}
void frmMain::ShowReport(int16_t kind, bool viewer, int32_t id)
{
    (void)kind;
    (void)viewer;
    (void)id;
}
void frmMain::FileCommand(int index) { (void)index; }
void frmMain::OptionsCommand(int index) { (void)index; }
void frmMain::ToolbarCommand(const QString& key)
{
    if (key == QLatin1String("HELP")) ShowHelpSearch(this);
}
void frmMain::ClickMapCommand() {}

void frmMain::HelpCommand(int index)
{
    if (index == 0) ShowHelpContents(this);
    if (index == 1) ShowHelpSearch(this);
}
