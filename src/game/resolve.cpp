// The resolution of a finished play: the walk of its log to the dead-ball
// spot, scores, safeties and touchbacks, the chains, and the result applied to
// the game (line, down, score, kick-off, change of possession).
#include "game/clock.h"
#include "game/eventqueue.h"
#include "game/officials.h"
#include "game/penalty.h"
#include "game/playbyplay.h"
#include "game/playreport.h"
#include "game/postplay.h"
#include "game/present.h"
#include "game/pstat.h"
#include "game/rules.h"
#include "game/state.h"
#include "game/team.h"
#include "onfield/actor.h"
#include "onfield/assign.h"
#include "onfield/camera.h"
#include "onfield/play.h"
#include "onfield/playlog.h"
#include "platform/rand.h"
#include "plays/playbook.h"
#include "scene/fixmath.h"
#include "sound/crowd.h"
#include "sound/fx.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {

// Turns the log of a finished play into the next situation of the game. RULE_resolveplay feeds the
// events in order to step, which moves a Walk along until an event ends it; tryresult or downs,
// then touchdown and goalline, turn that walk into points, flags and the next down. The outcome
// waits in RULE_result, where penalties and a measurement can come in, until RULE_announceresult
// applies it to GAME_play, the scores and the drives. Spots are in the offence's view, y growing
// toward the goal it attacks, so RULE_changepossession swaps the sides and mirrors the field
// together.
constexpr int32_t YARD = 1 << 20;
constexpr int32_t GOALLINE = 50 * YARD;
constexpr int32_t ENDLINE = 60 * YARD;
constexpr int32_t HALFYARD = YARD / 2;
constexpr int32_t SIDELINE_STOP = 24 * YARD + HALFYARD;
// RULE_announceresult pulls the next ball spot in to this distance from the centre line: a play
// dead at x = 20 yards is next snapped from 2.75.
constexpr int32_t HASHMARK = 2 * YARD + 3 * YARD / 4;
constexpr int32_t PLACEMENT_X = 23 * YARD;
constexpr uint8_t NOARGUMENT = 255;
constexpr int16_t SCORE_LIMIT = 255;
// Team statistics of the play resolution.
constexpr int32_t STAT_FIRSTDOWNS = 12, STAT_TWOPOINTTRIES = 13, STAT_TWOPOINTS = 14;
// Officials' signals.
constexpr int32_t SIGNAL_MEASURE = 30, SIGNAL_FIRSTDOWN = 31;
constexpr int32_t BANNER_MEASURING = 10;
// The scorer's behaviours after a touchdown and the ticks they add.
constexpr uint8_t CELEBRATE_STOP = 1, CELEBRATE_STOPARG = 8, CELEBRATE_DANCE = 37;
constexpr int16_t CELEBRATE_TICKS = 60;
// Celebrations after a long catch (kinds 5-7) and a tackle for a loss (0-4).
constexpr uint32_t CATCH_PERCENT = 25, TACKLE_PERCENT = 60;
constexpr int32_t CATCH_CELEBRATIONS = 5;
// A kick-off from the kicking team's 30, a free kick after a safety from its 20
// (the kicking team's view; the change of possession turns it).
// The kicking play's assignment: a try with it failed as a kick.
constexpr int32_t KICKOPCODE = 33;
// Field y is counted from midfield with the goal lines at 50 yards, so -20 yards is the kicking
// team's own 30 and -30 yards its own 20.
constexpr int32_t FREEKICK_LINE = -20 * YARD, SAFETYKICK_LINE = -30 * YARD;

// What a play-log event means to the walk.
enum Meaning : uint8_t {
    M_NONE,       // the game flow's own and the simulation's notes
    M_SNAP,       // the play counts
    M_RECEIVED,   // a player has the ball: snap exchange, hand-off, pitch, punt return, interception
    M_PASS,       // pass thrown
    M_CAUGHT,     // pass caught
    M_KICKED,     // a kick from scrimmage
    M_PUNT,       // punt kicked
    M_KICKOFF,    // kick-off kicked
    M_FIELDGOAL,  // field goal or try kick
    M_DEADKICK,   // a kicked ball dead
    M_KICKOUT,    // a kicked ball out of bounds with nobody holding it
    M_KICKTAKEN,  // a kick secured by a player
    M_GOOD,       // through the uprights
    M_MISSED,     // kick no good
    M_LOOSE,      // fumble
    M_PICKEDUP,   // loose ball taken
    M_INCOMPLETE, // the walk ends at the line
    M_OUT,        // out of bounds
    M_ENDZONE,    // the carrier reached the defence's end zone
    M_DOWN,       // down by contact
    M_DOWNED,     // kneel or spike
};

