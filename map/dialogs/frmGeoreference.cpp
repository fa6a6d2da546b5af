/*
 * Edits the sides of an extent so that three are typed and the fourth is computed from a fixed
 * width-to-height ratio. Loading copies the caller's sides into the boxes and fixes the ratio;
 * afterwards a changed box is checked when it loses the focus, stored in its side, and the top is
 * recomputed. The sides therefore change while the window is open and Cancel does not restore
 * them, so they count only when mCanceled is False.
 */
#include "map/dialogs/frmGeoreference.h"

#include "map/dialogs/DialogValues.h"

#include "map/controls/Shared.h"
#include "map/controls/Widgets.h"

#include "forms/ControlEvents.h"
#include "forms/Prompts.h"
#include "forms/Screen.h"
#include "vb/Conversion.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>

namespace ovnmdlg {

namespace {

namespace ui = ovnmctrl::ui;

void georeferenceWrongValue(const QString& text)
{
    forms::MsgBox(text, forms::vbExclamation | forms::vbOKOnly, QStringLiteral("Wrong value"));
}

} // namespace

frmGeoreference::frmGeoreference(QWidget* parent) : DialogWindow(QStringLiteral("frmGeoreference"), parent)
{
    setCaption(QStringLiteral("Georeference"));
    setClientSizeTwips(2745, 2880);

    // The frame is made a little higher than the old one, so that the
    // check box below the fields fits inside it.
    Frame = ui::groupFrame(this, QStringLiteral("Frame"), QString());
    forms::Move(Frame, 120, 60, 2535, 2235);
    const char* const sides[] = {"Left", "Right", "Bottom", "Top"};
    const int labelTops[] = {360, 780, 1200, 1620};
    const int boxTops[] = {300, 720, 1140, 1560};
    // The index order left, right, bottom, top is shared with Form_Load and txtInput_LostFocus.
    // Index 3, the top, is read-only because it is always derived.
    for (int i = 0; i < 4; ++i) {
        auto* l = ui::label(Frame, QStringLiteral("lblHelp(%1)").arg(i), QString::fromLatin1(sides[i]));
        forms::Move(l, 180, labelTops[i], 705, 255);
        lblHelp.add(i, l);
        QLineEdit* box = i == 3 ? ui::readOnlyBox(Frame, QStringLiteral("txtInput(3)"), QStringLiteral("0"))
                                : ui::textBox(Frame, QStringLiteral("txtInput(%1)").arg(i), QStringLiteral("0"));
        forms::Move(box, 900, boxTops[i], 1455, 315);
        txtInput.add(i, box);
        forms::onGotFocus(box, QStringLiteral("txtInput_GotFocus"), [this, i] { txtInput_GotFocus(i); });
        forms::onLostFocus(box, QStringLiteral("txtInput_LostFocus"), [this, i] { txtInput_LostFocus(i); });
    }
    chkAspectRatio = ui::checkBox(Frame, QStringLiteral("chkAspectRatio"), QStringLiteral("Keep aspect ratio"));
    chkAspectRatio->setTristate(true);
    forms::Move(chkAspectRatio, 180, 1950, 2175, 255);

    makeOkCancel(120, 1440, 2400, 1215, 375);
}

frmGeoreference::~frmGeoreference() = default;

void frmGeoreference::Form_Load()
{
    startLoad(QStringLiteral("_HelpMapGeoreference"));
    const double sides[] = {mLeft, mRight, mBottom, mTop};
    for (int i = 0; i < 4; ++i) txtInput(i)->setText(doubleText(sides[i]));
    // The check box only displays that the ratio is kept: it is disabled and its state is not read
    // here.
    chkAspectRatio->setCheckState(Qt::PartiallyChecked);
    chkAspectRatio->setEnabled(false);
    // Without width or height there is no ratio to keep: every top computed
    // from it would be infinite or undefined.
    const double width = mRight - mLeft;
    const double height = mTop - mBottom;
    // The last test also catches sides whose quotient overflows, which would spoil the tops
    // computed later.
    if (width == 0 || height == 0 || !std::isfinite(width / height)) {
        georeferenceWrongValue(QStringLiteral("The extent has no width or no height: its sides cannot be changed "
                                              "with the aspect ratio kept."));
        // Set before the load is refused, so that the caller finds the window canceled.
        mCanceled = true;
        forgetLanguage();
        refuseLoad(Name());
    }
    mRatio = width / height;
    translateWindow();
}

void frmGeoreference::Form_Unload(int16_t& Cancel)
{
    (void)Cancel;
    forgetLanguage();
}

void frmGeoreference::txtInput_GotFocus(int index)
{
    textAtFocus_ = txtInput(index)->text().trimmed();
    ovnmctrl::SelectAllText(txtInput(index));
}

bool frmGeoreference::txtInput_LostFocus(int index)
{
    QLineEdit* field = txtInput(index);
    const QString text = field->text().trimmed();
    // An untouched box returns early, which keeps the stored side exactly as it was instead of
    // reading it back from its displayed text.
    if (text == textAtFocus_) return true;
    // Work on copies, so that a refused input leaves the stored sides and the top unchanged.
    double left = mLeft, right = mRight, bottom = mBottom;
    bool valid = ovnmctrl::isPageNumber(text);
    if (valid) {
        const double v = ovnmctrl::readNumber(text);
        if (index == 0) left = v;
        else if (index == 1) right = v;
        else if (index == 2) bottom = v;
        // A side so large that the top overflows is no valid input either.
        valid = std::isfinite(bottom + (right - left) / mRatio);
    }
    if (!valid) {
        georeferenceWrongValue(QStringLiteral("Input not valid."));
        // The old text goes back before the focus does, because txtInput_GotFocus takes the box's
        // text as the new textAtFocus_.
        field->setText(textAtFocus_);
        field->setFocus();
        return false;
    }
    mLeft = left;
    mRight = right;
    mBottom = bottom;
    // With ratio 2, left 0 and bottom 10, typing 300 as the right side gives a top of 10 + 300 / 2
    // = 160, shown as 160.0000.
    mTop = mBottom + (mRight - mLeft) / mRatio;
    txtInput(3)->setText(vb::Format(vb::Variant(mTop), QStringLiteral("0.0000")));
    // The accepted text becomes the one compared against, so that a second call for the same box,
    // as when OK has already taken it and the focus then leaves, does nothing.
    textAtFocus_ = field->text().trimmed();
    return true;
}

void frmGeoreference::cmdOK_Click()
{
    // A side typed and not yet left (OK by Enter) is taken first.
    for (int i = 0; i < 3; ++i)
        if (txtInput(i)->hasFocus() && !txtInput_LostFocus(i)) return;
    mCanceled = false;
    // Equal sides are refused too. With a positive ratio this test also puts the top above the
    // bottom. On refusal the window stays open and mCanceled stays True until a later OK succeeds.
    if (mLeft < mRight) {
        Hide();
        return;
    }
    georeferenceWrongValue(QStringLiteral("The right side must be greater than the left side."));
    mCanceled = true;
}

void frmGeoreference::cmdCancel_Click()
{
    mCanceled = true;
    Hide();
}

} // namespace ovnmdlg
