// The grid library's application object and shared tools objects.
#include "map/grid/GridLib.h"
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
