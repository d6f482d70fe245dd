// Practice mode: the rating bars written back, the re-spot offered only for
// an unchanged scrimmage drill, and the practice pause resumed with and
// without a changed practice value.
#include "frontend/controls.h"
#include "frontend/records/screen.h"
#include "game/state.h"
#include "game/team.h"
#include "plays/practice.h"

#include <gtest/gtest.h>

namespace {

TEST(Practice, ABarWrittenAsARatingReadsBackTheSame)
{
    for (int32_t bar = 0; bar <= 100; ++bar)
        EXPECT_EQ(PRACTICE_ratingbar(PRACTICE_barrating(bar)), bar) << bar;
    EXPECT_EQ(PRACTICE_barrating(100), 255);
    EXPECT_EQ(PRACTICE_barrating(0), 1);
}

class PracticePause : public ::testing::Test {
protected:
    void SetUp() override
    {
        GAME_state = {};
        GAME_play = {};
        GAME_teams[0] = {};
        GAME_state.kind = GAMEKIND_PRACTICE;
        GAME_state.practicekind = 1;
        GAME_teams[0].info[109] = 4;
        PRACTICE_start();
    }
};

TEST_F(PracticePause, TheRespotIsOfferedOnlyForAnUnchangedScrimmageDrill)
{
    struct Case {
        uint8_t kind;
        int16_t callstate;
        int32_t pendingkind; // -1 unchanged
        bool offered;
    } cases[] = {{1, 0, -1, true},  {0, 3, -1, true},  {2, 0, -1, false},
                 {3, 0, -1, false}, {1, 4, -1, false}, {1, 0, 0, false}};
    for (const Case& c : cases) {
        GAME_state.practicekind = c.kind;
        PRACTICE_start();
        GAME_play.playcallstate = c.callstate;
        if (c.pendingkind >= 0) PRACTICE_values.pendingkind = static_cast<uint8_t>(c.pendingkind);
        EXPECT_EQ(PRACTICE_respotallowed(), c.offered) << int(c.kind) << " " << c.callstate << " " << c.pendingkind;
    }
}

TEST_F(PracticePause, ResumingAppliesAPendingChangeAsANewPlay)
{
    ScreenDescriptor* screen = PRACTICE_pausescreen();
    ASSERT_STREQ(screen->title, "PRACTICEpause");
    GAME_play.flags = PLAY_BALLLIVE;
    screen->run(nullptr, nullptr, UI_ESC);
    EXPECT_EQ(GAME_state.practiceflag, 0) << "nothing changed: the same spot and play";
    EXPECT_EQ(GAME_play.flags, PLAY_BALLLIVE);

    PRACTICE_values.pendingkind = 3;
    PRACTICE_values.pendingdefenceoff = 1;
    GAME_play.playcallstate = 4;
    screen->run(nullptr, nullptr, UI_ESC);
    EXPECT_EQ(GAME_state.practiceflag & 0x40, 0x40) << "a new play";
    EXPECT_EQ(GAME_play.flags & PLAY_BALLLIVE, 0u);
    EXPECT_EQ(GAME_play.playcallstate, 5) << "the paused play-calling screen closes";
    EXPECT_EQ(GAME_state.practicekind, 3);
    EXPECT_EQ(GAME_state.practicedefenceoff, 1);
}

} // namespace
