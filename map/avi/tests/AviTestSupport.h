#pragma once
// Fixtures and outside checks shared by the writer's tests: pictures made by
// make_fixtures.sh (once per test program), the Python RIFF walker, and a
// window that draws a different picture for every frame.
#include "platform/video/tests/OutsideTools.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QTemporaryDir>
#include <QWidget>

namespace avitest {

using videotest::haveTool;
using videotest::runTool;

// The folder with the picture fixtures; empty when ffmpeg is missing.
inline QString fixtures()
{
    static QTemporaryDir dir;
    static const bool made = haveTool(QStringLiteral("ffmpeg"))
                             && runTool(QStringLiteral("sh"), {QStringLiteral(VK_TEST_SOURCE_DIR "/make_fixtures.sh"),
                                                               dir.path()})
                                        .exitCode
                                    == 0;
    return made ? dir.path() : QString();
}

#define REQUIRE_FIXTURES()                                                   \
    if (avitest::fixtures().isEmpty()) GTEST_SKIP() << "ffmpeg missing";

// The walker's view of a movie; empty without python3.
inline QJsonObject walk(const QString& movie)
{
    if (!haveTool(QStringLiteral("python3"))) return {};
    const auto r = runTool(QStringLiteral("python3"), {QStringLiteral(VK_TEST_SOURCE_DIR "/riffwalk.py"), movie});
    return QJsonDocument::fromJson(r.out.toUtf8()).object();
}

inline QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A window of a given client size whose picture depends on `frame`.
class FrameWindow : public QWidget {
public:
    FrameWindow(int w, int h)
    {
        setAttribute(Qt::WA_DontShowOnScreen);
        resize(w, h);
    }
    int frame = 0;
    QImage picture() const
    {
        QImage img(width(), height(), QImage::Format_RGB32);
        QPainter p(&img);
        for (int y = 0; y < height(); ++y)
            for (int x = 0; x < width(); ++x)
                img.setPixelColor(x, y, QColor((x * 5 + frame * 40) & 0xFF, (y * 7) & 0xFF, (x + y + frame * 90) & 0xFF));
        p.setPen(Qt::black);
        p.drawLine(0, 0, width() / 3, 0); // a mark in the top row: orientation shows
        return img;
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.drawImage(0, 0, picture());
    }
};

} // namespace avitest
