// The fantasy league around its weeks: the league's team list on entering
// and leaving, a user's game handed to the field and booked back, and the
// won/lost counts the standings screens read.
#include "frontend/filekinds.h"
#include "frontend/frontoffice.h"
#include "frontend/saveslot.h"
#include "frontend/statscreens.h"
#include "game/injury.h"
#include "game/records/setup.h"
#include "game/records/state.h"
#include "game/records/team.h"
#include "league/fantasy.h"
#include "league/roster.h"
#include "league/rosteredits.h"
#include "league/season.h"
#include "league/stats.h"
#include "platform/bytes.h"
#include "platform/rand.h"
#include "platform/report.h"
#include "scene/stadium.h"

#include <cstring>

namespace {

// Carries the fantasy league across its borders with the rest of the game. Entering fills the
// shared team list and loads edits, statistics and injuries; leaving puts them away and restores
// the season's list. A user's game passes through its schedule slot's state: starting it turns 0
// into due, and booking looks for the due slot of the current week and makes it final, or 0 again
// without a result. The win, loss and tie counts are worked out afresh from the final slots rather
// than from stored standings.
constexpr int16_t PERIOD_NORESULT = 7;
constexpr uint32_t WINDCHANCEAT = 100, RAINCHANCEAT = 101, SNOWCHANCEAT = 102;
constexpr uint8_t NIGHTGROUPS[] = {3, 4, 7, 13, 14};

// A slot keeps each score in one byte, so the score is clamped instead of wrapping: 300 becomes
// 255, not 44.
uint8_t scorebyte(int16_t score)
{
    return static_cast<uint8_t>(score < 0 ? 0 : score > 255 ? 255 : score);
}

// Kind is 0 for wins, 1 for losses and 2 for ties, seen from the given team's side, so a 21-14
// home win is kind 0 for the home team and 1 for the visitors.
uint32_t count(uint32_t slot, uint32_t weeks, int32_t kind)
{
    int32_t group = FANT_groupweeks();
    if (group < 0) return 0;
    // Knock-out weeks are left out: asking for 8 weeks in a 4-team league counts 6. Staying inside
    // the layout also means FANT_slot cannot return null below.
    uint32_t last = weeks < static_cast<uint32_t>(group) ? weeks : static_cast<uint32_t>(group);
    uint32_t n = 0;
    for (uint32_t w = 0; w < last; w++)
        for (int32_t g = 0; g < FANT_weekgames(w); g++) {
            const uint8_t* s = FANT_slot(w, static_cast<uint32_t>(g));
            if ((s[SLOT_STATE] & 0x0F) != SLOT_FINAL) continue;
            int32_t own, other;
            if (s[SLOT_HOME] == slot) {
                own = s[SLOT_HOMESCORE];
                other = s[SLOT_VISITORSCORE];
            } else if (s[SLOT_VISITORS] == slot) {
                own = s[SLOT_VISITORSCORE];
                other = s[SLOT_HOMESCORE];
            } else {
                continue;
            }
            int32_t result = own > other ? 0 : own < other ? 1 : 2;
            if (result == kind) n++;
        }
    return n;
}

} // namespace

void LEAGUE_setfantasylist()
{
    uint32_t n = DRAFT_teamcount();
    SEAS_leagueteams.count = static_cast<uint16_t>(n);
    for (uint32_t i = 0; i < LEAGUE_TEAMS; i++)
        SEAS_leagueteams.ids[i] = i < n ? DRAFT_teamid(i) : SLOT_NOTEAM;
}

void LEAGUE_selectteam()
{
    uint32_t n = DRAFT_teamcount();
    uint32_t chosen = 0;
    // Walking down from the last team leaves the lowest-numbered user's team in chosen, and 0 when
    // no flag is set. With users at 2 and 5 the result is 2.
    for (uint32_t i = n; i-- > 0;)
        if (DRAFT_record[DRAFT_HUMANAT + i] == 1) chosen = i;
    if (n) FO_team = DRAFT_teamid(chosen);
}

void LEAGUE_enterfantasy()
{
    LEAGUE_setfantasylist();
    // The slot must be chosen before the edits are loaded, because it is passed to that call.
    FE_saveslot = FE_saveslots[FE_KIND_DRAFT];
    ROSTER_useedits(1, FE_saveslot);
    STAT_setleaguemode(STATMODE_FANTASY);
    INJ_loadseason();
    LEAGUE_selectteam();
}

void LEAGUE_setseasonlist()
{
    SEAS_leagueteams.count = static_cast<uint16_t>(LEAGUE_TEAMS);
    for (uint32_t i = 0; i < LEAGUE_TEAMS; i++)
        SEAS_leagueteams.ids[i] = static_cast<uint16_t>(i);
}

void LEAGUE_leavefantasy()
{
    // Each of these steps has its own test, so leaving skips whatever is not loaded at the time.
    if (STAT_leaguemode() != STATMODE_RELEASED) STAT_release();
    if (ROSTER_editsloaded()) ROSTER_useedits(0, FE_saveslot);
    if (INJ_seasonloaded()) INJ_saveseason();
    LEAGUE_setseasonlist();
}

