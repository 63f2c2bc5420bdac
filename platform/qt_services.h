/*
 * Carries out the handler services on the program's Qt window, picture box, timer and image array
 * by passing each call on to one of them. It holds only references, so those four objects must
 * outlive it.
 */
#pragma once

#include "services.h"

namespace platform {

class Form;
class ImageArray;
class PictureBox;
class TimerControl;

// The services on a Qt window and its controls.
class QtServices : public Services {
public:
    QtServices(Form& form, PictureBox& box, TimerControl& timer, const ImageArray& images)
        : form_(form), box_(box), timer_(timer), images_(images)
    {
    }

    void set_picture(const Picture& picture) override;
    void set_interval(std::int32_t milliseconds) override;
    Picture element_lookup(std::int16_t index) override;
    void let_pending_events_run() override;
    void before_ending() override;
    // Both ending calls leave through std::exit, so the stack is not unwound and no destructor of
    // a local object runs.
    [[noreturn]] void end_program() override;
    [[noreturn]] void runtime_error(std::string_view message) override;

private:
    Form& form_;
    PictureBox& box_;
    TimerControl& timer_;
    const ImageArray& images_;
};

} // namespace platform
