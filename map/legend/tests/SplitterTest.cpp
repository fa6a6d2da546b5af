// The splitter: the bars Initialize makes from the panes it is given, the
// first layout and the re-layouts of each pane combination (with the right
// pane squeezed out and given back), the bars' drags with their limits and
// what a drop does to the panes, vetoes, wide windows and persistence.
#include "LegendTestSupport.h"

#include "map/legend/ActiveSplitter.h"
#include "map/legend/LegendBox.h"

#include "forms/Prompts.h"
#include "forms/Screen.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

using namespace ovnlgnd;
using namespace legend_test;

namespace {

// A host window with up to three panes and a splitter, sized in pixels;
// scale mode 3 makes the window work in pixels, 1 in twips.
struct SplitterHost {
    std::unique_ptr<QWidget> form = std::make_unique<QWidget>();
    QWidget* left = nullptr;
    QWidget* right = nullptr;
    QWidget* bottom = nullptr;
    ActiveSplitter* splitter = nullptr;
    int unit = 15;

    SplitterHost(QSize pixels, int scaleMode, const forms::PropertyBag* bag = nullptr)
    {
        forms::Screen().setTwipsPerPixel(15, 15);
        unit = scaleMode == 3 ? 1 : 15;
        form->resize(pixels);
        form->setProperty("ScaleMode", scaleMode);
        splitter = new ActiveSplitter(form.get());
        forms::AmbientProperties ambient;
        ambient.UserMode = true;
        if (bag) splitter->startFrom(*bag, ambient);
        else splitter->startNew(ambient);
    }
    QWidget* pane(const char* name, int width, int height)
    {
        auto* w = new QWidget(form.get());
        w->setObjectName(QLatin1String(name));
        w->resize(width / unit, height / unit);
        return w;
    }
    // Left, top, width and height in the window's units.
    QRect at(const QWidget* w) const { return QRect(w->x() * unit, w->y() * unit, w->width() * unit, w->height() * unit); }
    void resize(int width, int height)
    {
        form->resize(width / unit, height / unit);
        splitter->Resize();
    }
    SplitterBar* bar(const char* name) const { return splitter->bar(QLatin1String(name)); }
    // Left and right panes of 3000 x 3000 twips, and a bottom pane of
    // 9000 x 1500 when asked for, handed to the splitter and laid out.
    void threePanes(bool withBottom = true)
    {
        left = pane("left", 3000, 3000);
        right = pane("right", 3000, 3000);
        if (withBottom) bottom = pane("bottom", 9000, 1500);
        splitter->Initialize(left, right, bottom);
        splitter->Resize();
    }
};

} // namespace

TEST(Splitter, InitializeTakesItsStyleAndBarsFromThePanes)
{
    struct Case {
        bool right, bottom;
        int32_t style;
    };
    const Case cases[] = {{false, false, 0}, {true, false, frstVertical}, {false, true, frstHorizontal}, {true, true, frstBoth}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        SplitterHost host(QSize(600, 400), 1);
        host.splitter->setStyle(frstBoth);
        host.left = host.pane("left", 3000, 3000);
        if (c.right) host.right = host.pane("right", 3000, 3000);
        if (c.bottom) host.bottom = host.pane("bottom", 3000, 1500);
        host.splitter->Initialize(host.left, host.right, host.bottom);
        EXPECT_EQ(host.splitter->Style(), c.style);
        EXPECT_EQ(host.bar("m_imgVSplitter") != nullptr, c.right);
        EXPECT_EQ(host.bar("m_picVSplitter") != nullptr, c.right);
        EXPECT_EQ(host.bar("m_imgHSplitter") != nullptr, c.bottom);
        EXPECT_EQ(host.bar("m_picHSplitter") != nullptr, c.bottom);
        if (c.right) {
            // Named children of the window; the visible one shows, the
            // feedback bar waits hidden in grey.
            EXPECT_EQ(host.form->findChild<SplitterBar*>("m_imgVSplitter"), host.bar("m_imgVSplitter"));
            EXPECT_FALSE(host.bar("m_imgVSplitter")->isHidden());
            EXPECT_TRUE(host.bar("m_picVSplitter")->isHidden());
            EXPECT_EQ(host.bar("m_picVSplitter")->BackColor(), 0x808080);
            EXPECT_EQ(host.at(host.bar("m_imgVSplitter")), QRect(3000, 0, 60, 3000));
        }
        if (c.bottom) {
            const int width = c.right ? 6000 : 3000;
            EXPECT_EQ(host.at(host.bar("m_imgHSplitter")), QRect(0, 3000, width, 60));
        }
        EXPECT_FALSE(host.splitter->LaidOut());
    }
    SplitterHost host(QSize(600, 400), 1);
    const Raised missing = raisedBy([&] { host.splitter->Initialize(nullptr, host.pane("r", 100, 100), nullptr); });
    EXPECT_EQ(missing.number, static_cast<int32_t>(0x80040000u));
    EXPECT_EQ(missing.source, "ActiverSplitter::Initialize");
    EXPECT_EQ(missing.description, "ActiverSplitter::Initialize\r\nObject not set (objLeft).");
    EXPECT_EQ(host.bar("m_imgVSplitter"), nullptr);
    // Resize without a left pane reads the window and does nothing.
    host.splitter->Resize();
    EXPECT_FALSE(host.splitter->LaidOut());
}

