// Placeholder until computer play calling is built: only the two controller
// words, filled from the list of controllers as the play caller fills them.
#include "game/state.h"
#include "onfield/playcall.h"
#include "onfield/usercontrol.h"

int32_t CAI_offencecontroller = 0;
int32_t CAI_defencecontroller = 0;

namespace {
int32_t firstcontroller(int32_t side)
{
    for (uint32_t i = 0; USER_listslot(i) != USER_NONE; ++i)
        if (USER_slotteam(USER_listslot(i)) == side) return 0x40 | USER_listslot(i);
    return 0;
}
} // namespace

void USER_findteamcontrollers()
{
    CAI_offencecontroller = CAI_defencecontroller = 0;
    if ((GAME_play.flags & PLAY_HUMANDEFENCE) != 0) CAI_defencecontroller = firstcontroller(GAME_play.defence);
    if ((GAME_play.flags & PLAY_HUMANOFFENCE) != 0) CAI_offencecontroller = firstcontroller(GAME_play.offence);
}
