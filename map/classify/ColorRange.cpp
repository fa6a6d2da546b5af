/*
 * Fills a slot array with packed colours in one of two ways and writes it out as a palette
 * section. Changing the first colour, the last colour or the count recomputes the whole array as a
 * straight blend, which discards whatever a key list had put there. Key colours therefore have to
 * be given after the count and the end colours. GetColors reads a fixed table, leaves the slots
 * alone and returns a list in the form setColors takes.
 */
#include "map/classify/ColorRange.h"

#include "com/ClassRegistry.h"
#include "profile/Profile.h"
#include "vb/Codec.h"
#include "vb/Conversion.h"
#include "vb/Error.h"
#include "vb/Strings.h"

#include <QFile>

#include <array>
#include <cmath>
#include <vector>

namespace ovnclsfy {

namespace {
const com::Registrar registrar(com::classEntry<CColorRange>(CColorRange::CLSID, QStringLiteral("ovnClsfy.CColorRange")));

struct Rgb {
    uint8_t r, g, b;
};

// Key colours of the predefined ramps, by mplColorRange value.
const std::vector<std::vector<Rgb>>& ramps()
{
    static const std::vector<std::vector<Rgb>> table = {
        {{254, 225, 225}, {255, 0, 0}, {99, 0, 0}},
        {{254, 238, 225}, {254, 136, 40}, {134, 60, 0}},
        {{254, 250, 225}, {254, 221, 40}, {134, 113, 0}},
        {{246, 254, 225}, {193, 254, 40}, {96, 134, 0}},
        {{230, 254, 230}, {0, 255, 0}, {1, 84, 0}},
        {{225, 254, 245}, {40, 254, 189}, {0, 134, 93}},
        {{225, 254, 254}, {40, 254, 254}, {0, 154, 154}},
        {{225, 225, 254}, {40, 44, 254}, {0, 2, 134}},
        {{250, 215, 254}, {221, 0, 239}, {92, 0, 99}},
        {{254, 225, 246}, {254, 40, 196}, {134, 0, 98}},
        {{255, 255, 255}, {128, 128, 128}, {0, 0, 0}},
        {{0, 0, 255}, {128, 0, 128}, {255, 0, 0}},
        {{85, 85, 85}, {255, 255, 255}, {219, 0, 0}},
        {{23, 0, 220}, {255, 255, 255}, {219, 98, 0}},
        {{197, 0, 219}, {255, 255, 255}, {219, 98, 0}},
        {{2, 220, 0}, {255, 255, 255}, {219, 0, 0}},
        {{2, 255, 0}, {255, 255, 255}, {219, 98, 0}},
        {{0, 219, 219}, {255, 255, 255}, {219, 0, 0}},
        {{0, 219, 219}, {255, 255, 255}, {219, 98, 0}},
        {{247, 254, 0}, {254, 155, 0}, {255, 0, 0}},
        {{220, 0, 0}, {255, 0, 255}, {0, 0, 255}},
        {{0, 254, 58}, {0, 254, 237}, {0, 0, 255}},
        {{255, 255, 0}, {2, 234, 0}, {13, 0, 130}},
        // Simple16
        {{0, 0, 0}, {255, 255, 255}, {128, 128, 128}, {192, 192, 192}, {128, 0, 0}, {255, 0, 0}, {128, 128, 0},
         {255, 255, 0}, {0, 128, 0}, {0, 255, 0}, {0, 128, 128}, {0, 255, 255}, {0, 0, 128}, {0, 0, 255},
         {128, 0, 128}, {255, 0, 255}},
        // the classic 16-colour text palette
        {{0, 0, 0}, {0, 0, 128}, {0, 128, 0}, {0, 128, 128}, {128, 0, 0}, {128, 0, 128}, {128, 128, 0},
         {192, 192, 192}, {128, 128, 128}, {0, 0, 255}, {0, 255, 0}, {0, 255, 255}, {255, 0, 0}, {255, 0, 255},
         {255, 255, 0}, {255, 255, 255}},
        // Gamut
        {{0, 0, 0},       {165, 42, 0},     {0, 64, 64},      {0, 85, 0},       {0, 0, 94},
         {0, 0, 139},     {75, 0, 130},     {40, 40, 40},     {139, 0, 0},      {255, 104, 32},
         {139, 139, 0},   {0, 147, 0},      {56, 142, 142},   {0, 0, 255},      {123, 123, 192},
         {102, 102, 102}, {255, 0, 0},      {255, 173, 91},   {50, 205, 50},    {60, 179, 113},
         {127, 255, 212}, {125, 158, 192},  {128, 0, 128},    {127, 127, 127},  {255, 192, 203},
         {255, 215, 0},   {255, 255, 0},    {0, 255, 0},      {64, 224, 208},   {192, 255, 255},
         {72, 0, 72},     {192, 192, 192},  {255, 228, 225},  {210, 180, 140},  {255, 255, 224},
         {152, 251, 152}, {175, 238, 238},  {104, 131, 139},  {230, 230, 250},  {255, 255, 255}},
        // RainBow
        {{0, 0, 255}, {0, 255, 255}, {0, 255, 0}, {255, 255, 0}, {255, 0, 0}},
    };
    return table;
}

// Expects components already rounded and within 0 to 255: the casts drop fractions and nothing is
// clamped. Blends between two byte values stay in that range.
int32_t pack(double r, double g, double b)
{
    return static_cast<int32_t>(r) + 256 * static_cast<int32_t>(g) + 65536 * static_cast<int32_t>(b);
}
} // namespace

int32_t packColor(int32_t red, int32_t green, int32_t blue)
{
    auto clamp = [](int32_t c) { return c < 0 ? 0 : (c > 255 ? 255 : c); };
    // For example (300, -5, 16) clamps to (255, 0, 16) and packs to 255 + 16 * 65536 = 1048831.
    return clamp(red) + 256 * clamp(green) + 65536 * clamp(blue);
}

// Building the ramp here gives the slot array its bounds before a caller can use it: slot 0 starts
// as 255 and slot 1 as 99.
CColorRange::CColorRange() { linearRamp(); }

void CColorRange::linearRamp()
{
    const int32_t n = count_;
    slots_.ReDim(0, n);
    const int16_t fr = static_cast<int16_t>(redOf(first_)), fg = static_cast<int16_t>(greenOf(first_)),
                  fb = static_cast<int16_t>(blueOf(first_));
    // Differences run from first to last, so slot j is first - j / n * (first - last). With red
    // going from 255 to 99 over four classes, slots 1 to 3 get red 216, 177 and 138.
    const int dr = fr - redOf(last_), dg = fg - greenOf(last_), db = fb - blueOf(last_);
    const double s = 1.0 / n;
    slots_(0) = first_;
    slots_(n) = last_;
    for (int32_t j = 1; j <= n - 1; ++j) {
        const double t = j * s;
        slots_(j) = pack(vb::roundHalfEven(fr - t * dr), vb::roundHalfEven(fg - t * dg), vb::roundHalfEven(fb - t * db));
    }
}

void CColorRange::setColorCount(int32_t v)
{
    // A count of at least 1 keeps 1.0 / n in linearRamp finite and slot n distinct from slot 0.
    if (v < 1) return;
    count_ = v;
    linearRamp();
}

void CColorRange::setLastColor(int32_t v)
{
    last_ = v;
    linearRamp();
}

void CColorRange::setFirstColor(int32_t v)
{
    first_ = v;
    linearRamp();
}

void CColorRange::setColors(const vb::Array<int32_t>& keysIn)
{
    // The range check comes first, so a count that does not fit 16 bits fails before keys_ or a
    // slot is touched.
    const int n = vb::toInt16Checked(count_);
    keys_ = keysIn;
    std::vector<int32_t> k;
    if (keysIn.isDimensioned())
        for (int i = std::max(1, keysIn.LBound()); i <= keysIn.UBound(); ++i)
            if (keysIn(i) >= 0) k.push_back(keysIn(i));
    const int kc = static_cast<int>(k.size());
    if (kc == 0) return; // nothing to stretch: the slots keep their colours
    auto key = [&](int i) { return k[static_cast<std::size_t>(i - 1)]; };
    // With enough keys, slot j takes key j and surplus keys are dropped; a single key fills slots
    // 1 to n. Past this branch n > kc >= 2 holds, so the division by n - 1 below cannot hit zero.
    if (kc >= n || kc == 1) {
        for (int j = 1; j <= n; ++j) slots_(j) = key(std::min(j, kc));
        return;
    }
    slots_(1) = key(1);
    slots_(n) = key(kc);
    for (int j = 2; j <= n - 1; ++j) {
        // Maps slot 1 to key 1 and slot n to key kc. With three keys over five slots, slot 2 gets
        // 1.5, halfway between keys 1 and 2, and slot 3 gets 2, exactly key 2.
        const float pos = static_cast<float>(double(j - 1) * (kc - 1) / (n - 1) + 1);
        const int lo = std::min(static_cast<int>(std::floor(pos)), kc - 1);
        const float f = pos - static_cast<float>(lo);
        const int32_t a = key(lo), b = key(lo + 1);
        auto mix = [&](int ca, int cb) {
            // Exact halves go to the even neighbour: midway between 0 and 5 gives 2, not 3.
            return vb::roundHalfEven(static_cast<float>(f * static_cast<float>(cb - ca) + static_cast<float>(ca)));
        };
        slots_(j) = pack(mix(redOf(a), redOf(b)), mix(greenOf(a), greenOf(b)), mix(blueOf(a), blueOf(b)));
    }
}

vb::Array<int32_t> CColorRange::GetColors(int32_t id, bool flipped) const
{
    const auto& table = ramps();
    const auto& ramp = (id >= 1 && id < static_cast<int32_t>(table.size())) ? table[static_cast<std::size_t>(id)] : table[0];
    const int k = static_cast<int>(ramp.size());
    vb::Array<int32_t> out(1, k);
    for (int i = 0; i < k; ++i) {
        const Rgb& c = ramp[static_cast<std::size_t>(flipped ? k - 1 - i : i)];
        out(i + 1) = c.r + 256 * c.g + 65536 * c.b;
    }
    return out;
}

bool CColorRange::SavePaletteTo(const QString& file, const QString& name) const
{
    if (file.isEmpty() || name.isEmpty()) return false;
    // Remove an earlier palette of that name, so saving replaces it.
    profile::deleteSection(name, file);
    // The new section is appended through QFile rather than profile, so the removal is flushed
    // before the file is opened here.
    profile::flush(file);
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) return false;
    QByteArray out;
    // The line break puts the header on its own line even when the existing text lacks a final
    // one.
    if (f.size() > 0) out += "\r\n";
    out += vb::toCp1252(u'[' + vb::Trim(name) + u']') + "\r\n";
    for (int i = slots_.LBound(); i <= slots_.UBound(); ++i)
        out += QByteArray::number(i) + '=' + QByteArray::number(slots_(i)) + "\r\n";
    // A short write counts as failure. QFile buffers its output, so the error state is read only
    // after close.
    const bool ok = f.write(out) == out.size();
    f.close();
    return ok && f.error() == QFile::NoError;
}

} // namespace ovnclsfy
