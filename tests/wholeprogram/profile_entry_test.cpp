// A profile made, saved and used for the play editor's practice through the
// whole program on the demo set: EDITprofile pushed over the main menu,
// "ALICE" saved to her own file, then CREATE PLAY's practice game, which
// comes back to her profile options when it ends.
#include "frontend/profilescreens.h"
#include "game/state.h"
#include "host/thread.h"
#include "platform/app.h"
#include "platform/task.h"
#include "plays/profile.h"
#include "support/frontend_walk.h"
#include "support/game_entry.h"
#include "support/program_walk.h"

#include <gtest/gtest.h>

#include <filesystem>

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
    // frame: the start notes its team pictures and a task ends the game once
    // the start is done.
    observer = [](const std::string& entry) {
        if (HOST_currentthreadid() != APP_gamethreadid() || GAME_state.kind != GAMEKIND_PRACTICE) return;
        if (entry.find("LINEUP_createteampictures") != std::string::npos) TASK_add(endpractice, 10, 1);
    };
    EXPECT_EQ(screen(FRAMES, &FE_editprofilescreen), 0);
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

} // namespace
