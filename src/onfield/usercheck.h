// The steps the input checks share (user control's own header).
#pragma once

#include "input/ctrl.h"

#include <cstdint>

struct ActorRecord;

// What a check starts from: the slot, its masks, the newly pressed bits, the
// steered heading (-1 none) and whether it plays one-button style.
struct CheckInput {
    uint32_t slot;
    ControllerButtons current, previous, pressed;
    int32_t heading;
    bool onebutton;
};

// Stops the check (false) while control is suspended; otherwise takes the
// newly pressed bits and steers when asked (not in a move sequence).
bool USER_begincheck(ActorRecord* actor, CheckInput* in, bool steer);
// Pushes a move in front of the queue.
void USER_push(ActorRecord* actor, uint8_t opcode, uint8_t a1, uint8_t a2);
// Replaces the passer's assignment by a throw to the slot (255 away).
void USER_throw(ActorRecord* passer, uint8_t slot);
void USER_dive(ActorRecord* actor);
// A speed burst, or a juke side step with an opponent within 3 yards ahead;
// the move cooldown starts.
void USER_burstorjuke(ActorRecord* actor);
// A receiver of slot 0..5 calls for the ball (the carrier throws to him).
bool USER_callforball(ActorRecord* actor);
