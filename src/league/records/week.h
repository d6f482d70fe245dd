// The season week of the game on the field, kept by the season's game set-up
// and read by the crowd for the level of its bed.
#pragma once

#include <cstdint>

// 0-16 the regular season, 17-20 the playoff weeks; 0 outside a season.
extern uint8_t SEAS_fieldweek;
