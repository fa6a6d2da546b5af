#pragma once
// LoadPicture: BMP, JPEG, GIF (and the other formats Qt reads) from a file.
#include <QImage>
#include <QPixmap>
#include <QString>
#include <cstdint>

namespace forms {

// Error raised for a file that is not a picture.
inline constexpr int32_t errInvalidPicture = 481;

// The picture in the file. An empty name gives an empty picture (clearing a
// picture box). Error 53 when the file does not exist, 481 when it holds no
// readable picture, 75 when it cannot be read; the error's description
// names the file ("Invalid picture: '<file>'").
QImage LoadPictureImage(const QString& fileName);
// The same as a pixmap for picture boxes (needs the GUI application).
QPixmap LoadPicture(const QString& fileName);

} // namespace forms
