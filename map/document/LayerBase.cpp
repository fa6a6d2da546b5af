/*
 * Lets layers hold only the library's own extent and zoom range objects, whichever interface
 * pointer arrives.
 */
#include "map/document/LayerBase.h"

#include "map/objects/ValueObject.h"

void LayerBase::ILayer_setFullExtent(const std::shared_ptr<IExtent>& v) { FullExtent_ = ovnMObj::requireOwn<CExtent>(v); }

void LayerBase::ILayer_setZoomRange(const std::shared_ptr<IZoomRange>& v)
{
    ZoomRange_ = ovnMObj::requireOwn<CZoomRange>(v);
}
