// Peak discharges at retention projects, the retention volumes that count
// for them, their reduction factors and the distribution factors by which a
// retention effect upstream is passed on.
#include "main/data/ScenarioData.h"
#include "main/hydro/Hydro.h"
#include "main/hydro/HydroCommon.h"
#include "main/hydro/ReferenceLookups.h"
#include "main/shell/Utilities.h"

#include "dao/Dao.h"
#include "vb/Conversion.h"

#include <set>

using namespace hydro;
using vb::Variant;

namespace {

// Each recursion to an upstream project moves up the river; data whose
// projects begin above their end would recurse without end. The depth is
// bounded by the number of projects.
class RecursionGuard {
public:
    RecursionGuard(int& depth, const char* routine) : depth_(depth)
    {
        const int limit = (gudtProjects.isDimensioned() ? gudtProjects.size() : 0) + 2;
        // With 3 projects the limit is 5: the fifth nested call still enters and the sixth raises.
        // The error comes before the increment, since the destructor does not run for an object
        // whose constructor throws, and the count stays balanced.
        if (depth_ >= limit)
            vb::raise(28, QString::fromLatin1(routine),
                      QStringLiteral("De retentieprojecten bovenstrooms vormen een kringloop"));
        ++depth_;
    }
    // Runs also when an error passes through the routine, so the counter is back at its old value
    // for the next call.
    ~RecursionGuard() { --depth_; }
    RecursionGuard(const RecursionGuard&) = delete;
    RecursionGuard& operator=(const RecursionGuard&) = delete;

private:
    int& depth_;
};

// QPiek() can reach Vtot() through the peak routines, and both recurse. Each has its own counter,
// so that the nesting of one does not use up the limit of the other.
int qpiekDepth = 0;
int vtotDepth = 0;

// The next branch up from b for the walks of this module: false (after the
// routine's message) when RIDup names several branches or the walk has gone
// on longer than the branch network allows.
bool stepUp(int16_t& b, int steps, const QString& routine)
{
    // b changes only on success. True is also returned when the new b is negative, which callers
    // take as the top of the river, so they must test b before they use it as a branch.
    const QString up = gudtRivers(b).RIDup;
    if (up.contains(QLatin1Char(',')) || steps > walkLimit()) {
        message(tr(QStringLiteral("Ongeldige takken bovenstrooms: '%1' in aanroep ") + routine, {up}),
                forms::vbOKOnly | forms::vbCritical);
        return false;
    }
    b = riverIdFromText(up);
    return true;
}

const RetentionRecord& retention(int32_t r) { return gudtRetention(r); }

} // namespace

// project is an index in gudtProjects and r one in gudtRetention. For a project that is not active
// the result is 0 and r is not used.
double GetHalfRetentionVolume(int32_t project, int32_t r)
{
    if (gudtProjects(project).State == kStateActive) return vb::CDbl(Variant(retention(r).Volume)) * 0.5;
    return 0.0;
}

// States in SQL the same selection that findUpstreamRetention() makes in memory, with km in two
// decimals as GetUpstreamProject() passes it. A changed condition has to go into both.
QString UpstreamProjectQueryText(int16_t branch, float km)
{
    return QStringLiteral("SELECT Code FROM Projects WHERE (") + QStringLiteral("(RiverID=") + QString::number(branch) +
           QStringLiteral(") AND ") + QStringLiteral("(Type=") + QStringLiteral("15") + QStringLiteral(") AND ") +
           QStringLiteral("(End < ") + FormatWithPoint(km, QStringLiteral("0.00")) + QStringLiteral(")") +
           QStringLiteral(") ORDER BY Begin DESC;");
}

// Searches the given branch only; walking on to higher branches is up to the caller. The result is
// an index in gudtProjects, or -1 both when there is no such project and when the search was given
// up after an error.
int32_t GetUpstreamProject(int16_t branch, float km)
{
    if (branch > kFirstCombinationID) {
        warnCombination(QStringLiteral("GetUpstreamProject"));
        return -1;
    }
    int32_t result = -1;
    const data::ErrorPolicy policy = [](const vb::Error& e) {
        if (e.number() == 0) return data::OnError::Leave;
        const int32_t answer = message(tr(QStringLiteral("Fout %1 (%2) in routine %3."),
                                          {Variant(e.number()), e.description(), QStringLiteral("GetUpstreamProject()")}),
                                       forms::vbAbortRetryIgnore | forms::vbCritical);
        if (answer == forms::vbRetry) return data::OnError::Retry;
        if (answer == forms::vbIgnore) return data::OnError::Ignore;
        return data::OnError::Leave;
    };
    try {
        std::optional<Variant> code;
        // Tells a search that failed and was ignored from one that ran and found nothing, as code
        // is empty in both cases.
        bool looked = false;
        data::runStep(policy, [&] {
            // Rounding to two decimals removes the noise of the float. 867.2 held as a float is
            // about 867.20001, and without the rounding an area ending at 867.2 would count as
            // lying below it.
            code = findUpstreamRetention(branch, vb::Val(FormatWithPoint(km, QStringLiteral("0.00"))));
            looked = true;
        });
        if (!looked) return -1;
        data::runStep(policy, [&] {
            if (code) result = GetProjectIndex(code->toString());
        });
    } catch (const data::LeaveRoutine&) {
        return -1;
    }
    return result;
}

