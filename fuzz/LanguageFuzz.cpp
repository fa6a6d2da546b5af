// Language files (LNG): the header, the language choice and the texts.
#include "FuzzSupport.h"

#include "language/KVTlng.h"
#include "vb/Error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const QString path = fuzz::writeFile(QStringLiteral("fuzz.lng"), fuzz::bytesOf(data, size));
    // Each index gets a new object and its own try, so neither loaded state nor an error carries
    // over to the next one.
    for (int32_t index : {1, 2, 0}) {
        try {
            KVTlng lng;
            lng.setFile(path);
            lng.setIndex(index);
            lng.Load();
            const int32_t count = lng.Count();
            // Goes one past the count at the top and starts at 0: a count of 2 asks for 0, 1, 2
            // and 3. An error raised here also skips the translations below for this index.
            for (int32_t i = 0; i <= count + 1; ++i) {
                (void)lng.Name(i);
                (void)lng.Active(i);
                (void)lng.RTL(i);
                (void)lng.CharSet(i);
            }
            (void)lng.TranslateStr(QStringLiteral("Rivier"));
            (void)lng.TranslateStr(QString());
        } catch (const vb::Error&) {
        }
    }
    return 0;
}
