// Ball launches: the long snap, the hand-off and pitch, the forward and
// backward pass, the punt, the place kick and the kickoff. Each works out
// the landing point, the flight and the errors from the players' ratings,
// the kick meter and random draws, and hands them to the ball; and the option
// decision of a runner on a scripted run.
#pragma once

#include "onfield/phys.h"

#include <cstdint>

struct ActorRecord;
struct AnimContext;

// The long snap from the ball at the line to its receiver: within 2 yards he
// gets it at once (play-log event 4), else it flies to where he will be.
void LAUNCH_snap(ActorRecord* receiver);

// The exchange to a teammate: the vector to him, the animation request block
// the stance fills (params[0] the side, params[1] the second flag) and the
// side flag of the caller.
struct PitchRecord {
    FieldVector target;
    AnimContext* block;
    int32_t sideflag;
};
constexpr int32_t LAUNCH_ANIMPITCH = 43;
constexpr int32_t LAUNCH_ANIMHANDOFF = 38;
// Turns the pitcher and fills the block; the animation to start:
// LAUNCH_ANIMPITCH beyond 2.5 yards, else LAUNCH_ANIMHANDOFF.
int32_t LAUNCH_pitchstance(ActorRecord* pitcher, PitchRecord* record);
// The pitch's flight to the receiver (ball state 2, play-log event 7).
void LAUNCH_pitch(ActorRecord* pitcher, ActorRecord* receiver);

// What a pass is thrown at.
enum PassAim : int32_t {
    PASSAIM_THROWAWAY = 0, // out of bounds to the passer's side
    PASSAIM_SPIKE = 1,     // into the ground in front of him
    PASSAIM_RECEIVER = 2,
};
// What the last pass left for the catch and the rules: the passer with the
// low byte of his W0 and his controller byte, the wobble, the long-pass crowd
// flag and the receiver of a backward pass (the lateral bit of the play state).
struct LaunchPass {
    ActorRecord* passer;
    uint8_t passerw0;
    uint8_t controller;
    int32_t wobble;
    uint8_t longpass;
    ActorRecord* lateralreceiver;
};
extern LaunchPass LAUNCH_last;
// A pass (state 3) to the receiver, or a throw-away or spike (receiver
// ignored, may be null).
void LAUNCH_pass(ActorRecord* passer, ActorRecord* receiver, PassAim aim = PASSAIM_RECEIVER);

// The spread of a pass of dist (12.20 yards) beyond the passer's touch: the
// range Z of the random error in sixteenths of a yard (0 within his touch);
// it adds to the ball's inaccuracy word.
int32_t LAUNCH_spread(const ActorRecord* passer, int32_t dist);

// The kick launches of the kicking assignments, at the kick's contact (the
// ball already loose in its state): the punter's kick (toward -y on a free
// kick), the field goal or extra point and the kickoff with the kind of
// opcode 35's argument 1 (0 deep, 1 or 255 short to one side). With the kick
// meter in use they read the kicker's W2 (accuracy) and W3 (power) and close
// the meter.
void LAUNCH_punt(ActorRecord* punter);
void LAUNCH_fieldgoal(ActorRecord* kicker);
void LAUNCH_kickoff(ActorRecord* kicker, int32_t kind);

// The option decision of a runner on a scripted run (opcode 10); 1 when it
// replaced his entry with the pitch or the keep command.
int32_t LAUNCH_lanecheck(ActorRecord* runner);
