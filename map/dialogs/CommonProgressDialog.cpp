/*
 * Shows a small progress window for a host's long task and records a wish to stop.
 * CCommonProgressDialog owns one frmProgress, loads it at once and forwards texts, range and value
 * to its controls. Cancel stops nothing by itself: the button or the close box sets a flag, which
 * the host has to poll through CancelAction. Range and value are checked before they reach the
 * bar, and a bad one raises an error. Show and Hide let pending events run, so the window can
 * paint and react while the host is busy.
 */
#include "map/dialogs/CommonProgressDialog.h"

#include "map/dialogs/Conventions.h"

#include "map/controls/Widgets.h"

#include "forms/Events.h"
#include "forms/ProgressBar.h"
#include "forms/Screen.h"
#include "vb/Conversion.h"
#include "vb/Error.h"

#include <QLabel>
#include <QPushButton>

namespace ovnmdlg {

namespace {

[[noreturn]] void refuseBarValue()
{
    vb::raise(vb::err::InvalidPropertyValue, QStringLiteral("ProgressBar"));
}

} // namespace

frmProgress::frmProgress(QWidget* parent) : forms::Form(QStringLiteral("frmProgress"), parent)
{
    setBorderStyle(forms::vbFixedDialog);
    // The progress object gives its window no language.
    setTranslatable(false);
    setCaption(QStringLiteral("Progress"));
    setFixedSize(forms::twipsToPixelsX(6630), forms::twipsToPixelsY(1155));
    lblMsg = ovnmctrl::ui::label(this, QStringLiteral("lblMsg"), QStringLiteral("Message ..."));
    forms::Move(lblMsg, 120, 120, 6375, 255);
    prgBar = new forms::ProgressBar(this);
    prgBar->setObjectName(QStringLiteral("prgBar"));
    forms::Move(prgBar, 120, 360, 6375, 255);
    cmdCancel = ovnmctrl::ui::button(this, QStringLiteral("cmdCancel"), QStringLiteral("Cancel"));
    forms::Move(cmdCancel, 2700, 720, 1215, 375);
    forms::on(cmdCancel, &QPushButton::clicked, QStringLiteral("cmdCancel_Click"), [this] { cmdCancel_Click(); });
}

frmProgress::~frmProgress() = default;

void frmProgress::Form_Load()
{
    // Centring uses the window's size, which the constructor has already fixed. This runs on
    // loading, not on each Show, so hiding and showing again does not repeat it.
    forms::setLeft(this, centredLeft(*this));
    forms::setTop(this, centredTop(*this));
    CancelAction = false;
}

void frmProgress::Form_QueryUnload(int16_t& Cancel, int32_t UnloadMode)
{
    // The window lives as long as its progress object: closing it asks to
    // cancel, as the button does.
    if (UnloadMode != forms::vbFormControlMenu) return;
    Cancel = 1;
    // Once Cancel was pressed the button is disabled, and a further click on the close box is
    // merely refused.
    if (cmdCancel->isEnabled()) cmdCancel_Click();
}

void frmProgress::cmdCancel_Click()
{
    CancelAction = true;
    cmdCancel->setEnabled(false);
}

void frmProgress::setBarMin(float value)
{
    // The negated comparison also refuses a NaN, for which every ordering test is false. The same
    // form is used in the other two setters.
    if (!(value < prgBar->Max())) refuseBarValue();
    prgBar->setMin(value);
    // Keeps the value inside the new range: with the value at 10, a minimum of 20 moves it to 20.
    // setBarMax does the same from above.
    if (prgBar->Value() < value) prgBar->setValue(value);
}

void frmProgress::setBarMax(float value)
{
    if (!(value > prgBar->Min())) refuseBarValue();
    prgBar->setMax(value);
    if (prgBar->Value() > value) prgBar->setValue(value);
}

void frmProgress::setBarValue(float value)
{
    // Both ends are allowed, so on a bar of 0 to 100 the values 0 and 100 pass and 101 is refused.
    if (!(value >= prgBar->Min() && value <= prgBar->Max())) refuseBarValue();
    prgBar->setValue(value);
}

CCommonProgressDialog::CCommonProgressDialog() : form_(std::make_unique<frmProgress>())
{
    // Loading here, before any Show, lets the host set range, caption and message on a hidden
    // window.
    form_->Load();
}

CCommonProgressDialog::~CCommonProgressDialog()
{
    if (form_) form_->Unload();
}

void CCommonProgressDialog::Init(int32_t Min, int32_t Max, int32_t Value)
{
    // The three are checked together before any is set: set one by one, a
    // range above the bar's old maximum (200 to 300 on a new bar) would be
    // refused for its minimum, and a refused value would leave the bar
    // half changed.
    const float min = static_cast<float>(Min), max = static_cast<float>(Max), value = static_cast<float>(Value);
    // The check is made on the floats the bar will hold. Above 16777216 neighbouring integers can
    // become the same float: 16777216 to 16777217 is refused as an empty range.
    if (!(min < max) || value < min || value > max) refuseBarValue();
    // The order keeps minimum below maximum at each step. From 0 to 100 towards 200 to 300, the
    // maximum goes first. From 200 to 300 towards 0 to 100, the minimum must go first, as a
    // maximum of 100 would be refused against the old minimum of 200.
    if (min >= form_->prgBar->Max()) {
        form_->setBarMax(max);
        form_->setBarMin(min);
    } else {
        form_->setBarMin(min);
        form_->setBarMax(max);
    }
    form_->setBarValue(value);
}

bool CCommonProgressDialog::CancelAction() const { return form_->CancelAction; }
// The bar holds a float, and a fraction can come in through setBarValue on Window(): 2.5 is
// reported as 2, 3.5 as 4.
int32_t CCommonProgressDialog::Value() const { return vb::CLng(static_cast<double>(form_->prgBar->Value())); }
void CCommonProgressDialog::setValue(int32_t value) { form_->setBarValue(static_cast<float>(value)); }
QString CCommonProgressDialog::Caption() const { return form_->Caption(); }
void CCommonProgressDialog::setCaption(const QString& caption) { form_->setCaption(caption); }
QString CCommonProgressDialog::Message() const { return form_->lblMsg->text(); }
void CCommonProgressDialog::setMessage(const QString& message) { form_->lblMsg->setText(message); }

void CCommonProgressDialog::Show(QWidget* OwnerForm)
{
    try {
        showWithOwner(*form_, forms::vbModeless, OwnerForm);
    } catch (const vb::Error&) {
        // Refused without a wait: shown modally instead, whatever else fails.
        try {
            showWithOwner(*form_, forms::vbModal, OwnerForm);
        } catch (const vb::Error&) {
        }
    }
    // Gives the window a chance to paint before the host goes back to its work.
    forms::DoEvents();
}

void CCommonProgressDialog::Hide()
{
    form_->Hide();
    forms::DoEvents();
}

void CCommonProgressDialog::Refresh() { form_->repaint(); }

} // namespace ovnmdlg
