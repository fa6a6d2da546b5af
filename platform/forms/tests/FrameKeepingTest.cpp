// The frame keeper: its rules tried step by step with made-up frames and
// times (a 1024 x 768 screen, a window manager's frame of 2, 21, 2 and 2
// pixels), and the keeper on real windows with a stand-in for the window
// system and the clock. The off-screen platform frames a window at once and
// has no window manager, so neither a late frame nor a drag shows there.
#include "forms/Form.h"
#include "forms/FrameKeeping.h"
#include "forms/Placement.h"
#include "forms/Screen.h"

#include <QApplication>
#include <QMoveEvent>
#include <QPointer>
#include <QResizeEvent>
#include <QScreen>
#include <QSpontaneKeyEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

using namespace forms;

namespace {

using KeeperAct = FrameKeeping::Act;
using KeeperPhase = FrameKeeping::Phase;

const QRect kKeeperArea(0, 0, 1024, 768);
const QMargins kWmFrame(2, 21, 2, 2);
// A placement kept on a 1600 x 1000 screen, clamped to this one without a
// frame; the same fitted with its frame (a pixel short of filling the
// screen's width and height).
const QRect kBigClient(0, 0, 1024, 768);
const QRect kFittedClient(2, 21, 1019, 744);
const QRect kSmallClient(100, 100, 600, 400);
const QRect kPartlyOff(700, 500, 600, 400);
// A 600 x 400 window centred on the screen with no frame, and the same by
// the frame of 2, 21, 2 and 2 (its centre half the title bar's excess lower).
const QRect kCentredUnframed(212, 184, 600, 400);
const QRect kCentredFramed(212, 193, 600, 400);
// The same centred by a frame with a resize handle below (openbox frames a
// window it may resize so; the splash at its first showing).
const QMargins kHandleFrame(2, 21, 2, 7);
const QRect kCentredWithHandle(212, 191, 600, 400);

enum class On { Shown, Placed, PlacedFrame, ProgramSet, ProgramResized, Configured, Grew, Pressed, Tick, Hidden };

struct KeeperStep {
    On on = On::Tick;
    qint64 at = 0;
    QRect client = {};
    QMargins frame = kWmFrame; // {}: not known yet
    QRect before = {};         // Configured, Grew: the client area before
    KeeperAct act = KeeperAct::Nothing;
    QRect target = {};
    KeeperPhase phase = KeeperPhase::Placing;
    bool exposed = true;
    Framing framing = Framing::Later;
    bool positioned = false; // Shown: where the program put it
    QMargins expected = {};  // PlacedFrame: the frame the program expected
    bool centred = false;    // PlacedFrame: by the frame's centre
    QRect area = kKeeperArea; // empty: no screen known
};

struct KeeperScenario {
    const char* name;
    std::vector<KeeperStep> steps;
};

FrameView keeperView(const QRect& client, const QMargins& frame, bool exposed = true, const QRect& area = kKeeperArea)
{
    FrameView v;
    v.client = client;
    v.frame = frame;
    v.area = area;
    v.exposed = exposed;
    return v;
}

} // namespace

