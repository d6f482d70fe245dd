// The fake-out check of a pursuer closing on a juking or spinning carrier,
// the delayed reaction it arms, and the planner's reaction codes.
#include "game/state.h"
#include "onfield/assign.h"
#include "onfield/defence.h"
#include "onfield/play.h"
#include "onfield/steer.h"
#include "onfield_fixture.h"
#include "platform/framestate.h"
#include "platform/rand.h"

namespace {

using onfieldtest::FieldTest;
using onfieldtest::YARD;

// Tests the fake-out check by predicting its random draws. A test saves the seed, makes the draws
// it expects, notes the seed they lead to, then restores the first seed and calls ASGN_leapchance;
// equal end seeds show that the same number of draws was made. The outcome is read from the
// pursuer's flags2 and scratch[7], which packs the reaction code above bit 16 and its ticks below.
// The later tests reach the same state through ASGN_pursueupdate, and the reaction codes through
// STEER_reactioncodes and ASGN_coverplan.
constexpr uint8_t SPIN = 20, JUKE = 57;

// Holds one pursuer and one carrier two yards apart downfield, with the other players parked some
// 40 yards away so that they cannot take part.
class FakeoutTest : public FieldTest {
protected:
    void SetUp() override
    {
        FieldTest::SetUp();
        config = onfieldtest::basic_config(3);
        rig->setup(config);
        rig->snap(config);
        VIEW_frameticks = 1;
        // Everyone is parked first, the two chosen players included; their own places are set
        // after the loop and would be lost if the order were swapped.
        for (uint32_t slot = 0; slot < 11; ++slot) {
            place(offence(slot), -24 * YARD + static_cast<int32_t>(slot) * YARD, -40 * YARD);
            place(defence(slot), 24 * YARD - static_cast<int32_t>(slot) * YARD, 40 * YARD);
        }
        d = defence(0);
        carrier = offence(1);
        ONF_play.carrier = carrier;
        place(carrier, 0, 0);
        place(d, YARD, 2 * YARD);
        carrier->agility = 200;
        d->awareness = 0;
    }
    void TearDown() override
    {
        ONF_play.carrier = nullptr;
        FieldTest::TearDown();
    }
    static void place(ActorRecord* a, int32_t x, int32_t y)
    {
        a->figure->x = x;
        a->figure->y = y;
    }
    // Undoes one fake-out. The mark in the carrier's scratch[6] has to go as well, because a juke
    // that has already fooled someone makes no further draw.
    void clear()
    {
        d->flags2 &= ~ACTF2_REACTION;
        d->scratch[7] = 0;
        carrier->scratch[6] = 0;
    }
    ActorRecord* d = nullptr;
    ActorRecord* carrier = nullptr;
    support::RunConfig config;
};

// Over a run of seeds the juke fools the pursuer by its stated chance: one
// draw of random(100), and on success one of random(6) for the ticks.
TEST_F(FakeoutTest, JukeArmsTheReactionByItsChance)
{
    carrier->queue[0].opcode = JUKE;
    struct Case {
        uint16_t jukes;
        int32_t chance;
    };
    // (255 - 0) x 65 / 255 + 5 = 70, halved for every further cut.
    for (Case c : {Case{1, 70}, Case{3, 17}}) {
        ONF_play.call.jukes = c.jukes;
        int fooled = 0, missed = 0;
        RAND_setseed(2024);
        for (int n = 0; n < 40; ++n) {
            clear();
            uint32_t seed = RAND_getseed();
            int32_t roll = static_cast<int32_t>(RAND_range(100));
            // Agility 200 is 200 x 100 / 255 = 78 percent, and (78 - 60) x 12 / 40 = 5, so a
            // second draw of 3 gives 8 ticks. A missed roll must skip the second draw, or the end
            // seeds would differ.
            int32_t ticks =
                roll < c.chance ? static_cast<int32_t>(RAND_range(6)) + (200 * 100 / 255 - 60) * 12 / 40 : 0;
            uint32_t after = RAND_getseed();
            RAND_setseed(seed);
            ASGN_leapchance(d, 2 * YARD);
            EXPECT_EQ(RAND_getseed(), after) << seed;
            if (roll < c.chance) {
                ++fooled;
                EXPECT_NE(d->flags2 & ACTF2_REACTION, 0);
                EXPECT_EQ(d->scratch[7], (REACT_AHEADOFCARRIER << 16) | ticks);
                EXPECT_EQ(carrier->scratch[6], 1); // this juke has fooled one
            } else {
                ++missed;
                EXPECT_EQ(d->flags2 & ACTF2_REACTION, 0);
                EXPECT_EQ(carrier->scratch[6], 0);
            }
        }
        EXPECT_GT(fooled, 0);
        EXPECT_GT(missed, 0);
    }
}

TEST_F(FakeoutTest, SpinKeepsTheFacingForEightTicks)
{
    carrier->queue[0].opcode = SPIN;
    carrier->scratch[0] = 1;
    // (200 + 256) >> 5 is 14, plus 4 makes 18 chances in 22.
    int32_t odds = ((200 - 0 + 256) >> 5) + 4;
    int fooled = 0;
    RAND_setseed(77);
    for (int n = 0; n < 30; ++n) {
        clear();
        uint32_t seed = RAND_getseed();
        bool fools = static_cast<int32_t>(RAND_range(22)) < odds;
        uint32_t after = RAND_getseed();
        RAND_setseed(seed);
        ASGN_leapchance(d, 2 * YARD);
        EXPECT_EQ(RAND_getseed(), after);
        // 0xC0008 is reaction 12 in the high half and 8 ticks in the low half. The ticks are
        // fixed, so a spin takes one draw where a successful juke takes two.
        EXPECT_EQ(d->scratch[7], fools ? 0xC0008 : 0);
        fooled += fools ? 1 : 0;
    }
    EXPECT_GT(fooled, 0);
    EXPECT_LT(fooled, 30);
}

// Checks that do not apply draw nothing and arm nothing.
TEST_F(FakeoutTest, NoDrawUnlessTheMoveCanFoolHim)
{
    struct Case {
        const char* what;
        uint8_t opcode;
        int32_t spinstage;
        int32_t mark;
        uint8_t agility;
        int32_t carriery;
        int32_t distance;
    };
    // Each row breaks one condition of a move that would otherwise draw. Agility 153 is exactly
    // 153 x 100 / 255 = 60 percent, which is still too slow. The last row leaves both players
    // where they were, so its refusal comes from the distance argument.
    static const Case CASES[] = {
        {"carrier runs", 9, 1, 0, 200, 0, 2 * YARD},
        {"spin not at its first stage", SPIN, 0, 0, 200, 0, 2 * YARD},
        {"juke already fooled one", JUKE, 0, 1, 200, 0, 2 * YARD},
        {"slow feet", JUKE, 0, 0, 153, 0, 2 * YARD},
        {"carrier level with him", JUKE, 0, 0, 200, 2 * YARD, 2 * YARD},
        {"4 yards away", JUKE, 0, 0, 200, 0, 4 * YARD},
    };
    ONF_play.call.jukes = 1;
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.what);
        clear();
        carrier->queue[0].opcode = c.opcode;
        carrier->scratch[0] = c.spinstage;
        carrier->scratch[6] = c.mark;
        carrier->agility = c.agility;
        place(carrier, 0, c.carriery);
        RAND_setseed(9);
        ASGN_leapchance(d, c.distance);
        EXPECT_EQ(RAND_getseed(), 9u);
        EXPECT_EQ(d->flags2 & ACTF2_REACTION, 0);
    }
}

