/*
 * Builds the page that edits an ILabel's font, border, angles and label style, and moves values
 * both ways between the widgets and that object. InitLists fills the combo boxes once;
 * FillFromClient then asks the client for ILabel, keeps it in label_ and copies its values into
 * the widgets. From there the widget handlers write back through label_, redraw the sample with
 * drawSample and set dirty_. Filling fires the same handlers as the user does, so those that would
 * write back test filling_, or compare with the label's value first. Nothing is written while
 * label_ is null.
 */
#include "map/controls/LabelProperties.h"

#include "map/controls/ColorDialog.h"
#include "map/controls/PictureBox.h"
#include "map/controls/SamplePainter.h"
#include "map/controls/Shared.h"
#include "map/controls/Widgets.h"

#include "forms/Beep.h"
#include "forms/ControlEvents.h"
#include "forms/Events.h"
#include "forms/FontLists.h"
#include "forms/Screen.h"
#include "map/contracts/Contracts.h"
#include "vb/Conversion.h"
#include "vb/Error.h"
#include "vb/Steps.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace ovnmctrl {

namespace {

// The one-digit sizes carry a leading blank, so code that compares or looks up these texts has to
// reckon with " 8" while the start text of the box is plain "8".
const QStringList kFontSizes = {QStringLiteral(" 8"), QStringLiteral(" 9"), QStringLiteral("10"), QStringLiteral("11"),
                                QStringLiteral("12"), QStringLiteral("14"), QStringLiteral("18"), QStringLiteral("24"),
                                QStringLiteral("36"), QStringLiteral("48")};

// An angle in tenths of a degree as the boxes show it: degrees with "."
// as decimal separator.
QString degreesText(double tenths) { return vb::generalNumberText(tenths / 10); }

} // namespace

