// The ball carrier: contacts, tackles and his end-of-frame checks, the
// forward-progress record, and the whole-team orders after a loose ball.
#pragma once

#include <cstdint>

struct ActorRecord;

void CARRY_frame(ActorRecord* carrier);
void CARRY_markprogress(ActorRecord* carrier);
void CARRY_resetprogress();
void CARRY_logpossession();

// The strength of a tackle attempt, -9999 when none is possible; the paired
// tackle chance goes to *chance.
int32_t TACKLE_strength(ActorRecord* carrier, ActorRecord* tackler, int32_t* chance);
// 1 when both players already have their velocities.
int32_t TACKLE_resolve(ActorRecord* carrier, ActorRecord* tackler, int32_t chance);
void TACKLE_knockdown(ActorRecord* player);
int32_t TACKLE_knockback(ActorRecord* player, ActorRecord* hitter);
void TACKLE_pushdown(ActorRecord* player);
// The sound of a hit between players (forced plays it whatever the last one).
void TACKLE_hitsound(ActorRecord* player, int32_t forced);

void ACT_converge();
void ACT_allpursue();
void ACT_latehitwindow();
