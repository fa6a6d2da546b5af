#pragma once
// Looking at a window as a user would, for tests and for the author of a
// window: texts that do not fit their control, and a picture of the window.
#include <QImage>
#include <QString>
#include <QStringList>

class QWidget;

namespace forms {

// The visible controls of the window whose text does not fit: labels
// (single line: the text's width; word-wrapped: the height the text needs
// at the label's width), buttons, check boxes and option buttons, group box
// titles and the entries of line edits that are read-only. Each entry names
// the control and its text ("lblMin: Minimum waarde: (needs 95 px, has 80)").
QStringList clippedControls(const QWidget* window);

// The width in pixels a window needs for its title bar to show its caption
// whole: the caption in a title font (the window's font, bold and a quarter
// larger, as title bars have it) and room for the window's icon and buttons.
int titleBarWidth(const QWidget* window);

// The window as it is drawn now, at the device pixel ratio of its screen.
QImage grabWindow(QWidget* window);
// Grabs the window to a PNG file (folder made when missing); false when it
// cannot be written.
bool saveWindowPicture(QWidget* window, const QString& fileName);

} // namespace forms
