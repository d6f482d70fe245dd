// The kick-off set-up: the wait until everybody stands after the intro, the
// opening kick-off that the coin toss starts, both teams placed for every
// free kick (with the scoring recap queued after a score), and the first task
// of a resumed game.
#include "frontend/usersettings.h"
#include "game/clock.h"
#include "game/cointoss.h"
#include "game/eventqueue.h"
#include "game/fieldmode.h"
#include "game/fieldtext.h"
#include "game/injury.h"
#include "game/lineup.h"
#include "game/modes.h"
#include "game/officials.h"
#include "game/playstate.h"
#include "game/postplay.h"
#include "game/pregame.h"
#include "game/pstat.h"
#include "game/recap.h"
#include "game/replay.h"
#include "game/rules.h"
#include "game/sequence.h"
#include "game/state.h"
#include "game/team.h"
#include "input/ctrl.h"
#include "input/pointer.h"
#include "onfield/actor.h"
#include "onfield/assign.h"
#include "onfield/ball.h"
#include "onfield/camera.h"
#include "onfield/phys.h"
#include "onfield/play.h"
#include "onfield/playcall.h"
#include "onfield/usercontrol.h"
#include "platform/framestate.h"
#include "platform/mode.h"
#include "platform/report.h"
#include "platform/task.h"
#include "plays/playbook.h"
#include "plays/records.h"
#include "scene/sceneobj.h"

namespace {

constexpr int32_t FREEKICKLINE = -20 * 0x100000; // 0xFEC00000
constexpr int16_t FREEKICKSNAP = 25;
constexpr uint32_t SETTLESTEPS = 1000;
constexpr ControllerButtons FIELDPRESSMASK = 0x90000;
constexpr int32_t KICKDEFAULT = 2; // a book's default kick formation
constexpr uint8_t OFFICIALASSIGN = 61;
constexpr uint8_t MARKERASSIGN = 67;

// The drive whose recap has been queued, so that a later free kick (the
// second half's) does not show it again.
int32_t recapstart = -1;
int32_t recapside = -1;

void markhumans()
{
    USER_markhumanteams();
}

void loadbooks()
{
    PLAY_loadteamoffense(GAME_play.offence);
    PLAY_loadteamdefense(GAME_play.defence);
}

// The called play of the slot's book for the formation; a book without one
// is reported and the word stays -1.
int16_t kickplay(int32_t slot, int16_t formation)
{
    const int32_t found = PLAY_findplay(slot, formation);
    if (found < 0 || static_cast<uint32_t>(found) >= PLAY_playcount(slot)) {
        APP_report("GAME_freekicksetup - BOOK %d HAS NO PLAY FOR FORMATION %d\n", PLAY_bookentry(slot), formation);
        return -1;
    }
    return static_cast<int16_t>(found);
}

int16_t kickformation(int32_t slot)
{
    const int32_t formation = PLAY_getdefaultplay(slot, KICKDEFAULT);
    return static_cast<int16_t>(formation < 0 ? 0 : formation);
}

void queuerecap()
{
    // The drive open now when it scored (a field goal), else the last one
    // scored (a touchdown, its try played in the drive that followed).
    const DriveRecord& drive = PSTAT_drive.resultkind != 0 ? PSTAT_drive : PSTAT_scoreddrive;
    if (!RECAP_kindshown(drive.resultkind)) return;
    if (drive.starttime == recapstart && drive.side == recapside) return;
    recapstart = drive.starttime;
    recapside = drive.side;
    // A touchdown's drive was closed as the next one started.
    if (&drive == &PSTAT_drive) PSTAT_closedrive();
    RECAP_keepdrive(drive);
    const FieldEvent recap = {MSG_recapevent, {0, 0, 0}, 1};
    MSG_queueevent(&recap);
}

// Every player and official steps until he stands on his spot.
void settleall(uint32_t steps)
{
    const uint16_t ticks = VIEW_frameticks;
    VIEW_frameticks = 1;
    for (uint32_t i = 0; i < steps; ++i) {
        for (ActorRecord* actor = ACT_listhead; actor != nullptr; actor = actor->next)
            ACT_frame(actor->figure);
        for (int32_t n = 0; n < OFFICIALFIGURES; ++n)
            if (const ActorRecord* official = RULE_official(n); official != nullptr && official->figure != nullptr)
                RULE_officialframe(official->figure);
    }
    VIEW_frameticks = ticks;
}

// The replay buffer, from the first play to the teardown; the play editor's
// practice records nothing.
void allocreplay()
{
    if (!(GAME_state.kind == GAMEKIND_PRACTICE && GAME_state.practiceeditor != 0)) REPLAY_init();
}

// Practice keeps its own view (the one its start set), any other game the
// user's.
void aimcamera()
{
    CAM_settarget(&CAM_main, ONF_play.ball);
    if (GAME_state.kind != GAMEKIND_PRACTICE) CAM_setview(&CAM_main, FE_usersettings.bytes[USET_CAMERAVIEW]);
}

} // namespace

