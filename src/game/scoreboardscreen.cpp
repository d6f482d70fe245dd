// "SCOREBOARD": the other games of the season week with their points by
// quarter, as far as they have been revealed.
#include "frontend/controls.h"
#include "frontend/helpers.h"
#include "frontend/screen.h"
#include "frontend/statscreentable.h"
#include "game/pauseint.h"
#include "game/statsscreen.h"
#include "league/season.h"
#include "league/seasonrecord.h"

#include <algorithm>
#include <cstdio>

namespace {

// Builds a table with two rows for each game far enough along to show, the opponent's above the
// home side's. On entry the screen takes its row count from SCOREBOARD_games and hands the table a
// callback that leads to SCOREBOARD_cell. That function lists the games again for each cell, so it
// relies on nothing the screen has stored. Leaving the screen frees the table.
constexpr const char* HELP = "~G ~I = SCROLL GAMES.|SPACEBAR, ENTER, ESC = ~9.| |~2 OR ~3.@~4|   ~13 GAMES.|   "
                             "LEFT/~8 ~9.|   ~6| |~1 OR ~3.@~G ~I = SCROLL GAMES.|START, BUT2, BUT3 = ~9.| |~1 OR ~2.";
constexpr const char* NOSCORES = "NO SCORES YET.";
constexpr int32_t OVERTIME = 4, TOTAL = 6;

struct Scoreboard {
    StatTable table;
    int32_t count;
    int32_t games[SEAS_WEEKSLOTS];
};
Scoreboard sb;

void cell(int32_t row, int32_t column, char* out, size_t size)
{
    SCOREBOARD_cell(row, column, out, size);
}

int32_t rows()
{
    sb.count = SCOREBOARD_games(sb.games);
    // With no games the table still gets one row, because SCOREBOARD_cell puts the NOSCORES text
    // in row 0.
    return sb.count > 0 ? 2 * sb.count : 1;
}

void enter(void*)
{
    STATS_tablecreate(&sb.table, cell, rows(), SCOREBOARD_COLUMNS, SCOREBOARD_COLUMNS);
}

int32_t run(void*, Control*, int32_t event)
{
    // The list sees every event first, but its code is dropped when the event closes the screen.
    const int32_t code = MENU_scrolllistevent(&sb.table.list, event);
    if (event == UI_SELECT || event == UI_PAUSE || event == UI_ESC) {
        MENU_soundselect();
        SCREEN_back();
        return SCREEN_HANDLED;
    }
    return code;
}

void leave(void*)
{
    STATS_tablefree(&sb.table);
}

const ScreenDescriptor screen = {enter, run, leave, HELP, "SCOREBOARD", nullptr, SCREEN_DEFAULTBACKDROP,
                                 0xFF,  0,   0x200};

} // namespace

// Writes the slot numbers in slot order, so out must have room for SEAS_WEEKSLOTS entries. No week
// data gives 0, which callers must check before using the week pointer.
int32_t SCOREBOARD_games(int32_t* out)
{
    const uint8_t* week = SEAS_weekgames();
    if (week == nullptr) return 0;
    int32_t n = 0;
    for (uint32_t s = 0; s < SEAS_WEEKSLOTS; ++s) {
        const uint8_t* slot = week + SEAS_SLOTBYTES * s;
        if (slot[SLOT_HOME] == SLOT_NOTEAM || (slot[SLOT_STATE] & 0x0F) < 2) continue;
        out[n++] = static_cast<int32_t>(s);
    }
    return n;
}

void SCOREBOARD_cell(int32_t row, int32_t column, char* out, size_t size)
{
    if (size == 0) return;
    out[0] = 0;
    int32_t games[SEAS_WEEKSLOTS];
    const int32_t count = SCOREBOARD_games(games);
    if (count == 0) {
        if (row == 0 && column == 0) std::snprintf(out, size, "%s", NOSCORES);
        return;
    }
    if (row < 0 || row >= 2 * count || column < 0 || column >= SCOREBOARD_COLUMNS) return;
    // Row 5, for example, is the home row of the third listed game.
    const int32_t index = games[row / 2];
    const uint8_t* slot = SEAS_weekgames() + SEAS_SLOTBYTES * static_cast<uint32_t>(index);
    // The first row of a game is the opponent's (the slot's second team).
    const bool home = (row & 1) != 0;
    const uint8_t* line = SEAS_linescores[index];
    // Each period holds two bytes, home first: period 2 is at bytes 4 (home) and 5 (visitors).
    auto points = [&](int32_t period, bool ofhome) { return line[2 * period + (ofhome ? 0 : 1)]; };
    const int32_t progress = std::clamp<int32_t>(slot[SLOT_STATE] & 0x0F, 2, 6);
    // A state of 4 means two quarters are shown and the later ones stay blank.
    const int32_t complete = progress - 2;
    if (column == 0) {
        std::snprintf(out, size, "%s", SEAS_leagueteamname(slot[home ? SLOT_HOME : SLOT_VISITORS]));
    } else if (column - 1 < OVERTIME) {
        if (column - 1 < complete) std::snprintf(out, size, "%u", points(column - 1, home));
    } else if (column - 1 == OVERTIME) {
        const bool tied = slot[SLOT_HOMESCORE] == slot[SLOT_VISITORSCORE];
        const bool any = points(OVERTIME, true) != 0 || points(OVERTIME, false) != 0;
        // Overtime waits for state 6. A 20-20 game without overtime points shows 0, while a 24-17
        // one stays blank.
        if (progress == 6 && (any || tied)) std::snprintf(out, size, "%u", points(OVERTIME, home));
    } else if (column == TOTAL) {
        std::snprintf(out, size, "%u", slot[home ? SLOT_HOMESCORE : SLOT_VISITORSCORE]);
    }
}

void PAUSE_openscoreboard()
{
    SCREEN_push(&screen);
}