// Creates the controls first, then the layouts, then the handlers, since each stage uses the
// widgets of the one before. The numbers given to the control arrays have gaps and do not follow
// the screen order; they are the keys by which the handlers and the layout find a control, so a
// new control needs a free number and an existing one must keep its own.
LabelProperties::LabelProperties(QWidget* parent) : PropertyControl(parent)
{
    setObjectName(QStringLiteral("LabelProperties"));
    setDesignSize(6060, 4500);

    cboLabel = ui::dropDownList(this, QStringLiteral("cboLabel"));
    chkLabel.add(0, ui::checkBox(this, QStringLiteral("chkLabel(0)"), QStringLiteral("Use point size for font")));

    fraFont.add(4, ui::groupFrame(this, QStringLiteral("fraFont(4)"), QStringLiteral("Font")));
    QGroupBox* fontFrame = fraFont(4);
    cboFontName = ui::comboBox(fontFrame, QStringLiteral("cboFontName"), QStringLiteral("Arial"));
    lblFonts.add(1, ui::label(fontFrame, QStringLiteral("lblFonts(1)"), QStringLiteral("Size")));
    cboFontSize = ui::comboBox(fontFrame, QStringLiteral("cboFontSize"), QStringLiteral("8"));
    cboFontSize->setMinimumContentsLength(3);
    lblFonts.add(3, ui::label(fontFrame, QStringLiteral("lblFonts(3)"), QStringLiteral("Color")));
    // The numbers of the colour boxes decide what pctColor_Choose writes: 3 is the font colour, 4
    // the border line, 5 the border fill. The colours set here are only start values until
    // FillFromClient puts in the label's own.
    pctColor.add(3, new PictureBox(fontFrame));
    pctColor(3)->setObjectName(QStringLiteral("pctColor(3)"));
    pctColor(3)->setBackColor(0);

    fraFont.add(0, ui::groupFrame(this, QStringLiteral("fraFont(0)"), QStringLiteral("Effects")));
    const QString effects[] = {QStringLiteral("Bold"), QStringLiteral("Italic"), QStringLiteral("Strikeout"),
                               QStringLiteral("Underline"), QStringLiteral("Transparent")};
    // The position in this array is the number the effects handler switches on, so Strikeout stays
    // 2 and Underline 3 although the layout below shows them the other way round.
    for (int i = 0; i < 5; ++i)
        chkEffects.add(i, ui::checkBox(fraFont(0), QStringLiteral("chkEffects(%1)").arg(i), effects[i]));

    fraFont.add(1, ui::groupFrame(this, QStringLiteral("fraFont(1)"), QStringLiteral("Border / Background ")));
    QGroupBox* borderFrame = fraFont(1);
    const QString borders[] = {QStringLiteral("No border"), QStringLiteral("Rectangle"), QStringLiteral("Rounded rectangle"),
                               QStringLiteral("Ellipse"), QStringLiteral("Halo effect")};
    // The button number doubles as the border style: optBorder_Click casts it to mplBorderStyle
    // and FillFromClient looks up the button by the label's style. Reordering these texts would
    // attach them to other styles.
    for (int i = 0; i < 5; ++i)
        optBorder.add(i, ui::optionButton(borderFrame, QStringLiteral("optBorder(%1)").arg(i), borders[i]));
    lblFonts.add(4, ui::label(borderFrame, QStringLiteral("lblFonts(4)"), QStringLiteral("Color")));
    pctColor.add(4, new PictureBox(borderFrame));
    pctColor(4)->setObjectName(QStringLiteral("pctColor(4)"));
    pctColor(4)->setBackColor(0x808080);
    lblFonts.add(5, ui::label(borderFrame, QStringLiteral("lblFonts(5)"), QStringLiteral("Backcolor")));
    pctColor.add(5, new PictureBox(borderFrame));
    pctColor(5)->setObjectName(QStringLiteral("pctColor(5)"));
    pctColor(5)->setBackColor(0xE0E0E0);

    fraFont.add(2, ui::groupFrame(this, QStringLiteral("fraFont(2)"), QStringLiteral("Rotation")));
    QGroupBox* rotation = fraFont(2);
    lblFonts.add(6, ui::label(rotation, QStringLiteral("lblFonts(6)"), QStringLiteral("Baseline")));
    txtValue.add(0, ui::textBox(rotation, QStringLiteral("txtValue(0)"), QStringLiteral("0")));
    lblFonts.add(7, ui::label(rotation, QStringLiteral("lblFonts(7)"), QStringLiteral("Characters")));
    txtValue.add(1, ui::textBox(rotation, QStringLiteral("txtValue(1)"), QStringLiteral("0")));

    fraFont.add(3, ui::groupFrame(this, QStringLiteral("fraFont(3)"), QStringLiteral("Sample Text")));
    picSample = new PictureBox(fraFont(3));
    picSample->setObjectName(QStringLiteral("picSample"));
    picSample->setFocusPolicy(Qt::NoFocus);

    // This label belongs to no layout. placeNoneLabel positions it, both when the page is resized
    // and when FillFromClient shows it for a client without label properties.
    lblNone = ui::label(this, QStringLiteral("lblNone"), QStringLiteral("No label properties available for this object"));
    lblNone->setAlignment(Qt::AlignCenter);
    lblNone->hide();

    // ---- layout: style list, point size and the effects and rotation frames
    // on the left; font, border and sample on the right.
    for (int i : {3, 4, 5}) pctColor(i)->setFixedSize(24, 18);
    picSample->setMinimumHeight(44);
    auto* fontGrid = new QGridLayout(fontFrame);
    fontGrid->addWidget(cboFontName, 0, 0, 1, 4);
    fontGrid->addWidget(lblFonts(1), 1, 0);
    fontGrid->addWidget(cboFontSize, 1, 1);
    fontGrid->addWidget(lblFonts(3), 1, 2, Qt::AlignRight);
    fontGrid->addWidget(pctColor(3), 1, 3);
    fontGrid->setColumnStretch(1, 1);
    auto* effectsColumn = new QVBoxLayout(fraFont(0));
    // On screen Underline stands above Strikeout.
    for (int i : {0, 1, 3, 2, 4}) effectsColumn->addWidget(chkEffects(i));
    auto* borderGrid = new QGridLayout(borderFrame);
    // Two buttons to a row, each spanning two of the four columns: button 3 lands in row 1, column
    // 2, and button 4 in row 2, column 0. Row 3 is thereby free for the two colour boxes and their
    // labels.
    for (int i = 0; i < 5; ++i) borderGrid->addWidget(optBorder(i), i / 2, (i % 2) * 2, 1, 2);
    borderGrid->addWidget(lblFonts(4), 3, 0);
    borderGrid->addWidget(pctColor(4), 3, 1);
    borderGrid->addWidget(lblFonts(5), 3, 2, Qt::AlignRight);
    borderGrid->addWidget(pctColor(5), 3, 3);
    borderGrid->setColumnStretch(2, 1);
    auto* rotationGrid = new QGridLayout(rotation);
    rotationGrid->addWidget(lblFonts(6), 0, 0);
    rotationGrid->addWidget(txtValue(0), 0, 1);
    rotationGrid->addWidget(lblFonts(7), 1, 0);
    rotationGrid->addWidget(txtValue(1), 1, 1);
    auto* sampleBox = new QVBoxLayout(fraFont(3));
    sampleBox->addWidget(picSample);
    // Runs after all five frames have received their layout, because it hands each frame's
    // layout() on and that is null until one is set.
    for (int i : fraFont.indices()) ui::compactGroup(fraFont(i)->layout());

    auto* left = new QVBoxLayout;
    left->addWidget(cboLabel);
    left->addWidget(chkLabel(0));
    left->addWidget(fraFont(0));
    left->addWidget(fraFont(2));
    left->addStretch(1);
    auto* right = new QVBoxLayout;
    right->addWidget(fontFrame);
    right->addWidget(borderFrame);
    right->addWidget(fraFont(3), 1);
    auto* page = new QHBoxLayout(this);
    ui::compactPage(page);
    page->addLayout(left, 2);
    page->addLayout(right, 3);
    // The sample follows the box's size.
    picSample->Resize.connect([this] {
        // A resize can come before any label has been read, and drawSample uses label_ without
        // testing it.
        if (label_) drawSample();
    });

    // ---- handlers ----
    forms::on(cboFontName, &QComboBox::activated, this, QStringLiteral("cboFontName_Click"), [this] { cboFontName_Click(); });
    forms::onLostFocus(cboFontName, QStringLiteral("cboFontName_LostFocus"), [this] { cboFontName_LostFocus(); });
    // Caps the size while it is typed. Setting the text fires this signal again, but the second
    // pass reads 64, which is not above 64, so it ends there: "72" becomes "64" in one extra
    // round.
    forms::on(cboFontSize, &QComboBox::editTextChanged, this, QStringLiteral("cboFontSize_Change"), [this] {
        if (readNumber(cboFontSize->currentText()) > 64) cboFontSize->setEditText(QStringLiteral("64"));
    });
    forms::on(cboFontSize, &QComboBox::activated, this, QStringLiteral("cboFontSize_Click"), [this] { cboFontSize_Click(); });
    forms::onLostFocus(cboFontSize, QStringLiteral("cboFontSize_LostFocus"), [this] { cboFontSize_LostFocus(); });
    // Position -1 means no entry is selected. The comparison with the label's own style matters
    // during a fill: selecting the entry that matches the label returns here, before dirty_ is
    // set. For a real change, style 0 leaves only the style list on show, and other styles bring
    // back the rest of the page.
    forms::on(cboLabel, &QComboBox::currentIndexChanged, this, QStringLiteral("cboLabel_Click"), [this](int pos) {
        if (!label_ || pos < 0) return;
        const int32_t style = cboLabel->itemData(pos).toInt();
        if (style == label_->Style()) return;
        label_->setStyle(static_cast<mplLabelStyle>(style));
        dirty_ = true;
        if (style != 0) ShowLabelControls(0, true);
        else ShowLabelControls(1, false);
    });
    for (int i = 0; i < 5; ++i)
        forms::on(chkEffects(i), &QCheckBox::toggled, this, QStringLiteral("chkEffects_Click"), [this, i](bool on) {
            // Setting the boxes one after the other in FillFromClient fires this handler for each
            // box that changes; without the filling_ test merely showing a label would mark the
            // page dirty.
            if (filling_ || !label_) return;
            const auto font = label_->Font();
            switch (i) {
            case 0: font->setBold(on); break;
            case 1: font->setItalic(on); break;
            case 2: font->setStrikeThru(on); break;
            case 3: font->setUnderline(on); break;
            default: font->setTransparent(on); break;
            }
            drawSample();
            dirty_ = true;
        });
    forms::on(chkLabel(0), &QCheckBox::toggled, this, QStringLiteral("chkLabel_Click"), [this](bool on) {
        if (filling_ || !label_) return;
        cboFontSize->setEnabled(!on);
        // A label needs a usable size whichever way the box is switched. If the text reads as 0,
        // the first list entry is taken and cboFontSize_Click is called by hand, because QComboBox
        // emits activated only for a choice by the user.
        if (readNumber(cboFontSize->currentText()) == 0) {
            cboFontSize->setCurrentIndex(0);
            cboFontSize->setEditText(cboFontSize->itemText(0));
            cboFontSize_Click();
        }
        if (label_->ScaleLabel() != on) {
            label_->setScaleLabel(on);
            drawSample();
            dirty_ = true;
        }
    });
    for (int i = 0; i < 5; ++i)
        forms::on(optBorder(i), &QRadioButton::toggled, this, QStringLiteral("optBorder_Click"), [this, i](bool on) {
            if (on) optBorder_Click(i);
        });
    for (int i : {3, 4, 5}) connectColorBox(pctColor(i), [this, i] { pctColor_Choose(i); });
    for (int i : {0, 1}) {
        QLineEdit* box = txtValue(i);
        // Remembers the text the box had on entry, so that txtValue_LostFocus can tell an edit
        // from a mere visit. Both angle boxes share entryText_.
        forms::onGotFocus(box, QStringLiteral("txtValue_GotFocus"), [this, box] {
            entryText_ = box->text().trimmed();
            SelectAllText(box);
        });
        // Key 13 is Enter; setting it to 0 drops the key press, as in a VB KeyPress event.
        forms::onKeyPress(box, QStringLiteral("txtValue_KeyPress"), [](int& key) {
            if (key == 13) key = 0;
        });
        forms::onLostFocus(box, QStringLiteral("txtValue_LostFocus"), [this, i] { txtValue_LostFocus(i); });
    }
}

