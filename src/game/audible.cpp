// Audibles at the line: a side's audible slot taken as its called play, the
// audible taken back to the pick of the huddle, and the changed play applied
// to the teams again.
#include "game/audible.h"
#include "game/clock.h"
#include "game/fieldtext.h"
#include "game/lineup.h"
#include "game/presnap.h"
#include "game/sequence.h"
#include "game/state.h"
#include "game/team.h"
#include "onfield/actor.h"
#include "onfield/assign.h"
#include "onfield/camera.h"
#include "onfield/kick.h"
#include "onfield/markers.h"
#include "onfield/playcall.h"
#include "onfield/user.h"
#include "onfield/usercontrol.h"
#include "plays/records.h"
#include "sound/crowd.h"

// Changes a side's called play after the huddle. GAME_callaudible and GAME_originalplay take a
// team number, turn it into a side and hand over to GAME_audible or GAME_revertplay. Those write
// the play and formation in GAME_play and the team's current play, and GAME_playchanged then
// carries the change to the ready countdown, the crowd and the line-up. A side is the role of
// offence or defence, a team is an index into GAME_teams, and teamof leads from one to the other.
int16_t GAME_currentplay = -1;
int16_t GAME_originalplays[2] = {-1, -1};
int16_t GAME_pendingplays[2] = {-1, -1};
uint8_t GAME_notimeout = 0;

namespace {

constexpr int32_t AUDIBLESLOTS = 10;
constexpr uint32_t CHANGEDMASK = 0x281C9;

// A down of -1 marks a kick down: GAME_audible then chooses formations by other rules, and
// GAME_revertplay does nothing.
bool kickdown()
{
    return GAME_play.down == -1;
}

bool offenceside(int32_t side)
{
    return side == GAME_OFFENCESIDE;
}

int32_t teamof(int32_t side)
{
    return offenceside(side) ? GAME_play.offence : GAME_play.defence;
}

bool humanplays(int32_t side)
{
    return (GAME_play.flags & (offenceside(side) ? PLAY_HUMANOFFENCE : PLAY_HUMANDEFENCE)) != 0;
}

// The book slot of the side's plays: 0 the offence's book, 1 the defence's.
int32_t bookof(int32_t side)
{
    return offenceside(side) ? 0 : 1;
}

// Returns a reference, so callers use it both to read and to replace the play in GAME_play.
int16_t& calledplay(int32_t side)
{
    return offenceside(side) ? GAME_play.offenceplay : GAME_play.defenceplay;
}

int16_t& calledformation(int32_t side)
{
    return offenceside(side) ? GAME_play.offenceformation : GAME_play.defenceformation;
}

// The low 13 bits of the word select the play, so 0x2005 selects play 5. The team's play data and
// its index are set together to stay in step.
void setcurrent(int32_t side, int16_t word)
{
    InGameTeam& team = GAME_teams[teamof(side)];
    team.currentplay = PLAY_getplay(bookof(side), word & 0x1FFF);
    team.playindex = static_cast<int16_t>(word & 0x1FFF);
}

// A formation flagged 0x80 puts the ball in field position 0's hands: the
// offence's human moves to him.
void quarterbacktakesover()
{
    // Without bit 0x40 nothing moves. The low six bits are the controller's number, 0x42 giving 2,
    // and numbers from 8 up are refused before they index ACT_controlled.
    const int32_t controller = CAI_offencecontroller;
    if ((controller & 0x40) == 0) return;
    const int32_t n = controller & 0x3F;
    if (n >= 8) return;
    ActorRecord* taker = ACT_lookup(GAME_play.offence, 0);
    ActorRecord* mine = ACT_controlled[n];
    if (taker == nullptr || taker == mine) return;
    if (taker->controller == 0) {
        if (mine != nullptr) USER_releasecontrol(mine);
        USER_takecontrol(taker, n);
        return;
    }
    // Both have a controller: they exchange.
    const int32_t other = taker->controller & 0x3F;
    // The taker's former controller is read before this call, which gives him n; after it the old
    // number could be lost.
    USER_takecontrol(taker, n);
    if (mine != nullptr && other < 8) USER_takecontrol(mine, other);
}

} // namespace

