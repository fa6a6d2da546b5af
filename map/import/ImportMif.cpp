// The MapInfo interchange reader: the object section of a MIF file line by
// line. POINT, LINE, PLINE, REGION, RECT and TEXT give vectors (each
// section of a PLINE MULTIPLE a line of its own); every other object
// (ELLIPSE, ARC, ROUNDRECT, MULTIPOINT, COLLECTION, NONE) is passed over but
// still takes its row of the MID file, so the rows stay with their objects;
// clause lines (PEN, BRUSH, SYMBOL, CENTER, ...) take none.
#include "map/import/ImportInternal.h"
#include "map/import/ImportText.h"

#include "vb/Error.h"

namespace {

// Objects that give no vector but own a row of the MID file.
bool isSkippedObject(const QString& keyword)
{
    static const QStringList objects{QStringLiteral("ELLIPSE"), QStringLiteral("ARC"), QStringLiteral("ROUNDRECT"),
                                     QStringLiteral("MULTIPOINT"), QStringLiteral("COLLECTION"), QStringLiteral("NONE")};
    return objects.contains(keyword);
}

[[noreturn]] void noPoints(const char* what)
{
    vb::raise(vb::err::SubscriptOutOfRange, QStringLiteral("CImport::GetNextMIF"),
              vb::errorText(vb::err::SubscriptOutOfRange) + QStringLiteral(": ") + QLatin1String(what));
}

// Reads `count` pairs by field input, widening the extent.
void readPairs(ovnimport::TextInput& in, int32_t count, std::vector<TPointDouble>& pts, size_t at, TRectDouble& extent,
               bool firstOfVector)
{
    if (int64_t(count) * 2 > in.size() - in.position() + 2) vb::raise(vb::err::InputPastEndOfFile);
    pts.resize(at + size_t(count));
    for (int32_t k = 0; k < count; ++k) {
        const double x = in.number();
        const double y = in.number();
        pts[at + size_t(k)] = {x, y};
        ovnimport::widenExtent(extent, pts[at + size_t(k)], firstOfVector && k == 0);
    }
}

void skipPairs(ovnimport::TextInput& in, int32_t count)
{
    for (int64_t k = 0; k < 2 * int64_t(count); ++k) in.number();
}

} // namespace

// The parts of a COLLECTION carry no rows of their own: they are read and
// passed over.
void CImport::mifSkipCollection(int32_t parts)
{
    ovnimport::TextInput& in = *text_;
    for (int32_t part = 0; part < parts && !in.atEnd(); ++part) {
        QString line;
        QString k;
        // Clause lines between the parts are passed over.
        while (!in.atEnd()) {
            line = in.line();
            k = ovnimport::GetWord(line.toUpper(), 1);
            if (k == QLatin1String("REGION") || k == QLatin1String("PLINE") || k == QLatin1String("MULTIPOINT")) break;
        }
        if (k == QLatin1String("REGION")) {
            const int32_t sections = ovnimport::leadingLong(ovnimport::GetWord(line, 2));
            for (int32_t s = 0; s < sections; ++s) skipPairs(in, in.longValue());
        } else if (k == QLatin1String("PLINE")) {
            if (ovnimport::GetWord(line, 2).toUpper() == QLatin1String("MULTIPLE")) {
                const int32_t sections = ovnimport::leadingLong(ovnimport::GetWord(line, 3));
                for (int32_t s = 0; s < sections; ++s) skipPairs(in, in.longValue());
            } else {
                int32_t n = ovnimport::leadingLong(ovnimport::GetWord(line, 2));
                if (n == 0) n = in.longValue();
                skipPairs(in, n);
            }
        } else if (k == QLatin1String("MULTIPOINT")) {
            skipPairs(in, ovnimport::leadingLong(ovnimport::GetWord(line, 2)));
        }
    }
}

void CImport::mifReadAttributes(Vector& v)
{
    ovnimport::TextInput& mid = *mid_;
    const int64_t mark = mid.position();
    for (int32_t i = 1; i <= nrOfAttributes_; ++i) {
        const QString field = mid.text();
        if (i == idAttribute_) v.VcID = field.trimmed();
        if (i == nameAttribute_) v.VcName = field.trimmed();
    }
    // Every section of a PLINE MULTIPLE takes the object's one row.
    if (pendingCount_ > 0 && pendingIndex_ < pendingCount_) mid.seek(mark);
}

