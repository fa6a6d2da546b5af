// The legend-file lookup of grid data sets.
#include "map/gridrender/GridLegend.h"

#include "map/grid/GridLib.h"
#include "map/grid/GridUtil.h"
#include "map/objects/DataProperties.h"
#include "map/tools/ovnFileMan.h"
#include "vb/Strings.h"

namespace ovngrid {

// Tries the places that may hold a data set's classification settings in a fixed order and stops
// at the first read that succeeds. The file name held by Properties steers the search: if it names
// an existing file, only that file is read; otherwise it is replaced by the legend path before the
// files beside the data are tried.
bool ReadLegendFile(const QString& FileName, double NoDataValue, CDataProperties& Properties)
{
    QString drive, folder, name, extension;
    ovnGrid::FileMan().AnalyseFilename(ovnGrid::FileMan().SwitchToBackSlash(FileName), drive, folder, name, extension);
    const QString section =
        name + QLatin1Char('.') + vb::UCase(vb::Trim(extension)) + QLatin1Char(' ') + Properties.Parameter();

    if (ExistingFile(Properties.FileName())) {
        bool ok = Properties.Retrieve();
        if (!ok) ok = Properties.RetrieveFrom(Properties.FileName(), section);
        return ok;
    }
    const QString legend = SideFile(FileName, QStringLiteral(".leg"));
    // Set before the existence test because the section read below takes its path from
    // Properties.FileName().
    Properties.setFileName(legend);
    bool ok = false;
    if (ExistingFile(legend)) ok = Properties.Retrieve();
    if (!ok) ok = Properties.RetrieveFrom(Properties.FileName(), section);
    if (!ok) {
        const QString colours = SideFile(FileName, QStringLiteral(".clr"));
        if (ExistingFile(colours)) {
            ok = Properties.RetrieveFrom(colours, Properties.Parameter());
            if (ok) {
                Properties.NoDataValue()->setMax(NoDataValue);
                Properties.NoDataValue()->setMin(NoDataValue);
            }
        }
    }
    return ok;
}

} // namespace ovngrid
