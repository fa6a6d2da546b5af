// The result data library's application object and class registration.
#include "com/ClassRegistry.h"
#include "map/contracts/AppObject.h"
#include "map/resultdata/MappedData.h"

namespace ovnData {

const ApplicationObject& App()
{
    static const ApplicationInfo app{
        {QStringLiteral("Major"), 2},
        {QStringLiteral("Minor"), 5},
        {QStringLiteral("Revision"), 66},
        {QStringLiteral("Title"), QStringLiteral("OrvanaData2")},
        {QStringLiteral("EXEName"), QStringLiteral("ovnData")},
        {QStringLiteral("ProductName"), QStringLiteral("Orvana Result Data")},
        {QStringLiteral("FileDescription"), QStringLiteral("Orvana result data file readers")},
        {QStringLiteral("Comments"), QString()},
        {QStringLiteral("CompanyName"), QString()},
        {QStringLiteral("LegalCopyright"), QString()},
        {QStringLiteral("LegalTrademarks"), QString()},
        {QStringLiteral("Path"), libraryFolderOf(reinterpret_cast<const void*>(&App))},
    };
    return app;
}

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
const bool registered = (registerClasses(), true);
} // namespace

} // namespace ovnData
