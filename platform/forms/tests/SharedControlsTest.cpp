// The shared controls as later windows use them: the docked status bar with
// panel widths and styles, the settings store, the input-blocking guard and
// the drawing canvas.
#include "forms/AppSettings.h"
#include "forms/Canvas.h"
#include "forms/Events.h"
#include "forms/InputBlocker.h"
#include "forms/Screen.h"
#include "forms/StatusBar.h"
#include "registry/Registry.h"
#include "vb/Error.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "ErrorOf.h"

using namespace forms;
using forms::test::errorOf;

TEST(StatusBarDocked, SitsAlongTheBottomAndFollowsTheWindow)
{
    QWidget window;
    window.resize(400, 300);
    StatusBar bar(&window, 2);
    window.show();
    EXPECT_EQ(bar.geometry().bottom(), window.height() - 1);
    EXPECT_EQ(bar.width(), 400);
    window.resize(500, 200);
    EXPECT_EQ(bar.geometry().bottom(), 199);
    EXPECT_EQ(bar.width(), 500);
    bar.setAlign(vbAlignTop);
    EXPECT_EQ(bar.y(), 0);
    bar.setAlign(vbAlignNone);
    bar.move(10, 20);
    window.resize(300, 300);
    EXPECT_EQ(bar.pos(), QPoint(10, 20)) << "a free bar stays where code put it";
    EXPECT_EQ(errorOf([&] { bar.setAlign(3); }), 380);
}

TEST(StatusBarDocked, PanelWidthsAndStyles)
{
    Screen().setTwipsPerPixel(15, 15);
    QWidget window;
    window.resize(600, 200);
    StatusBar bar(&window, 3);
    Panel& fixed = bar.Panels(1);
    fixed.setAutoSize(sbrNoAutoSize);
    fixed.setWidth(1500);
    Panel& spring = bar.Panels(2);
    Panel& clock = bar.Panels(3);
    clock.setAutoSize(sbrContents);
    clock.setStyle(sbrTime);
    clock.setAlignment(sbrRight);
    window.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(fixed.label()->width(), 100);
    EXPECT_EQ(fixed.Width(), 1500);
    EXPECT_GT(spring.label()->width(), 300) << "the spring takes what is left";
    EXPECT_FALSE(clock.label()->text().isEmpty());
    EXPECT_TRUE(clock.label()->alignment() & Qt::AlignRight);

    spring.setText(QStringLiteral("Lezen rivieren"));
    spring.setStyle(sbrCaps);
    EXPECT_EQ(spring.label()->text(), QStringLiteral("CAPS"));
    EXPECT_EQ(spring.Text(), QStringLiteral("Lezen rivieren")) << "Text is kept under a key style";
    spring.setStyle(sbrText);
    EXPECT_EQ(spring.label()->text(), QStringLiteral("Lezen rivieren"));
    spring.setBevel(sbrNoBevel);
    EXPECT_EQ(spring.label()->frameShape(), QFrame::NoFrame);
    fixed.setMinWidth(3000);
    EXPECT_EQ(fixed.Width(), 3000) << "never narrower than MinWidth";
    EXPECT_EQ(errorOf([&] { fixed.setStyle(7); }), 380);
    EXPECT_EQ(errorOf([&] { fixed.setAutoSize(3); }), 380);
    EXPECT_EQ(errorOf([&] { fixed.setWidth(-1); }), 380);
    Screen().setTwipsPerPixel(0, 0);
}

