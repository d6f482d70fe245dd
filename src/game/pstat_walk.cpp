// The walk of a finished play's log: who passed, ran, caught, kicked,
// returned, tackled and fumbled, credited into the pending lists and the
// per-play team words, the play's summary for the drive chart, its result
// text for the play-by-play line, and the drive closed by a touchdown or a
// good field goal.
#include "game/playbyplay.h"
#include "game/pstat.h"
#include "game/rules.h"
#include "game/state.h"
#include "game/team.h"
#include "league/stats.h"
#include "onfield/actor.h"
#include "onfield/playlog.h"

#include <algorithm>

// Replays a finished play's event log and turns it into statistics. PSTAT_creditplay feeds the
// events in order to step, which keeps a Walk: the open phase, who has the ball and where the
// segment began. Yards are booked as a segment closes, by credit at a fumble or at the end of the
// walk, or by step itself for sacks, kneels and punts. The phase then moves on, which keeps the
// same yards from being booked twice. Player figures go through log, team words through
// PSTAT_teamstat. Positions are 1/16 yards from midfield, with the goal under attack at +50 yards.
DrivePlayEntry PSTAT_summary = {0, 0, PSTAT_NOPLAYER, PSTAT_NOPLAYER};
// Indexed by side. The sack branch adds the loss as a negative number, so a six-yard sack adds -6.
int32_t PSTAT_playsackyards[2] = {0, 0};
int32_t PSTAT_sackyards[2] = {0, 0};

