// The drive summary's showing: the record and its arrows, panel and camera
// built over the frozen field, the loop that steps through the plays, and
// everything given back afterwards.
#include "frontend/help.h"
#include "frontend/scrollbar.h"
#include "game/drive.h"
#include "game/fieldmode.h"
#include "game/officials.h"
#include "game/pause.h"
#include "game/pauseint.h"
#include "game/replay.h"
#include "game/state.h"
#include "game/team.h"
#include "graphics/object.h"
#include "graphics/picture.h"
#include "graphics/prm.h"
#include "input/ctrl.h"
#include "input/keymap.h"
#include "input/mouse.h"
#include "onfield/actor.h"
#include "onfield/ball.h"
#include "onfield/camera.h"
#include "onfield/records/actor.h"
#include "onfield/records/play.h"
#include "platform/app.h"
#include "platform/framestate.h"
#include "platform/heap.h"
#include "platform/report.h"
#include "platform/task.h"
#include "scene/frame.h"
#include "scene/sceneobj.h"
#include "scene/view.h"
#include "scene/vlist.h"
#include "sound/fx.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

constexpr uint16_t PANELPRIM = 56;
constexpr uint32_t DRIVEPIXDIRECTORY = 2124; // "pix01.dat", where the backdrop is
constexpr int32_t BACKDROP = 164;
constexpr int16_t BACKDROPX = 566, BACKDROPY = 24; // over the panel's top right
constexpr int16_t PANELDEPTH = 6, BACKDROPDEPTH = 7;
// The panel's buttons: sub-prims 0 (up) and 1 (down), the scroll bar's
// track and thumb, and the keys of its help and leave spots.
constexpr int32_t UPBUTTON = 0, DOWNBUTTON = 1, BARTRACK = 30, BARTHUMB = 31;
constexpr int32_t HELPEVENT = 3, LEAVEEVENT = 4;
constexpr int16_t HELPDEPTH = 2; // over the panel
constexpr int32_t HELPLINES = 10;
constexpr const char* HELPTEXT =
    "KEYBOARD:|   ~G ~I = SCROLL PLAYS.|   SPACEBAR, ESC = PREVIOUS SCREEN.|MOUSE, LEFT CLICK "
    "ON:|   ~G ~I SCROLLBAR = SCROLL PLAYS.|JOYSTICK:|   ~G ~I = SCROLL PLAYS.|   START, "
    "BUT3 = PREVIOUS SCREEN.";
constexpr int32_t SCREENWIDTH = 640;
constexpr int32_t SLIDESTEP = 10; // pixels per game tick
constexpr int32_t BLINKTICKS = 30;
constexpr int32_t SETTLESTEPS = 70;
constexpr int32_t CAMERAMODE = 14, CAMERATURN = 3071, CAMERACUE = 2;
constexpr uint32_t BUTTON_UP = 0x100000, BUTTON_DOWN = 0x400000, BUTTON_HELP = 0x10000000;
constexpr uint32_t BUTTON_LEAVE = 0x20000000 | 0x80000;
constexpr int32_t SOUND_MOVE = 35, SOUND_LEAVE = 36, SOUND_HELP = 39;
constexpr int32_t LEAVEVOLUME = 105, VOLUME = 127;
constexpr int32_t SLIDEFRAMES = 80; // the slide out never takes longer
constexpr uint8_t BLINKBIT = 0x02;
constexpr int32_t PLAYLINESLOT = 4; // fields 3 and 4: the prim's slots count from 1

// The showing the panel's pointer callbacks act on.
DriveSummary* driveshowing = nullptr;

void flags(DisplayObject* object, int32_t mask, int32_t set)
{
    if (object == nullptr) return;
    object->flags = static_cast<uint8_t>(set != 0 ? object->flags | mask : object->flags & mask);
}

// The buttons of the pausing controller (any controller when none paused).
uint32_t heldbuttons()
{
    uint32_t held = 0;
    const uint8_t controller = PAUSE_state.controller;
    for (uint32_t s = 0; s < CTRL_slotcount && s < CTRL_SLOTS; ++s)
        if (controller == PAUSE_ANYCONTROLLER || controller == s) held |= CTRL_slots[s].state;
    return held;
}

DisplayObject* makearrow(const DriveArrow& a)
{
    VertexListRecord record = {};
    record.points[0] = {a.x, a.starty, 0, 0};
    record.points[1] = {a.x + DRIVE_YARD, a.starty, 0, 0};
    record.points[2] = {a.x + DRIVE_YARD / 2, a.tipy, 0, 0};
    record.points[3] = record.points[2];
    record.red = a.red;
    record.green = a.green;
    record.blue = a.blue;
    if (GAME_field.scenelayer == nullptr) return nullptr;
    return OBJ_create(GAME_field.scenelayer, VLIST_TYPE, &record);
}

