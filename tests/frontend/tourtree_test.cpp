// TOURNEYtree on an 8-entry bracket: the names, helmets and final scores of
// the rounds played so far, the cursor by the bracket's links within the
// current round, a final game that cannot be played again, and SPACEBAR on
// the current game handing it to CONTROLLERselect as a tournament game.
#include "frontend/ctrlselect.h"
#include "frontend/femode.h"
#include "frontend/feprims.h"
#include "frontend/tour.h"
#include "frontscreens.h"
#include "game/setup.h"
#include "game/state.h"
#include "graphics/picture.h"
#include "input/keymap.h"
#include "league/rosterint.h"
#include "league/tour.h"
#include "platform/bytes.h"
#include "support/golden.h"

#include <cstring>
#include <string>

namespace {

using frontscreens::FrontScreens;

// The first entry's team number. Entry i plays as team 3 + i, so entry 4 is team 7, and a test
// that mixed up entry and team numbers would fail.
constexpr uint8_t HELMETED = 3;

// Fills the shared TOUR_record by hand instead of running a tournament, and keeps the two
// front-end globals it changes or lets the screens change, so that TearDown can put them back.
class TourTree : public FrontScreens {
protected:
    void SetUp() override
    {
        FrontScreens::SetUp();
        kind = GAME_setup.kind;
        helmettable = FE_state.helmettable;
        FE_state.helmettable = helmets;
        // Static because ROSTER_state keeps the pointer after SetUp returns; TearDown sets it back
        // to null.
        static const uint8_t teams[31 * ROSTER_TEAMBYTES] = {};
        ROSTER_state.file.teams = teams;
        ROSTER_state.file.teamcount = 31;
        // Eight entries on teams 3, 4, ... 10; the first game final, 21-14.
        std::memset(TOUR_record, 0, sizeof TOUR_record);
        BYTES_putle16(TOUR_record, SEAS_MARKTOURNAMENT);
        TOUR_record[TOUR_COUNTAT] = 8;
        BYTES_putle16(TOUR_record + TOUR_QUARTERAT, 300);
        for (uint32_t i = 0; i < 8; i++) {
            std::string name = "ENTRY" + std::to_string(i);
            // The copy leaves out the terminating zero; the memset above has already cleared the
            // bytes behind the name.
            std::memcpy(TOUR_entry(i), name.c_str(), name.size());
            TOUR_entry(i)[TOUR_ENTRYTEAM] = static_cast<uint8_t>(HELMETED + i);
        }
        for (uint32_t s = 0; s < TOUR_SLOTS; s++) {
            uint8_t* slot = TOUR_slot(s);
            // The first round pairs neighbouring entries, so slot 2 holds entries 4 and 5. Slots
            // from 4 on wait for winners and are marked as having no entry.
            slot[BRACKET_A] = s < 4 ? static_cast<uint8_t>(2 * s) : BRACKET_NOENTRY;
            slot[BRACKET_B] = s < 4 ? static_cast<uint8_t>(2 * s + 1) : BRACKET_NOENTRY;
        }
        TOUR_slot(0)[BRACKET_SCOREA] = 21;
        TOUR_slot(0)[BRACKET_SCOREB] = 14;
        TOUR_slot(0)[BRACKET_STATE] = SLOT_FINAL;
        // Slot 0 is final, so the current game is slot 1, which is where the cursor must start.
        TOUR_record[TOUR_GAMEAT] = 1;
    }
    void TearDown() override
    {
        // The screen goes first, while the helmet table and the roster it was opened with are
        // still in place.
        if (SCREEN_manager) SCREEN_destroy();
        FE_state.helmettable = helmettable;
        ROSTER_state.file.teams = nullptr;
        ROSTER_state.file.teamcount = 0;
        std::memset(TOUR_record, 0, sizeof TOUR_record);
        GAME_setup.kind = kind;
        FrontScreens::TearDown();
    }
    void open(const ScreenDescriptor* screen)
    {
        SCREEN_create(screenview, screenview->layer, screen, 80, 2048, 20);
        running();
        // A failed ASSERT here leaves this helper but not the test that called it.
        ASSERT_EQ(SCREEN_current(), screen);
    }

    int16_t kind = 0;
    DisplayObject* helmets[FE_HELMETS] = {};
    DisplayObject** helmettable = nullptr;
};

} // namespace

TEST_F(TourTree, TheBracketShowsTheRoundAndTheCursorKeepsToIt)
{
    ASSERT_EQ(TOUR_treescreen(), &FE_tourneytree8screen);
    open(TOUR_treescreen());
    EXPECT_EQ(TOUR_treeselected(), 1u) << "the current game";
    steps(20);
    support::expectlastframe(std::filesystem::path(__FILE__).parent_path() / "golden", "tourney_tree8",
                             screentest::WIDTH, screentest::HEIGHT);
    // Texts 0 and 1 of a slot are its names, 2 and 3 its scores. An unplayed game has an empty
    // score, and slot 4 has an empty name because its entries are not known yet.
    const struct {
        uint32_t slot, k;
        const char* text;
    } texts[] = {{0, 0, "ENTRY0"}, {0, 1, "ENTRY1"}, {0, 2, "21"},     {0, 3, "14"},
                 {1, 0, "ENTRY2"}, {1, 2, ""},       {3, 1, "ENTRY7"}, {4, 0, ""}};
    for (const auto& t : texts)
        EXPECT_STREQ(TOUR_treetext(t.slot, t.k), t.text) << t.slot << " " << t.k;

    // Each row starts where the one before ended. From slot 1, RIGHT goes to 3 and a second RIGHT
    // stays there, since slot 4 belongs to the next round.
    const struct {
        uint32_t code, to;
    } moves[] = {{CTRL_KEY_RIGHT, 3}, {CTRL_KEY_RIGHT, 3}, {CTRL_KEY_DOWN, 3}, {CTRL_KEY_LEFT, 1},
                 {CTRL_KEY_UP, 0},    {CTRL_KEY_UP, 0},    {CTRL_KEY_DOWN, 1}, {CTRL_KEY_DOWN, 2}};
    for (const auto& m : moves) {
        key(m.code);
        EXPECT_EQ(TOUR_treeselected(), m.to) << m.code;
    }
    // The final first game cannot be played again.
    key(CTRL_KEY_UP);
    key(CTRL_KEY_UP);
    ASSERT_EQ(TOUR_treeselected(), 0u);
    key(CTRL_KEY_SPACE);
    EXPECT_EQ(SCREEN_current(), &FE_tourneytree8screen);
    EXPECT_NE(GAME_setup.kind, GAMEKIND_TOURNAMENT);
}

TEST_F(TourTree, SpacebarHandsTheSelectedGameToControllerSelect)
{
    open(TOUR_treescreen());
    // Moves off the current game, 1, so that the check of TOUR_currentgame() below shows SPACEBAR
    // making the chosen game current.
    key(CTRL_KEY_DOWN);
    ASSERT_EQ(TOUR_treeselected(), 2u);
    key(CTRL_KEY_SPACE);
    running();
    EXPECT_EQ(SCREEN_current(), &FE_selectscreen);
    EXPECT_EQ(GAME_setup.kind, GAMEKIND_TOURNAMENT);
    EXPECT_EQ(TOUR_currentgame(), 2u);
    EXPECT_EQ(GAME_setup.teams[1], HELMETED + 4u) << "entry a visits";
    EXPECT_EQ(GAME_setup.teams[0], HELMETED + 5u) << "entry b at home";
}
