// One frame of the game on the field, the end-of-game "FINAL" display and
// its wait, and the small answers about the game's sides.
#include "scene/frame.h"
#include "frontend/saveslot.h"
#include "frontend/usersettings.h"
#include "game/clock.h"
#include "game/fieldmode.h"
#include "game/fieldtext.h"
#include "game/modes.h"
#include "game/pause.h"
#include "game/penalty.h"
#include "game/playreport.h"
#include "game/playstate.h"
#include "game/postplay.h"
#include "game/pregame.h"
#include "game/presnap.h"
#include "game/pstat.h"
#include "game/replay.h"
#include "game/rules.h"
#include "game/sequence.h"
#include "game/setup.h"
#include "game/state.h"
#include "game/team.h"
#include "graphics/display.h"
#include "graphics/object.h"
#include "graphics/objtypes.h"
#include "graphics/portrait.h"
#include "graphics/prm.h"
#include "graphics/sprite.h"
#include "input/ctrl.h"
#include "input/keymap.h"
#include "input/mouse.h"
#include "league/season.h"
#include "league/seasonrecord.h"
#include "onfield/assign.h"
#include "onfield/ball.h"
#include "onfield/camera.h"
#include "onfield/carry.h"
#include "onfield/kick.h"
#include "onfield/line.h"
#include "onfield/markers.h"
#include "onfield/play.h"
#include "onfield/usercontrol.h"
#include "platform/app.h"
#include "platform/framestate.h"
#include "platform/mode.h"
#include "platform/save.h"
#include "platform/task.h"
#include "plays/playcalling.h"
#include "scene/anim.h"
#include "scene/stadium.h"
#include "sound/crowd.h"

#include <utility>

FieldMode GAME_field = {};

namespace {

constexpr uint32_t DEMOENDMASK = 0xFFFFC003;
constexpr uint32_t FINALMASK = 0xFFF80000;
constexpr uint32_t VARIATIONSTEP = 5062;
constexpr uint32_t FINALWAIT = 420;
constexpr int32_t BLINKTICKS = 100;
constexpr uint16_t FINALPRIM = 72;
constexpr int16_t FINALSTYLE = 7;
constexpr int16_t TOURNAMENTKIND = 5;
// A bracket's entries and the index of its final game.
constexpr std::pair<uint8_t, uint8_t> BRACKETFINALS[] = {{8, 6}, {16, 14}};

// The sound layer's crowd-variation flag: the crowd in this build has none.
int32_t GAME_crowdvariation()
{
    return 0;
}

bool menuup()
{
    return GAME_play.playcallstate != 0;
}

// A penalty flagged between the calls and their application (a false start
// before the plays are applied) holds the countdown at its last frame until
// the penalty is settled; so does any stoppage's whistle and post-play pause,
// whose end sets the next play up again. Applying the plays under a running
// whistle would start the pre-snap while the stoppage still resolves.
bool penaltyhold = false;

bool applyheld()
{
    if (PEN_pending() != 0) penaltyhold = true;
    if (GAME_play.whistledelay != 0 || GAME_play.postplaytimer != 0) return true;
    return penaltyhold && PEN_pending() != 0;
}

// Any button of the mask down on any controller.
bool buttondown(uint32_t mask)
{
    for (uint32_t slot = 0; slot < CTRL_slotcount && slot < CTRL_SLOTS; ++slot)
        if ((CTRL_slots[slot].state & mask) != 0) return true;
    return false;
}

// The layers' per-frame work without the game: object callbacks, sprite
// scripts and animation, then the render.
void idleframe()
{
    const int32_t ticks = VIEW_frameticks;
    OBJ_runcallbacks(GAME_field.scenelayer);
    if (SCENE_figurelayer != nullptr) SPR_updatelayer(SCENE_figurelayer, ticks);
    SPR_updatelayer(GAME_field.scenelayer, ticks);
    if (SCENE_figurelayer != nullptr) ANIM_update(SCENE_figurelayer, ticks);
    VIEW_renderframe();
}

// The game's end: the "FINAL" display when a human played it to the end,
// else the teardown at once.
void endgame()
{
    PSTAT_gamerecords();
    GAME_reportend();
    if (GAME_state.period == 8 && (GAME_sidehashuman(0) != 0 || GAME_sidehashuman(1) != 0) &&
        GAME_state.activecontrollers[0] != USER_NONE) {
        GAME_showfinal();
        return;
    }
    game_teardown();
}

void closefinal()
{
    if (GAME_field.final != nullptr) OBJ_hide(GAME_field.final);
    PAUSE_state.kind = PAUSE_KINDPOSTGAME;
    PAUSE_run(255);
    game_teardown();
}

} // namespace

