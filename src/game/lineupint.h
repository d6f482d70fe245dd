// What the lineup files share: the position tables behind the automatic
// choice and the field ratings, and the module values.
#pragma once

#include <cstdint>

// The positions that stand in for a position, in order (count in *count).
const uint8_t* LINEUP_backuplist(int32_t position, uint32_t* count);
// The attribute (counted from WGT) that ranks the players of a position.
int32_t LINEUP_keyattribute(int32_t position);
// Whether a player whose record position byte is byte fits a slot of position code.
bool LINEUP_fits(uint8_t byte, int32_t position);
// Whether the side's player may play now (not injured).
bool LINEUP_available(int32_t side, int32_t slot);
// Whether the roster slot holds a player.
bool LINEUP_used(int32_t side, int32_t slot);
// The side's formation-reload flag.
extern uint8_t LINEUP_reload[2];
