#include "forms/FrameKeeping.h"

#include "forms/Placement.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace forms {

bool FrameView::framed() const
{
    // A margin below zero is a frame read while the window manager had not
    // yet followed a change of the window (the frame's old size against the
    // window's new one): not known yet.
    return !frame.isNull() && frame.left() >= 0 && frame.top() >= 0 && frame.right() >= 0 && frame.bottom() >= 0;
}

bool FrameView::whole() const
{
    return framed() && (area.isEmpty() || area.contains(client.marginsAdded(frame)));
}

void FrameKeeping::forgetPlace()
{
    exact_ = false;
    placedAt_.reset();
    wanted_.reset();
    interim_.reset();
}

FrameKeeping::Decision FrameKeeping::stop()
{
    byFrame_.reset();
    phase_ = Phase::Idle;
    awaiting_ = false;
    forgetPlace();
    return {Act::Stop, {}};
}

FrameKeeping::Decision FrameKeeping::settle()
{
    phase_ = Phase::Settled;
    // The window manager's notice of where it let go of the window before it
    // was shown again comes, if at all, while the window is being placed.
    letGoCorner_.reset();
    awaiting_ = false;
    forgetPlace();
    return {};
}

FrameKeeping::Decision FrameKeeping::shown(qint64 now, Framing framing, const FrameView& v, bool positioned)
{
    framing_ = framing;
    const std::optional<Carried> carried = std::exchange(carried_, std::nullopt);
    if (framing == Framing::Never) return stop();
    switch (phase_) {
    case Phase::Placing:
        return {};
    case Phase::Waiting:
        // Placed before it was shown: the wait starts now.
        start_ = now;
        exposedAt_ = -1;
        return v.framed() ? frameKnown(now, v) : Decision{};
    case Phase::Idle:
    case Phase::Settled:
        break;
    }
    grewItself_ = false;
    if (carried && positioned
        && (v.client == carried->place.client || (carried->interim && v.client.topLeft() == *carried->interim))) {
        // Shown again where the program put it before the keeper had put
        // it there (or where the window system had it in between, openbox
        // reparenting it): held there, put right by the frame as it would
        // have been.
        start_ = now;
        exposedAt_ = -1;
        wanted_ = carried->place;
        wanted_->client = QRect(carried->place.client.topLeft(), v.client.size());
        if (v.framed()) return frameKnown(now, v);
        phase_ = Phase::Waiting;
        // Shown where the window system had it in between: back where the
        // program put it before the window manager maps it.
        if (v.client.topLeft() != wanted_->client.topLeft()) return {Act::Move, wanted_->client};
        return {};
    }
    // Framed as it is shown (shown again after it was minimised, or by a
    // platform that frames a window at once): it stays where it is.
    if (v.framed()) return settle();
    phase_ = Phase::Waiting;
    start_ = now;
    exposedAt_ = -1;
    if (positioned)
        wanted_ = HeldPlace{v.client};
    else
        wanted_.reset();
    return {};
}

FrameKeeping::Decision FrameKeeping::placed(qint64 now, Framing framing, const FrameView& v)
{
    framing_ = framing;
    carried_.reset();
    if (framing == Framing::Never) return stop();
    grewItself_ = false;
    // The window manager may map the window with what it read before this
    // placement, or read the position otherwise: the placement is what the
    // window is held to once its frame is known.
    wanted_ = HeldPlace{v.client};
    byFrame_.reset();
    if (!v.framed()) {
        if (phase_ != Phase::Waiting) {
            phase_ = Phase::Waiting;
            start_ = now;
            exposedAt_ = -1;
        }
        return {};
    }
    // The window manager answers the program's placement as it answers a
    // fit.
    return frameKnown(now, v);
}

FrameKeeping::Decision FrameKeeping::placedFrame(qint64 now, Framing framing, const FrameView& v, const QMargins& expected,
                                                 bool centred)
{
    const Decision d = placed(now, framing, v);
    if (phase_ == Phase::Waiting && wanted_) {
        wanted_->frame = expected;
        wanted_->centred = centred;
    }
    return d;
}

void FrameKeeping::programSet(const QRect& client)
{
    if (phase_ == Phase::Waiting && wanted_) wanted_->client = client;
}

void FrameKeeping::programResized(const QSize& size)
{
    if (phase_ == Phase::Waiting && wanted_) wanted_->client.setSize(size);
}

