// Placeholder until the game flow is built: the on-field modes only note that
// they ran; nothing installs them yet.
#include "game/modes.h"
#include "pending/trace.h"

intptr_t GAME_frame(int32_t slots)
{
    PENDING_note("GAME_frame(%d)", slots);
    return 0;
}

intptr_t GAME_finalmode(int32_t slots)
{
    PENDING_note("GAME_finalmode(%d)", slots);
    return 0;
}