// The volume that counts at p: its own half volume plus the Vtot() of the nearest retention
// upstream, which in turn includes those above it. Volume from another branch is scaled by the
// discharges. With 10 of its own, 8 from upstream, qRef 6000 and a downward discharge of 8000 on
// that branch, the result is 10 + 0.75 * 8 = 16.
double Vtot(int32_t p, int32_t r)
{
    RecursionGuard guard(vtotDepth, "Vtot");
    const double v0 = GetHalfRetentionVolume(p, r);
    const int16_t home = gudtProjects(p).RiverID;
    const double qRef = QTaskUpward(home);
    const float begin = gudtProjects(p).BeginKm;
    int16_t b = home;
    double v1 = 0.0;
    for (int steps = 0;; ++steps) {
        // The begin of p remains the limit on the higher branches too; only the branch changes
        // during the walk.
        const int32_t up = GetUpstreamProject(b, begin);
        if (up >= 0) {
            const int32_t ru = GetRetentionIndex(up);
            if (b == home)
                v1 = Vtot(up, ru);
            else
                v1 = vb::Div(qRef, QTaskDownward(b)) * Vtot(up, ru);
            break;
        }
        // A walk that cannot go on drops v0 as well and gives 0, after stepUp() has shown its
        // message.
        if (!stepUp(b, steps, QStringLiteral("Vtot()"))) return 0.0;
        // Above the top branch there is nothing to add: v1 is still 0 and the result is the
        // project's own half volume.
        if (b < 0) break;
    }
    return v0 + v1;
}

// Scales the discharges of a fixed wave to the given peak and leaves its times as they are. Q
// falls and V grows along the index, V[i] being the volume between the peak and level Q[i]. The
// arrays count from 1; element 0 only fills the place.
MeuseWave MeuseWaveShape(double peak)
{
    static constexpr std::array<double, 15> q{0, 3630, 3600, 3550, 3500, 3450, 3400, 3350,
                                              3300, 3250, 3200, 3150, 3100, 3050, 3000};
    static constexpr std::array<double, 15> t{0, 0, 20.4, 40.9, 52.1, 60.4, 67.4, 74.7,
                                              81.0, 87.4, 93.5, 99.7, 106.3, 112.8, 120.0};
    MeuseWave w;
    w.T = t;
    const double ratio = vb::Div(peak, q[1]);
    for (int i = 1; i <= 14; ++i) w.Q[i] = ratio * q[i];
    w.V[1] = 0.0;
    w.V[2] = w.T[2] * 2400.0 * (w.Q[1] - w.Q[2]) / 1000000.0;
    // Each slice is a trapezoid added to the sum so far. For a peak of 3630, V[2] = 20.4 * 2400 *
    // 30 / 1000000 = 1.4688, and V[3] = 50 * (40.9 + 20.4) * 1800 / 1000000 + 1.4688 = 6.9858.
    for (int i = 3; i <= 14; ++i)
        w.V[i] = (w.Q[i - 1] - w.Q[i]) * (w.T[i] + w.T[i - 1]) * 1800.0 / 1000000.0 + w.V[i - 1];
    return w;
}

// Reads the wave backwards: it looks for the level above which the wave holds just the retention
// volume, and that level is the lowered peak. alone leaves the retentions upstream out of the
// volume.
double QPiekMaas(int32_t p, bool alone)
{
    const MeuseWave w = MeuseWaveShape(QTaskUpward(8));
    const int32_t r = GetRetentionIndex(p);
    const double vr = alone ? GetHalfRetentionVolume(p, r) : Vtot(p, r);
    // Written as a negation so that a volume that is not a number ends here too and does not reach
    // the interpolation.
    if (!(vr <= w.V[14])) {
        message(tr(QStringLiteral("Volume retentie berekening Maas buiten bereik golfvorm!")),
                forms::vbOKOnly | forms::vbCritical);
        return 0.0;
    }
    // Stops at 13 at the latest, so i + 1 stays within the table. With peak 3630 and vr = 4, V[2]
    // = 1.4688 is too small and V[3] = 6.9858 is enough, so i = 2 and the result is 3600 - 50 *
    // 2.5312 / 5.517, about 3577.06. A volume of 0 gives the peak itself.
    int i = 1;
    while (i < 13 && !(w.V[i + 1] >= vr)) ++i;
    return w.Q[i] + (w.Q[i + 1] - w.Q[i]) * vb::Div(vr - w.V[i], w.V[i + 1] - w.V[i]);
}

