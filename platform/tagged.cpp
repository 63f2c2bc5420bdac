/*
 * Holds the Tagged paths kept out of the inline integer code: single-precision results, rounding
 * to integers, and the raising of errors.
 */
#include "tagged.h"

#include "rounding.h"
#include "runtime_error.h"

#include <cmath>

namespace platform {

Tagged Tagged::single(double v)
{
    const auto f = static_cast<float>(v);
    // The check comes after narrowing, so a finite double beyond the float range, such as 1e39,
    // still overflows.
    if (!std::isfinite(f))
        overflow();
    return Tagged(f);
}

std::int16_t Tagged::to_int16() const { return float_to_int16(number()); }
std::int32_t Tagged::single_to_int32() const { return float_to_int32(single_); }

void Tagged::overflow() { throw RuntimeError("overflow"); }
void Tagged::division_by_zero() { throw RuntimeError("division by zero"); }

} // namespace platform
