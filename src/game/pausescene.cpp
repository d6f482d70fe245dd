// The paused scene behind an in-game menu: the menu prims and pictures over
// the frozen field, the focus camera, the menu controls; and its undoing.
#include "frontend/feprims.h"
#include "frontend/popup.h"
#include "frontend/toolkit.h"
#include "game/fieldmode.h"
#include "game/fieldtext.h"
#include "game/gamesettings.h"
#include "game/onebutton.h"
#include "game/pause.h"
#include "game/pauseint.h"
#include "game/pstat.h"
#include "game/records/team.h"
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
#include "scene/view.h"

namespace {

constexpr int32_t MENUPRIMS = 59;
constexpr int32_t GAMEPRIMS = 60;
constexpr uint32_t PIXDIRECTORY = 2124;
constexpr int16_t PICTUREDEPTH = 11, BADGEDEPTH = 3;
constexpr int16_t BANNERDEPTH = 10, FIELDBANNERDEPTH = 2;
constexpr uint32_t SCENEOBJECTS = 14;
constexpr int32_t BANNERPICTURES = 2; // each team's name and helmet

// The backdrop's pieces and where each stands from the 640 x 480 frame's
// corner (the frame is centred on a larger screen).  The frame itself, then,
// on screens wider than 640, the four margins around it, sized for 1024 x
// 768 and hanging outward so that the part an 800 x 600 screen shows meets
// the frame.  The badge over the frame's top is the nearest of them.
struct Piece {
    int32_t entry;
    int16_t x, y;
};
constexpr Piece FRAMEPIECES[] = {
    {FE_PIC_PAUSETOP, 0, 0},
    {FE_PIC_PAUSELEFT, 0, FE_PAUSEBANDHEIGHT},
    {FE_PIC_PAUSERIGHT, 640 - FE_PAUSESIDEWIDTH, FE_PAUSEBANDHEIGHT},
    {FE_PIC_PAUSEBOTTOM, 0, 480 - FE_PAUSEBANDHEIGHT},
    {FE_PIC_PAUSEBADGE, 640 - FE_PAUSESIDEWIDTH - FE_PAUSEBADGEWIDTH, 0},
};
constexpr Piece WIDEPIECES[] = {
    {FE_PIC_PAUSEWIDELEFT, -FE_PAUSEMARGINWIDTH, 0},
    {FE_PIC_PAUSEWIDERIGHT, 640, 0},
    {FE_PIC_PAUSEWIDETOP, -FE_PAUSEMARGINWIDTH, -FE_PAUSEMARGINHEIGHT},
    {FE_PIC_PAUSEWIDEBOTTOM, -FE_PAUSEMARGINWIDTH, 480},
};

// The menus over the paused field draw in the field's top view, which on
// the field stands above every other view.  While they are up it stands
// below the views that popups, message boxes and the help open in, which
// then cover the rows they are opened over.
constexpr uint16_t MENUTOPPRIORITY = UI_POPUPVIEWPRIORITY - 1;

struct PausedScene {
    DisplayObject* objects[SCENEOBJECTS];
    uint32_t count;
    int32_t pointermode;    // -1: no pointer context was pushed
    uint8_t* gameprims;     // the field's prim set, kept aside while the menu's is loaded
    uint16_t fieldpriority; // the top view's priority on the field while the menus have it, else 0
};
PausedScene scene = {{}, 0, -1, nullptr, 0};

// The top view moved to the priority given in the list of views.
void topview(uint16_t priority)
{
    Viewport* view = GAME_field.topview;
    if (view == nullptr || view->priority == priority) return;
    VIEW_unlink(view);
    view->priority = priority;
    VIEW_relink(view);
}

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

void picture(const Piece& piece, int16_t x, int16_t y)
{
    if (PAUSE_current.menuarchive == ARC_NONE || ARC_entrysize(PIC_getarchive(), piece.entry) == 0) return;
    PictureCreate create;
    create.picture = piece.entry;
    create.depth = piece.entry == FE_PIC_PAUSEBADGE ? BADGEDEPTH : PICTUREDEPTH;
    create.x = static_cast<int16_t>(x + piece.x);
    create.y = static_cast<int16_t>(y + piece.y);
    DisplayObject* object = OBJ_create(GAME_field.toplayer, PIC_TYPE, &create);
    // A picture is made hidden.
    if (object != nullptr) PIC_show(object);
    keep(object);
}

// The teams' banner pictures the pause box shows stand before the menu's
// backdrop while it is up, and go back behind the field's panels after.
void bannerdepths(int16_t depth)
{
    for (InGameTeam& team : GAME_teams)
        for (int32_t n = 0; n < BANNERPICTURES; ++n)
            if (team.pictures[n] != nullptr) PIC_setdepth(team.pictures[n], depth);
}

} // namespace

