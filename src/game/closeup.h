// The close-ups of game flow as the camera calls them.
#pragma once

#include <cstdint>

struct CameraRecord;
struct ActorRecord;

// The per-frame update of the injury close-up camera (camera mode 15).
void CLOSEUP_update(CameraRecord* camera);
// Starts a close-up on the actor (kind 4 for a touchdown celebration).
void CLOSEUP_start(ActorRecord* actor, int32_t kind);
