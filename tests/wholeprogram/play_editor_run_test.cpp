// The play editor's practice through the whole program on the demo set:
// ALICE, current, goes from her profile options to CREATE PLAY; on the
// PLAYeditor menu CREATE NEW PLAY -> OFFENSE PASS brings up the play-calling
// screen with the editor's prompt, button 2 twice picks the first formation
// (the defence, left out, picks nothing), and on the field the editor's panel
// takes the quarterback's variant one on; the pause key brings the menu back,
// whose SAVE CURRENT PLAY names the play "SLANT" and saves it in her first
// slot; PRACTICE CURRENT PLAY, a defence's play picked, snaps it and runs it
// ("EDITPLAY", "PLAY" lines); EXIT PLAY EDITOR, YES ends the practice, back on
// her profile options.
#include "frontend/profilescreens.h"
#include "plays/editor.h"
#include "plays/profile.h"
#include "support/game_entry.h"
#include "support/profiles.h"
#include "support/program_walk.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using support::GameEntry;
using support::WalkKey;

constexpr uint32_t EDITORFRAMES = 6000;

TEST_F(GameEntry, ANewPassPlayIsEditedSavedAndPractised)
{
    const WalkKey keys[] = {
        {"DOWN"},
        {"RETURN", "PLAYeditor menu", 100, 5000}, // CREATE PLAY: the practice opens on the menu
        {"RETURN", nullptr, 100, 1500},           // CREATE NEW PLAY: "TYPE OF NEW PLAY TO CREATE."
        {"DOWN"},
        {"RETURN", nullptr, 100, 6000},           // OFFENSE PASS: the play-calling screen slides in
        {"D", nullptr, 100, 1000},                // the first family's sets
        {"D", nullptr, 100, 4000},                // its first set: the formation, the screen closes
        {"UP", nullptr, 100, 1000},               // the panel's marquee on the variant
        {"RIGHT", nullptr, 100, 2000},            // the next variant
        {"ESCAPE", "PLAYeditor menu", 100, 3000}, // the pause
        {"DOWN"},
        {"DOWN"},                          // past EDIT OLD PLAY, disabled
        {"RETURN", "SAVEplay", 100, 3000}, // SAVE CURRENT PLAY: the first empty slot
        {"RETURN"},                        // NAME OF PLAY
        {"S"},
        {"L"},
        {"A"},
        {"N"},
        {"T"},
        {"RETURN"},
        {"DOWN"},
        {"RETURN", nullptr, 100, 3000}, // SAVE PLAY
        {"DOWN"},
        {"DOWN"},
        {"DOWN"},
        {"DOWN"},                       // PRACTICE CURRENT PLAY
        {"RETURN", nullptr, 100, 6000}, // the defence's play to choose
        {"D", nullptr, 100, 1000},      // the first formation's plays
        {"D", nullptr, 100, 6000},      // one: the screen closes, both sides line up
        {"D", nullptr, 100, 12000},     // the snap
        {"ESCAPE", "PLAYeditor menu", 100, 3000},
        {"ESCAPE"}, // EXIT PLAY EDITOR: "ARE YOU SURE YOU WANT TO QUIT?"
        {"UP"},
        {"RETURN", "PROFILEoptions", 100, 5000},
    };
    script(support::walk_script("device keyboard keyboard\n", keys, std::size(keys)));
    PROF_resetstore();
    EXPECT_EQ(screen(EDITORFRAMES, &FE_profileoptionsscreen,
                     [] {
                         support::make_profiles({"ALICE"});
                         PROF_select(0);
                     }),
              0);
    EXPECT_EQ(screenlines(),
              (std::vector<std::string>{"MAINmenu", "PROFILEoptions", "PLAYeditor menu", "PLAYeditor menu", "SAVEplay",
                                        "PLAYeditor menu", "PLAYeditor menu", "PROFILEoptions"}));
    EXPECT_EQ(logged("GAME START 11"), 1u);
    EXPECT_EQ(logged("GAME END 7"), 1u) << "EXIT PLAY EDITOR, YES";
    EXPECT_EQ(logged("PLAYCALL offence 3 PASS 3 defence -1 -"), 1u) << "the formation's first play, no defence";
    // Practised, the saved play is built and run: a pass thrown, the play
    // reported; each new snap builds the same record.
    std::vector<std::string> built;
    for (const std::string& line : log)
        if (line.rfind("EDITPLAY ", 0) == 0) built.push_back(line);
    ASSERT_FALSE(built.empty());
    EXPECT_EQ(built[0].rfind("EDITPLAY offence SLANT ", 0), 0u) << built[0];
    for (const std::string& line : built)
        EXPECT_EQ(line, built[0]);
    EXPECT_EQ(logged("PLAY 1 "), 1u);
    size_t passes = 0;
    for (const std::string& line : log)
        passes += line.rfind("BALL ", 0) == 0 && line.find(" pass ") != std::string::npos ? 1 : 0;
    EXPECT_EQ(passes, 1u) << "its pass thrown";
    const EditedPlay* play = EDIT_practicestate;
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->playtype, EDIT_TYPEPASS);
    EXPECT_EQ(play->slot[0] | play->slot[1] << 8, 0xA000) << "a full pass play in formation 0";
    EXPECT_EQ(play->slot[2], 0) << "the formation's index";
    EXPECT_EQ(play->slot[EDIT_VARIANTSAT], 1) << "the quarterback's variant";
    // Saved as "SLANT" in her first offensive slot, the edited play's bytes.
    EXPECT_EQ(play->saved, 1);
    ASSERT_NE(PROF_current(), nullptr);
    EXPECT_STREQ(PROF_name(PROF_current()), "ALICE");
    const uint8_t* saved = PROF_playof(PROF_current(), 0, 0);
    ASSERT_NE(saved, nullptr);
    EXPECT_STREQ(reinterpret_cast<const char*>(saved + EDIT_NAMEAT), "SLANT");
    EXPECT_EQ(std::memcmp(saved, play->slot, EDIT_SLOTBYTES), 0);
    EXPECT_EQ(PROF_playempty(0, 1), 1);
}

} // namespace
