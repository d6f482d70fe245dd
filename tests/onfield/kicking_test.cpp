// The kicking game: what the punt, the place kick and the kickoff leave at
// the contact (the punter's next entry, the ball state, the logged event),
// and whole kicking plays run twice to the same digest.
#include "game/state.h"
#include "input/ctrl.h"
#include "onfield/assign.h"
#include "onfield/ball.h"
#include "onfield/lineup.h"
#include "onfield/play.h"
#include "onfield_fixture.h"
#include "platform/framestate.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

using onfieldtest::FieldTest;
using onfieldtest::YARD;

constexpr uint32_t CONTACT = BODY_MARKER0;

class KickContactTest : public FieldTest {
protected:
    void SetUp() override
    {
        FieldTest::SetUp();
        config = onfieldtest::basic_config(7);
        rig->setup(config);
        rig->snap(config);
        VIEW_frameticks = 1;
        GAME_play.postplaytimer = 0;
    }
    // The kicker at the end of his approach with the animation at its contact.
    ActorRecord* kicker(ActorRecord* k, uint8_t opcode, AssignmentRoutine start)
    {
        AssignmentEntry entry = {opcode, {0, 0, 0}};
        ASGN_setfront(k, &entry);
        start(k);
        k->scratch[1] = -15;
        BODY_set(k->figure, CONTACT);
        // As in his frame's update.
        ACT_updating = k;
        return k;
    }
    void TearDown() override
    {
        ACT_updating = nullptr;
        FieldTest::TearDown();
    }
    static const PlayLogEvent* lastevent()
    {
        uint32_t n = PSTAT_eventcount();
        return n == 0 ? nullptr : PLOG_get(n - 1);
    }
    support::RunConfig config;
};

TEST_F(KickContactTest, APuntTowardPlusYFollowsOnAndAFreeKickDoesNot)
{
    for (bool back : {false, true}) {
        GAME_play.flags = PLAY_BALLLIVE | (back ? PLAY_FREEKICK : 0);
        // A free kick toward -y is the defence's, like a kickoff.
        ActorRecord* k = back ? defence(5) : offence(7);
        BALL_give(k);
        kicker(k, 32, ASGN_puntstart);
        EXPECT_EQ(ONF_play.kicker, k);
        // The launch lets go of the ball where the holder's hand has it.
        BALL_followholder();
        int32_t x = ONF_play.ball->x, y = ONF_play.ball->y;
        EXPECT_EQ(ASGN_puntupdate(k), 1);
        EXPECT_EQ(ONF_play.ballstate, back ? BALL_KICKOFF : BALL_PUNTED);
        const PlayLogEvent* e = lastevent();
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->code, PLOG_PUNTKICKED);
        EXPECT_EQ(e->actor, k);
        // Logged where the launch put the ball, a yard in front of the punter.
        EXPECT_EQ(e->x, x / 0x10000);
        EXPECT_EQ(e->y, (y + (back ? -YARD : YARD)) / 0x10000);
        EXPECT_NE(GAME_play.flags & PLAY_CROSSEDLINE, 0u);
        EXPECT_NE(GAME_play.flags & PLAY_KICKMARK, 0u);
        if (back) {
            EXPECT_EQ(k->queue[0].opcode, 32);
        } else {
            EXPECT_EQ(k->queue[0].opcode, 38);
            EXPECT_EQ(k->queue[0].args[0], 1);
            EXPECT_EQ(k->queue[0].args[1], 20);
        }
        EXPECT_NE(ONF_play.returner, nullptr);
        EXPECT_EQ(ONF_play.returner->team, back ? GAME_play.offence : GAME_play.defence);
    }
}

TEST_F(KickContactTest, AFieldGoalLogsItsKick)
{
    ActorRecord* holder = offence(6);
    BALL_give(holder);
    ActorRecord* k = kicker(offence(7), 33, ASGN_fieldgoalstart);
    // The launch lets go of the ball where the holder's hand has it.
    BALL_followholder();
    int32_t x = ONF_play.ball->x, y = ONF_play.ball->y;
    EXPECT_EQ(ASGN_fieldgoalupdate(k), 1);
    EXPECT_EQ(ONF_play.ballstate, 7);
    const PlayLogEvent* e = lastevent();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->code, PLOG_FIELDGOALKICKED);
    EXPECT_EQ(e->actor, k);
    EXPECT_EQ(e->x, x >> 16);
    EXPECT_EQ(e->y, y >> 16);
    EXPECT_EQ(k->queue[0].opcode, 38);
    // Without a ball carrier at the contact the kick is over without a launch.
    ActorRecord* again = kicker(offence(8), 33, ASGN_fieldgoalstart);
    uint32_t events = PSTAT_eventcount();
    EXPECT_EQ(ASGN_fieldgoalupdate(again), 1);
    EXPECT_EQ(PSTAT_eventcount(), events);
}

