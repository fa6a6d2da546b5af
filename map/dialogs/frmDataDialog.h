#pragma once
// The data dialog ("Data Classify", tab "Data "): the data properties page
// alone, following the dialog form protocol. It answers the page's seven
// requests through the shared handlers, keeps its place and height in the
// settings store under the registry key (section "DataDialog", keys "Left",
// "Top" and "Height", in twips; nothing with an empty key), and its height
// changes by dragging the bottom edge of its inner area.
//
// "Height" is the height of the window's inner area: a window manager
// frames the window only once it is shown, so a frame height restored before
// then would grow by the title bar at every opening.
#include "map/dialogs/SingleControlDialogs.h"

#include <QRect>

#include <optional>

namespace ovnmdlg {

class frmDataDialog : public SingleControlDialog {
public:
    // The least inner height the window is given (twips).
    static constexpr int32_t kMinimumHeight = 2400;
    // The grip's height above the bottom edge and the margin of the layout
    // (pixels).
    static constexpr int kGripHeight = 3;
    static constexpr int kMargin = 8;

    explicit frmDataDialog(QWidget* parent = nullptr);
    ovnmctrl::DataProperties* DataProperties1;

    // The grip along the bottom edge, in pixels of the inner area, edges
    // included (left, top, right, bottom).
    QRect gripRect() const { return QRect(QPoint(gripLeft_, gripTop_), QPoint(gripRight_, gripBottom_)); }
    // The inner height (pixels), as a drag of the bottom edge sets it.
    void setInnerHeight(int pixels);

protected:
    void placeOnLoad() override;
    void layoutForDisplay() override;
    void Form_Resize() override;
    void Form_Unload(int16_t& Cancel) override;
    void Form_MouseDown(int16_t Button, int16_t Shift, float X, float Y) override;
    void Form_MouseMove(int16_t Button, int16_t Shift, float X, float Y) override;
    void Form_MouseUp(int16_t Button, int16_t Shift, float X, float Y) override;

private:
    bool inGrip(float X, float Y) const;
    // Lets the window's height change (its width stays fixed).
    void freeHeight();

    int32_t gripLeft_ = 0, gripTop_ = 0, gripRight_ = 0, gripBottom_ = 0;
    // While our own drag of the bottom edge runs: where it started (global
    // pixels) and the inner height then.
    std::optional<int> dragFrom_;
    int dragHeight_ = 0;
};

} // namespace ovnmdlg
