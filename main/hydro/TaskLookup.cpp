// Partial tasks of the upstream branches: the base level of a bifurcation,
// the tasks whose key brackets a value, their profiles, the interpolation
// between two profiles and the task profile for the distribution.
#include "main/hydro/Hydro.h"
#include "main/hydro/HydroCommon.h"
#include "main/hydro/ReferenceLookups.h"
#include "main/shell/Utilities.h"

#include "dao/Dao.h"
#include "vb/Conversion.h"

#include <cmath>

using namespace hydro;
using vb::Variant;

namespace {

// These two spellings are what keyColumn hands back, so code that has passed a name through it can
// compare with a plain, case-sensitive ==.
const QString kDeltaH = QStringLiteral("DeltaH");
const QString kDeltaQ = QStringLiteral("DeltaQ");

// The key column of a lookup: only the two task key columns exist.
QString keyColumn(const QString& field)
{
    // The match ignores case but the fixed spelling is returned, so "deltah" and "DeltaH" both
    // come out as kDeltaH. Any other name raises an error, which keeps a mistyped column from
    // being treated as DeltaQ.
    if (field.compare(kDeltaH, Qt::CaseInsensitive) == 0) return kDeltaH;
    if (field.compare(kDeltaQ, Qt::CaseInsensitive) == 0) return kDeltaQ;
    vb::raise(vb::err::InvalidProcedureCall, QStringLiteral("TaskLookup"), QStringLiteral("Unknown task key ") + field);
}

// The value as the query compares it: rounded to two decimals.
double roundedKey(float value) { return vb::Val(FormatWithPoint(value, QStringLiteral("0.00"))); }

// The text built here goes to the trace; the rows themselves come from taskDataValues. A change to
// this text therefore alters the log and not the data that is read.
QString taskDataQueryText(const QString& code)
{
    return QStringLiteral("SELECT * FROM TaakStellingenData WHERE (Code=\"") + code +
           QStringLiteral("\") ORDER BY KmCode DESC, RivKm ASC;");
}

// The first Value of a task's data rows; a task without rows is reported as
// missing data instead of reading past the end.
float firstTaskValue(const QString& code, int16_t branch)
{
    // Tracing comes before the read, so the log already holds the query when the check below
    // raises for a task without rows.
    trace({QStringLiteral("   SQL ") + taskDataQueryText(code)});
    const std::vector<Variant> values = taskDataValues(code);
    // values.front() on an empty vector is undefined behaviour, so this check has to stay ahead of
    // it. The branch number serves the message and plays no part in the selection.
    if (values.empty())
        vb::raise(dao::err::NoCurrentRecord, QStringLiteral("GetOneBaseTaskValue"),
                  QStringLiteral("Geen gegevens voor doelstelling '%1' van tak %2").arg(code).arg(branch));
    return vb::CSng(values.front());
}

// The task whose key brackets value from above (high) or below.
std::optional<TaskRow> bracketingTask(int16_t branch, const QString& field, float value, bool high)
{
    // Going through keyColumn makes an unknown field raise before any search starts. The remaining
    // choice is binary, so one flag is enough for findTaskByKey.
    const bool height = keyColumn(field) == kDeltaH;
    // The search uses the rounded key, not the value itself. A value of 1.234 is looked up as
    // 1.23, so a task with key 1.23 can be the bracket from above although it lies slightly under
    // the value.
    return findTaskByKey(branch, height, roundedKey(value), high, gstrRefID);
}

} // namespace

// The sort direction follows the comparison, so that the first row is the nearest key: ascending
// with >=, descending with <=. For branch 3, DeltaH, 1.234 and high set, the text asks for
// DeltaH>=1.23 ordered by DeltaH ASC. Rows with a null key are left out, and the reference is the
// current gstrRefID.
QString TaskLookupQueryText(int16_t branch, const QString& field, float value, bool high)
{
    return QStringLiteral("SELECT * FROM TaakStellingen") + QStringLiteral(" WHERE ((RiverID=") +
           QString::number(branch) + QStringLiteral(") AND (") + field + (high ? QStringLiteral(">=") : QStringLiteral("<=")) +
           FormatWithPoint(value, QStringLiteral("0.00")) + QStringLiteral(") AND ") + QStringLiteral("NOT IsNull(") + field +
           QStringLiteral(") AND (RefID='") + gstrRefID + QStringLiteral("')) ") + QStringLiteral("ORDER BY ") + field +
           (high ? QStringLiteral(" ASC;") : QStringLiteral(" DESC;"));
}

