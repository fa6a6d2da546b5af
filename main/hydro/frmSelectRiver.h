#pragma once
// The river selection window: a schematic of the branches with the current
// task discharges printed on it; the user picks a branch by clicking its
// line. Coordinates are the window's twips.
#include "forms/Form.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QString>

#include <cstdint>
#include <vector>

class QPainter;

namespace forms {
class Canvas;
}

class frmSelectRiver : public forms::Form {
public:
    explicit frmSelectRiver(QWidget* parent = nullptr);

    // Shows the window modally and returns the branch picked, -1 for none.
    int16_t GetRiverID();

    // The branch under a point (twips), -1 in a dead zone or outside every
    // branch's rectangle.
    static int16_t RiverAt(int32_t x, int32_t y);
    // The branches whose task discharge is printed, with their positions.
    struct DischargeLabel {
        int16_t river;
        int32_t x;
        int32_t y;
    };
    static const std::vector<DischargeLabel>& DischargeLabels();

    // The selected branch as the last pointer movement or key left it.
    int16_t SelectedRiver() const { return selected_; }

    // Text printed onto the window since its last activation.
    struct PrintedText {
        QPoint twips;
        QString text;
        QFont font;
        QColor colour;
    };
    const std::vector<PrintedText>& Printed() const { return printed_; }

    // The window's handlers (public for tests; Qt's events reach them in twips).
    void Form_MouseMove(int16_t Button, int16_t Shift, float X, float Y) override;
    void Form_MouseDown(int16_t Button, int16_t Shift, float X, float Y) override;
    void Form_KeyPress(int16_t& KeyAscii) override;
    // Clears and prints the texts anew (each time the window is shown).
    void Form_Activate() override;

    // The window's background picture (600 x 400 pixels), and the drawing
    // of it at any resolution (the window draws it at the screen's).
    static QImage BackgroundPicture();
    static void paintBackground(QPainter& p);

    // The surface the window draws on.
    forms::Canvas* canvas() const { return canvas_; }

protected:
    void Form_Load() override;

private:
    void translate();
    void print(int32_t x, int32_t y, const QString& text, const QFont& font, const QColor& colour);

    int16_t selected_ = -1;
    std::vector<PrintedText> printed_;
    forms::Canvas* canvas_;
};

// The program's one river selection window, created on first use and kept
// (hidden) until the application object goes.
frmSelectRiver& SelectRiverWindow();