// A pursuer's re-plan runs the check; the reaction then steers him instead
// of the course until its ticks run out.
TEST_F(FakeoutTest, PursuerFooledByAJukeReactsLater)
{
    carrier->queue[0].opcode = JUKE;
    ONF_play.call.jukes = 1;
    AssignmentEntry pursue = {18, {0, 0, 0}};
    ASGN_setfront(d, &pursue);
    GAME_play.postplaytimer = 0;
    // The flag is tested before clear() runs again, so the reaction armed by the successful seed
    // survives the end of the loop. The pursuer is put back each time because an update may have
    // moved him.
    for (uint32_t seed = 1; seed <= 20 && (d->flags2 & ACTF2_REACTION) == 0; ++seed) {
        clear();
        place(d, YARD, 2 * YARD);
        d->scratch[5] = 0; // re-plan now
        RAND_setseed(seed);
        ASGN_pursueupdate(d);
    }
    ASSERT_NE(d->flags2 & ACTF2_REACTION, 0);
    int32_t ticks = d->scratch[7] & 0xFFFF;
    EXPECT_EQ(d->scratch[7] >> 16, REACT_AHEADOFCARRIER);
    // VIEW_frameticks is 1, so a single update takes one tick off the low half and leaves the code
    // above it alone.
    ASGN_pursueupdate(d);
    EXPECT_EQ(d->scratch[7], (REACT_AHEADOFCARRIER << 16) | (ticks - 1));
}

TEST_F(FakeoutTest, ReactionCodesPerDefender)
{
    ONF_play.carrier = nullptr;
    ONF_play.ballstate = BALL_PASSED;
    GAME_play.flags &= ~PLAY_KICKPLAY;
    EXPECT_EQ(STEER_reactioncodes(), 0);
    for (uint8_t code : STEER_reactions)
        EXPECT_EQ(code, 5);

    // A kicking play: the codes are looked at every 30 ticks.
    ONF_play.ballstate = BALL_KICKOFF;
    GAME_play.flags |= PLAY_KICKPLAY | PLAY_BALLLIVE;
    // Zero makes the next look due at once; the planner then refills the counter with 30 on a
    // kicking play and 10 otherwise.
    ONF_play.analysis.reactionticks = 0;
    ASGN_coverplan();
    EXPECT_EQ(ONF_play.analysis.reactionticks, 30);
    for (uint8_t code : STEER_reactions)
        EXPECT_EQ(code, 7);
    GAME_play.flags &= ~PLAY_KICKPLAY;
    ONF_play.analysis.reactionticks = 0;
    ASGN_coverplan();
    EXPECT_EQ(ONF_play.analysis.reactionticks, 10);
}

} // namespace
