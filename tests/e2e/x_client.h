#pragma once

#include <QString>

#include <xcb/xcb.h>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace e2e {

// A connection of the test's own to an X server, for what the X tools
// cannot do: send a client message, ask the window manager a question.
class XClient {
public:
    explicit XClient(const QString& display);
    ~XClient();
    XClient(const XClient&) = delete;
    XClient& operator=(const XClient&) = delete;

    bool connected() const { return !xcb_connection_has_error(connection_); }
    xcb_window_t root() const { return root_; }
    xcb_atom_t atom(const char* name) const;

    // Sends a 32-bit client message of `type` about `window` to
    // `destination`, for the clients that selected `mask` there, and
    // returns once the server has dealt with it: flushed alone, a message
    // sent just before the connection closes does not always arrive.
    void send(xcb_window_t destination, std::uint32_t mask, xcb_window_t window, xcb_atom_t type,
              std::array<std::uint32_t, 5> data) const;

    // A window of this connection's own, never mapped, and its end. Like
    // every request here, the creation reaches the server before anything
    // asked later on this connection.
    xcb_window_t create_window() const;
    void destroy_window(xcb_window_t window) const;

    // Sets a property of 32-bit values of `type`, as a window manager sets
    // those of the root window.
    void set_property(xcb_window_t window, xcb_atom_t name, xcb_atom_t type, const std::vector<std::uint32_t>& values) const;

    // A property of 32-bit values, if set.
    std::optional<std::vector<std::uint32_t>> property(xcb_window_t window, xcb_atom_t name) const;

private:
    // Returns once the server has handled every request sent before.
    void sync() const;

    xcb_connection_t* connection_;
    xcb_window_t root_ = XCB_WINDOW_NONE;
};

} // namespace e2e
