// The pre-snap step of each dead-ball frame: the commentary's clock cues, the
// two sides' controls, the computer's snap schedule and the quarterback's
// signal calls; and a side put into its pre-snap state.
#include "game/presnap.h"
#include "game/fieldtext.h"

#include "game/lineup.h"
#include "game/penalty.h"
#include "game/playstate.h"
#include "game/rules.h"
#include "game/sequence.h"
#include "game/state.h"
#include "game/team.h"
#include "graphics/display.h"
#include "onfield/actor.h"
#include "onfield/assign.h"
#include "onfield/camera.h"
#include "onfield/kick.h"
#include "onfield/markers.h"
#include "onfield/play.h"
#include "onfield/playcall.h"
#include "onfield/records/figure.h"
#include "onfield/usercontrol.h"
#include "platform/rand.h"
#include "scene/sceneobj.h"
#include "sound/crowd.h"
#include "sound/fx.h"

#include <algorithm>

namespace {

constexpr int32_t WHISTLE = 27, WHISTLE_VOLUME = 10, WHISTLE_LOUDNESS = 330, WHISTLE_PAN = 16;
constexpr int32_t READYANIM = 31, SIGNALANIM = 36;
constexpr int16_t SIGNALTICKS = 60, PRACTICEREADY = 23;

bool kickdown()
{
    return GAME_play.down == -1;
}

bool practice()
{
    return GAME_state.kind == GAMEKIND_PRACTICE;
}

// Camera modes that keep their own view while the sides line up.
bool camerakeeps()
{
    const int16_t mode = CAM_main.mode;
    return mode == 4 || mode == 7 || mode == 8;
}

// The commentary's hook for a clock cue does nothing in this system; the
// machine still runs so that each cue is given once.
void clockcue(int32_t minutes)
{
    (void)minutes;
}

// One step of the cue machine: from state `from`, the cue of `minutes` when
// the time left is in [at, at + 15], or straight on when the quarter is too
// short to have that moment.
void cuestep(int32_t from, int32_t to, int32_t at, int32_t shortbelow)
{
    PlaySequence& seq = GAME_sequence;
    if (seq.clockcue != from) return;
    const int16_t left = GAME_state.timeleft;
    if (GAME_state.quarterlength < shortbelow) {
        seq.clockcue = to;
    } else if (left >= at && left <= at + 15) {
        clockcue(to);
        seq.clockcue = to;
    }
}

void clockcues()
{
    const int16_t period = GAME_state.period;
    if (period != 2 && period != 4) return;
    PlaySequence& seq = GAME_sequence;
    if (seq.clockcue == -1) {
        const int16_t left = GAME_state.timeleft;
        if (GAME_state.quarterlength == 600) {
            seq.clockcue = 10;
        } else if (left >= 600 && left <= 615) {
            clockcue(10);
            seq.clockcue = 10;
        } else if (GAME_state.quarterlength < 600) {
            seq.clockcue = 5;
        }
        return;
    }
    cuestep(10, 5, 300, 0);
    cuestep(5, 3, 180, 300);
    cuestep(3, 2, 120, 180);
    cuestep(2, 1, 60, 120);
}

// The side's players are set: the kick's whistle, the kicker's ready
// animation and the kick meter for a human kicker.
void kickready()
{
    PlaySequence& seq = GAME_sequence;
    seq.readycountdown = -1;
    SND_playfx(WHISTLE, WHISTLE_VOLUME * SND_getfxvolume() + WHISTLE_LOUDNESS, WHISTLE_PAN);
    ActorRecord* kicker = ACT_lookup(GAME_play.defence, 0);
    if (kicker != nullptr && kicker->currentanim != READYANIM) ACT_startanim(kicker, READYANIM, nullptr);
    SCENE_stopfocuscam();
    INJ_stopcamera();
    if ((GAME_play.flags & PLAY_HUMANDEFENCE) != 0) KICK_prepare();
}

// Step 3: when the computer snaps, and when the players count as set.
void schedule()
{
    PlayState& play = GAME_play;
    PlaySequence& seq = GAME_sequence;
    const int16_t clock = GAME_state.playclock;
    if (clock <= seq.snaptime) {
        const uint32_t human = kickdown() ? PLAY_HUMANDEFENCE : PLAY_HUMANOFFENCE;
        if ((play.flags & human) != 0)
            seq.snaptime = -1;
        else if (GAME_cansnap() != 0)
            GAME_snap();
        else
            seq.snaptime = static_cast<int16_t>(kickdown() ? clock : clock - 1);
        return;
    }
    if (seq.readycountdown < clock) {
        if (practice() && seq.readycountdown == 0) seq.readycountdown = PRACTICEREADY;
        return;
    }
    seq.readycountdown = static_cast<int16_t>(kickdown() && clock == 0 ? 0 : clock - 1);
    if (GAME_cansnap() == 0) return;
    if (seq.snaptime == 0) {
        const bool hurry = (play.flags & PLAY_HURRYUP) != 0;
        const int32_t wait = 1 + static_cast<int32_t>(RAND_range(hurry ? 2 : 7));
        seq.snaptime = static_cast<int16_t>(std::max(clock - wait, 1));
        if ((play.flags & (PLAY_GAMECLOCK | PLAY_RUNDOWN)) == (PLAY_GAMECLOCK | PLAY_RUNDOWN)) seq.snaptime = 2;
    }
    if (!kickdown()) {
        if (GAME_playersnotset() <= 1) {
            seq.signaltimer = SIGNALTICKS;
            seq.readycountdown = -1;
            if (!camerakeeps()) CAM_setcue(0);
            CROWD_playreaction(8);
        }
    } else if (GAME_playersnotset() == 0 && GAME_refereenotset() == 0) {
        kickready();
    }
    if (practice() && seq.readycountdown == 0) seq.readycountdown = PRACTICEREADY;
}

// Step 4: the quarterback's signal calls while the players are set.
void signalcalls()
{
    PlaySequence& seq = GAME_sequence;
    if (seq.readycountdown >= 0) return;
    if (--seq.signaltimer < 0) {
        seq.signaltimer = static_cast<int16_t>(SIGNALTICKS + RAND_range(40));
        if ((GAME_play.flags & PLAY_KICKPLAY) == 0) GAME_signalcall();
    } else if (!kickdown() && (GAME_play.flags & PLAY_HUMANOFFENCE) == 0 && seq.signaltimer != 0 &&
               seq.signaltimer % 32 == 0) {
        CROWD_playreaction(9);
    }
}

} // namespace

