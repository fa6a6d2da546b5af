// The record readers of the text formats BNA, MOSS and ARC/INFO export
// (E00): one vector per call, with the common rules of every reader (the
// extent over the points read, the type and visibility filters, the
// position as the part of the input consumed).
#include "map/import/ImportInternal.h"
#include "map/import/ImportText.h"

#include "vb/Error.h"

#include <cmath>

namespace {

// A point count read from a text file must fit what is left of the file
// (each number takes at least one character and a separator) before a list
// is sized by it.
void requirePointsLeft(const ovnimport::TextInput& in, int64_t points, int numbersPerPoint)
{
    const int64_t left = in.size() - in.position() + 2;
    if (points * numbersPerPoint > left) vb::raise(vb::err::InputPastEndOfFile);
}

// Whether two points are one after rounding to single precision.
bool sameSingle(const TPointDouble& a, const TPointDouble& b)
{
    return float(a.X) == float(b.X) && float(a.Y) == float(b.Y);
}

} // namespace

// A BNA record: NrOfAttributes text fields, a signed count N, |N| pairs.
// N = 1 is a point, N >= 2 a polygon (rings split where the points return
// to the first point), N <= 0 a line.
bool CImport::GetNextBNA(Vector& v)
{
    if (!text_) return false;
    ovnimport::TextInput& in = *text_;
    for (;;) {
        if (in.atEnd()) return false;
        ++recordCounter_;
        v.VcID = QString::number(recordCounter_);
        v.VcName.clear();
        for (int32_t i = 1; i <= nrOfAttributes_; ++i) {
            if (in.atEnd()) return false;
            const QString field = in.text();
            if (i == idAttribute_) v.VcID = field.trimmed();
            if (i == nameAttribute_) v.VcName = field.trimmed();
        }
        const int32_t n = in.longValue();
        bool pass = false;
        if (n == 1) {
            v.vcType = vc_point;
            pass = returnPoints_;
        } else if (n >= 2) {
            v.vcType = vc_poly;
            pass = returnPolygons_;
        } else {
            v.vcType = vc_line;
            pass = returnLines_;
        }
        const int64_t count = std::llabs(int64_t(n));
        requirePointsLeft(in, count, 2);
        if (!pass) {
            for (int64_t k = 0; k < 2 * count; ++k) in.number();
            continue;
        }
        if (count == 0) vb::raise(vb::err::SubscriptOutOfRange, QStringLiteral("CImport::GetNextBNA"),
                                  vb::errorText(vb::err::SubscriptOutOfRange) + QStringLiteral(": a record without points"));
        std::vector<TPointDouble>& pts = v.vcPnts;
        pts.resize(size_t(count));
        for (int64_t k = 0; k < count; ++k) {
            const double x = in.number();
            const double y = in.number();
            pts[size_t(k)] = {x, y};
            ovnimport::widenExtent(v.vcExtent, pts[size_t(k)], k == 0);
        }
        if (v.vcType != vc_poly) {
            v.vcNrOfSections = 1;
            v.vcNrOfPnts.assign(1, int32_t(count));
        } else {
            // Rings: the first closes where the points return to the first
            // point; from then on the record's last point marks the return
            // between rings and belongs to no ring, so it leaves the point
            // list. Points after the last return make a last ring of their
            // own, so no point is lost and a polygon always has a ring.
            std::vector<int32_t>& counts = v.vcNrOfPnts;
            counts.assign(1, 0);
            TPointDouble r = pts.front();
            const TPointDouble last = pts.back();
            size_t kept = 0;
            for (size_t j = 0; j < pts.size(); ++j) {
                const TPointDouble p = pts[j];
                ++counts.back();
                pts[kept++] = p;
                if (sameSingle(p, r) && counts.back() > 1) {
                    if (counts.size() == 1) {
                        r = last;
                    } else {
                        --counts.back();
                        --kept;
                    }
                    counts.push_back(0);
                }
            }
            if (counts.back() == 0) counts.pop_back();
            pts.resize(kept);
            v.vcNrOfSections = int32_t(counts.size());
        }
        if (!IsVectorVisible(v.vcExtent)) continue;
        v.vcFilePosition = ovnimport::positionIn(in);
        return true;
    }
}

