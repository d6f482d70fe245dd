// Player locomotion: a wished heading turned into velocity and facing by the
// player's ratings, impulses for dives and jumps, and nearest-player searches.
#pragma once

#include "onfield/phys.h"

#include <cstdint>

struct ActorRecord;

// Speed factors of ACT_moveface (16.16).
constexpr int32_t MOVE_WALK = 26214;
constexpr int32_t MOVE_JOG = 39321;
constexpr int32_t MOVE_RUN = 0x10000;

// The top speed (12.20 yards a tick) of a base speed v.
int32_t ACT_topspeed(int32_t v);
// Runs toward the heading; the facing's difference from the direction of motion.
int32_t ACT_move(ActorRecord* actor, int32_t heading, int32_t extra);
int32_t ACT_moveface(ActorRecord* actor, int32_t heading, int32_t facing, int32_t factor);
void ACT_accelerate(ActorRecord* actor, FieldVector push, int32_t drag, int32_t top);
void ACT_push(ActorRecord* actor, int32_t heading, int32_t speed);
void ACT_jump(ActorRecord* actor, int32_t lift);
ActorRecord* ACT_nearestinarc(FieldVector centre, int32_t team, int32_t first, int32_t end, int32_t heading,
                              int32_t halfwidth);
void ACT_sendreturner(int32_t team);
