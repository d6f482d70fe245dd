// The replay viewer's modal loop of the pause and halftime menus (the
// recorded banks, label, icons and field steps around the playback), the
// markers and lineups of the recorded play, and the replay camera's mode.
#include "game/replay.h"
#include "game/replayint.h"

#include "frontend/detail.h"
#include "game/lineup.h"
#include "game/officials.h"
#include "game/records/state.h"
#include "game/records/team.h"
#include "graphics/object.h"
#include "input/ctrl.h"
#include "input/mouse.h"
#include "input/pointer.h"
#include "onfield/actor.h"
#include "onfield/camera.h"
#include "onfield/markers.h"
#include "onfield/records/actor.h"
#include "onfield/records/camera.h"
#include "onfield/records/play.h"
#include "platform/app.h"
#include "platform/framestate.h"
#include "platform/report.h"
#include "platform/task.h"
#include "scene/frame.h"
#include "scene/hooks.h"
#include "scene/stadium.h"
#include "scene/view.h"
#include "sound/crowd.h"
#include "sound/fx.h"

#include <algorithm>

namespace {

constexpr int32_t SOUND_LEAVE = 36;

bool recordingmirrored()
{
    return BYTES_le16(REPLAY_g.buffer + RPB_MIRRORED) != 0;
}

// The buttons of the replay controller and of the mouse's controller slot.
uint32_t heldbuttons()
{
    uint32_t held = 0;
    const int32_t slots[2] = {RPV_replaycontroller(), MOUSE_getcontrollerslot()};
    for (int32_t slot : slots)
        if (slot >= 0 && static_cast<uint32_t>(slot) < CTRL_slotcount && slot < static_cast<int32_t>(CTRL_SLOTS))
            held |= CTRL_slots[slot].state;
    return held;
}

// The object the orbit follows: a recorded player or official, or the ball.
// One beyond 25 yards of the centre line hands the camera to the target
// cursor, put at that limit across the field (not in a highlight).
void followtarget()
{
    ReplayCamera& c = REPLAY_cam;
    constexpr int32_t LIMIT = 25 * RPC_YARD;
    if (c.target != RPC_CURSOR) {
        const int32_t x = c.target == RPC_BALL ? c.ballx : c.actorx[c.target];
        if (x > LIMIT || x < -LIMIT) {
            c.cursorx = x > 0 ? LIMIT : -LIMIT;
            c.cursory = c.target == RPC_BALL ? c.bally : c.actory[c.target];
            c.cursorvisible = 1;
            c.target = RPC_CURSOR;
        }
    }
    DisplayObject* node = ONF_play.ball;
    if (c.target < REPLAY_PLAYERS) {
        const ActorRecord* actor = ACT_lookup(c.target / 11, c.target % 11);
        node = actor != nullptr ? actor->figure : nullptr;
    } else if (c.target < REPLAY_ACTORS) {
        const ActorRecord* official = RULE_officials.records[c.target - REPLAY_PLAYERS];
        node = official != nullptr ? official->figure : nullptr;
    }
    // The cursor has no node of its own: the camera keeps its last one and
    // is aimed at the cursor's place (REPLAY_cameraupdate).
    if (c.target != RPC_CURSOR && node != nullptr && CAM_main.followed != node) CAM_settarget(&CAM_main, node);
}

} // namespace

// The main camera orbits the followed object at the viewer's yaw, pitch and
// distance; the spherical smoothing eases its distance toward the orbit-state
// word, so the distance goes there too.
void RPV_aimcamera()
{
    const ReplayCamera& c = REPLAY_cam;
    CAM_main.distance = c.distance;
    CAM_main.orbitstate = c.distance;
    CAM_main.targetorientation[0] = static_cast<uint16_t>(c.pitch & 0xFFF);
    CAM_main.targetorientation[2] = static_cast<uint16_t>((c.yawbase + c.yaw) & 0xFFF);
    REPLAY_cam.heading = (c.yawbase + c.yaw) & 0xFFF;
}

namespace {

void enterviewer()
{
    ReplayGlobals& g = REPLAY_g;
    g.active = 1;
    g.pointer = MOUSE_contextmode() >= 0;
    if (g.pointer) MOUSE_pushcontext(1, MOUSE_MODEREPLAY);
    CROWD_update();
    if (g.savescene != 0) REPLAY_savescene();
    ONF_play.carrier = nullptr;
    RPV_createhud();
    g.position = 0;
    g.mode = 1;
    REPLAY_cam = {};
    REPLAY_cam.target = RPC_BALL;
    // A practice play is looked at from its line of scrimmage.
    if (GAME_state.kind == GAMEKIND_PRACTICE && ONF_play.ball != nullptr) ONF_play.ball->y = GAME_play.line;
    REPLAY_cam.settle = 20;
    REPLAY_cam.pitch = 1280;
    REPLAY_cam.distance = 8 * RPC_YARD;
    USER_clearlabels();
    REPLAY_cam.yawbase = recordingmirrored() ? 2048 : 0;
    RPV_showmarkings();
    CAM_cutmode(&CAM_main, 0, 11, REPLAY_cam.yawbase);
    REPLAY_placemarkers();
    REPLAY_setlineups();
    RPV_createlabel();
    if (ONF_play.ball != nullptr) CAM_settarget(&CAM_main, ONF_play.ball);
    CAM_main.flags2 |= CAMF2_SPHERE;
    // The main view looks through the replay camera, whatever camera (a
    // focus camera of the game's start) it looked through before.
    g.viewcamera = GAME_mainview->camera;
    g.viewcameradata = GAME_mainview->cameradata;
    if (SCENE_hooks.cameraframe != nullptr) VIEW_setcallback(GAME_mainview, SCENE_hooks.cameraframe, &CAM_main);
    RPV_loadbanks();
    REPLAY_applyframe();
}

void leaveviewer()
{
    ReplayGlobals& g = REPLAY_g;
    for (int32_t i = 0; i < 2; ++i)
        VIEW_renderframe();
    if (SCENE_objects.markings != nullptr) OBJ_show(SCENE_objects.markings);
    CAM_main.flags2 &= static_cast<uint8_t>(~CAMF2_SPHERE);
    if (g.viewcamera != nullptr) VIEW_setcallback(GAME_mainview, g.viewcamera, g.viewcameradata);
    g.viewcamera = nullptr;
    RPV_destroyhud();
    RPV_destroylabel();
    RPV_restorebanks();
    if (g.savescene != 0) REPLAY_restorescene();
    USER_clearlabels();
    USER_updatemarkers();
    g.mode = 0;
    g.watched = 1;
    g.active = 0;
    if (g.pointer) MOUSE_popcontext(MOUSE_MODEREPLAY);
    g.pointer = false;
}

} // namespace

