// The creatable classes of the legend library, registered under the
// library's name ("OrvanaActiveLegend2.CLegendItems", ...).
#include "map/legend/Identifiers.h"
#include "map/legend/LegendItems.h"
#include "map/legend/LegendLib.h"

#include "com/ClassRegistry.h"

namespace ovnlgnd {

// Declared ahead because the initialiser below calls it before its definition.
void registerClasses();

namespace {

template <class T>
void addLegendClass(const com::Guid& clsid, const char* name)
{
    com::ClassRegistry::instance().add(com::classEntry<T>(clsid, LibraryTitle() + QLatin1Char('.') + QLatin1String(name)));
}

// Exists for its side effect: initialising it registers the classes during static initialisation,
// without an explicit call. The comma expression supplies the value, since registerClasses returns
// nothing.
const bool legendClassesRegistered = (registerClasses(), true);

} // namespace

// A new creatable class needs its own line here, pairing its class id with the name that follows
// the library title and a dot.
void registerClasses()
{
    addLegendClass<CLegendItem>(CLegendItemIds.clsid, "CLegendItem");
    addLegendClass<CLegendItems>(CLegendItemsIds.clsid, "CLegendItems");
    addLegendClass<CClass>(CClassIds.clsid, "CClass");
    addLegendClass<CClasses>(CClassesIds.clsid, "CClasses");
    addLegendClass<CLineStyle>(CLineStyleIds.clsid, "CLineStyle");
    addLegendClass<CFillStyle>(CFillStyleIds.clsid, "CFillStyle");
    addLegendClass<CHyperlink>(CHyperlinkIds.clsid, "CHyperlink");
    addLegendClass<CSymbol>(CSymbolIds.clsid, "CSymbol");
}

} // namespace ovnlgnd
