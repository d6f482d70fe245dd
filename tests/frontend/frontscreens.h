// The world of the file, selection and configuration screens' tests: the
// screen tests' display and keyboard with the front end's prims, a save store
// on drive T: whose "save" folder the tests fill, and the pointer's context.
#pragma once

#include "devdata/demoset.h"
#include "frontend/feprims.h"
#include "frontend/filekinds.h"
#include "frontend/frontend.h"
#include "frontend/screen.h"
#include "frontend/usersettings.h"
#include "graphics/portrait.h"
#include "graphics/prm.h"
#include "host/cmdline.h"
#include "input/pointer.h"
#include "menutest.h"
#include "platform/app.h"
#include "platform/save.h"
#include "support/program_folder.h"

#include <cstring>
#include <string>

namespace frontscreens {

using screentest::script;

// A screen of nothing for the screens under test to be pushed over.
inline void baseenter(void*) {}
inline int32_t basehandled(void*, Control*, int32_t)
{
    return SCREEN_HANDLED;
}
inline const ScreenDescriptor BASE = {
    baseenter, basehandled, nullptr, nullptr, "BASEscreen", nullptr, SCREEN_DEFAULTBACKDROP, 0xFF, 0, SCREEN_ESCSTAYS};

class FrontScreens : public screentest::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(loadfrontendprims(&front));

        HOST_setcommandline("\"T:\\pigskin3d.exe\"");
        uint8_t header[SAVE_HEADERBYTES] = {'K', 'V', '9', '8', 0, 32, 0};
        SAVE_openstore(header);
        std::memcpy(slots, FE_saveslots, sizeof slots);
        for (int16_t& slot : FE_saveslots)
            slot = -1;
        for (int32_t kind : {0, 4, 6, 7, 8})
            FE_saveslots[kind] = SAVE_createimage(FE_chunksets[kind]);
        FE_saveslots[FE_KIND_DRAFT] = FE_saveslots[FE_KIND_TOURNAMENT] = FE_saveslots[FE_KIND_SEASON];
        kept = FE_usersettings;
        FE_defaultrecord(&FE_usersettings);
        AppState = APP_RUNNING;
        HOST_msgboxscript({});
        HOST_msgboxtaken();
        put("mouse1.dat", support::mouse1_archive());
        MOUSE_init();
        MOUSE_pushcontext(0, 0);
    }
    void TearDown() override
    {
        if (SCREEN_manager) SCREEN_destroy();
        // A test that destroys the screens without leaving them leaves the
        // portrait slots open; their archive handle, buffers and tasks must
        // not reach the next test, whose archives reuse the handles.
        if (PIC_portraits.count) PIC_closeportraits();
        MOUSE_shutdown();
        SAVE_freeall();
        SAVE_freelist();
        std::memcpy(FE_saveslots, slots, sizeof slots);
        FE_usersettings = kept;
        AppState = APP_RUNNING;
        HOST_msgboxscript({});
        ARC_close(front);
        ScreenTest::TearDown();
    }
    // A line of the statistics card (FE_STATSCARD* slots).
    static std::string card(int32_t slot)
    {
        if (!SCREEN_manager) return "<no screen>";
        for (DisplayObject* o = SCREEN_manager->screenlayer->first; o; o = o->next) {
            if (o->type != PRM_TYPE) continue;
            const PrmStringTable* strings = PRM_instance(o)->strings;
            if (strings && strings->count == FE_STATSCARDSLOTS)
                return strings->texts[slot - 1] ? strings->texts[slot - 1] : "";
        }
        return "<no card>";
    }
    // A file of the save folder on drive T:.
    void putsave(const std::string& name, const std::vector<uint8_t>& bytes) const { put("save/" + name, bytes); }
    bool saved(const std::string& name) const { return std::filesystem::exists(dir / "save" / name); }
    // Frames of the screen machine (or of a box running inside one).
    static void steps(uint32_t frames)
    {
        for (uint32_t i = 0; i < frames && SCREEN_manager; i++)
            SCREEN_step();
    }
    // A key pressed now, then frames until it has been seen.
    static void key(uint32_t code, uint32_t frames = 6)
    {
        press(code, script.frame + 1, script.frame + 3);
        steps(frames);
    }
    static void running()
    {
        for (int i = 0; i < 40 && SCREEN_manager && SCREEN_manager->state != SCREEN_RUNNING; i++)
            SCREEN_step();
    }

    ArchiveHandle front = ARC_NONE;
    int16_t slots[FE_FILEKINDS] = {};
    UserSettings kept;
};

} // namespace frontscreens
