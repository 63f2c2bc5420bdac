#include "rounding.h"

#include "runtime_error.h"

#include <cmath>
#include <limits>

namespace platform {

namespace {

template <typename Int> Int round_half_even(double v)
{
    // nearbyint rounds in the current mode, which nothing in the program
    // changes from the default round-to-nearest-even.
    const double r = std::nearbyint(v);
    if (!(r >= std::numeric_limits<Int>::min() && r <= std::numeric_limits<Int>::max()))
        throw RuntimeError("overflow");
    return static_cast<Int>(r);
}

} // namespace

std::int32_t float_to_int32(double v) { return round_half_even<std::int32_t>(v); }
std::int16_t float_to_int16(double v) { return round_half_even<std::int16_t>(v); }

} // namespace platform
