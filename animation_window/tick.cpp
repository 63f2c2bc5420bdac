#include "tarnwick_valve.h"

// The tick: carries out the pending command `n`, then shows one slot of the
// frame table. Each step reads what the steps before it left, so one tick
// can pass two steps: -1 passes steps 2 and 7, 3 passes steps 3 and 6, which
// is why a run takes two frames at its first tick.
//
// Commands: 1 keep running (backward while m = 1), 0 stand still, -1 start
// running backward, 3 start running forward, -2 / 2 step one frame back /
// forward and stand still (during a run they only stop it), -3 show slot 0.
void Tarnwick_Valve::Timer1_Timer()
{
    // 1. Slot 0, and nothing else read or written; -3 stays pending.
    if (n == -3) {
        services_.set_picture(frame(0));
        return;
    }

    // Until the starting state sets v2 there is no modulus to step by: a
    // command given while the frame table is still filling waits, and the
    // starting state replaces it.
    if (v2 != 0) {
        // 2. Start running backward.
        if (n == -1) {
            l = (l + v1) % v2;
            mm = 0;
            m = 1;
            n = 1;
        }
        // 3. Start running forward.
        if (n == 3) {
            l = (l + 1) % v2;
            m = 0;
            mm = 1;
            n = 1;
        }
        // 4. One frame back and stand still; during a run, only stop.
        if (n == -2) {
            l = (((l + v1) + m) + mm) % v2;
            mm = 0;
            m = 0;
            n = 0;
        }
        // 5. One frame forward and stand still; during a run, only stop.
        if (n == 2) {
            l = (((l + 1) - m) - mm) % v2;
            mm = 0;
            m = 0;
            n = 0;
        }
        // 6. Keep running forward. Both comparisons are made.
        const bool moving = n != 0;
        const bool forward = m == 0;
        if (moving && forward)
            l = (l + n) % v2;
        // 7. Keep running backward.
        if (m == 1)
            l = (l + v1) % v2;
    }

    // 8. Show the frame at position l.
    services_.set_picture(frame(((1 + l) + (hl * v2)).to_int32()));
}
