// The ball carrier: contacts, tackles and his end-of-frame checks, the
// forward-progress record, and the whole-team orders after a loose ball.
#pragma once

#include <cstdint>

struct ActorRecord;

// The carrier's forward progress: the furthest ball y he is credited with and
// his animation and facing at that spot.
constexpr int32_t CARRY_NOPROGRESS = static_cast<int32_t>(0x80000000u);
struct CarryProgress {
    ActorRecord* tracked;
    int32_t progressy; // CARRY_NOPROGRESS = none
    int32_t currenty;  // the ball y of this frame
    int32_t spotanim;
    int32_t spotfacing;
    int16_t hold; // ticks held in contact, -1 = not holding
};
extern CarryProgress CARRY_progress;

// The carrier's end-of-frame checks (he is given as the frame's actor).
void CARRY_frame(ActorRecord* carrier);
void CARRY_logpossession();
void CARRY_clearprogress();
// Once a frame while the ball is live.
void CARRY_trackprogress();
void CARRY_markprogress(ActorRecord* carrier);
void CARRY_resetprogress();
// The forward part (16.16) of a heading; a backward one resets the progress record.
int32_t CARRY_checkbackward(int32_t heading);

// The strength of a tackle attempt, -9999 when none is possible; the paired
// tackle chance goes to *chance.
int32_t TACKLE_strength(ActorRecord* carrier, ActorRecord* tackler, int32_t* chance);
// 1 when both players already have their velocities.
int32_t TACKLE_resolve(ActorRecord* carrier, ActorRecord* tackler, int32_t chance);
void TACKLE_knockdown(ActorRecord* player);
int32_t TACKLE_knockback(ActorRecord* player, ActorRecord* hitter);
void TACKLE_pushdown(ActorRecord* player);
// The player goes down: wear, knocked down, the injury roll.
void TACKLE_fall(ActorRecord* player);
void TACKLE_bothfall(ActorRecord* a, ActorRecord* b);
// Carries out a pending knock-down; 1 when it did.
int32_t TACKLE_applyknockdown(ActorRecord* actor);
// The sound of a hit between players (forced plays it whatever the last one).
void TACKLE_hitsound(ActorRecord* player, int32_t forced);

void ACT_wearinjury(ActorRecord* actor, int32_t amount);
void ACT_turfmark(ActorRecord* actor);
void ACT_converge();
void ACT_allpursue();
void ACT_latehitwindow();
