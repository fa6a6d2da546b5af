// The legend-file lookup of grid data sets (ReadLegendFile): the input is a
// settings file that the classification names, the legend file beside the
// data file and the colour file beside it, cut at "@@@@"; the first byte
// says which of the three exist, whether the classification names its
// settings file and which parameter it shows. The classification read is
// used (classes of values, labels, reclassified) and saved.
#include "FuzzSupport.h"
#include "GuiSupport.h"
#include "QuietTools.h"

#include "map/gridrender/GridLegend.h"
#include "map/objects/DataProperties.h"

#include <QFile>

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    fuzz::quietToolMessages();
    if (size < 1) return 0;
    const int flags = data[0];
    const auto parts = fuzz::splitParts(fuzz::bytesOf(data + 1, size - 1), 3);
    const char* names[] = {"own.set", "depth.leg", "depth.clr"};
    for (int i = 0; i < 3; ++i) {
        QFile::remove(fuzz::folder().filePath(QString::fromLatin1(names[i])));
        if (flags & (1 << i)) fuzz::writeFile(QString::fromLatin1(names[i]), parts[size_t(i)]);
    }
    CDataProperties p;
    p.setParameter((flags & 16) ? QStringLiteral("Waterdepth") : QString());
    if (flags & 8) p.setFileName(fuzz::folder().filePath(QStringLiteral("own.set")));
    bool read = false;
    fuzz::guarded([&] { read = ovngrid::ReadLegendFile(fuzz::folder().filePath(QStringLiteral("depth.asc")), -9999, p); });
    if (!read) return 0;
    for (double v : {-1e300, -9999.0, 0.0, 0.5, 7.0, 1e300}) fuzz::guarded([&] { (void)p.GetDataClassIndex(v); });
    const int32_t classes = std::clamp(p.NrOfClasses(), 0, 300);
    for (int32_t k = 0; k <= classes + 1; ++k) fuzz::guarded([&] { (void)p.GetDefaultLabel(k); });
    fuzz::guarded([&] { p.Reclassify(); });
    (void)p.SaveTo(fuzz::folder().filePath(QStringLiteral("saved.leg")), QStringLiteral("Waterdepth"));
    return 0;
}
