// The raster information library's application object and class
// registration.
#include "com/ClassRegistry.h"
#include "map/contracts/AppObject.h"
#include "map/rasterinfo/Compare.h"
#include "map/rasterinfo/Convert.h"
#include "map/rasterinfo/ProjectionFile.h"
#include "map/rasterinfo/StatisticsFile.h"
#include "map/rasterinfo/TopoInfo.h"
#include "map/rasterinfo/WorldFile.h"

namespace ovnInfo {

const ApplicationObject& App()
{
    static const ApplicationInfo app{
        {QStringLiteral("Major"), 2},
        {QStringLiteral("Minor"), 5},
        {QStringLiteral("Revision"), 66},
        {QStringLiteral("Title"), QStringLiteral("ovnInfo")},
        {QStringLiteral("EXEName"), QStringLiteral("ovnInfo")},
        {QStringLiteral("ProductName"), QStringLiteral("Orvana Grid Information")},
        {QStringLiteral("FileDescription"), QStringLiteral("Orvana grid file information and raster input/output")},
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
    registry.add(com::classEntry<ovninfo::CWorldFile>(ovninfo::CWorldFile::CLSID, QStringLiteral("ovnInfo.CWorldFile")));
    registry.add(com::classEntry<ovninfo::CProjectionFile>(ovninfo::CProjectionFile::CLSID,
                                                           QStringLiteral("ovnInfo.CProjectionFile")));
    registry.add(com::classEntry<ovninfo::CStatisticsFile>(ovninfo::CStatisticsFile::CLSID,
                                                           QStringLiteral("ovnInfo.CStatisticsFile")));
    registry.add(com::classEntry<ovninfo::CTopoInfo>(ovninfo::CTopoInfo::CLSID, QStringLiteral("ovnInfo.CTopoInfo")));
    registry.add(com::classEntry<ovninfo::CCompare>(ovninfo::CCompare::CLSID, QStringLiteral("ovnInfo.CCompare")));
    registry.add(com::classEntry<ovninfo::CD2File>(ovninfo::CD2File::CLSID, QStringLiteral("ovnInfo.CD2File")));
}

namespace {
const bool registered = (registerClasses(), true);
} // namespace

} // namespace ovnInfo
