// Penalties and injuries as the on-field simulation calls them.
#pragma once

#include <cstdint>

struct ActorRecord;

// The single pending penalty of a play.
struct PendingPenalty {
    uint16_t kind; // a penalty kind row
    ActorRecord* offender;
    int32_t spoty;
    int32_t bally;
    uint8_t pending;
};

// The outcome of a play as it stands and with the penalty enforced.
struct PlayOutcome {
    int16_t score; // 6 touchdown, -2 safety, 0 none
    int32_t bally; // 12.20 yards
    uint8_t flags; // 0x04 turnover on downs, 0x08 first down
    int16_t down;
};

extern PlayOutcome GAME_outcomes[2]; // as the play stands, with the penalty enforced

constexpr uint32_t PEN_KINDS = 19;

int32_t PEN_getlevel(int32_t kind);
void PEN_setlevel(int32_t kind, int32_t level);
// Rolls the kind's call chance; on a call records the pending penalty.  1 when called.
int32_t PEN_call(int32_t kind, ActorRecord* offender, int32_t spoty, int32_t bally);
int32_t PEN_falsestart(ActorRecord* actor);
int32_t PEN_pending();
PendingPenalty* PEN_pendingrecord();
// Enforces the pending penalty after the play: 1 when it took over the
// resolution.
int32_t PEN_enforce();
// The play clock ran out.
void PEN_delayofgame();
// The injuries' step at the end of a quarter.
void INJ_quarterstep();
// Releases the injured-player camera.
void INJ_stopcamera();
// No penalty pending; every kind back to its first level.
void PEN_clear();
// The per-frame penalty checks of one actor.
void PEN_framechecks(ActorRecord* actor);
// After a throw-away by the passer: it may call a penalty.
void PEN_throwawaycheck(ActorRecord* passer);

int32_t INJ_rollontackle(ActorRecord* actor);
// The injury check after a play of the player chosen for it (value 1 after a
// celebration, else 5); 1 when he is hurt.
int32_t INJ_checkplayer(ActorRecord* actor, int32_t value);
int32_t INJ_isinjured(const ActorRecord* actor);
// A field of the side's n-th injured player (field 3: the injury's class).
int32_t INJ_getinjury(int32_t team, int32_t n, int32_t field);
int32_t INJ_animready(const ActorRecord* actor);
// 0 when the side's roster slot holds a player with a live injury, else 1.
int32_t INJ_canplay(int32_t side, int32_t slot);
// Both sides' in-game injury lists from the season's list, at a game's set-up.
void INJ_loadgameinjuries();
void INJ_enable();
void INJ_disable();
// The season injury list: loaded from and saved into the current save slot,
// cleared at a season start, advanced by one week.
void INJ_loadseason();
void INJ_clearseason();
void INJ_saveseason();
int32_t INJ_seasonloaded();
void INJ_advanceweek();
// The game's injuries as the quick simulator makes them: a player's injury
// roll (his entry in the side's in-game list, or -1), the entry's duration,
// one quarter's step of both lists, and the game's injuries into the season.
int32_t INJ_rollforplayer(int32_t team, int32_t player);
void INJ_pickduration(int32_t team, int32_t entry);
void INJ_mergegameinjuries();