double QPiekRijn(int32_t p, bool alone)
{
    const ProjectRecord& project = gudtProjects(p);
    if (project.Type != 15) {
        forms::MsgBox(QStringLiteral("Ongeldige project (geen retentiebekken) '") + project.Code +
                          QStringLiteral("' in aanroep QPiekRijn()"),
                      forms::vbOKOnly | forms::vbCritical, shell::programTitle());
        return 0.0;
    }
    const double q0 = QTaskUpward(0);
    const double q1 = QTaskUpward(project.RiverID);
    const int32_t r = GetRetentionIndex(p);
    const RetentionRecord& ret = retention(r);
    // a, b and c belong to a * Q² - b * Q + c = 0, of which the return line takes the root with
    // the minus sign. With q0 = q1 = 1, A = 1, B = 5 and C = 6, no volume gives c = 6 and Q = 2; v
    // = 0.002 gives c = 4 and Q = 1. A larger volume thus lowers the peak.
    const double a = vb::Div(ret.A, q0 * q1);
    const double b = vb::Div(ret.B, q0);
    const double v = alone ? GetHalfRetentionVolume(p, r) : Vtot(p, r);
    const double c = vb::Div(q1, q0) * ret.C - vb::Div(v * 1000.0, q0);
    return vb::Div(b - vb::Sqr(b * b - 4.0 * a * c), 2.0 * a);
}

// The peak discharge at p. An active project computes it from its retention volume, by a method
// that depends on the branch. An inactive one has no effect of its own: with alone it gets the
// branch's task discharge, otherwise the peak handed down by the nearest retention upstream.
double QPiek(int32_t p, bool alone)
{
    RecursionGuard guard(qpiekDepth, "QPiek");
    const ProjectRecord& project = gudtProjects(p);
    const int16_t home = project.RiverID;
    traceLine(alone ? QStringLiteral("Qpiek'") : QStringLiteral("Qpiek"));
    traceLine(QStringLiteral("   project   : ") + project.Code);
    trace({QStringLiteral("   in branch : "), vb::Semicolon, static_cast<int32_t>(home)});
    double q = 0.0;
    if (project.State == kStateActive) {
        traceLine(QStringLiteral("   project is active"));
        // From branch 10 on the retention volume plays no part and the peak equals the task
        // discharge.
        if (home >= 10)
            q = QTaskUpward(home);
        else if (home == 8)
            q = QPiekMaas(p, alone);
        else
            q = QPiekRijn(p, alone);
    } else if (alone) {
        traceLine(QStringLiteral("   project is inactive"));
        trace({QStringLiteral("   Q = QTaskUpward("), vb::Semicolon, static_cast<int32_t>(home), vb::Semicolon,
               QStringLiteral(")")});
        q = QTaskUpward(home);
    } else {
        traceLine(QStringLiteral("   project is inactive"));
        int16_t b = home;
        const float begin = project.BeginKm;
        for (int steps = 0;; ++steps) {
            const int32_t up = GetUpstreamProject(b, begin);
            if (up >= 0) {
                double f = 1.0;
                if (b == home) {
                    // alone is false on this path, so the upstream project in its turn counts what
                    // lies above it.
                    q = QPiek(up, alone);
                } else {
                    // Translates a peak on branch b to the home branch. With 6000 at home, 8000
                    // downward on b and an upstream peak of 7600, f is 0.75 and q is 5700.
                    f = vb::Div(QTaskUpward(home), QTaskDownward(b));
                    q = f * QPiek(up, alone);
                }
                traceLine(QStringLiteral("   next project = ") + gudtProjects(up).Code);
                trace({QStringLiteral("   in branch : "), vb::Semicolon, static_cast<int32_t>(gudtProjects(up).RiverID)});
                if (b != home) traceLine(QStringLiteral("   factor    : ") + fmt(f, QStringLiteral("0.000")));
                break;
            }
            if (!stepUp(b, steps, QStringLiteral("QPiek()"))) return 0.0;
            // To be tested before the next round, which would otherwise search for projects on a
            // negative branch.
            if (b < 0) {
                trace({QStringLiteral("   no next project, Q = QTaskUpward("), vb::Semicolon, static_cast<int32_t>(home),
                       vb::Semicolon, QStringLiteral(")")});
                q = QTaskUpward(home == 8 ? 8 : 0);
                break;
            }
        }
    }
    traceLine(QStringLiteral("   Q = ") + fmt(q, QStringLiteral("0.00")));
    traceLine(QString());
    return q;
}

