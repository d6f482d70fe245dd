// Placeholder until the season's playoffs and the tournament are built: a
// team's wins in a range of weeks are what a test sets in PENDING_weekwins,
// and the tournament's team list is empty unless a test fills it; no league
// record is active and no custom team is edited unless a test says so
// (PENDING_activeleague, PENDING_customteam), storing the statistics, loading
// the league record and clearing its markers are noted, and saving the league
// record answers 0.
#include "pending/league_season.h"
#include "league/season.h"
#include "league/stats.h"
#include "pending/trace.h"

LeagueTeamList TOUR_teams = {};
uint8_t PENDING_weekwins[256] = {};
uint16_t PENDING_activeleague = 0;
int32_t PENDING_customteam = 0;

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
    return PENDING_activeleague;
}

const uint8_t* SEAS_getfranchise()
{
    return nullptr;
}

void SEAS_clearmarkers()
{
    PENDING_note("SEAS_clearmarkers");
    PENDING_activeleague = 0;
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
    return PENDING_customteam;
}

const char* TEAM_customname()
{
    return "";
}