int32_t GAME_idleupdate(int32_t value)
{
    FieldMode& field = GAME_field;
    if (GAME_state.kind == GAMEKIND_DEMO && field.demolabel != nullptr) {
        field.blink += VIEW_frameticks;
        if (field.blink >= BLINKTICKS) {
            field.blink = 0;
            field.labelvisible = field.labelvisible != 0 ? 0 : 1;
            if (field.labelvisible != 0)
                OBJ_show(field.demolabel);
            else
                OBJ_hide(field.demolabel);
        }
    }
    // The background variation: a number raised every 128 steps of 5062
    // ticks, for a figure hook that does nothing in this system.
    if (GAME_crowdvariation() == 1 && !menuup() && field.elapsed >= field.variationmark + VARIATIONSTEP) {
        field.variationmark += VARIATIONSTEP;
        if (++field.variationcount == 128) {
            field.variationcount = 0;
            ++field.variation;
        }
    }
    return value;
}

intptr_t GAME_frame(int32_t)
{
    FieldMode& field = GAME_field;
    PlayState& play = GAME_play;
    const int32_t ticks = VIEW_frameticks;
    // Steps 1-3.
    field.elapsed += static_cast<uint32_t>(ticks);
    GAME_idleupdate(0);
    // Step 4: human input, the play-calling screen.
    USER_pollfield();
    if (menuup()) PCALL_frame();
    // Step 5: any button ends the attract demo.
    if (GAME_state.kind == GAMEKIND_DEMO) {
        CTRL_setslotmode(0, CTRL_MODEMENU);
        if (buttondown(DEMOENDMASK)) GAME_state.period = 7;
    }
    // Step 6.
    FRAME_monitor();
    PAUSE_poll(0);
    // Step 7: the timeout buttons, unless a close-up runs.
    if ((CAM_main.flags & 0x04) == 0) {
        GAME_timeoutbuttons(play.offence);
        GAME_timeoutbuttons(play.defence);
    }
    // Step 8: the practice requests, the assignments' planners, the crowd,
    // the post-play step.
    GAME_practiceframe();
    ASGN_coverplan();
    BALL_followholder();
    CROWD_update();
    GAME_postplay();
    // Step 10: the apply countdown.
    GAME_applystep();
    // Steps 11-13.
    if (!menuup()) GAME_cputimeouts();
    if ((play.flags & PLAY_BALLLIVE) == 0) GAME_presnap();
    if ((play.flags & PLAY_PRESNAP) != 0) GAME_cputimeouts();
    // Step 14: the scene, the rules, line play, tasks, markers, animation,
    // the ball in its holder's hand and the render.
    MSG_frame();
    REPLAY_recordframe();
    OBJ_runcallbacks(field.scenelayer);
    RULE_playovercheck();
    KICK_frame();
    BLOCK_match();
    BLOCK_frame();
    CARRY_trackprogress();
    TASK_tick();
    USER_updatemarkers();
    if (SCENE_figurelayer != nullptr) SPR_updatelayer(SCENE_figurelayer, ticks);
    SPR_updatelayer(field.scenelayer, ticks);
    if (SCENE_figurelayer != nullptr) ANIM_update(SCENE_figurelayer, ticks);
    BALL_followholder();
    VIEW_renderframe();
    // Step 15.
    if ((play.flags & PLAY_HALFTIMEMENU) != 0) {
        HALFTIME_run();
        play.flags &= ~PLAY_HALFTIMEMENU;
    }
    // Step 16: the end of the game.
    if (GAME_state.period == 7 || GAME_state.period == 8) {
        endgame();
        return 0;
    }
    // Step 17: the application's state.
    const int32_t state = AppState;
    if (state == APP_QUIT || (state == APP_QUITREQUESTED && PAUSE_check() != 0)) {
        if (AppState == APP_BACKTOFRONTEND) {
            GAME_state.kind = 10;
            GAME_reportend();
            game_teardown();
            return 0;
        }
        GAME_state.kind = 7;
    }
    if (GAME_state.kind == 7) GAME_quit();
    return 0;
}

