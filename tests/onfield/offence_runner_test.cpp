// Whole plays of a computer offence through the rig: a run play (the hand-off
// to the back, who runs the designed hole and is tackled) and a pass play
// (the snap, the drop, the read, the throw, the catch and the run after it),
// each the same way twice for the same seed.
#include "game/state.h"
#include "onfield/assign.h"
#include "onfield/carry.h"
#include "onfield/play.h"
#include "onfield/playlog.h"
#include "onfield_fixture.h"
#include "support/offence_plays.h"

#include <algorithm>
#include <cstdlib>

namespace {

using onfieldtest::FieldTest;
using onfieldtest::YARD;
using support::OFFENCE_BACK;
using support::OFFENCE_QB;

struct Played {
    std::vector<PlayLogEvent> log;
    std::vector<uint64_t> digests;
    bool ended = false;
    int32_t crossx = 0x7FFFFFFF; // the carrier's x where he first crossed the line
    int32_t besty = INT32_MIN;   // the furthest y a carrier reached
};

// Set-up and snap, then frames until the play has ended and settled.
Played play(support::PlayRig& rig, const support::RunConfig& config)
{
    rig.setup(config);
    rig.snap(config);
    Played p;
    uint32_t after = 0;
    for (uint32_t tick = 0; tick < config.maxticks; ++tick) {
        p.digests.push_back(rig.frame(1));
        const ActorRecord* carrier = ONF_play.carrier;
        if (p.crossx == 0x7FFFFFFF && carrier != nullptr && carrier->figure->y > GAME_play.line)
            p.crossx = carrier->figure->x;
        if (carrier != nullptr) p.besty = std::max(p.besty, carrier->figure->y);
        if (GAME_play.postplaytimer != 0) p.ended = true;
        if (p.ended && ++after >= config.ticksafterend) break;
    }
    for (uint32_t i = 0; i < PSTAT_eventcount(); ++i)
        p.log.push_back(*PLOG_get(i));
    return p;
}

// The index of the first event of the code, or -1.
int32_t find(const std::vector<PlayLogEvent>& log, uint8_t code)
{
    auto it = std::find_if(log.begin(), log.end(), [&](const PlayLogEvent& e) { return e.code == code; });
    return it != log.end() ? static_cast<int32_t>(it - log.begin()) : -1;
}

TEST_F(FieldTest, ARunPlayHandsOffAndTheBackRunsTheHoleUntilTackled)
{
    const support::RunConfig config = support::offence_runplay(11);
    const Played first = play(*rig, config);
    ASSERT_TRUE(first.ended);
    const int32_t snap = find(first.log, PLOG_SNAPLAUNCHED);
    const int32_t handoff = find(first.log, PLOG_HANDOFFRECEIVED);
    const int32_t tackle = find(first.log, PLOG_TACKLE);
    ASSERT_GE(snap, 0);
    ASSERT_GT(handoff, snap);
    ASSERT_GT(tackle, handoff);
    EXPECT_EQ(first.log[handoff].actor, offence(OFFENCE_BACK));
    EXPECT_EQ(first.log[tackle].actor->team, 1);
    // He crossed the line at the hole (1.75 yards right of the ball), steered
    // around the pursuers on their feet and was brought down beyond it; his
    // forward progress lies beyond it too.
    EXPECT_LT(std::abs(first.crossx - 7 * YARD / 4), 2 * YARD) << first.crossx;
    EXPECT_GT(first.besty, GAME_play.line + YARD / 2) << first.besty;
    EXPECT_GT(offence(OFFENCE_BACK)->figure->y, GAME_play.line);
    EXPECT_GT(CARRY_progress.progressy, GAME_play.line + YARD / 2) << CARRY_progress.progressy;
    const Played second = play(*rig, config);
    EXPECT_EQ(first.digests, second.digests);
}

TEST_F(FieldTest, APassPlayIsThrownCaughtAndRunUntilTackled)
{
    const support::RunConfig config = support::offence_passplay(3);
    const Played first = play(*rig, config);
    ASSERT_TRUE(first.ended);
    const int32_t snap = find(first.log, PLOG_SNAPLAUNCHED);
    const int32_t pass = find(first.log, PLOG_PASSTHROWN);
    const int32_t caught = find(first.log, PLOG_PASSCAUGHT);
    const int32_t tackle = find(first.log, PLOG_TACKLE);
    ASSERT_GE(snap, 0);
    ASSERT_GT(pass, snap);
    ASSERT_GT(caught, pass);
    ASSERT_GT(tackle, caught);
    EXPECT_EQ(first.log[pass].actor, offence(OFFENCE_QB));
    const ActorRecord* receiver = first.log[caught].actor;
    ASSERT_NE(receiver, nullptr);
    EXPECT_EQ(receiver->team, 0);
    // He ran on after the catch.
    EXPECT_GT(first.log[tackle].y, first.log[caught].y);
    const Played second = play(*rig, config);
    EXPECT_EQ(first.digests, second.digests);
}

TEST_F(FieldTest, AKneelEndsThePlayAtTheSnapSpot)
{
    support::RunConfig config = support::offence_formation(5);
    config.orders[0][OFFENCE_QB] = {{42, {1, 0, 0}}};
    const Played first = play(*rig, config);
    ASSERT_TRUE(first.ended);
    const int32_t kneel = find(first.log, PLOG_KNEELORSPIKE);
    ASSERT_GE(kneel, 0);
    EXPECT_EQ(first.log[kneel].actor, offence(OFFENCE_QB));
    EXPECT_EQ(find(first.log, PLOG_TACKLE), -1);
    const Played second = play(*rig, config);
    EXPECT_EQ(first.digests, second.digests);
}

} // namespace
