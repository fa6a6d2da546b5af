// The task of the IVB area from the matrix over the extra discharges on the
// Waal and the Neder-Rijn, and the detention effect of upper-river retention
// on it.
#include "main/data/ScenarioData.h"
#include "main/hydro/Hydro.h"
#include "main/hydro/HydroCommon.h"
#include "main/hydro/ReferenceLookups.h"
#include "main/shell/ErrorReporter.h"
#include "main/shell/Utilities.h"

#include "dao/Dao.h"
#include "vb/Conversion.h"
#include "vb/DateTime.h"

#include <cmath>

using namespace hydro;
using vb::Variant;

namespace {

// Branches 9 to 12 are not part of the area. IVBTaskArray still has rows for them, which the
// lookup leaves at 0.
constexpr std::array<int16_t, 6> kIVBBranches{5, 6, 7, 8, 13, 14};

// One matrix query: the two comparisons (as the old engine wrote them and
// as the lookup makes them), whether only detention rows count and the sort
// order.
struct MatrixQuery {
    // The text only feeds the trace log, while the lookup itself uses the operator beside it.
    // Change both together, or the log shows another query than the one made.
    QString waalText;     // "WHERE ((Q_Waal <=" ...
    Compare waalOp;
    QString nrText;
    Compare nrOp;
    bool detentionOnly = false;
    enum Order { None, Desc, Asc } order = Desc;
};

// One decimal with a point, whatever the user's decimal sign. firstRow reads this text back, so it
// also fixes the precision of the comparisons.
QString pointText(float v) { return FormatWithPoint(v, QStringLiteral("0.0")); }

// The parentheses opened in waalText are closed here. Without the detention condition the text is
// always sorted descending, so a query with detentionOnly false has to use Desc to match its
// lookup.
QString queryText(const MatrixQuery& q, float w, float n, const QString& refID)
{
    QString s = QStringLiteral("SELECT * FROM IVBtakenMatrix2 ") + q.waalText + pointText(w) + QStringLiteral(") AND ") +
                q.nrText + pointText(n) + QStringLiteral(") AND ") + QStringLiteral("([RefID]=\"") + refID;
    if (!q.detentionOnly)
        s += QStringLiteral("\")) ") + QStringLiteral("ORDER BY Q_Waal DESC, Q_nederrijn DESC;");
    else if (q.order == MatrixQuery::None)
        s += QStringLiteral("\") AND (DetentionUse));");
    else
        s += QStringLiteral("\") AND (DetentionUse)) ") +
             (q.order == MatrixQuery::Asc ? QStringLiteral("ORDER BY Q_Waal ASC, Q_nederrijn ASC;")
                                          : QStringLiteral("ORDER BY Q_Waal DESC, Q_nederrijn DESC;"));
    return s;
}

// The exact match looks at all rows of the reference, also those not marked for detention; the
// corner queries below accept marked rows only.
const MatrixQuery kExact{QStringLiteral("WHERE ((Q_Waal ="), Compare::Equal, QStringLiteral("(Q_nederrijn ="),
                         Compare::Equal, false, MatrixQuery::Desc};
// Descending order makes the first hit the largest Waal value not above w, and within it the
// largest Neder-Rijn value not above n. With rows (500,100) and (500,200), the point (635,150)
// gives (500,100).
const MatrixQuery kLowerLeft{QStringLiteral("WHERE ((Q_Waal <="), Compare::LessOrEqual, QStringLiteral("(Q_nederrijn <="),
                             Compare::LessOrEqual, true, MatrixQuery::Desc};
// Tried from strict to loose, ascending, so that the first hit is the nearest row above. The
// position in this array decides the interpolation mode in exactIVBTask, so the order cannot
// change without changing that choice.
const std::array<MatrixQuery, 3> kUpperRight{
    MatrixQuery{QStringLiteral("WHERE ((Q_Waal > "), Compare::Greater, QStringLiteral("(Q_nederrijn > "),
                Compare::Greater, true, MatrixQuery::Asc},
    MatrixQuery{QStringLiteral("WHERE ((Q_Waal > "), Compare::Greater, QStringLiteral("(Q_nederrijn >= "),
                Compare::GreaterOrEqual, true, MatrixQuery::Asc},
    MatrixQuery{QStringLiteral("WHERE ((Q_Waal >= "), Compare::GreaterOrEqual, QStringLiteral("(Q_nederrijn >= "),
                Compare::GreaterOrEqual, true, MatrixQuery::Asc}};
// Used for the two remaining corners, whose coordinates are already known from matrix rows; hence
// no sort order.
const MatrixQuery kCornerExact{QStringLiteral("WHERE ((Q_Waal ="), Compare::Equal, QStringLiteral("(Q_nederrijn ="),
                               Compare::Equal, true, MatrixQuery::None};

// A matrix row reduced to its task code and its extra discharges on the Waal (w) and the
// Neder-Rijn (n).
struct Row {
    QString code;
    float w = 0.0f;
    float n = 0.0f;
};

// Gives the first matching row in the order of the query. When nothing matches it returns false
// and leaves row as it was.
bool firstRow(const MatrixQuery& q, float w, float n, const QString& refID, Row& row)
{
    // The old engine compared with the values as written into the query
    // text: one decimal.
    const MatrixOrder order = q.order == MatrixQuery::Desc  ? MatrixOrder::Descending
                              : q.order == MatrixQuery::Asc ? MatrixOrder::Ascending
                                                            : MatrixOrder::Stored;
    // Both values go through the one-decimal text, so 634.96 is compared as 635.0 and can match a
    // row at 635 exactly.
    const std::optional<MatrixRow> found = findMatrixRow(q.waalOp, vb::Val(pointText(w)), q.nrOp, vb::Val(pointText(n)),
                                                         refID, q.detentionOnly, order);
    if (!found) return false;
    row.code = found->Task.toString();
    row.w = vb::CSng(found->QWaal);
    row.n = vb::CSng(found->QNRijn);
    return true;
}

// The label ends with an opening quote, which is closed here; the bare query text follows on a
// line of its own.
void traceCorner(const QString& label, const QString& text)
{
    traceLine(label + text + QStringLiteral("'"));
    traceLine(text);
}

// The negative-discharge warning, at most once per 4.32 seconds per river.
void warnNegative(int which, const QString& river)
{
    const double now = vb::Now();
    // The moments are day serials, so 5.0E-5 of a day is 0.00005 * 86400 = 4.32 seconds.
    if (gdatLastIVBWarning[static_cast<std::size_t>(which)] + 5.0E-5 < now) {
        message(tr(QStringLiteral("Het volledige effect van retentie kan niet bepaald worden in het BER gebied omdat het "
                                  "extra debiet op de %1 kleiner is dan 0.0 m3/s. Er zal verder gerekend worden met 0.0 "
                                  "m3/s extra."),
                   {river}),
                forms::vbExclamation);
        // The clock is read again after the message, so the time the box stood open does not count
        // towards the interval.
        gdatLastIVBWarning[static_cast<std::size_t>(which)] = vb::Now();
    }
}

} // namespace

