#pragma once

#include "pictures.h"
#include "program.h"
#include "x_session.h"

#include <QElapsedTimer>
#include <QImage>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace e2e {

// A test on its own desktop with the program started on it. Each test gets
// a new X server, bus, window manager and program, all stopped at its end,
// so tests run side by side and a failed one leaves nothing behind.
class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // What the box shows now (see Pictures::identify).
    int frame();

    // Watches the box until it shows a frame for which `wanted` is true and
    // returns that frame, or `timed_out`.
    int wait_for(const std::function<bool(int)>& wanted, int timeout_ms);
    // The first drawing shown (one of Image1(1) to (18)).
    int wait_for_drawing(int timeout_ms = 10000);
    // The first frame other than `current`.
    int next_frame(int current, int timeout_ms = 5000);
    // The frame once the box has shown the same for `still_ms` (more than
    // one tick), or `timed_out` if it never stays.
    int settled_frame(int still_ms = 1300, int timeout_ms = 10000);
    // Whether the box shows `expected` at every look during `ms`.
    ::testing::AssertionResult keeps_showing(int expected, int ms);
    // Whether the animation comes to run at the fastest tick rate within
    // `timeout_ms`, or runs no faster than a tick per 500 ms during `ms`.
    ::testing::AssertionResult ticks_fast(int timeout_ms = 6000);
    ::testing::AssertionResult ticks_slow(int ms = 1500);

    // The frames seen so far, each with its time since the program's window
    // was shown, for failure messages.
    std::string history() const { return history_; }

    static const Pictures& pictures();

    XSession session;
    Program program{session};

private:
    QElapsedTimer clock_;
    QElapsedTimer last_look_;
    std::string history_;
    int last_ = timed_out;
    int saved_shots_ = 0;
};

} // namespace e2e
