/*
 * Shows the settings of one object on four property pages in tabs, with the buttons below. The
 * constructor adds the pages and relays their extent, symbol and data requests through the base
 * class PropertyDialog, which supplies the rest of the dialog's behaviour.
 */
#include "map/dialogs/frmSettings.h"

#include "map/controls/Coordinates.h"
#include "map/controls/DataProperties.h"
#include "map/controls/LabelProperties.h"
#include "map/controls/Properties.h"

namespace ovnmdlg {

frmSettings::frmSettings(QWidget* parent) : PropertyDialog(QStringLiteral("frmSettings"), parent)
{
    setCaption(QStringLiteral("Properties"));
    setClientSizeTwips(6465, 5670);
    makeTabControl(120, 120, 6225, 4995);
    // Every tab caption ends in a blank, as designed.
    Properties1 = addPage<ovnmctrl::Properties>(QStringLiteral("Properties1"), QStringLiteral("Properties "));
    LabelProperties1 = addPage<ovnmctrl::LabelProperties>(QStringLiteral("LabelProperties1"), QStringLiteral("Label "));
    DataProperties1 = addPage<ovnmctrl::DataProperties>(QStringLiteral("DataProperties1"), QStringLiteral("Data "));
    Coordinates1 = addPage<ovnmctrl::Coordinates>(QStringLiteral("Coordinates1"), QStringLiteral("Coordinates "));
    makeButtons(120, 2340, 3720, 5100, 5220);
    relayExtentRequest(*Coordinates1);
    relaySymbolRequest(*Properties1);
    relayDataEvents(*DataProperties1);
}

void frmSettings::Form_Load()
{
    startLoad(QStringLiteral("_HelpMapLayerSettings"));
    // Done before the test below, so the pages get the language even when this window needs no
    // translation and keeps the captions set in the constructor.
    giveLanguageToPages();
    if (!translating()) return;
    translateWindow();
    translateTabs();
}

} // namespace ovnmdlg
