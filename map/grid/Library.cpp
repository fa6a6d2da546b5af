// The grid library's application object, shared tools objects and its
// registrations: the creatable classes and the grid layer kind of the map
// library's layer factory.
#include "map/grid/GridLib.h"

#include "com/ClassRegistry.h"
#include "map/document/Display.h"
#include "map/document/Layers.h"
#include "map/document/Map.h"
#include "map/grid/D2Grid.h"
#include "map/grid/D2Grids.h"
#include "map/grid/ZData.h"
#include "map/tools/ovnFileMan.h"
#include "map/tools/ovnINI.h"
#include "map/tools/ovnParse.h"

namespace ovnGrid {

const ApplicationObject& App()
{
    static const ApplicationInfo app = libraryInfo({
        .revision = 66,
        .title = QStringLiteral("ovnGrid"),
        .exeName = QStringLiteral("ovnGrid"),
        .productName = QStringLiteral("Orvana Grid"),
        .fileDescription = QStringLiteral("Orvana grid layers, grid data and grid rendering"),
        .anchor = reinterpret_cast<const void*>(&App),
    });
    return app;
}

void registerClasses()
{
    auto& registry = com::ClassRegistry::instance();
    registry.add(com::classEntry<ovngrid::CD2Grid>(ovngrid::CD2Grid::CLSID, QStringLiteral("ovnGrid.CD2Grid")));
    registry.add(com::classEntry<ovngrid::CD2Grids>(ovngrid::CD2Grids::CLSID, QStringLiteral("ovnGrid.CD2Grids")));
}

namespace {

// The grid layer of a file as the layer factory makes it: named after the
// file, placed in the map's view until its header is read, its value grid
// opened (a tiled grid's without reading values) and shown when it opened.
std::shared_ptr<ILayer> makeGridLayer(const QString& file, CMap* map)
{
    auto grid = std::make_shared<ovngrid::CD2Grid>();
    grid->setFilename(file);
    const QString name = QString(file).replace(QChar('\\'), QChar('/')).section(QChar('/'), -1);
    grid->setName(name.section(QChar('.'), 0, 0).toLower());
    if (map && map->ZoomExtent()) {
        grid->setFullExtent(map->ZoomExtent()->Clone());
        grid->setZoomWindow(map->ZoomExtent()->Clone());
    }
    if (map && map->Display()) {
        // A display without a frame has no scale yet.
        ovnMap::passOver([&] {
            const double x = map->Display()->XperPixel();
            if (x != 0) grid->setPixelsPerX(1 / x);
        });
        ovnMap::passOver([&] {
            const double y = map->Display()->YperPixel();
            if (y != 0) grid->setPixelsPerY(1 / y);
        });
    }
    grid->LoadHeader();
    const bool valid = grid->Valid();
    grid->setVisible(valid);
    grid->setSelectable(valid);
    if (valid) {
        const auto value = grid->ZData();
        if (grid->TilesCount() != 0) {
            bool doNotReadData = true;
            value->OpenDataExt(nullptr, &doNotReadData);
        } else {
            value->OpenData();
        }
        value->setVisible(value->Valid());
    }
    grid->setMap(map);
    return valid ? grid : nullptr;
}

} // namespace

void registerGridLayerKind()
{
    ovnMap::registerLayerKind(mplLTGrid, [](const QString& file, mplLayerType, CMap* map) {
        return makeGridLayer(file, map);
    });
}

namespace {
const bool gridLibraryRegistered = (registerClasses(), registerGridLayerKind(), true);
} // namespace

tools::ovnFileMan& FileMan()
{
    thread_local tools::ovnFileMan fileMan;
    return fileMan;
}

tools::ovnParse& Parser()
{
    thread_local tools::ovnParse parser;
    return parser;
}

tools::ovnINI& INI()
{
    thread_local tools::ovnINI ini;
    return ini;
}

} // namespace ovnGrid
