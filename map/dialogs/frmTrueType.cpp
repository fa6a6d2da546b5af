/*
 * Lets the user choose a font, one of 256 single-byte characters and a rotation. A choice in the
 * font list builds a new drawing font and repaints the whole grid, while a key or click repaints
 * just the old cell and the new one. cellRect_ and focused_ record where the focus mark is and
 * whether it shows; as the mark is drawn by inverting, they have to match what is on the surface.
 * The values must be set before the window loads, because loading looks up the font and fills in
 * the rotation. OK and Cancel merely hide the window, so the caller can still read the result.
 */
#include "map/dialogs/frmTrueType.h"

#include "map/controls/Shared.h"
#include "map/controls/Widgets.h"

#include "forms/Beep.h"
#include "forms/ControlEvents.h"
#include "forms/FontLists.h"
#include "forms/Prompts.h"
#include "forms/Screen.h"
#include "map/classify/SystemColors.h"
#include "vb/Codec.h"
#include "vb/Conversion.h"
#include "vb/Error.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>

#include <algorithm>

namespace ovnmdlg {

namespace {

namespace ui = ovnmctrl::ui;

constexpr int32_t kCellPitch = 19;
constexpr int32_t kGridOffset = 9;
constexpr int32_t kGridColumns = 20;
// The platform's colours of a window, its text, and the selection.
constexpr int32_t kColorWindow = 5;
constexpr int32_t kColorWindowText = 8;
constexpr int32_t kColorHighlight = 13;
constexpr int32_t kColorHighlightText = 14;
// The longest face name a logical font holds (32 bytes with its zero).
constexpr int kFaceNameBytes = 31;

// Goes through Windows-1252 and not straight to Unicode: code 128 gives the euro sign, not the
// control character that Unicode has at 128.
QString characterOf(int32_t code) { return QString(vb::fromCp1252(static_cast<char>(code))); }

// Selects an object into a device context while alive.
class GridSelection {
public:
    // Remembers the object it displaces and puts it back at the end of the scope. The scope must
    // therefore end before the selected object is deleted.
    GridSelection(gdi::HDC dc, gdi::HGDIOBJ object) : dc_(dc), old_(gdi::SelectObject(dc, object)) {}
    ~GridSelection() { gdi::SelectObject(dc_, old_); }
    GridSelection(const GridSelection&) = delete;
    GridSelection& operator=(const GridSelection&) = delete;

private:
    gdi::HDC dc_;
    gdi::HGDIOBJ old_;
};

} // namespace

// Code 65 is column 5 (65 % 20) of row 3 (65 / 20), so its character starts at x = 5 * 19 + 9 =
// 104 and y = 3 * 19 + 9 = 66.
gdi::POINT CellPosition(int32_t code)
{
    return {(code % kGridColumns) * kCellPitch + kGridOffset, (code / kGridColumns) * kCellPitch + kGridOffset};
}

// The reverse of CellPosition: (110, 70) gives row 61 / 19 = 3 and column 101 / 19 = 5, so code
// 65. Integer division rounds towards zero, so a point in the margin of 9 pixels would count as
// the first row or column; picFont_MouseDown keeps such points out.
int32_t CellFromPoint(int32_t x, int32_t y)
{
    return ((y - kGridOffset) / kCellPitch) * kGridColumns + (x - kGridOffset) / kCellPitch;
}

CharacterGrid::CharacterGrid(QWidget* parent) : ovnmctrl::PictureBox(parent) {}

void CharacterGrid::mousePressEvent(QMouseEvent* event)
{
    ovnmctrl::PictureBox::mousePressEvent(event);
    const QPoint p = event->position().toPoint();
    forms::runGuarded(objectName() + QStringLiteral("_MouseDown"), [&] {
        MouseDown.raise(forms::vbButtonsOf(event->button()), forms::vbShiftOf(event->modifiers()), p.x(), p.y());
    });
}

// Qt sends a normal press before the double-click, so the cell under the mouse is already selected
// when this event, which carries no position, is raised.
void CharacterGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    ovnmctrl::PictureBox::mouseDoubleClickEvent(event);
    forms::runGuarded(objectName() + QStringLiteral("_DblClick"), [&] { DblClick.raise(); });
}

