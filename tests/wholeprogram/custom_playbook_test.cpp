// A profile's custom playbook and audibles made through the whole program on
// the demo set, with the keyboard: a new profile, CUSTOM PLAYBOOKS with a
// formation, a set and two plays stored through UPDATE, SET AUDIBLES ->
// OFFENSE with a play on button 1, and the profile saved to its file.
#include "frontend/profilescreens.h"
#include "plays/profile.h"
#include "support/frontend_walk.h"
#include "support/game_entry.h"
#include "support/profiles.h"
#include "support/program_walk.h"
#include "support/support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using support::GameEntry;
using support::WalkKey;

constexpr uint32_t FRAMES = 2600;

const WalkKey KEYS[] = {
    // EDITprofile: the name "ALICE", SPACEBAR accepts.
    {"RETURN"},
    {"A"},
    {"L"},
    {"I"},
    {"C"},
    {"E"},
    {"RETURN"},
    {"SPACE", "PROFILEoptions", 100, support::WALK_SCREENGAP},
    // CUSTOM PLAYBOOKS: the first family's set, its first play into the
    // open place, then its second.
    {"RETURN", "PLAYBOOKeditor", 100, support::WALK_SCREENGAP},
    {"RETURN"},
    {"RETURN"},
    {"RETURN"},
    {"RETURN"},
    {"RIGHT"},
    {"RETURN"},
    {"RIGHT"},
    {"RETURN"},
    // Back to the formations, the prompt, UPDATE.
    {"ESCAPE"},
    {"ESCAPE"},
    {"ESCAPE"},
    {"UP"},
    {"UP"},
    {"RETURN", "PROFILEoptions", 100, support::WALK_SCREENGAP},
    // SET AUDIBLES, OFFENSE; the first play on button 1.
    {"DOWN"},
    {"DOWN"},
    {"RETURN"},
    {"RETURN", "SETaudibles", 100, support::WALK_SCREENGAP},
    {"RETURN"},
    {"RETURN"},
    {"RETURN"},
    {"LEFT"},
    {"RETURN"},
    {"ESCAPE"},
    {"ESCAPE"},
    {"ESCAPE", "PROFILEoptions", 100, support::WALK_SCREENGAP},
    // ESC, YES: PLAYBOOKprofile; SAVE PROFILE, ALICE, NEW FILE, the result.
    {"ESCAPE"},
    {"RETURN", "PLAYBOOKprofile", 100, support::WALK_SCREENGAP},
    {"RETURN"},
    {"RETURN"},
    {"RETURN", nullptr, 100, support::WALK_LOADTIME},
    {"RETURN"},
};

TEST_F(GameEntry, ACustomPlaybookAndAudiblesAreStoredInTheProfile)
{
    script(support::walk_script("device keyboard keyboard\n", KEYS, std::size(KEYS)));
    PROF_resetstore();
    EXPECT_EQ(screen(FRAMES, &FE_editprofilescreen), 0);
    std::vector<std::string> screens;
    for (const std::string& line : log)
        if (line.rfind("SCREEN ", 0) == 0) screens.push_back(line.substr(7, line.find('\n') - 7));
    const std::vector<std::string> expected = {"MAINmenu",       "EDITprofile", "PROFILEoptions", "PLAYBOOKeditor",
                                               "PROFILEoptions", "SETaudibles", "PROFILEoptions", "PLAYBOOKprofile"};
    EXPECT_EQ(screens, expected);
    EXPECT_EQ(logged("AUDIBLE 1 3 "), 1u) << "button 1";
    // PLAYBOOKprofile holds her, no longer current.
    ASSERT_NE(PROF_get(0), nullptr);
    const UserProfile& alice = *PROF_get(0);
    EXPECT_EQ(alice.bytes[PROF_CUSTOMFLAGAT], 1);
    EXPECT_EQ(alice.bytes[PROF_CUSTOMCOUNTAT], 3) << "the formations, the family's sets, the set's plays";
    EXPECT_EQ(alice.bytes[PROF_CUSTOMBASEAT], 2);
    EXPECT_EQ(alice.bytes[PROF_NODESAT + 4], 2) << "two plays";
    // Button 1's play and formation, offence's column of slot 3.
    int play = -1, formation = -1;
    for (const std::string& line : log)
        if (line.rfind("AUDIBLE 1 3 ", 0) == 0) std::sscanf(line.c_str(), "AUDIBLE 1 3 %d %d", &play, &formation);
    EXPECT_EQ(alice.bytes[PROF_AUDIBLEPLAYSAT + 14] | alice.bytes[PROF_AUDIBLEPLAYSAT + 15] << 8, play);
    EXPECT_EQ(alice.bytes[PROF_AUDIBLEFORMATIONSAT + 14] | alice.bytes[PROF_AUDIBLEFORMATIONSAT + 15] << 8, formation);
    // The saved file holds these bytes.
    std::filesystem::path file;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(set))
        if (entry.path().filename() == "ALICE.PRO0") file = entry.path();
    ASSERT_FALSE(file.empty());
    UserProfile saved = alice;
    saved.bytes[PROF_SAVEDAT] = 0; // the file's copy was made before the flag was set
    const std::vector<uint8_t> bytes = support::read_file(file);
    EXPECT_TRUE(bytes == support::profile_file(saved) || bytes == support::profile_file(alice));
}

} // namespace
