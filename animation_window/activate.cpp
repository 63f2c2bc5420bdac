#include "tarnwick_valve.h"

#include <cstdint>

// When the window first becomes active: fill the frame table from Image1,
// slot 18 first and slot 0 last, letting queued events run after each
// slot, then set the starting state. Slot s (1 to 18) takes the picture of
// Image1(19 - s), so a rising frame position plays the drawings from
// Image1(18) down to Image1(1); slot 0 takes Image1(0), the colour picture.
void Tarnwick_Valve::Form_Activate()
{
    for (std::int16_t s = 18; s >= 0; --s) {
        const std::int16_t element = s == 0 ? 0 : static_cast<std::int16_t>(19 - s);
        platform::Picture picture = services_.element_lookup(element);
        frame(s) = std::move(picture);
        services_.let_pending_events_run();
    }

    n = 1;
    hl = 0;
    v1 = 17;
    v2 = 18;
}
