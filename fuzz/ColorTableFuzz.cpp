// Colour tables (CLR): limits and colours, one class per line.
#include "FuzzSupport.h"
#include "QuietTools.h"

#include "map/objects/DataProperties.h"
#include "vb/Error.h"

// Loads the input as a colour table, looks up the class of extreme and ordinary values, then saves
// the result; a table that is refused ends the run early.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    fuzz::quietToolMessages();
    const QString file = fuzz::writeFile(QStringLiteral("fuzz.clr"), fuzz::bytesOf(data, size));
    CDataProperties dp;
    if (!dp.RetrieveFrom(file, QString())) return 0;
    // A load that succeeds with no class traps here.
    fuzz::require(dp.NrOfClasses() >= 1);
    try {
        for (double v : {-1e300, 0.0, 10.0, 1e300}) (void)dp.GetDataClassIndex(v);
    } catch (const vb::Error&) {
    }
    (void)dp.SaveTo(fuzz::folder().filePath(QStringLiteral("saved.ini")), QStringLiteral("C"));
    return 0;
}
