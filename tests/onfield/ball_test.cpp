// The ball: aiming against an independent parabola, the stepped flight with
// its collision tests, the bounce, the touch rules and the goal posts.
#include "game/state.h"
#include "game/team.h"
#include "host/log.h"
#include "onfield/ball.h"
#include "onfield/coll.h"
#include "onfield/play.h"
#include "onfield/playlog.h"
#include "onfield_fixture.h"
#include "platform/framestate.h"
#include "platform/rand.h"
#include "scene/uniform.h"

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

using onfieldtest::FieldTest;
using onfieldtest::YARD;

class BallTest : public FieldTest {
protected:
    void SetUp() override
    {
        FieldTest::SetUp();
        config = onfieldtest::basic_config();
        stage();
    }

    // The play set up, everybody parked still along the right sideline.
    void stage()
    {
        rig->setup(config);
        int32_t n = 0;
        for (ActorRecord* actor = ACT_listhead; actor != nullptr; actor = actor->next, ++n)
            place(actor, 24 * YARD, -50 * YARD + n * 4 * YARD);
        ball = ONF_play.ball;
        GAME_play.flags = PLAY_BALLLIVE | PLAY_PASSPLAY | PLAY_HUMANOFFENCE;
        VIEW_frameticks = 1;
    }

    static void place(ActorRecord* actor, int32_t x, int32_t y)
    {
        actor->figure->x = actor->framestartx = x;
        actor->figure->y = actor->framestarty = y;
        actor->figure->z = 0;
        BODY_vx(actor->figure) = BODY_vy(actor->figure) = BODY_vz(actor->figure) = 0;
        COLL_sortall();
    }

    void putball(int32_t x, int32_t y, int32_t z, int16_t state)
    {
        ball->x = x;
        ball->y = y;
        ball->z = z;
        BODY_vx(ball) = BODY_vy(ball) = BODY_vz(ball) = 0;
        ONF_play.ballstate = state;
        ONF_play.carrier = nullptr;
        COLL_sortall();
    }

    // The events of the log so far with the code.
    static int32_t logged(uint8_t code)
    {
        int32_t n = 0;
        for (uint32_t i = 0; i < PSTAT_eventcount(); ++i)
            if (PLOG_get(i)->code == code) ++n;
        return n;
    }

    support::RunConfig config;
    DisplayObject* ball = nullptr;
};

TEST_F(BallTest, AnAimedBallLandsOnTheSpotOfAnIndependentParabola)
{
    std::mt19937 generator(7);
    std::uniform_int_distribution<int32_t> ox(-40 * YARD, 40 * YARD), oy(-50 * YARD, 50 * YARD), power(20, 255);
    for (int16_t state : {int16_t{BALL_PASSED}, int16_t{BALL_PUNTED}}) {
        for (int32_t i = 0; i < 40; ++i) {
            FieldVector offset = {ox(generator), oy(generator)};
            if (i < 4) offset = {BALL_MINAIM * 16 + i * 0x30000, 0}; // just over the least aim
            putball(0, 0, 0, state);
            BALL_aim(offset, power(generator));
            double vx = BODY_vx(ball), vy = BODY_vy(ball), vz = BODY_vz(ball);
            // Gravity per tick² in the same units; the parabola is back at
            // the ground after 2 vz / g ticks.
            double flight = 2.0 * vz / BALL_GRAVITY;
            double landx = vx * flight, landy = vy * flight;
            double distance = std::hypot(static_cast<double>(offset.x), static_cast<double>(offset.y));
            double tolerance = 2.0 * 65536 + distance / 50;
            EXPECT_NEAR(landx, offset.x, tolerance) << state << " " << i;
            EXPECT_NEAR(landy, offset.y, tolerance) << state << " " << i;
            EXPECT_NEAR(BALL_state.flightleft, flight, 1.0) << state << " " << i;
            EXPECT_EQ(ONF_play.landing.x, offset.x);
            EXPECT_EQ(ONF_play.landing.y, offset.y);
        }
    }
    // Aims under 1.0625 yards leave the ball still.
    for (FieldVector offset : {FieldVector{0x8000, 0x8000}, FieldVector{YARD, 0}, FieldVector{0, -YARD}}) {
        putball(0, 0, 0, BALL_PASSED);
        BODY_vx(ball) = 5;
        BALL_aim(offset, 100);
        EXPECT_EQ(BODY_vx(ball), 0);
        EXPECT_EQ(BODY_vy(ball), 0);
        EXPECT_EQ(BODY_vz(ball), 0);
    }
}

