// The play editor's slot screen on a profile's saved plays: where the save
// grid opens, the cursor's wrap at the top and bottom, the edit grid of the
// used slots alone, the name entry, and saving over a used slot.
#include "frontend/controls.h"
#include "game/state.h"
#include "game/team.h"
#include "host/window.h"
#include "plays/editor.h"
#include "plays/profile.h"
#include "plays/slot.h"
#include "support/profiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

namespace {

class SlotScreen : public ::testing::Test {
protected:
    // Profile 0 is selected because stored plays go to the current profile, and the editor's
    // global is pointed at this fixture's own play.
    void SetUp() override
    {
        support::make_profiles({"ALICE"});
        PROF_select(0);
        HOST_msgboxscript({});
        HOST_msgboxtaken();
        play = {};
        EDIT_practicestate = &play;
    }
    void TearDown() override
    {
        // Cleared because the play it points to is destroyed with the fixture.
        EDIT_practicestate = nullptr;
        HOST_msgboxscript({});
        PROF_resetstore();
    }
    void store(int32_t side, int32_t slot, const char* name)
    {
        uint8_t bytes[EDIT_SLOTBYTES] = {};
        // Copying at most EDIT_NAMEBYTES - 1 letters leaves the last zero of the buffer in place,
        // so a name that is too long is cut but still ends.
        std::strncpy(reinterpret_cast<char*>(bytes + EDIT_NAMEAT), name, EDIT_NAMEBYTES - 1);
        PROF_storeplay(side, slot, bytes);
    }
    std::vector<std::string> labels(const SlotGrid& grid)
    {
        std::vector<std::string> out;
        for (int32_t k = 0; k < SLOT_PLACES; ++k) {
            char text[32];
            SLOT_label(&grid, k, text, sizeof text);
            out.push_back(text);
        }
        return out;
    }
    EditedPlay play;
};

TEST_F(SlotScreen, TheSaveGridOpensOnTheFirstEmptySlot)
{
    // The grid has 24 slots in rows of three and shows two rows. Slot 14 is in row 4, so the view
    // starts at row 3 to have it at the bottom; slot 23 in row 7 gives 6, the last possible top
    // row. With no empty slot left it opens on slot 0.
    struct Case {
        int32_t used; // slots 0..used-1 hold plays
        int32_t cursor, top;
    } cases[] = {{0, 0, 0}, {5, 5, 0}, {14, 14, 3}, {23, 23, 6}, {24, 0, 0}};
    for (const Case& c : cases) {
        PROF_resetplays();
        for (int32_t slot = 0; slot < c.used; ++slot)
            store(0, slot, "P");
        SlotGrid grid;
        SLOT_open(&grid, SLOT_SAVE, 0);
        EXPECT_EQ(grid.cursor, c.cursor) << c.used;
        EXPECT_EQ(grid.top, c.top) << c.used;
    }
}

TEST_F(SlotScreen, TheFullGridWrapsAtItsTopAndBottom)
{
    for (int32_t slot = 0; slot < 24; ++slot)
        store(0, slot, "P");
    SlotGrid grid;
    SLOT_open(&grid, SLOT_SAVE, 0);
    // A middle column is chosen so that the wrap is seen to keep the column.
    grid.cursor = 1;
    SLOT_move(&grid, UI_UP);
    // The wrap from row 0 goes to the row at the top of the last view, row 6, not to row 7: 6 * 3
    // + 1 = 19. That is why two moves down are needed to come back to slot 1, through 22.
    EXPECT_EQ(grid.cursor, 19) << "row 6, slots 19-21";
    EXPECT_EQ(grid.top, 6);
    SLOT_move(&grid, UI_DOWN);
    SLOT_move(&grid, UI_DOWN);
    EXPECT_EQ(grid.cursor, 1) << "down from the last row";
    EXPECT_EQ(grid.top, 0);
    SLOT_move(&grid, UI_LEFT);
    SLOT_move(&grid, UI_LEFT);
    EXPECT_EQ(grid.cursor, 2) << "the column wraps in its row";
    // From slot 2 down to 5 and 8. Slot 8 is in row 2, so the view moves by one row and no
    // further.
    SLOT_move(&grid, UI_DOWN);
    SLOT_move(&grid, UI_DOWN);
    EXPECT_EQ(grid.top, 1) << "the view keeps the cursor's row";
}

TEST_F(SlotScreen, TheEditGridListsOnlyTheUsedSlots)
{
    store(1, 2, "BLITZ");
    store(1, 6, "ZONE");
    SlotGrid grid;
    SLOT_open(&grid, SLOT_EDIT, 1);
    // The numbers count places in the list: BLITZ is kept in slot 2 but reads "1." here. On the
    // save grid below the numbers are those of the slots, and the same play reads "3.".
    EXPECT_EQ(labels(grid), (std::vector<std::string>{"1. BLITZ", "2. ZONE", "NOT AVAILABLE", "NOT AVAILABLE",
                                                      "NOT AVAILABLE", "NOT AVAILABLE"}));
    for (int32_t event : {UI_RIGHT, UI_RIGHT, UI_DOWN, UI_UP})
        SLOT_move(&grid, event);
    EXPECT_EQ(grid.cursor, 1) << "the places without a play cannot be reached";

    SlotGrid save;
    SLOT_open(&save, SLOT_SAVE, 1);
    EXPECT_EQ(labels(save), (std::vector<std::string>{"1. NEW PLAY", "2. AVAILABLE", "3. BLITZ", "4. AVAILABLE",
                                                      "5. AVAILABLE", "6. AVAILABLE"}));
}

// The pointer's moves on a full save grid and on an edit grid of eight
// plays (list indexes 0-7, rows 0-2): a row of steps, each from the state
// the last one left.
TEST_F(SlotScreen, ThePointerPicksAPlaceAndScrollsTheView)
{
    enum Step { PICK, SCROLL, SETTOP };
    struct Case {
        Step step;
        int32_t value;
        bool picked; // PICK's answer
        int32_t cursor, top;
    };
    // A place stands for index top * 3 + place, and scrolling keeps the cursor at its place on the
    // screen: 4 becomes 7 when the view moves one row, and 4 + 6 * 3 = 22 when it moves six. A top
    // row past the end is held at 6, and places outside 0 to 5 are refused without moving
    // anything.
    const Case full[] = {
        {PICK, 4, true, 4, 0},     {SCROLL, 1, false, 7, 1}, {SCROLL, -1, false, 4, 0},
        {SCROLL, -1, false, 4, 0}, // not above row 0
        {SETTOP, 6, false, 22, 6}, // the cursor moves as many rows
        {SCROLL, 1, false, 22, 6}, // not below the last top row
        {SETTOP, 9, false, 22, 6}, {PICK, 6, false, 22, 6},  {PICK, -1, false, 22, 6},
    };
    // The list ends at index 7 in the middle of row 2, so a place on the screen can lie past its
    // end. With top 1, place 4 is index 7 and is picked, while place 5 is index 8 and is refused.
    const Case eight[] = {
        {PICK, 5, true, 5, 0},
        {SCROLL, 1, false, 5, 1}, // place 5 of row 1 is list index 8, past the list: the cursor
                                  // stays
        {PICK, 5, false, 5, 1},   // index 8
        {PICK, 4, true, 7, 1},
        {SETTOP, 0, false, 4, 0},
        {SETTOP, 1, false, 7, 1},
        {SCROLL, -1, false, 4, 0},
    };
    auto run = [](SlotGrid& grid, const Case* cases, size_t count, const char* name) {
        for (size_t i = 0; i < count; ++i) {
            const Case& c = cases[i];
            bool picked = false;
            if (c.step == PICK) picked = SLOT_pick(&grid, c.value);
            if (c.step == SCROLL) SLOT_scroll(&grid, c.value);
            if (c.step == SETTOP) SLOT_settop(&grid, c.value);
            EXPECT_EQ(picked, c.picked) << name << " step " << i;
            EXPECT_EQ(grid.cursor, c.cursor) << name << " step " << i;
            EXPECT_EQ(grid.top, c.top) << name << " step " << i;
        }
    };
    for (int32_t slot = 0; slot < 24; ++slot)
        store(0, slot, "P");
    SlotGrid save;
    SLOT_open(&save, SLOT_SAVE, 0);
    EXPECT_EQ(SLOT_lasttop(&save), 6);
    run(save, full, std::size(full), "full");

    PROF_resetplays();
    // Only even slots are used, so a list index taken for a slot number would give a different
    // play.
    for (int32_t slot = 0; slot < 8; ++slot)
        store(1, 2 * slot, "D");
    SlotGrid edit;
    SLOT_open(&edit, SLOT_EDIT, 1);
    // Eight plays fill three rows, and two are shown, so the last top row is 3 - 2 = 1.
    EXPECT_EQ(SLOT_lasttop(&edit), 1);
    run(edit, eight, std::size(eight), "eight");
}

TEST_F(SlotScreen, TheMarqueeIsWhiteOnTheOptionsAndOnTheGridRedOrPurple)
{
    store(0, 1, "USED");
    SlotGrid grid;
    SLOT_open(&grid, SLOT_SAVE, 0);
    EXPECT_EQ(SLOT_marquee(&grid, false), SLOT_WHITE);
    EXPECT_EQ(SLOT_marquee(&grid, true), SLOT_RED) << "slot 1 is empty";
    grid.cursor = 1;
    EXPECT_EQ(SLOT_marquee(&grid, true), SLOT_PURPLE);
    EXPECT_EQ(SLOT_marquee(&grid, false), SLOT_WHITE);
    SlotGrid none;
    SLOT_open(&none, SLOT_EDIT, 1);
    EXPECT_EQ(SLOT_marquee(&none, true), SLOT_RED) << "an edit grid without plays";
}

// The places' diagrams: in save mode the edited play at the cursor and the
// used slots' plays; in edit mode the used slots in list order; none past
// the list.
TEST_F(SlotScreen, EachPlaceDrawsThePlayItsLabelNames)
{
    store(1, 2, "BLITZ");
    store(1, 6, "ZONE");
    SlotGrid save;
    SLOT_open(&save, SLOT_SAVE, 1);
    const uint8_t* saved[2] = {PROF_getplay(1, 2), PROF_getplay(1, 6)};
    const uint8_t* shown[SLOT_PLACES] = {play.slot, nullptr, saved[0], nullptr, nullptr, nullptr};
    for (int32_t k = 0; k < SLOT_PLACES; ++k)
        EXPECT_EQ(SLOT_placeplay(&save, k), shown[k]) << "save, place " << k;
    // Two moves take the cursor from slot 0 to 6, which holds ZONE. The edited play is drawn over
    // it, since that is the slot a save would replace, and place 0 is now slot 3, which is empty.
    SLOT_move(&save, UI_DOWN);
    SLOT_move(&save, UI_DOWN);
    EXPECT_EQ(save.top, 1);
    EXPECT_EQ(SLOT_placeplay(&save, 3), play.slot) << "the cursor's place, slot 7, shows the edited play";
    EXPECT_EQ(SLOT_placeplay(&save, 0), nullptr);

    SlotGrid edit;
    SLOT_open(&edit, SLOT_EDIT, 1);
    const uint8_t* listed[SLOT_PLACES] = {saved[0], saved[1], nullptr, nullptr, nullptr, nullptr};
    for (int32_t k = 0; k < SLOT_PLACES; ++k)
        EXPECT_EQ(SLOT_placeplay(&edit, k), listed[k]) << "edit, place " << k;
    EXPECT_EQ(SLOT_placeplay(&edit, SLOT_PLACES), nullptr);

    // A place without a play is painted blank.
    uint8_t painting[SLOT_DIAGRAMBYTES];
    // Filled with another value first, so the zeros counted below must have been painted.
    std::memset(painting, 0x55, sizeof painting);
    SLOT_paintplay(nullptr, 1, painting);
    EXPECT_EQ(std::count(painting, painting + sizeof painting, 0), static_cast<long>(sizeof painting));
}

TEST_F(SlotScreen, TheNameTakesNineLettersOfItsAlphabet)
{
    char name[16] = "RUN";
    SLOT_startname(name);
    EXPECT_STREQ(name, " ") << "a default name is cleared";
    std::string typed;
    // The name already holds one blank, so eight more letters fit: the five of SLANT, a space, 2
    // and the full stop. X, Y and Z are refused for length.
    for (char c : std::string("SLANT 2.XYZ"))
        typed += SLOT_typeletter(name, c) ? '+' : '-';
    EXPECT_EQ(typed, "++++++++---") << "up to nine letters, the first a blank";
    // At + 9 there is only the closing zero, so the text is empty and has room: the small letter
    // is refused for what it is.
    EXPECT_FALSE(SLOT_typeletter(name + 9, 'a'));
    char other[16] = "GO  ";
    EXPECT_FALSE(SLOT_typeletter(other, 'x')) << "not in the alphabet";
    SLOT_endname(other);
    EXPECT_STREQ(other, "GO");
    char kept[16] = "SLANT";
    SLOT_startname(kept);
    EXPECT_STREQ(kept, "SLANT");
}

TEST_F(SlotScreen, SavingOverAUsedSlotAsksFirst)
{
    store(0, 0, "OLD");
    std::strcpy(reinterpret_cast<char*>(play.slot + EDIT_NAMEAT), "NEW");
    SlotGrid grid;
    SLOT_open(&grid, SLOT_SAVE, 0);
    // The grid opened on slot 1, the first empty one, so the cursor is put on the used slot by
    // hand.
    grid.cursor = 0;
    HOST_msgboxscript({HOST_IDNO});
    EXPECT_FALSE(SLOT_save(&grid));
    EXPECT_STREQ(reinterpret_cast<const char*>(PROF_getplay(0, 0) + EDIT_NAMEAT), "OLD") << "CANCEL keeps it";
    EXPECT_EQ(play.saved, 0);
    EXPECT_EQ(HOST_msgboxtaken().size(), 1u);
    HOST_msgboxscript({HOST_IDYES});
    EXPECT_TRUE(SLOT_save(&grid));
    EXPECT_STREQ(reinterpret_cast<const char*>(PROF_getplay(0, 0) + EDIT_NAMEAT), "NEW");
    EXPECT_EQ(play.saved, 1);
    grid.cursor = 1; // empty: no question
    EXPECT_TRUE(SLOT_save(&grid));
    // Taking the messages after the refusal emptied the list, so this one is the question answered
    // with YES; the save into empty slot 1 added none.
    EXPECT_EQ(HOST_msgboxtaken().size(), 1u);
}

TEST_F(SlotScreen, AnOldPlayLoadsIntoTheEditorAndBothTeams)
{
    uint8_t saved[EDIT_SLOTBYTES];
    // Nearly every byte differs from its neighbours, so the comparison of all 38 bytes below would
    // notice a shift.
    for (uint32_t i = 0; i < EDIT_SLOTBYTES; ++i)
        saved[i] = static_cast<uint8_t>(i * 7);
    saved[0] = 0x02;
    saved[1] = 0xA0; // a full pass play in formation 2
    saved[2] = 2;
    std::strcpy(reinterpret_cast<char*>(saved + EDIT_NAMEAT), "SLANT");
    PROF_storeplay(0, 4, saved);
    GAME_state = {};
    GAME_play = {};
    GAME_play.offence = 0;
    GAME_play.defence = 1;
    // Set beforehand so that the 0 checked below must come from the load. The same goes for the
    // practice flag, which starts from a cleared state.
    play.saved = 1;
    SlotGrid grid;
    SLOT_open(&grid, SLOT_EDIT, 0);
    // The list has a single play, so the cursor at index 0 stands for slot 4.
    SLOT_load(&grid);
    EXPECT_EQ(std::memcmp(play.slot, saved, EDIT_SLOTBYTES), 0) << "the slot's 38 bytes";
    EXPECT_EQ(play.offensive, 1);
    EXPECT_EQ(play.playtype, EDIT_TYPEPASS);
    EXPECT_EQ(play.saved, 0);
    EXPECT_EQ(GAME_state.practiceflag, 0xA1) << "resumed, a play waiting, the picks in force";
    EXPECT_EQ(GAME_teams[0].currentformation, 2);
    ASSERT_NE(GAME_teams[0].currentplay.data, nullptr);
    EXPECT_EQ(GAME_teams[0].currentplay.data, GAME_teams[1].currentplay.data) << "both teams call it";
}

} // namespace
