// The overlay tests' fixture: a game's overlay layer over the demo set's
// in-game prims, pictures and portraits, with the game state a test sets.
#pragma once

#include "devdata/demoset.h"
#include "devdata/portrait_writer.h"
#include "game/eventqueue.h"
#include "game/fieldmode.h"
#include "game/fieldtext.h"
#include "game/present.h"
#include "game/state.h"
#include "game/team.h"
#include "graphics/display.h"
#include "graphics/objtypes.h"
#include "graphics/picture.h"
#include "graphics/portrait.h"
#include "graphics/prm.h"
#include "host/log.h"
#include "league/season.h"
#include "platform/archive.h"
#include "platform/filetest.h"
#include "platform/framestate.h"
#include "platform/heap.h"
#include "platform/task.h"
#include "scene/view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace overlaytest {

constexpr ViewportInit SCREEN = {640, 480, 16, 7, 56, 72, 600, 3};
// Field distances carry 20 fraction bits, so 10 * YARD is 10485760.
constexpr int32_t YARD = 1 << 20;

// SetUp builds the game from the drive upwards: heap, view, object types and tasks, then the
// archives, the game state and last the overlay layer. stopgame undoes the game's part, and
// TearDown then releases the heap and the drive. A derived fixture with a display of its own can
// call stopgame itself and stop that display before the heap goes.
class OverlayTest : public filetest::DriveT {
protected:
    void SetUp() override
    {
        DriveT::SetUp();
        filetest::startheaparchives("pigskin3d.exe", true, 16 << 20, 4096);
        // Kept before the size is changed, so that stopgame can put the settings back for later
        // tests.
        saveddisplay = DISP_settings;
        DISP_settings.width = 640;
        DISP_settings.height = 480;
        VIEW_init(&SCREEN);
        OBJ_settypetable(&OBJ_gametypetable);
        TASK_init(16);
        // The archives are written to the test drive first, since the opens below find them by
        // name.
        put("ig.dat", devdata::demo_ig());
        put("holding.dat", devdata::demo_holding());
        put("pix01.dat", devdata::demo_pix01());
        put("stpix.dat", devdata::demo_stpix());
        // Entry 9 is larger than the portrait buffer.
        put("portrait.dat", devdata::portrait_archive({{3, 4000}, {4, 4000}, {9, MSG_PORTRAITBYTES + 1}}));
        holding = ARC_open("holding.dat", 1080);
        // A failed ASSERT leaves only this SetUp, so a derived SetUp has to check HasFatalFailure
        // before going on.
        ASSERT_NE(holding, ARC_NONE);
        ASSERT_NE(prmLoadPrims(holding, devdata::DEMO_GAMEPRIMS), nullptr);
        ASSERT_NE(PIC_openarchive(0, "ig.dat", 1704), ARC_NONE);
        // Cleared before the portrait handle is stored; the other way round would lose the handle.
        GAME_field = {};
        GAME_field.portraits = ARC_open("portrait.dat", PIC_PORTRAITDIRECTORY);
        ASSERT_NE(GAME_field.portraits, ARC_NONE);
        GAME_play = {};
        GAME_state = {};
        GAME_state.period = 1;
        GAME_state.timeleft = 300;
        GAME_play.down = 1;
        GAME_play.line = 0;
        // With the line at 0 this makes it first down and ten yards to go.
        GAME_play.firstdown = 10 * YARD;
        VIEW_frameticks = 1;
        layer = OBJ_createlayer(0, 0, nullptr);
        // The overlays are given the layer, so it has to exist by now; stopgame shuts them down
        // before destroying it.
        MSG_init(layer);
    }
    void TearDown() override
    {
        stopgame();
        filetest::stopheaparchives(true, true);
        DriveT::TearDown();
    }
    // Everything but the heap and the drive: a test that drew the overlays
    // closes its display between the two.
    void stopgame()
    {
        MSG_shutdown();
        OBJ_destroylayer(layer);
        // The handle lives in GAME_field, so it is closed before the next line clears it.
        ARC_close(GAME_field.portraits);
        GAME_field = {};
        TASK_shutdown();
        OBJ_shutdown();
        prmSetGlobalPictures(nullptr);
        prmFreePrims();
        PIC_closearchive();
        VIEW_shutdown();
        DISP_settings = saveddisplay;
    }

    // Bytes of the heap in use: an arena of 1000 with 400 free gives 600. Comparing the values
    // before and after an operation shows what it left allocated.
    static uint32_t used()
    {
        HeapStats stats{};
        MEM_stats(&stats);
        return stats.arena - stats.freebytes;
    }
    // Counts lines, not occurrences: a line holding the text twice counts once, and an empty text
    // matches every line.
    static int32_t logged(const std::vector<std::string>& log, const std::string& text)
    {
        return static_cast<int32_t>(std::count_if(
            log.begin(), log.end(), [&](const std::string& line) { return line.find(text) != std::string::npos; }));
    }
    // Returned as a string, so tests compare the characters and keep their copy when the board
    // changes. The index isn't checked.
    static std::string board(uint32_t index) { return MSG_overlay.scoreboard[index]; }
    static int32_t usedslots()
    {
        int32_t n = 0;
        // A slot is in use when its prim is anything but MSG_FREE.
        for (const OverlaySlot& slot : MSG_overlay.slots)
            n += slot.prim != MSG_FREE ? 1 : 0;
        return n;
    }
    // The task list over a number of game ticks, one tick a frame.
    static void ticks(int32_t n)
    {
        // The tasks run after every single tick, so a count of 3 gives three runs and not one run
        // three ticks later. Zero does nothing.
        for (int32_t i = 0; i < n; ++i) {
            TASK_tick();
            TASK_run();
        }
    }

    ArchiveHandle holding = ARC_NONE;
    DisplayLayer* layer = nullptr;
    DisplaySettings saveddisplay = {};
};

} // namespace overlaytest
