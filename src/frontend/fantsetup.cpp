// The fantasy draft's two set-up screens on one list of the teams:
// "FANTASYname entry" (each team's name, edited in place, and its HUMAN or
// CPU flag) and "FANTASYteam select" (a nickname for each team in draft
// order; computer teams pick theirs by themselves after a short wait).
#include "frontend/controls.h"
#include "frontend/entrylist.h"
#include "frontend/fantasy.h"
#include "frontend/feprims.h"
#include "frontend/helpers.h"
#include "frontend/screen.h"
#include "frontend/toolkit.h"
#include "league/draft.h"
#include "platform/bytes.h"
#include "platform/rand.h"
#include "platform/report.h"

#include <cstdio>
#include <cstring>

namespace {

// Fills the draft record with names, HUMAN or CPU flags and team ids, through two screens that
// share one entry list in setup. cell() draws the rows for both, and setup.teams decides what the
// last column holds. On the name screen the keys change the record directly. On the team screen,
// startteam() proposes a nickname, step() changes it and accept() stores it and moves to the next
// team, until the last one hands over to the draft screen. Human teams do this by keys, computer
// teams through cpuframe().
constexpr const char* NAMESHELP =
    "~G ~I = CHANGE PLAYER.|~H ~J = CHANGE HUMAN OR CPU.|ENTER = EDIT NAME.|WHILE EDITING:|   ESC = CANCEL "
    "EDITING.|   ENTER = ACCEPT CHANGES.|ESC = ~9.|SPACEBAR = PROCEED.| |~2 OR ~3.@~4|   BUTTON = CHANGE HUMAN OR "
    "CPU.|   NAME = EDIT NAME.|   WHILE EDITING:|      ~7 CANCEL EDITING.|      ~8 ACCEPT CHANGES.|   ~7 ~9.|   ~8 "
    "PROCEED.|   ~6|~1 OR ~3.@~G ~I = CHANGE PLAYER.|~H ~J = CHANGE HUMAN OR CPU.|BUT2 = EDIT NAME.|WHILE "
    "EDITING:|   BUT3 = CANCEL EDITING.|   BUT2 = ACCEPT CHANGES.|BUT3 = ~9.|START = PROCEED.| |~1 OR ~2.";
constexpr const char* TEAMSHELP =
    "~H ~J = CHANGE TEAM.|SPACEBAR, ENTER = ACCEPT TEAM.|ESC = ~9.| |~2 OR ~3.@~4|   TEAM = SELECT TEAM.|   ~8 "
    "ACCEPT TEAM.|   ~7 ~9.|   ~6| |~1 OR ~3.@~H ~J = CHANGE TEAM.|START, BUT2 = ACCEPT TEAM.|BUT3 = ~9.| |~1 OR ~2.";
// One byte of the name field is kept for the terminator.
constexpr uint32_t NAMECHARS = DRAFT_NAMEBYTES - 1;
// The list's own row and name buffers must hold the largest draft and the longest name.
static_assert(DRAFT_TEAMS <= ELIST_ROWS && DRAFT_NAMEBYTES <= ELIST_NAMEBYTES);

struct Setup {
    EntryList table;
    bool teams = false; // FANTASYteam select, else FANTASYname entry
    // FANTASYteam select: the team choosing and a computer team's wait.
    uint32_t active = 0;
    // Nickname changes a computer team may still make.
    uint32_t steps = 0;
    // Frames left until a computer team accepts what it has.
    uint32_t delay = 0;
};
Setup setup;

bool human(uint32_t team)
{
    // Exactly 1 means HUMAN; any other value counts as CPU.
    return DRAFT_record[DRAFT_HUMANAT + team] == 1;
}

void cell(int32_t row, void* out, intptr_t, int32_t index)
{
    char* text = static_cast<char*>(out);
    // The text is emptied first, so a row past the teams, or a team that has not chosen yet, shows
    // blank.
    text[0] = 0;
    if (row < 0 || row >= static_cast<int32_t>(setup.table.count)) return;
    uint32_t team = static_cast<uint32_t>(row);
    int32_t column = FE_entrylistcolumn(&setup.table, index);
    if (column == 0) {
        std::snprintf(text, ELIST_TEXTBYTES, "%u", team + 1);
    } else if (column == 1) {
        // The precision stops the read at NAMECHARS even if the stored name has no terminator.
        std::snprintf(text, ELIST_TEXTBYTES, "%.*s", static_cast<int>(NAMECHARS),
                      reinterpret_cast<const char*>(DRAFT_name(team)));
    } else if (!setup.teams) {
        std::snprintf(text, ELIST_TEXTBYTES, "%s", human(team) ? "HUMAN" : "CPU");
    } else if (team <= setup.active) {
        // Nicknames show only up to the team now choosing: with active at 2, rows 0 to 2 have one
        // and the later rows stay blank.
        std::snprintf(text, ELIST_TEXTBYTES, "%s", DRAFT_nickname(DRAFT_nicknames[team], true));
    }
}

int32_t cursorrow()
{
    return FE_entrylistcursor(&setup.table);
}

void redraw()
{
    FE_entrylistredraw(&setup.table);
}

void openlist(bool teams, uint8_t initialrow)
{
    // The flag is set before the list opens because cell() reads it when rows are drawn.
    setup.teams = teams;
    FE_entrylistopen(&setup.table, cell, DRAFT_teamcount(), initialrow);
}

void closelist()
{
    FE_entrylistclose(&setup.table);
}

// ---- FANTASYname entry -------------------------------------------------------------------

void endediting(bool keep)
{
    FE_entrylistendedit(&setup.table, DRAFT_name(setup.table.editing), DRAFT_NAMEBYTES, keep);
}

void editname(uint32_t team)
{
    // The default name is no name: the editor starts blank.
    char preset[DRAFT_NAMEBYTES + 8];
    std::snprintf(preset, sizeof preset, "PLAYER %u", team + 1);
    // A cursor of -1 becomes a huge unsigned number in the caller's cast, and this test keeps it
    // away from DRAFT_name.
    if (team < DRAFT_TEAMS) FE_entrylistedit(&setup.table, team, DRAFT_name(team), NAMECHARS, preset);
}

void namesenter(void*)
{
    // namesrun() takes a non-null entry as an open editor and swallows events, so an old pointer
    // would lock the screen.
    setup.table.entry = nullptr;
    openlist(false, 0);
}

int32_t namesrun(void*, Control* focus, int32_t event)
{
    if (setup.table.entry) {
        // While the editor is open, only ENTER and ESC coming from it have an effect, and both end
        // the editing. ESC therefore cancels the edit rather than leaving the screen, and SPACEBAR
        // does not proceed.
        if (focus == setup.table.entry && (event == UI_SELECT || event == UI_ESC)) endediting(event == UI_SELECT);
        return SCREEN_HANDLED;
    }
    switch (event) {
    case UI_LEFT:
    case UI_RIGHT: {
        uint32_t team = static_cast<uint32_t>(cursorrow());
        // The unsigned compare also rejects a negative cursor row.
        if (team < setup.table.count) {
            MENU_soundmove();
            DRAFT_record[DRAFT_HUMANAT + team] = human(team) ? 0 : 1;
            redraw();
        }
        return SCREEN_HANDLED;
    }
    case UI_SELECT:
        editname(static_cast<uint32_t>(cursorrow()));
        return SCREEN_HANDLED;
    case UI_PAUSE:
        MENU_soundselect();
        SCREEN_push(&FE_fantasyteamscreen);
        return SCREEN_HANDLED;
    case UI_ESC:
        MENU_soundselect();
        SCREEN_back();
        return SCREEN_HANDLED;
    default:
        return MENU_scrolllistevent(&setup.table.list, event);
    }
}

void namesleave(void*)
{
    closelist();
    // Every way out of the name entry draws a new draft order.
    DRAFT_shuffleorder();
}

// ---- FANTASYteam select ------------------------------------------------------------------

void startteam(uint32_t team)
{
    setup.active = team;
    // Team 0 starts at nickname 0; a later team starts at the one that follows the previous team's
    // choice. This needs the teams to be started in ascending order.
    DRAFT_nicknames[team] = static_cast<uint8_t>(team == 0 ? 0 : DRAFT_nextnickname(team, DRAFT_nicknames[team - 1]));
    setup.steps = setup.delay = 0;
    if (!human(team)) {
        // Draws of 4 and 4 give 5 steps and a wait of 24 frames. A human team keeps both at zero,
        // as cpuframe() does not run for it.
        setup.steps = RAND_range(10) + 1;
        setup.delay = RAND_range(10) + 20;
    }
    redraw();
    APP_report("FANTASYteam select TEAM %u NICKNAME %u\n", team + 1, DRAFT_nicknames[team]);
}

void accept()
{
    uint32_t team = setup.active;
    // Ids are two bytes each, low byte first, so team 3 is stored at offset 6 of the id table.
    BYTES_putle16(DRAFT_record + DRAFT_IDSAT + 2 * team, static_cast<uint16_t>(DRAFT_FIRSTID + DRAFT_nicknames[team]));
    // In a draft of 8, accepting team 7 makes 8 < 8 false and the draft screen takes over.
    if (team + 1 < setup.table.count) {
        startteam(team + 1);
        return;
    }
    SCREEN_replace(&FE_fantasydraftscreen);
}

void step(int32_t direction)
{
    uint32_t team = setup.active;
    DRAFT_nicknames[team] = static_cast<uint8_t>(direction < 0 ? DRAFT_prevnickname(team, DRAFT_nicknames[team])
                                                               : DRAFT_nextnickname(team, DRAFT_nicknames[team]));
    redraw();
}

// One frame of a computer team's choice.
void cpuframe()
{
    // When the wait is over the nickname now showing is accepted.
    if (setup.delay == 0) {
        accept();
        return;
    }
    // The wait counts down before the steps are tested, so a team that has used up its steps still
    // finishes.
    setup.delay--;
    if (setup.steps == 0) return;
    // A draw of 0 accepts early, 1 to 3 step back, 4 to 6 step forward, and a higher draw lets the
    // frame pass without a change.
    uint32_t draw = RAND_range(10);
    if (draw == 0) {
        accept();
    } else if (draw <= 6) {
        setup.steps--;
        step(draw <= 3 ? -1 : 1);
    }
}

void teamsenter(void*)
{
    // The list must be open first: startteam() redraws it and accept() compares against its count.
    openlist(true, 0);
    startteam(0);
}

int32_t teamsrun(void*, Control*, int32_t event)
{
    // During a computer team's turn any event other than ESC just advances cpuframe(), so the
    // player's keys cannot change its choice.
    if (setup.active < setup.table.count && !human(setup.active)) {
        if (event == UI_ESC) {
            MENU_soundselect();
            SCREEN_back();
        } else {
            cpuframe();
        }
        return SCREEN_HANDLED;
    }
    switch (event) {
    case UI_LEFT:
    case UI_RIGHT:
        MENU_soundmove();
        step(event == UI_LEFT ? -1 : 1);
        return SCREEN_HANDLED;
    case UI_SELECT:
    case UI_PAUSE:
        MENU_soundselect();
        accept();
        return SCREEN_HANDLED;
    case UI_ESC:
        MENU_soundselect();
        SCREEN_back();
        return SCREEN_HANDLED;
    default:
        return MENU_scrolllistevent(&setup.table.list, event);
    }
}

void teamsleave(void*)
{
    closelist();
}

} // namespace

const ScreenDescriptor FE_fantasynamescreen = {
    namesenter, namesrun, namesleave,     NAMESHELP, "FANTASYname entry", nullptr, SCREEN_DEFAULTBACKDROP,
    0xFF,       0,        SCREEN_ESCSTAYS};
const ScreenDescriptor FE_fantasyteamscreen = {
    teamsenter, teamsrun, teamsleave,     TEAMSHELP, "FANTASYteam select", nullptr, SCREEN_DEFAULTBACKDROP,
    0xFF,       0,        SCREEN_ESCSTAYS};