TEST_F(BallTest, AKickAimedFortyFiveYardsHangsSecondsNotMinutes)
{
    // A kick's speed factor of about 25 carries it 45 yards in a few seconds
    // at 60 ticks a second, at tens of yards up, not thousands.
    struct Case {
        int16_t state;
        int32_t speed;
    };
    for (Case c : {Case{BALL_PUNTED, 17}, Case{BALL_PUNTED, 25}, Case{BALL_KICKOFF, 25}, Case{7, 18}}) {
        putball(0, 0, 0, c.state);
        BALL_aim({0, 45 * YARD}, c.speed);
        double flight = 2.0 * BODY_vz(ball) / BALL_GRAVITY;
        double apex = static_cast<double>(BODY_vz(ball)) * flight / 4 / YARD;
        EXPECT_GE(flight, 100) << c.state << " " << c.speed;
        EXPECT_LE(flight, 300) << c.state << " " << c.speed;
        EXPECT_GE(apex, 3) << c.state << " " << c.speed;
        EXPECT_LE(apex, 40) << c.state << " " << c.speed;
    }
}

TEST_F(BallTest, AFreeBallFliesInStepsOfTwoTicksTestedAfterEach)
{
    // The snap flies along +x at 20 sixteenths a tick; the target stands k
    // ticks of flight away. A 5-tick frame tests after ticks 2, 4 and 5.
    constexpr int32_t STEP = 20 << 16;
    ActorRecord* target = offence(2);
    for (int32_t k = 1; k <= 5; ++k) {
        stage();
        GAME_play.flags = 0;
        putball(0, 0, 20 << 16, BALL_SNAPPED);
        BODY_vx(ball) = STEP;
        ONF_play.target = target;
        place(target, k * STEP, 0);
        VIEW_frameticks = 5;
        BALL_frame(ball);
        bool caught = ONF_play.carrier == target;
        EXPECT_EQ(caught, k == 2 || k == 4 || k == 5) << k;
    }
}

TEST_F(BallTest, TheBounceComesToRestOrStartsRolling)
{
    struct Case {
        int32_t s, vz;
        uint16_t before;
        bool rests;
        uint16_t after;
    };
    // Rest below s + |vz| / 4 / 16 = 2048; a roll below s + |vz| / 8 = 0x30000.
    for (Case c : {Case{2000, -100, BALLSPIN_TUMBLE, true, 0}, Case{2040, -800, BALLSPIN_SPIRAL, false, BALLSPIN_ROLL},
                   Case{0x20000, -0x1000, BALLSPIN_SPIRAL, false, BALLSPIN_ROLL},
                   Case{0x40000, -0x8000, BALLSPIN_TUMBLE, false, BALLSPIN_TUMBLE},
                   Case{0x40000, -0x8000, BALLSPIN_SPIRAL, false, BALLSPIN_TUMBLE}}) {
        putball(0, 0, 0, BALL_LOOSE);
        BODY_vy(ball) = c.s;
        BODY_vz(ball) = c.vz;
        BALL_state.spinmode = c.before;
        BALL_bounce();
        bool still = BODY_vx(ball) == 0 && BODY_vy(ball) == 0 && BODY_vz(ball) == 0;
        EXPECT_EQ(still, c.rests) << c.s;
        EXPECT_EQ(BALL_state.spinmode, c.after) << c.s;
    }
}

