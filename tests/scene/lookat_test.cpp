// Look-at chains on the demo skeleton: the joints of the head chain, the cone
// and turn-rate limits, the pools, and the controller's duration.
#include "scene/anim_fixture.h"
#include "scene/fixmath.h"
#include "scene/matrix.h"

#include <algorithm>

namespace {

using animtest::AnimTest;
using animtest::Character;

// Checks look-at chains from allocation to release. The fixture loads the animation data, sizes
// the shared chain and link pools, prepares three characters and starts a matrix frame. The tests
// then build chains, either directly or through a LookAtState that also counts down a duration,
// apply them to arrays of joint angles and read back the angles, modes and free counts.
// VIEW_frameticks is global and sets how much time an update or a turn covers, so tests that
// depend on time set it first.
class LookAt : public AnimTest {
protected:
    void SetUp() override
    {
        AnimTest::SetUp();
        open();
        ASSERT_EQ(ANIM_loadresident(5), 4u);
        // Twelve links hold two head chains of five but not a third, so links run out while six
        // chain nodes are still free.
        ANIM_chainpools(8, 12);
        for (Character& c : characters) {
            ANIM_initcharacter(&c.object);
            ANIM_clearchains(&c.object);
        }
        MTX_beginframe();
    }
    // Names just the last two joints of the chain; lookat_chain adds the joints that lead to them
    // from the root. The result can be null, so callers assert on it before use.
    LookAtChain* headchain(Character& c)
    {
        static const uint16_t HEAD[2] = {16, LOOK_HEADJOINT};
        return lookat_chain(&c.object, HEAD);
    }
    Character characters[3];
};

TEST_F(LookAt, HeadChainRunsFromTheRoot)
{
    LookAtChain* chain = headchain(characters[0]);
    ASSERT_NE(chain, nullptr);
    std::vector<uint16_t> joints;
    for (LookAtLink* link = chain->links; link != nullptr; link = link->next)
        joints.push_back(link->joint);
    EXPECT_EQ(joints, (std::vector<uint16_t>{0, 7, 8, 16, 17}));
    EXPECT_EQ(characters[0].head.chains, chain);
    EXPECT_EQ(ANIM_freechains(), 7u);
    // The five joints listed above took one link each: 12 - 5 = 7.
    EXPECT_EQ(ANIM_freelinks(), 7u);
    // A second chain is appended behind the first; freeing unlinks it.
    const uint16_t hand[2] = {0, 15};
    LookAtChain* arm = lookat_chain(&characters[0].object, hand);
    ASSERT_NE(arm, nullptr);
    EXPECT_EQ(chain->next, arm);
    ANIM_freechain(&characters[0].object, chain);
    EXPECT_EQ(characters[0].head.chains, arm);
    ANIM_freechain(&characters[0].object, arm);
    EXPECT_EQ(ANIM_freechains(), 8u);
    EXPECT_EQ(ANIM_freelinks(), 12u);
}

TEST_F(LookAt, ExhaustedPoolsLeaveNoChain)
{
    DisplayObject target{};
    LookAtState states[3] = {};
    for (int i = 0; i < 3; ++i)
        ANIM_lookatfor(&states[i], &characters[i].object, &target, 100);
    EXPECT_EQ(ANIM_lookattarget(&states[0]), &target);
    EXPECT_EQ(ANIM_lookattarget(&states[1]), &target);
    EXPECT_EQ(states[2].chain, nullptr); // 2 links left, 5 needed
    EXPECT_EQ(ANIM_lookattarget(&states[2]), nullptr);
    ANIM_lookatdetach(&states[0], &characters[0].object);
    ANIM_lookatreset(&states[1], &characters[1].object);
    // Both ways of letting go return five links each to the two that were left.
    EXPECT_EQ(ANIM_freelinks(), 12u);
    // One chain node only.
    ANIM_chainpools(1, 12);
    // Twelve links would now serve both characters, so the second request can fail for want of a
    // chain node alone.
    ANIM_lookatfor(&states[0], &characters[0].object, &target, 100);
    ANIM_lookatfor(&states[1], &characters[1].object, &target, 100);
    EXPECT_NE(states[0].chain, nullptr);
    EXPECT_EQ(states[1].chain, nullptr);
    ANIM_lookatclear(&states[0]); // forgets without freeing
    EXPECT_EQ(ANIM_lookattarget(&states[0]), nullptr);
    // The single node still counts as taken, which sets this call apart from the detach and reset
    // above.
    EXPECT_EQ(ANIM_freechains(), 0u);
}

// The last 30 ticks ease back to the animation, then the chain is freed.
TEST_F(LookAt, DurationEasesBackThenFrees)
{
    DisplayObject target{};
    target.x = 5 << 16;
    target.y = 7 << 16;
    target.z = 9 << 16;
    LookAtState state = {};
    ANIM_lookatfor(&state, &characters[0].object, &target, 40);
    ASSERT_NE(state.chain, nullptr);
    VIEW_frameticks = 1;
    // After update n, 40 - n ticks remain. Updates 1 to 9 leave 39 to 31 and keep mode 0; update
    // 10 leaves 30 and switches to mode 2, which holds until update 39 leaves 1.
    for (int tick = 1; tick < 40; ++tick) {
        ANIM_lookatupdate(&state, &characters[0].object);
        ASSERT_NE(state.chain, nullptr) << tick;
        const LookAtRecord& record = state.chain->record;
        if (40 - tick > 30) {
            EXPECT_EQ(record.mode, 0u) << tick;
            EXPECT_EQ(record.y, 7 << 16);
        } else {
            EXPECT_EQ(record.mode, 2u) << tick;
        }
    }
    // The fortieth update uses up the duration: it clears the state, unlinks the chain from the
    // character and returns its links.
    ANIM_lookatupdate(&state, &characters[0].object);
    EXPECT_EQ(state.chain, nullptr);
    EXPECT_EQ(characters[0].head.chains, nullptr);
    EXPECT_EQ(ANIM_freelinks(), 12u);
    // Until detached.
    ANIM_lookatfor(&state, &characters[0].object, &target, 0x7FFF);
    for (int tick = 0; tick < 100; ++tick)
        ANIM_lookatupdate(&state, &characters[0].object);
    // 0x7FFF stands for no time limit, so a hundred updates do not lower it.
    EXPECT_EQ(state.remaining, 0x7FFF);
    EXPECT_EQ(state.chain->record.mode, 0u);
    ANIM_lookatdetach(&state, &characters[0].object);
}

// Mode 2 aims at the end joint's own blended angles, so the limit alone moves it.
TEST_F(LookAt, TurnRateLimitsTheEndJoint)
{
    LookAtChain* chain = headchain(characters[0]);
    ASSERT_NE(chain, nullptr);
    chain->record.mode = 2;
    int16_t angles[ANIM_JOINTS][3] = {};
    ANIM_applychain(&characters[0].object, angles, chain);
    struct Case {
        int16_t wanted;
        uint16_t ticks;
        uint16_t result;
    };
    // The step is ((difference >> 4) + 2) times the ticks, taken the shorter way round the 4096
    // units of a turn and cut off at the wanted angle. The ticks multiply one step: working it out
    // again after 64 of 1000 would give 60 for the second tick, not 64.
    const Case cases[] = {
        {10, 1, 2},      // (10 >> 4) + 2
        {1000, 1, 64},   // (1000 >> 4) + 2
        {1000, 3, 192},  // three ticks
        {2048, 1, 3966}, // half a turn: backward by 130
        {3000, 1, 4026}, // 1096 backward: 70
        {4095, 1, 4095}, // one unit backward
        {2, 2, 2},       // the step is more than the difference
    };
    LookAtLink* end = chain->links;
    while (end->next != nullptr)
        end = end->next;
    for (const Case& k : cases) {
        // The link keeps the angles reached last, and the next turn starts from them. Without this
        // reset a case would begin where the one before it ended.
        end->angles[0] = end->angles[2] = 0;
        VIEW_frameticks = k.ticks;
        int16_t a[ANIM_JOINTS][3] = {};
        a[17][0] = a[17][2] = k.wanted;
        a[17][1] = 33;
        ANIM_applychain(&characters[0].object, a, chain);
        EXPECT_EQ(static_cast<uint16_t>(a[17][0]), k.result) << k.wanted;
        EXPECT_EQ(static_cast<uint16_t>(a[17][2]), k.result) << k.wanted;
        EXPECT_EQ(a[17][1], 33); // not limited
        // Distance from zero the shorter way round: 3966 counts as 130.
        const int32_t moved = std::min<int32_t>(k.result, 4096 - k.result);
        EXPECT_LE(moved, 170 * k.ticks);
    }
    ANIM_setlookatbypass(1);
    end->angles[0] = end->angles[2] = 0;
    int16_t a[ANIM_JOINTS][3] = {};
    a[17][0] = 1000;
    a[17][2] = 3000;
    // With the bypass on, the same zeroed link lets 1000 and 3000 through in one pass.
    ANIM_applychains(&characters[0].object, a);
    EXPECT_EQ(a[17][0], 1000);
    EXPECT_EQ(a[17][2], 3000);
}

// Targets all round the character: the head never turns beyond its cone,
// and a target behind it gives the cone's edges.
TEST_F(LookAt, TargetsBehindClampToTheCone)
{
    // One pass must reach the final angle here; the turn-rate limit would stop the head short of
    // the cone's edge.
    ANIM_setlookatbypass(1);
    Character& c = characters[0];
    c.object.x = 10 << 16;
    c.object.y = 20 << 16;
    LookAtChain* chain = headchain(c);
    ASSERT_NE(chain, nullptr);
    bool yawlow = false;
    bool yawhigh = false;
    bool pitchlow = false;
    bool pitchhigh = false;
    // 32 directions, 128 units apart, at four heights.
    for (int32_t turn = 0; turn < 4096; turn += 128)
        for (int32_t height : {-40, 0, 24, 200}) {
            int32_t s = 0;
            int32_t co = 0;
            FIX_sincos(turn, &s, &co);
            // The target circles the character at 100 times the sine and cosine, added to its own
            // position, so an aim taken from the world origin would go wrong. Height is absolute.
            const LookAtRecord record = {0, c.object.x + s * 100, c.object.y + co * 100, height << 16};
            ANIM_setchaintarget(&c.object, chain, &record);
            int16_t a[ANIM_JOINTS][3] = {};
            ANIM_applychain(&c.object, a, chain);
            // Yaw is measured from 120, and the mask wraps negative results: -1 becomes 4095.
            const int32_t yaw = (a[17][2] - 120) & 0xFFF;
            const int32_t pitch = a[17][0] & 0xFFF;
            // With 4096 units to a turn, this allows about 20 degrees to either side, and the
            // pitch below about 60.
            EXPECT_TRUE(yaw <= 227 || yaw >= 3868) << turn << " " << yaw;
            EXPECT_TRUE(pitch <= 682 || pitch >= 3413) << turn << " " << pitch;
            yawlow |= yaw == 227;
            yawhigh |= yaw == 3868;
            pitchlow |= pitch == 682;
            pitchhigh |= pitch == 3413;
            EXPECT_EQ(a[17][1], 0);
        }
    // Staying inside the cone is not enough: both yaw limits must have been hit exactly, and at
    // least one pitch limit.
    EXPECT_TRUE(yawlow);
    EXPECT_TRUE(yawhigh);
    EXPECT_TRUE(pitchlow || pitchhigh);
}

} // namespace
