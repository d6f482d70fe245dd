// A whole game of synthetic plays through the rules alone: each play is a
// snap and a made-up ending, the whistle, the post-play events and the next
// play, until the game is over.  Every play keeps the invariants of a
// resolution, and the periods follow one another to the final whistle.
#include "rules_support.h"

#include "platform/framestate.h"
#include "platform/rand.h"

using namespace rules_test;

namespace {

struct Situation {
    int16_t period, timeleft, down, offence;
    int32_t line;
    int16_t scores[2];
};

Situation now()
{
    return {GAME_state.period, GAME_state.timeleft, GAME_play.down,
            GAME_play.offence, GAME_play.line,      {GAME_teams[0].score, GAME_teams[1].score}};
}

// The play's ending, logged in the offence's view; true when it was a
// field-goal attempt that missed.
bool playout()
{
    double line = GAME_play.line / double(1 << 20);
    ActorRecord* carrier = player(GAME_play.offence);
    ActorRecord* defender = player(GAME_play.defence);
    logevent(PLOG_SNAP, line, carrier);
    if (GAME_play.down == -1) {
        logevent(PLOG_KICKOFFKICKED, -line, defender);
        logevent(PLOG_KICKOFFRECEIVED, -45, carrier);
        logevent(PLOG_TACKLE, -45 + static_cast<double>(RAND_range(40)), defender);
        return false;
    }
    if (GAME_play.down == 0) {
        logevent(PLOG_FIELDGOALKICKED, line - 7, carrier);
        logevent(RAND_range(10) < 9 ? PLOG_KICKGOOD : PLOG_KICKNOGOOD, 60);
        return false;
    }
    if (GAME_play.down == 4 && line >= 20) {
        logevent(PLOG_FIELDGOALKICKED, line - 7, carrier);
        bool good = RAND_range(3) != 0;
        logevent(good ? PLOG_KICKGOOD : PLOG_KICKNOGOOD, 60);
        return !good;
    }
    double gain = static_cast<double>(RAND_range(18)) - 3;
    if (line + gain >= 50)
        logevent(PLOG_FAIRCATCHDOWN, 50, carrier);
    else
        logevent(PLOG_TACKLE, line + gain, defender);
    return false;
}

} // namespace

class RulesGame : public RulesTest {};

TEST_F(RulesGame, SyntheticPlaysRunToTheFinalWhistleKeepingTheInvariants)
{
    RAND_setseed(74);
    GAME_state.quarterlength = 300;
    RULE_resetclock();
    GAME_state.tosskicker = 1;
    GAME_play.down = -1;
    GAME_play.line = yards(20);
    VIEW_frameticks = 10;
    int32_t plays = 0, periods = 0, frames = 0;
    while (GAME_state.period < 8 && plays < 400 && frames < 200000) {
        // The calls are made (the play-calling screen is down: the whistle
        // waits for it), then the snap.
        GAME_play.playcallstate = 0;
        Situation before = now();
        PLOG_clear(0);
        GAME_play.flags &= ~(PLAY_RESOLVED | PLAY_TIMEOUT0 | PLAY_TIMEOUT1 | PLAY_SECONDHALFKICK);
        GAME_play.flags |= PLAY_BALLLIVE;
        RULE_stopplayclock();
        if ((GAME_play.flags & PLAY_GAMECLOCK) == 0) RULE_startgameclock();
        for (int32_t frame = 0; frame < 20; ++frame, ++frames)
            RULE_playovercheck();
        bool missed = playout();
        RULE_endplay(40, 210);
        // The whistle, the events, and whatever the clock brings until a play
        // may be snapped again.
        nextplayed();
        bool resolved = false;
        Situation after = before;
        while (GAME_state.period < 8 && frames < 200000) {
            int16_t period = GAME_state.period;
            RULE_playovercheck();
            if (!resolved && (GAME_play.flags & PLAY_RESOLVED) != 0) {
                resolved = true;
                after = now();
            }
            GAME_postplay();
            ++frames;
            if (GAME_state.period != period) ++periods;
            bool owed = GAME_state.timeleft == 0 && GAME_play.down != 0;
            if (nextplayed() && !owed) break;
        }
        ++plays;
        ASSERT_TRUE(resolved) << "play " << plays;
        SCOPED_TRACE(testing::Message() << "play " << plays << " Q" << before.period << " down " << before.down);
        for (int32_t side = 0; side < 2; ++side) {
            int32_t gained = after.scores[side] - before.scores[side];
            EXPECT_TRUE(gained == 0 || gained == 1 || gained == 2 || gained == 3 || gained == 6) << gained;
        }
        bool scored = after.scores[0] + after.scores[1] != before.scores[0] + before.scores[1];
        int16_t down = after.down;
        EXPECT_TRUE(down == before.down + 1 || down == 1 || down == 0 || down == -1) << down;
        EXPECT_TRUE(down != 0 || scored);
        EXPECT_TRUE(down != -1 || before.down <= 0 || scored) << "a kick-off follows a try or a score";
        EXPECT_TRUE(after.offence == before.offence || scored || before.down == 0 || before.down == 4 || missed)
            << "possession changes on a score, a try, downs or a miss";
        EXPECT_TRUE(after.period != before.period || after.timeleft <= before.timeleft) << "the clock never rises";
    }
    EXPECT_EQ(GAME_state.period, 8);
    EXPECT_GT(plays, 40);
    EXPECT_EQ(periods, 5) << "1, 2, 3, 4, the final (6), the end (8)";
    EXPECT_GT(GAME_teams[0].score + GAME_teams[1].score, 0);
}
