#pragma once

#include "animation_window/tarnwick_valve.h"
#include "platform/services.h"

#include <QImage>

#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// A recording stand-in for the platform: logs every call in order, holds
// nineteen distinct small pictures as Image1, and runs queued events when
// the handlers let pending events run. Ending the program throws Ended, so
// a test sees where the program would have stopped.
class FakeServices : public platform::Services {
public:
    struct Ended {
        int status;
    };

    FakeServices()
    {
        for (int e = 0; e < 19; ++e)
            images[e] = std::make_shared<const QImage>(e + 1, 1, QImage::Format_RGB32);
    }

    void set_picture(const platform::Picture& picture) override
    {
        shown = picture;
        log.push_back("show " + name_of(picture));
    }
    void set_interval(std::int32_t milliseconds) override
    {
        interval = milliseconds;
        log.push_back("interval " + std::to_string(milliseconds));
    }
    platform::Picture element_lookup(std::int16_t index) override
    {
        log.push_back("lookup " + std::to_string(index));
        if (index < 0 || index > 18)
            throw platform::RuntimeError("control array element does not exist");
        return images[index];
    }
    void let_pending_events_run() override
    {
        log.push_back("events");
        std::deque<std::function<void()>> now;
        now.swap(queued);
        for (auto& event : now)
            event();
        if (each_time)
            each_time();
    }
    void before_ending() override { log.push_back("before ending"); }
    [[noreturn]] void end_program() override
    {
        log.push_back("end");
        throw Ended{0};
    }
    [[noreturn]] void runtime_error(std::string_view message) override
    {
        log.push_back("error " + std::string(message));
        throw Ended{1};
    }

    // "Image1(e)" for the picture of element e, "nothing" for an empty one.
    std::string name_of(const platform::Picture& picture) const
    {
        for (int e = 0; e < 19; ++e)
            if (picture == images[e])
                return "Image1(" + std::to_string(e) + ")";
        return picture ? "unknown" : "nothing";
    }

    std::array<platform::Picture, 19> images;
    std::vector<std::string> log;
    std::deque<std::function<void()>> queued; // run at the next let-pending-events point
    std::function<void()> each_time;          // run at every one
    platform::Picture shown;
    std::int32_t interval = 500;
};

// The window's handlers on the fake, each called as the platform calls it.
struct FakeWindow {
    FakeServices services;
    Tarnwick_Valve w{services};

    template <typename Handler> void call(Handler&& handler) { platform::call_handler(services, handler); }

    void activate() { call([&] { w.Form_Activate(); }); }
    void tick() { call([&] { w.Timer1_Timer(); }); }
    void key(char16_t c) { call([&] { w.Picture1_KeyPress(static_cast<std::int16_t>(c)); }); }
    void click() { call([&] { w.Picture1_Click(); }); }
    void double_click() { call([&] { w.Picture1_DblClick(); }); }
    void move(float X, float Y) { call([&] { w.Picture1_MouseMove(0, 0, X, Y); }); }

    // The slot of the frame table that the last tick showed, -1 for none.
    int slot_shown() const
    {
        for (int s = 0; s < Tarnwick_Valve::frame_slots; ++s)
            if (services.shown && services.shown == w.frame_slot(s))
                return s;
        return -1;
    }
};
