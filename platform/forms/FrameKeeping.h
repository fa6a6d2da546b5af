#pragma once
// The rules by which a window being shown gets its whole frame, title bar
// and bottom border included, onto the screen: apart from Qt, so that every
// decision can be tried with made-up frames and times (the off-screen
// platform frames a window at once and has no window manager, so it never
// shows them). The adapter in Placement.cpp feeds it what the window system
// reports and applies what it answers.
//
// A window manager frames a window a moment after it is shown and places it
// by answering the program's requests; until then the frame is unknown
// (polled every 50 ms: at most half a minute before the window is on screen,
// two seconds after). Once the frame is known the window is fitted (moved
// onto the screen and made smaller where the screen is smaller). A window
// the program put somewhere (a placement restored, or a window shown again
// where it was hidden) is held to that place: window managers read a
// requested position in their own ways (the frame's corner instead of the
// client area's, or not at all while they map the window), so where the
// client area lands elsewhere it is asked for again, less the offset the
// window manager added the last time. While the window manager is still
// placing it (until a second passes without a change, at most four fits) a
// frame its answer leaves partly off the screen is fitted again. A press on
// the window (or a change the window system reports while a mouse button is
// held down: the user dragging or resizing the window by its frame, however
// little), or a move that is no answer to the keeper's fit (far from
// where it put the window, or of a window lying whole on the screen, also
// one the keeper's clock finds before its event), is the user's, and from
// then on the keeper never moves the window for a move or a resize of the
// window system. Afterwards it reacts only to the window growing itself (a
// resize handler keeping its minimum size): a frame that lay whole on the
// screen and now passes its edge is moved back, its size kept. A window too
// big for the screen keeps its title bar on it.
//
// A window hidden and shown again comes back where it was hidden, whatever
// place the window manager gave it as it let go of it. A window the window
// manager maximises (or makes full-screen) while placing it, fitted to the
// screen by the keeper, is given back its normal state; a maximised window
// returns to the last client area it had as a normal window.
#include <QMargins>
#include <QRect>
#include <QtGlobal>

#include <optional>
#include <vector>

namespace forms {

// How a window's frame becomes known where it is shown.
enum class Framing {
    Never,  // no frame is ever reported: a platform without decorations, a frameless window
    AtOnce, // the platform frames the window as it is shown and nothing places it afterwards
    Later,  // a window manager frames and places the window a moment after it is shown
};

// A place the program holds a window to: its client area, reckoned with a
// frame where the program put the window by its frame's outer corner (or
// centred it by its frame) before the window's own frame was known, so that
// the corner (or the centre) stays where it was put once the window has a
// frame of another size.
struct HeldPlace {
    QRect client;
    std::optional<QMargins> frame = {}; // reckoned with; none: held by the client area alone
    bool centred = false;          // the frame's centre held, not its corner
    bool operator==(const HeldPlace&) const = default;
};

// A window as the keeper sees it, in pixels.
struct FrameView {
    QRect client;         // the client area on the screen
    QMargins frame;       // the frame around it; null while not known
    QRect area;           // the available area of the screen it lies most on
    bool exposed = false; // the window system shows it

    bool framed() const;
    // The frame is known and lies whole inside the area.
    bool whole() const;
};

class FrameKeeping {
public:
    enum class Phase {
        Idle,    // not shown, or given up: nothing to do
        Waiting, // shown, its frame not known yet (polled)
        Placing, // fitted; the window manager may still be placing it
        Settled, // placed: only the window growing itself is answered
    };
    enum class Act {
        Nothing,
        Fit,  // ask the window system for the target client area (it may be smaller)
        Move, // ask for the client area at the target, its size kept
        Stop, // the keeper stops watching (until the window is shown again)
    };
    struct Decision {
        Act act = Act::Nothing;
        QRect target;
        bool operator==(const Decision&) const = default;
    };

    // Milliseconds: the poll for the frame while it is not known; the longest
    // wait for a late frame (a busy window manager maps the window late);
    // how long a window may be on screen without a frame before the keeper
    // concludes that none comes (no window manager); the quiet time that
    // ends the window manager's placing. And the most fits in one showing,
    // so that the keeper never fights a window manager that insists.
    static constexpr qint64 kPollMs = 50;
    static constexpr qint64 kLateFrameMs = 30000;
    static constexpr qint64 kUnframedMs = 2000;
    static constexpr qint64 kSettleMs = 1000;
    static constexpr int kMostFits = 4;