TEST(Splitter, TheFirstLayoutGivesTheRightPaneWhatTheLeftOneLeaves)
{
    // In pixels: a 9000-wide window, a left pane 2000 wide, bar 60.
    SplitterHost host(QSize(9000, 1000), 3);
    host.left = host.pane("left", 2000, 500);
    host.right = host.pane("right", 100, 100);
    host.splitter->Initialize(host.left, host.right, nullptr);
    host.splitter->Resize();
    EXPECT_TRUE(host.splitter->LaidOut());
    EXPECT_EQ(host.at(host.left), QRect(0, 0, 2000, 1000));
    EXPECT_EQ(host.at(host.right), QRect(2060, 0, 6940, 1000));
    EXPECT_EQ(host.at(host.bar("m_imgVSplitter")), QRect(2000, 0, 60, 1000));
}

TEST(Splitter, SidePanesFollowTheWindowAndTheRightPaneIsSqueezedOutAndGivenBack)
{
    SplitterHost host(QSize(9000, 1000), 3);
    host.splitter->setSpaceOnLeft(10);
    host.splitter->setSpaceOnRight(20);
    host.splitter->setSpaceInCenter(4);
    host.left = host.pane("left", 2000, 500);
    host.right = host.pane("right", 100, 100);
    host.splitter->Initialize(host.left, host.right, nullptr);
    host.splitter->Resize();
    EXPECT_EQ(host.at(host.left), QRect(10, 0, 2000, 1000));
    EXPECT_EQ(host.at(host.right), QRect(2074, 0, 6906, 1000));

    // Narrower: the right pane takes the change.
    host.resize(8000, 900);
    EXPECT_EQ(host.at(host.left), QRect(10, 0, 2000, 900));
    EXPECT_EQ(host.at(host.right).width(), 8000 - 30 - 4 - 60 - 2000);
    EXPECT_EQ(host.at(host.bar("m_imgVSplitter")), QRect(2010, 0, 60, 900));
    // Too narrow for the right pane: it keeps the collapsed size (30), the
    // left pane's width is remembered and the left pane takes the room.
    host.resize(1500, 900);
    EXPECT_EQ(host.splitter->CollapsedSize(), 30);
    EXPECT_EQ(host.at(host.right).width(), 30);
    EXPECT_EQ(host.splitter->LeftWidth(), 2000);
    EXPECT_EQ(host.at(host.left).width(), 1500 - 30 - 30 - 4 - 60);
    host.resize(1600, 900);
    EXPECT_EQ(host.at(host.left).width(), 1600 - 30 + 30);
    EXPECT_EQ(host.splitter->LeftWidth(), 2000);
    // Wide enough again: the left pane gets its width back.
    host.resize(2500, 900);
    EXPECT_EQ(host.splitter->LeftWidth(), 0);
    EXPECT_EQ(host.at(host.left).width(), 2000);
    EXPECT_EQ(host.at(host.right), QRect(2074, 0, 2500 - 30 - 4 - 60 - 2000, 900));
}

