// The tournament totals behind the placeholder look-up of the matchup
// screen: none until a test fills them in.
#pragma once

#include <cstdint>

struct LeaguePlaceholderData {
    static constexpr uint32_t SLOTS = 32;
    static constexpr uint32_t TEAMS = 130;
    int32_t tournament[TEAMS][4];
};

extern LeaguePlaceholderData PENDING_league;
// Empties the totals again.
void PENDING_leaguereset();
