// What the season's files share among themselves: a position's conference
// and division, standings access, the built-in schedule and the slot the
// week's play picked.
#pragma once

#include "league/season.h"

#include <cstdint>

// The conference and division bytes of a league position's own roster-file
// team record (0 when the file has no such team).
uint8_t SEAS_conferenceof(uint32_t position);
uint8_t SEAS_divisionof(uint32_t position);
// The season's standing of a position below 30, null above.
uint8_t* SEAS_standing(uint32_t position);
// The standing the week's play and tie-breakers use: the fantasy league's
// while the league mode is 4, else the season's.
uint8_t* SEAS_workstanding(uint32_t position);
// Weeks 0-16 from the built-in schedule.
void SEAS_fillbuiltin();
// Empties weeks first..21.
void SEAS_emptyweeks(uint32_t first);
// Empties one slot, keeping its state.
void SEAS_emptyslot(uint8_t* slot);
// The slot the week's play picked for the playoff tree, null when none.
extern uint8_t* SEAS_picked;
extern uint8_t SEAS_pickedkind;