TEST(FrameKeeping, DecisionsStepByStep)
{
    using A = KeeperAct;
    using P = KeeperPhase;
    const QMargins none;
    const KeeperScenario scenarios[] = {
        {"a placement from a bigger screen is fitted, bottom border included, once the frame is known",
         {{.on = On::Placed, .at = 0, .client = kBigClient, .frame = none, .phase = P::Waiting},
          {.on = On::Shown, .at = 10, .client = kBigClient, .frame = none, .phase = P::Waiting, .exposed = false},
          {.on = On::Tick, .at = 60, .client = kBigClient, .frame = none, .phase = P::Waiting},
          {.on = On::Tick, .at = 110, .client = kBigClient, .act = A::Fit, .target = kFittedClient, .phase = P::Placing},
          {.on = On::Tick, .at = 1109, .client = kFittedClient, .phase = P::Placing},
          {.on = On::Tick, .at = 1110, .client = kFittedClient, .phase = P::Settled}}},
        {"a frame read before the window manager followed the window's new size is not taken (fitted with it, the "
         "frame was 1026 x 785 at 0,0 on a 1024 x 768 screen)",
         {{.on = On::Shown, .at = 0, .client = kBigClient, .frame = none, .phase = P::Waiting},
          {.on = On::Tick, .at = 50, .client = kBigClient, .frame = QMargins(2, 21, 0, -15), .phase = P::Waiting},
          {.on = On::Tick, .at = 60, .client = kBigClient, .frame = QMargins(2, 21, -101, -75), .phase = P::Waiting},
          {.on = On::Tick, .at = 100, .client = kBigClient, .act = A::Fit, .target = kFittedClient}}},
        {"while the window manager places it, a frame it leaves below the screen is fitted again",
         {{.on = On::Shown, .at = 0, .client = kBigClient, .frame = none, .phase = P::Waiting},
          {.on = On::Tick, .at = 50, .client = kBigClient, .act = A::Fit, .target = kFittedClient},
          {.on = On::Configured, .at = 80, .client = kBigClient, .before = kFittedClient, .act = A::Fit, .target = kFittedClient},
          {.on = On::Configured, .at = 120, .client = kFittedClient, .before = kBigClient},
          {.on = On::Tick, .at = 1120, .client = kFittedClient, .phase = P::Settled}}},
        {"a frame that changes without an event is fitted when the window manager has gone quiet",
         {{.on = On::Shown, .at = 0, .client = kBigClient, .frame = none, .phase = P::Waiting},
          {.on = On::Tick, .at = 50, .client = kBigClient, .act = A::Fit, .target = kFittedClient},
          {.on = On::Tick, .at = 1050, .client = kFittedClient, .frame = QMargins(4, 40, 4, 4), .act = A::Fit,
           .target = QRect(4, 40, 1015, 723)},
          {.on = On::Tick, .at = 2050, .client = QRect(4, 40, 1015, 723), .frame = QMargins(4, 40, 4, 4), .phase = P::Settled}}},
        {"a move nobody asked for, of a window lying whole on the screen, is the user's: it stays",
         {{.on = On::Shown, .at = 0, .client = kSmallClient, .frame = none, .phase = P::Waiting},
          {.on = On::Tick, .at = 50, .client = kSmallClient},
          // The window manager's own notice, a frame's offset off.
          {.on = On::Configured, .at = 60, .client = QRect(102, 121, 600, 400), .before = kSmallClient},
          {.on = On::Configured, .at = 400, .client = kPartlyOff, .before = QRect(102, 121, 600, 400), .phase = P::Settled},
          {.on = On::Tick, .at = 1500, .client = kPartlyOff, .phase = P::Settled}}},
        {"a drag right after the fit, far from where the window was put, is the user's",
         {{.on = On::Shown, .at = 0, .client = kBigClient, .frame = none, .phase = P::Waiting},
          {.on = On::Tick, .at = 50, .client = kBigClient, .act = A::Fit, .target = kFittedClient},
          {.on = On::Configured, .at = 300, .client = QRect(302, 221, 1019, 744), .before = kFittedClient, .phase = P::Settled}}},
        {"a drag that the keeper's clock finds before its event (a busy machine) is the user's: it stays",
         {{.on = On::Shown, .at = 0, .client = kBigClient, .frame = none, .phase = P::Waiting},
          {.on = On::Tick, .at = 50, .client = kBigClient, .act = A::Fit, .target = kFittedClient},
          {.on = On::Configured, .at = 80, .client = kFittedClient, .before = kBigClient},
          {.on = On::Tick, .at = 1080, .client = QRect(302, 41, 1019, 744), .phase = P::Settled},
          {.on = On::Configured, .at = 1090, .client = QRect(302, 41, 1019, 744), .before = kFittedClient, .phase = P::Settled}}},
        {"the window manager's answer a title bar's height lower is fitted again",
         {{.on = On::Shown, .at = 0, .client = kBigClient, .frame = none, .phase = P::Waiting},
          {.on = On::Tick, .at = 50, .client = kBigClient, .act = A::Fit, .target = kFittedClient},
          {.on = On::Configured, .at = 80, .client = QRect(2, 42, 1019, 744), .before = kFittedClient, .act = A::Move,
           .target = kFittedClient}}},
        {"once placed, a drag past the screen's edge stays",
         {{.on = On::Shown, .at = 0, .client = kSmallClient, .frame = none, .phase = P::Waiting},
          {.on = On::Tick, .at = 50, .client = kSmallClient},
          {.on = On::Tick, .at = 1050, .client = kSmallClient, .phase = P::Settled},
          {.on = On::Configured, .at = 5000, .client = kPartlyOff, .before = kSmallClient, .phase = P::Settled}}},
        {"a press on the window ends the placing",
         {{.on = On::Shown, .at = 0, .client = kBigClient, .frame = none, .phase = P::Waiting},
          {.on = On::Tick, .at = 50, .client = kBigClient, .act = A::Fit, .target = kFittedClient},
          {.on = On::Pressed, .at = 100, .phase = P::Settled},
          {.on = On::Configured, .at = 200, .client = kBigClient, .before = kFittedClient, .phase = P::Settled}}},
        {"growing itself to its minimum: a frame that lay whole is moved back, its size kept; one the user put "
         "partly off the screen stays",
         {{.on = On::Shown, .at = 0, .client = kSmallClient, .frame = none, .phase = P::Waiting},
          {.on = On::Tick, .at = 50, .client = kSmallClient},
          {.on = On::Tick, .at = 1050, .client = kSmallClient, .phase = P::Settled},
          {.on = On::Grew, .at = 3000, .client = QRect(100, 100, 600, 700), .before = kSmallClient, .act = A::Move,
           .target = QRect(100, 66, 600, 700), .phase = P::Settled},
          {.on = On::Configured, .at = 4000, .client = kPartlyOff, .before = QRect(100, 66, 600, 700), .phase = P::Settled},
          {.on = On::Grew, .at = 5000, .client = QRect(700, 500, 600, 500), .before = kPartlyOff, .phase = P::Settled}}},
        {"a window whose minimum is larger than the screen keeps its title bar on it and is not made smaller again",
         {{.on = On::Shown, .at = 0, .client = kBigClient, .frame = none, .phase = P::Waiting},
          {.on = On::Tick, .at = 50, .client = kBigClient, .act = A::Fit, .target = kFittedClient},
          {.on = On::Grew, .at = 60, .client = QRect(2, 21, 1020, 800), .before = kFittedClient},
          {.on = On::Tick, .at = 1060, .client = QRect(2, 21, 1020, 800), .phase = P::Settled}}},
        {"a window grown past the top is moved down until its title bar is on the screen",
         {{.on = On::Shown, .at = 0, .client = kSmallClient, .frame = none, .phase = P::Waiting},
          {.on = On::Tick, .at = 50, .client = QRect(100, 300, 600, 400)},
          {.on = On::Grew, .at = 60, .client = QRect(100, 300, 600, 900), .before = QRect(100, 300, 600, 400), .act = A::Move,
           .target = QRect(100, 21, 600, 900)}}},
        {"no window manager: no frame comes, and the keeper stops two seconds after the window is on screen",
         {{.on = On::Shown, .at = 0, .client = kSmallClient, .frame = none, .phase = P::Waiting, .exposed = false},
          {.on = On::Tick, .at = 500, .client = kSmallClient, .frame = none, .phase = P::Waiting},
          {.on = On::Tick, .at = 2499, .client = kSmallClient, .frame = none, .phase = P::Waiting},
          {.on = On::Tick, .at = 2500, .client = kSmallClient, .frame = none, .act = A::Stop, .phase = P::Idle}}},
        {"a busy window manager maps the window late: its frame is awaited half a minute",
         {{.on = On::Shown, .at = 0, .client = kBigClient, .frame = none, .phase = P::Waiting, .exposed = false},
          {.on = On::Tick, .at = 20000, .client = kBigClient, .frame = none, .phase = P::Waiting, .exposed = false},
          {.on = On::Tick, .at = 29999, .client = kBigClient, .act = A::Fit, .target = kFittedClient, .exposed = false}}},
        {"a frame that never comes is awaited no longer than half a minute",
         {{.on = On::Shown, .at = 0, .client = kBigClient, .frame = none, .phase = P::Waiting, .exposed = false},
          {.on = On::Tick, .at = 29999, .client = kBigClient, .frame = none, .phase = P::Waiting, .exposed = false},
          {.on = On::Tick, .at = 30000, .client = kBigClient, .frame = none, .act = A::Stop, .phase = P::Idle, .exposed = false}}},
        {"a press in a window without a frame: none comes",
         {{.on = On::Shown, .at = 0, .client = kSmallClient, .frame = none, .phase = P::Waiting},
          {.on = On::Pressed, .at = 300, .act = A::Stop, .phase = P::Idle}}},
        {"where frames are never reported the keeper stops at once",
         {{.on = On::Shown, .at = 0, .client = kBigClient, .frame = none, .act = A::Stop, .phase = P::Idle, .framing = Framing::Never},
          {.on = On::Placed, .at = 10, .client = kBigClient, .frame = none, .act = A::Stop, .phase = P::Idle, .framing = Framing::Never}}},
        {"a platform that frames the window as it shows it, with nothing placing it afterwards, is fitted once",
         {{.on = On::Placed, .at = 0, .client = kBigClient, .frame = none, .phase = P::Waiting, .framing = Framing::AtOnce},
          {.on = On::Shown, .at = 10, .client = kBigClient, .act = A::Fit, .target = kFittedClient, .phase = P::Settled,
           .framing = Framing::AtOnce},
          {.on = On::Shown, .at = 20, .client = kFittedClient, .phase = P::Settled, .framing = Framing::AtOnce}}},
        {"a window shown again, framed already, stays where the user left it",
         {{.on = On::Shown, .at = 0, .client = kSmallClient, .frame = none, .phase = P::Waiting},
          {.on = On::Tick, .at = 50, .client = kSmallClient},
          {.on = On::Configured, .at = 2000, .client = kPartlyOff, .before = kSmallClient, .phase = P::Settled},
          {.on = On::Hidden, .at = 3000, .phase = P::Idle},
          {.on = On::Shown, .at = 4000, .client = kPartlyOff, .phase = P::Settled}}},
        {"a window manager that insists is fitted a few times, no more",
         {{.on = On::Shown, .at = 0, .client = kBigClient, .frame = none, .phase = P::Waiting},
          {.on = On::Tick, .at = 50, .client = kBigClient, .act = A::Fit, .target = kFittedClient},
          {.on = On::Configured, .at = 60, .client = kBigClient, .before = kFittedClient, .act = A::Fit, .target = kFittedClient},
          {.on = On::Configured, .at = 70, .client = kBigClient, .before = kFittedClient, .act = A::Fit, .target = kFittedClient},
          {.on = On::Configured, .at = 80, .client = kBigClient, .before = kFittedClient, .act = A::Fit, .target = kFittedClient},
          {.on = On::Configured, .at = 90, .client = kBigClient, .before = kFittedClient, .phase = P::Settled}}},
        {"a window manager that maps the window as it read it before the placement (its first size elsewhere): the "
         "placement, once the frame is known",
         {{.on = On::Shown, .at = 0, .client = QRect(60, 40, 900, 700), .frame = none, .phase = P::Waiting, .positioned = true},
          {.on = On::Placed, .at = 5, .client = kSmallClient, .frame = none, .phase = P::Waiting},
          {.on = On::Tick, .at = 50, .client = QRect(60, 40, 900, 700), .act = A::Fit, .target = kSmallClient},
          {.on = On::Configured, .at = 70, .client = kSmallClient, .before = QRect(60, 40, 900, 700)},
          {.on = On::Tick, .at = 1070, .client = kSmallClient, .phase = P::Settled}}},
        {"a placement given to a framed window, answered with the size it had before (the window manager mapped it "
         "with what it read before the placement): asked for again",
         {{.on = On::Shown, .at = 0, .client = QRect(40, 30, 720, 540), .frame = none, .phase = P::Waiting, .positioned = true},
          {.on = On::Tick, .at = 50, .client = QRect(40, 30, 720, 540)},
          {.on = On::Placed, .at = 100, .client = kFittedClient},
          {.on = On::Configured, .at = 120, .client = QRect(40, 30, 720, 540), .before = kFittedClient, .act = A::Fit,
           .target = kFittedClient},
          {.on = On::Configured, .at = 140, .client = kFittedClient, .before = QRect(40, 30, 720, 540)},
          {.on = On::Tick, .at = 1140, .client = kFittedClient, .phase = P::Settled}}},
        {"a window manager that takes the position asked for as its frame's corner: asked again, less what it added, "
         "whether it answers or not",
         {{.on = On::Placed, .at = 0, .client = kSmallClient, .frame = none, .phase = P::Waiting},
          {.on = On::Tick, .at = 50, .client = QRect(102, 121, 600, 400), .act = A::Move, .target = kSmallClient},
          // The request left it where it was: no answer comes.
          {.on = On::Tick, .at = 1050, .client = QRect(102, 121, 600, 400), .act = A::Move, .target = QRect(98, 79, 600, 400)},
          {.on = On::Configured, .at = 1060, .client = kSmallClient, .before = QRect(102, 121, 600, 400)},
          {.on = On::Tick, .at = 2060, .client = kSmallClient, .phase = P::Settled}}},
        {"the same, answered a frame's corner off each time",
         {{.on = On::Placed, .at = 0, .client = kSmallClient, .frame = none, .phase = P::Waiting},
          {.on = On::Tick, .at = 50, .client = kSmallClient},
          {.on = On::Configured, .at = 60, .client = QRect(102, 121, 600, 400), .before = kSmallClient, .act = A::Move,
           .target = QRect(98, 79, 600, 400)},
          {.on = On::Configured, .at = 70, .client = kSmallClient, .before = QRect(102, 121, 600, 400)},
          {.on = On::Tick, .at = 1070, .client = kSmallClient, .phase = P::Settled}}},
        {"a window shown again where it was hidden comes back there, not a title bar lower",
         {{.on = On::Shown, .at = 0, .client = kSmallClient, .frame = none, .phase = P::Waiting},
          {.on = On::Tick, .at = 50, .client = kSmallClient},
          {.on = On::Tick, .at = 1050, .client = kSmallClient, .phase = P::Settled},
          {.on = On::Hidden, .at = 3000, .phase = P::Idle},
          {.on = On::Shown, .at = 4000, .client = kSmallClient, .frame = none, .phase = P::Waiting, .positioned = true},
          {.on = On::Tick, .at = 4050, .client = QRect(102, 121, 600, 400), .act = A::Move, .target = kSmallClient}}},
        {"a window the window manager placed itself stays where it put it",
         {{.on = On::Shown, .at = 0, .client = kSmallClient, .frame = none, .phase = P::Waiting},
          {.on = On::Tick, .at = 50, .client = QRect(102, 121, 600, 400)},
          {.on = On::Tick, .at = 1050, .client = QRect(102, 121, 600, 400), .phase = P::Settled}}},
        {"a window manager that puts it in one place whatever it is asked is asked a few times, no more",
         {{.on = On::Placed, .at = 0, .client = kSmallClient, .frame = none, .phase = P::Waiting},
          {.on = On::Tick, .at = 50, .client = QRect(102, 121, 600, 400), .act = A::Move, .target = kSmallClient},
          {.on = On::Tick, .at = 1050, .client = QRect(102, 121, 600, 400), .act = A::Move, .target = QRect(98, 79, 600, 400)},
          {.on = On::Tick, .at = 2050, .client = QRect(102, 121, 600, 400), .act = A::Move, .target = QRect(96, 58, 600, 400)},
          {.on = On::Tick, .at = 3050, .client = QRect(102, 121, 600, 400), .act = A::Move, .target = QRect(94, 37, 600, 400)},
          {.on = On::Tick, .at = 4050, .client = QRect(102, 121, 600, 400), .phase = P::Settled}}},
        {"centred before its frame was known, hidden and shown again before it came (the splash, shown again modally, "
         "stood half a title bar high on a busy machine): centred by the frame it gets",
         {{.on = On::PlacedFrame, .at = 0, .client = kCentredUnframed, .frame = none, .phase = P::Waiting, .centred = true},
          {.on = On::Shown, .at = 5, .client = kCentredUnframed, .frame = none, .phase = P::Waiting, .positioned = true},
          {.on = On::Hidden, .at = 100, .phase = P::Idle},
          {.on = On::Shown, .at = 110, .client = kCentredUnframed, .frame = none, .phase = P::Waiting, .positioned = true},
          {.on = On::Tick, .at = 160, .client = kCentredUnframed, .act = A::Move, .target = kCentredFramed}}},
        {"the same, the frame known already as it is shown again",
         {{.on = On::PlacedFrame, .at = 0, .client = kCentredUnframed, .frame = none, .phase = P::Waiting, .centred = true},
          {.on = On::Shown, .at = 5, .client = kCentredUnframed, .frame = none, .phase = P::Waiting, .positioned = true},
          {.on = On::Hidden, .at = 100, .phase = P::Idle},
          {.on = On::Shown, .at = 110, .client = kCentredUnframed, .act = A::Move, .target = kCentredFramed, .positioned = true}}},
        {"centred by the frame announced, framed so, hidden before it settled and shown again framed without the resize "
         "handle (openbox, the splash stood 2.5 pixels high on a busy machine): centred by the frame it gets then",
         {{.on = On::PlacedFrame, .at = 0, .client = kCentredWithHandle, .frame = none, .phase = P::Waiting,
           .expected = kHandleFrame, .centred = true},
          {.on = On::Shown, .at = 5, .client = kCentredWithHandle, .frame = none, .phase = P::Waiting, .positioned = true},
          {.on = On::Tick, .at = 75, .client = kCentredWithHandle, .frame = kHandleFrame, .phase = P::Placing},
          {.on = On::Hidden, .at = 1050, .phase = P::Idle},
          {.on = On::Shown, .at = 1055, .client = kCentredWithHandle, .frame = none, .phase = P::Waiting, .positioned = true},
          {.on = On::Tick, .at = 1145, .client = kCentredWithHandle, .act = A::Move, .target = kCentredFramed}}},
        {"asked for while the window manager reparented it (the client area read at its frame's offset), then its "
         "notice of the place the program gave: no misreading of the request but a request not carried out yet, asked "
         "again as it was (openbox, the splash stood 2.5 pixels low on a busy machine)",
         {{.on = On::PlacedFrame, .at = 0, .client = kCentredWithHandle, .frame = none, .phase = P::Waiting,
           .expected = kHandleFrame, .centred = true},
          {.on = On::Shown, .at = 5, .client = kCentredWithHandle, .frame = none, .phase = P::Waiting, .positioned = true},
          {.on = On::Tick, .at = 40, .client = QRect(2, 21, 600, 400), .act = A::Move, .target = kCentredFramed},
          {.on = On::Configured, .at = 470, .client = kCentredWithHandle, .before = QRect(2, 21, 600, 400)},
          {.on = On::Tick, .at = 1470, .client = kCentredWithHandle, .act = A::Move, .target = kCentredFramed},
          {.on = On::Configured, .at = 1500, .client = kCentredFramed, .before = kCentredWithHandle},
          {.on = On::Tick, .at = 2500, .client = kCentredFramed, .phase = P::Settled}}},
        {"the same, hidden once it had settled",
         {{.on = On::PlacedFrame, .at = 0, .client = kCentredWithHandle, .frame = none, .phase = P::Waiting,
           .expected = kHandleFrame, .centred = true},
          {.on = On::Shown, .at = 5, .client = kCentredWithHandle, .frame = none, .phase = P::Waiting, .positioned = true},
          {.on = On::Tick, .at = 75, .client = kCentredWithHandle, .frame = kHandleFrame, .phase = P::Placing},
          {.on = On::Tick, .at = 1075, .client = kCentredWithHandle, .frame = kHandleFrame, .phase = P::Settled},
          {.on = On::Hidden, .at = 3000, .phase = P::Idle},
          {.on = On::Shown, .at = 3005, .client = kCentredWithHandle, .frame = none, .phase = P::Waiting, .positioned = true},
          {.on = On::Tick, .at = 3095, .client = kCentredWithHandle, .act = A::Move, .target = kCentredFramed}}},
        {"the same, moved by the user before it was hidden: it stays where the user put it",
         {{.on = On::PlacedFrame, .at = 0, .client = kCentredWithHandle, .frame = none, .phase = P::Waiting,
           .expected = kHandleFrame, .centred = true},
          {.on = On::Shown, .at = 5, .client = kCentredWithHandle, .frame = none, .phase = P::Waiting, .positioned = true},
          {.on = On::Tick, .at = 75, .client = kCentredWithHandle, .frame = kHandleFrame, .phase = P::Placing},
          {.on = On::Pressed, .at = 500, .client = kCentredWithHandle, .frame = kHandleFrame, .phase = P::Settled},
          {.on = On::Hidden, .at = 3000, .phase = P::Idle},
          {.on = On::Shown, .at = 3005, .client = kCentredWithHandle, .frame = none, .phase = P::Waiting, .positioned = true},
          {.on = On::Tick, .at = 3095, .client = kCentredWithHandle}}},
        {"hidden while it was being put where the program put it, shown again framed at once, and mapped by the "
         "window manager a frame's corner off (metacity, the splash): asked again",
         {{.on = On::Placed, .at = 0, .client = kSmallClient, .frame = none, .phase = P::Waiting},
          {.on = On::Tick, .at = 50, .client = kSmallClient},
          {.on = On::Hidden, .at = 100, .phase = P::Idle},
          {.on = On::Shown, .at = 110, .client = kSmallClient, .positioned = true},
          {.on = On::Configured, .at = 120, .client = QRect(98, 79, 600, 400), .before = kSmallClient, .act = A::Move,
           .target = QRect(102, 121, 600, 400)}}},
        {"centred before its frame was known, hidden while the window manager framed it and shown again where Qt had "
         "it then (openbox reparenting it, the client area at its frame's offset: the splash held at the screen's "
         "corner): put back before it is mapped, then centred by the frame it gets",
         {{.on = On::PlacedFrame, .at = 0, .client = kCentredUnframed, .frame = none, .phase = P::Waiting, .centred = true},
          {.on = On::Shown, .at = 5, .client = kCentredUnframed, .frame = none, .phase = P::Waiting, .positioned = true},
          {.on = On::Configured, .at = 20, .client = QRect(2, 21, 600, 400), .frame = none, .before = kCentredUnframed,
           .phase = P::Waiting},
          {.on = On::Hidden, .at = 30, .client = QRect(2, 21, 600, 400), .frame = none, .phase = P::Idle},
          {.on = On::Shown, .at = 40, .client = QRect(2, 21, 600, 400), .frame = none, .act = A::Move,
           .target = kCentredUnframed, .phase = P::Waiting, .positioned = true},
          {.on = On::Tick, .at = 90, .client = kCentredUnframed, .act = A::Move, .target = kCentredFramed}}},
        {"the same, hidden before the keeper heard where the window system had it (its notice on its way; openbox, the "
         "splash mapped at the screen's corner)",
         {{.on = On::PlacedFrame, .at = 0, .client = kCentredUnframed, .frame = none, .phase = P::Waiting, .centred = true},
          {.on = On::Shown, .at = 5, .client = kCentredUnframed, .frame = none, .phase = P::Waiting, .positioned = true},
          {.on = On::Hidden, .at = 30, .client = QRect(2, 21, 600, 400), .frame = none, .phase = P::Idle},
          {.on = On::Shown, .at = 40, .client = QRect(2, 21, 600, 400), .frame = none, .act = A::Move,
           .target = kCentredUnframed, .phase = P::Waiting, .positioned = true},
          {.on = On::Tick, .at = 90, .client = kCentredUnframed, .act = A::Move, .target = kCentredFramed}}},
        {"the same, framed already as it is shown again",
         {{.on = On::PlacedFrame, .at = 0, .client = kCentredUnframed, .frame = none, .phase = P::Waiting, .centred = true},
          {.on = On::Shown, .at = 5, .client = kCentredUnframed, .frame = none, .phase = P::Waiting, .positioned = true},
          {.on = On::Hidden, .at = 30, .client = QRect(2, 21, 600, 400), .frame = none, .phase = P::Idle},
          {.on = On::Shown, .at = 40, .client = QRect(2, 21, 600, 400), .act = A::Move, .target = kCentredFramed,
           .positioned = true}}},
        {"placed anew while hidden: the new place holds, not the frame expected before",
         {{.on = On::PlacedFrame, .at = 0, .client = kCentredUnframed, .frame = none, .phase = P::Waiting, .centred = true},
          {.on = On::Shown, .at = 5, .client = kCentredUnframed, .frame = none, .phase = P::Waiting, .positioned = true},
          {.on = On::Hidden, .at = 100, .phase = P::Idle},
          {.on = On::Placed, .at = 105, .client = kSmallClient, .frame = none, .phase = P::Waiting},
          {.on = On::Shown, .at = 110, .client = kSmallClient, .frame = none, .phase = P::Waiting, .positioned = true},
          {.on = On::Tick, .at = 160, .client = kSmallClient}}},
        {"a move while the frame cannot be read (metacity, mapping the splash shown again, put the client where the "
         "frame's corner was before it declared the frame): not the user's, and asked again once the frame is known",
         {{.on = On::Placed, .at = 0, .client = kSmallClient, .frame = none, .phase = P::Waiting},
          {.on = On::Tick, .at = 50, .client = kSmallClient},
          {.on = On::Configured, .at = 200, .client = QRect(98, 79, 600, 400), .frame = none, .before = kSmallClient},
          {.on = On::Tick, .at = 1200, .client = QRect(98, 79, 600, 400), .act = A::Move, .target = QRect(102, 121, 600, 400)}}},
        {"resized by the program while the window manager reparented it, and moved by that request after it was mapped "
         "where the program put it (Qt sends the place it read then, the client area at the offset of a frame still at "
         "the screen's corner, with the size: openbox, the report viewer in the corner on a busy machine): asked again",
         {{.on = On::PlacedFrame, .at = 0, .client = kSmallClient, .frame = none, .phase = P::Waiting, .expected = kWmFrame},
          {.on = On::Shown, .at = 5, .client = kSmallClient, .frame = none, .phase = P::Waiting, .positioned = true},
          {.on = On::Configured, .at = 20, .client = QRect(2, 21, 600, 400), .frame = none, .before = kSmallClient,
           .phase = P::Waiting},
          {.on = On::Configured, .at = 35, .client = kSmallClient, .before = QRect(2, 21, 600, 400)},
          {.on = On::Configured, .at = 165, .client = QRect(2, 21, 600, 400), .before = kSmallClient, .act = A::Move,
           .target = kSmallClient},
          {.on = On::Configured, .at = 180, .client = kSmallClient, .before = QRect(2, 21, 600, 400)},
          {.on = On::Tick, .at = 1180, .client = kSmallClient, .phase = P::Settled}}},
        {"the same, the keeper's clock finding the window there before its event",
         {{.on = On::PlacedFrame, .at = 0, .client = kSmallClient, .frame = none, .phase = P::Waiting, .expected = kWmFrame},
          {.on = On::Shown, .at = 5, .client = kSmallClient, .frame = none, .phase = P::Waiting, .positioned = true},
          {.on = On::Configured, .at = 20, .client = QRect(2, 21, 600, 400), .frame = none, .before = kSmallClient,
           .phase = P::Waiting},
          {.on = On::Configured, .at = 35, .client = kSmallClient, .before = QRect(2, 21, 600, 400)},
          {.on = On::Tick, .at = 1035, .client = QRect(2, 21, 600, 400), .act = A::Move, .target = kSmallClient}}},
        {"resized by the program after Qt took that place for the window's: the size changes, the program's place holds",
         {{.on = On::PlacedFrame, .at = 0, .client = kSmallClient, .frame = none, .phase = P::Waiting, .expected = kWmFrame},
          {.on = On::Shown, .at = 5, .client = kSmallClient, .frame = none, .phase = P::Waiting, .positioned = true},
          {.on = On::Configured, .at = 20, .client = QRect(2, 21, 600, 400), .frame = none, .before = kSmallClient,
           .phase = P::Waiting},
          {.on = On::ProgramResized, .at = 25, .client = QRect(2, 21, 610, 400), .frame = none, .phase = P::Waiting},
          {.on = On::Configured, .at = 35, .client = QRect(2, 21, 610, 400), .before = QRect(2, 21, 600, 400),
           .act = A::Move, .target = QRect(100, 100, 610, 400)}}},
        {"a user's drag to elsewhere after such a place was read is the user's",
         {{.on = On::PlacedFrame, .at = 0, .client = kSmallClient, .frame = none, .phase = P::Waiting, .expected = kWmFrame},
          {.on = On::Shown, .at = 5, .client = kSmallClient, .frame = none, .phase = P::Waiting, .positioned = true},
          {.on = On::Configured, .at = 20, .client = QRect(2, 21, 600, 400), .frame = none, .before = kSmallClient,
           .phase = P::Waiting},
          {.on = On::Configured, .at = 35, .client = kSmallClient, .before = QRect(2, 21, 600, 400)},
          {.on = On::Configured, .at = 400, .client = QRect(300, 120, 600, 400), .before = kSmallClient, .phase = P::Settled}}},
        {"a window the program moved again while its frame is awaited is held where it moved it last",
         {{.on = On::PlacedFrame, .at = 0, .client = kSmallClient, .frame = none, .phase = P::Waiting, .expected = kWmFrame},
          {.on = On::ProgramSet, .at = 5, .client = QRect(300, 200, 600, 400), .frame = none, .phase = P::Waiting},
          {.on = On::Shown, .at = 10, .client = QRect(300, 200, 600, 400), .frame = none, .phase = P::Waiting, .positioned = true},
          {.on = On::Tick, .at = 60, .client = QRect(300, 200, 600, 400)},
          {.on = On::Tick, .at = 1060, .client = QRect(300, 200, 600, 400), .phase = P::Settled}}},
        {"a window that grows itself while its frame is awaited is still held where the program put it",
         {{.on = On::Placed, .at = 0, .client = kSmallClient, .frame = none, .phase = P::Waiting},
          {.on = On::Shown, .at = 5, .client = kSmallClient, .frame = none, .phase = P::Waiting, .positioned = true},
          {.on = On::ProgramResized, .at = 10, .client = QRect(100, 100, 640, 400), .frame = none, .phase = P::Waiting},
          {.on = On::Grew, .at = 10, .client = QRect(100, 100, 640, 400), .frame = none, .before = kSmallClient, .phase = P::Waiting},
          // Mapped by the window manager's reading of the place: its frame's corner there.
          {.on = On::Tick, .at = 60, .client = QRect(102, 121, 640, 400), .act = A::Move, .target = QRect(100, 100, 640, 400)}}},
        {"a change reported while the frame cannot be read (the window manager still making it) is judged once it can",
         {{.on = On::Shown, .at = 0, .client = kSmallClient, .frame = none, .phase = P::Waiting},
          {.on = On::Tick, .at = 50, .client = kSmallClient},
          {.on = On::Configured, .at = 60, .client = kPartlyOff, .frame = none, .before = kSmallClient}}},
        {"a frame the window manager puts whole on the screen, also one that fills it to its edges, is left there",
         {{.on = On::Shown, .at = 0, .client = kSmallClient, .frame = none, .phase = P::Waiting},
          {.on = On::Tick, .at = 50, .client = kSmallClient},
          {.on = On::Configured, .at = 60, .client = QRect(2, 21, 1020, 745), .before = kSmallClient},
          {.on = On::Tick, .at = 1060, .client = QRect(2, 21, 1020, 745), .phase = P::Settled}}},
        {"a window that grows itself while its frame is awaited (sized as it is shown) is still fitted to the screen",
         {{.on = On::Shown, .at = 0, .client = kBigClient, .frame = none, .phase = P::Waiting},
          {.on = On::Grew, .at = 5, .client = kBigClient, .frame = none, .before = kSmallClient, .phase = P::Waiting},
          {.on = On::Tick, .at = 50, .client = kBigClient, .act = A::Fit, .target = kFittedClient}}},
        {"a window that grew itself past the screen's edge, moved back and answered a frame's corner off, is moved "
         "back again: the answer to the move, not a drag of the user's",
         {{.on = On::Shown, .at = 0, .client = kSmallClient, .frame = none, .phase = P::Waiting},
          {.on = On::Tick, .at = 50, .client = kSmallClient},
          {.on = On::Grew, .at = 100, .client = QRect(100, 100, 950, 400), .before = kSmallClient, .act = A::Move,
           .target = QRect(72, 100, 950, 400)},
          {.on = On::Configured, .at = 120, .client = QRect(74, 121, 950, 400), .before = QRect(72, 100, 950, 400),
           .act = A::Move, .target = QRect(72, 121, 950, 400)}}},
        {"a window manager that puts the window back at the place it reported while framing it is answered a few "
         "times, no more",
         {{.on = On::PlacedFrame, .at = 0, .client = kSmallClient, .frame = none, .phase = P::Waiting, .expected = kWmFrame},
          {.on = On::Shown, .at = 5, .client = kSmallClient, .frame = none, .phase = P::Waiting, .positioned = true},
          {.on = On::Configured, .at = 20, .client = QRect(2, 21, 600, 400), .frame = none, .before = kSmallClient,
           .phase = P::Waiting},
          {.on = On::Configured, .at = 35, .client = kSmallClient, .before = QRect(2, 21, 600, 400)},
          {.on = On::Configured, .at = 60, .client = QRect(2, 21, 600, 400), .before = kSmallClient, .act = A::Move,
           .target = kSmallClient},
          {.on = On::Configured, .at = 70, .client = kSmallClient, .before = QRect(2, 21, 600, 400)},
          {.on = On::Configured, .at = 80, .client = QRect(2, 21, 600, 400), .before = kSmallClient, .act = A::Move,
           .target = kSmallClient},
          {.on = On::Configured, .at = 90, .client = kSmallClient, .before = QRect(2, 21, 600, 400)},
          {.on = On::Configured, .at = 100, .client = QRect(2, 21, 600, 400), .before = kSmallClient, .act = A::Move,
           .target = kSmallClient},
          {.on = On::Configured, .at = 110, .client = kSmallClient, .before = QRect(2, 21, 600, 400)},
          {.on = On::Configured, .at = 120, .client = QRect(2, 21, 600, 400), .before = kSmallClient, .act = A::Move,
           .target = kSmallClient},
          {.on = On::Configured, .at = 130, .client = kSmallClient, .before = QRect(2, 21, 600, 400)},
          {.on = On::Configured, .at = 140, .client = QRect(2, 21, 600, 400), .before = kSmallClient,
           .phase = P::Settled}}},
        {"the keeper told of the showing again while the window manager places it (a second show event): the placing "
         "goes on",
         {{.on = On::Shown, .at = 0, .client = kBigClient, .frame = none, .phase = P::Waiting},
          {.on = On::Tick, .at = 50, .client = kBigClient, .act = A::Fit, .target = kFittedClient},
          {.on = On::Shown, .at = 60, .client = kFittedClient, .positioned = true},
          {.on = On::Configured, .at = 80, .client = kBigClient, .before = kFittedClient, .act = A::Fit, .target = kFittedClient}}},
        {"placed before it is shown: a late frame is awaited half a minute from the showing",
         {{.on = On::Placed, .at = 0, .client = kBigClient, .frame = none, .phase = P::Waiting},
          {.on = On::Shown, .at = 20000, .client = kBigClient, .frame = none, .phase = P::Waiting, .exposed = false},
          {.on = On::Tick, .at = 49999, .client = kBigClient, .frame = none, .phase = P::Waiting, .exposed = false},
          {.on = On::Tick, .at = 50000, .client = kBigClient, .frame = none, .act = A::Stop, .phase = P::Idle, .exposed = false}}},
        {"shown again while its frame is awaited (a second show event as it goes onto the screen): the two seconds "
         "without a frame count from the time it is on screen after that",
         {{.on = On::Shown, .at = 0, .client = kSmallClient, .frame = none, .phase = P::Waiting},
          {.on = On::Tick, .at = 100, .client = kSmallClient, .frame = none, .phase = P::Waiting},
          {.on = On::Shown, .at = 1900, .client = kSmallClient, .frame = none, .phase = P::Waiting, .positioned = true},
          {.on = On::Tick, .at = 2200, .client = kSmallClient, .frame = none, .phase = P::Waiting},
          {.on = On::Tick, .at = 4199, .client = kSmallClient, .frame = none, .phase = P::Waiting},
          {.on = On::Tick, .at = 4200, .client = kSmallClient, .frame = none, .act = A::Stop, .phase = P::Idle}}},
        {"placed again while its frame is awaited: the two seconds without a frame still count from the showing",
         {{.on = On::Shown, .at = 0, .client = kSmallClient, .frame = none, .phase = P::Waiting},
          {.on = On::Tick, .at = 100, .client = kSmallClient, .frame = none, .phase = P::Waiting},
          {.on = On::Placed, .at = 1500, .client = kSmallClient, .frame = none, .phase = P::Waiting},
          {.on = On::Tick, .at = 2100, .client = kSmallClient, .frame = none, .act = A::Stop, .phase = P::Idle}}},
        {"a window that grew itself at an earlier showing is made smaller again where it is shown bigger than the screen",
         {{.on = On::Shown, .at = 0, .client = kSmallClient, .frame = none, .phase = P::Waiting},
          {.on = On::Tick, .at = 50, .client = kSmallClient},
          {.on = On::Grew, .at = 100, .client = QRect(100, 100, 600, 700), .before = kSmallClient, .act = A::Move,
           .target = QRect(100, 66, 600, 700)},
          {.on = On::Hidden, .at = 200, .phase = P::Idle},
          {.on = On::Shown, .at = 300, .client = kBigClient, .frame = none, .phase = P::Waiting},
          {.on = On::Tick, .at = 350, .client = kBigClient, .act = A::Fit, .target = kFittedClient}}},
        {"a window that grew itself, placed anew bigger than the screen: made smaller again",
         {{.on = On::Shown, .at = 0, .client = kSmallClient, .frame = none, .phase = P::Waiting},
          {.on = On::Tick, .at = 50, .client = kSmallClient},
          {.on = On::Grew, .at = 100, .client = QRect(100, 100, 600, 700), .before = kSmallClient, .act = A::Move,
           .target = QRect(100, 66, 600, 700)},
          {.on = On::Placed, .at = 200, .client = kBigClient, .act = A::Fit, .target = kFittedClient}}},
        {"centred before its frame was known, hidden, and shown again there left to the window manager: not held "
         "there",
         {{.on = On::PlacedFrame, .at = 0, .client = kCentredUnframed, .frame = none, .phase = P::Waiting, .centred = true},
          {.on = On::Shown, .at = 5, .client = kCentredUnframed, .frame = none, .phase = P::Waiting, .positioned = true},
          {.on = On::Hidden, .at = 100, .phase = P::Idle},
          {.on = On::Shown, .at = 110, .client = kCentredUnframed, .frame = none, .phase = P::Waiting},
          {.on = On::Tick, .at = 160, .client = kCentredUnframed}}},
        {"centred before its frame was known, hidden while the window manager framed it and shown again where Qt had "
         "it then, at a size the program gave it meanwhile: put back where the program put it at that size",
         {{.on = On::PlacedFrame, .at = 0, .client = kCentredUnframed, .frame = none, .phase = P::Waiting, .centred = true},
          {.on = On::Shown, .at = 5, .client = kCentredUnframed, .frame = none, .phase = P::Waiting, .positioned = true},
          {.on = On::Configured, .at = 20, .client = QRect(2, 21, 600, 400), .frame = none, .before = kCentredUnframed,
           .phase = P::Waiting},
          {.on = On::Hidden, .at = 30, .client = QRect(2, 21, 600, 400), .frame = none, .phase = P::Idle},
          {.on = On::Shown, .at = 40, .client = QRect(2, 21, 640, 400), .frame = none, .act = A::Move,
           .target = QRect(212, 184, 640, 400), .phase = P::Waiting, .positioned = true},
          {.on = On::Tick, .at = 90, .client = QRect(212, 184, 640, 400), .act = A::Move, .target = QRect(212, 193, 640, 400)}}},
        {"centred before its frame was known, hidden where no place of it was known: shown again at the screen's "
         "corner, that is no place the window system had it in between",
         {{.on = On::PlacedFrame, .at = 0, .client = kCentredUnframed, .frame = none, .phase = P::Waiting, .centred = true},
          {.on = On::Shown, .at = 5, .client = kCentredUnframed, .frame = none, .phase = P::Waiting, .positioned = true},
          {.on = On::Hidden, .at = 100, .frame = none, .phase = P::Idle},
          {.on = On::Shown, .at = 110, .client = QRect(0, 0, 600, 400), .frame = none, .phase = P::Waiting, .positioned = true}}},
        {"made frameless while hidden, then shown framed again where the program had put it by its frame: the frame "
         "it expected then no longer counts",
         {{.on = On::PlacedFrame, .at = 0, .client = kCentredUnframed, .frame = none, .phase = P::Waiting, .centred = true},
          {.on = On::Shown, .at = 5, .client = kCentredUnframed, .frame = none, .phase = P::Waiting, .positioned = true},
          {.on = On::Hidden, .at = 100, .phase = P::Idle},
          {.on = On::Placed, .at = 105, .client = kCentredUnframed, .frame = none, .act = A::Stop, .phase = P::Idle,
           .framing = Framing::Never},
          {.on = On::Shown, .at = 110, .client = kCentredUnframed, .frame = none, .phase = P::Waiting, .positioned = true},
          {.on = On::Tick, .at = 160, .client = kCentredUnframed}}},
        {"made frameless while the window manager placed it by its frame, then framed at once and hidden: shown again "
         "there, the frame it had then no longer counts",
         {{.on = On::PlacedFrame, .at = 0, .client = kCentredWithHandle, .frame = none, .phase = P::Waiting,
           .expected = kHandleFrame, .centred = true},
          {.on = On::Shown, .at = 5, .client = kCentredWithHandle, .frame = none, .phase = P::Waiting, .positioned = true},
          {.on = On::Tick, .at = 75, .client = kCentredWithHandle, .frame = kHandleFrame},
          {.on = On::Placed, .at = 100, .client = kCentredWithHandle, .frame = none, .act = A::Stop, .phase = P::Idle,
           .framing = Framing::Never},
          {.on = On::Shown, .at = 110, .client = kCentredWithHandle, .frame = kHandleFrame, .phase = P::Settled, .positioned = true},
          {.on = On::Hidden, .at = 200, .phase = P::Idle},
          {.on = On::Shown, .at = 210, .client = kCentredWithHandle, .frame = none, .phase = P::Waiting, .positioned = true},
          {.on = On::Tick, .at = 260, .client = kCentredWithHandle}}},
        {"placed by its frame, framed, placed anew before it settled, hidden, shown elsewhere framed at once and hidden "
         "again: shown again where it was first, the frame it had then no longer counts",
         {{.on = On::PlacedFrame, .at = 0, .client = kCentredWithHandle, .frame = none, .phase = P::Waiting,
           .expected = kHandleFrame, .centred = true},
          {.on = On::Shown, .at = 5, .client = kCentredWithHandle, .frame = none, .phase = P::Waiting, .positioned = true},
          {.on = On::Tick, .at = 75, .client = kCentredWithHandle, .frame = kHandleFrame},
          {.on = On::Placed, .at = 100, .client = kSmallClient, .frame = none, .phase = P::Waiting},
          {.on = On::Hidden, .at = 150, .client = kSmallClient, .frame = none, .phase = P::Idle},
          {.on = On::Shown, .at = 160, .client = kPartlyOff, .phase = P::Settled, .positioned = true},
          {.on = On::Hidden, .at = 200, .phase = P::Idle},
          {.on = On::Shown, .at = 210, .client = kCentredWithHandle, .frame = none, .phase = P::Waiting, .positioned = true},
          {.on = On::Tick, .at = 260, .client = kCentredWithHandle}}},
        {"no window manager (a press in the window before any frame came), then placed again and framed: the place the "
         "window system reported before is forgotten, and a drag there is the user's",
         {{.on = On::Placed, .at = 0, .client = kSmallClient, .frame = none, .phase = P::Waiting},
          {.on = On::Shown, .at = 5, .client = kSmallClient, .frame = none, .phase = P::Waiting, .positioned = true},
          {.on = On::Configured, .at = 20, .client = QRect(2, 21, 600, 400), .frame = none, .before = kSmallClient,
           .phase = P::Waiting},
          {.on = On::Pressed, .at = 30, .act = A::Stop, .phase = P::Idle},
          {.on = On::Placed, .at = 100, .client = kSmallClient, .frame = none, .phase = P::Waiting},
          {.on = On::Tick, .at = 150, .client = kSmallClient},
          {.on = On::Configured, .at = 300, .client = QRect(2, 21, 600, 400), .before = kSmallClient, .phase = P::Settled}}},
        {"settled, then placed anew: a drag to the place the window system reported while it was first framed is the "
         "user's",
         {{.on = On::PlacedFrame, .at = 0, .client = kSmallClient, .frame = none, .phase = P::Waiting, .expected = kWmFrame},
          {.on = On::Shown, .at = 5, .client = kSmallClient, .frame = none, .phase = P::Waiting, .positioned = true},
          {.on = On::Configured, .at = 20, .client = QRect(2, 21, 600, 400), .frame = none, .before = kSmallClient,
           .phase = P::Waiting},
          {.on = On::Configured, .at = 35, .client = kSmallClient, .before = QRect(2, 21, 600, 400)},
          {.on = On::Tick, .at = 1035, .client = kSmallClient, .phase = P::Settled},
          {.on = On::Placed, .at = 2000, .client = kSmallClient},
          {.on = On::Configured, .at = 2100, .client = QRect(2, 21, 600, 400), .before = kSmallClient, .phase = P::Settled}}},
        {"hidden while being put where the program put it by its frame and shown again there framed: a drag to the "
         "place the window system reported while it was first framed is the user's",
         {{.on = On::PlacedFrame, .at = 0, .client = kSmallClient, .frame = none, .phase = P::Waiting, .expected = kWmFrame},
          {.on = On::Shown, .at = 5, .client = kSmallClient, .frame = none, .phase = P::Waiting, .positioned = true},
          {.on = On::Configured, .at = 20, .client = QRect(2, 21, 600, 400), .frame = none, .before = kSmallClient,
           .phase = P::Waiting},
          {.on = On::Configured, .at = 35, .client = kSmallClient, .before = QRect(2, 21, 600, 400)},
          {.on = On::Hidden, .at = 100, .client = kSmallClient, .phase = P::Idle},
          {.on = On::Shown, .at = 110, .client = kSmallClient, .positioned = true},
          {.on = On::Configured, .at = 300, .client = QRect(2, 21, 600, 400), .before = kSmallClient, .phase = P::Settled}}},
        {"a window the window manager placed where it chose, hidden before it settled and shown again framed: it stays "
         "as it is",
         {{.on = On::Shown, .at = 0, .client = kSmallClient, .frame = none, .phase = P::Waiting},
          {.on = On::Tick, .at = 50, .client = kSmallClient},
          {.on = On::Hidden, .at = 100, .client = kSmallClient, .phase = P::Idle},
          {.on = On::Shown, .at = 110, .client = kSmallClient, .phase = P::Settled, .positioned = true}}},
        {"a window manager that insisted at an earlier showing is fitted afresh at the next",
         {{.on = On::Shown, .at = 0, .client = kBigClient, .frame = none, .phase = P::Waiting},
          {.on = On::Tick, .at = 50, .client = kBigClient, .act = A::Fit, .target = kFittedClient},
          {.on = On::Configured, .at = 60, .client = kBigClient, .before = kFittedClient, .act = A::Fit, .target = kFittedClient},
          {.on = On::Configured, .at = 70, .client = kBigClient, .before = kFittedClient, .act = A::Fit, .target = kFittedClient},
          {.on = On::Configured, .at = 80, .client = kBigClient, .before = kFittedClient, .act = A::Fit, .target = kFittedClient},
          {.on = On::Hidden, .at = 100, .client = kFittedClient, .phase = P::Idle},
          {.on = On::Shown, .at = 200, .client = kBigClient, .frame = none, .phase = P::Waiting},
          {.on = On::Tick, .at = 250, .client = kBigClient, .act = A::Fit, .target = kFittedClient},
          {.on = On::Configured, .at = 260, .client = kBigClient, .before = kFittedClient, .act = A::Fit, .target = kFittedClient}}},
        {"the window manager's notice of the rectangle before a fit, coming after it, is no drag of the user's: "
         "fitted again",
         {{.on = On::Shown, .at = 0, .client = kBigClient, .frame = none, .phase = P::Waiting},
          {.on = On::Tick, .at = 50, .client = kBigClient, .act = A::Fit, .target = kFittedClient},
          {.on = On::Configured, .at = 80, .client = kPartlyOff, .before = kFittedClient, .act = A::Move,
           .target = QRect(421, 365, 600, 400)},
          {.on = On::Configured, .at = 90, .client = kPartlyOff, .before = QRect(421, 365, 600, 400), .act = A::Move,
           .target = QRect(421, 365, 600, 400)}}},
        {"a frame that changes without an event after the window manager's answer is fitted once it has gone quiet",
         {{.on = On::Shown, .at = 0, .client = kBigClient, .frame = none, .phase = P::Waiting},
          {.on = On::Tick, .at = 50, .client = kBigClient, .act = A::Fit, .target = kFittedClient},
          {.on = On::Configured, .at = 80, .client = kPartlyOff, .before = kFittedClient, .act = A::Move,
           .target = QRect(421, 365, 600, 400)},
          {.on = On::Tick, .at = 1080, .client = QRect(421, 365, 600, 400), .frame = QMargins(4, 40, 4, 4), .act = A::Move,
           .target = QRect(419, 363, 600, 400)}}},
        {"the same, the window manager having put the window elsewhere whole",
         {{.on = On::Shown, .at = 0, .client = kBigClient, .frame = none, .phase = P::Waiting},
          {.on = On::Tick, .at = 50, .client = kBigClient, .act = A::Fit, .target = kFittedClient},
          {.on = On::Configured, .at = 80, .client = QRect(300, 360, 600, 400), .before = kFittedClient},
          {.on = On::Tick, .at = 1080, .client = QRect(300, 360, 600, 400), .frame = QMargins(2, 21, 2, 20), .act = A::Move,
           .target = QRect(300, 347, 600, 400)}}},
        {"placed partly off the screen by a frame bigger than the one expected, fitted, and answered a frame's corner "
         "off once fitted again: left where the window manager put it whole",
         {{.on = On::Placed, .at = 0, .client = QRect(100, 380, 600, 400), .frame = none, .phase = P::Waiting},
          {.on = On::Tick, .at = 50, .client = QRect(100, 380, 600, 400), .act = A::Move, .target = QRect(100, 365, 600, 400)},
          {.on = On::Configured, .at = 60, .client = QRect(100, 380, 600, 400), .before = QRect(100, 365, 600, 400),
           .act = A::Move, .target = QRect(100, 365, 600, 400)},
          {.on = On::Configured, .at = 70, .client = QRect(98, 344, 600, 400), .before = QRect(100, 365, 600, 400)}}},
        {"a notice of the place the window system reported while framing the window, while the frame cannot be read, "
         "is judged once it can",
         {{.on = On::PlacedFrame, .at = 0, .client = kSmallClient, .frame = none, .phase = P::Waiting, .expected = kWmFrame},
          {.on = On::Shown, .at = 5, .client = kSmallClient, .frame = none, .phase = P::Waiting, .positioned = true},
          {.on = On::Configured, .at = 20, .client = QRect(2, 21, 600, 400), .frame = none, .before = kSmallClient,
           .phase = P::Waiting},
          {.on = On::Configured, .at = 35, .client = kSmallClient, .before = QRect(2, 21, 600, 400)},
          {.on = On::Configured, .at = 165, .client = QRect(2, 21, 600, 400), .frame = none, .before = kSmallClient},
          {.on = On::Tick, .at = 1165, .client = QRect(2, 21, 600, 400), .act = A::Move, .target = kSmallClient}}},
        {"put by the program where the window system reports a window while it frames it (the screen's corner): held "
         "there without asking again",
         {{.on = On::PlacedFrame, .at = 0, .client = QRect(2, 21, 600, 400), .frame = none, .phase = P::Waiting,
           .expected = kWmFrame},
          {.on = On::Shown, .at = 5, .client = QRect(2, 21, 600, 400), .frame = none, .phase = P::Waiting, .positioned = true},
          {.on = On::Configured, .at = 20, .client = QRect(2, 21, 600, 400), .frame = none, .before = QRect(2, 21, 600, 400),
           .phase = P::Waiting},
          {.on = On::Configured, .at = 35, .client = QRect(2, 21, 600, 400), .before = QRect(2, 21, 600, 400)},
          {.on = On::Configured, .at = 50, .client = QRect(2, 21, 600, 400), .before = QRect(2, 21, 600, 400)},
          {.on = On::Tick, .at = 1050, .client = QRect(2, 21, 600, 400), .phase = P::Settled}}},
        {"a frame read out of step with the window as the window manager goes quiet says nothing of where it put it",
         {{.on = On::Placed, .at = 0, .client = kSmallClient, .frame = none, .phase = P::Waiting},
          {.on = On::Tick, .at = 50, .client = kSmallClient},
          {.on = On::Tick, .at = 1050, .client = QRect(101, 102, 600, 400), .frame = QMargins(2, 21, 0, -15), .phase = P::Settled}}},
        {"a small move long after the fit, with no answer in between (the keeper's clock late on a busy machine), is "
         "the user's",
         {{.on = On::Shown, .at = 0, .client = kSmallClient, .frame = none, .phase = P::Waiting},
          {.on = On::Tick, .at = 50, .client = kSmallClient},
          {.on = On::Configured, .at = 1100, .client = QRect(102, 121, 600, 400), .before = kSmallClient, .phase = P::Settled}}},
        {"a small move after the window manager's answer is the user's",
         {{.on = On::Shown, .at = 0, .client = kSmallClient, .frame = none, .phase = P::Waiting},
          {.on = On::Tick, .at = 50, .client = kSmallClient},
          {.on = On::Configured, .at = 60, .client = QRect(102, 121, 600, 400), .before = kSmallClient},
          {.on = On::Configured, .at = 200, .client = QRect(101, 102, 600, 400), .before = QRect(102, 121, 600, 400),
           .phase = P::Settled}}},
        {"a window manager that reads each request its own way, a frame's offset off the target, is asked again each "
         "time, less what it added to that request",
         {{.on = On::Placed, .at = 0, .client = kSmallClient, .frame = none, .phase = P::Waiting},
          {.on = On::Tick, .at = 50, .client = kSmallClient},
          {.on = On::Configured, .at = 60, .client = QRect(102, 121, 600, 400), .before = kSmallClient, .act = A::Move,
           .target = QRect(98, 79, 600, 400)},
          {.on = On::Configured, .at = 70, .client = QRect(100, 121, 600, 400), .before = QRect(98, 79, 600, 400),
           .act = A::Move, .target = QRect(98, 58, 600, 400)}}},
        {"the window manager repeating its notice, then resizing the window past the screen's bottom itself: fitted "
         "again, no drag of the user's",
         {{.on = On::Shown, .at = 0, .client = kSmallClient, .frame = none, .phase = P::Waiting},
          {.on = On::Tick, .at = 50, .client = kSmallClient},
          {.on = On::Configured, .at = 60, .client = QRect(102, 121, 600, 400), .before = kSmallClient},
          {.on = On::Configured, .at = 100, .client = QRect(102, 121, 600, 400), .before = QRect(102, 121, 600, 400)},
          {.on = On::Configured, .at = 150, .client = QRect(100, 100, 600, 700), .before = QRect(102, 121, 600, 400),
           .act = A::Move, .target = QRect(100, 65, 600, 700)}}},
        {"a window bigger than the screen (its own minimum), dragged right after its fit, is the user's",
         {{.on = On::Shown, .at = 0, .client = kBigClient, .frame = none, .phase = P::Waiting},
          {.on = On::Tick, .at = 50, .client = kBigClient, .act = A::Fit, .target = kFittedClient},
          {.on = On::Grew, .at = 60, .client = QRect(2, 21, 1020, 800), .before = kFittedClient},
          {.on = On::Configured, .at = 100, .client = QRect(302, 221, 1020, 800), .before = QRect(2, 21, 1020, 800),
           .phase = P::Settled}}},
        {"dragged by the user before it was hidden, and shown again at the place it was first put: not put right by "
         "the frame it had then",
         {{.on = On::PlacedFrame, .at = 0, .client = kCentredWithHandle, .frame = none, .phase = P::Waiting,
           .expected = kHandleFrame, .centred = true},
          {.on = On::Shown, .at = 5, .client = kCentredWithHandle, .frame = none, .phase = P::Waiting, .positioned = true},
          {.on = On::Tick, .at = 75, .client = kCentredWithHandle, .frame = kHandleFrame},
          {.on = On::Configured, .at = 500, .client = QRect(312, 291, 600, 400), .frame = kHandleFrame,
           .before = kCentredWithHandle, .phase = P::Settled},
          {.on = On::Hidden, .at = 3000, .phase = P::Idle},
          {.on = On::Shown, .at = 3005, .client = kCentredWithHandle, .frame = none, .phase = P::Waiting, .positioned = true},
          {.on = On::Tick, .at = 3095, .client = kCentredWithHandle}}},
        {"each change the window manager makes while placing the window starts the quiet second anew",
         {{.on = On::Shown, .at = 0, .client = kBigClient, .frame = none, .phase = P::Waiting},
          {.on = On::Tick, .at = 50, .client = kBigClient, .act = A::Fit, .target = kFittedClient},
          {.on = On::Configured, .at = 800, .client = kFittedClient, .before = kBigClient},
          {.on = On::Tick, .at = 1050, .client = kFittedClient},
          {.on = On::Tick, .at = 1800, .client = kFittedClient, .phase = P::Settled}}},
        {"a window the program placed, resized by the window manager long after (no answer of its): left at that size",
         {{.on = On::Placed, .at = 0, .client = kSmallClient, .frame = none, .phase = P::Waiting},
          {.on = On::Tick, .at = 50, .client = kSmallClient},
          {.on = On::Configured, .at = 1100, .client = QRect(100, 100, 640, 400), .before = kSmallClient}}},
        {"a platform that frames the window as it shows it: shown again with another frame, it stays where it is",
         {{.on = On::PlacedFrame, .at = 0, .client = kCentredWithHandle, .frame = none, .phase = P::Waiting,
           .framing = Framing::AtOnce, .expected = kHandleFrame, .centred = true},
          {.on = On::Shown, .at = 5, .client = kCentredWithHandle, .act = A::Move, .target = kCentredFramed, .phase = P::Settled,
           .framing = Framing::AtOnce, .positioned = true},
          {.on = On::Hidden, .at = 100, .client = kCentredFramed, .phase = P::Idle},
          {.on = On::Shown, .at = 110, .client = kCentredFramed, .frame = kHandleFrame, .phase = P::Settled,
           .framing = Framing::AtOnce, .positioned = true}}},
        {"placed by its frame, hidden, shown elsewhere and hidden again there: shown again at the first place, the "
         "frame it had there no longer counts",
         {{.on = On::PlacedFrame, .at = 0, .client = kCentredWithHandle, .frame = none, .phase = P::Waiting,
           .expected = kHandleFrame, .centred = true},
          {.on = On::Shown, .at = 5, .client = kCentredWithHandle, .frame = none, .phase = P::Waiting, .positioned = true},
          {.on = On::Tick, .at = 75, .client = kCentredWithHandle, .frame = kHandleFrame},
          {.on = On::Hidden, .at = 100, .client = kCentredWithHandle, .phase = P::Idle},
          {.on = On::Shown, .at = 110, .client = kSmallClient, .frame = none, .phase = P::Waiting, .positioned = true},
          {.on = On::Tick, .at = 160, .client = kSmallClient},
          {.on = On::Hidden, .at = 200, .client = kSmallClient, .phase = P::Idle},
          {.on = On::Shown, .at = 210, .client = kCentredWithHandle, .frame = none, .phase = P::Waiting, .positioned = true},
          {.on = On::Tick, .at = 260, .client = kCentredWithHandle}}},
        {"a window the program placed that grows itself while the window manager places it is not asked back to the "
         "placement's size",
         {{.on = On::Placed, .at = 0, .client = kSmallClient, .frame = none, .phase = P::Waiting},
          {.on = On::Tick, .at = 50, .client = kSmallClient},
          {.on = On::Grew, .at = 60, .client = QRect(100, 100, 640, 400), .before = kSmallClient},
          {.on = On::Configured, .at = 80, .client = QRect(100, 100, 640, 400), .before = QRect(100, 100, 640, 400)}}},
        {"a window that grows itself before the window manager answered its fit is moved back, its size kept, once "
         "the window manager has gone quiet",
         {{.on = On::Shown, .at = 0, .client = QRect(300, 200, 900, 700), .frame = none, .phase = P::Waiting},
          {.on = On::Tick, .at = 50, .client = QRect(300, 200, 900, 700), .act = A::Move, .target = QRect(121, 65, 900, 700)},
          {.on = On::Grew, .at = 60, .client = QRect(300, 200, 900, 720), .before = QRect(300, 200, 900, 700)},
          {.on = On::Tick, .at = 1060, .client = QRect(300, 200, 900, 720), .act = A::Move, .target = QRect(122, 46, 900, 720)}}},
        {"a window grown past the screen's bottom and moved back, whose frame then changes without an event, is "
         "moved back again once the window manager has gone quiet",
         {{.on = On::Shown, .at = 0, .client = QRect(100, 300, 600, 400), .frame = none, .phase = P::Waiting},
          {.on = On::Tick, .at = 50, .client = QRect(100, 300, 600, 400)},
          {.on = On::Grew, .at = 60, .client = QRect(100, 300, 600, 700), .before = QRect(100, 300, 600, 400), .act = A::Move,
           .target = QRect(100, 66, 600, 700)},
          {.on = On::Tick, .at = 1060, .client = QRect(100, 66, 600, 700), .frame = QMargins(2, 21, 2, 20), .act = A::Move,
           .target = QRect(100, 48, 600, 700)}}},
        {"a window that grew itself past the screen's edge after the window manager's first answer, moved back and "
         "answered a frame's corner off, is moved back again",
         {{.on = On::Shown, .at = 0, .client = kSmallClient, .frame = none, .phase = P::Waiting},
          {.on = On::Tick, .at = 50, .client = kSmallClient},
          {.on = On::Configured, .at = 60, .client = QRect(102, 121, 600, 400), .before = kSmallClient},
          {.on = On::Grew, .at = 100, .client = QRect(102, 121, 950, 400), .before = QRect(102, 121, 600, 400), .act = A::Move,
           .target = QRect(72, 121, 950, 400)},
          {.on = On::Configured, .at = 120, .client = QRect(74, 142, 950, 400), .before = QRect(72, 121, 950, 400),
           .act = A::Move, .target = QRect(72, 142, 950, 400)}}},
        {"a window not on screen yet is not taken for one without a window manager: the two seconds without a frame "
         "count from the time it is on screen",
         {{.on = On::Shown, .at = 0, .client = kSmallClient, .frame = none, .phase = P::Waiting, .exposed = false},
          {.on = On::Tick, .at = 50, .client = kSmallClient, .frame = none, .phase = P::Waiting, .exposed = false},
          {.on = On::Tick, .at = 2050, .client = kSmallClient, .frame = none, .phase = P::Waiting, .exposed = false},
          {.on = On::Tick, .at = 2100, .client = kSmallClient, .frame = none, .phase = P::Waiting},
          {.on = On::Tick, .at = 4099, .client = kSmallClient, .frame = none, .phase = P::Waiting},
          {.on = On::Tick, .at = 4100, .client = kSmallClient, .frame = none, .act = A::Stop, .phase = P::Idle}}},
        {"a window the keeper fitted where the window manager had put it, left a frame's corner off by the window "
         "manager: stays there, whole on the screen",
         {{.on = On::Shown, .at = 0, .client = QRect(100, 300, 600, 500), .frame = none, .phase = P::Waiting},
          {.on = On::Tick, .at = 50, .client = QRect(100, 300, 600, 500), .act = A::Move, .target = QRect(100, 265, 600, 500)},
          {.on = On::Tick, .at = 1050, .client = QRect(98, 244, 600, 500), .phase = P::Settled}}},
        {"placed by its frame, resized by the window manager and fitted again by the keeper: no longer held to the "
         "program's rectangle",
         {{.on = On::PlacedFrame, .at = 0, .client = QRect(100, 300, 600, 400), .frame = none, .phase = P::Waiting},
          {.on = On::Shown, .at = 5, .client = QRect(100, 300, 600, 400), .frame = none, .phase = P::Waiting, .positioned = true},
          {.on = On::Tick, .at = 50, .client = QRect(100, 300, 600, 400), .act = A::Move, .target = QRect(102, 321, 600, 400)},
          {.on = On::Configured, .at = 1100, .client = QRect(102, 321, 600, 460), .before = QRect(102, 321, 600, 400),
           .act = A::Move, .target = QRect(102, 305, 600, 460)},
          {.on = On::Tick, .at = 2100, .client = QRect(100, 300, 600, 400), .phase = P::Settled}}},
        {"no screen known: a move long after the fit is the user's, as of a window lying whole on the screen",
         {{.on = On::Shown, .at = 0, .client = kSmallClient, .frame = none, .phase = P::Waiting, .area = QRect()},
          {.on = On::Tick, .at = 50, .client = kSmallClient, .area = QRect()},
          {.on = On::Configured, .at = 1100, .client = QRect(302, 221, 600, 400), .before = kSmallClient, .phase = P::Settled,
           .area = QRect()}}},
        {"a placement given to a framed window waits for the window manager's answer",
         {{.on = On::Placed, .at = 0, .client = kFittedClient},
          {.on = On::Configured, .at = 50, .client = kBigClient, .before = kFittedClient, .act = A::Fit, .target = kFittedClient},
          {.on = On::Tick, .at = 1050, .client = kFittedClient, .phase = P::Settled}}},
    };
    for (const KeeperScenario& s : scenarios) {
        SCOPED_TRACE(s.name);
        FrameKeeping keeper;
        int n = 0;
        for (const KeeperStep& step : s.steps) {
            SCOPED_TRACE(++n);
            const FrameView v = keeperView(step.client, step.frame, step.exposed, step.area);
            const FrameView before = keeperView(step.before, step.frame, true, step.area);
            FrameKeeping::Decision d;
            switch (step.on) {
            case On::Shown: d = keeper.shown(step.at, step.framing, v, step.positioned); break;
            case On::Placed: d = keeper.placed(step.at, step.framing, v); break;
            case On::PlacedFrame: d = keeper.placedFrame(step.at, step.framing, v, step.expected, step.centred); break;
            case On::ProgramSet: keeper.programSet(step.client); break;
            case On::ProgramResized: keeper.programResized(step.client.size()); break;
            case On::Configured: d = keeper.configured(step.at, before, v); break;
            case On::Grew: d = keeper.grewItself(step.at, before, v); break;
            case On::Pressed: d = keeper.pressed(); break;
            case On::Tick: d = keeper.tick(step.at, v); break;
            case On::Hidden: d = keeper.hidden(step.client, step.frame); break;
            }
            EXPECT_EQ(int(d.act), int(step.act));
            EXPECT_EQ(d.target, step.target);
            EXPECT_EQ(int(keeper.phase()), int(step.phase));
        }
    }
}

