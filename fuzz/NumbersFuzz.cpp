// The number conversions and formats: Val, IsNumeric, CDbl, CInt, CLng, Str,
// Hex and Format with masks, in the "C" and a decimal-comma locale. A value
// that cannot be converted raises a runtime error; none may give inf or NaN.
#include "FuzzSupport.h"

#include "vb/Codec.h"
#include "vb/Conversion.h"
#include "vb/Error.h"
#include "vb/Locale.h"
#include "vb/Variant.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cmath>
#include <limits>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    const bool dutch = in.ConsumeBool();
    const double number = in.ConsumeFloatingPoint<double>();
    const std::string maskBytes = in.ConsumeRandomLengthString(24);
    const std::string textBytes = in.ConsumeRemainingBytesAsString();
    const QString mask = vb::fromCp1252(QByteArrayView(maskBytes.data(), qsizetype(maskBytes.size())));
    const QString text = vb::fromCp1252(QByteArrayView(textBytes.data(), qsizetype(textBytes.size())));

    vb::LocaleScope locale(dutch ? QLocale(QLocale::Dutch, QLocale::Netherlands) : QLocale::c());
    auto guarded = [](auto&& f) {
        try {
            f();
        } catch (const vb::Error&) {
        }
    };
    guarded([&] { fuzz::require(std::isfinite(vb::Val(text))); });
    const bool numeric = vb::IsNumeric(text);
    guarded([&] {
        const double d = vb::CDbl(vb::Variant(text));
        fuzz::require(numeric && std::isfinite(d));
    });
    guarded([&] { (void)vb::CInt(vb::Variant(text)); });
    guarded([&] { (void)vb::CLng(vb::Variant(text)); });
    guarded([&] { (void)vb::Hex(vb::Variant(text)); });
    if (std::isfinite(number)) {
        guarded([&] { (void)vb::CLng(number); });
        guarded([&] { (void)vb::CInt(number); });
        guarded([&] { (void)vb::Str(number); });
        guarded([&] { (void)vb::CStr(number); });
        guarded([&] { (void)vb::Round(number, 2); });
        guarded([&] {
            const QString out = vb::Format(vb::Variant(number), mask);
            // A mask of digits and signs only: no infinity or NaN may leak
            // into the text (it would show as letters).
            const bool plainMask = std::all_of(mask.begin(), mask.end(), [](QChar c) {
                return QStringLiteral("0#.,%E+-e ").contains(c);
            });
            if (plainMask && !mask.isEmpty())
                fuzz::require(std::none_of(out.begin(), out.end(), [](QChar c) {
                    return c.isLetter() && c != u'E' && c != u'e';
                }));
        });
        if (std::fabs(number) <= double(std::numeric_limits<float>::max()))
            guarded([&] { (void)vb::Format(vb::Variant(static_cast<float>(number)), mask); });
    }
    guarded([&] { (void)vb::Format(vb::Variant(text), mask); });
    return 0;
}
