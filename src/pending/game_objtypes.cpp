// Placeholder until the game flow is built: the saved-game handler's display
// type holds no resumable-game buffers to release.
#include "graphics/objtypes.h"
#include "pending/trace.h"

const uint32_t GAME_holdinstancebytes = 20;

void GAME_holddestroy(DisplayObject*)
{
    PENDING_note("GAME_holddestroy");
}
