#include "main/spreadsheet/SheetLink.h"

#include "main/data/Records.h"
#include "main/dialogs/frmColumnSettings.h"

namespace measures {

int32_t SheetLink::LoadProjectPhotos(const QString& code)
{
    gblnMediaBusy = false;
    int32_t count = 0;
    if (gudtPhotos.isDimensioned())
        for (int32_t i = gudtPhotos.LBound(); i <= gudtPhotos.UBound(); ++i)
            if (gudtPhotos(i).ProjCode == code) ++count;
    return count;
}

void SheetLink::ShowAerialPhoto(const QString& code) { media::ShowAerialPhoto(code); }
void SheetLink::ShowVisualisation(const QString& code) { media::ShowVisualisation(code); }
void SheetLink::ShowLandscape(const QString& code) { media::ShowLandscapes(code); }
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
    return installed() ? *installed() : none;
}

void setSheetLink(std::shared_ptr<SheetLink> link) { installed() = std::move(link); }

} // namespace measures
