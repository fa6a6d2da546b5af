// The map window of the built program under a virtual X server, as a user
// meets it, on a Dutch desktop in Dutch and in English: Ctrl+K opens it with
// the document's title and info boxes shown (the copy's document shows
// them), Ctrl+S at once saves the document, Ctrl+B exports the picture and
// Ctrl+P prints it to PDF. The saved extent is the one the window shows, the
// screen and the bitmap show the boxes, and the page carries the legend,
// the title and the info box. Skipped where the X tools or the built
// program are missing.
#include "main/testsupport/StagedCopy.h"
#include "main/testsupport/StagedPictures.h"

#include <QImage>
#include <QRegularExpression>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace testsupport;

namespace {

constexpr QRgb kYellow = 0xFFFF00, kCyan = 0x00FFFF; // the title's and the info box's backgrounds

// The map document's section with these keys replaced.
QString withKeys(QString document, const QString& section, const QList<QPair<QString, QString>>& keys)
{
    const qsizetype start = document.indexOf(section);
    if (start < 0) return document;
    qsizetype end = document.indexOf(QStringLiteral("\r\n\r\n"), start);
    if (end < 0) end = document.size();
    QString body = document.mid(start, end - start);
    for (const auto& [key, value] : keys)
        body.replace(QRegularExpression(QStringLiteral("\r\n") + QRegularExpression::escape(key) + QStringLiteral("=[^\r\n]*")),
                     QStringLiteral("\r\n") + key + QStringLiteral("=") + value);
    return document.left(start) + body + document.mid(end);
}

// Where the picture stands in the screenshot (its top left-hand corner), by
// its left three quarters (the overview map covers the top right-hand
// corner on the screen); nothing when it is not there.
std::optional<QPoint> findPicture(const QImage& screen, const QImage& picture)
{
    const int width = picture.width() * 3 / 4;
    for (int dy = 0; dy + picture.height() <= screen.height(); ++dy)
        for (int dx = 0; dx + picture.width() <= screen.width() && dx < 20; ++dx) {
            int same = 0, total = 0;
            for (int y = 0; y < picture.height(); y += 3)
                for (int x = 0; x < width; x += 3, ++total)
                    same += (screen.pixel(dx + x, dy + y) & 0xFFFFFF) == (picture.pixel(x, y) & 0xFFFFFF);
            if (same > total * 98 / 100) return QPoint(dx, dy);
        }
    return std::nullopt;
}

class ClickMapOnScreen : public ::testing::TestWithParam<bool /*English*/> {};

} // namespace