// The branches lie one after another in a flat vector. With lastPoint 99, branch 6 point 3 is
// element (6 - 5) * 100 + 3 = 103. An index outside the bounds raises error 9 before the vector is
// touched.
float& IVBTaskArray::operator()(int branch, int point)
{
    if (branch < 5 || branch > 14 || point < 0 || point > lastPoint) vb::raise(vb::err::SubscriptOutOfRange);
    return values[static_cast<std::size_t>((branch - 5) * (lastPoint + 1) + point)];
}

float IVBTaskArray::operator()(int branch, int point) const
{
    if (branch < 5 || branch > 14 || point < 0 || point > lastPoint) vb::raise(vb::err::SubscriptOutOfRange);
    return values[static_cast<std::size_t>((branch - 5) * (lastPoint + 1) + point)];
}

// Makes ten rows, for branches 5 to 14, and sets every value to 0; earlier contents are lost. A
// last of -1 leaves the array empty.
void IVBTaskArray::ReDim(int last)
{
    lastPoint = last;
    values.assign(static_cast<std::size_t>(10 * (last + 1 > 0 ? last + 1 : 0)), 0.0f);
}

QString IVBExactQueryText(float w, float n, const QString& refID) { return queryText(kExact, w, n, refID); }

// The lookup of GetExactIVBTask; false when no task could be determined (a
// corner missing from the matrix, the routine left after an error), in which
// case IVBTasks holds zeros.
static bool exactIVBTask(float QWaal, float QNRijn, IVBTaskArray& IVBTasks, QString& Description, const QString& RefID)
{
    float w = QWaal, n = QNRijn;
    for (int i = 0; i < 2; ++i)
        traceLine(QStringLiteral("GetExactIVBTask(") + fmt(w, QStringLiteral("0.0")) + QStringLiteral(", ") +
                  fmt(n, QStringLiteral("0.0")) + QStringLiteral(")"));
    // This return comes before ReDim, so an array that was never dimensioned keeps lastPoint -1.
    // ComputeIVBDetention2 relies on that to notice it.
    if (glngFirstRiverID > 4) return false;

    int16_t branch = 0;   // the branch being filled (errors on branch 8 are passed over)
    // The policy holds branch by reference and sees it change during the fill loop. Until then it
    // is 0, so a subscript error in the earlier steps is reported like any other. Leaving ends in
    // the handler at the bottom, which returns false.
    const data::ErrorPolicy policy = [&branch](const vb::Error& e) {
        if (e.number() == vb::err::SubscriptOutOfRange && branch == 8) return data::OnError::Ignore;
        switch (ReportError(e, QStringLiteral("GetExactIVBTask"))) {
        case forms::vbRetry: return data::OnError::Retry;
        case forms::vbIgnore: return data::OnError::Ignore;
        default: return data::OnError::Leave;
        }
    };

    try {
        data::runStep(policy, [&] {
            // The array has one width for all branches, so the longest branch sets it. Shorter
            // branches leave the tail of their row at 0.
            int16_t m = gudtRiverData(5).LastIndex;
            for (int16_t b : kIVBBranches)
                if (gudtRiverData(b).LastIndex > m) m = gudtRiverData(b).LastIndex;
            IVBTasks.ReDim(m);
        });
        // The lookup continues with 0 for a negative discharge. The value is set outside the step,
        // so it is corrected even when the time limit suppresses the warning.
        if (w < 0.0f) {
            data::runStep(policy, [&] { warnNegative(0, QStringLiteral("Waal")); });
            w = 0.0f;
        }
        if (n < 0.0f) {
            data::runStep(policy, [&] { warnNegative(1, QStringLiteral("Neder-Rijn")); });
            n = 0.0f;
        }

        // Full uses slopes in both directions, WaalOnly just the one along the Waal. None leaves
        // all factors at 0, so the lower left profile is used unchanged.
        enum class Mode { Full, WaalOnly, None } mode = Mode::None;
        Row ll, ul, lr, ur;
        float dW = 0.0f, dN = 0.0f;
        bool exact = false;
        bool stop = false;

        data::runStep(policy, [&] {
            const QString text = IVBExactQueryText(w, n, RefID);
            traceLine(QStringLiteral("   Query exact       '") + text + QStringLiteral("'"));
            Row row;
            exact = firstRow(kExact, w, n, RefID, row);
            // An exact hit puts the same row in all four corners with zero offsets. The common
            // fill loop below then copies that profile without a separate path.
            if (exact) {
                ll = ul = lr = ur = row;
                mode = Mode::None;
                dW = dN = 0.0f;
                Description = QStringLiteral("taak '") + row.code + QStringLiteral("', WL +") + fmt(w, QStringLiteral("0.0")) +
                              QStringLiteral(", NR +") + fmt(n, QStringLiteral("0.0"));
            }
        });
        if (!exact) {
            data::runStep(policy, [&] {
                traceCorner(QStringLiteral("   Query lower left  '"), queryText(kLowerLeft, w, n, RefID));
                if (!firstRow(kLowerLeft, w, n, RefID, ll)) {
                    message(tr(QStringLiteral("Geen IVB taakcode gevonden voor de combinatie van een extra afvoer kleiner "
                                              "dan of gelijk aan %1 m3/s op de Waal en kleiner dan of gelijk aan %2 m3/s op "
                                              "de Neder-Rijn!"),
                               {pointText(w), pointText(n)}),
                            forms::vbOKOnly | forms::vbCritical);
                    // A return inside the step would leave only the lambda, so the flag carries
                    // the decision to the test after it.
                    stop = true;
                }
            });
            if (stop) return false;
            data::runStep(policy, [&] {
                bool found = false;
                for (std::size_t a = 0; a < kUpperRight.size() && !found; ++a) {
                    traceCorner(QStringLiteral("   Query upper right '"), queryText(kUpperRight[a], w, n, RefID));
                    found = firstRow(kUpperRight[a], w, n, RefID, ur);
                    // A strict hit on both rivers spans a full cell. A hit that needs equality on
                    // the Neder-Rijn has room for interpolation along the Waal only.
                    if (found) mode = a == 0 ? Mode::Full : (a == 1 ? Mode::WaalOnly : Mode::None);
                }
                if (!found) {
                    message(tr(QStringLiteral("Geen IVB taakcode gevonden voor de combinatie van een extra afvoer groter "
                                              "dan of gelijk aan %1 m3/s op de Waal en groter dan of gelijk aan %2 m3/s op "
                                              "de Neder-Rijn!"),
                               {pointText(w), pointText(n)}),
                            forms::vbOKOnly | forms::vbCritical);
                    Description = QStringLiteral("taak niet te bepalen voor een extra afvoer groter dan of gelijk aan ") +
                                  pointText(w) + QStringLiteral(" m3/s op de Waal en groter dan of gelijk aan ") +
                                  pointText(n) + QStringLiteral(" m3/s op de Neder-Rijn!");
                    stop = true;
                }
            });
            if (stop) return false;
            // The matrix has to hold a full rectangle of detention rows around the point. With
            // lower left (500,100) and upper right (750,200), the rows (750,100) and (500,200)
            // must exist too; a missing one ends the lookup with a message.
            auto exactCorner = [&](const QString& label, float cw, float cn, Row& row) {
                data::runStep(policy, [&] {
                    traceCorner(label, queryText(kCornerExact, cw, cn, RefID));
                    if (!firstRow(kCornerExact, cw, cn, RefID, row)) {
                        message(tr(QStringLiteral("Geen IVB taakcode gevonden voor de combinatie van een extra afvoer %1 "
                                                  "m3/s op de Waal en %2 m3/s op de Neder-Rijn!"),
                                   {pointText(cw), pointText(cn)}),
                                forms::vbOKOnly | forms::vbCritical);
                        stop = true;
                    }
                });
            };
            exactCorner(QStringLiteral("   Query lower right '"), ur.w, ll.n, lr);
            if (stop) return false;
            exactCorner(QStringLiteral("   Query upper left  '"), ll.w, ur.n, ul);
            if (stop) return false;
            traceLine(QStringLiteral("   Task lies between '") + ll.code + QStringLiteral("', '") + ul.code +
                      QStringLiteral("' and"));
            traceLine(QString(21, QLatin1Char(' ')) + QStringLiteral("'") + lr.code + QStringLiteral("', '") + ur.code +
                      QStringLiteral("'"));
            // The offsets are measured from the lower left corner, the base to which the fill loop
            // adds.
            dN = n - ll.n;
            dW = w - ll.w;
            Description = tr(QStringLiteral("ge\u00efnterpoleerde doelstelling, WL +%1, NR +%2"),
                             {fmt(w, QStringLiteral("0.0")), fmt(n, QStringLiteral("0.0"))});
        }

        float fW1 = 0.0f, fW2 = 0.0f, fN1 = 0.0f, fN2 = 0.0f;
        data::runStep(policy, [&] {
            if (mode == Mode::Full) {
                // d is the area of the cell. For the point (635,150) in the cell (500,100) to
                // (750,200) it is 100 * 250 = 25000, which gives fW1 = fW2 = 50 / 25000 = 0.002,
                // fN1 = 115 / 25000 = 0.0046 and fN2 = 135 / 25000 = 0.0054.
                const float d = (ur.n - ll.n) * (ur.w - ll.w);
                fW1 = vb::Div(ur.n - n, d);
                fW2 = vb::Div(n - ll.n, d);
                fN1 = vb::Div(ur.w - w, d);
                fN2 = vb::Div(w - ll.w, d);
            } else if (mode == Mode::WaalOnly) {
                // With fW2 and the fN factors at 0, only the difference between lower right and
                // lower left counts, divided by the Waal distance between them.
                fW1 = vb::Div(1.0f, ur.w - ll.w);
            }
        });
        traceLine(QStringLiteral("   dQ WL, NR          ") + fmt(dW, QStringLiteral("0.0")) + QStringLiteral(",  ") +
                  fmt(dN, QStringLiteral("0.0")));
        traceLine(QStringLiteral("   factors            ") + fmt(fW1, QStringLiteral("0.000E+0")) + QStringLiteral(",  ") +
                  fmt(fW2, QStringLiteral("0.000E+0")) + QStringLiteral(" and"));
        traceLine(QString(22, QLatin1Char(' ')) + fmt(fN1, QStringLiteral("0.000E+0")) + QStringLiteral(",  ") +
                  fmt(fN2, QStringLiteral("0.000E+0")));

        for (int16_t b : kIVBBranches) {
            // Tells the error policy which branch is being filled, so it has to be set before the
            // steps of this branch run.
            branch = b;
            // Each matrix code stands for one profile per branch, found under the code with the
            // branch number behind it, such as _Tak5.
            const QString suffix = QStringLiteral("_Tak") + QString::number(b);
            const TaskProfile vLL = GetTaskValuesByCode(ll.code + suffix);
            const TaskProfile vUL = GetTaskValuesByCode(ul.code + suffix);
            const TaskProfile vLR = GetTaskValuesByCode(lr.code + suffix);
            const TaskProfile vUR = GetTaskValuesByCode(ur.code + suffix);
            // If the read of LastIndex is passed over after an error, -1 skips the point loop and
            // the branch keeps its zeros.
            int16_t last = -1;
            data::runStep(policy, [&] { last = gudtRiverData(b).LastIndex; });
            float gW = 0.0f, gN = 0.0f;
            for (int j = 0; j <= last; ++j) {
                if (mode != Mode::None) {
                    // gW is the change per m3/s on the Waal, weighted between the two Neder-Rijn
                    // sides of the cell. Differences of 0.25 and 0.15 with both factors 0.002 give
                    // 0.0005 + 0.0003 = 0.0008.
                    data::runStep(policy, [&] { gW = (vLR(j) - vLL(j)) * fW1 + (vUR(j) - vUL(j)) * fW2; });
                    data::runStep(policy, [&] { gN = (vUL(j) - vLL(j)) * fN1 + (vUR(j) - vLR(j)) * fN2; });
                }
                // The sum is made in double before it is narrowed, and an infinity or NaN raises a
                // runtime error instead of being stored. A point passed over after an error keeps
                // the 0 from ReDim.
                data::runStep(policy, [&] {
                    IVBTasks(b, j) = static_cast<float>(vb::checkFinite(static_cast<double>(dN) * gN + vLL(j) +
                                                                        static_cast<double>(dW) * gW));
                });
            }
        }
    } catch (const data::LeaveRoutine&) {
        return false;
    }
    return true;
}

