/*
 * Edits the class division of one data set in working members and gives it back when the user
 * accepts. Form_Load copies the settings into the members and fills the lists; the handlers for
 * method, format, classes and range then change members and call UpdateControls, which redraws the
 * controls from them and ends in ShowValues, where the step or the maximum is recalculated.
 * Setting a control from code fires the same signals as the user does, so busy_ silences the
 * handlers that test it while the window fills or switches mode. Register must come first, since
 * Form_Load raises an error without settings. cmdOK_Click reads the fields again, checks them and
 * writes.
 */
#include "map/dialogs/frmDataClassify.h"

#include "map/dialogs/DialogValues.h"
#include "map/dialogs/DialogWidgets.h"

#include "map/controls/PropertyControl.h"
#include "map/controls/Shared.h"
#include "map/controls/Widgets.h"

#include "forms/Beep.h"
#include "forms/ControlEvents.h"
#include "forms/Prompts.h"
#include "forms/Screen.h"
#include "map/contracts/Enums.h"
#include "map/objects/DataProperties.h"
#include "vb/Conversion.h"
#include "vb/Error.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace ovnmdlg {

namespace {

namespace ui = ovnmctrl::ui;

// The first entry is also the fallback: UpdateControls selects index 0 when the stored format
// matches none of these texts.
const char* const kClassifyFormats[] = {"General", "0",           "0.0",         "0.00",      "0.000",     "0.0000",
                                        "0.00000", "0.0000000",   "0.000000000", "0.0000E+000", "#,###,##0", "#,###,##0.0"};

struct ClassifyEntry {
    const char* text;
    int32_t data;
};
// Equal intervals must stay first, because chkAutoClassify_Click selects index 0 while automatic
// classification is on. The automatic type has no entry here, as the check box chooses it.
const ClassifyEntry kClassifyMethods[] = {
    {"Equal intervals", mplCfEqualInterval}, {"Equal steps", mplCfEqualStep}, {"User defined", mplCfUserDefined}};
const ClassifyEntry kClassifyRangeFormats[] = {{"By Color", 0}, {"By Color and pixel Size", 1}, {"By pixel Size", 2}};

// The message boxes of a refused OK.
void wrongValue(const char* text)
{
    forms::MsgBox(QString::fromLatin1(text), forms::vbExclamation | forms::vbOKOnly, QStringLiteral("Wrong value"));
}

// The entry of a list whose item data is the value; -1 when none has it.
int indexOfData(const QComboBox* box, int32_t value)
{
    for (int i = 0; i < box->count(); ++i)
        if (box->itemData(i).toInt() == value) return i;
    return -1;
}

} // namespace

