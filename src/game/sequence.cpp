// The play sequence: the next play set up, the two called plays applied and
// the snap, with the checks of whether the snap may come.
#include "game/sequence.h"
#include "game/fieldtext.h"
#include "game/replay.h"

#include "frontend/usersettings.h"
#include "game/clock.h"
#include "game/eventqueue.h"
#include "game/lineup.h"
#include "game/onebutton.h"
#include "game/penalty.h"
#include "game/playreport.h"
#include "game/playstate.h"
#include "game/postplay.h"
#include "game/presnap.h"
#include "game/pstat.h"
#include "game/rules.h"
#include "game/state.h"
#include "game/team.h"
#include "graphics/display.h"
#include "onfield/actor.h"
#include "onfield/assign.h"
#include "onfield/ball.h"
#include "onfield/blocking.h"
#include "onfield/camera.h"
#include "onfield/kick.h"
#include "onfield/launch.h"
#include "onfield/line.h"
#include "onfield/markers.h"
#include "onfield/play.h"
#include "onfield/playcall.h"
#include "onfield/playlog.h"
#include "onfield/user.h"
#include "onfield/usercontrol.h"
#include "platform/framestate.h"
#include "platform/rand.h"
#include "plays/editor.h"
#include "plays/playbook.h"
#include "plays/playcalling.h"
#include "plays/records.h"
#include "sound/crowd.h"

#include <algorithm>
#include <cstring>

PlaySequence GAME_sequence = {};

