// The rules' small answers to the field: a celebration is refused in practice
// and while the clock runs late in a half; a commentary chance draws one
// number whatever its percentage.
#include "game/rules.h"
#include "game/state.h"
#include "platform/rand.h"

#include <gtest/gtest.h>

namespace {

TEST(RuleHooks, ACelebrationIsRefusedInPracticeAndWhileTheClockRunsLateInAHalf)
{
    const struct {
        const char* what;
        int16_t kind, period, timeleft;
        bool running;
        int32_t allowed;
    } cases[] = {
        {"second quarter, clock running, 2:00 left", 8, 2, 120, true, 0},
        {"fourth quarter, clock running, 0:30 left", 8, 4, 30, true, 0},
        {"second quarter, clock stopped", 8, 2, 30, false, 1},
        {"second quarter, 2:01 left", 8, 2, 121, true, 1},
        {"third quarter, clock running, 0:30 left", 8, 3, 30, true, 1},
        {"practice", GAMEKIND_PRACTICE, 1, 300, false, 0},
    };
    for (const auto& c : cases) {
        GAME_state = {};
        GAME_play = {};
        GAME_state.kind = c.kind;
        GAME_state.period = c.period;
        GAME_state.timeleft = c.timeleft;
        if (c.running) GAME_play.flags |= PLAY_GAMECLOCK;
        EXPECT_EQ(RULE_celebrationallowed(nullptr), c.allowed) << c.what;
    }
    GAME_state = {};
    GAME_play = {};
}

TEST(RuleHooks, ACommentaryChanceDrawsOneNumberWhateverItsPercentage)
{
    for (int32_t percent : {0, 25, 100}) {
        RAND_setseed(7);
        RAND_next();
        const uint32_t once = RAND_getseed();
        RAND_setseed(7);
        RULE_commentchance(0, percent);
        EXPECT_EQ(RAND_getseed(), once) << percent;
    }
}

} // namespace
