// "FANTASYdraft", the draft board: the players of one position group sorted
// by one column, the round and the team on the clock; users pick with
// ENTER, computer teams one pick a frame; a round summary after each round;
// SPACEBAR lets the computer finish, ESC aborts.  "VIEWroster" shows one
// team's drafted players.
#include "frontend/controls.h"
#include "frontend/detail.h"
#include "frontend/fantasy.h"
#include "frontend/feprims.h"
#include "frontend/gametable.h"
#include "frontend/helpers.h"
#include "frontend/menu.h"
#include "frontend/screen.h"
#include "frontend/toolkit.h"
#include "league/draft.h"
#include "league/roster.h"
#include "platform/report.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr const char* DRAFTHELP =
    "TAB = CHANGE FOCUS.|WHILE MENU:|   ~G ~I = MOVE CURSOR.|   ~H ~J = CHANGE OPTION.|OTHERWISE:|   ~G ~I = SCROLL "
    "PLAYERS, ~H ~J = SCROLL ATTRIBUTES.|ENTER = SELECT PLAYER.|ESC = ~9.|SPACEBAR = LET CPU FINISH DRAFT.|~2 OR "
    "~3.@~4|   BUTTON = CHANGE OPTION|   ~13 PLAYERS.|   ~14 ATTRIBUTES.|   PLAYER = SELECT PLAYER.|   ~7 ~9.|   ~8 "
    "LET CPU FINISH DRAFT.|   ~6| |~1 OR ~3.@BUT1 = CHANGE FOCUS.|WHILE MENU:|   ~G ~I = MOVE CURSOR.|   ~H ~J = "
    "CHANGE OPTION.|OTHERWISE:|   ~G ~I = SCROLL PLAYERS, ~H ~J = SCROLL ATTRIBUTES.|BUT2 = SELECT PLAYER.|BUT3 = "
    "~9.|START = LET CPU FINISH DRAFT.|~1 OR ~2.";
constexpr const char* ROSTERHELP =
    "~G ~I = SCROLL  PLAYERS.|~H ~J = SCROLL ATTRIBUTES.|LEFT/RIGHT SHIFT = CHANGE TEAMS.|SPACEBAR, ENTER, ESC = ~9.| "
    "|~2 OR ~3.@~4|   ~13 PLAYERS.|   ~14 ATTRIBUTES.|   ~12|   LEFT/~8 ~9.|   ~6| |~1 OR ~3.@~G ~I = SCROLL  "
    "PLAYERS.|~H ~J = SCROLL ATTRIBUTES.|BUT5/BUT6 = CHANGE TEAMS.|START, BUT2, BUT3 = ~9.| |~1 OR ~2.";
constexpr uint32_t TEXTBYTES = GTABLE_TEXTBYTES;

// Three views share one table; rowkey, rows, titles and cell each choose their data by the mode,
// so a new mode has to be handled in all of them.
enum class Mode { BOARD, SUMMARY, ROSTER };

// State shared by both screens. boardrun turns events into picks, afterpick or cpupick moves on to
// the next view, and refresh shows it. running lets boardenter take up the same draft after
// VIEWroster, while finished tells boardleave that the draft is over.
struct Board {
    GameTable table;
    Mode mode = Mode::BOARD;
    bool running = false; // a draft is under way (kept while VIEWroster shows)
    bool finished = false;
    uint32_t rosterteam = 0;
    uint16_t rosterkeys[55] = {};
    uint32_t rostercount = 0;
};
Board board;

// The name sits in one static buffer, so the result must be used before the next call. The
// precision keeps the read within the name field even when it has no terminator.
const char* teamname(uint32_t team)
{
    static char name[DRAFT_NAMEBYTES + 1];
    std::snprintf(name, sizeof name, "%.*s", static_cast<int>(DRAFT_NAMEBYTES - 1),
                  reinterpret_cast<const char*>(DRAFT_name(team)));
    return name;
}

// Turns a table row into a player key, with ROSTER_NOKEY for a row outside the view's data. In the
// summary the row is the team number and the player is that team's last pick.
uint16_t rowkey(int32_t row)
{
    if (row < 0) return ROSTER_NOKEY;
    uint32_t r = static_cast<uint32_t>(row);
    if (board.mode == Mode::ROSTER) return r < board.rostercount ? board.rosterkeys[r] : ROSTER_NOKEY;
    if (board.mode == Mode::SUMMARY) return r < DRAFT_teamcount() ? DRAFT_state.lastpick[r] : ROSTER_NOKEY;
    return r < DRAFT_state.shown.size() ? DRAFT_state.shown[r] : ROSTER_NOKEY;
}

