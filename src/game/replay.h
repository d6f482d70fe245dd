// The replay viewer, as the scene asks it.
#pragma once

#include <cstdint>

// Non-zero while the replay viewer shows recorded frames.
uint32_t REPLAY_isviewing();
// The game tick the viewer shows, or -1 when it shows none.
int32_t REPLAY_viewertick();
