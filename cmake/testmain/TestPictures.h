#pragma once
// Pictures in tests: those a test keeps for a person to look at, and the
// pixels a test counts on a picture.
//
// A kept picture is never compared. Every one lands under "pictures/" in
// the folder the test program started in, which CTest sets to
// build/<tree>/test-work/<test program> (the Dutch run has a folder of its
// own), under a name that says what it shows. Two runs side by side (the
// release and the sanitizer tree, the Dutch run beside the other, a run at
// another QT_SCALE_FACTOR) therefore never write the same file. The folder
// is the one at the start, not the current one: the program's start, which
// some tests run, moves into the program folder. A picture of
// a window is kept through the window's own helper, which takes its path
// from here (main/testsupport/WindowChecks.h; forms::saveWindowPicture with
// picturePath in the map library's tests).
//
// Header-only: the test main links Qt Core alone, and a test that keeps
// pictures links Qt Gui already.
#include <QDir>
#include <QImage>
#include <QRect>
#include <QString>

#include <cstdint>
#include <cstdlib>

namespace testsupport {

// The working folder as the test program started: read before main runs.
inline const QString kTestStartFolder = QDir::currentPath();

// The file of the picture that shows `name` (".png" added when missing):
// absolute, under "pictures/" in the folder the test program started in,
// which is made when missing. Under QT_SCALE_FACTOR the name ends in "-x"
// and the factor.
inline QString picturePath(const QString& name)
{
    static const QString kPng = QStringLiteral(".png");
    QString file = name.endsWith(kPng, Qt::CaseInsensitive) ? name.chopped(kPng.size()) : name;
    if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR")) file += QStringLiteral("-x") + qEnvironmentVariable("QT_SCALE_FACTOR");
    const QDir folder(kTestStartFolder);
    folder.mkpath(QStringLiteral("pictures"));
    return folder.absoluteFilePath(QStringLiteral("pictures/") + file + kPng);
}

// Keeps the image as the picture that shows `name`; its file, empty when
// it could not be written.
inline QString keepPicture(const QImage& image, const QString& name)
{
    const QString file = picturePath(name);
    return image.save(file, "PNG") ? file : QString();
}

// The pixels that pass the test and the smallest rectangle holding them.
struct PixelExtent {
    int64_t count = 0;
    QRect span;
};

template <class Test>
PixelExtent pixelExtent(const QImage& picture, Test&& passes, QRect part = {})
{
    part = part.isNull() ? picture.rect() : part & picture.rect();
    PixelExtent out;
    for (int y = part.top(); y <= part.bottom(); ++y)
        for (int x = part.left(); x <= part.right(); ++x)
            if (passes(picture.pixel(x, y))) {
                ++out.count;
                out.span |= QRect(x, y, 1, 1);
            }
    return out;
}

// The pixels of this colour (alpha left out) in the part of the picture
// (all of it when null); with `within`, those whose red, green and blue each
// differ from the colour's by at most that much (smoothed edges, scaled
// pictures).
inline int64_t pixelsOf(const QImage& picture, QRgb colour, QRect part = {}, int within = 0)
{
    return pixelExtent(
               picture,
               [colour, within](QRgb p) {
                   return std::abs(qRed(p) - qRed(colour)) <= within && std::abs(qGreen(p) - qGreen(colour)) <= within
                          && std::abs(qBlue(p) - qBlue(colour)) <= within;
               },
               part)
        .count;
}

} // namespace testsupport
