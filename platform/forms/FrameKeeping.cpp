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

FrameKeeping::Decision FrameKeeping::stop()
{
    byFrame_.reset();
    phase_ = Phase::Idle;
    fit_.awaiting = false;
    place_ = {};
    return {Act::Stop, {}};
}

FrameKeeping::Decision FrameKeeping::settle()
{
    phase_ = Phase::Settled;
    // The window manager's notice of where it let go of the window before it
    // was shown again comes, if at all, while the window is being placed.
    again_.letGoCorner.reset();
    fit_.awaiting = false;
    place_ = {};
    return {};
}

FrameKeeping::Decision FrameKeeping::shown(qint64 now, Framing framing, const FrameView& v, bool positioned)
{
    framing_ = framing;
    const std::optional<ShownAgain::Carried> carried = std::exchange(again_.carried, std::nullopt);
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
        place_.wanted = carried->place;
        place_.wanted->client = QRect(carried->place.client.topLeft(), v.client.size());
        if (v.framed()) return frameKnown(now, v);
        phase_ = Phase::Waiting;
        // Shown where the window system had it in between: back where the
        // program put it before the window manager maps it.
        if (v.client.topLeft() != place_.wanted->client.topLeft()) return {Act::Move, place_.wanted->client};
        return {};
    }
    // Framed as it is shown (shown again after it was minimised, or by a
    // platform that frames a window at once): it stays where it is.
    if (v.framed()) return settle();
    phase_ = Phase::Waiting;
    start_ = now;
    exposedAt_ = -1;
    if (positioned)
        place_.wanted = HeldPlace{v.client};
    else
        place_.wanted.reset();
    return {};
}

FrameKeeping::Decision FrameKeeping::placed(qint64 now, Framing framing, const FrameView& v)
{
    framing_ = framing;
    again_.carried.reset();
    if (framing == Framing::Never) return stop();
    grewItself_ = false;
    // The window manager may map the window with what it read before this
    // placement, or read the position otherwise: the placement is what the
    // window is held to once its frame is known.
    place_.wanted = HeldPlace{v.client};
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
    if (phase_ == Phase::Waiting && place_.wanted) {
        place_.wanted->frame = expected;
        place_.wanted->centred = centred;
    }
    return d;
}

void FrameKeeping::programSet(const QRect& client)
{
    if (phase_ == Phase::Waiting && place_.wanted) place_.wanted->client = client;
}

void FrameKeeping::programResized(const QSize& size)
{
    if (phase_ == Phase::Waiting && place_.wanted) place_.wanted->client.setSize(size);
}

FrameKeeping::Decision FrameKeeping::hidden(const QRect& client, const QMargins& frame)
{
    if (phase_ == Phase::Waiting && place_.wanted) {
        // Hidden elsewhere than the program put it, while it waited for its
        // frame: the window system moved it there (the user cannot have, with
        // no frame to drag it by), and its notice may still be on its way to
        // the keeper. Qt shows it again there.
        const bool moved = client.isValid() && client.topLeft() != place_.wanted->client.topLeft();
        again_.carried = ShownAgain::Carried{*place_.wanted, moved ? std::optional<QPoint>(client.topLeft()) : place_.interim};
    } else if (byFrame_ && (phase_ == Phase::Placing || phase_ == Phase::Settled)) {
        again_.carried = ShownAgain::Carried{*byFrame_};
    } else if (phase_ == Phase::Placing && place_.exact) {
        again_.carried = ShownAgain::Carried{HeldPlace{fit_.asked}};
    } else {
        again_.carried.reset();
    }
    phase_ = Phase::Idle;
    fit_.awaiting = false;
    place_ = {};
    again_.hiddenAt = client;
    again_.moved = false;
    FrameView at;
    at.frame = frame;
    if (at.framed())
        again_.letGoCorner = client.topLeft() - QPoint(frame.left(), frame.top());
    else
        again_.letGoCorner.reset();
    return {};
}