// ---- reduction and distribution factors ----------------------------------------

void UpdateRetentionFactors(int32_t project)
{
    // The argument only decides whether there is anything to do. All retention projects are then
    // recomputed, because switching one also changes the volumes and peaks of those that count it
    // as upstream.
    if (gudtProjects(project).Type != 15) return;
    for (int32_t i = 0; i <= gudtProjects.UBound(); ++i)
        if (gudtProjects(i).Type == 15) gudtProjects(i).RetentionFactor = static_cast<float>(fReduc(i));
    // Comes after the loop, when the new factors of all retention projects have been stored.
    ComputeIVBDetention2();
}

// The present effect of p, with the retentions upstream counted, as a fraction of the dQa stored
// for it: 150 against a stored 200 gives 0.75. An inactive project gives 0 without any division.
double fReduc(int32_t p)
{
    traceLine(QStringLiteral("fReduc called for ") + gudtProjects(p).Code);
    double dq = 0.0, dqStored = 0.0, f = 0.0;
    if (gudtProjects(p).State == kStateActive) {
        dq = DeltaQ(p, false);
        // Serves the trace only; the factor does not depend on it. The call itself also writes the
        // trace lines of QPiek().
        const double dqOrg = DeltaQ(p, true);
        traceLine(QStringLiteral("   dQ' org ") + fmt(dqOrg, QStringLiteral("0.000")));
        dqStored = gudtRetention(GetRetentionIndex(p)).dQa;
        traceLine(QStringLiteral("   dQ' db  ") + fmt(dqStored, QStringLiteral("0.000")));
        f = vb::Div(dq, dqStored);
    }
    traceLine(QStringLiteral("   dQ  = ") + fmt(dq, QStringLiteral("0.000")));
    traceLine(QStringLiteral("   dQ' = ") + fmt(dqStored, QStringLiteral("0.000")));
    traceLine(QStringLiteral("   f   = ") + fmt(f, QStringLiteral("0.000")));
    return f;
}

// The amount by which p lowers the peak: the discharge arriving from upstream minus QPiek(). With
// alone the arriving discharge is the branch's task discharge; otherwise it is the peak of the
// nearest retention upstream, scaled when that lies on another branch. An arriving 5700 and a peak
// of 5500 give 200.
double DeltaQ(int32_t p, bool alone)
{
    const ProjectRecord& project = gudtProjects(p);
    if (project.State != kStateActive) return 0.0;
    const double qp = QPiek(p, alone);
    const int16_t home = project.RiverID;
    if (alone) return QTaskUpward(home) - qp;
    double qRef = 0.0;
    int16_t b = home;
    for (int steps = 0;; ++steps) {
        const int32_t u = GetUpstreamProject(b, project.BeginKm);
        if (u >= 0) {
            if (b == home)
                qRef = QPiek(u, false);
            else
                qRef = vb::Div(QTaskUpward(home), QTaskDownward(b)) * QPiek(u, false);
            break;
        }
        // The step is tried on a copy, so that b still names the last real branch when the walk
        // runs off the top. The check against top below needs it.
        int16_t next = b;
        if (!stepUp(next, steps, QStringLiteral("DeltaQ()"))) return 0.0;
        if (next >= 0) {
            b = next;
            continue;
        }
        const int16_t top = home == 8 ? 8 : 0;
        qRef = QTaskUpward(top);
        // Only a warning: the difference is still computed with the discharge of top.
        if (b != top)
            forms::MsgBox(QStringLiteral("DeltaQ: inconsistentie in bovenstroomse tak!"), forms::vbOKOnly | forms::vbCritical,
                          QStringLiteral("Debug-waarschuwing"));
        break;
    }
    return qRef - qp;
}