TEST_P(ClickMapOnScreen, SavesTheShownExtentShowsTheBoxesAndPrintsThem)
{
    if (const auto missing = StagedCopy::missing()) GTEST_SKIP() << *missing;
    const bool english = GetParam();
    StagedCopy copy;
    ASSERT_TRUE(copy.prepare(english ? 2 : 0)) << copy.error.toStdString();
    const QString root = copy.root;
    // Administrator mode: the map can be saved.
    ASSERT_TRUE(copy.storeText(QStringLiteral("Toolbar"), QStringLiteral("MapAdmin"), QStringLiteral("True")));
    // The title and info boxes shown, on backgrounds of their own.
    const QString documentFile = root + "/map/Vivorived.map";
    QString document = readAll(documentFile);
    ASSERT_TRUE(document.contains("[Title]")) << documentFile.toStdString();
    document = withKeys(document, QStringLiteral("[Title]"), {{"Visible", "-1"}, {"BackColor", "00FFFF"}});
    document = withKeys(document, QStringLiteral("[Info]"),
                        {{"Visible", "-1"}, {"Text", "Demonstratiekaart"}, {"BackColor", "FFFF00"}});
    {
        QFile f(documentFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(document.toLatin1());
    }

    // Each file is awaited before the next step: the document rewritten by
    // Ctrl+S, the bitmap and the page written through their file windows.
    const QString script = QString::fromLatin1(kStagedScript) + QStringLiteral(
        "map='Vivorived [Vivorived.map]'\n"
        "start_program && open_map_window\n"
        "stamp=$(file_stamp \"$work/map/Vivorived.map\")\n"
        "key_to \"$map\" ctrl+s && wait_for_change \"$work/map/Vivorived.map\" \"$stamp\"\n"
        "settled_shot \"$map\" \"$work/mapwindow.png\"\n"
        "save_through_dialog \"$map\" ctrl+b '%1' \"$work/kaart.bmp\"\n"
        "save_through_dialog \"$map\" ctrl+p '%2' \"$work/kaart.pdf\"\n"
        "stop_program\n")
        .arg(english ? QStringLiteral("Save as bitmap") : QStringLiteral("Bewaar als bitmap"),
             english ? QStringLiteral("Print the map to PDF") : QStringLiteral("Kaart afdrukken naar PDF"));
    // No print system: the PDF printer.
    QList<QPair<QString, QString>> environment = english ? QList<QPair<QString, QString>>{{"LC_ALL", "C"}} : StagedCopy::dutchDesktop();
    environment << QPair<QString, QString>{"CUPS_SERVER", "localhost:1"};
    ASSERT_TRUE(copy.runScript(script, environment)) << copy.error.toStdString() << copy.log();
    const std::string log = copy.log();
    const QImage screen(root + "/mapwindow.png");
    const QImage bitmap(root + "/kaart.bmp");
    ASSERT_FALSE(screen.isNull()) << log;
    ASSERT_FALSE(bitmap.isNull()) << log;
    screen.save(picturePath(QStringLiteral("clickmap-window-%1").arg(english ? "en" : "nl")));

    // The extent saved at once is the one shown: the default view fitted to
    // the map's shape (it was a band of 543 by 5 km).
    const QRegularExpression key(QStringLiteral("ZoomExtent=([-0-9.,Ee+]+)"));
    const auto saved = key.match(readAll(documentFile));
    ASSERT_TRUE(saved.hasMatch());
    const QStringList e = saved.captured(1).split(',');
    ASSERT_EQ(e.size(), 4);
    const double xMin = e[0].toDouble(), yMin = e[1].toDouble(), xMax = e[2].toDouble(), yMax = e[3].toDouble();
    EXPECT_LE(xMin, 85001);
    EXPECT_GE(xMax, 239999);
    EXPECT_LE(yMin, 408001);
    EXPECT_GE(yMax, 513999);
    EXPECT_NEAR((xMax - xMin) / (yMax - yMin), double(bitmap.width() - 1) / (bitmap.height() - 1), 0.02)
        << saved.captured(0).toStdString() << " for a map of " << bitmap.width() << " x " << bitmap.height();

    // The bitmap shows the title in the middle of the top and the info box
    // in the bottom left-hand corner; the screen shows the bitmap.
    const int w = bitmap.width(), h = bitmap.height();
    EXPECT_GT(pixelsOf(bitmap, kYellow, QRect(w / 2 - 150, 0, 300, 40)), 200) << "the title box";
    EXPECT_GT(pixelsOf(bitmap, kCyan, QRect(0, h - 40, 300, 40)), 200) << "the info box";
    const auto at = findPicture(screen, bitmap);
    EXPECT_TRUE(at.has_value()) << "the window shows the exported picture";

    // The page carries the legend with its caption and layers, the title
    // and the info box.
    ASSERT_TRUE(QFile::exists(root + "/kaart.pdf")) << log;
    if (QStandardPaths::findExecutable("pdftotext").isEmpty()) GTEST_SKIP() << "pdftotext is not installed";
    QProcess text;
    text.start("pdftotext", {root + "/kaart.pdf", "-"});
    ASSERT_TRUE(text.waitForFinished(60000));
    const QString page = QString::fromUtf8(text.readAllStandardOutput());
    const auto words = english ? std::vector<const char*>{"Legend", "Places", "Rivers", "Measures", "Vivorived", "Demonstratiekaart"}
                               : std::vector<const char*>{"Legenda", "Plaatsen", "Rivieren", "Maatregelen", "Vivorived",
                                                          "Demonstratiekaart"};
    for (const char* word : words)
        EXPECT_TRUE(page.contains(QLatin1String(word))) << word << " is not on the page:\n" << page.toStdString();
    if (!QStandardPaths::findExecutable("pdftoppm").isEmpty()) {
        QProcess render;
        render.start("pdftoppm", {"-png", "-r", "60", "-singlefile", root + "/kaart.pdf",
                                  picturePath(QStringLiteral("clickmap-page-%1").arg(english ? "en" : "nl")).chopped(4)});
        render.waitForFinished(60000);
    }
    EXPECT_EQ(readAll(root + "/exit.txt").trimmed(), "0") << log;
}

INSTANTIATE_TEST_SUITE_P(DutchAndEnglish, ClickMapOnScreen, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "English" : "Dutch"; });