// The ball node the camera follows stands on the play's arrow.
void aim(DriveSummary* drive, int32_t play)
{
    const DriveArrow& a = drive->geometry[play];
    if (DisplayObject* ball = ONF_play.ball) {
        ball->x = a.x + DRIVE_YARD / 2;
        ball->y = a.cameramark;
        ball->z = 0;
    }
    CAM_main.orbitoffset = a.cameraoffset;
}

// The panel slides by its object's place, not its screen offset: the text
// pictures the prim makes at its first drawing follow the object's moves,
// while a screen offset moves only the shapes drawn afresh each frame.
void slidepanel(DriveSummary* drive)
{
    if (drive->panel != nullptr) {
        const int32_t dx = drive->panelx - drive->panel->x;
        drive->panel->x = drive->panelx;
        // The bar keeps its track's place on the screen: it goes along.
        UI_scrollbarmove(drive->bar, dx, 0);
    }
    // The picture stands at its own place plus its object's.
    if (drive->backdrop != nullptr) drive->backdrop->x = drive->panelx;
}

// Button 0 asks for the previous play, button 1 the next, the help spot
// the help and the leave spot ends the showing.
int32_t drivepanelpress(int32_t, int32_t, intptr_t event)
{
    if (driveshowing == nullptr) return 1;
    if (event == UPBUTTON) driveshowing->pointerevents = BUTTON_UP;
    if (event == DOWNBUTTON) driveshowing->pointerevents = BUTTON_DOWN;
    if (event == HELPEVENT) driveshowing->pointerevents = BUTTON_HELP;
    if (event == LEAVEEVENT) driveshowing->exit = 1;
    return 2;
}

void driveinstallbuttons(DriveSummary* drive)
{
    PrmInstance* instance = PRM_instance(drive->panel);
    PrimOverride record;
    prmClearOverride(&record);
    record.press = drivepanelpress;
    record.flags = PRM_ITEMENABLED;
    for (int32_t button : {UPBUTTON, DOWNBUTTON}) {
        record.value = button;
        if (SubPrim* sub = prmFindSubPrim(instance, button))
            for (uint32_t item = 0; item < sub->itemcount; ++item)
                prmSetOverride(sub, static_cast<int32_t>(item), &record);
    }
    for (int32_t event : {HELPEVENT, LEAVEEVENT}) {
        record.value = event;
        prmSetOverrideByKey(&instance->head, event, &record);
    }
}

// A scroll-bar selection moves to the play the bar stands on.
void drivebarmoved(ScrollBar*, intptr_t user)
{
    auto* drive = reinterpret_cast<DriveSummary*>(user);
    if (drive->barplay == drive->selected) return;
    SND_playfx(SOUND_MOVE, VOLUME, 0);
    DRIVE_select(drive, drive->barplay);
}

void drivemakebar(DriveSummary* drive)
{
    ScrollBarSetup setup;
    setup.prim = drive->panel;
    setup.track = BARTRACK;
    setup.thumb = BARTHUMB;
    setup.value = &drive->barplay;
    setup.maximum = static_cast<int16_t>(drive->playcount - 1);
    setup.flags = UI_BARHORIZONTAL | UI_BARJUMP;
    setup.routine = drivebarmoved;
    setup.user = reinterpret_cast<intptr_t>(drive);
    drive->bar = UI_scrollbarcreate(&setup);
}

// The backdrop from "pix01.dat", which is not open while the field is.
void drivemakebackdrop(DriveSummary* drive)
{
    char path[ARC_PATHCHARS];
    if (ARC_findpath("pix01.dat", path) == 0) return;
    const ArchiveHandle previous = PIC_getarchive();
    const ArchiveHandle pictures = PIC_openarchive(0, "pix01.dat", DRIVEPIXDIRECTORY);
    if (pictures == ARC_NONE) {
        PIC_setarchive(previous);
        return;
    }
    PIC_setarchive(pictures);
    if (ARC_entrysize(pictures, BACKDROP) != 0) {
        PictureCreate picture;
        picture.picture = BACKDROP;
        picture.depth = BACKDROPDEPTH;
        picture.x = BACKDROPX;
        picture.y = BACKDROPY;
        // A picture is made hidden.
        drive->backdrop = OBJ_create(GAME_field.toplayer, PIC_TYPE, &picture);
        PIC_show(drive->backdrop);
    }
    PIC_closearchive();
    PIC_setarchive(previous);
}

// The chosen play's two lines are shown again from their strings.
void showplaytext(DriveSummary* drive, int32_t play)
{
    DRIVE_playtext(drive, play);
    if (drive->panel == nullptr) return;
    prmReleaseSlot(drive->panel, PLAYLINESLOT);
    prmReleaseSlot(drive->panel, PLAYLINESLOT + 1);
}

