// The map window of the built program under a virtual X server, as a user
// meets it, on a Dutch desktop in Dutch and in English: Ctrl+K opens it with
// the document's title and info boxes shown (the copy's document shows
// them), Ctrl+S at once saves the document, Ctrl+B exports the picture and
// Ctrl+P prints it to PDF. The saved extent is the one the window shows, the
// screen and the bitmap show the boxes, and the page carries the legend,
// the title and the info box. A document that holds a damaged layer file,
// opened through Bestand > Kaart openen under a window manager, brings up a
// message that a key press answers, and the program goes on taking input.
// Skipped where the X tools or the built program are missing.
#include "main/testsupport/StagedCopy.h"
#include "main/testsupport/StagedPictures.h"

#include <QDir>
#include <QImage>
#include <QRegularExpression>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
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

namespace {

// A document of the demo map with one more layer whose file is damaged,
// opened under a window manager, its messages answered by one key. Or the
// demo map itself with one of its files damaged, so that the message comes
// while the map window loads for the first time (Ctrl+K), before it shows.
struct DamagedLayerCase {
    const char* windowManager;
    const char* file;  // the demo file, cut short in a folder of its own
    qint64 keptBytes;  // what is left of it
    bool english;
    const char* key;   // the key that answers each message (xdotool's name)
    bool firstOpening = false; // the demo's own file cut, the window opened
};

void PrintTo(const DamagedLayerCase& c, std::ostream* os)
{
    *os << c.windowManager << " " << c.file << " " << (c.english ? "English" : "Dutch") << " " << c.key
        << (c.firstOpening ? " first opening" : " Kaart openen");
}

class DamagedLayerOnScreen : public ::testing::TestWithParam<DamagedLayerCase> {};

} // namespace

// The message about the damaged layer comes up while the map's layers are
// read, over the progress window. It is answered by a key pressed on the
// message window itself, as a user answers it; after the last message the
// map window's menu opens and the window closes, and the main window's
// menu opens: the program takes input again, and ends as asked.
TEST_P(DamagedLayerOnScreen, TheMessageIsAnsweredByAKeyAndTheProgramGoesOn)
{
    const DamagedLayerCase c = GetParam();
    if (const auto missing = StagedCopy::missingWindowManager(QString::fromLatin1(c.windowManager))) GTEST_SKIP() << *missing;
    StagedCopy copy;
    ASSERT_TRUE(copy.prepare(c.english ? 2 : 0)) << copy.error.toStdString();
    const QString root = copy.root;
    ASSERT_TRUE(copy.storeText(QStringLiteral("Toolbar"), QStringLiteral("MapAdmin"), QStringLiteral("True")));

    const QString file = QString::fromLatin1(c.file);
    const QString base = QFileInfo(file).completeBaseName();
    const auto cutShort = [&](const QString& path) {
        QFile cut(path);
        ASSERT_GT(cut.size(), c.keptBytes) << path.toStdString();
        ASSERT_TRUE(cut.resize(c.keptBytes)) << path.toStdString();
    };
    if (c.firstOpening) {
        // The demo document's own file.
        cutShort(root + "/map/" + file);
    } else {
        // The damaged file beside whole copies of the files that go with it,
        // named by one more layer of a copy of the demo document.
        ASSERT_TRUE(QDir().mkpath(root + "/map/kapot"));
        for (const QString& name : QDir(root + "/map").entryList({base + ".*"}, QDir::Files)) {
            const QString to = root + "/map/kapot/" + name;
            ASSERT_TRUE(QFile::copy(root + "/map/" + name, to)) << name.toStdString();
            if (name == file) cutShort(to);
        }
        QFile document(root + "/map/Kapot.map");
        ASSERT_TRUE(document.open(QIODevice::WriteOnly));
        document.write((readAll(root + "/map/Vivorived.map").trimmed() + "\r\n\r\n[Layer5]\r\nPath=.\\kapot\\" + file
                        + "\r\nName=Kapot\r\nVisible=-1\r\n\r\n")
                           .toLatin1());
    }
    if (HasFatalFailure()) return;

    // A message is any window of the program but the main window, the map
    // windows and the progress window. Each is answered in turn until the
    // program, idle, shows none.
    const QString script = QString::fromLatin1(kStagedScript) + QStringLiteral(
        "map='Vivorived [Vivorived.map]'\n"
        "damaged='Vivorived [Kapot.map]'\n"
        "progress='%1'\n"
        "message_window() {\n"
        "  local w name\n"
        "  for w in $(managed_windows); do\n"
        "    name=$(xdotool getwindowname \"$w\" 2>/dev/null)\n"
        "    case $name in 'Vlietkompas - ZRV'*|'Vivorived ['*|\"$progress\"|'') continue ;; esac\n"
        "    echo \"$name\"\n"
        "    return 0\n"
        "  done\n"
        "  return 1\n"
        "}\n"
        "start_window_manager %2 || exit 3\n"
        "start_program\n"
        "if [ %6 = first ]; then\n"
        "  damaged=$map\n"
        "  key_to 'Vlietkompas - ZRV*' ctrl+k\n"
        "else\n"
        "  open_map_window\n"
        "  menu_keys \"$map\" %3 o\n"
        "  open_through_dialog '%4' \"$work/map/Kapot.map\"\n"
        "fi\n"
        "for round in 1 2 3 4; do\n"
        "  wait_idle || break\n"
        "  title=$(message_window) || break\n"
        "  echo \"$title\" >> \"$work/messages.txt\"\n"
        "  [ $round = 1 ] && import -window root \"$work/message.png\"\n"
        "  key_to \"$title\" %5 && wait_gone \"$title\" 30 || break\n"
        "done\n"
        "if message_window >/dev/null; then note 'a message is still up'; else\n"
        "  wait_for_window \"$damaged\" && wait_idle &&\n"
        "  menu_keys \"$damaged\" %3 && wait_for_menus 1 && xdotool key Escape && wait_menus_closed &&\n"
        "  key_to \"$damaged\" ctrl+x && wait_gone \"$damaged\" &&\n"
        "  menu_keys 'Vlietkompas - ZRV*' %3 && wait_for_menus 1 && xdotool key Escape && wait_menus_closed\n"
        "fi\n"
        "stop_program\n")
        .arg(c.english ? QStringLiteral("Vivorived progress") : QStringLiteral("Vivorived voortgang"),
             QString::fromLatin1(c.windowManager), c.english ? QStringLiteral("alt+f") : QStringLiteral("alt+b"),
             c.english ? QStringLiteral("Open a map file...") : QStringLiteral("Open een kaart bestand..."),
             QString::fromLatin1(c.key), c.firstOpening ? QStringLiteral("first") : QStringLiteral("open"));
    const auto environment = c.english ? QList<QPair<QString, QString>>{{"LC_ALL", "C"}} : StagedCopy::dutchDesktop();
    const bool ran = copy.runScript(script, environment);
    copy.keepPicture(QStringLiteral("message.png"),
                     QStringLiteral("damaged-layer-message-%1-%2%3")
                         .arg(QString::fromLatin1(c.windowManager), base,
                              c.firstOpening ? QStringLiteral("-first-opening") : QString()));
    ASSERT_TRUE(ran) << copy.error.toStdString() << copy.log() << "\nmessages:\n"
                     << readAll(root + "/messages.txt").toStdString();
    EXPECT_FALSE(readAll(root + "/messages.txt").trimmed().isEmpty()) << "no message about the damaged layer";
    EXPECT_EQ(readAll(root + "/exit.txt").trimmed(), "0") << copy.log();
}

