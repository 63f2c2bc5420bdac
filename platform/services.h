#pragma once

#include "picture.h"
#include "runtime_error.h"

#include <cstdint>
#include <string_view>

namespace platform {

// What the window's handlers ask of the platform. The program runs on a Qt
// implementation; tests run the same handlers on a recording fake.
class Services {
public:
    virtual ~Services() = default;

    // Makes the picture the one that Picture1 shows; an empty one leaves
    // the box blank.
    virtual void set_picture(const Picture& picture) = 0;

    // Gives Timer1 its interval in milliseconds.
    virtual void set_interval(std::int32_t milliseconds) = 0;

    // The picture held by element `index` of Image1. An index with no
    // element raises RuntimeError.
    virtual Picture element_lookup(std::int16_t index) = 0;

    // Runs the handlers of the events already queued, each to its end.
    virtual void let_pending_events_run() = 0;

    // The window method called just before the program ends.
    virtual void before_ending() = 0;

    // Ends the program at once, with exit status 0.
    [[noreturn]] virtual void end_program() = 0;

    // Reports a run-time error and ends the program with a non-zero status.
    [[noreturn]] virtual void runtime_error(std::string_view message) = 0;
};

// Runs one event handler. A RuntimeError that it raises goes to
// Services::runtime_error, so no exception leaves a handler.
template <typename Handler> void call_handler(Services& services, Handler&& handler)
{
    try {
        handler();
    } catch (const RuntimeError& error) {
        services.runtime_error(error.what());
    }
}

} // namespace platform
