// The game clock and the play clock: starting and stopping them, the
// per-frame count, the two-minute warning, the end of a period and the next
// period, and the timeouts.
#include "game/clock.h"

#include "game/eventqueue.h"
#include "game/penalty.h"
#include "game/postplay.h"
#include "game/present.h"
#include "game/pstat.h"
#include "game/resume.h"
#include "game/rules.h"
#include "game/sequence.h"
#include "game/state.h"
#include "game/team.h"
#include "graphics/object.h"
#include "league/season.h"
#include "onfield/actor.h"
#include "onfield/camera.h"
#include "onfield/play.h"
#include "onfield/playlog.h"
#include "platform/framestate.h"
#include "plays/playbook.h"
#include "plays/playcalling.h"

#include <algorithm>

// Runs the game clock and the play clock. RULE_playovercheck steps the whistle and then
// RULE_clockstep, which turns frame ticks into seconds and brings on the two-minute warning, the
// period's end or a delay of game; RULE_startperiod sets up the period that follows. Two flags in
// GAME_play say which clock runs, GAME_state holds the seconds, and RULE_clock holds the armed
// value, the stop reason and the marks that keep an event from repeating. The play clock is first
// armed with a value and takes it when it starts.
ClockState RULE_clock = {
    CLOCK_TICKSPERSECOND, CLOCK_TICKSPERSECOND, CLOCK_NOTARMED, PLAYCLOCK_NONE, CLOCKSTOP_NONE, 0, 0, -1};

