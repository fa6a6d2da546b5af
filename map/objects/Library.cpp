// The value-object library's application object and class registration.
#include "com/ClassRegistry.h"
#include "map/objects/DataValue.h"
#include "map/objects/FontLabelSymbol.h"
#include "map/objects/Geometry.h"
#include "map/objects/Order.h"
#include "map/objects/Version.h"

namespace ovnMObj {

const ApplicationObject& App()
{
    // Built on the first call and shared by all later ones, so it is ready even for a caller that
    // runs during static initialisation.
    static const ApplicationInfo app = libraryInfo({
        .revision = 66,
        .title = QStringLiteral("ovnMObj"),
        .exeName = QStringLiteral("ovnMObj"),
        .productName = QStringLiteral("Orvana Map Objects"),
        .fileDescription = QStringLiteral("Orvana map value objects"),
        .anchor = reinterpret_cast<const void*>(&App),
    });
    return app;
}

namespace {
template <class T>
void add(const char* name)
{
    // The registered name is the prefix plus the given name: "CExtent" becomes "ovnMObj.CExtent".
    com::ClassRegistry::instance().add(
        com::classEntry<T>(T::CLSID, QStringLiteral("ovnMObj.") + QString::fromLatin1(name)));
}
} // namespace

// A new creatable class needs a line here as well as its own CLSID.
void registerClasses()
{
    add<CExtent>("CExtent");
    add<CFrame>("CFrame");
    add<CPoint>("CPoint");
    add<CZoomRange>("CZoomRange");
    add<CWindow>("CWindow");
    add<CLine>("CLine");
    add<CFill>("CFill");
    add<CBorder>("CBorder");
    add<CFont>("CFont");
    add<CLabel>("CLabel");
    add<CSymbol>("CSymbol");
    add<CDataValue>("CDataValue");
    add<COrder>("COrder");
    add<CVersion>("CVersion");
    add<CVersionNumber>("CVersionNumber");
}

namespace {
// The comma expression runs the registration while the library's statics are initialised; true
// only gives the constant a value.
const bool registered = (registerClasses(), true);
} // namespace

} // namespace ovnMObj