TEST(FrameKeeping, PollsOnlyWhileTheFrameIsAwaitedAndWakesOnceToEndThePlacing)
{
    FrameKeeping keeper;
    EXPECT_FALSE(keeper.wakeIn(0)) << "idle";
    keeper.shown(0, Framing::Later, keeperView(kBigClient, {}));
    EXPECT_EQ(keeper.wakeIn(0), FrameKeeping::kPollMs);
    keeper.tick(100, keeperView(kBigClient, kWmFrame));
    EXPECT_EQ(keeper.wakeIn(600), 500) << "once, when the window manager should have gone quiet";
    keeper.tick(1100, keeperView(kFittedClient, kWmFrame));
    EXPECT_FALSE(keeper.wakeIn(1100)) << "settled";
}

TEST(FrameKeeping, AWindowShownAgainComesBackWhereItWasHidden)
{
    const QRect hiddenAt(100, 100, 600, 400);
    const QRect letGo(98, 79, 600, 400); // where its frame's corner was
    const QRect elsewhere(300, 200, 600, 400);
    struct Change {
        QRect client;
        bool bySystem;
    };
    struct Case {
        const char* what;
        std::vector<Change> changes; // while hidden
        QRect shownAt;
        FrameKeeping::Decision showing;
    };
    using A = KeeperAct;
    const Case cases[] = {
        {"not moved while hidden", {}, hiddenAt, {}},
        {"moved by the window manager letting go of it: back where it was hidden", {{letGo, true}}, letGo, {A::Move, hiddenAt}},
        {"the window manager's move repeated by Qt as the program's is still the window manager's",
         {{letGo, true}, {letGo, false}}, letGo, {A::Move, hiddenAt}},
        {"moved by the program after the window manager let go of it: where the program put it",
         {{letGo, true}, {elsewhere, false}}, elsewhere, {}},
        {"moved by the window manager after the program moved it: back where the program put it",
         {{elsewhere, false}, {letGo, true}}, letGo, {A::Move, elsewhere}},
        {"not moved by the window system: it stays where it is shown", {}, elsewhere, {}},
        {"moved away and back by the window system: nothing to put back", {{letGo, true}, {hiddenAt, true}}, hiddenAt, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FrameKeeping keeper;
        EXPECT_FALSE(keeper.changedWhileHidden(elsewhere, true)) << "never hidden: nothing is noted";
        keeper.shown(0, Framing::Later, keeperView(hiddenAt, kWmFrame));
        keeper.hidden(hiddenAt, kWmFrame);
        EXPECT_TRUE(keeper.wasHidden());
        for (const Change& ch : c.changes) EXPECT_TRUE(keeper.changedWhileHidden(ch.client, ch.bySystem));
        EXPECT_EQ(keeper.showing(c.shownAt), c.showing);
        EXPECT_FALSE(keeper.wasHidden());
        EXPECT_EQ(keeper.showing(c.shownAt), FrameKeeping::Decision{}) << "once per hiding";
    }
}

TEST(FrameKeeping, TheNoticeOfWhereTheWindowManagerLetGoIsDroppedOnceWhileTheWindowIsPlaced)
{
    const QRect hiddenAt(100, 100, 600, 400);
    const QRect letGo(98, 79, 600, 400);
    {
        SCOPED_TRACE("framed when hidden, placed again");
        FrameKeeping keeper;
        keeper.hidden(hiddenAt, kWmFrame);
        EXPECT_FALSE(keeper.letGoNotice(letGo)) << "read while hidden: the window manager letting go of it, not yet its late notice";
        keeper.showing(hiddenAt);
        keeper.shown(0, Framing::Later, keeperView(hiddenAt, {}), true);
        EXPECT_FALSE(keeper.letGoNotice(hiddenAt)) << "where it is shown";
        EXPECT_TRUE(keeper.letGoNotice(letGo));
        EXPECT_FALSE(keeper.letGoNotice(letGo)) << "once";
    }
    {
        SCOPED_TRACE("no frame known when hidden");
        FrameKeeping keeper;
        keeper.hidden(hiddenAt, {});
        keeper.shown(0, Framing::Later, keeperView(hiddenAt, {}), true);
        EXPECT_FALSE(keeper.letGoNotice(letGo));
        EXPECT_FALSE(keeper.letGoNotice(hiddenAt));
    }
    {
        SCOPED_TRACE("hidden again before its frame was known: the earlier let-go is over");
        FrameKeeping keeper;
        keeper.hidden(hiddenAt, kWmFrame);
        keeper.showing(hiddenAt);
        keeper.shown(0, Framing::Later, keeperView(hiddenAt, {}), true);
        keeper.hidden(hiddenAt, {});
        keeper.showing(hiddenAt);
        keeper.shown(100, Framing::Later, keeperView(hiddenAt, {}), true);
        EXPECT_FALSE(keeper.letGoNotice(letGo));
    }
    {
        SCOPED_TRACE("settled: a move there is the user's");
        FrameKeeping keeper;
        keeper.hidden(hiddenAt, kWmFrame);
        keeper.shown(0, Framing::Later, keeperView(hiddenAt, {}), true);
        keeper.tick(50, keeperView(hiddenAt, kWmFrame));
        keeper.tick(1050, keeperView(hiddenAt, kWmFrame));
        ASSERT_EQ(int(keeper.phase()), int(KeeperPhase::Settled));
        EXPECT_FALSE(keeper.letGoNotice(letGo));
        SCOPED_TRACE("then placed anew by the program: a move there is the window manager's answer");
        keeper.placed(2000, Framing::Later, keeperView(kSmallClient, {}));
        ASSERT_TRUE(keeper.placing());
        EXPECT_FALSE(keeper.letGoNotice(letGo));
    }
}

TEST(FrameKeeping, AWindowGoesOntoTheScreenByTheFrameItWillGetBeforeItIsMapped)
{
    struct Case {
        const char* what;
        QRect client;
        QMargins frame;
        bool positioned;
        FrameKeeping::Decision d;
    };
    using A = KeeperAct;
    const Case cases[] = {
        {"on the screen already", kSmallClient, kWmFrame, true, {}},
        {"no frame expected", kBigClient, {}, true, {}},
        {"put by the program: fitted where it was put", kBigClient, kWmFrame, true, {A::Fit, kFittedClient}},
        {"left to the window manager: only made smaller", QRect(50, 60, 1100, 900), kWmFrame, false,
         {A::Fit, QRect(50, 60, 1019, 744)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(FrameKeeping::beforeMapped(keeperView(c.client, c.frame), c.positioned), c.d);
    }
}

TEST(FrameKeeping, AMaximisedWindowReturnsToItsLastNormalPlace)
{
    const QRect user(140, 90, 600, 400);
    const QRect filling(2, 21, 1019, 744);
    const QRect maximised(0, 21, 1024, 747);
    struct Case {
        const char* what;
        std::vector<std::pair<QRect, bool>> seen; // client, fills the screen
        QSize now;
        std::optional<QRect> normal;
    };
    const Case cases[] = {
        {"none seen", {}, maximised.size(), std::nullopt},
        {"the last normal one", {{kSmallClient, false}, {user, false}}, maximised.size(), user},
        {"not the size the window has now (reported before its state)", {{user, false}, {maximised, false}},
         maximised.size(), user},
        {"one filling the screen only where there is no other", {{user, false}, {filling, true}}, maximised.size(), user},
        {"one filling the screen where there is no other", {{filling, true}}, maximised.size(), filling},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FrameKeeping keeper;
        for (const auto& [client, fills] : c.seen) keeper.normalSeen(client, fills);
        EXPECT_EQ(keeper.normalToReturnTo(c.now), c.normal);
    }
    FrameKeeping keeper;
    keeper.normalSeen(kSmallClient, false);
    keeper.normalGiven(user);
    EXPECT_EQ(keeper.normalToReturnTo(maximised.size()), user) << "the program's own placement replaces what was seen";

    // Only the last few places count, each once however often it is
    // reported.
    FrameKeeping often;
    often.normalSeen(user, false);
    for (int i = 0; i < 10; ++i) often.normalSeen(filling, true);
    EXPECT_EQ(often.normalToReturnTo(maximised.size()), user) << "one place reported again and again";
    for (int i = 1; i <= 6; ++i) often.normalSeen(filling.adjusted(0, 0, -i, -i), true);
    EXPECT_EQ(often.normalToReturnTo(maximised.size()), filling.adjusted(0, 0, -6, -6)) << "six later ones";
}

TEST(FrameKeeping, OnlyTheWindowManagersEnlargingOfAWindowFittedToTheScreenIsUndone)
{
    const QRect filling(2, 21, 1019, 744);
    FrameKeeping keeper;
    keeper.normalSeen(filling, true);
    EXPECT_FALSE(keeper.enlargedWhilePlacing()) << "not being placed";
    keeper.shown(0, Framing::Later, keeperView(filling, {}), true);
    EXPECT_TRUE(keeper.enlargedWhilePlacing()) << "the frame awaited";
    keeper.tick(50, keeperView(filling, kWmFrame));
    EXPECT_TRUE(keeper.enlargedWhilePlacing()) << "placed";
    keeper.normalSeen(kSmallClient, false);
    EXPECT_FALSE(keeper.enlargedWhilePlacing()) << "a window smaller than the screen";
    keeper.normalSeen(filling, true);
    keeper.pressed();
    EXPECT_FALSE(keeper.enlargedWhilePlacing()) << "the user's";
}

TEST(FrameKeeping, TheOneFitOfAWindowIntoAnArea)
{
    struct Case {
        const char* what;
        QRect client;
        QMargins frame;
        QRect area;
        bool shrink;
        QRect fitted;
    };
    const Case cases[] = {
        {"inside already", QRect(100, 100, 300, 200), kWmFrame, kKeeperArea, true, QRect(100, 100, 300, 200)},
        {"bigger than the area: made smaller, frame included", QRect(251, 220, 1300, 760), kWmFrame, kKeeperArea, true,
         kFittedClient},
        {"below the bottom: moved up over its bottom border, a pixel short of the edge", QRect(370, 128, 650, 640), kWmFrame, kKeeperArea, true,
         QRect(370, 125, 650, 640)},
        {"past the right edge: moved left over its border, a pixel short of the edge", QRect(374, 100, 650, 640), kWmFrame, kKeeperArea, true,
         QRect(371, 100, 650, 640)},
        {"far off to the left and above: the title bar comes onto the area", QRect(-4000, -3000, 300, 200), kWmFrame,
         kKeeperArea, true, QRect(2, 21, 300, 200)},
        {"too big and not to be made smaller: the top left corner on the area", QRect(300, 300, 1100, 800), kWmFrame,
         kKeeperArea, false, QRect(2, 21, 1100, 800)},
        {"an area beside the origin (a second screen, a panel on top)", QRect(0, 0, 300, 200), kWmFrame,
         QRect(1024, 30, 800, 570), true, QRect(1026, 51, 300, 200)},
        {"no area: left as it is", QRect(-50, -50, 300, 200), kWmFrame, QRect(), true, QRect(-50, -50, 300, 200)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(fitFrame(c.client, c.frame, c.area, c.shrink), c.fitted);
    }
}

// ---- the keeper on real windows ----------------------------------------------------

namespace {

// The window system as the test makes it: frames and exposure set by hand.
class FakeFrames final : public FrameSource {
public:
    Framing framingOf = Framing::Later;
    QMargins frameOf;
    std::map<const QWidget*, QMargins> frameFor; // a window's own, where it differs from frameOf
    QMargins announcedOf; // what the window manager says before it frames a window
    bool exposedOf = true;
    bool buttonHeldOf = false;
    Framing framing(const QWidget* w) const override
    {
        return w->windowFlags() & Qt::FramelessWindowHint ? Framing::Never : framingOf;
    }
    QMargins frame(const QWidget* w) const override
    {
        if (onFrameRead) onFrameRead(w);
        const auto own = frameFor.find(w);
        return own != frameFor.end() ? own->second : frameOf;
    }
    bool exposed(const QWidget*) const override { return exposedOf; }
    QMargins announced(const QWidget* w) const override
    {
        ++asked;
        if (onAnnounced) onAnnounced(w);
        // The window manager is asked through the window's native window.
        if (announcesNativeOnly && !(w->windowHandle() && w->windowHandle()->handle())) return {};
        // A window manager answers a moment after it is asked: the answer is
        // there from the next reading on.
        if (answersLater && askedOf.insert(w).second) return {};
        if (held(w)) return {};
        return announcedOf;
    }
    bool watchAnnounced(const QWidget* w, QObject* context, std::function<void()> answered) const override
    {
        if (held(w))
            watches.push_back({w, context, std::move(answered)});
        else // (the answer is there)
            QMetaObject::invokeMethod(context, std::move(answered), Qt::QueuedConnection);
        return true;
    }
    void unanswered(const QWidget*) const override { ++leftUnanswered; }
    // The window manager answers every question asked so far; the answers
    // are taken as the event loop runs.
    void answerAll()
    {
        answerAllLater();
        QCoreApplication::sendPostedEvents();
    }
    // The answers are there, the notices of them not handled yet.
    void answerAllLater()
    {
        holdsAnswers = false;
        for (auto& watch : std::exchange(watches, {}))
            if (watch.context) QMetaObject::invokeMethod(watch.context, std::move(watch.answered), Qt::QueuedConnection);
    }
    // The window manager answers for the windows `which` picks only, the
    // others' answers still held.
    void answerOnly(std::function<bool(const QWidget*)> which)
    {
        answeredWhere.push_back(std::move(which));
        std::vector<Watch> still;
        for (auto& watch : std::exchange(watches, {})) {
            if (held(watch.window))
                still.push_back(std::move(watch));
            else if (watch.context)
                QMetaObject::invokeMethod(watch.context, std::move(watch.answered), Qt::QueuedConnection);
        }
        watches = std::move(still);
        QCoreApplication::sendPostedEvents();
    }
    bool held(const QWidget* w) const
    {
        return holdsAnswers && std::none_of(answeredWhere.begin(), answeredWhere.end(), [w](const auto& which) { return which(w); });
    }
    struct Watch {
        const QWidget* window;
        QPointer<QObject> context;
        std::function<void()> answered;
    };
    std::vector<std::function<bool(const QWidget*)>> answeredWhere;
    bool announcesNativeOnly = false;
    mutable int asked = 0; // announcements read
    mutable int leftUnanswered = 0;
    mutable std::vector<Watch> watches;
    bool answersLater = false;
    bool holdsAnswers = false; // too busy to answer until answerAll
    mutable std::set<const QWidget*> askedOf;
    std::function<void(const QWidget*)> onAnnounced;
    std::function<void(const QWidget*)> onFrameRead;
    bool buttonHeld() const override { return buttonHeldOf; }
    bool enlargedOf = false; // the window manager shows the window maximised
    bool enlarged(const QWidget*) const override { return enlargedOf; }
};

// Installs the stand-ins for the window system and the clock for a test.
class KeeperStandIns {
public:
    KeeperStandIns()
    {
        previousSource_ = setFrameSource(frames);
        previousClock_ = setKeeperClock([this] { return now; });
    }
    ~KeeperStandIns()
    {
        setFrameSource(previousSource_);
        setKeeperClock(previousClock_);
    }
    KeeperStandIns(const KeeperStandIns&) = delete;
    KeeperStandIns& operator=(const KeeperStandIns&) = delete;

    std::shared_ptr<FakeFrames> frames = std::make_shared<FakeFrames>();
    qint64 now = 0;

private:
    std::shared_ptr<FrameSource> previousSource_;
    KeeperClock previousClock_;
};

QTimer* keeperTimer(QWidget& w) { return w.findChild<QTimer*>(QStringLiteral("forms_frameKeeperTimer")); }

// The keeper's timer runs out (its interval is the keeper's business; the
// clock is the test's).
void keeperTimerRunsOut(QWidget& w)
{
    QTimer* timer = keeperTimer(w);
    ASSERT_TRUE(timer);
    ASSERT_TRUE(timer->isActive());
    QMetaObject::invokeMethod(timer, "timeout");
}

// Swallows the move and resize events that Qt itself sends as a window's
// geometry is set, so that the window system's own can follow.
class GeometrySilence final : public QObject {
public:
    bool eventFilter(QObject*, QEvent* e) override
    {
        return (e->type() == QEvent::Move || e->type() == QEvent::Resize) && !e->spontaneous();
    }
};

// What the window system reports when the window manager, or the user
// through it, moves or resizes a window; heard: the keeper has answered it
// before the program goes on (else its notice is still on its way).
void windowSystemConfigures(QWidget& w, const QRect& client, bool heard = true)
{
    const QRect old = w.geometry();
    {
        GeometrySilence silence;
        w.installEventFilter(&silence);
        w.setGeometry(client);
        w.removeEventFilter(&silence);
    }
    QMoveEvent move(client.topLeft(), old.topLeft());
    // Sent as the window system sends them (sendEvent would mark them as
    // the program's own).
    QSpontaneKeyEvent::setSpontaneous(&move);
    qApp->notify(&w, &move);
    QResizeEvent resize(client.size(), old.size());
    QSpontaneKeyEvent::setSpontaneous(&resize);
    qApp->notify(&w, &resize);
    // The keeper answers once the events are through; the off-screen
    // platform reports each geometry set back to the window a moment later.
    if (heard)
        for (int round = 0; round < 4; ++round) QCoreApplication::processEvents();
}

// The screen of the test and the fit of a rectangle too big for it.
QRect testScreen() { return QGuiApplication::primaryScreen()->availableGeometry(); }

// Twice the centre of a rectangle, so that half pixels count.
QPoint centreOf(const QRect& r) { return QPoint(2 * r.x() + r.width(), 2 * r.y() + r.height()); }

} // namespace

TEST(FrameKeeper, OneKeeperPerWindowHoweverOftenItIsPlacedAndShown)
{
    KeeperStandIns standIns;
    QWidget w;
    setWindowPlacement(&w, {0, 1500, 1500, 4500, 3000});
    setWindowPlacement(&w, {0, 3000, 1500, 4500, 3000});
    w.show();
    keepFrameOnScreen(&w);
    keepFrameOnScreen(&w);
    EXPECT_EQ(w.findChildren<QObject*>(QStringLiteral("forms_frameKeeper")).size(), 1);
}

TEST(FrameKeeper, NothingWatchesOrPollsWhereNoFrameIsAwaited)
{
    // The real window system of the tests: the off-screen platform frames a
    // window as it shows it, and a frameless window has none.
    QWidget framed;
    framed.setGeometry(100, 100, 300, 200);
    framed.show();
    keepFrameOnScreen(&framed);
    ASSERT_TRUE(keeperTimer(framed));
    EXPECT_FALSE(keeperTimer(framed)->isActive()) << "framed at once: no poll";
    QWidget frameless;
    frameless.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    frameless.show();
    keepFrameOnScreen(&frameless);
    setWindowPlacement(&frameless, {0, 1500, 1500, 4500, 3000});
    EXPECT_FALSE(frameless.findChild<QObject*>(QStringLiteral("forms_frameKeeper")));

    // No window manager: the window is on screen and no frame comes.
    KeeperStandIns standIns;
    QWidget unframed;
    unframed.show();
    keepFrameOnScreen(&unframed);
    keeperTimerRunsOut(unframed);
    standIns.now = FrameKeeping::kUnframedMs;
    keeperTimerRunsOut(unframed);
    EXPECT_FALSE(keeperTimer(unframed)->isActive()) << "stopped two seconds after it was shown";
}

TEST(FrameKeeper, FitsOnceTheFrameIsKnownAndLeavesTheUsersDragAlone)
{
    KeeperStandIns standIns;
    const QRect screen = testScreen();
    // (A pixel short of the screen's right and bottom edges.)
    const QRect fitted = screen.marginsRemoved(kWmFrame).adjusted(0, 0, -1, -1);
    QWidget w;
    // Restored from a bigger screen before the window manager framed it.
    setWindowPlacement(&w, {0, 0, 0, pixelsToTwipsX(screen.width() + 400), pixelsToTwipsY(screen.height() + 300)});
    w.show();
    keepFrameOnScreen(&w);
    const QRect unframed = w.geometry();
    keeperTimerRunsOut(w);
    EXPECT_EQ(w.geometry(), unframed) << "no frame yet";
    standIns.frames->frameOf = kWmFrame;
    standIns.now = 100;
    keeperTimerRunsOut(w);
    EXPECT_EQ(w.geometry(), fitted) << "the whole frame, bottom border included, on the screen";

    // The window manager answers with its own idea of the size: fitted again.
    standIns.now = 150;
    windowSystemConfigures(w, screen);
    EXPECT_EQ(w.geometry(), fitted);
    // Then the user drags it past the screen's edge at once, and on (the
    // keeper's tick that ends the placing may come late on a busy machine).
    standIns.now = 300;
    const QRect dragged(fitted.left() + 300, fitted.top() + 200, fitted.width(), fitted.height());
    windowSystemConfigures(w, dragged);
    EXPECT_EQ(w.geometry(), dragged) << "the user's drag stands";
    standIns.now = 1500;
    const QRect further(dragged.topLeft() + QPoint(40, 30), dragged.size());
    windowSystemConfigures(w, further);
    EXPECT_EQ(w.geometry(), further);
    EXPECT_FALSE(keeperTimer(w)->isActive());
}

TEST(FrameKeeper, APressEndsThePlacingAndGrowingItselfMovesItBack)
{
    KeeperStandIns standIns;
    const QRect screen = testScreen();
    const QRect whole(screen.left() + 50, screen.top() + 200, 300, 200);
    QWidget w;
    w.setGeometry(whole);
    w.show();
    keepFrameOnScreen(&w);
    standIns.frames->frameOf = kWmFrame;
    keeperTimerRunsOut(w);
    EXPECT_EQ(w.geometry(), whole);
    EXPECT_TRUE(keeperTimer(w)->isActive()) << "the window manager may still place it";
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 10), QPointF(10, 10), w.mapToGlobal(QPointF(10, 10)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &press);
    EXPECT_FALSE(keeperTimer(w)->isActive()) << "the user has it";
    const QRect dragged(screen.right() - 100, screen.top() + 200, 300, 200);
    windowSystemConfigures(w, dragged);
    EXPECT_EQ(w.geometry(), dragged);

    // Put back whole by the user; the window grows itself past the bottom:
    // moved up, its size kept.
    windowSystemConfigures(w, whole);
    const int height = screen.height() - 100;
    w.resize(300, height);
    EXPECT_EQ(w.geometry(), QRect(whole.left(), screen.bottom() + 1 - kWmFrame.bottom() - height, 300, height));
    // Grown while the user has it partly off the screen: it stays.
    windowSystemConfigures(w, QRect(dragged.topLeft(), QSize(300, 200)));
    w.resize(300, 260);
    EXPECT_EQ(w.geometry(), QRect(dragged.topLeft(), QSize(300, 260)));
}

// A form's VB size and place include the frame the keeper reads, not Qt's
// own reading, which can lag the window manager: a form that kept its least
// height against a frame not known to it yet grew past the screen that the
// keeper had fitted it to.
TEST(FrameKeeper, AFormsSizeAndPlaceIncludeTheFrameTheKeeperReads)
{
    KeeperStandIns standIns;
    standIns.frames->frameOf = QMargins(2, 21, 2, 2);
    QWidget w;
    w.setGeometry(100, 100, 600, 400);
    EXPECT_EQ(windowFrame(&w), QMargins(2, 21, 2, 2));
    EXPECT_EQ(Width(&w), pixelsToTwipsX(604));
    EXPECT_EQ(Height(&w), pixelsToTwipsY(423));
    EXPECT_EQ(Left(&w), pixelsToTwipsX(98));
    EXPECT_EQ(Top(&w), pixelsToTwipsY(79));
    // A height set counts the frame in: the client area is what is left.
    setHeight(&w, pixelsToTwipsY(500));
    EXPECT_EQ(w.geometry().height(), 477);
    // No longer framed (hidden): the frame the window manager drew last
    // counts, as the one it will likely get again.
    standIns.frames->frameOf = QMargins();
    EXPECT_EQ(Height(&w), pixelsToTwipsY(500));
}

// metacity lets go of a hidden window by putting its client area where its
// frame's corner was: a window shown again walked up a title bar at every
// showing. Shown again, it is where it was hidden, or where the program put
// it while it was hidden.
TEST(FrameKeeper, AWindowMovedByTheWindowManagerWhileHiddenIsShownAgainWhereItWas)
{
    KeeperStandIns standIns;
    const QRect screen = testScreen();
    const QRect where(screen.left() + 200, screen.top() + 150, 300, 200);
    auto letGo = [](const QRect& client) { return client.translated(-kWmFrame.left(), -kWmFrame.top()); };
    QWidget w;
    w.setGeometry(where);
    w.show();
    keepFrameOnScreen(&w);
    standIns.frames->frameOf = kWmFrame;
    standIns.now = 100;
    keeperTimerRunsOut(w);
    for (int showing = 1; showing <= 3; ++showing) {
        SCOPED_TRACE(showing);
        w.hide();
        standIns.frames->frameOf = QMargins();
        windowSystemConfigures(w, letGo(w.geometry()));
        w.show();
        keepFrameOnScreen(&w);
        EXPECT_EQ(w.geometry(), where);
        standIns.frames->frameOf = kWmFrame;
        standIns.now += 5000;
        keeperTimerRunsOut(w);
    }
    // Placed by the program while hidden: shown there.
    const QRect elsewhere = where.translated(120, 80);
    w.hide();
    standIns.frames->frameOf = QMargins();
    windowSystemConfigures(w, letGo(where));
    w.setGeometry(elsewhere);
    w.show();
    keepFrameOnScreen(&w);
    EXPECT_EQ(w.geometry(), elsewhere);
}

// openbox reparents a window before it places it: the window system reports
// the client area at the frame's offset from the screen's corner for a
// moment. The splash, centred before its frame was known and hidden and
// shown again modally at once, was hidden before the keeper had heard of
// that, and was mapped again there (at the screen's corner). Shown again, it
// is back where the program put it before it is mapped, and is put right by
// the frame it gets.
TEST(FrameKeeper, AWindowHiddenBeforeTheKeeperHeardWhereTheWindowSystemHadItIsShownAgainWhereItWasPut)
{
    KeeperStandIns standIns;
    const QRect screen = testScreen();
    QWidget w;
    w.resize(300, 200);
    w.winId();
    centreWindowFrame(&w);
    const QRect put = w.geometry();
    w.show();
    keepFrameOnScreen(&w);
    windowSystemConfigures(w, QRect(screen.topLeft() + QPoint(kWmFrame.left(), kWmFrame.top()), put.size()), false);
    w.hide();
    QCoreApplication::processEvents();
    w.show();
    keepFrameOnScreen(&w);
    EXPECT_EQ(w.geometry(), put) << "shown again where the program put it";
    EXPECT_EQ(w.windowHandle()->geometry(), put) << "mapped there";
    standIns.frames->frameOf = kWmFrame;
    standIns.now = 100;
    keeperTimerRunsOut(w);
    EXPECT_LE((centreOf(w.geometry().marginsAdded(kWmFrame)) - centreOf(screen)).manhattanLength(), 2)
        << "centred by the frame it got";
}

// The window manager's notice of where it let go of a hidden window
// (metacity: the client where its frame's corner was) can come after the
// program showed the window again, Qt not having heard of it before: it is no
// answer to the place the window is being put at, which stays. (Taken for a
// window manager's misreading of the place, it was asked for a title bar
// lower, where the window stood a second.)
TEST(FrameKeeper, TheNoticeOfALetGoComingAfterTheWindowIsShownAgainIsNoAnswer)
{
    KeeperStandIns standIns;
    const QRect screen = testScreen();
    const QRect where(screen.left() + 200, screen.top() + 150, 300, 200);
    QWidget w;
    w.setGeometry(where);
    w.show();
    keepFrameOnScreen(&w);
    standIns.frames->frameOf = kWmFrame;
    standIns.now = 100;
    keeperTimerRunsOut(w);
    standIns.now = 5000;
    if (keeperTimer(w)->isActive()) keeperTimerRunsOut(w);
    w.hide();
    standIns.frames->frameOf = QMargins();
    w.show();
    keepFrameOnScreen(&w);
    // Framed again where the program showed it.
    standIns.frames->frameOf = kWmFrame;
    standIns.now += 10;
    keeperTimerRunsOut(w);
    ASSERT_EQ(w.geometry(), where);
    const QRect letGo = where.translated(-kWmFrame.left(), -kWmFrame.top());
    windowSystemConfigures(w, letGo);
    EXPECT_EQ(w.geometry(), letGo) << "nothing asked for in answer to it";
    windowSystemConfigures(w, where);
    for (int tick = 0; tick < 4 && keeperTimer(w)->isActive(); ++tick) {
        standIns.now += 1500;
        keeperTimerRunsOut(w);
    }
    EXPECT_EQ(w.geometry(), where);
}

// Nothing waits for the window manager's answer: a window takes the frame
// announced for it once it is there, else the one drawn or announced around
// a window of its kind (a dialog made anew each time it opens), else a guess
// (the frame of another framed window), put right once it is framed.
TEST(FrameKeeper, AWindowIsPlacedByWhatIsKnownOfItsFrameWithoutWaiting)
{
    KeeperStandIns standIns;
    standIns.frames->answersLater = true;
    const QMargins drawn(4, 30, 4, 4), announced(5, 37, 5, 5);
    standIns.frames->announcedOf = announced;
    QWidget first;
    EXPECT_EQ(expectedFrame(&first), QMargins()) << "asked, not answered yet, nothing known";
    EXPECT_EQ(expectedFrame(&first), announced) << "answered since";
    standIns.frames->frameFor[&first] = drawn;
    EXPECT_EQ(windowFrame(&first), drawn);

    struct Case {
        const char* what;
        std::function<void(QWidget&)> make;
        bool answered; // its own answer is there
        QMargins expected;
    };
    const Case cases[] = {
        {"of the same kind", [](QWidget&) {}, false, drawn},
        {"of the same kind, its own answer there", [](QWidget&) {}, true, announced},
        {"of another kind (a fixed size): a guess, the last frame drawn", [](QWidget& w) { w.setFixedSize(200, 100); }, false, drawn},
        {"of another kind, its own answer there", [](QWidget& w) { w.setFixedSize(200, 100); }, true, announced},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget w;
        c.make(w);
        // (A widget made where one of an earlier case was is a new window.)
        standIns.frames->askedOf.erase(&w);
        if (c.answered) standIns.frames->askedOf.insert(&w);
        EXPECT_EQ(expectedFrame(&w), c.expected);
    }
}

// A window of a kind asked ahead, as the program starts, is placed by the
// frame announced for that kind when it is first shown, before its own
// answer is there; each kind by its own (openbox draws no resize handle
// around a window of a fixed size), also the frames of the forms' border
// styles.
TEST(FrameKeeper, TheFrameOfAKindAskedAheadPlacesTheFirstWindowOfThatKind)
{
    KeeperStandIns standIns;
    standIns.frames->answersLater = true;
    const QMargins sizable(5, 37, 5, 9), fixed(5, 37, 5, 5);
    standIns.frames->onAnnounced = [&](const QWidget* w) {
        standIns.frames->announcedOf = w->minimumSize() == w->maximumSize() ? fixed : sizable;
    };
    askFrameAhead(Qt::Window | Qt::WindowTitleHint, false, Qt::NonModal);
    askFrameAhead(Qt::Window | Qt::WindowTitleHint, true, Qt::NonModal);
    askFormFramesAhead();
    QWidget plain(nullptr, Qt::Window | Qt::WindowTitleHint), small(nullptr, Qt::Window | Qt::WindowTitleHint),
        other(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint);
    small.setFixedSize(200, 100);
    EXPECT_EQ(expectedFrame(&plain), sizable);
    EXPECT_EQ(expectedFrame(&small), fixed);
    EXPECT_EQ(expectedFrame(&other), QMargins()) << "a kind not asked ahead";

    struct Case {
        int32_t style;
        bool modal;
        QMargins expected;
    };
    const Case cases[] = {{vbFixedSingle, false, fixed},   {vbSizable, false, sizable},          {vbFixedDialog, true, fixed},
                          {vbFixedToolWindow, false, fixed}, {vbSizableToolWindow, true, sizable}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        Form form;
        form.setBorderStyle(c.style);
        if (c.style == vbFixedSingle || c.style == vbFixedDialog || c.style == vbFixedToolWindow) form.setFixedSize(200, 100);
        if (c.modal) {
            form.setWindowFlags(form.windowFlags() & ~Qt::WindowMinMaxButtonsHint);
            form.setWindowModality(Qt::ApplicationModal);
        }
        form.winId();
        EXPECT_EQ(expectedFrame(&form), c.expected);
    }
}

// A window placed by its frame at a size below the least one its resize
// handler keeps is grown by the handler as it is shown, after the keeper saw
// the resize and with no event of its own: it keeps that least size once it
// is framed, never asked back to the smaller one (the report viewer's right
// edge flickered as it grew again).
TEST(FrameKeeper, AWindowGrownAsItIsShownIsNotAskedBackSmaller)
{
    KeeperStandIns standIns;
    class AtLeast : public QWidget {
    protected:
        void resizeEvent(QResizeEvent* e) override
        {
            QWidget::resizeEvent(e);
            if (width() < 640) resize(640, height());
        }
    } w;
    std::vector<int> widths;
    struct Widths : QObject {
        std::vector<int>* widths = nullptr;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Resize) widths->push_back(static_cast<QResizeEvent*>(e)->size().width());
            return false;
        }
    } seen;
    seen.widths = &widths;
    w.resize(633, 300);
    moveWindowFrameTo(&w, QPoint(200, 150));
    w.installEventFilter(&seen);
    w.show();
    keepFrameOnScreen(&w);
    ASSERT_EQ(w.width(), 640) << "grown by its own handler as it is shown";
    widths.clear();
    standIns.frames->frameOf = kWmFrame;
    standIns.now = 100;
    keeperTimerRunsOut(w);
    for (const int width : widths) EXPECT_GE(width, 640) << "asked back to " << width;
    EXPECT_EQ(w.width(), 640);
}

// A window of a fixed size is one when the window manager is asked for the
// frame it will draw: openbox announces the frame by the size hints the
// window has then, with a resize handle for a window that can be resized,
// and the splash, centred by that, stood off centre by half the handle
// until its real frame was known.
TEST(FrameKeeper, AWindowOfAFixedSizeIsSoWhenItsFrameIsAnnounced)
{
    KeeperStandIns standIns;
    standIns.frames->announcedOf = kWmFrame;
    std::optional<bool> fixedWhenAsked;
    standIns.frames->onAnnounced = [&](const QWidget* w) {
        if (!fixedWhenAsked) fixedWhenAsked = w->minimumSize() == w->maximumSize();
    };
    class Fixed : public Form {
    public:
        Fixed() : Form(QStringLiteral("frmFixed")) { setBorderStyle(vbFixedDialog); }
    } frm;
    frm.resize(300, 200);
    frm.Show();
    ASSERT_TRUE(fixedWhenAsked.has_value()) << "the frame was asked for";
    EXPECT_TRUE(*fixedWhenAsked);
    frm.Unload();
}

// Before a window manager has framed a window, the frame it announces for it
// is the one the window will get; a window larger than the screen is fitted
// by it before the window manager maps it (xfwm4 maximised a main window
// mapped too big for a small screen, metacity made one the size of the
// screen full-screen).
TEST(FrameKeeper, TheFrameTheWindowManagerAnnouncesFitsAWindowBeforeItIsMapped)
{
    KeeperStandIns standIns;
    const QRect screen = testScreen();
    const QMargins announced(5, 37, 5, 5);
    QWidget other;
    other.show();
    standIns.frames->frameOf = QMargins();
    QWidget w;
    EXPECT_TRUE(expectedFrame(&w).isNull()) << "nothing said and no other window framed";
    standIns.frames->frameFor[&other] = QMargins(3, 25, 3, 3);
    EXPECT_EQ(expectedFrame(&w), QMargins(3, 25, 3, 3)) << "the frame of another window of the program";
    standIns.frames->frameFor.erase(&other);
    standIns.frames->announcedOf = announced;
    EXPECT_EQ(expectedFrame(&w), announced);
    standIns.frames->frameOf = kWmFrame;
    EXPECT_EQ(expectedFrame(&w), kWmFrame) << "its own frame once it has one";
    standIns.frames->frameOf = QMargins();

    struct Case {
        const char* what;
        QRect client;
        bool placed;
        QRect fitted;
    };
    // (A pixel short of the screen's right and bottom edges.)
    const QRect fittedWhole = screen.marginsRemoved(announced).adjusted(0, 0, -1, -1);
    const Case cases[] = {
        {"the size of the screen at its corner", screen, true, fittedWhole},
        {"larger than the screen", QRect(screen.topLeft() + QPoint(20, 10), screen.size() + QSize(300, 200)), true, fittedWhole},
        {"left to the window manager to place: only its size changes", QRect(screen.topLeft(), screen.size() + QSize(0, 50)), false,
         QRect(screen.topLeft(), fittedWhole.size())},
        {"on the screen with its frame: left as it is", QRect(screen.topLeft() + QPoint(100, 100), QSize(300, 200)), true,
         QRect(screen.topLeft() + QPoint(100, 100), QSize(300, 200))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        standIns.frames->frameOf = QMargins();
        QWidget window;
        window.setGeometry(c.client);
        if (!c.placed) window.setAttribute(Qt::WA_Moved, false);
        window.show();
        keepFrameOnScreen(&window);
        EXPECT_EQ(window.size(), c.fitted.size());
        // (The off-screen platform may shift a shown window by its own frame.)
        EXPECT_LE((window.pos() - c.fitted.topLeft()).manhattanLength(), 4);
        if (c.placed) {
            // Framed as announced: it stays so.
            standIns.frames->frameOf = announced;
            keeperTimerRunsOut(window);
            EXPECT_EQ(window.geometry(), c.fitted);
        }
    }
}

// The main window placed before its frame is known, when no window of the
// program is framed then (the splash framed and hidden, the window manager
// too busy to announce a frame): fitted to the screen by the frame the
// window manager drew last, not as big as the screen (which metacity takes
// for a full-screen window).
TEST(FrameKeeper, AWindowPlacedWhenNoneIsFramedIsFittedByTheLastFrameDrawn)
{
    KeeperStandIns standIns;
    const QRect screen = testScreen();
    QWidget main;
    EXPECT_TRUE(expectedFrame(&main).isNull()) << "no frame drawn yet";
    {
        QWidget splash;
        splash.show();
        standIns.frames->frameFor[&splash] = kWmFrame;
        keepFrameOnScreen(&splash);
        splash.hide();
        standIns.frames->frameFor.erase(&splash);
    }
    EXPECT_EQ(expectedFrame(&main), kWmFrame);
    setWindowPlacement(&main, {0, 0, 0, pixelsToTwipsX(screen.width() + 400), pixelsToTwipsY(screen.height() + 300)});
    // (A pixel short of the screen's right and bottom edges.)
    const QRect fitted = screen.marginsRemoved(kWmFrame).adjusted(0, 0, -1, -1);
    EXPECT_EQ(main.geometry(), fitted);
    main.show();
    keepFrameOnScreen(&main);
    EXPECT_EQ(main.geometry(), fitted);
    standIns.frames->frameFor[&main] = kWmFrame;
    keeperTimerRunsOut(main);
    EXPECT_EQ(main.geometry(), fitted) << "framed as expected: it stays so";

    // Another window system (a test's frame source): nothing carried over.
    KeeperStandIns other;
    EXPECT_TRUE(expectedFrame(&main).isNull());
}

// A window manager that maximises a window fitted to the screen as it maps
// it (xfwm4 does so with a frame as big as the screen; a busy one after the
// program's own placement, so that the main window stayed maximised): the
// window gets its normal state back. A window smaller than the screen, or
// one that has been placed already, is maximised by the user: it stays so;
// so does one restored from minimised to maximised, one the program
// maximises itself, and one the user pressed on before the keeper undid it.
TEST(FrameKeeper, AWindowTheWindowManagerMaximisesWhilePlacingItStaysNormal)
{
    const QRect screen = testScreen();
    struct Case {
        const char* what;
        QRect client;
        bool settledFirst;
        bool staysMaximised;
        Qt::WindowStates from = Qt::WindowNoState; // the state the window system reports it left
        bool byProgram = false;
        std::function<void(QWidget&)> before = {}; // what happens before the keeper's answer runs
    };
    const QRect fitted = screen.marginsRemoved(kWmFrame).adjusted(0, 0, -1, -1);
    const auto press = [](QWidget& w) {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 10), QPointF(10, 10), w.mapToGlobal(QPointF(10, 10)),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&w, &press);
    };
    const Case cases[] = {
        {"fitted to the screen, maximised as it is mapped", screen.marginsRemoved(kWmFrame).adjusted(0, 0, -1, -1), false, false},
        {"smaller than the screen", QRect(screen.topLeft() + QPoint(100, 100), QSize(300, 200)), false, true},
        {"fitted to the screen, maximised once placed", screen.marginsRemoved(kWmFrame).adjusted(0, 0, -1, -1), true, true},
        {"fitted to the screen, restored from minimised to maximised", fitted, false, true, Qt::WindowMinimized},
        {"fitted to the screen, maximised by the program", fitted, false, true, Qt::WindowNoState, true},
        {"fitted to the screen, maximised as it is mapped and pressed on at once", fitted, false, true, Qt::WindowNoState, false,
         press},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KeeperStandIns standIns;
        standIns.frames->announcedOf = kWmFrame;
        QWidget w;
        w.setGeometry(c.client);
        w.show();
        keepFrameOnScreen(&w);
        if (c.settledFirst) {
            standIns.frames->frameOf = kWmFrame;
            standIns.now = 100;
            keeperTimerRunsOut(w);
            standIns.now = 2000;
            keeperTimerRunsOut(w);
        }
        if (c.byProgram) {
            w.setWindowState(Qt::WindowMaximized);
        } else {
            // The window manager maximises it, as the window system reports.
            w.overrideWindowState(Qt::WindowMaximized);
            QWindowStateChangeEvent change(c.from);
            QSpontaneKeyEvent::setSpontaneous(&change);
            qApp->notify(&w, &change);
        }
        if (c.before) c.before(w);
        for (int round = 0; round < 4; ++round) QCoreApplication::processEvents();
        EXPECT_EQ(bool(w.windowState() & Qt::WindowMaximized), c.staysMaximised);
    }
}

