// Placeholder until the game flow's pre-snap calls are built: the play words
// are unset, no timeout may be called unless a test says so, and audibles,
// the original play, timeouts and the pause menu are only noted.
#include "pending/game_calls.h"
#include "game/audible.h"
#include "game/rules.h"
#include "game/setup.h"
#include "input/ctrl.h"
#include "pending/trace.h"

int16_t GAME_currentplay = -1;
int16_t GAME_originalplays[2] = {-1, -1};
int16_t GAME_pendingplays[2] = {-1, -1};
uint8_t GAME_notimeout = 0;
int32_t RULE_timeoutanswer = 0;

void GAME_callaudible(int32_t side, int32_t audible)
{
    PENDING_note("GAME_callaudible(%d,%d)", side, audible);
}

void GAME_originalplay(int32_t side)
{
    PENDING_note("GAME_originalplay(%d)", side);
}

int32_t RULE_cancalltimeout(int32_t side)
{
    PENDING_note("RULE_cancalltimeout(%d)", side);
    return RULE_timeoutanswer;
}

int32_t RULE_calltimeout(int32_t side)
{
    PENDING_note("RULE_calltimeout(%d)", side);
    return RULE_timeoutanswer;
}

void PAUSE_openfor(ControllerSlot* slot)
{
    PENDING_note("PAUSE_openfor(%d)", slot ? static_cast<int>(slot - CTRL_slots) : -1);
}
