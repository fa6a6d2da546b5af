/*
 * Builds the dialog's controls in code, copies the writer's settings into fields on load, shows
 * them, and on OK checks the typed numbers and hands the result back. The fields are a working
 * copy: the writer stays untouched until SaveToAvi finds a difference, so Cancel has nothing to
 * undo. The writer must be set before the form loads, because Form_Load unloads at once without
 * one. Form_Unload drops that pointer, so saving has to come before unloading. cancelled_ outlives
 * the unload and tells the caller whether anything was written.
 */
#include "map/avi/frmProp.h"

#include "map/avi/Avi.h"

#include "forms/Events.h"
#include "forms/Prompts.h"
#include "forms/Screen.h"
#include "vb/Conversion.h"
#include "vb/Variant.h"

#include <QCheckBox>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace ovnavi {

namespace {

const QString kSelectCompressor = QStringLiteral("Select compressor...");

// Positions and sizes are in twips, 15 to a pixel at 96 dpi, and relative to the parent. Labels
// share one object name, so a search by name cannot tell them apart.
QLabel* label(QWidget* parent, const char* text, int left, int top, int width, int height)
{
    auto* l = new QLabel(QString::fromLatin1(text), parent);
    l->setObjectName(QStringLiteral("Label1"));
    forms::Move(l, left, top, width, height);
    // The positions were laid out for a narrower system font: a label never cuts its text.
    l->resize(std::max(l->width(), l->sizeHint().width()), std::max(l->height(), l->sizeHint().height()));
    return l;
}

// W needs a constructor taking a text and a parent. The parent owns the new widget, so the raw
// pointers kept in the form are never deleted by hand.
template <class W>
W* control(QWidget* parent, const char* name, const QString& text, int left, int top, int width, int height)
{
    auto* w = new W(text, parent);
    w->setObjectName(QLatin1String(name));
    forms::Move(w, left, top, width, height);
    return w;
}

} // namespace

frmProp::frmProp(QWidget* parent) : forms::Form(parent)
{
    setObjectName(QStringLiteral("frmProp"));
    setCaption(QStringLiteral("Properties"));
    QFont small = font();
    small.setPixelSize(11); // the size of the old dialog font at 96 dpi
    setFont(small);

    fraCompressor = control<QGroupBox>(this, "Frame1", QStringLiteral("Compressor settings"), 60, 120, 3675, 1275);
    cmdCompressor = control<QPushButton>(fraCompressor, "cmdCompressor", kSelectCompressor, 180, 360, 3315, 315);
    chkShowDialog = control<QCheckBox>(fraCompressor, "chkShowDialog", QStringLiteral("&Show dialog at initialisation"),
                                       240, 780, 3255, 315);

    fraFrame = control<QGroupBox>(this, "Frame1", QStringLiteral("Frame settings"), 60, 1500, 3675, 2175);
    label(fraFrame, "Frame rate:", 180, 360, 795, 195);
    txtFrameRate = control<QLineEdit>(fraFrame, "txtFrameRate", QStringLiteral("15"), 1080, 300, 1215, 315);
    label(fraFrame, "per second.", 2460, 360, 840, 195);
    chkFixSize = control<QCheckBox>(fraFrame, "chkFixSize", QStringLiteral("Use user-defined size"), 240, 840, 3375, 315);
    label(fraFrame, "Width:", 180, 1320, 465, 195);
    txtFixedWidth = control<QLineEdit>(fraFrame, "txtFixedWidth", QStringLiteral("15"), 1080, 1260, 1215, 315);
    label(fraFrame, "Pixels", 2460, 1320, 405, 195);
    label(fraFrame, "Height:", 180, 1770, 510, 195);
    txtFixedHeight = control<QLineEdit>(fraFrame, "txtFixedHeight", QStringLiteral("15"), 1080, 1710, 1215, 315);
    label(fraFrame, "Pixels", 2460, 1770, 405, 195);

    cmdOK = control<QPushButton>(this, "cmdOK", QStringLiteral("&OK"), 1260, 3780, 1185, 435);
    cmdCancel = control<QPushButton>(this, "cmdCancel", QStringLiteral("&Cancel"), 2520, 3780, 1185, 435);
    cmdOK->setAutoDefault(false);
    cmdCancel->setAutoDefault(false);
    // Esc then takes the same path as a click on Cancel, also while a text box has the focus.
    setCancelButton(cmdCancel);
    // 3825 by 4305 twips is 255 by 287 pixels at 96 dpi. That leaves 90 twips right of the frames
    // (60 + 3675 = 3735) and below the buttons (3780 + 435 = 4215).
    setFixedSize(forms::twipsToPixelsX(3825), forms::twipsToPixelsY(4305));

    // The guard sits in the connection and not in the handler, so code that calls cmdOK_Click() or
    // its siblings directly runs without it.
    connect(cmdCompressor, &QPushButton::clicked, this,
            [this] { forms::runGuarded(QStringLiteral("cmdCompressor_Click"), [this] { cmdCompressor_Click(); }); });
    connect(cmdOK, &QPushButton::clicked, this,
            [this] { forms::runGuarded(QStringLiteral("cmdOK_Click"), [this] { cmdOK_Click(); }); });
    connect(cmdCancel, &QPushButton::clicked, this,
            [this] { forms::runGuarded(QStringLiteral("cmdCancel_Click"), [this] { cmdCancel_Click(); }); });
}

