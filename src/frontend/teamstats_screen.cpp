// "TEAMstats": the team statistics of a category of teams (the league, a
// conference, a division, or the tournament), one row per statistic and one
// column per team, with the category and the two player screens in a menu.
#include "frontend/controls.h"
#include "frontend/helpers.h"
#include "frontend/statscreens.h"
#include "frontend/statscreentable.h"
#include "league/ranking.h"
#include "league/season.h"
#include "league/statint.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr const char* HELP = "~G ~I = MOVE CURSOR.|~H ~J = CHANGE OPTION.|ENTER = SELECT OPTION.|TAB = CHANGE "
                             "FOCUS.|SPACEBAR, ESC = ~9.";
constexpr const char* NOTEAMS = "NO TEAMS IN THE CURRENT CATEGORY";
constexpr uint8_t HEADERCHARS = 7;
constexpr int32_t ITEMCATEGORY = 0, ITEMS = 3;

struct TeamStats {
    int32_t categories;
    ChoiceEntry entries[STAT_GROUPS];
    ChoiceSet set;
    MenuItem items[ITEMS];
    const char* menutexts[FE_MENUSLOTS];
    MessageLines menustrings;
    MenuSpec menuspec;
    OptionList options;
    // Positions in the active list, valid for the first count entries; table column c belongs to
    // positions[c - 1].
    uint16_t positions[LEAGUE_TEAMS];
    uint32_t count;
    // The first column for which headers() last wrote the names; run() compares it with the
    // table's to notice sideways scrolling.
    int32_t shown;
    StatTable table;
    StatCard card;
};
TeamStats ts;

bool tournament()
{
    return STAT_leaguemode() == STATMODE_TOURNAMENT;
}

// Column 0 is the label and column c the team at positions[c - 1]. With no teams the label of row
// 0 carries the message and the other labels stay empty.
void cell(int32_t row, int32_t column, char* out, size_t size)
{
    out[0] = 0;
    if (row < 0 || row >= STAT_TEAMROWS) return;
    if (column == 0) {
        std::snprintf(out, size, "%s", ts.count ? STAT_teamrows[row].label : (row == 0 ? NOTEAMS : ""));
        return;
    }
    if (column > static_cast<int32_t>(ts.count)) return;
    const LeagueTeamList& list = STAT_activelist();
    uint32_t position = ts.positions[column - 1];
    // The positions were gathered earlier, so each is checked against the list as it is now before
    // it is used as an index.
    if (position >= list.count) return;
    STAT_formatteamrow(STAT_teamrows[row], list.ids[position], out, size);
}

// Fills positions and count for the chosen category. The tournament takes the active list whole,
// bounded by the array's size as well as the list's; otherwise the group numbered by the current
// choice supplies them.
void gather()
{
    ts.count = 0;
    const LeagueTeamList& list = STAT_activelist();
    if (tournament()) {
        for (uint32_t p = 0; p < list.count && p < LEAGUE_TEAMS; p++)
            ts.positions[ts.count++] = static_cast<uint16_t>(p);
    } else {
        ts.count = STAT_groupteams(ts.set.current, ts.positions);
    }
}

// Names the visible team columns to match the table's sideways scroll: scrolled to first column 3,
// header 1 shows positions[3]. Headers past the last team are written as empty text, which clears
// names left from a larger category.
void headers()
{
    int32_t first = STATS_tablefirstcolumn(&ts.table);
    for (int32_t c = 1; c < FE_STATSCOLUMNS; c++) {
        // The buffer cuts a name to seven characters, so MINNESOTA becomes MINNESO.
        char name[HEADERCHARS + 1] = "";
        uint32_t k = static_cast<uint32_t>(first + c - 1);
        if (k < ts.count) std::snprintf(name, sizeof name, "%s", SEAS_leagueteamname(ts.positions[k]));
        STATS_cardset(&ts.card, FE_STATSCARDHEADER + c, name);
    }
    ts.shown = first;
}