namespace {

constexpr int16_t TWOMINUTES = 120;
constexpr int16_t PLAYCLOCK_SNAP = 25;
constexpr int16_t PLAYCLOCK_TIMEOUT = 40;
constexpr int16_t TIMEOUT_TICKS = 175, PERIODEND_TICKS = 50, GAMEOVER_TICKS = 15;
constexpr int16_t PERIOD_OVERTIME = 5, PERIOD_GAMEOVER = 6, PERIOD_LEAVING = 7;
constexpr uint8_t LAST_REGULAR_WEEK = 16;
constexpr int16_t GAMEKIND_EXHIBITION = 2;
constexpr int32_t FATIGUE_TIMEOUT = 10, FATIGUE_ALL = 99;
constexpr int32_t STAT_POSSESSION = 11; // the team game statistic of time of possession, clock seconds
// The kick-off set-up's line (the kicking team's 30), negated: the receiving
// team has the ball.
constexpr int32_t FREEKICK_LINE = -(20 << 20);

bool practice()
{
    return GAME_state.kind == GAMEKIND_PRACTICE;
}

bool ballislive()
{
    return (GAME_play.flags & PLAY_BALLLIVE) != 0;
}

bool halfends(int16_t period)
{
    // Overtime is not among them, so it gets no two-minute warning.
    return period == 2 || period == 4;
}

void logcode(uint8_t code)
{
    PLOG_staging.code = code;
    PLOG_add();
}

void queue(void (*handler)(FieldEvent*), int32_t a, int32_t b, int32_t c, int16_t ticks)
{
    FieldEvent event = {handler, {a, b, c}, ticks};
    MSG_queueevent(&event);
}

// The play clock waits for the snap: 25 seconds, started when the ball is
// ready and nothing is queued.
void armforsnap()
{
    RULE_stopplayclock();
    RULE_clock.startmode = PLAYCLOCK_WHENREADY;
    RULE_clock.armed = PLAYCLOCK_SNAP;
    GAME_state.playclock = PLAYCLOCK_SNAP;
    RULE_clock.playclockticks = CLOCK_TICKSPERSECOND;
    if (RULE_readyforsnap() != 0 && MSG_eventspending() == 0) RULE_startplayclock();
}

void twominutewarning()
{
    RULE_stopgameclock(CLOCKSTOP_FULL);
    RULE_whistleplay(40, 210);
    // Comes after the whistle: with its delay just set, RULE_readyforsnap answers 0, and the 25
    // seconds are armed but not yet running.
    armforsnap();
    queue(MSG_twominuteevent, 0, 0, 0, 175);
}

void endtheperiod()
{
    RULE_stopplayclock();
    queue(MSG_periodendevent, GAME_state.period, 0, 0, PERIODEND_TICKS);
    RULE_whistleplay(40, 210);
    // Keeps RULE_clockstep and RULE_endperiod from ending the same period twice; RULE_startperiod
    // clears it.
    RULE_clock.periodhandled = 1;
}

bool regularseason()
{
    return GAME_state.kind == GAMEKIND_SEASON && SEAS_week() <= LAST_REGULAR_WEEK;
}

// Works on the old period and the score: 1 becomes 2, 6 becomes 7, and 7 stays 7.
int16_t nextperiod(int16_t old)
{
    int16_t period = old;
    if (old == PERIOD_OVERTIME) {
        if (regularseason() || GAME_state.kind == GAMEKIND_EXHIBITION || GAME_state.kind == GAMEKIND_DEMO)
            period = PERIOD_GAMEOVER;
    } else if (old == 4) {
        period = GAME_state.scores[0] != GAME_state.scores[1] || GAME_state.kind == GAMEKIND_DEMO ? PERIOD_GAMEOVER
                                                                                                  : PERIOD_OVERTIME;
    } else if (old != PERIOD_LEAVING) {
        period = static_cast<int16_t>(old + 1);
    }
    // No overtime is played: a game tied after the fourth quarter ends tied.
    return period == PERIOD_OVERTIME ? PERIOD_GAMEOVER : period;
}

// Books are loaded by role, so they must be loaded again once offence and defence have changed
// places.
void reloadbooks()
{
    PLAY_loadteamoffense(GAME_play.offence);
    PLAY_loadteamdefense(GAME_play.defence);
}

void secondhalf()
{
    // A play still owed from the first half is dropped. The flag set next also makes
    // RULE_cancalltimeout refuse until it is cleared.
    GAME_play.flags &= ~PLAY_OWEDPLAY;
    GAME_play.flags |= PLAY_SECONDHALFKICK;
    // The coin toss's kick word names the side that kicked the opening kick-off.
    int16_t openingreceiver = GAME_state.tosskicker < 0 ? -1 : static_cast<int16_t>(1 - GAME_state.tosskicker);
    // The team that received the opening kick-off must now kick. If team 0 kicked then, the
    // receiver was 1; should 1 be the offence here, the roles are swapped and the field mirrored.
    // A negative toss word gives -1, which matches neither team.
    if (openingreceiver == GAME_play.offence) {
        std::swap(GAME_play.offence, GAME_play.defence);
        ACT_mirrorfield();
        reloadbooks();
    }
    queue(HALFTIME_start, 0, 0, 0, 0);
    ACT_recoverfatigue(FATIGUE_ALL);
    for (InGameTeam& team : GAME_teams)
        team.timeouts = 3;
    // The drive record starts afresh: the second half's first drive is the
    // receiving side's, whoever had the ball as the first half ended.
    PSTAT_newdrive();
    // Read after the possible swap, so it names the team that kicks now.
    RULE_clock.secondhalfkicker = GAME_play.defence;
    GAME_freekicksetup();
    GAME_play.line = -FREEKICK_LINE;
}

// The teams change ends; in the offence's view the ball stays where it was.
void changeends()
{
    // Mirroring turns the field round, so the stored positions change sign with it: a line at 5 <<
    // 20 becomes -(5 << 20). Leaving one out would part it from the mirrored players.
    ACT_mirrorfield();
    GAME_play.line = -GAME_play.line;
    GAME_play.firstdown = -GAME_play.firstdown;
    GAME_play.ballspotx = -GAME_play.ballspotx;
}

bool ballatline()
{
    // The match is exact, and a missing ball counts as not on the line.
    return ONF_play.ball != nullptr && ONF_play.ball->y == GAME_play.line;
}

} // namespace

void RULE_resetclock()
{
    RULE_clock.tickspersecond = CLOCK_TICKSPERSECOND;
    // A resumed game keeps the time and ticks it was saved with; the rest of the clock state
    // starts afresh.
    if (resumeFlag == 0) {
        GAME_state.timeleft = GAME_state.quarterlength;
        GAME_state.gameclockticks = CLOCK_TICKSPERSECOND;
    }
    RULE_clock.playclockticks = CLOCK_TICKSPERSECOND;
    GAME_play.whistledelay = 0;
    RULE_clock.startmode = PLAYCLOCK_NONE;
    RULE_clock.armed = CLOCK_NOTARMED;
    GAME_state.playclock = PLAYCLOCK_SNAP;
    RULE_clock.stopreason = CLOCKSTOP_NONE;
    // Set after the time is known. A game resumed with 90 seconds left starts with 90 here, not
    // above 120, so the two-minute warning is not given again.
    RULE_clock.lastcheck = GAME_state.timeleft;
    RULE_clock.periodhandled = 0;
    GAME_play.flags &= ~(PLAY_GAMECLOCK | PLAY_PLAYCLOCK);
}

