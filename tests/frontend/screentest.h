// The screen-manager tests' world: the prm tests' display (drive, heap, fonts
// and a 256 x 192 screen drawn through the Direct3D back end), a keyboard read
// through the controller slots, the task list, and the demo set's menu prims
// (help box, title, message boxes, cursor) with a fixture screen.  Keys are pressed and
// released at given frames by a task.
#pragma once

#include "devdata/archive_writer.h"
#include "devdata/demoset.h"
#include "devdata/holding_writer.h"
#include "frontend/controls.h"
#include "frontend/menu.h"
#include "frontend/screen.h"
#include "frontend/toolkit.h"
#include "graphics/prm_fixture.h"
#include "host/inputmachine.h"
#include "input/ctrl.h"
#include "input/device.h"
#include "input/keymap.h"
#include "platform/task.h"

#include <functional>
#include <map>

namespace screentest {

using devdata::PrimDesc;
using devdata::PrimStream;

constexpr uint16_t WIDTH = prmtest::DISPLAYWIDTH;
constexpr uint16_t HEIGHT = prmtest::DISPLAYHEIGHT;
constexpr uint16_t MENUPRIM = 1100;
constexpr uint16_t TABLEPRIM = 1104;
constexpr uint16_t TALLPRIM = 1108;
constexpr uint16_t BARPRIM = 1112;

// The menus' prims of the demo set, and the fixture screen: a grey field
// with a stripe over the layout's middle, 192..448 by 144..336, which is what
// the 256 x 192 screen shows.
inline std::map<uint32_t, PrimDesc> fixtureprims()
{
    std::map<uint32_t, PrimDesc> prims;
    devdata::demo_menuprims(prims);
    PrimStream screen;
    screen.rect(0, {{0, 160, 0}}, 192, 300, 448, 316).rect(0, {{96, 96, 96}}, 192, 144, 448, 336);
    prims[1000 / 4] = devdata::bare_prim(screen);
    // The menu and list tests' layouts: a 13-row menu of two columns with row
    // hot spots and arrows, a 5 x 5 table with its arrows, a 10-row list.
    devdata::ControlLayout menu;
    menu.rows = 13;
    menu.columns = 2;
    menu.left = 210;
    menu.top = 150;
    menu.rowstep = 14;
    menu.columnstep = 50;
    menu.width = 60;
    menu.rowspots = menu.rowarrows = true;
    prims[MENUPRIM / 4] = devdata::demo_controlprim(menu);
    devdata::ControlLayout table;
    table.firstslot = 1;
    table.rows = table.columns = 5;
    table.left = 340;
    table.top = 170;
    table.rowstep = 16;
    table.columnstep = 20;
    table.width = 20;
    table.listarrows = true;
    prims[TABLEPRIM / 4] = devdata::demo_controlprim(table);
    devdata::ControlLayout tall;
    tall.firstslot = 1;
    tall.rows = 10;
    tall.rowsitem = true;
    prims[TALLPRIM / 4] = devdata::demo_controlprim(tall);
    prims[BARPRIM / 4] = devdata::demo_cursorbarprim(1);
    return prims;
}

// Key presses (down) and releases (up) by frame, played by a task.
struct KeyScript {
    std::multimap<uint32_t, std::pair<uint32_t, bool>> keys;
    std::multimap<uint32_t, std::function<void()>> actions;
    uint32_t frame = 0;
    int device = -1;
};
inline KeyScript script;

inline void playscript(Task*)
{
    KeyScript& s = script;
    auto keys = s.keys.equal_range(s.frame);
    for (auto it = keys.first; it != keys.second; ++it)
        HOST_inputkey(s.device, it->second.first, it->second.second);
    auto actions = s.actions.equal_range(s.frame);
    for (auto it = actions.first; it != actions.second; ++it)
        it->second();
    s.frame++;
}

class ScreenTest : public prmtest::PrmDisplayTest {
protected:
    void SetUp() override
    {
        PrmDisplayTest::SetUp();
        // One game tick a frame.
        DISP_settings.fixedmode = 1;
        DISP_settings.fixedstep = 1;
        DISP_settings.interval = 1;
        VIEW_tickstamp = DISP_gameticks;
        // The front end's entry parks new bars at the bottom-right corner of
        // the layout; a screen drawn first in the process must not find them
        // at the top left.
        MENU_settextorigin(640, 480);

        std::vector<devdata::ArchiveMember> members(devdata::kHoldingEntries, devdata::stored_member({}));
        members[59] = devdata::stored_member(devdata::make_primset(fixtureprims()));
        std::map<uint32_t, PrimDesc> alternate = {{devdata::altindex(1), devdata::demo_buttonprim()}};
        devdata::demo_controlaltprims(alternate);
        members[62] = devdata::stored_member(devdata::make_primset(alternate));
        members[devdata::kHoldingProjectEntry] = devdata::stored_member(devdata::ff_project(devdata::ff_gameeffects()));
        put("holding.dat", devdata::make_archive(members).bytes);
        archive = ARC_open("holding.dat", devdata::kHoldingEntries * devdata::ARCHIVE_ENTRYBYTES);
        ASSERT_NE(archive, ARC_NONE);
        ASSERT_NE(prmLoadPrims(archive, 59), nullptr);

        HOST_inputreset();
        HostInputDeviceSpec keyboard;
        ASSERT_TRUE(HOST_inputspec("keyboard", "keys", &keyboard));
        HOST_inputsetdevices({keyboard});
        CTRL_started = 0;
        ASSERT_GE(CTRL_init(), 1u);
        TASK_init(16);
        script = {};
        script.device = HOST_inputfind("keys");
        TASK_add(playscript, 1, 0);
    }

    void TearDown() override
    {
        if (SCREEN_manager) SCREEN_destroy();
        UI_destroycontrols();
        TASK_shutdown();
        CTRL_devshutdown();
        HOST_inputreset();
        PrmDisplayTest::TearDown();
    }

    // The fixture's prims and the front end's screens in one set, written to
    // "front.dat" and loaded from it in place of the fixture's own; the caller
    // closes the archive.
    void loadfrontendprims(ArchiveHandle* front)
    {
        std::map<uint32_t, PrimDesc> prims = fixtureprims();
        devdata::demo_frontendprims(prims);
        std::vector<devdata::ArchiveMember> members(devdata::kHoldingEntries, devdata::stored_member({}));
        members[59] = devdata::stored_member(devdata::make_primset(prims));
        put("front.dat", devdata::make_archive(members).bytes);
        prmFreePrims();
        *front = ARC_open("front.dat", devdata::kHoldingEntries * devdata::ARCHIVE_ENTRYBYTES);
        ASSERT_NE(*front, ARC_NONE);
        ASSERT_NE(prmLoadPrims(*front, 59), nullptr);
    }

    // A key pressed at frame `down` (counted by the task from the start) and
    // released at frame `up`.
    static void press(uint32_t key, uint32_t down, uint32_t up)
    {
        script.keys.insert({down, {key, true}});
        script.keys.insert({up, {key, false}});
    }
    static void at(uint32_t frame, std::function<void()> action) { script.actions.insert({frame, std::move(action)}); }
};

} // namespace screentest
