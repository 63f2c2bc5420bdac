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
class Tagged {
public:
    enum class Kind { Empty, Integer, Single };

    Tagged() = default;
    Tagged(int v);   // NOLINT(google-explicit-constructor): literals read as tagged integers
    Tagged(float v); // NOLINT(google-explicit-constructor)

    Kind kind() const { return kind_; }
    bool is_empty() const { return kind_ == Kind::Empty; }

    // The number held, empty as 0.
    double number() const;

    std::int16_t to_int16() const;
    std::int32_t to_int32() const;

    friend bool operator==(const Tagged& a, const Tagged& b) { return a.number() == b.number(); }
    friend bool operator<(const Tagged& a, const Tagged& b) { return a.number() < b.number(); }

    friend Tagged operator+(const Tagged& a, const Tagged& b);
    friend Tagged operator-(const Tagged& a, const Tagged& b);
    friend Tagged operator*(const Tagged& a, const Tagged& b);
    // Remainder: both sides rounded to integers, the result taking the sign
    // of the dividend.
    friend Tagged operator%(const Tagged& a, const Tagged& b);

private:
    Kind kind_ = Kind::Empty;
    std::int16_t integer_ = 0;
    float single_ = 0.0f;
};

} // namespace platform
