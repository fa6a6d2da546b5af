// The DXF reader: the ENTITIES section as pairs of lines (group code,
// value). POINT, LINE, POLYLINE with its VERTEX entities, LWPOLYLINE, TEXT,
// MTEXT and SOLID become vectors, and ARC too when the output is MVL4.0;
// block inserts, circles and ellipses, multilines and splines, 3D faces and
// solids are counted for GetLastErrorMessage and passed over.
#include "map/import/ImportInternal.h"
#include "map/import/ImportText.h"

#include "vb/Error.h"

#include <cmath>

namespace {

// Degrees to radians as the DXF reader converts arc angles.
constexpr double kDxfRadiansPerDegree = 3.14159265358979 / 180;

int32_t groupCodeOf(const QString& line)
{
    bool ok = false;
    const int32_t code = line.trimmed().toInt(&ok);
    if (!ok)
        vb::raise(vb::err::TypeMismatch, QStringLiteral("CImport::GetNextDXF"),
                  vb::errorText(vb::err::TypeMismatch) + QStringLiteral(": group code \"") + line.trimmed()
                      + QStringLiteral("\" is no number"));
    return code;
}

} // namespace

bool CImport::dxfPair()
{
    ovnimport::TextInput& in = *text_;
    dxfGroupCode_ = in.line();
    groupCodeOf(dxfGroupCode_);
    dxfValue_ = in.line();
    return true;
}

