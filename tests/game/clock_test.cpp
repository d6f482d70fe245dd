// The clocks: the two-minute warning once a half, the end of a period and
// the next one (the third quarter's kick-off, the game over after the fourth),
// the play clock running out, timeouts, and the play-calling screen every
// stoppage closes.
#include "game/pstat.h"
#include "host/log.h"
#include "rules_support.h"

#include <functional>
#include <string>

using namespace rules_test;

namespace {

// Runs the clock step dead or live until the time left has come down to
// target (the game clock running), 10 ticks a frame.
void rundown(int16_t target, bool live)
{
    // The clock has to run from the first step on, whatever state the caller left it in.
    GAME_play.flags |= PLAY_GAMECLOCK;
    if (live)
        GAME_play.flags |= PLAY_BALLLIVE;
    else
        GAME_play.flags &= ~PLAY_BALLLIVE;
    // At 10 ticks a frame and 50 to a second, the time falls by at most one second a step, so the
    // loop ends exactly on target. The frame limit keeps a clock that does not move from hanging
    // the test.
    for (int32_t frame = 0; frame < 100000 && GAME_state.timeleft > target; ++frame) {
        RULE_clockstep(10);
        // A stop (the warning itself) is not what this loop waits for.
        GAME_play.flags |= PLAY_GAMECLOCK;
        // A warning on the way sets these two to 40 and 210. Clearing them keeps its pause out of
        // the steps that follow.
        GAME_play.whistledelay = 0;
        GAME_play.postplaytimer = 0;
    }
}

// The number of two-minute-warning events queued (the queue is emptied).
int32_t warnings()
{
    // Draining also throws away events of other kinds, so a test that wants to look at those must
    // do so before it calls this.
    int32_t count = 0;
    for (auto handler : drain())
        count += handler == MSG_twominuteevent ? 1 : 0;
    return count;
}

} // namespace

// Adds nothing to RulesTest. Tests that go through several cases call fresh() before each, so that
// one case's flags and clocks do not leak into the next.
class Clock : public RulesTest {};

TEST_F(Clock, TheTwoMinuteWarningComesOnceAHalfAtADeadBall)
{
    GAME_state.period = 2;
    // Starting at 125 and running live to 118 takes the time past 120 with the ball in play. The
    // warning is then due but has to wait for the dead ball below.
    GAME_state.timeleft = 125;
    RULE_clockstep(1);
    rundown(118, true);
    EXPECT_EQ(warnings(), 0) << "never during a live ball";
    GAME_play.flags &= ~PLAY_BALLLIVE;
    // One tick is enough: the warning depends on the ball being dead, not on another second
    // passing.
    RULE_clockstep(1);
    EXPECT_EQ(warnings(), 1) << "at the first dead ball";
    // The warning is a full stop: the game clock is off, and the play clock is set to 25 but
    // starts by its own mode.
    EXPECT_EQ(GAME_play.flags & PLAY_GAMECLOCK, 0u);
    EXPECT_EQ(RULE_clock.stopreason, CLOCKSTOP_FULL);
    EXPECT_EQ(GAME_play.postplaytimer, 210);
    EXPECT_EQ(GAME_play.whistledelay, 40);
    EXPECT_EQ(GAME_state.playclock, 25);
    EXPECT_EQ(RULE_clock.startmode, PLAYCLOCK_WHENREADY);
    // Dead, live and dead again, so that neither kind of step can bring a second warning in the
    // same half.
    rundown(60, false);
    rundown(30, true);
    rundown(10, false);
    EXPECT_EQ(warnings(), 0) << "once a half";

    // The third quarter has none; the fourth has its own.
    GAME_state.timeleft = 0;
    RULE_startperiod();
    ASSERT_EQ(GAME_state.period, 3);
    // Empties the queue of what the start of the period put there, so that the checks below begin
    // with no events waiting.
    drain();
    // Passes 120 with a dead ball, which in the second quarter would have queued the warning.
    rundown(100, false);
    EXPECT_EQ(warnings(), 0);
    RULE_startperiod();
    ASSERT_EQ(GAME_state.period, 4);
    drain();
    rundown(200, false);
    // Passes 120 live, so nothing may be queued yet. The dead steps down to 118 then bring the
    // warning, once, although several of them follow.
    rundown(119, true);
    EXPECT_EQ(warnings(), 0);
    rundown(118, false);
    EXPECT_EQ(warnings(), 1);
}

