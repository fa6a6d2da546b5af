/*
 * Shows how far a running operation has come and holds off user input meanwhile. The caller shows
 * the window, calls setValue as the work advances and hides it at the end; the input block lasts
 * exactly from show to hide.
 */
#include "main/shell/frmProgress.h"


#include "forms/Events.h"
#include "forms/ProgressBar.h"
#include "forms/Screen.h"

#include <QLabel>

frmProgress::frmProgress(QWidget* parent) : forms::Form(QStringLiteral("frmProgress"), parent)
{
    setBorderStyle(forms::vbFixedDialog);
    setCaption(QStringLiteral("Vivorived voortgang"));
    lblProgress = new QLabel(QStringLiteral("taak omschrijving"), this);
    lblProgress->setObjectName(QStringLiteral("lblProgress"));
    // A long task text takes a second line rather than being cut off.
    lblProgress->setWordWrap(true);
    lblProgress->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    barProgress = new forms::ProgressBar(this);
    barProgress->setObjectName(QStringLiteral("barProgress"));
    lblPatience = new QLabel(QStringLiteral("Even geduld a.u.b."), this);
    lblPatience->setObjectName(QStringLiteral("lblPatience"));
    forms::Move(lblProgress, 120, 120, 4800, 480);
    forms::Move(barProgress, 120, 660, 4800, 300);
    forms::Move(lblPatience, 120, 1080, 4800, 300);
    setFixedSize(forms::twipsToPixelsX(5040), forms::twipsToPixelsY(1560));
}

// A value outside the bar's bounds is set to the nearest one: with bounds 0 and 100, 120 gives
// 100. The bar is refreshed before pending events run.
void frmProgress::setValue(int32_t value)
{
    const float v = static_cast<float>(value);
    if (v < barProgress->Min())
        barProgress->setValue(barProgress->Min());
    else if (v > barProgress->Max())
        barProgress->setValue(barProgress->Max());
    else
        barProgress->setValue(v);
    barProgress->Refresh();
    forms::DoEvents();
}

void frmProgress::showEvent(QShowEvent* event)
{
    // A second show event without a hide between them keeps the block already held.
    if (!block_) block_.emplace();
    forms::Form::showEvent(event);
}

void frmProgress::hideEvent(QHideEvent* event)
{
    // Destroying the blocker ends the block, so input works again once the window is gone.
    block_.reset();
    forms::Form::hideEvent(event);
}
