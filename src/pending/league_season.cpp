// Placeholder until the season's playoffs and the tournament are built: a
// team's wins in a range of weeks are what a test sets in PENDING_weekwins,
// and the tournament's team list is empty unless a test fills it.
#include "pending/league_season.h"
#include "league/stats.h"

LeagueTeamList TOUR_teams = {};
uint8_t PENDING_weekwins[256] = {};

uint32_t SEAS_winsinweeks(uint32_t team, uint32_t, uint32_t)
{
    return team < sizeof PENDING_weekwins ? PENDING_weekwins[team] : 0;
}
