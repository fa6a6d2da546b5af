#pragma once
// The main window as the shell, the scenario-database routines and the
// hydraulic computations see it. For now it has the members they call and
// no behaviour: the measures spreadsheet, menus, chart and toolbar come with
// the main window itself. Installing it makes it the link those routines
// talk to (the three small interfaces below are its faces towards them).
#include "main/data/DataHooks.h"
#include "main/hydro/Hydro.h"
#include "main/shell/MainWindowLink.h"

#include <cstdint>
#include <memory>

class frmMain : public shell::MainWindowLink, public data::DataHooks, public hydro::HydroHooks {
public:
    // Caption "Vlietkompas - %1 - [%2]", menus of the on/off groups, the
    // reference choice, the group items' availability.
    void SetCaption() override {}
    void SetMenuVisibility() override {}
    void SetOnReference() override {}
    void SyncMenus() override {}
    // Shows or hides the working controls for the branch on screen.
    virtual void SetVisible(bool& visible) { (void)visible; }
    // Enables the branch-report items for the branch on screen.
    virtual void EnableBranchReport() {}
    // Writes the spreadsheet's column settings under the Columns subkey.
    void SaveColumnSettings() override {}
    // Recomputes the current alternative for a branch.
    virtual void RecalcAlt(int16_t riverID) { (void)riverID; }
    // Recolours a project's spreadsheet row and its block in the chart.
    void UpdateVisualStateSpreadSheet(int32_t project) override { (void)project; }
    void UpdateVisualStateChart(int32_t project) override { (void)project; }
    // After a switch the retention effects follow the project's new state.
    void UpdateRetentionFactors(int32_t project) override { ::UpdateRetentionFactors(project); }
};

// Makes the main window the link of the shell, the readers and the
// computations; nullptr returns them to links that do nothing.
void installMainWindow(const std::shared_ptr<frmMain>& window);
