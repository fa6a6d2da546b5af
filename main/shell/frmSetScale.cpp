/*
 * Lets the user fix the range of a graph's left axis, kept in three global variables. Form_Load
 * copies them into the controls and remembers the texts it wrote; cmdOK_Click reads both fields
 * through fieldValue and stores all three values together, or none of them.
 */
#include "main/shell/frmSetScale.h"

#include "main/shell/Globals.h"
#include "main/shell/Text.h"

#include "forms/Prompts.h"
#include "forms/Screen.h"
#include "vb/Conversion.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <optional>

namespace {

QString format(float value, const char* mask)
{
    return vb::Format(vb::Variant(value), QString::fromLatin1(mask));
}

// The field's number in the user's format (the stored value while the field
// shows the text it was loaded with); none (after a message) when the text
// is not a number, also when its group signs do not group its digits in
// threes: "-0.3" typed on a Dutch desktop is no -3.
std::optional<float> fieldValue(QLineEdit* field, const QString& shown, float stored)
{
    // An untouched field gives back the stored number itself, so pressing OK without typing cannot
    // change it through conversion to text and back.
    if (field->text() == shown) return stored;
    try {
        return vb::CSngTyped(field->text());
    } catch (const vb::Error&) {
        forms::MsgBox(shell::LangFormat(shell::TranslateStr(QStringLiteral("'%1' is geen geldig getal.")), {field->text()}),
                      forms::vbExclamation, shell::programTitle());
        // The window stays open with the cursor in the field to be corrected.
        field->setFocus();
        return std::nullopt;
    }
}

} // namespace

frmSetScale::frmSetScale(QWidget* parent) : forms::Form(QStringLiteral("frmSetScale"), parent)
{
    setBorderStyle(forms::vbFixedDialog);
    setCaption(QStringLiteral("Schaal voor grafiek"));
    chkFixedAxis = new QCheckBox(QStringLiteral("Gebruik vaste schaalindeling"), this);
    chkFixedAxis->setObjectName(QStringLiteral("chkFixedAxis"));
    lblMin = new QLabel(QStringLiteral("Minimum waarde: "), this);
    lblMin->setObjectName(QStringLiteral("lblMin"));
    txtMin = new QLineEdit(this);
    txtMin->setObjectName(QStringLiteral("txtMin"));
    lblMax = new QLabel(QStringLiteral("Maximum waarde: "), this);
    lblMax->setObjectName(QStringLiteral("lblMax"));
    txtMax = new QLineEdit(this);
    txtMax->setObjectName(QStringLiteral("txtMax"));
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel = new QPushButton(QStringLiteral("&Annuleer"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

    forms::Move(chkFixedAxis, 120, 120, 3600, 300);
    forms::Move(lblMin, 120, 540, 1800, 300);
    forms::Move(txtMin, 1980, 500, 1500, 315);
    forms::Move(lblMax, 120, 960, 1800, 300);
    forms::Move(txtMax, 1980, 920, 1500, 315);
    forms::Move(cmdOK, 120, 1440, 1200, 375);
    forms::Move(cmdCancel, 2280, 1440, 1200, 375);
    setFixedSize(forms::twipsToPixelsX(3720), forms::twipsToPixelsY(1980));

    setDefaultButton(cmdOK);
    setCancelButton(cmdCancel);
    forms::on(chkFixedAxis, &QCheckBox::clicked, QStringLiteral("chkFixedAxis_Click"), [this] { chkFixedAxis_Click(); });
    forms::on(cmdOK, &QPushButton::clicked, QStringLiteral("cmdOK_Click"), [this] { cmdOK_Click(); });
    forms::on(cmdCancel, &QPushButton::clicked, QStringLiteral("cmdCancel_Click"), [this] { cmdCancel_Click(); });
}

void frmSetScale::Form_Load()
{
    chkFixedAxis->setChecked(gblnFixedLeftAxis);
    // Set here as well, because setChecked does not raise the clicked signal that runs
    // chkFixedAxis_Click.
    txtMin->setEnabled(gblnFixedLeftAxis);
    txtMax->setEnabled(gblnFixedLeftAxis);
    // The range as stored, in the user's number format: one decimal would
    // show a kept -0.25 .. 1.75 as -0.3 .. 1.8.
    shownMin_ = vb::CStr(gsngLeftAxisMin);
    shownMax_ = vb::CStr(gsngLeftAxisMax);
    txtMin->setText(shownMin_);
    txtMax->setText(shownMax_);
}

// Only locks or frees the fields; their texts stay and are still checked and stored by OK when the
// box is not ticked.
void frmSetScale::chkFixedAxis_Click()
{
    const bool on = chkFixedAxis->isChecked();
    txtMin->setEnabled(on);
    txtMax->setEnabled(on);
}

void frmSetScale::cmdOK_Click()
{
    // The minimum is checked first, and a bad one ends the call before the maximum is read, so the
    // user sees one message at a time.
    const auto lo = fieldValue(txtMin, shownMin_, gsngLeftAxisMin);
    if (!lo) return;
    const auto hi = fieldValue(txtMax, shownMax_, gsngLeftAxisMax);
    if (!hi) return;
    // Nothing is stored before both numbers are read and the minimum is strictly below the
    // maximum.
    if (*lo < *hi) {
        gblnFixedLeftAxis = chkFixedAxis->isChecked();
        gsngLeftAxisMin = *lo;
        gsngLeftAxisMax = *hi;
        Unload();
        return;
    }
    forms::MsgBox(shell::LangFormat(shell::TranslateStr(QStringLiteral("%1 is groter dan %2. De waarden worden omgedraaid. Probeer opnieuw.")),
                                    {format(*lo, "0.00"), format(*hi, "0.00")}),
                  forms::vbExclamation, shell::programTitle());
    // The fields get each other's value with two decimals: 5.678 and 2 become 2.00 and 5.68.
    // Nothing is stored yet; the next OK reads these texts as if they had been typed.
    txtMin->setText(format(*hi, "0.00"));
    txtMax->setText(format(*lo, "0.00"));
}

// The globals are written only by OK, so closing is enough to drop what was typed.
void frmSetScale::cmdCancel_Click()
{
    Unload();
}
