// The window around the handlers as the user meets it: the picture box's
// edge, a window destroyed from outside, a start on a Wayland desktop.

#include "program_test.h"

#include <QPoint>

namespace e2e {
namespace {

// Points of the client area: on the box's 2-pixel edge along the left and
// the top, and well inside the box.
constexpr QPoint left_edge{1, 100};
constexpr QPoint top_edge{320, 1};
constexpr QPoint on_the_box{300, 300};

using EdgeTest = ProgramTest;

TEST_F(EdgeTest, IsSunkenInTwoTonesAlongTheTopAndTheLeft)
{
    // Along the top and the left an outer shadow grey, then a line close to
    // black, then the inside; the box's right and bottom edges lie beyond
    // the client area. Looked at once a drawing shows: before its first
    // paint (later under the sanitizers) the window is still black.
    ASSERT_NE(wait_for_drawing(), timed_out) << "seen: " << history();
    const QImage shot = program.screenshot();
    ASSERT_EQ(shot.size(), QSize(636, 538));
    const QRgb outer = qRgb(128, 128, 128), inner = qRgb(64, 64, 64);
    int wrong = 0;
    for (int along = 0; along < 536 && wrong < 5; ++along) {
        const struct {
            QPoint at;
            QRgb tone;
        } expected[] = {{{0, along}, outer}, {{along, 0}, outer}, {{1, along + 1}, inner}, {{along + 1, 1}, inner}};
        for (const auto& e : expected)
            if ((shot.pixel(e.at) & 0xffffff) != (e.tone & 0xffffff)) {
                ++wrong;
                ADD_FAILURE() << "pixel (" << e.at.x() << ", " << e.at.y() << ") is #" << std::hex
                              << (shot.pixel(e.at) & 0xffffff) << ", not #" << (e.tone & 0xffffff);
            }
    }
}

TEST_F(EdgeTest, ClicksAndMovesOnTheEdgeReachNoHandler)
{
    ASSERT_NE(wait_for_drawing(), timed_out) << "seen: " << history();

    // In mouse mode 0 a move over the box makes the ticks fast; over the
    // edge it does nothing. Neither does a click there (it would switch to
    // mouse mode 1) nor a double-click (it would end the program).
    program.move_to(left_edge);
    program.click(1);
    program.move_to(top_edge);
    program.click(1, 2);
    EXPECT_TRUE(ticks_slow());
    ASSERT_TRUE(program.running()) << "ended by a double-click on the edge";

    // Still mouse mode 0: a move over the box makes the ticks fast, where
    // in mouse mode 1 it would step one frame and stop.
    program.move_to(on_the_box);
    EXPECT_TRUE(ticks_fast());
}

TEST_F(EdgeTest, InMouseModeOneMovesAlongTheTopEdgeDoNotStep)
{
    ASSERT_NE(wait_for_drawing(), timed_out) << "seen: " << history();
    program.move_to(on_the_box);
    program.click(1); // mouse mode 1
    program.move_by({20, 0});
    const int still = settled_frame(700);
    ASSERT_GE(still, 1) << "the first move in mouse mode 1 did not stop the run; seen: " << history();

    // Up to the edge (X + Y falls: a step back, were it reported), then
    // along it both ways.
    for (const QPoint p : {top_edge, top_edge + QPoint(60, 0), QPoint(100, 0)})
        program.move_to(p);
    EXPECT_TRUE(keeps_showing(still, 1300));

    // The inside still steps, compared with the last move reported there.
    program.move_to(on_the_box + QPoint(100, 0));
    EXPECT_EQ(name_of(next_frame(still)), name_of(drawing_after(still, 1))) << "seen: " << history();
}

using DestroyedWindowTest = ProgramTest;

TEST_F(DestroyedWindowTest, EndsTheProgramWithOneLineAndStatus1)
{
    ASSERT_NE(wait_for_drawing(), timed_out) << "seen: " << history();
    session.tool("xdotool", {"windowclose", program.window()});
    ASSERT_TRUE(program.wait_for_exit(10000)) << "still running 10 s after its window was destroyed";
    EXPECT_EQ(program.exit_status(), 1);
    const QByteArray said = program.standard_error();
    EXPECT_TRUE(said.count('\n') == 1 && said.endsWith('\n') && said.contains("destroyed")) << said.toStdString();
}

// A Wayland desktop with its X compatibility server: both DISPLAY and
// WAYLAND_DISPLAY are set. The program uses X and says nothing about it.
class WaylandDesktopTest : public ProgramTest {
protected:
    void SetUp() override
    {
        program.set_environment("WAYLAND_DISPLAY", "wayland-0");
        ProgramTest::SetUp();
    }
};

TEST_F(WaylandDesktopTest, RunsOnXAndSaysNothing)
{
    ASSERT_NE(wait_for_drawing(), timed_out) << "seen: " << history();
    program.key("Escape");
    ASSERT_TRUE(program.wait_for_exit(10000)) << "still running after Esc";
    EXPECT_EQ(program.exit_status(), 0);
    EXPECT_EQ(program.standard_error().toStdString(), "");
}

} // namespace
} // namespace e2e
