// Placeholder until the pause menu is built: opening it for a controller is
// only noted.
#include "game/setup.h"
#include "input/ctrl.h"
#include "pending/trace.h"

void PAUSE_openfor(ControllerSlot* slot)
{
    PENDING_note("PAUSE_openfor(%d)", slot ? static_cast<int>(slot - CTRL_slots) : -1);
}