// Gives the zero level of one branch as the sum of two first values: that of its DeltaH = 0 task
// in the current reference and that of its DeltaQ = 0 task. With 10.25 and 0.50 the result is
// 10.75. When the first task does not exist, the level comes from the task data in memory instead.
float GetOneBaseTaskValue(int16_t x)
{
    if (x > kFirstCombinationID) {
        warnCombination(QStringLiteral("GetOneBaseTaskValue"));
        return -9999.0f;
    }
    traceLine(QStringLiteral("GetOneBaseTaskValue(") + QString::number(x) + QLatin1Char(')'));
    traceLine(QStringLiteral("   SQL SELECT * FROM TaakStellingen WHERE ((RiverID=") + QString::number(x) +
              QStringLiteral(") AND ([Partial task]) AND (DeltaH = 0) AND NOT IsNull(DeltaH) AND (RefID='") + gstrRefID +
              QStringLiteral("'));"));
    float value = 0.0f;
    const std::optional<TaskRow> base = findBaseTask(x, gstrRefID);
    if (!base) {
        // Without a base task the first value of entry 0 in memory is the whole answer; no
        // discharge part is added to it. That entry must hold values before this is called.
        value = gudtTaskData(x).Task(0).Values(0);
    } else {
        QString code = base->Code.toString();
        traceLine(QStringLiteral("   gevonden code ") + code);
        value = firstTaskValue(code, x);
        // The discharge-zero task of the branch, in whichever reference or
        // family it stands first (stored order).
        traceLine(QStringLiteral("   SQL SELECT * FROM TaakStellingen WHERE ((RiverID=") + QString::number(x) +
                  QStringLiteral(") AND(DeltaQ = 0) AND NOT IsNull(DeltaQ));"));
        const std::optional<TaskRow> zero = findDischargeZeroTask(x);
        // Once a base task is found, a missing discharge-zero task is an error. Returning the
        // value gathered so far would pass off half of the sum as the zero level.
        if (!zero)
            vb::raise(dao::err::NoCurrentRecord, QStringLiteral("GetOneBaseTaskValue"),
                      QStringLiteral("Geen doelstelling met DeltaQ = 0 voor tak %1").arg(x));
        code = zero->Code.toString();
        traceLine(QStringLiteral("   gevonden code ") + code);
        // value still holds the height part here, so the discharge part has to be added to it and
        // not assigned.
        value = value + firstTaskValue(code, x);
    }
    trace({QStringLiteral("   gevonden waarde "), vb::Semicolon, value});
    return value;
}

// Takes the higher zero level of the two branches, for example 10.10 out of 9.80 and 10.10.
// GetTaskForDistribution subtracts this one level whichever of the two branches governs. A -9999
// from a combination id loses to any higher level of the other branch.
float GetBaseTaskValue(int16_t a, int16_t b)
{
    const float va = GetOneBaseTaskValue(a);
    const float vb_ = GetOneBaseTaskValue(b);
    const float result = va > vb_ ? va : vb_;
    trace({QStringLiteral("GetBaseTaskValue:"), vb::Semicolon, result});
    return result;
}

