/*
 * Works out which earlier grids of an ordered collection a grid overlaps, and turns the result
 * into a text report. BuildSummary goes through the collection from its end and passes each
 * position to ListParentDomains, which probes the grid's corners in the grids before it and falls
 * back on IntersectExtents when no corner is found. Positions count from 1, and the order of the
 * collection decides which grid can be a parent. Nothing is kept between calls.
 */
#include "map/gridwizard/Nesting.h"

#include "forms/Prompts.h"
#include "map/grid/D2Grid.h"
#include "map/gridwizard/GrWizLib.h"
#include "map/objects/Geometry.h"

namespace ovngrwiz {

namespace {

struct NestingInset {
    double left, right, bottom, top;
};

// Half a cell inwards puts each corner at the centre of its corner cell, clear of the boundary:
// xMin = 0 with cells 10 wide gives 5.
NestingInset nestingInsetOf(const CExtent& e, double hc, double hr)
{
    return {e.xMin() + hc, e.xMax() - hc, e.yMin() + hr, e.yMax() - hr};
}

void unexpectedGridParent()
{
    forms::MsgBox(QStringLiteral("Unexpected error writing gridparent"), forms::vbOKOnly);
}

} // namespace

bool IntersectExtents(const CExtent* a, const CExtent* b, bool fill, CExtent* result)
{
    if (!a || !b) return false;
    if (a->xMin() == a->xMax() || a->yMin() == a->yMax()) return false;
    if (b->xMin() == b->xMax() || b->yMin() == b->yMax()) return false;
    if (a->xMin() > b->xMax() || a->yMin() > b->yMax() || a->xMax() < b->xMin() || a->yMax() < b->yMin()) return false;
    if (fill && result) {
        // The larger minimum and the smaller maximum are kept: 0 to 10 and 5 to 20 give 5 to 10.
        passOver([&] { result->setxMin(b->xMin() < a->xMin() ? a->xMin() : b->xMin()); });
        passOver([&] { result->setxMax(b->xMax() > a->xMax() ? a->xMax() : b->xMax()); });
        passOver([&] { result->setyMin(b->yMin() < a->yMin() ? a->yMin() : b->yMin()); });
        passOver([&] { result->setyMax(b->yMax() > a->yMax() ? a->yMax() : b->yMax()); });
    }
    return true;
}

void ListParentDomains(QString& text, int32_t position, const ovngrid::CD2Grids* grids)
{
    if (!grids || grids->Count() < 2) return;
    const auto S = grids->Item(position);
    const double hc = S->ColWidth() / 2, hr = S->RowWidth() / 2;
    const auto sExtent = S->FullExtent();
    const NestingInset C = nestingInsetOf(*sExtent, hc, hr);
    QString lines;
    for (int32_t j = position - 1; j >= 1; --j) {
        const auto K = grids->Item(j);
        const auto kExtent = K->FullExtent();
        // The candidate is inset by half a cell of the grid at position, not by half of its own.
        const NestingInset P = nestingInsetOf(*kExtent, hc, hr);
        const auto in = [&](double x, double y) {
            int32_t col = 0, row = 0;
            return K->FindCell(x, y, col, row);
        };
        bool counts = true;
        if (in(C.left, C.top)) {
            // With the top left corner inside, the opposite end of the overlap is either this
            // grid's own corner or is cut off at the candidate's side, hence the mixed probes.
            // They decide about the message alone.
            if (!in(C.right, C.bottom) && !in(P.right, C.bottom) && !in(C.right, P.bottom) && !in(P.right, P.bottom))
                unexpectedGridParent();
        } else if (in(C.right, C.bottom)) {
            if (!in(P.left, C.top) && !in(C.left, P.top) && !in(P.left, P.top)) unexpectedGridParent();
        } else if (in(C.right, C.top)) {
            if (!in(P.left, P.bottom)) unexpectedGridParent();
        } else if (in(C.left, C.bottom)) {
            if (!in(P.right, P.top)) unexpectedGridParent();
        } else {
            // No corner lies inside when this grid surrounds the candidate, for instance 0 to 100
            // around 40 to 60, so the full extents decide.
            counts = IntersectExtents(kExtent.get(), sExtent.get());
        }
        if (counts) lines += QStringLiteral("\tIs Child of domain: ") + K->ID() + QStringLiteral("\r\n");
    }
    text += lines;
}

QString BuildSummary(const ovngrid::CD2Grids* grids)
{
    QString text = QStringLiteral("Sorry, no valid grids found.");
    if (!grids || grids->Count() < 1) return text;
    text.clear();
    for (int32_t i = grids->Count(); i >= 1; --i) {
        text += QStringLiteral("\r\nDomain: ") + grids->Item(i)->ID() + QStringLiteral("\r\n");
        QString parents;
        ListParentDomains(parents, i, grids);
        if (!parents.trimmed().isEmpty())
            text += parents;
        else
            text += QStringLiteral("\tNo parent domains\r\n");
    }
    return text;
}

} // namespace ovngrwiz
