/*
 * Reduces the projects behind a map polygon to one state and one value for the map.
 * PolygonIndexText turns codes into position text; PolygonStatusOf and PolygonValueOf read that
 * text back and ask a callback for the facts of each position, which keeps them independent of the
 * program's tables. ProgramProjectFacts is the callback that does read those tables.
 */
#include "main/media/ProjectPolygons.h"

#include "main/data/Records.h"
#include "main/shell/SmallRoutines.h"
#include "main/shell/Utilities.h"


#include <QStringList>

#include <array>
#include <cstdlib>
#include <vector>

namespace media {

namespace {

bool flagOf(const vb::Array<bool>& flags, int32_t i)
{
    // The dimension and size are tested first, so the bounds are asked only of an array with
    // elements.
    if (!flags.isDimensioned() || flags.size() == 0 || i < flags.LBound() || i > flags.UBound()) return true;
    return flags(i);
}

std::vector<int32_t> positionsOf(const QString& indices)
{
    std::vector<int32_t> positions;
    SplitFields(indices, QStringLiteral("#"), positions);
    return positions;
}

// The hidden-type count starts at -1, so it equals the highest index when
// every code names a project of a hidden type (and for no codes at all).
bool allHidden(const std::vector<int32_t>& positions, const DisplayFilters& filters, const ProjectFactsOf& facts)
{
    // Two hidden projects bring the count to 1, equal to 2 - 1. With one hidden project and one
    // code without a project it stops at 0, so the polygon stays visible.
    int32_t hidden = -1;
    for (int32_t p : positions)
        if (p >= 0 && !filters.typeShown(facts(p).Type)) ++hidden;
    return hidden == int32_t(positions.size()) - 1;
}

} // namespace

// kNotDrawn lies outside 0..4 and so passes: a polygon that was not drawn before is not held back
// by that.
bool DisplayFilters::stateShown(int32_t state) const { return state < 0 || state > 4 || flagOf(States, state); }
bool DisplayFilters::typeShown(int32_t type) const { return flagOf(Types, type); }

QString PolygonIndexText(const QString& codes, const std::function<int32_t(const QString&)>& positionOf)
{
    QStringList parts;
    if (SplitQuoted(codes, QStringLiteral("#"), false, parts) < 0) return QString();
    // Five digits, a minus sign before them for no project: a key of the
    // program's own, so in no locale's form.
    QStringList out;
    for (const QString& code : parts) {
        const int32_t p = positionOf(code);
        // The sign is put before the padded absolute value, so -1 gives "-00001"; padding the
        // negative number itself would count the sign in the width.
        out << (p < 0 ? QStringLiteral("-") : QString()) + QStringLiteral("%1").arg(std::abs(p), 5, 10, QLatin1Char('0'));
    }
    return out.join(QLatin1Char('#'));
}

PolygonStatus PolygonStatusOf(const QString& indices, int32_t previousState, const DisplayFilters& filters,
                              const ProjectFactsOf& facts)
{
    std::array<int32_t, 5> count{};
    bool visible = filters.stateShown(previousState);
    const std::vector<int32_t> positions = positionsOf(indices);
    for (int32_t p : positions) {
        if (p < 0) {
            ++count[psUnknown];
            continue;
        }
        const ProjectFacts f = facts(p);
        // Each project falls in one class; being shut out counts only for an inactive one.
        if (!f.Active) ++count[f.ShutOut ? psShutOut : psInactive];
        else ++count[f.InOnOffGroup ? psActiveGroup : psActive];
    }
    if (visible && allHidden(positions, filters, facts)) visible = false;
    PolygonStatus s;
    s.State = psUnknown;
    // The order is the priority: one active and three shut-out projects give psActive.
    for (int32_t state : {psActiveGroup, psActive, psShutOut, psInactive})
        if (count[size_t(state)] >= 1) {
            s.State = state;
            break;
        }
    // A single code that names no project is not drawn at all.
    if (indices == QLatin1String("-00001")) s.State = kNotDrawn;
    s.Value = visible ? s.State : kNotDrawn;
    return s;
}

double PolygonValueOf(const QString& indices, int32_t state, const DisplayFilters& filters, const ProjectFactsOf& facts)
{
    bool visible = filters.stateShown(state);
    // Here the filter follows the state passed in, and the positions are parsed only if that state
    // is shown.
    if (visible && allHidden(positionsOf(indices), filters, facts)) visible = false;
    return visible ? state : kNotDrawn;
}

ProjectFacts ProgramProjectFacts(int32_t position)
{
    ProjectFacts f;
    // A position without a project gives the default facts: type 0, inactive, not shut out, in no
    // group.
    if (!gudtProjects.isDimensioned() || position < gudtProjects.LBound() || position > gudtProjects.UBound()) return f;
    const ProjectRecord& p = gudtProjects(position);
    f.Type = p.Type;
    f.Active = p.State == kStateActive;
    if (p.Conflicts)
        for (int32_t k = 1; k <= p.Conflicts->Count() && !f.ShutOut; ++k) {
            // Conflicts holds positions, counted from 1; those outside the table are skipped, and
            // the search ends at the first active one.
            const int32_t other = p.Conflicts->Item(k);
            if (other >= gudtProjects.LBound() && other <= gudtProjects.UBound())
                f.ShutOut = gudtProjects(other).State == kStateActive;
        }
    for (int g = 1; g <= kGroupCount && !f.InOnOffGroup; ++g)
        if (gudtGroups[size_t(g)].ProjectCodes) f.InOnOffGroup = KeyExistsInCollection(p.Code, *gudtGroups[size_t(g)].ProjectCodes);
    return f;
}

} // namespace media
