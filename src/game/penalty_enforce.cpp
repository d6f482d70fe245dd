// Enforcing the pending penalty after the play: its spot and down worked out
// on a copy of the resolution, applied at once or offered to the offended
// side, and the step after it (the result announced, the late-half clock).
#include "game/penalty.h"
#include "game/penaltypanel.h"

#include "game/clock.h"
#include "game/eventqueue.h"
#include "game/playbyplay.h"
#include "game/present.h"
#include "game/pstat.h"
#include "game/rules.h"
#include "game/state.h"
#include "game/team.h"
#include "onfield/actor.h"
#include "onfield/ball.h"
#include "onfield/penaltykind.h"
#include "onfield/records/play.h"
#include "platform/report.h"

#include <algorithm>

// Works out, on a copy of the play's resolution, where a pending penalty leaves the ball, the down
// and the line to gain, then puts that copy in force at once or queues a choice. PEN_enforce picks
// the starting spot by who had the ball at the flag and who has it now; bycode then sets the down
// and walk moves the spot. PEN_apply copies the outcome into RULE_result, PEN_decline leaves
// RULE_result as it was, and both end in afterpenalty. PEN_enforcement must stay filled until
// then, because afterpenalty reads it on either path.
PlayOutcome GAME_outcomes[2] = {};
PenaltyEnforcement PEN_enforcement = {};