// Window managers report a window's new state and its new size in either
// order: the normal placement of a maximised window is the one it had
// before, whichever came first (xfwm4 resizes the window first, and the
// whole screen was kept as the main window's normal size).
TEST(FrameKeeper, AMaximisedWindowKeepsTheNormalPlacementItHadBefore)
{
    const QRect screen = testScreen();
    const QRect normal(screen.left() + 140, screen.top() + 90, 570, 350);
    for (const bool sizeFirst : {false, true}) {
        SCOPED_TRACE(sizeFirst ? "the size reported first" : "the state reported first");
        QWidget w;
        w.setGeometry(normal);
        w.show();
        keepFrameOnScreen(&w);
        if (sizeFirst) {
            windowSystemConfigures(w, QRect(normal.topLeft(), screen.size()));
            windowSystemConfigures(w, screen);
            w.setWindowState(Qt::WindowMaximized);
        } else {
            w.setWindowState(Qt::WindowMaximized);
            windowSystemConfigures(w, screen);
        }
        const WindowPlacement p = windowPlacement(&w);
        EXPECT_EQ(p.state, vbMaximized);
        EXPECT_EQ(QRect(twipsToPixelsX(p.left), twipsToPixelsY(p.top), twipsToPixelsX(p.width), twipsToPixelsY(p.height)), normal);
    }
}

