#include "tarnwick_valve.h"

// A click toggles the mouse mode. Entering mode 1 saves the pending command
// and the running flags; leaving it puts them back, so a run that was going
// on resumes from the frame that the mouse steps reached.
void Tarnwick_Valve::Picture1_Click()
{
    if (nm == 0) {
        n1 = n;
        mm1 = mm;
        m1 = m;
    }
    nm = (nm + 1) % 2;
    if (nm == 0) {
        n = n1;
        mm = mm1;
        m = m1;
    }
}

void Tarnwick_Valve::Picture1_DblClick()
{
    services_.before_ending();
    services_.end_program();
}