// The result of the lookup is dropped here, so callers of this form see only the array and the
// description. ComputeIVBDetention2 calls exactIVBTask directly because it needs the result.
void GetExactIVBTask(float QWaal, float QNRijn, IVBTaskArray& IVBTasks, QString& Description, const QString& RefID)
{
    exactIVBTask(QWaal, QNRijn, IVBTasks, Description, RefID);
}

// Derives one task for the whole area from the chosen tasks of branches 2 and 4 and stores it as
// task 0 of each IVB branch. Those two branches must have their tasks and task index first.
void IVBmainTaskNew()
{
    traceLine(QStringLiteral("IVBmainTaskNew()"));
    if (glngFirstRiverID > 4) return;
    const QString routine = QStringLiteral("IVBmainTaskNew");
    bool go = true;
    // Once a step reports that the routine should not go on, all later steps are skipped. Branches
    // not yet reached then keep their old values and marks.
    auto step = [&](const std::function<void()>& f) {
        if (go) go = shell::runReported(routine, f);
    };
    float qWaal = 0.0f, qNRijn = 0.0f;
    step([&] {
        qWaal = gudtTasks(2).DeltaQ(gudtRivers(2).TaskIndex);
        qNRijn = gudtTasks(4).DeltaQ(gudtRivers(4).TaskIndex);
    });
    step([&] { trace({QStringLiteral("IVBMain: QWaal, QNRijn "), vb::Semicolon, qWaal, vb::Semicolon, qNRijn}); });
    IVBTaskArray tasks;
    QString description;
    step([&] { GetExactIVBTask(qWaal, qNRijn, tasks, description, gstrRefID); });
    for (int16_t b : kIVBBranches) {
        step([&] {
            // The values are written into the existing array, which is not resized here; it must
            // already reach LastIndex.
            vb::Array<float>& values = gudtTaskData(b).Task(0).Values;
            for (int j = 0; j <= gudtRiverData(b).LastIndex; ++j) values(j) = tasks(b, j);
        });
        step([&] {
            // The branch is left with this one task, chosen and marked as initialised, which is
            // what taskExtraDischarge tests. DeltaQ is 0, so QTaskUpward gives just NormFlow for
            // an IVB branch.
            TaskDataRecord& d = gudtTaskData(b);
            d.LastTaskIndex = 0;
            d.Task(0).Code = description;
            TaskListRecord& t = gudtTasks(b);
            t.TaskInitialised = true;
            t.LastTaskIndex = 0;
            t.Code(0) = description;
            t.DeltaQ(0) = 0.0f;
            t.Description(0) = description;
            t.Name(0) = description;
            gudtRivers(b).DataRead = true;
            gudtRivers(b).TaskIndex = 0;
            gudtRivers(b).TaskCount = 1;
        });
    }
}

