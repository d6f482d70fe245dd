// Line play: who blocks whom and what happens while a blocker and a defender
// are locked together. The matching step pairs the offence's free blockers
// with the most threatening defenders every 5 ticks of a live ball; every
// frame each engaged pair is resolved by a contest of ratings; a second
// blocker on the same defender makes a double team.
#pragma once

#include "onfield/phys.h"

#include <cstdint>

struct ActorRecord;

// Run guesses of the defence, made at the snap.
constexpr int16_t RUNGUESS_NONE = 0;
constexpr int16_t RUNGUESS_READ = 1;      // the defence has read the designed run
constexpr int16_t RUNGUESS_NOHANDOFF = 2; // no hand-off and not a pass play

// The play-wide line-play values.
struct LinePlay {
    int16_t snapticks; // ticks since the snap, advanced by the matching step
    int16_t countdown; // ticks to the next matching step, reloaded with 5
    int16_t runguess;  // RUNGUESS_*
    // Positions 0-7: the defence's formation slots in x order without the
    // edge players and the chosen deep man; 8 the rightmost defender, 9 the
    // deepest one not at either edge, 10 the leftmost.
    uint8_t order[11];
    uint8_t hole;    // the designed hole number, set with the play's hand-off
    uint8_t handoff; // the offence's play holds a hand-off (set at the snap)
    // The hold flag: 2-yard threat units and a frozen rusher. Nothing sets
    // it yet; game flow owns when it would.
    uint8_t hold;
};
extern LinePlay BLOCK_state;

// One free blocker of the matching step.
struct BlockerEntry {
    ActorRecord* actor; // null ends the list
    uint8_t args[3];    // 255 for a blocker running opcode 17, else its entry's arguments
    int32_t distance;   // from the reference point, 12.20 yards
    int32_t angle;      // from the reference point
    FieldVector vector; // from the reference point
    uint8_t eligible;   // 0 for a kick-return wall blocker before the ball is past the line
};

// One defender of the matching step.
struct ThreatEntry {
    ActorRecord* defender; // null ends the list
    int32_t score;         // -1 not a threat
    int32_t distance;      // from the reference point, 12.20 yards
    int32_t angle;         // from the reference point
    FieldVector vector;    // from the reference point
    uint8_t closing;       // 1 when he moves toward the reference point
};
// The lists hold the 11 players and the empty end entry.
constexpr uint32_t BLOCK_LISTROOM = 12;

// Per-frame resolution of all engaged pairs while the ball is live.
void BLOCK_frame();
// One engaged pair: the blocker and his engaged opponent.
void BLOCK_resolve(ActorRecord* blocker);
// A double team: the first blocker, the rusher's second blocker with him.
void BLOCK_resolvedouble(ActorRecord* blocker);
// The matching step (runs every 5 ticks of a live ball).
void BLOCK_match();
// The threat list's score of one measured defender: -1 when he is no threat.
int32_t BLOCK_threatscore(const ThreatEntry* threat);
// 0 never, 98 in reach, 100 kept, else 1-88.
int32_t BLOCK_matchscore(const BlockerEntry* blocker, const ThreatEntry* threat);
// 1 when the defender may be matched.
int32_t BLOCK_threatok(const ThreatEntry* threat);
// 1 when the blocker's assigned defender is within 1.75 yards and the blocker
// lies within 887 of that defender's facing.
int32_t BLOCK_inreach(const ActorRecord* blocker);
// 0 (no engagement yet) or the engagement class 2-6 of the blocker against
// his assigned rusher (blocktarget).
int32_t BLOCK_engagestrength(ActorRecord* blocker);

// The engagement bookkeeping the blocking assignments share: the blocker
// engages his blocktarget for the ticks, releases him, and two actors are
// linked (or unlinked) through their second-blocker fields.
void BLOCK_engage(ActorRecord* blocker, int32_t ticks);
void BLOCK_release(ActorRecord* blocker);
void BLOCK_pairdouble(ActorRecord* a, ActorRecord* b);
void BLOCK_unpairdouble(ActorRecord* a);

// The steps of a single block's contest: the wear of the blocking rating in
// use (the contest reads it before the loss) and the blocker's push, hold and
// strength against the rusher's push, shed and strength with their bonuses.
struct BlockContest {
    int32_t u, t, o, a, v, w;
};
BlockContest BLOCK_contest(ActorRecord* blocker, ActorRecord* rusher);
// The rusher's damping and the push fraction (16.16) of a push difference e
// over the frame's ticks.
void BLOCK_pushfactors(int32_t e, int32_t ticks, int32_t* damping, int32_t* push);
// The knock-down roll of a contest number n, taken as an unsigned 16-bit
// number: 1 when random(n) < 4.
int32_t BLOCK_knockdownroll(int32_t n);

// Clears every player's engagement state before a play.
void BLOCK_reset();
// At the snap: the line-play order table and the run guess.
void BLOCK_setup();
// The carrier's reaction animation to a hit (while his impact word is set).
void BLOCK_carrierhit(ActorRecord* carrier);

// List helpers: blockers by |x - ball x| nearest first; threats by score,
// highest first. Both lists end with an empty entry.
void BLOCK_sortblockers(BlockerEntry* list);
void BLOCK_sortthreats(ThreatEntry* list);
