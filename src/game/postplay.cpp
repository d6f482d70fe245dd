// The post-play step: the pause after the whistle, the queued on-field
// events shown one after another, then the next play; and the handlers of the
// events the rules queue.
#include "game/postplay.h"

#include "game/clock.h"
#include "game/eventqueue.h"
#include "game/penalty.h"
#include "game/rules.h"
#include "game/state.h"
#include "league/season.h"
#include "platform/framestate.h"

namespace {

constexpr int16_t PANELS_LEAD = 15; // panels leave this many ticks before the release
constexpr int16_t SETGAMEOVER_TICKS = 0;
constexpr int16_t PERIOD_ENDED = 8;
constexpr int32_t BANNER_FIRSTPERIODEND = 2, BANNER_GAMEEND = 8, BANNER_TWOMINUTES = 9;
constexpr uint8_t LAST_REGULAR_WEEK = 16;

void hold(FieldEvent*)
{
    MSG_sethold(1);
}

int32_t periodbanner(int32_t period)
{
    bool differ = GAME_state.scores[0] != GAME_state.scores[1];
    if (period >= 6 || ((period == 4 || period == 5) && differ)) return BANNER_GAMEEND;
    if (period == 5 && GAME_state.kind == GAMEKIND_SEASON && SEAS_week() <= LAST_REGULAR_WEEK) return BANNER_GAMEEND;
    return period + BANNER_FIRSTPERIODEND;
}

} // namespace

void GAME_postplay()
{
    if (GAME_play.postplaytimer == 0) return;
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
    if (PEN_pending() != 0) {
        RULE_endplay(40, 210);
        return;
    }
    if (MSG_gethold() == 0 && MSG_eventspending() == 0) {
        if (RULE_clock.startmode == PLAYCLOCK_WHENIDLE || RULE_readyforsnap() != 0) RULE_startplayclock();
        GAME_nextplay();
        return;
    }
    if (MSG_gethold() == 0) MSG_pumpevent();
    GAME_play.postplaytimer = 1;
    if (MSG_messagetimer() > 0) {
        int32_t left = MSG_messagetimer() - ticks;
        MSG_setmessagetimer(left);
        if (left <= 0) MSG_sethold(0);
    }
}

void MSG_pauseevent(FieldEvent* event)
{
    hold(event);
}

void MSG_injurycheckevent(FieldEvent* event)
{
    event->ticks = 1;
    hold(event);
}

void MSG_resultevent(FieldEvent* event)
{
    hold(event);
}

// Without a recap panel the next event follows at once.
void MSG_recapevent(FieldEvent* event)
{
    event->ticks = 1;
}

void MSG_gameoverevent(FieldEvent* event)
{
    FieldEvent end = {MSG_setgameover, {0, 0, 0}, SETGAMEOVER_TICKS};
    MSG_queueevent(&end);
    hold(event);
}

void MSG_setgameover(FieldEvent* event)
{
    GAME_state.period = PERIOD_ENDED;
    hold(event);
}

void MSG_timeoutevent(FieldEvent* event)
{
    hold(event);
}

void MSG_periodendevent(FieldEvent* event)
{
    int32_t ended = event->args[0];
    RULE_startperiod();
    MSG_showbanner(periodbanner(GAME_state.period >= 6 ? 6 : ended), 0);
    hold(event);
}

void MSG_twominuteevent(FieldEvent* event)
{
    MSG_showbanner(BANNER_TWOMINUTES, 0);
    hold(event);
}

void MSG_measureevent(FieldEvent* event)
{
    if (RULE_result.measuring != 0) hold(event);
}
