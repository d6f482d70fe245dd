// Placeholder until the pre-snap controls and the computer's decisions are
// built: the computer calls its sides' plays with the coach's first answer
// (a kick calls the books' kick plays; 254 and -1 keep the play in force),
// a side is set at once, the offence snaps as soon as the snap may come, and
// timeouts are neither pressed nor taken.  The pre-snap wait is
// PENDING_presnapwait (0 unless a test sets it).
#include "game/playstate.h"
#include "game/presnap.h"
#include "game/sequence.h"
#include "game/state.h"
#include "onfield/playcall.h"
#include "pending/game_calls.h"
#include "pending/trace.h"
#include "plays/playbook.h"

int32_t PENDING_presnapwait = 0;

int32_t GAME_presnapwait()
{
    return PENDING_presnapwait;
}

void GAME_cpucallplays()
{
    PlayState& play = GAME_play;
    USER_findteamcontrollers();
    if (play.down == -1) {
        if (CAI_offencecontroller == 0)
            play.offenceplay = static_cast<int16_t>(PLAY_findplay(0, PLAY_getdefaultplay(0, 2)));
        if (CAI_defencecontroller == 0)
            play.defenceplay = static_cast<int16_t>(PLAY_findplay(1, PLAY_getdefaultplay(1, 2)));
    } else {
        if (CAI_offencecontroller == 0) {
            const int16_t called = CAI_offencedecision(CAI_PLAY);
            if (called >= 0 && called != 254) play.offenceplay = called;
        }
        if (CAI_defencecontroller == 0) {
            const int16_t called = CAI_defencedecision(CAI_PLAY);
            if (called >= 0 && called != 254) play.defenceplay = called;
        }
    }
    play.offenceformation = play.defenceformation = -1;
    GAME_sequence.huddleplays[0] = play.defenceplay;
    GAME_sequence.huddleplays[1] = play.offenceplay;
}

void GAME_presnap()
{
    if ((GAME_play.flags & PLAY_PRESNAP) == 0) return;
    if (GAME_cansnap() != 0) GAME_snap();
}

void GAME_sideready(int32_t side)
{
    if (side == 0 || side == 1) GAME_play.sideplaystate[side] = 1;
}

void GAME_timeoutbuttons(int32_t) {}

void GAME_cputimeouts() {}