TEST_F(KickContactTest, AKickoffLogsItsKickAndTurnsTheScene)
{
    GAME_play.down = -1;
    ActorRecord* k = defence(5);
    BALL_give(k);
    kicker(k, 35, ASGN_kickoffstart);
    EXPECT_NE(GAME_play.flags & PLAY_CONTROLSUSPENDED, 0u);
    // The launch lets go of the ball where the holder's hand has it.
    BALL_followholder();
    int32_t x = ONF_play.ball->x, y = ONF_play.ball->y;
    EXPECT_EQ(ASGN_kickoffupdate(k), 1);
    EXPECT_EQ(ONF_play.ballstate, BALL_KICKOFF);
    const PlayLogEvent* e = lastevent();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->code, PLOG_KICKOFFKICKED);
    EXPECT_EQ(e->actor, k);
    EXPECT_EQ(e->x, x >> 16);
    EXPECT_EQ(e->y, y >> 16);
    EXPECT_EQ(GAME_play.flags & PLAY_CONTROLSUSPENDED, 0u);
    EXPECT_NE(GAME_play.flags & PLAY_TURNOVER, 0u);
    ASSERT_NE(ONF_play.returner, nullptr);
    EXPECT_EQ(ONF_play.returner->team, GAME_play.offence);
}

TEST_F(KickContactTest, TheApproachCountsTheMeterValueDown)
{
    ActorRecord* k = offence(7);
    BALL_give(k);
    AssignmentEntry entry = {32, {0, 0, 0}};
    ASGN_setfront(k, &entry);
    ASGN_puntstart(k);
    // 3 yards to go: 48 - (48 - 12).
    EXPECT_EQ(ASGN_puntupdate(k), 0);
    EXPECT_EQ(k->scratch[3], 48 - (48 - 12));
    EXPECT_EQ(k->scratch[1], 0);
    // A meter's word (negative) is kept.
    k->scratch[3] = -5;
    ASGN_puntupdate(k);
    EXPECT_EQ(k->scratch[3], -5);
}

} // namespace