FrameKeeping::Decision FrameKeeping::hidden(const QRect& client, const QMargins& frame)
{
    if (phase_ == Phase::Waiting && wanted_) {
        // Hidden elsewhere than the program put it, while it waited for its
        // frame: the window system moved it there (the user cannot have, with
        // no frame to drag it by), and its notice may still be on its way to
        // the keeper. Qt shows it again there.
        const bool moved = client.isValid() && client.topLeft() != wanted_->client.topLeft();
        carried_ = Carried{*wanted_, moved ? std::optional<QPoint>(client.topLeft()) : interim_};
    } else if (byFrame_ && (phase_ == Phase::Placing || phase_ == Phase::Settled)) {
        carried_ = Carried{*byFrame_};
    } else if (phase_ == Phase::Placing && exact_) {
        carried_ = Carried{HeldPlace{asked_}};
    } else {
        carried_.reset();
    }
    phase_ = Phase::Idle;
    awaiting_ = false;
    forgetPlace();
    hiddenAt_ = client;
    movedWhileHidden_ = false;
    FrameView at;
    at.frame = frame;
    if (at.framed())
        letGoCorner_ = client.topLeft() - QPoint(frame.left(), frame.top());
    else
        letGoCorner_.reset();
    return {};
}

bool FrameKeeping::changedWhileHidden(const QRect& client, bool bySystem)
{
    if (!hiddenAt_) return false;
    if (bySystem) {
        movedWhileHidden_ = true;
        letGoAt_ = client;
    } else if (client != letGoAt_) {
        // (Qt repeats a change of the window system's as the program's when
        // the window is shown again.)
        hiddenAt_ = client;
        movedWhileHidden_ = false;
    }
    return true;
}

FrameKeeping::Decision FrameKeeping::showing(const QRect& client)
{
    const std::optional<QRect> at = std::exchange(hiddenAt_, std::nullopt);
    const bool moved = std::exchange(movedWhileHidden_, false);
    if (at && moved && client != *at) return {Act::Move, *at};
    return {};
}

bool FrameKeeping::letGoNotice(const QRect& client)
{
    // (A notice read while the window is hidden, the window manager letting
    // go of it there, is not yet the late one.)
    if (!letGoCorner_ || !placing() || client.topLeft() != *letGoCorner_) return false;
    letGoCorner_.reset();
    return true;
}

FrameKeeping::Decision FrameKeeping::beforeMapped(const FrameView& v, bool positioned)
{
    if (!v.framed()) return {};
    const QRect fitted = fitFrame(v.client, v.frame, v.area);
    if (fitted == v.client) return {};
    return {Act::Fit, positioned ? fitted : QRect(v.client.topLeft(), fitted.size())};
}

void FrameKeeping::normalSeen(const QRect& client, bool fills)
{
    if (!normals_.empty() && normals_.back().client == client) return;
    normals_.push_back({client, fills});
    if (normals_.size() > 6) normals_.erase(normals_.begin());
}

void FrameKeeping::normalGiven(const QRect& client)
{
    normals_.clear();
    normals_.push_back({client, false});
}

std::optional<QRect> FrameKeeping::normalToReturnTo(const QSize& now) const
{
    for (const bool filling : {false, true})
        for (auto it = normals_.rbegin(); it != normals_.rend(); ++it)
            if (it->client.size() != now && (filling || !it->fills)) return it->client;
    return std::nullopt;
}

bool FrameKeeping::enlargedWhilePlacing() const
{
    // The last normal size counts (a maximised window's frame is not the one
    // it had: xfwm4 draws no side borders then).
    return placing() && !normals_.empty() && normals_.back().fills;
}

FrameKeeping::Decision FrameKeeping::ask(qint64 now, const FrameView& v, const QRect& target, const QRect& request)
{
    ++fits_;
    awaiting_ = true;
    lastChange_ = now;
    beforeFit_ = v.client;
    asked_ = target;
    requested_ = request;
    known_ = target;
    return {request.size() == v.client.size() ? Act::Move : Act::Fit, request};
}

