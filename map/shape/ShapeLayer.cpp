// The layer kind of shape files: a vector layer whose header comes from the
// shape index and which draws through the shape drawing.
#include "com/ClassRegistry.h"
#include "map/document/Map.h"
#include "map/document/MapLib.h"
#include "map/shape/Dbase.h"
#include "map/shape/Shape.h"
#include "map/shape/ShapeFile.h"
#include "map/vector/VectorLayer.h"

namespace {

// A part of the shape file that ends early is told, naming that part, and
// the layer is refused: drawn, it would show some of its shapes as though
// they were all.
bool reportCutShortPart(const QString& shapeFile)
{
    const QString part = shapefile::cutShortPart(shapeFile);
    if (part.isEmpty()) return false;
    ovnMap::tellFileEndsEarly(part, shapeFile.trimmed());
    return true;
}

class ShapeFileLayer : public CVectorLayer {
public:
    // Reads the index header: extent, counts; the layer's name is its file.
    bool loadShapeHeader()
    {
        TMPLHeader h;
        if (!ReadSHXHeader(Filename(), h)) return false;
        FullExtent()->setxMin(h.Extent.xMin);
        FullExtent()->setxMax(h.Extent.xMax);
        FullExtent()->setyMin(h.Extent.yMin);
        FullExtent()->setyMax(h.Extent.yMax);
        Vectors()->setCount(h.Count);
        Vectors()->setPoints(h.Points);
        Vectors()->setLines(h.Lines);
        Vectors()->setPolygons(h.Polygons);
        setName(Filename());
        valid_ = true;
        return true;
    }
    bool shapeValid() const { return valid_; }

protected:
    bool ILayer_Draw(TDevice& Dev, bool, bool) override
    {
        TLayerStyle style;
        GetLayerStyles(com::ObjectPtr(com::ObjectPtr(), static_cast<com::Object*>(this)), style);
        bool result = DrawShapeFile(Dev, *this, style, false);
        if (style.Label.Style != mplLBNone) result = DrawShapeFile(Dev, *this, style, true);
        setDevice(Dev);
        return result;
    }

private:
    bool valid_ = false;
};

} // namespace

namespace ovnMap {

void registerShapeLayerKind()
{
    registerLayerKind(mplLTVectorSHP, [](const QString& file, mplLayerType kind, CMap* map) -> std::shared_ptr<ILayer> {
        auto layer = std::make_shared<ShapeFileLayer>();
        layer->setLayerType(kind);
        layer->setFilename(file);
        layer->setMap(map);
        if (reportCutShortPart(file) || !layer->loadShapeHeader()) return nullptr;
        layer->setVisible(true);
        layer->setSelectable(true);
        return layer;
    });
    com::ClassRegistry::instance().add(com::classEntry<CDbase>(CDbase::CLSID, QStringLiteral("ovnMap.CDbase")));
}

namespace {
const bool shapeLayerRegistered = (registerShapeLayerKind(), true);
} // namespace

} // namespace ovnMap
