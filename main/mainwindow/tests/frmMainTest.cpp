#include "main/mainwindow/frmMain.h"

#include <gtest/gtest.h>

// The stand-in main window becomes the one link every part of the program
// talks to, and uninstalling it leaves links that do nothing.
TEST(frmMainLink, InstalledWindowIsEveryRoutinesLink)
{
    auto window = std::make_shared<frmMain>();
    installMainWindow(window);
    EXPECT_EQ(&shell::mainWindowLink(), static_cast<shell::MainWindowLink*>(window.get()));
    EXPECT_EQ(&data::hooks(), static_cast<data::DataHooks*>(window.get()));
    EXPECT_EQ(&hydro::hooks(), static_cast<hydro::HydroHooks*>(window.get()));

    installMainWindow(nullptr);
    EXPECT_NE(&shell::mainWindowLink(), static_cast<shell::MainWindowLink*>(window.get()));
    EXPECT_NE(&data::hooks(), static_cast<data::DataHooks*>(window.get()));
    EXPECT_NE(&hydro::hooks(), static_cast<hydro::HydroHooks*>(window.get()));
}