void GAME_signalcall()
{
    PlaySequence& seq = GAME_sequence;
    seq.hurry = static_cast<int16_t>(std::max(seq.hurry - 1, 0));
    if (seq.signalcalls < 3) seq.snapdelay = seq.hurry;
    ++seq.signalcalls;
    ActorRecord* quarterback = ACT_lookup(GAME_play.offence, 0);
    if (quarterback != nullptr && quarterback->role == 0) {
        const bool animating = quarterback->figure != nullptr && BODY_has(quarterback->figure, BODY_CLIPBUSY);
        if (!animating && RAND_range(10) < 5) ACT_startanim(quarterback, SIGNALANIM, nullptr);
    }
}

void GAME_presnap()
{
    PlayState& play = GAME_play;
    // The wait a signal call sets runs out: left standing, it kept the
    // linemen's false-start chance open into the next play's calls.
    if (GAME_sequence.snapdelay > 0) --GAME_sequence.snapdelay;
    clockcues();
    USER_findteamcontrollers();
    GAME_offencepresnap();
    if ((play.flags & PLAY_BALLLIVE) != 0) return;
    GAME_defencepresnap();
    if ((play.flags & PLAY_PRESNAP) == 0 || play.sideplaystate[play.offence] != 1) return;
    schedule();
    if ((play.flags & PLAY_BALLLIVE) == 0) signalcalls();
}

int32_t GAME_presnapwait()
{
    // The offence waits at the line from its first signal call on, for as
    // long as the hurry level it called with.
    return GAME_sequence.snapdelay;
}

int32_t GAME_pace()
{
    const PlayState& play = GAME_play;
    const int16_t own = GAME_teams[play.offence].score, other = GAME_teams[play.defence].score;
    const int16_t period = GAME_state.period, left = GAME_state.timeleft;
    int32_t pace = other - own >= 14 ? 1 : 0;
    if (period != 1 && period != 3) {
        if (period == 2 && left <= 120) pace = 2;
        if (left < 300 && own <= other) pace = 2;
    }
    if (GAME_state.playclock < 12) pace += 1;
    if (GAME_state.playclock < 7) pace += 2;
    return std::clamp(pace, 0, 2);
}

void GAME_sideready(int32_t side)
{
    if (side != 0 && side != 1) return;
    PlayState& play = GAME_play;
    PlaySequence& seq = GAME_sequence;
    MSG_endhangtime();
    const bool offence = side == play.offence;
    if (offence) {
        play.passtarget = -1;
        seq.snaptime = 0;
        if (!camerakeeps()) CAM_setcue(15);
        seq.possessionstart = static_cast<int32_t>(DISP_gameticks);
        ASGN_setpace(GAME_pace());
    }
    play.sideplaystate[side] = 1;
    seq.pendingaudible[offence ? 1 : 0] = 0;
    const uint8_t off = offence ? GAME_state.practiceoffenceoff : GAME_state.practicedefenceoff;
    if (!(practice() && off != 0)) {
        LINEUP_queuelineup(side);
        ASGN_setupteam(side);
    }
    USER_assigncontrollers(side);
    USER_showindicators();
    if (!offence && (play.defenceplay & GAME_REALIGNBIT) != 0) ASGN_defalignon();
}

int32_t GAME_officialsnotset()
{
    if (practice()) return 0;
    int32_t count = 0;
    for (int32_t i = 0; i < 8; ++i) {
        const ActorRecord* official = RULE_official(i);
        if (official != nullptr && official->currentanim != 10 && official->currentanim != 519) ++count;
    }
    return count;
}

int32_t GAME_refereenotset()
{
    const ActorRecord* referee = RULE_official(1);
    return referee != nullptr && referee->currentanim != 10 && referee->currentanim != 519 ? 1 : 0;
}
