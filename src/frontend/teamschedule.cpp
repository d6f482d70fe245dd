// "TEAMschedule": one team's seventeen regular-season weeks, a bye as its
// own row, with the team's record and its opponents' combined record; LEFT
// and RIGHT change the team, ENTER, SPACEBAR and ESC go back; the team last
// viewed is where the scouting report and the front office start.
#include "frontend/controls.h"
#include "frontend/feprims.h"
#include "frontend/frontoffice.h"
#include "frontend/helmets.h"
#include "frontend/helpers.h"
#include "frontend/screen.h"
#include "frontend/statscreens.h"
#include "frontend/toolkit.h"
#include "frontend/week.h"
#include "league/season.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr const char* HELP = "~G ~I = SCROLL GAMES.|~H ~J = CHANGE TEAMS.|SPACEBAR, ENTER, ESC = ~9.| |~2 OR ~3.@~4|  "
                             " ~13 GAMES.|   ~12|   LEFT/~8 ~9.|   ~6| |~1 OR ~3.@~G ~I = SCROLL GAMES.|~H ~J = "
                             "CHANGE TEAMS.|START, BUT2, BUT3 = ~9.| |~1 OR ~2.";
// Marks a week without a game. FE_teamschedulebuild() writes it to the entry's state byte and
// isbye() compares it with the low four bits.
constexpr uint8_t BYESTATE = 9;
constexpr uint8_t ROWS = FE_TEAMSCHEDULEROWS;
constexpr uint8_t COLUMNS = FE_TEAMSCHEDULECOLUMNS;
constexpr uint32_t CELLS = ROWS * COLUMNS;
constexpr uint32_t HEADS = 7;
constexpr uint32_t SLOTS = FE_TEAMSCHEDULEHEADSLOT + HEADS;
constexpr uint32_t TEXTBYTES = 32;

struct Entry {
    uint8_t slot[SEAS_SLOTBYTES];
    uint32_t week;
    // Together with the week it finds the game's date and time; it stays 0 for a bye.
    uint32_t index; // the game's slot number
};

struct Schedule {
    uint32_t team = 0;
    Entry entries[SEAS_REGULARWEEKS] = {};
    int32_t count = 0;
    const char* texts[SLOTS] = {};
    char cells[CELLS][TEXTBYTES] = {};
    char heads[HEADS][TEXTBYTES] = {};
    // Holds the address of this object's own texts, so a copied Schedule would still refer to the
    // original's strings.
    MessageLines strings = {SLOTS, texts};
    ScrollList list = {};
};
Schedule sched;

bool isbye(const Entry& e)
{
    return (e.slot[SLOT_STATE] & 0x0F) == BYESTATE;
}

// Turns a text slot back into a column. Slots run down each column from 1, so if ROWS were 10,
// slot 10 would give 9 / 10 = 0 and slot 11 would give 10 / 10 = 1. STARTS must keep to the same
// numbering.
void cell(int32_t row, void* out, intptr_t, int32_t index)
{
    FE_teamschedulecell(row, (index - 1) / ROWS, static_cast<char*>(out), TEXTBYTES);
}
const ListDrawRoutine DRAW[COLUMNS] = {cell, cell, cell, cell, cell, cell, cell, cell, cell, cell};
const uint8_t WIDTHS[COLUMNS] = {TEXTBYTES, TEXTBYTES, TEXTBYTES, TEXTBYTES, TEXTBYTES,
                                 TEXTBYTES, TEXTBYTES, TEXTBYTES, TEXTBYTES, TEXTBYTES};
const uint8_t STARTS[COLUMNS] = {1,
                                 1 + ROWS,
                                 1 + 2 * ROWS,
                                 1 + 3 * ROWS,
                                 1 + 4 * ROWS,
                                 1 + 5 * ROWS,
                                 1 + 6 * ROWS,
                                 1 + 7 * ROWS,
                                 1 + 8 * ROWS,
                                 1 + 9 * ROWS};
void rowmoved(DisplayObject*, int32_t, intptr_t) {}

// Writes the team name to head 0 and the six record numbers to heads 1 to 6. The text slots
// already point at these buffers, so new contents need no new pointers. It reads the team and its
// entries, so FE_teamschedulebuild() must run first.
void header()
{
    uint32_t numbers[6];
    FE_teamscheduleheader(numbers);
    std::snprintf(sched.heads[0], TEXTBYTES, "%s", SEAS_leagueteamname(sched.team));
    for (uint32_t n = 0; n < 6; n++)
        std::snprintf(sched.heads[1 + n], TEXTBYTES, "%u", numbers[n]);
    MENU_setteamicon(static_cast<int32_t>(SEAS_rosterteam(sched.team)), 1);
}