void GAME_applystep()
{
    PlayState& play = GAME_play;
    if (play.applycountdown > 1) penaltyhold = false;
    if (play.applycountdown == 0 || menuup()) return;
    --play.applycountdown;
    if (play.applycountdown == 0 && applyheld()) {
        play.applycountdown = 1;
    } else if (play.applycountdown == 0) {
        penaltyhold = false;
        GAME_applyplays();
        if (GAME_state.kind != GAMEKIND_PRACTICE) MSG_infobox();
    }
}

void GAME_quit()
{
    // The "FINAL" wait comes after the game's end was reported.
    const bool reported = GAME_moderecord.mode == GAME_finalmode;
    GAME_state.kind = 7;
    if (!reported) GAME_reportend();
    game_teardown();
}

int32_t GAME_sidehashuman(int32_t side)
{
    for (uint32_t i = 0; i < CTRL_SLOTS && GAME_state.activecontrollers[i] != USER_NONE; ++i) {
        const uint8_t slot = GAME_state.activecontrollers[i];
        if (slot < CTRL_SLOTS && GAME_state.controllerside[slot] == side) return 1;
    }
    return 0;
}

int32_t GAME_celebrationkind(int32_t winner, int32_t loser)
{
    if (winner < 0 || winner > 1 || loser < 0 || loser > 1) return 0;
    if (GAME_teams[winner].score <= GAME_teams[loser].score) return 0;
    if (GAME_state.kind == GAMEKIND_SEASON && SEAS_gameweek() == SEAS_FINALWEEK) return CELEBRATE_LEAGUEFINAL;
    if (GAME_state.kind != TOURNAMENTKIND) return 0;
    // The bracket's last game as the tournament saved itself before the game.
    const uint8_t* chunk = SAVE_chunkdata("SEAS", FE_saveslot);
    if (chunk == nullptr) return 0;
    for (const auto& [entries, game] : BRACKETFINALS)
        if (chunk[TOUR_COUNTAT] == entries && chunk[TOUR_GAMEAT] == game) return CELEBRATE_TOURNAMENTFINAL;
    return 0;
}

void GAME_showfinal()
{
    USER_hideindicators(0);
    GAME_field.final = nullptr;
    PrmCreate create;
    create.prim = FINALPRIM;
    create.depth = FINALSTYLE;
    if (DisplayObject* final = OBJ_create(GAME_field.scenelayer, PRM_TYPE, &create)) {
        OBJ_show(final);
        GAME_field.final = final;
    }
    GAME_focusfieldside();
    GAME_field.finalstate = 2;
    GAME_field.finaltime = DISP_gameticks;
    GAME_moderecord.mode = GAME_finalmode;
}

intptr_t GAME_finalmode(int32_t)
{
    // No speech is kept: the wait is the button or the 420 ticks.
    const bool pressed = buttondown(FINALMASK);
    idleframe();
    if (pressed || DISP_gameticks - GAME_field.finaltime >= FINALWAIT) closefinal();
    return 0;
}

namespace {

// Portraits shown during a game take the game's picture flags.
[[maybe_unused]] const bool ingamehookset = [] {
    PIC_screenhooks.ingame = [](ModeRoutine mode) -> int32_t { return mode == GAME_frame || mode == GAME_finalmode; };
    return true;
}();

// The pointer's field mode asks whether the ball is dead.
[[maybe_unused]] const bool pointerhookset = [] {
    MOUSE_modehooks.balldead = GAME_balldead;
    return true;
}();

} // namespace

int32_t GAME_balldead()
{
    return (GAME_play.flags & PLAY_BALLLIVE) == 0 ? 1 : 0;
}