LabelProperties::~LabelProperties() = default;

// Runs its body once. A second pass would append the sizes and the label styles to the lists
// again, as only the font names are cleared first.
void LabelProperties::InitLists()
{
    if (listsReady_) return;
    listsReady_ = true;
    cboFontName->clear();
    cboFontName->addItems(forms::ScreenFonts());
    cboFontName->setEditText(QStringLiteral("Arial"));
    cboFontSize->addItems(kFontSizes);
    cboFontSize->setEditText(QStringLiteral("8"));
    const std::pair<QString, int32_t> styles[] = {
        {QStringLiteral("<None>"), mplLBNone},          {QStringLiteral("ID (above)"), mplLBIDabove},
        {QStringLiteral("ID (aside)"), mplLBIDaside},     {QStringLiteral("ID (center)"), mplLBIDcenter},
        {QStringLiteral("Name (above)"), mplLBNameAbove}, {QStringLiteral("Name (aside)"), mplLBNameAside},
        {QStringLiteral("Name (center)"), mplLBNameCenter}};
    // The first entry added to an empty combo box becomes current, which would fire the style
    // handler. Signals stay blocked until the selection is back at -1, so the list shows no style
    // before a label is read.
    const QSignalBlocker quiet(cboLabel);
    for (const auto& [text, style] : styles) cboLabel->addItem(text, style);
    cboLabel->setCurrentIndex(-1);
}

