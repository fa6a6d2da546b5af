/*
 * Holds grid layers in a collection counted from 1 and pushes one scale and one zoom window into
 * each of them just before it is drawn. Add, Item and Remove read a Variant as a key or a position
 * and leave the checking to the collection. The full extent is a separate stored result: Add and
 * Remove do not refresh it, so Rebox has to run after the members or their extents change.
 */
#include "map/grid/D2Grids.h"

#include "map/grid/D2Grid.h"
#include "map/grid/GridLib.h"
#include "map/gridrender/GridDraw.h"
#include "map/objects/Version.h"

namespace ovngrid {

CD2Grids::CD2Grids()
    : drawMember_(DrawGrid), Version_(std::make_shared<CVersion>()), ZoomWindow_(std::make_shared<CExtent>())
{
    Version_->Register(ovnGrid::App());
}

CD2Grids::~CD2Grids() = default;

std::shared_ptr<CVersion> CD2Grids::Version()
{
    if (!Version_) Version_ = std::make_shared<CVersion>();
    return Version_;
}

// An empty function puts DrawGrid back, so Draw has a callable whatever is passed here.
void CD2Grids::setMemberDrawer(MemberDrawer v) { drawMember_ = v ? std::move(v) : MemberDrawer(DrawGrid); }

bool CD2Grids::Draw(int32_t hDC, int32_t hDCBuffer)
{
    bool result = true;
    // NewEnum hands out a copy holding references, so members stay alive and the loop stays valid
    // even if a drawer changes the collection.
    for (const auto& member : NewEnum()) {
        member->setZoomPixelsPerX(PixelsPerX_);
        member->setZoomPixelsPerY(PixelsPerY_);
        member->setPixelsPerX(PixelsPerX_);
        member->setPixelsPerY(PixelsPerY_);
        // Tested inside the loop: an empty collection without a window still answers true, while
        // with members the error comes after the first one has taken its scale.
        if (!ZoomWindow_) vb::raise(vb::err::ObjectVariableNotSet);
        member->setZoomWindowXMin(ZoomWindow_->xMin());
        member->setZoomWindowXMax(ZoomWindow_->xMax());
        member->setZoomWindowYMin(ZoomWindow_->yMin());
        member->setZoomWindowYMax(ZoomWindow_->yMax());
        if (!drawMember_(hDC, hDCBuffer, *member)) result = false;
    }
    return result;
}

void CD2Grids::Add(const std::shared_ptr<CD2Grid>& objNewMember, const QString& sKey, const vb::Variant& Before,
                   const vb::Variant& After)
{
    // Before wins over After; each names a member by position or key.
    if (!Before.isEmpty()) {
        if (Before.isString()) Members_.AddBefore(objNewMember, sKey, Before.toString());
        else Members_.AddBefore(objNewMember, sKey, Before.toLong());
    } else if (!After.isEmpty()) {
        if (After.isString()) Members_.AddAfter(objNewMember, sKey, After.toString());
        else Members_.AddAfter(objNewMember, sKey, After.toLong());
    } else {
        Members_.Add(objNewMember, sKey);
    }
}

std::shared_ptr<CD2Grid> CD2Grids::Item(const vb::Variant& vntIndexKey) const
{
    // A text is taken as a key even when it looks like a number: "2" looks up a key, 2 a position.
    if (vntIndexKey.isString()) return Members_.Item(vntIndexKey.toString());
    return Members_.Item(vntIndexKey.toLong());
}

void CD2Grids::Remove(const vb::Variant& vntIndexKey)
{
    if (vntIndexKey.isString()) Members_.Remove(vntIndexKey.toString());
    else Members_.Remove(vntIndexKey.toLong());
}

std::vector<std::shared_ptr<CD2Grid>> CD2Grids::NewEnum() const
{
    std::vector<std::shared_ptr<CD2Grid>> out;
    for (int i = 1; i <= Members_.Count(); ++i) out.push_back(Members_.Item(i));
    return out;
}

void CD2Grids::Rebox()
{
    CExtent& full = *FullExtent();
    if (Members_.Count() == 0) {
        full.setxMin(0);
        full.setyMin(0);
        full.setxMax(0);
        full.setyMax(0);
        return;
    }
    // Starting from the first member, not from the stored extent, lets the union shrink after a
    // removal. Members spanning x 0 to 10 and 5 to 20 give 0 to 20.
    const CExtent& first = *Members_.Item(1)->FullExtent();
    full.setxMin(first.xMin());
    full.setxMax(first.xMax());
    full.setyMin(first.yMin());
    full.setyMax(first.yMax());
    for (int i = 2; i <= Members_.Count(); ++i) {
        const CExtent& e = *Members_.Item(i)->FullExtent();
        if (e.xMin() < full.xMin()) full.setxMin(e.xMin());
        if (e.yMin() < full.yMin()) full.setyMin(e.yMin());
        if (e.xMax() > full.xMax()) full.setxMax(e.xMax());
        if (e.yMax() > full.yMax()) full.setyMax(e.yMax());
    }
}

std::shared_ptr<CExtent> CD2Grids::FullExtent()
{
    if (!FullExtent_) FullExtent_ = std::make_shared<CExtent>();
    return FullExtent_;
}

} // namespace ovngrid
