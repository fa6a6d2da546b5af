// The DXF reader: the ENTITIES section as pairs of lines (group code,
// value). POINT, LINE, POLYLINE with its VERTEX entities, LWPOLYLINE, TEXT,
// MTEXT and SOLID become vectors, and ARC too when the output is MVL4.0;
// block inserts, circles and ellipses, multilines and splines, 3D faces and
// solids are counted for GetLastErrorMessage and passed over.
//
// Codes and numbers are read from the file's bytes; only the names (layer,
// text) become text, and a layer's text is kept while the next vectors stay
// on it.
#include "map/import/ImportInternal.h"
#include "map/import/ImportText.h"

#include "vb/Codec.h"
#include "vb/Error.h"

#include <cmath>

using ovnimport::trimmedBytes;

namespace {

// Degrees to radians as the DXF reader converts arc angles.
constexpr double kDxfRadiansPerDegree = 3.14159265358979 / 180;

QString textOf(std::string_view bytes) { return vb::fromCp1252(QByteArrayView(bytes.data(), qsizetype(bytes.size()))); }

// A group code: the trimmed line as a whole number (a sign, then digits)
// within 32 bits; 13 for anything else.
int32_t groupCodeOf(std::string_view line)
{
    const std::string_view t = trimmedBytes(line);
    size_t i = 0;
    const bool negative = !t.empty() && t[0] == '-';
    if (!t.empty() && (t[0] == '-' || t[0] == '+')) ++i;
    int64_t value = 0;
    bool valid = i < t.size();
    for (; valid && i < t.size(); ++i) {
        if (t[i] < '0' || t[i] > '9') valid = false;
        else value = std::min<int64_t>(value * 10 + (t[i] - '0'), int64_t(1) << 32);
    }
    if (negative) value = -value;
    if (!valid || value < INT32_MIN || value > INT32_MAX)
        vb::raise(vb::err::TypeMismatch, QStringLiteral("CImport::GetNextDXF"),
                  vb::errorText(vb::err::TypeMismatch) + QStringLiteral(": group code \"") + textOf(t)
                      + QStringLiteral("\" is no number"));
    return int32_t(value);
}

enum class DxfEntity { Point, Line, LwPolyline, Polyline, Text, Solid, Arc, Insert, Curve, Multiline, Face, Other };

DxfEntity entityOf(std::string_view name)
{
    struct Known {
        std::string_view name;
        DxfEntity entity;
    };
    static constexpr Known known[] = {
        {"LWPOLYLINE", DxfEntity::LwPolyline}, {"POINT", DxfEntity::Point},       {"LINE", DxfEntity::Line},
        {"POLYLINE", DxfEntity::Polyline},     {"TEXT", DxfEntity::Text},         {"MTEXT", DxfEntity::Text},
        {"SOLID", DxfEntity::Solid},           {"ARC", DxfEntity::Arc},           {"INSERT", DxfEntity::Insert},
        {"CIRCLE", DxfEntity::Curve},          {"ELLIPSE", DxfEntity::Curve},     {"MLINE", DxfEntity::Multiline},
        {"XLINE", DxfEntity::Multiline},       {"SPLINE", DxfEntity::Multiline},  {"3DFACE", DxfEntity::Face},
        {"3DSOLID", DxfEntity::Face},
    };
    for (const Known& k : known)
        if (k.name == name) return k.entity;
    return DxfEntity::Other;
}

} // namespace

void CImport::dxfPair(bool keepCodeLine)
{
    ovnimport::TextInput& in = *text_;
    const std::string_view code = in.lineBytes();
    dxfCode_ = groupCodeOf(code);
    if (keepCodeLine) dxfGroupCode_.assign(code);
    dxfValue_ = in.lineBytes();
}

const QString& CImport::dxfLayerText()
{
    if (dxfLayerText_.isNull() || dxfLayer_ != dxfLayerOfText_) {
        dxfLayerOfText_ = dxfLayer_;
        dxfLayerText_ = textOf(dxfLayer_);
    }
    return dxfLayerText_;
}

