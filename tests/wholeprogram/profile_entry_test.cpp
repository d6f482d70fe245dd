// A profile made, saved and used for the play editor's practice through the
// whole program on the demo set: EDITprofile pushed over the main menu,
// "ALICE" saved to her own file, then CREATE PLAY's practice game, which
// comes back to her profile options when it ends.  And a program started
// with her file in the save folder: it loads her with the file's bytes and
// leaves the file as it was.
#include "frontend/profilescreens.h"
#include "game/state.h"
#include "host/thread.h"
#include "platform/app.h"
#include "platform/task.h"
#include "plays/profile.h"
#include "scene/hooks.h"
#include "support/frontend_walk.h"
#include "support/game_entry.h"
#include "support/profiles.h"
#include "support/program_walk.h"
#include "support/support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using support::GameEntry;
using support::WalkKey;

constexpr uint32_t FRAMES = 2000;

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
    // CREATE PLAY.
    {"DOWN"},
    {"RETURN"},
};

void endpractice(Task* task)
{
    TASK_remove(task);
    GAME_state.period = 7;
}

TEST_F(GameEntry, AProfileIsSavedAndItsPracticeComesBackToItsOptions)
{
    script(support::walk_script("device keyboard keyboard\n", KEYS, std::size(KEYS)));
    PROF_resetstore();
    // Until the play editor ends its practice, the game is ended at its first
    // frame: the start makes its ball after clearing the task list, and a task
    // queued then ends the game once the start is done.
    static void (*makeball)(DisplayLayer*, const ModelCreate*);
    makeball = SCENE_hooks.createball;
    SCENE_hooks.createball = [](DisplayLayer* parent, const ModelCreate* record) {
        makeball(parent, record);
        if (HOST_currentthreadid() != APP_gamethreadid() || GAME_state.kind != GAMEKIND_PRACTICE) return;
        TASK_add(endpractice, 10, 1);
    };
    EXPECT_EQ(screen(FRAMES, &FE_editprofilescreen), 0);
    SCENE_hooks.createball = makeball;
    std::vector<std::string> screens;
    for (const std::string& line : log)
        if (line.rfind("SCREEN ", 0) == 0) screens.push_back(line.substr(7, line.find('\n') - 7));
    const std::vector<std::string> expected = {"MAINmenu",        "EDITprofile",    "PROFILEoptions",
                                               "PLAYBOOKprofile", "PROFILEoptions", "PROFILEoptions"};
    EXPECT_EQ(screens, expected);
    EXPECT_EQ(logged("GAME START 11"), 1u) << "the practice game";
    EXPECT_EQ(logged("GAME END"), 1u);
    bool written = false;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(set))
        written = written || entry.path().filename() == "ALICE.PRO0";
    EXPECT_TRUE(written);
    ASSERT_NE(PROF_current(), nullptr);
    EXPECT_STREQ(PROF_name(PROF_current()), "ALICE");
    EXPECT_EQ(PROF_curteam(), 3);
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

} // namespace