// A MOSS record: a header line (the name in columns 16 to 45, the point
// count from column 46) and its coordinates. A record whose first point is
// geographic carries a section flag after every point; in any other record
// a negative X starts a section (and is made positive).
bool CImport::GetNextMOSS(Vector& v)
{
    if (!text_) return false;
    ovnimport::TextInput& in = *text_;
    for (;;) {
        if (in.atEnd()) return false;
        v.VcID = QString::number(recordCounter_);
        v.VcName.clear();
        const QString h = in.line();
        const int32_t n = ovnimport::leadingLong(h.mid(45));
        const QString t = h.mid(15, 30).trimmed();
        const qsizetype slash = t.indexOf(QChar('\\'));
        const QString part1 = slash >= 0 ? t.left(slash).trimmed() : t;
        const bool hasPart2 = slash >= 0;
        const QString part2 = hasPart2 ? t.mid(slash + 1).trimmed() : QString();
        if (idAttribute_ == 1) v.VcID = part1;
        else if (idAttribute_ == 2 && hasPart2) v.VcID = part2;
        if (nameAttribute_ == 1) v.VcName = part1;
        else if (nameAttribute_ == 2 && hasPart2) v.VcName = part2;
        ++recordCounter_;
        if (n < 1) vb::raise(vb::err::SubscriptOutOfRange, QStringLiteral("CImport::GetNextMOSS"),
                             vb::errorText(vb::err::SubscriptOutOfRange) + QStringLiteral(": a record without points"));
        requirePointsLeft(in, n, 2);
        std::vector<TPointDouble>& pts = v.vcPnts;
        pts.resize(size_t(n));
        std::vector<int32_t>& counts = v.vcNrOfPnts;
        counts.assign(1, 0);
        bool geographic = false;
        for (int32_t k = 0; k < n; ++k) {
            double x = in.number();
            const double y = in.number();
            if (k == 0) geographic = x >= -180 && x <= 180 && y >= -90 && y <= 90;
            bool starts = false;
            if (geographic) {
                starts = in.longValue() >= 1;
            } else if (x < 0) {
                starts = true;
                x = -x;
            }
            if (starts) counts.push_back(1);
            else ++counts.back();
            pts[size_t(k)] = {x, y};
            ovnimport::widenExtent(v.vcExtent, pts[size_t(k)], k == 0);
        }
        // A section start on the first point leaves the first section empty;
        // an empty section is no ring.
        if (counts.size() > 1 && counts.front() == 0) counts.erase(counts.begin());
        v.vcNrOfSections = int32_t(counts.size());
        bool pass = false;
        if (n == 1) {
            v.vcType = vc_point;
            pass = returnPoints_;
        } else if (counts.size() > 1) {
            v.vcType = vc_poly;
            pass = returnPolygons_;
        } else if (pts.front().X == pts.back().X && pts.front().Y == pts.back().Y && returnPolygons_) {
            v.vcType = vc_poly;
            pass = true;
        } else {
            v.vcType = vc_line;
            pass = returnLines_;
        }
        if (!IsVectorVisible(v.vcExtent) || !pass) continue;
        v.vcFilePosition = ovnimport::positionIn(in);
        return true;
    }
}

// An arc of the ARC section of an E00 file: seven header numbers (the last
// the point count), then the points, as pairs of blank-separated numbers
// (single precision) or one point per line with X in its first 21
// characters (double precision). An arc number below 0 ends the section.
// Every arc is handed out; failures reach the caller.
bool CImport::GetNextARC(Vector& v)
{
    ovnimport::TextInput& in = *text_;
    const int32_t arc = in.longValue();
    if (arc < 0) return false;
    ++recordCounter_;
    int32_t header[6];
    for (int32_t& value : header) value = in.longValue();
    const int32_t p = header[5];
    v.VcID = QString::number(arc);
    v.VcName.clear();
    v.vcType = vc_line;
    v.vcNrOfSections = 1;
    if (p < 1) vb::raise(vb::err::SubscriptOutOfRange, QStringLiteral("CImport::GetNextARC"),
                         vb::errorText(vb::err::SubscriptOutOfRange) + QStringLiteral(": an arc without points"));
    requirePointsLeft(in, p, e00Precision_ == vcSingle ? 2 : 1);
    v.vcNrOfPnts.assign(1, p);
    std::vector<TPointDouble>& pts = v.vcPnts;
    pts.resize(size_t(p));
    for (int32_t k = 0; k < p; ++k) {
        if (e00Precision_ == vcSingle) {
            const double x = in.number(true);
            const double y = in.number(true);
            pts[size_t(k)] = {x, y};
        } else {
            const QString line = in.line();
            pts[size_t(k)] = {ovnimport::leadingNumber(line.left(21)), ovnimport::leadingNumber(line.mid(21))};
        }
        ovnimport::widenExtent(v.vcExtent, pts[size_t(k)], k == 0);
    }
    v.vcFilePosition = ovnimport::positionIn(in);
    return true;
}