namespace {

using onfieldtest::FieldTest;
using onfieldtest::YARD;

// Every player of both sides idle unless given orders; both plays special
// teams (the return side is chosen for them).
support::RunConfig kickplay(uint32_t seed, int32_t line, int16_t down)
{
    support::RunConfig config = onfieldtest::basic_config(seed);
    for (auto& orders : config.orders[0])
        orders = {{49, {0, 0, 0}}};
    for (auto& orders : config.orders[1])
        orders = {{49, {0, 0, 0}}};
    config.plays[0].word = 0x6000;
    config.plays[1].word = 0x6000;
    config.situation.line = line;
    config.situation.down = down;
    config.kickplay = true;
    config.penaltylevels = {{2, 0}, {14, 0}};
    config.maxticks = 8000;
    config.ticksafterend = 60;
    return config;
}

// A punt from the own 30: the punter 15 yards deep, five gunners down their
// lanes, the returner 45 yards downfield.
support::RunConfig puntplay(uint32_t seed)
{
    support::RunConfig config = kickplay(seed, -20 * YARD, 4);
    config.formations[0].spots[7] = {0, -15 * 16};
    config.formations[0].ids[7] = ROLE_P;
    config.orders[0][7] = {{32, {0, 0, 0}}};
    for (uint8_t slot : {0, 1, 3, 4, 10})
        config.orders[0][slot] = {{36, {120, 0, 10}}}; // 30 yards straight on, then on down the field
    config.formations[1].spots[10] = {0, -45 * 16};
    config.formations[1].ids[10] = ROLE_PR;
    config.ballslot = 7;
    return config;
}

// A field goal from the 20: the holder 7 yards behind the line, the kicker
// set off 5 yards to his left and 3 behind, so that his 3-yard approach at
// 45 degrees ends 2 yards beside the holder, clear of him.
support::RunConfig fieldgoalplay(uint32_t seed)
{
    support::RunConfig config = kickplay(seed, 30 * YARD, 4);
    config.formations[0].spots[6] = {0, -7 * 16};
    // The kicker's approach passes a yard clear of the holder (who is not
    // held still: a shove would move him off the spot and call off the kick).
    config.formations[0].spots[7] = {-5 * 16, -11 * 16};
    config.formations[0].ids[7] = ROLE_K;
    config.orders[0][6] = {{34, {0, 0, 0}}};
    config.orders[0][7] = {{33, {0, 0, 0}}};
    config.ballslot = 6;
    return config;
}

// A kickoff from the 35: the kicking team is the defence, kicking toward -y
// off the tee at the line; the receiving returner 45 yards back.
support::RunConfig kickoffplay(uint32_t seed)
{
    support::RunConfig config = kickplay(seed, 15 * YARD, -1);
    config.formations[1].spots[5] = {-29, -72}; // beside the ball, 4.5 yards back
    config.formations[1].ids[5] = ROLE_K;
    config.orders[1][5] = {{35, {0, 0, 0}}};
    config.formations[0].spots[10] = {0, -45 * 16};
    config.formations[0].ids[10] = ROLE_KR;
    return config;
}

std::vector<uint8_t> codes(const support::RunResult& result)
{
    std::vector<uint8_t> out;
    for (const PlayLogEvent& e : result.log)
        out.push_back(e.code);
    return out;
}

bool logged(const support::RunResult& result, uint8_t code)
{
    for (const PlayLogEvent& e : result.log)
        if (e.code == code) return true;
    return false;
}

TEST_F(FieldTest, APuntIsKickedReturnedAndCovered)
{
    support::RunConfig config = puntplay(11);
    support::RunResult first = rig->run(config);
    ASSERT_TRUE(logged(first, PLOG_PUNTKICKED)) << ::testing::PrintToString(codes(first));
    EXPECT_TRUE(logged(first, PLOG_PUNTRECEIVED) || logged(first, PLOG_BALLDOWNED))
        << ::testing::PrintToString(codes(first));
    support::RunResult second = rig->run(config);
    EXPECT_EQ(first.digest, second.digest);
}

TEST_F(FieldTest, APuntsFlightCoverageAndReturner)
{
    support::RunConfig config = puntplay(11);
    rig->setup(config);
    rig->snap(config);
    bool kicked = false;
    for (uint32_t frame = 0; frame < 2400 && !kicked; ++frame) {
        rig->frame(1);
        kicked = ONF_play.ballstate == BALL_PUNTED;
    }
    ASSERT_TRUE(kicked);
    ASSERT_TRUE(ONF_play.landingset);
    ASSERT_NE(ONF_play.returner, nullptr);
    EXPECT_EQ(ONF_play.returner->team, GAME_play.defence);
    EXPECT_EQ(ONF_play.returner->queue[0].opcode, 8);
    EXPECT_NE(ONF_play.returnside, 0);
    // The gunners are on their way down their lanes.
    ActorRecord* gunner = ACT_lookup(0, 0);
    int32_t from = gunner->figure->y;
    for (uint32_t frame = 0; frame < 40; ++frame)
        rig->frame(1);
    EXPECT_GE(gunner->scratch[2], 1);
    EXPECT_GE(gunner->scratch[5], 0);
    EXPECT_GT(gunner->figure->y, from);
    // The ball comes down. (How near its marked spot is the flight's matter: the
    // launch and the ball's aim own it.)
    bool down = false;
    for (uint32_t frame = 0; frame < 8000 && !down && ONF_play.ballstate == BALL_PUNTED; ++frame) {
        rig->frame(1);
        down = ONF_play.ball->z < YARD / 2 && BODY_vz(ONF_play.ball) < 0;
    }
    EXPECT_TRUE(down);
}

TEST_F(FieldTest, APuntersApproachAndThePuntsFlightKeepPlausibleTimes)
{
    // The punter, holding the ball from the snap, runs his 3 yards at a
    // player's pace; the punt hangs 2 to 5 seconds (60 ticks a second), goes
    // 30 to 60 yards and comes down on its predicted spot, turned with the
    // field when the return turns it.
    support::RunConfig config = puntplay(11);
    rig->setup(config);
    rig->snap(config);
    ActorRecord* punter = ACT_lookup(0, 7);
    uint32_t approach = 0;
    for (; approach < 2400 && ONF_play.ballstate != BALL_PUNTED; ++approach)
        rig->frame(1);
    ASSERT_EQ(ONF_play.ballstate, BALL_PUNTED);
    EXPECT_LT(approach, 90u);
    EXPECT_GT(std::abs(BODY_vy(punter->figure)), YARD / 16);
    DisplayObject* ball = ONF_play.ball;
    ASSERT_TRUE(ONF_play.landingset);
    int32_t distance = std::abs(ONF_play.landing.y - ball->y);
    EXPECT_GE(distance, 30 * YARD);
    EXPECT_LE(distance, 60 * YARD);
    uint32_t hang = 0;
    int32_t top = 0;
    bool down = false;
    for (; hang < 2000 && !down && ONF_play.ballstate == BALL_PUNTED && ONF_play.carrier == nullptr; ++hang) {
        rig->frame(1);
        top = std::max(top, ball->z);
        down = ball->z < YARD / 2 && BODY_vz(ball) < 0;
    }
    ASSERT_TRUE(down) << hang;
    EXPECT_GE(hang, 120u);
    EXPECT_LE(hang, 300u);
    EXPECT_LT(top, 60 * YARD);
    EXPECT_LT(std::abs(ball->x - ONF_play.landing.x), 3 * YARD / 2);
    EXPECT_LT(std::abs(ball->y - ONF_play.landing.y), 3 * YARD / 2);
}

TEST_F(FieldTest, AFieldGoalFromTheTwenty)
{
    support::RunConfig config = fieldgoalplay(13);
    support::RunResult first = rig->run(config);
    std::vector<uint8_t> log = codes(first);
    auto kick = std::find(log.begin(), log.end(), PLOG_FIELDGOALKICKED);
    ASSERT_NE(kick, log.end()) << ::testing::PrintToString(log);
    EXPECT_TRUE(std::find(kick, log.end(), PLOG_KICKGOOD) != log.end() ||
                std::find(kick, log.end(), PLOG_KICKNOGOOD) != log.end())
        << ::testing::PrintToString(log);
    EXPECT_EQ(rig->run(config).digest, first.digest);
}

TEST_F(FieldTest, AKickoffDesignatesTheReceivingSide)
{
    support::RunConfig config = kickoffplay(17);
    rig->setup(config);
    rig->snap(config);
    for (uint32_t frame = 0; frame < 2400 && ONF_play.ballstate != BALL_KICKOFF; ++frame)
        rig->frame(1);
    ASSERT_EQ(ONF_play.ballstate, BALL_KICKOFF);
    ASSERT_NE(ONF_play.returner, nullptr);
    EXPECT_EQ(ONF_play.returner->team, GAME_play.offence);
    support::RunResult first = rig->run(config);
    EXPECT_TRUE(logged(first, PLOG_KICKOFFKICKED)) << ::testing::PrintToString(codes(first));
    EXPECT_EQ(rig->run(config).digest, first.digest);
}

TEST_F(FieldTest, AFieldGoalOffTheKickMetersWords)
{
    support::RunConfig config = fieldgoalplay(13);
    config.meterwords = true;
    config.meteraccuracy = 12;
    config.meterpower = 40;
    support::RunResult first = rig->run(config);
    EXPECT_TRUE(logged(first, PLOG_FIELDGOALKICKED)) << ::testing::PrintToString(codes(first));
    EXPECT_EQ(rig->run(config).digest, first.digest);
    // Off the computer's kick the same play goes its own way.
    config.meterwords = false;
    EXPECT_NE(rig->run(config).digest, first.digest);
}

// Each kicking play kicked three ways: by the computer, off the kick
// meter's words as the meter leaves them, and by a human on the kicking side
// at the keyboard (the aim held right from the snap, the kick button pressed
// near the top of the approach's power). The ball leaves the kicker's foot
// within the time a kick takes (the snap's flight, the approach and the
// swing), rises (and flies more than 10 yards in its first second), and the
// play logs the kick's event with the kicker. The keys' press fixes the power
// where it was and the held aim sends the ball right of the meter's words
// aimed left.
TEST_F(FieldTest, EveryKickingPlayKicksTheBallInTimeAndLogsIt)
{
    struct Case {
        const char* name;
        support::RunConfig (*make)(uint32_t);
        uint8_t event;
        uint32_t within; // ticks from the snap
        bool downfield;  // the kick-off's receiving line stands a yard from the tee and plays it at once
        bool kickingoffence;
        uint8_t kickerslot;
        bool pressable;    // a kick-off's approach holds human control off: its power is the approach's
        int32_t animation; // the kick's, whose contact frame launches the ball
    };
    const Case cases[] = {
        {"punt", puntplay, PLOG_PUNTKICKED, 150, true, true, 7, true, 35},
        {"field goal", fieldgoalplay, PLOG_FIELDGOALKICKED, 120, true, true, 7, true, 30},
        {"try",
         [](uint32_t seed) {
             support::RunConfig config = fieldgoalplay(seed);
             config.situation.line = 48 * YARD;
             config.situation.down = 0;
             return config;
         },
         PLOG_FIELDGOALKICKED, 120, true, true, 7, true, 30},
        {"kick-off", kickoffplay, PLOG_KICKOFFKICKED, 120, false, false, 5, false, 30},
    };
    enum Kicker { COMPUTER, WORDS, KEYS };
    constexpr uint8_t SLOT = 0; // the keyboard's controller slot
    for (const Case& c : cases) {
        int32_t leftdrift = 0;
        for (Kicker how : {COMPUTER, WORDS, KEYS}) {
            SCOPED_TRACE(std::string(c.name) + (how == COMPUTER ? " kicked by the computer"
                                                : how == WORDS  ? " kicked off the meter's words"
                                                                : " kicked at the keyboard"));
            support::RunConfig config = c.make(21);
            config.meterwords = how == WORDS;
            config.meteraccuracy = -120; // aimed left
            config.meterpower = 44;
            if (how == KEYS) {
                const uint8_t side = c.kickingoffence ? 0 : 1;
                config.formations[side].controlled = config.formations[side].ids[c.kickerslot]; // by position
                config.controllers = {{SLOT, static_cast<uint8_t>(side), 0, false}};
                config.situation.humanflags = c.kickingoffence ? PLAY_HUMANOFFENCE : PLAY_HUMANDEFENCE;
                config.meteropen = true;
            }
            rig->setup(config);
            rig->snap(config);
            ActorRecord* kicker = ACT_lookup(c.kickingoffence ? GAME_play.offence : GAME_play.defence, c.kickerslot);
            ASSERT_NE(kicker, nullptr);
            if (how == KEYS) EXPECT_EQ(ACT_controlled[SLOT], kicker) << "the keyboard plays the kicker";
            auto logged = [&]() -> const PlayLogEvent* {
                for (uint32_t i = 0; i < PSTAT_eventcount(); ++i)
                    if (PLOG_get(i)->code == c.event) return PLOG_get(i);
                return nullptr;
            };
            bool pressed = false;
            int32_t words[2] = {}; // the kicker's aim and power as the kick takes them
            int32_t animation = -1;
            uint32_t ticks = 0;
            for (; ticks < 600 && logged() == nullptr; ++ticks) {
                words[0] = kicker->scratch[2];
                words[1] = kicker->scratch[3];
                animation = kicker->currentanim;
                if (how == KEYS) {
                    // The press near the top of the approach's power, let go a frame later.
                    const bool press = !pressed && ONF_play.kicker == kicker && kicker->scratch[3] >= 40;
                    pressed = pressed || press;
                    CTRL_setbuttons(SLOT, CTRL_RIGHT | (press ? CTRL_BUTTON2 : 0));
                }
                rig->frame(1);
            }
            ASSERT_NE(logged(), nullptr);
            if (how == KEYS)
                EXPECT_EQ(ACT_controlled[SLOT], kicker) << "the keyboard kicks with the kicker it started on";
            EXPECT_LT(ticks, c.within);
            EXPECT_EQ(ONF_play.kicker, kicker);
            EXPECT_EQ(logged()->actor, kicker);
            EXPECT_EQ(animation, c.animation) << "the kick's own animation swings the leg";
            if (how == KEYS && c.pressable) {
                EXPECT_TRUE(pressed);
                EXPECT_LT(words[1], 0) << "the press fixed the power";
                EXPECT_GE(words[1] & 0x7FFF, 40);
                EXPECT_GT(words[0], 100) << "the held key aimed right";
            }
            DisplayObject* ball = ONF_play.ball;
            const int32_t fromx = ball->x, fromy = ball->y, fromz = ball->z;
            int32_t top = fromz;
            for (uint32_t t = 0; t < 60; ++t) {
                rig->frame(1);
                top = std::max(top, ball->z);
            }
            EXPECT_GT(top, fromz) << "the ball rises off the foot";
            if (c.downfield) EXPECT_GT(std::abs(ball->y - fromy), 10 * YARD) << "the ball flies down the field";
            if (how == WORDS) leftdrift = ball->x - fromx;
            if (how == KEYS && c.pressable)
                EXPECT_GT(ball->x - fromx, leftdrift + YARD) << "the aim sends the ball right of the left-aimed kick";
        }
    }
}

} // namespace
