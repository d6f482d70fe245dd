// The drive summary in the whole program on the demo set: shown over a
// resumed game's frozen field for a drive of three plays, stepped down to
// the second play with the keyboard, left with ESC, and play goes on.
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

constexpr uint32_t FRAMES = 500;

bool leftbykey = false;

void showdrive(Task* task)
{
    // The summary runs the task list each frame: once is enough.
    static bool shown = false;
    TASK_remove(task);
    if (shown) return;
    shown = true;
    PAUSE_state.controller = PAUSE_ANYCONTROLLER;
    PSTAT_drive.side = 0;
    PSTAT_pushplay({1, 4, 5, 255});
    PSTAT_pushplay({2, 12, 7, 5});
    PSTAT_pushplay({9, -5, 5, 6});
    DriveSummary* drive = DRIVE_build();
    DRIVE_run(drive);
    leftbykey = AppState != APP_QUIT;
    DRIVE_free(drive);
}

TEST_F(GameEntry, TheDriveSummaryStepsThroughThePlaysAndPlayGoesOn)
{
    script("device keyboard keyboard\n"
           "4500 keyboard down DOWN\n4600 keyboard up DOWN\n"
           "5500 keyboard down ESCAPE\n5600 keyboard up ESCAPE\n");
    // The game start makes its ball after it has cleared the task list: the
    // summary is queued then, once.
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
    EXPECT_EQ(logged("DRIVE 1/3 RUN BY"), 1u);
    EXPECT_EQ(logged("DRIVE 2/3 PASS BY"), 1u);
    EXPECT_TRUE(leftbykey) << "ESC ended the summary";
    EXPECT_EQ(logged("GAME END 1 "), 1u) << "play went on to the run's end";
}

} // namespace
