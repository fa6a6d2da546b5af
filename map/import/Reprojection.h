#pragma once
// CProjection: reprojection of point arrays between two cartographic
// projections given as PROJ definition texts ("+proj=sterea +lat_0=..."),
// through PROJ. The importer reprojects every vector it hands out through
// one that a client set on it (the importer only holds a reference). Not to
// be confused with the projection library's ovnproj::CProjection.
//
// Each object has its own PROJ context with network access off, so no
// definition can make PROJ fetch anything. A side (input or output) is
// either empty or valid: a definition is passed to PROJ only when its first
// blank-separated token names a projection ("proj" in any case), and the
// side is valid when PROJ accepts it as a coordinate reference system. The
// transformation between the two sides is built at the first Reproject and
// kept until a side changes. Geographic coordinates are in degrees,
// longitude first.
#include "com/Object.h"
#include "map/contracts/Records.h"
#include "vb/Array.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

struct PJconsts;
struct pj_ctx;

class CProjection : public virtual com::Object {
public:
    static constexpr com::Guid CLSID = com::guid("{8DA85D3E-D3A0-4A04-BD1D-5FCAECA52A12}");
    static constexpr com::Guid IID = com::guid("{9222FB05-727A-4891-89AF-F3713873E8F5}");
    std::vector<com::Guid> interfaceIds() const override { return {IID}; }

    CProjection();
    ~CProjection() override;
    CProjection(const CProjection&) = delete;
    CProjection& operator=(const CProjection&) = delete;

    // The definition as its tokens joined with single blanks ("" for an
    // empty side), so a valid definition reads back as it was set. Setting
    // releases the side first; an empty text raises 9 and leaves the side
    // empty; a text PROJ rejects, or whose first token names no projection,
    // leaves it empty without an error.
    QString InputProjection() const { return in_.valid ? in_.params.join(QChar(' ')) : QString(); }
    void setInputProjection(const QString& definition);
    QString OutputProjection() const { return out_.valid ? out_.params.join(QChar(' ')) : QString(); }
    void setOutputProjection(const QString& definition);

    // Transforms the points Points(lb) .. Points(lb + nPoints - 1) in place,
    // lb the array's lower bound. 9 when nPoints is below 1 or the array
    // holds fewer points, before any point is touched. False without
    // touching a point when a side is empty or the transformation fails
    // for any point (the reason in lastError()).
    bool Reproject(int32_t nPoints, vb::Array<TPointDouble>& Points);
    // The same on nPoints contiguous points.
    bool Reproject(int32_t nPoints, TPointDouble* Points);

    // Whether a side holds a definition PROJ accepted, and whether its first
    // token names geographic coordinates ("latlong" or "longlat").
    bool InputValid() const { return in_.valid; }
    bool OutputValid() const { return out_.valid; }
    bool InputIsLatLong() const { return in_.isLatLong; }
    bool OutputIsLatLong() const { return out_.isLatLong; }
    // Why the last Reproject returned False ("" after a success).
    const QString& lastError() const { return lastError_; }

private:
    struct Side {
        PJconsts* handle = nullptr;
        QStringList params;
        bool valid = false;
        bool isLatLong = false;
    };
    void setSide(Side& side, const QString& definition, const char* member);
    void release(Side& side);
    void dropTransformation();
    bool prepareTransformation();

    pj_ctx* ctx_ = nullptr;
    Side in_, out_;
    PJconsts* transform_ = nullptr;
    bool transformTried_ = false;
    QString lastError_;
    // The points before a Reproject: kept between calls, so a long-lived
    // object allocates it once.
    std::unique_ptr<TPointDouble[]> saved_;
    size_t savedCapacity_ = 0;

};
