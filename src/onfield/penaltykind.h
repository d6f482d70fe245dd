// The penalty kinds: one static row per kind with its distance, enforcement
// rule, flags, call percentage, name, signal and signalling official, and the
// call-frequency level each kind starts with.
#pragma once

#include <cstdint>

struct PenaltyKind {
    uint8_t yards;       // 0 = the ball goes to the spot of the foul
    uint8_t enforcement; // 0..7, game flow's rule
    uint8_t flags;       // bits 0x01, 0x02, 0x04 read by game flow's enforcement
    uint8_t callpercent; // the base chance that the foul is called
    const char* name;
    uint16_t signal;
    uint8_t official; // 0..3
};

constexpr uint32_t PENALTY_KINDS = 19;
extern const PenaltyKind PEN_kinds[PENALTY_KINDS];
// The call-frequency level (0..8) each kind starts with.
extern const uint8_t PEN_firstlevels[PENALTY_KINDS];

// The kinds the field calls by number.
constexpr int32_t PENKIND_ROUGHINGPASSER = 0;
constexpr int32_t PENKIND_ROUGHINGKICKER = 1;
constexpr int32_t PENKIND_PERSONALFOUL = 2;
constexpr int32_t PENKIND_FACEMASK5 = 3;
constexpr int32_t PENKIND_HOLDING = 6;
constexpr int32_t PENKIND_FALSESTART = 7;
constexpr int32_t PENKIND_CLIPPING = 8;
constexpr int32_t PENKIND_FACEMASK15 = 13;
constexpr int32_t PENKIND_LATEHIT = 14;
