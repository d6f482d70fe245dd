// The statistics store's ties between teams, player keys and league slots.
#pragma once

#include <cstdint>

// The team's index in the active team list (its league slot), 0 when absent.
uint32_t SEAS_teamslot(uint32_t team);
// The player-key maps: each key's team and roster slot.
void ROSTER_buildkeymaps();
void ROSTER_freekeymaps();