// Several log codes share one meaning, so step has one case for each kind of change. A code not
// listed becomes M_NONE, which the walk passes over; a new code that should move the spot or end
// the play has to be added here.
Meaning meaning(uint8_t code)
{
    switch (code) {
    case PLOG_SNAP:
        return M_SNAP;
    case PLOG_SNAPLAUNCHED:
    case PLOG_HANDOFFLAUNCHED:
    case PLOG_HANDOFFRECEIVED:
    case PLOG_PUNTRECEIVED:
    case PLOG_INTERCEPTION:
        return M_RECEIVED;
    case PLOG_PASSTHROWN:
        return M_PASS;
    case PLOG_PASSCAUGHT:
        return M_CAUGHT;
    case PLOG_PUNTKICKED:
        return M_PUNT;
    case PLOG_KICKOFFKICKED:
        return M_KICKOFF;
    case PLOG_FIELDGOALKICKED:
        return M_FIELDGOAL;
    case PLOG_BALLDOWNED:
    case PLOG_FAIRCATCH:
        return M_DEADKICK;
    case PLOG_KICKOFFENDZONE:
        return M_KICKOUT;
    case PLOG_KICKOFFRECEIVED:
        return M_KICKTAKEN;
    case PLOG_KICKGOOD:
        return M_GOOD;
    case PLOG_KICKNOGOOD:
        return M_MISSED;
    case PLOG_FUMBLE:
        return M_LOOSE;
    case PLOG_LOOSETAKEN:
        return M_PICKEDUP;
    case PLOG_INCOMPLETE:
        return M_INCOMPLETE;
    case PLOG_OUTOFBOUNDS:
        return M_OUT;
    case PLOG_FAIRCATCHDOWN:
        return M_ENDZONE;
    case PLOG_TACKLE:
        return M_DOWN;
    case PLOG_KNEELORSPIKE:
        return M_DOWNED;
    default:
        return M_NONE;
    }
}

// What the ball was doing at the latest event. It decides how a ball that goes out with nobody
// holding it is spotted, and whether tryresult and downs judge the play as a place kick.
enum Phase : int32_t {
    PHASE_RUN = 0,
    PHASE_NONE = 1,
    PHASE_KICK = 2,
    PHASE_PASS = 3,
    PHASE_KICKOFF = 4,
    PHASE_PUNT = 5,
    PHASE_LOOSE = 6,
    PHASE_FIELDGOAL = 7,
    PHASE_SNAP = 9,
};

struct Walk {
    // The dead-ball spot so far, 2^20 to a yard. It starts at the ball's spot on the line, so an
    // event that sets no spot leaves the play without gain.
    int32_t x, y;
    int32_t phase;
    bool snap;
    // Points of the play: 1 or 2 for a try, 3, 6, or -2 for a safety, which goes to the defence; 0
    // is no score.
    int16_t result;
    uint16_t flags;
    // Set by a kick-off, or by a punt on down -1; the -1 it starts with means no such kick was
    // logged.
    int32_t kickteam;
    int32_t looseteam;
    // The y where the ball was last lost, which loosespot compares with the place it was
    // recovered.
    int32_t loosey;
    ActorRecord* catcher;
    ActorRecord* tackler;
    // Index of the last event looked at, the one that ended the walk included; PSTAT_creditplay is
    // given it.
    uint32_t last;
};

bool practice()
{
    return GAME_state.kind == GAMEKIND_PRACTICE;
}

bool clockruns()
{
    return (GAME_play.flags & PLAY_GAMECLOCK) != 0;
}

// The log keeps sixteenths of a yard and the field 2^20 to the yard, hence the factor 2^20 / 16 =
// 65536: 800 becomes 50 yards, the goal line. No 16-bit value overflows the result.
int32_t at(int16_t sixteenths)
{
    return static_cast<int32_t>(sixteenths) * 65536;
}

// A kicked ball's goal-line rule: behind its own goal line the ball is dead
// at the end line (a touchback unless the resolution finds a safety).
void kickspot(Walk& walk, int32_t y)
{
    walk.x = 0;
    walk.y = y;
    if (y < -GOALLINE) {
        walk.y = -ENDLINE;
        // With 1 here goalline reads a spot behind the goal line as a touchback; with -1 the same
        // spot is a safety.
        RULE_result.safetyside = 1;
    } else {
        RULE_result.safetyside = -1;
    }
}

// The loose ball's spot: a forward fumble is spotted where it was lost.
void loosespot(Walk& walk, const PlayLogEvent& event)
{
    // Only the offence's own fumble is held back. Lost at y = 5 yards and recovered at 12, it is
    // spotted at 5; recovered at 2, it stays at 2. The defence's fumble is spotted where it was
    // recovered.
    int32_t y = at(event.y);
    if (walk.loosey < y && walk.looseteam == GAME_play.offence) {
        walk.x = at(event.x);
        walk.y = walk.loosey;
    } else {
        walk.x = at(event.x);
        walk.y = y;
    }
}

// The side of a kick's kicker (the offence when the log names nobody).
int32_t kickingside(const PlayLogEvent& event)
{
    const ActorRecord* kicker = event.actor;
    return kicker != nullptr && kicker->team <= 1 ? kicker->team : GAME_play.offence;
}