// A placement kept maximised gives the window the size it returns to before
// it is maximised: a window manager keeps that, not the size the window had
// before (the main window un-maximised to the size of a first start).
TEST(FrameKeeper, AMaximisedPlacementGivesTheSizeToReturnToFirst)
{
    const QRect screen = testScreen();
    const QRect normal(screen.left() + 140, screen.top() + 90, 570, 350);
    const WindowPlacement kept{vbMaximized, pixelsToTwipsX(normal.x()), pixelsToTwipsY(normal.y()), pixelsToTwipsX(normal.width()),
                               pixelsToTwipsY(normal.height())};
    for (const bool shown : {false, true}) {
        SCOPED_TRACE(shown ? "shown at its first size before" : "not shown yet");
        QWidget w;
        w.setGeometry(screen.left() + 10, screen.top() + 10, 200, 150);
        if (shown) w.show();
        std::vector<std::pair<Qt::WindowStates, QRect>> seen;
        struct Watch final : QObject {
            std::vector<std::pair<Qt::WindowStates, QRect>>& seen;
            QWidget& w;
            Watch(std::vector<std::pair<Qt::WindowStates, QRect>>& s, QWidget& window) : seen(s), w(window) {}
            bool eventFilter(QObject*, QEvent* e) override
            {
                if (e->type() == QEvent::WindowStateChange) seen.emplace_back(w.windowState(), w.geometry());
                return false;
            }
        } watch(seen, w);
        w.installEventFilter(&watch);
        setWindowPlacement(&w, kept);
        w.removeEventFilter(&watch);
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen.front().second, normal) << "the size to return to, given before the window was maximised";
        EXPECT_EQ(windowPlacement(&w), kept);
    }
}

