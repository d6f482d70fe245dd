// The play-wide values the on-field parts share: who has the ball and who
// had it, the pass target, kicker and returner, the ball state, the marked
// landing spot and the defence's analysis of the play.
#pragma once

#include "onfield/records/phys.h"

#include <cstdint>

struct ActorRecord;
struct DisplayObject;

// Ball states.
enum BallState : int16_t {
    BALL_DEAD = 0,    // held or dead
    BALL_ATLINE = 1,  // set at the line for the snap
    BALL_PITCHED = 2, // pitch or hand-off
    BALL_PASSED = 3,  // forward pass in the air
    BALL_KICKOFF = 4, // kicked off
    BALL_PUNTED = 5,  // punted
    BALL_LOOSE = 6,
    BALL_SNAPPED = 9,
};

// The analysis tables the coverage handlers read; tables nobody fills read
// "none" (ANALYSIS_NONE).
constexpr uint8_t ANALYSIS_NONE = 0xFF;
// A coverage zone, 12.20 yards.
struct CoverageZone {
    int32_t ymax, ymin, xmin, xmax;
};
constexpr uint32_t COVERAGE_ZONES = 13;
struct PlayAnalysis {
    uint8_t plan[16];  // the play plan bytes
    uint8_t flipped;   // the defence's play is mirrored
    int32_t snapticks; // ticks since the snap
    int32_t zoneticks; // ticks to the next zone recomputation
    uint8_t receiverorder[2][11];
    uint8_t coverage[11];     // coverage code per defender
    uint8_t defenceroles[11]; // a role byte per defender (none)
    uint8_t roleslots[16];    // receiver places 0..4, then none
    uint8_t readslots[5];     // the read order of the receivers, 1..5
    int32_t reactionticks;    // ticks to the next recomputation of the reaction codes
    int32_t deep[2];          // the two marked deep defenders (ACT_ref), none until chosen
    uint8_t motionstepped;    // a motion step was taken on request this play
    CoverageZone zones[COVERAGE_ZONES];
};

// Plan bytes with a meaning of their own.
constexpr uint32_t PLAN_DEFENCEMAN = 4; // the defence's man-alignment byte
constexpr uint32_t PLAN_REPLAN = 5;     // cleared at the re-plan
constexpr uint32_t PLAN_TURNOVER = 6;
constexpr uint32_t PLAN_SIDE = 7; // 10 when the snap spot is at or left of the middle
constexpr uint32_t PLAN_RANDOM = 8;

// One entry of the offence's receiver read list: the receiver's field slot and
// the read weight the quarterback adjusts as he reads.
struct ReadEntry {
    uint8_t slot;
    uint8_t weight;
};
constexpr uint32_t READ_ENTRIES = 5;

// What the ball carrier and the passer read of the offence's play: the read
// list (built from the play's receiver bytes when the quarterback first looks),
// the pass touch and the juke cuts made this play.
struct OffenceCall {
    ReadEntry reads[READ_ENTRIES];
    uint8_t readcount;
    uint8_t readindex;
    bool readsbuilt;
    int32_t passtouch; // 5..10
    uint8_t jukes;
};

struct OnfieldPlay {
    ActorRecord* carrier; // holds the ball, or null
    ActorRecord* lastcarrier;
    ActorRecord* target; // the pass's target receiver
    ActorRecord* kicker;
    ActorRecord* returner;
    int16_t ballstate; // BallState
    DisplayObject* ball;
    int32_t heldticks;      // ticks the carrier has held the ball
    uint16_t brokentackles; // failed tackle attempts this play
    bool landingset;
    LandingSpot landing;
    uint8_t returnside; // the kick's return side: 0 not chosen, 1 left, 2 right
    PlayAnalysis analysis;
    OffenceCall call;
};

extern OnfieldPlay ONF_play;
