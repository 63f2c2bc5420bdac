#include "tarnwick_valve.h"

#include "platform/rounding.h"
#include "platform/runtime_error.h"

#include <cmath>

namespace {

// The float arithmetic's own check: a result that is not finite is an
// invalid operation or an overflow.
template <typename Float> Float checked(Float v)
{
    if (!std::isfinite(v))
        throw platform::RuntimeError("overflow");
    return v;
}

} // namespace

// A mouse move over Picture1, X and Y in the box's own scale. In mouse mode
// 0 the position sets the tick interval; in mode 1 the direction of the
// move sets a one-frame step: back when X + Y fell since the previous move,
// forward otherwise.
void Tarnwick_Valve::Picture1_MouseMove(std::int16_t /*Button*/, std::int16_t /*Shift*/, float X, float Y)
{
    if (nm == 0) {
        // In double precision throughout: the product of two floats is exact
        // there, and only the conversion rounds (halves to even).
        const double v = checked(static_cast<double>(X) * static_cast<double>(Y) / 500.0 + 1.0);
        services_.set_interval(platform::float_to_int32(v));
    } else {
        const float s = checked(X + Y);
        if (platform::Tagged(s) < XYold)
            n = -2;
        else
            n = 2;
    }
    XYold = checked(X + Y);
}
