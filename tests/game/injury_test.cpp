// Injuries in a game: the groups and ids the draws give, the lengths, the
// tackle roll with its exceptions, and the steps after a play and at a
// quarter break.
#include "game/closeup.h"
#include "game/injuryint.h"
#include "onfield/camera.h"
#include "platform/framestate.h"
#include "rules_support.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace rules_test;

// Field positions and camera distances count 2^20 units to the yard.
constexpr int32_t YARD = 1 << 20;

// Starts each test with injuries on, the four entries of both sides free and a tackled halfback
// who is sure to be hurt. The steps under test change global game state, so the marks are reset on
// both sides of a test.
class InjuryTest : public RulesTest {
protected:
    void SetUp() override
    {
        RulesTest::SetUp();
        INJ_resetmarks();
        GAME_state.injurieson = 1;
        for (int32_t side = 0; side < 2; ++side) {
            for (int32_t n = 0; n < 4; ++n)
                INJ_setgameentry(side, n, {INJ_FREEKEY, 0, 0});
            // The key tells side and roster slot apart: slot 5 of side 1 gets 105.
            for (uint32_t slot = 0; slot < TEAM_ROSTER; ++slot)
                GAME_teams[side].keys[slot] = static_cast<uint16_t>(100 * side + slot);
        }
        tackled = {};
        tackled.speed = 30000; // the roll is far above 241: he is hurt
        tackled.injury = 80;
        tackled.ownposition = POS_HB;
    }
    void TearDown() override
    {
        INJ_resetmarks();
        RulesTest::TearDown();
    }
    // The tackled player on field slot 0 of side 1, roster slot given.
    int32_t tackle(int32_t rosterslot, int16_t kind = 2)
    {
        // Clearing the marks makes each call a new play. A test that wants a second tackle in the
        // same play calls INJ_rollontackle directly.
        INJ_resetmarks();
        GAME_state.kind = kind;
        tackled.team = 1;
        tackled.slot = 0;
        // The roll finds the player through his field slot, so this mapping decides which roster
        // slot is hurt and which key the entry receives.
        GAME_teams[1].fieldroster[0] = static_cast<uint16_t>(rosterslot);
        return INJ_rollontackle(&tackled);
    }
    ActorRecord tackled = {};
};

TEST_F(InjuryTest, GroupsByDrawnValue)
{
    struct Case {
        int32_t groups, span;
        std::vector<int32_t> counts;
    } cases[] = {{6, 99, {42, 35, 10, 7, 4, 1}}, {2, 78, {43, 35}}};
    for (const Case& c : cases) {
        std::vector<int32_t> counts(c.counts.size(), 0);
        // Each value is tried once, so the counts are the exact widths of the groups: 42 + 35 + 10
        // + 7 + 4 + 1 = 99, and 43 + 35 = 78 with two groups.
        for (int32_t v = 0; v < c.span; ++v)
            ++counts[INJ_groupfromvalue(v, c.groups)];
        EXPECT_EQ(counts, c.counts) << c.groups;
    }
}

TEST_F(InjuryTest, LastIdOfAGroupIsNeverDrawnYetBelongsToIt)
{
    std::set<int32_t> drawn;
    RAND_setseed(7);
    // Some 3333 draws for each of the six groups, enough for every id that can be drawn to turn
    // up.
    for (int32_t i = 0; i < 20000; ++i)
        drawn.insert(INJ_drawid(i % 6));
    // The exceptions are the last ids of the first five groups. The sixth group does give its last
    // id, 79.
    for (int32_t id = 0; id < 80; ++id)
        EXPECT_EQ(drawn.count(id), (id == 15 || id == 29 || id == 45 || id == 60 || id == 72) ? 0u : 1u) << id;
    const int32_t lasts[] = {15, 29, 45, 60, 72};
    for (int32_t g = 0; g < 5; ++g)
        EXPECT_EQ(INJ_groupof(lasts[g]), g);
}

TEST_F(InjuryTest, LengthsByGroup)
{
    // One id from each group in turn. The sets must match exactly, so 300 draws have to show every
    // listed length and no other.
    struct Case {
        int32_t id;
        std::set<int32_t> lengths;
    } cases[] = {{3, {33}}, {20, {34}}, {35, {65, 66}}, {50, {68, 69}}, {70, {71, 72, 73}}, {79, {96}}};
    RAND_setseed(3);
    for (const Case& c : cases) {
        std::set<int32_t> seen;
        for (int32_t i = 0; i < 300; ++i)
            seen.insert(INJ_drawlength(c.id));
        EXPECT_EQ(seen, c.lengths) << c.id;
    }
}

