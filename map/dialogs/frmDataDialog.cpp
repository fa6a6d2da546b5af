/*
 * Stretches one property page to the height of its window and lets the user drag the bottom edge.
 * A press in the grip starts either the window system's resize or an own drag held in dragFrom_,
 * and each move of the own drag goes through setInnerHeight. Form_Resize then lays out grip,
 * buttons, tab and page again. Place and height are read on loading and saved on unloading under
 * the same section.
 */
#include "map/dialogs/frmDataDialog.h"

#include "map/controls/DataProperties.h"

#include "forms/AppSettings.h"
#include "forms/Screen.h"
#include "vb/Conversion.h"

#include <QLayout>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QWindow>

#include <algorithm>

namespace ovnmdlg {

namespace {

const QString kDataDialogSection = QStringLiteral("DataDialog");

} // namespace

// The values fill Design by position. The button top of 5220 is only a start, as layoutForDisplay
// works out its own.
frmDataDialog::frmDataDialog(QWidget* parent)
    : SingleControlDialog({"frmDataDialog", "Data Classify", "_HelpLayerDataProperties", 6495, 5700, 5220, 2340, 3720,
                           5100, false},
                          parent)
{
    DataProperties1 = addPage<ovnmctrl::DataProperties>(QStringLiteral("DataProperties1"), QStringLiteral("Data "));
    // The page keeps the height the layout gives it, from the top of its tab.
    DataProperties1->parentWidget()->layout()->setAlignment(DataProperties1, Qt::AlignTop);
    relayDataEvents(*DataProperties1);
    // Without tracking, Qt reports moves only while a button is down, and the resize cursor would
    // not appear on hovering.
    setMouseTracking(true);
}

void frmDataDialog::placeOnLoad()
{
    if (RegistryKey().isEmpty()) return;
    restorePosition(*this, RegistryKey(), kDataDialogSection, centredLeft(*this), centredTop(*this));
    const int32_t height = settingTwips(RegistryKey(), kDataDialogSection, QStringLiteral("Height"), forms::ScaleHeight(this));
    setInnerHeight(forms::twipsToPixelsY(height));
}

// Fixing the height pins minimum and maximum together, so the border can't be dragged until
// freeHeight. At 96 dots per inch the least height is 160 pixels, and a request for 120 gives 160.
void frmDataDialog::setInnerHeight(int pixels)
{
    const int least = forms::twipsToPixelsY(kMinimumHeight);
    setFixedHeight(std::max(pixels, least));
}

void frmDataDialog::freeHeight()
{
    setMinimumHeight(forms::twipsToPixelsY(kMinimumHeight));
    setMaximumHeight(QWIDGETSIZE_MAX);
}

void frmDataDialog::Form_Resize() { layoutForDisplay(); }

void frmDataDialog::layoutForDisplay()
{
    shiftButtonsWithoutCallBack();
    if (isMinimized()) return;
    const int clientWidth = width(), clientHeight = height();
    gripLeft_ = 0;
    gripRight_ = clientWidth;
    gripBottom_ = clientHeight;
    gripTop_ = gripBottom_ - kGripHeight;
    // Works from the bottom up. With a client height of 400, buttons of 25 and a tab at 8, the
    // buttons go to 367 and the tab gets 351. The page comes after the tab because it uses the
    // tab's new height.
    const int buttonTop = clientHeight - kMargin - cmdHelp->height();
    for (QPushButton* b : {cmdHelp, cmdOK, cmdCancel, cmdApply}) b->move(b->x(), buttonTop);
    // A height below zero is left as it was; the layout goes on.
    const int tabHeight = buttonTop - kMargin - ssTab->y();
    if (tabHeight >= 0) ssTab->resize(ssTab->width(), tabHeight);
    const int pageHeight = ssTab->height() - ssTab->y() - ssTab->tabBar()->sizeHint().height() - kMargin;
    if (pageHeight >= 0) DataProperties1->setFixedHeight(pageHeight);
    DataProperties1->RefreshContents();
}

bool frmDataDialog::inGrip(float X, float Y) const
{
    // Clamping before the cast keeps a far-off coordinate from wrapping round into the grip.
    const auto x = static_cast<int16_t>(std::clamp(forms::twipsToPixelsX(vb::CLng(double(X))), -32768, 32767));
    const auto y = static_cast<int16_t>(std::clamp(forms::twipsToPixelsY(vb::CLng(double(Y))), -32768, 32767));
    return PointInRect(x, y, gripLeft_, gripTop_, gripRight_, gripBottom_);
}

void frmDataDialog::Form_MouseMove(int16_t Button, int16_t Shift, float X, float Y)
{
    (void)Shift;
    if (dragFrom_ && (Button & forms::vbLeftButton)) {
        // A drag begun at 395 with height 400 gives 415 when the pointer reaches 410.
        setInnerHeight(dragHeight_ + forms::twipsToPixelsY(vb::CLng(double(Y))) - *dragFrom_);
        return;
    }
    if (inGrip(X, Y))
        setCursor(Qt::SizeVerCursor);
    else if (testAttribute(Qt::WA_SetCursor))
        unsetCursor();
}

void frmDataDialog::Form_MouseDown(int16_t Button, int16_t Shift, float X, float Y)
{
    (void)Shift;
    if (Button != forms::vbLeftButton || !inGrip(X, Y)) return;
    // Must come before the system resize, which a fixed height would block.
    freeHeight();
    // The window system's own drag of the bottom border where it offers
    // one; otherwise the window follows the pointer itself.
    if (QWindow* handle = windowHandle(); handle && handle->startSystemResize(Qt::BottomEdge)) return;
    dragFrom_ = forms::twipsToPixelsY(vb::CLng(double(Y)));
    dragHeight_ = height();
}

void frmDataDialog::Form_MouseUp(int16_t Button, int16_t Shift, float X, float Y)
{
    (void)Button, (void)Shift, (void)X, (void)Y;
    if (!dragFrom_) return;
    dragFrom_.reset();
    update();
    layoutForDisplay();
}

void frmDataDialog::Form_Unload(int16_t& Cancel)
{
    if (!RegistryKey().isEmpty()) {
        savePosition(*this, RegistryKey(), kDataDialogSection);
        forms::SaveSetting(RegistryKey(), kDataDialogSection, QStringLiteral("Height"), vb::CStr(forms::ScaleHeight(this)));
    }
    SingleControlDialog::Form_Unload(Cancel);
}

} // namespace ovnmdlg
