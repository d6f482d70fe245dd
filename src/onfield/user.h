// User control as the assignment dispatch and the rest of the field call it:
// the take-over check, taking and giving back a controller, the automatic
// switch to a new ball carrier and the controller's rumble.
#pragma once

#include <cstdint>

struct ActorRecord;

// Asks whether the human takes the player over (sets the actor's suspend bit).
void USER_checktakeover(ActorRecord* actor);
// 1 when the player's controller is the mouse's and its button is released.
int32_t USER_mousereleased(const ActorRecord* actor);
// The input check of the rows user control serves.
uint16_t USER_inputcheck(ActorRecord* actor);

// The controller (0..7) takes the actor: the actor it drove goes back to the
// computer. Answers the controller, 0 when switching is refused.
int32_t USER_takecontrol(ActorRecord* actor, int32_t controller);
// The actor (or none) goes back to the computer; the controlled-player table
// is the caller's.
void USER_releasecontrol(ActorRecord* actor);
// A player who just got the ball takes the first controller of the offence.
void USER_autoswitch(ActorRecord* actor);
// The controller's vibration for a human's player: forwarded to the
// vibration hook, which nothing sets in the game (no controller vibrates).
void USER_rumble(ActorRecord* actor, int32_t strength, int32_t time);
extern void (*USER_vibration)(int32_t slot, int32_t strength, int32_t time);

// 1 when the actor's controller has a newly pressed button or a held
// direction (the take-over test), without storing the mask.
int32_t USER_anyinput(const ActorRecord* actor);
// 1 when a controller may switch players now.
int32_t USER_canswitch();
// The active controller list: the controller slots in the game in their
// order, 0xFF ends.
const uint8_t* USER_activelist();
// The team (0 or 1) a controller slot plays for.
int32_t USER_controllerteam(int32_t slot);
