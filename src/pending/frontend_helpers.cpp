// Placeholder until the in-game menu helpers are built: the menu sounds only
// note the call, and no controller popup opens.
#include "frontend/helpers.h"
#include "pending/trace.h"

void MENU_soundmove()
{
    PENDING_note("MENU_soundmove");
}

void MENU_soundselect()
{
    PENDING_note("MENU_soundselect");
}

void FE_controllerpopup(int32_t slot)
{
    PENDING_note("FE_controllerpopup(%d)", slot);
}
