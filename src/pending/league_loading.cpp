// Placeholder until the fantasy league and the tournament are built: their
// look-ups read PENDING_league, which holds nothing unless a test puts
// something there.  Fantasy-league slots are the team numbers below 32.
#include "pending/league_loading.h"
#include "frontend/week.h"
#include "league/season.h"
#include "pending/trace.h"

LeaguePlaceholderData PENDING_league = {};

void PENDING_leaguereset()
{
    PENDING_league = {};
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

// The fantasy league's week screen: noted, the week menu stays.
void FANT_weekopen()
{
    PENDING_note("FANT_weekopen");
}