// True within a quarter turn either side of 1024, the direction of growing y, with 4096 to the
// circle. The mask and the offsets wrap the difference into -2048..2047: 1500 gives 476 and
// passes, 3072 gives -2048 and fails, and 0, straight across the field, gives -1024 and just
// fails.
bool ahead(int32_t facing)
{
    int32_t off = ((facing - 1024 + 2048) & 4095) - 2048;
    return std::abs(off) < 1024;
}

// Judges the spot already in the walk, so it has to be called after x is set. A clock that is not
// running is left alone.
void stopatsideline(const Walk& walk)
{
    if (clockruns() && std::abs(walk.x) >= SIDELINE_STOP) RULE_stopgameclock(CLOCKSTOP_FULL);
}

// One event; false ends the walk.
bool step(Walk& walk, const PlayLogEvent& event, uint32_t index)
{
    // Noted before the event is judged, so that an event that ends the walk is the last one too.
    walk.last = index;
    switch (meaning(event.code)) {
    case M_SNAP:
        walk.snap = true;
        walk.phase = PHASE_SNAP;
        return true;
    case M_RECEIVED:
        walk.phase = PHASE_RUN;
        return true;
    case M_PASS:
        walk.phase = PHASE_PASS;
        return true;
    case M_CAUGHT:
        walk.phase = PHASE_RUN;
        // Kept for bigplay. Later events do not clear it, so a catcher who then fumbles is still
        // remembered.
        walk.catcher = event.actor;
        return true;
    case M_KICKED:
        walk.phase = PHASE_KICK;
        return true;
    case M_PUNT:
        walk.phase = PHASE_PUNT;
        // Down -1 is a free kick, which may be punted. A punt from scrimmage leaves kickteam as it
        // was, so the test for the kicking side's own recovery is not set up by it.
        if (GAME_play.down == -1 && event.actor != nullptr) walk.kickteam = event.actor->team;
        return true;
    case M_KICKOFF:
        walk.phase = PHASE_KICKOFF;
        if (event.actor != nullptr) walk.kickteam = event.actor->team;
        return true;
    case M_FIELDGOAL:
        walk.phase = PHASE_FIELDGOAL;
        return true;
    case M_DEADKICK:
        walk.x = at(event.x);
        walk.y = at(event.y);
        if (walk.y < -GOALLINE) {
            walk.x = 0;
            walk.y = -ENDLINE;
            RULE_result.safetyside = 1;
        }
        // Replaces PHASE_FIELDGOAL if the kick was one, so that downs works from this spot and not
        // from the one for a missed field goal.
        walk.phase = PHASE_PUNT;
        return false;
    case M_KICKOUT:
        kickspot(walk, at(event.y));
        return false;
    case M_KICKTAKEN:
        // A kick secured by the kicking side ends the walk at once, with both coordinates negated,
        // which is the same place seen from the other end of the field. The other side's catch
        // lets the walk go on into the return.
        if (event.actor != nullptr && event.actor->team == walk.kickteam) {
            walk.x = -at(event.x);
            walk.y = -at(event.y);
            return false;
        }
        walk.phase = PHASE_RUN;
        return true;
    case M_GOOD:
        // Down 0 is the try, worth 1; on another down the kick is worth 3. The walk goes on, and
        // PHASE_FIELDGOAL stays set for tryresult and downs.
        if (!practice()) walk.result = GAME_play.down == 0 ? 1 : 3;
        RULE_crowdcueforside(kickingside(event));
        return true;
    case M_MISSED:
        RULE_crowdcueforside(1 - kickingside(event));
        return true;
    case M_LOOSE:
        walk.looseteam = event.team;
        walk.loosey = at(event.y);
        walk.phase = PHASE_LOOSE;
        return true;
    case M_PICKEDUP:
        walk.phase = PHASE_RUN;
        loosespot(walk, event);
        return true;
    case M_INCOMPLETE:
        // The spot is left alone, so a plain incomplete pass comes back to the line the walk
        // started from.
        return false;
    case M_OUT:
        if (event.actor != nullptr) {
            walk.x = at(event.x);
            walk.y = at(event.y);
            // A carrier heading forward is given one more yard along his facing: at 1024 all of it
            // goes into y. The product is taken in 64 bits because a yard times a 16.16 sine does
            // not fit in 32.
            if (ahead(event.extra)) {
                walk.x += static_cast<int32_t>((static_cast<int64_t>(FIX_cos(event.extra)) * YARD) >> 16);
                walk.y += static_cast<int32_t>((static_cast<int64_t>(FIX_sin(event.extra)) * YARD) >> 16);
            }
            stopatsideline(walk);
            return false;
        }
        // Nobody held the ball as it went out, so the phase tells which rule spots it. In a phase
        // without a case the spot stays as it was.
        switch (walk.phase) {
        case PHASE_KICK:
            walk.x = at(event.x);
            walk.y = at(event.y);
            break;
        case PHASE_KICKOFF:
        case PHASE_PUNT:
            kickspot(walk, at(event.y));
            break;
        case PHASE_LOOSE:
            loosespot(walk, event);
            // The offence's fumble that rolled forward out through the far end zone is a touchback
            // for the other side. The y behind the near goal line together with safetyside 1 leads
            // goalline to its touchback branch, and RESOLVE_CHANGE hands the ball over.
            if (walk.looseteam == GAME_play.offence && at(event.y) > GOALLINE && walk.loosey < at(event.y)) {
                walk.x = 0;
                walk.y = -ENDLINE;
                RULE_result.safetyside = 1;
                walk.flags |= RESOLVE_CHANGE;
            }
            if (GAME_play.down == 4) walk.y = walk.loosey;
            break;
        default:
            break;
        }
        return false;
    case M_ENDZONE:
        // The log's y has to be in the attacked half and a carrier named; otherwise the walk goes
        // on. The spot is put exactly on the goal line, which is enough for the later y >=
        // GOALLINE tests to count a score.
        if (at(event.y) > 0 && event.actor != nullptr) {
            walk.x = at(event.x);
            walk.y = GOALLINE;
            return false;
        }
        return true;
    case M_DOWN:
        // For a tackle the event's team field carries an angle in 1/128 of a circle, times 32 for
        // the 4096 scale, and extra a distance in 1/65536 yard. An angle of 32 and an extra of
        // 16384 move the spot a quarter yard straight ahead. With NOARGUMENT the spot is kept.
        if (event.team != NOARGUMENT) {
            int32_t angle = event.team * 32;
            walk.x =
                at(event.x) + static_cast<int32_t>((static_cast<int64_t>(FIX_cos(angle)) * event.extra) >> 16) * 16;
            walk.y =
                at(event.y) + static_cast<int32_t>((static_cast<int64_t>(FIX_sin(angle)) * event.extra) >> 16) * 16;
            stopatsideline(walk);
        }
        walk.tackler = event.actor;
        // A tackle does not end the walk: events logged after it can still move the spot, and a
        // later tackle replaces the tackler.
        return true;
    case M_DOWNED:
        walk.x = at(event.x);
        walk.y = at(event.y);
        return false;
    case M_NONE:
        return true;
    }
    return true;
}

