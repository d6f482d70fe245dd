// The in-game record of one side: identity, the 55 players and their game
// bytes, depth charts, statistics, the current play and formation, score and
// timeouts; and its saved form.
#pragma once

#include "game/records/team.h"
#include "league/roster.h"
#include "platform/bytes.h"

#include <cstdint>

// Where the saved form keeps the current play's handle, and the handles' limit.
constexpr uint32_t TEAM_PLAYAT = 11428;
constexpr uint32_t TEAM_PLAYHANDLES = 0x2000;
// The saved form (TEAM_BYTES): the spot table and the pictures are saved as
// 0 (game flow makes them again), the current play as its index + 1.
void TEAM_write(const InGameTeam& team, uint8_t* out);
// Whether a saved record's fields keep their ranges: the formations in use,
// the depth charts' roster slots, the depth ranks, the pending play
// statistics and the timeouts; false after one report.
bool TEAM_check(ByteSpan in);
// Reads a saved record; the current play is looked up by resolve (index ->
// record, empty when none).  False, with a report and the record unchanged,
// when the bytes are short or out of their ranges, or the play index does not
// resolve.
bool TEAM_read(InGameTeam& team, ByteSpan in, ByteSpan (*resolve)(int32_t index));