TEST_F(Clock, AQuarterShorterThanTwoMinutesHasNoWarning)
{
    GAME_state.quarterlength = 60;
    // The time starts at 60, already below 120, so it cannot come down through the two-minute
    // mark.
    GAME_state.timeleft = 60;
    RULE_resetclock();
    GAME_state.period = 2;
    rundown(1, false);
    EXPECT_EQ(warnings(), 0);
}

TEST_F(Clock, TheGameClockCountsClockSecondsAndStopsAtZero)
{
    GAME_state.timeleft = 3;
    // The tick count starts full. 50 ticks bring it to 0, which does not yet end the second; the
    // 51st takes it below 0 and the time from 3 to 2.
    GAME_state.gameclockticks = 50;
    GAME_play.flags = PLAY_GAMECLOCK | PLAY_BALLLIVE;
    RULE_clockstep(50);
    EXPECT_EQ(GAME_state.timeleft, 3) << "a second is 50 ticks, counted below 0";
    RULE_clockstep(1);
    EXPECT_EQ(GAME_state.timeleft, 2);
    EXPECT_EQ(GAME_teams[0].teamstats[11], 1) << "time of possession, clock seconds";
    // 300 ticks are far more than the two seconds left need, so this also shows that the time
    // stays at zero and that possession stops at 3, one for each second played.
    for (int32_t i = 0; i < 20; ++i)
        RULE_clockstep(15);
    EXPECT_EQ(GAME_state.timeleft, 0);
    EXPECT_EQ(GAME_play.flags & PLAY_GAMECLOCK, 0u);
    EXPECT_EQ(GAME_teams[0].teamstats[11], 3);

    // Practice: the time never runs down; the play clock wraps to 25.
    fresh();
    GAME_state.kind = GAMEKIND_PRACTICE;
    GAME_state.timeleft = 3;
    // With one second left the play clock would run out in a normal game. Here it goes round to 25
    // and counts on, and the 300 ticks take about six seconds, hence the lower bound of 20 further
    // down.
    GAME_state.playclock = 1;
    GAME_play.flags = PLAY_GAMECLOCK | PLAY_PLAYCLOCK;
    for (int32_t i = 0; i < 20; ++i)
        RULE_clockstep(15);
    EXPECT_EQ(GAME_state.timeleft, 3);
    EXPECT_GE(GAME_state.playclock, 20);
    EXPECT_NE(GAME_play.flags & PLAY_PLAYCLOCK, 0u);
}

TEST_F(Clock, ThePlayClockRunningOutIsADelayOfGame)
{
    GAME_state.playclock = 1;
    GAME_play.flags = PLAY_PLAYCLOCK | PLAY_GAMECLOCK;
    // One tick more than a second, enough to bring the play clock from 1 to 0.
    RULE_clockstep(51);
    EXPECT_EQ(GAME_state.playclock, 0);
    EXPECT_EQ(GAME_play.flags & (PLAY_PLAYCLOCK | PLAY_GAMECLOCK), 0u);
    // Running out stops both clocks and leaves a single penalty waiting.
    EXPECT_EQ(PEN_pending(), 1);
    EXPECT_EQ(PEN_pendingrecord()->kind, 10);
}