// Takes the place of the 40 that RULE_resolveplay armed, for cases where the next snap waits on a
// new set-up.
void armforsnap()
{
    RULE_stopplayclock();
    RULE_armplayclock(25, PLAYCLOCK_WHENREADY);
}

bool turnover()
{
    return (GAME_play.flags & (PLAY_TURNOVER | PLAY_TWOTURNOVERS)) != 0;
}

void tryresult(Walk& walk)
{
    int32_t offence = GAME_play.offence;
    // A try counts as a two-point attempt unless the walk ended in the field goal phase.
    if (walk.phase != PHASE_FIELDGOAL) {
        PSTAT_teamstat(offence, STAT_TWOPOINTTRIES, 1);
    }
    if (walk.y < GOALLINE) {
        // The failed try's text: a kick's (a good kick's own text stays; a
        // kicking play that never kicked fails as a kick too) or the run's
        // or pass's, which the crowd answers.
        const bool kicked = walk.phase == PHASE_FIELDGOAL ||
                            (offence >= 0 && offence <= 1 && ASGN_playhasopcode(offence, KICKOPCODE) != 0);
        if (kicked) {
            MSG_setresult(RESULT_TRYMISSED, offence, nullptr, nullptr);
        } else {
            MSG_setresult(RESULT_TWOPOINTFAILED, offence, nullptr, nullptr);
            RULE_crowdcueforside(1 - offence);
        }
    } else {
        // A run or pass that reaches the end zone scores two.
        RULE_crowdcueforside(offence);
        walk.result = 2;
        MSG_setresult(RESULT_TWOPOINTGOOD, offence, nullptr, nullptr);
        PSTAT_teamstat(offence, STAT_TWOPOINTS, 1);
    }
    // Moves a try that ended at or behind its own goal line to midfield, so that goalline does not
    // make a safety or a touchback of it.
    if (walk.y < -GOALLINE + YARD / 100) walk.y = 0;
    walk.flags |= RESOLVE_KICKOFF;
}