namespace {

// Shared body of GetHighProject and GetLowProject: finds the bracketing task and returns its code.
// It runs the same search as keyLookup, so with equal arguments the code from here and the key
// from there describe the same task.
QString projectLookup(int16_t branch, const QString& field, float value, bool high)
{
    if (branch > kFirstCombinationID) {
        warnCombination(high ? QStringLiteral("GetHighProject") : QStringLiteral("GetLowProject"));
        return QString();
    }
    const std::optional<TaskRow> row = bracketingTask(branch, field, value, high);
    // The row is dereferenced straight after this block, so the code depends on fatal not coming
    // back when no task was found.
    if (!row) {
        fatal(tr(high ? QStringLiteral("Geen hoge doelstelling voor %1 gevonden voor tak '%2'. De hoogte voor %3 waarop "
                                       "wordt gezocht is >= %4.")
                      : QStringLiteral("Geen lage doelstelling voor %1 gevonden voor tak '%2'. De hoogte voor %3 waarop "
                                       "wordt gezocht is <= %4."),
                 {field, gudtRivers(branch).Name, field, fmt(value, QStringLiteral("0.000"))}));
    }
    return row->Code.toString();
}

// Counterpart of projectLookup that returns the key of the task found. This is the key stored with
// the task, not the rounded search value, because the interpolation weights must be measured
// between the real keys.
float keyLookup(int16_t branch, const QString& field, float value, bool high)
{
    if (branch > kFirstCombinationID) {
        warnCombination(high ? QStringLiteral("GetHighTaskValue") : QStringLiteral("GetLowTaskValue"));
        return -9999.0f;
    }
    const std::optional<TaskRow> row = bracketingTask(branch, field, value, high);
    if (!row) {
        fatal(tr(high ? QStringLiteral("GetHighTaskValue: Geen doelstelling voor %1 gevonden voor tak %2")
                      : QStringLiteral("GetLowTaskValue: Geen doelstelling voor %1 gevonden voor tak %2"),
                 {field, gudtRivers(branch).Name}));
    }
    // keyColumn is applied again because field still has the caller's spelling; comparing field
    // itself would send "deltah" to the DeltaQ column.
    return vb::CSng(keyColumn(field) == kDeltaH ? row->DeltaH : row->DeltaQ);
}

} // namespace

// The four public lookups differ in the direction and in what they return: a code or a key. High
// asks for the nearest key at or above the rounded value, low for the nearest at or below it, so
// on an exact hit both can land on the same task.
QString GetHighProject(int16_t branch, const QString& field, float value) { return projectLookup(branch, field, value, true); }
QString GetLowProject(int16_t branch, const QString& field, float value) { return projectLookup(branch, field, value, false); }
float GetHighTaskValue(int16_t branch, const QString& field, float value) { return keyLookup(branch, field, value, true); }
float GetLowTaskValue(int16_t branch, const QString& field, float value) { return keyLookup(branch, field, value, false); }

// Loads all values of a task into a profile that starts at index 0, in the order in which
// taskDataValues delivers them. A code without rows gives a profile that is not dimensioned, so
// callers must not index it without knowing that it was filled.
TaskProfile GetTaskValuesByCode(const QString& code)
{
    TaskProfile result;
    const std::vector<Variant> values = taskDataValues(code);
    if (values.empty()) return result;
    // The upper bound is the number of rows less one: five rows give indexes 0 to 4. The count
    // passes through a checked 16-bit conversion before the subtraction.
    result.ReDim(0, vb::toInt16Checked(static_cast<int64_t>(values.size())) - 1);
    for (std::size_t i = 0; i < values.size(); ++i) result(static_cast<int>(i)) = vb::CSng(values[i]);
    return result;
}

