// A profile made, saved and used for the play editor's practice through the
// whole program on the demo set: EDITprofile pushed over the main menu,
// "ALICE" saved to her own file, then CREATE PLAY's practice game, which
// opens on the play-editor menu and, left through EXIT PLAY EDITOR, comes
// back to her profile options, where the run ends at its frame limit: the
// program's quit takes the options' scene (its playbooks) down with the front
// end, so that a later run in this process starts clean.  And a program started
// with her file in the save folder: it loads her with the file's bytes and
// leaves the file as it was; pigskin3d itself offers her on CONTROLLERselect.
#include "devdata/demoset.h"
#include "frontend/profilescreens.h"
#include "plays/playbook.h"
#include "plays/profile.h"
#include "support/frontend_walk.h"
#include "support/game_entry.h"
#include "support/ppm.h"
#include "support/profiles.h"
#include "support/program_folder.h"
#include "support/program_walk.h"
#include "support/support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

using support::GameEntry;
using support::WalkKey;

constexpr uint32_t FRAMES = 2800;

const WalkKey KEYS[] = {
    // EDITprofile: the name, "ALICE", team 3, SPACEBAR accepts.
    {"RETURN"},
    {"A"},
    {"L"},
    {"I"},
    {"C"},
    {"E"},
    {"RETURN"},
    {"DOWN"},
    {"RIGHT"},
    {"RIGHT"},
    {"RIGHT"},
    {"SPACE", "PROFILEoptions", 100, support::WALK_SCREENGAP},
    // ESC, YES: PLAYBOOKprofile.
    {"ESCAPE"},
    {"RETURN", "PLAYBOOKprofile", 100, support::WALK_SCREENGAP},
    // SAVE PROFILE, ALICE, NEW FILE, the result box.
    {"RETURN"},
    {"RETURN"},
    {"RETURN", nullptr, 100, support::WALK_LOADTIME},
    {"RETURN"},
    // EDIT PROFILE (LOAD and DELETE are enabled now), ALICE.
    {"DOWN"},
    {"DOWN"},
    {"DOWN"},
    {"DOWN"},
    {"RETURN"},
    {"RETURN", "PROFILEoptions", 100, support::WALK_SCREENGAP},
    // CREATE PLAY: the practice opens on the play-editor menu; ESC, YES
    // (UP from NO) ends it.
    {"DOWN"},
    {"RETURN", "PLAYeditor menu", 100, 5000},
    {"ESCAPE"},
    {"UP"},
    {"RETURN", "PROFILEoptions", 100, 5000},
};

TEST_F(GameEntry, AProfileIsSavedAndItsPracticeComesBackToItsOptions)
{
    script(support::walk_script("device keyboard keyboard\n", KEYS, std::size(KEYS)));
    PROF_resetstore();
    EXPECT_EQ(screen(FRAMES, &FE_editprofilescreen), 0);
    std::vector<std::string> screens;
    for (const std::string& line : log)
        if (line.rfind("SCREEN ", 0) == 0) screens.push_back(line.substr(7, line.find('\n') - 7));
    const std::vector<std::string> expected = {"MAINmenu",       "EDITprofile",     "PROFILEoptions", "PLAYBOOKprofile",
                                               "PROFILEoptions", "PLAYeditor menu", "PROFILEoptions"};
    EXPECT_EQ(screens, expected);
    EXPECT_EQ(logged("GAME START 11"), 1u) << "the practice game";
    EXPECT_EQ(logged("GAME END 7"), 1u);
    bool written = false;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(set))
        written = written || entry.path().filename() == "ALICE.PRO0";
    EXPECT_TRUE(written);
    ASSERT_NE(PROF_current(), nullptr);
    EXPECT_STREQ(PROF_name(PROF_current()), "ALICE");
    EXPECT_EQ(PROF_curteam(), 3);
    EXPECT_EQ(PLAY_booksactive(), 0) << "the quit on her options left their playbooks";
    EXPECT_EQ(FE_sceneflags & FE_SCENEBUILT, 0) << "the quit on her options left their scene built";
}

