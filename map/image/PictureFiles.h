#pragma once
// Whether a picture file holds the pixels its header names. The picture
// reader fills what a file cut short lacks with whatever it has (the map
// showed a cut background as slanted bands), so a picture layer asks first.
// Known by their content, as the picture reader knows them: BMP (by rows,
// or its run-length codes up to their end), GIF (its blocks up to its
// trailer) and JPEG (its segments and scans up to the end marker). Other
// content is left to the picture reader, which refuses the formats it reads
// when they are cut short.
#include <QByteArray>
#include <QString>

namespace ovnImage {

bool PictureEndsEarly(const QByteArray& bytes);
// False too for a file that cannot be read (the reader says so itself).
bool PictureFileEndsEarly(const QString& file);

} // namespace ovnImage