namespace {

constexpr int16_t NOPLAY = -1;
constexpr uint8_t PRACTICE_PICKSINFORCE = 0x01;
constexpr int16_t PRACTICE_PICKMIRROR = 0x2000; // a pick's flip bit
constexpr uint32_t PLAYKIND_MASK = 0x6000;
constexpr uint32_t PLAYKIND_RUN = 0x4000;

// Packs a spot of 1/16 yards as the spot tables hold it: x in the low 12
// bits, y in bits 12-23.
constexpr uint32_t spot(int32_t x, int32_t y)
{
    return (static_cast<uint32_t>(x) & 0xFFF) | (static_cast<uint32_t>(y) & 0xFFF) << 12;
}

// Our own fixed line-ups of a scrimmage down, which the players walk to
// before the called plays put them in their formations: the offence in a
// huddle-free stand behind the ball, the defence in a plain 4-3 shell across
// it, by field slot, in 1/16 yards from the ball spot and the line.
constexpr uint32_t OFFENCESPOTS[11] = {spot(-48, -8),  spot(-24, -8), spot(0, -8),   spot(24, -8),
                                       spot(48, -8),   spot(0, -24),  spot(0, -72),  spot(-200, -8),
                                       spot(200, -16), spot(72, -8),  spot(-24, -48)};
// The defence's spots are its own view (the field's mirrored).
constexpr uint32_t DEFENCESPOTS[11] = {spot(0, -80),    spot(-72, -16), spot(-24, -16),  spot(24, -16),
                                       spot(-96, -80),  spot(96, -80),  spot(-200, -96), spot(200, -96),
                                       spot(-48, -224), spot(72, -16),  spot(48, -224)};

bool kickdown()
{
    return GAME_play.down == -1;
}

// The long snap's receiver follows from the play: the holder of a place
// kick, else the punter or the place kicker, so that a human's kicker (the
// formation's controlled position) kicks; on any other play the player in
// the formation's controlled position (byte 5, a position id), the
// quarterback of a scrimmage formation.
int32_t snapreceiver(int32_t offence, ByteSpan formation)
{
    constexpr int32_t OP_PUNT = 32, OP_PLACEKICK = 33, OP_HOLD = 34;
    AssignmentEntry entry = {};
    for (int32_t opcode : {OP_HOLD, OP_PUNT, OP_PLACEKICK}) {
        if (ASGN_playhasopcode(offence, opcode) == 0) continue;
        for (int32_t slot = 0; slot < 11; ++slot)
            if (ASGN_findscriptcmd(offence, slot, opcode, 0, &entry) == 0 && entry.opcode == opcode) return slot;
    }
    if (formation.size < FORMATION_BYTES) return 11;
    return USER_formationslot(PLAY_formationcontrolled(formation), formation.data);
}

bool practice()
{
    return GAME_state.kind == GAMEKIND_PRACTICE;
}

// A practice whose plays were picked runs them again without the
// play-calling screen (a loaded or practised play sets this too).
bool picksinforce()
{
    return practice() && (GAME_state.practiceflag & PRACTICE_PICKSINFORCE) != 0;
}

// The practice picks become the called plays; a side off the field calls
// play 0.
void callpicks()
{
    const int16_t* picks = PCALL_shared.practicepicks;
    GAME_play.offenceplay = GAME_state.practiceoffenceoff != 0 ? 0 : picks[0];
    GAME_play.defenceplay = GAME_state.practicedefenceoff != 0 ? 0 : picks[2];
}

// With both picks made, their formations place the sides (the offence's
// mirrored for a flipped pick) instead of the fixed line-ups.
void pickspots(int32_t offence, int32_t defence)
{
    const int16_t* picks = PCALL_shared.practicepicks;
    if (picks[1] < 0 || picks[3] < 0) return;
    const int32_t mirror = picks[0] >= 0 && (picks[0] & PRACTICE_PICKMIRROR) != 0 ? 1 : 0;
    GAME_teams[offence].spottable = LINEUP_setformationspots(offence, picks[1], mirror);
    GAME_teams[defence].spottable = LINEUP_setformationspots(defence, picks[3], 0);
}

// The pace of the coming play: 2 late in the half, and late in the game for
// an offence that does not lead.
void setpace()
{
    ASGN_setpace(1);
    const int16_t period = GAME_state.period;
    const int16_t left = GAME_state.timeleft;
    const int16_t own = GAME_teams[GAME_play.offence].score;
    const int16_t other = GAME_teams[GAME_play.defence].score;
    if ((period == 2 && left <= 120) || (period != 1 && period != 3 && own <= other && left < 300)) ASGN_setpace(2);
}

void releasehumans()
{
    for (ActorRecord* actor = ACT_listhead; actor != nullptr; actor = actor->next)
        if (actor->controller != 0) USER_releasecontrol(actor);
    std::memset(ACT_controlled, 0, sizeof ACT_controlled);
}

// The offence's line-up check: every player but the man in motion has
// reached his spot and stands in his stance.
bool offenceset()
{
    for (int32_t slot = 0; slot < 11; ++slot) {
        if (slot == ASGN_motion.slot) continue;
        const ActorRecord* actor = ACT_lookup(GAME_play.offence, slot);
        if (actor != nullptr && actor->queue[0].opcode != ASGN_IDLE && ACT_isset(actor) == 0) return false;
    }
    return true;
}

// A book's default formation k (0 the free kick after a safety, 1 the
// scrimmage formation, 2 the kick).
int16_t defaultformation(int32_t slot, int32_t k)
{
    const int32_t formation = PLAY_getdefaultplay(slot, k);
    return static_cast<int16_t>(formation < 0 ? 0 : formation);
}

// The formation number of the play (the low 13 bits of its word).
int16_t formationof(ByteSpan play)
{
    return static_cast<int16_t>(PLAY_playword(play) & 0x1FFF);
}

} // namespace

const uint32_t* GAME_scrimmagespots(bool defence)
{
    return defence ? DEFENCESPOTS : OFFENCESPOTS;
}

