// Placeholder until game flow's presentation is built: banners, the hang-time
// display, the overlay and the queued events are noted.
#include "game/present.h"
#include "game/state.h"
#include "onfield/actor.h"
#include "onfield/camera.h"
#include "onfield/playlog.h"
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
