// The end of a frame of pigskinsw: pacing to the next 17 ms tick with the
// remainder carried, the speech and music pumps, and the present.
#include "graphics/display.h"
#include "graphics/dispticks.h"
#include "graphics/win2d.h"
#include "host/clock.h"
#include "softbuild/display.h"

void DISP_waitframe()
{
    DisplaySettings& display = DISP_settings;
    if (display.fixedmode) {
        DISP_gameticks += display.fixedstep;
        display.lasttick = HOST_tickcount();
    } else {
        // The clock must move for this loop to end: a plain yield would never
        // move the virtual clock.
        uint32_t start = DISP_gameticks;
        for (bool first = true; DISP_gameticks == start; first = false) {
            if (!first) HOST_clockspin();
            DISP_advance(DISP_TICKMS, false);
        }
    }
    if (DISP_hooks.speech) DISP_hooks.speech();
    if (DISP_hooks.music) DISP_hooks.music();
    if (display.present) SW_present();
    DISP_nextpresent();
}

int32_t DISP_present()
{
    return static_cast<int32_t>(winUnlock());
}
