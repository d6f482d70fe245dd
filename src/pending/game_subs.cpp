// Placeholder until the substitution screens are built: their launcher only
// notes the call and stays on the screen that asked.
#include "frontend/profilescreens.h"
#include "frontend/screen.h"
#include "pending/trace.h"

int32_t SUBS_open(int32_t controller)
{
    PENDING_note("SUBS_open(%d)", controller);
    return SCREEN_HANDLED;
}
