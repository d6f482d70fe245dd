// Lineups on the field as the on-field simulation calls them.
#pragma once

#include <cstdint>

// Places the side's players in its current formation.
void LINEUP_putformationonfield(int32_t side);
// The team ratings 0-100 of a side's 55 player records.
int32_t LINEUP_offenserating(const uint8_t* records);
int32_t LINEUP_defenserating(const uint8_t* records, int32_t threefour);
int32_t LINEUP_specialteamsrating(const uint8_t* records);