TEST_F(GameEntry, TheStartUpLoadsAProfileFileWithItsBytes)
{
    support::make_profiles({"ALICE"});
    UserProfile alice = *PROF_get(0);
    alice.bytes[PROF_TEAMAT] = 3;
    alice.bytes[PROF_SAVEDAT] = 1; // as a saved file carries it
    const std::vector<uint8_t> file = support::profile_file(alice);
    PROF_resetstore();
    const std::filesystem::path save = set / "save";
    std::filesystem::create_directories(save);
    support::write_file(save / "ALICE.PRO0", file);

    const WalkKey keys[] = {{"ESCAPE"}, {"DOWN"}, {"RETURN"}}; // "QUIT THE GAME?", YES
    // The keys once the start-up's loading is done and the main menu runs.
    std::string input = "device keyboard keyboard\n";
    uint32_t at = 5000;
    for (const WalkKey& key : keys) {
        input += std::to_string(at) + " keyboard down " + key.name + "\n";
        input += std::to_string(at + key.hold) + " keyboard up " + key.name + "\n";
        at += key.enters ? support::WALK_SCREENGAP : support::WALK_KEYGAP;
    }
    script(input);
    EXPECT_EQ(frontend(FRAMES), 0);
    ASSERT_EQ(PROF_count(), 1);
    size_t differ = 0;
    while (differ < PROF_BYTES && PROF_get(0)->bytes[differ] == alice.bytes[differ])
        differ++;
    EXPECT_EQ(differ, size_t{PROF_BYTES}) << "the file's bytes";
    EXPECT_EQ(support::read_file(save / "ALICE.PRO0"), file) << "the file unchanged";
}

// pigskin3d with her file in a fresh demo set's save folder: on
// CONTROLLERselect the keyboard's token goes left and is locked, and RIGHT
// from NONE takes the first profile: the keyboard's box then names her
// (frame 420) where it named NONE (frame 300), and the file is left as it was.
TEST(ProfileProgram, ControllerSelectOffersAProfileLoadedAtStartUp)
{
    constexpr uint32_t BEFORE = 300, AFTER = 420;
    const std::filesystem::path home = support::make_temp_dir("profileprogram");
    ASSERT_EQ(support::run_command(support::shell_quoted(DEMODATA_PROGRAM) + " " + support::shell_quoted(home)), 0);
    support::make_profiles({"ALICE"});
    UserProfile alice = *PROF_get(0);
    alice.bytes[PROF_TEAMAT] = 3;
    alice.bytes[PROF_SAVEDAT] = 1;
    const std::vector<uint8_t> file = support::profile_file(alice);
    PROF_resetstore();
    std::filesystem::create_directories(home / "save");
    support::write_file(home / "save" / "ALICE.PRO0", file);
    std::string input = "device keyboard keyboard\ndevice mouse mouse\n";
    for (const auto& [ms, key] :
         {std::pair<uint32_t, const char*>{2500, "SPACE"}, {4000, "LEFT"}, {4500, "RETURN"}, {5000, "RIGHT"}})
        input += std::to_string(ms) + " keyboard down " + key + "\n" + std::to_string(ms + 100) + " keyboard up " +
                 key + "\n";
    support::write_file(home / "input.txt", std::vector<uint8_t>(input.begin(), input.end()));
    const std::string environment =
        "PIGSKIN_CLOCK=virtual PIGSKIN_LOG=1 PIGSKIN_VIDEO=headless PIGSKIN_HOME=" + support::shell_quoted(home) +
        " PIGSKIN_DISC=" + support::shell_quoted(home / devdata::DEMO_DISC) +
        " PIGSKIN_INPUT=" + support::shell_quoted(home / "input.txt") +
        " PIGSKIN_SEED=1 PIGSKIN_FRAMES=" + std::to_string(AFTER) +
        " PIGSKIN_DUMP=" + support::shell_quoted(home / "frames") + " PIGSKIN_DUMP_EVERY=60";
    const support::ProgramRun run = support::run_program(GAME_PROGRAM, environment, home / "log.txt", 300);
    EXPECT_EQ(run.code, 0);
    EXPECT_NE(run.log.find("SCREEN CONTROLLERselect"), std::string::npos);
    // The columns of the keyboard box's name line that hold text.
    auto textcolumns = [&home](uint32_t number) {
        char name[32];
        std::snprintf(name, sizeof name, "frame%06u.ppm", number);
        support::PpmImage frame;
        std::vector<uint32_t> columns;
        if (!support::ppm_read(home / "frames" / name, support::PpmKind::binary, &frame) || frame.width != 640)
            return columns;
        const uint32_t box = frame.rgb[size_t(160) * frame.width + 100];
        for (uint32_t x = 92; x < 228; ++x)
            for (uint32_t y = 150; y < 162; ++y)
                if (frame.rgb[size_t(y) * frame.width + x] != box) {
                    columns.push_back(x);
                    break;
                }
        return columns;
    };
    const std::vector<uint32_t> none = textcolumns(BEFORE), named = textcolumns(AFTER);
    ASSERT_FALSE(none.empty()) << "NONE";
    ASSERT_FALSE(named.empty()) << "her name";
    EXPECT_NE(none, named);
    EXPECT_GT(named.back() - named.front(), none.back() - none.front()) << "five letters are wider than four";
    EXPECT_EQ(support::read_file(home / "save" / "ALICE.PRO0"), file) << "the file unchanged";
    std::filesystem::remove_all(home);
}

} // namespace
