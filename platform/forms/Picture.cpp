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
    const QFileInfo info(fileName);
    if (!info.exists())
        vb::raise(vb::err::FileNotFound, source);
    if (info.isDir() || !info.isReadable())
        vb::raise(vb::err::PathFileAccessError, source);
    QImageReader reader(fileName);
    reader.setDecideFormatFromContent(true);
    QImage image = reader.read();
    if (image.isNull())
        vb::raise(errInvalidPicture, source, QStringLiteral("Invalid picture"));
    return image;
}

QPixmap LoadPicture(const QString& fileName)
{
    const QImage image = LoadPictureImage(fileName);
    return image.isNull() ? QPixmap() : QPixmap::fromImage(image);
}

} // namespace forms
