#pragma once
// How the classification arrays travel in a QVariant (the Colors, Limits and
// Labels properties): as a vb::Array of the element type, so their lower
// bounds (limits from 0, labels and class colours from 1) stay. The readers
// below also accept the other numeric arrays and a QVariantList (lower bound
// 0), converting each element; they give nullopt for a variant that holds no
// array.
#include "vb/Array.h"

#include <QMetaType>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <optional>

Q_DECLARE_METATYPE(vb::Array<double>)
Q_DECLARE_METATYPE(vb::Array<float>)
Q_DECLARE_METATYPE(vb::Array<int32_t>)
Q_DECLARE_METATYPE(vb::Array<int16_t>)
Q_DECLARE_METATYPE(vb::Array<QString>)
Q_DECLARE_METATYPE(vb::Array<bool>)

namespace ovnclsfy {

std::optional<vb::Array<double>> toDoubleArray(const QVariant& v);
// Elements rounded half to even; 6 for a value outside 32 bits.
std::optional<vb::Array<int32_t>> toLongArray(const QVariant& v);
std::optional<vb::Array<QString>> toStringArray(const QVariant& v);

template <class T>
QVariant toVariant(const vb::Array<T>& a)
{
    return QVariant::fromValue(a);
}

} // namespace ovnclsfy
