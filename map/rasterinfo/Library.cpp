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

// The record is built on the first call, and later calls return a reference to that same object;
// C++ initialises such a local static once even when threads meet here.
const ApplicationObject& App()
{
    static const ApplicationInfo app = libraryInfo({
        .revision = 66,
        .title = QStringLiteral("ovnInfo"),
        .exeName = QStringLiteral("ovnInfo"),
        .productName = QStringLiteral("Orvana Grid Information"),
        .fileDescription = QStringLiteral("Orvana grid file information and raster input/output"),
        .anchor = reinterpret_cast<const void*>(&App),
    });
    return app;
}

// Pairs each class id with a name of the form ovnInfo.Class. The classes live in ovninfo and these
// functions in ovnInfo, two namespaces that differ only in letter case.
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
// The comma expression runs the registration while namespace variables are initialised, with no
// caller needed. The order of that step between source files is not fixed, so the code must not
// count on globals set up elsewhere.
const bool registered = (registerClasses(), true);
} // namespace

} // namespace ovnInfo