void frmProp::Form_Load()
{
    ownerSet_ = false;
    // Stays true until SaveToAvi has written, so closing the window in any other way also counts
    // as cancelled.
    cancelled_ = true;
    LoadFromAvi();
    // LoadFromAvi unloads the form when there is no writer; going on would fill and reparent a
    // dialog that is already closed.
    if (!IsLoaded()) return;
    ShowValues();
    SetOwner();
}

void frmProp::Form_Unload(int16_t& Cancel)
{
    (void)Cancel;
    if (savedOwner_ && ownerSet_) setParent(savedOwner_, windowFlags());
    savedOwner_ = nullptr;
    // The writer is borrowed only while the dialog is open. Loading the form again needs a new
    // setActiveAvi first.
    avi_ = nullptr;
}

void frmProp::SetOwner()
{
    if (ownerSet_) return;
    ownerSet_ = true;
    // When the wanted owner is already the parent, savedOwner_ stays null and Form_Unload leaves
    // the parent alone.
    if (!parentHwnd_ || parentHwnd_ == parentWidget()) return;
    savedOwner_ = parentWidget();
    // The flags are passed along because setParent without them would turn the window into a child
    // embedded in its new parent.
    setParent(parentHwnd_, windowFlags());
}

void frmProp::LoadFromAvi()
{
    if (!avi_) {
        Unload();
        return;
    }
    try {
        frameRate_ = avi_->FrameRate();
        fixedHeight_ = avi_->FixedHeight();
        fixedWidth_ = avi_->FixedWidth();
        fixSize_ = avi_->FixSize();
        compVars_ = CompressorChoice{};
        compVars_.fccHandler = StringToFOURCC(avi_->CompressorHandler());
        compVars_.keyFrameEvery = avi_->CompressorKeyFrameEvery();
        compVars_.bytesPerSecond = avi_->CompressorBytesPerSecond();
        // A stored 0 becomes -1, the quality a new writer starts with. SaveToAvi compares with the
        // stored value, so 0 against -1 counts as a change even if the user edits nothing.
        compVars_.quality = avi_->CompressorQuality() == 0 ? -1 : avi_->CompressorQuality();
        compVars_.flags = avi_->CompressorFlags();
        showOptionDialog_ = avi_->CompressorShowOptionDialog();
    } catch (...) {
        // The writer's errors while loading leave the values read so far.
    }
}

void frmProp::showCompressorCaption()
{
    QString name, description;
    if (avi_ && avi_->GetCompressorName(FourCCToText(compVars_.fccHandler), name, description))
        cmdCompressor->setText(description);
    else
        cmdCompressor->setText(kSelectCompressor);
}

