#pragma once

#include <cstdint>

namespace platform {

// Float to 32-bit integer: to the nearest integer, a value exactly half-way
// between two integers going to the even one (2.5 -> 2, 1.5 -> 2,
// -0.5 -> 0). A value outside the 32-bit range, or not a number, raises
// RuntimeError("overflow").
std::int32_t float_to_int32(double v);

// The same rounding to a 16-bit integer.
std::int16_t float_to_int16(double v);

} // namespace platform