void enter(void*)
{
    // Comes before the build because the build copies the week's slots; a later change to the
    // season would not reach the entries.
    SEAS_clearunfinished();
    sched.list = {};
    // Slot 0 and any gap between the cells and the heads keep this empty text; the loops below
    // give the others their buffers.
    for (uint32_t i = 0; i < SLOTS; i++)
        sched.texts[i] = "";
    for (uint32_t i = 0; i < CELLS; i++) {
        sched.cells[i][0] = 0;
        sched.texts[1 + i] = sched.cells[i];
    }
    for (uint32_t i = 0; i < HEADS; i++)
        sched.texts[FE_TEAMSCHEDULEHEADSLOT + i] = sched.heads[i];
    // The header totals and the list's row count both depend on the entries filled here.
    FE_teamschedulebuild(sched.team);
    header();
    ScrollListSpec layout = {};
    layout.cells = &sched.strings;
    layout.textprim = FE_PRIM_TEAMSCHEDULE;
    layout.cursorbarprim = FE_PRIM_TEAMSCHEDULEBAR;
    layout.visiblerows = ROWS;
    layout.rows = static_cast<uint16_t>(FE_teamschedulerows());
    layout.columns = COLUMNS;
    layout.widths = WIDTHS;
    layout.cellstarts = STARTS;
    layout.draw = DRAW;
    layout.rowroutine = rowmoved;
    layout.cursorstyle = 1;
    layout.headerslot = UI_NOHEADER;
    Control* list = MENU_createscrolllist(&layout, &sched.list);
    if (list) UI_setfocus(list);
}

int32_t run(void*, Control*, int32_t event)
{
    switch (event) {
    case UI_LEFT:
    case UI_RIGHT:
        MENU_soundmove();
        // Adding SEAS_POSITIONS before taking 1 away keeps the unsigned team from going below
        // zero: with 30 positions, LEFT from 0 gives 29 and RIGHT from 29 gives 0.
        FE_teamschedulebuild(event == UI_LEFT ? (sched.team + SEAS_POSITIONS - 1) % SEAS_POSITIONS
                                              : (sched.team + 1) % SEAS_POSITIONS);
        header();
        MENU_setlistrows(&sched.list, FE_teamschedulerows(), COLUMNS);
        return SCREEN_HANDLED;
    case UI_SELECT:
    case UI_PAUSE:
        MENU_soundselect();
        SCREEN_back();
        return SCREEN_HANDLED;
    case UI_ESC:
        // The screen manager goes back on ESC itself (the screen does not
        // keep ESC): going back here too left the week menu as well.
        return SCREEN_HANDLED;
    default:
        return MENU_scrolllistevent(&sched.list, event);
    }
}

void leave(void*)
{
    sched.team %= SEAS_POSITIONS;
    // The two other screens are given a roster team, while this one counts in league positions, so
    // the position is converted first.
    auto team = static_cast<uint16_t>(SEAS_rosterteam(sched.team));
    FO_team = team;
    SCOUT_setfirstteam(team);
    MENU_freescrolllist(&sched.list);
    sched.list = {};
}

} // namespace

const ScreenDescriptor FE_teamschedulescreen = {
    enter, run, leave, HELP, "TEAMschedule", nullptr, SCREEN_DEFAULTBACKDROP, 0xFF, 0, 0x03000000};

uint32_t FE_teamscheduleteam()
{
    return sched.team;
}

// Makes one entry for each regular-season week, in order, so that row number and week number stay
// in step. The entries are copies: a change to the season shows after the next build.
void FE_teamschedulebuild(uint32_t position)
{
    sched.team = position % SEAS_POSITIONS;
    sched.count = 0;
    for (uint32_t week = 0; week < SEAS_REGULARWEEKS; week++) {
        Entry& e = sched.entries[sched.count++];
        // The array is reused for every team, so the previous team's scores, state and index must
        // be cleared.
        e = {};
        e.week = week;
        const uint8_t* slot = SEAS_teamgame(sched.team, week);
        if (slot) {
            std::memcpy(e.slot, slot, SEAS_SLOTBYTES);
            // The byte distance from the week's first slot, divided by the slot size, is the
            // game's number: a slot starting 2 * SEAS_SLOTBYTES further on is number 2.
            e.index = static_cast<uint32_t>((slot - SEAS_weekslot(week, 0)) / SEAS_SLOTBYTES);
        } else {
            // A bye names the team on both sides because FE_teamschedulecell() looks up the
            // opponent's record before it deals with byes, and so needs a position in range.
            e.slot[SLOT_HOME] = e.slot[SLOT_VISITORS] = static_cast<uint8_t>(sched.team);
            e.slot[SLOT_STATE] = BYESTATE;
        }
    }
}

