#pragma once
// CD2Grids: an ordered collection of grid layers, each optionally known by
// a text key (unique, compared without regard to case), with one drawing
// scale and one map window handed to every member when all are drawn, and
// the union of the members' full extents (Rebox). Members are counted
// references: a grid layer may belong to several collections and lives as
// long as anyone holds it.
//
// Positions run from 1. Item and Remove with a position outside the list or
// a key no member has, and Add with a key in use, raise the collection's
// error (9, 5, 457) and change nothing. One thread.
#include "com/Object.h"
#include "map/objects/Geometry.h"
#include "vb/Collection.h"
#include "vb/Variant.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class CVersion;

namespace ovngrid {

class CD2Grid;

class CD2Grids : public virtual com::Object {
public:
    static constexpr com::Guid CLSID = com::guid("{E4B5EE44-A117-11D4-932D-00600895A623}");
    static constexpr com::Guid IID = com::guid("{55BD23C5-BE15-4291-BCEE-692BB81DF15D}");
    std::vector<com::Guid> interfaceIds() const override { return {IID}; }

    // An empty collection, a version registered with the grid library's
    // description, a new zoom window (all 0); no full extent yet.
    CD2Grids();
    ~CD2Grids() override;
    CD2Grids(const CD2Grids&) = delete;
    CD2Grids& operator=(const CD2Grids&) = delete;

    const QString& Tag() const { return Tag_; }
    void setTag(const QString& v) { Tag_ = v; }
    // A new (unregistered) version when none is held.
    std::shared_ptr<CVersion> Version();
    void setVersion(std::shared_ptr<CVersion> v) { Version_ = std::move(v); }
    std::shared_ptr<CExtent> ZoomWindow() const { return ZoomWindow_; }
    void setZoomWindow(std::shared_ptr<CExtent> v) { ZoomWindow_ = std::move(v); }
    double PixelsPerX() const { return PixelsPerX_; }
    void setPixelsPerX(double v) { PixelsPerX_ = v; }
    double PixelsPerY() const { return PixelsPerY_; }
    void setPixelsPerY(double v) { PixelsPerY_ = v; }

    // Hands every member, visible or not, this collection's scale and window
    // and draws it through the grid rendering; false when a member's drawing
    // answered false (the others are still drawn). An empty collection
    // answers true.
    bool Draw(int32_t hDC, int32_t hDCBuffer);
    // Adds the member under sKey (none when empty), before Before or, when
    // Before is Empty, after After (each a position or a key), or at the end.
    void Add(const std::shared_ptr<CD2Grid>& objNewMember, const QString& sKey = {},
             const vb::Variant& Before = {}, const vb::Variant& After = {});
    // By position (a number) or key (a text).
    std::shared_ptr<CD2Grid> Item(const vb::Variant& vntIndexKey) const;
    int32_t Count() const { return Members_.Count(); }
    void Remove(const vb::Variant& vntIndexKey);
    std::vector<std::shared_ptr<CD2Grid>> NewEnum() const;
    // The union of the members' full extents (0, 0, 0, 0 for none), written
    // into FullExtent coordinate by coordinate: each coordinate written
    // raises the extent's change event once.
    void Rebox();
    // A new extent (all 0) when none is held yet.
    std::shared_ptr<CExtent> FullExtent();

    // ---- library-internal ------------------------------------------------------
    // How Draw draws one member: the grid rendering's DrawGrid. A test puts
    // a stand-in in its place to see a member whose drawing fails.
    using MemberDrawer = std::function<bool(int32_t hDC, int32_t hDCBuffer, CD2Grid& Grid)>;
    void setMemberDrawer(MemberDrawer v);

private:
    MemberDrawer drawMember_;
    vb::Collection<std::shared_ptr<CD2Grid>> Members_;
    QString Tag_;
    std::shared_ptr<CVersion> Version_;
    std::shared_ptr<CExtent> ZoomWindow_;
    double PixelsPerX_ = 0, PixelsPerY_ = 0;
    std::shared_ptr<CExtent> FullExtent_;
};

} // namespace ovngrid