void downs(Walk& walk, int16_t down)
{
    // Possession already changed during the play, so the side now on offence starts a new series.
    // After two changes the pending flags are dropped, or RULE_announceresult would swap the sides
    // once more.
    if (turnover()) {
        walk.flags |= RESOLVE_FIRSTDOWN;
        RULE_result.nextdown = 1;
        armforsnap();
        if ((GAME_play.flags & PLAY_TWOTURNOVERS) != 0) walk.flags &= ~(RESOLVE_CHANGE | RESOLVE_TURNOVER);
    } else if (walk.phase == PHASE_FIELDGOAL && !practice()) {
        if (walk.result == 3) {
            walk.flags |= RESOLVE_KICKOFF;
        } else {
            // Seven yards behind the line, still in the kicking side's view; the change of
            // possession turns it. From a line at y = 30 the spot is 23, the other side's own 27.
            // From 40 it is 33, held to 30, which is the other side's own 20.
            walk.y = std::clamp(GAME_play.line - 7 * YARD, -49 * YARD, 30 * YARD);
            walk.x = 0;
            walk.flags |= RESOLVE_CHANGE;
            RULE_result.nextdown = 1;
        }
    } else if ((walk.flags & RESOLVE_CHANGE) == 0) {
        // Stored ahead of the final spot because RULE_spotnearmarker reads spoty from RULE_result,
        // not from the walk.
        RULE_result.spotx = walk.x;
        RULE_result.spoty = walk.y;
        int32_t tomarker = GAME_play.firstdown - walk.y;
        if (tomarker > 0) {
            // RULE_spotnearmarker also starts the measurement, so the distance must be tested
            // first. With the marker at 10 yards, a spot at 9.7 is 0.3 short and is measured; one
            // at 9.4 is not.
            if (tomarker < HALFYARD && RULE_spotnearmarker() != 0) RULE_signal(SIGNAL_MEASURE);
            // In practice there is no loss of the ball on downs; the down just goes up by one.
            if (down < 4 || practice()) {
                RULE_result.nextdown = static_cast<int16_t>(down + 1);
            } else {
                RULE_result.nextdown = 1;
                walk.flags |= RESOLVE_CHANGE;
            }
        } else {
            if (-tomarker < HALFYARD && RULE_spotnearmarker() != 0) RULE_signal(SIGNAL_FIRSTDOWN);
            if (walk.y < GOALLINE) PSTAT_teamstat(GAME_play.offence, STAT_FIRSTDOWNS, 1);
            walk.flags |= RESOLVE_FIRSTDOWN;
            RULE_result.nextdown = 1;
        }
    }
    // Tested after the down is settled, for either side's carrier after a turnover.
    // RULE_resolveplay has already held y to GOALLINE, so reaching it means equality here.
    if (walk.y >= GOALLINE && walk.phase != PHASE_FIELDGOAL) {
        if (practice())
            GAME_play.flags |= PLAY_PRACTICETOUCHDOWN;
        else
            walk.result = 6;
    }
}

// For these opcodes celebrate puts the stop in after the carrier's current entry; an entry with
// another opcode is replaced.
bool keepsrunning(uint8_t opcode)
{
    return opcode == 5 || opcode == 6 || opcode == 26 || opcode == 52 || opcode == 53;
}

// The scorer stops and celebrates; the pause after the play grows for it.
void celebrate(ActorRecord* carrier)
{
    if (carrier == nullptr || practice() || PEN_pending() != 0) return;
    const AssignmentEntry stop = {CELEBRATE_STOP, {CELEBRATE_STOPARG, 0, 0}};
    const AssignmentEntry dance = {CELEBRATE_DANCE, {0, 0, 0}};
    if (keepsrunning(carrier->queue[0].opcode))
        ASGN_insertnext(carrier, &stop);
    else
        ASGN_replace(carrier, &stop);
    ASGN_append(carrier, &dance);
    GAME_play.postplaytimer = static_cast<int16_t>(GAME_play.postplaytimer + CELEBRATE_TICKS);
}

void touchdown(Walk& walk)
{
    if (!practice()) RULE_crowdcueforside(GAME_play.offence);
    RULE_stopgameclock(CLOCKSTOP_FULL);
    armforsnap();
    // Down 0 makes the next play the try, from y = 48 yards, two short of the goal line. Moving
    // the spot back from 50 also keeps it clear of the tests in goalline.
    RULE_result.nextdown = 0;
    walk.x = 0;
    walk.y = 48 * YARD;
    celebrate(ONF_play.carrier);
}

void goalline(Walk& walk)
{
    // With y at midfield the test below fails, so practice has neither safeties nor touchbacks.
    if (practice()) walk.y = 0;
    if (walk.y < -GOALLINE) {
        // A negative safetyside means no event marked a touchback, so the ball died there in its
        // own side's hands: two points for the defence, then a free kick.
        if (RULE_result.safetyside < 0) {
            RULE_crowdcueforside(GAME_play.defence);
            RULE_stopgameclock(CLOCKSTOP_FULL);
            walk.flags |= RESOLVE_KICKOFF;
            RULE_result.safetyside = -1;
            walk.result = -2;
        } else {
            walk.x = 0;
            // The new owner's own 20. While a change is still pending the spot is in the old
            // offence's view, so it is +30 and becomes -30 when the field is mirrored.
            walk.y = (walk.flags & RESOLVE_CHANGE) != 0 ? 30 * YARD : -30 * YARD;
            RULE_result.nextdown = 1;
            walk.flags |= RESOLVE_FIRSTDOWN;
            RULE_result.safetyside = 1;
        }
    } else {
        RULE_result.safetyside = -1;
    }
    PSTAT_downstats(RULE_result.nextdown, walk.flags);
}

