// Timeouts before the snap: a human's timeout button and the computer
// coach's decision, asked once a second of game ticks.
#include "game/clock.h"
#include "game/onebutton.h"
#include "game/penalty.h"
#include "game/playreport.h"
#include "game/presnap.h"
#include "game/rules.h"
#include "game/state.h"
#include "game/team.h"
#include "graphics/display.h"
#include "input/ctrl.h"
#include "onfield/playcall.h"
#include "onfield/usercontrol.h"
#include "sound/speech.h"

namespace {

constexpr uint32_t ASKTICKS = 60;
constexpr ControllerButtons TIMEOUTBUTTON = CTRL_BUTTON9;

// The game tick of the coach's last answer.
uint32_t lastasked = 0;

bool practice()
{
    return GAME_state.kind == GAMEKIND_PRACTICE;
}

// Whether any controller in the game that plays for the side holds the
// timeout button.
bool buttondown(int32_t side)
{
    for (uint32_t i = 0; i < CTRL_SLOTS && GAME_state.activecontrollers[i] != USER_NONE; ++i) {
        const uint8_t slot = GAME_state.activecontrollers[i];
        if (slot >= CTRL_SLOTS || GAME_state.controllerside[slot] != side) continue;
        if ((CTRL_getbuttons(slot) & TIMEOUTBUTTON) != 0) return true;
    }
    return false;
}

bool take(int32_t side)
{
    if (RULE_calltimeout(side) == 0) return false;
    GAME_reporttimeout(side);
    return true;
}

} // namespace

void GAME_timeoutbuttons(int32_t side)
{
    if (practice() || PEN_pending() != 0 || (side != 0 && side != 1)) return;
    if (!buttondown(side)) return;
    const int16_t screen = GAME_play.playcallstate;
    if (screen != 0 && screen != 2 && screen != 3) return;
    if (GAME_state.period == 7 || (GAME_play.flags & PLAY_KICKMETERINUSE) != 0) return;
    // A timeout the rules refuse is dropped without a word.
    if (RULE_cancalltimeout(side) == 0) return;
    SPCH_stop();
    take(side);
}

void GAME_cputimeouts()
{
    const PlayState& play = GAME_play;
    if (practice() || play.down == -1 || (play.flags & PLAY_BALLLIVE) != 0 || GAME_state.timeleft <= 0) return;
    if (GAME_state.period == 5 && GAME_teams[0].score != GAME_teams[1].score) return;
    if (DISP_gameticks - lastasked < ASKTICKS) return;
    lastasked = DISP_gameticks;
    const int32_t offence = play.offence, defence = play.defence;
    if (GAME_sidecontrolled(offence) == 0 && CAI_offencedecision(CAI_CLOCK) == -2 && take(offence))
        GAME_play.flags &= ~PLAY_PRESNAP;
    if (GAME_sidecontrolled(defence) == 0 && CAI_defencedecision(CAI_CLOCK) == -2 && take(defence))
        GAME_play.flags &= ~PLAY_PRESNAP;
}
