// The practice set-up menu through the whole program on the demo set: pushed
// over the main menu, a team and the kick-return unit chosen, SPACEBAR starts
// the practice game with them; ESC instead leaves the teams as they were.
#include "game/setup.h"
#include "game/state.h"
#include "game/team.h"
#include "host/thread.h"
#include "platform/app.h"
#include "platform/task.h"
#include "plays/playbook.h"
#include "plays/practice.h"
#include "support/game_entry.h"
#include "support/program_walk.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using support::GameEntry;
using support::WalkKey;

constexpr uint32_t FRAMES = 1500;

void endpractice(Task* task)
{
    TASK_remove(task);
    GAME_state.period = 7;
}

std::vector<std::string> screens(const std::vector<std::string>& log)
{
    std::vector<std::string> shown;
    for (const std::string& line : log)
        if (line.rfind("SCREEN ", 0) == 0) shown.push_back(line.substr(7, line.find('\n') - 7));
    return shown;
}

TEST_F(GameEntry, ThePracticeMenuStartsAPracticeOfTheChosenTeamAndUnit)
{
    const WalkKey keys[] = {
        {"DOWN"},  {"RIGHT"}, {"RIGHT"}, // TEAM: the third team, its playbook with it
        {"DOWN"},  {"DOWN"},  {"DOWN"},  // CONTROL
        {"RIGHT"},                       // KICK RETURN
        {"SPACE"},
    };
    script(support::walk_script("device keyboard keyboard\n", keys, std::size(keys)));
    // The game ends a few frames after its start.
    observer = [](const std::string& entry) {
        if (HOST_currentthreadid() != APP_gamethreadid() || GAME_state.kind != GAMEKIND_PRACTICE) return;
        if (entry.find("LINEUP_createteampictures") != std::string::npos) TASK_add(endpractice, 10, 1);
    };
    EXPECT_EQ(screen(FRAMES, PRACTICE_menuscreen()), 0);
    const std::vector<std::string> shown = screens(log);
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown[1], "PRACTICEmenu");
    EXPECT_EQ(logged("GAME START 11"), 1u) << "the practice game";
    EXPECT_EQ(GAME_setup.teams[0], 2);
    EXPECT_EQ(GAME_setup.teams[1], 2);
    EXPECT_EQ(GAME_state.practicekind, 2);
    EXPECT_EQ(PRACTICE_values.pendingkind, 2);
}

TEST_F(GameEntry, ThePracticeMenusPlaybookIsTheGamesOffensiveBook)
{
    const WalkKey keys[] = {
        {"DOWN"},  {"RIGHT"}, {"RIGHT"}, // TEAM: the third team, its playbook with it
        {"DOWN"},  {"RIGHT"},            // PLAYBOOK: the fourth team's
        {"SPACE"},
    };
    script(support::walk_script("device keyboard keyboard\n", keys, std::size(keys)));
    observer = [](const std::string& entry) {
        if (HOST_currentthreadid() != APP_gamethreadid() || GAME_state.kind != GAMEKIND_PRACTICE) return;
        if (entry.find("LINEUP_createteampictures") != std::string::npos) TASK_add(endpractice, 10, 1);
    };
    EXPECT_EQ(screen(FRAMES, PRACTICE_menuscreen()), 0);
    EXPECT_EQ(logged("GAME START 11"), 1u) << "the practice game";
    EXPECT_EQ(GAME_setup.teams[0], 2);
    for (const InGameTeam& team : GAME_teams) {
        EXPECT_EQ(team.bookteam, 3);
        EXPECT_EQ(team.offencebook, PLAY_OFFENCEBOOKS + 3u);
    }
}

TEST_F(GameEntry, EscapeLeavesThePracticeMenuWithTheTeamsAsTheyWere)
{
    const WalkKey keys[] = {{"DOWN"}, {"RIGHT"}, {"ESCAPE", "MAINmenu", 100, support::WALK_SCREENGAP}};
    script(support::walk_script("device keyboard keyboard\n", keys, std::size(keys)));
    uint16_t before[2] = {};
    EXPECT_EQ(screen(600, PRACTICE_menuscreen(),
                     [&before] {
                         GAME_setup.teams[0] = 5;
                         GAME_setup.teams[1] = 7;
                         before[0] = GAME_setup.teams[0];
                         before[1] = GAME_setup.teams[1];
                     }),
              0);
    EXPECT_EQ(logged("GAME START"), 0u);
    EXPECT_EQ(GAME_setup.teams[0], before[0]);
    EXPECT_EQ(GAME_setup.teams[1], before[1]);
}

} // namespace