void RULE_startgameclock()
{
    // On down 0, a try, the clock stays stopped, but the stop reason is cleared all the same.
    if (GAME_play.down != 0) {
        logcode(PLOG_CLOCKSTARTED);
        GAME_play.flags |= PLAY_GAMECLOCK;
    }
    RULE_clock.stopreason = CLOCKSTOP_NONE;
}

void RULE_stopgameclock(int32_t reason)
{
    // The larger reason wins, so a later, smaller one cannot replace it. RULE_ballspotted restarts
    // the clock only for CLOCKSTOP_CHAINS and so leaves one stopped for a larger reason alone.
    RULE_clock.stopreason = static_cast<uint8_t>(std::max<int32_t>(RULE_clock.stopreason, reason));
    logcode(PLOG_CLOCKSTOPPED);
    GAME_play.flags &= ~PLAY_GAMECLOCK;
}

void RULE_armplayclock(int32_t seconds, int32_t mode)
{
    RULE_clock.startmode = static_cast<uint8_t>(mode);
    RULE_clock.armed = static_cast<int16_t>(seconds);
    // A play clock that is already running keeps its count until RULE_startplayclock takes over
    // the armed value.
    if ((GAME_play.flags & PLAY_PLAYCLOCK) == 0) GAME_state.playclock = static_cast<int16_t>(seconds);
    RULE_clock.playclockticks = CLOCK_TICKSPERSECOND;
    // If the ball is not ready, the value stays armed for a later start. If it is, the one test
    // left is that no event is pending.
    if (mode == PLAYCLOCK_WHENREADY) {
        if (RULE_readyforsnap() == 0) return;
        mode = PLAYCLOCK_WHENIDLE;
    }
    if (mode == PLAYCLOCK_WHENIDLE && MSG_eventspending() == 0) RULE_startplayclock();
}

void RULE_startplayclock()
{
    // An armed value is used once. A start with nothing armed goes on from the count at which the
    // clock stopped.
    if (RULE_clock.armed != CLOCK_NOTARMED) {
        GAME_state.playclock = RULE_clock.armed;
        RULE_clock.armed = CLOCK_NOTARMED;
    }
    GAME_play.flags |= PLAY_PLAYCLOCK;
}

void RULE_stopplayclock()
{
    // Clears only the running flag; the seconds and the armed value stay.
    GAME_play.flags &= ~PLAY_PLAYCLOCK;
}

int32_t RULE_readyforsnap()
{
    // The ball must be spotted exactly on the line, the whistle's delay over and no measurement
    // under way.
    return ONF_play.ballstate == BALL_ATLINE && ballatline() && GAME_play.whistledelay == 0 &&
                   RULE_result.measuring == 0
               ? 1
               : 0;
}

void RULE_endperiod()
{
    if (GAME_play.down != 0 && RULE_clock.periodhandled == 0) endtheperiod();
}