    // The window is being shown; positioned: where the program put it (or
    // where it was when it was hidden), so it is held there.
    Decision shown(qint64 now, Framing framing, const FrameView& v, bool positioned = false);
    // The program gave the window a placement: v.client is what it set.
    Decision placed(qint64 now, Framing framing, const FrameView& v);
    // The program put the outer corner of the window's frame somewhere (or,
    // centred, the frame's centre) before its frame was known: v.client is
    // the client area it set with the frame it expected; once the frame is
    // known the client area moves by what the frame differs from that, so
    // that the corner (or the centre) stays where it was put.
    Decision placedFrame(qint64 now, Framing framing, const FrameView& v, const QMargins& expected, bool centred = false);
    // The program moved the window itself while its frame is awaited: that
    // is where it wants it now.
    void programSet(const QRect& client);
    // The program resized the window itself while its frame is awaited: it
    // wants it that size where it put it. Not where Qt has it then: that may
    // be a place the window system reported while the window manager
    // reparented it (openbox: the frame still at the screen's corner).
    void programResized(const QSize& size);
    // The window was hidden at client, with its frame then (null where not
    // known). One hidden while the keeper was still putting it where the
    // program wanted it (the splash, shown and then shown again modally at
    // once) is held there again when it is shown again there, or, hidden
    // before its frame was known, where the window system had it then: put
    // right by the frame it gets where the program put it by a frame not
    // known yet (also once it settled), and a window manager's misreading of
    // the place it maps it at is asked again.
    Decision hidden(const QRect& client, const QMargins& frame);
    // The hidden window was moved or resized to client: by the window system
    // (the window manager letting go of it: metacity puts the client where
    // its frame's corner was), or by the program, which wants it there when
    // it shows it again. False where it was not hidden (nothing is noted).
    bool changedWhileHidden(const QRect& client, bool bySystem);
    // The window is about to be shown at client. Shown again after it was
    // hidden: where the window system moved it meanwhile, it goes back to
    // where it was hidden (Move). Before showing, wasHidden tells whether
    // it is shown again.
    Decision showing(const QRect& client);
    bool wasHidden() const { return again_.hiddenAt.has_value(); }
    // A notice of the client area at client while the window is being
    // placed: true where it is the window manager's late notice of where it
    // let go of the window before it was shown again (its frame's corner
    // then), which answers nothing and is dropped (once).
    bool letGoNotice(const QRect& client);
    // Before the window manager maps a window being shown (v.frame: the frame
    // it will likely get), its whole frame goes onto the screen (Fit): a
    // window manager may take a window mapped larger than the screen for one
    // to maximise (xfwm4), and one the size of the screen at its corner for
    // a full-screen one (metacity). A window the program did not put
    // anywhere (positioned false) keeps its place for the window manager to
    // choose: only its size changes.
    static Decision beforeMapped(const FrameView& v, bool positioned);
    // The window system moved or resized the window: the window manager
    // placing it, or the user moving it.
    Decision configured(qint64 now, const FrameView& before, const FrameView& v);
    // The program made the window larger itself.
    Decision grewItself(qint64 now, const FrameView& before, const FrameView& v);
    // The user pressed on the window or its frame.
    Decision pressed();
    Decision tick(qint64 now, const FrameView& v);

    // The window lies at client as a normal window; fills: with its frame it
    // fills the available area of its screen (within a pixel).
    void normalSeen(const QRect& client, bool fills);
    // The program gives a window it is to maximise the client area it
    // returns to.
    void normalGiven(const QRect& client);
    // The client area the window returns to from maximised or full-screen
    // (its size now given): the last one it had as a normal window before
    // the window manager enlarged it. Window managers report the new state
    // and the new size in either order, and a size reported first was taken
    // for the normal one (xfwm4 resizes the window, then moves it, then
    // reports the state: the whole screen was stored as the main window's
    // normal size). So a size that fills the screen with its frame, or is
    // the one the window has now, counts only where the window had no other.
    std::optional<QRect> normalToReturnTo(const QSize& now) const;
    // The window system enlarged the window from its normal state: true
    // where that is to be undone, as the window manager's own reading of a
    // window as big as the screen while it is being placed (xfwm4 maximises
    // a window whose frame is as wide or as high as the screen as it maps
    // it; metacity makes one the size of the screen at its corner
    // full-screen), never the user's, who has not had it on the screen yet.
    bool enlargedWhilePlacing() const;

