// The game tick counter, advanced by the clock in 17 ms ticks with the
// remainder carried, shared by both programs' frame ends.
#include "graphics/dispticks.h"
#include "graphics/display.h"
#include "host/clock.h"
#include "host/inputscript.h"
#include "host/log.h"
#include "host/settings.h"
#include "platform/app.h"
#include "platform/report.h"

uint32_t DISP_gameticks = 0;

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

void DISP_tick()
{
    DISP_gameticks++;
    if (DISP_hooks.speech) DISP_hooks.speech();
}

void DISP_nextpresent()
{
    DisplaySettings& display = DISP_settings;
    if (display.fixedmode) {
        display.fixedcount++;
        display.present = display.interval && display.fixedcount % display.interval == 0 ? 1 : 0;
        // Scripted input timed by the game reads the game's own time.
        HOST_inputscriptgametime(display.fixedcount * display.fixedstep * DISP_TICKMS);
    } else {
        display.present = 1;
    }
    if (DISP_hooks.gametime) DISP_hooks.gametime(display.fixedmode ? display.fixedstep * DISP_TICKMS : 0);
}

void DISP_countshown()
{
    const uint32_t limit = HOST_settings().frames;
    if (limit == 0) return;
    uint32_t& shown = DISP_settings.shown;
    if (++shown == limit) {
        APP_report("DISP - RUN ENDS AFTER %u FRAMES\n", limit);
        HOST_noterunend(limit);
    }
    if (shown < limit) return;
    AppState = APP_QUIT;
    if (shown - limit >= DISP_STALLFRAMES) HOST_endstalledrun(shown - limit);
}