void playercell(uint16_t key, int32_t column, char* out)
{
    if (key == ROSTER_NOKEY) return;
    PlayerRecord record;
    ROSTER_getplayerinto(key, &record);
    uint32_t group = DRAFT_groupof(key);
    if (column == 0) {
        ROSTER_playername(&record, out);
    } else if (column == 1) {
        std::snprintf(out, TEXTBYTES, "%s", group < DRAFT_GROUPS ? DRAFT_groups[group].name : "");
    } else if (column == 2) {
        std::snprintf(out, TEXTBYTES, "%u", record.bytes[PLAYER_JERSEY]);
    } else {
        // Columns from 3 on show the ratings, beginning with showncolumn and wrapping round: with
        // showncolumn 2, column 4 shows rating column 3. The label goes into each cell because the
        // ratings move under the columns.
        uint32_t c = (DRAFT_state.showncolumn + static_cast<uint32_t>(column) - 3) % DRAFT_COLUMNS;
        // The value is scaled in whole numbers, rounding down: 253 shows as 100 and 126 as 49.
        std::snprintf(out, TEXTBYTES, "%s %u", DRAFT_columns[c].label,
                      DRAFT_value(key, DRAFT_columns[c].index) * 100u / 253u);
    }
}

void cell(int32_t row, void* out, intptr_t, int32_t index)
{
    char* text = static_cast<char*>(out);
    // Emptied first, because playercell writes nothing for a row without a player.
    text[0] = 0;
    int32_t column = FE_gametablecolumn(index);
    if (board.mode == Mode::SUMMARY) {
        if (row < 0 || row >= static_cast<int32_t>(DRAFT_teamcount())) return;
        if (column == 0) {
            std::snprintf(text, TEXTBYTES, "%s", teamname(static_cast<uint32_t>(row)));
            return;
        }
        // The summary shows the pick's name, position and number after the team.
        if (column <= 3) playercell(rowkey(row), column - 1, text);
        return;
    }
    playercell(rowkey(row), column, text);
}

int32_t cursorrow()
{
    return FE_gametablecursor(&board.table);
}

int32_t rows()
{
    if (board.mode == Mode::ROSTER) return static_cast<int32_t>(board.rostercount);
    if (board.mode == Mode::SUMMARY) return static_cast<int32_t>(DRAFT_teamcount());
    return static_cast<int32_t>(DRAFT_state.shown.size());
}

void titles()
{
    uint32_t team = DRAFT_onclock();
    // The record counts finished rounds, so the round being played is one more. After the last
    // round that would pass DRAFT_ROUNDS, hence the limit. The summary prints the count itself, as
    // it speaks of the round just ended.
    uint32_t round = DRAFT_record[DRAFT_ROUNDSAT] + 1u;
    if (round > DRAFT_ROUNDS) round = DRAFT_ROUNDS;
    if (board.mode == Mode::ROSTER) {
        std::snprintf(board.table.title, sizeof board.table.title, "%s", teamname(board.rosterteam));
        std::snprintf(board.table.heading, sizeof board.table.heading, "%s", " ");
    } else if (board.mode == Mode::SUMMARY) {
        std::snprintf(board.table.title, sizeof board.table.title, "ROUND %u SUMMARY", DRAFT_record[DRAFT_ROUNDSAT]);
        std::snprintf(board.table.heading, sizeof board.table.heading, "%s", " ");
    } else {
        std::snprintf(board.table.title, sizeof board.table.title, "%u/48 %s", round,
                      DRAFT_groups[DRAFT_state.showngroup].name);
        // The number left is shown only when a user really picks; computer teams, and user teams
        // the computer finishes for, get dashes.
        bool human = DRAFT_record[DRAFT_HUMANAT + team] == 1 && !DRAFT_state.cpufinish;
        if (human)
            std::snprintf(board.table.heading, sizeof board.table.heading, "%s %u LEFT TO DRAFT", teamname(team),
                          DRAFT_groups[DRAFT_state.showngroup].maximum - DRAFT_groupcount(DRAFT_state.showngroup));
        else
            std::snprintf(board.table.heading, sizeof board.table.heading, "%s -- LEFT TO DRAFT", teamname(team));
    }
}

// Needed after each change of mode, group, column or team, since the row count can change along
// with the titles.
void refresh()
{
    titles();
    FE_gametablerows(&board.table, rows());
}

