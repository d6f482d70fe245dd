// Line play and the snap in whole plays through the rig: the long snap
// reaches the quarterback, the matching sets the five linemen on the four
// rushers, an engaged pair holds together, and the same seed gives the same
// play.
#include "game/state.h"
#include "onfield/line.h"
#include "onfield/play.h"
#include "onfield/playlog.h"
#include "onfield_fixture.h"

namespace {

using onfieldtest::FieldTest;
using onfieldtest::YARD;

constexpr uint32_t QB = 5;

// Five linemen 2 yards apart a yard behind the line, the quarterback 5 yards
// back, receivers wide; four rushers (22) three quarters of a yard beyond the
// line across from the linemen but the center, and seven defenders 10 yards
// deep.
support::RunConfig lineplay(uint32_t seed)
{
    support::RunConfig config = onfieldtest::basic_config(seed);
    support::FormationLayout& o = config.formations[0];
    support::FormationLayout& d = config.formations[1];
    for (uint32_t slot = 0; slot < 11; ++slot) {
        int16_t wide = static_cast<int16_t>((slot % 2 == 0 ? 1 : -1) * (160 + 32 * static_cast<int32_t>(slot)));
        if (slot < 5) {
            o.spots[slot] = {static_cast<int16_t>((static_cast<int32_t>(slot) - 2) * 32), -16};
            o.ids[slot] = static_cast<uint8_t>(ROLE_LT + slot);
            config.orders[0][slot] = {{17, {0, 0, 0}}};
        } else {
            o.spots[slot] = {slot == QB ? int16_t{0} : wide, static_cast<int16_t>(slot == QB ? -80 : -16)};
            o.ids[slot] = static_cast<uint8_t>(slot == QB ? ROLE_QB : ROLE_WR);
            config.orders[0][slot] = {{0, {0, 0, 0}}};
        }
        if (slot < 4) {
            // Across from linemen 0, 1, 3 and 4 (defence x is mirrored).
            static constexpr int16_t ACROSS[4] = {64, 32, -32, -64};
            d.spots[slot] = {ACROSS[slot], -12};
            d.ids[slot] = static_cast<uint8_t>(slot == 0 ? ROLE_LE : slot == 3 ? ROLE_RE : ROLE_DT);
            config.orders[1][slot] = {{22, {20, 64, 0}}};
        } else {
            d.spots[slot] = {wide, -160};
            d.ids[slot] = ROLE_FS;
            config.orders[1][slot] = {{0, {0, 0, 0}}};
        }
    }
    o.ids[QB] = ROLE_QB;
    o.ballslot = 2;
    config.snapslot = QB;
    config.penaltylevels = {{2, 0}, {14, 0}};
    config.maxticks = 240;
    return config;
}

class LineRunnerTest : public FieldTest {
protected:
    void start(const support::RunConfig& config)
    {
        rig->setup(config);
        rig->snap(config);
        GAME_play.flags |= PLAY_PASSPLAY;
    }
    bool logged(uint8_t code, const ActorRecord* actor) const
    {
        for (uint32_t i = 0; i < PSTAT_eventcount(); ++i)
            if (PLOG_get(i)->code == code && PLOG_get(i)->actor == actor) return true;
        return false;
    }
};

TEST_F(LineRunnerTest, TheSnapReachesTheQuarterback)
{
    start(lineplay(1));
    EXPECT_EQ(ONF_play.ballstate, BALL_SNAPPED);
    EXPECT_EQ(ONF_play.target, offence(QB));
    // The catch is credited a few ticks after he holds the ball.
    for (uint32_t frame = 0; frame < 90 && !logged(PLOG_SNAPLAUNCHED, offence(QB)); ++frame)
        rig->frame(1);
    EXPECT_EQ(ONF_play.carrier, offence(QB));
    EXPECT_TRUE(logged(PLOG_SNAPLAUNCHED, offence(QB)));
}

TEST_F(LineRunnerTest, TheMatchingSetsTheFiveLinemenOnTheFourRushers)
{
    start(lineplay(2));
    rig->frame(1);
    for (uint32_t rusher = 0; rusher < 4; ++rusher) {
        int32_t on = 0;
        for (uint32_t slot = 0; slot < 5; ++slot)
            if (offence(slot)->blocktarget == defence(rusher)) ++on;
        EXPECT_EQ(on, 1) << rusher;
    }
    int32_t free = 0;
    for (uint32_t slot = 0; slot < 5; ++slot)
        if (offence(slot)->blocktarget == nullptr) ++free;
    EXPECT_EQ(free, 1);
}

// The left guard engages the rusher in front of him: the pair stays locked
// and together, while an unblocked rusher runs on into the backfield.
TEST_F(LineRunnerTest, AnEngagedPairHoldsTogether)
{
    start(lineplay(3));
    rig->frame(1);
    ActorRecord* guard = offence(1);
    ActorRecord* rusher = guard->blocktarget;
    ASSERT_NE(rusher, nullptr);
    BLOCK_engage(guard, 1000);
    ActorRecord* free = defence(3);
    ASSERT_NE(free, rusher);
    const int32_t rushery = rusher->figure->y, freey = free->figure->y;
    for (uint32_t frame = 0; frame < 60; ++frame) {
        rig->frame(1);
        ASSERT_EQ(rusher->blocktarget, guard) << frame;
        ASSERT_GT(guard->engaged, 0) << frame;
        EXPECT_EQ(rusher->blockersonhim, 1);
        EXPECT_LT(PHYS_octdistance(rusher->figure->x - guard->figure->x, rusher->figure->y - guard->figure->y),
                  2 * YARD)
            << frame;
    }
    EXPECT_LT(rushery - rusher->figure->y, freey - free->figure->y);
}

TEST_F(LineRunnerTest, TwoRunsGiveTheSameDigest)
{
    support::RunConfig config = lineplay(4);
    const support::RunResult first = rig->run(config);
    const support::RunResult second = rig->run(config);
    EXPECT_EQ(first.digest, second.digest);
    EXPECT_EQ(first.frames, second.frames);
    config.seed = 5;
    EXPECT_NE(rig->run(config).digest, first.digest);
}

} // namespace
