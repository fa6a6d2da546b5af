// The creatable classes of the grid wizard (the two controllers, under the
// library's name) and its controls (the three pages and the map viewer),
// registered when the library loads.
#include "com/ClassRegistry.h"
#include "forms/ControlFactory.h"
#include "map/grid/GridLib.h"
#include "map/gridwizard/GridPages.h"
#include "map/gridwizard/Mapper.h"
#include "map/gridwizard/WzdControllers.h"

namespace ovngrwiz {

namespace {
const bool gridWizardClassesRegistered = (registerClasses(), true);
} // namespace

void registerClasses()
{
    auto& registry = com::ClassRegistry::instance();
    registry.add(com::classEntry<CWzdGridOrder>(CWzdGridOrderIds.clsid, LibraryTitle() + QStringLiteral(".CWzdGridOrder")));
    registry.add(com::classEntry<CWzdMap>(CWzdMapIds.clsid, LibraryTitle() + QStringLiteral(".CWzdMap")));
    forms::registerControlClass(GridIntroductionClass(), [](QWidget* c) { return new GridIntroduction(c); });
    forms::registerControlClass(GridOrderClass(), [](QWidget* c) { return new GridOrder(c); });
    forms::registerControlClass(GridFinishClass(), [](QWidget* c) { return new GridFinish(c); });
    forms::registerControlClass(MapperClass(), [](QWidget* c) {
        auto* viewer = new Mapper(c);
        viewer->startFrom(forms::PropertyBag());
        return viewer;
    });
    // The grids the wizard shows are grid layers of its own map.
    ovnGrid::registerGridLayerKind();
}

} // namespace ovngrwiz