frmTrueType::frmTrueType(QWidget* parent) : DialogWindow(QStringLiteral("frmTrueType"), parent)
{
    setCaption(QStringLiteral("Pick True Type"));
    setClientSizeTwips(6120, 5190);

    auto label = [this](int index, const char* caption, int left, int top, int width) {
        auto* l = ui::label(this, QStringLiteral("lblHlp(%1)").arg(index), QString::fromLatin1(caption));
        forms::Move(l, left, top, width, 255);
        lblHlp.add(index, l);
        return l;
    };
    // The list starts a little further right than it did, so that the
    // caption fits in Dutch.
    label(0, "&Font", 180, 120, 765);
    cboFont = ui::dropDownList(this, QStringLiteral("cboFont"));
    forms::Move(cboFont, 960, 60, 5055, 315);
    picFont = new CharacterGrid(this);
    picFont->setObjectName(QStringLiteral("picFont"));
    forms::Move(picFont, 120, 480, 5895, 4155);
    label(2, "&Rotation", 120, 4800, 705);
    txtRot = ui::textBox(this, QStringLiteral("txtRot"), QStringLiteral("Text1"));
    forms::Move(txtRot, 840, 4740, 735, 315);
    label(1, "Selected character: -", 1800, 4800, 1725);
    makeOkCancel(3600, 4860, 4740, 1155, 375);
    // This signal also comes when code changes the index; Form_Load relies on that to draw the
    // first grid.
    forms::on(cboFont, &QComboBox::currentIndexChanged, QStringLiteral("cboFont_Click"), [this] { cboFont_Click(); });
    picFont->KeyDown.connect([this](int keyCode, int) { picFont_KeyDown(keyCode); });
    picFont->MouseDown.connect([this](int, int, int x, int y) { picFont_MouseDown(x, y); });
    picFont->DblClick.connect([this] { cmdOK_Click(); });
    forms::onGotFocus(picFont, QStringLiteral("picFont_GotFocus"), [this] { picFont_GotFocus(); });
    forms::onLostFocus(picFont, QStringLiteral("picFont_LostFocus"), [this] { picFont_LostFocus(); });
    forms::onGotFocus(txtRot, QStringLiteral("txtRot_GotFocus"), [this] { txtRot_GotFocus(); });
    forms::onLostFocus(txtRot, QStringLiteral("txtRot_LostFocus"), [this] { txtRot_LostFocus(); });
}

// Covers a window destroyed without being unloaded; after an unload the handle is already zero and
// nothing happens.
frmTrueType::~frmTrueType() { deleteGridFont(); }

void frmTrueType::setSelFont(const QString& font)
{
    font_ = font;
    startFont_ = font;
}

void frmTrueType::setSelCharacter(int32_t character)
{
    character_ = std::clamp(character, 0, 255);
    startCharacter_ = character_;
}

void frmTrueType::setSelRotation(int32_t rotation)
{
    rotation_ = rotation >= -360 && rotation <= 360 ? rotation : 0;
    startRotation_ = rotation_;
}

void frmTrueType::Form_Load()
{
    startLoad(QStringLiteral("_HelpMapTrueType"));
    lblHlp(1)->hide();
    picFont->setBackColor(ovnclsfy::sysColor(kColorWindow));
    txtRot->setText(QString::number(rotation_));

    QStringList fonts;
    for (const QString& name : forms::ScreenFonts())
        if (!name.isEmpty()) fonts << name;
    std::sort(fonts.begin(), fonts.end(),
              [](const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive) < 0; });
    {
        // Adding the first item to an empty list makes Qt select it. Unblocked, that would run
        // cboFont_Click and overwrite font_ before it has been looked up below.
        const QSignalBlocker quiet(cboFont);
        cboFont->clear();
        cboFont->addItems(fonts);
        // With no entry current, the choice made below is a change even for entry 0, so its signal
        // is sent and the grid gets drawn.
        cboFont->setCurrentIndex(-1);
    }
    int chosen = -1;
    for (int i = 0; i < cboFont->count(); ++i)
        if (cboFont->itemText(i).compare(font_, Qt::CaseInsensitive) == 0) chosen = i;
    // Runs cboFont_Click, which builds the font and draws the grid. A font that is not in the list
    // gives way to the first entry, whose name then replaces font_.
    cboFont->setCurrentIndex(chosen < 0 ? 0 : chosen);
    translateWindow();
}

void frmTrueType::Form_Unload(int16_t& Cancel)
{
    (void)Cancel;
    forgetLanguage();
    deleteGridFont();
}

