#include "tarnwick_valve.h"

// A typed character. Esc ends the program; seven characters set the
// pending command, which the next tick carries out; any other character
// does nothing.
void Tarnwick_Valve::Picture1_KeyPress(std::int16_t KeyAscii)
{
    if (KeyAscii == 27) {
        services_.before_ending();
        services_.end_program();
    }

    // The character that the code stands for; a code above 0x7FFF arrives
    // negative and stands for the same UTF-16 unit.
    const auto key = static_cast<char16_t>(static_cast<std::uint16_t>(KeyAscii));
    if (key == u'-')
        n = -1;                // run backward
    if (key == u'+' || key == u',')
        n = 3;                 // run forward
    if (key == u'/')
        n = -2;                // one frame back, then stand still
    if (key == u'!')
        n = -3;                // show the colour picture
    if (key == u'*' || key == u'.')
        n = 2;                 // one frame forward, then stand still
}
