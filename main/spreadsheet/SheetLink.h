#pragma once
// What the measures spreadsheet needs of windows that live elsewhere: the
// media launchers (aerial photo, visualisation, landscape pictures), the
// project photo browser and the column settings window. Until the media
// windows' owner installs a link of its own, the photo count comes from the
// photo table and the media calls do nothing; the column settings window
// opens by default.
#include <QString>

#include <cstdint>
#include <memory>

namespace measures {

class SheetLink {
public:
    virtual ~SheetLink() = default;

    // The media launchers, each given a project code.
    virtual void ShowAerialPhoto(const QString& code) { (void)code; }
    virtual void ShowVisualisation(const QString& code) { (void)code; }
    virtual void ShowLandscape(const QString& code) { (void)code; }
    // The photo browser: loads the photos of a project and answers their
    // number (the default counts the project's rows of the photo table);
    // ShowPhotos then shows the browser modeless.
    virtual int32_t LoadProjectPhotos(const QString& code);
    virtual void ShowPhotos() {}
    // The column settings window, shown modeless.
    virtual void ShowColumnSettings();
};

// The link in use (the default one until an owner installs its own).
SheetLink& sheetLink();
// Installs a link; nullptr returns to the default one.
void setSheetLink(std::shared_ptr<SheetLink> link);

} // namespace measures

// Set while a media window is being opened from a double click in the
// spreadsheet; further double clicks do nothing meanwhile.
inline bool gblnMediaBusy = false;