TEST_F(BallTest, ALoneTargetReceiverAlwaysCatches)
{
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        config.seed = seed;
        stage();
        ActorRecord* passer = offence(7);
        ActorRecord* receiver = offence(9);
        place(passer, 0, -20 * YARD);
        place(receiver, 3 * YARD, -5 * YARD);
        putball(0, -20 * YARD, 2 * YARD, BALL_PASSED);
        ONF_play.target = receiver;
        BALL_aim({3 * YARD, 16 * YARD}, 20);
        for (int32_t frame = 0; frame < 300 && ONF_play.carrier == nullptr; ++frame)
            rig->frame(static_cast<uint16_t>(1 + frame % 3));
        EXPECT_EQ(ONF_play.carrier, receiver) << seed;
        EXPECT_EQ(BALL_state.result, BALLRESULT_CATCH);
        EXPECT_EQ(GAME_play.flags & PLAY_PASSPLAY, 0u);
        EXPECT_EQ(ONF_play.ballstate, BALL_DEAD);
    }
}

TEST_F(BallTest, DefendersInterceptAtTheRatesOfTheirPlace)
{
    struct Case {
        int32_t beyond; // yards beyond the line of scrimmage
        int32_t d;
    };
    ActorRecord* defender = defence(4);
    defender->catching = 100;
    for (Case c : {Case{5, 450}, Case{1, 5000}}) {
        place(defender, 0, GAME_play.line + c.beyond * YARD);
        GameState game = GAME_state;
        PlayState play = GAME_play;
        OnfieldPlay onfield = ONF_play;
        uint8_t flags[22];
        int32_t n = 0;
        for (ActorRecord* a = ACT_listhead; a != nullptr; a = a->next)
            flags[n++] = a->flags;
        constexpr int32_t TRIES = 6000;
        int32_t intercepted = 0;
        RAND_setseed(3);
        for (int32_t i = 0; i < TRIES; ++i) {
            GAME_state = game;
            GAME_play = play;
            ONF_play = onfield;
            n = 0;
            for (ActorRecord* a = ACT_listhead; a != nullptr; a = a->next)
                a->flags = flags[n++];
            PLOG_clear(0);
            putball(0, defender->figure->y, 20 << 16, BALL_PASSED);
            BODY_vz(ball) = -0x1000;
            BALL_state.ticksfree = 20;
            BALL_state.difficulty = 0;
            BALL_touchplayer(defender->figure, ball);
            intercepted += logged(PLOG_INTERCEPTION);
        }
        double expected = (defender->catching / 20 + 13) / static_cast<double>(c.d);
        double sd = std::sqrt(expected * (1 - expected) / TRIES);
        EXPECT_NEAR(static_cast<double>(intercepted) / TRIES, expected, 4 * sd + 0.001) << c.beyond;
    }
}

TEST_F(BallTest, ARisingPassIsTippedOnceAPlay)
{
    ActorRecord* a = defence(4);
    ActorRecord* b = defence(5);
    place(a, 0, 0);
    place(b, 5 * YARD, 0);
    putball(0, 0, 20 << 16, BALL_PASSED);
    int32_t tips = 0;
    for (uint32_t seed = 1; seed < 40; ++seed) {
        RAND_setseed(seed);
        ball->x = a->figure->x;
        ball->y = a->figure->y;
        ball->z = 20 << 16;
        BODY_vz(ball) = 0x8000;
        BALL_state.ticksfree = 0;
        BALL_touchplayer((seed % 2 != 0 ? a : b)->figure, ball);
        tips = logged(PLOG_TIPPED);
    }
    EXPECT_EQ(tips, 1);
    EXPECT_NE(GAME_play.flags & PLAY_TIPPED, 0u);
}

