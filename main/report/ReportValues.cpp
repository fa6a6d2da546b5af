/*
 * Computes one report value per metadata row from the projects in scope and from the dike figures.
 * Each project passes over the rows twice: first for the counts and the exclusion test, then,
 * unless excluded, to add its effects to running totals. The dike figures follow, and a last pass
 * turns the totals into the final sums, means and symbols. Row results go into the global
 * gvarReportData, the exclusion flags stay behind for later queries, and the dike tables and
 * retention lines are returned.
 */
#include "main/report/ReportValues.h"

#include "main/report/ReportTrace.h"
#include "main/report/RtfWriters.h"
#include "main/hydro/Hydro.h"
#include "main/shell/SmallRoutines.h"
#include "main/shell/Utilities.h"

#include "forms/RichTextWriter.h"
#include "vb/Conversion.h"

#include <vector>

namespace report {

namespace {

// Flags indexed by project number, which outlive the report that set them. The vector grows on
// demand, so a number past its end reads as not excluded.
std::vector<char>& exclusions()
{
    static std::vector<char> flags;
    return flags;
}

// A project without a value for a row holds Null (or Empty).
bool missing(const vb::Variant& v) { return v.isNull() || v.isEmpty(); }

bool isZeroOrMissing(const vb::Variant& v)
{
    if (missing(v)) return true;
    return v.isNumber() && v.toDouble() == 0.0;
}

void resetTable(vb::Array<float>& a, int32_t first, int32_t last) { a.ReDim(first, last); }

} // namespace

bool ProjectExcluded(int32_t project)
{
    const auto& f = exclusions();
    return project >= 0 && static_cast<std::size_t>(project) < f.size() && f[static_cast<std::size_t>(project)];
}

void setProjectExcluded(int32_t project, bool excluded)
{
    if (project < 0) return;
    auto& f = exclusions();
    if (static_cast<std::size_t>(project) >= f.size()) f.resize(static_cast<std::size_t>(project) + 1, 0);
    f[static_cast<std::size_t>(project)] = excluded ? 1 : 0;
}

void clearProjectExclusions() { exclusions().clear(); }

ReportValues CollectReportValues(const ReportScope& scope)
{
    ReportValues out;
    DikeTables& d = out.dikes;
    const int32_t first = glngFirstRiverID;
    const int32_t last = LastRiverID();
    for (auto* t : {&d.UnsafeLengthLeft, &d.UnsafeLengthRight, &d.DikeCostsLeft, &d.DikeCostsRight,
                    &d.UnstableLengthLeft, &d.UnstableLengthRight, &d.StabilisingCostsLeft,
                    &d.StabilisingCostsRight})
        resetTable(*t, first, last);

    // Counters are 32-bit: a large data set never overflows a count.
    const int32_t n = gudtSpreadData.isDimensioned() ? gudtSpreadData.UBound() : 0;
    // The array is only enlarged, never shrunk; the loop below resets rows 1 to n, so totals of an
    // earlier report cannot leak into this one.
    if (!gvarReportData.isDimensioned() || gvarReportData.UBound() < n) gvarReportData.ReDim(0, n);
    // One element more than there are rows lets the 1-based row number index it directly. It holds
    // the divisor for the MEAN and MEANPM rows.
    std::vector<int32_t> reportCount(static_cast<std::size_t>(n) + 1, 0);
    for (int32_t i = 1; i <= n; ++i) gvarReportData(i) = vb::Variant(0.0);
    float totalUnsafe = 0.0f, totalDikeCosts = 0.0f, totalUnstable = 0.0f, totalStabilising = 0.0f;

    // Projects in scope.
    if (gudtProjects.isDimensioned()) {
        for (int32_t p = gudtProjects.LBound(); p <= gudtProjects.UBound(); ++p) {
            // Projects outside the scope are skipped before their flag is touched, so they keep
            // the one from an earlier report.
            if (!ProjectInScope(p, scope)) continue;
            ProjectRecord& project = gudtProjects(p);
            trace({QStringLiteral("     Current gudtProjects(lngProject).RiverID       = "), project.RiverID});
            trace({QStringLiteral("     intID                                          = "), scope.id});
            trace({QStringLiteral("     RiverIsInArea(gudtProjects(lngProject).RiverID)= "),
                   RiverIsInArea(project.RiverID, scope.branches)});

            bool excluded = false;
            // One group with separate effects is enough to exclude the project, hence the break.
            // ProjectCodes is tested first because a group may have no code list to dereference.
            for (int g = 1; g <= kGroupCount; ++g) {
                const GroupRecord& group = gudtGroups[static_cast<std::size_t>(g)];
                if (group.ProjectCodes && KeyExistsInCollection(project.Code, *group.ProjectCodes)
                    && group.SeparateEffects) {
                    excluded = true;
                    break;
                }
            }

            // A project's values share their index with the metadata rows but may cover fewer of
            // them. A row outside their bounds reads as Null, which the passes below treat as
            // missing.
            auto value = [&](int32_t i) {
                return project.MetaValues.isDimensioned() && i >= project.MetaValues.LBound()
                        && i <= project.MetaValues.UBound()
                    ? project.MetaValues(i)
                    : vb::Variant(vb::Null{});
            };

            const QString countKey = QStringLiteral("NR_PROJECTS_") + QString::number(project.Type);
            // This pass must finish before any effect is added, because a FIN_1 row further down
            // can still exclude the project. The counts made here include excluded projects.
            for (int32_t i = 1; i <= n; ++i) {
                const SpreadDataRecord& row = gudtSpreadData(i);
                const QString tab = row.TabHdr.trimmed();
                // A project of type 3 adds one to the row whose TabHdr is "NR_PROJECTS_3".
                if (tab == countKey) {
                    gvarReportData(i) = vb::Variant(gvarReportData(i).toDouble() + 1.0);
                } else if (row.Calc_Report.trimmed() == QLatin1String("FIN_1")) {
                    if (isZeroOrMissing(value(i))) {
                        trace({QStringLiteral("     Project           = ") + project.Code
                               + QStringLiteral(" uitgesloten van effecten, financiering 0% ZRV")});
                        excluded = true;
                    }
                } else if ((project.Type >= 1 && project.Type <= 9 && tab == QLatin1String("OBSTRUCTIONS"))
                           || ((project.Type == 15 || project.Type == 17) && tab == QLatin1String("RETENTION"))) {
                    gvarReportData(i) = vb::Variant(gvarReportData(i).toDouble() + 1.0);
                }
            }

            // The line is added before the exclusion test, so an excluded retention project still
            // appears in the retention table.
            if (project.Type == 15 || project.Type == 17) {
                out.retentionLines << QStringLiteral("\\par    ") + forms::rtfEscape(PadLeft(15, project.Code))
                        + QLatin1Char(' ') + forms::rtfEncode(FormatNumber7(DeltaQ(p, true), QStringLiteral("0.00")))
                        + QLatin1Char(' ') + forms::rtfEncode(FormatNumber7(DeltaQ(p, false), QStringLiteral("0.00")));
            }

            // Stored for false as well, so that a flag left by an earlier report is cleared when
            // the project counts again.
            setProjectExcluded(p, excluded);
            if (excluded) continue;

            for (int32_t i = 1; i <= n; ++i) {
                const SpreadDataRecord& row = gudtSpreadData(i);
                const vb::Variant v = value(i);
                // Skipping a missing value also keeps it out of the divisor: a MEAN row with the
                // values 2, 4 and Null totals 6 over a count of 2 and ends as 3, not 2.
                if (missing(v) || row.Cat.trimmed().isEmpty()) continue;
                const QString code = row.Calc_Report.toUpper();
                if (code == QLatin1String("SUM") || code == QLatin1String("MEAN")) {
                    // A value that is no number (a formula's "Inf") is left
                    // out of the sum and the mean instead of failing the report.
                    if (!v.isNumber() && !vb::IsNumeric(v.toString())) {
                        trace({QStringLiteral("     Project           = ") + project.Code
                               + QStringLiteral(" waarde geen getal in rij "), i});
                        continue;
                    }
                    gvarReportData(i) = vb::Variant(gvarReportData(i).toDouble() + v.toDouble());
                    // Only a mean needs a divisor; a SUM row leaves its count at 0.
                    if (code == QLatin1String("MEAN")) ++reportCount[static_cast<std::size_t>(i)];
                } else if (code == QLatin1String("MEANPM")) {
                    // Total and count are both changed by the call, and only when the text is a
                    // known score symbol.
                    AddScoreSymbol(gvarReportData(i), reportCount[static_cast<std::size_t>(i)], v.toString());
                }
            }
        }
    }

    // Dike figures of the scope.
    auto dikeFigures = [&](int32_t b, const QString& area) {
        // Fills the table entries of one branch, side 0 into the left tables and side 1 into the
        // right, then adds both sides to the scope totals. The calls must come before the
        // additions, which read the entries just filled.
        const auto r = static_cast<int16_t>(b);
        UnsafeLength(r, 0, d.UnsafeLengthLeft(b), d.DikeCostsLeft(b), d.UnstableLengthLeft(b),
                     d.StabilisingCostsLeft(b), area);
        UnsafeLength(r, 1, d.UnsafeLengthRight(b), d.DikeCostsRight(b), d.UnstableLengthRight(b),
                     d.StabilisingCostsRight(b), area);
        totalUnsafe += d.UnsafeLengthLeft(b) + d.UnsafeLengthRight(b);
        totalDikeCosts += d.DikeCostsLeft(b) + d.DikeCostsRight(b);
        totalUnstable += d.UnstableLengthLeft(b) + d.UnstableLengthRight(b);
        totalStabilising += d.StabilisingCostsLeft(b) + d.StabilisingCostsRight(b);
    };
    // A branch report computes only its own id, and an area report passes its key along for each
    // branch. A trajectory takes the default case, so its dike tables and totals keep their
    // initial values.
    switch (scope.type) {
    case BRANCH: dikeFigures(scope.id, QString()); break;
    case AREA:
    case ALL:
        for (int32_t b = first; b <= last; ++b) dikeFigures(b, scope.type == AREA ? scope.key : QString());
        break;
    default: break;
    }

    // Runs after all projects and branches, since a mean can only be taken once its total and
    // count are complete.
    for (int32_t i = 1; i <= n; ++i) {
        const SpreadDataRecord& row = gudtSpreadData(i);
        const QString tab = row.TabHdr.trimmed();
        // A dike total replaces whatever the projects added to its row. The row's Calc_Report code
        // is applied afterwards, so IGNORE blanks even a dike total.
        if (tab == QLatin1String("UNSAFE_LENGTH"))
            gvarReportData(i) = vb::Variant(totalUnsafe);
        else if (tab == QLatin1String("DIKECOSTS"))
            gvarReportData(i) = vb::Variant(totalDikeCosts);
        else if (tab == QLatin1String("UNSTABLE_LENGTH"))
            gvarReportData(i) = vb::Variant(totalUnstable);
        else if (tab == QLatin1String("DIKECOSTS2"))
            gvarReportData(i) = vb::Variant(totalStabilising);
        const QString code = row.Calc_Report.toUpper();
        const int32_t count = reportCount[static_cast<std::size_t>(i)];
        if (code == QLatin1String("IGNORE")) {
            gvarReportData(i) = vb::Variant(QString());
        } else if (code == QLatin1String("MEAN")) {
            // Without any counted value the row becomes an empty text, which also avoids dividing
            // by zero.
            gvarReportData(i) = count > 0 ? vb::Variant(gvarReportData(i).toDouble() / count) : vb::Variant(QString());
        } else if (code == QLatin1String("MEANPM")) {
            // The total is a sum of score steps: "++", "+" and "0" give 3 over a count of 3, a
            // mean of 1 and so "+".
            gvarReportData(i) = vb::Variant(MeanScoreSymbol(static_cast<float>(gvarReportData(i).toDouble()), count));
        }
    }
    return out;
}

} // namespace report