void GAME_nextplay()
{
    PlayState& play = GAME_play;
    // Step 1: the situation of the last play reported; a pending change of
    // the human controllers; view 5 is for one human only.
    GAME_reportplay();
    USER_reassign();
    USER_markhumanteams();
    if (USER_countcontrollers() > 1 && FE_usersettings.bytes[USET_CAMERAVIEW] == 5) {
        FE_usersettings.bytes[USET_CAMERAVIEW] = 0;
        CAM_setview(&CAM_main, 0);
    }
    CROWD_reset();
    play.flags &= SEQ_NEXTPLAYMASK;
    play.nohuddle = 0;
    MSG_hideinfo();
    MSG_hidepbp();
    MSG_endhangtime();
    if (MSG_overlay.portrait == nullptr) MSG_allocportrait();
    // The recording buffer lives from the opening play to the teardown; the
    // play editor's practice records nothing.
    if (REPLAY_buffer() == nullptr && !(practice() && GAME_state.practiceeditor != 0)) REPLAY_init();
    ACT_resetforplay();
    // Step 2.
    play.applycountdown = 4;
    play.postplaytimer = 0;
    // Step 3: the calls.
    const bool timeleft = GAME_state.timeleft > 0 || (play.flags & PLAY_OWEDPLAY) != 0 || play.down == 0;
    if (play.playcallstate == 0 && timeleft) {
        USER_findteamcontrollers();
        GAME_cpucallplays();
        if (play.nohuddle == 0 && !picksinforce()) play.playcallstate = 1;
        if (picksinforce()) callpicks();
    }
    // Step 4: both sides walk to the line.
    const int32_t offence = play.offence, defence = play.defence;
    if (play.nohuddle == 0) {
        if (!kickdown()) {
            GAME_teams[offence].currentformation = defaultformation(0, 1);
            LINEUP_putformationonfield(offence);
            GAME_teams[offence].spottable = OFFENCESPOTS;
            GAME_teams[defence].spottable = DEFENCESPOTS;
            if (picksinforce()) pickspots(offence, defence);
            setpace();
        } else {
            ASGN_setpace(1);
            GAME_teams[offence].currentformation = defaultformation(0, 2);
            GAME_teams[defence].currentformation = defaultformation(1, 2);
            GAME_teams[offence].spottable = LINEUP_setformationspots(offence, GAME_teams[offence].currentformation, 0);
            GAME_teams[defence].spottable = LINEUP_setformationspots(defence, GAME_teams[defence].currentformation, 0);
        }
        play.sideplaystate[0] = play.sideplaystate[1] = 2;
        LINEUP_queuelineup(offence);
        if (GAME_state.practicedefenceoff == 0) LINEUP_queuelineup(defence);
        KICK_stop();
        USER_hideindicators(0);
        ASGN_setupteam(offence);
        if (GAME_state.practicedefenceoff == 0) ASGN_setupteam(defence);
        releasehumans();
        if (GAME_state.kind == GAMEKIND_DEMO && RAND_range(5) == 0) {
            static constexpr int32_t VIEWS[8] = {0, 1, 2, 4, 3, 6, 7, 0};
            CAM_setview(&CAM_main, VIEWS[RAND_range(8)]);
        }
    } else {
        play.applycountdown = 4;
        releasehumans();
        GAME_sideready(offence);
        GAME_sideready(defence);
        ASGN_setpace(2);
    }
    // Step 5.
    CAM_setcue(play.nohuddle != 0 || picksinforce() ? 0 : 1);
}

