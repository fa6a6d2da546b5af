// Classification settings: one INI section read into CDataProperties, used,
// and saved again.
#include "FuzzSupport.h"
#include "QuietTools.h"

#include "map/objects/DataProperties.h"
#include "vb/Error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    fuzz::quietToolMessages();
    // The section header comes first, so every input is about its keys.
    const QString file = fuzz::writeFile(QStringLiteral("fuzz.ini"), QByteArray("[P]\r\n") + fuzz::bytesOf(data, size));
    CDataProperties dp;
    if (!dp.RetrieveFrom(file, QStringLiteral("P"))) return 0;
    try {
        for (double v : {-1e300, -1.0, 0.0, 0.5, 7.0, 1e300}) (void)dp.GetDataClassIndex(v);
    } catch (const vb::Error&) {
    }
    try {
        dp.Reclassify();
    } catch (const vb::Error&) {
    }
    try {
        (void)dp.GetDefaultLabel(1);
    } catch (const vb::Error&) {
    }
    // Saving reports failure by its result, never by an error.
    (void)dp.SaveTo(fuzz::folder().filePath(QStringLiteral("saved.ini")), QStringLiteral("P"));
    return 0;
}
