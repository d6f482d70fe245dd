// "INJURYreport": the injured players of one team, switched with left and
// right between the two sides of a game or through the league's teams.
#include "frontend/controls.h"
#include "frontend/helpers.h"
#include "frontend/recordsview.h"
#include "frontend/statscreens.h"
#include "frontend/statscreentable.h"
#include "game/team.h"
#include "league/roster.h"
#include "league/season.h"
#include "league/statint.h"

#include <cstdio>

namespace {

constexpr const char* HELP = "~G ~I = SCROLL INJURIES.|~H ~J = CHANGE TEAM.|SPACEBAR, ENTER, ESC = ~9.| |~2 OR "
                             "~3.@~4|   ~13 INJURIES.|   ~12|   LEFT/~8 ~9.|   ~6| |~1 OR ~3.@~G ~I = SCROLL "
                             "INJURIES.|~H ~J = CHANGE TEAM.|START, BUT2, BUT3 = ~9.| |~1 OR ~2.";
constexpr int32_t COLUMNS = 4;
constexpr int32_t FROMGAME = 2;
const char* const HEADERS[COLUMNS] = {"PLAYER", "INJURY", "POS", "OUT"};

struct InjuryReport {
    int32_t marker;  // FROMGAME when a game's menu opened it
    int32_t current; // the game side, or the league position
    int32_t side;    // the pausing side a game's menu names
    InjuryRow rows[VIEW_INJURYROWS];
    int32_t count;
    StatTable table;
    StatCard card;
};
InjuryReport ir;

bool ingame()
{
    return ir.marker == FROMGAME;
}

int32_t teamcount()
{
    return ingame() ? 2 : static_cast<int32_t>(STAT_activelist().count);
}

// The team the injury entries are asked for: the side in a game, the team
// id of the league position in the season.
int32_t team()
{
    if (ingame()) return ir.current;
    const LeagueTeamList& list = STAT_activelist();
    return ir.current >= 0 && static_cast<uint32_t>(ir.current) < list.count ? list.ids[ir.current] : -1;
}

const char* teamname()
{
    if (ingame()) return ROSTER_teamname(GAME_teams[ir.current & 1].info[0]);
    int32_t id = team();
    return id < 0 ? "" : ROSTER_teamname(static_cast<uint32_t>(id));
}

void cell(int32_t row, int32_t column, char* out, size_t size)
{
    VIEW_injurycell(ir.rows, ir.count, row, column, out, size);
}

void card()
{
    int32_t row = STATS_tablerow(&ir.table);
    char line[STATS_LINEBYTES] = "";
    const PlayerRecord* player = row < ir.count ? ROSTER_getplayer(ir.rows[row].key) : nullptr;
    if (player) std::snprintf(line, sizeof line, "#%u", player->bytes[PLAYER_JERSEY]);
    STATS_cardset(&ir.card, FE_STATSCARDLINE, line);
    char name[PLAYER_NAMEBYTES + 1] = "";
    if (player) ROSTER_playername(player, name);
    STATS_cardset(&ir.card, FE_STATSCARDLINE + 1, name);
}

void rebuild()
{
    int32_t id = team();
    ir.count = id < 0 ? 0 : VIEW_injuryrows(id, ir.rows);
    STATS_cardset(&ir.card, FE_STATSCARDHEADING, teamname());
    STATS_tablesize(&ir.table, ir.count ? ir.count : 1, ir.count ? COLUMNS : 1);
    if (ListState* state = MENU_liststate(&ir.table.list)) UI_listscrollto(state, 0, 0);
    card();
}

// The user's team: the first marked league position of the season.
int32_t userteam()
{
    for (uint32_t p = 0; p < STAT_activelist().count && p < SEAS_POSITIONS; p++)
        if (SEAS_record[SEAS_USERFLAGSAT + p]) return static_cast<int32_t>(p);
    return 0;
}

void enter(void*)
{
    ir.current = ingame() ? ir.side & 1 : userteam();
    STATS_cardcreate(&ir.card);
    for (int32_t c = 0; c < COLUMNS; c++)
        STATS_cardset(&ir.card, FE_STATSCARDHEADER + c, HEADERS[c]);
    STATS_tablecreate(&ir.table, cell, 1, 1, COLUMNS);
    STATS_tablepassive(&ir.table);
    rebuild();
}

int32_t run(void*, Control*, int32_t event)
{
    int32_t code = MENU_scrolllistevent(&ir.table.list, event);
    if (STATS_tablescroll(&ir.table, event)) code = SCREEN_HANDLED;
    switch (event) {
    case UI_LEFT:
    case UI_RIGHT: {
        int32_t n = teamcount();
        if (n <= 0) return SCREEN_HANDLED;
        ir.current = (ir.current + (event == UI_LEFT ? n - 1 : 1)) % n;
        MENU_soundmove();
        rebuild();
        return SCREEN_HANDLED;
    }
    case UI_SELECT:
    case UI_PAUSE:
        MENU_soundselect();
        SCREEN_back();
        return SCREEN_HANDLED;
    default:
        card();
        return code;
    }
}

void leave(void*)
{
    STATS_tablefree(&ir.table);
    STATS_cardfree(&ir.card);
}

} // namespace

const ScreenDescriptor FE_injuryreportscreen = {
    enter, run, leave, HELP, "INJURYreport", nullptr, SCREEN_DEFAULTBACKDROP, 0xFF, 0, 0};

void FE_injuryreportopen(int32_t fromgame)
{
    ir.marker = fromgame;
    SCREEN_push(&FE_injuryreportscreen);
}

void FE_injuryreportside(int32_t side)
{
    ir.side = side & 1;
}
