/*
 * Forwards the spreadsheet's requests to the media launchers or to the default instance of a form,
 * unless another link is installed. Callers go through sheetLink(), which picks the target anew on
 * every call.
 */
#include "main/spreadsheet/SheetLink.h"

#include "main/data/Records.h"
#include "main/dialogs/frmColumnSettings.h"
#include "main/media/frmDisplay.h"

namespace measures {

int32_t SheetLink::LoadProjectPhotos(const QString& code)
{
    gblnMediaBusy = false;
    frmDisplay& photos = forms::defaultInstance<frmDisplay>();
    photos.Load(); // translated first, then filled
    return photos.LoadProject(code);
}

void SheetLink::ShowPhotos() { forms::defaultInstance<frmDisplay>().Show(); }

void SheetLink::ShowAerialPhoto(const QString& code) { media::ShowAerialPhoto(code); }
void SheetLink::ShowVisualisation(const QString& code) { media::ShowVisualisation(code); }
void SheetLink::ShowLandscape(const QString& code) { media::ShowLandscapes(code); }
// The leading :: picks the global function; without it the member would call itself without end.
void SheetLink::ShowColumnSettings() { ::ShowColumnSettings(); }

namespace {

std::shared_ptr<SheetLink>& installed()
{
    static std::shared_ptr<SheetLink> link;
    return link;
}

} // namespace

SheetLink& sheetLink()
{
    static SheetLink none;
    // An empty pointer, at start or after setSheetLink(nullptr), selects the built-in link.
    return installed() ? *installed() : none;
}

void setSheetLink(std::shared_ptr<SheetLink> link) { installed() = std::move(link); }

} // namespace measures