TEST_F(BallTest, ADefenderCatchingOutOfTheFieldMakesAnIncompletePass)
{
    struct Case {
        int32_t x, y;
        uint8_t code;
    };
    for (Case c : {Case{0, 61 * YARD, PLOG_INCOMPLETE}, Case{26 * YARD, 10 * YARD, PLOG_INCOMPLETE},
                   Case{0, 10 * YARD, PLOG_INTERCEPTION}}) {
        stage();
        ActorRecord* defender = defence(4);
        place(defender, c.x, c.y);
        putball(c.x, c.y, 20 << 16, BALL_PASSED);
        BODY_vz(ball) = -0x1000;
        BALL_state.ticksfree = 20;
        BALL_state.difficulty = 222; // the roll cannot fail
        BALL_touchplayer(defender->figure, ball);
        EXPECT_EQ(logged(c.code), 1) << c.x << " " << c.y;
    }
}

// An interception on a seeded pass: the catch roll, then the banner, the
// commentary's chance on a down (not on a try) and the event, each draw of
// the generator in its place and nothing drawn after them.
TEST_F(BallTest, AnInterceptionCreditsBannerCommentaryAndEventInOrder)
{
    struct Draw {
        uint32_t range, value;
    };
    struct Case {
        int16_t down;
        uint32_t seed;
        std::vector<Draw> draws; // the catch roll, then the commentary's chance on a down
    };
    // random(6): 450 less twice the difficulty 222, at least 6; the catch
    // needs at most catching / 20 + 12, so it cannot fail.  Seed 13 draws
    // under 50, so its commentary cue is called.
    const Case cases[] = {
        {1, 5, {{6, 0}, {100, 81}}},
        {2, 13, {{6, 0}, {100, 7}}},
        {3, 31337, {{6, 2}, {100, 52}}},
        {4, 90001, {{6, 1}, {100, 76}}},
        {0, 5, {{6, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.down);
        stage();
        GAME_play.down = c.down;
        ActorRecord* defender = defence(4);
        place(defender, 0, 10 * YARD);
        putball(0, 10 * YARD, 20 << 16, BALL_PASSED);
        BODY_vz(ball) = -0x1000;
        BALL_state.ticksfree = 20;
        BALL_state.difficulty = 222;
        // The banners shown; the commentary's chance is the range-100 draw
        // among the draws below.
        std::vector<std::string> seen;
        RAND_setseed(c.seed);
        HOST_logcapture(true);
        BALL_touchplayer(defender->figure, ball);
        for (const std::string& line : HOST_logtaken())
            if (line.rfind("BANNER ", 0) == 0) seen.push_back(line);
        HOST_logcapture(false);
        const uint32_t end = RAND_getseed();

        EXPECT_EQ(seen, std::vector<std::string>{"BANNER INTERCEPTION\n"});
        // The draws, replayed from the seed with their ranges, are all the
        // draws the interception made.
        RAND_setseed(c.seed);
        for (const Draw& d : c.draws)
            EXPECT_EQ(RAND_range(d.range), d.value) << d.range;
        EXPECT_EQ(RAND_getseed(), end) << "no other draws";
        EXPECT_EQ(logged(PLOG_INTERCEPTION), 1);
        EXPECT_EQ(ONF_play.carrier, defender);
    }
}

// A receiver who lets a catchable pass go is credited with a drop (17).
TEST_F(BallTest, ADroppedPassIsCreditedToTheReceiver)
{
    ActorRecord* receiver = nullptr;
    for (uint32_t slot = 1; slot < 11 && receiver == nullptr; ++slot)
        if (offence(slot)->role >= ROLE_HB && offence(slot)->role <= ROLE_TE) receiver = offence(slot);
    ASSERT_NE(receiver, nullptr);
    bool dropped = false;
    for (uint32_t seed = 1; seed < 100 && !dropped; ++seed) {
        stage();
        receiver->catching = 0;
        GAME_teams[GAME_play.offence].playstatcount = 0;
        putball(0, 10 * YARD, 20 << 16, BALL_PASSED);
        place(receiver, 0, 10 * YARD);
        BODY_vz(ball) = -0x1000;
        BALL_state.ticksfree = 20;
        GAME_play.flags &= ~PLAY_TIPPED;
        RAND_setseed(seed * 7919); // small seeds start with small draws
        ONF_play.target = nullptr; // a pass to nobody in particular: the roll can fail
        BALL_touchplayer(receiver->figure, ball);
        dropped = ONF_play.carrier == nullptr && (GAME_play.flags & PLAY_TIPPED) != 0;
    }
    ASSERT_TRUE(dropped);
    const InGameTeam& team = GAME_teams[GAME_play.offence];
    ASSERT_EQ(team.playstatcount, 1);
    EXPECT_EQ(team.playstats[0].stat, 17);
    EXPECT_EQ(team.playstats[0].rosterslot, team.fieldroster[receiver->slot]);
}

TEST_F(BallTest, PuntsDownedByTheKickersAndMuffedByTheReturner)
{
    // Possession has changed at the kick: the receiving side is the offence.
    ActorRecord* kicker = defence(4);
    place(kicker, 0, 10 * YARD);
    putball(0, 10 * YARD, 20 << 16, BALL_PUNTED);
    GAME_play.flags |= PLAY_TURNOVER;
    BALL_touchplayer(kicker->figure, ball);
    EXPECT_EQ(logged(PLOG_BALLDOWNED), 1);
    EXPECT_NE(GAME_play.postplaytimer, 0);

    bool muffed = false;
    for (uint32_t seed = 1; seed < 200 && !muffed; ++seed) {
        stage();
        ActorRecord* returner = offence(9);
        returner->catching = 0;
        place(returner, 0, 10 * YARD);
        putball(0, 10 * YARD, 20 << 16, BALL_PUNTED);
        GAME_play.flags |= PLAY_TURNOVER;
        ONF_play.landingset = true;
        RAND_setseed(seed);
        BALL_touchplayer(returner->figure, ball);
        muffed = ONF_play.ballstate == BALL_LOOSE;
    }
    ASSERT_TRUE(muffed);
    EXPECT_EQ(ONF_play.carrier, nullptr);
    EXPECT_EQ(ball->z, YARD);
    EXPECT_EQ(logged(PLOG_FUMBLE), 1);
}

// In practice a punt that lands with the defence benched ends the play,
// whichever team defends; the offence hidden is not the defence benched.
TEST_F(BallTest, APuntLandingBeforeABenchedPracticeDefenceEndsThePlay)
{
    struct Case {
        int32_t defence;
        uint8_t offencehidden, defencehidden;
        bool ended;
    } cases[] = {{1, 0, 1, true}, {0, 0, 1, true}, {0, 1, 0, false}, {1, 1, 0, false}};
    const int16_t kind = GAME_state.kind;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.defence << " " << int(c.offencehidden) << int(c.defencehidden));
        stage();
        GAME_state.kind = GAMEKIND_PRACTICE;
        GAME_play.defence = c.defence;
        GAME_play.offence = 1 - c.defence;
        ACT_sidehidden[0] = c.offencehidden;
        ACT_sidehidden[1] = c.defencehidden;
        GAME_play.flags |= PLAY_TURNOVER;
        putball(0, 30 * YARD, 0, BALL_PUNTED);
        ONF_play.landingset = true;
        BALL_rulepunt();
        EXPECT_EQ(ONF_play.ballstate == BALL_DEAD, c.ended);
    }
    ACT_sidehidden[0] = ACT_sidehidden[1] = 0;
    GAME_state.kind = kind;
}

