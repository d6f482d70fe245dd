// One-button control during plays: while the ball is live the human
// controllers keep only the pause and timeout actions and the computer plays
// their sides; after the play their key maps come back from the backup that
// the hands-off option keeps.
#include "game/onebutton.h"

#include "game/state.h"
#include "input/ctrl.h"
#include "input/keymap.h"
#include "onfield/usercontrol.h"

namespace {

constexpr uint32_t PAUSEACTION = 0x80000;
constexpr uint32_t TIMEOUTACTION = 0x10000;

} // namespace

int32_t CTRL_restrictonebutton(int32_t value)
{
    if (USER_handsoff() == 0) return value;
    for (uint32_t i = 0; i < CTRL_SLOTS && GAME_state.activecontrollers[i] != USER_NONE; ++i) {
        KeyMap* map = CTRL_getkeymap(GAME_state.activecontrollers[i], CTRL_MODEFIELD);
        if (map == nullptr) continue;
        for (KeyMapEntry& entry : map->entries) {
            const uint32_t action = static_cast<uint32_t>(entry.output);
            if (action != PAUSEACTION && action != TIMEOUTACTION) entry.section = -1;
        }
    }
    GAME_play.flags &= ~(PLAY_HUMANOFFENCE | PLAY_HUMANDEFENCE);
    return value;
}

void CTRL_restoreonebutton()
{
    if (USER_handsoff() == 0) return;
    for (uint32_t i = 0; i < CTRL_SLOTS && GAME_state.activecontrollers[i] != USER_NONE; ++i) {
        const uint8_t slot = GAME_state.activecontrollers[i];
        if (KeyMap* map = CTRL_getkeymap(slot, CTRL_MODEFIELD)) *map = USER_state.savedmaps[slot];
    }
    USER_markhumanteams();
}

int32_t GAME_sidecontrolled(int32_t side)
{
    for (uint32_t i = 0; i < CTRL_SLOTS && GAME_state.activecontrollers[i] != USER_NONE; ++i) {
        const uint8_t slot = GAME_state.activecontrollers[i];
        if (slot < CTRL_SLOTS && GAME_state.controllerside[slot] == side) return 1;
    }
    return 0;
}