void GAME_audible(int32_t side, int32_t slot)
{
    if (slot < 0 || slot >= AUDIBLESLOTS || (side != 0 && side != 1)) return;
    USER_markhumanteams();
    InGameTeam& team = GAME_teams[teamof(side)];
    const int16_t word = team.audibleplays[slot][side];
    const int16_t formation = team.audibleformations[slot][side];
    // An empty slot calls nothing.
    if (word < 0) return;
    // Kept before the new formation overwrites it, because the quarterback test below is about the
    // formation called until now.
    const int16_t before = calledformation(side);
    calledplay(side) = word;
    setcurrent(side, word);
    // Needs setcurrent to have run, as it reads the word of the play just loaded.
    const int16_t own = static_cast<int16_t>(PLAY_playword(team.currentplay) & 0x1FFF);
    if (offenceside(side)) {
        // The offence takes the slot's formation, except that a computer side on a kick down takes
        // the one from the play's own word.
        GAME_play.offenceformation = !kickdown() || humanplays(side) ? formation : own;
    } else if (!kickdown()) {
        // On other downs the defence's called formation is cleared to -1, and the slot's formation
        // is not used.
        GAME_play.defenceformation = -1;
    } else if (humanplays(side)) {
        GAME_play.defenceformation = formation;
        team.currentformation = formation;
    } else {
        GAME_play.defenceformation = own;
    }
    if (!kickdown() && offenceside(side)) {
        // With no formation called before, the team's current one is looked at instead.
        const ByteSpan previous = PLAY_getformation(0, before >= 0 ? before : team.currentformation);
        if ((BYTES_u8(previous, 2) & 0x80) != 0 && humanplays(side)) quarterbacktakesover();
        KICK_stop();
    }
    GAME_playchanged(side);
}

void GAME_revertplay(int32_t side)
{
    if (kickdown() || (side != 0 && side != 1)) return;
    PlaySequence& seq = GAME_sequence;
    // The picks of the huddle, by play-calling side as the sequence keeps them.
    const int16_t picked = seq.huddleplays[side], pickedformation = seq.huddleformations[side];
    // A negative pick means the huddle left none to go back to.
    if (picked < 0) return;
    if (calledplay(side) == picked && calledformation(side) == pickedformation) return;
    USER_markhumanteams();
    const int16_t oldplay = calledplay(side), oldformation = calledformation(side);
    InGameTeam& team = GAME_teams[teamof(side)];
    const ByteSpan oldcurrent = team.currentplay;
    const int16_t oldindex = team.playindex;
    // The pick is put in place before it is tested. If a test below hits, the four saved values
    // are restored and GAME_playchanged is not reached.
    calledplay(side) = picked;
    calledformation(side) = pickedformation;
    setcurrent(side, picked);
    if (offenceside(side)) {
        const int32_t offence = GAME_play.offence;
        if (ASGN_playhasopcode(offence, 33) != 0 || ASGN_playhasopcode(offence, 32) != 0 ||
            LINEUP_playhasspike() != 0) {
            // A kick or a spike is not taken back at the line.
            calledplay(side) = oldplay;
            calledformation(side) = oldformation;
            team.currentplay = oldcurrent;
            team.playindex = oldindex;
            return;
        }
    }
    GAME_playchanged(side);
}

void GAME_playchanged(int32_t side)
{
    PlayState& play = GAME_play;
    PlaySequence& seq = GAME_sequence;
    if (offenceside(side)) {
        play.flags |= PLAY_PRESNAP;
        play.flags &= ~CHANGEDMASK;
        if ((play.flags & PLAY_HUMANOFFENCE) != 0) seq.nohuddlereaction = 1;
        // A play clock of 25 gives a countdown of 22. On a kick down with 3 seconds or less the
        // result would be zero or below, so it becomes 7 and the play clock is armed afresh with
        // 10.
        seq.readycountdown = static_cast<int16_t>(GAME_state.playclock - 3);
        if (kickdown() && seq.readycountdown <= 0) {
            seq.readycountdown = 7;
            RULE_armplayclock(10, PLAYCLOCK_WHENIDLE);
            // Started explicitly, because RULE_armplayclock does not start the clock while events
            // are pending.
            RULE_startplayclock();
        }
    }
    if (!kickdown()) {
        if (offenceside(side))
            CROWD_playreaction(11);
        else if (seq.nohuddlereaction == 0)
            CROWD_playreaction(0);
    }
    LINEUP_applyplay();
    const int32_t team = teamof(side);
    // Indexed by team, not by side; the line-up and assignments are redone when that team's state
    // is 1.
    if (play.sideplaystate[team] == 1) {
        LINEUP_queuelineup(team);
        ASGN_setupteam(team);
        ASGN_defapplyalign();
    }
    if ((play.flags & PLAY_KICKPLAY) == 0) {
        USER_removereceivericons(0);
        CAM_setcue(0);
    }
}

void GAME_callaudible(int32_t team, int32_t audible)
{
    if (team != 0 && team != 1) return;
    const int32_t side = team == GAME_play.offence ? GAME_OFFENCESIDE : GAME_DEFENCESIDE;
    GAME_audible(side, audible);
    MSG_removeteamindicator(team);
    // The request is cleared even when the slot was empty and the play stayed as it was.
    GAME_sequence.pendingaudible[side] = 0;
}

void GAME_originalplay(int32_t team)
{
    if (team != 0 && team != 1) return;
    const int32_t side = team == GAME_play.offence ? GAME_OFFENCESIDE : GAME_DEFENCESIDE;
    GAME_revertplay(side);
    MSG_removeteamindicator(team);
    GAME_sequence.pendingaudible[side] = 0;
}