TEST(Splitter, TopAndBottomPanesCountTheCentreSpaceFromTheFirstLayoutOn)
{
    SplitterHost host(QSize(600, 400), 3);
    host.splitter->setBarWidth(6);
    host.splitter->setSpaceInCenter(4);
    host.splitter->setSpaceOnBottom(8);
    host.left = host.pane("top", 300, 300);
    host.bottom = host.pane("bottom", 300, 100);
    host.splitter->Initialize(host.left, nullptr, host.bottom);
    host.splitter->Resize();
    EXPECT_EQ(host.at(host.left), QRect(0, 0, 600, 400 - 8 - 6 - 4 - 100));
    EXPECT_EQ(host.at(host.bottom), QRect(0, 282 + 4 + 6, 600, 100));
    // The bottom pane ends at the bottom margin, not below it.
    EXPECT_EQ(host.at(host.bottom).bottom() + 1, 400 - 8);
    EXPECT_EQ(host.at(host.bar("m_imgHSplitter")), QRect(0, 282, 600, 6));
    // Taller: the top pane takes the change, the bottom one keeps its height.
    host.resize(600, 500);
    EXPECT_EQ(host.at(host.left).height(), 382);
    EXPECT_EQ(host.at(host.bottom), QRect(0, 392, 600, 100));
    EXPECT_EQ(host.at(host.bar("m_imgHSplitter")), QRect(0, 382, 600, 6));
    // Too low for the top pane: it collapses and the bottom pane moves up.
    host.resize(600, 110);
    EXPECT_EQ(host.at(host.left).height(), 30);
    EXPECT_EQ(host.at(host.bottom).top(), 0);
    EXPECT_EQ(host.at(host.bottom).height(), 110 - 30 - 4 - 6 - 8);
}

TEST(Splitter, ThreePanesInTwips)
{
    SplitterHost host(QSize(600, 400), 1);
    host.threePanes();
    EXPECT_EQ(host.at(host.left), QRect(0, 0, 3000, 4440));
    EXPECT_EQ(host.at(host.right), QRect(3060, 0, 5940, 4440));
    EXPECT_EQ(host.at(host.bottom), QRect(0, 4500, 9000, 1500));
    EXPECT_EQ(host.at(host.bar("m_imgVSplitter")), QRect(3000, 0, 60, 4440));
    EXPECT_EQ(host.at(host.bar("m_imgHSplitter")), QRect(0, 4440, 9000, 60));
    host.resize(10500, 7500);
    EXPECT_EQ(host.at(host.left), QRect(0, 0, 3000, 5940));
    EXPECT_EQ(host.at(host.right), QRect(3060, 0, 7440, 5940));
    EXPECT_EQ(host.at(host.bottom), QRect(0, 6000, 10500, 1500));
    EXPECT_EQ(host.at(host.bar("m_imgHSplitter")), QRect(0, 5940, 10500, 60));
    EXPECT_EQ(host.at(host.bar("m_imgVSplitter")).height(), 5940);
}