TEST_F(BallTest, TheRigGivesTheBallAtTheSnapAndItFollowsTheHolder)
{
    config.ballslot = 7;
    rig->setup(config);
    rig->snap(config);
    ActorRecord* holder = offence(7);
    EXPECT_EQ(ONF_play.carrier, holder);
    holder->figure->x += 3 * YARD;
    rig->frame(1);
    // In his hand: beside him, off the ground, where the pose's hand joint is.
    const DisplayObject* b = ONF_play.ball;
    EXPECT_LT(std::abs(b->x - holder->figure->x), YARD);
    EXPECT_LT(std::abs(b->y - holder->figure->y), YARD);
    EXPECT_GT(b->z, YARD / 4);
    EXPECT_LT(b->z, 2 * YARD);
    FixVec hand = {};
    int16_t angles[3] = {};
    UNI_jointposition(holder->figure, UNI_HELD, &hand, angles);
    BALL_followholder();
    EXPECT_EQ(b->x, hand.x);
    EXPECT_EQ(b->y, hand.y);
    EXPECT_EQ(b->z, hand.z);
    EXPECT_EQ(BALL_state.angles[1], angles[1]);
}

TEST_F(BallTest, AKickHittingAPostIsPutBackInFrontOfItAndTumbles)
{
    DisplayObject post = {};
    post.y = 30 * YARD;
    ASSERT_NE(COLL_add(&post), nullptr);
    static_cast<CollisionRecord*>(post.collisionrecord)->kind = COLL_FIELDOBJECT;
    static_cast<CollisionRecord*>(post.collisionrecord)->shape1 = {0, 0, 0, 100, 2};
    putball(3 << 16, 30 * YARD - (20 << 16), 40 << 16, 7);
    BALL_state.beforex = 3 << 16;
    BALL_state.beforey = 30 * YARD - (20 << 16);
    ball->y = post.y;
    BODY_vx(ball) = 0x4000;
    BODY_vy(ball) = 0x40000;
    EXPECT_EQ(BALL_touchpost(&post, ball), 1);
    EXPECT_EQ(ball->x, 3 << 16);
    EXPECT_EQ(ball->y, post.y - ((2 + 4 + 1) << 16));
    EXPECT_EQ(BODY_vx(ball), 0x2000);
    EXPECT_EQ(BODY_vy(ball), -0x20000);
    EXPECT_EQ(BALL_state.spinmode, BALLSPIN_TUMBLE);
    ONF_play.ballstate = BALL_DEAD;
    EXPECT_EQ(BALL_touchpost(&post, ball), 0);
    COLL_remove(&post);
}