void LabelProperties::TranslateControls()
{
    translateCaptionsAndToolTips();
    if (!languageActive()) return;
    // Only the visible texts change. The style number stays in the item data, by which the handler
    // and FillFromClient work, so the translation has no effect on which style is chosen. Each
    // entry is a step of its own, and one that fails leaves the others to be translated.
    for (int i = 0; i < cboLabel->count(); ++i)
        skipOnError([&] { cboLabel->setItemText(i, translated(cboLabel->itemText(i))); });
}

// With mode 0 the style list follows enabled like everything else; with another mode it goes the
// opposite way. The three combinations in use are (0, true) for the whole page, (1, false) for the
// style list alone when the label has style 0, and (0, false) for nothing at all when the client
// has no label.
void LabelProperties::ShowLabelControls(int mode, bool enabled)
{
    ui::showControl(cboLabel, mode != 0 ? !enabled : enabled, this);
    ui::showControl(chkLabel(0), enabled, this);
    ui::showControl(cboFontName, enabled, this);
    ui::showControl(cboFontSize, enabled, this);
    for (int i : fraFont.indices()) ui::showControl(fraFont(i), enabled, this);
    ui::showControl(pctColor(3), enabled, this);
    for (int i : lblFonts.indices()) ui::showControl(lblFonts(i), enabled, this);
}