bool CImport::dxfEntity(std::string_view name, Vector& v)
{
    ovnimport::TextInput& in = *text_;
    // The name stands in the input until the next pair is read.
    const DxfEntity entity = entityOf(name);
    switch (entity) {
    case DxfEntity::Insert: ++dxfIgnoredInserts_; return false;
    case DxfEntity::Curve: ++dxfIgnoredCurves_; return false;
    case DxfEntity::Multiline: ++dxfIgnoredMultilines_; return false;
    case DxfEntity::Face: ++dxfIgnoredFaces_; return false;
    case DxfEntity::Other: return false;
    default: break;
    }
    const bool isLw = entity == DxfEntity::LwPolyline;

    // The entity's groups. Corners and end points by group code: 10..13 X,
    // 20..23 Y.
    TPointDouble corner[4];
    int32_t lastY = 0;
    bool hasInsertion = false;
    int32_t flag = 0;
    double radius = 0, angle1 = 0, angle2 = 0;
    std::vector<TPointDouble>& vertices = dxfVertices_;
    vertices.clear();
    dxfLayer_.clear();
    dxfText_.clear();
    if (entity == DxfEntity::Polyline) {
        // Reads on through the VERTEX entities up to and including SEQEND.
        bool inVertices = false;
        for (;;) {
            dxfPair();
            const int32_t code = dxfCode_;
            const std::string_view value = trimmedBytes(dxfValue_);
            if (code <= 0 && value == "SEQEND") break;
            if (code == 0 && value == "VERTEX") {
                vertices.push_back({0, 0});
                inVertices = true;
                continue;
            }
            if (code == 8) dxfLayer_.assign(value);
            else if (code == 70 && !inVertices) flag = ovnimport::leadingLong(value);
            else if (code == 10 && inVertices) vertices.back().X = ovnimport::leadingNumber(dxfValue_);
            else if (code == 20 && inVertices) vertices.back().Y = ovnimport::leadingNumber(dxfValue_);
        }
    } else {
        // Reads up to the next entity and returns to it.
        for (;;) {
            const int64_t mark = in.position();
            dxfPair();
            const int32_t code = dxfCode_;
            if (code == 0) {
                in.seek(mark);
                break;
            }
            const double number = (code >= 10 && code <= 51) ? ovnimport::leadingNumber(dxfValue_) : 0.0;
            switch (code) {
            case 8: dxfLayer_.assign(trimmedBytes(dxfValue_)); break;
            case 1: dxfText_.assign(trimmedBytes(dxfValue_)); break;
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
    if (entity == DxfEntity::Point && returnPoints_) {
        v.vcType = vc_point;
        pts.assign(1, corner[0]);
        produced = true;
    } else if (entity == DxfEntity::Line && returnLines_ && lastY == 21) {
        v.vcType = vc_line;
        pts.assign(corner, corner + 2);
        produced = true;
    } else if (isLw || entity == DxfEntity::Polyline) {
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
    } else if (entity == DxfEntity::Text && returnPoints_ && hasInsertion) {
        v.vcType = vc_point;
        pts.assign(1, corner[0]);
        v.VcName = textOf(dxfText_);
        produced = true;
    } else if (entity == DxfEntity::Solid) {
        const int32_t c = lastY >= 20 ? lastY - 19 : 1;
        if (c >= 3 && returnPolygons_) {
            v.vcType = vc_poly;
            pts.assign(corner, corner + c);
            produced = true;
        }
    } else if (entity == DxfEntity::Arc) {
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
            v.VcID = dxfLayerText();
            return true;
        }
    }
    if (!produced) return false;
    v.vcNrOfSections = 1;
    v.vcNrOfPnts.assign(1, int32_t(pts.size()));
    for (size_t i = 0; i < pts.size(); ++i) ovnimport::widenExtent(v.vcExtent, pts[i], i == 0);
    v.VcID = dxfLayerText();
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
        while (dxfCode_ != 0) dxfPair();
        ++dxfEntityCount_;
        v.VcID.clear();
        v.VcName.clear();
        if (dxfEntity(trimmedBytes(dxfValue_), v) && IsVectorVisible(v.vcExtent)) {
            if (nameAttribute_ == 2) v.VcName = v.VcID;
            if (idAttribute_ == 1) v.VcID = QString::number(dxfEntityCount_);
            v.vcFilePosition = ovnimport::positionIn(*text_);
            return true;
        }
        // The look-ahead pair of a read entity, or the entity itself, ends
        // the section.
        if (trimmedBytes(dxfValue_) == "ENDSEC") return false;
    }
}