namespace {

constexpr int32_t SIXTEENTHS = 16;
constexpr int32_t GOAL = 50 * SIXTEENTHS; // the goal line in 1/16 yards
// Thirty yards past midfield is the opponents' 20-yard line: 30 * 16 = 480.
constexpr int32_t TWENTY = 30 * SIXTEENTHS;
// The quarterback and the offensive line's position codes.
constexpr uint8_t ROLE_QB = 0, ROLE_LT = 5;

// The phase decides what credit books for the yards since start. P_NONE, P_OVER and the phases
// with the ball in the air book nothing there; P_OVER also marks yards already settled, so the
// closing credit leaves them alone.
enum Phase {
    P_NONE,
    P_RUN,
    P_LATERAL,
    P_PASSAIR,
    P_CATCH,
    P_PUNTAIR,
    P_PUNTRETURN,
    P_KICKAIR,
    P_KICKRETURN,
    P_INTRETURN,
    P_FUMBLERETURN,
    P_FIELDGOAL,
    P_OWNRECOVERY,
    P_OVER,
};

// Built afresh for each play, so nothing carries over. A position along the field kept here has to
// be negated in PLOG_FIELDTURNED along with the others, or later distances come out wrong.
struct Walk {
    Phase phase = P_NONE;
    ActorRecord *holder = nullptr, *passer = nullptr, *kicker = nullptr, *tackler = nullptr;
    const ActorRecord* fumbler = nullptr;
    // The snap's snapper until somebody has the ball: a snap nobody held that
    // comes loose is his fumble (he had it last).
    const ActorRecord* snapper = nullptr;
    // Set at the snap and left alone by a hand-off or a catch, so a pass is measured from the line
    // of scrimmage. An interception, a recovery or a received kick moves it to the spot where the
    // ball was taken.
    int32_t start = 0;        // the segment's start, 1/16 yard
    int32_t kickfrom = 0;     // where the kick left the foot, 1/16 yard
    int32_t catchy = 0;       // where the pass was caught
    bool turned = false;      // the field is turned end for end since the snap
    bool touched = false;     // a player touched the kick
    bool changed = false;     // a fumble return already changed hands
    // Outlives the change to P_OVER, so a later pick-up can still be told as a blocked punt.
    bool puntblocked = false; // a defender got to the punt before it went far
    int32_t whistle = -1;
};

// Down 0 is the try, -1 the kick-off, 1 and up a scrimmage down. A try logs extra-point figures,
// closes no drive and leaves most team words untouched.
bool trydown()
{
    return GAME_play.down == 0;
}

int32_t rosterslot(const ActorRecord* actor)
{
    // Field slots wrap at eleven, so slot 13 reads entry 2.
    return GAME_teams[actor->team & 1].fieldroster[actor->slot % 11];
}

void log(const ActorRecord* actor, int32_t stat, int32_t value)
{
    // Callers pass whoever the walk has found so far, which may be nobody; the figure is then
    // dropped.
    if (actor == nullptr) return;
    STAT_logplaystat(actor->team, rosterslot(actor), stat, value);
}

int32_t length(int32_t from, int32_t to)
{
    return std::abs(STAT_yardsbetween(from, to));
}

// Kinds used here are 1 run, 2 pass and 4 punt; step writes 5 fumble, 6 interception and 7 field
// goal straight into PSTAT_summary. Yards sit in a signed byte, hence the clamp.
void summarise(uint8_t kind, int32_t yards, const ActorRecord* first, const ActorRecord* second)
{
    PSTAT_summary.kind = kind;
    PSTAT_summary.yards = static_cast<int8_t>(std::clamp(yards, -128, 127));
    PSTAT_summary.first = PSTAT_playernumber(first);
    PSTAT_summary.second = PSTAT_playernumber(second);
}

// The kick's end as the receivers see it: their goal line at -50 yards.
int32_t receiversy(const Walk& w, int32_t y)
{
    return w.turned ? y : -y;
}

// w.kickfrom and y must face the same way. Both ends of the range count as inside the 20: an
// unturned punt ending at y 640 is -640 to the receivers, between -800 and -480, and counts; one
// ending at 816 does not.
void puntyards(const Walk& w, int32_t y)
{
    const int32_t yards = length(w.kickfrom, y);
    PSTAT_punt(w.kicker, yards);
    const int32_t r = receiversy(w, y);
    if (r <= -TWENTY && r >= -GOAL) log(w.kicker, PS_PUNTIN20, 1);
}

void touchback(const Walk& w, int32_t y)
{
    // Strictly past the goal line: a ball at exactly -800 is inside the 20 for puntyards and no
    // touchback here.
    if (receiversy(w, y) < -GOAL) log(w.kicker, PS_PUNTTB, 1);
}

// The lineman whose zone the rusher came through, by his x from the ball.
void sackallowed(int32_t side, int32_t rusherx)
{
    // The shift brings the ball's x to 1/16 yards like the rusher's. The centre's zone is one yard
    // either side, the next ones reach to four yards. A rusher two yards to the positive side has
    // offset 32, above 16 but not above 64: zone 3, so role 8 is charged.
    const int32_t offset = rusherx - (GAME_play.ballspotx >> 16);
    int32_t zone = 2; // C
    if (offset < -4 * SIXTEENTHS)
        zone = 0;
    else if (offset < -SIXTEENTHS)
        zone = 1;
    else if (offset > 4 * SIXTEENTHS)
        zone = 4;
    else if (offset > SIXTEENTHS)
        zone = 3;
    for (ActorRecord* a = ACT_listhead; a != nullptr; a = a->next)
        if (a->team == side && a->role == ROLE_LT + zone) {
            log(a, PS_SACKSALLOWED, 1);
            return;
        }
}

void close(int32_t kind, int32_t yards, const ActorRecord* first, const ActorRecord* second)
{
    // Tested here so that callers can report any score; a try or a practice play must not close a
    // drive.
    if (trydown() || GAME_state.kind == GAMEKIND_PRACTICE) return;
    PSTAT_scoreevent(kind, yards, PSTAT_playernumber(first), PSTAT_playernumber(second));
}

// The open phase credited up to y; at the end of the walk a touchdown too.
void credit(Walk& w, int32_t y, bool last)
{
    // gain stays in 1/16 yards for the result text, while yards is what the statistics take.
    const int32_t gain = y - w.start;
    const int32_t yards = STAT_yardsbetween(w.start, y);
    // A fumble closes its segment with last false, so a touchdown is judged on the final spot
    // alone. For returns the test relies on the field having been turned, so that +800 is the
    // returner's goal.
    const bool scored = last && y >= GOAL;
    switch (w.phase) {
    case P_RUN:
    case P_LATERAL:
        if (w.holder == nullptr) break;
        PSTAT_run(w.holder, yards);
        summarise(1, yards, w.holder, nullptr);
        if (scored) {
            log(w.holder, PS_RUSHTD, 1);
            close(SCORE_RUN, yards, w.holder, nullptr);
        }
        if (last) MSG_setresult(RESULT_RUN, gain, w.holder, w.tackler);
        break;
    // Passer and receiver both get the whole distance from the snap; yards after the catch start
    // at catchy. Snapped at -320, caught at -160 and down at 0 gives 20 yards to both and 10 after
    // the catch.
    case P_CATCH:
        PSTAT_pass(w.passer, yards);
        PSTAT_catch(w.holder, yards);
        log(w.holder, PS_YAC, STAT_yardsbetween(w.catchy, y));
        summarise(2, yards, w.passer, w.holder);
        if (scored) {
            log(w.holder, PS_RECTD, 1);
            log(w.passer, PS_PASSTD, 1);
            close(SCORE_PASS, yards, w.holder, w.passer);
        }
        if (last) MSG_setresult(RESULT_PASS, gain, w.passer, w.holder);
        break;
    case P_INTRETURN:
        PSTAT_intreturn(w.holder, yards);
        if (scored) {
            log(w.holder, PS_INTTD, 1);
            close(SCORE_INTRETURN, yards, w.holder, nullptr);
        }
        if (last) MSG_setresult(RESULT_RUN, gain, w.holder, nullptr);
        break;
    case P_KICKRETURN:
        PSTAT_kickreturn(w.holder, yards);
        if (scored) {
            log(w.holder, PS_KRTD, 1);
            close(SCORE_KICKRETURN, yards, w.holder, nullptr);
        }
        if (last) MSG_setresult(RESULT_KICKOFF, gain, w.kicker, w.holder);
        break;
    case P_PUNTRETURN:
        PSTAT_puntreturn(w.holder, yards);
        if (scored) {
            log(w.holder, PS_PRTD, 1);
            close(SCORE_PUNTRETURN, yards, w.holder, nullptr);
        }
        if (last) MSG_setresult(RESULT_PUNT, gain, w.kicker, w.holder);
        break;
    // Yards run after a recovery enter no player or team figure; they are used for the score
    // event.
    case P_FUMBLERETURN:
        if (scored) close(SCORE_FUMBLERETURN, yards, w.holder, nullptr);
        break;
    case P_OWNRECOVERY:
        if (scored) close(SCORE_OWNRECOVERY, 0, w.holder, nullptr);
        break;
    default:
        break;
    }
}

void step(Walk& w, const PlayLogEvent& e, int32_t index, int32_t end)
{
    switch (e.code) {
    case PLOG_WHISTLE:
        w.whistle = index;
        break;
    case PLOG_SNAP:
        w.snapper = e.actor;
        w.holder = nullptr;
        w.phase = P_NONE;
        w.start = e.y * SIXTEENTHS; // the snap logs whole yards
        break;
    case PLOG_SNAPLAUNCHED:
    case PLOG_HANDOFFRECEIVED:
        w.snapper = nullptr;
        w.holder = e.actor;
        // A hand-off during a run keeps the phase, and start stays at the snap, so the last runner
        // gets the yards from the line.
        if (w.phase == P_NONE) w.phase = P_RUN;
        break;
    case PLOG_PASSTHROWN:
        w.passer = w.holder = e.actor;
        log(w.passer, PS_PASSATT, 1);
        // Leaving P_RUN keeps a later tackle from being taken for a sack.
        w.phase = P_PASSAIR;
        break;
    case PLOG_PASSCAUGHT:
        log(w.passer, PS_COMP, 1);
        w.holder = e.actor;
        w.catchy = e.y;
        w.phase = P_CATCH;
        break;
    case PLOG_PUNTKICKED:
        w.kicker = e.actor;
        w.kickfrom = e.y;
        log(w.kicker, PS_PUNTS, 1);
        if (GAME_play.down != -1) summarise(4, 0, w.kicker, nullptr);
        w.phase = P_PUNTAIR;
        break;
    case PLOG_PUNTRECEIVED:
        // Must come before the phase changes, since P_PUNTAIR is what shows that the punt's yards
        // are still unbooked.
        if (w.phase == P_PUNTAIR) puntyards(w, e.y);
        MSG_setresult(RESULT_PUNT, length(w.kickfrom, e.y), w.kicker, nullptr);
        w.holder = e.actor;
        w.start = e.y;
        w.touched = true;
        w.phase = P_PUNTRETURN;
        break;
    case PLOG_KICKOFFKICKED:
        w.kicker = w.holder = e.actor;
        w.kickfrom = e.y;
        w.start = e.y;
        w.phase = P_KICKAIR;
        MSG_setresult(RESULT_KICKOFF, 0, w.kicker, nullptr);
        break;
    case PLOG_KICKOFFRECEIVED:
        w.touched = true;
        // This event can end a punt as well as a kick-off; the run back is then a punt return.
        if (w.phase == P_PUNTAIR) puntyards(w, e.y);
        w.holder = e.actor;
        w.start = e.y;
        // The kicker's own side has the ball: no return yards are credited, but a touchdown still
        // counts.
        if (e.actor != nullptr && w.kicker != nullptr && e.actor->team == w.kicker->team) {
            w.phase = P_OWNRECOVERY;
            break;
        }
        w.phase = w.phase == P_PUNTAIR ? P_PUNTRETURN : P_KICKRETURN;
        break;
    case PLOG_BALLDOWNED:
    case PLOG_FAIRCATCH:
    case PLOG_KICKOFFENDZONE:
        if (w.phase == P_FUMBLERETURN && w.changed) break;
        // Only a kick still in the air is settled here. Once a return is open, the event changes
        // nothing and credit closes the return.
        if (w.phase == P_PUNTAIR || w.phase == P_KICKAIR) {
            if (w.phase == P_PUNTAIR) {
                if (!w.touched) puntyards(w, e.y);
                touchback(w, e.y);
                MSG_setresult(RESULT_PUNT, length(w.kickfrom, e.y), w.kicker, nullptr);
            }
            MSG_setresult(w.phase == P_PUNTAIR ? RESULT_PUNT : RESULT_KICKOFF, RESULT_KICKDOWNED, w.kicker, nullptr);
            w.phase = P_OVER;
        }
        break;
    case PLOG_FIELDGOALKICKED:
        w.kicker = e.actor;
        w.kickfrom = e.y;
        w.start = e.y;
        // On a try the kick is an extra-point attempt.
        log(w.kicker, trydown() ? PS_XPATT : PS_FGATT, 1);
        w.holder = nullptr;
        w.phase = P_FIELDGOAL;
        break;
    case PLOG_KICKGOOD:
    case PLOG_KICKNOGOOD: {
        // The uprights stand ten yards behind the goal line. A kick from y 320 is 480 sixteenths
        // or 30 yards short of the goal line, which makes a 40-yard attempt.
        const int32_t distance = length(w.kickfrom, GOAL) + 10;
        if (trydown()) {
            if (e.code == PLOG_KICKGOOD) log(w.kicker, PS_XPMADE, 1);
            // For a try the value is a side's number, not a distance: the offence here, the
            // defence when the try is blocked.
            MSG_setresult(e.code == PLOG_KICKGOOD ? RESULT_TRYGOOD : RESULT_TRYMISSED, GAME_play.offence, w.kicker,
                          nullptr);
        } else {
            if (e.code == PLOG_KICKGOOD) {
                log(w.kicker, PS_FGMADE, 1);
                log(w.kicker, PS_LONGFG, distance);
                close(SCORE_FIELDGOAL, distance, w.kicker, nullptr);
            }
            // For a field goal, second holds 1 for good or 0 for missed in place of a player
            // number.
            PSTAT_summary = {7, static_cast<int8_t>(std::min(distance, 127)), PSTAT_playernumber(w.kicker),
                             static_cast<uint8_t>(e.code == PLOG_KICKGOOD ? 1 : 0)};
            MSG_setresult(e.code == PLOG_KICKGOOD ? RESULT_FIELDGOAL : RESULT_FIELDGOALMISSED, distance, w.kicker,
                          nullptr);
        }
        w.phase = P_OVER;
        break;
    }
    case PLOG_KICKBLOCKED:
        if (trydown()) {
            log(w.kicker, PS_XPBLOCKED, 1);
            MSG_setresult(RESULT_TRYBLOCKED, GAME_play.defence, nullptr, nullptr);
        } else {
            if (w.phase == P_FIELDGOAL) log(w.kicker, PS_FGBLOCKED, 1);
            // The crowd answers the block as it went the blockers' way.
            RULE_crowdcueforside(GAME_play.defence);
            MSG_setresult(w.phase == P_PUNTAIR ? RESULT_PUNTBLOCKED : RESULT_FIELDGOALBLOCKED, 0, nullptr, nullptr);
        }
        w.holder = nullptr;
        w.phase = P_NONE;
        break;
    case PLOG_FUMBLE: {
        // Books the yards up to the loss while phase and holder still describe the run, catch or
        // return; both are cleared below.
        credit(w, e.y, false);
        const ActorRecord* fumbler = e.actor != nullptr ? e.actor : w.holder != nullptr ? w.holder : w.snapper;
        log(fumbler, PS_FUMBLES, 1);
        w.fumbler = fumbler;
        // Replaces the run or pass that credit has just summarised, so the play stands as a fumble
        // without yards or players.
        PSTAT_summary = {5, 0, PSTAT_NOPLAYER, PSTAT_NOPLAYER};
        MSG_setresult(RESULT_FUMBLE, 0, const_cast<ActorRecord*>(fumbler), nullptr);
        w.start = e.y;
        w.holder = nullptr;
        w.phase = P_OVER;
        break;
    }
    case PLOG_LOOSETAKEN:
        // A giveaway needs the ball to reach the other side. With no fumbler, as after a blocked
        // kick, none is charged.
        if (e.actor != nullptr && w.fumbler != nullptr && e.actor->team != w.fumbler->team) {
            PSTAT_teamstat(w.fumbler->team, TS_GIVEAWAYS, 1);
            w.changed = true;
        }
        // A blocked kick picked up is told as the block's recovery (nobody
        // fumbled a punt the rush got a hand to); a fumble names the player
        // who lost the ball.
        if (w.puntblocked && w.fumbler == nullptr)
            MSG_setresult(RESULT_PUNTBLOCKED, 0, e.actor, nullptr);
        else if (MSG_result.kind == RESULT_PUNTBLOCKED || MSG_result.kind == RESULT_FIELDGOALBLOCKED)
            MSG_setresult(MSG_result.kind, 0, e.actor, nullptr);
        else
            MSG_setresult(RESULT_FUMBLE, 0, w.fumbler != nullptr ? const_cast<ActorRecord*>(w.fumbler) : MSG_result.a,
                          e.actor);
        w.holder = e.actor;
        w.start = e.y;
        w.phase = P_FUMBLERETURN;
        log(e.actor, PS_FUMREC, 1);
        break;
    // A pass in the air has no yards to book, so credit is not called. The return is measured from
    // the catch: taken at 160, start becomes -160 when the field turns, and a run to 0 gives 10
    // yards.
    case PLOG_INTERCEPTION:
        log(w.passer, PS_INTTHROWN, 1);
        if (w.passer != nullptr) PSTAT_teamstat(w.passer->team, TS_GIVEAWAYS, 1);
        log(e.actor, PS_INT, 1);
        MSG_setresult(RESULT_INTERCEPTION, 0, e.actor, w.passer);
        PSTAT_summary = {6, 0, PSTAT_NOPLAYER, PSTAT_NOPLAYER};
        w.holder = e.actor;
        w.start = e.y;
        w.phase = P_INTRETURN;
        break;
    case PLOG_INCOMPLETE:
        summarise(2, 0, w.passer, nullptr);
        MSG_setresult(RESULT_INCOMPLETE, 0, w.passer, e.actor != w.passer ? e.actor : nullptr);
        w.phase = P_OVER;
        break;
    case PLOG_OUTOFBOUNDS:
        // No actor means that the ball itself went out. A carrier stepping out matches neither
        // branch, and credit measures him to the final spot.
        if (w.phase == P_PASSAIR && e.actor == nullptr) {
            summarise(2, 0, w.passer, nullptr);
            MSG_setresult(RESULT_INCOMPLETE, 0, w.passer, nullptr);
            w.phase = P_OVER;
        } else if ((w.phase == P_PUNTAIR || w.phase == P_KICKAIR) && e.actor == nullptr) {
            if (w.phase == P_PUNTAIR) {
                puntyards(w, e.y);
                touchback(w, e.y);
                MSG_setresult(RESULT_PUNT, length(w.kickfrom, e.y), w.kicker, nullptr);
            }
            w.phase = P_OVER;
        }
        break;
    case PLOG_TACKLE: {
        w.tackler = e.actor;
        if (e.actor != nullptr && w.holder != nullptr) log(e.actor, PS_TACKLES, 1);
        // Measured to the play's final spot rather than the tackle's own, so the loss agrees with
        // what credit would book.
        const int32_t yards = STAT_yardsbetween(w.start, end);
        // A sack needs the quarterback still holding the ball on a pass play and brought down
        // behind the snap: from -320 to -416 is -6 yards. With no gain and no loss the play stays
        // a run.
        if (w.phase == P_RUN && w.holder != nullptr && w.holder->role == ROLE_QB &&
            (GAME_play.flags & PLAY_PASSPLAY) != 0 && GAME_play.down != -1 && yards < 0) {
            const int32_t side = w.holder->team;
            log(e.actor, PS_SACKS, 1);
            log(w.holder, PS_SACKED, 1);
            // The loss comes off the team's passing yards, not its rushing yards or the
            // quarterback's own runs.
            PSTAT_teamstat(side, TS_PASSYDS, yards);
            PSTAT_teamstat(side, TS_TOTAL, yards);
            PSTAT_teamstat(side, TS_TOTALYDS, yards);
            PSTAT_playsackyards[side & 1] += yards;
            summarise(2, yards, w.holder, e.actor);
            sackallowed(side, e.x);
            MSG_setresult(RESULT_SACK, end - w.start, e.actor, w.holder);
            // Without this the closing credit would book the same loss again as a run.
            w.phase = P_OVER;
        }
        break;
    }
    case PLOG_TIPPED:
        // The phase stays as it is after a tipped pass, so a catch, an interception or an
        // incompletion can still follow.
        if (w.phase == P_PASSAIR) {
            log(e.actor, PS_TIPPED, 1);
            MSG_setresult(RESULT_BROKENUP, 0, e.actor, nullptr);
        } else if (w.phase == P_PUNTAIR) {
            log(w.kicker, PS_PUNTBLOCKED, 1);
            w.puntblocked = true;
            // Later events then find no punt in the air, so a blocked punt earns no punt yards.
            w.phase = P_OVER;
        }
        break;
    case PLOG_FIELDTURNED:
        // Events after the turn count y the other way. A punt from -240 becomes one from 240, and
        // its length to a spot logged later still comes out right.
        w.start = -w.start;
        w.kickfrom = -w.kickfrom;
        w.catchy = -w.catchy;
        w.turned = !w.turned;
        break;
    case PLOG_KNEELORSPIKE: {
        const int32_t yards = STAT_yardsbetween(w.start, e.y);
        if (w.holder != nullptr) {
            PSTAT_run(w.holder, yards);
            summarise(1, yards, w.holder, nullptr);
        }
        MSG_setresult(RESULT_DOWNED, 0, w.holder, nullptr);
        // The run was booked just above; P_OVER keeps credit from adding a second rush.
        w.phase = P_OVER;
        break;
    }
    default:
        break;
    }
}

} // namespace

