// The map library's layer kinds, its map document file code and its vector
// importer, registered in one place: the map document file code is the part
// of the library that knows every kind.
#include "map/image/ImageLayer.h"
#include "map/import/Import.h"
#include "map/mapfile/MapIO.h"
#include "map/shape/Shape.h"
#include "map/vector/VectorLayer.h"

namespace ovnMap {

void registerLayerKinds()
{
    registerMapDocumentIO();
    registerVectorLayerKinds();
    registerShapeLayerKind();
    registerImageLayerKind();
    CImport::registerImporter();
}

} // namespace ovnMap
