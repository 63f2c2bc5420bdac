#include "frame_extents.h"

#include <QByteArray>
#include <QtGlobal>

#include <xcb/xcb.h>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <future>
#include <system_error>
#include <thread>

namespace platform {

namespace {

// A reply of xcb, which the caller frees.
template <typename Reply>
using Owned = std::unique_ptr<Reply, decltype(&std::free)>;

template <typename Reply>
Owned<Reply> owned(Reply* reply)
{
    return Owned<Reply>(reply, &std::free);
}

xcb_atom_t atom(xcb_connection_t* connection, xcb_intern_atom_cookie_t cookie)
{
    const auto reply = owned(xcb_intern_atom_reply(connection, cookie, nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

xcb_intern_atom_cookie_t ask_atom(xcb_connection_t* connection, const char* name)
{
    return xcb_intern_atom(connection, false, static_cast<std::uint16_t>(std::strlen(name)), name);
}

bool supported(xcb_connection_t* connection, xcb_window_t root, xcb_atom_t list, xcb_atom_t wanted)
{
    const auto reply =
        owned(xcb_get_property_reply(connection, xcb_get_property(connection, false, root, list, XCB_ATOM_ATOM, 0, 4096), nullptr));
    if (!reply || reply->format != 32)
        return false;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    for (int i = 0; i < count; ++i)
        if (atoms[i] == wanted)
            return true;
    return false;
}

// The window's _NET_FRAME_EXTENTS (left, right, top, bottom), if set.
std::optional<QMargins> extents(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property)
{
    const auto reply = owned(xcb_get_property_reply(
        connection, xcb_get_property(connection, false, window, property, XCB_ATOM_CARDINAL, 0, 4), nullptr));
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 16)
        return std::nullopt;
    const auto* v = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    return QMargins(int(v[0]), int(v[2]), int(v[1]), int(v[3]));
}

// Asks on `connection`, for its screen `screen_number`, the one the window
// opens on, and waits for the answer until `give_up` becomes readable.
std::optional<QMargins> ask_and_wait(xcb_connection_t* connection, int screen_number, int give_up)
{
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screen_number && screens.rem; ++i)
        xcb_screen_next(&screens);
    if (!screens.rem)
        return std::nullopt;
    const xcb_window_t root = screens.data->root;

    const auto supported_cookie = ask_atom(connection, "_NET_SUPPORTED");
    const auto request_cookie = ask_atom(connection, "_NET_REQUEST_FRAME_EXTENTS");
    const auto extents_cookie = ask_atom(connection, "_NET_FRAME_EXTENTS");
    const auto motif_cookie = ask_atom(connection, "_MOTIF_WM_HINTS");
    const xcb_atom_t supported_list = atom(connection, supported_cookie);
    const xcb_atom_t request = atom(connection, request_cookie);
    const xcb_atom_t property = atom(connection, extents_cookie);
    const xcb_atom_t motif = atom(connection, motif_cookie);
    if (!supported(connection, root, supported_list, request))
        return std::nullopt;

    // The question is asked for a stand-in: an unmapped window with a title
    // bar and a border and no buttons, as the real one will have. Qt marks
    // such a window with Motif hints that leave the decorations unset, and
    // metacity then reads the unset field as "no frame" and answers 0 for
    // each side, although it frames the window when it maps it. The answer
    // comes as a property of the stand-in, so its property changes are
    // reported.
    const xcb_window_t stand_in = xcb_generate_id(connection);
    const std::uint32_t reported = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, stand_in, root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &reported);
    enum : std::uint32_t { functions_set = 1, decorations_set = 2, move = 4, border = 2, title = 8 };
    const std::uint32_t hints[5] = {functions_set | decorations_set, move, border | title, 0, 0};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, stand_in, motif, motif, 32, 5, hints);

    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = stand_in;
    message.type = request;
    xcb_send_event(connection, false, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);

    // Asleep until the server reports something or the question is given
    // up: a window manager that never answers costs nothing meanwhile.
    std::optional<QMargins> frame;
    pollfd waits[] = {{xcb_get_file_descriptor(connection), POLLIN, 0}, {give_up, POLLIN, 0}};
    while (!xcb_connection_has_error(connection)) {
        while (const auto event = owned(xcb_poll_for_event(connection))) {
            const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(event.get());
            if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY && change->atom == property && !frame)
                frame = extents(connection, stand_in, property);
        }
        if (frame)
            break;
        waits[0].revents = waits[1].revents = 0;
        if (::poll(waits, 2, -1) < 0 && errno != EINTR)
            break;
        if (waits[1].revents)
            break;
    }
    xcb_destroy_window(connection, stand_in);
    xcb_flush(connection);
    return frame;
}

} // namespace

struct FrameExtents::Question {
    // Written once to end the thread's wait.
    const int give_up = ::eventfd(0, EFD_CLOEXEC);
    std::promise<std::optional<QMargins>> promise;
    std::future<std::optional<QMargins>> answer = promise.get_future();
    std::thread thread;

    void stop_waiting() const
    {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = ::write(give_up, &one, sizeof one);
    }

    ~Question()
    {
        if (thread.joinable()) {
            stop_waiting();
            thread.join();
        }
        if (give_up >= 0)
            ::close(give_up);
    }
};

FrameExtents::FrameExtents() = default;
FrameExtents::FrameExtents(FrameExtents&&) noexcept = default;
FrameExtents& FrameExtents::operator=(FrameExtents&&) noexcept = default;
FrameExtents::~FrameExtents() = default;

FrameExtents FrameExtents::ask()
{
    FrameExtents frame;
    // Only where the window will go to an X server: the toolkit's platform
    // is chosen, before this is made, in the environment.
    if (!qgetenv("QT_QPA_PLATFORM").startsWith("xcb") || qEnvironmentVariableIsEmpty("DISPLAY"))
        return frame;
    auto question = std::make_unique<Question>();
    if (question->give_up < 0)
        return frame;
    try {
        question->thread = std::thread([q = question.get()] {
            int screen_number = 0;
            xcb_connection_t* connection = xcb_connect(nullptr, &screen_number);
            std::optional<QMargins> answer;
            if (!xcb_connection_has_error(connection))
                answer = ask_and_wait(connection, screen_number, q->give_up);
            xcb_disconnect(connection);
            q->promise.set_value(answer);
        });
    } catch (const std::system_error&) {
        // No thread to be had: no answer, and the client area is centred.
        return frame;
    }
    frame.question_ = std::move(question);
    return frame;
}

std::optional<QMargins> FrameExtents::get(std::chrono::milliseconds grace)
{
    if (!question_ || !question_->answer.valid())
        return std::nullopt;
    if (question_->answer.wait_for(grace) != std::future_status::ready) {
        question_->stop_waiting();
        return std::nullopt;
    }
    return question_->answer.get();
}

} // namespace platform
