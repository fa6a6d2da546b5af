#pragma once
// What the shell needs of the main window. The main window installs its own
// link when it loads; until then every member does nothing.
#include <QString>

#include <memory>

class QWidget;

namespace shell {

class MainWindowLink {
public:
    virtual ~MainWindowLink() = default;
    // The main window itself (its placement is saved at shutdown).
    virtual QWidget* window() { return nullptr; }
    // Item 42 of the options menu: keep window placements between runs.
    virtual bool keepWindowPositions() const { return false; }
    // Item 0 of the spreadsheet options: keep the column settings.
    virtual bool keepColumnSettings() const { return false; }
    // Writes the spreadsheet's column settings to the registry.
    virtual void SaveColumnSettings() {}
    // Item 20 of the file menu becomes visible (the recently-used list) or
    // hidden (the list is empty).
    virtual void showRecentSeparator() {}
    virtual void hideRecentSeparator() {}
    // Item 21 + slot of the file menu: caption, tag, visible; or hidden.
    virtual void setRecentItem(int slot, const QString& caption, const QString& tag)
    {
        (void)slot;
        (void)caption;
        (void)tag;
    }
    virtual void hideRecentItem(int slot) { (void)slot; }
};

// The link in use (one that does nothing until a main window installs one).
MainWindowLink& mainWindowLink();
// Installs a link; nullptr returns to the one that does nothing.
void setMainWindowLink(std::shared_ptr<MainWindowLink> link);

} // namespace shell