// Zeroing the handle lets CreateGridFont, Form_Unload and the destructor call this in any order
// without deleting a font twice.
void frmTrueType::deleteGridFont()
{
    if (gridFont_ != 0) gdi::DeleteObject(gridFont_);
    gridFont_ = 0;
}

void frmTrueType::cboFont_Click()
{
    if (busy_) return;
    ovnmctrl::FillingScope busy(busy_, false);
    CreateGridFont();
    DrawCharacterGrid();
    // The redraw has put the focus mark back if focused_ was still set; inverting it once more
    // removes it and clears the flag.
    if (focused_) picFont_LostFocus();
}

void frmTrueType::CreateGridFont()
{
    font_ = cboFont->currentText();
    if (font_.isEmpty()) font_ = QStringLiteral("arial");
    deleteGridFont();
    ovnmctrl::passOverErrors(
        [&] {
            gdi::LOGFONT lf;
            // A negative height asks for the height of the characters without the internal
            // leading. 12 points at 96 dots per inch give 12 * 96 / 72 = 16, so -16.
            lf.lfHeight = -vb::CLng(12.0 * gdi::GetDeviceCaps(picFont->hDC(), gdi::LOGPIXELSY) / 72);
            lf.lfWeight = gdi::FW_NORMAL;
            lf.lfCharSet = gdi::DEFAULT_CHARSET;
            // The limit counts Windows-1252 bytes. The error raised here ends in the message box
            // below and leaves gridFont_ zero, as the old font is already gone.
            if (vb::toCp1252(font_).size() > kFaceNameBytes)
                vb::raise(vb::err::SubscriptOutOfRange, Name());
            lf.lfFaceName = font_;
            gridFont_ = gdi::CreateFontIndirect(lf);
        },
        [](const vb::Error& e) {
            forms::MsgBox(e.description(), forms::vbExclamation | forms::vbOKOnly, QStringLiteral("Set Font"));
        });
}

void frmTrueType::DrawCharacterGrid()
{
    picFont->Cls();
    picFont->setAutoRedraw(true);
    const gdi::HDC dc = picFont->hDC();
    gdi::SetTextAlign(dc, gdi::TA_TOP | gdi::TA_LEFT);
    gdi::SetBkMode(dc, gdi::TRANSPARENT);
    gdi::SetTextColor(dc, ovnclsfy::sysColor(kColorWindowText));
    {
        const GridSelection font(dc, gridFont_);
        for (int32_t code = 0; code <= 255; ++code) {
            const gdi::POINT p = CellPosition(code);
            gdi::TextOut(dc, p.x, p.y, characterOf(code));
        }
    }
    // The surface was cleared, so no old mark has to be removed. This marks the current character
    // and sets cellRect_ for the new font.
    SelectCharacter(character_);
}

// Does not unmark the previous cell: a caller that has not cleared the grid must first redraw that
// cell with DrawCell(character_, false).
void frmTrueType::SelectCharacter(int32_t code)
{
    character_ = code;
    lblHlp(1)->setText(QStringLiteral("Selected character: ") + QString::number(code));
    DrawCell(code, true);
    picFont->Refresh();
}

void frmTrueType::DrawCell(int32_t code, bool highlighted)
{
    const gdi::HDC dc = picFont->hDC();
    const int32_t saved = gdi::SaveDC(dc);
    const gdi::POINT p = CellPosition(code);
    gdi::HGDIOBJ pen = 0, brush = 0;
    {
        const GridSelection font(dc, gridFont_);
        gdi::SIZE extent;
        gdi::GetTextExtentPoint(dc, characterOf(code), &extent);
        cellRect_ = {p.x - 1, p.y, p.x + extent.cx + 1, p.y + extent.cy};
        // Gives narrow characters a usable mark: one 4 pixels wide at x = 9 would span 8 to 14 and
        // now spans 8 to 18.
        if (cellRect_.right - cellRect_.left < 11) cellRect_.right = p.x + 9;
        int32_t background = ovnclsfy::sysColor(kColorHighlight);
        int32_t text = ovnclsfy::sysColor(kColorHighlightText);
        if (!highlighted) {
            // The mark is drawn by inverting: drawn again, it goes.
            gdi::DrawFocusRect(dc, cellRect_);
            background = ovnclsfy::sysColor(kColorWindow);
            text = ovnclsfy::sysColor(kColorWindowText);
        }
        pen = gdi::CreatePen(gdi::PS_INSIDEFRAME, 1, background);
        brush = gdi::CreateSolidBrush(background);
        const GridSelection penSelected(dc, pen);
        const GridSelection brushSelected(dc, brush);
        // Outline and fill have the same colour, so this wipes the whole cell, the old character
        // included; the text has to follow it.
        gdi::Rectangle(dc, cellRect_.left, cellRect_.top, cellRect_.right, cellRect_.bottom);
        gdi::SetBkMode(dc, gdi::TRANSPARENT);
        gdi::SetTextColor(dc, text);
        gdi::TextOut(dc, p.x, p.y, characterOf(code));
    }
    gdi::RestoreDC(dc, saved);
    if (highlighted && focused_) gdi::DrawFocusRect(dc, cellRect_);
    // The inner block has deselected both objects by now; GDI objects must not be deleted while
    // selected.
    gdi::DeleteObject(pen);
    gdi::DeleteObject(brush);
}

