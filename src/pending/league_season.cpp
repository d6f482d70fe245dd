// Placeholder until the tournament is built: its team list is empty unless a
// test fills it, its round is the first, and setting its start flags after a
// load is noted.
#include "league/season.h"
#include "league/stats.h"
#include "pending/trace.h"

LeagueTeamList TOUR_teams = {};

uint32_t TOUR_round()
{
    return 0;
}

void TOUR_setstartflags()
{
    PENDING_note("TOUR_setstartflags");
}
