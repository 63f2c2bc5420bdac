// Steering the animation as a user does: typed characters, clicks and mouse
// moves on the picture box, watched through screenshots.

#include "program_test.h"

#include <QElapsedTimer>
#include <QPoint>

#include <ostream>
#include <set>
#include <vector>

namespace e2e {
namespace {

class SteeringTest : public ProgramTest {
protected:
    // Stops the run that starts by itself (a "." during that run steps once
    // and stops it) and returns the drawing it stands still at. From
    // standing still, what a command does shows whenever its tick comes.
    int stand_still()
    {
        if (wait_for_drawing() == timed_out)
            return timed_out;
        program.type(".");
        return settled_frame();
    }
};

// A point well inside the box, in client coordinates.
constexpr QPoint on_the_box{300, 300};

struct KeyCase {
    const char* name;
    const char* typed;
    std::vector<int> steps; // frames moved at each tick after the key, forward positive
    bool then_still;        // the animation stands still after those ticks
};

std::ostream& operator<<(std::ostream& out, const KeyCase& c) { return out << c.name; }

class KeyTest : public SteeringTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyTest, MovesTheAnimationFromStandingStill)
{
    const KeyCase& c = GetParam();
    int shown = stand_still();
    ASSERT_GE(shown, 1) << "the animation did not stand still after \".\"; seen: " << history();

    program.type(c.typed);
    for (int step : c.steps) {
        const int expected = drawing_after(shown, step);
        shown = next_frame(shown);
        ASSERT_EQ(name_of(shown), name_of(expected)) << "seen: " << history();
    }
    if (c.then_still) {
        EXPECT_TRUE(keeps_showing(shown, 1300));
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyTest,
                         ::testing::Values(KeyCase{"Period", ".", {1}, true}, KeyCase{"Asterisk", "*", {1}, true},
                                           KeyCase{"Slash", "/", {-1}, true},
                                           KeyCase{"Minus", "-", {-2, -1, -1}, false},
                                           KeyCase{"Plus", "+", {2, 1, 1}, false},
                                           KeyCase{"Comma", ",", {2, 1, 1}, false},
                                           KeyCase{"Letter", "a", {}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SteeringTest, ExclamationMarkShowsTheColourPictureUntilTheNextCommand)
{
    const int still = stand_still();
    ASSERT_GE(still, 1) << "seen: " << history();

    program.type("!");
    EXPECT_EQ(name_of(next_frame(still)), name_of(0)) << "seen: " << history();
    EXPECT_TRUE(keeps_showing(0, 1300));

    // The frame position was kept: a step goes on from where it stood.
    program.type(".");
    EXPECT_EQ(name_of(next_frame(0)), name_of(drawing_after(still, 1))) << "seen: " << history();
}

struct EndCase {
    const char* name;
    void (*give)(const Program&);
};

std::ostream& operator<<(std::ostream& out, const EndCase& c) { return out << c.name; }

class EndTest : public SteeringTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(EndTest, EndsTheProgramWithStatusZeroWhileItRuns)
{
    ASSERT_NE(wait_for_drawing(), timed_out) << "seen: " << history();
    GetParam().give(program);
    ASSERT_TRUE(program.wait_for_exit(10000)) << "still running";
    EXPECT_EQ(program.exit_status(), 0) << program.standard_error().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Ends, EndTest,
                         ::testing::Values(EndCase{"Escape", [](const Program& p) { p.key("Escape"); }},
                                           EndCase{"DoubleClick",
                                                   [](const Program& p) {
                                                       p.move_to(on_the_box);
                                                       p.click(1, 2);
                                                   }},
                                           EndCase{"CloseRequest", [](const Program& p) { p.request_close(); }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SteeringTest, MouseMoveOverTheBoxMakesTheTicksFast)
{
    ASSERT_NE(wait_for_drawing(), timed_out) << "seen: " << history();
    program.move_to(on_the_box);
    EXPECT_TRUE(ticks_fast());
}

TEST_F(SteeringTest, InMouseModeOneMovesStepAndASecondClickResumesTheRun)
{
    ASSERT_NE(wait_for_drawing(), timed_out) << "seen: " << history();
    program.move_to(on_the_box); // in mouse mode 0 this makes the ticks fast
    program.click(1);            // mouse mode 1; the run goes on until a move

    program.move_by({20, 0});
    int shown = settled_frame(700);
    ASSERT_GE(shown, 1) << "the first move in mouse mode 1 did not stop the run; seen: " << history();

    const struct {
        const char* direction;
        QPoint offset;
        int step;
    } moves[] = {{"right", {20, 0}, 1}, {"down", {0, 20}, 1}, {"left", {-20, 0}, -1}, {"up", {0, -20}, -1}};
    for (const auto& move : moves) {
        SCOPED_TRACE(move.direction);
        const int expected = drawing_after(shown, move.step);
        program.move_by(move.offset);
        shown = next_frame(shown);
        ASSERT_EQ(name_of(shown), name_of(expected)) << "seen: " << history();
        EXPECT_TRUE(keeps_showing(shown, 700));
    }

    // A right click counts as a click too: back to mouse mode 0, and the run
    // that was going on when mode 1 began goes on.
    program.click(3);
    std::set<int> drawings;
    QElapsedTimer clock;
    clock.start();
    while (drawings.size() < 4 && clock.elapsed() < 5000)
        drawings.insert(frame());
    EXPECT_GE(drawings.size(), 4u) << "seen: " << history();
}

} // namespace
} // namespace e2e