bool FrameKeeping::changedWhileHidden(const QRect& client, bool bySystem)
{
    if (!again_.hiddenAt) return false;
    if (bySystem) {
        again_.moved = true;
        again_.letGoAt = client;
    } else if (client != again_.letGoAt) {
        // (Qt repeats a change of the window system's as the program's when
        // the window is shown again.)
        again_.hiddenAt = client;
        again_.moved = false;
    }
    return true;
}

FrameKeeping::Decision FrameKeeping::showing(const QRect& client)
{
    const std::optional<QRect> at = std::exchange(again_.hiddenAt, std::nullopt);
    const bool moved = std::exchange(again_.moved, false);
    if (at && moved && client != *at) return {Act::Move, *at};
    return {};
}

bool FrameKeeping::letGoNotice(const QRect& client)
{
    // (A notice read while the window is hidden, the window manager letting
    // go of it there, is not yet the late one.)
    if (!again_.letGoCorner || !placing() || client.topLeft() != *again_.letGoCorner) return false;
    again_.letGoCorner.reset();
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
    ++fit_.count;
    fit_.awaiting = true;
    fit_.at = now;
    fit_.before = v.client;
    fit_.asked = target;
    fit_.requested = request;
    fit_.known = target;
    return {request.size() == v.client.size() ? Act::Move : Act::Fit, request};
}

FrameKeeping::Decision FrameKeeping::frameKnown(qint64 now, const FrameView& v)
{
    // Where the platform frames the window itself nothing places it
    // afterwards.
    phase_ = framing_ == Framing::AtOnce ? Phase::Settled : Phase::Placing;
    fit_.count = 0;
    // The window manager may still move or resize it once after it made
    // the frame known: that is not the user.
    fit_.awaiting = true;
    fit_.at = now;
    // Where the program put it, not where the window manager mapped it.
    place_.exact = place_.wanted.has_value() && phase_ == Phase::Placing;
    QRect base = place_.wanted ? place_.wanted->client : v.client;
    const bool byFrame = place_.wanted && place_.wanted->frame;
    const bool centred = byFrame && place_.wanted->centred;
    if (byFrame) {
        const QMargins& e = *place_.wanted->frame;
        const QMargins& f = v.frame;
        if (centred)
            base.translate(((e.right() - e.left()) - (f.right() - f.left())) / 2, ((e.bottom() - e.top()) - (f.bottom() - f.top())) / 2);
        else
            base.translate(f.left() - e.left(), f.top() - e.top());
    }
    place_.placedAt.reset();
    if (place_.wanted) place_.placedAt = place_.wanted->client;
    place_.wanted.reset();
    const QRect target = fitFrame(base, v.frame, v.area, !grewItself_);
    if (byFrame && phase_ == Phase::Placing)
        byFrame_ = HeldPlace{target, v.frame, centred};
    else
        byFrame_.reset();
    fit_.before = v.client;
    fit_.asked = target;
    fit_.requested = target;
    fit_.known = target;
    if (target == v.client) return {};
    return ask(now, v, target, target);
}

FrameKeeping::Decision FrameKeeping::refit(qint64 now, const FrameView& v)
{
    // Once the window has grown itself (to its own minimum) it is only
    // moved: shrinking it again would start a contest with its resize
    // handler.
    const QRect target = fitFrame(v.client, v.frame, v.area, !grewItself_);
    fit_.known = v.client;
    if (target == v.client) return {};
    if (fit_.count >= kMostFits) return settle();
    place_.exact = false;
    return ask(now, v, target, target);
}

bool FrameKeeping::atPlaceBefore(const FrameView& v) const
{
    return v.client == fit_.before || (place_.placedAt && v.client == *place_.placedAt);
}

bool FrameKeeping::atInterim(const FrameView& v) const
{
    return place_.interim && v.framed() && v.client.topLeft() == *place_.interim && fit_.asked.topLeft() != *place_.interim;
}

bool FrameKeeping::offTarget(const FrameView& v) const
{
    if (!v.framed() || v.client.size() != fit_.asked.size() || v.client.topLeft() == fit_.asked.topLeft()) return false;
    const QPoint off = v.client.topLeft() - fit_.asked.topLeft();
    return std::abs(off.x()) <= v.frame.left() + v.frame.right() && std::abs(off.y()) <= v.frame.top() + v.frame.bottom();
}

