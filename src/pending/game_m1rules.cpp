// Placeholder until the clocks, the end of play and its resolution are built
// (merged from their own branch): the whistle resolves a play in the plainest
// way (the spot where the ball ended, downs, touchdowns, safeties, kicks and
// turnovers to the ball's holder, every try and field goal as the log says),
// the game clock runs from the snap and stops on scores, turnovers and
// incomplete passes, a period ends at 0:00 (the second half with a kick-off,
// after the fourth the game is over), the play clock never runs out, the
// live ball ends on a touchdown, a safety or out of bounds (or after 2000
// ticks), and the post-play step pumps the event queue and calls the next play.
#include "game/eventqueue.h"
#include "game/penalty.h"
#include "game/present.h"
#include "game/resume.h"
#include "game/rules.h"
#include "game/sequence.h"
#include "game/state.h"
#include "game/team.h"
#include "onfield/actor.h"
#include "onfield/assign.h"
#include "onfield/ball.h"
#include "onfield/line.h"
#include "onfield/play.h"
#include "onfield/playlog.h"
#include "pending/trace.h"
#include "platform/framestate.h"
#include "plays/playbook.h"

#include <algorithm>

namespace {

constexpr int32_t YARD = 0x100000;
constexpr int32_t LIVELIMIT = 2000;

struct Rules {
    bool periodhandled = false;
    int32_t liveticks = 0;
};
Rules rules;

void logevent(uint8_t code, ActorRecord* actor)
{
    PLOG_staging = {};
    PLOG_staging.code = code;
    PLOG_staging.actor = actor;
    if (ONF_play.ball != nullptr) {
        PLOG_staging.x = static_cast<int16_t>(ONF_play.ball->x >> 16);
        PLOG_staging.y = static_cast<int16_t>(ONF_play.ball->y >> 16);
    }
    PLOG_add();
}

bool logged(uint8_t code)
{
    for (uint32_t i = 0; i < PSTAT_eventcount(); ++i)
        if (PLOG_get(i)->code == code) return true;
    return false;
}

void addscore(int32_t side, int32_t points)
{
    InGameTeam& team = GAME_teams[side & 1];
    team.score = static_cast<int16_t>(std::min(255, team.score + points));
}

// The other side takes the ball (the field turned for it) with its books.
void changepossession()
{
    RULE_changepossession();
    PLAY_loadteamoffense(GAME_play.offence);
    PLAY_loadteamdefense(GAME_play.defence);
    PLAY_waitbook(0);
    PLAY_waitbook(1);
}

void firstdown(int32_t line)
{
    PlayState& play = GAME_play;
    play.line = std::clamp(line, -49 * YARD, 49 * YARD);
    play.down = 1;
    play.firstdown = std::min(play.line + 10 * YARD, 50 * YARD);
}

// A kick-off (or the free kick after a safety) by the side now on offence:
// the other side receives.
void kickoffby(int32_t kicker, int32_t line)
{
    if (GAME_play.offence == kicker) changepossession();
    GAME_play.down = -1;
    GAME_play.line = line;
    GAME_play.firstdown = line;
    RULE_stopgameclock(3);
}

void resolve()
{
    PlayState& play = GAME_play;
    const int32_t offence = play.offence, defence = play.defence;
    ActorRecord* holder = ONF_play.carrier != nullptr ? ONF_play.carrier : ONF_play.lastcarrier;
    const DisplayObject* ball = ONF_play.ball;
    const int32_t y = holder != nullptr && ONF_play.carrier != nullptr ? holder->figure->y : ball ? ball->y : play.line;
    const bool incomplete = logged(PLOG_INCOMPLETE);
    const bool defenceball = holder != nullptr && holder->team == defence && !incomplete;
    const bool offenceball = holder != nullptr && holder->team == offence && !incomplete;
    const bool punt = play.down >= 1 && ASGN_playhasopcode(offence, 32) != 0;
    const bool kick = play.down >= 0 && ASGN_playhasopcode(offence, 33) != 0;
    play.ballspotx = 0;

    if (play.down == 0) {
        // The try: a kick as the log says, or a carrier over the goal line.
        if (kick && logged(PLOG_KICKGOOD)) addscore(offence, 1);
        if (offenceball && y >= 50 * YARD) addscore(offence, 2);
        kickoffby(offence, 20 * YARD);
        return;
    }
    if (play.down == -1) {
        // The kick-off: the receiver's ball where it ended, a touchback, or
        // the kicking side's recovery.
        if (defenceball) {
            changepossession();
            firstdown(-y);
        } else if (offenceball && y >= 50 * YARD) {
            addscore(offence, 6);
            play.down = 0;
            play.line = play.firstdown = 48 * YARD;
            RULE_stopgameclock(3);
        } else {
            firstdown(offenceball && y > -50 * YARD ? y : -30 * YARD);
        }
        return;
    }
    if (kick) {
        if (logged(PLOG_KICKGOOD)) {
            addscore(offence, 3);
            kickoffby(offence, 20 * YARD);
        } else {
            changepossession();
            firstdown(-play.line);
            RULE_stopgameclock(3);
        }
        return;
    }
    if (punt) {
        changepossession();
        const int32_t spot = -y;
        firstdown(spot < -50 * YARD || spot > 50 * YARD ? -30 * YARD : spot);
        RULE_stopgameclock(3);
        return;
    }
    if (defenceball) {
        changepossession();
        if (-y >= 50 * YARD) {
            addscore(play.offence, 6);
            play.down = 0;
            play.line = play.firstdown = 48 * YARD;
        } else {
            firstdown(-y);
        }
        RULE_stopgameclock(3);
        return;
    }
    if (offenceball && y >= 50 * YARD) {
        addscore(offence, 6);
        play.down = 0;
        play.line = play.firstdown = 48 * YARD;
        RULE_stopgameclock(3);
        return;
    }
    if (offenceball && y <= -50 * YARD) {
        addscore(defence, 2);
        kickoffby(offence, 30 * YARD);
        return;
    }
    if (incomplete) RULE_stopgameclock(3);
    const int32_t spot = incomplete || holder == nullptr ? play.line : std::clamp(y, -49 * YARD, 49 * YARD);
    if (spot >= play.firstdown) {
        firstdown(spot);
        return;
    }
    play.line = spot;
    if (++play.down > 4) {
        changepossession();
        firstdown(-spot);
        RULE_stopgameclock(3);
    }
}

void whistle(int32_t ticks)
{
    PlayState& play = GAME_play;
    if (play.whistledelay == 0) return;
    play.whistledelay = static_cast<int16_t>(play.whistledelay - ticks);
    if (play.whistledelay >= 1) return;
    play.whistledelay = 0;
    if ((play.flags & PLAY_RESOLVED) != 0) return;
    logevent(PLOG_WHISTLE, nullptr);
    play.flags &= ~PLAY_BALLLIVE;
    BLOCK_reset();
    if (ONF_play.ball != nullptr) {
        play.deadballx = ONF_play.ball->x;
        play.deadbally = ONF_play.ball->y;
    }
    resolve();
    play.flags |= PLAY_RESOLVED;
    GAME_state.playclock = 40;
    BALL_placeatspot();
}

void nextperiod()
{
    PlayState& play = GAME_play;
    const int16_t old = GAME_state.period;
    GAME_state.period = static_cast<int16_t>(old >= 4 ? 8 : old + 1);
    if (GAME_state.period == 8) return;
    GAME_state.timeleft = GAME_state.quarterlength;
    GAME_state.gameclockticks = 50;
    play.flags &= ~(PLAY_GAMECLOCK | PLAY_PLAYCLOCK | PLAY_PRESNAP);
    if (GAME_state.period == 3) {
        // The second half's kick-off: side 0 received the first.
        for (InGameTeam& team : GAME_teams)
            team.timeouts = 3;
        kickoffby(0, 20 * YARD);
        play.ballspotx = 0;
        BALL_placeatspot();
    }
    play.postplaytimer = 210;
    play.applycountdown = 0;
    play.playcallstate = 0;
}

void liveball(int32_t ticks)
{
    const PlayState& play = GAME_play;
    rules.liveticks += ticks;
    const ActorRecord* carrier = ONF_play.carrier;
    const DisplayObject* ball = ONF_play.ball;
    if (carrier != nullptr) {
        const int32_t x = carrier->figure->x, y = carrier->figure->y;
        if (carrier->team == play.offence && y >= 50 * YARD) {
            logevent(PLOG_FAIRCATCHDOWN, ONF_play.carrier);
            RULE_endplay(40, 210);
        } else if (y <= -50 * YARD || y >= 50 * YARD) {
            RULE_endplay(40, 210);
        } else if (x >= 25 * YARD || x <= -25 * YARD) {
            logevent(PLOG_OUTOFBOUNDS, ONF_play.carrier);
            RULE_endplay(40, 210);
            RULE_stopgameclock(3);
        }
    } else if (ball != nullptr &&
               (ball->x >= 27 * YARD || ball->x <= -27 * YARD || ball->y >= 60 * YARD || ball->y <= -60 * YARD)) {
        RULE_endplay(40, 210);
    }
    if (rules.liveticks > LIVELIMIT) RULE_endplay(40, 210);
}

} // namespace