// Reads the client afresh in separate steps whose order matters: label_ is set before the steps
// that read it, the general visibility before the border step, and the sample comes last, when the
// font and border have been read. Without a client the page stays as it was.
void LabelProperties::FillFromClient()
{
    const com::ObjectPtr client = Client();
    if (!client) return;
    FillingScope filling(filling_, false);
    try {
        const auto label = com::queryInterface<ILabel>(client);
        if (!label) {
            fillStep([&] { ShowLabelControls(0, false); });
            fillStep([&] {
                lblNone->show();
                placeNoneLabel(lblNone);
            });
            return;
        }
        fillStep([&] {
            label_ = label;
            lblNone->hide();
        });
        fillStep([&] { SelectComboItemData(cboLabel, label_->Style()); });
        fillStep([&] {
            if (label_->Style() != 0) ShowLabelControls(0, true);
            else ShowLabelControls(1, false);
        });
        fillStep([&] {
            chkLabel(0)->setChecked(label_->ScaleLabel());
            cboFontSize->setEnabled(!label_->ScaleLabel());
        });
        // Must follow ShowLabelControls, which shows all frames for a label with a style: a border
        // other than 0 then hides the rotation frame again. A missing border or a style without a
        // button raises an error before it can be used, leaving the remaining lines of this step
        // undone.
        fillStep([&] {
            const auto border = label_->Border();
            if (!border) vb::raise(vb::err::ObjectVariableNotSet, QStringLiteral("Border"));
            pctColor(4)->setBackColor(border->Line()->Color());
            pctColor(5)->setBackColor(border->Fill()->Color());
            const int32_t style = border->Style();
            if (!optBorder.exists(style)) vb::raise(vb::err::SubscriptOutOfRange, QStringLiteral("optBorder"));
            optBorder(style)->setChecked(true);
            if (style != 0) ui::showControl(fraFont(2), false, this);
        });
        fillStep([&] {
            const auto font = label_->Font();
            if (!font) vb::raise(vb::err::ObjectVariableNotSet, QStringLiteral("Font"));
            cboFontName->setEditText(font->Name());
            // A font size of 0 is shown as 8. This changes the text only and leaves the label's
            // font alone.
            cboFontSize->setEditText(font->Size() != 0 ? vb::CStr(font->Size()) : QStringLiteral("8"));
            pctColor(3)->setBackColor(font->Color());
            chkEffects(0)->setChecked(font->Bold());
            chkEffects(1)->setChecked(font->Italic());
            chkEffects(2)->setChecked(font->StrikeThru());
            chkEffects(3)->setChecked(font->Underline());
            chkEffects(4)->setChecked(font->Transparent());
            // Angles are kept in tenths of a degree and shown in degrees: 450 appears as 45, and
            // 455 as 45.5.
            txtValue(0)->setText(degreesText(font->AngleBaseLine()));
            txtValue(1)->setText(degreesText(font->AngleCharacters()));
        });
        // An AbortRoutine thrown out of any step ends the fill quietly; what earlier steps have
        // put on the page stays there.
        fillStep([&] { drawSample(); });
    } catch (const vb::AbortRoutine&) {
    }
}

// Draws the label's current font and border, not the widget texts, so callers write a change into
// the label first. They also make sure label_ is set. A missing font raises an error, which some
// callers catch with skipOnError.
void LabelProperties::drawSample()
{
    const auto font = label_->Font();
    const auto border = label_->Border();
    if (!font) vb::raise(vb::err::ObjectVariableNotSet, QStringLiteral("Font"));
    DrawSample(*picSample, *font, false, font->Color(), 0, border.get());
}

void LabelProperties::cboFontName_Click()
{
    if (!label_) return;
    label_->Font()->setName(cboFontName->currentText());
    drawSample();
    dirty_ = true;
}

// takeFontName decides whether the typed text becomes the font's name. When it returns false,
// neither the sample nor dirty_ is touched, so leaving the box without effect does not mark the
// page changed.
void LabelProperties::cboFontName_LostFocus()
{
    if (!label_ || !takeFontName(cboFontName, *label_->Font())) return;
    drawSample();
    dirty_ = true;
}

void LabelProperties::cboFontSize_Click()
{
    if (!label_) return;
    const auto font = label_->Font();
    const double size = readNumber(cboFontSize->currentText());
    // Choosing the size the font already has is no change and leaves dirty_ alone.
    if (size != font->Size()) {
        font->setSize(size);
        drawSample();
        dirty_ = true;
    }
}

void LabelProperties::cboFontSize_LostFocus()
{
    if (!label_ || !takeFontSize(cboFontSize, *label_->Font())) return;
    drawSample();
    dirty_ = true;
}