TEST(AppSettings, SaveGetDeleteAndListInTheRegistry)
{
    QTemporaryDir dir;
    const QByteArray saved = qgetenv("VK_REGISTRY_DIR");
    qputenv("VK_REGISTRY_DIR", dir.path().toLocal8Bit());
    reg::reload();

    EXPECT_EQ(GetSetting("Vlietkompas", "Venster", "Links", "100"), "100");
    SaveSetting("Vlietkompas", "Venster", "Links", "250");
    SaveSetting("Vlietkompas", "Venster", "Boven", "80");
    EXPECT_EQ(GetSetting("vlietkompas", "venster", "LINKS"), "250") << "names without regard to case";
    EXPECT_EQ(reg::getString(reg::Root::CurrentUser, "Software\\VB and VBA Program Settings\\Vlietkompas\\Venster", "Links"),
              std::optional<QString>("250"));
    const auto all = GetAllSettings("Vlietkompas", "Venster");
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], std::make_pair(QString("Links"), QString("250")));
    DeleteSetting("Vlietkompas", "Venster", "Links");
    EXPECT_EQ(GetSetting("Vlietkompas", "Venster", "Links", "weg"), "weg");
    DeleteSetting("Vlietkompas", "Venster");
    EXPECT_TRUE(GetAllSettings("Vlietkompas", "Venster").empty());
    EXPECT_EQ(errorOf([] { DeleteSetting("Vlietkompas", "Venster"); }), 5);
    EXPECT_EQ(errorOf([] { SaveSetting("", "Venster", "x", "1"); }), 5);
    EXPECT_EQ(errorOf([] { SaveSetting("Vlietkompas", "Venster", "", "1"); }), 5);

    qputenv("VK_REGISTRY_DIR", saved);
    reg::reload();
}

TEST(InputBlocker, WindowsPaintButClicksAndKeysAreDropped)
{
    QPushButton button(QStringLiteral("Stop"));
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, [&] { ++clicks; });
    button.show();
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(1);
    {
        InputBlocker block;
        EXPECT_TRUE(InputBlocker::active());
        {
            InputBlocker nested;
        }
        EXPECT_TRUE(InputBlocker::active()) << "blockers nest";
        QTest::mouseClick(&button, Qt::LeftButton);
        QTest::keyClick(&button, Qt::Key_Space);
        QTest::qWait(20);
        DoEvents();
    }
    EXPECT_EQ(clicks, 0);
    EXPECT_GT(ticks, 0) << "timers (and paints) go on";
    EXPECT_FALSE(InputBlocker::active());
    QTest::mouseClick(&button, Qt::LeftButton);
    DoEvents();
    EXPECT_EQ(clicks, 1) << "nothing was kept for later, and input works again";
}

TEST(Canvas, PrintsInTwipsIntoABufferAtThePixelRatio)
{
    Screen().setTwipsPerPixel(15, 15);
    Canvas canvas;
    canvas.resize(200, 100);
    canvas.setBackColor(Qt::white);
    canvas.setBackground([](QPainter& p) { p.fillRect(QRect(0, 0, 10, 10), Qt::green); });
    canvas.show();
    EXPECT_EQ(canvas.buffer().size(), QSize(200, 100) * canvas.devicePixelRatioF());
    EXPECT_EQ(canvas.buffer().pixelColor(5, 5), QColor(Qt::green));

    canvas.setForeColor(Qt::black);
    canvas.setCurrentX(1500);
    canvas.setCurrentY(300);
    canvas.Print(QStringLiteral("Waal"));
    EXPECT_FLOAT_EQ(canvas.CurrentX(), 0.0f);
    EXPECT_GT(canvas.CurrentY(), 300.0f);
    // Something dark was drawn right of x = 100 px, below y = 20 px (the
    // buffer counts device pixels).
    const qreal r = canvas.devicePixelRatioF();
    const auto darkAt = [&] {
        for (int y = int(20 * r); y < int(40 * r); ++y)
            for (int x = int(100 * r); x < int(140 * r); ++x)
                if (canvas.buffer().pixelColor(x, y).lightness() < 128) return true;
        return false;
    };
    EXPECT_TRUE(darkAt());
    EXPECT_GT(canvas.TextWidth(QStringLiteral("Waal")), 0.0f);

    // A new size keeps what was drawn.
    canvas.resize(300, 150);
    EXPECT_TRUE(darkAt());

    canvas.Cls();
    EXPECT_FALSE(darkAt());
    EXPECT_EQ(canvas.buffer().pixelColor(5, 5), QColor(Qt::green)) << "the background stays";
    Screen().setTwipsPerPixel(0, 0);
}
