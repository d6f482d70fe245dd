// Placeholder until game flow's presentation is built: banners, the hang-time
// display, the overlay and the queued events are noted.  A team's celebration
// only marks itself running for 120 steps.
#include "game/present.h"
#include "game/state.h"
#include "onfield/actor.h"
#include "onfield/camera.h"
#include "pending/trace.h"

#include <utility>

void MSG_showbanner(int32_t banner, int32_t ticks)
{
    PENDING_note("MSG_showbanner(%d,%d)", banner, ticks);
}

void MSG_celebrationevent(FieldEvent* event)
{
    PENDING_note("MSG_celebrationevent(%d)", event->args[0]);
}

void GAME_hangtimestop() {}

void GAME_removepassoverlay()
{
    PENDING_note("GAME_removepassoverlay");
}

namespace {
int32_t celebrationsteps = 0;
} // namespace

void CELEB_start(ActorRecord* scorer)
{
    PENDING_note("CELEB_start slot %u/%u", scorer->team, scorer->slot);
    GAME_state.options |= GAMEOPT_CELEBRATION;
    celebrationsteps = 120;
}

void CELEB_step()
{
    if (celebrationsteps > 0 && --celebrationsteps == 0) GAME_state.options &= ~GAMEOPT_CELEBRATION;
}

int32_t CELEB_isactive()
{
    return celebrationsteps > 0 ? 1 : 0;
}
