// The records behind the placeholder league look-ups of the matchup screen:
// empty (no records, no totals) until a test fills them in.
#pragma once

#include <cstdint>

struct LeaguePlaceholderData {
    static constexpr uint32_t SLOTS = 32;
    static constexpr uint32_t TEAMS = 130;
    uint8_t week;
    bool hasrecord[SLOTS];
    uint8_t records[SLOTS][13];
    int32_t tournament[TEAMS][4];
};

extern LeaguePlaceholderData PENDING_league;
// Empties the records again.
void PENDING_leaguereset();