void GAME_freekicksetup()
{
    PlayState& play = GAME_play;
    queuerecap();
    play.down = -1;
    loadbooks();
    const int16_t offence = kickformation(0), defence = kickformation(1);
    play.offenceformation = offence;
    play.defenceformation = defence;
    GAME_teams[play.offence].currentformation = offence;
    GAME_teams[play.defence].currentformation = defence;
    play.offenceplay = kickplay(0, offence);
    play.defenceplay = kickplay(1, defence);
    GAME_teams[play.offence].spottable = LINEUP_setformationspots(play.offence, offence, 0);
    GAME_teams[play.defence].spottable = LINEUP_setformationspots(play.defence, defence, 0);
    play.line = FREEKICKLINE;
    play.ballspotx = 0;
    play.snaptime = FREEKICKSNAP;
    markhumans();
    if (play.postplaytimer == 0) play.postplaytimer = 1;
    play.sideplaystate[0] = play.sideplaystate[1] = 2;
}

void GAME_kickoffstart()
{
    CAM_setview(&CAM_main, 0);
    CAM_blendmode(&CAM_main, 0, 2, 3071);
    if (GAME_state.period != 5 && GAME_state.kind != GAMEKIND_PRACTICE) INTRO_release();
    CAM_snap(&CAM_main);
    if (GAME_state.kind == GAMEKIND_PRACTICE) {
        markhumans();
        USER_findteamcontrollers();
        GAME_playstart(nullptr);
    } else {
        TASK_add(GAME_waitset, 10, 90);
    }
    PHYS_setbounds(-528, 528, -1024, 1024);
}

void GAME_waitset(Task* task)
{
    if (GAME_playersnotset() != 0 || GAME_defencenotset() != 0 || GAME_officialsnotset() != 0) return;
    TASK_remove(task);
    markhumans();
    APP_report("INTRO waitset\n");
    GAME_moderecord.mode = TOSS_frame;
}

void GAME_playstart(Task* task)
{
    PlayState& play = GAME_play;
    const bool practice = GAME_state.kind == GAMEKIND_PRACTICE;
    if (!practice && task != nullptr) TASK_remove(task);
    if (GAME_state.period != 5) MOUSE_pushcontext(0, MOUSE_MODEPLAY);
    allocreplay();
    MSG_allocportrait();
    CTRL_setpressmask(FIELDPRESSMASK);
    CTRL_keepheld(); // a key held from the front end is no press here

    for (int32_t n = 0; n < OFFICIALS; ++n) {
        ActorRecord* official = RULE_officials.records[n];
        if (official == nullptr) continue;
        const AssignmentEntry walk = {OFFICIALASSIGN, {0, 0, 0}};
        ASGN_replace(official, &walk);
        ActorRecord* marker = RULE_officials.records[OFFICIALS + n];
        if (marker == nullptr) continue;
        const AssignmentEntry stand = {MARKERASSIGN, {0, 0, 0}};
        ASGN_replace(marker, &stand);
    }
    RULE_sendofficialtoball();
    play.postplaytimer = 0;

    // The coin toss: side 0 receives unless it kicks; end word 1 turns the field.
    if (GAME_state.tosskicker == 0) LINEUP_swapsides();
    if (GAME_state.tossend == 1) ACT_mirrorfield();

    PSTAT_newdrive();
    if (practice && GAME_state.practicekind >= 2) {
        // A kick drill: the free kick's place, its calls open.
        GAME_freekicksetup();
        play.playcallstate = 1;
        play.line = -play.line;
    } else if (practice) {
        GAME_nextplay();
    } else {
        GAME_freekicksetup();
        play.line = -play.line;
        // The ball waits on the tee at the kicking line.
        BALL_placeatspot();
        GAME_focusfieldside();
    }
    aimcamera();
    RULE_armplayclock(40, PLAYCLOCK_WHENIDLE);
    MSG_sethold(0);
    loadbooks();
    play.flags &= ~PLAY_KICKOFFHOLD;
    APP_report("KICKOFF kicker %d\n", play.defence);
}

void GAME_resumetask(Task* task)
{
    TASK_remove(task);
    GAME_forgetrecap();
    allocreplay();
    MSG_allocportrait();
    MOUSE_pushcontext(0, MOUSE_MODEPLAY);
    CTRL_setpressmask(FIELDPRESSMASK);
    CTRL_keepheld(); // a key held from the front end is no press here
    RULE_sendofficialtoball();
    GAME_play.postplaytimer = 0;
    BALL_placeatspot();
    RULE_armplayclock(40, PLAYCLOCK_WHENIDLE);
    aimcamera();
    MSG_sethold(0);
    GAME_play.sideplaystate[0] = GAME_play.sideplaystate[1] = 2;
    GAME_nextplay();
    settleall(SETTLESTEPS);
    SCENE_stopfocuscam();
}

void GAME_forgetrecap()
{
    recapstart = recapside = -1;
    RECAP_keepdrive({});
}

void GAME_focusfieldside(uint32_t point)
{
    SCENE_stopfocuscam();
    INJ_stopcamera();
    if (GAME_field.fieldside != nullptr) SCENE_startfocuscam(GAME_field.fieldside, point);
}
