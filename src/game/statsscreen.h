// The in-game statistics screens the pause, halftime and post-game menus
// open: GAMEstats (both teams' totals), STATS (one side's players ranked by
// a column of a category), SCOREBOARD (the week's other games by quarter)
// and SCORINGsummary (every score with its drive).  Each screen's text
// cells come from one routine by row and column.
#pragma once

#include "league/ranking.h"

#include <cstddef>
#include <cstdint>

// ---- GAMEstats ----------------------------------------------------------------------------

// Column 0 the row's label, 1 side 0's value, 2 side 1's.
void GAMESTATS_cell(int32_t row, int32_t column, char* out, size_t size);

// ---- STATS --------------------------------------------------------------------------------

constexpr int32_t STATSSCREEN_CATEGORIES = 8;
struct StatsScreenCategory {
    const char* title;
    const char* leaders;
    uint16_t number;
    const StatColumn* columns; // ended by kind STATKIND_END
};
extern const StatsScreenCategory STATSSCREEN_categories[STATSSCREEN_CATEGORIES];
extern const char* const STATSSCREEN_categorynames[STATSSCREEN_CATEGORIES];

struct StatsScreenModel {
    int32_t side;
    int32_t category;
    int32_t sort;
    int32_t count;
    int32_t rows[55];
};
// The side's players with a non-zero column of the category, largest value
// of the sort column first.
void STATSSCREEN_build(StatsScreenModel* model);
int32_t STATSSCREEN_columns(const StatsScreenModel* model);
// Column 0 the name, then the category's columns; without a row the single
// row "NO PLAYERS WITH THIS STAT.".
void STATSSCREEN_cell(const StatsScreenModel* model, int32_t row, int32_t column, char* out, size_t size);
// Line 0 or 1 of a category column's label.
const char* STATSSCREEN_label(const StatsScreenModel* model, int32_t column, int32_t line);

// ---- SCOREBOARD ---------------------------------------------------------------------------

constexpr int32_t SCOREBOARD_COLUMNS = 7; // team, quarters 1-4, overtime, total
// The week's started games (slot indexes, up to 15); the count.
int32_t SCOREBOARD_games(int32_t* out);
// Two rows a game: the opponent (the slot's second team) then the slot's
// team; columns as above.  Without a game the single row "NO SCORES YET.".
void SCOREBOARD_cell(int32_t row, int32_t column, char* out, size_t size);

// ---- SCORINGsummary -----------------------------------------------------------------------

constexpr int32_t SCORING_COLUMNS = 9;
// Columns: quarter, play, side 0's name and score, drive, "T.O.P.", drive
// time, side 1's name and score.  Without a score "NO SUMMARIES YET".
void SCORING_cell(int32_t row, int32_t column, char* out, size_t size);