// Order matters: the table's size needs the count from gather(), and headers() must read the first
// column after the list has been scrolled back to the start.
void show()
{
    gather();
    STATS_cardset(&ts.card, FE_STATSCARDHEADING, ts.set.entries[ts.set.current].text);
    // The extra column is for the labels. An empty category keeps one row and one column, just
    // enough for the message.
    STATS_tablesize(&ts.table, ts.count ? STAT_TEAMROWS : 1, static_cast<int32_t>(ts.count) + 1);
    if (ListState* state = MENU_liststate(&ts.table.list)) UI_listscrollto(state, 0, 0);
    headers();
}

void playersaction(MenuItem*)
{
    FE_playerstatsopen();
}
void rankingsaction(MenuItem*)
{
    FE_teamrankingsopen();
}

void enter(void*)
{
    ts.categories = tournament() ? 1 : STAT_GROUPS;
    // Each choice's value is its group number, the same as its index, so the current choice can
    // serve both as an index into entries and as the group for gather().
    for (int32_t i = 0; i < ts.categories; i++)
        ts.entries[i] = {tournament() ? "TOURNEY" : STAT_grouptitles[i], i};
    ts.set = {static_cast<uint8_t>(ts.categories), 0, ts.entries};
    ts.items[ITEMCATEGORY] = {" ", UI_ITEMCHOICE, UI_ITEMNOCALL, &ts.set, nullptr};
    ts.items[1] = {"INDIVIDUAL STATS", 0, 0, nullptr, playersaction};
    ts.items[2] = {"TEAM RANKINGS", 0, 0, nullptr, rankingsaction};
    for (const char*& text : ts.menutexts)
        text = nullptr;
    ts.menustrings = {FE_MENUSLOTS, ts.menutexts};
    ts.menuspec = {UI_MENUTWOCOLUMNS | UI_MENUSOUNDS,
                   0,
                   nullptr,
                   0,
                   FE_FIRSTSLOT,
                   FE_secondslot(FE_STATSMENUROWS),
                   FE_STATSMENUROWS,
                   ITEMS,
                   ts.items,
                   &ts.items[ITEMCATEGORY]};
    OptionListSpec shape = {&ts.options,       &ts.menuspec,         &ts.menustrings,
                            FE_PRIM_STATSMENU, FE_PRIM_STATSMENUBAR, {FE_PRIM_MENUPOPUP, -1},
                            MENU_SLIDENONE};
    MENU_createoptionlist(&shape);
    STATS_cardcreate(&ts.card);
    STATS_cardset(&ts.card, FE_STATSCARDHEADER, "STATISTIC");
    // The single column is a starting size; show() sets the real one once the category's teams are
    // known.
    STATS_tablecreate(&ts.table, cell, STAT_TEAMROWS, 1, 1);
    show();
}

int32_t run(void*, Control*, int32_t event)
{
    // Catches sideways scrolling done since the last call. The names are rewritten when the first
    // column differs, not on every event.
    if (STATS_tablefirstcolumn(&ts.table) != ts.shown) headers();
    int32_t code = MENU_optionscrollevent(&ts.options, &ts.table.list, event);
    switch (event) {
    // The category item edits ts.set, which show() reads, so nothing has to be passed on here.
    case UI_POPUPCHOICE:
        show();
        return SCREEN_HANDLED;
    case UI_PAUSE:
        MENU_soundselect();
        SCREEN_back();
        return SCREEN_HANDLED;
    default:
        return code;
    }
}

void leave(void*)
{
    STATS_tablefree(&ts.table);
    STATS_cardfree(&ts.card);
    MENU_freeoptionlist(&ts.options);
}

} // namespace

const ScreenDescriptor FE_teamstatsscreen = {enter, run, leave, HELP, "TEAMstats", nullptr, SCREEN_DEFAULTBACKDROP,
                                             0xFF,  0,   0};

void FE_teamstatsopen()
{
    SCREEN_push(&FE_teamstatsscreen);
}