// A catcher who gained a first down far past the line, or a tackler who
// stopped the play well behind it, may celebrate.
void bigplay(const Walk& walk)
{
    // The random number is drawn last, only for a play that qualifies. A catch must end more than
    // 12 yards past the line with a first down and then has a 25 percent chance of kinds 5 to 7; a
    // tackle more than 5 yards behind the line has 60 percent of kinds 0 to 4.
    if (walk.catcher != nullptr && (walk.flags & RESOLVE_FIRSTDOWN) != 0 && walk.y > GAME_play.line + 12 * YARD &&
        RAND_range(100) < CATCH_PERCENT)
        ASGN_startcelebration(walk.catcher, CATCH_CELEBRATIONS + static_cast<int32_t>(RAND_range(3)));
    if (walk.tackler != nullptr && walk.y < GAME_play.line - 5 * YARD && RAND_range(100) < TACKLE_PERCENT)
        ASGN_startcelebration(walk.tackler, static_cast<int32_t>(RAND_range(5)));
}

// The score is held at 255 and written to both the team and the game state, which have to agree.
void addscore(int32_t side, int32_t points)
{
    int32_t score = std::min<int32_t>(GAME_teams[side].score + points, SCORE_LIMIT);
    GAME_teams[side].score = static_cast<int16_t>(score);
    GAME_state.scores[side] = static_cast<int16_t>(score);
}

void queue(void (*handler)(FieldEvent*), int32_t a, int16_t ticks)
{
    FieldEvent event = {handler, {a, 0, 0}, ticks};
    MSG_queueevent(&event);
}

// A penalty still pending when the sides change has its spots in the old view; negating y keeps
// them at the same place on the mirrored field.
void reversepenalty()
{
    PendingPenalty* penalty = PEN_pendingrecord();
    if (penalty->pending == 0) return;
    penalty->spoty = -penalty->spoty;
    penalty->bally = -penalty->bally;
}

} // namespace

void RULE_resolveplay()
{
    GAME_reportball();
    GAME_play.result = 0;
    RULE_result.cuecount = 0;
    Walk walk = {0, GAME_play.line, PHASE_NONE, false, 0, 0, -1, -1, 0, nullptr, nullptr, 0};
    walk.x = GAME_play.ballspotx;
    int16_t down = GAME_play.down;
    RULE_result.playdown = down;
    uint32_t count = PSTAT_eventcount();
    for (uint32_t i = 0; i < count; ++i)
        if (!step(walk, *PLOG_get(i), i)) break;
    RULE_result.counted = walk.snap ? 1 : 0;
    // Without a snap event the down, line and score stand. The result is still filled in, because
    // PEN_enforce follows, and neither RULE_announceresult nor the crowd's reaction is called from
    // here.
    if (!walk.snap) {
        if (RULE_clock.armed == CLOCK_NOTARMED && (GAME_play.flags & PLAY_PLAYCLOCK) == 0)
            RULE_armplayclock(40, PLAYCLOCK_WHENREADY);
        // Nothing changes but what a penalty enforces.
        RULE_result.placex = std::clamp(walk.x, -PLACEMENT_X, PLACEMENT_X);
        RULE_result.placey = walk.y;
        RULE_result.nextx = RULE_result.placex;
        RULE_result.nexty = walk.y;
        RULE_result.result = 0;
        RULE_result.flags = 0;
        RULE_result.nextdown = down;
        PEN_enforce();
        return;
    }
    // The lower limit lies an eighth of a yard behind the goal line, so a spot in the own end zone
    // still passes goalline's y < -GOALLINE test after the clamp.
    walk.y = std::clamp(walk.y, -(GOALLINE + YARD / 8), GOALLINE);
    PSTAT_creditplay(static_cast<int32_t>(walk.last), walk.y);
    RULE_armplayclock(40, PLAYCLOCK_WHENIDLE);
    RULE_startplayclock();
    RULE_result.nextdown = down;
    if (down < 1) {
        if (down == 0) {
            tryresult(walk);
        } else {
            // Down -1, a free kick: a return to the goal line scores six, and any other return
            // starts a first down.
            if (!practice() && walk.y >= GOALLINE) walk.result = 6;
            RULE_result.nextdown = 1;
            walk.flags |= RESOLVE_FIRSTDOWN;
        }
    } else {
        downs(walk, down);
    }
    // Before goalline, which hands the next down to PSTAT_downstats; touchdown has to have set it
    // to 0 by then.
    if (walk.result == 6) touchdown(walk);
    goalline(walk);
    RULE_result.spotx = walk.x;
    RULE_result.spoty = walk.y;
    RULE_result.placex = std::clamp(walk.x, -PLACEMENT_X, PLACEMENT_X);
    RULE_result.placey = walk.y;
    RULE_result.nextx = RULE_result.placex;
    RULE_result.nexty = walk.y;
    RULE_result.result = walk.result;
    RULE_result.flags = walk.flags;
    GAME_play.result = walk.result;
    // Called once RULE_result is complete. A nonzero return ends the work here, with nothing
    // announced or applied.
    if (PEN_enforce() != 0) return;
    if (!turnover() && walk.result == 0 && down != -1) bigplay(walk);
    RULE_crowdafterplay();
    // Set by RULE_spotnearmarker during downs. The measurement then runs in place of the
    // announcement.
    if (RULE_result.measuring != 0) {
        armforsnap();
        RULE_measure();
    } else {
        RULE_announceresult();
    }
}

