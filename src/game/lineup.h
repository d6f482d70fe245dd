// Lineups on the field as the on-field simulation calls them.
#pragma once

#include <cstdint>

// Places the side's players in its current formation.
void LINEUP_putformationonfield(int32_t side);
// The team ratings 0-100 of a side's 55 player records.
int32_t LINEUP_offenserating(const uint8_t* records);
int32_t LINEUP_defenserating(const uint8_t* records, int32_t threefour);
int32_t LINEUP_specialteamsrating(const uint8_t* records);

// Loading the two game team records and reading their players and depth
// charts.  Slots are roster slots 0-54; a depth-chart player is 255 when
// the slot is empty, a search answers -1 when no slot has that code.
void LINEUP_loadgameteams(int32_t home, int32_t away, int32_t reload);
void LINEUP_builddepthcharts(int32_t side);
void LINEUP_clearfatigue();
int32_t LINEUP_findslotplayer(int32_t side, int32_t defence, int32_t formation, int32_t position, int32_t variant);
int32_t LINEUP_slotplayer(int32_t side, int32_t defence, int32_t formation, int32_t slot);
int32_t LINEUP_playerrating(int32_t side, int32_t slot, int32_t index);
uint8_t LINEUP_playerposition(int32_t side, int32_t slot);
