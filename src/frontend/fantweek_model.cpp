// The fantasy week screen apart from its widgets: the displayed week and
// its browsing, each row's texts, the selection of games for the field, and
// SPACEBAR's and ESC's paths (the user's game, the week's simulation, the
// league's reset).
#include "frontend/controls.h"
#include "frontend/fantasy.h"
#include "frontend/frontend.h"
#include "frontend/menu.h"
#include "league/fantasy.h"
#include "league/season.h"

#include <cstdio>
#include <cstring>

namespace {

// Holds which week is displayed and answers the screen's questions about it from the league's game
// slots: rows, cells, title and heading. FE_fantweekopen has to run first, since it sets the
// displayed week and the browsing limit that the other functions use. FE_fantweekkey carries out
// SPACEBAR or ESC and returns an FWEEK_ code, which the screen turns into going back, redrawing or
// starting a game.
constexpr uint32_t BUSYFRAMES = 3;

struct FantasyWeek {
    uint32_t week = 0;
    // Highest week that browsing may reach: the league's current week when last read.
    uint32_t last = 0;
};
FantasyWeek fweek;

uint8_t stateof(const uint8_t* slot)
{
    // The state is the low four bits; 0x23 reads as 3.
    return slot[SLOT_STATE] & 0x0F;
}

uint8_t* rowslot(int32_t row)
{
    return row < 0 ? nullptr : FANT_slot(fweek.week, static_cast<uint32_t>(row));
}

uint32_t current()
{
    uint8_t week = DRAFT_record[DRAFT_WEEKAT];
    // Before a first week is set the record holds DRAFT_NOWEEK, which is shown as week 0.
    return week == DRAFT_NOWEEK ? 0 : week;
}

int32_t ask(const char* line)
{
    MessageBoxSpec box;
    MENU_clearmessagebox(&box);
    box.lines[0] = line;
    box.buttons[0] = "YES";
    box.buttons[1] = "NO";
    box.flags = 1; // "NO" selected first
    // Only the first button counts as yes; any other answer is a no.
    return MENU_messagebox(&box) == 0;
}

void frames()
{
    for (uint32_t n = 0; n < BUSYFRAMES; n++)
        FE_frame();
}

} // namespace

void FE_fantweekopen()
{
    fweek.week = fweek.last = current();
    for (int32_t g = 0; g < FANT_weekgames(fweek.week); g++) {
        uint8_t* slot = FANT_slot(fweek.week, static_cast<uint32_t>(g));
        // A game left at SLOT_DUE returns to state 0 with its high bits kept. Otherwise it could
        // be neither toggled nor started, as both need state 0.
        if (stateof(slot) == SLOT_DUE) slot[SLOT_STATE] &= 0xF0;
    }
}

uint32_t FE_fantweekshown()
{
    return fweek.week;
}

int32_t FE_fantweekrows()
{
    int32_t games = FANT_weekgames(fweek.week);
    // A negative count becomes an empty list.
    return games < 0 ? 0 : games;
}

int32_t FE_fantweekbrowse(int32_t direction)
{
    // With last at 3 the week stays within 0 to 3. The result is 1 only when the week changed, so
    // the caller can skip a needless redraw.
    if (direction < 0 && fweek.week > 0) {
        fweek.week--;
        return 1;
    }
    if (direction > 0 && fweek.week < fweek.last) {
        fweek.week++;
        return 1;
    }
    return 0;
}

int32_t FE_fantweektoggle(int32_t row)
{
    uint8_t* slot = rowslot(row);
    if (!slot || stateof(slot) != 0) return 0;
    slot[SLOT_USER] = slot[SLOT_USER] ? 0 : 1;
    return 1;
}