void report(const DriveSummary* drive)
{
    APP_report("DRIVE %d/%u %s %s\n", drive->selected + 1, drive->playcount, drive->playtext[0], drive->playtext[1]);
}

} // namespace

void PAUSE_setobjectflags(int32_t mask, int32_t set)
{
    for (int32_t side = 0; side < 2; ++side)
        for (int32_t i = 0; i < 11; ++i)
            if (ActorRecord* actor = ACT_lookup(side, i)) flags(actor->figure, mask, set);
    for (ActorRecord* official : RULE_officials.records)
        if (official != nullptr) flags(official->figure, mask, set);
    flags(ONF_play.ball, mask, set);
    flags(BALL_state.shadow, mask, set);
    if ((mask & 0x1) == 0) {
        flags(RULE_officials.line, mask, set);
        flags(RULE_officials.flag, mask, set);
    }
}

DriveSummary* DRIVE_build()
{
    auto* drive = static_cast<DriveSummary*>(MEM_alloc(0, sizeof(DriveSummary)));
    if (drive == nullptr) return nullptr;
    new (drive) DriveSummary{};
    DRIVE_fillfields(drive);
    if (drive->playcount == 0) {
        MEM_free(0, drive);
        return nullptr;
    }
    SCENE_hidesidelines();
    drive->controlmode = static_cast<uint8_t>(CTRL_slots[0].mode);
    CTRL_setmode(CTRL_MODEMENU);
    REPLAY_savescene();
    if (GAME_mainview != nullptr && VIEW_isflipped(GAME_mainview) != 0) {
        drive->mirrored = 1;
        VIEW_clearflipped(GAME_mainview);
    }
    PAUSE_setobjectflags(-2, 0);
    drive->camera = CAM_main;
    if (ONF_play.ball != nullptr) CAM_settarget(&CAM_main, ONF_play.ball);
    CAM_setcue(CAMERACUE);

    drive->pictures[0] = GAME_teams[drive->team].pictures[3];
    drive->pictures[1] = GAME_teams[drive->team].pictures[2];
    drive->pictures[2] = GAME_field.screenpictures[5];
    drive->pictures[3] = GAME_field.screenpictures[6];
    drive->picturetable = {4, drive->pictures};
    drive->savedpictures = prmSetGlobalPictures(&drive->picturetable);
    DRIVE_playtext(drive, 0);
    if (GAME_field.toplayer != nullptr) {
        PrmCreate create;
        create.prim = PANELPRIM;
        create.strings = &drive->strings;
        create.depth = PANELDEPTH;
        drive->panel = OBJ_create(GAME_field.toplayer, PRM_TYPE, &create);
        drivemakebackdrop(drive);
        if (drive->panel != nullptr) {
            driveshowing = drive;
            driveinstallbuttons(drive);
            drivemakebar(drive);
        }
        drive->panelx = SCREENWIDTH + 10;
        slidepanel(drive);
    }
    DRIVE_arrows(drive);
    for (int32_t n = 0; n < drive->playcount; ++n) {
        drive->arrows[n] = makearrow(drive->geometry[n]);
        flags(drive->arrows[n], BLINKBIT, 1);
    }
    return drive;
}

void DRIVE_select(DriveSummary* drive, int32_t play)
{
    if (drive->playcount == 0) return;
    play = std::clamp(play, 0, drive->playcount - 1);
    // The play left is shown steadily again; the new one blinks.
    if (DisplayObject* old = drive->arrows[drive->selected]) old->flags |= OBJ_VISIBLE | BLINKBIT;
    drive->selected = static_cast<int16_t>(play);
    if (DisplayObject* now = drive->arrows[play]) now->flags &= static_cast<uint8_t>(~BLINKBIT);
    drive->blinkticks = 0;
    aim(drive, play);
    drive->barplay = drive->selected;
    UI_scrollbarupdate(drive->bar);
    showplaytext(drive, play);
    report(drive);
}

