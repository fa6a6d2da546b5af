#pragma once
// The character chooser ("Pick True Type"): a font, one of its 256
// single-byte codes shown as a grid of 20 columns and 13 rows, and a
// rotation in degrees, for a layer's symbol. Codes 128 to 159 are those of
// Windows-1252. Cancel (and the close box) gives back the values the window
// was opened with.
//
// The caller sets Language, SelFont, SelCharacter and SelRotation, shows the
// window modally (which loads it), reads the three values and unloads it.
#include "map/dialogs/Conventions.h"

#include "map/controls/PictureBox.h"

#include "forms/ControlArray.h"
#include "gdi/Gdi.h"

#include <QString>

#include <cstdint>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ovnmdlg {

// The grid's place of a code: the top left of its character, in pixels of
// the grid (pitch 19, 9 from the edge); and the code a point of the grid
// falls in (a point right of the last column falls in the next row).
gdi::POINT CellPosition(int32_t code);
int32_t CellFromPoint(int32_t x, int32_t y);

// The surface the characters are drawn on: a picture box that also tells
// where a mouse button went down and when it was double-clicked.
class CharacterGrid : public ovnmctrl::PictureBox {
public:
    explicit CharacterGrid(QWidget* parent = nullptr);
    // Button, Shift, X and Y (pixels of the grid); raised guarded.
    vb::Event<int, int, int, int> MouseDown;
    vb::Event<> DblClick;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

class frmTrueType : public DialogWindow {
public:
    explicit frmTrueType(QWidget* parent = nullptr);
    ~frmTrueType() override;

    QString SelFont() const { return font_; }
    // Sets the current and the start font.
    void setSelFont(const QString& font);
    int32_t SelCharacter() const { return character_; }
    // Clamped to 0..255; sets the current and the start character.
    void setSelCharacter(int32_t character);
    int32_t SelRotation() const { return rotation_; }
    // -360..360 stays, any other value becomes 0; sets the current and the
    // start rotation.
    void setSelRotation(int32_t rotation);

    forms::ControlArray<QLabel> lblHlp{QStringLiteral("lblHlp")};
    QComboBox* cboFont;
    CharacterGrid* picFont;
    QLineEdit* txtRot;
    void cmdOK_Click() override;
    void cmdCancel_Click() override;
    // A key on the grid (the old key codes: 37 left, 38 up, 39 right, 40 down).
    void picFont_KeyDown(int keyCode);
    void picFont_MouseDown(int x, int y);
    // The rectangle of the cell drawn last (where the focus mark goes).
    gdi::RECT cellRect() const { return cellRect_; }

protected:
    void Form_Load() override;
    void Form_Unload(int16_t& Cancel) override;

private:
    void cboFont_Click();
    void CreateGridFont();
    void DrawCharacterGrid();
    void SelectCharacter(int32_t code);
    void DrawCell(int32_t code, bool highlighted);
    void picFont_GotFocus();
    void picFont_LostFocus();
    void txtRot_GotFocus();
    bool txtRot_LostFocus();
    void deleteGridFont();

    QString startFont_, font_;
    int32_t startCharacter_ = 0, character_ = 0;
    int32_t startRotation_ = 0, rotation_ = 0;
    gdi::HGDIOBJ gridFont_ = 0;
    gdi::RECT cellRect_{};
    bool focused_ = false;
    bool busy_ = false;
    QString rotationAtFocus_;
};

} // namespace ovnmdlg
