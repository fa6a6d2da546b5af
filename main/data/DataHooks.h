#pragma once
// What the scenario-database routines need of the windows and computations
// around them: the main window (caption, menus, branch list, spreadsheet
// rows, column settings), the river-profile chart, the clickable map, the
// splash window's status line and the retention computation. Each owner
// installs its own hooks when it exists; until then every member does
// nothing.
#include <QString>

#include <cstdint>
#include <memory>

namespace data {

class DataHooks {
public:
    virtual ~DataHooks() = default;

    // Main window.
    virtual void SetCaption() {}
    virtual void SetMenuVisibility() {}
    virtual void SetOnReference() {}
    virtual void SyncMenus() {}
    virtual void UpdateVisualStateSpreadSheet(int32_t project) { (void)project; }
    // Items 0 and 1 of the options menu (the reference choice and its
    // separator) are shown or hidden.
    virtual void setReferenceMenuVisible(bool visible) { (void)visible; }
    // The branch list cboRiver: cleared, then one item per branch.
    virtual void clearRiverList() {}
    virtual void addRiverListItem(const QString& text, int32_t riverID)
    {
        (void)text;
        (void)riverID;
    }
    // Closes the main window before the program ends on unreadable data.
    virtual void unloadMainWindow() {}
    // Spreadsheet column settings over freshly sized column maps.
    virtual void SetDefaultColumnWidths() {}
    virtual void ReadColumnSettings() {}

    // River-profile chart and clickable map.
    virtual void UpdateVisualStateChart(int32_t project) { (void)project; }
    virtual void UpdateVisualStateClickmap() {}

    // Splash window status line.
    virtual void SetStatus(const QString& text) { (void)text; }

    // Retention computation after a switch (acts for retention projects).
    virtual void UpdateRetentionFactors(int32_t project) { (void)project; }
};

// The hooks in use (ones that do nothing until an owner installs its own).
DataHooks& hooks();
// Installs hooks; nullptr returns to the ones that do nothing.
void setHooks(std::shared_ptr<DataHooks> hooks);

} // namespace data