// A maximised placement whose size to return to fills the screen (the user
// had the window nearly as big as the screen) keeps that size: not an
// earlier, smaller one the window had before the placement (the first
// size of a start), which counts over a size that fills the screen only
// where the window manager enlarged the window itself.
TEST(FrameKeeper, AMaximisedPlacementThatFillsTheScreenKeepsItsSizeToReturnTo)
{
    const QRect screen = testScreen();
    QWidget w;
    w.setGeometry(screen.left() + 10, screen.top() + 10, 200, 150);
    w.show();
    keepFrameOnScreen(&w);
    const QRect filling = fitFrame(screen, expectedFrame(&w), screen);
    setWindowPlacement(&w, {vbMaximized, pixelsToTwipsX(filling.x()), pixelsToTwipsY(filling.y()), pixelsToTwipsX(filling.width()),
                            pixelsToTwipsY(filling.height())});
    for (int round = 0; round < 4; ++round) QCoreApplication::processEvents();
    ASSERT_TRUE(w.windowState() & Qt::WindowMaximized);
    const WindowPlacement p = windowPlacement(&w);
    EXPECT_EQ(p.state, vbMaximized);
    EXPECT_EQ(QRect(twipsToPixelsX(p.left), twipsToPixelsY(p.top), twipsToPixelsX(p.width), twipsToPixelsY(p.height)), filling);
}