frmDataClassify::frmDataClassify(QWidget* parent) : SettingsWindow(QStringLiteral("frmDataClassify"), parent)
{
    setCaption(QStringLiteral("Data Classify"));
    setClientSizeTwips(6405, 4680);

    auto frame = [this](int index, const char* caption, QWidget* parent, int left, int top, int width, int height) {
        auto* f = ui::groupFrame(parent, QStringLiteral("fraData(%1)").arg(index), QString::fromLatin1(caption));
        forms::Move(f, left, top, width, height);
        fraData.add(index, f);
        return f;
    };
    // UpdateControls finds a caption by this index: 0 is the step size, 3 the minimum and 4 the
    // maximum. The numbers don't follow the screen order.
    auto label = [this](int index, const char* caption, QWidget* parent, int left, int top, int width) {
        auto* l = ui::label(parent, QStringLiteral("lblClassify(%1)").arg(index), QString::fromLatin1(caption));
        forms::Move(l, left, top, width, 255);
        lblClassify.add(index, l);
        return l;
    };

    QGroupBox* method = frame(0, "Classification method", this, 120, 60, 3435, 1275);
    chkAutoClassify = ui::checkBox(method, QStringLiteral("chkAutoClassify"), QStringLiteral("Auto classify"));
    forms::Move(chkAutoClassify, 240, 300, 3000, 255);
    cboMethod = ui::dropDownList(method, QStringLiteral("cboMethod"));
    forms::Move(cboMethod, 240, 720, 2955, 315);

    QGroupBox* format = frame(1, "Value format", this, 120, 1440, 3435, 1275);
    cboFormat = ui::dropDownList(format, QStringLiteral("cboFormat"));
    forms::Move(cboFormat, 240, 300, 2955, 315);
    chkSeriesInLegend = ui::checkBox(format, QStringLiteral("chkSeriesInLegend"), QStringLiteral("Show parameter name in legend"));
    forms::Move(chkSeriesInLegend, 240, 780, 3075, 255);

    QGroupBox* range = frame(2, "Range properties", this, 3720, 60, 2595, 2655);
    label(1, "Classes", range, 120, 330, 1020);
    cboClasses = ui::comboBox(range, QStringLiteral("cboClasses"));
    forms::Move(cboClasses, 1200, 270, 1275, 315);
    label(3, "Minimum", range, 120, 750, 1020);
    txtMin = ui::textBox(range, QStringLiteral("txtMin"), QStringLiteral("0"));
    forms::Move(txtMin, 1200, 690, 1275, 315);
    label(4, "Maximum", range, 120, 1170, 1020);
    txtMax = ui::textBox(range, QStringLiteral("txtMax"), QStringLiteral("0"));
    forms::Move(txtMax, 1200, 1110, 1275, 315);
    label(0, "Step size", range, 120, 1590, 1020);
    txtStep = ui::textBox(range, QStringLiteral("txtStep"), QStringLiteral("0"));
    forms::Move(txtStep, 1200, 1530, 1275, 315);
    chkClassiffyAsMissing = ui::checkBox(range, QStringLiteral("chkClassiffyAsMissing"), QString());
    forms::Move(chkClassiffyAsMissing, 120, 1995, 240, 255);
    lblClassiffyAsMissing = new CheckCaption(range, QStringLiteral("lblClassiffyAsMissing"),
                                             QStringLiteral("Classify values outside range as missing"), chkClassiffyAsMissing);
    forms::Move(lblClassiffyAsMissing, 390, 2010, 2115, 555);

    QGroupBox* rangeFormat = frame(3, "Range format", this, 120, 2820, 3435, 1755);
    cboRangeFormat = ui::dropDownList(rangeFormat, QStringLiteral("cboRangeFormat"));
    forms::Move(cboRangeFormat, 240, 300, 2955, 315);
    QGroupBox* sizes = frame(4, "Size properties (pixels)", rangeFormat, 240, 690, 2955, 975);
    label(2, "Size first class", sizes, 120, 315, 1815);
    txtSizeFirst = ui::textBox(sizes, QStringLiteral("txtSizeFirst"), QStringLiteral("2"));
    forms::Move(txtSizeFirst, 1980, 270, 855, 300);
    label(5, "Size last class", sizes, 120, 630, 1815);
    txtSizeLast = ui::textBox(sizes, QStringLiteral("txtSizeLast"), QStringLiteral("40"));
    forms::Move(txtSizeLast, 1980, 585, 855, 300);

    cmdDefault = ui::button(this, QStringLiteral("cmdDefault"), QStringLiteral("&Default"));
    forms::Move(cmdDefault, 3750, 2940, 2445, 315);
    makeOkCancel(3750, 5040, 4140, 1215, 375);
    forms::on(cmdDefault, &QPushButton::clicked, QStringLiteral("cmdDefault_Click"), [this] { cmdDefault_Click(); });
    // This signal also fires when code moves the selection, so UpdateControls can re-enter these
    // handlers. The nested call stores the value already held, finds nothing left to move and
    // ends.
    forms::on(cboMethod, &QComboBox::currentIndexChanged, QStringLiteral("cboMethod_Click"), [this] { cboMethod_Click(); });
    forms::on(cboFormat, &QComboBox::currentIndexChanged, QStringLiteral("cboFormat_Click"), [this] { cboFormat_Click(); });
    forms::on(chkSeriesInLegend, &QCheckBox::toggled, QStringLiteral("chkSeriesInLegend_Click"),
              [this] { chkSeriesInLegend_Click(); });
    forms::on(chkAutoClassify, &QCheckBox::toggled, QStringLiteral("chkAutoClassify_Click"), [this] { chkAutoClassify_Click(); });
    // The out-of-range box takes its value also while the window fills.
    forms::on(chkClassiffyAsMissing, &QCheckBox::toggled, QStringLiteral("chkClassiffyAsMissing_Click"),
              [this](bool on) { outOfRange_ = on; });
    forms::on(cboClasses, &QComboBox::editTextChanged, QStringLiteral("cboClasses_Change"), [this] { cboClasses_Change(); });
    forms::on(cboClasses, &QComboBox::currentIndexChanged, QStringLiteral("cboClasses_Click"), [this] { cboClasses_Click(); });
    for (QLineEdit* field : {txtMin, txtMax, txtStep}) {
        forms::onGotFocus(field, field->objectName() + QStringLiteral("_GotFocus"), [this, field] { valueGotFocus(field); });
        forms::onLostFocus(field, field->objectName() + QStringLiteral("_LostFocus"), [this, field] { valueLostFocus(field); });
    }
}

