// Placeholder until the season's playoffs and the tournament are built: a
// team's wins in a range of weeks are what a test sets in PENDING_weekwins,
// and the tournament's team list is empty unless a test fills it; no league
// record is active, storing the statistics is noted and saving the league
// record answers 0.
#include "pending/league_season.h"
#include "league/season.h"
#include "league/stats.h"
#include "pending/trace.h"

LeagueTeamList TOUR_teams = {};
uint8_t PENDING_weekwins[256] = {};

uint32_t SEAS_winsinweeks(uint32_t team, uint32_t, uint32_t)
{
    return team < sizeof PENDING_weekwins ? PENDING_weekwins[team] : 0;
}

void STAT_store()
{
    PENDING_note("STAT_store");
}

int32_t SEAS_save()
{
    return 0;
}

uint16_t SEAS_activeleague()
{
    return 0;
}

const uint8_t* SEAS_getfranchise()
{
    return nullptr;
}

void SEAS_clearmarkers()
{
    PENDING_note("SEAS_clearmarkers");
}

void SEAS_load(int16_t slot)
{
    PENDING_note("SEAS_load(%d)", slot);
}

int32_t SEAS_customseason()
{
    return 0;
}

uint32_t SEAS_franchiseyear()
{
    return 0;
}

int32_t SEAS_seasonended()
{
    return 0;
}

uint32_t TOUR_round()
{
    return 0;
}

void TOUR_setstartflags()
{
    PENDING_note("TOUR_setstartflags");
}

int32_t TEAM_customactive()
{
    return 0;
}

const char* TEAM_customname()
{
    return "";
}
