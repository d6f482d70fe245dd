// The end of a play: it ends once, the tackle's and the live-ball check's
// log events, and the whistle, the post-play pause and the queued events up
// to the next play.
#include "game/penaltypanel.h"
#include "rules_support.h"

#include "game/fieldmode.h"
#include "game/pstat.h"
#include "game/sequence.h"
#include "graphics/object.h"
#include "host/log.h"
#include "league/roster.h"
#include "onfield/carry.h"
#include "platform/archive.h"
#include "platform/framestate.h"

using namespace rules_test;

namespace {

std::vector<uint8_t> codes()
{
    std::vector<uint8_t> seen;
    for (uint32_t i = 0; i < PSTAT_eventcount(); ++i)
        seen.push_back(PLOG_get(i)->code);
    return seen;
}

} // namespace

class EndPlay : public RulesTest {
protected:
    void SetUp() override
    {
        RulesTest::SetUp();
        ball = {};
        figure = {};
        player(0)->figure = &figure;
        ONF_play.ball = &ball;
        CARRY_progress.tracked = nullptr;
        CARRY_progress.progressy = CARRY_NOPROGRESS;
    }
    void TearDown() override
    {
        player(0)->figure = nullptr;
        CARRY_progress.tracked = nullptr;
        RulesTest::TearDown();
    }
    // The carrier at y with the ball; his progress mark, when given.
    void carry(double y, double mark = -1000)
    {
        figure.y = ball.y = yards(y);
        ONF_play.carrier = player(0);
        if (mark > -1000) {
            CARRY_progress.tracked = player(0);
            CARRY_progress.progressy = yards(mark);
        }
    }
    DisplayObject ball, figure;
};

TEST_F(EndPlay, APlayEndsOnce)
{
    ONF_play.ballstate = BALL_PASSED;
    GAME_play.flags = PLAY_PRESNAP | PLAY_BALLLIVE;
    RULE_endplay(40, 210);
    EXPECT_EQ(GAME_play.postplaytimer, 210);
    EXPECT_EQ(GAME_play.whistledelay, 40);
    EXPECT_EQ(ONF_play.ballstate, BALL_DEAD);
    EXPECT_EQ(GAME_play.flags, PLAY_BALLLIVE);
    GAME_play.postplaytimer = 100;
    GAME_play.whistledelay = 5;
    RULE_endplay(40, 210);
    EXPECT_EQ(GAME_play.postplaytimer, 100);
    EXPECT_EQ(GAME_play.whistledelay, 5);
}

