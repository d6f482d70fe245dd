// The screen-manager tests' world: the prm tests' display (drive, heap, fonts
// and a 256 x 192 screen drawn through the Direct3D back end), a keyboard read
// through the controller slots, the task list, and a fixture prim set with a
// help box, a title, message boxes and a cursor.  Keys are pressed and
// released at given frames by a task.
#pragma once

#include "devdata/archive_writer.h"
#include "devdata/holding_writer.h"
#include "frontend/controls.h"
#include "frontend/menu.h"
#include "frontend/screen.h"
#include "graphics/prm_fixture.h"
#include "host/inputmachine.h"
#include "input/ctrl.h"
#include "input/device.h"
#include "input/keymap.h"
#include "platform/task.h"

#include <functional>
#include <map>

namespace screentest {

using devdata::PrimColour;
using devdata::PrimDesc;
using devdata::PrimStream;
using devdata::PRIMTEXT_CENTRE;

constexpr uint16_t WIDTH = prmtest::DISPLAYWIDTH;
constexpr uint16_t HEIGHT = prmtest::DISPLAYHEIGHT;

// A button's mouse item: 64 x 12 from its sub-prim's place.
inline PrimDesc buttonprim()
{
    PrimStream stream;
    stream.rect(0, {{90, 90, 160}}, 0, 0, 64, 12);
    PrimDesc prim = devdata::block_prim(stream, {1});
    prim.items[0].rest[4] = 64; // width
    prim.items[0].rest[6] = 12; // height
    return prim;
}

// A box prim with three line slots and n label slots (and the mouse
// sub-prims 21.. of the labels when buttons is true); the layout's middle,
// 192..448 by 144..336, is what the 256 x 192 screen shows.
inline PrimDesc boxprim(uint32_t labels, bool buttons, PrimColour fill)
{
    PrimStream stream;
    for (uint8_t i = 0; i < 3; i++)
        stream.slottext(false, 0, 320, static_cast<int16_t>(180 + 14 * i), static_cast<uint8_t>(1 + i),
                        PRIMTEXT_CENTRE);
    for (uint8_t i = 0; i < labels; i++) {
        int16_t y = static_cast<int16_t>(236 + 20 * i);
        stream.slottext(false, 0, 320, static_cast<int16_t>(y + 2), static_cast<uint8_t>(4 + i), PRIMTEXT_CENTRE);
        if (buttons) stream.subprim(1, static_cast<uint8_t>(21 + i), 288, y);
    }
    stream.rect(6, {fill, {16, 16, 48}}, 208, 168, 432, 312).rect(0, {{255, 255, 255}}, 206, 166, 434, 314);
    return devdata::bare_prim(stream);
}

// Every prim the screens and boxes ask for.
inline std::map<uint32_t, PrimDesc> fixtureprims()
{
    std::map<uint32_t, PrimDesc> prims;
    PrimStream help;
    for (uint8_t i = 0; i < 11; i++)
        help.slottext(false, 0, 200, static_cast<int16_t>(150 + 9 * i), static_cast<uint8_t>(1 + i));
    help.rect(0, {{0, 64, 0}}, 196, 146, 444, 252);
    prims[8 / 4] = devdata::bare_prim(help);
    PrimStream title;
    title.slottext(false, 0, 200, 146, 1).rect(0, {{120, 40, 0}}, 196, 144, 320, 156);
    prims[128 / 4] = devdata::bare_prim(title);
    const uint32_t boxes[4][2] = {{800, 768}, {776, 776}, {792, 760}, {784, 752}};
    for (uint32_t n = 0; n < 4; n++) {
        prims[boxes[n][0] / 4] = boxprim(n, true, {40, 90, 200});
        prims[boxes[n][1] / 4] = boxprim(n, true, {200, 90, 40});
    }
    for (uint32_t backdrop = 816; backdrop <= 872; backdrop += 8) {
        PrimStream shade;
        shade.rect(5, {{0, 0, 0}}, 192, 144, 448, 336);
        prims[backdrop / 4] = devdata::bare_prim(shade);
    }
    PrimStream cursor;
    cursor.rect(0, {{255, 220, 0}}, -8, 2, -2, 8);
    prims[880 / 4] = devdata::bare_prim(cursor);
    // The fixture screen: a grey field with a stripe.
    PrimStream screen;
    screen.rect(0, {{0, 160, 0}}, 192, 300, 448, 316).rect(0, {{96, 96, 96}}, 192, 144, 448, 336);
    prims[1000 / 4] = devdata::bare_prim(screen);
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

        std::vector<devdata::ArchiveMember> members(devdata::kHoldingEntries, devdata::stored_member({}));
        members[59] = devdata::stored_member(devdata::make_primset(fixtureprims()));
        members[62] = devdata::stored_member(devdata::make_primset({{devdata::altindex(1), buttonprim()}}));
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
