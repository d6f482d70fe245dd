// Paired engagement animations: when two opposing players meet in a way one
// of the measured clip pairs fits, the leader plays a variant of key 61 and
// his opposite number the matching variant of key 62, placed and turned to
// fit together, as assignments 52 (leader) and 53 (follower).
#pragma once

#include "onfield/records/actor.h"

#include <cstdint>

constexpr uint32_t PAIR_MAXENTRIES = 16;
constexpr int32_t PAIR_LEADKEY = 61;
constexpr int32_t PAIR_FOLLOWKEY = 62;
constexpr uint8_t PAIR_LEADOPCODE = 52;
constexpr uint8_t PAIR_FOLLOWOPCODE = 53;
constexpr uint16_t PAIR_BEARINGTOLERANCE = 853;
constexpr uint16_t PAIR_TURNTOLERANCE = 568;
constexpr uint16_t PAIR_SCALE = 476; // the scratch figure's scale while the variants are measured

// One measured variant of key 61.
struct PairAnimEntry {
    uint8_t clip[8];  // the variant record: byte 4 the variant number, byte 5 the hold selector
    uint8_t slot;     // animation-bank slot
    uint16_t index;   // variant index within the slot
    int32_t distance; // partner offset of the first frame (20 fraction bits a yard)
    uint16_t bearing; // its angle in the first frame
    uint16_t turn;    // its angle one frame later
    uint16_t spare;   // 6, not read
    int32_t distancetolerance;
    uint16_t bearingtolerance;
    uint16_t turntolerance;
};

struct PairState {
    PairAnimEntry entries[PAIR_MAXENTRIES];
    uint32_t count;
    int32_t leadhold[2];    // game ticks by the clip's hold selector
    int32_t followhold[2];  //
    DisplayObject* scratch; // the figure the variants are measured with
};
extern PairState PAIR_state;
// The follower's variant for each leader variant.
extern const uint8_t PAIR_followup[24][2];

// What the pairs ask of the on-field players, set by the on-field layer where
// it makes the pairs (onfield/actor.cpp).  A hook left null does nothing: no
// partner is found, no clip or assignment starts, a facing reads 0 and no
// variant is chosen.
struct PairHooks {
    ActorRecord* (*lookup)(int32_t row, int32_t index);
    int32_t (*ref)(const ActorRecord* actor);
    ActorRecord* (*fromref)(int32_t ref);
    int32_t (*startanim)(ActorRecord* actor, int32_t key, const AnimContext* context);
    int32_t (*getfacing)(const ActorRecord* actor);
    void (*setfacing)(ActorRecord* actor, int32_t angle);
    void (*clear)(ActorRecord* actor);
    void (*replace)(ActorRecord* actor, const AssignmentEntry* entry);
    void (*setchoices)(uint32_t count, const uint8_t* weights);
    uint32_t (*drawchoice)();
    void (*rumble)(ActorRecord* actor, int32_t strength, int32_t time);
    void (*soiluniform)(ActorRecord* actor);
    void (*addfatigue)(ActorRecord* actor);
};
extern PairHooks PAIR_hooks;

// Scratch words of an actor in a pair.
constexpr uint32_t PAIR_PARTNER = 0; // ACT_ref of the opposite player
constexpr uint32_t PAIR_STATE = 1;
constexpr uint32_t PAIR_HOLD = 2;

void PAIR_init();
void PAIR_free();
void PAIR_load();
void PAIR_measure(uint32_t index);
int32_t PAIR_choose(ActorRecord* a, ActorRecord* b);
int32_t PAIR_start(ActorRecord* a, ActorRecord* b, int32_t entry);

uint16_t PAIR_leadstart(ActorRecord* leader);
uint16_t PAIR_leadupdate(ActorRecord* leader);
uint16_t PAIR_followstart(ActorRecord* follower);
uint16_t PAIR_followupdate(ActorRecord* follower);
uint16_t PAIR_release(ActorRecord* player);

// The handler records of opcodes 52 and 53.
extern const AssignmentHandlers PAIR_handlers[2];

// The names the tackles and the software build use.
inline int32_t PAIR_choosetackle(ActorRecord* carrier, ActorRecord* tackler)
{
    return PAIR_choose(carrier, tackler);
}
inline int32_t PAIR_starttackle(ActorRecord* carrier, ActorRecord* tackler, int32_t index)
{
    return PAIR_start(carrier, tackler, index);
}
inline void FX_startpairedanim(ActorRecord* actor)
{
    PAIR_leadstart(actor);
}
inline int32_t FX_updatepairedanim(ActorRecord* actor)
{
    return PAIR_leadupdate(actor);
}
inline void FX_endpairedanim(ActorRecord* actor)
{
    PAIR_release(actor);
}
