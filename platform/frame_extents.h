#pragma once

#include <QMargins>

#include <chrono>
#include <memory>
#include <optional>

namespace platform {

// The frame (title bar and borders) that the window manager will put around
// the window once it is shown, asked for before the window exists so that it
// can be placed frame and all, without a jump. `ask` starts the question on
// a thread and an X connection of its own, so that the window manager
// answers while the program starts; `get` takes the answer if it has come.
// Nothing when the window system is not X, when the window manager does not
// offer the answer (EWMH _NET_REQUEST_FRAME_EXTENTS) or has not given it by
// the time the window is ready to show: some window managers list the
// request and never answer it, and the window is not held back for them.
class FrameExtents {
public:
    FrameExtents(); // asks nothing
    static FrameExtents ask();
    FrameExtents(FrameExtents&&) noexcept;
    FrameExtents& operator=(FrameExtents&&) noexcept;
    ~FrameExtents(); // gives up the question and waits for its thread

    // The answer if it is there within `grace`; the question is given up
    // either way. Once only.
    std::optional<QMargins> get(std::chrono::milliseconds grace);

private:
    struct Question;
    std::unique_ptr<Question> question_;
};

} // namespace platform