frmDataClassify::~frmDataClassify() = default;

void frmDataClassify::Register(const std::shared_ptr<CDataProperties>& Data, double dMin, double dMax, int32_t flags,
                               const QString& text)
{
    (void)text;
    settings_ = Data;
    dataMin_ = dMin;
    dataMax_ = dMax;
    flags_ = flags;
}

void frmDataClassify::Form_Load()
{
    // Filling the controls fires their signals. With busy_ set, the guarded handlers return at
    // once and a half-filled list can't overwrite the members just read.
    ovnmctrl::FillingScope busy(busy_, false);
    startLoad(QStringLiteral("_HelpLayerDataClassify"));
    if (!settings_) vb::raise(vb::err::ObjectVariableNotSet, Name());

    CDataProperties& s = *settings_;
    valueFormat_ = s.ValueFormat();
    seriesInLegend_ = s.SeriesInLegend();
    type_ = s.ClassificationType();
    count_ = s.NrOfClasses();
    min_ = s.MinValue();
    max_ = s.MaxValue();
    step_ = s.StepValue();
    outOfRange_ = s.OutOfRangeAsMissing();
    rangeFormat_ = s.RangeFormat();
    sizeFirst_ = s.RangeSizeFirst();
    sizeLast_ = s.RangeSizeLast();
    // What chkAutoClassify_Click goes back to when automatic mode is switched off. The copy is
    // taken here because a window that opens in automatic mode has no earlier tick to take it.
    savedCount_ = count_;
    savedType_ = type_;
    dirty_ = false;

    if (dataMin_ == -999 && dataMax_ == -999) cmdDefault->hide();

    cboFormat->clear();
    for (const char* f : kClassifyFormats) cboFormat->addItem(QString::fromLatin1(f));
    cboMethod->clear();
    for (const ClassifyEntry& e : kClassifyMethods) cboMethod->addItem(translated(QString::fromLatin1(e.text)), e.data);
    cboRangeFormat->clear();
    for (const ClassifyEntry& e : kClassifyRangeFormats)
        cboRangeFormat->addItem(translated(QString::fromLatin1(e.text)), e.data);

    IDataProperties& contract = s;
    chkClassiffyAsMissing->setEnabled(true);
    if (contract.OutOfRangeAsMissing()) chkClassiffyAsMissing->setChecked(true);

    cboClasses->setEnabled(false);
    cboClasses->clear();
    // Entry i sits at index i - 1, so 10 classes is index 9, which chkAutoClassify_Click relies
    // on. The list stops at 64, but the box is editable and cboClasses_Change accepts up to 255.
    for (int i = 1; i <= 64; ++i) cboClasses->addItem(QString::number(i));
    cboClasses->setEditText(QString::number(contract.NrOfClasses()));
    cboClasses->setEnabled((flags_ & mplDAllowChangeNrOfClasses) != 0);

    UpdateControls();
    translateWindow();
}

void frmDataClassify::Form_Unload(int16_t& Cancel)
{
    (void)Cancel;
    forgetLanguage();
    settings_.reset();
}

