#pragma once

#include <QMargins>
#include <QWidget>

#include <optional>

namespace platform {

// The frame (title bar and borders) that the window manager will put around
// `window` once it is shown, asked for before the window is mapped so that
// it can be placed frame and all, without a jump. Creates the native window.
// Nothing when the window system is not X, when the window manager does not
// offer the answer (EWMH _NET_REQUEST_FRAME_EXTENTS) or when it has not
// answered within `timeout_ms`.
std::optional<QMargins> frame_extents_before_mapping(QWidget& window, int timeout_ms);

} // namespace platform