void PAUSE_buildscene()
{
    PauseRun& run = PAUSE_current;
    VIEW_cleartransient();
    // The menus' pointer, a quarter of the way across and half way down.
    scene.pointermode = MOUSE_contextmode() >= 0 ? MOUSE_MODESCREEN : -1;
    if (scene.pointermode >= 0) {
        MOUSE_pushcontext(1, scene.pointermode);
        if (PointerContext* pointer = MOUSE_context()) {
            pointer->x = static_cast<int16_t>(DISP_width() / 4);
            pointer->y = static_cast<int16_t>(DISP_height() / 2);
        }
    }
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
    if (GAME_field.topview != nullptr && scene.fieldpriority == 0) {
        scene.fieldpriority = GAME_field.topview->priority;
        topview(MENUTOPPRIORITY);
    }
    prim(FE_PRIM_PAUSEFRAME, 0, 0);
    if (GAME_field.fieldside != nullptr) SCENE_startfocuscam(GAME_field.fieldside, run.sceneform);
    MENU_settextorigin(640, 480);
    CTRL_setmode(CTRL_MODEMENU);
    const int32_t width = DISP_width(), height = DISP_height();
    const auto x = static_cast<int16_t>((width - 640) / 2), y = static_cast<int16_t>((height - 480) / 2);
    for (const Piece& piece : FRAMEPIECES)
        picture(piece, x, y);
    prim(FE_PRIM_PAUSEEDGE, x, y);
    if (width > 640) {
        prim(FE_PRIM_PAUSEWIDE, x, y);
        for (const Piece& piece : WIDEPIECES)
            picture(piece, x, y);
    }
    bannerdepths(BANNERDEPTH);
    run.practicedefence = GAME_state.practicedefenceoff;
    run.practicemode = GAME_state.practicekind;
    run.practicebook = PAUSE_offencebook();
    if (GAME_play.playcallstate == 0) CTRL_restoreonebutton();
}

void PAUSE_freescene()
{
    // A popup the menus left open (the program quit under it) goes with the
    // menu's prims, which its frame draws from: the field's frames after the
    // pause drew it from the released set.
    if (PopupMenu* popup = UI_popup()) UI_popupclose(popup);
    bannerdepths(FIELDBANNERDEPTH);
    for (uint32_t i = scene.count; i-- > 0;)
        OBJ_destroy(GAME_field.toplayer, scene.objects[i]);
    scene.count = 0;
    if (scene.fieldpriority != 0) topview(scene.fieldpriority);
    scene.fieldpriority = 0;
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
    // The whole backdrop goes while the field is shown through the camera.
    for (uint32_t i = 0; i < scene.count; ++i)
        if (on == 0)
            OBJ_hide(scene.objects[i]);
        else
            OBJ_show(scene.objects[i]);
    if (on == 0) {
        SCENE_stopfocuscam();
        return;
    }
    if (GAME_field.fieldside != nullptr) SCENE_startfocuscam(GAME_field.fieldside, PAUSE_current.sceneform);
}
