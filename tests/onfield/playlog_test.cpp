// The play log: the staging record, the clock stamp and the capacity.
#include "game/state.h"
#include "onfield/playlog.h"

#include <gtest/gtest.h>

namespace {

// Fills the single staging record PLOG_staging, appends it with PLOG_add and reads the stored
// events back by index. PLOG_add returns 16 for a stored event and 0 once PLOG_CAPACITY events are
// held. Both tests clear the log first, because it is global state.
TEST(PlayLogTest, CodeOnlyEventsRepeatTheLastSpotAndActorAndTheClockIsStamped)
{
    PLOG_clear(0);
    auto* someone = reinterpret_cast<ActorRecord*>(&PLOG_staging); // any address will do
    PLOG_staging = {PLOG_PASSCAUGHT, 1, 40, -80, 999, 7, someone};
    GAME_state.timeleft = 120;
    EXPECT_EQ(PLOG_add(), 16);
    PLOG_staging.code = PLOG_CLOCKSTOPPED;
    // PLOG_add overwrites this value with GAME_state.timeleft, so event 1 reads 118 and not 5.
    PLOG_staging.clock = 5;
    GAME_state.timeleft = 118;
    PLOG_add();
    ASSERT_EQ(PSTAT_eventcount(), 2u);
    const PlayLogEvent* last = PLOG_get(1);
    EXPECT_EQ(last->code, PLOG_CLOCKSTOPPED);
    EXPECT_EQ(last->x, 40);
    EXPECT_EQ(last->y, -80);
    EXPECT_EQ(last->actor, someone);
    EXPECT_EQ(last->clock, 118);
    EXPECT_EQ(PLOG_get(0)->clock, 120);
    EXPECT_EQ(PLOG_get(2), nullptr);
    EXPECT_EQ(PLOG_clear2(9), 9);
    EXPECT_EQ(PSTAT_eventcount(), 0u);
    GAME_state.timeleft = 0;
}

TEST(PlayLogTest, TheFiveHundredThirtyFirstEventIsRefused)
{
    PLOG_clear(0);
    PLOG_staging = {};
    for (uint32_t i = 0; i < PLOG_CAPACITY; ++i) {
        PLOG_staging.extra = static_cast<int32_t>(i);
        ASSERT_EQ(PLOG_add(), 16);
    }
    // A refusal leaves the count at PLOG_CAPACITY and the last stored event untouched.
    EXPECT_EQ(PLOG_add(), 0);
    EXPECT_EQ(PLOG_add(), 0);
    EXPECT_EQ(PSTAT_eventcount(), PLOG_CAPACITY);
    EXPECT_EQ(PLOG_get(PLOG_CAPACITY - 1)->extra, static_cast<int32_t>(PLOG_CAPACITY - 1));
    PLOG_clear(0);
}

} // namespace