uint8_t PSTAT_playernumber(const ActorRecord* actor)
{
    if (actor == nullptr) return PSTAT_NOPLAYER;
    // Side in the top bit, roster slot in the lower seven: slot 12 of side 1 is 12 + 128 = 140.
    return static_cast<uint8_t>((rosterslot(actor) & 0x7F) | ((actor->team & 1) << 7));
}

void PSTAT_teamstat(int32_t side, int32_t stat, int32_t delta)
{
    if (side != 0 && side != 1) return;
    if (stat < 0 || stat >= TS_WORDS) return;
    // On a try these four words may change and the rest are frozen, whichever caller asks.
    if (trydown() && stat != 8 && stat != 9 && stat != 13 && stat != 14) return;
    uint16_t& word = GAME_teams[side].playteamstats[stat];
    // The word wraps, so a loss can be added as it is: 5 plus -6 stores 65535, which reads as -1
    // in a signed 16-bit word.
    word = static_cast<uint16_t>(word + delta);
}

// Team passing yards are added in PSTAT_catch; adding them here too would count a completion
// twice.
void PSTAT_pass(const ActorRecord* passer, int32_t yards)
{
    log(passer, PS_PASSYDS, yards);
    log(passer, PS_LONGPASS, yards);
}

void PSTAT_catch(const ActorRecord* receiver, int32_t yards)
{
    if (receiver == nullptr) return;
    log(receiver, PS_RECEPT, 1);
    log(receiver, PS_RECYDS, yards);
    log(receiver, PS_LONGREC, yards);
    PSTAT_teamstat(receiver->team, TS_PASSYDS, yards);
    PSTAT_teamstat(receiver->team, TS_TOTAL, yards);
    PSTAT_teamstat(receiver->team, TS_TOTALYDS, yards);
}

