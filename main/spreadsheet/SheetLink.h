#pragma once
// What the measures spreadsheet needs of windows that live elsewhere: the
// media launchers (aerial photo, visualisation, landscape pictures), the
// project photo browser and the column settings window. By default the
// media calls go to the program's launchers, the photo members to the
// photo window frmDisplay and the column settings item opens its window.
// Tests install their own link.
#include "main/media/MediaLaunchers.h" // gblnMediaBusy

#include <QString>

#include <cstdint>
#include <memory>

namespace measures {

class SheetLink {
public:
    virtual ~SheetLink() = default;

    // The media launchers, each given a project code.
    virtual void ShowAerialPhoto(const QString& code);
    virtual void ShowVisualisation(const QString& code);
    virtual void ShowLandscape(const QString& code);
    // The photo browser: loads the photos of a project and answers their
    // number; ShowPhotos then shows the browser modeless.
    virtual int32_t LoadProjectPhotos(const QString& code);
    virtual void ShowPhotos();
    // The column settings window, shown modeless.
    virtual void ShowColumnSettings();
};

// The link in use (the default one until an owner installs its own).
SheetLink& sheetLink();
// Installs a link; nullptr returns to the default one.
void setSheetLink(std::shared_ptr<SheetLink> link);

} // namespace measures