// Can exceed the number of entries when TSCHED_MINROWS is larger; FE_teamschedulecell() leaves
// those extra rows empty.
int32_t FE_teamschedulerows()
{
    return sched.count > TSCHED_MINROWS ? sched.count : TSCHED_MINROWS;
}

void FE_teamschedulecell(int32_t row, int32_t column, char* out, size_t size)
{
    // A buffer of size 0 has no room even for the terminator written next.
    if (size == 0) return;
    out[0] = 0;
    if (row < 0 || row >= sched.count || column < 0 || column >= TSCHED_COLUMNS) return;
    const Entry& e = sched.entries[row];
    bool bye = isbye(e);
    // The slot stores home and visitors, the screen shows own team and opponent. This one test
    // decides which way round the teams and the scores are read.
    bool home = e.slot[SLOT_HOME] == sched.team;
    uint8_t opponent = home ? e.slot[SLOT_VISITORS] : e.slot[SLOT_HOME];
    bool final = (e.slot[SLOT_STATE] & 0x0F) == SLOT_FINAL;
    uint8_t own = home ? e.slot[SLOT_HOMESCORE] : e.slot[SLOT_VISITORSCORE];
    uint8_t other = home ? e.slot[SLOT_VISITORSCORE] : e.slot[SLOT_HOMESCORE];
    const uint8_t* record = SEAS_teamrecord(opponent);
    switch (column) {
    case 0:
        std::snprintf(out, size, "%d", row + 1);
        break;
    case 1:
        std::snprintf(out, size, "%s", bye ? "(BYE)" : home ? "VS" : "AT");
        break;
    case 4:
    case 6:
        // These dashes stand between the record numbers of columns 3, 5 and 7; a bye gets a blank
        // instead.
        std::snprintf(out, size, "%s", bye ? " " : "-");
        break;
    default:
        if (bye) break;
        if (column == 2) std::snprintf(out, size, "%s", SEAS_leagueteamname(opponent));
        // Columns 3, 5 and 7 become record entries 0, 1 and 2, for example (7 - 3) / 2 = 2. An
        // opponent without a record shows zeros.
        if (column == 3 || column == 5 || column == 7)
            std::snprintf(out, size, "%u", record ? record[(column - 3) / 2] : 0u);
        // A final game shows its result here and the score in column 9; until then the two columns
        // hold date and time. Own 21 against 17 gives "W" and "21-17", own team first even when it
        // was the visitor.
        if (column == 8)
            std::snprintf(out, size, "%s",
                          final ? (own > other   ? "W"
                                   : own < other ? "L"
                                                 : "T")
                                : SEAS_gamedate(e.week, e.index));
        if (column == 9) {
            if (final)
                std::snprintf(out, size, "%u-%u", own, other);
            else
                std::snprintf(out, size, "%s", SEAS_gametime(e.week, e.index));
        }
        break;
    }
}

// Writes six numbers, so out needs room for them: the team's own record in 0 to 2 and the sum of
// its opponents' records in 3 to 5.
void FE_teamscheduleheader(uint32_t* out)
{
    for (uint32_t n = 0; n < 6; n++)
        out[n] = 0;
    const uint8_t* own = SEAS_teamrecord(sched.team);
    if (own)
        for (uint32_t n = 0; n < 3; n++)
            out[n] = own[n];
    for (int32_t row = 0; row < sched.count; row++) {
        const Entry& e = sched.entries[row];
        // Opponents count once their game with this team is final; byes and games still to play
        // add nothing.
        if (isbye(e) || (e.slot[SLOT_STATE] & 0x0F) != SLOT_FINAL) continue;
        uint8_t opponent = e.slot[SLOT_HOME] == sched.team ? e.slot[SLOT_VISITORS] : e.slot[SLOT_HOME];
        const uint8_t* record = SEAS_teamrecord(opponent);
        // Adds the whole record for each game, so an opponent met twice counts twice: a record of
        // 5, 3, 0 adds 10, 6, 0.
        if (record)
            for (uint32_t n = 0; n < 3; n++)
                out[3 + n] += record[n];
    }
}
