// The shape file reader: every point of a point or multipoint file as a
// point of its own, every part of a polyline file as a line of its own,
// every record of a polygon file as one polygon with its parts as sections.
// Records are read through the shape file code (with its checks of every
// count against the file's size); the ID and name come from the dBASE table
// when there is one.
#include "map/import/ImportInternal.h"

#include "map/shape/Dbase.h"
#include "map/shape/ShapeFile.h"
#include "vb/Error.h"

namespace {

// The points of each part of a record; a point or multipoint record is one
// part of all its points.
std::vector<int32_t> partsOf(const shapefile::ShapeRecord& rec)
{
    if (rec.Kind == shapefile::ShapeKind::Line || rec.Kind == shapefile::ShapeKind::Polygon) return rec.Counts;
    return {int32_t(rec.Points.size())};
}

} // namespace

// Reads records from the one after RecordCounter until one is visible and
// has points. Null shapes and line or polygon records without parts are
// passed over.
bool CImport::fetchShapeRecord(Vector& v)
{
    if (!shpRecord_) shpRecord_ = std::make_unique<shapefile::ShapeRecord>();
    shapefile::ShapeRecord& rec = *shpRecord_;
    for (;;) {
        if (recordCounter_ >= fileSize_) return false;
        ++recordCounter_;
        const bool read = shp_->readRecord(shxOffsets_[size_t(recordCounter_ - 1)], rec,
                                           [this](const TRectDouble& box) { return IsVectorVisible(box); });
        if (!read) continue;
        if (rec.Kind == shapefile::ShapeKind::MultiPoint && rec.Points.empty())
            vb::raise(vb::err::SubscriptOutOfRange, QStringLiteral("CImport::GetNextSHP"),
                      QStringLiteral("shape %1: a multipoint without points").arg(recordCounter_));
        if (rec.Points.empty()) continue;
        if ((rec.Kind == shapefile::ShapeKind::Line || rec.Kind == shapefile::ShapeKind::Polygon) && rec.Counts.empty())
            continue;
        if ((rec.Kind == shapefile::ShapeKind::Point || rec.Kind == shapefile::ShapeKind::MultiPoint)
            && !IsVectorVisible(rec.Box))
            continue;
        v.vcExtent = rec.Box;
        return true;
    }
}

void CImport::shapeIdentity(Vector& v)
{
    if (!dbf_) {
        v.VcID = QString::number(recordCounter_);
        v.VcName.clear();
        return;
    }
    dbf_->GetRecord(recordCounter_);
    v.VcID = idAttribute_ >= 1 ? dbf_->Field(idAttribute_).trimmed() : QString::number(recordCounter_);
    v.VcName = nameAttribute_ > 0 ? dbf_->Field(nameAttribute_).trimmed() : QString();
}

bool CImport::GetNextSHP(Vector& v)
{
    if (!shp_) return false;
    const shapefile::ShapeKind kind = shapefile::kindOfType(shapefile::le32(shp_->header(), 32));
    switch (kind) {
    case shapefile::ShapeKind::Point:
    case shapefile::ShapeKind::MultiPoint:
        if (!returnPoints_) return false;
        v.vcType = vc_point;
        break;
    case shapefile::ShapeKind::Line:
        if (!returnLines_) return false;
        v.vcType = vc_line;
        break;
    case shapefile::ShapeKind::Polygon:
        if (!returnPolygons_) return false;
        v.vcType = vc_poly;
        break;
    default: return false;
    }

    if (kind == shapefile::ShapeKind::Polygon) {
        if (!fetchShapeRecord(v)) return false;
        const shapefile::ShapeRecord& rec = *shpRecord_;
        // Parts without points are no rings.
        v.vcNrOfPnts.clear();
        for (int32_t c : partsOf(rec))
            if (c > 0) v.vcNrOfPnts.push_back(c);
        v.vcNrOfSections = int32_t(v.vcNrOfPnts.size());
        v.vcPnts.assign(rec.Points.begin(), rec.Points.end());
    } else {
        // Points and lines hand out the points or parts of one record over
        // several calls; each call carries the record's box as its extent.
        std::vector<int32_t> parts;
        for (;;) {
            if (pendingIndex_ == 0 || pendingIndex_ >= pendingCount_) {
                if (!fetchShapeRecord(v)) return false;
                pendingCount_ = kind == shapefile::ShapeKind::Line ? int32_t(partsOf(*shpRecord_).size())
                                                                   : int32_t(shpRecord_->Points.size());
                pendingIndex_ = 0;
            }
            ++pendingIndex_;
            if (kind != shapefile::ShapeKind::Line) break;
            parts = partsOf(*shpRecord_);
            if (parts[size_t(pendingIndex_ - 1)] > 0) break; // a part without points is no line
        }
        const shapefile::ShapeRecord& rec = *shpRecord_;
        v.vcExtent = rec.Box;
        v.vcNrOfSections = 1;
        if (kind == shapefile::ShapeKind::Line) {
            size_t first = 0;
            for (int32_t p = 0; p < pendingIndex_ - 1; ++p) first += size_t(parts[size_t(p)]);
            const int32_t c = parts[size_t(pendingIndex_ - 1)];
            v.vcNrOfPnts.assign(1, c);
            v.vcPnts.assign(rec.Points.begin() + qsizetype(first), rec.Points.begin() + qsizetype(first) + c);
        } else {
            v.vcNrOfPnts.assign(1, 1);
            v.vcPnts.assign(1, rec.Points[size_t(pendingIndex_ - 1)]);
        }
    }
    shapeIdentity(v);
    v.vcFilePosition = double(recordCounter_) / double(fileSize_);
    return true;
}
