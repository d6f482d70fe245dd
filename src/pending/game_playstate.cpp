// Placeholder until the play in progress is built: the ball is always dead,
// the offence is set and waits PENDING_presnapwait ticks (0 unless a test
// sets it).
#include "game/playstate.h"
#include "input/mouse.h"
#include "pending/game_calls.h"

int32_t GAME_balldead()
{
    return 1;
}

int32_t PENDING_presnapwait = 0;

int32_t GAME_presnapwait()
{
    return PENDING_presnapwait;
}

int32_t GAME_playersnotset()
{
    return 0;
}

namespace {

// The pointer's field mode asks whether the ball is dead.
[[maybe_unused]] const bool pointerhookset = [] {
    MOUSE_modehooks.balldead = GAME_balldead;
    return true;
}();

} // namespace
