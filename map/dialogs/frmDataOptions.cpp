/*
 * Edits the missing, zero and no-data values through three alike frames, each tied to one entry of
 * records_. Loading copies the special values into the records and fills the frames; check boxes,
 * bound boxes and colour boxes then change the records at once, with filling_ keeping a fill from
 * being taken for an edit. OK reads the bound boxes afresh, checks them and copies the records
 * back to the same objects. m_DataProperties must be set before loading and is let go on unload.
 */
#include "map/dialogs/frmDataOptions.h"

#include "map/dialogs/DialogValues.h"
#include "map/dialogs/DialogWidgets.h"

#include "map/controls/PictureBox.h"
#include "map/controls/PropertyControl.h"
#include "map/controls/Shared.h"
#include "map/controls/Widgets.h"

#include "forms/CommonDialogs.h"
#include "forms/Prompts.h"
#include "forms/Screen.h"
#include "map/objects/DataProperties.h"
#include "vb/Error.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>

namespace ovnmdlg {

namespace {

namespace ui = ovnmctrl::ui;

// The special value a record stands for.
std::shared_ptr<CDataValue> specialValue(const CDataProperties& settings, int index)
{
    // Index 0 gives the missing value, 1 the zero value and any other the no-data value, the order
    // records_ and the control arrays use too. Loading and OK both come through here, so an absent
    // object raises an error before it is dereferenced.
    std::shared_ptr<CDataValue> value = index == 0   ? settings.MissingValue()
                                        : index == 1 ? settings.ZeroValue()
                                                     : settings.NoDataValue();
    if (!value) vb::raise(vb::err::ObjectVariableNotSet, QStringLiteral("frmDataOptions"));
    return value;
}

} // namespace

frmDataOptions::frmDataOptions(QWidget* parent) : SettingsWindow(QStringLiteral("frmDataOptions"), parent)
{
    setCaption(QStringLiteral("Data Options"));
    setClientSizeTwips(6210, 5130);

    struct Design {
        const char* heading;
        const char* frame;
        const char* lower;
        const char* minText;
        const char* maxText;
        int top;
    };
    // The bound texts stand only until Form_Load puts the records' numbers in. They are set before
    // the change signals are connected, so they never reach boundChanged or mark the window dirty.
    const Design designs[] = {
        {"Missing Value", "fraMissVal", "Lower bound", "-999.998", "-999.998", 360},
        {"Zero Value", "fraZeroVal", "Range", "0.0001", "0.0001", 1860},
        {"No Data", "fraNoData", "Lower bound", "-999", "-999", 3360},
    };
    for (int i = 0; i < 3; ++i) {
        const Design& d = designs[i];
        const QString index = QStringLiteral("(%1)").arg(i);
        auto* heading = ui::checkBox(this, QStringLiteral("chkEnabled") + index, QString::fromLatin1(d.heading));
        // The check box serves as the frame's title, hence the frame's empty caption. The first
        // one stands at 360 - 240 = 120; its frame ends at 360 + 1095 = 1455, which leaves room
        // for the next heading at 1620.
        forms::Move(heading, 120, d.top - 240, 3000, 255);
        chkEnabled.add(i, heading);
        QGroupBox* frame = ui::groupFrame(this, QString::fromLatin1(d.frame), QString());
        forms::Move(frame, 120, d.top, 5955, 1095);
        (i == 0 ? fraMissVal : i == 1 ? fraZeroVal : fraNoData) = frame;
        // The heading stands above its frame's border.
        heading->raise();

        auto* lower = ui::label(frame, QStringLiteral("lblMinData") + index, QString::fromLatin1(d.lower));
        forms::Move(lower, 120, 300, 1350, 255);
        lblMinData.add(i, lower);
        auto* minBox = ui::textBox(frame, QStringLiteral("txtMinValue") + index, QString::fromLatin1(d.minText));
        forms::Move(minBox, 1500, 255, 1335, 300);
        txtMinValue.add(i, minBox);
        auto* upper = ui::label(frame, QStringLiteral("lblMaxData") + index, QStringLiteral("Upper bound"));
        forms::Move(upper, 120, 705, 1350, 255);
        lblMaxData.add(i, upper);
        auto* maxBox = ui::textBox(frame, QStringLiteral("txtMaxValue") + index, QString::fromLatin1(d.maxText));
        forms::Move(maxBox, 1500, 660, 1335, 300);
        txtMaxValue.add(i, maxBox);
        // The zero value is a band around zero: one box.
        upper->setVisible(i != 1);
        maxBox->setVisible(i != 1);

        auto* colorCaption = ui::label(frame, QStringLiteral("lblColorData") + index, QStringLiteral("Color"));
        forms::Move(colorCaption, 3120, 300, 1035, 255);
        lblColorData.add(i, colorCaption);
        ovnmctrl::PictureBox* box = framedColorBox(frame, QStringLiteral("pctColor") + index, 3120, 600, 1035, 345);
        pctColor.add(i, box);
        auto* transparent = ui::checkBox(frame, QStringLiteral("chkTransparent") + index, QStringLiteral("Transparent"));
        forms::Move(transparent, 4380, 300, 1500, 255);
        chkTransparent.add(i, transparent);
        auto* inLegend = ui::checkBox(frame, QStringLiteral("chkInLegend") + index, QStringLiteral("Display in legend"));
        forms::Move(inLegend, 4380, 660, 1500, 255);
        // Stays hidden, but its flag is still loaded and written back, so the object's legend
        // setting survives an OK unless Default cleared it.
        inLegend->hide();
        chkInLegend.add(i, inLegend);

        // The member pointer tells the shared handler which flag of the record to change; i is
        // captured by value because the loop is over when the signal comes.
        forms::on(heading, &QCheckBox::toggled, QStringLiteral("chkEnabled_Click"),
                  [this, i](bool on) { checkClicked(i, &TDataValue::Enabled, on); });
        forms::on(inLegend, &QCheckBox::toggled, QStringLiteral("chkInLegend_Click"),
                  [this, i](bool on) { checkClicked(i, &TDataValue::InLegend, on); });
        forms::on(transparent, &QCheckBox::toggled, QStringLiteral("chkTransparent_Click"),
                  [this, i](bool on) { checkClicked(i, &TDataValue::Transparent, on); });
        forms::on(minBox, &QLineEdit::textChanged, QStringLiteral("txtMinValue_Change"),
                  [this, i](const QString& text) { boundChanged(i, &TDataValue::Min, text); });
        forms::on(maxBox, &QLineEdit::textChanged, QStringLiteral("txtMaxValue_Change"),
                  [this, i](const QString& text) { boundChanged(i, &TDataValue::Max, text); });
        ovnmctrl::connectColorBox(box, [this, i] { pctColor_Click(i); });
    }

    cmdDefault = ui::button(this, QStringLiteral("cmdDefault"), QStringLiteral("&Default"));
    forms::Move(cmdDefault, 120, 4620, 1215, 375);
    makeOkCancel(3540, 4860, 4620, 1215, 375);
    forms::on(cmdDefault, &QPushButton::clicked, QStringLiteral("cmdDefault_Click"), [this] { cmdDefault_Click(); });
}

frmDataOptions::~frmDataOptions() = default;

void frmDataOptions::Form_Load()
{
    dirty_ = false;
    startLoad(QStringLiteral("_HelpLayerDataOptions"));
    // The code below dereferences m_DataProperties, so it relies on refuseLoad not returning.
    if (!m_DataProperties) {
        forgetLanguage();
        refuseLoad(Name());
    }
    // All three records are read before a box is filled, so a missing special value raises an
    // error while the boxes are still untouched. Tag is not shown; it is carried along and written
    // back as it was.
    for (int i = 0; i < 3; ++i) {
        const std::shared_ptr<CDataValue> v = specialValue(*m_DataProperties, i);
        TDataValue& r = records_[static_cast<std::size_t>(i)];
        r.Color = v->Color();
        r.Enabled = v->Enabled();
        r.InLegend = v->InLegend();
        r.Max = v->Max();
        r.Min = v->Min();
        r.Tag = v->Tag();
        r.Transparent = v->Transparent();
    }
    for (int i = 0; i < 3; ++i) FillFrame(i, true);
    translateWindow();
}

void frmDataOptions::Form_Unload(int16_t& Cancel)
{
    (void)Cancel;
    forgetLanguage();
    // The caller must set the settings again before another load. The records stay, so record()
    // still answers after unloading.
    m_DataProperties.reset();
}

void frmDataOptions::FillFrame(int index, bool bounds)
{
    // The setters below fire the same signals as the user's edits. With filling_ set, checkClicked
    // and boundChanged return at once, so showing a record neither writes to it nor marks the
    // window dirty.
    ovnmctrl::FillingScope filling(filling_, false);
    const TDataValue& r = records_[static_cast<std::size_t>(index)];
    chkEnabled(index)->setChecked(r.Enabled);
    chkInLegend(index)->setChecked(r.InLegend);
    chkTransparent(index)->setChecked(r.Transparent);
    pctColor(index)->setBackColor(r.Color);
    // The bounds are shown when the window opens and by Default only: a box
    // keeps what the user typed, also a number not yet whole. The band
    // around zero shows its width, which it is read back as.
    if (bounds) {
        // A stored zero band of -0.0001 to 0.0001 shows as 0.0001. Default leaves a positive Min,
        // which gives the same text.
        txtMinValue(index)->setText(doubleText(index == 1 ? std::fabs(r.Min) : r.Min));
        txtMaxValue(index)->setText(doubleText(r.Max));
    }
    // The heading and the colour's caption stay enabled.
    for (QWidget* w : std::initializer_list<QWidget*>{lblMinData(index), lblMaxData(index), txtMinValue(index),
                                                      txtMaxValue(index), chkInLegend(index), chkTransparent(index),
                                                      pctColor(index)})
        w->setEnabled(r.Enabled);
}

// Changes one flag and then shows the record again, since Enabled also decides which controls of
// the frame can be used.
void frmDataOptions::checkClicked(int index, bool TDataValue::*field, bool checked)
{
    if (filling_) return;
    TDataValue& r = records_[static_cast<std::size_t>(index)];
    if (r.*field == checked) return;
    r.*field = checked;
    FillFrame(index, false);
    dirty_ = true;
}

// Follows the typing: a text that is not a number leaves the record at its last number. For the
// zero value only Min can follow here, as its second box is hidden; cmdOK_Click builds both
// bounds.
void frmDataOptions::boundChanged(int index, double TDataValue::*field, const QString& text)
{
    if (filling_ || !textIsNumber(text)) return;
    records_[static_cast<std::size_t>(index)].*field = textAsDouble(text);
    dirty_ = true;
}

void frmDataOptions::pctColor_Click(int index)
{
    ovnmctrl::skipOnError([&] {
        TDataValue& r = records_[static_cast<std::size_t>(index)];
        // When no colour is chosen, value_or gives the current one, so the test below ends the
        // click without marking the window dirty.
        const int32_t chosen = static_cast<int32_t>(forms::ShowColor(static_cast<uint32_t>(r.Color)).value_or(
            static_cast<uint32_t>(r.Color)));
        if (chosen == r.Color) return;
        ovnmctrl::PictureBox* box = pctColor(index);
        box->setBackColor(chosen);
        r.Color = chosen;
        dirty_ = true;
        // The new background took the focus rectangle away.
        ovnmctrl::DrawColorBoxFocus(box, 2);
    });
}

// Puts the defaults into the records and boxes only; the special values themselves change on OK.
void frmDataOptions::cmdDefault_Click()
{
    constexpr int32_t lightYellow = 0x00C0FFFF;
    TDataValue& missing = records_[0];
    missing.Color = lightYellow;
    missing.Enabled = false;
    missing.InLegend = false;
    missing.Transparent = true;
    missing.Min = -999.999;
    missing.Max = -999;
    TDataValue& zero = records_[1];
    zero.Color = lightYellow;
    zero.Enabled = false;
    zero.InLegend = false;
    zero.Transparent = true;
    // Min is the text of the single box. OK turns 0.0001 into the band -0.0001 to 0.0001, which
    // replaces the Max of 0.
    zero.Min = 0.0001;
    zero.Max = 0;
    TDataValue& noData = records_[2];
    noData.Color = lightYellow;
    noData.Enabled = true;
    noData.InLegend = false;
    noData.Transparent = true;
    // The no-data bounds get no default, so index 2 is filled without its bound boxes and keeps
    // the text typed there.
    for (int i = 0; i < 3; ++i) FillFrame(i, i != 2);
    dirty_ = true;
}

void frmDataOptions::cmdOK_Click()
{
    reportUnexpected([&] {
        if (!m_DataProperties) vb::raise(vb::err::ObjectVariableNotSet, Name());
        // Every box the window reads is checked, the no-data bounds too: a
        // box is read whole here, not as the last number it held while typed.
        for (QLineEdit* box : {txtMinValue(0), txtMaxValue(0), txtMinValue(1), txtMinValue(2), txtMaxValue(2)}) {
            if (!textIsNumber(box->text())) {
                box->setFocus();
                invalidNumber();
                return;
            }
        }
        const double missingMin = textAsDouble(txtMinValue(0)->text());
        const double missingMax = textAsDouble(txtMaxValue(0)->text());
        // Equal bounds pass, so -999.998 to -999.998 can stand for a single number. A maximum
        // below the minimum ends the click with nothing written.
        if (missingMax < missingMin) {
            txtMinValue(0)->setFocus();
            forms::MsgBox(QStringLiteral("Number too large."), forms::vbInformation | forms::vbOKOnly,
                          QStringLiteral("Invalid range"));
            return;
        }
        records_[0].Min = missingMin;
        records_[0].Max = missingMax;
        // The sign typed does not matter: 0.5 and -0.5 both give -0.5 to 0.5.
        const double band = std::fabs(textAsDouble(txtMinValue(1)->text()));
        records_[1].Min = -band;
        records_[1].Max = band;
        records_[2].Min = textAsDouble(txtMinValue(2)->text());
        records_[2].Max = textAsDouble(txtMaxValue(2)->text());

        // Reached only when the tests have passed, so a refused entry leaves all three objects as
        // they were.
        for (int i = 0; i < 3; ++i) {
            const std::shared_ptr<CDataValue> v = specialValue(*m_DataProperties, i);
            const TDataValue& r = records_[static_cast<std::size_t>(i)];
            v->setColor(r.Color);
            v->setEnabled(r.Enabled);
            v->setInLegend(r.InLegend);
            v->setMax(r.Max);
            v->setMin(r.Min);
            v->setTag(r.Tag);
            v->setTransparent(r.Transparent);
        }
        // Comes last, so an error while writing skips it and the window stays open.
        Hide();
    });
}

} // namespace ovnmdlg