void FE_fantweekcell(int32_t row, int32_t column, char* out, size_t size)
{
    if (size == 0) return;
    out[0] = 0;
    const uint8_t* slot = rowslot(row);
    if (!slot || column < 0 || column >= FWEEK_COLUMNS) return;
    // In the current week the last column stars a selected game that has not been played.
    if (column == FWEEK_COLUMNS - 1 && fweek.week == current() && slot[SLOT_USER] && stateof(slot) == 0) {
        std::snprintf(out, size, "*");
        return;
    }
    bool home = column >= 5;
    // Each side has five columns: name, wins, losses, ties, score. Column 7 is the home side's
    // third, its losses.
    int32_t c = column % 5;
    uint8_t team = slot[home ? SLOT_HOME : SLOT_VISITORS];
    if (c == 0) {
        const uint8_t* name = FANT_entry(team);
        if (name)
            std::snprintf(out, size, "%.*s", static_cast<int>(DRAFT_NAMEBYTES), reinterpret_cast<const char*>(name));
    } else if (c == 4) {
        if (stateof(slot) == SLOT_FINAL)
            std::snprintf(out, size, "%u", slot[home ? SLOT_HOMESCORE : SLOT_VISITORSCORE]);
    } else {
        // The counts are asked for the displayed week, not the current one.
        uint32_t value = c == 1   ? FANT_wins(team, fweek.week)
                         : c == 2 ? FANT_losses(team, fweek.week)
                                  : FANT_ties(team, fweek.week);
        std::snprintf(out, size, "%u", value);
    }
}

void FE_fantweektitle(char* out, size_t size)
{
    // The number of games alone does not name a round: a group round of four teams also has two
    // games. The semi-finals and quarter finals therefore also need the week to have reached the
    // end of the group weeks.
    int32_t games = FANT_weekgames(fweek.week);
    int32_t group = FANT_groupweeks();
    if (games == 1)
        std::snprintf(out, size, "FINALS");
    else if (games == 2 && static_cast<int32_t>(fweek.week) >= group)
        std::snprintf(out, size, "SEMI-FINALS");
    else if (games == 4 && static_cast<int32_t>(fweek.week) >= group)
        std::snprintf(out, size, "QUARTER FINALS");
    else
        std::snprintf(out, size, "ROUND %u", fweek.week + 1);
}

const char* FE_fantweekheading()
{
    bool score = fweek.week != current() || FANT_leagueover();
    return score ? "SCORE" : " ";
}

int32_t FE_fantweekkey(int32_t esc)
{
    uint32_t selected = 0;
    uint32_t open = FANT_unfinished(fweek.week, &selected);
    if (!esc && open > 0 && selected > 0) {
        // With several games selected, the lowest row still in state 0 is started.
        for (int32_t g = 0; g < FANT_weekgames(fweek.week); g++) {
            const uint8_t* slot = FANT_slot(fweek.week, static_cast<uint32_t>(g));
            if (slot[SLOT_USER] && stateof(slot) == 0)
                return FANT_startusergame(static_cast<uint32_t>(g)) ? FWEEK_USERGAME : FWEEK_NOTHING;
        }
        return FWEEK_NOTHING;
    }
    if (!esc && open > 0) {
        if (!ask("SIMULATE ALL GAMES?")) return FWEEK_STAY;
        MessageBoxSpec box;
        MENU_clearmessagebox(&box);
        box.lines[0] = "PLEASE WAIT.";
        MENU_busyopen(&box);
        // The simulation is a single call, so these frames give the box time to appear first.
        frames();
        FANT_simulateweek();
        MENU_busyclose();
        frames();
        // The limit moves on but the displayed week stays, so the results just simulated remain in
        // view.
        fweek.last = current();
        SEAS_save();
        return FWEEK_SIMULATED;
    }
    // The reset is offered on ESC as well as SPACEBAR. If it is refused, ESC still leaves and
    // SPACEBAR stays.
    if (FANT_leagueover() && fweek.week == current() && open == 0) {
        if (ask("RESET FANTASY SEASON?")) {
            FANT_resetleague();
            fweek.week = fweek.last = current();
            SEAS_save();
            UI_expireevents();
            return FWEEK_BACK;
        }
        return esc ? FWEEK_BACK : FWEEK_STAY;
    }
    return esc ? FWEEK_BACK : FWEEK_NOTHING;
}
