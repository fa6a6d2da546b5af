#include "main/mainwindow/frmMain.h"

void installMainWindow(const std::shared_ptr<frmMain>& window)
{
    shell::setMainWindowLink(window);
    data::setHooks(window);
    hydro::setHooks(window);
}