void RULE_resetclock()
{
    GAME_state.gameclockticks = 50;
    if (resumeFlag == 0) GAME_state.timeleft = GAME_state.quarterlength;
    GAME_play.whistledelay = 0;
    GAME_state.playclock = 25;
    GAME_play.flags &= ~(PLAY_GAMECLOCK | PLAY_PLAYCLOCK);
    rules = {};
}

void RULE_startplayclock()
{
    GAME_play.flags |= PLAY_PLAYCLOCK;
}

void RULE_stopplayclock()
{
    GAME_play.flags &= ~PLAY_PLAYCLOCK;
}

void RULE_armplayclock(int32_t seconds, int32_t mode)
{
    PENDING_note("RULE_armplayclock(%d,%d)", seconds, mode);
    GAME_state.playclock = static_cast<int16_t>(seconds);
}

int32_t RULE_readyforsnap()
{
    return ONF_play.ballstate == BALL_ATLINE && GAME_play.whistledelay == 0 ? 1 : 0;
}

void RULE_stopgameclock(int32_t reason)
{
    if ((GAME_play.flags & PLAY_GAMECLOCK) == 0) return;
    PENDING_note("RULE_stopgameclock(%d)", reason);
    logevent(PLOG_CLOCKSTOPPED, nullptr);
    GAME_play.flags &= ~PLAY_GAMECLOCK;
}

