#pragma once

#include "platform/picture.h"
#include "platform/services.h"
#include "platform/tagged.h"

#include <array>
#include <cstdint>

// The program's one window: its variables, its frame table and the
// handlers of its events. The handlers reach the screen, the timer and the
// stored pictures only through platform::Services, so the same code runs in
// the Qt window (window.h) and under the tests' recording fake.
class Tarnwick_Valve {
public:
    explicit Tarnwick_Valve(platform::Services& services) : services_(services) {}

    // Events and their handlers.
    void Form_Activate();                    // fills the frame table, sets the starting state
    void Timer1_Timer();                     // the tick: steps the animation, shows a frame
    void Picture1_KeyPress(std::int16_t KeyAscii);
    void Picture1_Click();                   // toggles the mouse mode
    void Picture1_DblClick();                // ends the program
    void Picture1_MouseMove(std::int16_t Button, std::int16_t Shift, float X, float Y);

    // The animation state, all empty until a handler sets it.
    platform::Tagged l;     // frame position, 0 to 17
    platform::Tagged m;     // 1 while running backward
    platform::Tagged mm;    // 1 while running forward after a run-forward command
    platform::Tagged n;     // pending command
    platform::Tagged m1;    // m, mm and n saved while the mouse mode is 1
    platform::Tagged mm1;
    platform::Tagged n1;
    platform::Tagged nm;    // mouse mode, 0 or 1
    platform::Tagged hl;    // frame bank, 0
    platform::Tagged v1;    // 17: adding it moves one frame backward modulo 18
    platform::Tagged v2;    // 18: the number of animation frames
    platform::Tagged XYold; // X + Y at the previous mouse move

    static constexpr int frame_slots = 19;

    // Read-only view of the frame table, for tests and benchmarks.
    const platform::Picture& frame_slot(int slot) const { return frames[slot]; }

private:
    // Slot `slot` of the frame table; outside 0 to 18 raises a run-time error.
    platform::Picture& frame(std::int32_t slot);

    platform::Services& services_;
    std::array<platform::Picture, frame_slots> frames; // slot 0: the colour picture; 1 to 18: the drawings
};
