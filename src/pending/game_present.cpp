// Placeholder until game flow's presentation is built: banners, signals, the
// hang-time display, the overlay and the queued events are noted; the game
// clock starts (but not on a try); a change of possession swaps the side
// words, the human-side bits and the players' offence marks, toggles the
// turnover bit and turns the field.
#include "game/present.h"
#include "game/state.h"
#include "onfield/actor.h"
#include "onfield/camera.h"
#include "onfield/playlog.h"
#include "pending/trace.h"

#include <utility>

void MSG_showbanner(int32_t banner, int32_t ticks)
{
    PENDING_note("MSG_showbanner(%d,%d)", banner, ticks);
}

void MSG_celebrationevent(FieldEvent* event)
{
    PENDING_note("MSG_celebrationevent(%d)", event->args[0]);
}

void RULE_signal(int32_t signal)
{
    PENDING_note("RULE_signal(%d)", signal);
}

void RULE_startgameclock()
{
    PENDING_note("RULE_startgameclock");
    if (GAME_play.down == 0) return;
    PLOG_staging = {};
    PLOG_staging.code = PLOG_CLOCKSTARTED;
    PLOG_add();
    GAME_play.flags |= PLAY_GAMECLOCK;
}

void RULE_marklastspot(int32_t, int32_t) {}

void RULE_changepossession()
{
    PENDING_note("RULE_changepossession");
    std::swap(GAME_play.offence, GAME_play.defence);
    uint32_t human = GAME_play.flags & (PLAY_HUMANOFFENCE | PLAY_HUMANDEFENCE);
    GAME_play.flags &= ~(PLAY_HUMANOFFENCE | PLAY_HUMANDEFENCE);
    if ((human & PLAY_HUMANOFFENCE) != 0) GAME_play.flags |= PLAY_HUMANDEFENCE;
    if ((human & PLAY_HUMANDEFENCE) != 0) GAME_play.flags |= PLAY_HUMANOFFENCE;
    for (ActorRecord* actor = ACT_listhead; actor != nullptr; actor = actor->next)
        actor->flags ^= ACTF_OFFENCE;
    GAME_play.flags ^= PLAY_TURNOVER;
    ACT_mirrorfield();
}

void GAME_hangtimestop() {}

void GAME_removepassoverlay()
{
    PENDING_note("GAME_removepassoverlay");
}
