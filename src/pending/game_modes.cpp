// Placeholder until the game flow is built: the on-field modes only note that
// they ran; nothing installs them yet.
#include "game/modes.h"
#include "graphics/portrait.h"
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

namespace {

// Portraits shown during a game take the game's picture flags.
[[maybe_unused]] const bool ingamehookset = [] {
    PIC_screenhooks.ingame = [](ModeRoutine mode) -> int32_t { return mode == GAME_frame || mode == GAME_finalmode; };
    return true;
}();

} // namespace
