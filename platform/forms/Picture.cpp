/*
 * Turns a picture file into an image or pixmap, checking the path first so that each kind of
 * failure raises its own error number.
 */
#include "forms/Picture.h"

#include "vb/Error.h"

#include <QFileInfo>
#include <QImageReader>

namespace forms {

QImage LoadPictureImage(const QString& fileName)
{
    if (fileName.isEmpty())
        return {};
    const QString source = QStringLiteral("LoadPicture");
    // The description names the file: a message about it says which one.
    const auto fail = [&](int32_t number) {
        vb::raise(number, source, vb::errorText(number) + QStringLiteral(": '") + fileName + QLatin1Char('\''));
    };
    const QFileInfo info(fileName);
    if (!info.exists())
        fail(vb::err::FileNotFound);
    // A folder passes the exists() test, so it is caught here, before decoding could report it as
    // an invalid picture.
    if (info.isDir() || !info.isReadable())
        fail(vb::err::PathFileAccessError);
    QImageReader reader(fileName);
    // The bytes decide the format, not the extension: a PNG named photo.bmp still loads.
    reader.setDecideFormatFromContent(true);
    QImage image = reader.read();
    if (image.isNull())
        fail(errInvalidPicture);
    return image;
}

QPixmap LoadPicture(const QString& fileName)
{
    const QImage image = LoadPictureImage(fileName);
    return image.isNull() ? QPixmap() : QPixmap::fromImage(image);
}

} // namespace forms