void RULE_clockstep(int32_t ticks)
{
    int16_t period = GAME_state.period;
    // The two-minute warning waits for a dead ball, once a half.
    if (halfends(period)) {
        bool fired = false;
        // lastcheck holds the last time seen above 120. If it is 121 and the clock falls to 118
        // during a live play, it stays 121 and the warning comes at the dead ball; storing 118
        // then keeps it from coming again.
        if (GAME_state.timeleft <= TWOMINUTES && !ballislive() && RULE_clock.lastcheck > TWOMINUTES) {
            twominutewarning();
            fired = true;
        }
        if (GAME_state.timeleft > TWOMINUTES || fired) RULE_clock.lastcheck = GAME_state.timeleft;
    }
    // The end of the period, once the last play's pause is over; a try and an
    // owed play are still played at 0:00.
    bool owed = (period == 2 || period == 4 || period == PERIOD_OVERTIME) && (GAME_play.flags & PLAY_OWEDPLAY) != 0;
    // Tested before the count below, so a clock that reaches 0 in this step ends its period in a
    // later one.
    if (!ballislive() && GAME_state.timeleft == 0 && GAME_play.postplaytimer == 0 && !owed && GAME_play.down != 0 &&
        RULE_clock.periodhandled == 0)
        endtheperiod();
    if ((GAME_play.flags & PLAY_GAMECLOCK) != 0 && GAME_state.timeleft != 0) {
        GAME_state.gameclockticks = static_cast<int16_t>(GAME_state.gameclockticks - ticks);
        if (GAME_state.gameclockticks < 0) {
            // The overshoot carries over: with 2 ticks left, a step of 5 gives -3, and adding a
            // full second keeps those 3 ticks counted. One step takes off one second at most.
            GAME_state.gameclockticks = static_cast<int16_t>(GAME_state.gameclockticks + RULE_clock.tickspersecond);
            // In practice the time left stands still, while the offence's possession time still
            // grows.
            if (!practice()) --GAME_state.timeleft;
            if (GAME_play.offence == 0 || GAME_play.offence == 1)
                ++GAME_teams[GAME_play.offence].teamstats[STAT_POSSESSION];
            if (GAME_state.timeleft == 0) RULE_stopgameclock(CLOCKSTOP_FULL);
        }
    }
    if ((GAME_play.flags & PLAY_PLAYCLOCK) != 0) {
        RULE_clock.playclockticks = static_cast<int16_t>(RULE_clock.playclockticks - ticks);
        if (RULE_clock.playclockticks < 0) {
            RULE_clock.playclockticks = static_cast<int16_t>(RULE_clock.playclockticks + RULE_clock.tickspersecond);
            --GAME_state.playclock;
            if (practice()) {
                // In practice the play clock goes round: on reaching 0 it is set back to 25, with
                // no penalty.
                if (GAME_state.playclock < 1 || GAME_state.playclock > PLAYCLOCK_SNAP)
                    GAME_state.playclock = PLAYCLOCK_SNAP;
            } else if (GAME_state.playclock <= 0) {
                RULE_stopgameclock(CLOCKSTOP_FULL);
                // Both flags are cleared before the penalty, so the next step does not count on
                // and call it again.
                GAME_play.flags &= ~(PLAY_GAMECLOCK | PLAY_PLAYCLOCK);
                GAME_state.playclock = 0;
                PEN_delayofgame();
            }
        }
    }
}

void RULE_startperiod()
{
    int16_t old = GAME_state.period;
    RULE_clock.periodhandled = 0;
    INJ_quarterstep();
    if (GAME_state.kind == GAMEKIND_SEASON) SEAS_stepallgames();
    GAME_state.period = nextperiod(old);
    // The game over returns here, before the clocks, ends and ball are set up for another period.
    if (GAME_state.period == PERIOD_GAMEOVER) {
        GAME_play.flags &= ~PLAY_PLAYCLOCK;
        queue(MSG_gameoverevent, 0, 0, 0, GAMEOVER_TICKS);
        return;
    }
    RULE_clock.tickspersecond = CLOCK_TICKSPERSECOND;
    // A resumed game keeps its saved time here, as in RULE_resetclock.
    if (resumeFlag == 0) {
        GAME_state.gameclockticks = CLOCK_TICKSPERSECOND;
        GAME_state.timeleft = GAME_state.quarterlength;
    }
    GAME_play.whistledelay = 0;
    GAME_state.playclock = PLAYCLOCK_SNAP;
    RULE_clock.playclockticks = CLOCK_TICKSPERSECOND;
    RULE_clock.stopreason = CLOCKSTOP_NONE;
    GAME_play.flags &= ~(PLAY_GAMECLOCK | PLAY_PLAYCLOCK);
    RULE_clock.startmode = PLAYCLOCK_NONE;
    GAME_sequence.clockcue = -1;
    // Period 3 begins with a kick-off, so the old ball position is not carried over; other periods
    // go on from it at the other end.
    if (GAME_state.period == 3)
        secondhalf();
    else
        changeends();
    // Called after the period's set-up, since its readiness test compares the ball with the new
    // line.
    armforsnap();
    PEN_pendingrecord()->pending = 0;
    // The line may have moved away from a ball marked as spotted, so an official is sent to it.
    if (ONF_play.ballstate == BALL_ATLINE && RULE_result.measuring == 0 && !ballatline()) RULE_sendofficialtoball();
}

