// The statistics store's shared module state and its small helpers.
#pragma once

#include "league/stats.h"

#include <cstdint>

struct StatState {
    uint16_t mode = STATMODE_RELEASED;
    uint16_t previous = STATMODE_RELEASED;
    uint8_t* chunk = nullptr; // the mapped "STAT"
    int16_t slot = -1;        // its save slot
    uint8_t counts[2][STAT_COUNTBYTES] = {};
};
extern StatState STAT_state;

// The active team list of a mode (the tournament's in tournament mode).
const LeagueTeamList& STAT_activelist();
// The 28-byte player record and the 31-word team record of a chunk.
uint8_t* STAT_playerrecord(uint8_t* chunk, uint32_t index);
uint8_t* STAT_teamrecord(uint8_t* chunk, uint32_t leagueslot);
// The returner entries of a league slot: kick (2) or punt (1) for id 40 / 43.
uint8_t* STAT_returners(uint8_t* chunk, uint32_t leagueslot, int32_t id, uint32_t* count);
// The value of a returner id (40-45) for a roster slot, 0 when it holds no entry.
int16_t STAT_returnvalue(uint8_t* chunk, uint32_t leagueslot, uint32_t slot, int32_t id);
// The player's game words as a game line (statistic s at byte 2 s).
void STAT_gamewords(int32_t side, int32_t slot, uint8_t* line);
// The side's team id in the game (0 or 1), its league slot or LEAGUE_NOSLOT.
uint32_t STAT_sideleagueslot(int32_t side);
// Whether a roster slot of a game side holds a player.
bool STAT_slotused(int32_t side, int32_t slot);
// The position code of a game player.
uint8_t STAT_gameposition(int32_t side, int32_t slot);
// Updates the week's players of the week from the game just added.
void STAT_playersofweek();
