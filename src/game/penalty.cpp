// Penalty calls: the user's frequency levels with their twins, the call
// chance, the one pending penalty, and the fouls game flow looks for itself
// (offside, delay of game, false start, encroachment, grounding).
#include "game/penalty.h"

#include "game/clock.h"
#include "game/officials.h"
#include "game/pstat.h"
#include "game/rules.h"
#include "game/state.h"
#include "game/team.h"
#include "graphics/object.h"
#include "onfield/actor.h"
#include "onfield/ball.h"
#include "onfield/penaltykind.h"
#include "onfield/phys.h"
#include "onfield/play.h"
#include "platform/rand.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr int32_t YARD = 1 << 20;
constexpr int32_t KIND_DELAYOFGAME = 10;
constexpr int32_t KIND_OFFSIDES = 11;
constexpr int32_t KIND_ENCROACHMENT = 12;
// The assignment that walks a player to his formation spot.
constexpr uint8_t WALKTOSPOT = 3;
constexpr int32_t KIND_GROUNDING = 9;
// Kinds 1, 2 and 3 carry 15, 14 and 13 with them.
constexpr int32_t TWINS[][2] = {{1, 15}, {2, 14}, {3, 13}};

int8_t levels[PEN_KINDS] = {};
[[maybe_unused]] const bool levelsset = [] {
    std::memcpy(levels, PEN_firstlevels, PEN_KINDS);
    return true;
}();
PendingPenalty pending = {};

bool validkind(int32_t kind)
{
    return kind >= 0 && kind < static_cast<int32_t>(PEN_KINDS);
}

bool practice()
{
    return GAME_state.kind == GAMEKIND_PRACTICE;
}

int32_t rosterslot(const ActorRecord* actor)
{
    if (actor == nullptr || actor->team > 1 || actor->slot > 10) return 0xFF;
    return GAME_teams[actor->team].fieldroster[actor->slot];
}

// The larger axis plus half the smaller.
int32_t distance(int32_t dx, int32_t dy)
{
    dx = std::abs(dx);
    dy = std::abs(dy);
    return dx > dy ? dx + dy / 2 : dy + dx / 2;
}

} // namespace

const uint8_t PEN_signals[PEN_KINDS] = {42, 43, 42, 36, 41, 41, 38, 37, 34, 39, 35, 40, 40, 36, 42, 43, 42, 42, 37};

int32_t PEN_getlevel(int32_t kind)
{
    return validkind(kind) ? levels[kind] : 0;
}

void PEN_setlevel(int32_t kind, int32_t level)
{
    if (!validkind(kind) || level < 0 || level > 8) return;
    levels[kind] = static_cast<int8_t>(level);
    for (const auto& twin : TWINS)
        if (twin[0] == kind) levels[twin[1]] = static_cast<int8_t>(level);
}

void PEN_defaultlevels()
{
    std::memcpy(levels, PEN_firstlevels, PEN_KINDS);
}

namespace {

// A foul the field reports once the play has been resolved (the whistle
// has gone, the post-play wait runs) would wait for an enforcement that never
// comes, and the next play would never be applied: then only the dead-ball
// fouls, which end a play of their own, are called.
bool toolate(int32_t kind)
{
    if ((GAME_play.flags & PLAY_BALLLIVE) != 0 || GAME_play.whistledelay != 0 || GAME_play.postplaytimer == 0)
        return false;
    return (PEN_kinds[kind].flags & 0x01) == 0;
}

} // namespace

int32_t PEN_call(int32_t kind, ActorRecord* offender, int32_t spoty, int32_t bally)
{
    if (!validkind(kind) || toolate(kind)) return 0;
    const int32_t level = levels[kind];
    const int32_t m = 8 - level;
    if (m == 8) return 0;
    const int32_t threshold = PEN_kinds[kind].callpercent * m;
    const int32_t range = m * (100 - 3 * level);
    const int32_t r = range > 0 ? static_cast<int32_t>(RAND_range(static_cast<uint32_t>(range))) : 0;
    if (r > threshold || pending.pending != 0) return 0;
    pending.kind = static_cast<uint16_t>(kind);
    pending.offender = offender;
    pending.spoty = spoty;
    pending.bally = bally;
    pending.team = offender != nullptr ? offender->team : 0;
    pending.slot = static_cast<uint8_t>(rosterslot(offender));
    pending.offence = GAME_play.offence;
    RULE_throwflag(PEN_signals[kind]);
    if ((GAME_play.flags & PLAY_TURNOVER) == 0 && PSTAT_drive.side != GAME_play.offence && GAME_play.down != -1)
        PSTAT_newdrive();
    pending.pending = static_cast<uint8_t>(pending.pending + 1);
    pending.decided = 0;
    return 1;
}