int32_t RULE_cancalltimeout(int32_t side)
{
    if (side != 0 && side != 1) return 0;
    // At 0:00 a timeout is still possible while a play is owed or on down 0.
    bool timeleft = GAME_state.timeleft > 0 || (GAME_play.flags & PLAY_OWEDPLAY) != 0 || GAME_play.down == 0;
    // Either team's timeout flag blocks both sides, so a second timeout has to wait until the
    // flags are cleared.
    return GAME_teams[side].timeouts > 0 && !ballislive() && (GAME_play.flags & PLAY_SECONDHALFKICK) == 0 && timeleft &&
                   (GAME_play.flags & (PLAY_TIMEOUT0 | PLAY_TIMEOUT1)) == 0
               ? 1
               : 0;
}

int32_t RULE_calltimeout(int32_t side)
{
    if (RULE_cancalltimeout(side) == 0) return 0;
    InGameTeam& team = GAME_teams[side];
    --team.timeouts;
    RULE_stopgameclock(CLOCKSTOP_FULL);
    RULE_clock.startmode = PLAYCLOCK_WHENIDLE;
    RULE_clock.armed = PLAYCLOCK_TIMEOUT;
    if ((GAME_play.flags & PLAY_PLAYCLOCK) == 0) GAME_state.playclock = PLAYCLOCK_TIMEOUT;
    RULE_clock.playclockticks = CLOCK_TICKSPERSECOND;
    // Tested before the timeout's own event is queued, so that event does not hold the clock back.
    if (MSG_eventspending() == 0) RULE_startplayclock();
    queue(MSG_timeoutevent, side, team.timeouts, 0, TIMEOUT_TICKS);
    GAME_play.flags |= side == 0 ? PLAY_TIMEOUT0 : PLAY_TIMEOUT1;
    GAME_play.flags &= ~PLAY_PRESNAP;
    RULE_stopaction();
    GAME_play.postplaytimer = 210;
    GAME_play.whistledelay = 40;
    PCALL_forceclose(WHISTLE_CLOSETICKS);
    PCALL_shared.clockrestart = 0;
    if (ONF_play.ballstate != BALL_ATLINE) ONF_play.ballstate = BALL_DEAD;
    ACT_recoverfatigue(FATIGUE_TIMEOUT);
    return 1;
}

namespace {

// A stoppage without a play result; an open play-calling screen is taken
// down and the whistle waits the extra ticks for it.
void stopaction(int32_t whistleticks, int32_t postplayticks, int32_t closeticks)
{
    RULE_stopaction();
    // A ball already spotted keeps its state, which RULE_readyforsnap needs; otherwise the ball
    // becomes dead.
    if (ONF_play.ballstate != BALL_ATLINE) ONF_play.ballstate = BALL_DEAD;
    GAME_play.whistledelay = static_cast<int16_t>(whistleticks);
    GAME_play.postplaytimer = static_cast<int16_t>(postplayticks);
    PCALL_forceclose(closeticks);
}

} // namespace

// Unlike RULE_whistleplay, this leaves PLAY_PRESNAP as it is and closes the play-calling screen
// with HALT_CLOSETICKS.
void RULE_haltplay(int32_t whistleticks, int32_t postplayticks)
{
    stopaction(whistleticks, postplayticks, HALT_CLOSETICKS);
}

void RULE_whistleplay(int32_t whistleticks, int32_t postplayticks)
{
    GAME_play.flags &= ~PLAY_PRESNAP;
    stopaction(whistleticks, postplayticks, WHISTLE_CLOSETICKS);
}

void RULE_ballspotted()
{
    // During a measurement nothing starts; the clocks wait for a call made after it.
    if (RULE_result.measuring != 0) return;
    if (MSG_eventspending() == 0) RULE_startplayclock();
    if (RULE_clock.stopreason == CLOCKSTOP_CHAINS && GAME_play.down != 0) RULE_startgameclock();
    // Covers down 0, where the game clock was not started and the reason is therefore still set.
    if (RULE_clock.stopreason == CLOCKSTOP_CHAINS) RULE_clock.stopreason = CLOCKSTOP_NONE;
}

void RULE_playovercheck()
{
    int32_t ticks = VIEW_frameticks;
    RULE_whistlestep(ticks);
    RULE_clockstep(ticks);
    // Tested after both steps, as they can stop the play or set the timers.
    if (ballislive() && GAME_play.postplaytimer == 0 && GAME_play.whistledelay == 0) RULE_checklive();
}
