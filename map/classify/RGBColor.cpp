/*
 * Holds one packed colour and converts it between components, hexadecimal text, blank-separated
 * decimal text and small byte records. Both text readers end in setValue, where a negative number
 * is swapped for its system colour. The free functions hexColorText and hexColorValue do the
 * hexadecimal work without that step, so a caller can keep a negative number as it is. The
 * component setters bypass setValue and repack the colour from the new component and the two
 * current ones.
 */
#include "map/classify/RGBColor.h"

#include "map/classify/ColorRange.h"
#include "map/classify/SystemColors.h"
#include "com/ClassRegistry.h"
#include "vb/Conversion.h"
#include "vb/Error.h"
#include "vb/Strings.h"

namespace ovnclsfy {

namespace {
const com::Registrar rgbColorRegistrar(com::classEntry<CRGBColor>(CRGBColor::CLSID, QStringLiteral("ovnClsfy.CRGBColor")));

// The value 0 to 15 of a digit in either case, or -1, which hexColorValue takes as the end of the
// number.
int hexDigit(QChar c)
{
    if (c >= u'0' && c <= u'9') return c.unicode() - u'0';
    const QChar u = c.toUpper();
    if (u >= u'A' && u <= u'F') return u.unicode() - u'A' + 10;
    return -1;
}
} // namespace

int16_t CRGBColor::BlueValue() const { return static_cast<int16_t>(blueOf(value_)); }
int16_t CRGBColor::GreenValue() const { return static_cast<int16_t>(greenOf(value_)); }
int16_t CRGBColor::RedValue() const { return static_cast<int16_t>(redOf(value_)); }

void CRGBColor::setBlueValue(int16_t v) { value_ = packColor(RedValue(), GreenValue(), v); }
void CRGBColor::setGreenValue(int16_t v) { value_ = packColor(RedValue(), v, BlueValue()); }
void CRGBColor::setRedValue(int16_t v) { value_ = packColor(v, GreenValue(), BlueValue()); }

void CRGBColor::setValue(int32_t v) { value_ = resolveColor(v); }

QString hexColorText(int32_t value) { return QString::number(static_cast<uint32_t>(value), 16).toUpper(); }

int32_t hexColorValue(const QString& text)
{
    QString s = text;
    // With the prefix forced on, the loop can start at index 2 for both forms.
    if (!vb::UCase(s).startsWith(QStringLiteral("&H"))) s.prepend(QStringLiteral("&H"));
    uint64_t v = 0;
    for (qsizetype i = 2; i < s.size(); ++i) {
        // The number reader drops blanks, tabs and line feeds anywhere, so a
        // hand-edited " FEE1E1" still reads as that colour.
        if (s[i] == u' ' || s[i] == u'\t' || s[i] == u'\n') continue;
        const int d = hexDigit(s[i]);
        if (d < 0) break;
        // Tested before the shift, since a further digit would push bits past 32. Leading zeros do
        // not count: 000000001 gives 1, while 123456789 raises at the 9.
        if (v > 0x0FFFFFFFu) vb::raise(vb::err::Overflow); // more than 32 bits
        v = (v << 4) | static_cast<uint64_t>(d);
    }
    return static_cast<int32_t>(static_cast<uint32_t>(v));
}

QString CRGBColor::AsHexString() const { return hexColorText(value_); }

TRGBQuad CRGBColor::AsRGBQuad() const
{
    return TRGBQuad{static_cast<uint8_t>(BlueValue()), static_cast<uint8_t>(GreenValue()),
                    static_cast<uint8_t>(RedValue()), 0};
}

TRGBTriple CRGBColor::AsRGBTriple() const
{
    return TRGBTriple{static_cast<uint8_t>(BlueValue()), static_cast<uint8_t>(GreenValue()),
                      static_cast<uint8_t>(RedValue())};
}

QString CRGBColor::AsRGBString() const
{
    return QStringLiteral("%1 %2 %3").arg(RedValue()).arg(GreenValue()).arg(BlueValue());
}

void CRGBColor::FromHexString(const QString& text) { setValue(hexColorValue(text)); }

void CRGBColor::FromRGBString(const QString& text)
{
    double red = 0, green = 0, blue = 0;
    const qsizetype b1 = text.indexOf(u' ');
    if (b1 >= 0) {
        red = vb::Val(text.left(b1));
        const qsizetype b2 = text.indexOf(u' ', b1 + 1);
        if (b2 >= 0) {
            green = vb::Val(text.mid(b1, b2 - b1));
            blue = vb::Val(text.mid(b2));
        }
    }
    // Summed in 64 bits because the parts are not limited to 255: "255 128 0" gives 255 + 32768 =
    // 33023, while a blue of 40000 gives 2621440000 and raises.
    const int64_t sum = int64_t(vb::CLng(red)) + 256 * int64_t(vb::CLng(green)) + 65536 * int64_t(vb::CLng(blue));
    setValue(vb::toInt32Checked(sum));
}

int32_t CRGBColor::NearestSolidColor(int32_t hDC) const { return hDC == 0 ? -1 : value_; }

} // namespace ovnclsfy