void RULE_officialslive(int32_t live)
{
    rules.liveticks = 0;
    (void)live;
}

void RULE_playovercheck()
{
    PlayState& play = GAME_play;
    const int32_t ticks = VIEW_frameticks;
    whistle(ticks);
    // The game clock.
    if ((play.flags & PLAY_GAMECLOCK) != 0 && GAME_state.timeleft > 0) {
        GAME_state.gameclockticks = static_cast<int16_t>(GAME_state.gameclockticks - ticks);
        while (GAME_state.gameclockticks < 0 && GAME_state.timeleft > 0) {
            GAME_state.gameclockticks = static_cast<int16_t>(GAME_state.gameclockticks + 50);
            if (GAME_state.kind != GAMEKIND_PRACTICE) --GAME_state.timeleft;
        }
        if (GAME_state.timeleft == 0) RULE_stopgameclock(3);
    }
    // The end of the period, once the ball is dead and the pause is over.
    if ((play.flags & (PLAY_BALLLIVE | PLAY_PRESNAP)) == 0 && GAME_state.timeleft == 0 && play.postplaytimer == 0 &&
        play.whistledelay == 0 && play.down != 0 && GAME_state.period <= 4) {
        if (!rules.periodhandled) {
            rules.periodhandled = true;
            nextperiod();
        }
    } else if (GAME_state.timeleft > 0) {
        rules.periodhandled = false;
    }
    if ((play.flags & PLAY_BALLLIVE) != 0 && play.postplaytimer == 0 && play.whistledelay == 0) liveball(ticks);
}

void GAME_postplay()
{
    PlayState& play = GAME_play;
    if (play.postplaytimer == 0 || play.playcallstate != 0) return;
    const int32_t left = play.postplaytimer - VIEW_frameticks;
    play.postplaytimer = static_cast<int16_t>(left > 0 ? left : 0);
    if (left > 0) return;
    if (PEN_pending() != 0) {
        PEN_clear();
    }
    if (MSG_gethold() == 0 && MSG_eventspending() == 0) {
        GAME_nextplay();
        return;
    }
    if (MSG_gethold() == 0) MSG_pumpevent();
    play.postplaytimer = 1;
    const int32_t timer = MSG_messagetimer() - VIEW_frameticks;
    MSG_setmessagetimer(timer);
    if (timer <= 0) MSG_sethold(0);
}