void frmProp::ShowValues()
{
    if (!userCaption_.trimmed().isEmpty()) setCaption(userCaption_);
    txtFrameRate->setText(QString::number(frameRate_));
    txtFixedHeight->setText(QString::number(fixedHeight_));
    txtFixedWidth->setText(QString::number(fixedWidth_));
    chkFixSize->setChecked(fixSize_);
    chkShowDialog->setChecked(showOptionDialog_);
    showCompressorCaption();
}

void frmProp::cmdCompressor_Click()
{
    // The chooser works on a copy, so cancelling it leaves compVars_ as it was.
    CompressorChoice choice = compVars_;
    if (!compressorChooser().choose(this, choice, QStringLiteral("Select compressor"))) return;
    // Of the choice only the code, key frames, data rate and quality count.
    compVars_.fccHandler = choice.fccHandler;
    compVars_.keyFrameEvery = choice.keyFrameEvery;
    compVars_.bytesPerSecond = choice.bytesPerSecond;
    compVars_.quality = choice.quality;
    showCompressorCaption();
}

bool frmProp::ValidateNumber(QLineEdit* box)
{
    box->setFocus();
    QString message;
    // The numeric test comes first so that the conversion below sees only text that is a number.
    // The limit applies before rounding: 0.5 is refused, and 1 is the smallest value that passes.
    if (!vb::IsNumericTyped(box->text())) message = QStringLiteral("Value must be numeric");
    else if (vb::CDblTyped(box->text()) < 1.0) message = QStringLiteral("Value must be larger than 0");
    if (message.isEmpty()) return true;
    forms::MsgBox(message, forms::vbInformation, QStringLiteral("Invalid value"));
    box->setFocus();
    return false;
}

bool frmProp::ValidateInput()
{
    // The && stops at the first bad box, so one press of OK gives at most one message. Both sizes
    // must be at least 1 even when the user-defined size is switched off.
    return ValidateNumber(txtFrameRate) && ValidateNumber(txtFixedHeight) && ValidateNumber(txtFixedWidth);
}

void frmProp::cmdOK_Click()
{
    if (!ValidateInput()) return;
    // Halves round to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4. After validation the
    // result cannot drop below 1.
    frameRate_ = vb::CLngTyped(txtFrameRate->text());
    fixedHeight_ = vb::CLngTyped(txtFixedHeight->text());
    fixedWidth_ = vb::CLngTyped(txtFixedWidth->text());
    fixSize_ = chkFixSize->checkState() != Qt::Unchecked;
    showOptionDialog_ = chkShowDialog->checkState() != Qt::Unchecked;
    // Must run before Unload, which clears avi_; SaveToAvi would then return early and report the
    // dialog as cancelled.
    SaveToAvi();
    Unload();
}

void frmProp::SaveToAvi()
{
    cancelled_ = true;
    if (!avi_) return;
    const QString handler = FourCCToText(compVars_.fccHandler);
    // The fixed size is compared with the writer's fixed size (not with the
    // open movie's size), so OK without edits changes nothing.
    const bool changed = avi_->FrameRate() != frameRate_ || avi_->FixSize() != fixSize_
                         || avi_->FixedWidth() != fixedWidth_ || avi_->FixedHeight() != fixedHeight_
                         || avi_->CompressorShowOptionDialog() != showOptionDialog_
                         || avi_->CompressorHandler() != handler
                         || avi_->CompressorKeyFrameEvery() != compVars_.keyFrameEvery
                         || avi_->CompressorBytesPerSecond() != compVars_.bytesPerSecond
                         || avi_->CompressorQuality() != compVars_.quality;
    // OK without a difference therefore reads as cancelled to the caller. The flags are left out
    // of the comparison because nothing in this dialog edits them.
    if (!changed) return;
    avi_->setFrameRate(frameRate_);
    avi_->SetFixedSize(fixSize_, fixedWidth_, fixedHeight_);
    avi_->SetCompressor(handler, compVars_.flags, compVars_.keyFrameEvery, compVars_.bytesPerSecond,
                        compVars_.quality, showOptionDialog_);
    // Reached only after the three calls above have returned; if one of them throws, the dialog
    // still counts as cancelled.
    cancelled_ = false;
}

void frmProp::cmdCancel_Click()
{
    cancelled_ = true;
    Unload();
}

} // namespace ovnavi
