/*
 * Finds the vectors of a file that lie at a world position within a tolerance. Both public
 * functions go through scan, which carries the position onto the file's integer grid, passes over
 * index entries whose rectangle misses the search rectangle, and reads coordinates only for the
 * rest. hits then decides by the vector's geometry and describe gathers what the caller gets.
 * FindMPLVector takes the first hit counted from the end of the index, FindMPLVectorExt collects
 * the hits from the start. Errors of the file do not leave scan: a damaged vector is passed over,
 * and a failure before the loop gives no hits.
 */
#include "map/vector/VectorFind.h"

#include "map/vector/VectorFile.h"
#include "map/vector/VectorGeometry.h"
#include "vb/Conversion.h"
#include "vb/Error.h"

#include <cmath>

using namespace ovnMap;

namespace {

struct VectorHit {
    int32_t index = 0;
    QString id, name;
    int32_t type = 0;
    TRectDouble extent;
};

// The search carried onto the file's grid.
struct Search {
    // Grid units per world unit in each direction, used here to go onto the grid and by worldRect
    // to come back.
    double sx = 0, sy = 0;
    TPointLong p;
    TRectLong rect;
    double T = 0; // squared tolerance in grid units
};

// With a grid of 0 to 10000 over a world width of 0 to 1000, sx is 10: X 250.5 becomes 2505, and a
// tolerance of 2 becomes 20 grid units, giving a rectangle from 2485 to 2525.
Search searchOnGrid(const TMPLHeader& h, bool mvl4, double X, double Y, double Tolerance)
{
    Search s;
    s.sx = vb::Div(double(h.IntExtent.xMax) - h.IntExtent.xMin, h.Extent.xMax - h.Extent.xMin);
    s.sy = vb::Div(double(h.IntExtent.yMax) - h.IntExtent.yMin, h.Extent.yMax - h.Extent.yMin);
    // The sums are formed in 64 bits and narrowed by the checked conversion, since a position far
    // outside the extent may not fit the grid's 32 bits.
    s.p = {vb::toInt32Checked(int64_t(h.IntExtent.xMin) + vb::CLng((X - h.Extent.xMin) * s.sx)),
           vb::toInt32Checked(int64_t(h.IntExtent.yMin) + vb::CLng((Y - h.Extent.yMin) * s.sy))};
    const int32_t tx = vb::CLng(s.sx * Tolerance), ty = vb::CLng(s.sy * Tolerance);
    s.rect = {vb::toInt32Checked(int64_t(s.p.X) - tx), vb::toInt32Checked(int64_t(s.p.Y) - ty),
              vb::toInt32Checked(int64_t(s.p.X) + tx), vb::toInt32Checked(int64_t(s.p.Y) + ty)};
    if (mvl4) {
        // The larger of the two tolerances serves both directions: 20 across and 10 down give a T
        // of 400, where the older generation would take 100.
        const double m = std::max(tx, ty);
        s.T = m * m;
    } else {
        // The older generation's tolerance is its vertical one, capped at
        // the grid's half span.
        const double t = std::min(ty, 16383);
        s.T = t * t;
    }
    return s;
}

// Reverses searchOnGrid: with sx 10 and both origins at 0, grid 2505 gives 250.5 again.
TRectDouble worldRect(const TMPLHeader& h, const Search& s, const TRectLong& r)
{
    return {(r.xMin - double(h.IntExtent.xMin)) / s.sx + h.Extent.xMin,
            (r.yMin - double(h.IntExtent.yMin)) / s.sy + h.Extent.yMin,
            (r.xMax - double(h.IntExtent.xMin)) / s.sx + h.Extent.xMin,
            (r.yMax - double(h.IntExtent.yMin)) / s.sy + h.Extent.yMin};
}

bool hits(const MplFile& file, const TMPLHeader& h, bool mvl4, bool all, const Search& s, const MplIndexEntry& e,
          double Tolerance)
{
    const int32_t type = mvl4 ? e.VectorType : (e.VectorType & 15);
    if (type == 1) {
        const double dx = double(e.IntExtent.xMin) - s.p.X, dy = double(e.IntExtent.yMin) - s.p.Y;
        // Compared as squares, which saves the root; T is squared for the same reason.
        return dx * dx + dy * dy <= s.T;
    }
    // The single search accepts only types 1 to 4 of this generation. The search for all lets
    // other types through to the polygon test at the end.
    if (mvl4 && !all && (type < 1 || type > 4)) return false;
    std::vector<int32_t> sections;
    std::vector<POINTAPI> points;
    readVectorData(file, h, e, sections, points);
    // The section counts are not handed over, so the distance is taken to the points as one run.
    if (type == 2) return LineDistanceSquared(s.p, points.data(), int32_t(points.size())) <= s.T;
    if (mvl4 && type == 4) {
        if (points.size() < 2) return false;
        const double cx = vb::roundHalfEven((double(points[0].X) + points[1].X) / 2);
        const double cy = vb::roundHalfEven((double(points[0].Y) + points[1].Y) / 2);
        // The two points span a circle: its centre is their midpoint and its radius half their
        // width. Dividing by the scales measures in world units, so unequal scales do not distort
        // it. Points 0 and 100 across with sx 10 give a radius of 5.
        const double r = std::fabs((points[1].X - cx) / s.sx);
        const double dx = (s.p.X - cx) / s.sx, dy = (s.p.Y - cy) / s.sy;
        // Only the outline counts as a hit, not the inside, and a tolerance of 0 finds nothing.
        return std::fabs(std::sqrt(dx * dx + dy * dy) - r) < Tolerance;
    }
    // No tolerance enters here; it has only widened the rectangle test made in scan.
    return PointInMPLPolygon(s.p, points.data(), sections.data(), int32_t(sections.size()));
}

VectorHit describe(const MplFile& file, const TMPLHeader& h, bool mvl4, const Search& s, const MplIndexEntry& e, int32_t i)
{
    VectorHit hit;
    hit.index = i;
    hit.type = mvl4 ? e.VectorType : (e.VectorType & 15);
    hit.extent = worldRect(h, s, e.IntExtent);
    // The texts come last, so index, type and extent are already set when one of them raises.
    try {
        if (mvl4) {
            const int32_t ptr = file.int32At(h.IDOffset + int64_t(i - 1) * 4);
            // A missing ID becomes eight blanks here, unlike the empty text of vectorIDAt.
            hit.id = ptr == 0 ? QString(8, ' ') : file.countedStringAt(ptr).trimmed();
            hit.name = vectorNameAt(file, h, i).trimmed();
        } else {
            hit.id = vectorIDAt(file, h, i);
            hit.name = vectorNameAt(file, h, i);
        }
    } catch (const vb::Error&) {
        // A damaged text leaves the hit without it.
    }
    return hit;
}

std::vector<VectorHit> scan(const QString& FileName, double X, double Y, double Tolerance, bool all)
{
    std::vector<VectorHit> found;
    QString version;
    TMPLHeader h;
    const auto file = OpenMPLFile(FileName, version, h);
    if (!file) return found;
    const TRectDouble& E = h.Extent;
    // Written as a negated condition so that a coordinate that is not a number also ends the
    // search.
    if (!(X + Tolerance >= E.xMin && X - Tolerance <= E.xMax && Y + Tolerance >= E.yMin && Y - Tolerance <= E.yMax))
        return found;
    bool mvl4;
    if (h.Tag == QLatin1String("MPL3.0")) mvl4 = false;
    else if (h.Tag == QLatin1String("MVL4.0")) mvl4 = true;
    else return found;
    try {
        const Search s = searchOnGrid(h, mvl4, X, Y, Tolerance);
        const int32_t entrySize = mvl4 ? kMVL4IndexEntrySize : kMPL3IndexEntrySize;
        if (h.Count < 0) return found;
        // Checks the index as a whole, so a count beyond the file ends the search at once instead
        // of raising for one vector after another.
        file->at(h.IndexOffset, int64_t(h.Count) * entrySize);
        for (int32_t n = 0; n < h.Count; ++n) {
            // With 5 vectors the single search tries 5, 4, 3 and so on, so the later of two
            // overlapping vectors wins; the full search keeps file order.
            const int32_t i = all ? n + 1 : h.Count - n;
            try {
                const MplIndexEntry e = file->indexEntry(h, mvl4, i);
                if (!RectsOverlapLong(e.IntExtent, s.rect)) continue;
                if (!hits(*file, h, mvl4, all, s, e, Tolerance)) continue;
                found.push_back(describe(*file, h, mvl4, s, e, i));
                if (!all) break;
            } catch (const vb::Error&) {
                // A damaged vector is passed over; the scan goes on.
            }
        }
    } catch (const vb::Error&) {
        // No grid (a degenerate extent) or an index beyond the file: no hit.
    }
    return found;
}

} // namespace

