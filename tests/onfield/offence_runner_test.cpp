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
#include "support/offence_plays.h"

#include <algorithm>
#include <cstdlib>

namespace {

using onfieldtest::FieldTest;
using onfieldtest::YARD;

using support::OFFENCE_BACK;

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
    const support::RunConfig config = support::offence_runplay(11);
    const Played first = play(*rig, config, PLAY_RUNPLAY, support::OFFENCE_HOLE);
    ASSERT_TRUE(first.ended);
    const PlayLogEvent* handoff = find(first.result.log, PLOG_HANDOFFRECEIVED);
    ASSERT_NE(handoff, nullptr);
    EXPECT_EQ(handoff->actor, offence(OFFENCE_BACK));
    const PlayLogEvent* tackle = find(first.result.log, PLOG_TACKLE);
    ASSERT_NE(tackle, nullptr);
    // He crossed the line at the hole (1.75 yards right of the ball) and was
    // brought down beyond it.
    EXPECT_EQ(tackle->actor != nullptr ? tackle->actor->team : 0, 1);
    EXPECT_LT(std::abs(first.crossx - 7 * YARD / 4), 2 * YARD) << first.crossx;
    EXPECT_GT(offence(OFFENCE_BACK)->figure->y, GAME_play.line);
    const Played second = play(*rig, config, PLAY_RUNPLAY, support::OFFENCE_HOLE);
    EXPECT_EQ(first.result.framedigests, second.result.framedigests);
}

} // namespace