TEST_F(EndPlay, ATackleIsLoggedAtTheProgressSpotOrAsATouchdown)
{
    struct {
        const char* name;
        double y, mark;
        uint8_t code;
        double logged;
    } cases[] = {
        {"at the ball", 20, -1000, PLOG_TACKLE, 20},
        {"at his progress mark ahead of the ball", 20, 23, PLOG_TACKLE, 23},
        {"a mark behind the ball is not used", 20, 18, PLOG_TACKLE, 20},
        {"the carrier in the end zone", 51, -1000, PLOG_FAIRCATCHDOWN, 50},
        {"his progress mark in the end zone", 49, 50.5, PLOG_FAIRCATCHDOWN, 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PLOG_clear(0);
        CARRY_progress.tracked = nullptr;
        carry(c.y, c.mark);
        RULE_logtackle(player(1));
        ASSERT_EQ(PSTAT_eventcount(), c.code == PLOG_TACKLE ? 1u : 2u) << "a touchdown stops the clock";
        const PlayLogEvent* event = PLOG_get(0);
        EXPECT_EQ(event->code, c.code);
        EXPECT_EQ(event->y, sixteenths(c.logged));
        EXPECT_EQ(event->team, 0);
        EXPECT_EQ(event->actor, player(1));
    }
    // Nobody holds the ball: the argument says so and the value is the ball state.
    PLOG_clear(0);
    ONF_play.carrier = nullptr;
    ONF_play.ballstate = BALL_LOOSE;
    RULE_logtackle(player(1));
    EXPECT_EQ(PLOG_get(0)->team, 255);
    EXPECT_EQ(PLOG_get(0)->extra, BALL_LOOSE);
    // Nothing once the play is over.
    GAME_play.postplaytimer = 5;
    RULE_logtackle(player(1));
    EXPECT_EQ(PSTAT_eventcount(), 1u);
}

TEST_F(EndPlay, TheLiveBallCheckEndsThePlayAtTheLinesOfTheField)
{
    struct {
        const char* name;
        double x, y;
        std::vector<uint8_t> logged;
        bool ended;
    } cases[] = {
        {"behind the line", 0, -3, {}, false},
        {"past the line of scrimmage", 0, 3, {PLOG_CROSSEDLINE}, false},
        {"over the sideline", 25.5, -3, {PLOG_OUTOFBOUNDS, PLOG_CLOCKSTOPPED}, true},
        {"into the end zone", 0, 52, {PLOG_CROSSEDLINE, PLOG_FAIRCATCHDOWN, PLOG_CLOCKSTOPPED}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PLOG_clear(0);
        GAME_play.flags = PLAY_BALLLIVE;
        GAME_play.postplaytimer = 0;
        carry(c.y);
        figure.x = ball.x = yards(c.x);
        VIEW_frameticks = 1;
        RULE_playovercheck();
        RULE_playovercheck();
        EXPECT_EQ(codes(), c.logged) << "the line is crossed once, the play ends once";
        EXPECT_EQ(GAME_play.postplaytimer, c.ended ? 210 : 0);
        GAME_play.whistledelay = 0;
    }
}

// A kick-off out of bounds untouched: the kicking team's ILLEGAL PROCEDURE in
// the field of play, a touchback from the end zone; a punt out of bounds is
// no foul.
TEST_F(EndPlay, AKickOffOutOfBoundsUntouchedIsTheKickersFoulInTheFieldOfPlay)
{
    struct {
        const char* name;
        uint8_t ballstate;
        double y;
        uint8_t code;
        bool foul;
    } cases[] = {
        {"a kick-off out at -40 yards", BALL_KICKOFF, -40, PLOG_KICKOFFENDZONE, true},
        {"a kick-off out on the goal line", BALL_KICKOFF, -50, PLOG_KICKOFFENDZONE, true},
        {"a kick-off out of the end zone at -55 yards", BALL_KICKOFF, -55, PLOG_KICKOFFENDZONE, false},
        {"a punt out at -40 yards", BALL_PUNTED, -40, PLOG_OUTOFBOUNDS, false},
    };
    ActorRecord* kicker = player(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PLOG_clear(0);
        *PEN_pendingrecord() = {};
        RULE_result.safetyside = -1;
        GAME_play.flags = PLAY_BALLLIVE;
        GAME_play.postplaytimer = GAME_play.whistledelay = 0;
        GAME_play.down = -1;
        GAME_play.offence = 0;
        GAME_play.defence = 1;
        ONF_play.carrier = nullptr;
        ONF_play.kicker = kicker;
        ONF_play.ballstate = c.ballstate;
        ball.x = yards(-26);
        ball.y = yards(c.y);
        VIEW_frameticks = 1;
        RULE_playovercheck();
        EXPECT_EQ(codes(), (std::vector<uint8_t>{c.code, PLOG_CLOCKSTOPPED}));
        EXPECT_EQ(GAME_play.postplaytimer, 210);
        EXPECT_EQ(RULE_result.safetyside, 60) << "a kicked ball out is dead for a touchback";
        const PendingPenalty& pending = *PEN_pendingrecord();
        ASSERT_EQ(pending.pending != 0, c.foul);
        if (!c.foul) continue;
        EXPECT_EQ(pending.kind, 18);
        EXPECT_EQ(pending.offender, kicker);
        EXPECT_EQ(pending.team, 1) << "the kicking team";
        EXPECT_EQ(pending.spoty, yards(c.y));
    }
    ONF_play.kicker = nullptr;
}

TEST_F(EndPlay, TheWhistleResolvesThenTheEventsRunThenTheNextPlay)
{
    GAME_play.flags = PLAY_BALLLIVE | PLAY_GAMECLOCK;
    GAME_play.line = yards(-20);
    GAME_play.firstdown = yards(-10);
    logevent(PLOG_SNAP, -20, player(0));
    logevent(PLOG_TACKLE, -8, player(1));
    RULE_endplay(40, 210);
    VIEW_frameticks = 10;
    int32_t resolvedat = -1, nextat = -1;
    bool heldafterwhistle = false;
    for (int32_t frame = 1; frame <= 200 && nextat < 0; ++frame) {
        RULE_playovercheck();
        GAME_postplay();
        if (resolvedat < 0 && (GAME_play.flags & PLAY_RESOLVED) != 0) {
            resolvedat = frame;
            heldafterwhistle = MSG_gethold() != 0;
        }
        if (nextplayed()) {
            nextat = frame;
            EXPECT_EQ(MSG_eventspending(), 0);
            EXPECT_EQ(MSG_gethold(), 0);
        }
    }
    EXPECT_EQ(resolvedat, 4) << "40 ticks of whistle delay";
    EXPECT_TRUE(heldafterwhistle) << "the first event is shown at the whistle";
    // The pause, then the injury check and the result text, each held for its
    // display ticks once the 210 ticks of the post-play pause are over.
    EXPECT_GE(nextat, 21 + 175 / 10);
    EXPECT_LE(nextat, 21 + 4 + 175 / 10 + 6);
    EXPECT_EQ(GAME_play.flags & PLAY_BALLLIVE, 0u);
    EXPECT_EQ(GAME_play.line, yards(-8));
    EXPECT_EQ(GAME_play.firstdown, yards(2));
    EXPECT_EQ(GAME_play.down, 1);
}

TEST_F(EndPlay, TheResultsEventsAreQueuedInOrder)
{
    GAME_play.line = yards(10);
    GAME_play.firstdown = yards(10.25);
    logevent(PLOG_SNAP, 10, player(0));
    logevent(PLOG_TACKLE, 10.125, player(1));
    RULE_resolveplay();
    EXPECT_EQ(drain(), (std::vector<void (*)(FieldEvent*)>{MSG_measureevent, MSG_pauseevent, MSG_injurycheckevent,
                                                           MSG_resultevent}));
    // In practice nothing is queued for the result.
    fresh();
    GAME_state.kind = GAMEKIND_PRACTICE;
    logevent(PLOG_SNAP, 0, player(0));
    logevent(PLOG_TACKLE, 3, player(1));
    RULE_resolveplay();
    EXPECT_EQ(MSG_eventspending(), 0);
}

TEST_F(EndPlay, APenaltyBeforeTheSnapEndsInOneMoreWhistleNotALoop)
{
    GAME_play.line = yards(-20);
    // A false start: enforced without a choice, 5 yards back.
    PEN_pendingrecord()->pending = 1;
    PEN_pendingrecord()->kind = 7;
    RULE_endplay(40, 210);
    VIEW_frameticks = 15;
    int32_t nextat = -1;
    for (int32_t frame = 1; frame <= 400 && nextat < 0; ++frame) {
        RULE_playovercheck();
        GAME_postplay();
        if (nextplayed()) nextat = frame;
    }
    EXPECT_GT(nextat, 0);
    EXPECT_EQ(PEN_pending(), 0);
    EXPECT_EQ(GAME_play.line, yards(-25)) << "no snap: only the penalty moves the ball";
    EXPECT_EQ(GAME_play.down, 1);
}

// A penalty the other side may decline opens the decision panel, which holds
// the queue: the next play is set up only after the choice.
TEST_F(EndPlay, TheNextPlayWaitsForThePenaltyDecision)
{
    GAME_play.flags = PLAY_BALLLIVE;
    GAME_play.line = yards(-20);
    GAME_play.firstdown = yards(-10);
    GAME_play.down = 2;
    logevent(PLOG_SNAP, -20, player(0));
    logevent(PLOG_TACKLE, -12, player(1));
    PendingPenalty& holding = *PEN_pendingrecord();
    holding = {};
    holding.kind = 6;
    holding.team = 0;
    holding.offence = 0;
    holding.spoty = holding.bally = yards(-18);
    holding.pending = 1;
    RULE_endplay(40, 210);
    VIEW_frameticks = 10;
    int32_t opened = -1, closed = -1, nextat = -1;
    for (int32_t frame = 1; frame <= 600 && nextat < 0; ++frame) {
        RULE_playovercheck();
        GAME_postplay();
        MSG_penaltypanelstep();
        if (MSG_penaltypanelstate.open && opened < 0) opened = frame;
        if (!MSG_penaltypanelstate.open && opened > 0 && closed < 0) closed = frame;
        if (nextplayed()) nextat = frame;
        if (MSG_penaltypanelstate.open) EXPECT_NE(MSG_gethold(), 0) << "frame " << frame;
    }
    ASSERT_GT(opened, 0) << "the panel opens";
    ASSERT_GT(closed, opened) << "the computer chooses";
    EXPECT_GT(nextat, closed) << "the next play after the choice";
    EXPECT_EQ(PEN_pending(), 0);
}

TEST_F(EndPlay, AnEventShownAtALaterWhistleIsReleasedEvenWhenThePauseWasCleared)
{
    // The end of a period whistles while the next play is being set up, whose
    // set-up clears the post-play pause before the whistle shows the event.
    GAME_play.flags = PLAY_RESOLVED;
    GAME_play.whistledelay = 1;
    GAME_play.postplaytimer = 0;
    FieldEvent pause = {MSG_pauseevent, {0, 0, 0}, 45};
    MSG_queueevent(&pause);
    VIEW_frameticks = 10;
    bool next = false;
    for (int32_t frame = 0; frame < 50 && !next; ++frame) {
        RULE_playovercheck();
        GAME_postplay();
        next = next || nextplayed();
    }
    EXPECT_TRUE(next);
    EXPECT_EQ(MSG_gethold(), 0);
}

// Once the next play is set, a player's stat card to come has his portrait
// read (here the game has no portrait archive, which the read reports); a
// kick-off, another box or a slot outside the roster reads none.
TEST_F(EndPlay, TheNextPlayReadsTheFeaturedPlayersPortrait)
{
    const ArchiveHandle portraits = GAME_field.portraits;
    GAME_field.portraits = ARC_NONE;
    GAME_teams[1].players[3][PLAYER_PORTRAIT] = 0x01;
    GAME_teams[1].players[3][PLAYER_PORTRAIT + 1] = 0x02;
    struct Case {
        const char* what;
        int16_t down, kind, slot;
        bool read;
    } const cases[] = {
        {"a stat card", 2, INFO_STATCARD, 3, true},
        {"the down and distance", 2, INFO_DOWNDISTANCE, 3, false},
        {"a slot past the roster", 2, INFO_STATCARD, 55, false},
        {"a kick-off", -1, INFO_STATCARD, 3, false},
    };
    for (const Case& c : cases) {
        GAME_play.down = c.down;
        GAME_play.postplaytimer = 1;
        GAME_play.playcallstate = 0; // the last case's screen is down again
        MSG_feature = {c.kind, 0, 1, c.slot, 9, 0, 0};
        VIEW_frameticks = 1;
        HOST_logcapture(true);
        GAME_postplay();
        const std::vector<std::string> log = HOST_logtaken();
        HOST_logcapture(false);
        EXPECT_TRUE(nextplayed()) << c.what;
        EXPECT_EQ(std::count(log.begin(), log.end(), "MSG_loadportrait - NO PORTRAIT 258\n"), c.read ? 1 : 0) << c.what;
    }
    MSG_freeportrait();
    GAME_field.portraits = portraits;
}

TEST_F(EndPlay, TheWhistleWaitsForThePlayCallingScreenToCloseAndClosesItFirst)
{
    GAME_play.flags = PLAY_BALLLIVE;
    GAME_play.line = yards(-20);
    logevent(PLOG_SNAP, -20, player(0));
    logevent(PLOG_TACKLE, -15, player(1));
    RULE_endplay(40, 210);
    GAME_play.playcallstate = 3;
    RULE_whistlestep(45);
    EXPECT_EQ(GAME_play.playcallstate, 5) << "an open screen is closed by the whistle";
    EXPECT_EQ(GAME_play.whistledelay, 45) << "with 50 more ticks";
    RULE_whistlestep(45);
    EXPECT_EQ(GAME_play.whistledelay, 1);
    for (int16_t state : {5, 6, 7}) {
        GAME_play.playcallstate = state;
        RULE_whistlestep(10);
        EXPECT_EQ(GAME_play.playcallstate, state) << "a closing screen is left to close";
        EXPECT_EQ(GAME_play.whistledelay, 1) << "the whistle waits in state " << state;
        EXPECT_EQ(GAME_play.flags & PLAY_RESOLVED, 0u);
    }
    GAME_play.playcallstate = 0;
    RULE_whistlestep(10);
    EXPECT_NE(GAME_play.flags & PLAY_RESOLVED, 0u) << "the screen closed: the whistle resolves the play";
    EXPECT_EQ(GAME_play.whistledelay, 0);
    EXPECT_EQ(GAME_play.line, yards(-15));
}

// Line play stops with the ball dead, so only the whistle ends an engagement:
// a blocker left engaged would never walk to his next spot and the offence
// would never be set for the snap.
TEST_F(EndPlay, TheWhistleEndsEveryEngagement)
{
    ActorRecord blocker = {}, rusher = {};
    blocker.team = 0;
    rusher.team = 1;
    ActorRecord* kept[2] = {ACT_slots[0][2], ACT_slots[1][4]};
    ACT_slots[0][2] = &blocker;
    ACT_slots[1][4] = &rusher;
    blocker.blocktarget = &rusher;
    rusher.blocktarget = &blocker;
    blocker.engaged = 300;
    rusher.blockersonhim = 1;
    blocker.freeticks = rusher.freeticks = 0;
    GAME_play.flags = PLAY_BALLLIVE;
    GAME_play.line = yards(-20);
    logevent(PLOG_SNAP, -20, player(0));
    logevent(PLOG_TACKLE, -15, player(1));
    RULE_endplay(40, 210);
    RULE_whistlestep(20);
    EXPECT_EQ(blocker.engaged, 300) << "nothing ends before the whistle";
    RULE_whistlestep(20);
    ACT_slots[0][2] = kept[0];
    ACT_slots[1][4] = kept[1];
    for (const ActorRecord* a : {&blocker, &rusher}) {
        EXPECT_EQ(a->engaged, 0);
        EXPECT_EQ(a->blocktarget, nullptr);
        EXPECT_EQ(a->blockersonhim, 0);
        EXPECT_NE(a->freeticks, 0);
    }
}

// The called plays are applied when the countdown runs out, but not while a
// stoppage's whistle or post-play pause runs (its end sets the next play up
// again) nor while the play-calling screen is up.
TEST_F(EndPlay, TheApplyCountdownWaitsForAStoppagesWhistleAndPause)
{
    struct Case {
        const char* what;
        int16_t whistledelay, postplaytimer, playcallstate;
        int16_t countdown; // after one step from 1
    } const cases[] = {
        {"a whistle to come", 30, 0, 0, 1},
        {"the post-play pause", 0, 120, 0, 1},
        {"the play-calling screen up", 0, 0, 3, 1},
        {"nothing running", 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        fresh();
        GAME_play.applycountdown = 1;
        GAME_play.whistledelay = c.whistledelay;
        GAME_play.postplaytimer = c.postplaytimer;
        GAME_play.playcallstate = c.playcallstate;
        GAME_applystep();
        EXPECT_EQ(GAME_play.applycountdown, c.countdown) << c.what;
        EXPECT_EQ(GAME_play.flags & PLAY_PRESNAP, c.countdown == 0 ? PLAY_PRESNAP : 0u) << c.what;
    }
}

// The post-play pause stands still while the play-calling screen is up, and
// runs on once it is down.
TEST_F(EndPlay, ThePostPlayPauseWaitsWhileThePlayCallingScreenIsUp)
{
    VIEW_frameticks = 2;
    GAME_play.postplaytimer = 50;
    for (int16_t state : {1, 3, 5, 7}) {
        GAME_play.playcallstate = state;
        GAME_postplay();
        EXPECT_EQ(GAME_play.postplaytimer, 50) << "screen state " << state;
    }
    GAME_play.playcallstate = 0;
    GAME_postplay();
    EXPECT_EQ(GAME_play.postplaytimer, 48);
}
