// The result data library's application object and class registration.
#include "com/ClassRegistry.h"
#include "map/contracts/AppObject.h"
#include "map/resultdata/MappedData.h"

namespace ovnData {

// Built on the first call and kept until the program ends, so callers may hold on to the
// reference.
const ApplicationObject& App()
{
    static const ApplicationInfo app = libraryInfo({
        .revision = 66,
        .title = QStringLiteral("OrvanaData2"),
        .exeName = QStringLiteral("ovnData"),
        .productName = QStringLiteral("Orvana Result Data"),
        .fileDescription = QStringLiteral("Orvana result data file readers"),
        .anchor = reinterpret_cast<const void*>(&App),
    });
    return app;
}

// Links each class identifier to its registered name. CTime is left out because clients receive it
// from a reader and do not create it.
void registerClasses()
{
    auto& registry = com::ClassRegistry::instance();
    registry.add(com::classEntry<ovndata::CMappedData>(ovndata::CMappedData::CLSID,
                                                        QStringLiteral("ovnData.CMappedData")));
    registry.add(com::classEntry<ovndata::CMinMax>(ovndata::CMinMax::CLSID, QStringLiteral("ovnData.CMinMax")));
    registry.add(com::classEntry<ovndata::IGenericData>(ovndata::IGenericData::CLSID,
                                                         QStringLiteral("ovnData.IGenericData")));
}

namespace {
// Initialising this constant is what runs registerClasses, during static initialisation; the comma
// expression merely supplies a value. Without it the classes would not be registered from here.
const bool registered = (registerClasses(), true);
} // namespace

} // namespace ovnData