FrameKeeping::Decision FrameKeeping::frameKnown(qint64 now, const FrameView& v)
{
    // Where the platform frames the window itself nothing places it
    // afterwards.
    phase_ = framing_ == Framing::AtOnce ? Phase::Settled : Phase::Placing;
    fits_ = 0;
    // The window manager may still move or resize it once after it made
    // the frame known: that is not the user.
    awaiting_ = true;
    lastChange_ = now;
    // Where the program put it, not where the window manager mapped it.
    exact_ = wanted_.has_value() && phase_ == Phase::Placing;
    QRect base = wanted_ ? wanted_->client : v.client;
    const bool byFrame = wanted_ && wanted_->frame;
    const bool centred = byFrame && wanted_->centred;
    if (byFrame) {
        const QMargins& e = *wanted_->frame;
        const QMargins& f = v.frame;
        if (centred)
            base.translate(((e.right() - e.left()) - (f.right() - f.left())) / 2, ((e.bottom() - e.top()) - (f.bottom() - f.top())) / 2);
        else
            base.translate(f.left() - e.left(), f.top() - e.top());
    }
    placedAt_.reset();
    if (wanted_) placedAt_ = wanted_->client;
    wanted_.reset();
    const QRect target = fitFrame(base, v.frame, v.area, !grewItself_);
    if (byFrame && phase_ == Phase::Placing)
        byFrame_ = HeldPlace{target, v.frame, centred};
    else
        byFrame_.reset();
    beforeFit_ = v.client;
    asked_ = target;
    requested_ = target;
    known_ = target;
    if (target == v.client) return {};
    return ask(now, v, target, target);
}

FrameKeeping::Decision FrameKeeping::refit(qint64 now, const FrameView& v)
{
    // Once the window has grown itself (to its own minimum) it is only
    // moved: shrinking it again would start a contest with its resize
    // handler.
    const QRect target = fitFrame(v.client, v.frame, v.area, !grewItself_);
    known_ = v.client;
    if (target == v.client) return {};
    if (fits_ >= kMostFits) return settle();
    exact_ = false;
    return ask(now, v, target, target);
}

bool FrameKeeping::atPlaceBefore(const FrameView& v) const
{
    return v.client == beforeFit_ || (placedAt_ && v.client == *placedAt_);
}

bool FrameKeeping::atInterim(const FrameView& v) const
{
    return interim_ && v.framed() && v.client.topLeft() == *interim_ && asked_.topLeft() != *interim_;
}

bool FrameKeeping::offTarget(const FrameView& v) const
{
    if (!v.framed() || v.client.size() != asked_.size() || v.client.topLeft() == asked_.topLeft()) return false;
    const QPoint off = v.client.topLeft() - asked_.topLeft();
    return std::abs(off.x()) <= v.frame.left() + v.frame.right() && std::abs(off.y()) <= v.frame.top() + v.frame.bottom();
}

FrameKeeping::Decision FrameKeeping::misplaced(qint64 now, const FrameView& v)
{
    if (fits_ >= kMostFits) return settle();
    // The window manager put the client area off by what it added to the
    // request: the next request is the target less that.
    const QPoint added = v.client.topLeft() - requested_.topLeft();
    return ask(now, v, asked_, QRect(asked_.topLeft() - added, asked_.size()));
}

FrameKeeping::Decision FrameKeeping::askAgain(qint64 now, const FrameView& v)
{
    if (fits_ >= kMostFits) return settle();
    return ask(now, v, asked_, asked_);
}

FrameKeeping::Decision FrameKeeping::configured(qint64 now, const FrameView& before, const FrameView& v)
{
    switch (phase_) {
    case Phase::Waiting:
        if (v.framed()) return frameKnown(now, v);
        interim_ = v.client.topLeft();
        return {};
    case Phase::Placing: {
        if (atInterim(v)) return askAgain(now, v);
        // The window manager answers a fit at once, with the rectangle asked
        // for, one a frame's width or title bar's height off (a gravity read
        // otherwise), another size, or a notice of the rectangle before.
        const bool recent = awaiting_ && now - lastChange_ < kSettleMs;
        awaiting_ = false;
        const bool resized = v.client.size() != before.client.size();
        const bool moved = v.client.topLeft() != before.client.topLeft();
        const QPoint off = v.client.topLeft() - requested_.topLeft();
        const QMargins m = v.framed() ? v.frame : QMargins();
        const bool answer = recent
                            && (resized || atPlaceBefore(v)
                                || (std::abs(off.x()) <= m.left() + m.right() && std::abs(off.y()) <= m.top() + m.bottom())
                                || offTarget(v));
        // A move that is no answer, of a window just fitted or lying whole
        // on the screen: the user dragged it. Not while its frame cannot be
        // read: the window manager is still making it (metacity, mapping a
        // window shown again, puts the client where the frame's corner was
        // before it declares the frame), and no user drags a window by a
        // frame that is not there yet; such a move is judged once the frame
        // is known.
        if (!answer && moved && !resized && v.framed() && (recent || before.whole())) {
            byFrame_.reset();
            return settle();
        }
        lastChange_ = now;
        known_ = v.client;
        if (!v.framed()) return {};
        // Put elsewhere than the program put it (a notice of the rectangle
        // before may still be followed by the answer): a small offset is the
        // window manager's reading of the position; another size, answering
        // the request, is what the window manager read before it (it mapped
        // the window with its first size while the placement was on its way).
        if (exact_ && !atPlaceBefore(v) && v.client != asked_) {
            if (offTarget(v)) return misplaced(now, v);
            if (answer && v.client.size() != asked_.size()) return askAgain(now, v);
        }
        if (v.whole()) return {};
        return refit(now, v);
    }
    case Phase::Idle:
    case Phase::Settled:
        break;
    }
    return {};
}

