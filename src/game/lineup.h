// Lineups on the field as the on-field simulation calls them.
#pragma once

#include <cstdint>

// Places the side's players in its current formation.
void LINEUP_putformationonfield(int32_t side);