// The board's table, its title and heading in place before it first draws.
void openlist()
{
    titles();
    FE_gametableopen(&board.table, cell, rows());
}

void ended()
{
    // Set before the screens change, because boardleave reads it to decide whether to end the
    // draft.
    board.finished = true;
    APP_report("FANTASYdraft COMPLETE %u PICKS\n", DRAFT_state.picks);
    // The name entry under the board is over too: the league's menu goes
    // back to the screen the draft was launched from.
    SCREEN_droptop();
    SCREEN_replace(&FE_fantasymenuscreen);
}

// After a pick: the draft's end, or the next team with a round summary
// between rounds.
void afterpick()
{
    // Tested before the clock moves on, so the last pick leads to the league's menu and not to
    // another round summary.
    if (DRAFT_complete()) {
        DRAFT_state.complete = true;
        ended();
        return;
    }
    // DRAFT_nextteam must stay the first operand: it moves the clock on, and behind the cpufinish
    // test it would be skipped whenever the computer finishes the draft.
    if (DRAFT_nextteam() && !DRAFT_state.cpufinish) board.mode = Mode::SUMMARY;
    refresh();
}

void humanpick()
{
    uint16_t key = rowkey(cursorrow());
    if (key == ROSTER_NOKEY) return;
    // A full group is reported here, so the user learns why the pick fails; the team stays on the
    // clock and can choose another group.
    if (DRAFT_groupfull(DRAFT_state.showngroup)) {
        FE_detailbox("CAN'T DRAFT ANY MORE", "PLAYERS FROM THIS", "POSITION.", "CANCEL", nullptr, 0);
        return;
    }
    if (!DRAFT_pick(key)) return;
    MENU_soundselect();
    APP_report("FANTASYdraft PICK %u\n", key);
    afterpick();
}

// Makes one computer step per call, so the board is redrawn between picks. The step's result takes
// the place of afterpick's tests: 0 ends the draft, and 2 brings up the round summary unless the
// computer is finishing.
void cpupick()
{
    int32_t result = DRAFT_cpustep();
    if (result == 0) {
        ended();
        return;
    }
    if (result == 2 && !DRAFT_state.cpufinish) board.mode = Mode::SUMMARY;
    refresh();
}

void boardenter(void*)
{
    board.mode = Mode::BOARD;
    board.finished = false;
    // This also runs on the way back from VIEWroster, when a draft is under way and beginning
    // again would lose its picks.
    if (!board.running) {
        if (!DRAFT_begin()) {
            SCREEN_back();
            return;
        }
        board.running = true;
    }
    openlist();
}

int32_t boardrun(void*, Control*, int32_t event)
{
    if (!board.running || board.finished) return SCREEN_HANDLED;
    // The summary holds the draft, computer picks included, until one of these three keys closes
    // it; other events are swallowed.
    if (board.mode == Mode::SUMMARY) {
        if (event == UI_PAUSE || event == UI_SELECT || event == UI_ESC) {
            MENU_soundselect();
            board.mode = Mode::BOARD;
            refresh();
        }
        return SCREEN_HANDLED;
    }
    uint32_t team = DRAFT_onclock();
    // Once the computer finishes the draft, user teams count as computer teams too, though their
    // flag in the record stays 1.
    bool cpu = DRAFT_state.cpufinish || DRAFT_record[DRAFT_HUMANAT + team] != 1;
    switch (event) {
    case UI_ESC:
        MENU_soundselect();
        if (FE_detailbox("WARNING.  THIS WILL", "ERASE THE CURRENT DRAFT", "SELECTIONS.", "CONTINUE", "CANCEL", 1) ==
            0) {
            // finished makes boardleave end the draft on the way out; with CANCEL nothing changes
            // and the same team stays on the clock.
            DRAFT_state.aborted = true;
            board.finished = true;
            SCREEN_back();
        }
        return SCREEN_HANDLED;
    case UI_PAUSE:
        if (DRAFT_state.cpufinish) return SCREEN_HANDLED;
        MENU_soundselect();
        if (FE_detailbox("DO YOU WANT TO LET", "THE CPU FINISH?", nullptr, "YES", "NO", 1) == 0) {
            DRAFT_state.cpufinish = true;
            // Gives the user teams strategy 0 for the computer's picks. No pick is made here; they
            // begin with a later event.
            for (uint32_t t = 0; t < DRAFT_teamcount(); t++)
                if (DRAFT_record[DRAFT_HUMANAT + t] == 1) DRAFT_record[DRAFT_STRATEGYAT + t] = 0;
        }
        return SCREEN_HANDLED;
    case UI_LEFT:
    case UI_RIGHT:
        MENU_soundmove();
        // Adding DRAFT_GROUPS - 1 before the remainder steps back by one without going below zero,
        // so LEFT on group 0 goes to the last group. The sort column is kept.
        DRAFT_showlist((DRAFT_state.showngroup + (event == UI_LEFT ? DRAFT_GROUPS - 1 : 1)) % DRAFT_GROUPS,
                       DRAFT_state.showncolumn);
        refresh();
        return SCREEN_HANDLED;
    case UI_BUTTON5:
    case UI_BUTTON6:
        MENU_soundmove();
        DRAFT_showlist(DRAFT_state.showngroup,
                       (DRAFT_state.showncolumn + (event == UI_BUTTON5 ? DRAFT_COLUMNS - 1 : 1)) % DRAFT_COLUMNS);
        refresh();
        return SCREEN_HANDLED;
    case UI_NEXTCONTROL:
        // VIEW ROSTERS opens from the second round on.
        if (DRAFT_record[DRAFT_ROUNDSAT] > 0) {
            MENU_soundselect();
            // The roster view opens on the team on the clock; BUTTON5 and BUTTON6 change it from
            // there.
            board.rosterteam = team;
            SCREEN_push(&FE_viewrosterscreen);
        }
        return SCREEN_HANDLED;
    case UI_SELECT:
        if (!cpu) humanpick();
        return SCREEN_HANDLED;
    default:
        break;
    }
    // Reached only by events not handled above, so ESC, SPACEBAR and the list keys still work
    // while computer teams draft. The table's own scrolling gets no events until a user is on the
    // clock.
    if (cpu) {
        cpupick();
        return SCREEN_HANDLED;
    }
    return MENU_scrolllistevent(&board.table.list, event);
}

