/*
 * Edits the line, label and font settings of isolines in a window that changes nothing until OK.
 * Form_Load fills the lists first and then lets ReadSettings put the current values over the
 * defaults. Most values live in the controls themselves; the font has no control of its own and is
 * kept in font_, a private copy that cmdFont_Click edits. On OK, CheckInput looks at the typed
 * numbers before WriteSettings compares each value with the isoline and writes the ones that
 * differ, setting dirty_. The window hides only when both succeed.
 */
#include "map/dialogs/frmDataIsoline.h"

#include "map/dialogs/DialogValues.h"
#include "map/dialogs/DialogWidgets.h"

#include "map/controls/PictureBox.h"
#include "map/controls/Shared.h"
#include "map/controls/Widgets.h"

#include "forms/CommonDialogs.h"
#include "forms/Screen.h"
#include "map/contracts/Contracts.h"
#include "map/objects/FontLabelSymbol.h"
#include "vb/Error.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <utility>

namespace ovnmdlg {

namespace {

namespace ui = ovnmctrl::ui;

// The position is the style number: ReadSettings selects by Style() and WriteSettings casts the
// index back to mplLineStyle. Reordering or inserting an entry would therefore save a different
// style than the one shown.
const char* const kIsolineStyles[] = {"Solid", "Dash", "Dot", "Dash-Dot", "Dash-Dot-Dot", "Invisible", "Inside Solid"};
const double kIsolineDistances[] = {0.1, 0.15, 0.2, 0.25, 0.3, 0.4, 0.5};

// Whether a number text rounds to a whole number of 32 bits.
bool isolineFitsLong(const QString& text)
{
    // The conversion itself is the test, so the limits are the ones WriteSettings will meet:
    // 3000000000 is a number but fails here. CheckInput asks textIsNumber first, so a false from
    // here means out of range and not unreadable.
    try {
        textAsLong(text);
        return true;
    } catch (const vb::Error&) {
        return false;
    }
}

} // namespace

frmDataIsoline::frmDataIsoline(QWidget* parent) : SettingsWindow(QStringLiteral("frmDataIsoline"), parent)
{
    setCaption(QStringLiteral("Isoline properties"));
    setClientSizeTwips(5880, 3705);

    // The index only names the caption and files it in lblHelp; the numbers don't follow the order
    // on the screen.
    auto label = [this](int index, const char* caption, QWidget* parent, int left, int top, int width) {
        auto* l = ui::label(parent, QStringLiteral("lblHelp(%1)").arg(index), QString::fromLatin1(caption));
        forms::Move(l, left, top, width, 255);
        lblHelp.add(index, l);
        return l;
    };
    auto check = [](QWidget* parent, const char* name, const char* caption, int top) {
        auto* c = ui::checkBox(parent, QString::fromLatin1(name), QString::fromLatin1(caption));
        forms::Move(c, 120, top, 2625, 255);
        return c;
    };

    fraLine = ui::groupFrame(this, QStringLiteral("fraLine"), QStringLiteral("Line"));
    forms::Move(fraLine, 60, 60, 2865, 3135);
    label(3, "Range step:", fraLine, 120, 360, 1500);
    cmbRangeStep = ui::comboBox(fraLine, QStringLiteral("cmbRangeStep"), QStringLiteral("1"));
    forms::Move(cmbRangeStep, 1680, 300, 1065, 315);
    cmbLineStyle = ui::dropDownList(fraLine, QStringLiteral("cmbLineStyle"));
    forms::Move(cmbLineStyle, 120, 735, 2625, 315);
    QLabel* colorCaption = label(0, "Color", fraLine, 120, 1170, 1245);
    colorCaption->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    pctColor = framedColorBox(fraLine, QStringLiteral("pctColor"), 240, 1440, 1005, 315);
    QLabel* widthCaption = label(1, "Width (px)", fraLine, 1500, 1170, 1245);
    widthCaption->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    txtLineWidth = ui::textBox(fraLine, QStringLiteral("txtLineWidth"), QStringLiteral("1"));
    txtLineWidth->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    forms::Move(txtLineWidth, 1620, 1440, 1005, 315);
    chkLineUseRangeColor = check(fraLine, "chkLineUseRangeColor", "Use Range &Color", 1905);
    chkLineUseRangeWidth = check(fraLine, "chkLineUseRangeWidth", "Use Range &Width", 2235);
    lblLineMaxWidth = ui::label(fraLine, QStringLiteral("lblLineMaxWidth"), QStringLiteral("Maximum width:"));
    forms::Move(lblLineMaxWidth, 360, 2670, 1560, 255);
    txtLineMaxWidth = ui::textBox(fraLine, QStringLiteral("txtLineMaxWidth"), QStringLiteral("1"));
    txtLineMaxWidth->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    forms::Move(txtLineMaxWidth, 1980, 2625, 765, 315);

    fraLabel = ui::groupFrame(this, QStringLiteral("fraLabel"), QStringLiteral("Label"));
    forms::Move(fraLabel, 2970, 60, 2865, 3135);
    chkLabelVisible = check(fraLabel, "chkLabelVisible", "&Visible", 360);
    label(2, "Distance:", fraLabel, 120, 780, 1300);
    cmbLabelDistance = ui::comboBox(fraLabel, QStringLiteral("cmbLabelDistance"), QStringLiteral("0.25"));
    forms::Move(cmbLabelDistance, 1440, 720, 1305, 315);
    cmdFont = ui::button(fraLabel, QStringLiteral("cmdFont"), QStringLiteral("&Font..."));
    forms::Move(cmdFont, 120, 1200, 2625, 375);
    // The mnemonic is on the o because C belongs to the line's colour box. Two controls with the
    // same letter would make the Alt key ambiguous.
    chkLabelUseRangeColor = check(fraLabel, "chkLabelUseRangeColor", "Use Range C&olor", 1785);
    chkLabelAllIsolines = check(fraLabel, "chkLabelAllIsolines", "&All isolines", 2115);

    makeOkCancel(3180, 4500, 3270, 1215, 405);
    // Only the font button and the colour box act at once. The other controls need no handler,
    // since their state is read when OK is pressed.
    forms::on(cmdFont, &QPushButton::clicked, QStringLiteral("cmdFont_Click"), [this] { cmdFont_Click(); });
    pctColor->Click.connect([this] { pctColor_Click(); });
}

frmDataIsoline::~frmDataIsoline() = default;

// Call this before the window loads. Without an isoline ReadSettings leaves the defaults in place,
// and WriteSettings returns false, so OK keeps the window open.
void frmDataIsoline::Register(const std::shared_ptr<IDataIsoline>& isoline) { isoline_ = isoline; }

void frmDataIsoline::Form_Load()
{
    // Cleared at each load, so the flag speaks only of the present session.
    dirty_ = false;
    startLoad(QStringLiteral("_HelpLayerIsolines"));
    FillLists();
    ReadSettings();
    translateWindow();
}

// Drops the isoline and the font copy, so neither is carried over into a later load.
void frmDataIsoline::Form_Unload(int16_t& Cancel)
{
    (void)Cancel;
    forgetLanguage();
    isoline_.reset();
    font_.reset();
}

// Each list has its own skipOnError, so trouble with one still lets the others fill. The values
// chosen here are what the user sees if ReadSettings can't get the real ones.
void frmDataIsoline::FillLists()
{
    using ovnmctrl::skipOnError;
    skipOnError([&] {
        cmbLabelDistance->clear();
        for (double d : kIsolineDistances) cmbLabelDistance->addItem(doubleText(d));
        // Set after the filling, because Qt selects the first entry added to an empty box and 0.1
        // would be shown instead.
        cmbLabelDistance->setEditText(doubleText(0.25));
    });
    skipOnError([&] {
        cmbRangeStep->clear();
        for (int i = 1; i <= 10; ++i) cmbRangeStep->addItem(wholeText(i));
        cmbRangeStep->setEditText(QStringLiteral("1"));
    });
    skipOnError([&] {
        cmbLineStyle->clear();
        for (const char* style : kIsolineStyles) cmbLineStyle->addItem(QString::fromLatin1(style));
        cmbLineStyle->setCurrentIndex(0);
    });
}

// Every property is read under its own skipOnError, so one that fails keeps its default and the
// rest still load. The result is false only without an isoline; skipped reads don't change it.
bool frmDataIsoline::ReadSettings()
{
    if (!isoline_) return false;
    using ovnmctrl::skipOnError;
    IDataIsoline& iso = *isoline_;
    skipOnError([&] { cmbRangeStep->setEditText(wholeText(iso.StepRange())); });
    skipOnError([&] { pctColor->setBackColor(iso.Line()->Color()); });
    skipOnError([&] { txtLineWidth->setText(doubleText(iso.Line()->Width())); });
    skipOnError([&] { cmbLineStyle->setCurrentIndex(iso.Line()->Style()); });
    skipOnError([&] { chkLineUseRangeColor->setChecked(iso.LineUseRangeColor()); });
    skipOnError([&] { chkLineUseRangeWidth->setChecked(iso.LineUseRangeWidth()); });
    skipOnError([&] { txtLineMaxWidth->setText(wholeText(iso.LineMaxRangeWidth())); });
    skipOnError([&] { chkLabelVisible->setChecked(iso.LabelVisible()); });
    skipOnError([&] { chkLabelAllIsolines->setChecked(iso.LabelAllLines()); });
    skipOnError([&] { chkLabelUseRangeColor->setChecked(iso.LabelUseRangeColor()); });
    skipOnError([&] { cmbLabelDistance->setEditText(doubleText(iso.LabelDistance())); });
    // Taken after the box has its text, as WriteSettings compares the two. A width of 1.5 that
    // nobody touches stays 1.5, while rewriting it from the box would store a whole number.
    shownWidth_ = txtLineWidth->text();

    // A fresh object and not the isoline's own font, so choices made in the font dialog can still
    // be cancelled. If the source can't be read, the new font's own values stand.
    font_ = std::make_shared<CFont>();
    skipOnError([&] {
        const std::shared_ptr<IFont> source = iso.Font();
        if (!source) vb::raise(vb::err::ObjectVariableNotSet);
        skipOnError([&] { font_->setBold(source->Bold()); });
        skipOnError([&] { font_->setItalic(source->Italic()); });
        skipOnError([&] { font_->setName(source->Name()); });
        skipOnError([&] { font_->setSize(source->Size()); });
        skipOnError([&] { font_->setStrikeThru(source->StrikeThru()); });
        skipOnError([&] { font_->setUnderline(source->Underline()); });
        skipOnError([&] { font_->setColor(source->Color()); });
    });
    return true;
}

void frmDataIsoline::pctColor_Click()
{
    // The colour is kept in the box's background, which is also where WriteSettings reads it. An
    // empty result means the dialog was cancelled and the background stays.
    ovnmctrl::skipOnError([&] {
        if (const auto chosen = forms::ShowColor(static_cast<uint32_t>(pctColor->BackColor())))
            pctColor->setBackColor(static_cast<int32_t>(*chosen));
    });
    // A new colour cleared the box; after a cancel this takes away the
    // rectangle drawn before.
    ovnmctrl::DrawColorBoxFocus(pctColor, 2);
}

void frmDataIsoline::cmdFont_Click()
{
    // Needed when the window loaded without an isoline, since ReadSettings then returns before it
    // makes the copy.
    if (!font_) font_ = std::make_shared<CFont>();
    forms::FontChoice choice;
    // Separate from the block below, so the dialog still opens with the values copied so far if
    // one of them can't be read.
    ovnmctrl::skipOnError([&] {
        choice.bold = font_->Bold();
        choice.italic = font_->Italic();
        choice.name = font_->Name();
        choice.size = static_cast<float>(font_->Size());
        choice.strikethru = font_->StrikeThru();
        choice.underline = font_->Underline();
        choice.color = static_cast<uint32_t>(font_->Color());
    });
    cmdFont->setFocus();
    ovnmctrl::skipOnError([&] {
        const auto chosen = forms::ShowFont(choice);
        // Leaves only the lambda, so after a cancel the button still gets the focus back at the
        // end.
        if (!chosen) return;
        cmdFont->setFocus();
        font_->setBold(chosen->bold);
        font_->setItalic(chosen->italic);
        font_->setName(chosen->name);
        font_->setSize(static_cast<float>(chosen->size));
        font_->setStrikeThru(chosen->strikethru);
        font_->setUnderline(chosen->underline);
        // Keeps the three colour bytes and drops the top one: 0xFF112233 becomes 0x112233.
        font_->setColor(static_cast<int32_t>(chosen->color & 0xFFFFFF));
    });
    cmdFont->setFocus();
}

bool frmDataIsoline::CheckInput()
{
    // Every box is checked before anything is written, so a refused OK
    // leaves the isolines as they were.
    const std::pair<QWidget*, QString> wholeNumbers[] = {{cmbRangeStep, cmbRangeStep->currentText()},
                                                         {txtLineWidth, txtLineWidth->text()},
                                                         {txtLineMaxWidth, txtLineMaxWidth->text()}};
    // The order of the two tests matters: text that is no number gets the number message, and only
    // a readable one is tried for size. The first box that fails gets the focus and ends the
    // check, so the user sees one message at a time.
    for (const auto& [box, text] : wholeNumbers) {
        if (!textIsNumber(text)) {
            box->setFocus();
            invalidNumber();
            return false;
        }
        if (!isolineFitsLong(text)) {
            box->setFocus();
            invalidRange();
            return false;
        }
    }
    // The isoline settings keep a range step of 1 at the least: a smaller
    // one is refused here rather than changed behind the user's back.
    if (textAsLong(cmbRangeStep->currentText()) < 1) {
        cmbRangeStep->setFocus();
        invalidRange();
        return false;
    }
    // The distance may have decimals, so it is not put through the whole number test.
    if (!textIsNumber(cmbLabelDistance->currentText())) {
        cmbLabelDistance->setFocus();
        invalidNumber();
        return false;
    }
    return true;
}

// Expects text that CheckInput has passed. Each writeIfChanged gets a reader, a writer and the new
// value from the window, and dirty_ collects whether something was written. The line and font are
// changed through the objects the isoline returns, so a missing one raises an error, which
// cmdOK_Click reports.
bool frmDataIsoline::WriteSettings()
{
    if (!isoline_) return false;
    IDataIsoline& iso = *isoline_;
    writeIfChanged(dirty_, [&] { return iso.StepRange(); }, [&](int32_t v) { iso.setStepRange(v); },
                   [&] { return textAsLong(cmbRangeStep->currentText()); });
    const std::shared_ptr<ILine> line = iso.Line();
    if (!line) vb::raise(vb::err::ObjectVariableNotSet, Name());
    writeIfChanged(dirty_, [&] { return line->Color(); }, [&](int32_t v) { line->setColor(v); },
                   [&] { return pctColor->BackColor(); });
    // Only a changed width: an untouched box never rounds the line's width.
    if (txtLineWidth->text() != shownWidth_)
        writeIfChanged(dirty_, [&] { return line->Width(); }, [&](double v) { line->setWidth(v); },
                       [&] { return static_cast<double>(textAsLong(txtLineWidth->text())); });
    writeIfChanged(dirty_, [&] { return static_cast<int32_t>(line->Style()); },
                   [&](int32_t v) { line->setStyle(static_cast<mplLineStyle>(v)); }, [&] { return cmbLineStyle->currentIndex(); });
    writeIfChanged(dirty_, [&] { return iso.LineUseRangeColor(); }, [&](bool v) { iso.setLineUseRangeColor(v); },
                   [&] { return chkLineUseRangeColor->isChecked(); });
    writeIfChanged(dirty_, [&] { return iso.LineUseRangeWidth(); }, [&](bool v) { iso.setLineUseRangeWidth(v); },
                   [&] { return chkLineUseRangeWidth->isChecked(); });
    writeIfChanged(dirty_, [&] { return iso.LineMaxRangeWidth(); }, [&](int32_t v) { iso.setLineMaxRangeWidth(v); },
                   [&] { return textAsLong(txtLineMaxWidth->text()); });
    writeIfChanged(dirty_, [&] { return iso.LabelVisible(); }, [&](bool v) { iso.setLabelVisible(v); },
                   [&] { return chkLabelVisible->isChecked(); });
    writeIfChanged(dirty_, [&] { return iso.LabelAllLines(); }, [&](bool v) { iso.setLabelAllLines(v); },
                   [&] { return chkLabelAllIsolines->isChecked(); });
    writeIfChanged(dirty_, [&] { return iso.LabelUseRangeColor(); }, [&](bool v) { iso.setLabelUseRangeColor(v); },
                   [&] { return chkLabelUseRangeColor->isChecked(); });
    writeIfChanged(dirty_, [&] { return iso.LabelDistance(); }, [&](double v) { iso.setLabelDistance(v); },
                   [&] { return textAsDouble(cmbLabelDistance->currentText()); });

    const std::shared_ptr<IFont> font = iso.Font();
    if (!font || !font_) vb::raise(vb::err::ObjectVariableNotSet, Name());
    CFont& working = *font_;
    writeIfChanged(dirty_, [&] { return font->Bold(); }, [&](bool v) { font->setBold(v); }, [&] { return working.Bold(); });
    writeIfChanged(dirty_, [&] { return font->Italic(); }, [&](bool v) { font->setItalic(v); }, [&] { return working.Italic(); });
    // Compared without regard to case, so "arial" against "Arial" is no change and does not set
    // dirty_.
    if (font->Name().compare(working.Name(), Qt::CaseInsensitive) != 0) {
        font->setName(working.Name());
        dirty_ = true;
    }
    writeIfChanged(dirty_, [&] { return font->Size(); }, [&](double v) { font->setSize(v); }, [&] { return working.Size(); });
    writeIfChanged(dirty_, [&] { return font->StrikeThru(); }, [&](bool v) { font->setStrikeThru(v); },
                   [&] { return working.StrikeThru(); });
    writeIfChanged(dirty_, [&] { return font->Underline(); }, [&](bool v) { font->setUnderline(v); },
                   [&] { return working.Underline(); });
    writeIfChanged(dirty_, [&] { return font->Color(); }, [&](int32_t v) { font->setColor(v); }, [&] { return working.Color(); });
    // True means the writing ran to its end, even if nothing differed; dirty_ tells whether
    // something did.
    return true;
}

void frmDataIsoline::cmdOK_Click()
{
    reportUnexpected([&] {
        // The order of the two calls is essential: WriteSettings runs only after CheckInput
        // returns true. If either returns false, the window stays open with what the user typed.
        if (CheckInput() && WriteSettings()) Hide();
    });
}

} // namespace ovnmdlg
