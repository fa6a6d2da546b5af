#pragma once
// What the frame sampler (FrameSampler.cpp, started by a script's
// start_sampler) saw of the program's windows, read back and checked: every
// showing of a window, from its map on, lies within a pixel of the frame it
// settles at, and a window meant to be maximised is maximised in every
// sample of its showing.
//
// A showing runs from the sample in which a window became viewable to the
// last sample before it was unmapped or went, or to the script's mark
// "let-go ID" (the script moves or maximises the window itself from there).
// The frame it settles at is the frame at the script's mark "settled ID"
// within the showing (settled_frame, settled_first_window), else the frame
// of its last sample.
#include "main/testsupport/StagedCopy.h"

#include <QList>
#include <QMap>
#include <QRect>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>

namespace testsupport {

struct FrameSample {
    double ms = 0;
    QString id;
    qint64 pid = 0;
    QString map; // viewable, unmapped, gone
    QRect frame;
    QStringList states;
    QString title;
    bool maximised() const
    {
        return states.contains(QStringLiteral("MAXIMIZED_HORZ")) && states.contains(QStringLiteral("MAXIMIZED_VERT"));
    }
};

struct SampleMark {
    double ms = 0;
    QString kind, id;
};

struct Showing {
    QString id;
    QString title;   // at its first sample
    int start = 0;   // which start of the program (the order of the pids), from 0
    bool first = false; // the window its start showed first (the splash)
    QList<FrameSample> samples;
    std::optional<QRect> settledAt;
    QRect settled() const { return settledAt ? *settledAt : samples.last().frame; }
    QString name() const
    {
        return (first ? QStringLiteral("first window ") : QString()) + "'" + title + "' (" + id + ", start "
               + QString::number(start + 1) + ")";
    }
};

struct FrameSamples {
    QList<FrameSample> samples;
    QList<SampleMark> marks;
    bool ready = false;
};

inline FrameSamples readFrameSamples(const QString& path)
{
    FrameSamples out;
    static const QRegularExpression line(
        QStringLiteral("^([0-9.]+) (0x[0-9a-f]+) ([0-9]+) (viewable|unmapped|gone) (-?[0-9]+),(-?[0-9]+),([0-9]+),([0-9]+) (\\S+) ?(.*)$"));
    static const QRegularExpression markLine(QStringLiteral("^([0-9.]+) mark (\\S+) (0x[0-9a-f]+)$"));
    for (const QString& l : readAll(path).split('\n', Qt::SkipEmptyParts)) {
        if (l.endsWith(QLatin1String(" ready"))) {
            out.ready = true;
        } else if (const auto m = markLine.match(l); m.hasMatch()) {
            out.marks.append({m.captured(1).toDouble(), m.captured(2), m.captured(3)});
        } else if (const auto s = line.match(l); s.hasMatch()) {
            FrameSample f;
            f.ms = s.captured(1).toDouble();
            f.id = s.captured(2);
            f.pid = s.captured(3).toLongLong();
            f.map = s.captured(4);
            f.frame = QRect(s.captured(5).toInt(), s.captured(6).toInt(), s.captured(7).toInt(), s.captured(8).toInt());
            if (s.captured(9) != QLatin1String("-")) f.states = s.captured(9).split(',');
            f.title = s.captured(10);
            out.samples.append(f);
        }
    }
    return out;
}

// How long before a window is unmapped the window manager may be letting
// go of it.
constexpr double kLetGoMs = 100;

// The showings, in the order they began. The sampler and the script write
// to one file, each line when it happens; the lines are taken in time order
// all the same.
inline QList<Showing> showingsIn(const FrameSamples& in)
{
    struct Event {
        double ms;
        const FrameSample* sample;
        const SampleMark* mark;
    };
    QList<Event> events;
    for (const FrameSample& s : in.samples) events.append({s.ms, &s, nullptr});
    for (const SampleMark& m : in.marks) events.append({m.ms, nullptr, &m});
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) { return a.ms < b.ms; });
    QList<Showing> done;
    QMap<QString, Showing> open; // by window id
    QSet<QString> letGo;         // until unmapped
    QList<qint64> pids;
    QMap<qint64, QString> firstShown; // the window each start showed first
    const auto close = [&](const QString& id) {
        if (open.contains(id)) done.append(open.take(id));
    };
    for (const Event& e : events) {
        if (e.mark) {
            if (!open.contains(e.mark->id)) continue;
            Showing& s = open[e.mark->id];
            if (e.mark->kind == QLatin1String("settled") && !s.settledAt) s.settledAt = s.samples.last().frame;
            if (e.mark->kind == QLatin1String("let-go")) {
                close(e.mark->id);
                letGo.insert(e.mark->id);
            }
            continue;
        }
        const FrameSample& f = *e.sample;
        if (f.map != QLatin1String("viewable")) {
            // What the window manager does as it lets go of the window (takes
            // off the frame, puts the client where the frame's corner was) is
            // sampled in the moment before the window is unmapped: no place
            // the window shows itself at.
            if (open.contains(f.id)) {
                QList<FrameSample>& shown = open[f.id].samples;
                while (shown.size() > 1 && f.ms - shown.last().ms <= kLetGoMs) shown.removeLast();
            }
            close(f.id);
            letGo.remove(f.id);
            continue;
        }
        if (letGo.contains(f.id)) continue;
        if (!pids.contains(f.pid)) pids.append(f.pid);
        if (!open.contains(f.id)) {
            Showing s;
            s.id = f.id;
            s.title = f.title;
            s.start = int(pids.indexOf(f.pid));
            if (!firstShown.contains(f.pid)) firstShown.insert(f.pid, f.id);
            s.first = firstShown.value(f.pid) == f.id;
            open.insert(f.id, s);
        }
        open[f.id].samples.append(f);
    }
    for (const QString& id : open.keys()) close(id);
    std::stable_sort(done.begin(), done.end(), [](const Showing& a, const Showing& b) { return a.samples[0].ms < b.samples[0].ms; });
    return done;
}