void RULE_crowdcue(int32_t marker)
{
    SND_trackmarker(marker);
    // A marker past the RULE_CUES limit is still tracked by the sound code but no longer noted in
    // the list.
    if (RULE_result.cuecount < RULE_CUES) RULE_result.cues[RULE_result.cuecount++] = static_cast<int16_t>(marker);
}

void RULE_crowdcueforside(int32_t side)
{
    RULE_crowdcue(side == 0 ? RULE_CUECHEER : RULE_CUEGROAN);
}

// Returns 1 only after it has started the measurement: event queued, banner shown, measuring set
// and the clock stopped where needed. The early returns change nothing. A spot exactly on the
// line, a play without gain, is not measured.
int32_t RULE_spotnearmarker()
{
    int16_t period = GAME_state.period;
    if (practice() || PEN_pending() != 0) return 0;
    if (GAME_play.firstdown >= GOALLINE || RULE_result.spoty >= GOALLINE) return 0;
    if (RULE_result.spoty == GAME_play.line || (GAME_play.flags & PLAY_TWOTURNOVERS) != 0) return 0;
    bool lateperiod = period == 2 || period == 4;
    if (lateperiod && GAME_state.timeleft == 0) return 0;
    queue(MSG_measureevent, 0, 0);
    MSG_showbanner(BANNER_MEASURING, 0);
    // The chains stop the clock: late in a half at once, else when it runs.
    if ((lateperiod || period == 5) && GAME_state.timeleft < 120) RULE_stopgameclock(CLOCKSTOP_CHAINS);
    if (clockruns()) RULE_stopgameclock(CLOCKSTOP_CHAINS);
    RULE_result.measuring = 1;
    return 1;
}