void ResetDistributionFactor()
{
    const data::ErrorPolicy policy = [](const vb::Error& e) {
        const int32_t answer = message(tr(QStringLiteral("Fout %1 (%2) in routine %3."),
                                          {Variant(e.number()), e.description(), QStringLiteral("ResetDistributionFactor")}),
                                       forms::vbAbortRetryIgnore | forms::vbCritical | forms::vbDefaultButton2);
        if (answer == forms::vbRetry) return data::OnError::Retry;
        if (answer == forms::vbIgnore) return data::OnError::Ignore;
        return data::OnError::Leave;
    };
    // Leaving after an error ends the routine quietly; factors written up to then keep their new
    // values.
    try {
        int first = glngFirstRiverID, n = -1;
        data::runStep(policy, [&] { n = lastRiverID(); });
        vb::Array<double> qCur(first, n), qStd(first, n);
        traceLine(QStringLiteral("ResetDistributionFactor"));
        // Both arrays must be complete before the factors are computed, since a branch may lie
        // downstream of one with a higher number. Each river is a step of its own, so an error can
        // be dealt with for that river alone.
        for (int i = first; i <= n; ++i) {
            data::runStep(policy, [&] {
                const RiverRecord& river = gudtRivers(i);
                if (!river.Name.isEmpty()) {
                    qCur(i) = QTaskUpward(static_cast<int16_t>(i));
                    qStd(i) = river.NormFlow;
                } else {
                    qCur(i) = qStd(i) = 0.0;
                }
                traceLine(QStringLiteral("   Rivier ") + river.Name);
                traceLine(QStringLiteral("      Q standaard ") + FormatNumber7(qStd(i), QStringLiteral("0.0")));
                traceLine(QStringLiteral("      Q huidig    ") + FormatNumber7(qCur(i), QStringLiteral("0.0")));
            });
        }
        traceLine(QString());
        for (int i = first; i <= n; ++i) {
            // A number without a name is skipped, and its row of factors keeps its old values.
            if (gudtRivers(i).Name.isEmpty()) continue;
            traceLine(QStringLiteral("   Rivier ") + gudtRivers(i).Name);
            // The branches upstream of i, following RIDup to the top.
            std::set<int> upstream;
            data::runStep(policy, [&] {
                // A retry runs the whole step again, so what the failed attempt collected has to
                // go first.
                upstream.clear();
                int16_t k = GetUpstreamBranch(static_cast<int16_t>(i));
                for (int steps = 0; k >= first; ++steps) {
                    // Branches that lead back to themselves would keep this loop going for ever;
                    // the error goes through the policy like any other.
                    if (steps > walkLimit())
                        vb::raise(28, QStringLiteral("ResetDistributionFactor"),
                                  QStringLiteral("De bovenstroomse takken van tak %1 vormen een kringloop").arg(i));
                    upstream.insert(k);
                    k = GetUpstreamBranch(k);
                }
            });
            for (int j = first; j <= n; ++j) {
                data::runStep(policy, [&] {
                    float& factor = gudtRiverData(i).DistributionFactor(j);
                    // This covers i itself too, as the walk starts at the branch above it.
                    if (!upstream.count(j)) {
                        factor = 1.0f;
                        traceLine(QStringLiteral("      Voor retentie op ") + gudtRivers(j).Name +
                                  QStringLiteral(" geen schaling, tak heeft geen invloed"));
                        return;
                    }
                    traceLine(QStringLiteral("      Voor retentie op ") + gudtRivers(j).Name);
                    // The factor compares the present share of i in the discharge of j with the
                    // standard share. With 3000 of 12000 now and 2000 of 10000 as standard, it is
                    // 0.25 / 0.2 = 1.25. A zero discharge on j leaves that share at 1.
                    double dCur = 1.0, dStd = 1.0;
                    if (qCur(j) == 0.0)
                        traceLine(QStringLiteral("         D huidige uitzondering (Q = 0)"));
                    else
                        dCur = vb::Div(qCur(i), qCur(j));
                    if (qStd(j) == 0.0)
                        traceLine(QStringLiteral("         D standaard uitzondering (Q = 0)"));
                    else
                        dStd = vb::Div(qStd(i), qStd(j));
                    // dStd is 0 when i has no standard discharge but j has one; the factor is then
                    // 1, which avoids a division by zero.
                    factor = dStd == 0.0 ? 1.0f : static_cast<float>(vb::Div(dCur, dStd));
                    traceLine(QStringLiteral("         D standaard ") + FormatNumber7(dStd, QStringLiteral("0.000")));
                    traceLine(QStringLiteral("         D huidig    ") + FormatNumber7(dCur, QStringLiteral("0.000")));
                    traceLine(QStringLiteral("         Factor      ") + FormatNumber7(factor, QStringLiteral("0.000")));
                });
            }
        }
    } catch (const data::LeaveRoutine&) {
    }
}