TEST(Splitter, TheHorizontalBarIsDraggedWithinItsLimitsAndDropped)
{
    SplitterHost host(QSize(600, 400), 1);
    host.threePanes();
    int before = 0, after = 0;
    host.splitter->BeforeHorizontalResize.connect([&](bool&) { ++before; });
    host.splitter->AfterHorizontalResize.connect([&] { ++after; });
    SplitterBar* feedback = host.bar("m_picHSplitter");
    host.splitter->horizontalBarDown();
    EXPECT_TRUE(host.splitter->Dragging());
    EXPECT_FALSE(feedback->isHidden());
    EXPECT_EQ(host.at(feedback), QRect(0, 4440, 9000, 60));
    struct Step {
        float offset;
        int top;
    };
    // The bar's top is at 4440; the top row keeps 300, the bottom 300.
    for (const Step& s : {Step{-4400, 300}, Step{2000, 6000 - 300}, Step{900, 5340}}) {
        host.splitter->horizontalBarMove(s.offset);
        EXPECT_EQ(host.at(feedback).top(), s.top) << s.offset;
    }
    // The panes do not change until the drop.
    EXPECT_EQ(host.at(host.left).height(), 4440);
    host.splitter->horizontalBarUp();
    EXPECT_TRUE(feedback->isHidden());
    EXPECT_FALSE(host.splitter->Dragging());
    EXPECT_EQ(host.at(host.left).height(), 5340);
    EXPECT_EQ(host.at(host.right).height(), 5340);
    EXPECT_EQ(host.at(host.bar("m_imgHSplitter")).top(), 5340);
    EXPECT_EQ(host.at(host.bottom), QRect(0, 5400, 9000, 600));
    EXPECT_EQ(host.at(host.bar("m_imgVSplitter")).height(), 5340);
    EXPECT_EQ(before, 1);
    EXPECT_EQ(after, 1);
}

