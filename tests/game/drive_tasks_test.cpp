// The drive summary runs the frozen field's task list at the game's rate: a
// task due every game tick, added as the summary opens, runs while it is up
// and here closes it by its exit flag.  No key is pressed: a summary whose
// tasks never came due would stay up to the run's last frame.
#include "game/drive.h"
#include "game/pause.h"
#include "game/pstat.h"
#include "platform/app.h"
#include "platform/task.h"
#include "scene/hooks.h"
#include "support/game_entry.h"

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
    static void (*makeball)(DisplayLayer*, const ModelCreate*);
    static bool asked;
    makeball = SCENE_hooks.createball;
    asked = false;
    SCENE_hooks.createball = [](DisplayLayer* parent, const ModelCreate* record) {
        makeball(parent, record);
        if (asked) return;
        asked = true;
        TASK_add(showdrive, 60, 1);
    };
    std::vector<uint8_t> image = devdata::demo_savedgame();
    image[0] = 1;
    EXPECT_EQ(resume(FRAMES, image), 0);
    SCENE_hooks.createball = makeball;
    EXPECT_EQ(logged("DRIVE 1/1 RUN BY"), 1u);
    EXPECT_TRUE(closedbytask) << "the summary ran the task " << taskruns << " times";
    EXPECT_EQ(logged("GAME END 1 "), 1u) << "play went on to the run's end";
}

} // namespace
