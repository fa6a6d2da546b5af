#pragma once
// Floating-point steps of the formulas that report their faults as the
// runtime did instead of letting inf or NaN through: division by zero 11,
// overflow 6, invalid argument (logarithm of a non-positive number, square
// root of a negative one, negative base to a fractional power) 5.
#include "vb/Error.h"

#include <cmath>

namespace ovnproj::fp {

[[noreturn]] void fault(int number);

// A finished value: infinity is an overflow, NaN an invalid operation.
inline double chk(double v)
{
    if (std::isfinite(v)) [[likely]]
        return v;
    fault(std::isnan(v) ? vb::err::InvalidProcedureCall : vb::err::Overflow);
}

inline double div(double a, double b)
{
    if (b == 0.0) [[unlikely]]
        fault(a == 0.0 ? vb::err::Overflow : vb::err::DivisionByZero);
    return chk(a / b);
}

inline double sqrt(double x)
{
    if (x < 0.0) [[unlikely]]
        fault(vb::err::InvalidProcedureCall);
    return std::sqrt(x);
}

inline double log(double x)
{
    if (!(x > 0.0)) [[unlikely]]
        fault(vb::err::InvalidProcedureCall);
    return std::log(x);
}

inline double exp(double x)
{
    return chk(std::exp(x));
}

inline double pow(double base, double exponent)
{
    if (base < 0.0 && exponent != std::floor(exponent)) [[unlikely]]
        fault(vb::err::InvalidProcedureCall);
    if (base == 0.0 && exponent < 0.0) [[unlikely]]
        fault(vb::err::InvalidProcedureCall);
    return chk(std::pow(base, exponent));
}

} // namespace ovnproj::fp
