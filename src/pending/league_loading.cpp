// Placeholder until the season, fantasy league and tournament are built:
// their look-ups read the records of PENDING_league, which hold nothing
// unless a test puts something there.  Fantasy-league slots are
// the team numbers below 32.
#include "pending/league_loading.h"
#include "league/season.h"

LeaguePlaceholderData PENDING_league = {};

void PENDING_leaguereset()
{
    PENDING_league = {};
}

uint8_t SEAS_week()
{
    return PENDING_league.week;
}

const uint8_t* SEAS_teamrecord(uint32_t slot)
{
    if (slot >= LeaguePlaceholderData::SLOTS || !PENDING_league.hasrecord[slot]) return nullptr;
    return PENDING_league.records[slot];
}

uint32_t DRAFT_leagueslot(uint32_t team)
{
    return team < LeaguePlaceholderData::SLOTS ? team : 0xFF;
}

int32_t TOUR_entrytotal(uint32_t team, int32_t kind)
{
    if (team >= LeaguePlaceholderData::TEAMS || kind < 0 || kind > 3) return 0;
    return PENDING_league.tournament[team][kind];
}
