#include "tagged.h"

#include "rounding.h"
#include "runtime_error.h"

#include <cmath>
#include <cstdint>

namespace platform {

namespace {

bool is_single(const Tagged& a, const Tagged& b)
{
    return a.kind() == Tagged::Kind::Single || b.kind() == Tagged::Kind::Single;
}

Tagged integer_result(std::int32_t v)
{
    if (v < INT16_MIN || v > INT16_MAX)
        throw RuntimeError("overflow");
    return Tagged(static_cast<int>(v));
}

Tagged single_result(float v)
{
    if (!std::isfinite(v))
        throw RuntimeError("overflow");
    return Tagged(v);
}

template <typename Op> Tagged arithmetic(const Tagged& a, const Tagged& b, Op op)
{
    if (is_single(a, b))
        return single_result(op(static_cast<float>(a.number()), static_cast<float>(b.number())));
    return integer_result(op(a.to_int32(), b.to_int32()));
}

} // namespace

Tagged::Tagged(int v) : kind_(Kind::Integer)
{
    if (v < INT16_MIN || v > INT16_MAX)
        throw RuntimeError("overflow");
    integer_ = static_cast<std::int16_t>(v);
}

Tagged::Tagged(float v) : kind_(Kind::Single), single_(v) {}

double Tagged::number() const
{
    switch (kind_) {
    case Kind::Integer: return integer_;
    case Kind::Single: return single_;
    case Kind::Empty: break;
    }
    return 0.0;
}

std::int16_t Tagged::to_int16() const { return float_to_int16(number()); }
std::int32_t Tagged::to_int32() const { return float_to_int32(number()); }

Tagged operator+(const Tagged& a, const Tagged& b)
{
    return arithmetic(a, b, [](auto x, auto y) { return x + y; });
}

Tagged operator-(const Tagged& a, const Tagged& b)
{
    return arithmetic(a, b, [](auto x, auto y) { return x - y; });
}

Tagged operator*(const Tagged& a, const Tagged& b)
{
    return arithmetic(a, b, [](auto x, auto y) { return x * y; });
}

Tagged operator%(const Tagged& a, const Tagged& b)
{
    const std::int32_t divisor = b.to_int32();
    if (divisor == 0)
        throw RuntimeError("division by zero");
    return integer_result(a.to_int32() % divisor);
}

} // namespace platform