// Turns the two bracketing profiles into one profile for the branch. If both brackets are the same
// task its values are copied, otherwise IpolTaskIntoCurrentData mixes them. A combination id or a
// refused interpolation yields a profile without dimensions, which familyPart tests for.
TaskProfile DetermineHeightResult(int16_t branch, float value, float low, float high, const TaskProfile& valuesLow,
                                  const TaskProfile& valuesHigh, bool same)
{
    if (branch > kFirstCombinationID) {
        warnCombination(QStringLiteral("DetermineHeightResult"));
        return {};
    }
    // The length of the result is set by the branch and not by the number of rows read, so the
    // profiles passed in must reach at least this index.
    const int16_t last = gudtRiverData(branch).LastIndex;
    traceLine(QString());
    traceLine(QStringLiteral("DetermineHeightResult is aangeroepen met "));
    trace({QStringLiteral("   te zoeken waarde "), vb::Semicolon, value});
    trace({QStringLiteral("   lage waarde      "), vb::Semicolon, low});
    trace({QStringLiteral("   hoge waarde      "), vb::Semicolon, high});
    // With one task on both sides high equals low, and the weights would be divided by zero. In
    // this case valuesHigh may be undimensioned; it is not touched here.
    if (same) {
        TaskProfile result;
        result.ReDim(0, last);
        traceLine(QStringLiteral("   De ValuesLow() array wordt gebruikt."));
        for (int i = 0; i <= last; ++i) {
            result(i) = valuesLow(i);
            trace({QStringLiteral("   "), vb::Semicolon, i, vb::Semicolon, result(i)});
        }
        return result;
    }
    traceLine(QStringLiteral("   Er gaat worden ge\u00efnterpoleerd."));
    return IpolTaskIntoCurrentData(value, low, high, valuesLow, valuesHigh, last);
}

// Linear interpolation between two profiles, point by point, with one pair of weights for the
// whole profile. The weights follow from the position of value between the keys low and high.
TaskProfile IpolTaskIntoCurrentData(float value, float low, float high, const TaskProfile& valuesLow,
                                    const TaskProfile& valuesHigh, int16_t last)
{
    TaskProfile result;
    result.ReDim(0, last);
    traceLine(QStringLiteral("De interpolatie routine is aangeroepen met "));
    trace({QStringLiteral("   te zoeken waarde "), vb::Semicolon, value});
    trace({QStringLiteral("   lage waarde      "), vb::Semicolon, low});
    trace({QStringLiteral("   hoge waarde      "), vb::Semicolon, high});
    traceLine(QStringLiteral("   De arrays ValuesLow(), ValuesHigh () en Results() worden nu gedumpt."));
    // Equal keys leave no distance to divide by. This is reached when two different task codes
    // carry the same key, since familyPart decides on equal codes and not on equal keys. The
    // undimensioned result tells the caller that nothing was computed.
    if (std::fabs(high - low) == 0.0f) {
        message(tr(QStringLiteral("IpolTaskIntoCurrentData: Fout! sngLow = %1; sngHigh = %2."), {low, high}),
                forms::vbOKOnly | forms::vbCritical);
        return {};
    }
    // The handler takes errors of type vb::Error from the division and from the loop; other
    // exceptions pass through to the caller.
    try {
        // Each weight is the distance to the opposite key. For value 0.30 between 0.20 and 0.60,
        // wHigh is 0.10 / 0.40 = 0.25 and wLow is 0.30 / 0.40 = 0.75. The subtractions are done in
        // double to keep float rounding out of small differences.
        const float wHigh = static_cast<float>(vb::Div(static_cast<double>(value) - low, static_cast<double>(high) - low));
        const float wLow = static_cast<float>(vb::Div(static_cast<double>(high) - value, static_cast<double>(high) - low));
        trace({QStringLiteral("   Factoren: low: "), vb::Semicolon, wHigh, vb::Semicolon, QStringLiteral(" en high: "),
               vb::Semicolon, wLow});
        trace({QStringLiteral("   "), vb::Semicolon, QStringLiteral("Low(i)"), vb::Comma, QStringLiteral("High(i)"), vb::Comma,
               QStringLiteral("Result(i)")});
        // With the weights 0.75 and 0.25, a low value of 4.0 and a high value of 8.0 give 3.0 +
        // 2.0 = 5.0.
        for (int i = 0; i <= last; ++i) {
            result(i) = static_cast<float>(static_cast<double>(wLow) * valuesLow(i) +
                                           static_cast<double>(wHigh) * valuesHigh(i));
            trace({QStringLiteral("   "), vb::Semicolon, fmt(valuesLow(i), QStringLiteral("0.000")), vb::Comma,
                   fmt(valuesHigh(i), QStringLiteral("0.000")), vb::Comma, fmt(result(i), QStringLiteral("0.000"))});
        }
    } catch (const vb::Error&) {
        fatal(tr(QStringLiteral("IpolTaskIntoCurrentData: Fout in de berekening (interpolatie) voor de schotten.")));
    }
    return result;
}