void boardleave(void*)
{
    FE_gametableclose(&board.table);
    // VIEWroster keeps the draft; any other way out ends it.
    if (!board.finished) return;
    board.running = false;
    DRAFT_finish();
}

// ---- VIEWroster ------------------------------------------------------------------------

void rosterload()
{
    // Packs the taken roster slots to the front, so the table has no empty rows between players.
    // The loop's 55 has to match the size of rosterkeys.
    board.rostercount = 0;
    for (uint32_t s = 0; s < 55; s++) {
        uint16_t key = DRAFT_state.roster[board.rosterteam % DRAFT_TEAMS][s];
        if (key != ROSTER_NOKEY) board.rosterkeys[board.rostercount++] = key;
    }
}

void rosterenter(void*)
{
    // The mode comes first, because openlist takes its titles and row count from it.
    board.mode = Mode::ROSTER;
    rosterload();
    openlist();
}

int32_t rosterrun(void*, Control*, int32_t event)
{
    uint32_t n = DRAFT_teamcount();
    switch (event) {
    case UI_BUTTON5:
    case UI_BUTTON6:
        // Without teams the remainder below would divide by zero.
        if (n == 0) return SCREEN_HANDLED;
        MENU_soundmove();
        // With 8 teams, BUTTON5 on team 0 gives (0 + 7) % 8 = 7, the last team. The keys are
        // loaded again before refresh counts the rows.
        board.rosterteam = (board.rosterteam + (event == UI_BUTTON5 ? n - 1 : 1)) % n;
        rosterload();
        refresh();
        return SCREEN_HANDLED;
    case UI_SELECT:
    case UI_PAUSE:
    case UI_ESC:
        MENU_soundselect();
        SCREEN_back();
        return SCREEN_HANDLED;
    default:
        return MENU_scrolllistevent(&board.table.list, event);
    }
}

// The table belongs to both screens, so it is closed here before boardenter opens it again for the
// draft board.
void rosterleave(void*)
{
    FE_gametableclose(&board.table);
    board.mode = Mode::BOARD;
}

} // namespace

const ScreenDescriptor FE_fantasydraftscreen = {
    boardenter, boardrun, boardleave,     DRAFTHELP, "FANTASYdraft", nullptr, SCREEN_DEFAULTBACKDROP,
    0xFF,       0,        SCREEN_ESCSTAYS};
const ScreenDescriptor FE_viewrosterscreen = {
    rosterenter, rosterrun, rosterleave,    ROSTERHELP, "VIEWroster", nullptr, SCREEN_DEFAULTBACKDROP,
    0xFF,        0,         SCREEN_ESCSTAYS};

bool FE_draftsummaryshown()
{
    return board.mode == Mode::SUMMARY;
}