FrameKeeping::Decision FrameKeeping::grewItself(qint64 now, const FrameView& before, const FrameView& v)
{
    if (phase_ != Phase::Placing && phase_ != Phase::Settled) return {};
    grewItself_ = true;
    exact_ = false;
    // Only a frame that lay whole on the screen is moved back: one the user
    // put partly off it stays there.
    known_ = v.client;
    if (!before.whole() || !v.framed() || v.whole()) return {};
    const QRect target = fitFrame(v.client, v.frame, v.area, false);
    if (target == v.client) return {};
    known_ = target;
    if (phase_ == Phase::Placing) {
        awaiting_ = true;
        lastChange_ = now;
        beforeFit_ = v.client;
        asked_ = target;
        requested_ = target;
    }
    return {Act::Move, target};
}

FrameKeeping::Decision FrameKeeping::pressed()
{
    byFrame_.reset();
    switch (phase_) {
    case Phase::Waiting:
        // The user is at work in a window that has no frame yet: none comes
        // (no window manager).
        return stop();
    case Phase::Placing:
        return settle();
    case Phase::Idle:
    case Phase::Settled:
        break;
    }
    return {};
}

FrameKeeping::Decision FrameKeeping::tick(qint64 now, const FrameView& v)
{
    switch (phase_) {
    case Phase::Waiting:
        if (v.framed()) return frameKnown(now, v);
        if (v.exposed && exposedAt_ < 0) exposedAt_ = now;
        if ((exposedAt_ >= 0 && now - exposedAt_ >= kUnframedMs) || now - start_ >= kLateFrameMs) return stop();
        return {};
    case Phase::Placing:
        if (now - lastChange_ < kSettleMs) return {};
        // (Its event may still be on its way.)
        if (atInterim(v)) return askAgain(now, v);
        // The window manager has gone quiet: a frame still partly off the
        // screen (a change that came without an event) is fitted once more.
        // Not a window that lies elsewhere than the keeper last knew it,
        // farther than a frame's offset: on a busy machine the clock can
        // come before the event of the user's drag, and the user's
        // window is never moved back.
        if (v.framed()) {
            const QPoint drift = v.client.topLeft() - known_.topLeft();
            if (std::abs(drift.x()) > v.frame.left() + v.frame.right() || std::abs(drift.y()) > v.frame.top() + v.frame.bottom())
                return settle();
        }
        // A request the window manager left unanswered, or answered with
        // the client area off where the program put it.
        if (exact_ && placedAt_ && v.client == *placedAt_ && v.client != asked_) return askAgain(now, v);
        if (exact_ && offTarget(v)) return misplaced(now, v);
        if (v.framed() && !v.whole()) {
            const Decision d = refit(now, v);
            if (d.act != Act::Nothing) return d;
        }
        return settle();
    case Phase::Idle:
    case Phase::Settled:
        break;
    }
    return {};
}

std::optional<qint64> FrameKeeping::wakeIn(qint64 now) const
{
    switch (phase_) {
    case Phase::Waiting:
        return kPollMs;
    case Phase::Placing:
        return std::max<qint64>(0, lastChange_ + kSettleMs - now);
    case Phase::Idle:
    case Phase::Settled:
        break;
    }
    return std::nullopt;
}

} // namespace forms
