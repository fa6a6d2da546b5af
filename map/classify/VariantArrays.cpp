/*
 * Turns a QVariant holding an array into a typed vb::Array, element by element. The three public
 * readers differ just in the element conversion they pass to fromVariant, which recognises the
 * stored array type and lets convert carry the bounds over. Each element is wrapped in a QVariant
 * again, so one conversion serves every source type.
 */
#include "map/classify/VariantArrays.h"

#include "vb/Conversion.h"

#include <QVariantList>

namespace ovnclsfy {

namespace {
// An array without dimensions comes back without dimensions, since its bounds cannot be asked for.
template <class Out, class In, class F>
vb::Array<Out> convert(const vb::Array<In>& in, F f)
{
    vb::Array<Out> out;
    if (!in.isDimensioned()) return out;
    out.ReDim(in.LBound(), in.UBound());
    for (int i = in.LBound(); i <= in.UBound(); ++i) out(i) = f(in(i));
    return out;
}

template <class Out, class F>
std::optional<vb::Array<Out>> fromVariant(const QVariant& v, F f)
{
    if (v.metaType() == QMetaType::fromType<vb::Array<double>>())
        return convert<Out>(v.value<vb::Array<double>>(), [&](double x) { return f(QVariant(x)); });
    if (v.metaType() == QMetaType::fromType<vb::Array<float>>())
        return convert<Out>(v.value<vb::Array<float>>(), [&](float x) { return f(QVariant(x)); });
    if (v.metaType() == QMetaType::fromType<vb::Array<int32_t>>())
        return convert<Out>(v.value<vb::Array<int32_t>>(), [&](int32_t x) { return f(QVariant(x)); });
    if (v.metaType() == QMetaType::fromType<vb::Array<int16_t>>())
        return convert<Out>(v.value<vb::Array<int16_t>>(), [&](int16_t x) { return f(QVariant(int(x))); });
    if (v.metaType() == QMetaType::fromType<vb::Array<QString>>())
        return convert<Out>(v.value<vb::Array<QString>>(), [&](const QString& x) { return f(QVariant(x)); });
    // True becomes -1, the runtime's numeric value for it, so a text reader gets "-1".
    if (v.metaType() == QMetaType::fromType<vb::Array<bool>>())
        return convert<Out>(v.value<vb::Array<bool>>(), [&](bool x) { return f(QVariant(x ? -1 : 0)); });
    if (v.metaType() == QMetaType::fromType<QVariantList>() || v.metaType() == QMetaType::fromType<QStringList>()) {
        const QVariantList list = v.toList();
        // The list has no bounds of its own and is numbered from 0; an empty one gives the bounds
        // 0 to -1.
        vb::Array<Out> out(0, static_cast<int>(list.size()) - 1);
        for (int i = 0; i < list.size(); ++i) out(i) = f(list[i]);
        return out;
    }
    return std::nullopt;
}

double toDouble(const QVariant& x)
{
    if (x.metaType() == QMetaType::fromType<QString>()) return vb::CDbl(vb::Variant(x.toString()));
    return x.toDouble();
}
} // namespace

std::optional<vb::Array<double>> toDoubleArray(const QVariant& v) { return fromVariant<double>(v, toDouble); }

std::optional<vb::Array<int32_t>> toLongArray(const QVariant& v)
{
    // Going through double first gives text and fractions the same rounding: 1.5 and 2.5 both
    // become 2.
    return fromVariant<int32_t>(v, [](const QVariant& x) { return vb::CLng(toDouble(x)); });
}

std::optional<vb::Array<QString>> toStringArray(const QVariant& v)
{
    // Text arrays need no conversion and are handed back as stored, bounds included.
    if (v.metaType() == QMetaType::fromType<vb::Array<QString>>()) return v.value<vb::Array<QString>>();
    return fromVariant<QString>(v, [](const QVariant& x) {
        // Floating-point values get the runtime's number text instead of Qt's.
        if (x.metaType() == QMetaType::fromType<double>() || x.metaType() == QMetaType::fromType<float>())
            return vb::CStr(x.toDouble());
        return x.toString();
    });
}

} // namespace ovnclsfy
