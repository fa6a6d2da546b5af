#pragma once
// The aerial-photo window: the aerial photograph of one project area,
// composed from JPEG tiles of the scale that suits the screen, with the
// overlays its caller draws on it (viewpoint arrows, contour lines, a
// point-and-polygon file with labels). The status bar shows the map
// coordinates (kilometres) under the pointer; four labels show the bounds.
#include "forms/Form.h"

#include <QImage>
#include <QString>

#include <cstdint>

class QLabel;
class QPushButton;

namespace forms {
class StatusBar;
}

class frmArialPhoto : public forms::Form {
public:
    explicit frmArialPhoto(QWidget* parent = nullptr);
    ~frmArialPhoto() override;

    // Overlays; colours are 0x00BBGGRR. x and y of an arrow in kilometres.
    void DrawArrow(double angle, double x, double y, const QString& label);
    void DrawContour(const QString& file, int32_t colour);
    void DrawBNA(const QString& file, int32_t colour, int16_t labelMode, bool filled, int16_t lineWidth);
    // Sizes and places the window for the composed picture.
    void Fit();
    // The bounds in kilometres (moved to odd whole numbers).
    void setMaxX(float v);
    void setMaxY(float v);
    void setMinX(float v);
    void setMinY(float v);
    // Composes the picture; false for invalid bounds or after Abort.
    bool LoadPictures();

    float WorldToPixelX(float x) const;
    float WorldToPixelY(float y) const;
    float PixelToWorldX(float px) const;
    float PixelToWorldY(float py) const;

    // The composed picture (tests).
    const QImage& surface() const { return surface_; }
    int16_t Cols() const { return mintCols; }
    int16_t Rows() const { return mintRows; }
    int16_t TileSize() const { return mintTileWidth; }
    float MaxY() const { return msngMaxY; }
    // The screen size in pixels used for the scale and the fit, as an
    // available area at 0, 0 (invalid: the real screen's available area).
    void setScreenSizeForTest(QSize size) { screenForTest_ = size; }

    QWidget* picFinal;
    QLabel* lblCopyright;
    QLabel* lblXmin;
    QLabel* lblXmax;
    QLabel* lblYmin;
    QLabel* lblYmax;
    QPushButton* cmdClose;
    forms::StatusBar* stbStatus;

    void picFinal_MouseMove(int x, int y);

protected:
    void Form_Load() override;
    void Form_Resize() override;
    void Form_MouseMove(int16_t Button, int16_t Shift, float X, float Y) override;

private:
    void setCounts();
    QRect screenArea() const;
    // Copies the top-left of a tile picture into the surface.
    void loadTile(const QString& file, int32_t px, int32_t py, int32_t w, int32_t h);
    // A tile's place left empty, with the word that it could not be read.
    void markUnreadTile(int32_t px, int32_t py, int32_t w, int32_t h);
    void useFont(double points);

    float msngMinX = 0, msngMaxX = 0, msngMinY = 0, msngMaxY = 0;
    int16_t mintCols = 0, mintRows = 0, mintTileWidth = 200, mintTileHeight = 200;
    float msngPicWidth = 0, msngPicHeight = 0;
    QImage surface_;
    int32_t dc_ = 0;
    int32_t font_ = 0;
    int32_t foreColour_ = 0;
    QSize screenForTest_;
};