// Brings the controls into line with the members, so a handler must store its new value before
// calling this or the old one returns to the screen. cboClasses is left out, and a count being
// typed is not rewritten under the cursor.
void frmDataClassify::UpdateControls()
{
    const bool automatic = type_ == mplCfEqualIntervalAutomatic;
    // The automatic type meets an unticked box only while loading. busy_ is set then, so the tick
    // does not run chkAutoClassify_Click, which would replace the stored range and count with the
    // data range and 10.
    if (automatic && !chkAutoClassify->isChecked()) chkAutoClassify->setChecked(true);
    for (QWidget* w : std::initializer_list<QWidget*>{cboMethod, txtMin, txtMax, txtStep, cmdDefault, lblClassify(3),
                                                      lblClassify(4), lblClassify(0)})
        w->setEnabled(!automatic);
    // The maximum opens only with equal intervals, where ShowValues derives the step from it, and
    // the step only with equal steps, where ShowValues derives the maximum. User defined leaves
    // just the minimum open.
    if (!automatic) {
        const bool maxOn = type_ == mplCfEqualInterval;
        const bool stepOn = type_ == mplCfEqualStep;
        lblClassify(3)->setEnabled(true);
        lblClassify(4)->setEnabled(maxOn);
        lblClassify(0)->setEnabled(stepOn);
        txtMin->setEnabled(lblClassify(3)->isEnabled());
        txtMax->setEnabled(lblClassify(4)->isEnabled());
        txtStep->setEnabled(lblClassify(0)->isEnabled());
        ovnmctrl::SelectComboItemData(cboMethod, type_);
    }
    if (cboMethod->currentIndex() < 0 && cboMethod->count() > 0) cboMethod->setCurrentIndex(0);

    // An unlisted format keeps this 0 and shows as "General". Case and outer blanks don't count,
    // so "0.0000e+000" finds "0.0000E+000".
    int format = 0;
    for (int i = 0; i < cboFormat->count(); ++i) {
        if (cboFormat->itemText(i).trimmed().compare(valueFormat_.trimmed(), Qt::CaseInsensitive) == 0) {
            format = i;
            break;
        }
    }
    if (cboFormat->count() > 0) cboFormat->setCurrentIndex(format);
    chkSeriesInLegend->setChecked(seriesInLegend_);
    const int rangeFormat = indexOfData(cboRangeFormat, rangeFormat_);
    if (cboRangeFormat->count() > 0) cboRangeFormat->setCurrentIndex(rangeFormat < 0 ? 0 : rangeFormat);
    txtSizeFirst->setText(ovnmctrl::generalNumber(sizeFirst_));
    txtSizeLast->setText(ovnmctrl::generalNumber(sizeLast_));
    // Comes last because it formats with the text of cboFormat, which is selected above.
    ShowValues();
}

// Makes the numbers agree for the manual methods, then shows them. The exact strings are kept so
// that fieldValue can tell an untouched field from an edited one.
void frmDataClassify::ShowValues()
{
    const QString format = cboFormat->currentText().trimmed();
    switch (type_) {
    case mplCfEqualStep:
        // A step of zero or less is derived from the range: 0 to 10 in 5 classes gives 2.
        // Otherwise the step rules and the maximum follows: from 10, 5 classes of 3 end at 25. A
        // count below 1 takes the whole range as the step, which avoids a division by zero.
        if (step_ <= 0) step_ = vb::checkFinite(count_ < 1 ? max_ - min_ : (max_ - min_) / count_);
        else max_ = vb::checkFinite(count_ * step_ + min_);
        break;
    case mplCfEqualInterval:
    case mplCfUserDefined:
        // Here the range rules: 0 to 10 in 4 classes gives 2.5.
        step_ = vb::checkFinite(count_ > 0 ? (max_ - min_) / count_ : max_ - min_);
        break;
    default: break;
    }
    shownMin_ = ovnmctrl::formatClassValue(min_, format);
    shownMax_ = ovnmctrl::formatClassValue(max_, format);
    shownStep_ = ovnmctrl::formatClassValue(step_, format);
    txtMin->setText(shownMin_);
    txtMax->setText(shownMax_);
    txtStep->setText(shownStep_);
}

