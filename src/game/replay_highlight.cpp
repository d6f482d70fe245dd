// The highlight between plays: the recorded play shown once, held on its
// first and last frames, with an orbit or end camera chosen by the statistic
// that made it notable; a controller may skip it (only the highlighted
// side's when both sides are human).
#include "game/replay.h"
#include "game/replayint.h"

#include "game/fieldmode.h"
#include "game/injury.h"
#include "game/records/state.h"
#include "game/records/team.h"
#include "graphics/display.h"
#include "host/clock.h"
#include "input/ctrl.h"
#include "input/pointer.h"
#include "onfield/actor.h"
#include "onfield/camera.h"
#include "onfield/markers.h"
#include "onfield/records/actor.h"
#include "onfield/records/camera.h"
#include "onfield/records/play.h"
#include "onfield/usercontrol.h"
#include "platform/app.h"
#include "platform/framestate.h"
#include "platform/rand.h"
#include "platform/report.h"
#include "scene/frame.h"
#include "scene/sceneobj.h"
#include "scene/view.h"
#include "sound/speech.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Runs a blocking loop that replays the recorded play and then puts the scene and the main camera
// back. REPLAY_highlight shows the first frame and lets RPH_choosecamera turn the reason into a
// Highlight, the plan that the later steps read and update. On each frame RPH_stepcamera works out
// the orbit and distance in REPLAY_cam, followtarget picks the object to look at and calls
// RPV_aimcamera, and then the frame is drawn. An END shot skips both steps, since its camera is
// placed once. A skip or a quit leaves the loop but still passes through the whole clean-up.
constexpr int32_t HOLDTICKS = 120;
constexpr uint32_t SKIPBUTTONS = CTRL_BUTTON1 | CTRL_BUTTON2 | CTRL_BUTTON3 | CTRL_BUTTON4 | CTRL_PAUSE;
constexpr int32_t NOTEAM = -1;

} // namespace

Shot RPH_shot(int32_t reason)
{
    switch (reason) {
    case 47:
        return Shot::END;
    case 1:
    case 7:
    case 19:
    case 21:
    case 22:
    case 23:
    case 27:
    case 46:
        return Shot::FIRSTPLAYER;
    case 8:
    case 20:
        return Shot::SECONDPLAYER;
    case 35:
    case 36:
    case 37:
    case 38:
        return Shot::BALLBASE;
    case 40:
    case 41:
    case 42:
    case 52:
        return Shot::SLOWBALLBASE;
    default:
        return Shot::BALL;
    }
}

namespace {

// The recorded index of the player on the roster slot, or the ball.
int32_t playerindex(int32_t team, int32_t slot)
{
    // A team other than 0 or 1 would index outside the recorded line-ups, so it falls back to the
    // ball, as does a roster slot that is not among the team's eleven.
    if (team < 0 || team > 1) return RPC_BALL;
    for (int32_t i = 0; i < 11; ++i)
        if (BYTES_le16(REPLAY_g.buffer + RPB_PLAYERS + 2 * (team * 11 + i)) == slot) return team * 11 + i;
    return RPC_BALL;
}

ReplaySample shownframe()
{
    ReplaySample s{};
    RPD_frame(REPLAY_g.decoded[1], s);
    return s;
}

} // namespace

void RPH_stepcamera(Highlight& h)
{
    ReplayCamera& c = REPLAY_cam;
    if (h.shot == Shot::END) return;
    const int32_t x = h.target == RPC_BALL ? c.ballx : c.actorx[h.target];
    c.yaw = 0;
    // The camera swings as the target leaves the middle of the field, equally for both sides. With
    // |x| at 1638400, exponent 14 gives 100 units and 15 gives 50; from base 0 in direction -1,
    // -100 wraps to 3996.
    c.yawbase = (h.baseyaw + h.direction * (std::abs(x) >> h.exponent)) & 0xFFF;
    c.pitch = 1280;
    const ReplaySample s = shownframe();
    if (s.carrier != REPLAY_NOCARRIER) {
        c.distance = 8 * RPC_YARD;
        const int32_t team = s.carrier & 3;
        // The carrier's low two bits hold the team. When the ball goes over to the other side the
        // base turns by half a circle, once for each change, because lastteam is updated with it.
        if (h.shot != Shot::FIRSTPLAYER && team != h.lastteam) {
            h.baseyaw = (h.baseyaw + 2048) & 0xFFF;
            h.lastteam = team;
        }
    } else if (h.shot != Shot::FIRSTPLAYER) {
        // A loose ball draws the camera back by a sixteenth of a yard for each unit of height:
        // ballz 80 adds 5 yards to the 8. The clamp stops it at 30 yards, reached at ballz 352.
        const int32_t height = std::max(0, shownframe().ballz) * (RPC_YARD / 16);
        c.distance = std::clamp(8 * RPC_YARD + height, 8 * RPC_YARD, 30 * RPC_YARD);
    }
}