namespace {

constexpr int32_t YARD = 1 << 20;
constexpr int32_t GOAL = 50 * YARD;
constexpr int32_t SAFETYLINE = GOAL - YARD / 100;                              // 49.99 yards
// 4994 * 2^20 is about 5.2 billion, too large for 32 bits, so the product is taken in 64 and
// narrowed only after the division.
constexpr int32_t HALFLINE = static_cast<int32_t>(int64_t{4994} * YARD / 100); // 49.94 yards
constexpr int32_t KIND_DELAYOFGAME = 10;
constexpr int32_t KIND_ILLEGALPROCEDURE = 18;
constexpr uint16_t CLEARED = RESOLVE_CHANGE | RESOLVE_FIRSTDOWN | RESOLVE_KICKOFF;
constexpr int16_t ANNOUNCETICKS = 175;

bool practice()
{
    return GAME_state.kind == GAMEKIND_PRACTICE;
}

void queue(void (*handler)(FieldEvent*), int32_t a, int32_t b, int32_t c, int16_t ticks)
{
    FieldEvent event = {handler, {a, b, c}, ticks};
    MSG_queueevent(&event);
}

// The line the enforcement codes count from: on a kick-off the foul spot.
int32_t enforceline = 0;

// The spot and down of a scrimmage foul (no change of side after the flag).
// Returns the enforcement spot.
int32_t samesides(PendingPenalty& p, PenaltyEnforcement& e, bool byoffence)
{
    const int32_t line = GAME_play.line;
    if (GAME_play.down == -1) enforceline = p.spoty;
    const int32_t foul = p.spoty;
    if ((GAME_play.flags & PLAY_TURNOVER) != 0) {
        // A foul beyond a goal line is held to it, so -53 yards becomes -50; with a safety side
        // recorded it starts from -30 instead.
        int32_t spot = std::clamp(foul, -GOAL, GOAL);
        if (foul < -GOAL && RULE_result.safetyside >= 0) spot = -30 * YARD;
        e.nextdown = 1;
        e.firstdown = spot + 10 * YARD;
        return spot;
    }
    if (byoffence) {
        if (GAME_play.down == -1) return foul;
        if (foul < -GOAL) {
            e.result = -2;
            e.flags |= RESOLVE_KICKOFF;
            return line;
        }
        // Past the line, the lower of the foul and the result's spot counts, but never less than
        // the line. With the line at 10 and the foul at 18, a result spot of 14 gives 14 and one
        // of 7 gives 10.
        int32_t spot = foul;
        if (foul <= line) {
            spot = line;
        } else if (RULE_result.spoty < foul) {
            spot = RULE_result.spoty < line ? line : RULE_result.spoty;
        }
        if (spot < -SAFETYLINE) {
            e.result = -2;
            e.flags |= RESOLVE_KICKOFF;
        }
        return spot;
    }
    if (GAME_play.down == -1) {
        if (RULE_result.result != 0)
            e.result = RULE_result.result;
        else
            e.flags |= RESOLVE_FIRSTDOWN;
        e.nextdown = 1;
    }
    // PEN_decline takes this flag off again, so it outlasts the choice only if the penalty is
    // accepted.
    GAME_play.flags |= PLAY_OWEDPLAY;
    return GAME_play.down == -1 ? foul : line;
}

// The down by the kind's enforcement code; the spot it starts from.
int32_t bycode(const PendingPenalty& p, PenaltyEnforcement& e, int32_t spot)
{
    const int32_t line = enforceline;
    const int16_t down = GAME_play.down;
    const uint8_t code = PEN_kinds[p.kind].enforcement;
    // A first down already in the flags wins over counting the down. After fourth down the sum is
    // 5, which is held at 4 with RESOLVE_CHANGE carrying the loss of the ball.
    auto counts = [&] {
        if ((e.flags & RESOLVE_FIRSTDOWN) != 0) return;
        e.nextdown = static_cast<int16_t>(down + 1);
        if (e.nextdown > 4) {
            e.nextdown = 4;
            e.flags |= RESOLVE_CHANGE;
        }
    };
    auto firstdown = [&] {
        e.nextdown = 1;
        e.nextx = 0;
        e.flags |= RESOLVE_FIRSTDOWN;
    };
    // On down 0 the code's own rule for the down is skipped; PEN_enforce puts nextdown back to 0
    // afterwards, even for code 4.
    if (down == 0 && code != 4) return line;
    switch (code) {
    case 0:
        firstdown();
        return spot;
    case 1:
        e.nextdown = down;
        return e.nexty;
    case 2:
        e.nextdown = down;
        return line;
    case 3:
        counts();
        return spot;
    case 4: {
        firstdown();
        int32_t at = p.spoty;
        // A foul in the far end zone is brought out to the 49-yard mark, one yard short of the
        // goal. From a line beyond 48 it goes half the remaining way instead: 49 gives 49.5.
        if (at >= GOAL)
            at = line <= 48 * YARD ? 49 * YARD : line + (GOAL - line) / 2;
        else if (at < -SAFETYLINE)
            at = line;
        return (e.flags & RESOLVE_TURNOVER) != 0 ? -at : at;
    }
    case 5:
        counts();
        return line;
    case 6:
        firstdown();
        return line;
    default:
        return spot;
    }
}

// The yards walked off from the spot: half the distance to the goal when
// that is shorter.  Sets the yardage given.
int32_t walk(const PendingPenalty& p, const PenaltyEnforcement& e, int32_t spot)
{
    const int32_t yards = PEN_kinds[p.kind].yards * YARD;
    const bool byoffence = p.team == p.offence;
    const bool byattack = ((e.flags & RESOLVE_TURNOVER) != 0) != byoffence;
    // The half is measured to 49.94 yards, so the walk stops short of the goal line. A 10-yard
    // kind walked back from -40 has a half of 4.97, which is shorter, so the ball goes to -44.97
    // and the yardage is cut to 4.
    const int32_t half = byattack ? (spot + HALFLINE) / 2 : (HALFLINE - spot) / 2;
    const bool halved = half <= yards;
    const int32_t moved = halved ? half : yards;
    PEN_enforcement.yardage = static_cast<int16_t>(halved || yards == 0 ? moved / YARD : PEN_kinds[p.kind].yards);
    return byattack ? spot - moved : spot + moved;
}

void clocks()
{
    RULE_armplayclock(25, 2);
    // Noted before the game clock is stopped below; afterwards the flag could no longer tell
    // afterpenalty whether the clock had been running.
    PEN_enforcement.clockwasrunning = (GAME_play.flags & PLAY_GAMECLOCK) != 0 ? 1 : 0;
    const int16_t left = GAME_state.timeleft, period = GAME_state.period;
    const bool late = left < 120 || ((period == 4 || period == 5) && left < 300);
    RULE_stopgameclock(late || PEN_pendingrecord()->kind == KIND_DELAYOFGAME ? 3 : 2);
    RULE_stopplayclock();
    RULE_armplayclock(25, 2);
}

// The fouling side as the late-half rule sees it.
int32_t foulingside(const PendingPenalty& p)
{
    return p.team & 1;
}

void afterpenalty()
{
    PendingPenalty& p = *PEN_pendingrecord();
    // PEN_call refuses every new foul while this is nonzero, so it is released as soon as the
    // decision is made.
    p.pending = 0;
    RULE_announceresult();
    const int16_t period = GAME_state.period;
    const int32_t fouling = foulingside(p);
    const bool changed = (PEN_enforcement.flags & RESOLVE_TURNOVER) != 0;
    const bool defencefouled = changed ? fouling == GAME_play.offence : fouling == GAME_play.defence;
    const int32_t other = 1 - fouling;
    // All of these must hold before the clock is started again: 30 or less left in period 2, 4 or
    // 5, no change of possession, a foul by the defence, no timeouts left to it, the fouling side
    // behind, and a clock that was running at the decision.
    if ((period == 2 || period == 4 || period == 5) && GAME_state.timeleft <= 30 &&
        (PEN_enforcement.flags & RESOLVE_CHANGE) == 0 && defencefouled && GAME_teams[GAME_play.defence].timeouts == 0 &&
        GAME_teams[fouling].score < GAME_teams[other].score && PEN_enforcement.clockwasrunning != 0) {
        RULE_startgameclock();
        RULE_stopgameclock(2);
        GAME_play.flags &= ~PLAY_OWEDPLAY;
    }
    RULE_armplayclock(25, 2);
    // The ball may already stand at the old line, set down while the choice
    // waited: the result just applied moved the line, so an official takes
    // it there; left where it was, the ball never counts as ready, the play
    // clock is not started and a computer offence never snaps.
    if (ONF_play.ballstate == BALL_ATLINE && RULE_result.measuring == 0 && ONF_play.ball != nullptr &&
        ONF_play.ball->y != GAME_play.line)
        RULE_sendofficialtoball();
}

} // namespace