TEST_F(InjuryTest, TackleRollExceptions)
{
    // The draws column says whether the random seed moves. Kickers, punters and a durability of
    // 255 are settled before a draw, while switched-off injuries still use one, so that switch
    // does not spare the random sequence.
    struct Case {
        const char* what;
        uint8_t position, durability;
        uint8_t injurieson;
        int32_t result;
        bool draws;
    } cases[] = {
        {"kicker", POS_K, 80, 1, 0, false},        {"punter", POS_P | PLAYER_PUNTRETURNER, 80, 1, 0, false},
        {"never worn", POS_HB, 255, 1, -1, false}, {"injuries off", POS_HB, 80, 0, -1, true},
        {"hurt", POS_HB, 80, 1, 1, true},
    };
    for (const Case& c : cases) {
        // Frees the entries filled by the case before. It must come ahead of the lines below,
        // because it also resets the tackled player.
        SetUp();
        tackled.ownposition = c.position;
        tackled.injury = c.durability;
        GAME_state.injurieson = c.injurieson;
        RAND_setseed(0x2468ACE1);
        EXPECT_EQ(tackle(5), c.result) << c.what;
        EXPECT_EQ(RAND_getseed() != 0x2468ACE1, c.draws) << c.what;
        EXPECT_EQ(INJ_canplay(1, 5), c.result == 1 ? 0 : 1) << c.what;
    }
}

TEST_F(InjuryTest, OnePerPlayAndFourPerSide)
{
    RAND_setseed(0x13579BDF);
    ASSERT_EQ(tackle(1), 1);
    EXPECT_EQ(INJ_rollontackle(&tackled), -1); // the play already has its injury
    // With slot 1 already hurt, slots 2 to 4 take the side's remaining three entries, so slot 9
    // finds none and can still play.
    for (int32_t slot = 2; slot <= 4; ++slot)
        ASSERT_EQ(tackle(slot), 1) << slot;
    EXPECT_EQ(tackle(9), -1);
    EXPECT_EQ(INJ_canplay(1, 9), 1);
    for (int32_t n = 0; n < 4; ++n) {
        // Entries fill in order: roster slots 1 to 4 of side 1 give the keys 101 to 104.
        EXPECT_EQ(INJ_getinjury(1, n, INJFIELD_KEY), 101 + n);
        EXPECT_EQ(INJ_getinjury(1, n, INJFIELD_STATUS), INJ_HURT);
    }
    EXPECT_EQ(INJ_getinjury(1, 4, INJFIELD_KEY), INJ_NONE);
    EXPECT_EQ(INJ_getinjury(0, 0, INJFIELD_KEY), INJ_NONE);
}

TEST_F(InjuryTest, TournamentTacklesStayInTheFirstTwoGroups)
{
    RAND_setseed(0x0F1E2D3C);
    int32_t hurt = 0;
    for (int16_t kind : {5, 6})
        for (int32_t i = 0; i < 400; ++i) {
            // Without freed entries the side would be full after four injuries, and entry 0 would
            // keep showing the first one.
            SetUp();
            if (tackle(1, kind) != 1) continue; // the roll came out low
            ++hurt;
            EXPECT_LE(INJ_groupof(INJ_getinjury(1, 0, INJFIELD_ID)), 1);
        }
    EXPECT_GT(hurt, 750);
}

TEST_F(InjuryTest, QuarterStep)
{
    // A status of 0x23 counts down to 0x22 and 0x21 runs out, freeing the entry, while 0x44 and
    // 0x60 stay. A pending INJ_HURT turns into a length: id 20 is below 46 and is decided each
    // time, while id 79 needs a random(80) of 34 or more, so both outcomes appear.
    struct Case {
        uint8_t id, status;
        std::set<int32_t> after; // statuses; -1 the entry is gone
    } cases[] = {
        {3, 0x23, {0x22}},  {3, 0x21, {-1}},      {40, 0x44, {0x44}},
        {79, 0x60, {0x60}}, {20, INJ_HURT, {34}}, {79, INJ_HURT, {INJ_HURT, 96}}, // decided when below random(80) + 46
    };
    RAND_setseed(21);
    for (const Case& c : cases) {
        std::set<int32_t> seen;
        for (int32_t i = 0; i < 60; ++i) {
            // Written anew each round, since the step changes or frees the entry.
            INJ_setgameentry(0, 2, {7, c.id, c.status});
            INJ_quarterstep();
            InjuryEntry e = INJ_gameentry(0, 2);
            seen.insert(e.key == INJ_FREEKEY ? -1 : e.status);
        }
        EXPECT_EQ(seen, c.after) << int(c.id) << " " << int(c.status);
    }
}

