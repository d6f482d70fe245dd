// The actor record joined to each player figure on the field, its assignment
// queue entries, flags and role codes, and the pool's lists of players.
#pragma once

#include "onfield/records/figure.h"
#include "scene/anim.h"

#include <cstdint>

struct ActorRecord;
struct DisplayObject;

// One entry of a player's assignment queue: the opcode (0 idle, which also
// ends the queue) and three arguments whose meaning the opcode defines.
struct AssignmentEntry {
    uint8_t opcode;
    uint8_t args[3];
};

// The five routines of an opcode; each answers 1 (finished, or yes) or 0.
using AssignmentRoutine = uint16_t (*)(ActorRecord* actor);
struct AssignmentHandlers {
    AssignmentRoutine start;         // 1 = finished at once
    AssignmentRoutine update;        // 1 = finished
    AssignmentRoutine inputcheck;    // only while a human has taken the player over
    AssignmentRoutine interruptible; // 1 = may be replaced now
    AssignmentRoutine resume;        // back from human control, or the scene jumped
};

constexpr uint32_t ASGN_QUEUE = 10;
constexpr uint32_t ACT_SCRATCH = 8;

// A place of 32 bits that holds an actor (scratch words, pair partners): the
// actor's index in the pool, or ACT_NOREF.
constexpr int32_t ACT_NOREF = -1;

struct ActorRecord {
    ActorRecord* next; // the actor list, in creation order
    ActorRecord* prev;
    uint8_t weight; // the player record's weight byte (weight - 145)
    uint8_t height;
    uint8_t strength;
    uint8_t agility;
    int16_t speed; // lowered at random while he carries the ball, not below -140
    int16_t acceleration;
    uint8_t awareness, catching, carrying, throwpower, throwaccuracy;
    uint8_t kickpower, kickaccuracy, breaktackle, tackling, impactrating; // IMP
    uint8_t passblocking, runblocking;
    uint8_t injury; // 255 = never worn
    uint8_t hand;   // selects left- or right-handed carry poses
    uint8_t ownposition;
    LookAtState lookat; // owned by the look-at controller
    int8_t feedbackcooldown;
    uint8_t team;       // 0 or 1
    uint8_t slot;       // field slot 0..10
    uint8_t role;       // position code of the formation spot he fills
    uint8_t controller; // 0 computer; 64 + n human controller n
    DisplayObject* figure;
    uint8_t flags;  // ACTF_*
    uint8_t flags2; // ACTF2_*
    uint16_t runticks;
    int32_t currentanim;
    int16_t impact; // 0..80
    int16_t impactthisframe;
    uint8_t tacklecooldown;
    int16_t reachtop, reachbottom; // 1/16 yard above his feet; bottom 0 = he is down
    ActorRecord* opponent;
    int16_t desiredheading;
    int16_t deferredheading; // -1 at the start of every assignment step
    ActorRecord* blocktarget;
    ActorRecord* blockpartner;
    int16_t engaged;
    int16_t freeticks; // capped at 0x7000
    int16_t blockersonhim;
    int16_t knockdownpending;
    int32_t crossingx; // ACT_NOCROSSING when none
    uint8_t spare;     // cleared at every play reset
    uint8_t holdticks; // user control's countdown
    AssignmentHandlers handlers;
    AssignmentEntry queue[ASGN_QUEUE];
    int32_t scratch[ACT_SCRATCH];
    int32_t framestartx, framestarty;
    uint8_t variantkey[4];  // the key bytes of the animation variant last chosen
    ActorRecord* knockedby; // who knocked him down (line play)
};

constexpr int32_t ACT_NOCROSSING = static_cast<int32_t>(0x80000000u);

// Actor flags.
constexpr uint8_t ACTF_HUMANSUSPENDED = 0x01; // human control suspended the running assignment
constexpr uint8_t ACTF_RESTARTED = 0x02;      // an assignment was (re)started in this step
constexpr uint8_t ACTF_FATIGUED = 0x04;       // fatigue already taken this play
constexpr uint8_t ACTF_OFFENCE = 0x08;
constexpr uint8_t ACTF_SEQUENCE = 0x10; // uninterruptible sequence; also the pair bit
constexpr uint8_t ACTF_LAUNCH = 0x20;
constexpr uint8_t ACTF_TURNING = 0x40;
constexpr uint8_t ACTF_SET = 0x80;
// Second flags.
constexpr uint8_t ACTF2_REACTION = 0x01; // a defender going for the thrown ball ("fooled")
constexpr uint8_t ACTF2_ENDEDPLAY = 0x02;
constexpr uint8_t ACTF2_CARRIER = 0x04;
constexpr uint8_t ACTF2_LEFTPOCKET = 0x08;
constexpr uint8_t ACTF2_FELTHIT = 0x10;
constexpr uint8_t ACTF2_FAKED = 0x20; // the passer has pump-faked this play

// Role codes.
enum ActorRole : uint8_t {
    ROLE_QB,
    ROLE_HB,
    ROLE_FB,
    ROLE_WR,
    ROLE_TE,
    ROLE_LT,
    ROLE_LG,
    ROLE_C,
    ROLE_RG,
    ROLE_RT,
    ROLE_LE,
    ROLE_RE,
    ROLE_DT,
    ROLE_LOLB,
    ROLE_LILB,
    ROLE_RILB,
    ROLE_ROLB,
    ROLE_LCB,
    ROLE_RCB,
    ROLE_FS,
    ROLE_SS,
    ROLE_K,
    ROLE_P,
    ROLE_KR,
    ROLE_PR
};

// Animation keys this layer names.
constexpr int32_t ANIMKEY_FIRSTSTEP = 3;
constexpr int32_t ANIMKEY_DEFREADY = 7;
constexpr int32_t ANIMKEY_CARRIERREADY = 40;
constexpr int32_t ANIMKEY_RUN = 47;
constexpr int32_t ANIMKEY_PASSSTANCE = 50;
constexpr int32_t ANIMKEY_STAND = 54;

// ---- containers ----------------------------------------------------------------

extern ActorRecord* ACT_listhead;
extern ActorRecord* ACT_slots[2][22];
extern ActorRecord* ACT_controlled[8]; // the actor each human controller 0..7 drives
extern uint16_t ACT_count;
extern ActorRecord* ACT_updating; // the actor whose ACT_frame runs, else null
extern AnimContext ACT_animcontext;
extern int32_t ACT_requestedkey;
// The practice defence's hidden byte and the offence's (1 = hidden).
extern uint8_t ACT_sidehidden[2];