namespace {

// One part of the distribution task: the profile of the upstream branch for
// a key value of one family.
TaskProfile familyPart(int16_t b, const QString& field, float key, bool heightPart, float totalDeltaQ)
{
    // The codes are fetched first because their equality decides the rest: whether a second
    // profile and a second key are needed, and whether there is anything to interpolate.
    const QString highCode = GetHighProject(b, field, key);
    const QString lowCode = GetLowProject(b, field, key);
    const bool same = highCode == lowCode;
    if (heightPart) {
        traceLine(QStringLiteral("Bij de waarde voor DeltaH van ") + fmt(key, QStringLiteral("0.000")) +
                  QStringLiteral(" zijn de volgende projecten gevonden: "));
        traceLine(QStringLiteral("   '") + highCode + QStringLiteral("' voor de hoge doelstelling en "));
        traceLine(QStringLiteral("   '") + lowCode + QStringLiteral("' voor de lage doelstelling."));
    } else {
        traceLine(QStringLiteral("De gevonden projecten om deze DeltaQ zijn: "));
        traceLine(QStringLiteral("   ") + highCode + QStringLiteral(" voor de hoge waarde en "));
        traceLine(QStringLiteral("   ") + lowCode + QStringLiteral(" voor de lage waarde."));
    }
    const TaskProfile lowValues = GetTaskValuesByCode(lowCode);
    TaskProfile highValues;
    // highValues stays undimensioned when both codes are equal. That is allowed because
    // DetermineHeightResult then reads the low profile alone.
    if (!same) highValues = GetTaskValuesByCode(highCode);
    // These calls must use the same branch, field and key as the code lookups above; otherwise the
    // weights would belong to other tasks than the profiles.
    const float lowKey = GetLowTaskValue(b, field, key);
    const float highKey = same ? lowKey : GetHighTaskValue(b, field, key);
    auto traceKey = [&](const QString& which, const QString& code, float k) {
        if (heightPart) {
            traceLine(QStringLiteral("Voor het gevonden ") + which + QStringLiteral(" doelstellingsproject ") + code +
                      QStringLiteral(" is een index(0) waarde "));
            trace({QStringLiteral("   voor DeltaH gevonden van: "), vb::Semicolon, k, vb::Semicolon, QStringLiteral(".")});
        } else {
            traceLine(QStringLiteral("Voor het gevonden ") + which + QStringLiteral(" doelstellingsproject ") + code +
                      QStringLiteral(" is een waarde"));
            trace({QStringLiteral("   voor DeltaQ gevonden van "), vb::Semicolon, k, vb::Semicolon,
                   QStringLiteral("  m3/s bij een DeltaQtotaal van "), vb::Semicolon, totalDeltaQ, vb::Semicolon,
                   QStringLiteral(" m3/s")});
        }
    };
    traceKey(QStringLiteral("lage"), lowCode, lowKey);
    if (!same) traceKey(QStringLiteral("hoge"), highCode, highKey);
    TaskProfile part = DetermineHeightResult(b, key, lowKey, highKey, lowValues, highValues, same);
    // A refused interpolation has already said why; the split stops here
    // through its caller's handler instead of summing an empty profile.
    if (!part.isDimensioned() && gudtRiverData(b).LastIndex >= 0)
        vb::raise(vb::err::SubscriptOutOfRange, QStringLiteral("GetTaskForDistribution"),
                  QStringLiteral("Geen doelstelling voor %1 te bepalen voor tak '%2'").arg(field, gudtRivers(b).Name));
    // If LastIndex is below zero an undimensioned part is returned without an error. The summing
    // loop of the caller then makes no pass, so the part is not indexed.
    return part;
}

} // namespace

