#pragma once

#include "design.h"
#include "tarnwick_valve.h"

#include "platform/form.h"
#include "platform/frame_extents.h"
#include "platform/image_array.h"
#include "platform/picture_box.h"
#include "platform/qt_services.h"
#include "platform/timer.h"

#include <chrono>

// The window as the program shows it: built from its design, its controls'
// events bound to the handlers of Tarnwick_Valve.
class Window {
public:
    // Starts decoding the pictures of Image1 on other threads and returns
    // at once: start-up calls it before the toolkit's own start-up, so that
    // the two overlap.
    static platform::Decoding decode_pictures();

    // Builds the window, waits for the pictures and starts Timer1; shows
    // nothing yet. `frame`, where asked for, is the window manager's frame
    // around it, so that the window can be centred frame and all.
    explicit Window(platform::Decoding pictures, platform::FrameExtents frame = {});
    Window() : Window(decode_pictures()) {}

    // Shows the window centred, frame and all if the window manager has
    // told the frame's size by now or within a few milliseconds: one that
    // answers does so long before the window is ready, and one that never
    // answers must not hold it back.
    void show() { form.show_centred(frame_.get(std::chrono::milliseconds(2))); }

    platform::Form form;
    platform::PictureBox Picture1;
    platform::TimerControl Timer1;
    const platform::ImageArray Image1;

private:
    platform::FrameExtents frame_;
    platform::QtServices services_; // before `code`, which is built on it

public:
    Tarnwick_Valve code; // the variables, the frame table and the handlers
};
