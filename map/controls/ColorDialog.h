#pragma once
// CColorDialog: the colour chooser of the property controls (the legend
// library compiles the same source in). It keeps the chooser's state between
// uses: the owner window, the flags, the colour it starts from and the
// result, and seventeen custom colours, of which the chooser shows and
// changes the first sixteen (the seventeenth travels with them). Reading
// Color shows the chooser. Colours are 0x00BBGGRR; a system colour
// reference (high bit set) is turned into its plain colour when stored.
#include <QPointer>
#include <QWidget>

#include <array>
#include <cstdint>

namespace ovnmctrl {

class CColorDialog {
public:
    static constexpr int32_t kDefaultFlags = 257; // start from the given colour, any colour
    static constexpr int kCustomCount = 17;

    CColorDialog();

    // The plain colour of a colour or a system colour reference; 0 when it
    // cannot be translated.
    int32_t TranslateColor(int32_t color) const;
    void sethWndOwner(QWidget* owner) { owner_ = owner; }
    QWidget* hWndOwner() const { return owner_; }
    int32_t Flags() const { return flags_; }
    void setFlags(int32_t flags) { flags_ = flags; }
    // Shows the chooser (flags 0 count as 257, no owner as the active
    // window) and returns the chosen colour; -1 when the user cancelled,
    // after which owner, flags and colour are 0 again. The custom colours
    // the user defined are kept either way.
    int32_t Color();
    void setColor(int32_t color) { color_ = TranslateColor(color); }
    // Custom colour 0..16; 0 for another index (whose let is ignored).
    int32_t CustomColors(int index) const;
    void setCustomColors(int index, int32_t color);

private:
    QPointer<QWidget> owner_;
    int32_t flags_ = 0;
    int32_t color_ = 0;
    std::array<int32_t, kCustomCount> custom_;
};

} // namespace ovnmctrl
