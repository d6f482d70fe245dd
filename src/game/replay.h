// What the instant replay tells the rest of the game: whether its viewer is in
// control and the actor it follows.
#pragma once

#include <cstdint>

struct ActorRecord;

// Non-zero while the replay viewer is in control (entered, running or being left).
int32_t REPLAY_isactive();
// The focus actor of the replay, or null.
ActorRecord* REPLAY_focusactor();