int32_t PEN_pending()
{
    return pending.pending != 0 && !practice() ? 1 : 0;
}

int32_t PEN_declined()
{
    return pending.decided != 0 ? 1 : 0;
}

PendingPenalty* PEN_pendingrecord()
{
    return &pending;
}

void PEN_clear()
{
    pending.pending = 0;
    pending.decided = 0;
}

void PEN_markdecided(int32_t value)
{
    pending.decided = static_cast<int16_t>(value);
}

// The false-start rule calls at level 8 whatever the user's level, and puts
// the level back even when the call is refused.
int32_t PEN_falsestart(ActorRecord* actor)
{
    const int8_t kept = levels[PENKIND_FALSESTART];
    levels[PENKIND_FALSESTART] = 8;
    const int32_t called = PEN_call(PENKIND_FALSESTART, actor, BALL_gety(), BALL_gety());
    levels[PENKIND_FALSESTART] = kept;
    if (called != 0) RULE_whistleplay(40, 210);
    return called;
}

void PEN_delayofgame()
{
    if (GAME_play.down == -1) return;
    if (PEN_call(KIND_DELAYOFGAME, ACT_lookup(GAME_play.offence, 0), GAME_play.line, GAME_play.line) != 0)
        RULE_whistleplay(40, 210);
}

void PEN_checkoffside()
{
    const int32_t line = GAME_play.line;
    for (int32_t f = 0; f < 11; ++f) {
        ActorRecord* actor = ACT_lookup(GAME_play.offence, f);
        if (actor == nullptr || actor->figure == nullptr) continue;
        const int32_t allowed = actor->currentanim == 0 || actor->currentanim == 1 ? YARD + YARD / 4 : 5 * YARD / 8;
        if (actor->figure->y - line > allowed) PEN_call(KIND_OFFSIDES, actor, line, line);
    }
}

// Moving: a player under a human's control who has taken his set stance has
// a speed on the ground again while his side is set (the computer's players
// keep still once set; their walk-up settling is no foul).  A player still
// walking to the called formation's spot has not set, whatever pose the walk
// shows between its steps.
void PEN_checkencroach(ActorRecord* actor)
{
    const uint32_t flags = GAME_play.flags;
    if ((flags & PLAY_BALLLIVE) != 0 || GAME_play.postplaytimer != 0 || GAME_play.playcallstate != 0 ||
        (flags & PLAY_PRESNAP) == 0)
        return;
    if (actor == nullptr || actor->team > 1 || actor->figure == nullptr) return;
    if (GAME_play.sideplaystate[actor->team] != 1 || (actor->flags & ACTF_OFFENCE) == 0) return;
    DisplayObject* figure = actor->figure;
    if ((figure->flags & OBJ_VISIBLE) == 0 || actor->controller < 0x40 || ACT_isset(actor) == 0) return;
    if (actor->queue[0].opcode == WALKTOSPOT) return;
    if (BODY_vx(figure) == 0 && BODY_vy(figure) == 0) return;
    if (PEN_call(KIND_ENCROACHMENT, actor, GAME_play.line, GAME_play.line) != 0) RULE_whistleplay(40, 210);
}

// A throw-away on a scrimmage down far from every receiver: the grounding
// level's roll, then no player of slots 1-5 of the passer's side within 6
// yards of where the ball comes down.
void PEN_checkgrounding(ActorRecord* passer)
{
    if (passer == nullptr || GAME_play.down == 0 || !ONF_play.landingset) return;
    const int32_t level = levels[KIND_GROUNDING];
    if (level == 0 || RAND_range(static_cast<uint32_t>(9 - level)) == 0) return;
    for (int32_t f = 1; f <= 5; ++f) {
        const ActorRecord* mate = ACT_lookup(passer->team, f);
        if (mate == nullptr || mate->figure == nullptr) continue;
        if (distance(mate->figure->x - ONF_play.landing.x, mate->figure->y - ONF_play.landing.y) < 6 * YARD) return;
    }
    PEN_call(KIND_GROUNDING, passer, BALL_gety(), BALL_gety());
}

void PEN_throwawaycheck(ActorRecord* passer)
{
    PEN_checkgrounding(passer);
}

void PEN_framechecks(ActorRecord* actor)
{
    if ((GAME_play.flags & PLAY_BALLLIVE) == 0) {
        PEN_checkencroach(actor);
        return;
    }
    if (ONF_play.ballstate == BALL_PASSED && actor == ONF_play.target) PEN_checkinterference(actor);
}
