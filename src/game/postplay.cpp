// The post-play step: the pause after the whistle, the queued on-field
// events shown one after another, then the next play; and the handlers of the
// events the rules queue.
#include "game/postplay.h"
#include "game/recap.h"

#include "game/clock.h"
#include "game/eventqueue.h"
#include "game/fieldtext.h"
#include "game/lineup.h"
#include "game/penalty.h"
#include "game/playbyplay.h"
#include "game/pregame.h"
#include "game/pstat.h"
#include "game/rules.h"
#include "game/state.h"
#include "game/team.h"
#include "graphics/display.h"
#include "platform/framestate.h"

namespace {

constexpr int16_t PANELS_LEAD = 15; // panels leave this many ticks before the release
constexpr int16_t SETGAMEOVER_TICKS = 0;
constexpr int16_t PERIOD_ENDED = 8;
constexpr int32_t BANNER_TWOMINUTES = 9;
// The measurement event's hold has no display time: only the ceremony's end
// can release it, so it is told apart from the holds of timed events.
constexpr int32_t MEASUREHOLD = 2;

void hold(FieldEvent*)
{
    MSG_sethold(1);
}

// The panels leave before the next event is shown.
void removepanels()
{
    MSG_hideinfo();
    MSG_hidescoreboardunlesslate();
    MSG_hidebanner();
    MSG_hidepbp();
}

// After the next play is set: a player's stat card to come gets his portrait
// read meanwhile.
void nextplayset()
{
    if (GAME_play.down == -1) return;
    const InfoFeature& f = MSG_feature;
    if (f.kind == INFO_STATCARD && (f.team == 0 || f.team == 1) && f.slot >= 0 &&
        f.slot < static_cast<int16_t>(TEAM_ROSTER))
        MSG_loadportrait(LINEUP_playerid(f.team, f.slot));
}

} // namespace

void GAME_postplay()
{
    if (GAME_play.postplaytimer == 0 || GAME_play.playcallstate != 0) return;
    int32_t ticks = VIEW_frameticks;
    GAME_play.postplaytimer = static_cast<int16_t>(GAME_play.postplaytimer - ticks);
    if (GAME_play.postplaytimer > 0) {
        if (MSG_messagetimer() > 0) {
            int32_t left = MSG_messagetimer() - ticks;
            MSG_setmessagetimer(left <= 0 ? PANELS_LEAD : left);
        }
        return;
    }
    GAME_play.postplaytimer = 0;
    if (PEN_pending() != 0 && PEN_declined() == 0) {
        RULE_endplay(40, 210);
        return;
    }
    if (MSG_gethold() == 0 && MSG_eventspending() == 0) {
        if (RULE_clock.startmode == PLAYCLOCK_WHENIDLE || RULE_readyforsnap() != 0) RULE_startplayclock();
        GAME_nextplay();
        nextplayset();
        return;
    }
    if (MSG_gethold() == 0) MSG_pumpevent();
    GAME_play.postplaytimer = 1;
    if (MSG_messagetimer() > 0) {
        int32_t left = MSG_messagetimer() - ticks;
        MSG_setmessagetimer(left);
        if (left <= PANELS_LEAD) {
            // The panels go; the event keeps the queue until its time is out.
            int32_t held = MSG_gethold();
            removepanels();
            MSG_sethold(left > 0 ? held : 0);
        }
    }
}

void MSG_pauseevent(FieldEvent* event)
{
    hold(event);
}

// The pause after the play stays even when its result has no text.
void MSG_resultevent(FieldEvent* event)
{
    MSG_playresult();
    hold(event);
}

// The recap box scrolls on its own: the next event follows at once.
void MSG_recapevent(FieldEvent* event)
{
    RECAP_show();
    event->ticks = 1;
}

void MSG_gameoverevent(FieldEvent* event)
{
    // The game's leaders: their record panels come before the game's end.
    PSTAT_gamerecords();
    FieldEvent end = {MSG_setgameover, {0, 0, 0}, SETGAMEOVER_TICKS};
    MSG_queueevent(&end);
    hold(event);
}

void MSG_setgameover(FieldEvent* event)
{
    GAME_state.period = PERIOD_ENDED;
    hold(event);
}

void MSG_periodendevent(FieldEvent* event)
{
    int32_t ended = event->args[0];
    removepanels();
    RULE_startperiod();
    MSG_showbanner(MSG_periodbanner(GAME_state.period >= 6 ? 6 : ended), 0);
    // A period of play to come opens on a field-side close-up, its point
    // chosen by the game's own ticks.
    if (GAME_state.period <= 4) GAME_focusfieldside((DISP_gameticks & 1) == 0 ? 4 : 5);
    hold(event);
}

void MSG_twominuteevent(FieldEvent* event)
{
    removepanels();
    MSG_showbanner(BANNER_TWOMINUTES, 0);
    hold(event);
}

void MSG_measureevent(FieldEvent*)
{
    if (RULE_result.measuring != 0) MSG_sethold(MEASUREHOLD);
}

void MSG_releasemeasurehold()
{
    if (MSG_gethold() == MEASUREHOLD) MSG_sethold(0);
}
