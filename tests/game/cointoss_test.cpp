// The coin toss's input side driven through its mailboxes as the display
// side would drive it, with a seeded random number generator: the
// computer's call is the option it highlights when the coin passes its frame
// 16, a pause before the call skips the toss, the computer winner receives;
// a human's buttons; the kick and end words of every choice and skip code;
// the coin and wind pictures.
#include "game/cointoss.h"
#include "game/state.h"
#include "input/ctrl.h"
#include "onfield/usercontrol.h"
#include "platform/framestate.h"
#include "platform/rand.h"
#include "support/heap_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

constexpr uint32_t SLOTS = 4;

class CoinToss : public ::testing::Test {
protected:
    void SetUp() override
    {
        support::heap_start();
        GAME_state = {};
        GAME_state.kind = 8;
        std::memset(GAME_state.activecontrollers, USER_NONE, sizeof GAME_state.activecontrollers);
        for (ControllerSlot& slot : CTRL_slots)
            slot.state = 0;
        TOSS_reset();
        VIEW_frameticks = 1;
    }
    void TearDown() override
    {
        TOSS_reset();
        support::heap_stop(true);
    }

    // One input frame; the message it posted to the display side (0 none).
    TossMailbox frame()
    {
        TOSS_todisplay = {};
        TOSS_input(SLOTS);
        return TOSS_todisplay;
    }
    void tell(uint8_t kind) { TOSS_post(&TOSS_toinput, kind); }

    // From the chooser's creation to the coin in the air: the outcome.
    uint8_t tothecall()
    {
        EXPECT_EQ(frame().kind, TOSSMSG_READY);
        tell(TOSSMSG_STARTCALL);
        const TossMailbox outcome = frame();
        EXPECT_EQ(outcome.kind, TOSSMSG_OUTCOME);
        tell(TOSSMSG_READY);
        EXPECT_EQ(frame().kind, TOSSMSG_READY);
        return outcome.payload[0];
    }
    // The coin lands: the winner the input side posts.
    int32_t land()
    {
        tell(TOSSMSG_CALLOVER);
        frame();
        tell(TOSSMSG_LANDED);
        const TossMailbox winner = frame();
        EXPECT_EQ(winner.kind, TOSSMSG_WINNER);
        return winner.payload[0];
    }
};

TEST_F(CoinToss, TheComputersCallIsItsLastHighlightWhenTheCoinPassesFrame16)
{
    uint32_t team1wins = 0;
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        TOSS_reset();
        RAND_setseed(seed);
        const uint8_t outcome = tothecall();
        EXPECT_LE(outcome, 1);
        // The coin flies while the computer moves over HEADS and TAILS.
        int32_t highlight = 4;
        for (int32_t n = 0; n < 100; ++n) {
            const TossMailbox sent = frame();
            if (sent.kind != TOSSMSG_OPTION) continue;
            if (sent.payload[0] != TOSS_CHOOSEBUTTON) highlight = sent.payload[0];
            EXPECT_TRUE(sent.payload[0] == 4 || sent.payload[0] == 5 || sent.payload[0] == TOSS_CHOOSEBUTTON);
        }
        const int32_t winner = land();
        EXPECT_EQ(winner, highlight - 4 == outcome ? 1 : 0) << "seed " << seed;
        team1wins += static_cast<uint32_t>(winner);
    }
    EXPECT_GT(team1wins, 0u);
    EXPECT_LT(team1wins, 12u);
}

TEST_F(CoinToss, APauseBeforeTheCallSkipsTheTossWithACodeAtRandom)
{
    std::vector<int> codes(4);
    RAND_setseed(3);
    for (uint32_t toss = 0; toss < 30; ++toss) {
        TOSS_reset();
        EXPECT_EQ(frame().kind, TOSSMSG_READY);
        CTRL_slots[2].state = CTRL_PAUSE;
        const TossMailbox skip = frame();
        CTRL_slots[2].state = 0;
        ASSERT_EQ(skip.kind, TOSSMSG_SKIPWITH);
        ASSERT_LE(skip.payload[0], 3);
        ++codes[skip.payload[0]];
        EXPECT_EQ(TOSS_inputstate, 10);
        tell(TOSSMSG_FINISHED);
        EXPECT_EQ(frame().kind, TOSSMSG_READY);
    }
    for (int count : codes)
        EXPECT_GT(count, 0) << "each of the four codes comes up";
}

TEST_F(CoinToss, TheComputerWinnerReceivesAfter180Ticks)
{
    RAND_setseed(7);
    tothecall();
    const int32_t winner = land();
    tell(TOSSMSG_SHOWN);
    EXPECT_EQ(frame().kind, TOSSMSG_READY);
    frame(); // the winner's chooser: RECEIVE highlighted
    int32_t frames = 0;
    for (TossMailbox sent = {}; sent.kind != TOSSMSG_READY && frames < 1000; ++frames) {
        sent = frame();
        EXPECT_NE(sent.kind, TOSSMSG_OPTION) << "the highlight never moves";
    }
    EXPECT_EQ(frames, 180);
    EXPECT_EQ(TOSS_chooser->option, 1) << "RECEIVE";
    TOSS_choicewords(TOSS_chooser->option, winner);
    EXPECT_EQ(GAME_state.tosskicker, 1 - winner);
}

