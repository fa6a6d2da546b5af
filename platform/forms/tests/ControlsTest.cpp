/*
 * Checks three form controls against real Qt objects: the labels of a status bar, the drawn bar of
 * a progress bar and the ticks of a timer. The first two tests compare what the control reports
 * with what its inner Qt widget holds. The timer test needs running event loops, since ticks
 * arrive only while one is processing.
 */
#include "forms/ProgressBar.h"
#include "forms/StatusBar.h"
#include "forms/Timer.h"
#include "vb/Error.h"

#include <QEventLoop>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <gtest/gtest.h>

#include <limits>

#include "ErrorOf.h"

using namespace forms;
using forms::test::errorOf;

TEST(StatusBar, PanelsCountFromOne)
{
    StatusBar stbStatus;
    ASSERT_EQ(stbStatus.PanelCount(), 1) << "a status bar starts with one panel";
    stbStatus.Panels(1).setText(QStringLiteral("test"));
    EXPECT_EQ(stbStatus.Panels(1).Text(), QStringLiteral("test"));
    EXPECT_EQ(stbStatus.Panels(1).Index(), 1);

    Panel& second = stbStatus.addPanel(QStringLiteral("tweede"));
    Panel& first = stbStatus.Panels(1);
    // Both references were taken before this call, so adding a panel must not move the existing
    // ones.
    stbStatus.addPanel(); // earlier references stay valid
    EXPECT_EQ(first.Text(), QStringLiteral("test"));
    EXPECT_EQ(second.Text(), QStringLiteral("tweede"));
    EXPECT_EQ(second.Index(), 2);
    EXPECT_EQ(stbStatus.PanelCount(), 3);
    // The panel shows the text as it is, not as markup.
    stbStatus.Panels(3).setText(QStringLiteral("<b>Lees</b> rivieren"));
    EXPECT_EQ(stbStatus.findChildren<QLabel*>().at(2)->text(), QStringLiteral("<b>Lees</b> rivieren"));
    EXPECT_EQ(stbStatus.findChildren<QLabel*>().at(2)->textFormat(), Qt::PlainText);
    stbStatus.Refresh();

    // With three panels the valid indices are 1 to 3, so 0 and 4 are the nearest misses on either
    // side.
    for (int bad : {0, -1, 4}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(errorOf([&] { stbStatus.Panels(bad); }), errIndexOutOfBounds);
    }
}

TEST(ProgressBar, KeepsTheValueItIsGivenAndDrawsInsideTheBounds)
{
    ProgressBar bar;
    bar.setMin(10);
    bar.setMax(20);
    struct Case { float value; int drawnPercent; };
    // With a range of 10 to 20, 15 draws as (15 - 10) / 10 = 50%. The value 25 still reads back as
    // 25 but draws as 100%, and -3 draws as 0%.
    const Case cases[] = {{10, 0}, {15, 50}, {20, 100}, {25, 100}, {-3, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        bar.setValue(c.value);
        EXPECT_EQ(bar.Value(), c.value) << "the bar clamps nothing itself";
        EXPECT_EQ(bar.bar()->value() * 100 / bar.bar()->maximum(), c.drawnPercent);
        bar.Refresh();
    }
    // The value is still -3 from the last case, so the plain fraction would be infinity divided by
    // infinity.
    bar.setMin(-std::numeric_limits<float>::infinity()); // no NaN reaches the drawn bar
    EXPECT_EQ(bar.bar()->value(), 0);
    bar.setMin(10);
    bar.setMax(10); // empty range: an empty bar, no division by zero
    EXPECT_EQ(bar.bar()->value(), 0);
    EXPECT_EQ(bar.Min(), 10.0f);
    EXPECT_EQ(bar.Max(), 10.0f);
}

TEST(Timer, RaisesItsEventWhileEnabledWithAnInterval)
{
    Timer tmr;
    int ticks = 0;
    tmr.TimerEvent.connect([&] { ++ticks; });
    EXPECT_TRUE(tmr.Enabled());
    EXPECT_EQ(tmr.Interval(), 0);

    QEventLoop loop;
    // Quits from the second tick on, so a single tick cannot pass for a repeating timer.
    tmr.TimerEvent.connect([&] {
        if (ticks >= 2)
            loop.quit();
    });
    tmr.setInterval(5);
    // Ends the loop after five seconds if ticks never come, so the test fails instead of hanging.
    // With loop as its context, the pending shot is dropped when loop is destroyed.
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_GE(ticks, 2);

    tmr.setEnabled(false);
    const int stopped = ticks;
    QEventLoop wait;
    // 40 ms spans eight intervals of 5 ms, time enough for a timer still running to show itself.
    QTimer::singleShot(40, &wait, &QEventLoop::quit);
    wait.exec();
    EXPECT_EQ(ticks, stopped);

    EXPECT_EQ(errorOf([&] { tmr.setInterval(-1); }), 380);
}