void PSTAT_run(const ActorRecord* runner, int32_t yards)
{
    if (runner == nullptr) return;
    log(runner, PS_RUSHATT, 1);
    log(runner, PS_RUSHYDS, yards);
    log(runner, PS_LONGRUN, yards);
    PSTAT_teamstat(runner->team, TS_RUSHYDS, yards);
    PSTAT_teamstat(runner->team, TS_TOTAL, yards);
    PSTAT_teamstat(runner->team, TS_TOTALYDS, yards);
}

void PSTAT_intreturn(const ActorRecord* player, int32_t yards)
{
    log(player, PS_INTYDS, yards);
    log(player, PS_LONGINT, yards);
}

void PSTAT_puntreturn(const ActorRecord* player, int32_t yards)
{
    if (player == nullptr) return;
    log(player, PS_PR, 1);
    log(player, PS_PRYDS, yards);
    log(player, PS_LONGPR, yards);
    // Runs, catches and sacks add to both TS_TOTAL and TS_TOTALYDS, returns to TS_TOTALYDS alone.
    PSTAT_teamstat(player->team, TS_TOTALYDS, yards);
}

void PSTAT_kickreturn(const ActorRecord* player, int32_t yards)
{
    if (player == nullptr) return;
    log(player, PS_KR, 1);
    log(player, PS_KRYDS, yards);
    log(player, PS_LONGKR, yards);
    PSTAT_teamstat(player->team, TS_TOTALYDS, yards);
}

void PSTAT_punt(const ActorRecord* punter, int32_t yards)
{
    log(punter, PS_PUNTYDS, yards);
    log(punter, PS_LONGPUNT, yards);
}

void PSTAT_creditplay(int32_t lastevent, int32_t spoty)
{
    // Cleared first, so a play that summarises nothing leaves kind 0.
    PSTAT_summary = {0, 0, PSTAT_NOPLAYER, PSTAT_NOPLAYER};
    PSTAT_milestonestate.active = 0;
    // Scrimmage downs only, snapped beyond the opponents' 20; line carries 16 fraction bits, so
    // 480 is shifted to match.
    if (GAME_play.down >= 1 && GAME_play.line > TWENTY << 16) PSTAT_redzone();
    Walk w;
    const int32_t end = spoty >> 16; // 1/16 yard
    const int32_t count = static_cast<int32_t>(PSTAT_eventcount());
    // lastevent itself is included, and the count stops an index past the end of the log.
    for (int32_t i = 0; i <= lastevent && i < count; ++i)
        step(w, *PLOG_get(static_cast<uint32_t>(i)), i, end);
    // Has to follow the last event: it closes the segment still open and is the one call that can
    // award a touchdown.
    credit(w, end, true);
}
