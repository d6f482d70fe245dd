// The screen-manager tests' world: the prm tests' drive, heap and fonts, a
// 256 x 192 display drawn through the Direct3D back end into the host's frame
// sink, a keyboard read through the controller slots, the task list, and a
// fixture prim set with a help box, a title, message boxes and a cursor.
// Keys are pressed and released at given frames by a task.
#pragma once

#include "devdata/archive_writer.h"
#include "devdata/holding_writer.h"
#include "frontend/controls.h"
#include "frontend/menu.h"
#include "frontend/screen.h"
#include "graphics/d3d.h"
#include "graphics/displaykind.h"
#include "graphics/prm_fixture.h"
#include "graphics/render.h"
#include "graphics/texpage.h"
#include "host/clock.h"
#include "host/ddmachine.h"
#include "host/framesink.h"
#include "host/inputmachine.h"
#include "input/ctrl.h"
#include "input/device.h"
#include "input/keymap.h"
#include "platform/app.h"
#include "platform/task.h"
#include "scene/frame.h"
#include "support/screen_fixtures.h"

#include <functional>
#include <map>

namespace screentest {

using devdata::PrimColour;
using devdata::PrimDesc;
using devdata::PrimStream;
using devdata::PRIMTEXT_CENTRE;

constexpr uint16_t WIDTH = 256;
constexpr uint16_t HEIGHT = 192;
constexpr ViewportInit SCREEN = {WIDTH, HEIGHT, 16, 7, 56, 72, 600, 3};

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

class ScreenTest : public prmtest::PrmTest {
protected:
    void SetUp() override
    {
        PrmTest::SetUp();
        wasvirtual = HOST_clockisvirtual();
        HOST_clocksetvirtual(true, 1000);
        HOST_ddresetmachine();
        HostDisplayDevice primary = HOST_displaydevicedefault();
        primary.modes.push_back(HostDisplayMode{WIDTH, HEIGHT, 16});
        HOST_ddsetprimary(primary);
        HOST_framereset();
        savedstate = AppState;
        savedkind = DISP_kind;
        AppState = APP_RUNNING;
        DISP_settings.present = 1;
        DISP_settings.fixedmode = 1;
        DISP_settings.fixedstep = 1;
        DISP_settings.interval = 1;
        VIEW_current = nullptr;

        // The fixture's table and packet buffer give way to the frame render's.
        RENDER_destroyotable(table);
        table = nullptr;
        RENDER_freepackets();
        DISP_kind = DISP_KIND_DIRECT3D;
        ASSERT_EQ(TEX_init(TEX_RESIDENTBUDGET), 1u);
        ASSERT_EQ(RENDER_init(RENDER_BACKEND_D3D) & 0xFF, 1u);
        DisplayModeRequest request = {1, WIDTH, HEIGHT, 16};
        DISP_settings.width = WIDTH;
        DISP_settings.height = HEIGHT;
        ASSERT_EQ(RENDER_setmode(&request), 1u);
        VIEW_init(&SCREEN);
        VIEW_setbackground(&VIEW_root, 0, 0, 0);
        OBJ_settypetable(&OBJ_fetypetable);
        screenview = support::screen_viewport(WIDTH, HEIGHT, 0);
        ASSERT_NE(screenview, nullptr);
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
        VIEW_shutdown();
        RENDER_shutdown();
        TEX_shutdown();
        D3D_close();
        HOST_ddresetmachine();
        HOST_framereset();
        AppState = savedstate;
        DISP_kind = savedkind;
        HOST_clocksetvirtual(wasvirtual, 0);
        PrmTest::TearDown();
    }

    // A key pressed at frame `down` (counted by the task from the start) and
    // released at frame `up`.
    static void press(uint32_t key, uint32_t down, uint32_t up)
    {
        script.keys.insert({down, {key, true}});
        script.keys.insert({up, {key, false}});
    }
    static void at(uint32_t frame, std::function<void()> action) { script.actions.insert({frame, std::move(action)}); }

    // The last presented frame as 0x00RRGGBB pixels.
    static std::vector<uint32_t> lastframe()
    {
        HostFrame frame;
        std::vector<uint32_t> rgb;
        if (!HOST_framelast(&frame)) return rgb;
        for (uint32_t y = 0; y < frame.height; y++)
            for (uint32_t x = 0; x < frame.width; x++)
                rgb.push_back(HOST_framergb(frame, x, y));
        return rgb;
    }

    Viewport* screenview = nullptr;

private:
    bool wasvirtual = false;
    int32_t savedstate = 0;
    uint8_t savedkind = 0;
};

} // namespace screentest