// Inverts the mark in at cellRect_, and picFont_LostFocus inverts it out, so the two have to
// alternate on an unchanged rectangle.
void frmTrueType::picFont_GotFocus()
{
    gdi::DrawFocusRect(picFont->hDC(), cellRect_);
    picFont->Refresh();
    focused_ = true;
}

void frmTrueType::picFont_LostFocus()
{
    gdi::DrawFocusRect(picFont->hDC(), cellRect_);
    picFont->Refresh();
    focused_ = false;
}

// Left and right wrap round (0 to 255 and back), but up and down do not: up from 5 gives -15 and
// down from 240 gives 260, and both beep and leave the selection alone. Other keys keep the target
// equal to the current character, which is simply redrawn.
void frmTrueType::picFont_KeyDown(int keyCode)
{
    int32_t target = character_;
    switch (keyCode) {
    case 37: target = character_ == 0 ? 255 : character_ - 1; break;
    case 39: target = character_ == 255 ? 0 : character_ + 1; break;
    case 38: target = character_ - kGridColumns; break;
    case 40: target = character_ + kGridColumns; break;
    default: break;
    }
    if (target < 0 || target > 255) {
        forms::Beep();
        return;
    }
    DrawCell(character_, false);
    SelectCharacter(target);
}

void frmTrueType::picFont_MouseDown(int x, int y)
{
    if (x < kGridOffset || y < kGridOffset) return;
    const int32_t code = CellFromPoint(x, y);
    // The last row holds 16 characters, 240 to 255. A click at (313, 237) falls in column 16 of
    // row 12, which is 256 and no character.
    if (code >= 256) return;
    DrawCell(character_, false);
    SelectCharacter(code);
}

void frmTrueType::txtRot_GotFocus()
{
    ovnmctrl::SelectAllText(txtRot);
    rotationAtFocus_ = txtRot->text();
}

// Returns false when the text is refused, which cmdOK_Click uses to keep the window open.
bool frmTrueType::txtRot_LostFocus()
{
    if (txtRot->text() == rotationAtFocus_) return true;
    const double v = ovnmctrl::readNumber(txtRot->text());
    // A rotation the desktop reads otherwise ("1.250" on a Dutch one) is
    // refused as one out of range is.
    if (v < -360 || v > 360 || ovnmctrl::readsTwoWays(txtRot->text())) {
        forms::MsgBox(QStringLiteral("Value for rotation must be between -360 and 360 degrees."),
                      forms::vbExclamation | forms::vbOKOnly, QStringLiteral("Wrong value"));
        // The old text goes back first, so leaving the field again finds it unchanged and asks
        // nothing.
        txtRot->setText(rotationAtFocus_);
        txtRot->setFocus();
        return false;
    }
    // CLng rounds halves to the even number: 22.5 becomes 22.
    rotation_ = vb::CLng(v);
    rotationAtFocus_ = txtRot->text();
    return true;
}

void frmTrueType::cmdOK_Click()
{
    // A rotation typed and not yet left (OK by Enter) is taken first.
    if (txtRot->hasFocus() && !txtRot_LostFocus()) return;
    Hide();
}

void frmTrueType::cmdCancel_Click()
{
    character_ = startCharacter_;
    font_ = startFont_;
    rotation_ = startRotation_;
    Hide();
}

} // namespace ovnmdlg
