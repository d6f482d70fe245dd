// PLAYERstats' lists apart from their widgets: the team-filter choices by
// league mode, the ranking of the chosen group or team by the chosen
// category and column, the list's cell texts and the card of the player
// under the cursor.
#pragma once

#include "league/ranking.h"

#include <cstddef>
#include <cstdint>

struct StatScreenState {
    int32_t category = 0;
    int32_t sort = 0;   // the category's column the list is ranked by
    int32_t filter = 0; // the team-filter choice
    int32_t groups = STAT_GROUPS;
    bool oneteam = false;
    int32_t columns = 0; // the category's column count
    RankingList* list = nullptr;
    uint16_t teams[RANK_MAXTEAMS] = {}; // team ids after the groups
    int32_t teamcount = 0;
};

constexpr size_t STATS_TEXTBYTES = 32;
constexpr const char* STATS_EMPTYTEXT = "NO PLAYERS WITH THIS STAT.";
constexpr const char* STATS_NOTEAM = "FRAGT";

// Builds the player-key maps, the filter choices of the league mode and the
// league-wide list of the first category by its first column.
void STATS_open(StatScreenState* s);
// Frees the list and the key maps.
void STATS_close(StatScreenState* s);

// The filter choices: the groups (one in a tournament or the fantasy
// league), then the teams by name.
int32_t STATS_filtercount(const StatScreenState* s);
void STATS_filtertext(const StatScreenState* s, int32_t choice, char* out, size_t size);

// A new filter keeps category and column; a new category ranks by its first
// column; a new column keeps the rest.  Each rebuilds the list.
void STATS_setfilter(StatScreenState* s, int32_t choice);
void STATS_setcategory(StatScreenState* s, int32_t category);
void STATS_setsort(StatScreenState* s, int32_t column);

// The list's rows (1 for an empty list) and columns (the name, then the
// category's columns); a cell's text (blank past the list's end).
int32_t STATS_rows(const StatScreenState* s);
int32_t STATS_listcolumns(const StatScreenState* s);
void STATS_celltext(const StatScreenState* s, int32_t row, int32_t column, char* out, size_t size);
// A column's two-line label joined ("QB RTG").
void STATS_columnname(const StatScreenState* s, int32_t column, char* out, size_t size);

// The card of a row's player; blank texts, no portrait and no team for an
// empty list.
struct StatPlayerCard {
    int32_t portrait; // the portrait entry, -1 without a player
    int32_t teamid;   // the player's roster team, -1 none
    char name[STATS_TEXTBYTES];
    char jersey[STATS_TEXTBYTES];
    char height[STATS_TEXTBYTES];
    char weight[STATS_TEXTBYTES];
    char position[STATS_TEXTBYTES];
    char team[STATS_TEXTBYTES];
};
void STATS_playercard(const StatScreenState* s, int32_t row, StatPlayerCard* card);