Highlight RPH_choosecamera(int32_t team, int32_t reason, int32_t slot)
{
    const bool mirrored = BYTES_le16(REPLAY_g.buffer + RPB_MIRRORED) != 0;
    Highlight h{RPH_shot(reason), RPC_BALL, 1, 0, 14, NOTEAM};
    REPLAY_cam = {};
    REPLAY_cam.pitch = 1280;
    REPLAY_cam.distance = 8 * RPC_YARD;
    if (h.shot == Shot::END) {
        // The fixed end camera aimed at the ball from beyond the end zone.
        CAM_cutmode(&CAM_main, 0, 12, 0);
        CAM_main.flags |= 0x40;
        CAM_main.placement[0] = REPLAY_cam.ballx;
        CAM_main.placement[1] = (mirrored ? -74 : 74) * RPC_YARD;
        CAM_main.placement[2] = 8 * RPC_YARD;
        CAM_main.distance = 18 * RPC_YARD + 3 * RPC_YARD / 4;
        CAM_main.ratevalue = 255;
        CAM_main.orbitoffset = 16;
        if (ONF_play.ball != nullptr) CAM_settarget(&CAM_main, ONF_play.ball);
        return h;
    }
    // One draw supplies three independent choices from separate bits. For r = 0x121 the direction
    // is -1, the base yaw 0 and the exponent 15. END has returned by now and draws nothing.
    const uint32_t r = RAND_next();
    h.direction = (r & 0x20) != 0 ? -1 : 1;
    h.baseyaw = (r & 0x100) == 0 ? 2048 : 0;
    h.exponent = (r & 1) != 0 ? 15 : 14;
    h.lastteam = BYTES_le16(REPLAY_g.buffer + RPB_OFFENCE);
    if (h.shot == Shot::FIRSTPLAYER || h.shot == Shot::SECONDPLAYER) h.target = playerindex(team, slot);
    if (h.shot == Shot::BALLBASE || h.shot == Shot::SLOWBALLBASE) h.baseyaw = mirrored ? 0 : 2048;
    if (h.shot == Shot::SLOWBALLBASE) {
        // Two more shifts make the swing four times smaller. NOTEAM matches no carrier's team, so
        // the first carrier seen already turns the base by half a circle, where the other shots
        // wait for a change from the offence.
        h.exponent += 2;
        h.lastteam = NOTEAM;
    }
    CAM_cutmode(&CAM_main, 0, 11, h.baseyaw);
    CAM_main.flags2 |= CAMF2_SPHERE;
    return h;
}

namespace {

// The object the camera looks at: the target, or the carrier of the ball.
void followtarget(const Highlight& h)
{
    if (h.shot == Shot::END) return;
    ActorRecord* followed = nullptr;
    // Undoes the index built by playerindex: 14 is team 1, place 3.
    if (h.target != RPC_BALL) followed = ACT_lookup(h.target / 11, h.target % 11);
    if (h.target == RPC_BALL) followed = REPLAY_focusactor();
    // Without an actor, or with one that has no figure, the camera falls back to the ball.
    DisplayObject* node = followed != nullptr && followed->figure != nullptr ? followed->figure : ONF_play.ball;
    if (node != nullptr && CAM_main.followed != node) CAM_settarget(&CAM_main, node);
    RPV_aimcamera();
}

// The buttons newly pressed on each controller slot.
struct Presses {
    uint32_t before[CTRL_SLOTS] = {};
    uint32_t pressed[CTRL_SLOTS] = {};
    void poll()
    {
        for (uint32_t s = 0; s < CTRL_SLOTS; ++s) {
            // Slots beyond the connected count read as nothing held, so all CTRL_SLOTS entries of
            // pressed are valid for RPH_skips.
            const uint32_t held = s < CTRL_slotcount ? CTRL_slots[s].state : 0;
            pressed[s] = held & ~before[s];
            before[s] = held;
        }
    }
};

} // namespace

