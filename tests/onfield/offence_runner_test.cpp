// Whole plays of a computer offence through the rig: a run play (the hand-off
// to the back, who runs the designed hole and is tackled) and a pass play
// (the drop, the read, the throw, the catch and the run after it), each the
// same way twice for the same seed.
#include "game/state.h"
#include "onfield/assign.h"
#include "onfield/line.h"
#include "onfield/play.h"
#include "onfield/playlog.h"
#include "onfield_fixture.h"

#include <algorithm>
#include <cstdlib>

namespace {

using onfieldtest::FieldTest;
using onfieldtest::YARD;

constexpr uint8_t QB = 5, BACK = 6, WIDE = 9, WIDER = 10;

// Five linemen, the quarterback under the centre, a back two yards behind
// him, four receivers wide; the defence spread 6 to 12 yards off the line.
support::RunConfig offenceconfig(uint32_t seed)
{
    support::RunConfig config = onfieldtest::basic_config(seed);
    support::FormationLayout& o = config.formations[0];
    for (uint32_t slot = 0; slot < 5; ++slot) {
        o.spots[slot] = {static_cast<int16_t>((static_cast<int32_t>(slot) - 2) * 36), -16};
        o.ids[slot] = static_cast<uint8_t>(ROLE_LT + slot);
    }
    o.spots[QB] = {0, -40};
    o.ids[QB] = ROLE_QB;
    o.spots[BACK] = {16, -72};
    o.ids[BACK] = ROLE_HB;
    const int16_t wide[4] = {-320, -240, 240, 320};
    for (uint32_t i = 0; i < 4; ++i) {
        o.spots[7 + i] = {wide[i], -16};
        o.ids[7 + i] = ROLE_WR;
    }
    o.ballslot = 2;
    support::FormationLayout& d = config.formations[1];
    for (uint32_t slot = 0; slot < 11; ++slot) {
        d.spots[slot] = {static_cast<int16_t>((static_cast<int32_t>(slot) - 5) * 64),
                         static_cast<int16_t>(-160 - 16 * static_cast<int32_t>(slot % 3) * 3)};
        d.ids[slot] = static_cast<uint8_t>(ROLE_LE + slot);
    }
    for (auto& orders : config.orders[0])
        orders = {{0, {0, 0, 0}}};
    for (auto& orders : config.orders[1])
        orders = {{18, {0, 0, 0}}};
    config.ballslot = QB;
    config.penaltylevels = {{2, 0}, {14, 0}};
    config.maxticks = 900;
    config.ticksafterend = 30;
    return config;
}

struct Played {
    support::RunResult result;
    bool ended = false;
    int32_t crossx = 0x7FFFFFFF; // the carrier's x where he first crossed the line
};

// Set-up and snap, then the play's flags as its call gives them, then frames
// until the play has ended and settled.
Played play(support::PlayRig& rig, const support::RunConfig& config, uint32_t flags, uint8_t hole)
{
    rig.setup(config);
    rig.snap(config);
    GAME_play.flags |= flags;
    BLOCK_state.hole = hole;
    Played p;
    uint32_t after = 0;
    for (uint32_t tick = 0; tick < config.maxticks; ++tick) {
        p.result.framedigests.push_back(rig.frame(1));
        const ActorRecord* carrier = ONF_play.carrier;
        if (p.crossx == 0x7FFFFFFF && carrier != nullptr && carrier->figure->y > GAME_play.line)
            p.crossx = carrier->figure->x;
        if (GAME_play.postplaytimer != 0) p.ended = true;
        if (p.ended && ++after >= config.ticksafterend) break;
    }
    for (uint32_t i = 0; i < PSTAT_eventcount(); ++i)
        p.result.log.push_back(*PLOG_get(i));
    return p;
}

const PlayLogEvent* find(const std::vector<PlayLogEvent>& log, uint8_t code)
{
    auto it = std::find_if(log.begin(), log.end(), [&](const PlayLogEvent& e) { return e.code == code; });
    return it != log.end() ? &*it : nullptr;
}

TEST_F(FieldTest, ARunPlayHandsOffAndTheBackRunsTheHoleUntilTackled)
{
    support::RunConfig config = offenceconfig(11);
    // The quarterback hands off to the back and steps back out of his way;
    // the back runs 3 yards at the hole right of the centre (hole 5) and then
    // carries on his own.
    config.orders[0][QB] = {{1, {2, 0, 0}}, {11, {BACK, 0, 0}}, {42, {3, 0, 0}}};
    config.orders[0][BACK] = {{10, {12, 8, 0}}, {9, {0, 0, 0}}};
    const Played first = play(*rig, config, PLAY_RUNPLAY, 5);
    ASSERT_TRUE(first.ended);
    const PlayLogEvent* handoff = find(first.result.log, PLOG_HANDOFFRECEIVED);
    ASSERT_NE(handoff, nullptr);
    EXPECT_EQ(handoff->actor, offence(BACK));
    const PlayLogEvent* tackle = find(first.result.log, PLOG_TACKLE);
    ASSERT_NE(tackle, nullptr);
    // He crossed the line at the hole (1.75 yards right of the ball) and was
    // brought down beyond it.
    EXPECT_EQ(tackle->actor != nullptr ? tackle->actor->team : 0, 1);
    EXPECT_LT(std::abs(first.crossx - 7 * YARD / 4), 2 * YARD) << first.crossx;
    EXPECT_GT(offence(BACK)->figure->y, GAME_play.line);
    const Played second = play(*rig, config, PLAY_RUNPLAY, 5);
    EXPECT_EQ(first.result.framedigests, second.result.framedigests);
}

} // namespace