// One object line: fills the vector and says whether it is one (accept)
// and whether it owns a row of the MID file.
bool CImport::mifObject(const QString& line, Vector& v, bool& accept, bool& attributesDue)
{
    ovnimport::TextInput& in = *text_;
    const QString k = ovnimport::GetWord(line.toUpper(), 1);
    auto word = [&](int n) { return ovnimport::leadingNumber(ovnimport::GetWord(line, n)); };
    if (k == QLatin1String("POINT")) {
        v.vcType = vc_point;
        v.vcNrOfSections = 1;
        v.vcNrOfPnts.assign(1, 1);
        v.vcPnts.assign(1, {word(2), word(3)});
        v.vcExtent = {v.vcPnts[0].X, v.vcPnts[0].Y, v.vcPnts[0].X, v.vcPnts[0].Y};
        accept = returnPoints_;
    } else if (k == QLatin1String("LINE")) {
        v.vcType = vc_line;
        v.vcNrOfSections = 1;
        v.vcNrOfPnts.assign(1, 2);
        v.vcPnts.assign(1, {word(2), word(3)});
        v.vcPnts.push_back({word(4), word(5)});
        ovnimport::widenExtent(v.vcExtent, v.vcPnts[0], true);
        ovnimport::widenExtent(v.vcExtent, v.vcPnts[1], false);
        accept = returnLines_;
    } else if (k == QLatin1String("PLINE") && ovnimport::GetWord(line, 2).toUpper() == QLatin1String("MULTIPLE")) {
        v.vcType = vc_line;
        pendingCount_ = ovnimport::leadingLong(ovnimport::GetWord(line, 3));
        pendingIndex_ = 0;
        accept = false;
        attributesDue = false;
    } else if (k == QLatin1String("PLINE")) {
        v.vcType = vc_line;
        v.vcNrOfSections = 1;
        int32_t m = ovnimport::leadingLong(ovnimport::GetWord(line, 2));
        if (m == 0) m = in.longValue();
        if (m < 1) noPoints("a polyline without points");
        v.vcNrOfPnts.assign(1, m);
        readPairs(in, m, v.vcPnts, 0, v.vcExtent, true);
        v.vcPnts.resize(size_t(m));
        accept = returnLines_;
    } else if (k == QLatin1String("REGION")) {
        v.vcType = vc_poly;
        const int32_t s = ovnimport::leadingLong(ovnimport::GetWord(line, 2));
        if (s < 1 || s > in.size()) noPoints("a region without rings");
        v.vcNrOfSections = s;
        v.vcNrOfPnts.assign(size_t(s), 0);
        v.vcPnts.clear();
        for (int32_t i = 0; i < s; ++i) {
            const int32_t m = in.longValue();
            if (m < 1) noPoints("a region ring without points");
            v.vcNrOfPnts[size_t(i)] = m;
            readPairs(in, m, v.vcPnts, v.vcPnts.size(), v.vcExtent, i == 0);
        }
        accept = returnPolygons_;
    } else if (k == QLatin1String("RECT")) {
        v.vcType = vc_poly;
        const double x1 = word(2), y1 = word(3), x2 = word(4), y2 = word(5);
        v.vcNrOfSections = 1;
        v.vcNrOfPnts.assign(1, 5);
        v.vcPnts = {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}, {x1, y1}};
        for (size_t i = 0; i < 5; ++i) ovnimport::widenExtent(v.vcExtent, v.vcPnts[i], i == 0);
        accept = returnPolygons_;
    } else if (k == QLatin1String("TEXT")) {
        v.vcType = vc_point;
        // The text normally stands on the next line; MapInfo also writes it
        // on the TEXT line itself.
        const QString rest = line.trimmed().mid(4).trimmed();
        if (rest.isEmpty()) {
            v.VcName = in.text();
        } else {
            QString t = rest;
            if (t.startsWith(QChar('"'))) {
                t = t.mid(1);
                const qsizetype q = t.indexOf(QChar('"'));
                if (q >= 0) t = t.left(q);
            }
            v.VcName = t;
        }
        const double x1 = in.number(), y1 = in.number(), x2 = in.number(), y2 = in.number();
        const TPointDouble p{(x1 + x2) / 2, (y1 + y2) / 2};
        v.vcNrOfSections = 1;
        v.vcNrOfPnts.assign(1, 1);
        v.vcPnts.assign(1, p);
        v.vcExtent = {p.X, p.Y, p.X, p.Y};
        accept = returnPoints_;
    } else if (isSkippedObject(k)) {
        accept = false;
        if (k == QLatin1String("MULTIPOINT")) skipPairs(in, ovnimport::leadingLong(ovnimport::GetWord(line, 2)));
        else if (k == QLatin1String("COLLECTION")) mifSkipCollection(ovnimport::leadingLong(ovnimport::GetWord(line, 2)));
    } else if (pendingCount_ < 1) {
        accept = false;
        attributesDue = false;
    } else {
        // A section of a PLINE MULTIPLE: its point count, then the points.
        v.vcType = vc_line;
        ++pendingIndex_;
        v.vcNrOfSections = 1;
        const int32_t m = ovnimport::leadingLong(line);
        if (m < 1) noPoints("a polyline section without points");
        v.vcNrOfPnts.assign(1, m);
        readPairs(in, m, v.vcPnts, 0, v.vcExtent, true);
        v.vcPnts.resize(size_t(m));
        accept = returnLines_;
    }
    return accept;
}

bool CImport::GetNextMIF(Vector& v)
{
    if (!text_) return false;
    ovnimport::TextInput& in = *text_;
    bool result = false;
    while (!in.atEnd()) {
        QString line;
        do {
            line = in.line();
        } while (line.trimmed().isEmpty() && !in.atEnd());
        v.VcID.clear();
        v.VcName.clear();
        bool accept = true, attributesDue = true;
        mifObject(line, v, accept, attributesDue);
        if (attributesDue && nrOfAttributes_ >= 1 && mid_) mifReadAttributes(v);
        // The run of a PLINE MULTIPLE ends after its last section, with or
        // without attribute rows.
        if (pendingCount_ > 0 && pendingIndex_ >= pendingCount_) pendingCount_ = pendingIndex_ = 0;
        if (!accept) continue;
        if (!IsVectorVisible(v.vcExtent)) continue;
        ++recordCounter_;
        result = true;
        break;
    }
    v.vcFilePosition = ovnimport::positionIn(in);
    return result;
}
