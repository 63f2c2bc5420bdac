#include "fake_services.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(MouseMove, ModeZeroSetsTheIntervalFromThePosition)
{
    struct Case {
        float X, Y;
        int interval;
    };
    const Case cases[] = {
        {0.0f, 0.0f, 1},                // the box's top-left corner
        {14.955003f, 14.925012f, 1},    // its far corner: X x Y < 224
        {10.0f, 25.0f, 2},              // 250: v = 1.5, half to even
        {-10.0f, 25.0f, 0},             // -250: 0.5
        {30.0f, 25.0f, 2},              // 750: 2.5
        {-30.0f, 25.0f, 0},             // -750: -0.5
        {1.9531374f, 127.999184f, 1},   // a hair below 250, though 250 in single precision
        {-40.0f, 25.0f, -1},            // a captured drag far outside the box
        {100.0f, 100.0f, 21},
    };
    for (const Case& c : cases) {
        FakeWindow f;
        f.w.n = 1;
        f.move(c.X, c.Y);
        EXPECT_EQ(f.services.log, (std::vector<std::string>{"interval " + std::to_string(c.interval)}))
            << c.X << " x " << c.Y;
        EXPECT_EQ(f.w.n.number(), 1) << "mode 0 leaves the command alone";
        EXPECT_EQ(f.w.XYold.kind(), platform::Tagged::Kind::Single);
        EXPECT_EQ(f.w.XYold.number(), static_cast<double>(c.X + c.Y));
    }
}

// In mode 1 each move steps one frame by the change of X + Y since the
// previous move, mode 0 moves included; the interval stays as it was.
TEST(MouseMove, ModeOneStepsByTheDirectionOfTheMove)
{
    struct Move {
        float X, Y;
        int command;
    };
    FakeWindow f;
    f.activate();
    f.move(5.0f, 5.0f); // mode 0: sets the interval and X + Y = 10
    f.click();
    f.services.log.clear();
    const Move moves[] = {
        {4.0f, 5.0f, -2},   // left
        {4.0f, 6.0f, 2},    // down
        {4.0f, 6.0f, 2},    // no change of position
        {4.0f, 5.5f, -2},   // up
        {6.0f, 5.5f, 2},    // right
        {7.0f, 4.0f, -2},   // slanting, the sum falls
        {-9.0f, -9.0f, -2}, // captured far outside
    };
    for (const Move& move : moves) {
        f.move(move.X, move.Y);
        EXPECT_EQ(f.w.n.number(), move.command) << move.X << ", " << move.Y;
    }
    EXPECT_TRUE(f.services.log.empty()) << "mode 1 neither shows nor sets the interval";
}

TEST(MouseMove, FirstMoveInModeOneComparesWithZero)
{
    for (auto [X, Y, command] : {std::tuple{0.0f, 0.0f, 2}, {3.0f, 1.0f, 2}, {-2.0f, 1.0f, -2}}) {
        FakeWindow f;
        f.click();
        f.move(X, Y);
        EXPECT_EQ(f.w.n.number(), command);
    }
}

TEST(MouseMove, NonFiniteCoordinatesAreARunTimeError)
{
    FakeWindow f;
    EXPECT_THROW(f.move(INFINITY, 1.0f), FakeServices::Ended);
    EXPECT_EQ(f.services.log, (std::vector<std::string>{"error overflow"}));
}
