/*
 * Checked access to the frame table: slot 0 to 18, any other slot raises a run-time error.
 */
#include "tarnwick_valve.h"

#include "platform/runtime_error.h"

platform::Picture& Tarnwick_Valve::frame(std::int32_t slot)
{
    if (slot < 0 || slot >= frame_slots)
        throw platform::RuntimeError("subscript out of range");
    return frames[static_cast<std::size_t>(slot)];
}