bool CImport::dxfEntity(const QString& name, Vector& v)
{
    ovnimport::TextInput& in = *text_;
    const bool isPoint = name == QLatin1String("POINT"), isLine = name == QLatin1String("LINE"),
               isLw = name == QLatin1String("LWPOLYLINE"), isText = name == QLatin1String("TEXT") || name == QLatin1String("MTEXT"),
               isSolid = name == QLatin1String("SOLID"), isArc = name == QLatin1String("ARC"),
               isPolyline = name == QLatin1String("POLYLINE");
    if (!(isPoint || isLine || isLw || isText || isSolid || isArc || isPolyline)) {
        if (name == QLatin1String("INSERT")) ++dxfIgnoredInserts_;
        else if (name == QLatin1String("CIRCLE") || name == QLatin1String("ELLIPSE")) ++dxfIgnoredCurves_;
        else if (name == QLatin1String("MLINE") || name == QLatin1String("XLINE") || name == QLatin1String("SPLINE"))
            ++dxfIgnoredMultilines_;
        else if (name == QLatin1String("3DFACE") || name == QLatin1String("3DSOLID")) ++dxfIgnoredFaces_;
        return false;
    }

    // The entity's groups. Corners and end points by group code: 10..13 X,
    // 20..23 Y.
    TPointDouble corner[4];
    int32_t lastY = 0;
    bool hasInsertion = false;
    int32_t flag = 0;
    double radius = 0, angle1 = 0, angle2 = 0;
    std::vector<TPointDouble> vertices;
    QString layer, text;
    if (isPolyline) {
        // Reads on through the VERTEX entities up to and including SEQEND.
        bool inVertices = false;
        for (;;) {
            dxfPair();
            const int32_t code = groupCodeOf(dxfGroupCode_);
            const QString value = dxfValue_.trimmed();
            if (code <= 0 && value == QLatin1String("SEQEND")) break;
            if (code == 0 && value == QLatin1String("VERTEX")) {
                vertices.push_back({0, 0});
                inVertices = true;
                continue;
            }
            if (code == 8) layer = value;
            else if (code == 70 && !inVertices) flag = ovnimport::leadingLong(value);
            else if (code == 10 && inVertices) vertices.back().X = ovnimport::leadingNumber(dxfValue_);
            else if (code == 20 && inVertices) vertices.back().Y = ovnimport::leadingNumber(dxfValue_);
        }
    } else {
        // Reads up to the next entity and returns to it.
        for (;;) {
            const int64_t mark = in.position();
            dxfPair();
            const int32_t code = groupCodeOf(dxfGroupCode_);
            if (code == 0) {
                in.seek(mark);
                break;
            }
            const double number = (code >= 10 && code <= 51) ? ovnimport::leadingNumber(dxfValue_) : 0.0;
            switch (code) {
            case 8: layer = dxfValue_.trimmed(); break;
            case 1: text = dxfValue_.trimmed(); break;
            case 10:
                hasInsertion = true;
                corner[0].X = number;
                if (isLw) vertices.push_back({number, 0});
                break;
            case 20:
                corner[0].Y = number;
                lastY = 20;
                if (isLw) {
                    if (vertices.empty())
                        vb::raise(vb::err::SubscriptOutOfRange, QStringLiteral("CImport::GetNextDXF"),
                                  vb::errorText(vb::err::SubscriptOutOfRange)
                                      + QStringLiteral(": LWPOLYLINE Y before its first X"));
                    vertices.back().Y = number;
                }
                break;
            case 11: case 12: case 13: corner[code - 10].X = number; break;
            case 21: case 22: case 23:
                corner[code - 20].Y = number;
                lastY = code;
                break;
            case 40: radius = number; break;
            case 50: angle1 = number; break;
            case 51: angle2 = number; break;
            case 70: flag = ovnimport::leadingLong(dxfValue_); break;
            default: break;
            }
        }
    }

    std::vector<TPointDouble>& pts = v.vcPnts;
    bool produced = false;
    if (isPoint && returnPoints_) {
        v.vcType = vc_point;
        pts.assign(1, corner[0]);
        produced = true;
    } else if (isLine && returnLines_ && lastY == 21) {
        v.vcType = vc_line;
        pts = {corner[0], corner[1]};
        produced = true;
    } else if (isLw || isPolyline) {
        // Bit 1 of the flag closes the polyline; the other bits say other
        // things (128: line type pattern continued around the vertices).
        const bool closed = (flag & 1) != 0;
        if (vertices.size() >= 2 && closed && returnPolygons_) {
            v.vcType = vc_poly;
            pts = vertices;
            if (pts.back().X != pts.front().X || pts.back().Y != pts.front().Y) pts.push_back(pts.front());
            produced = true;
        } else if (vertices.size() >= 2 && returnLines_) {
            v.vcType = vc_line;
            pts = vertices;
            produced = true;
        }
    } else if (isText && returnPoints_ && hasInsertion) {
        v.vcType = vc_point;
        pts.assign(1, corner[0]);
        v.VcName = text;
        produced = true;
    } else if (isSolid) {
        const int32_t c = lastY >= 20 ? lastY - 19 : 1;
        if (c >= 3 && returnPolygons_) {
            v.vcType = vc_poly;
            pts.assign(corner, corner + c);
            produced = true;
        }
    } else if (isArc) {
        if (mplFormat_ != QLatin1String("4.0")) {
            ++dxfIgnoredCurves_;
        } else if (returnLines_) {
            const double cx = corner[0].X, cy = corner[0].Y, r = radius;
            const double a1 = angle1 * kDxfRadiansPerDegree, a2 = angle2 * kDxfRadiansPerDegree;
            v.vcType = vc_arc;
            pts = {{cx - r, cy + r}, {cx + r, cy - r}, {cx + r * std::cos(a1), cy + r * std::sin(a1)},
                   {cx + r * std::cos(a2), cy + r * std::sin(a2)}};
            v.vcExtent = {cx - r, cy - r, cx + r, cy + r};
            v.vcNrOfSections = 1;
            v.vcNrOfPnts.assign(1, 4);
            v.VcID = layer;
            return true;
        }
    }
    if (!produced) return false;
    v.vcNrOfSections = 1;
    v.vcNrOfPnts.assign(1, int32_t(pts.size()));
    for (size_t i = 0; i < pts.size(); ++i) ovnimport::widenExtent(v.vcExtent, pts[i], i == 0);
    v.VcID = layer;
    return true;
}

bool CImport::GetNextDXF(Vector& v)
{
    if (!text_) return false;
    v.vcPnts.assign(1, TPointDouble{});
    v.vcNrOfPnts.assign(1, 0);
    for (;;) {
        // The next entity: pairs up to one with code 0 (the rest of an entity
        // passed over goes this way).
        dxfPair();
        while (groupCodeOf(dxfGroupCode_) != 0) dxfPair();
        ++dxfEntityCount_;
        v.VcID.clear();
        v.VcName.clear();
        if (dxfEntity(dxfValue_.trimmed(), v) && IsVectorVisible(v.vcExtent)) {
            if (nameAttribute_ == 2) v.VcName = v.VcID;
            if (idAttribute_ == 1) v.VcID = QString::number(dxfEntityCount_);
            v.vcFilePosition = ovnimport::positionIn(*text_);
            return true;
        }
        // The look-ahead pair of a read entity, or the entity itself, ends
        // the section.
        if (dxfValue_.trimmed() == QLatin1String("ENDSEC")) return false;
    }
}
