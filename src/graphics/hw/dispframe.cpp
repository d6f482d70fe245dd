// The end of each frame of the Direct3D display: pacing to the next tick, the
// pumps, the frame shown and the frame count of a run of set length.
#include "graphics/display.h"
#include "graphics/dispticks.h"
#include "graphics/render.h"
#include "host/clock.h"

namespace {

// The per-frame pumps, the end of the frame, and which frame is shown next.
void DISP_finishframe()
{
    DisplaySettings& display = DISP_settings;
    if (DISP_hooks.speech) DISP_hooks.speech();
    if (DISP_hooks.music) DISP_hooks.music();
    bool presented = display.present != 0;
    RENDER_endframe();
    DISP_nextpresent();

    if (presented) DISP_countshown();
}

} // namespace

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
    DISP_finishframe();
}

void DISP_waitframe16()
{
    DISP_advance(16, true);
    DISP_finishframe();
}