int32_t RPH_highlightedside(int32_t team, int32_t reason)
{
    // Reason 8 credits the other side, so team 0 gives 1; team must be 0 or 1 for this.
    return reason == 8 ? 1 - team : team;
}

bool RPH_skips(const uint32_t pressed[CTRL_SLOTS], int32_t highlighted, bool bothhuman)
{
    if (bothhuman) {
        const uint8_t* list = GAME_state.activecontrollers;
        // The list ends at USER_NONE or when full, and each entry is checked against CTRL_SLOTS
        // before it indexes controllerside and pressed.
        for (uint32_t i = 0; i < CTRL_SLOTS && list[i] != USER_NONE; ++i)
            if (list[i] < CTRL_SLOTS && GAME_state.controllerside[list[i]] == highlighted &&
                (pressed[list[i]] & CTRL_PAUSE) != 0)
                return true;
        return false;
    }
    uint32_t any = 0;
    for (uint32_t s = 0; s < CTRL_SLOTS; ++s)
        any |= pressed[s];
    // In a demo any button at all ends the highlight, not just SKIPBUTTONS, and the period is
    // changed as well.
    if (GAME_state.kind == GAMEKIND_DEMO && any != 0) {
        GAME_state.period = 7;
        return true;
    }
    if ((any & SKIPBUTTONS) == 0) return false;
    SPCH_stop();
    return true;
}

void REPLAY_highlight(int32_t team, int32_t reason, int32_t slot)
{
    ReplayGlobals& g = REPLAY_g;
    if (g.buffer == nullptr || g.available == 0 || GAME_mainview == nullptr) return;
    APP_report("REPLAY highlight %d %d %d\n", team, reason, slot);
    g.active = 1;
    // Remembers whether a pointer context was pushed, so that the pop at the end is made just when
    // there is one to match.
    g.pointer = MOUSE_contextmode() >= 0;
    if (g.pointer) MOUSE_pushcontext(1, MOUSE_MODENONE);
    SCENE_stopfocuscam();
    INJ_stopcamera();
    g.highlight = 1;
    REPLAY_savescene();
    RPH_showcorner();
    // Copied before RPH_choosecamera cuts CAM_main to the highlight's camera; the copy is written
    // back after the loop.
    const CameraRecord camera = CAM_main;
    g.position = 0;
    g.mode = 2;
    REPLAY_applyframe();
    Highlight h = RPH_choosecamera(team, reason, slot);
    RPV_showmarkings();
    REPLAY_placemarkers();
    REPLAY_setlineups();
    RPV_createlabel();
    const int32_t highlighted = RPH_highlightedside(team, reason);
    const bool bothhuman = GAME_sidehashuman(0) != 0 && GAME_sidehashuman(1) != 0;
    Presses presses;
    // Takes note of the buttons already held, so that one kept down from the play does not count
    // as a new press in the loop and skip the highlight at once.
    presses.poll();
    // Held on the first frame, played at normal speed, held on the last.
    int32_t phase = 0, hold = HOLDTICKS;
    while (AppState != APP_QUIT && phase < 3) {
        CTRL_pollpressed();
        presses.poll();
        GAME_idleupdate(0);
        RPV_fieldstep();
        if (RPH_skips(presses.pressed, highlighted, bothhuman)) break;
        const int32_t ticks = VIEW_frameticks;
        if (phase == 1) {
            const int32_t at = g.position;
            g.position += ticks * 256;
            REPLAY_applyframe();
            if (g.position <= at) {
                g.mode = 1;
                phase = 2;
                // The first hold has run down to zero or below by now; without a new count the
                // last frame would be held for a single pass.
                hold = HOLDTICKS;
            }
        } else {
            hold -= ticks;
            if (hold <= 0) ++phase;
        }
        RPH_stepcamera(h);
        followtarget(h);
        VIEW_renderframe();
    }
    RPV_destroylabel();
    RPH_removecorner();
    CAM_main = camera;
    REPLAY_restorescene();
    USER_clearlabels();
    USER_updatemarkers();
    g.mode = 0;
    if (g.pointer) MOUSE_popcontext(MOUSE_MODENONE);
    g.pointer = false;
    // The next frame starts on a new game tick (bounded, as the clock may stand).
    const uint32_t tick = DISP_gameticks;
    for (int32_t i = 0; i < 50 && DISP_gameticks == tick; ++i)
        HOST_sleep(1);
    g.highlight = 0;
    g.active = 0;
}