void frmDataClassify::cboMethod_Click()
{
    if (busy_ || cboMethod->currentIndex() < 0) return;
    type_ = cboMethod->currentData().toInt();
    UpdateControls();
}

void frmDataClassify::cboFormat_Click()
{
    if (busy_ || cboFormat->currentIndex() < 0) return;
    valueFormat_ = cboFormat->currentText().trimmed();
    UpdateControls();
}

void frmDataClassify::chkSeriesInLegend_Click()
{
    if (busy_) return;
    seriesInLegend_ = chkSeriesInLegend->isChecked();
    UpdateControls();
}

// Ticking sets the manual type and count aside and takes the data range with 10 classes. Unticking
// brings back type and count, while the range stays that of the data.
void frmDataClassify::chkAutoClassify_Click()
{
    if (busy_) return;
    if (chkAutoClassify->isChecked()) {
        savedType_ = type_;
        savedCount_ = count_;
        min_ = dataMin_;
        max_ = dataMax_;
        type_ = mplCfEqualIntervalAutomatic;
        count_ = 10;
        {
            // Without this, moving cboMethod to index 0 could run cboMethod_Click, which would set
            // type_ to equal intervals and undo the automatic type.
            ovnmctrl::FillingScope busy(busy_, false);
            cboClasses->setCurrentIndex(9);
            cboClasses->setEditText(QStringLiteral("10"));
            cboMethod->setCurrentIndex(0);
        }
        UpdateControls();
        return;
    }
    // The saved type is automatic only when the window opened that way. Restoring it would make
    // UpdateControls tick the box again.
    type_ = savedType_ == mplCfEqualIntervalAutomatic ? mplCfEqualInterval : savedType_;
    count_ = savedCount_;
    {
        ovnmctrl::FillingScope busy(busy_, false);
        cboClasses->setEditText(QString::number(count_));
    }
    UpdateControls();
}

// Typing 300 gives 255 and 0 gives 1. setEditText fires this handler again with the corrected
// text, and that nested run stores the count; the call at the end then finds it unchanged.
void frmDataClassify::cboClasses_Change()
{
    if (busy_) return;
    // The count as the box reads it: a text the desktop reads otherwise than
    // the leading number ("1.250" on a Dutch one) is cut as the desktop
    // reads it.
    const QString text = cboClasses->currentText();
    const double leading = ovnmctrl::readsTwoWays(text) ? textAsDouble(text) : ovnmctrl::readNumber(text);
    if (leading > 255) cboClasses->setEditText(QStringLiteral("255"));
    else if (leading < 1) cboClasses->setEditText(QStringLiteral("1"));
    cboClasses_Click();
}

void frmDataClassify::cboClasses_Click()
{
    if (busy_) return;
    const QString text = cboClasses->currentText();
    if (!textIsNumber(text)) return;
    const double value = textAsDouble(text);
    if (value > 0 && value != count_) {
        count_ = vb::CLng(value);
        UpdateControls();
    }
}

void frmDataClassify::valueGotFocus(QLineEdit* field)
{
    valueAtFocus_ = ovnmctrl::readNumber(field->text());
    ovnmctrl::SelectAllText(field);
}

void frmDataClassify::valueLostFocus(QLineEdit* field)
{
    ovnmctrl::skipOnError([&] {
        const QString text = field->text();
        // Passing through a field must not round the working value: 1.23456 shown as 1.23 reads
        // 1.23 both times, so the member keeps its digits.
        if (!ovnmctrl::readsTwoWays(text) && ovnmctrl::readNumber(text) == valueAtFocus_) return;
        if (!textIsNumber(text)) {
            forms::Beep();
            UpdateControls();
            field->setFocus();
            return;
        }
        const double v = textAsDouble(text);
        if (field == txtMin) {
            // The range keeps its width when the minimum passes the maximum.
            if (v >= max_) max_ = vb::checkFinite(max_ + (v - min_));
            // Set last, because the new maximum needs the old minimum. In 0 to 10, typing 15 gives
            // 10 + (15 - 0) = 25.
            min_ = v;
        } else if (field == txtMax) {
            // The mirror case: in 10 to 20, a maximum of 5 gives a minimum of 10 - (20 - 5) = -5.
            if (v <= min_) min_ = vb::checkFinite(min_ - (max_ - v));
            max_ = v;
        } else {
            // Zero or less becomes 1, since ShowValues would otherwise derive a step from the
            // range.
            step_ = v > 0 ? v : 1;
        }
        UpdateControls();
    });
}

