#include "main/shell/frmProgress.h"

#include "main/shell/Text.h"

#include "forms/ProgressBar.h"
#include "forms/Screen.h"

#include <QCoreApplication>
#include <QLabel>

frmProgress::frmProgress(QWidget* parent) : forms::Form(parent)
{
    setObjectName(QStringLiteral("frmProgress"));
    setCaption(QStringLiteral("Vivorived voortgang"));
    lblProgress = new QLabel(QStringLiteral("taak omschrijving"), this);
    lblProgress->setObjectName(QStringLiteral("lblProgress"));
    barProgress = new forms::ProgressBar(this);
    barProgress->setObjectName(QStringLiteral("barProgress"));
    lblPatience = new QLabel(QStringLiteral("Even geduld a.u.b."), this);
    lblPatience->setObjectName(QStringLiteral("lblPatience"));
    forms::Move(lblProgress, 120, 120, 4800, 300);
    forms::Move(barProgress, 120, 480, 4800, 300);
    forms::Move(lblPatience, 120, 900, 4800, 300);
    setFixedSize(forms::twipsToPixelsX(5040), forms::twipsToPixelsY(1380));
}

void frmProgress::Form_Load()
{
    shell::TranslateForm(this);
    setCaption(shell::TranslateStr(QStringLiteral("Vivorived voortgang")));
}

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
    QCoreApplication::processEvents();
}
