/*
 * Assigns every shared global its start value again; the values repeat the header's initialisers
 * by hand, so a global added or changed there needs the same change here.
 */
#include "main/shell/Globals.h"

#include "main/shell/Settings.h"

namespace shell {

void resetGlobals()
{
    gobjLanguage.reset();
    gdbReference.reset();
    gdbAlternatives.reset();
    gintLanguage = 0;
    glngColours.fill(0);
    gdblCostFactor = 1.0;
    gblnFixedLeftAxis = false;
    gsngLeftAxisMin = 0.0f;
    gsngLeftAxisMax = 0.0f;
    gstrMRUNames.fill(QString());
    glngMRUIDs.fill(-1);
    gstrLogFile.clear();
    gdatDatabase = 0.0;
    gstrPrinterDevice.clear();
    glngFirstRiverID = 99;
    gintCurrentRiver = 0;
    gstrRefID.clear();
    gstrStudy.clear();
    gblnMainLoaded = false;
    gblnClickMapOpen = false;
    gblnAltChanged = false;
    glngAltID = -1;
    gstrAltName.clear();
    gstrAltDescription.clear();
    gdblTotalCost = 0.0;
    gdblZRVCost = 0.0;
    gsngSplit = 0.4f;
    gblnOptionFlags.fill(false);
    // The loaded marks go back together with the values, because the Write functions of the
    // settings test them before storing.
    settingsLoaded() = SettingsLoaded{};
}

} // namespace shell