// Within a pixel at each edge.
inline bool withinAPixel(const QRect& a, const QRect& b)
{
    return std::abs(a.left() - b.left()) <= 1 && std::abs(a.top() - b.top()) <= 1 && std::abs(a.right() - b.right()) <= 1
           && std::abs(a.bottom() - b.bottom()) <= 1;
}

inline QString describe(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The showings that moved or were not maximised where they should be, each
// with the samples that were off and their times from the window's map:
// empty where every window stood where it settled from its first map on.
// maximised: the showings that must be maximised in every sample.
inline QStringList framesOffTheirPlace(const QList<Showing>& showings,
                                        const std::function<bool(const Showing&)>& maximised = {})
{
    QStringList out;
    for (const Showing& s : showings) {
        const QRect settled = s.settled();
        const bool wantMaximised = maximised && maximised(s);
        QStringList off;
        for (const FrameSample& f : s.samples) {
            const bool moved = !withinAPixel(f.frame, settled);
            const bool notMaximised = wantMaximised && !f.maximised();
            if (!moved && !notMaximised) continue;
            off << QStringLiteral("  +%1 ms: %2%3%4")
                       .arg(f.ms - s.samples[0].ms, 0, 'f', 1)
                       .arg(describe(f.frame), f.states.isEmpty() ? QString() : " " + f.states.join(','),
                            notMaximised ? QStringLiteral(" (not maximised)") : QString());
        }
        if (off.isEmpty()) continue;
        out << QStringLiteral("%1, mapped at %2, settles at %3 (%4 samples, the last at +%5 ms), off in %6:\n")
                   .arg(s.name(), describe(s.samples[0].frame), describe(settled))
                   .arg(s.samples.size())
                   .arg(s.samples.last().ms - s.samples[0].ms, 0, 'f', 1)
                   .arg(off.size())
                   + off.join('\n');
    }
    return out;
}

// The showings of windows of that title (of the windows the starts showed
// first for "first").
inline int showingsOf(const QList<Showing>& showings, const QString& title)
{
    return int(std::count_if(showings.begin(), showings.end(), [&](const Showing& s) {
        return title == QLatin1String("first") ? s.first : s.title == title;
    }));
}

// The samples of the copy's script (samples.txt) read, with what kept them
// from being read where they were not.
inline QList<Showing> sampledShowings(const QString& root, std::string& why)
{
    const FrameSamples samples = readFrameSamples(root + "/samples.txt");
    if (!samples.ready) why = "the frame sampler did not run: " + readAll(root + "/sampler.txt").toStdString();
    return showingsIn(samples);
}

} // namespace testsupport