double frmDataClassify::fieldValue(const QLineEdit* field, const QString& shown, double working) const
{
    // A text the user did not touch stands for the working value itself, not
    // for the rounded number the format shows.
    if (field->text() == shown) return working;
    return textAsDouble(field->text());
}

void frmDataClassify::cmdOK_Click()
{
    reportUnexpected([&] {
            if (!settings_) vb::raise(vb::err::ObjectVariableNotSet, Name());
            // All six texts must be numbers before a member changes, so the conversions below get
            // text they can read.
            for (const QString& text : {txtMin->text(), txtMax->text(), txtStep->text(), cboClasses->currentText(),
                                        txtSizeFirst->text(), txtSizeLast->text()}) {
                if (!textIsNumber(text)) {
                    wrongValue("Invalid number!");
                    return;
                }
            }
            min_ = fieldValue(txtMin, shownMin_, min_);
            max_ = fieldValue(txtMax, shownMax_, max_);
            if (min_ >= max_) {
                wrongValue("Maximum value must be greater then Minimum value!");
                return;
            }
            step_ = fieldValue(txtStep, shownStep_, step_);
            count_ = textAsLong(cboClasses->currentText());
            if (count_ < 1) {
                wrongValue("Number of classes invalid!");
                return;
            }
            valueFormat_ = cboFormat->currentText();
            rangeFormat_ = cboRangeFormat->currentData().toInt();
            sizeFirst_ = textAsDouble(txtSizeFirst->text());
            sizeLast_ = textAsDouble(txtSizeLast->text());
            // Reconciles the members before they are compared. With equal steps, minimum 0, 4
            // classes and step 2.5, the maximum becomes 10 whatever its field said.
            ShowValues();

            CDataProperties& s = *settings_;
            // The comparison is exact, which is why fieldValue returns untouched numbers
            // unrounded: a rounded one would count as a change. The step is compared too, though
            // no setter below takes it.
            const bool differs = s.ValueFormat() != valueFormat_ || s.SeriesInLegend() != seriesInLegend_
                                 || s.ClassificationType() != type_ || s.NrOfClasses() != count_
                                 || s.MinValue() != min_ || s.MaxValue() != max_ || s.StepValue() != step_
                                 || s.OutOfRangeAsMissing() != outOfRange_ || s.RangeFormat() != rangeFormat_
                                 || s.RangeSizeFirst() != sizeFirst_ || s.RangeSizeLast() != sizeLast_;
            if (differs) {
                // In this order: the settings derive the step from the range
                // and the class count as these are written.
                s.setValueFormat(valueFormat_);
                s.setSeriesInLegend(seriesInLegend_);
                s.setClassificationType(type_);
                s.setNrOfClasses(count_);
                s.setMinValue(min_);
                s.setMaxValue(max_);
                s.setOutOfRangeAsMissing(outOfRange_);
                s.setRangeFormat(rangeFormat_);
                s.setRangeSizeFirst(sizeFirst_);
                s.setRangeSizeLast(sizeLast_);
                dirty_ = true;
            }
            Hide();
    });
}

// Goes back to the range of the data. The class count stays and UpdateControls derives the step
// from it: 0 to 50 in 5 classes gives 10. The settings change only if OK follows.
void frmDataClassify::cmdDefault_Click()
{
    min_ = dataMin_;
    max_ = dataMax_;
    type_ = mplCfEqualInterval;
    valueFormat_ = QStringLiteral("0.00");
    UpdateControls();
}

} // namespace ovnmdlg
