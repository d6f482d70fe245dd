// Frame pacing: the game tick counter, advanced by the clock in 17 ms ticks
// with the remainder carried, and the end of each frame.
#include "graphics/display.h"
#include "graphics/render.h"
#include "host/clock.h"
#include "host/settings.h"
#include "platform/app.h"

uint32_t DISP_gameticks = 0;

namespace {

// Moves the counter on by the whole ticks of tickms that passed since the last
// advance, carrying the rest.
void DISP_advance(uint32_t tickms, bool dropremainder)
{
    DisplaySettings& display = DISP_settings;
    uint32_t now = HOST_tickcount();
    uint32_t elapsed = now - display.lasttick; // right across the clock's wrap
    if (elapsed < 1) return;
    display.lasttick = now;
    DISP_gameticks += elapsed / tickms;
    uint32_t remainder = display.remainder + elapsed % tickms;
    if (remainder >= tickms) {
        remainder = dropremainder ? 0 : remainder - tickms;
        DISP_gameticks++;
    }
    display.remainder = static_cast<uint8_t>(remainder);
}

// The per-frame pumps, the end of the frame, and which frame is shown next.
void DISP_finishframe()
{
    DisplaySettings& display = DISP_settings;
    if (DISP_hooks.speech) DISP_hooks.speech();
    if (DISP_hooks.music) DISP_hooks.music();
    bool presented = display.present != 0;
    RENDER_endframe();
    if (display.fixedmode) {
        display.fixedcount++;
        display.present = display.interval && display.fixedcount % display.interval == 0 ? 1 : 0;
    } else {
        display.present = 1;
    }

    // A run of a set number of frames ends as a confirmed quit does.
    uint32_t limit = HOST_settings().frames;
    if (presented && limit != 0 && ++display.shown >= limit) AppState = APP_QUIT;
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

void DISP_tick()
{
    DISP_gameticks++;
    if (DISP_hooks.speech) DISP_hooks.speech();
}
