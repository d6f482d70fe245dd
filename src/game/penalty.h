// Penalties as the on-field simulation and the rules call them.
#pragma once

#include "game/injury.h"

#include <cstdint>

struct ActorRecord;

// The single pending penalty of a play.
struct PendingPenalty {
    uint16_t kind; // a penalty kind row
    ActorRecord* offender;
    int32_t spoty;
    int32_t bally;
    uint8_t pending; // the flag count: a call is recorded only while it is 0
    // Who fouled and who had the ball when the flag flew.
    uint8_t team; // the offender's side
    uint8_t slot; // his roster slot
    int16_t offence;
    int16_t decided; // 0 while the penalty waits for its decision after the play
};

// The outcome of a play as it stands and with the penalty enforced.
struct PlayOutcome {
    int16_t score; // 6 touchdown, -2 safety, 0 none
    int32_t bally; // 12.20 yards
    uint8_t flags; // 0x04 turnover on downs, 0x08 first down
    int16_t down;
};

extern PlayOutcome GAME_outcomes[2]; // as the play stands, with the penalty enforced

// The resolution as the pending penalty would leave it, worked out after the
// play; the yards it gives and whether the game clock ran at the decision.
struct PenaltyEnforcement {
    int32_t nextx, nexty;
    int16_t nextdown;
    uint16_t flags; // RESOLVE_*
    int16_t result;
    int32_t firstdown;
    int16_t yardage;
    uint8_t clockwasrunning;
};
extern PenaltyEnforcement PEN_enforcement;

constexpr uint32_t PEN_KINDS = 19;

int32_t PEN_getlevel(int32_t kind);
void PEN_setlevel(int32_t kind, int32_t level);
// Rolls the kind's call chance; on a call records the pending penalty.  1 when called.
int32_t PEN_call(int32_t kind, ActorRecord* offender, int32_t spoty, int32_t bally);
int32_t PEN_falsestart(ActorRecord* actor);
int32_t PEN_pending();
// 1 once the pending penalty has been taken up after the play.
int32_t PEN_declined();
PendingPenalty* PEN_pendingrecord();
// The referee's signal animation for each kind's flag.
extern const uint8_t PEN_signals[PEN_KINDS];
// Enforces the pending penalty after the play: 1 when it took over the
// resolution.
int32_t PEN_enforce();
// The enforced copy replaces the resolution, or the penalty is declined;
// either way the result is announced.
void PEN_apply();
void PEN_decline();
// Marks the pending penalty decided (1) or not (0).
void PEN_markdecided(int32_t value);
// The play clock ran out.
void PEN_delayofgame();
// No penalty pending or decided (the levels stay).
void PEN_clear();
// Every kind back to its first level.
void PEN_defaultlevels();
// The per-frame penalty checks of one actor: encroachment before the snap,
// interference for the target receiver of a pass.
void PEN_framechecks(ActorRecord* actor);
// After a throw-away by the passer: intentional grounding may be called.
void PEN_throwawaycheck(ActorRecord* passer);
// The fouls looked for here: offside at the snap, encroachment before it,
// interference on a pass, grounding at a throw-away.
void PEN_checkoffside();
void PEN_checkencroach(ActorRecord* actor);
void PEN_checkinterference(ActorRecord* receiver);
void PEN_checkgrounding(ActorRecord* passer);
