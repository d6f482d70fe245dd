// ALL - TIMErecords in the whole program on the demo set: the main menu's
// ALL - TIME RECORDS action opens it over MAINmenu (the row itself stays
// disabled, so the test's task calls the action), it shows the built-in
// records (its frame against a golden image), and ESC returns to MAINmenu.
#include "frontend/controls.h"
#include "frontend/mainmenu.h"
#include "frontend/recordsview.h"
#include "frontend/screen.h"
#include "host/framesink.h"
#include "platform/task.h"
#include "support/game_entry.h"
#include "support/golden.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using support::GameEntry;

constexpr uint32_t FRAMES = 900;
constexpr uint32_t SHOWNFRAMES = 30; // frames of the records screen before its texts are read

struct Walk {
    int stage = 0;
    uint32_t shown = 0;
    std::vector<std::string> cells; // the value column of the front end's rows
    HostFrame frame;                // the last frame shown when they were read
};
Walk walk;

// Each frame on the game thread: the records' launcher once MAINmenu runs,
// the screen's texts after a while, then ESC.
void recordswalk(Task*)
{
    if (!SCREEN_manager || SCREEN_manager->state != SCREEN_RUNNING) return;
    if (walk.stage == 0 && SCREEN_current() == &FE_mainmenuscreen) {
        FE_recordsopen(0);
        walk.stage = 1;
    } else if (walk.stage == 1 && SCREEN_current() == &FE_recordsscreen && ++walk.shown == SHOWNFRAMES) {
        for (int32_t row = 0; row < VIEW_RECORDS; row++) {
            char text[VIEW_TEXTBYTES];
            VIEW_recordcell(row, 1, false, text, sizeof text);
            walk.cells.push_back(text);
        }
        HOST_framelast(&walk.frame);
        // ESC as the screen machine hands it to the screen.
        FE_recordsscreen.run(SCREEN_workarea(), nullptr, UI_ESC);
        walk.stage = 2;
    } else if (walk.stage == 2 && SCREEN_current() == &FE_mainmenuscreen) {
        walk.stage = 3;
    }
}

TEST_F(GameEntry, TheMainMenusRecordsActionOpensAllTimeRecordsAndEscReturns)
{
    walk = {};
    support::gameentryprepare = [] { TASK_add(recordswalk, 0, 0); };
    EXPECT_EQ(frontend(FRAMES), 0);
    EXPECT_EQ(walk.stage, 3) << "opened, shown and left";
    EXPECT_EQ(logged("SCREEN ALL - TIMErecords"), 1u);
    EXPECT_GE(logged("SCREEN MAINmenu"), 2u) << "ESC returns to the main menu";
    ASSERT_EQ(walk.cells.size(), size_t(VIEW_RECORDS));
    for (int32_t row = 0; row < VIEW_RECORDS; row++) {
        bool yards = walk.cells[row].find(" YDS") != std::string::npos;
        EXPECT_EQ(yards, row <= 8) << row << ": " << walk.cells[row];
        EXPECT_NE(walk.cells[row], "") << row;
    }
    // Every fourth point of every fourth row (keeps the golden file small).
    ASSERT_EQ(walk.frame.width, 640u);
    ASSERT_EQ(walk.frame.height, 480u);
    std::vector<uint32_t> points;
    for (uint32_t y = 0; y < walk.frame.height; y += 4)
        for (uint32_t x = 0; x < walk.frame.width; x += 4)
            points.push_back(HOST_framergb(walk.frame, x, y));
    support::expectgolden(std::filesystem::path(__FILE__).parent_path() / "golden", "alltime_records_program", points,
                          walk.frame.width / 4, walk.frame.height / 4);
}

} // namespace
