/*
 * Builds the dialogs that hold a single property page from a small design record of texts and
 * twips, and gives them a common load sequence. The constructor places the tab control and
 * buttons, the derived constructor adds its page, and loading then hands over the language and
 * translates the window. The button row is settled at show time, when it is known whether a
 * call-back is held. The legend dialog keeps its Apply button and also passes a start index
 * through to its page.
 */
#include "map/dialogs/SingleControlDialogs.h"

#include "map/controls/Coordinates.h"
#include "map/controls/LabelProperties.h"
#include "map/controls/Legends.h"
#include "map/controls/Properties.h"

#include "forms/Screen.h"

#include <QPushButton>

namespace ovnmdlg {

namespace {

// The places the single-page dialogs share: the tab control from 120 twips
// in, down to 105 twips above the buttons, and Help at the left.
constexpr int32_t kTabMargin = 120;
// Space left between the lower edge of the tab control and the button row.
constexpr int32_t kTabGap = 105;
constexpr int32_t kHelpLeft = 120;

} // namespace

SingleControlDialog::SingleControlDialog(const Design& design, QWidget* parent)
    : PropertyDialog(QString::fromLatin1(design.name), parent),
      helpKey_(QString::fromLatin1(design.helpKey)),
      keepsApply_(design.keepsApply)
{
    setCaption(QString::fromLatin1(design.caption));
    setClientSizeTwips(design.width, design.height);
    // A width of 6465 and a button top of 5220 give a tab control 6225 wide and 4995 high; it ends
    // at 5115, which is 105 above the buttons.
    makeTabControl(kTabMargin, kTabMargin, design.width - 2 * kTabMargin, design.buttonTop - kTabMargin - kTabGap);
    makeButtons(kHelpLeft, design.okLeft, design.cancelLeft, design.applyLeft, design.buttonTop);
}

// Does nothing by default; a derived dialog can override it to replace the centred position, since
// it is called after startLoad.
void SingleControlDialog::placeOnLoad() {}

void SingleControlDialog::Form_Load()
{
    // A window loaded again starts from its designed button row.
    shifted_ = false;
    // Centred, the translate flag and the help context number.
    startLoad(helpKey_);
    placeOnLoad();
    giveLanguageToPages();
    // The tab's caption is one of the window's controls.
    translateWindow();
}

void SingleControlDialog::layoutForDisplay() { shiftButtonsWithoutCallBack(); }

void SingleControlDialog::shiftButtonsWithoutCallBack()
{
    // The shifted_ flag makes this a one-time move per load. A second run would read the moved
    // positions and put OK on top of Cancel.
    if (keepsApply_ || shifted_ || CallBack()) return;
    shifted_ = true;
    cmdApply->hide();
    // OK must move first, while Cancel still marks its old place. With left edges 2340, 3720 and
    // 5100, OK goes to 3720 and Cancel to 5100, the place of the hidden Apply.
    cmdOK->move(cmdCancel->pos());
    cmdCancel->move(cmdApply->pos());
}

frmCoordinates::frmCoordinates(QWidget* parent)
    : SingleControlDialog({"frmCoordinates", "Properties", "_HelpLayerCoordinates", 6465, 5670, 5220, 2340, 3720, 5100,
                           false},
                          parent)
{
    // Added in the constructor, so the page is already in the list when loading hands out the
    // language.
    Coordinates1 = addPage<ovnmctrl::Coordinates>(QStringLiteral("Coordinates1"), QStringLiteral("Coordinates"));
}

frmProperties::frmProperties(QWidget* parent)
    : SingleControlDialog({"frmProperties", "Layer Properties", "_HelpMapLayerProperties", 6465, 5670, 5220, 2340,
                           3720, 5100, false},
                          parent)
{
    Properties1 = addPage<ovnmctrl::Properties>(QStringLiteral("Properties1"), QStringLiteral("Properties"));
}

frmLabels::frmLabels(QWidget* parent)
    : SingleControlDialog({"frmLabels", "Properties", "_HelpLayerLabels", 6465, 5670, 5220, 2340, 3720, 5100, false},
                          parent)
{
    LabelProperties1 = addPage<ovnmctrl::LabelProperties>(QStringLiteral("LabelProperties1"), QStringLiteral("Labels "));
}

// The last value of the design record is true here, so Apply stays visible and the row is never
// shifted, with or without a call-back.
frmLegend::frmLegend(QWidget* parent)
    : SingleControlDialog({"frmLegend", "Map Annotation Properties", "_HelpMapLegend", 6165, 4695, 4200, 2040, 3420,
                           4800, true},
                          parent)
{
    Legends1 = addPage<ovnmctrl::Legends>(QStringLiteral("Legends1"), QStringLiteral("Legends"));
}

// Even reading the index loads the window, so a call has the side effects of Form_Load when the
// dialog is not loaded yet.
int32_t frmLegend::StartUpIndex()
{
    ensureLoaded();
    return Legends1->StartIndex();
}

void frmLegend::setStartUpIndex(int32_t index)
{
    // Loads first, so that the index is set on a page that has already been through the load
    // sequence.
    ensureLoaded();
    Legends1->setStartIndex(index);
}

} // namespace ovnmdlg
