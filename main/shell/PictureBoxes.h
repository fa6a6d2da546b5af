#pragma once
// The picture boxes of the media windows: the picture of a file, or, when
// the file cannot be read, no picture and in its place the word that it
// could not be read, never a picture the box held before.
#include <QString>

class QLabel;
class QPixmap;

namespace shell {

// The picture in the box, laid out as the box was designed.
void showPicture(QLabel* box, const QPixmap& picture);
// The box emptied, naming the file that could not be read.
void showUnreadablePicture(QLabel* box, const QString& file);
// Whether the box shows the word of showUnreadablePicture.
bool showsUnreadablePicture(const QLabel* box);

} // namespace shell
