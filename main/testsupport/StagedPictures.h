#pragma once
// What the staged-program tests read from their screenshots and from the
// frames their scripts wrote: pixels counted by a test, the part of a
// picture they cover, pictures compared, runs of pixels, and a window's
// frame ("TITLE|x|y|width|height", from the script's frame and
// settled_frame) against the screen. Pixels are counted with pixelsOf and
// pixelExtent of cmake/testmain/TestPictures.h.
#include "cmake/testmain/TestPictures.h"

#include <QFile>
#include <QImage>
#include <QList>
#include <QRect>
#include <QSet>
#include <QSize>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <vector>

namespace testsupport {

// The pixels in which two pictures of one size differ (-1 for two sizes).
inline int64_t differingPixels(const QImage& a, const QImage& b)
{
    if (a.size() != b.size()) return -1;
    int64_t n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

// The colours on a grid of every step-th pixel.
inline int distinctColours(const QImage& picture, int step = 7)
{
    QSet<QRgb> colours;
    for (int y = 0; y < picture.height(); y += step)
        for (int x = 0; x < picture.width(); x += step) colours.insert(picture.pixel(x, y));
    return int(colours.size());
}

// The lengths of the vertical runs of pixels that pass the test, over every
// column of the picture.
template <class Test>
std::vector<int> verticalRuns(const QImage& picture, Test&& inked)
{
    std::vector<int> runs;
    for (int x = 0; x < picture.width(); ++x) {
        int run = 0;
        for (int y = 0; y <= picture.height(); ++y) {
            if (y < picture.height() && inked(picture.pixel(x, y))) {
                ++run;
            } else if (run > 0) {
                runs.push_back(run);
                run = 0;
            }
        }
    }
    return runs;
}

inline double medianOf(std::vector<int> v)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// A window's outermost frame as a script wrote it.
struct Frame {
    QString title;
    QRect rect; // null when the window was missing

    static Frame parse(const QString& line)
    {
        const QStringList f = line.trimmed().split('|');
        Frame out{f.value(0), {}};
        if (f.size() == 5) out.rect = QRect(f[1].toInt(), f[2].toInt(), f[3].toInt(), f[4].toInt());
        return out;
    }
    bool inside(QSize screen) const { return !rect.isNull() && QRect(QPoint(0, 0), screen).contains(rect); }
};

// The frames a script wrote to a file, a line each.
inline QList<Frame> framesIn(const QString& file)
{
    QList<Frame> out;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return out;
    for (const QString& line : QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts)) out << Frame::parse(line);
    return out;
}

inline std::ostream& operator<<(std::ostream& os, const Frame& f)
{
    if (f.rect.isNull()) return os << f.title.toStdString() << ": missing";
    return os << f.title.toStdString() << ": frame " << f.rect.width() << "x" << f.rect.height() << " at " << f.rect.x()
              << "," << f.rect.y();
}

} // namespace testsupport
