// Placeholder until the game flow's pre-snap calls are built: audibles, the
// original play and the pause menu are only noted.
#include "game/audible.h"
#include "game/rules.h"
#include "game/setup.h"
#include "input/ctrl.h"
#include "pending/trace.h"

void GAME_callaudible(int32_t side, int32_t audible)
{
    PENDING_note("GAME_callaudible(%d,%d)", side, audible);
}

void GAME_originalplay(int32_t side)
{
    PENDING_note("GAME_originalplay(%d)", side);
}

void PAUSE_openfor(ControllerSlot* slot)
{
    PENDING_note("PAUSE_openfor(%d)", slot ? static_cast<int>(slot - CTRL_slots) : -1);
}
