// The drive summary's showing: the record and its arrows, panel and camera
// built over the frozen field, the loop that steps through the plays, and
// everything given back afterwards.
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
#include "scene/view.h"
#include "scene/vlist.h"
#include "sound/fx.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

constexpr uint16_t PANELPRIM = 56;
constexpr int32_t BACKDROP = 164;
constexpr int16_t PANELDEPTH = 6, BACKDROPDEPTH = 7;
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
    if (drive->panel != nullptr) drive->panel->x = drive->panelx;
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
        drive->panelx = SCREENWIDTH + 10;
        slidepanel(drive);
        if (ARC_entrysize(PIC_getarchive(), BACKDROP) != 0) {
            PictureCreate picture;
            picture.picture = BACKDROP;
            picture.depth = BACKDROPDEPTH;
            drive->backdrop = OBJ_create(GAME_field.toplayer, PIC_TYPE, &picture);
        }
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
    showplaytext(drive, play);
    report(drive);
}

void DRIVE_help()
{
    SND_playfx(SOUND_HELP, VOLUME, 0);
    APP_report("DRIVE HELP\n");
    SND_playfx(SOUND_HELP, VOLUME, 0);
}

void DRIVE_run(DriveSummary* drive)
{
    if (drive == nullptr) return;
    // The ball stands on the first play's arrow before the blend takes its
    // targets from it: a blend holds its first targets till it arrives, so
    // the settling steps would otherwise fly to the ball's old spot.
    aim(drive, 0);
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
        if (held == 0) held = drive->pointerevents;
        drive->pointerevents = 0;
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
}

void DRIVE_free(DriveSummary* drive)
{
    if (drive == nullptr) return;
    if (drive->panel != nullptr) OBJ_destroy(GAME_field.toplayer, drive->panel);
    prmSetGlobalPictures(drive->savedpictures);
    for (DisplayObject* arrow : drive->arrows)
        if (arrow != nullptr) OBJ_destroy(GAME_field.scenelayer, arrow);
    CAM_main = drive->camera;
    PAUSE_setobjectflags(1, 1);
    REPLAY_restorescene();
    if (drive->mirrored != 0 && GAME_mainview != nullptr && VIEW_isflipped(GAME_mainview) == 0)
        VIEW_setflipped(GAME_mainview);
    if (drive->backdrop != nullptr) OBJ_destroy(GAME_field.toplayer, drive->backdrop);
    MEM_free(0, drive);
}