void GAME_applyplays()
{
    PlayState& play = GAME_play;
    PlaySequence& seq = GAME_sequence;
    const int32_t offence = play.offence, defence = play.defence;
    // Step 1.
    CROWD_snap();
    play.flags |= PLAY_PRESNAP;
    seq.audibletimers[1] = 40;
    seq.audibletimers[0] = 80;
    seq.nohuddlereaction = 0;
    seq.defencemirror = 0;
    play.flags &= SEQ_APPLYMASK;
    seq.hurry = static_cast<int16_t>(seq.hurry + 2 > 10 ? 10 : seq.hurry + 2);
    // Step 2: the computer's snap schedule.
    seq.readycountdown = static_cast<int16_t>(GAME_state.playclock - 3);
    seq.signalcalls = 0;
    seq.snapdelay = -1;
    seq.snaptime = 0;
    if (kickdown() && seq.readycountdown <= 0) {
        seq.readycountdown = 7;
        RULE_armplayclock(10, 1);
        RULE_startplayclock();
    }
    // Step 3: the computer defence's decision.
    USER_markhumanteams();
    USER_findteamcontrollers();
    if (play.nohuddle == 0 && !kickdown() && !practice() && CAI_defencecontroller == 0) {
        const int16_t called = CAI_defencedecision(CAI_PLAY);
        if (called >= 0 && called != 254) {
            play.defenceplay = called;
            play.defenceformation = formationof(PLAY_getplay(1, called));
            GAME_teams[defence].currentformation = play.defenceformation;
            GAME_cpualigncheck();
        }
    }
    // Step 4: a side that called nothing keeps its huddle play.
    if (play.offenceplay == NOPLAY) play.offenceplay = seq.huddleplays[1];
    if (play.defenceplay == NOPLAY) {
        play.defenceplay = seq.huddleplays[0];
    }
    if (kickdown() && (play.flags & PLAY_FREEKICK) == 0) {
        play.offenceformation = formationof(PLAY_getplay(0, play.offenceplay & 0x1FFF));
        play.defenceformation = formationof(PLAY_getplay(1, play.defenceplay & 0x1FFF));
    }
    // Step 5.
    if (play.nohuddle == 0) {
        play.sideplaystate[1 - 1] = play.sideplaystate[0];
        play.sideplaystate[offence] = 0;
        if (play.sideplaystate[defence] != 1) play.sideplaystate[defence] = 0;
    } else {
        seq.nohuddlereaction = 1;
    }
    // Step 6: the current plays.
    GAME_teams[offence].currentplay = PLAY_getplay(0, play.offenceplay & 0x1FFF);
    GAME_teams[offence].playindex = static_cast<int16_t>(play.offenceplay & 0x1FFF);
    GAME_teams[defence].currentplay = PLAY_getplay(1, play.defenceplay & 0x1FFF);
    GAME_teams[defence].playindex = static_cast<int16_t>(play.defenceplay & 0x1FFF);
    // Practising an edited play: its side runs the play built from it.
    if (practice() && GAME_state.practiceeditor == 2 && EDIT_practicestate != nullptr) {
        const bool offensive = EDIT_practicestate->offensive != 0;
        GAME_teams[offensive ? offence : defence].currentplay = {
            EDIT_convertplay(EDIT_practicestate->slot, offensive ? 0 : 1), EDIT_RECORDBYTES};
    }
    // Step 7.
    play.postplaytimer = 0;
    play.passtarget = -1;
    LINEUP_applyplay();
    if (play.nohuddle == 0) {
        LINEUP_putformationonfield(offence);
        LINEUP_putformationonfield(defence);
        // The offence walks from its line-up to the called formation's spots.
        LINEUP_queuelineup(offence);
    }
    USER_clearlabels();
    GAME_preloadanims();
    // Step 9: the pass rush.
    seq.rush = 0;
}

int32_t GAME_cansnap()
{
    const PlayState& play = GAME_play;
    if (ONF_play.ballstate != BALL_ATLINE || ONF_play.carrier != nullptr) return 0;
    if (play.whistledelay != 0 || play.postplaytimer != 0) return 0;
    if (practice() && (GAME_state.practiceflag & 0x10) != 0) return 0;
    if (!kickdown()) {
        if (!offenceset()) return 0;
    } else if (!(practice() && GAME_state.practicedefenceoff != 0) && GAME_defencenotset() != 0) {
        return 0;
    }
    if (CAM_main.mode == 9) return 0;
    const int32_t allowed = ASGN_motion.slot >= 0 ? 1 : 0;
    return GAME_playersnotset() <= allowed ? 1 : 0;
}

int32_t GAME_playersnotset()
{
    if (practice()) {
        if (GAME_state.practiceoffenceoff != 0) return 0;
        if (GAME_state.practicekind == 1 && (GAME_play.flags & PLAY_KICKPLAY) != 0 &&
            (GAME_play.flags & PLAY_KICKMETER) == 0)
            return 2;
    }
    int32_t sum = 0;
    for (int32_t slot = 0; slot < 11; ++slot) {
        const ActorRecord* actor = ACT_lookup(GAME_play.offence, slot);
        if (actor == nullptr) continue;
        const uint8_t opcode = actor->queue[0].opcode;
        if (slot == 0 && actor->role == 0) {
            if (opcode != ASGN_IDLE && opcode != 39) sum += 2;
            continue;
        }
        if (opcode == 3) sum += 2;
        // A player not yet in his stance is still moving (a pre-snap motion
        // runs until its last point).
        if (opcode == ASGN_IDLE || opcode == 39 || ACT_isset(actor) != 0) continue;
        sum += 1;
    }
    return sum;
}

int32_t GAME_defencenotset()
{
    int32_t count = 0;
    for (int32_t slot = 0; slot < 11; ++slot) {
        const ActorRecord* actor = ACT_lookup(GAME_play.defence, slot);
        if (actor == nullptr) continue;
        const uint8_t opcode = actor->queue[0].opcode;
        if (opcode != ASGN_IDLE && opcode != 30 && ACT_isset(actor) == 0) ++count;
    }
    return count;
}

