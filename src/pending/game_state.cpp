// Placeholder until penalties and injuries are built: penalties keep their levels
// and roll the call chance of their penalty kind's row (one draw, one pending
// penalty), the commentary chance draws its number, nobody is injured, the
// throw-away check calls nothing, and presentation and statistics are only
// noted.  Every player may play, the in-game injury lists stay as they are and
// the season injury list is noted.
#include "game/clock.h"
#include "game/eventqueue.h"
#include "game/penalty.h"
#include "game/resume.h"
#include "game/rules.h"
#include "game/state.h"
#include "game/team.h"
#include "graphics/object.h"
#include "onfield/penaltykind.h"
#include "onfield/play.h"
#include "onfield/playlog.h"
#include "pending/trace.h"
#include "platform/rand.h"

#include <cstring>

PlayOutcome GAME_outcomes[2] = {};

namespace {

constexpr int32_t FALSESTART = PENKIND_FALSESTART;

uint8_t levels[PEN_KINDS] = {};
[[maybe_unused]] const bool levelsset = [] {
    std::memcpy(levels, PEN_firstlevels, PEN_KINDS);
    return true;
}();
PendingPenalty pending = {};

} // namespace

void RULE_commentchance(int32_t event, int32_t percent)
{
    PENDING_note("RULE_commentchance(%d,%d)", event, percent);
    RAND_range(100);
}

int32_t RULE_celebrationallowed(const ActorRecord*)
{
    return 1;
}

int32_t PEN_getlevel(int32_t kind)
{
    return kind >= 0 && kind < static_cast<int32_t>(PEN_KINDS) ? levels[kind] : 0;
}

void PEN_setlevel(int32_t kind, int32_t level)
{
    if (kind >= 0 && kind < static_cast<int32_t>(PEN_KINDS) && level >= 0 && level <= 8)
        levels[kind] = static_cast<uint8_t>(level);
}

int32_t PEN_call(int32_t kind, ActorRecord* offender, int32_t spoty, int32_t bally)
{
    PENDING_note("PEN_call(%d)", kind);
    int32_t level = PEN_getlevel(kind);
    if (level == 0 || pending.pending != 0) return 0;
    uint32_t span = static_cast<uint32_t>((8 - level) * (100 - 3 * level));
    if (PEN_kinds[kind].callpercent * (8 - level) < static_cast<int32_t>(RAND_range(span))) return 0;
    pending = {static_cast<uint16_t>(kind), offender, spoty, bally, 1};
    return 1;
}

int32_t PEN_falsestart(ActorRecord* actor)
{
    uint8_t kept = levels[FALSESTART];
    levels[FALSESTART] = 8;
    int32_t called = PEN_call(FALSESTART, actor, 0, 0);
    levels[FALSESTART] = kept;
    if (called != 0) RULE_endplay(40, 210);
    return called;
}

// Penalties are not enforced yet: the pending one is dropped.
int32_t PEN_enforce()
{
    PENDING_note("PEN_enforce");
    pending = {};
    return 0;
}

void PEN_delayofgame()
{
    PENDING_note("PEN_delayofgame");
    if (GAME_play.down != -1) RULE_whistleplay(40, 210);
}

void INJ_quarterstep()
{
    PENDING_note("INJ_quarterstep");
}

int32_t PEN_pending()
{
    return pending.pending != 0 && GAME_state.kind != GAMEKIND_PRACTICE ? 1 : 0;
}

PendingPenalty* PEN_pendingrecord()
{
    return &pending;
}

void PEN_framechecks(ActorRecord*) {}

void PEN_throwawaycheck(ActorRecord*)
{
    PENDING_note("PEN_throwawaycheck");
}

void PEN_clear()
{
    pending = {};
    for (uint32_t kind = 0; kind < PEN_KINDS; ++kind)
        levels[kind] = PEN_firstlevels[kind];
}

// Nobody is injured, so an injury wait waits no longer than a tick.
void MSG_injurywait(FieldEvent* event)
{
    PENDING_note("MSG_injurywait");
    event->ticks = 1;
    MSG_sethold(1);
}

// Nobody is hurt by the check after a play.
int32_t INJ_checkplayer(ActorRecord*, int32_t value)
{
    PENDING_note("INJ_checkplayer(%d)", value);
    return 0;
}

int32_t INJ_rollontackle(ActorRecord*)
{
    PENDING_note("INJ_rollontackle");
    return 0;
}

int32_t INJ_isinjured(const ActorRecord*)
{
    return 0;
}

int32_t INJ_getinjury(int32_t, int32_t, int32_t)
{
    return 0;
}

int32_t INJ_animready(const ActorRecord*)
{
    return 0;
}

int32_t INJ_canplay(int32_t, int32_t)
{
    return 1;
}

void INJ_loadgameinjuries()
{
    PENDING_note("INJ_loadgameinjuries");
}

void INJ_enable()
{
    PENDING_note("INJ_enable");
    GAME_state.injurieson = 1;
}

void INJ_disable()
{
    PENDING_note("INJ_disable");
    GAME_state.injurieson = 0;
}

// The season injury list is noted only (M5 deletes these); no list is ever
// loaded, so nothing is saved.
void INJ_loadseason()
{
    PENDING_note("INJ_loadseason");
}

void INJ_clearseason()
{
    PENDING_note("INJ_clearseason");
}

void INJ_saveseason()
{
    PENDING_note("INJ_saveseason");
}

int32_t INJ_seasonloaded()
{
    return 0;
}

void INJ_advanceweek()
{
    PENDING_note("INJ_advanceweek");
}

// The quick simulator's injuries (M5 deletes these): nobody is hurt, so
// there is nothing to step or merge.
int32_t INJ_rollforplayer(int32_t, int32_t)
{
    return -1;
}

void INJ_pickduration(int32_t team, int32_t entry)
{
    PENDING_note("INJ_pickduration(%d, %d)", team, entry);
}

void INJ_mergegameinjuries()
{
    PENDING_note("INJ_mergegameinjuries");
}