// Books the effect of upper-river retention on branches 5 to 8 as the difference between two IVB
// tasks, one for the discharges without the reduction and one for those left after it. The old
// effects are cleared first and new ones are written only when all checks pass.
void ComputeIVBDetention2()
{
    if (glngFirstRiverID > 7) return;
    // Retry and Ignore apply to the step that failed. Abort ends the program, as does a missing
    // current record, for which there is no choice.
    const data::ErrorPolicy policy = [](const vb::Error& e) {
        if (e.number() == dao::err::NoCurrentRecord) {
            QString code;
            // Reading the code can fail as well; the message is then shown without it.
            data::ignoringErrors([&] { code = gudtTasks(7).Code(0); });
            message(QStringLiteral("Er is een fout opgetreden bij het lezen van de data. ") +
                        QStringLiteral("Waarschijnlijk is het aantal punten voor de doelstelling ") + code +
                        QStringLiteral(" hoger dan het aantal punten in de rivier."),
                    forms::vbOKOnly | forms::vbCritical);
            endProgram();
        }
        const int32_t answer = message(QStringLiteral("Fout nummer ") + QString::number(e.number()) + QStringLiteral(" (") +
                                           e.description() +
                                           QStringLiteral(") is opgetreden in ComputeIVBDetention2(). Maak uw keuze."),
                                       forms::vbAbortRetryIgnore | forms::vbCritical | forms::vbDefaultButton2);
        if (answer == forms::vbRetry) return data::OnError::Retry;
        if (answer == forms::vbIgnore) return data::OnError::Ignore;
        endProgram();
    };
    auto isUpperRetention = [](const ProjectRecord& p) {
        return p.Type == 15 && gudtRivers(p.RiverID).AreaCode == QStringLiteral("BoR");
    };

    try {
        traceLine(QStringLiteral("ComputeIVBDetention2"));
        // Without projects the upper bound is -1 and both project loops are skipped.
        const int32_t lastProject = gudtProjects.isDimensioned() ? gudtProjects.UBound() : -1;
        for (int32_t p = 0; p <= lastProject; ++p) {
            data::runStep(policy, [&] {
                // All upper-river retention projects are cleared, active or not, so no effect of
                // an earlier run survives on a project that is no longer chosen. The effects are
                // loaded first if needed, so that there are arrays to clear.
                if (!isUpperRetention(gudtProjects(p))) return;
                if (!gudtProjectEffects(p).Loaded) GetProjectData(p, gudtProjects(p).Code);
                for (int r = 5; r <= 8; ++r) {
                    vb::Array<float>& v = gudtProjectEffects(p).Branches(r).Values;
                    for (int k = 0; k <= gudtRiverData(r).LastIndex; ++k) v(k) = 0.0f;
                }
            });
        }
        data::runStep(policy, [&] {
            traceLine(QStringLiteral("   Huidige doelstelling op IVB gebied: '") + gudtTasks(7).Code(0) + QStringLiteral("'"));
        });
        // In these pairs index 0 is the Waal (branch 2) and index 1 the Neder-Rijn (branch 4), the
        // order in which exactIVBTask expects the discharges.
        float dqTask[2] = {0.0f, 0.0f};
        float dqRet[2] = {0.0f, 0.0f};
        const int16_t rivers[2] = {2, 4};
        const QString tags[2] = {QStringLiteral("WL"), QStringLiteral("NR")};
        data::runStep(policy, [&] {
            for (int i = 0; i < 2; ++i) dqTask[i] = gudtTasks(rivers[i]).DeltaQ(gudtRivers(rivers[i]).TaskIndex);
            traceLine(QStringLiteral("   delta Q WL task: ") + fmt(dqTask[0], QStringLiteral("0.0")));
            traceLine(QStringLiteral("   delta Q NR task: ") + fmt(dqTask[1], QStringLiteral("0.0")));
        });
        for (int i = 0; i < 2; ++i) {
            data::runStep(policy, [&] {
                const int16_t b = rivers[i];
                // Looks from the downstream end of the river, so that the peak found includes the
                // retention along its whole length.
                const int32_t last = GetUpstreamProject(b, gudtRivers(b).EndKm);
                if (last < 0) {
                    // No retention area on this river: its extra discharge is
                    // not reduced.
                    dqRet[i] = dqTask[i];
                    traceLine(QStringLiteral("   Geen bekken op ") + tags[i] + QStringLiteral(", delta Q ") + tags[i] +
                              QStringLiteral(" ret = task: ") + fmt(dqRet[i], QStringLiteral("0.0")));
                    return;
                }
                traceLine(QStringLiteral("   Laatste bekken op ") + tags[i] + QStringLiteral(" : ") + gudtProjects(last).Code);
                const double peak = QPiek(last, false);
                // Subtracting NormFlow makes the peak comparable with DeltaQ of the task: a peak
                // of 10300 with a NormFlow of 10000 leaves 300 extra.
                dqRet[i] = static_cast<float>(peak - static_cast<double>(gudtRivers(b).NormFlow));
                traceLine(QStringLiteral("   Qpiek(") + gudtProjects(last).Code + QStringLiteral(") : ") +
                          fmt(peak, QStringLiteral("0.0")));
                traceLine(QStringLiteral("   NormFlow : ") + fmt(gudtRivers(b).NormFlow, QStringLiteral("0.0")));
                traceLine(QStringLiteral("   delta Q ") + tags[i] + QStringLiteral(" ret : ") +
                          fmt(dqRet[i], QStringLiteral("0.0")));
            });
        }
        // A difference of 1 m3/s on either river is enough to compute. With 635.0 against 634.2
        // and 211.0 against 210.5 both stay below it, and the effects remain 0.
        const bool differs = std::fabs(dqTask[0] - dqRet[0]) >= 1.0f || std::fabs(dqTask[1] - dqRet[1]) >= 1.0f;
        if (!differs) {
            traceLine(QStringLiteral("   geen berekening, verschillen < 1 m3/s"));
            return;
        }
        // Without an active upper-river retention area there is no detention
        // to book (the cleared effects stay 0); the program goes on.
        int32_t pAct = -1;
        for (int32_t p = 0; p <= lastProject && pAct < 0; ++p)
            data::runStep(policy, [&] {
                // The first active project in index order carries the whole effect; booking it on
                // each active one would count it several times.
                if (isUpperRetention(gudtProjects(p)) && gudtProjects(p).State == kStateActive) pAct = p;
            });
        if (pAct < 0) {
            traceLine(QStringLiteral("   geen actief retentiebekken in het bovenrivierengebied, geen berekening"));
            return;
        }
        IVBTaskArray taskOld, taskNew;
        QString description;
        // For ZRV both tasks come from the HNT rows, the old one at a fixed pair of discharges.
        // For other references the old task is the one now stored in slot 0 of the branch.
        const bool zrv = gstrRefID == QStringLiteral("ZRV");
        bool found = false;
        data::runStep(policy, [&] {
            if (zrv) {
                found = exactIVBTask(635.0f, 211.0f, taskOld, description, QStringLiteral("HNT"));
                // The earlier result stands behind the call, so the second lookup runs even when
                // the first found nothing. Placed in front, it would skip the call and leave
                // taskNew without dimensions for the test below.
                found = exactIVBTask(dqRet[0], dqRet[1], taskNew, description, QStringLiteral("HNT")) && found;
            } else {
                found = exactIVBTask(dqRet[0], dqRet[1], taskNew, description, gstrRefID);
            }
        });
        // Catches a lookup that left before dimensioning the array, where lastPoint is still -1,
        // and an area with a single point. Either ends the program.
        if (taskNew.lastPoint < 1) {
            message(QStringLiteral("Fout in GetExactIVBTask"), forms::vbOKOnly | forms::vbCritical);
            endProgram();
        }
        // A lookup that found no task has said so and left zeros; booking
        // them would count the whole IVB task as the detention effect. The
        // cleared effects stay 0.
        if (!found) {
            traceLine(QStringLiteral("   geen IVB taak te bepalen, geen berekening"));
            return;
        }
        for (int16_t r = 5; r <= 8; ++r) {
            data::runStep(policy, [&] {
                traceLine(QStringLiteral("   ") + gudtRivers(r).Name);
                const vb::Array<float>& current = gudtTaskData(r).Task(0).Values;
                vb::Array<float>& effect = gudtProjectEffects(pAct).Branches(r).Values;
                for (int k = 0; k <= gudtRiverData(r).LastIndex; ++k) {
                    // The effect is positive where retention lowers the task: 12.40 before and
                    // 12.25 after give 0.15.
                    const float e = zrv ? taskOld(r, k) - taskNew(r, k) : current(k) - taskNew(r, k);
                    effect(k) = e;
                    if (k == 0)
                        trace({QStringLiteral("      task o("), vb::Semicolon, k, vb::Semicolon,
                               QStringLiteral(")=") + fmt(current(0), QStringLiteral("0.000")), vb::Semicolon,
                               QStringLiteral("      task n("), vb::Semicolon, k, vb::Semicolon,
                               QStringLiteral(")=") + fmt(taskNew(r, 0), QStringLiteral("0.000")), vb::Semicolon,
                               QStringLiteral("      result("), vb::Semicolon, k, vb::Semicolon,
                               QStringLiteral(")=") + fmt(e, QStringLiteral("0.000"))});
                }
                traceLine(QString());
            });
        }
        traceLine(QString());
    } catch (const data::LeaveRoutine&) {
    }
}
