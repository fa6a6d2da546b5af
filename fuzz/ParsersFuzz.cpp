// The text parsers: values by index, quoted values, search and replace,
// blank-separated tokens and the settings field reader.
#include "FuzzSupport.h"
#include "QuietTools.h"

#include "map/objects/IniHelpers.h"
#include "map/tools/ovnParse.h"
#include "vb/Codec.h"
#include "vb/Error.h"

#include <fuzzer/FuzzedDataProvider.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    fuzz::quietToolMessages();
    FuzzedDataProvider in(data, size);
    // The order and limits of these reads define how input bytes map to arguments; changing them
    // gives saved inputs another meaning. Strings are taken from the front of the data, integers
    // from its end.
    const std::string delimBytes = in.ConsumeRandomLengthString(3);
    const std::string withBytes = in.ConsumeRandomLengthString(4);
    const int32_t index = in.ConsumeIntegralInRange<int32_t>(-2, 40);
    const int16_t until = in.ConsumeIntegralInRange<int16_t>(-1, 40);
    const std::string rest = in.ConsumeRemainingBytesAsString();
    // The length is passed explicitly, so zero bytes inside the input stay part of the string.
    const QString delim = vb::fromCp1252(QByteArrayView(delimBytes.data(), qsizetype(delimBytes.size())));
    const QString with = vb::fromCp1252(QByteArrayView(withBytes.data(), qsizetype(withBytes.size())));
    const QString text = vb::fromCp1252(QByteArrayView(rest.data(), qsizetype(rest.size())));

    tools::ovnParse p;
    // Wrapped around each parser separately, so an error from one doesn't keep the later ones from
    // running.
    auto guarded = [](auto&& f) {
        try {
            f();
        } catch (const vb::Error&) {
        }
    };
    guarded([&] { (void)p.ParseString(text, delim, index); });
    // An empty delimiter is replaced by a blank for this parser only; the others get it as it is.
    guarded([&] {
        QStringList values;
        (void)p.SmartParse(text, values, delim.isEmpty() ? QStringLiteral(" ") : delim);
    });
    guarded([&] { (void)p.SandR(text, delim, with); });
    guarded([&] {
        QStringList tokens{QString()};
        int16_t found = 0;
        (void)p.ParseTokenArray(text, until, tokens, found);
        // found must be a valid index into tokens: with found at 3 the list needs at least 4
        // entries.
        fuzz::require(found >= 0 && tokens.size() > found);
    });
    guarded([&] { (void)ovnMObj::ParseField(text, delim, index); });
    return 0;
}