TEST_F(BallTest, UprightsDecideTheKick)
{
    struct Case {
        int32_t x, height; // sixteenths from the middle, above the ground
        uint8_t code;
        bool rebounds;
    };
    PHYS_goalplane = 40 * YARD;
    for (Case c :
         {Case{40, 60, PLOG_KICKGOOD, false}, Case{50, 60, PLOG_KICKNOGOOD, true}, Case{-52, 50, PLOG_KICKNOGOOD, true},
          Case{60, 100, PLOG_KICKNOGOOD, false}, Case{50, 220, PLOG_KICKGOOD, false},
          Case{40, 50, PLOG_KICKNOGOOD, true}, Case{0, 0, PLOG_KICKNOGOOD, false}}) {
        stage();
        putball(c.x << 16, PHYS_goalplane, c.height << 16, 7);
        BODY_vy(ball) = 0x20000;
        BALL_ruleuprights();
        EXPECT_EQ(logged(c.code), 1) << c.x << " " << c.height;
        EXPECT_EQ(BODY_vy(ball) < 0, c.rebounds) << c.x << " " << c.height;
        // Short of the plane nothing is decided.
        stage();
        putball(c.x << 16, PHYS_goalplane - YARD, 30 << 16, 7);
        BALL_ruleuprights();
        EXPECT_EQ(PSTAT_eventcount(), 0u);
    }
    PHYS_goalplane = 0;
}

} // namespace