TEST(Splitter, TheVerticalBarByTheMouseInAPixelWindow)
{
    SplitterHost host(QSize(600, 400), 3);
    host.splitter->setBarWidth(6);
    host.left = host.pane("left", 200, 300);
    host.right = host.pane("right", 300, 300);
    host.splitter->Initialize(host.left, host.right, nullptr);
    host.splitter->Resize();
    SplitterBar* grab = host.bar("m_imgVSplitter");
    SplitterBar* feedback = host.bar("m_picVSplitter");
    ASSERT_EQ(host.at(grab), QRect(200, 0, 6, 400));
    // The mouse events come in the bar's pixels (reported in twips and
    // divided back for a pixel window).
    QTest::mousePress(grab, Qt::LeftButton, {}, QPoint(2, 50));
    EXPECT_EQ(host.at(feedback), QRect(200, 0, 6, 400));
    QMouseEvent far(QEvent::MouseMove, QPointF(-300, 50), grab->mapToGlobal(QPointF(-300, 50)), Qt::NoButton,
                    Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grab, &far);
    EXPECT_EQ(host.at(feedback).left(), 6);
    QMouseEvent near(QEvent::MouseMove, QPointF(80, 50), grab->mapToGlobal(QPointF(80, 50)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grab, &near);
    EXPECT_EQ(host.at(feedback).left(), 280);
    QTest::mouseRelease(grab, Qt::LeftButton, {}, QPoint(80, 50));
    EXPECT_EQ(host.at(host.left).width(), 280);
    EXPECT_EQ(host.at(host.right), QRect(286, 0, 600 - 6 - 280, 400));
    EXPECT_EQ(host.at(grab).left(), 280);
}

TEST(Splitter, AVetoedDragChangesNothingAtAll)
{
    SplitterHost host(QSize(600, 400), 1);
    host.threePanes(false);
    int after = 0;
    host.splitter->BeforeVerticalResize.connect([](bool& cancel) { cancel = true; });
    host.splitter->AfterVerticalResize.connect([&] { ++after; });
    const QRect left = host.at(host.left), right = host.at(host.right);
    host.splitter->verticalBarDown();
    EXPECT_FALSE(host.splitter->Dragging());
    EXPECT_TRUE(host.bar("m_picVSplitter")->isHidden());
    host.splitter->verticalBarMove(1500);
    host.splitter->verticalBarUp();
    EXPECT_EQ(host.at(host.left), left);
    EXPECT_EQ(host.at(host.right), right);
    EXPECT_EQ(after, 0);
}

TEST(Splitter, AWindowWiderThanSixteenBitsOfTwips)
{
    SplitterHost host(QSize(3000, 300), 1);
    host.left = host.pane("left", 36000, 3000);
    host.right = host.pane("right", 3000, 3000);
    host.splitter->Initialize(host.left, host.right, nullptr);
    host.splitter->Resize();
    EXPECT_EQ(host.at(host.bar("m_imgVSplitter")).left(), 36000);
    EXPECT_EQ(host.at(host.right), QRect(36060, 0, 45000 - 36000 - 60, 4500));
    host.splitter->verticalBarDown();
    host.splitter->verticalBarMove(1500);
    host.splitter->verticalBarUp();
    EXPECT_EQ(host.at(host.left).width(), 37500);
    EXPECT_EQ(host.at(host.right), QRect(37560, 0, 45000 - 60 - 37500, 4500));
}

TEST(Splitter, AFirstLayoutStepThatFailsIsReportedAndTheRestRuns)
{
    forms::PromptRecorder prompts;
    prompts.answer(forms::vbOK);
    SplitterHost host(QSize(100, 400), 3);
    host.left = host.pane("left", 200, 300);
    host.right = host.pane("right", 50, 300);
    host.splitter->Initialize(host.left, host.right, nullptr);
    host.splitter->Resize();
    // The right pane's width would be negative: one message, the rest done.
    ASSERT_EQ(prompts.count(), 1u);
    EXPECT_EQ(prompts.last().title, "Splitter");
    EXPECT_EQ(prompts.last().buttons, forms::vbExclamation | forms::vbOKOnly);
    EXPECT_EQ(prompts.last().text, vb::errorText(vb::err::InvalidPropertyValue));
    EXPECT_TRUE(host.splitter->LaidOut());
    EXPECT_EQ(host.at(host.bar("m_imgVSplitter")).left(), 200);
}

TEST(Splitter, PropertiesAreSixteenBitValuesKeptInTheBag)
{
    forms::PropertyBag bag;
    {
        SplitterHost host(QSize(600, 400), 1);
        ActiveSplitter& s = *host.splitter;
        EXPECT_EQ(s.BarWidth(), 60);
        EXPECT_EQ(s.MinimumHeightTopPane(), 300);
        EXPECT_EQ(s.MinimumHeightBottomPane(), 300);
        EXPECT_EQ(s.Style(), frstVertical);
        EXPECT_EQ(s.BackColor(), static_cast<int32_t>(0x8000000Fu));
        s.saveTo(bag);
        EXPECT_EQ(bag.count(), 0);
        s.setBarWidth(40000);
        EXPECT_EQ(s.BarWidth(), 32767);
        s.setSpaceOnLeft(-70000);
        EXPECT_EQ(s.SpaceOnLeft(), -32768);
        s.setSpaceOnLeft(12);
        s.setMinimumHeightTopPane(450);
        EXPECT_EQ(s.changedProperties(), (QStringList{"BarWidth", "SpaceOnLeft", "MinimumHeightTopPane"}));
        s.saveTo(bag);
        EXPECT_EQ(bag.names(), (QStringList{"SpaceOnLeft", "BarWidth", "MinimumHeightTopPane"}));
        // At run time a new colour goes to the visible bars at once.
        host.left = host.pane("left", 3000, 3000);
        host.right = host.pane("right", 3000, 3000);
        s.Initialize(host.left, host.right, nullptr);
        s.setBackColor(0x00FF00);
        EXPECT_EQ(host.bar("m_imgVSplitter")->BackColor(), 0x00FF00);
        EXPECT_EQ(host.bar("m_picVSplitter")->BackColor(), 0x808080);
        // Remove takes the bars away; the panes stay as they are.
        s.Remove();
        EXPECT_EQ(host.form->findChild<SplitterBar*>("m_imgVSplitter"), nullptr);
        EXPECT_FALSE(s.LaidOut());
        s.Resize();
        EXPECT_EQ(host.at(host.left).width(), 3000);
    }
    SplitterHost again(QSize(600, 400), 1, &bag);
    EXPECT_EQ(again.splitter->SpaceOnLeft(), 12);
    EXPECT_EQ(again.splitter->BarWidth(), 32767);
    EXPECT_EQ(again.splitter->MinimumHeightTopPane(), 450);
    EXPECT_EQ(again.splitter->MinimumHeightBottomPane(), 300);
    // It keeps itself 26 x 26 pixels.
    again.form->show();
    again.splitter->resize(100, 50);
    EXPECT_EQ(again.splitter->size(), QSize(26, 26));
}