void GAME_snap()
{
    PlayState& play = GAME_play;
    PlaySequence& seq = GAME_sequence;
    // Step 1.
    PLOG_clear(0);
    play.passtarget = -1;
    if (practice() && GAME_state.practicekind == 1 && GAME_state.practiceeditor == 1) return;
    if (play.whistledelay != 0) return;
    const int32_t offence = play.offence, defence = play.defence;
    // Step 2: the snap logged with the snapper.
    RULE_officialslive(1);
    MSG_hideinfo();
    MSG_hidescoreboardunlesslate();
    MSG_removeteamindicators();
    CROWD_snap();
    const ByteSpan formation = PLAY_getformation(0, GAME_teams[offence].currentformation);
    const int32_t ballslot = PLAY_formationballslot(formation);
    PLOG_staging = {};
    PLOG_staging.code = PLOG_SNAP;
    PLOG_staging.actor = ACT_lookup(offence, ballslot < 11 ? ballslot : 0);
    PLOG_staging.y = static_cast<int16_t>(play.line >> 20);
    PLOG_add();
    GAME_reportcall();
    CAM_setcue(2);
    play.sideplaystate[0] = play.sideplaystate[1] = 2;
    // Step 3: time of possession.
    seq.possessionticks[offence] += static_cast<int32_t>(DISP_gameticks) - seq.possessionstart;
    seq.possessionstart = static_cast<int32_t>(DISP_gameticks);
    // Step 4.
    const bool late = (GAME_state.period == 2 || GAME_state.period == 4) && GAME_state.timeleft <= 120;
    if (!kickdown()) {
        // The long snap from the snapper to the formation's ball receiver.
        PEN_checkoffside();
        const int32_t receiver = snapreceiver(offence, formation);
        if (ActorRecord* to = ACT_lookup(offence, receiver < 11 ? receiver : 0)) LAUNCH_snap(to);
        if ((play.flags & PLAY_GAMECLOCK) == 0) RULE_startgameclock();
        CROWD_playreaction(7);
    } else {
        if ((play.flags & PLAY_GAMECLOCK) == 0 && !late) RULE_startgameclock();
    }
    // Step 5.
    RULE_stopplayclock();
    ACT_fatigueatsnap();
    play.flags &= SEQ_SNAPMASK;
    play.flags |= PLAY_BALLLIVE;
    // Step 6: a ball the other side took during the last play (a punt, a
    // fumble or an interception, which leave no change for the result's walk
    // to make) starts that side's drive at its first snap.
    if (PSTAT_drive.side != offence && play.down >= 1) PSTAT_newdrive();
    // Both sides' scripts into the queues, then the re-plan.
    LINEUP_loadassignments(offence, GAME_teams[offence].currentplay);
    LINEUP_loadassignments(defence, GAME_teams[defence].currentplay);
    // A run's designed hole for line play: its first receiver entry's route
    // nibble, which a run play does not use for a route.
    const ByteSpan called = GAME_teams[offence].currentplay;
    if ((PLAY_playword(called) & PLAYKIND_MASK) == PLAYKIND_RUN)
        BLOCK_state.hole = static_cast<uint8_t>(std::min(PLAY_receiver(called, 0) & 0x0F, 9));
    ASGN_replanall();
    ASGN_choosedeep();
    for (ActorRecord* actor = ACT_listhead; actor != nullptr; actor = actor->next)
        ASGN_start(actor);
    // The snap's camera cue by the offence's play: a punt, another kick, a
    // kick-off or a scrimmage play.
    if ((play.flags & PLAY_KICKPLAY) == 0) {
        if (ASGN_playhasopcode(offence, 32) != 0)
            CAM_setcue(7);
        else if (ASGN_playhasopcode(offence, 33) != 0)
            CAM_setcue(8);
        else
            CAM_setcue(kickdown() ? 4 : 2);
    }
    REPLAY_startrecording();
    // Step 7.
    if (kickdown()) {
        play.offenceplay = play.defenceplay = NOPLAY;
        play.offenceformation = play.defenceformation = NOPLAY;
    }
    CTRL_restrictonebutton(0);
    GAME_playsnapped();
    (void)defence;
}

void GAME_preloadanims()
{
    // The groups are resident in this build; the draw keeps the order of the
    // generator's numbers as the requests would.
    RAND_range(2);
}
