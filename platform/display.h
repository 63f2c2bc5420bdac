#pragma once

#include <QString>

namespace platform {

// Chooses the window system before the toolkit starts, and returns why the
// window cannot be shown, or an empty text when it can be tried.
//
// The window's placement and its title bar without buttons rest on X
// window-manager hints, which Wayland does not give to clients, so the
// program runs on X: on a Wayland desktop through its X compatibility
// server (Xwayland), which sets DISPLAY. A QT_QPA_PLATFORM that the user
// sets is kept.
QString choose_display();

} // namespace platform
