// Registration of the map library's creatable classes. CDisplay,
// CSelection, CSelections, CDataSet and CDataSets are made by the library
// only and are not registered.
#include "com/ClassRegistry.h"
#include "map/document/Layers.h"
#include "map/document/Legend.h"
#include "map/document/Map.h"

namespace ovnMap {

namespace {
template <class T>
void add(const char* name)
{
    com::ClassRegistry::instance().add(com::classEntry<T>(T::CLSID, QStringLiteral("ovnMap.") + QString::fromLatin1(name)));
}
} // namespace

void registerClasses()
{
    add<CMap>("CMap");
    add<CLayers>("CLayers");
    add<CLegend>("CLegend");
    add<CLegends>("CLegends");
}

namespace {
const bool registered = (registerClasses(), true);
} // namespace

} // namespace ovnMap