void DRIVE_help()
{
    SND_playfx(SOUND_HELP, VOLUME, 0);
    const char* texts[HELPLINES] = {};
    MessageLines lines = {HELPLINES, texts};
    MENU_formatlines(HELPTEXT, &HELP_glyphs, &lines, HELP_WIDTH, GAME_field.fonts[0]);
    DisplayObject* box = nullptr;
    if (GAME_field.toplayer != nullptr) {
        PrmCreate create;
        create.prim = DRIVE_HELPPRIM;
        create.strings = &lines;
        create.depth = HELPDEPTH;
        box = OBJ_create(GAME_field.toplayer, PRM_TYPE, &create);
    }
    APP_report("DRIVE HELP\n");
    // Up while the help button, or the mouse button that clicked for it, is
    // held: the buttons are read as they stand, the menus' press-only mask
    // taking the help button after the tick it went down in.
    const PointerContext* pointer = MOUSE_context();
    while (AppState != APP_QUIT) {
        CTRL_pollraw();
        const bool mouse = pointer != nullptr && (pointer->events & (MOUSE_B1DOWN | MOUSE_B2DOWN)) != 0;
        if ((heldbuttons() & BUTTON_HELP) == 0 && !mouse) break;
        VIEW_renderframe();
    }
    // The box goes before its lines, which it reads while it lives.
    if (box != nullptr) OBJ_destroy(GAME_field.toplayer, box);
    MENU_freelines(&lines);
    SND_playfx(SOUND_HELP, VOLUME, 0);
}

void DRIVE_run(DriveSummary* drive)
{
    if (drive == nullptr) return;
    // The ball stands on the first play's arrow before the blend takes its
    // targets from it: a blend holds its first targets till it arrives, so
    // the settling steps would otherwise fly to the ball's old spot.
    aim(drive, 0);
    MOUSE_pushcontext(1, MOUSE_MODESCREEN);
    CAM_blendmode(&CAM_main, 0, CAMERAMODE, CAMERATURN);
    for (int32_t step = 0; step < SETTLESTEPS; ++step)
        CAM_smooth(&CAM_main);
    drive->selected = 0;
    DRIVE_select(drive, 0);
    uint32_t before = heldbuttons();
    bool first = true;
    while (AppState != APP_QUIT && drive->exit == 0) {
        CTRL_pollpressed();
        uint32_t held = heldbuttons();
        drive->pointerevents = 0;
        MOUSE_updatehotspots();
        if (drive->exit != 0) break;
        if (held == 0) held = drive->pointerevents;
        const uint32_t pressed = first ? 0 : held & ~before;
        before = held;
        first = false;
        if ((pressed & BUTTON_LEAVE) != 0) {
            SND_playfx(SOUND_LEAVE, LEAVEVOLUME, 0);
            break;
        }
        if ((pressed & BUTTON_UP) != 0 && drive->selected > 0) {
            SND_playfx(SOUND_MOVE, VOLUME, 0);
            DRIVE_select(drive, drive->selected - 1);
        } else if ((pressed & BUTTON_DOWN) != 0 && drive->selected + 1 < drive->playcount) {
            SND_playfx(SOUND_MOVE, VOLUME, 0);
            DRIVE_select(drive, drive->selected + 1);
        }
        if ((pressed & BUTTON_HELP) != 0) DRIVE_help();
        drive->blinkticks += VIEW_frameticks;
        if (drive->blinkticks > BLINKTICKS) {
            drive->blinkticks = 0;
            if (DisplayObject* arrow = drive->arrows[drive->selected]) arrow->flags ^= OBJ_VISIBLE;
        }
        if (drive->panelx > 0) {
            drive->panelx = std::max(drive->panelx - SLIDESTEP * std::max<int32_t>(VIEW_frameticks, 1), 0);
            slidepanel(drive);
        }
        VIEW_renderframe();
        // The frozen field's tasks go on at the game's rate, as in the menus'
        // waits: the frame's ticks are counted into them before they run.
        TASK_tick();
        TASK_run();
    }
    for (int32_t frame = 0; frame < SLIDEFRAMES && drive->panelx < SCREENWIDTH + 10 && AppState != APP_QUIT; ++frame) {
        drive->panelx += SLIDESTEP * std::max<int32_t>(VIEW_frameticks, 1);
        slidepanel(drive);
        VIEW_renderframe();
    }
    MOUSE_popcontext(MOUSE_MODESCREEN);
}

void DRIVE_free(DriveSummary* drive)
{
    if (drive == nullptr) return;
    // The bar clears the overrides it put on the panel's prim first.
    UI_scrollbardestroy(drive->bar);
    driveshowing = nullptr;
    if (drive->panel != nullptr) OBJ_destroy(GAME_field.toplayer, drive->panel);
    prmSetGlobalPictures(drive->savedpictures);
    for (DisplayObject* arrow : drive->arrows)
        if (arrow != nullptr) OBJ_destroy(GAME_field.scenelayer, arrow);
    CAM_main = drive->camera;
    CTRL_setmode(drive->controlmode);
    PAUSE_setobjectflags(1, 1);
    REPLAY_restorescene();
    if (drive->mirrored != 0 && GAME_mainview != nullptr && VIEW_isflipped(GAME_mainview) == 0)
        VIEW_setflipped(GAME_mainview);
    if (drive->backdrop != nullptr) OBJ_destroy(GAME_field.toplayer, drive->backdrop);
    MEM_free(0, drive);
    SCENE_showsidelines();
}
