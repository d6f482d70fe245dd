// Practice mode: the rating bars written back, the re-spot offered only for
// an unchanged scrimmage drill, and the practice pause resumed with and
// without a changed practice value.
#include "frontend/controls.h"
#include "frontend/records/screen.h"
#include "game/state.h"
#include "game/team.h"
#include "plays/practice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(Practice, ABarWrittenAsARatingReadsBackTheSame)
{
    for (int32_t bar = 0; bar <= 100; ++bar)
        EXPECT_EQ(PRACTICE_ratingbar(PRACTICE_barrating(bar)), bar) << bar;
    EXPECT_EQ(PRACTICE_barrating(100), 255);
    EXPECT_EQ(PRACTICE_barrating(0), 1);
}

TEST(Practice, EachPositionRatesItsOwnBars)
{
    struct Case {
        uint8_t position;
        std::vector<std::string> labels;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {0, {"AGILITY", "SPEED", "AWARENESS", "THROW PWR", "THROW ACC"}, {18, 19, 21, 24, 25}},
        {2, {"AGILITY", "SPEED", "CARRY", "BREAK TCK", "RUN BLOCK"}, {18, 19, 23, 28, 32}},
        {7, {"AGILITY", "SPEED", "AWARENESS", "PASS BLK", "RUN BLOCK"}, {18, 19, 21, 31, 32}},
        {12, {"AGILITY", "SPEED", "AWARENESS", "TACKLE"}, {18, 19, 21, 29}},
        {22, {"AWARENESS", "PUNT PWR", "PUNT ACC"}, {21, 26, 27}},
        {0x40 | 23, {"AGILITY", "SPEED", "AWARENESS", "CATCH", "CARRY"}, {18, 19, 21, 22, 23}},
        {30, {}, {}},
    };
    for (const Case& c : cases) {
        const char* labels[PRACTICE_BARS] = {};
        uint8_t bytes[PRACTICE_BARS] = {};
        const int32_t n = PRACTICE_ratingbars(c.position, labels, bytes);
        ASSERT_EQ(n, static_cast<int32_t>(c.labels.size())) << int(c.position);
        EXPECT_EQ(std::vector<std::string>(labels, labels + n), c.labels) << int(c.position);
        EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + n), c.bytes) << int(c.position);
    }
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