// A maximised window returns to the last place it had as a normal window:
// one the user gave it after it was shown, and one as wide as the screen but
// not as high (it does not fill the screen, so it counts over an earlier
// one).
TEST(FrameKeeper, AMaximisedWindowReturnsToTheLastPlaceTheUserGaveIt)
{
    const QRect screen = testScreen();
    const QRect normal(screen.left() + 140, screen.top() + 90, 570, 350);
    const QRect moved = normal.translated(60, 40);
    QWidget probe;
    probe.show();
    const QMargins frame = expectedFrame(&probe);
    probe.hide();
    const QRect wide = fitFrame(QRect(screen.left(), screen.top() + 100, screen.width(), 300), frame, screen);
    struct Case {
        const char* what;
        QRect start;
        std::vector<std::optional<QRect>> changes; // by the window system; none: maximised
        QRect normal;
    };
    const Case cases[] = {
        {"moved by the user before it was maximised", normal, {moved, std::nullopt, screen}, moved},
        {"as wide as the screen but not as high", normal, {wide, std::nullopt, screen}, wide},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget w;
        w.show();
        w.setGeometry(c.start);
        keepFrameOnScreen(&w);
        for (const auto& change : c.changes) {
            if (change)
                windowSystemConfigures(w, *change);
            else
                w.setWindowState(Qt::WindowMaximized);
        }
        const WindowPlacement p = windowPlacement(&w);
        EXPECT_EQ(p.state, vbMaximized);
        EXPECT_EQ(QRect(twipsToPixelsX(p.left), twipsToPixelsY(p.top), twipsToPixelsX(p.width), twipsToPixelsY(p.height)),
                  c.normal);
    }
}

// A maximised placement kept on a bigger screen returns to a client area
// fitted to this one, its whole frame on it.
TEST(FrameKeeper, AMaximisedPlacementReturnsToAPlaceOnTheScreen)
{
    KeeperStandIns standIns;
    standIns.frames->frameOf = kWmFrame;
    const QRect screen = testScreen();
    const QRect kept(screen.right() - 200, screen.top() + 50, 700, screen.height() + 200);
    QWidget w;
    w.show();
    setWindowPlacement(&w, {vbMaximized, pixelsToTwipsX(kept.x()), pixelsToTwipsY(kept.y()), pixelsToTwipsX(kept.width()),
                            pixelsToTwipsY(kept.height())});
    const WindowPlacement p = windowPlacement(&w);
    EXPECT_EQ(p.state, vbMaximized);
    EXPECT_EQ(QRect(twipsToPixelsX(p.left), twipsToPixelsY(p.top), twipsToPixelsX(p.width), twipsToPixelsY(p.height)),
              keptOnScreen(kept, kWmFrame));
}

// A window framed already as it is shown (restored from minimised) stays
// where the user left it, partly off the screen too.
TEST(FrameKeeper, AWindowFramedAsItIsShownStaysWhereItWas)
{
    KeeperStandIns standIns;
    standIns.frames->frameOf = kWmFrame;
    const QRect screen = testScreen();
    const QRect partlyOff(screen.right() - 100, screen.top() + 100, 300, 200);
    QWidget w;
    w.setGeometry(partlyOff);
    w.show();
    keepFrameOnScreen(&w);
    EXPECT_EQ(w.geometry(), partlyOff);
}

