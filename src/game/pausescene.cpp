// The paused scene behind an in-game menu: the menu prims and pictures over
// the frozen field, the focus camera, the menu controls; and its undoing.
#include "frontend/feprims.h"
#include "frontend/toolkit.h"
#include "game/fieldmode.h"
#include "game/fieldtext.h"
#include "game/gamesettings.h"
#include "game/onebutton.h"
#include "game/pause.h"
#include "game/pauseint.h"
#include "game/pstat.h"
#include "game/state.h"
#include "graphics/display.h"
#include "graphics/object.h"
#include "graphics/picture.h"
#include "graphics/prm.h"
#include "input/keymap.h"
#include "input/pointer.h"
#include "plays/playcalling.h"
#include "scene/frame.h"
#include "scene/sceneobj.h"

namespace {

constexpr int32_t MENUPRIMS = 59;
constexpr int32_t GAMEPRIMS = 60;
constexpr uint32_t PIXDIRECTORY = 2124;
constexpr int32_t PICTURES[] = {150, 151, 152, 157, 158};
constexpr int32_t WIDEPICTURES[] = {153, 154, 155, 156};
constexpr int32_t LASTPICTURE = 158;
constexpr int16_t PICTUREDEPTH = 11, LASTDEPTH = 3;
constexpr uint32_t SCENEOBJECTS = 12;

struct PausedScene {
    DisplayObject* objects[SCENEOBJECTS];
    uint32_t count;
    int32_t pointermode; // -1: no pointer context was pushed
    uint8_t* gameprims;  // the field's prim set, kept aside while the menu's is loaded
};
PausedScene scene = {{}, 0, -1, nullptr};

void keep(DisplayObject* object)
{
    if (object != nullptr && scene.count < SCENEOBJECTS) scene.objects[scene.count++] = object;
}

void prim(uint16_t number, int16_t x, int16_t y)
{
    PrmCreate create;
    create.prim = number;
    DisplayObject* object = OBJ_create(GAME_field.toplayer, PRM_TYPE, &create);
    if (object != nullptr) prmSetScreenOffset(object, x, y);
    keep(object);
}

void picture(int32_t entry, int16_t x, int16_t y)
{
    if (PAUSE_current.menuarchive == ARC_NONE || ARC_entrysize(PIC_getarchive(), entry) == 0) return;
    PictureCreate create;
    create.picture = entry;
    create.depth = entry == LASTPICTURE ? LASTDEPTH : PICTUREDEPTH;
    create.x = x;
    create.y = y;
    keep(OBJ_create(GAME_field.toplayer, PIC_TYPE, &create));
}

} // namespace

void PAUSE_buildscene()
{
    PauseRun& run = PAUSE_current;
    VIEW_cleartransient();
    scene.pointermode = MOUSE_contextmode();
    if (scene.pointermode >= 0) MOUSE_pushcontext(1, scene.pointermode);
    // The field's objects point into the game's prim set, so its bytes stay
    // where they are while the menu's set is loaded: the entry is detached
    // from the archive (its release then frees nothing) and put back after.
    scene.gameprims = ARC_getentry(GAME_field.holding, GAMEPRIMS);
    if (scene.gameprims != nullptr) ARC_setentryptr(GAME_field.holding, GAMEPRIMS, nullptr);
    prmLoadPrims(GAME_field.holding, MENUPRIMS);
    run.archive = PIC_getarchive();
    // Without the picture archive the menu shows its prims alone.
    char path[ARC_PATHCHARS];
    run.menuarchive = ARC_findpath("pix01.dat", path) != 0 ? PIC_openarchive(0, "pix01.dat", PIXDIRECTORY) : ARC_NONE;
    run.archiveopen = 1;
    scene.count = 0;
    prim(FE_PRIM_PAUSEFRAME, 0, 0);
    if (GAME_field.fieldside != nullptr) SCENE_startfocuscam(GAME_field.fieldside, run.sceneform);
    MENU_settextorigin(640, 480);
    CTRL_setmode(CTRL_MODEMENU);
    const int32_t width = DISP_width(), height = DISP_height();
    const auto x = static_cast<int16_t>((width - 640) / 2), y = static_cast<int16_t>((height - 480) / 2);
    for (int32_t entry : PICTURES)
        picture(entry, x, y);
    prim(FE_PRIM_PAUSEEDGE, x, y);
    if (width > 640) {
        prim(FE_PRIM_PAUSEWIDE, x, y);
        for (int32_t entry : WIDEPICTURES)
            picture(entry, x, y);
    }
    run.practicedefence = GAME_state.practicedefenceoff;
    run.practicemode = GAME_state.practicekind;
    run.practicebook = PAUSE_offencebook();
    if (GAME_play.playcallstate == 0) CTRL_restoreonebutton();
}

void PAUSE_freescene()
{
    for (uint32_t i = scene.count; i-- > 0;)
        OBJ_destroy(GAME_field.toplayer, scene.objects[i]);
    scene.count = 0;
    if (scene.pointermode >= 0) MOUSE_popcontext(scene.pointermode);
    scene.pointermode = -1;
    PAUSE_restorearchive();
    SCENE_stopfocuscam();
    // Loading the game's set releases the menu's; the alternate set, which
    // the field's objects use too, stays as it is.
    if (scene.gameprims != nullptr) ARC_setentryptr(GAME_field.holding, GAMEPRIMS, scene.gameprims);
    scene.gameprims = nullptr;
    prmLoadPrims(GAME_field.holding, GAMEPRIMS);
    CTRL_setmode(CTRL_MODEFIELD);
    const PauseState& p = PAUSE_state;
    if (p.replay == 0 && p.drivesummary == 0 && GAME_state.period != 7 && GAME_play.playcallstate == 0 &&
        (GAME_play.flags & (PLAY_KICKPLAY | PLAY_BALLLIVE)) != 0)
        CTRL_restrictonebutton(0);
}

void PAUSE_restorearchive()
{
    PauseRun& run = PAUSE_current;
    if (run.archiveopen == 0) return;
    run.archiveopen = 0;
    if (run.menuarchive != ARC_NONE) ARC_close(run.menuarchive);
    PIC_setarchive(run.archive);
}

void PAUSE_closeinfobox()
{
    if (MSG_feature.kind == INFO_DOWNDISTANCE || MSG_overlay.holders[MSGHOLD_INFO] < 0) return;
    MSG_feature.timer = 0;
    MSG_frame();
}

void PAUSE_showframe(int32_t on)
{
    DisplayObject* frame = scene.count > 0 ? scene.objects[0] : nullptr;
    if (on == 0) {
        if (frame != nullptr) OBJ_hide(frame);
        SCENE_stopfocuscam();
        return;
    }
    if (frame != nullptr) OBJ_show(frame);
    if (GAME_field.fieldside != nullptr) SCENE_startfocuscam(GAME_field.fieldside, PAUSE_current.sceneform);
}
