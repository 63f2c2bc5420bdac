/*
 * Gives the tests a raw xcb connection of their own to one display, its root window taken from the
 * first screen the server lists. Atoms, windows and 32-bit properties go through it; send and
 * set_property end with a round trip (sync), so their effect is on the server before the call
 * returns, while destroy_window only flushes. xcb's replies are malloc'd, and owned hands them to
 * a unique_ptr that frees them; a failed request gives a null reply, which each caller checks.
 */
#include "x_client.h"

#include <cstdlib>
#include <cstring>
#include <memory>

namespace e2e {

namespace {

// A reply of xcb, which the caller frees.
template <typename Reply>
std::unique_ptr<Reply, decltype(&std::free)> owned(Reply* reply)
{
    return {reply, &std::free};
}

} // namespace

XClient::XClient(const QString& display) : connection_(xcb_connect(display.toLatin1().constData(), nullptr))
{
    // On a failed connection root_ stays XCB_WINDOW_NONE.
    if (connected())
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
}

XClient::~XClient() { xcb_disconnect(connection_); }

xcb_atom_t XClient::atom(const char* name) const
{
    // With only_if_exists false the server creates the atom if it is not there yet.
    const auto reply = owned(xcb_intern_atom_reply(
        connection_, xcb_intern_atom(connection_, false, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

void XClient::send(xcb_window_t destination, std::uint32_t mask, xcb_window_t window, xcb_atom_t type,
                   std::array<std::uint32_t, 5> data) const
{
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = type;
    std::memcpy(message.data.data32, data.data(), sizeof message.data.data32);
    xcb_send_event(connection_, false, destination, mask, reinterpret_cast<const char*>(&message));
    sync();
}

xcb_window_t XClient::create_window() const
{
    const xcb_window_t window = xcb_generate_id(connection_);
    // A 1x1 window at 0,0 with no border, a child of the root.
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window, root_, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    return window;
}

void XClient::destroy_window(xcb_window_t window) const
{
    xcb_destroy_window(connection_, window);
    xcb_flush(connection_);
}

void XClient::set_property(xcb_window_t window, xcb_atom_t name, xcb_atom_t type,
                           const std::vector<std::uint32_t>& values) const
{
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, name, type, 32,
                        static_cast<std::uint32_t>(values.size()), values.data());
    sync();
}

std::optional<std::vector<std::uint32_t>> XClient::property(xcb_window_t window, xcb_atom_t name) const
{
    const auto reply = owned(xcb_get_property_reply(
        connection_, xcb_get_property(connection_, false, window, name, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024), nullptr));
    // An unset property comes back with format 0, so it gives nullopt here.
    if (!reply || reply->format != 32)
        return std::nullopt;
    const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    // The length is in bytes: 8 bytes give 2 values.
    return std::vector<std::uint32_t>(values, values + xcb_get_property_value_length(reply.get()) / 4);
}

// GetInputFocus is a cheap request with a reply; waiting for that reply means every earlier
// request has been handled.
void XClient::sync() const { std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr)); }

} // namespace e2e
