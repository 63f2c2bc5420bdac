#pragma once

#include <cstdint>

namespace platform {

// The value type of the window variables: it holds nothing (empty), a
// 16-bit integer or a single-precision float. Empty reads as 0 in every
// operation. Copying takes the kind and the contents, so a copy of an
// empty value is empty.
//
// Arithmetic on two integers (empty counting as the integer 0) gives an
// integer; with a float on either side it gives a float. A result that
// leaves the 16-bit range, or a float result that is not finite, raises
// RuntimeError("overflow"); a remainder by 0 or empty raises
// RuntimeError("division by zero").
//
// The integer paths, all that the tick uses, are inline: a tick is a dozen
// of these operations and should cost tens of nanoseconds.
class Tagged {
public:
    enum class Kind { Empty, Integer, Single };

    Tagged() = default;
    Tagged(int v) : kind_(Kind::Integer), integer_(checked(v)) {} // NOLINT(google-explicit-constructor)
    Tagged(float v) : kind_(Kind::Single), single_(v) {}          // NOLINT(google-explicit-constructor)

    Kind kind() const { return kind_; }
    bool is_empty() const { return kind_ == Kind::Empty; }

    // The number held, empty as 0.
    double number() const { return is_single() ? single_ : integer_; }

    std::int16_t to_int16() const;
    std::int32_t to_int32() const { return is_single() ? single_to_int32() : integer_; }

    friend bool operator==(const Tagged& a, const Tagged& b)
    {
        return either_single(a, b) ? a.number() == b.number() : a.integer_ == b.integer_;
    }
    friend bool operator<(const Tagged& a, const Tagged& b)
    {
        return either_single(a, b) ? a.number() < b.number() : a.integer_ < b.integer_;
    }

    friend Tagged operator+(const Tagged& a, const Tagged& b)
    {
        return either_single(a, b) ? single(a.number() + b.number()) : Tagged(a.integer_ + b.integer_);
    }
    friend Tagged operator-(const Tagged& a, const Tagged& b)
    {
        return either_single(a, b) ? single(a.number() - b.number()) : Tagged(a.integer_ - b.integer_);
    }
    friend Tagged operator*(const Tagged& a, const Tagged& b)
    {
        return either_single(a, b) ? single(a.number() * b.number()) : Tagged(a.integer_ * b.integer_);
    }
    // Remainder: both sides rounded to integers, the result taking the sign
    // of the dividend.
    friend Tagged operator%(const Tagged& a, const Tagged& b)
    {
        const std::int32_t divisor = b.to_int32();
        if (divisor == 0)
            division_by_zero();
        return Tagged(a.to_int32() % divisor);
    }

private:
    bool is_single() const { return kind_ == Kind::Single; }
    static bool either_single(const Tagged& a, const Tagged& b) { return a.is_single() || b.is_single(); }

    static std::int16_t checked(int v)
    {
        if (v < INT16_MIN || v > INT16_MAX)
            overflow();
        return static_cast<std::int16_t>(v);
    }
    // A float result, computed in single precision.
    static Tagged single(double v);
    std::int32_t single_to_int32() const;
    [[noreturn]] static void overflow();
    [[noreturn]] static void division_by_zero();

    Kind kind_ = Kind::Empty;
    std::int16_t integer_ = 0; // 0 while empty
    float single_ = 0.0f;
};

} // namespace platform