int32_t FANT_startusergame(uint32_t row)
{
    uint8_t week = DRAFT_record[DRAFT_WEEKAT];
    uint8_t* slot = FANT_slot(week, row);
    uint32_t n = DRAFT_teamcount();
    // A due or final game cannot be started again, and week 255 gives a null slot, so an unbuilt
    // schedule is refused here as well.
    if (!slot || (slot[SLOT_STATE] & 0x0F) != 0 || slot[SLOT_HOME] >= n || slot[SLOT_VISITORS] >= n) return 0;
    // Only the low four bits change; the high four are still needed below to decide whether the
    // game is at night.
    slot[SLOT_STATE] = static_cast<uint8_t>((slot[SLOT_STATE] & 0xF0) | SLOT_DUE);
    uint16_t home = DRAFT_teamid(slot[SLOT_HOME]);
    uint16_t away = DRAFT_teamid(slot[SLOT_VISITORS]);
    SCOUT_setteams(away, home);
    GAME_setup.teams[0] = home;
    GAME_setup.teams[1] = away;
    std::memset(GAME_teams[0].info, 0, sizeof GAME_teams[0].info);
    std::memset(GAME_teams[1].info, 0, sizeof GAME_teams[1].info);
    ROSTER_getteaminfo(home, GAME_teams[0].info);
    ROSTER_getteaminfo(away, GAME_teams[1].info);
    uint8_t group = slot[SLOT_STATE] >> 4;
    int16_t night = 0;
    for (uint8_t g : NIGHTGROUPS)
        if (g == group) night = 1;
    // The chances are the home team's, as the other leagues' games take them.
    const uint8_t* info = GAME_teams[0].info;
    int16_t weather = WEATHER_FAIR;
    if (week >= 3 && RAND_range(255) < info[RAINCHANCEAT]) weather = WEATHER_RAIN;
    if (week >= 6 && RAND_range(255) < info[SNOWCHANCEAT]) weather = WEATHER_SNOW;
    // Snow replaces rain when both draws succeed, and wind is drawn only if the weather is still
    // fair. Before week index 3 neither rain nor snow is drawn, so wind is the only possible
    // change.
    if (weather == WEATHER_FAIR && RAND_range(255) < info[WINDCHANCEAT]) weather = WEATHER_WIND;
    GAME_state.night = GAME_state.nextnight = night;
    GAME_state.weather = GAME_state.nextweather = weather;
    GAME_setup.kind = static_cast<uint16_t>(GAMEKIND_FANTASY);
    GAME_setup.quarterlength = static_cast<uint16_t>(GAME_state.quarterlength);
    SEAS_save();
    STAT_seal();
    APP_report("FANTASY USER GAME %u %u %u\n", week, home, away);
    return 1;
}

void FANT_recordusergame()
{
    if (BYTES_le16(DRAFT_record) != SEAS_MARKFANTASY) return;
    uint8_t week = DRAFT_record[DRAFT_WEEKAT];
    uint8_t* slot = nullptr;
    // The slot was not remembered when the game began, so the first due game of the week is taken
    // as the one just played.
    for (int32_t g = 0; g < FANT_weekgames(week) && !slot; g++) {
        uint8_t* s = FANT_slot(week, static_cast<uint32_t>(g));
        if ((s[SLOT_STATE] & 0x0F) == SLOT_DUE) slot = s;
    }
    if (!slot) return;
    if (GAME_state.period == PERIOD_NORESULT) {
        // Clearing the low bits lets FANT_startusergame accept this game again; neither the
        // standings nor the statistics are touched.
        slot[SLOT_STATE] &= 0xF0;
        slot[SLOT_HOMESCORE] = slot[SLOT_VISITORSCORE] = 0;
        APP_report("FANTASY GAME %u UNPLAYED\n", week);
        return;
    }
    slot[SLOT_HOMESCORE] = scorebyte(GAME_teams[0].score);
    slot[SLOT_VISITORSCORE] = scorebyte(GAME_teams[1].score);
    slot[SLOT_STATE] = SLOT_FINAL;
    // The result goes into the standings before the week can advance, since advancing may rank the
    // seeds by them.
    FANT_addresult(slot);
    STAT_setleaguemode(STATMODE_FANTASY);
    STAT_addgame();
    INJ_mergegameinjuries();
    APP_report("FANTASY GAME %u BOOKED %u-%u\n", week, slot[SLOT_HOMESCORE], slot[SLOT_VISITORSCORE]);
    // The slot is already final here, so the week moves on as soon as its last open game is
    // booked.
    if (FANT_unfinished(week, nullptr) == 0) FANT_buildoradvance();
    SEAS_save();
}

uint32_t FANT_wins(uint32_t slot, uint32_t weeks)
{
    return count(slot, weeks, 0);
}

uint32_t FANT_losses(uint32_t slot, uint32_t weeks)
{
    return count(slot, weeks, 1);
}

uint32_t FANT_ties(uint32_t slot, uint32_t weeks)
{
    return count(slot, weeks, 2);
}