// Ties rotation to the border: only style 0 allows angles. Choosing another border sets both
// angles to 0 but leaves the texts in the boxes, so going back to "No border" restores them: a box
// still reading 30 gives 300 tenths again.
void LabelProperties::optBorder_Click(int index)
{
    // Selecting the label's own border while filling changes nothing.
    if (filling_ || !label_) return;
    const auto border = label_->Border();
    const auto font = label_->Font();
    if (border->Style() != index) border->setStyle(static_cast<mplBorderStyle>(index));
    if (index == 0) {
        ui::showControl(fraFont(2), true, this);
        font->setAngleBaseLine(10 * readNumber(txtValue(0)->text()));
        font->setAngleCharacters(10 * readNumber(txtValue(1)->text()));
    } else {
        ui::showControl(fraFont(2), false, this);
        font->setAngleBaseLine(0);
        font->setAngleCharacters(0);
    }
    drawSample();
    dirty_ = true;
}

// Takes a typed angle into the font. Unchanged text is left alone, and so is text typed while a
// border is chosen, since angles apply only without one. Text that is not a number becomes "0" and
// is then written as such.
void LabelProperties::txtValue_LostFocus(int index)
{
    if (!label_) return;
    QLineEdit* box = txtValue(index);
    if (box->text().trimmed() == entryText_) return;
    if (!optBorder(0)->isChecked()) return;
    // A number that can be read in two ways is not taken; refuseTwoWayNumber gets the angle the
    // font still holds, in degrees. Renewing entryText_ afterwards makes a following call, as from
    // focusExit, see unchanged text and return instead of refusing a second time.
    if (readsTwoWays(box->text())) {
        double held = 0;
        skipOnError([&] {
            const auto font = label_->Font();
            held = index == 0 ? font->AngleBaseLine() : font->AngleCharacters();
        });
        refuseTwoWayNumber(box, degreesText(held));
        entryText_ = box->text().trimmed();
        return;
    }
    skipOnError([&] {
        if (!isPageNumber(box->text())) box->setText(QStringLiteral("0"));
    });
    skipOnError([&] {
        const auto font = label_->Font();
        if (index == 0) {
            // As long as both angles are equal, the characters turn with the baseline. With both
            // at 0, typing 45 for the baseline copies "45" to the second box and both become 450;
            // with 450 and 0 the second stays 0. The comparison has to come before
            // setAngleBaseLine, which would make the old angles differ.
            if (font->AngleBaseLine() == font->AngleCharacters()) txtValue(1)->setText(txtValue(0)->text());
            font->setAngleBaseLine(10 * readNumber(txtValue(0)->text()));
            font->setAngleCharacters(10 * readNumber(txtValue(1)->text()));
        } else {
            font->setAngleCharacters(10 * readNumber(txtValue(1)->text()));
        }
    });
    skipOnError([&] { drawSample(); });
    dirty_ = true;
}

void LabelProperties::pctColor_Choose(int index)
{
    if (!label_) return;
    PictureBox* box = pctColor(index);
    CColorDialog& chooser = readyColorDialog(box);
    // The value -1 stands for no colour chosen. It also remains when reading the present colour
    // fails, so an error there changes neither the box nor the label.
    int32_t chosen = -1;
    skipOnError([&] {
        const auto border = label_->Border();
        chooser.setColor(index == 3 ? label_->Font()->Color() : index == 4 ? border->Line()->Color() : border->Fill()->Color());
        chosen = chooser.Color();
    });
    if (chosen != -1) {
        skipOnError([&] { box->setBackColor(chosen); });
        skipOnError([&] {
            if (index == 3) label_->Font()->setColor(chosen);
            else if (index == 4) label_->Border()->Line()->setColor(chosen);
            else label_->Border()->Fill()->setColor(chosen);
        });
        skipOnError([&] { drawSample(); });
        dirty_ = true;
        skipOnError([&] { SaveCustomColors(chooser); });
    }
    DrawColorBoxFocus(box, 2);
}

// Runs the lost-focus handlers by hand, so that text still standing in a box reaches the label
// before the host goes on. The client is asked again for ILabel first, and nothing is done if it
// no longer offers one.
void LabelProperties::focusExit()
{
    if (!com::queryInterface<ILabel>(Client())) return;
    cboFontName_LostFocus();
    cboFontSize_LostFocus();
    txtValue_LostFocus(0);
    txtValue_LostFocus(1);
}

void LabelProperties::UserControl_Resize() { placeNoneLabel(lblNone); }

} // namespace ovnmctrl