void RULE_announceresult()
{
    if (!practice()) {
        queue(MSG_pauseevent, 0, 45);
        queue(MSG_injurycheckevent, 0, 1);
        queue(MSG_resultevent, 0, 175);
    }
    INJ_afterplay();
    GAME_play.flags &= ~PLAY_TURNOVER;
    // Kept because GAME_play.down is overwritten just below, while the drive and banner rules
    // still need the down that was played.
    int16_t olddown = GAME_play.down;
    GAME_play.line = RULE_result.nexty;
    GAME_play.ballspotx = std::clamp(RULE_result.nextx, -HASHMARK, HASHMARK);
    GAME_play.down = RULE_result.nextdown;
    if (GAME_play.down != -1) GAME_play.flags &= ~PLAY_FREEKICK;
    if (olddown >= 1 && olddown <= 4) PSTAT_driveplay();
    int16_t result = RULE_result.result;
    uint16_t flags = RULE_result.flags;
    // Copied before RULE_changepossession can swap them, so the points go to the sides as they
    // stood during the play.
    int32_t offence = GAME_play.offence, defence = GAME_play.defence;
    if (result > 0) addscore(offence, result);
    if (result == 6 || result == 3) {
        PSTAT_closedrive();
        PSTAT_pushscore();
    } else if (result == 1 || result == 2) {
        PSTAT_tryscored();
    }
    if (result == 6) CROWD_stopchant();
    if (result == -2) {
        addscore(defence, 2);
        PSTAT_safety();
    }
    // A touchdown at 0:00 of the fourth quarter by the leader ends the game:
    // the try is not played.
    if (GAME_state.period == 4 && GAME_state.timeleft == 0 && GAME_play.down == 0 &&
        GAME_teams[defence].score < GAME_teams[offence].score) {
        queue(MSG_gameoverevent, 0, 15);
        GAME_state.period = 6;
        flags &= static_cast<uint16_t>(~RESOLVE_KICKOFF);
    }
    if ((flags & RESOLVE_KICKOFF) != 0) {
        // The side on offence kicks, whether it scored or gave up the safety, so the swap below
        // makes the receivers the offence.
        flags |= RESOLVE_CHANGE;
        GAME_freekicksetup();
        GAME_play.down = -1;
        GAME_play.line = FREEKICK_LINE;
        if (result == -2) {
            GAME_play.flags |= PLAY_FREEKICK;
            GAME_play.line = SAFETYKICK_LINE;
        }
        RULE_stopgameclock(CLOCKSTOP_FULL);
    }
    // Both flags together cancel out: neither swap below runs and the ball stays with the side
    // that has it.
    bool both = (flags & (RESOLVE_CHANGE | RESOLVE_TURNOVER)) == (RESOLVE_CHANGE | RESOLVE_TURNOVER);
    if (!both && (flags & RESOLVE_TURNOVER) != 0) {
        RULE_changepossession();
        armforsnap();
        reversepenalty();
        GAME_play.flags &= ~PLAY_TWOTURNOVERS;
    } else if (!both && (flags & RESOLVE_CHANGE) != 0) {
        RULE_changepossession();
        RULE_stopgameclock(CLOCKSTOP_FULL);
        armforsnap();
        reversepenalty();
        // Makes turnover() true for the banner test below, so a ball lost on downs or after a kick
        // is not announced as a first down. The flag is cleared again before the next play.
        GAME_play.flags |= PLAY_TURNOVER;
        flags |= RESOLVE_FIRSTDOWN;
    }
    RULE_result.flags = flags;
    if (result != 0 || (flags & (RESOLVE_CHANGE | RESOLVE_TURNOVER)) != 0) {
        PSTAT_closedrive();
        PSTAT_newdrive();
    } else if (olddown == -1 && GAME_play.down >= 1) {
        // The receiving side is the offence from the kick-off on, so the
        // drive the kick-off's set-up started is already its own: it starts
        // where the return left the ball, or its yards and its arrows would
        // count from the kicking line.
        PSTAT_respotdrive();
    }
    PSTAT_commitplay();
    RULE_result.banner = nullptr;
    // Later lines overwrite earlier ones, so a touchdown or safety wins over a first down, and
    // that over a touchback.
    if (RULE_result.safetyside != -1) RULE_result.banner = "TOUCHBACK! ";
    if ((flags & RESOLVE_FIRSTDOWN) != 0 && GAME_play.down >= 1 && olddown >= 1 && olddown <= 4 &&
        (!turnover() || (flags & RESOLVE_TURNOVER) != 0))
        RULE_result.banner = "FIRST DOWN! ";
    if (result == 6) RULE_result.banner = "TOUCHDOWN! ";
    if (result == -2) RULE_result.banner = "SAFETY! ";
    if (result == 6)
        MSG_setprefix("TOUCHDOWN! ");
    else if (RULE_result.safetyside != -1)
        MSG_setprefix("TOUCHBACK! ");
    // The marker is ten yards on but not past the goal line: from y = 45 it is 50, not 55. The
    // line has already been turned for a new offence by now.
    if ((flags & RESOLVE_FIRSTDOWN) != 0 && GAME_play.down >= 1)
        GAME_play.firstdown = std::min(GAME_play.line + 10 * YARD, GOALLINE);
    GAME_reportsnap();
    GAME_reportkicks();
    PLOG_clear(0);
    if (GAME_play.down == 0) GAME_play.firstdown = GOALLINE;
    GAME_play.flags &= ~(PLAY_TURNOVER | PLAY_CROSSEDLINE | PLAY_TWOTURNOVERS);
    // Back to no touchback; a 1 left standing would turn the next play's safety into one.
    RULE_result.safetyside = -1;
    PLAY_loadteamoffense(GAME_play.offence);
    PLAY_loadteamdefense(GAME_play.defence);
}

void RULE_changepossession()
{
    std::swap(GAME_play.offence, GAME_play.defence);
    int32_t length = GAME_state.quarterlength;
    // Game time played when the ball changed hands: with a 900 quarter, period 2 and 600 left, it
    // is 300 + 900 = 1200.
    RULE_result.changedat = (length - GAME_state.timeleft) + length * (GAME_state.period - 1);
    // Has to come before the toggle below. The first change sets PLAY_TURNOVER; a second finds it
    // set, notes PLAY_TWOTURNOVERS, and the toggle clears PLAY_TURNOVER again.
    if ((GAME_play.flags & PLAY_TURNOVER) != 0) GAME_play.flags |= PLAY_TWOTURNOVERS;
    GAME_play.flags &= ~PLAY_RECEIVERINENDZONE;
    for (ActorRecord* actor = ACT_listhead; actor != nullptr; actor = actor->next) {
        if (actor->team == GAME_play.offence)
            actor->flags |= ACTF_OFFENCE;
        else
            actor->flags &= ~ACTF_OFFENCE;
    }
    // Both bits are read before either is cleared, so the human sides trade places correctly even
    // when both are set.
    uint32_t human = GAME_play.flags & (PLAY_HUMANOFFENCE | PLAY_HUMANDEFENCE);
    GAME_play.flags &= ~(PLAY_HUMANOFFENCE | PLAY_HUMANDEFENCE);
    if ((human & PLAY_HUMANOFFENCE) != 0) GAME_play.flags |= PLAY_HUMANDEFENCE;
    if ((human & PLAY_HUMANDEFENCE) != 0) GAME_play.flags |= PLAY_HUMANOFFENCE;
    GAME_play.flags ^= PLAY_TURNOVER;
    ACT_mirrorfield();
}

void RULE_marklastspot(int32_t x, int32_t y)
{
    // While a penalty is pending the last spot is frozen at its earlier value.
    if (PEN_pending() != 0) return;
    RULE_result.lastx = x;
    RULE_result.lasty = y;
}