int32_t PEN_enforce()
{
    PendingPenalty& p = *PEN_pendingrecord();
    if (practice()) {
        p.pending = 0;
        return 0;
    }
    if (p.pending == 0 || PEN_declined() != 0 || p.kind >= PEN_KINDS) return 0;
    // Marked before any work, so that a second call for the same penalty returns 0 at the test
    // above.
    PEN_markdecided(1);
    PenaltyEnforcement& e = PEN_enforcement;
    e = {};
    e.nextx = RULE_result.nextx;
    e.nexty = RULE_result.nexty;
    e.nextdown = RULE_result.nextdown;
    // The change, first-down and kick-off flags describe the play without the penalty; they are
    // dropped here and set again only where the enforcement earns them.
    e.flags = static_cast<uint16_t>(RULE_result.flags & ~CLEARED);
    e.result = 0;
    e.firstdown = GAME_play.firstdown;
    const PenaltyKind& kind = PEN_kinds[p.kind];
    bool nochoice = (kind.flags & 0x01) != 0;
    const int32_t line = GAME_play.line;
    if (p.kind == KIND_ILLEGALPROCEDURE) {
        e.flags |= RESOLVE_FIRSTDOWN;
        if (p.spoty > line - 20 * YARD) {
            nochoice = true;
            // The division truncates, so this picks alternate five-yard bands: a line at -20 gives
            // -4, even, and moves to -15, while a line at 7 gives 1 and keeps the resolution's
            // spot.
            if ((line / (5 * YARD)) % 2 == 0) {
                e.nexty = line + 5 * YARD;
                e.nextdown = -1;
            }
        } else {
            e.nexty = line - 30 * YARD;
        }
        e.yardage = 0;
    } else {
        int32_t spot = e.nexty;
        // Set before samesides, which replaces it with the foul spot on a kick-off; bycode reads
        // whichever is left.
        enforceline = line;
        if (GAME_play.offence == p.offence) {
            spot = samesides(p, e, p.team == p.offence);
        } else if (p.team == GAME_play.offence) {
            e.flags |= RESOLVE_TURNOVER;
            GAME_play.flags |= PLAY_OWEDPLAY;
            const int32_t low = std::min(line, BALL_gety()), high = std::max(line, BALL_gety());
            // The foul was recorded while the other side had the ball, so its sign is turned
            // before it is held between the line and the ball.
            spot = std::clamp(-p.spoty, low, high);
            nochoice = true;
        } else {
            e.flags |= RESOLVE_TURNOVER;
        }
        // A safety is already settled: neither the down code nor the walk may move its spot.
        if (e.result != -2) {
            spot = bycode(p, e, spot);
            spot = walk(p, e, spot);
            // After a change of side the line to gain is reached by going down in y, not up.
            const bool reached = (e.flags & RESOLVE_TURNOVER) == 0 ? spot >= e.firstdown : spot <= e.firstdown;
            if (reached || GAME_play.down == -1) {
                e.flags = static_cast<uint16_t>((e.flags & ~RESOLVE_CHANGE) | RESOLVE_FIRSTDOWN);
                e.nextdown = 1;
            }
            if (GAME_play.down == 0) {
                e.flags &= ~RESOLVE_FIRSTDOWN;
                e.nextdown = 0;
            }
        }
        e.nexty = spot;
    }
    clocks();
    // Both outcomes are stored before PEN_apply can overwrite RULE_result with the enforced one.
    GAME_outcomes[0] = {RULE_result.result, RULE_result.nexty, static_cast<uint8_t>(RULE_result.flags),
                        RULE_result.nextdown};
    GAME_outcomes[1] = {e.result, e.nexty, static_cast<uint8_t>(e.flags), e.nextdown};
    const int32_t offender = ACT_ref(p.offender);
    // Without a choice the penalty is applied here; otherwise RULE_result stays untouched and the
    // choice event carries both spots, the enforced one first.
    if (nochoice) {
        PEN_apply();
        queue(MSG_penaltyevent, p.kind, offender, 2, ANNOUNCETICKS);
    } else {
        queue(MSG_penaltyevent, p.kind, offender, 3, ANNOUNCETICKS);
        queue(MSG_penaltychoiceevent, p.kind, e.nexty, RULE_result.nexty, ANNOUNCETICKS);
    }
    return 1;
}

