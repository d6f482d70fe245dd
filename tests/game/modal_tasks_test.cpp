// The loops that draw frames over a frozen field run its task list at the
// game's rate: a task due every game tick runs while the drive summary is up
// (here it closes the summary by its exit flag: no key is pressed, and a
// summary whose tasks never came due would stay up to the run's last frame),
// and while the replay viewer shows a replay file loaded in the front end.
#include "frontend/filekinds.h"
#include "frontend/screen.h"
#include "game/drive.h"
#include "game/pause.h"
#include "game/pstat.h"
#include "game/replay.h"
#include "game/setup.h"
#include "platform/app.h"
#include "platform/save.h"
#include "platform/task.h"
#include "scene/hooks.h"
#include "support/game_entry.h"
#include "support/irsv_writer.h"
#include "support/replay_launch.h"

#include <gtest/gtest.h>

namespace {

using support::GameEntry;

constexpr uint32_t FRAMES = 400;
constexpr uint32_t CLOSEAFTER = 30; // the task's runs, one a tick

DriveSummary* showing = nullptr;
uint32_t taskruns = 0;
bool closedbytask = false;

void closingtask(Task*)
{
    if (showing == nullptr || ++taskruns != CLOSEAFTER) return;
    showing->exit = 1;
    closedbytask = true;
}

void showdrive(Task* task)
{
    static bool shown = false;
    TASK_remove(task);
    if (shown) return;
    shown = true;
    PAUSE_state.controller = PAUSE_ANYCONTROLLER;
    PSTAT_drive.side = 0;
    PSTAT_pushplay({1, 4, 5, 255});
    showing = DRIVE_build();
    Task* closing = TASK_add(closingtask, 60, 0);
    DRIVE_run(showing);
    TASK_remove(closing);
    DRIVE_free(showing);
    showing = nullptr;
}

TEST_F(GameEntry, TheDriveSummaryRunsTheFieldsTasksEachTick)
{
    script("device keyboard keyboard\n");
    std::vector<uint8_t> image = devdata::demo_savedgame();
    image[0] = 1;
    {
        support::OnBallMade drive([] { TASK_add(showdrive, 60, 1); });
        EXPECT_EQ(resume(FRAMES, image), 0);
    }
    EXPECT_EQ(logged("DRIVE 1/1 RUN BY"), 1u);
    EXPECT_TRUE(closedbytask) << "the summary ran the task " << taskruns << " times";
    EXPECT_EQ(logged("GAME END 1 "), 1u) << "play went on to the run's end";
}

// The replay's own game makes its ball once; a task due every tick is added
// then, and counts its runs while the viewer shows the replay.
std::vector<uint8_t>& replayfile = support::replaytoload;
using support::loadreplay;
uint32_t viewingruns = 0;

void viewingtask(Task*)
{
    if (REPLAY_isviewing() != 0) ++viewingruns;
}

TEST_F(GameEntry, TheReplayViewerRunsTheFieldsTasksEachTick)
{
    replayfile = support::demo_replay();
    script("device keyboard keyboard\n"
           "9000 keyboard down ESCAPE\n9100 keyboard up ESCAPE\n");
    {
        support::OnBallMade viewing([] { TASK_add(viewingtask, 60, 0); });
        EXPECT_EQ(launch(700, loadreplay), 0);
    }
    EXPECT_EQ(logged("GAME START 9 resume 1"), 1u);
    EXPECT_GT(viewingruns, 30u) << "the task came due while the replay was shown";
    EXPECT_EQ(logged("SCREEN MAINmenu"), 2u) << "the main menu came back";
}

} // namespace
