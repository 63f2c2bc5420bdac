#pragma once

#include <QMargins>

#include <future>
#include <optional>

namespace platform {

// The frame (title bar and borders) that the window manager will put around
// the window once it is shown, asked for before the window exists so that it
// can be placed frame and all, without a jump. Making it starts the
// question on a thread and an X connection of its own, so that the window
// manager answers while the program starts; `get` waits for the answer.
// Nothing when the window system is not X, when the window manager does not
// offer the answer (EWMH _NET_REQUEST_FRAME_EXTENTS) or when it has not
// answered within `timeout_ms`.
class FrameExtents {
public:
    FrameExtents() = default; // asks nothing
    explicit FrameExtents(int timeout_ms);

    // Once only.
    std::optional<QMargins> get();

private:
    std::future<std::optional<QMargins>> answer_;
};

} // namespace platform