// Each window manager once, the cut shape file, the cut grid, the measures
// cut to 2,000 of their 4,388 bytes and the background picture cut to 40,000
// or 10,000 of its 83,078 bytes, Dutch and English, each message answered by
// Enter, Escape, Space or the window manager's close (Alt+F4); and the
// demo's own places and background cut short as the map window first loads.
INSTANTIATE_TEST_SUITE_P(UnderWindowManagers, DamagedLayerOnScreen,
                         ::testing::Values(DamagedLayerCase{"openbox", "Plaatsen.shp", 300, false, "Return"},
                                           DamagedLayerCase{"metacity", "Waterdiepte.asc", 100000, true, "Escape"},
                                           DamagedLayerCase{"xfwm4", "Plaatsen.shp", 300, true, "space"},
                                           DamagedLayerCase{"openbox", "Waterdiepte.asc", 100000, false, "alt+F4"},
                                           DamagedLayerCase{"openbox", "Plaatsen.shp", 300, false, "Return", true},
                                           DamagedLayerCase{"xfwm4", "Plaatsen.shp", 300, true, "Escape", true},
                                           DamagedLayerCase{"openbox", "Projects.mpl", 2000, false, "Return"},
                                           DamagedLayerCase{"metacity", "Projects.mpl", 2000, true, "Escape"},
                                           DamagedLayerCase{"xfwm4", "Projects.mpl", 2000, false, "space"},
                                           DamagedLayerCase{"metacity", "Achtergrond.bmp", 40000, false, "Return"},
                                           DamagedLayerCase{"xfwm4", "Achtergrond.bmp", 10000, true, "Return"},
                                           DamagedLayerCase{"openbox", "Achtergrond.bmp", 10000, false, "Escape", true}),
                         [](const ::testing::TestParamInfo<DamagedLayerCase>& info) {
                             return std::string(info.param.windowManager) + "_" + std::to_string(info.index);
                         });