TEST_F(CoinToss, AHumanMovesWithUpAndDownAndChoosesWithButton2)
{
    // Team 1's controller in slot 1.
    GAME_state.activecontrollers[0] = 1;
    GAME_state.controllerside[1] = 1;
    EXPECT_EQ(frame().kind, TOSSMSG_READY);
    ASSERT_EQ(TOSS_chooser->human, 1);
    struct Step {
        ControllerButtons buttons;
        int32_t result;
    };
    const Step steps[] = {{CTRL_DOWN, 5},
                          {CTRL_DOWN, 4},
                          {CTRL_UP, 5},
                          {0, TOSS_NOTHING},
                          {CTRL_UP | CTRL_DOWN, TOSS_NOTHING},
                          {CTRL_BUTTON2, TOSS_CHOOSE}};
    for (const Step& step : steps) {
        CTRL_slots[1].state = step.buttons;
        EXPECT_EQ(TOSS_choose(TOSS_chooser), step.result) << std::hex << step.buttons;
    }
    // A controller past the polled slots leaves the choice to the computer.
    TOSS_input(1);
    EXPECT_EQ(TOSS_chooser->human, 0);
}

TEST_F(CoinToss, KickAndEndWordsOfEveryChoiceAndSkip)
{
    struct Skip {
        int32_t code, kick, end;
    };
    for (const Skip& s : {Skip{0, 0, 1}, Skip{1, 1, 1}, Skip{2, 0, 0}, Skip{3, 1, 0}}) {
        TOSS_skipwords(s.code);
        EXPECT_EQ(GAME_state.tosskicker, s.kick) << "code " << s.code;
        EXPECT_EQ(GAME_state.tossend, s.end) << "code " << s.code;
    }
    struct Choice {
        int32_t winner, option;
        int16_t kickafter; // after the winner's choice
        int32_t other;     // the other team's option: 4 or 5
        int16_t kick, end;
    };
    const Choice choices[] = {
        {1, 0, -1, 4, 1, 1},                     // << DEFEND, the other team receives: the winner kicks
        {1, 0, -1, 5, 0, 1},                     // << DEFEND, the other team kicks
        {0, 3, -1, 4, 0, 0},                     // DEFEND >>, the other team receives
        {0, 3, -1, 5, 1, 0}, {1, 1, 0, 4, 0, 1}, // RECEIVE: the other team kicks and takes << DEFEND
        {1, 1, 0, 5, 0, 0},  {0, 2, 0, 4, 0, 1}, // KICK
        {0, 1, 1, 5, 1, 0},
    };
    for (const Choice& c : choices) {
        GAME_state.tosskicker = GAME_state.tossend = 0;
        TOSS_choicewords(c.option, c.winner);
        EXPECT_EQ(GAME_state.tosskicker, c.kickafter) << "winner " << c.winner << " option " << c.option;
        TOSS_lastwords(c.other, c.winner);
        EXPECT_EQ(GAME_state.tosskicker, c.kick) << "winner " << c.winner << " option " << c.option;
        EXPECT_EQ(GAME_state.tossend, c.end) << "winner " << c.winner << " option " << c.option;
    }
}

TEST(CoinTossPictures, TheCoinByOutcomeDomeAndWeather)
{
    struct Case {
        int32_t outcome;
        bool dome;
        int32_t weather, picture;
    };
    const Case cases[] = {{0, false, 0, 82}, {1, false, 2, 78}, {0, true, 0, 73},   {1, true, 0, 68},
                          {0, false, 3, 98}, {1, true, 3, 86},  {0, false, 1, 117}, {1, true, 1, 102}};
    for (const Case& c : cases)
        EXPECT_EQ(TOSS_coinpicture(c.outcome, c.dome, c.weather), c.picture)
            << c.outcome << " " << c.dome << " " << c.weather;
}

TEST(CoinTossPictures, TheWindIndicatorAndItsRate)
{
    struct Case {
        int32_t direction, heading, speed, picture, rate;
    };
    const Case cases[] = {
        {0, 0, 0, 138, 0},        // no wind: the still picture
        {0, 0, 100, 130, 300},    // light wind ahead
        {1024, 0, 200, 132, 200}, // a quarter turn
        {0, 1024, 300, 136, 100}, // the camera turned the other way
        {3840, 0, 332, 129, 300}, // strong wind: no +8
        {512, 0, 332 + 230, 123, 100},
    };
    for (const Case& c : cases) {
        int32_t rate = -1;
        EXPECT_EQ(TOSS_windpicture(c.direction, c.heading, c.speed, &rate), c.picture)
            << c.direction << " " << c.heading << " " << c.speed;
        EXPECT_EQ(rate, c.rate) << c.speed;
    }
}

} // namespace
