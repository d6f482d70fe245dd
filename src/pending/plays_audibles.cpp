// Placeholder until the audible and custom playbook screens are built: their
// launchers only note the call and stay on the screen that asked.
#include "frontend/profilescreens.h"
#include "frontend/screen.h"
#include "pending/trace.h"

int32_t AUD_setoffense()
{
    PENDING_note("AUD_setoffense");
    return SCREEN_HANDLED;
}

int32_t AUD_setdefense()
{
    PENDING_note("AUD_setdefense");
    return SCREEN_HANDLED;
}

int32_t PBED_open()
{
    PENDING_note("PBED_open");
    return SCREEN_HANDLED;
}