TEST_F(InjuryTest, AfterQuietPlayPendingLengthsAreDecidedByChance)
{
    RAND_setseed(13);
    int32_t decided = 0;
    for (int32_t i = 0; i < 400; ++i) {
        // Put back to pending each round; a length once decided would otherwise be counted again
        // in every later round.
        INJ_setgameentry(1, 0, {7, 2, INJ_HURT});
        INJ_afterplay();
        decided += INJ_gameentry(1, 0).status != INJ_HURT ? 1 : 0;
    }
    // id 2 below random(46) in 43 of 46, then one in four.
    EXPECT_GT(decided, 60);
    // The expected number is 400 x 43/46 / 4, about 93, and the bounds leave room for chance on
    // both sides.
    EXPECT_LT(decided, 130);
    EXPECT_TRUE(drain().empty());
}

} // namespace

namespace {

// Adds a figure for the camera to look at and keeps a copy of CAM_main, which the injury camera
// takes over.
class InjuryCameraTest : public InjuryTest {
protected:
    void SetUp() override
    {
        InjuryTest::SetUp();
        kept = CAM_main;
        figure = {};
        // Set after the base SetUp, which clears the tackled player together with this pointer.
        tackled.figure = &figure;
    }
    void TearDown() override
    {
        // Stopped first, because stopping writes the earlier mode back into CAM_main, and because
        // the camera's target is a member of this fixture.
        INJ_stopcamera();
        CAM_main = kept;
        InjuryTest::TearDown();
    }
    CameraRecord kept = {};
    DisplayObject figure = {};
};

TEST_F(InjuryCameraTest, ModesStartAtTheirDistances)
{
    // In mode 1 the distance follows the figure's x: 4 yards at -5 and 7 at +5. Mode 4 gives
    // either one, so the 40 starts must show both.
    struct Case {
        int32_t mode;
        int32_t x;
        std::set<int32_t> distances; // yards
    } cases[] = {{1, -5 * YARD, {4}}, {1, 5 * YARD, {7}}, {2, 0, {5}}, {3, 0, {7}}, {4, 0, {4, 7}}, {5, 0, {4}}};
    RAND_setseed(0x51ED2701);
    for (const Case& c : cases) {
        std::set<int32_t> seen;
        figure.x = c.x;
        for (int32_t i = 0; i < 40; ++i) {
            INJ_startcamera(&tackled, c.mode);
            seen.insert(INJ_cameradistance() / YARD);
            EXPECT_EQ(INJ_cameramode(), c.mode);
            EXPECT_EQ(INJ_cameratarget(), &tackled);
            EXPECT_EQ(CAM_main.mode, 15);
            EXPECT_NE(CAM_main.flags & 0x04, 0);
        }
        EXPECT_EQ(seen, c.distances) << c.mode;
    }
}

TEST_F(InjuryCameraTest, CirclesWithinFourToSevenYardsAndEndsAfter360Ticks)
{
    const int16_t mode = CAM_main.mode;
    DisplayObject* followed = CAM_main.followed;
    RAND_setseed(0x7A11E2B3);
    VIEW_frameticks = 3;
    for (int32_t round = 0; round < 8; ++round) {
        INJ_startcamera(&tackled, 1 + round % 4);
        int32_t ticks = 0;
        while (INJ_cameramode() != 0 && ticks < 1000) {
            // Each update uses up VIEW_frameticks, here 3. After 120 updates, at 360 ticks, the
            // camera still runs; the next one ends it, hence 363. The cap of 1000 ends the loop if
            // the camera never stops.
            CLOSEUP_update(&CAM_main);
            ticks += 3;
            if (INJ_cameramode() != 0) {
                EXPECT_GE(INJ_cameradistance(), 4 * YARD);
                EXPECT_LE(INJ_cameradistance(), 7 * YARD);
            }
        }
        EXPECT_EQ(ticks, 363) << round;
        EXPECT_EQ(CAM_main.mode, mode);
        EXPECT_EQ(CAM_main.followed, followed);
        EXPECT_EQ(CAM_main.flags & 0x04, 0);
    }
    // A second release changes nothing.
    CAM_main.mode = 3;
    // Mode 3 acts as a marker: a stop that restored the camera again would overwrite it with the
    // saved mode.
    INJ_stopcamera();
    EXPECT_EQ(CAM_main.mode, 3);
}

} // namespace
