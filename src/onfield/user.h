// User control as the assignment dispatch calls it.
#pragma once

#include <cstdint>

struct ActorRecord;

// Asks whether the human takes the player over (sets the actor's suspend bit).
void USER_checktakeover(ActorRecord* actor);
// 1 when the player's controller is the mouse's and its button is released.
int32_t USER_mousereleased(const ActorRecord* actor);
// The input check of the rows user control serves.
uint16_t USER_inputcheck(ActorRecord* actor);
// Passes a vibration to a human-controlled actor's controller.
void USER_rumble(ActorRecord* actor, int32_t strength, int32_t time);
