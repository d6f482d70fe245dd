// Placeholder until the pre-game presentation is built: a resumed game arms
// the play clock with 40 seconds to run at once, sets the next play up with the ball at its
// spot and settles the players on their spots for 1000 steps; a fresh game
// waits at the kick-off hold; the free kick's set-up puts the kicking and the
// receiving formations' plays in and ends the pause after the play.
#include "game/clock.h"
#include "game/pauseint.h"
#include "game/pregame.h"
#include "game/rules.h"
#include "game/sequence.h"
#include "game/state.h"
#include "onfield/actor.h"
#include "onfield/ball.h"
#include "pending/trace.h"
#include "platform/framestate.h"
#include "platform/task.h"

namespace {
constexpr uint32_t SETTLESTEPS = 1000;
} // namespace

void GAME_resumetask(Task* task)
{
    TASK_remove(task);
    BALL_placeatspot();
    RULE_armplayclock(40, PLAYCLOCK_WHENIDLE);
    GAME_nextplay();
    const uint16_t ticks = VIEW_frameticks;
    VIEW_frameticks = 1;
    for (uint32_t i = 0; i < SETTLESTEPS; ++i)
        for (ActorRecord* actor = ACT_listhead; actor != nullptr; actor = actor->next)
            ACT_frame(actor->figure);
    VIEW_frameticks = ticks;
}

void INTRO_step1(Task* task)
{
    PENDING_note("INTRO_step1");
    TASK_remove(task);
}

void GAME_pregame()
{
    PENDING_note("GAME_pregame");
}

void GAME_announcepregame()
{
    PENDING_note("GAME_announcepregame");
}

void GAME_freekicksetup()
{
    GAME_play.down = -1;
    GAME_play.ballspotx = 0;
    GAME_play.postplaytimer = 1;
}

// Until the scoring recap is built there is none to take down.
void RECAP_close() {}
