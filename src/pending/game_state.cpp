// Placeholder until game flow is built: the play ends once when a rule ends
// it, tackles and incomplete passes are logged, penalties keep their levels
// and roll the call chance of their penalty kind's row (one draw, one pending
// penalty), the commentary chance draws its number, nobody is injured, the
// throw-away check calls nothing, and presentation and statistics are only
// noted.  Every player may play, the in-game injury lists stay as they are and
// the season injury list is noted.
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

bool playover()
{
    return GAME_play.whistledelay != 0 || GAME_play.postplaytimer != 0;
}

void logat(uint8_t code, ActorRecord* actor)
{
    PLOG_staging.code = code;
    PLOG_staging.actor = actor;
    if (ONF_play.ball != nullptr) {
        PLOG_staging.x = static_cast<int16_t>(ONF_play.ball->x >> 16);
        PLOG_staging.y = static_cast<int16_t>(ONF_play.ball->y >> 16);
    }
    PLOG_add();
}

} // namespace

void RULE_sendofficialtoball()
{
    PENDING_note("RULE_sendofficialtoball");
}

void RULE_endplay(int32_t whistledelay, int32_t postplay)
{
    if (playover()) return;
    PENDING_note("RULE_endplay(%d,%d)", whistledelay, postplay);
    GAME_play.flags &= ~PLAY_PRESNAP;
    if (ONF_play.ballstate != BALL_ATLINE) ONF_play.ballstate = BALL_DEAD;
    GAME_play.whistledelay = static_cast<int16_t>(whistledelay);
    GAME_play.postplaytimer = static_cast<int16_t>(postplay);
}

void RULE_logtackle(ActorRecord* tackler)
{
    if (playover()) return;
    PENDING_note("RULE_logtackle");
    logat((GAME_play.flags & PLAY_FAIRCATCH) != 0 ? PLOG_FAIRCATCHDOWN : PLOG_TACKLE, tackler);
}

void RULE_incompletepass()
{
    PENDING_note("RULE_incompletepass");
    logat(PLOG_INCOMPLETE, PLOG_staging.actor);
    RULE_endplay(40, 210);
}

void RULE_commentchance(int32_t event, int32_t percent)
{
    PENDING_note("RULE_commentchance(%d,%d)", event, percent);
    RAND_range(100);
}

int32_t RULE_celebrationallowed(const ActorRecord*)
{
    return 1;
}

ActorRecord* RULE_official(int32_t)
{
    return nullptr;
}

void PSTAT_creditplay(int32_t kind, int32_t result)
{
    PENDING_note("PSTAT_creditplay(%d,%d)", kind, result);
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

void INJ_quarterstep() {}

void INJ_mergegameinjuries()
{
    PENDING_note("INJ_mergegameinjuries");
}