FrameKeeping::Decision FrameKeeping::misplaced(qint64 now, const FrameView& v)
{
    if (fit_.count >= kMostFits) return settle();
    // The window manager put the client area off by what it added to the
    // request: the next request is the target less that.
    const QPoint added = v.client.topLeft() - fit_.requested.topLeft();
    return ask(now, v, fit_.asked, QRect(fit_.asked.topLeft() - added, fit_.asked.size()));
}

FrameKeeping::Decision FrameKeeping::askAgain(qint64 now, const FrameView& v)
{
    if (fit_.count >= kMostFits) return settle();
    return ask(now, v, fit_.asked, fit_.asked);
}

FrameKeeping::Decision FrameKeeping::configured(qint64 now, const FrameView& before, const FrameView& v)
{
    switch (phase_) {
    case Phase::Waiting:
        if (v.framed()) return frameKnown(now, v);
        place_.interim = v.client.topLeft();
        return {};
    case Phase::Placing: {
        if (atInterim(v)) return askAgain(now, v);
        // The window manager answers a fit at once, with the rectangle asked
        // for, one a frame's width or title bar's height off (a gravity read
        // otherwise), another size, or a notice of the rectangle before.
        const bool recent = fit_.awaiting && now - fit_.at < kSettleMs;
        fit_.awaiting = false;
        const bool resized = v.client.size() != before.client.size();
        const bool moved = v.client.topLeft() != before.client.topLeft();
        const QPoint off = v.client.topLeft() - fit_.requested.topLeft();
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
        fit_.at = now;
        fit_.known = v.client;
        if (!v.framed()) return {};
        // Put elsewhere than the program put it (a notice of the rectangle
        // before may still be followed by the answer): a small offset is the
        // window manager's reading of the position; another size, answering
        // the request, is what the window manager read before it (it mapped
        // the window with its first size while the placement was on its way).
        if (place_.exact && !atPlaceBefore(v) && v.client != fit_.asked) {
            if (offTarget(v)) return misplaced(now, v);
            if (answer && v.client.size() != fit_.asked.size()) return askAgain(now, v);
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
    place_.exact = false;
    // Only a frame that lay whole on the screen is moved back: one the user
    // put partly off it stays there.
    fit_.known = v.client;
    if (!before.whole() || !v.framed() || v.whole()) return {};
    const QRect target = fitFrame(v.client, v.frame, v.area, false);
    if (target == v.client) return {};
    fit_.known = target;
    if (phase_ == Phase::Placing) {
        fit_.awaiting = true;
        fit_.at = now;
        fit_.before = v.client;
        fit_.asked = target;
        fit_.requested = target;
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
        if (now - fit_.at < kSettleMs) return {};
        // (Its event may still be on its way.)
        if (atInterim(v)) return askAgain(now, v);
        // The window manager has gone quiet: a frame still partly off the
        // screen (a change that came without an event) is fitted once more.
        // Not a window that lies elsewhere than the keeper last knew it,
        // farther than a frame's offset: on a busy machine the clock can
        // come before the event of the user's drag, and the user's
        // window is never moved back.
        if (v.framed()) {
            const QPoint drift = v.client.topLeft() - fit_.known.topLeft();
            if (std::abs(drift.x()) > v.frame.left() + v.frame.right() || std::abs(drift.y()) > v.frame.top() + v.frame.bottom())
                return settle();
        }
        // A request the window manager left unanswered, or answered with
        // the client area off where the program put it.
        if (place_.exact && place_.placedAt && v.client == *place_.placedAt && v.client != fit_.asked) return askAgain(now, v);
        if (place_.exact && offTarget(v)) return misplaced(now, v);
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
        return std::max<qint64>(0, fit_.at + kSettleMs - now);
    case Phase::Idle:
    case Phase::Settled:
        break;
    }
    return std::nullopt;
}

} // namespace forms