TEST_F(Clock, APeriodEndsOnceTheLastPlayIsOverButNotBeforeATry)
{
    // A down of 0 stands for a try. The last two rows set the same owed-play bit and differ in the
    // quarter: it holds the period open in the second and is ignored in the first.
    struct {
        const char* name;
        int16_t down, period;
        uint32_t flags;
        int16_t postplay;
        bool ends;
    } cases[] = {
        {"a dead ball at 0:00", 1, 1, 0, 0, true},
        {"the post-play pause still runs", 1, 1, 0, 5, false},
        {"the ball is live", 1, 1, PLAY_BALLLIVE, 0, false},
        {"a try is owed", 0, 2, 0, 0, false},
        {"a play at 0:00 is owed in the second quarter", 1, 2, PLAY_OWEDPLAY, 0, false},
        {"the owed-play bit means nothing in the first", 1, 1, PLAY_OWEDPLAY, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        GAME_state.timeleft = 0;
        GAME_state.period = c.period;
        GAME_play.down = c.down;
        GAME_play.flags = c.flags;
        GAME_play.postplaytimer = c.postplay;
        // The second step shows that periodhandled keeps the event from being queued twice. The
        // two ticks together are too few to use up the post-play pause of 5 in the second case.
        RULE_clockstep(1);
        RULE_clockstep(1);
        auto queued = drain();
        EXPECT_EQ(queued.size(), c.ends ? 1u : 0u) << "once";
        EXPECT_EQ(RULE_clock.periodhandled, c.ends ? 1 : 0);
        if (c.ends) {
            EXPECT_EQ(queued[0], MSG_periodendevent);
            EXPECT_EQ(GAME_play.whistledelay, 40);
            EXPECT_EQ(GAME_play.postplaytimer, 210);
        }
    }
}

TEST_F(Clock, TheThirdQuarterStartsWithTheOtherSidesKickOff)
{
    GAME_state.period = 2;
    GAME_state.timeleft = 0;
    // The side that kicked off first receives now, so side 0 must kick and side 1 must have the
    // ball.
    GAME_state.tosskicker = 1; // side 0 received the opening kick-off
    // Different counts below three, so that the check for 3 on both sides shows a refill.
    GAME_teams[0].timeouts = 0;
    GAME_teams[1].timeouts = 1;
    // Left set on purpose: the new period has to clear it and set the second-half kick-off bit
    // instead.
    GAME_play.flags = PLAY_OWEDPLAY;
    // Side 0's drive was still open as the first half ended, in the red zone.
    PSTAT_reset();
    GAME_play.offence = 0;
    GAME_play.defence = 1;
    PSTAT_newdrive();
    for (int8_t yards : {4, 9, 12})
        PSTAT_pushplay({1, yards, 3, PSTAT_NOPLAYER});
    PSTAT_drive.plays = 3;
    PSTAT_drive.redzone = 1;
    FieldEvent end = {MSG_periodendevent, {2, 0, 0}, 50};
    // The period ends through the queue, as in a game, instead of by a direct call to
    // RULE_startperiod.
    MSG_queueevent(&end);
    // Capture is on only around the pump, so the log holds just what this event wrote.
    HOST_logcapture(true);
    MSG_pumpevent();
    std::vector<std::string> log = HOST_logtaken();
    HOST_logcapture(false);
    EXPECT_EQ(GAME_state.period, 3);
    EXPECT_EQ(GAME_state.timeleft, 300);
    EXPECT_EQ(GAME_play.offence, 1) << "side 0 kicks";
    EXPECT_EQ(RULE_clock.secondhalfkicker, 0);
    EXPECT_EQ(GAME_play.down, -1);
    // The line is counted from midfield, so 20 yards from it is the 50 - 20 = 30 yard line.
    EXPECT_EQ(GAME_play.line, yards(20)) << "the kicking team's 30";
    EXPECT_EQ(GAME_teams[0].timeouts, 3);
    EXPECT_EQ(GAME_teams[1].timeouts, 3);
    EXPECT_EQ(GAME_play.flags & (PLAY_OWEDPLAY | PLAY_SECONDHALFKICK), PLAY_SECONDHALFKICK);
    EXPECT_EQ(GAME_state.playclock, 25);
    EXPECT_EQ(MSG_gethold(), 1) << "the banner holds the queue";
    // The hold does not remove what waits: the half-time start is still in the queue, and it is
    // the only event there.
    EXPECT_EQ(drain(), std::vector<void (*)(FieldEvent*)>{HALFTIME_start});
    EXPECT_NE(std::find(log.begin(), log.end(), "BANNER HALFTIME\n"), log.end());
    // The drive record starts afresh with the receiving side's drive at the
    // start of the third quarter: none of the first half's plays are in it.
    EXPECT_EQ(PSTAT_drive.side, 1);
    EXPECT_EQ(PSTAT_drive.plays, 0);
    EXPECT_EQ(PSTAT_driveplays(), 0);
    EXPECT_EQ(PSTAT_driveplayat(0), nullptr);
    EXPECT_EQ(PSTAT_drive.redzone, 0);
    EXPECT_EQ(PSTAT_drive.starttime, 600) << "two quarters of 300 seconds";
}

TEST_F(Clock, TheSecondAndFourthQuartersChangeEndsWithTheBallWhereItWas)
{
    GAME_state.period = 1;
    // The line and the first-down mark are ten yards apart. Both keep their sign and value over
    // the change of ends, so code that reads them must not expect them to be mirrored.
    GAME_play.line = yards(-12);
    GAME_play.firstdown = yards(-2);
    RULE_startperiod();
    EXPECT_EQ(GAME_state.period, 2);
    EXPECT_EQ(GAME_play.line, yards(-12));
    EXPECT_EQ(GAME_play.firstdown, yards(-2));
    EXPECT_EQ(GAME_play.offence, 0);
    EXPECT_EQ(GAME_state.timeleft, 300);
}

TEST_F(Clock, AfterTheFourthQuarterTheGameIsOverTiedOrNot)
{
    // The last column is the period after the call. From 4 it goes straight to 6, in a tie as well
    // and in a season game too; earlier quarters just go up by one.
    struct {
        int16_t period, score0, score1, kind, after;
    } cases[] = {
        {4, 7, 7, 2, 6}, // tied: no overtime
        {4, 10, 7, 2, 6}, {4, 7, 7, GAMEKIND_SEASON, 6}, {1, 0, 0, 2, 2}, {3, 7, 7, 2, 4},
    };
    for (const auto& c : cases) {
        fresh();
        GAME_state.period = c.period;
        GAME_state.kind = c.kind;
        GAME_state.scores[0] = c.score0;
        GAME_state.scores[1] = c.score1;
        RULE_startperiod();
        EXPECT_EQ(GAME_state.period, c.after);
        auto queued = drain();
        if (c.after != 6) continue;
        ASSERT_EQ(queued, std::vector<void (*)(FieldEvent*)>{MSG_gameoverevent});
        // The game-over event ends the game behind everything else.
        FieldEvent over = {MSG_gameoverevent, {0, 0, 0}, 15};
        MSG_queueevent(&over);
        MSG_pumpevent();
        EXPECT_EQ(MSG_gethold(), 1);
        // The handler leaves the queue held, and nothing in this test would release it. Lifting
        // the hold by hand lets the second pump run; after it the period is 8 and the hold is
        // back.
        MSG_sethold(0);
        MSG_pumpevent();
        EXPECT_EQ(GAME_state.period, 8);
        EXPECT_EQ(MSG_gethold(), 1) << "never released";
    }
}

TEST_F(Clock, ATimeoutIsTakenOnlyWhenTheRulesAllowIt)
{
    // The change is a function because it must be applied after fresh() has reset the state. At
    // 0:00 a timeout is refused unless a try, down 0, or an owed play is still to come.
    struct {
        const char* name;
        std::function<void()> change;
        int32_t side;
        int32_t allowed;
    } cases[] = {
        {"between plays", [] {}, 0, 1},
        {"side 1 between plays", [] {}, 1, 1},
        {"a live ball", [] { GAME_play.flags |= PLAY_BALLLIVE; }, 0, 0},
        {"no timeouts left", [] { GAME_teams[1].timeouts = 0; }, 1, 0},
        {"the other side's timeout still marked", [] { GAME_play.flags |= PLAY_TIMEOUT1; }, 0, 0},
        {"the second-half kick-off pending", [] { GAME_play.flags |= PLAY_SECONDHALFKICK; }, 0, 0},
        {"0:00", [] { GAME_state.timeleft = 0; }, 0, 0},
        {"0:00 before a try", [] { GAME_state.timeleft = 0, GAME_play.down = 0; }, 0, 1},
        {"0:00 with a play owed", [] { GAME_state.timeleft = 0, GAME_play.flags |= PLAY_OWEDPLAY; }, 0, 1},
        {"a side that does not exist", [] {}, 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        GAME_play.flags |= PLAY_GAMECLOCK | PLAY_PRESNAP;
        GAME_state.playclock = 12;
        c.change();
        // Taken after the case's change, so that a refused timeout is compared with the state it
        // was asked in.
        uint32_t flags = GAME_play.flags;
        // The question comes before the call, since a timeout that was granted marks its side and
        // the same question would then be refused.
        EXPECT_EQ(RULE_cancalltimeout(c.side), c.allowed);
        EXPECT_EQ(RULE_calltimeout(c.side), c.allowed);
        if (c.allowed == 0) {
            EXPECT_EQ(GAME_play.flags, flags) << "a refused timeout changes nothing";
            EXPECT_EQ(MSG_eventspending(), 0);
            continue;
        }
        // Down from three; the event carries the same remaining count in its second argument.
        EXPECT_EQ(GAME_teams[c.side].timeouts, 2);
        EXPECT_NE(GAME_play.flags & (c.side == 0 ? PLAY_TIMEOUT0 : PLAY_TIMEOUT1), 0u);
        EXPECT_EQ(GAME_play.flags & (PLAY_GAMECLOCK | PLAY_PRESNAP), 0u);
        // Moves from the 12 set above to a full 40, and the play clock runs while the game clock
        // stays stopped.
        EXPECT_EQ(GAME_state.playclock, 40);
        EXPECT_NE(GAME_play.flags & PLAY_PLAYCLOCK, 0u);
        EXPECT_EQ(GAME_play.postplaytimer, 210);
        EXPECT_EQ(GAME_play.whistledelay, 40);
        FieldEvent out;
        MSG_popevent(&out);
        EXPECT_EQ(out.handler, MSG_timeoutevent);
        EXPECT_EQ(out.args[0], c.side);
        EXPECT_EQ(out.args[1], 2);
        EXPECT_EQ(out.ticks, 175);
        // The mark of the timeout just taken blocks the other side too, even though it still has
        // timeouts left.
        EXPECT_EQ(RULE_cancalltimeout(1 - c.side), 0) << "one timeout at a time";
    }
}

TEST_F(Clock, ASpottedBallStartsTheArmedPlayClockAndTheClockStoppedForTheChains)
{
    // The two clocks are decided separately: the play clock waits for an empty queue and for the
    // measuring to end, while the game clock also needs a stop for the chains and a down other
    // than a try.
    struct {
        const char* name;
        uint8_t stopreason;
        int16_t down;
        int32_t measuring;
        bool queued;
        bool playclock, gameclock;
    } cases[] = {
        {"stopped for the chains", CLOCKSTOP_CHAINS, 2, 0, false, true, true},
        {"a full stop waits for the snap", CLOCKSTOP_FULL, 2, 0, false, true, false},
        {"no game clock on a try", CLOCKSTOP_CHAINS, 0, 0, false, true, false},
        {"events queued: the play clock waits", CLOCKSTOP_NONE, 1, 0, true, false, false},
        {"the chains are being measured", CLOCKSTOP_CHAINS, 2, 1, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        // The armed value is what the play clock starts from. Once used it is marked as not armed,
        // so the same value cannot start the clock a second time.
        RULE_clock.armed = 40;
        RULE_clock.stopreason = c.stopreason;
        RULE_result.measuring = c.measuring;
        GAME_play.down = c.down;
        if (c.queued) {
            FieldEvent e = {MSG_pauseevent, {0, 0, 0}, 45};
            MSG_queueevent(&e);
        }
        RULE_ballspotted();
        EXPECT_EQ((GAME_play.flags & PLAY_PLAYCLOCK) != 0, c.playclock);
        if (c.playclock) {
            EXPECT_EQ(GAME_state.playclock, 40);
            EXPECT_EQ(RULE_clock.armed, CLOCK_NOTARMED);
        }
        EXPECT_EQ((GAME_play.flags & PLAY_GAMECLOCK) != 0, c.gameclock);
    }
}

TEST_F(Clock, EveryStoppageClosesAnOpenPlayCallingScreen)
{
    // An open screen lengthens the whistle delay: by 50 for most stoppages, from 40 to 90, but by
    // 30 for a halt, from 40 to 70.
    struct {
        const char* name;
        std::function<void()> stop;
        int16_t closed, open; // the whistle delay with the screen closed, and in states 1-4
    } cases[] = {
        {"the two-minute warning",
         [] {
             GAME_state.period = 2;
             GAME_state.timeleft = 120;
             RULE_clockstep(1);
         },
         40, 90},
        {"the end of the period",
         [] {
             GAME_state.timeleft = 0;
             RULE_clockstep(1);
         },
         40, 90},
        {"a whistle", [] { RULE_whistleplay(40, 210); }, 40, 90},
        {"a halt", [] { RULE_haltplay(40, 210); }, 40, 70},
        {"a timeout", [] { RULE_calltimeout(0); }, 40, 90},
    };
    for (const auto& c : cases)
        for (int16_t state : {0, 1, 3, 4, 5, 6}) {
            SCOPED_TRACE(std::string(c.name) + " in state " + std::to_string(state));
            fresh();
            // Stands for an earlier look at the clock above 120, so that the warning case needs
            // just one step at 120. It has to follow fresh(), which resets the state.
            RULE_clock.lastcheck = 125;
            GAME_play.playcallstate = state;
            c.stop();
            const bool up = state >= 1 && state <= 4;
            // An open screen goes to state 5 whichever of its states it was in; a state outside
            // the range is left alone.
            EXPECT_EQ(GAME_play.playcallstate, up ? 5 : state);
            EXPECT_EQ(GAME_play.whistledelay, up ? c.open : c.closed);
            drain();
        }
}
