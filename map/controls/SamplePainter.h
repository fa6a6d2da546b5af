#pragma once
// The live sample of a text style in a picture box: a label's font with its
// border shape, fill and outline, or one character of a symbol font in the
// symbol's colour. Drawn with the drawing layer; every call makes and
// deletes its own font, pen and brush, and the box's buffer keeps the
// sample on screen.
#include "gdi/Gdi.h"

#include <QString>

#include <cstdint>
#include <functional>

class IBorder;
class IFont;

namespace ovnmctrl {

class PictureBox;

// Draws the sample: with a border whose style is 1 to 4 (4 the halo the
// label page writes) the text in its shape; with a border of style 0 (or in
// symbol mode) centred; without a border at the left on a base line.
// Errors of the font or border objects reach the caller.
void DrawSample(PictureBox& box, IFont& font, bool symbolMode, int32_t symbolColor, int32_t symbolCharacter,
                IBorder* border);

// Draws the border shape around a text whose top left corner is at (x, y)
// with the selected pen and brush, and for a text longer than one
// character its outline in the text colour.
void DrawLabelShape(gdi::HDC hdc, const QString& text, int32_t borderStyle, int32_t x, int32_t y);

// The sample's text when its font cannot be made.
inline const QString kNoSample = QStringLiteral("No sample available");
// The sample's text in label mode.
inline const QString kSampleText = QStringLiteral("AaBbCcDdEeFfGg");

// Test hook: the routine that makes the sample's font (gdi::CreateFontIndirect
// unless replaced); returns the previous one. A maker that gives 0 is a font
// that cannot be made.
using SampleFontMaker = std::function<gdi::HGDIOBJ(const gdi::LOGFONT&)>;
SampleFontMaker setSampleFontMaker(SampleFontMaker maker);

} // namespace ovnmctrl