int32_t FindMPLVector(const QString& FileName, double X, double Y, double Tolerance, QString& ID, QString& Name,
                      int32_t& VectorType, TRectDouble& Extent)
{
    VectorType = 0;
    ID.clear();
    Name.clear();
    const auto found = scan(FileName, X, Y, Tolerance, false);
    // Extent keeps the caller's value when nothing is found, while the other results have been
    // cleared.
    if (found.empty()) return 0;
    ID = found[0].id;
    Name = found[0].name;
    VectorType = found[0].type;
    Extent = found[0].extent;
    return found[0].index;
}

int32_t FindMPLVectorExt(const QString& FileName, double X, double Y, double Tolerance, std::vector<int32_t>& Indices,
                         std::vector<QString>& IDs, std::vector<QString>& Names, std::vector<int32_t>& Types,
                         std::vector<TRectDouble>& Extents)
{
    const auto found = scan(FileName, X, Y, Tolerance, true);
    // Without a hit the caller's lists keep their old contents, so the returned count must be
    // looked at first. Otherwise all five are refilled in step, one position for each hit.
    if (found.empty()) return 0;
    Indices.clear();
    IDs.clear();
    Names.clear();
    Types.clear();
    Extents.clear();
    for (const auto& h : found) {
        Indices.push_back(h.index);
        IDs.push_back(h.id);
        Names.push_back(h.name);
        Types.push_back(h.type);
        Extents.push_back(h.extent);
    }
    return int32_t(found.size());
}
