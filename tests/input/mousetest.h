// The pointer tests' world: the input tests' machine with a keyboard and a
// mouse, views, the front-end display-object types, "mouse1.dat" in the
// program folder, prim sets in "prims.dat", and routines for prm items that
// note their calls.
#pragma once

#include "devdata/archive_writer.h"
#include "devdata/prim_writer.h"
#include "graphics/object.h"
#include "graphics/objtypes.h"
#include "graphics/palette.h"
#include "graphics/picture.h"
#include "graphics/prm.h"
#include "host/cursor.h"
#include "input/inputtest.h"
#include "input/mouse.h"
#include "scene/view.h"
#include "support/program_folder.h"
#include "support/trace.h"

#include <map>
#include <string>
#include <vector>

namespace mousetest {

constexpr ViewportInit SCREEN = {640, 480, 16, 7, 56, 72, 600, 3};

// What the item routines were called with, as "press 7" (routine and user
// value), in order.
inline std::vector<std::string> calls;
// Answers of the press and second-press routines by user value (1 when not given).
inline std::map<intptr_t, int32_t> answers;

inline int32_t noted(const char* what, intptr_t value)
{
    calls.push_back(std::string(what) + " " + std::to_string(value));
    auto at = answers.find(value);
    return at == answers.end() ? 1 : at->second;
}
inline int32_t onenter(int32_t, int32_t, intptr_t value)
{
    noted("enter", value);
    return 1;
}
inline int32_t onleave(int32_t, int32_t, intptr_t value)
{
    return noted("leave", value);
}
inline int32_t onpress(int32_t, int32_t, intptr_t value)
{
    return noted("press", value);
}
inline int32_t onsecond(int32_t, int32_t, intptr_t value)
{
    return noted("second", value);
}

// An item of a prim's item table: key and rectangle.
inline devdata::PrimItem item(uint16_t key, int16_t x, int16_t y, uint16_t w, uint16_t h)
{
    devdata::PrimItem out;
    out.key = key;
    const int16_t words[4] = {x, y, static_cast<int16_t>(w), static_cast<int16_t>(h)};
    for (int i = 0; i < 4; i++) {
        out.rest[2 * i] = static_cast<uint8_t>(words[i] & 0xFF);
        out.rest[2 * i + 1] = static_cast<uint8_t>((words[i] >> 8) & 0xFF);
    }
    return out;
}

class MouseTest : public inputtest::InputTest {
protected:
    void SetUp() override
    {
        InputTest::SetUp();
        PAL_init();
        saveddisplay = DISP_settings;
        DISP_settings.width = 640;
        DISP_settings.height = 480;
        VIEW_init(&SCREEN);
        OBJ_settypetable(&OBJ_fetypetable);
        screen = OBJ_createlayer(0, 0, nullptr);
        put("game/mouse1.dat", support::mouse1_archive());
        HOST_cursorreset();
        calls.clear();
        answers.clear();
        PENDING_record();
    }

    void TearDown() override
    {
        MOUSE_shutdown();
        PENDING_taken();
        OBJ_shutdown();
        prmSetGlobalPictures(nullptr);
        prmFreePrims();
        if (prims != ARC_NONE) ARC_close(prims);
        VIEW_shutdown();
        DISP_settings = saveddisplay;
        PAL_shutdown();
        InputTest::TearDown();
    }

    // A keyboard and a mouse; the pointer started and a screen's context
    // (mode 1) pushed.
    void startpointer(int32_t mode = MOUSE_MODESCREEN)
    {
        start({inputtest::device("keyboard", "keys"), inputtest::device("mouse", "rat")});
        mouse = HOST_inputfind("rat");
        MOUSE_init();
        MOUSE_pushcontext(0, mode);
    }

    // One game tick in which the mouse moved by (dx, dy) with its buttons as
    // given: the poll runs the pointer.  The mouse slot's mask.
    ControllerButtons step(int32_t dx = 0, int32_t dy = 0, bool button1 = false, bool button2 = false)
    {
        HOST_inputmove(mouse, dx, dy, 0);
        HOST_inputbutton(mouse, 0, button1);
        HOST_inputbutton(mouse, 1, button2);
        tick();
        int32_t slot = MOUSE_getcontrollerslot();
        // A mouse at rest for long has its movement scaled down: not here.
        CTRL_devices[CTRL_slots[slot].device].lastactive = CTRL_now();
        CTRL_pollraw();
        return CTRL_getbuttons(slot);
    }

    static PointerContext& context() { return *MOUSE_context(); }
    static void pointat(int16_t x, int16_t y)
    {
        context().x = x;
        context().y = y;
    }

    // "prims.dat" with the main set at entry 59 (the alternate set, empty, at 62), loaded.
    void loadprims(const std::map<uint32_t, devdata::PrimDesc>& main)
    {
        std::vector<devdata::ArchiveMember> members(63, devdata::stored_member({}));
        members[59] = devdata::stored_member(devdata::make_primset(main));
        members[62] = devdata::stored_member(devdata::make_primset({}));
        put("game/prims.dat", devdata::make_archive(members).bytes);
        prims = ARC_open("prims.dat", 63 * devdata::ARCHIVE_ENTRYBYTES);
        ASSERT_NE(prims, ARC_NONE);
        ASSERT_NE(prmLoadPrims(prims, 59), nullptr);
    }

    // A main-set prim (index) with a block and these items.
    static devdata::PrimDesc itemprim(const std::vector<devdata::PrimItem>& items)
    {
        devdata::PrimDesc desc = devdata::block_prim(devdata::PrimStream(), {});
        desc.items = items;
        return desc;
    }

    DisplayObject* create(uint32_t index, int16_t depth)
    {
        PrmCreate record;
        record.prim = static_cast<uint16_t>(4 * index);
        record.depth = depth;
        return OBJ_create(screen, PRM_TYPE, &record);
    }

    // Installs routines on the object's item of that key: user value, flags.
    static PrimOverride* install(DisplayObject* object, uint16_t key, intptr_t value, int32_t flags)
    {
        PrimOverride record;
        record.enter = onenter;
        record.leave = onleave;
        record.press = onpress;
        record.secondpress = onsecond;
        record.flags = flags;
        record.value = value;
        return prmSetOverrideByKey(&PRM_instance(object)->head, key, &record);
    }

    static std::vector<std::string> taken()
    {
        std::vector<std::string> out;
        out.swap(calls);
        return out;
    }

    int mouse = -1;
    DisplayLayer* screen = nullptr;
    ArchiveHandle prims = ARC_NONE;
    DisplaySettings saveddisplay = {};
};

} // namespace mousetest