// What the program gives a window while its frame is awaited, a place or a
// size, is what the window is held to once it is framed.
TEST(FrameKeeper, WhatTheProgramGivesAWindowWhileItsFrameIsAwaitedHolds)
{
    const QRect screen = testScreen();
    const QRect placed(screen.left() + 200, screen.top() + 150, 300, 200);
    struct Case {
        const char* what;
        QRect given;
    };
    const Case cases[] = {
        {"moved", placed.translated(80, 60)},
        {"resized", QRect(placed.topLeft(), QSize(340, 230))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KeeperStandIns standIns;
        QWidget w;
        w.setGeometry(placed);
        w.show();
        keepFrameOnScreen(&w);
        if (c.given.size() == placed.size())
            w.setGeometry(c.given);
        else
            w.resize(c.given.size());
        ASSERT_EQ(w.geometry(), c.given);
        standIns.frames->frameOf = kWmFrame;
        standIns.now = 100;
        keeperTimerRunsOut(w);
        EXPECT_EQ(w.geometry(), c.given);
    }
}

// The frame a window manager draws around a maximised window (xfwm4 draws no
// side borders then) is not the one another window is placed by, while the
// maximised window is on the screen or once it is hidden; the frame the
// keeper saw around a normal window while placing it is, also once that
// window is hidden.
TEST(FrameKeeper, TheFrameOfANormalWindowPlacesTheNextOne)
{
    KeeperStandIns standIns;
    const QRect screen = testScreen();
    QWidget normal;
    normal.setGeometry(screen.left() + 100, screen.top() + 100, 300, 200);
    normal.show();
    keepFrameOnScreen(&normal);
    standIns.frames->frameFor[&normal] = kWmFrame;
    standIns.now = 100;
    keeperTimerRunsOut(normal);
    standIns.frames->frameFor.erase(&normal); // (unframed as it is hidden)
    normal.hide();
    QWidget maximised;
    maximised.showMaximized();
    standIns.frames->frameFor[&maximised] = QMargins(0, 18, 0, 0);
    EXPECT_EQ(windowFrame(&maximised), QMargins(0, 18, 0, 0));
    // (Of a kind no frame was seen or asked ahead for.)
    QWidget next(nullptr, Qt::Window | Qt::WindowStaysOnTopHint);
    EXPECT_EQ(expectedFrame(&next), kWmFrame) << "beside the maximised window";
    standIns.frames->frameFor.erase(&maximised);
    maximised.hide();
    EXPECT_EQ(expectedFrame(&next), kWmFrame) << "once it is hidden";
}

// A window the window manager shows maximised or full-screen before Qt
// has heard of it (its frame then is not the one of a normal window: xfwm4
// draws no side borders) is not placed by that frame; once it is a normal
// window again it is placed by the frame it has then.
TEST(FrameKeeper, AWindowIsNotPlacedByTheFrameItHasWhileTheWindowManagerEnlargesIt)
{
    KeeperStandIns standIns;
    const QRect screen = testScreen();
    QWidget w;
    w.setGeometry(screen);
    w.show();
    keepFrameOnScreen(&w);
    const QRect shown = w.geometry(); // (the off-screen platform may shift it by its own frame)
    standIns.frames->enlargedOf = true;
    standIns.frames->frameOf = QMargins(0, 18, 0, 0);
    standIns.now = 100;
    keeperTimerRunsOut(w);
    EXPECT_EQ(w.geometry(), shown);
    standIns.frames->enlargedOf = false;
    standIns.frames->frameOf = kWmFrame;
    standIns.now = 200;
    keeperTimerRunsOut(w);
    EXPECT_EQ(w.geometry(), screen.marginsRemoved(kWmFrame).adjusted(0, 0, -1, -1));
}

// A window the program maximised while its frame was awaited keeps the
// window manager's rectangle: the keeper's fit is for a normal window.
TEST(FrameKeeper, AMaximisedWindowIsLeftToTheWindowManager)
{
    KeeperStandIns standIns;
    const QRect screen = testScreen();
    QWidget w;
    w.setGeometry(QRect(screen.topLeft(), screen.size() + QSize(300, 200)));
    w.show();
    keepFrameOnScreen(&w);
    w.setWindowState(Qt::WindowMaximized);
    for (int round = 0; round < 4; ++round) QCoreApplication::processEvents();
    const QRect maximised = w.geometry();
    standIns.frames->frameOf = kWmFrame;
    standIns.now = 100;
    if (keeperTimer(w)->isActive()) keeperTimerRunsOut(w);
    EXPECT_TRUE(w.windowState() & Qt::WindowMaximized);
    EXPECT_EQ(w.geometry(), maximised);
}

// A window manager that maps a window at the size it read before the
// program's resize (openbox, busy) may leave the widget unaware of it: Qt
// heard of that size last and tells the widget nothing. The keeper goes by
// the window's own size, and asks for the program's through the window
// (the widget, holding that size already, would ask for nothing).
TEST(FrameKeeper, AWindowMappedAtASizeTheWidgetWasNotToldOfGetsTheProgramsSize)
{
    KeeperStandIns standIns;
    const QRect screen = testScreen();
    const QRect wanted(screen.left() + 120, screen.top() + 80, 500, 320);
    QWidget w;
    w.resize(300, 200);
    setWindowPlacement(&w, {vbNormal, pixelsToTwipsX(wanted.x()), pixelsToTwipsY(wanted.y()), pixelsToTwipsX(wanted.width()),
                            pixelsToTwipsY(wanted.height())});
    w.show();
    keepFrameOnScreen(&w);
    ASSERT_EQ(w.geometry(), wanted);
    // Mapped at the first size; the notice of it is not handed to the widget
    // before the keeper looks.
    w.windowHandle()->resize(300, 200);
    ASSERT_EQ(w.geometry(), wanted);
    standIns.frames->frameOf = kWmFrame;
    standIns.now = 100;
    keeperTimerRunsOut(w);
    EXPECT_EQ(w.windowHandle()->geometry().size(), wanted.size()) << "asked for the program's size through the window";
}

// The window manager announces the frame of a native window: a window given
// its placement before it is first shown is made native then, and fitted
// onto the screen by the frame announced for it.
TEST(FrameKeeper, AWindowPlacedBeforeItIsFirstShownIsFittedByTheFrameAnnouncedForIt)
{
    KeeperStandIns standIns;
    standIns.frames->announcedOf = kWmFrame;
    standIns.frames->announcesNativeOnly = true;
    const QRect screen = testScreen();
    // (Of a kind no window was asked ahead for.)
    QWidget w(nullptr, Qt::Window | Qt::WindowStaysOnTopHint);
    ASSERT_FALSE(w.windowHandle());
    setWindowPlacement(&w, {vbNormal, pixelsToTwipsX(screen.x()), pixelsToTwipsY(screen.y()), pixelsToTwipsX(300), pixelsToTwipsY(200)});
    EXPECT_EQ(w.geometry(), QRect(screen.topLeft() + QPoint(kWmFrame.left(), kWmFrame.top()), QSize(300, 200)));
}

// Once the program has resized a window being placed, a move the user
// makes right after is judged against the size the program gave: it is
// the user's, and the window stays where the user put it.
TEST(FrameKeeper, AMoveRightAfterTheProgramResizedAWindowIsTheUsers)
{
    KeeperStandIns standIns;
    const QRect screen = testScreen();
    const QRect wanted(screen.left() + 120, screen.top() + 80, 500, 320);
    QWidget w;
    setWindowPlacement(&w, {vbNormal, pixelsToTwipsX(wanted.x()), pixelsToTwipsY(wanted.y()), pixelsToTwipsX(wanted.width()),
                            pixelsToTwipsY(wanted.height())});
    w.show();
    keepFrameOnScreen(&w);
    standIns.frames->frameOf = kWmFrame;
    standIns.now = 100;
    keeperTimerRunsOut(w);
    ASSERT_EQ(w.geometry(), wanted);
    w.resize(400, 250);
    const QRect dragged(wanted.topLeft() + QPoint(200, 150), QSize(400, 250));
    standIns.now = 110;
    windowSystemConfigures(w, dragged);
    EXPECT_EQ(w.geometry(), dragged);
}

// The keeper's own fit of a window as it is shown, by a frame guessed
// before the window manager framed it, is no placement of the program's:
// once framed, the window is placed where the program put it, by its real
// frame.
TEST(FrameKeeper, TheFitByAGuessedFrameAsAWindowIsShownIsNotTheProgramsPlacement)
{
    KeeperStandIns standIns;
    const QRect screen = testScreen();
    QWidget w;
    setWindowPlacement(&w, {vbNormal, pixelsToTwipsX(screen.x()), pixelsToTwipsY(screen.y()), pixelsToTwipsX(300), pixelsToTwipsY(200)});
    ASSERT_EQ(w.geometry(), QRect(screen.topLeft(), QSize(300, 200))) << "no frame known";
    const QMargins guessed(10, 40, 10, 10);
    standIns.frames->announcedOf = guessed;
    w.show();
    keepFrameOnScreen(&w);
    ASSERT_EQ(w.geometry().topLeft(), screen.topLeft() + QPoint(guessed.left(), guessed.top())) << "fitted by the guess";
    standIns.frames->frameOf = kWmFrame;
    standIns.now = 100;
    keeperTimerRunsOut(w);
    EXPECT_EQ(w.geometry(), QRect(screen.topLeft() + QPoint(kWmFrame.left(), kWmFrame.top()), QSize(300, 200)));
}

// A window whose resize handler keeps a least size, placed smaller than that
// near the screen's edge: grown by its handler at once, it is moved back so
// that its whole frame stays on the screen.
TEST(FrameKeeper, AWindowGrownByItsHandlerAsItIsPlacedStaysOnTheScreen)
{
    KeeperStandIns standIns;
    standIns.frames->frameOf = kWmFrame;
    const QRect screen = testScreen();
    class AtLeast : public QWidget {
    protected:
        void resizeEvent(QResizeEvent* e) override
        {
            QWidget::resizeEvent(e);
            if (width() < 400 || height() < 300) resize(std::max(width(), 400), std::max(height(), 300));
        }
    } w;
    w.setGeometry(screen.left() + 50, screen.top() + 50, 400, 300);
    w.show();
    keepFrameOnScreen(&w);
    standIns.now = 5000;
    if (keeperTimer(w)->isActive()) keeperTimerRunsOut(w); // settled where it was shown
    const QSize small(200, 150);
    const QPoint nearCorner(screen.right() - kWmFrame.right() - small.width(), screen.bottom() - kWmFrame.bottom() - small.height());
    setWindowPlacement(&w, {vbNormal, pixelsToTwipsX(nearCorner.x()), pixelsToTwipsY(nearCorner.y()), pixelsToTwipsX(small.width()),
                            pixelsToTwipsY(small.height())});
    ASSERT_EQ(w.size(), QSize(400, 300)) << "grown by its handler";
    EXPECT_TRUE(screen.contains(w.geometry().marginsAdded(kWmFrame))) << w.geometry().x() << "," << w.geometry().y();
}

// Tool windows (the spreadsheet's cell details) get a frame from the window
// manager like any window, and the keeper fits theirs onto the screen too.
TEST(FrameKeeper, ToolWindowsAreWatchedToo)
{
    QWidget tool(nullptr, Qt::Tool);
    tool.setGeometry(100, 100, 300, 200);
    tool.show();
    keepFrameOnScreen(&tool);
    EXPECT_TRUE(tool.findChild<QObject*>(QStringLiteral("forms_frameKeeper")));
}

// A dialog the program did not place is centred by the frame it will get:
// on its owner's frame, or on the available area where it has no owner on
// the screen (Qt centres it by a guess of 10 by 40 pixels of frame).
TEST(Placement, ADialogIsCentredByItsFrame)
{
    KeeperStandIns standIns;
    const QRect screen = testScreen();
    const QMargins frame(5, 37, 5, 5);
    standIns.frames->announcedOf = frame;
    QWidget dialog;
    dialog.resize(347, 409);
    dialog.winId();
    centreWindowFrame(&dialog);
    EXPECT_LE((centreOf(dialog.geometry().marginsAdded(frame)) - centreOf(screen)).manhattanLength(), 2) << "on the screen";

    QWidget owner;
    owner.setGeometry(screen.left() + 80, screen.top() + 50, 600, 500);
    owner.show();
    standIns.frames->frameOf = kWmFrame; // the owner's and the dialog's, once framed
    const QRect ownerFrame = owner.geometry().marginsAdded(kWmFrame);
    centreWindowFrame(&dialog, &owner);
    EXPECT_LE((centreOf(dialog.geometry().marginsAdded(kWmFrame)) - centreOf(ownerFrame)).manhattanLength(), 2) << "on its owner";
    QWidget atEdge;
    atEdge.setGeometry(screen.right() - 150, screen.top() + 50, 300, 200);
    atEdge.show();
    centreWindowFrame(&dialog, &atEdge);
    EXPECT_TRUE(screen.contains(dialog.geometry().marginsAdded(kWmFrame))) << "over an owner at the screen's edge: on the screen";

    // A window manager too busy to announce the frame in time: centred by
    // the client area, then by the frame once it is known.
    standIns.frames->frameOf = QMargins();
    standIns.frames->announcedOf = QMargins();
    QWidget late;
    late.resize(347, 409);
    late.winId();
    centreWindowFrame(&late);
    late.show();
    keepFrameOnScreen(&late);
    standIns.frames->frameOf = frame;
    standIns.now = 100;
    keeperTimerRunsOut(late);
    EXPECT_LE((centreOf(late.geometry().marginsAdded(frame)) - centreOf(screen)).manhattanLength(), 2)
        << "centred by the frame it got";
}

namespace {
// A form the program does not place.
class UnplacedForm : public Form {
public:
    UnplacedForm() : Form(QStringLiteral("frmUnplaced")) {}
};
} // namespace

// A window manager too busy to answer the questions of the frames asked
// ahead until the test lets it (answerAll); the frame it will announce.
void answersOnlyWhenHeard(KeeperStandIns& standIns, const QMargins& frame)
{
    standIns.frames->answersLater = true;
    standIns.frames->holdsAnswers = true;
    standIns.frames->announcedOf = frame;
    askFormFramesAhead();
}

// The program's first window is shown right after the question of the
// frames was asked, before the window manager may have answered: a form of
// a kind whose answer is not there yet is shown for the program at once
// (its Activate runs, the program goes on) but goes onto the screen only
// once the answer comes, centred by it, and is not activated again then. A
// form of a kind known by then goes onto the screen as it is shown; one the
// window manager leaves unanswered goes there after the bound, by a guess
// (put right once framed), and the window manager is not waited for again.
TEST(Placement, TheFirstFormOfAKindGoesOntoTheScreenOnceTheAnswerAskedAheadComes)
{
    KeeperStandIns standIns;
    const QRect screen = testScreen();
    const QMargins frame(5, 37, 5, 5);
    answersOnlyWhenHeard(standIns, frame);
    enum class Then { Answer, AnswerWhileHidden, MoveThenAnswer, NoAnswer };
    struct Case {
        const char* what;
        int32_t style;
        Then then;
        bool keptBack;
        QMargins centredBy;
    };
    const Case cases[] = {
        {"the first of its kind", vbFixedDialog, Then::Answer, true, frame},
        {"of a kind known by then", vbFixedDialog, Then::Answer, false, frame},
        {"hidden before the answer, shown again after it", vbSizable, Then::AnswerWhileHidden, true, frame},
        {"moved by the program before the answer", vbFixedSingle, Then::MoveThenAnswer, true, QMargins()},
        {"the window manager does not answer in time", vbSizableToolWindow, Then::NoAnswer, true, QMargins()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        standIns.frames->holdsAnswers = true;
        class Unplaced : public UnplacedForm {
        public:
            int activated = 0;
            void Form_Activate() override { ++activated; }
        } frm;
        frm.setBorderStyle(c.style);
        frm.resize(347, 209);
        frm.Show();
        auto onScreen = [&frm] { return frm.windowHandle() && frm.windowHandle()->isVisible(); };
        EXPECT_TRUE(frm.isVisible()) << "shown for the program";
        EXPECT_EQ(frm.activated, 1);
        EXPECT_EQ(onScreen(), !c.keptBack);
        if (c.keptBack) {
            EXPECT_FALSE(keeperTimer(frm) && keeperTimer(frm)->isActive()) << "nothing for the keeper while it is off the screen";
        }
        const QPoint movedTo = screen.topLeft() + QPoint(40, 60);
        switch (c.then) {
        case Then::Answer:
            standIns.frames->answerAll();
            break;
        case Then::AnswerWhileHidden:
            frm.Hide();
            standIns.frames->answerAll();
            EXPECT_FALSE(onScreen()) << "hidden";
            frm.Show();
            break;
        case Then::MoveThenAnswer:
            frm.move(movedTo);
            standIns.frames->answerAll();
            break;
        case Then::NoAnswer:
            if (QTimer* bound = frm.findChild<QTimer*>(QStringLiteral("forms_frameAnswerBound"))) {
                EXPECT_TRUE(bound->isActive());
                QMetaObject::invokeMethod(bound, "timeout");
            } else {
                ADD_FAILURE() << "no bound on the wait for the answer";
            }
            QCoreApplication::sendPostedEvents();
            break;
        }
        EXPECT_TRUE(onScreen()) << "on the screen";
        EXPECT_EQ(frm.activated, c.then == Then::AnswerWhileHidden ? 2 : 1) << "activated as the program shows it, only";
        if (c.then == Then::MoveThenAnswer)
            EXPECT_EQ(frm.geometry().topLeft(), movedTo) << "where the program put it";
        else
            EXPECT_LE((centreOf(frm.geometry().marginsAdded(c.centredBy)) - centreOf(screen)).manhattanLength(), 2);
        frm.Unload();
    }
    EXPECT_EQ(standIns.frames->leftUnanswered, 1);
}

// The answer comes just after the form's frame was guessed to centre it: it
// goes onto the screen centred by the answer, never at the guess.
TEST(Placement, AnAnswerThatComesAsTheFormIsCentredPlacesIt)
{
    KeeperStandIns standIns;
    const QRect screen = testScreen();
    const QMargins frame(6, 33, 6, 6);
    answersOnlyWhenHeard(standIns, frame);
    UnplacedForm frm;
    frm.setBorderStyle(vbFixedSingle);
    frm.resize(333, 222);
    std::optional<QRect> onScreenAt;
    struct Mapped final : QObject {
        std::optional<QRect>& at;
        explicit Mapped(std::optional<QRect>& a) : at(a) {}
        bool eventFilter(QObject* o, QEvent* e) override
        {
            const auto* w = static_cast<QWidget*>(o);
            if (e->type() == QEvent::Show && !at && w->windowHandle() && !w->testAttribute(Qt::WA_DontShowOnScreen))
                at = w->geometry();
            return false;
        }
    } mapped(onScreenAt);
    frm.installEventFilter(&mapped);
    // The answer comes once the form's frame was guessed: its own asked (and
    // not answered yet), the frame it has read next.
    bool askedOwn = false, answered = false;
    standIns.frames->onAnnounced = [&](const QWidget* w) { askedOwn = askedOwn || w == &frm; };
    standIns.frames->onFrameRead = [&](const QWidget* w) {
        if (w != &frm || !askedOwn || answered) return;
        answered = true;
        standIns.frames->answerAllLater();
    };
    frm.Show();
    QCoreApplication::sendPostedEvents();
    standIns.frames->onAnnounced = nullptr;
    standIns.frames->onFrameRead = nullptr;
    ASSERT_TRUE(answered) << "the frame read after it was guessed";
    ASSERT_TRUE(onScreenAt.has_value());
    EXPECT_LE((centreOf(onScreenAt->marginsAdded(frame)) - centreOf(screen)).manhattanLength(), 2)
        << "on the screen at " << onScreenAt->x() << "," << onScreenAt->y();
    EXPECT_TRUE(frm.windowHandle()->isVisible());
    frm.Unload();
}

// Shown modally, the first form of a kind is put on the screen by the
// answer for the modal kind, as its modal loop runs.
TEST(Placement, AModalFormOfAKindNotAnsweredYetGoesOntoTheScreenInItsLoop)
{
    KeeperStandIns standIns;
    const QRect screen = testScreen();
    const QMargins frame(4, 29, 4, 4);
    answersOnlyWhenHeard(standIns, frame);
    UnplacedForm frm;
    frm.setBorderStyle(vbSizableToolWindow);
    frm.resize(301, 187);
    bool keptBack = false, onScreen = false;
    QRect placed;
    QTimer::singleShot(0, &frm, [&] {
        keptBack = frm.isVisible() && !frm.windowHandle()->isVisible();
        standIns.frames->answerAll();
        onScreen = frm.windowHandle()->isVisible();
        placed = frm.geometry();
        frm.Hide();
    });
    frm.Show(vbModal);
    EXPECT_TRUE(keptBack);
    EXPECT_TRUE(onScreen);
    EXPECT_LE((centreOf(placed.marginsAdded(frame)) - centreOf(screen)).manhattanLength(), 2);
    frm.Unload();
}

// A form kept off the screen for the answer for its kind, hidden and shown
// modally before the answer came, is of the modal kind by then: the answer
// for the kind it was shown as first does not put it on the screen; the
// one for its modal kind does, centred by that.
TEST(Placement, AFormShownModallyWhileKeptBackWaitsForTheAnswerForItsModalKind)
{
    KeeperStandIns standIns;
    const QRect screen = testScreen();
    const QMargins frame(4, 31, 4, 4);
    answersOnlyWhenHeard(standIns, frame);
    UnplacedForm frm;
    frm.setBorderStyle(vbSizable);
    frm.resize(311, 197);
    frm.Show();
    ASSERT_FALSE(frm.windowHandle()->isVisible()) << "kept back";
    frm.Hide();
    bool byTheOtherKind = true, onScreen = false;
    QRect placed;
    QTimer::singleShot(0, &frm, [&] {
        standIns.frames->answerOnly([](const QWidget* probe) { return probe->windowModality() == Qt::NonModal; });
        byTheOtherKind = frm.windowHandle()->isVisible();
        standIns.frames->answerAll();
        onScreen = frm.windowHandle()->isVisible();
        placed = frm.geometry();
        frm.Hide();
    });
    frm.Show(vbModal);
    EXPECT_FALSE(byTheOtherKind) << "put on the screen by the answer for the modeless kind";
    EXPECT_TRUE(onScreen);
    EXPECT_LE((centreOf(placed.marginsAdded(frame)) - centreOf(screen)).manhattanLength(), 2);
    frm.Unload();
}

// A form the program did not place is centred by its frame before it is
// shown, modeless or modal: it has its native window and stands centred
// when it gets its show event, so Qt's dialog centring, which moves a
// window that has no native window yet by a guess of its frame, never
// runs (a window moved so is placed by its frame's corner for good: the
// window manager reads every later position so, and the splash stood a
// title bar low where the window manager was too busy for the keeper to
// put it right).
TEST(Placement, AFormThatWasNotPlacedIsCentredByItsFrameBeforeItIsShown)
{
    KeeperStandIns standIns;
    const QRect screen = testScreen();
    const QMargins frame(5, 37, 5, 5);
    standIns.frames->announcedOf = frame;
    for (const bool modal : {false, true}) {
        SCOPED_TRACE(modal ? "modal" : "modeless");
        class Fixed : public Form {
        public:
            Fixed() : Form(QStringLiteral("frmUnplaced")) {}
        } frm;
        frm.resize(347, 209);
        struct AtShow final : QObject {
            std::optional<QRect> client;
            bool native = false;
            bool eventFilter(QObject* o, QEvent* e) override
            {
                if (e->type() == QEvent::Show && !client) {
                    const auto* w = static_cast<QWidget*>(o);
                    client = w->geometry();
                    native = w->windowHandle() && w->windowHandle()->handle();
                }
                return false;
            }
        } atShow;
        frm.installEventFilter(&atShow);
        if (modal) {
            QTimer::singleShot(0, &frm, [&frm] { frm.Hide(); });
            frm.Show(vbModal);
        } else {
            frm.Show();
        }
        ASSERT_TRUE(atShow.client.has_value());
        EXPECT_TRUE(atShow.native) << "its native window made before it is shown";
        EXPECT_LE((centreOf(atShow.client->marginsAdded(frame)) - centreOf(screen)).manhattanLength(), 2)
            << "centred by its frame when shown: " << atShow.client->x() << "," << atShow.client->y();
        frm.Unload();
    }
}

// A window the program placed, moved a little by the window system within
// the first second: the window manager's reading of the request, asked
// again; but while a mouse button is held it is the user dragging it by its
// frame (whose presses never reach the program), and it stays.
TEST(FrameKeeper, ASmallDragRightAfterAPlacementIsTheUsers)
{
    const QRect screen = testScreen();
    const QRect placed(screen.left() + 200, screen.top() + 150, 300, 200);
    const QRect nudged = placed.translated(3, 6);
    for (const bool held : {false, true}) {
        SCOPED_TRACE(held ? "a button held" : "no button held");
        KeeperStandIns standIns;
        standIns.frames->frameOf = kWmFrame;
        QWidget w;
        w.show();
        keepFrameOnScreen(&w);
        setWindowPlacement(&w, {vbNormal, pixelsToTwipsX(placed.x()), pixelsToTwipsY(placed.y()), pixelsToTwipsX(placed.width()),
                                pixelsToTwipsY(placed.height())});
        EXPECT_EQ(w.geometry(), placed);
        standIns.now = 300;
        standIns.frames->buttonHeldOf = held;
        windowSystemConfigures(w, nudged);
        EXPECT_EQ(w.geometry(), held ? nudged : placed.translated(-3, -6)) << "asked again less the offset, or left to the user";
    }
}
