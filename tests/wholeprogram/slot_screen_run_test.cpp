// The play editor's slot screen through the whole program on the demo set:
// ALICE, current with two saved offensive plays, goes from her profile
// options to CREATE PLAY; in the practice game the PLAYeditor menu's EDIT
// OLD PLAY opens "EDIToffense play", whose first two places show her plays'
// diagrams and the other four nothing (a frame taken once the screen has
// settled); ESC goes back to the menu and EXIT PLAY EDITOR, YES ends the
// practice, back on her profile options.
#include "frontend/feprims.h"
#include "frontend/profilescreens.h"
#include "game/state.h"
#include "host/framesink.h"
#include "plays/editor.h"
#include "plays/profile.h"
#include "plays/slot.h"
#include "support/game_entry.h"
#include "support/profiles.h"
#include "support/program_walk.h"
#include "support/slot_watch.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

using support::GameEntry;
using support::WalkKey;

constexpr uint32_t FRAMES = 3000;
constexpr uint32_t SETTLED = 40; // slot screen steps before its frame is taken

std::vector<uint8_t> savedplay(uint16_t word, const char* name)
{
    std::vector<uint8_t> bytes(EDIT_SLOTBYTES, 0);
    bytes[0] = static_cast<uint8_t>(word);
    bytes[1] = static_cast<uint8_t>(word >> 8);
    std::strncpy(reinterpret_cast<char*>(bytes.data() + EDIT_NAMEAT), name, EDIT_NAMEBYTES - 1);
    return bytes;
}

// The colours inside place k, its edges (where the marquee draws) left out.
std::set<uint32_t> placecolours(const HostFrame& frame, int32_t k)
{
    std::set<uint32_t> colours;
    const int32_t left = FE_SLOTPLACEX + FE_SLOTPLACESTEP * (k % SLOT_COLUMNS);
    const int32_t top = FE_SLOTPLACEY + FE_SLOTROWSTEP * (k / SLOT_COLUMNS);
    for (int32_t y = top + 4; y < top + FE_SLOTPLACEHEIGHT - 4; ++y)
        for (int32_t x = left + 4; x < left + FE_SLOTPLACEWIDTH - 4; ++x)
            colours.insert(HOST_framergb(frame, static_cast<uint32_t>(x), static_cast<uint32_t>(y)));
    return colours;
}

TEST_F(GameEntry, TheSlotScreenShowsAProfilesSavedPlaysOverThePractice)
{
    const WalkKey keys[] = {
        {"DOWN"},
        {"RETURN", "PLAYeditor menu", 100, 5000}, // CREATE PLAY: the practice opens on the menu
        {"DOWN"},
        {"RETURN", "EDIToffense play", 100, 3000}, // EDIT OLD PLAY: her plays are all offensive
        {"ESCAPE", "PLAYeditor menu", 100, support::WALK_SCREENGAP},
        {"ESCAPE"}, // EXIT PLAY EDITOR: "ARE YOU SURE YOU WANT TO QUIT?"
        {"UP"},
        {"RETURN", "PROFILEoptions", 100, 5000},
    };
    script(support::walk_script("device keyboard keyboard\n", keys, std::size(keys)));
    support::watchslotscreen(SETTLED);
    PROF_resetstore();
    EXPECT_EQ(screen(FRAMES, &FE_profileoptionsscreen,
                     [] {
                         support::make_profiles({"ALICE"});
                         PROF_select(0);
                         PROF_storeplay(0, 0, savedplay(0x2000, "SLANT").data());
                         PROF_storeplay(0, 1, savedplay(0x0000, "DIVE").data());
                     }),
              0);
    support::unwatchslotscreen();
    const HostFrame& slotframe = support::slotwatch.frame;
    EXPECT_EQ(screenlines(), (std::vector<std::string>{"MAINmenu", "PROFILEoptions", "PLAYeditor menu",
                                                       "EDIToffense play", "PLAYeditor menu", "PROFILEoptions"}));
    EXPECT_EQ(logged("GAME START 11"), 1u);
    EXPECT_EQ(logged("GAME END 7"), 1u) << "EXIT PLAY EDITOR, YES";
    ASSERT_NE(slotframe.number, 0u) << "the slot screen ran";
    EXPECT_EQ(support::slotwatch.shownplaces, 0x3u) << "her two plays' diagrams";
    // Her plays' places differ from the empty ones' boards: more colours.
    for (int32_t k : {0, 1})
        EXPECT_GT(placecolours(slotframe, k).size(), placecolours(slotframe, 4).size()) << k;
    if (const char* keep = std::getenv("PIGSKIN_KEEPFRAME")) HOST_framewriteppm(slotframe, keep);
}

} // namespace