void PEN_apply()
{
    const PendingPenalty& p = *PEN_pendingrecord();
    const PenaltyEnforcement& e = PEN_enforcement;
    RULE_result.nextx = e.nextx;
    RULE_result.nexty = e.nexty;
    RULE_result.nextdown = e.nextdown;
    RULE_result.flags = e.flags;
    RULE_result.result = e.result;
    GAME_play.firstdown = e.firstdown;
    const PenaltyKind& kind = PEN_kinds[p.kind];
    if ((kind.flags & 0x02) != 0) PSTAT_wipeplay();
    const int32_t fouler = p.team & 1;
    // The summary's yards are signed for the side whose drive it is: a 10-yard foul reads -10 if
    // that side committed it and 10 if the other did. The team totals below take the unsigned
    // yardage.
    const bool drivefouled = fouler == PSTAT_drive.side;
    PSTAT_summary = {9, static_cast<int8_t>(drivefouled ? -e.yardage : e.yardage), PSTAT_playernumber(p.offender),
                     static_cast<uint8_t>(p.kind)};
    PSTAT_teamstat(fouler, TS_PENALTIES, 1);
    PSTAT_teamstat(fouler, TS_PENALTYYDS, e.yardage);
    APP_report("PENALTY %u %d accept\n", p.kind, fouler);
    afterpenalty();
}

void PEN_decline()
{
    const PendingPenalty& p = *PEN_pendingrecord();
    APP_report("PENALTY %u %d decline\n", p.kind, p.team & 1);
    GAME_play.flags &= ~PLAY_OWEDPLAY;
    afterpenalty();
}
