// The on-field game's teardown: everything the set-up built released in the
// reverse direction, then the mode that follows the game.
#include "frontend/frontend.h"
#include "frontend/usersettings.h"
#include "game/cointoss.h"
#include "game/fieldmode.h"
#include "game/fieldtext.h"
#include "game/injury.h"
#include "game/lineup.h"
#include "game/officials.h"
#include "game/penalty.h"
#include "game/pregame.h"
#include "game/recap.h"
#include "game/replay.h"
#include "game/setup.h"
#include "game/state.h"
#include "game/team.h"
#include "graphics/display.h"
#include "graphics/font.h"
#include "graphics/object.h"
#include "graphics/picture.h"
#include "graphics/prm.h"
#include "host/clock.h"
#include "input/ctrl.h"
#include "input/keymap.h"
#include "input/pointer.h"
#include "league/season.h"
#include "league/stats.h"
#include "onfield/actor.h"
#include "onfield/ball.h"
#include "onfield/camera.h"
#include "onfield/coll.h"
#include "onfield/kick.h"
#include "onfield/markers.h"
#include "onfield/play.h"
#include "onfield/usercontrol.h"
#include "platform/app.h"
#include "platform/archive.h"
#include "platform/build.h"
#include "platform/heap.h"
#include "platform/mode.h"
#include "platform/task.h"
#include "plays/editor.h"
#include "plays/playbook.h"
#include "plays/playcalling.h"
#include "scene/anim.h"
#include "scene/edge.h"
#include "scene/figure.h"
#include "scene/frame.h"
#include "scene/sceneobj.h"
#include "scene/stadium.h"
#include "scene/uniform.h"
#include "scene/view.h"
#include "sound/fx.h"

namespace {

void closearchive(ArchiveHandle& handle)
{
    if (handle != ARC_NONE && handle != 0) ARC_close(handle);
    handle = ARC_NONE;
}

// Step 8: the front end, or first the loading transition that hands it the
// championship screen's kind.
void nextmode()
{
    GAME_moderecord.mode = FE_mode;
    if (GAME_state.activecontrollers[0] == USER_NONE || GAME_state.period == 7) return;
    const int32_t human0 = GAME_sidehashuman(0), human1 = GAME_sidehashuman(1);
    int32_t kind = 0;
    if (human0 != human1) {
        const int32_t side = human0 != 0 ? 0 : 1;
        kind = GAME_celebrationkind(side, 1 - side);
    } else if (human0 != 0) {
        const int32_t winner = GAME_teams[0].score < GAME_teams[1].score ? 1 : 0;
        kind = GAME_celebrationkind(winner, 1 - winner);
    }
    if (kind == 0) return;
    GAME_moderecord.args[0] = kind;
    GAME_moderecord.count = 1;
    GAME_moderecord.next = FE_mode;
    if (BUILD_variant.finishmode != nullptr) GAME_moderecord.mode = BUILD_variant.finishmode;
}

} // namespace

void game_teardown()
{
    FieldMode& field = GAME_field;
    // Steps 1-3.
    BALL_loose(0);
    SCENE_stopfocuscam();
    if (GAME_state.kind == GAMEKIND_DEMO) {
        FE_usersettings.bytes[USET_CAMERAVIEW] = static_cast<uint8_t>(field.demoview);
        GAME_state.quarterlength = field.demoquarter;
    }
    // The pre-game's paths and boxes, the recap and a toss cut short.
    INTRO_release();
    RECAP_close();
    TOSS_reset();
    // Step 4: the top view and the overlay's objects.
    VIEW_syncdraw();
    // Without a top view the top layer is the overlay layer.
    if (field.topview != nullptr) {
        VIEW_destroy(field.topview);
        if (field.toplayer != nullptr) OBJ_destroylayer(field.toplayer);
    }
    field.topview = nullptr;
    field.toplayer = nullptr;
    // The demo label and the "FINAL" box go with their layers below.
    field.demolabel = nullptr;
    field.final = nullptr;
    // Step 5.
    // The viewer of a replay loaded from the front end frees its buffer itself.
    if (REPLAY_isviewing() == 0) REPLAY_free();
    STAT_release();
    USER_freemarkers();
    ACT_freeall();
    RULE_freeofficials();
    PCALL_destroy();
    KICK_close();
    MSG_shutdown();
    ANIM_closebank();
    LINEUP_freeteampictures();
    PLAY_freebooks();
    PLAY_freeart();
    EDIT_freepanel();
    FIG_freepalettes();
    // The field-side object is in no layer: no layer's end takes it.
    if (field.fieldside != nullptr) OBJ_destroyunlinked(field.fieldside);
    field.fieldside = nullptr;
    OBJ_destroylayer(field.scenelayer);
    OBJ_destroylayer(field.overlaylayer);
    field.scenelayer = field.overlaylayer = nullptr;
    COLL_destroypool();
    CAM_detach(&CAM_main);
    CAM_clearslots();
    VIEW_destroy(GAME_mainview);
    VIEW_destroy(field.overlayview);
    GAME_mainview = nullptr;
    field.overlayview = nullptr;
    ONF_play.ball = nullptr;
    VIEW_setbackground(&VIEW_root, 0, 0, 0);
    prmFreePrims();
    FONT_closeall();
    PIC_closearchive();
    ANIM_freechainpools();
    UNI_freeuniforms();
    EDGE_freeimage();
    // Step 6.
    CTRL_setmode(CTRL_MODEMENU);
    closearchive(field.portraits);
    closearchive(field.holding);
    closearchive(field.models);
    field.pictures = ARC_NONE;
    // Step 7.
    MOUSE_popcontext(6);
    MOUSE_shutdown();
    OBJ_shutdown();
    FIG_shutdown();
    TASK_removeall();
    VIEW_shutdown();
    MEM_flushdeferred();
    SCENE_forget();
    SEAS_gameteardown();
    SND_shutdown();
    // The front end's frames wait for the clock again.
    DISP_settings.fixedmode = 0;
    DISP_settings.lasttick = HOST_tickcount();
    // Steps 8-10.
    nextmode();
    if (GAME_state.kind == 7) GAME_moderecord.mode = nullptr;
    // The actors and the ball went with the game's heap: the next game must
    // not find this one's carrier, ball or ball's shadow (a game ended before
    // its first snap would let the ball's last carrier go again).
    ONF_resetplay();
    INJ_forgetcamera();
    ONF_play.ball = nullptr;
    BALL_state.handholder = nullptr;
    BALL_state.shadow = nullptr;
    if (GAME_state.kind == GAMEKIND_PRACTICE) {
        if (FE_usersettings.bytes[USET_INJURIES] != 0)
            INJ_enable();
        else
            INJ_disable();
    }
}
