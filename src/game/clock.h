// The game clock, the play clock, the periods and the timeouts: when each clock
// runs, the two-minute warning, the end of a period and the move to the next.
#pragma once

#include <cstdint>

constexpr int16_t CLOCK_TICKSPERSECOND = 50; // game ticks in one clock second
constexpr int16_t CLOCK_NOTARMED = 1000;     // the armed play clock when nothing waits

// When the armed play clock starts.
enum PlayClockMode : uint8_t {
    PLAYCLOCK_NONE = 0,
    PLAYCLOCK_WHENIDLE = 1,  // as soon as no on-field event is queued
    PLAYCLOCK_WHENREADY = 2, // when the ball is ready for the snap
};

// Why the game clock stopped; a stop only raises it, a start clears it.
enum ClockStop : uint8_t {
    CLOCKSTOP_NONE = 0,
    CLOCKSTOP_CHAINS = 2, // first down, for the chains
    CLOCKSTOP_FULL = 3,
};

// The clock values beside GAME_state's time left, play clock and game-clock
// tick countdown.
struct ClockState {
    int16_t tickspersecond;
    int16_t playclockticks;   // game ticks left in the play clock's second
    int16_t armed;            // CLOCK_NOTARMED when nothing is armed
    uint8_t startmode;        // PlayClockMode
    uint8_t stopreason;       // ClockStop
    int16_t lastcheck;        // time left at the last two-minute check
    int16_t periodhandled;    // 1 once the end of the period has been triggered
    int16_t secondhalfkicker; // the side that kicks off the second half
};

extern ClockState RULE_clock;

// At a game's start (a resumed game keeps its time left and tick countdown).
void RULE_resetclock();
// RULE_startgameclock is in game/present.h.
void RULE_stopgameclock(int32_t reason);
// Arms the play clock with seconds; mode PLAYCLOCK_* says when it starts.
void RULE_armplayclock(int32_t seconds, int32_t mode);
void RULE_startplayclock();
void RULE_stopplayclock();
// 1 when the ball is set at the line, no whistle is pending and no
// measurement runs.
int32_t RULE_readyforsnap();
// Ends the period from outside (once, not on a try).
void RULE_endperiod();
// The next period, run by the end-of-period event after its banner.
void RULE_startperiod();
// Stop the current action without a play result (the pause menus; the end of a
// period and the delay-of-game and false-start calls).
void RULE_haltplay(int32_t whistleticks, int32_t postplayticks);
void RULE_whistleplay(int32_t whistleticks, int32_t postplayticks);
// The clock half of the per-frame step, over the frame's ticks.
void RULE_clockstep(int32_t ticks);
// An official set the ball down for the next play.
void RULE_ballspotted();
// The per-frame rules step: whistle, clocks, then the live-ball check.
void RULE_playovercheck();