    // Milliseconds until the keeper wants its next tick; none when idle or
    // settled.
    std::optional<qint64> wakeIn(qint64 now) const;
    Phase phase() const { return phase_; }
    // The window manager may still be placing the window: shown, and not
    // yet settled.
    bool placing() const { return phase_ == Phase::Waiting || phase_ == Phase::Placing; }

private:
    Decision frameKnown(qint64 now, const FrameView& v);
    Decision refit(qint64 now, const FrameView& v);
    // The client area landed a small offset away from where it was asked
    // for: asked for again, less that offset.
    Decision misplaced(qint64 now, const FrameView& v);
    // The window manager answered with a rectangle of its own: the target
    // asked for once more.
    Decision askAgain(qint64 now, const FrameView& v);
    // Asks for the client area at target (the window system is handed
    // `request`, the target less the window manager's last offset).
    Decision ask(qint64 now, const FrameView& v, const QRect& target, const QRect& request);
    // The client area lies a small offset (at most a frame's size) from
    // where it was asked for, its size kept.
    bool offTarget(const FrameView& v) const;
    Decision stop();
    Decision settle();
    bool atPlaceBefore(const FrameView& v) const;
    bool atInterim(const FrameView& v) const;

    Phase phase_ = Phase::Idle;
    Framing framing_ = Framing::Later;
    qint64 start_ = 0;      // shown (waiting since)
    qint64 exposedAt_ = -1; // first seen exposed without a frame
    bool grewItself_ = false;

    // The keeper's fits while the window manager places the window.
    struct Fit {
        QRect asked;           // where the last fit wants the client area
        QRect requested;       // what was handed to the window system for it
        QRect before;          // the client area before it
        QRect known;           // where the keeper last knew or put the client area
        qint64 at = 0;         // the last fit or change while placing
        int count = 0;         // fits in this showing
        bool awaiting = false; // a fit the window manager has not answered yet
    };
    Fit fit_;

    // Where the program put the window, held until the window settles, is
    // hidden or is left to the user.
    struct ProgramPlace {
        // Where it put it before its frame was known.
        std::optional<HeldPlace> wanted;
        // The window is held to the last fit's target (the program gave its
        // place).
        bool exact = false;
        // Where the program put it before its frame was known: the window
        // system's place for it before the keeper's first fit, whatever Qt
        // read while the window manager reparented it (openbox: the client
        // area at its frame's offset). A notice of it is no answer to the
        // fit, and a client area found there once the window manager went
        // quiet is a request not carried out: asked again as it was.
        std::optional<QRect> placedAt;
        // Where the window system reported the client area while the window
        // manager was still framing the window (openbox reparenting it: the
        // client area at its frame's offset, the frame still at the screen's
        // corner). Qt sends that place along with a size the program sets in
        // that moment, and the window manager may carry the request out after
        // it has mapped the window where it belongs: a move there is no drag
        // of the user's but that request, and the place the keeper wanted is
        // asked again.
        std::optional<QPoint> interim;
    };
    ProgramPlace place_;

    // Where the keeper put a window that the program put by a frame not
    // known then, reckoned with the frame it had there: shown again there
    // after it was hidden, also once settled, it is put right by the frame
    // it gets then (openbox frames the splash with a resize handle at its
    // first showing and without one at the next).
    std::optional<HeldPlace> byFrame_;

    // A window hidden and shown again.
    struct ShownAgain {
        // Where the program put a window that was hidden before the keeper
        // had put it there: held again when it is shown there.
        struct Carried {
            HeldPlace place;
            // The place the window system reported while the window manager
            // framed it: Qt shows the window again there when it was hidden
            // in that moment, and that is not where the program wants it.
            std::optional<QPoint> interim = {};
        };
        std::optional<Carried> carried;
        // Where the window was hidden; whether the window system moved it
        // since, and where; where its frame's corner was (the place metacity
        // lets go of it at, whose notice may come after it is shown again).
        std::optional<QRect> hiddenAt;
        bool moved = false;
        QRect letGoAt;
        std::optional<QPoint> letGoCorner;
    };
    ShownAgain again_;

    struct Normal {
        QRect client;
        bool fills; // with its frame it fills the available area of its screen
    };
    std::vector<Normal> normals_; // the last client areas as a normal window, the newest last
};

} // namespace forms
