#pragma once
// The routines and state the property controls share: the seventeen custom
// colours that every colour choice of the pages starts from and gives back,
// the focus rectangle of a colour box, selecting a field's text, the range
// check of a typed number, whether a font is installed, choosing a list
// entry by its item data, the error box of a fill, and the conversions of
// typed texts.
#include "map/controls/SelectAllText.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>

class IFont;
class QComboBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace vb {
class Error;
}

namespace ovnmctrl {

class CColorDialog;
class PictureBox;

// The shared custom colours, 0 to 16, 0x00BBGGRR: all white when the library
// starts, changed only by the pages' colour choices; never saved.
std::array<int32_t, 17>& SharedCustomColors();
// The start-up state (tests).
void resetSharedCustomColors();
void LoadCustomColors(CColorDialog& dialog);
void SaveCustomColors(const CColorDialog& dialog);

// Draws or removes (it inverts pixels) the focus rectangle of a colour box,
// inset by that many pixels.
void DrawColorBoxFocus(PictureBox* box, int inset);
// A colour box: a click, or any key but Shift while it has the focus, runs
// `choose`; getting and losing the focus draws the box's focus rectangle
// (inset 2), the second drawing removing it.
void connectColorBox(PictureBox* box, const std::function<void()>& choose);
// The typed number against its limits (-999: no such limit). Out of range:
// the box shows the lower limit (the upper one when there is no lower
// limit), a box "Wrong value" tells the user, the box's text is selected
// and focused; returns false. A value equal to a limit passes.
bool CheckNumberRange(QLineEdit* box, double value, double lower, double upper);
// Whether a font of that name (blanks around it and letter case aside) is
// installed for the screen or the default printer; a family that fontconfig
// shows as an installed family with the same metrics counts as installed.
bool FontExists(const QString& name);
// Selects the first entry whose item data is the value; no match leaves the
// selection as it was.
void SelectComboItemData(QComboBox* box, int32_t value);

// Runs one step of a fill routine: a failing step shows its error titled
// "Refresh contents" with Abort, Retry and Ignore. Retry runs the step again,
// Ignore goes on; Abort throws vb::AbortRoutine, which the fill catches once.
void fillStep(const std::function<void()>& step);
// Runs a statement whose failure is passed over.
void skipOnError(const std::function<void()>& statement);
// Runs a handler's body; a failure (not a control transfer, nor a prompt a
// test left unanswered) goes to onError instead of the caller.
void passOverErrors(const std::function<void()>& body, const std::function<void(const vb::Error&)>& onError);

// The font name typed into a box: taken when such a font is installed (also
// when it is the font's name already); otherwise a beep and the font's name
// back in the box. True when taken.
bool takeFontName(QComboBox* box, IFont& font);
// The size typed into a box: below 1, or a text that reads two ways, a beep
// and the font's size back in the box; a size that differs from the font's
// is taken. True when taken.
bool takeFontSize(QComboBox* box, IFont& font);

// Places a page's "no properties" label: centred, at 40 % of the free height.
void placeNoneLabel(QLabel* label);

// How the pages read a typed number: the number at the start of the text
// with "." as decimal separator (0 when there is none). A text that is a
// number in the user's locale in another form (written with a decimal
// comma, or grouped as the locale groups) reads as that number, so that
// "2,5", as the pages show 2.5 on a Dutch desktop, reads back as 2.5 and not
// as 2, and "1,234.5" on an English one as 1234.5 and not as 1.
double readNumber(const QString& text);
// Whether the pages take a typed text as a number: a plain number with "."
// as decimal separator, or a number in the user's locale whose group signs
// stand where the locale puts them. "1,7" on an English desktop is none
// (readNumber would make 1 of it), nor is "1.2.3" on a Dutch one, nor a text
// that reads two ways.
bool isPageNumber(const QString& text);
// Whether a text is a plain number with "." that the user's locale reads as
// another number: "500.000", "1.250" on a Dutch desktop (500 and 1,25 with
// the point, 500000 and 1250 as the desktop groups). Neither reading can be
// taken in silence.
bool readsTwoWays(const QString& text);
// Refuses a typed number that reads two ways: the box shows `shown` (what
// the object still holds), a box "Valid number required." titled "Wrong
// value" tells the user, and the box's text is selected and focused.
void refuseTwoWayNumber(QWidget* box, const QString& shown);
// How many typed numbers refuseTwoWayNumber has refused so far: a dialog's
// button that leaves the box being typed in stops where that refused one,
// as a click on it does (the message takes the click).
int twoWayRefusals();
// A number as the pages show it: the general number format in the user's
// locale.
QString generalNumber(double value);
// A class limit or label value in a classification's number format (the
// runtime's format patterns; "General" in any letter case, or no format,
// is the general number format), in the user's locale.
QString formatClassValue(double value, const QString& valueFormat);

} // namespace ovnmctrl
