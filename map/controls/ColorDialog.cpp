/*
 * Stores colours in their plain 24-bit form and runs the chooser on a copy of the custom colours,
 * writing that copy back before it looks at whether a colour was chosen.
 */
#include "map/controls/ColorDialog.h"

#include "forms/CommonDialogs.h"
#include "map/classify/SystemColors.h"

#include <QApplication>

namespace ovnmctrl {

CColorDialog::CColorDialog() { custom_.fill(0xFFFFFF); }

int32_t CColorDialog::TranslateColor(int32_t color) const
{
    // Unsigned, so that the shift brings in no sign bits: 0x80000005 gives 0x80 and names system
    // colour 5, while 0x01000000 gives 1 and ends as 0.
    const uint32_t c = static_cast<uint32_t>(color);
    switch (c >> 24) {
    case 0x00: return color;
    case 0x80: {
        // System colours are indexes 0 (scroll bar) to 30 (menu bar).
        const int32_t index = static_cast<int32_t>(c & 0xFFFFFF);
        return index <= 30 ? ovnclsfy::sysColor(index) : 0;
    }
    default: return 0;
    }
}

int32_t CColorDialog::CustomColors(int index) const
{
    return index >= 0 && index < kCustomCount ? custom_[static_cast<std::size_t>(index)] : 0;
}

void CColorDialog::setCustomColors(int index, int32_t color)
{
    if (index >= 0 && index < kCustomCount) custom_[static_cast<std::size_t>(index)] = TranslateColor(color);
}

int32_t CColorDialog::Color()
{
    // The defaults go into the members, so Flags and hWndOwner report them after a choice.
    if (flags_ == 0) flags_ = kDefaultFlags;
    if (!owner_) owner_ = QApplication::activeWindow();
    forms::CustomColors shown{};
    for (std::size_t i = 0; i < shown.size(); ++i) shown[i] = static_cast<uint32_t>(custom_[i]) & 0xFFFFFF;
    const auto chosen = forms::ShowColor(static_cast<uint32_t>(color_), shown);
    for (std::size_t i = 0; i < shown.size(); ++i) custom_[i] = static_cast<int32_t>(shown[i] & 0xFFFFFF);
    if (chosen) {
        color_ = static_cast<int32_t>(*chosen & 0xFFFFFF);
        return color_;
    }
    // Cancelled: the chooser's record is cleared.
    owner_ = nullptr;
    flags_ = 0;
    color_ = 0;
    return -1;
}

} // namespace ovnmctrl