void REPLAY_setlineups()
{
    // The recorded players' names, numbers and uniforms: a figure whose
    // field position the recording gives another player is dressed as him.
    for (int32_t i = 0; i < REPLAY_PLAYERS; ++i) {
        const uint16_t id = BYTES_le16(REPLAY_g.buffer + RPB_PLAYERS + 2 * i);
        uint16_t& slot = GAME_teams[i / 11].fieldroster[i % 11];
        if (id >= TEAM_ROSTER || id == slot) continue;
        slot = id;
        LINEUP_dressposition(i / 11, i % 11);
    }
}

void REPLAY_placemarkers()
{
    if (REPLAY_g.buffer == nullptr) return;
    const int32_t sign = GAME_mainview != nullptr && VIEW_isflipped(GAME_mainview) != 0 ? -1 : 1;
    const int32_t line = GAME_play.line, firstdown = GAME_play.firstdown;
    GAME_play.line = sign * static_cast<int32_t>(BYTES_le32(REPLAY_g.buffer + RPB_LINE));
    GAME_play.firstdown = sign * static_cast<int32_t>(BYTES_le32(REPLAY_g.buffer + RPB_FIRSTDOWN));
    RULE_placemarkers();
    GAME_play.line = line;
    GAME_play.firstdown = firstdown;
}

void REPLAY_view()
{
    // Without a buffer or a field to show it on there is nothing to view.
    if (REPLAY_g.buffer == nullptr || REPLAY_g.decoded[0] == nullptr || GAME_mainview == nullptr) return;
    enterviewer();
    APP_report("REPLAY view %d\n", RPV_replaycontroller());
    uint32_t before = heldbuttons();
    bool first = true;
    while (AppState != APP_QUIT) {
        CTRL_pollpressed();
        const uint32_t held = heldbuttons();
        const uint32_t pressed = first ? 0 : held & ~before, released = first ? 0 : before & ~held;
        before = held;
        first = false;
        if ((pressed & CTRL_PAUSE) != 0) {
            SND_playfx(SOUND_LEAVE, 127, 0);
            break;
        }
        RPV_fieldstep();
        REPLAY_viewercontrols(held, pressed, released);
        RPV_showicon((held & CTRL_BUTTON6) != 0);
        // Button 5 hides the panel while held; the machine test never shows it.
        RPV_showhud((held & CTRL_BUTTON5) == 0 && REPLAY_g.machinetest == 0);
        followtarget();
        RPV_aimcamera();
        // The recorded cursors under their players, then the label.
        USER_updatemarkers();
        RPV_updatelabel(REPLAY_cam.target);
        VIEW_renderframe();
        TASK_tick();
        TASK_run();
        // The machine test measures every frame and ends the viewer itself.
        if (REPLAY_g.machinetest != 0 && FE_machinetestframe() == 0) {
            APP_report("REPLAY machine test done: players %u shadows %u\n", USET_u8(USET_PLAYERS),
                       USET_u8(USET_SHADOWS));
            break;
        }
    }
    leaveviewer();
    APP_report("REPLAY view end\n");
}

void REPLAY_cameraupdate(CameraRecord* camera)
{
    if ((camera->flags2 & CAMF2_SPHERE) == 0 || camera->followed == nullptr) return;
    camera->targetx = camera->followed->x;
    camera->targety = camera->followed->y;
    if (REPLAY_g.mode != 0 && REPLAY_g.highlight == 0 && REPLAY_cam.target == RPC_CURSOR) {
        // The cursor's place, unmirrored, as the view draws it.
        const int32_t sign = GAME_mainview != nullptr && VIEW_isflipped(GAME_mainview) != 0 ? -1 : 1;
        camera->targetx = sign * REPLAY_cam.cursorx;
        camera->targety = sign * REPLAY_cam.cursory;
    }
    camera->targetz = CAM_YARD * 3 / 2;
    camera->steprate[2] = 3;
    camera->pullrate[2] = 3;
    for (int32_t k = 0; k < 3; ++k) {
        camera->turnsteprate[k] = 4;
        camera->turnpullrate[k] = 3;
    }
    camera->orbitoffset = 0;
}