// Builds the upstream task as the sum of two profiles: one looked up by DeltaH above the zero
// level, the other by the total DeltaQ. totalDeltaQ is both input and output: it comes back
// lowered when it was over the maximum, and CalcTaskSplit stores that lowered value.
TaskProfile GetTaskForDistribution(int16_t upstream, int16_t governing, int16_t left, int16_t right, float height,
                                   float& totalDeltaQ)
{
    if (upstream > kFirstCombinationID) {
        warnCombination(QStringLiteral("GetTaskForDistribution"));
        return {};
    }
    // The zero level comes from the two downstream branches, while the profiles further on belong
    // to the upstream branch.
    const float base = GetBaseTaskValue(left, right);
    traceLine(QString());
    traceLine(QStringLiteral("GetTaskForDistribution()"));
    traceLine(QStringLiteral("De maatgevende tak is '") + gudtRivers(governing).Name + QStringLiteral("'"));
    // The DeltaH tasks are keyed by the rise above the zero level. A governing height of 10.90
    // with a base of 10.10 is looked up as 0.80.
    const float h = height - base;
    traceLine(QStringLiteral("   met een maatgevende DeltaH van ") + fmt(height, QStringLiteral("0.000")));
    traceLine(QStringLiteral("   en een 0 niveau van ") + fmt(base, QStringLiteral("0.000")));
    traceLine(QStringLiteral("   voor een te zoeken DeltaH van ") + fmt(h, QStringLiteral("0.000")));
    traceLine(QStringLiteral("   en een totaal DeltaQ van ") + fmt(totalDeltaQ, QStringLiteral("0.0")));

    const TaskProfile resultH = familyPart(upstream, QStringLiteral("DeltaH"), h, true, totalDeltaQ);

    // The cap has to come before the DeltaQ lookup, so that the search and the caller both use the
    // capped figure. With a maximum of 600, a total of 650 gives the message and the calculation
    // goes on with 600. The height part above does not depend on it.
    if (totalDeltaQ > gsngMaxDeltaQ) {
        const QString maxText = fmt(gsngMaxDeltaQ, QStringLiteral("0.0"));
        message(tr(QStringLiteral("De doelstelling van de tak '%1' heeft de maximale doelstellingsgrens van %2 [m3/s] "
                                  "overschreden!"),
                   {gudtRivers(upstream).Name, maxText}) +
                    QStringLiteral("\r\n") + tr(QStringLiteral("Verlaag de doelstelling voor \u00e9\u00e9n van de takken.")) +
                    QStringLiteral("\r\n") +
                    tr(QStringLiteral("De Vlietkompas zal voor de BovenRijn verder rekenen met het maximale debiet van %1 "
                                      "[m3/s]."),
                       {maxText}),
                forms::vbExclamation);
        totalDeltaQ = gsngMaxDeltaQ;
    }

    TaskProfile resultQ = familyPart(upstream, QStringLiteral("DeltaQ"), totalDeltaQ, false, totalDeltaQ);

    const int16_t last = gudtRiverData(upstream).LastIndex;
    traceLine(QString());
    traceLine(QStringLiteral("De uitvoer van de optelling tbv de doelstelling voor de tak ") + gudtRivers(upstream).Name);
    trace({QStringLiteral("   ResultH(i)"), vb::Comma, QStringLiteral("ResultQ(i)"), vb::Comma, QStringLiteral("optelling")});
    // Both parts run from 0 to LastIndex of the upstream branch, so one index fits both. The sum
    // overwrites resultQ, which is why the trace prints the old value before the assignment.
    for (int i = 0; i <= last; ++i) {
        const float sum = resultH(i) + resultQ(i);
        trace({QStringLiteral("   "), vb::Semicolon, fmt(resultH(i), QStringLiteral("0.000")), vb::Comma,
               fmt(resultQ(i), QStringLiteral("0.000")), vb::Comma, fmt(sum, QStringLiteral("0.000"))});
        resultQ(i) = sum;
    }
    return resultQ;
}
