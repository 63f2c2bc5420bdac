/*
 * Tests platform::Tagged and the platform rounding helpers. An empty Tagged compares and adds as
 * integer zero, and assigning it makes the target empty. Integer arithmetic stays Integer; a
 * Single operand makes the result Single, except for %, which rounds its operands half to even and
 * yields an Integer with the dividend's sign. Division by zero or empty, leaving the integer
 * range, and float overflow all throw RuntimeError. float_to_int32 and float_to_int16 round halves
 * to the even neighbour and throw when the rounded value or NaN falls outside the target type.
 */
#include "platform/rounding.h"
#include "platform/runtime_error.h"
#include "platform/tagged.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using platform::RuntimeError;
using platform::Tagged;

TEST(Tagged, EmptyReadsAsZeroAndCopiesAsEmpty)
{
    const Tagged empty;
    EXPECT_TRUE(empty == 0);
    EXPECT_FALSE(empty != 0);
    EXPECT_TRUE(empty < 1);
    EXPECT_TRUE(Tagged(-0.5f) < empty);
    EXPECT_EQ((empty + 1).number(), 1);
    // Empty plus empty is Integer, not Single, so an empty operand counts as integer zero.
    EXPECT_EQ((empty + empty).kind(), Tagged::Kind::Integer);

    Tagged copy = Tagged(7);
    copy = empty;
    EXPECT_TRUE(copy.is_empty());
}

TEST(Tagged, ArithmeticKeepsKinds)
{
    struct Case {
        Tagged result;
        Tagged::Kind kind;
        double value;
    };
    const Case cases[] = {
        {Tagged(16) + Tagged(17), Tagged::Kind::Integer, 33},
        {Tagged(3) - Tagged(5), Tagged::Kind::Integer, -2},
        {Tagged(0) * Tagged(18), Tagged::Kind::Integer, 0},
        {Tagged(33) % Tagged(18), Tagged::Kind::Integer, 15},
        {Tagged(-1) % Tagged(18), Tagged::Kind::Integer, -1}, // sign of the dividend
        {Tagged(1.5f) + Tagged(1), Tagged::Kind::Single, 2.5},
        {Tagged(2.5f) % Tagged(18), Tagged::Kind::Integer, 2}, // operands rounded half to even
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.result.kind(), c.kind);
        EXPECT_EQ(c.result.number(), c.value);
    }
}

TEST(Tagged, ComparesAcrossKinds)
{
    EXPECT_TRUE(Tagged(2.0f) == Tagged(2));
    // 1.9999f stays below 2, so a Single is compared with an Integer without rounding it first.
    EXPECT_TRUE(Tagged(1.9999f) < Tagged(2));
    EXPECT_FALSE(Tagged(2) < Tagged(2.0f));
    EXPECT_TRUE(Tagged(-3) != Tagged(3));
}

TEST(Tagged, FaultsAreRunTimeErrors)
{
    EXPECT_THROW(Tagged(5) % Tagged(), RuntimeError);
    EXPECT_THROW(Tagged(5) % Tagged(0), RuntimeError);
    // 32767 is the top of the Integer range, so adding 1 throws instead of wrapping to -32768.
    EXPECT_THROW(Tagged(32767) + Tagged(1), RuntimeError);
    EXPECT_THROW(Tagged(40000), RuntimeError);
    EXPECT_THROW(Tagged(3e38f) * Tagged(10), RuntimeError);
}

TEST(Rounding, HalvesGoToTheEvenNeighbour)
{
    const std::pair<double, int> cases[] = {
        {2.5, 2}, {1.5, 2}, {0.5, 0}, {-0.5, 0}, {-1.5, -2}, {-2.5, -2},
        {1.4999999, 1}, {1.5000001, 2}, {-0.5000001, -1}, {2147483647.0, 2147483647},
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(platform::float_to_int32(value), expected) << value;
}

TEST(Rounding, OutOfRangeIsAnOverflow)
{
    EXPECT_THROW(platform::float_to_int32(2147483647.5 + 1), RuntimeError);
    EXPECT_THROW(platform::float_to_int32(std::numeric_limits<double>::quiet_NaN()), RuntimeError);
    EXPECT_THROW(platform::float_to_int16(32767.5), RuntimeError);
    // -32768.4 rounds to the int16 minimum and fits, while 32767.5 above rounds to the even 32768
    // and overflows.
    EXPECT_EQ(platform::float_to_int16(-32768.4), -32768);
}
