// The week's game list apart from its widgets: the shown week and its
// browsing, each row's texts and records, the selection of games for the
// field, the scouting key, and SPACEBAR's and ESC's paths (the user's game,
// the week's and the multi-week simulation, the season's restart).
#include "frontend/frontend.h"
#include "frontend/menu.h"
#include "frontend/statscreens.h"
#include "frontend/week.h"
#include "league/roster.h"
#include "league/seasonint.h"
#include "platform/task.h"

#include <cstdio>
#include <cstring>

namespace {

// Answers the game list's questions from two sources: glist, which holds the shown week, its
// playbook choices and the focus, and the season's week slots, where row n is slot n.
// FE_gamelistopen must run first, as it sets the week that the other calls read. Browsing moves
// only the shown week; the season's own week moves when FE_gamelistplayweek plays one.
// FE_gamelistkey chooses between restarting, simulating and starting the user's game, and its
// result tells the screen what happened.
constexpr uint32_t BOOKBYTE = 109; // a team record's playbook word
constexpr uint32_t BUSYFRAMES = 4;
constexpr uint8_t ALLSTARHOME = 95, ALLSTARVISITORS = 94;
constexpr const char* ROUNDS[5] = {"WILDCARD PLAYOFFS", "DIVISION PLAYOFFS", "CONF. PLAYOFFS", "VEXAL BOWL",
                                   "KELDA BOWL"};

struct GameList {
    uint32_t week = 0;
    // Highest week that browsing reaches, counted from 0. It covers the regular season until the
    // playoffs begin, then follows the season's week.
    uint32_t last = SEAS_REGULARWEEKS - 1;
    // Playbooks by slot for the shown week only: [0] the visitors', [1] the home team's, -1 for
    // none.
    int16_t books[SEAS_WEEKSLOTS][2] = {};
    int32_t focus = GLIST_FOCUSLIST;
    int32_t focusrow = -1; // the row whose playbook choice has the focus
};
GameList glist;

// The state is the low four bits: 0 is unplayed and SLOT_FINAL finished. The upper bits must be
// masked off before comparing.
uint8_t stateof(const uint8_t* slot)
{
    return slot[SLOT_STATE] & 0x0F;
}

// Gives null for a negative row, a slot that does not exist and a slot with no home team, so
// callers need only one test before reading a game.
const uint8_t* rowslot(uint32_t week, int32_t row)
{
    if (row < 0) return nullptr;
    const uint8_t* slot = SEAS_weekslot(week, static_cast<uint32_t>(row));
    return slot && slot[SLOT_HOME] != SLOT_NOTEAM ? slot : nullptr;
}

// A team's default book comes from its own roster record; -1 when it has none.
int16_t bookof(uint8_t position)
{
    const uint8_t* record = ROSTER_teamrecord(SEAS_rosterteam(position));
    return record ? static_cast<int16_t>(record[BOOKBYTE]) : -1;
}

// Overwrites every pair with the teams' defaults, so choices made for the week shown before are
// lost. glist.week must already be set.
void initbooks()
{
    for (uint32_t s = 0; s < SEAS_WEEKSLOTS; s++) {
        const uint8_t* slot = rowslot(glist.week, static_cast<int32_t>(s));
        glist.books[s][0] = slot ? bookof(slot[SLOT_VISITORS]) : -1;
        glist.books[s][1] = slot ? bookof(slot[SLOT_HOME]) : -1;
    }
}

// The season's last game: the championship in a custom season, else the
// all-star game.
bool seasonover()
{
    uint32_t week = SEAS_record[SEAS_KINDAT] == SEAS_CUSTOMKIND ? SEAS_FINALWEEK : SEAS_LASTWEEK;
    const uint8_t* slot = SEAS_weekslot(week, 0);
    // A last game without teams counts as not over, the same as one still to be played.
    return slot && slot[SLOT_HOME] != SLOT_NOTEAM && stateof(slot) == SLOT_FINAL;
}

int32_t ask(const char* a, const char* b, const char* c)
{
    MessageBoxSpec box;
    MENU_clearmessagebox(&box);
    box.lines[0] = a;
    box.lines[1] = b;
    box.lines[2] = c;
    box.buttons[0] = "YES";
    box.buttons[1] = "NO";
    box.flags = 1; // "NO" selected first
    // Only button 0, "YES", counts as consent; any other result declines.
    return MENU_messagebox(&box) == 0;
}

// The box belongs to the caller, who keeps it until the matching MENU_busyclose.
void busy(MessageBoxSpec* box)
{
    MENU_clearmessagebox(box);
    box->lines[0] = "PLEASE WAIT.";
    MENU_busyopen(box);
    // Draws some frames now, so the message is on screen before the long work that follows holds
    // up drawing.
    for (uint32_t n = 0; n < BUSYFRAMES; n++)
        FE_frame();
}

} // namespace

// Plays the season's current week and moves the season on. The week is read once at the start
// because SEAS_advanceweek changes it, and allstar is set only when that week is the last one.
void FE_gamelistplayweek()
{
    uint32_t week = SEAS_week();
    uint8_t* allstar = week == SEAS_LASTWEEK ? SEAS_weekslot(SEAS_LASTWEEK, 0) : nullptr;
    const uint8_t* final = SEAS_weekslot(SEAS_FINALWEEK, 0);
    // The all-star game is simulated between the championship's two teams.
    if (allstar && final && final[SLOT_HOME] != SLOT_NOTEAM) {
        allstar[SLOT_HOME] = final[SLOT_HOME];
        allstar[SLOT_VISITORS] = final[SLOT_VISITORS];
    }
    uint8_t game[SEAS_SLOTBYTES];
    SEAS_playweek(game, SEAS_WEEKSLOTS);
    for (int32_t n = 0; n < 5; n++)
        SEAS_stepallgames();
    // The results are applied before the week advances, while the season still stands on the week
    // just played.
    SEAS_applyresults();
    SEAS_advanceweek();
    // The finalists stood in only for the simulation; the slot gets its all-star codes back
    // afterwards.
    if (allstar) {
        allstar[SLOT_HOME] = ALLSTARHOME;
        allstar[SLOT_VISITORS] = ALLSTARVISITORS;
    }
    // From the playoffs on, the browsing limit grows with the season, so the round just reached
    // can be shown.
    if (SEAS_week() >= SEAS_PLAYOFFWEEK) glist.last = SEAS_week();
    FE_weekrefreshtitle();
}

namespace {

bool anyunplayed(uint32_t week)
{
    for (int32_t s = 0; s < static_cast<int32_t>(SEAS_WEEKSLOTS); s++) {
        const uint8_t* slot = rowslot(week, s);
        if (slot && stateof(slot) == 0) return true;
    }
    return false;
}

// The lowest slot wins: with rows 2 and 5 selected, row 2 is played first. Gives -1 when no
// unplayed game is selected.
int32_t firstselected(uint32_t week)
{
    for (int32_t s = 0; s < static_cast<int32_t>(SEAS_WEEKSLOTS); s++) {
        const uint8_t* slot = rowslot(week, s);
        if (slot && stateof(slot) == 0 && slot[SLOT_USER] == 1) return s;
    }
    return -1;
}

} // namespace

void FE_gamelistopen()
{
    // Runs before the slots are read below, so the list starts without half-played games.
    SEAS_clearunfinished();
    glist.week = SEAS_week();
    glist.last = glist.week > SEAS_REGULARWEEKS - 1 ? glist.week : SEAS_REGULARWEEKS - 1;
    glist.focus = GLIST_FOCUSLIST;
    initbooks();
}

uint32_t FE_gamelistweek()
{
    return glist.week;
}

uint32_t FE_gamelistlastweek()
{
    return glist.last;
}

int32_t FE_gamelistrows()
{
    return static_cast<int32_t>(SEAS_weekgamecount(glist.week));
}

// Wraps at both ends: back from week 0 leads to glist.last, and forward from there leads to week
// 0. The focus returns to the list because its row belonged to the week just left.
void FE_gamelistbrowse(int32_t direction)
{
    if (direction < 0)
        glist.week = glist.week == 0 ? glist.last : glist.week - 1;
    else
        glist.week = glist.week >= glist.last ? 0 : glist.week + 1;
    glist.focus = GLIST_FOCUSLIST;
    initbooks();
}

// The mark is written into the season's slot itself, so it survives browsing to another week and
// back. Finished games and empty rows are refused with 0.
int32_t FE_gamelisttoggle(int32_t row)
{
    uint8_t* slot = const_cast<uint8_t*>(rowslot(glist.week, row));
    if (!slot || stateof(slot) == SLOT_FINAL) return 0;
    slot[SLOT_USER] = slot[SLOT_USER] ? 0 : 1;
    // A row let go takes the focus of its choices with it.
    if (!slot[SLOT_USER] && row == glist.focusrow) glist.focus = GLIST_FOCUSLIST;
    return 1;
}

int32_t FE_gamelistpicked(int32_t row)
{
    const uint8_t* slot = rowslot(glist.week, row);
    return slot && stateof(slot) == 0 && slot[SLOT_USER] == 1 ? 1 : 0;
}

// Moves the focus from the list through the two playbook choices and back to the list. The step
// relies on the focus constants being consecutive, with GLIST_FOCUSHOME last. A row that is not
// picked has no choices, so the focus falls back to the list.
int32_t FE_gamelistnextfocus(int32_t row)
{
    if (!FE_gamelistpicked(row)) {
        glist.focus = GLIST_FOCUSLIST;
        return 0;
    }
    glist.focus = glist.focus == GLIST_FOCUSHOME ? GLIST_FOCUSLIST : glist.focus + 1;
    glist.focusrow = row;
    return 1;
}

int32_t FE_gamelistfocus()
{
    return glist.focus;
}

void FE_gamelistdropfocus()
{
    glist.focus = GLIST_FOCUSLIST;
}

// Fills out with wins, losses and ties for the team at a season position, as they stood before the
// shown week.
void FE_gamelistrecord(uint32_t position, uint8_t* out)
{
    out[0] = out[1] = out[2] = 0;
    uint32_t current = SEAS_week();
    // For a week still to come during the regular season, the current standings are the record so
    // far, so no games are counted.
    if (glist.week > current && current >= 1 && current < SEAS_REGULARWEEKS) {
        const uint8_t* standing = SEAS_teamrecord(position);
        if (standing) out[0] = standing[STAND_WINS], out[1] = standing[STAND_LOSSES], out[2] = standing[STAND_TIES];
        return;
    }
    // Otherwise finished games of the earlier weeks are counted: shown week 3 takes weeks 0, 1 and
    // 2. The cap keeps playoff games out of the record.
    uint32_t last = glist.week < SEAS_REGULARWEEKS ? glist.week : SEAS_REGULARWEEKS;
    for (uint32_t week = 0; week < last; week++)
        for (int32_t s = 0; s < static_cast<int32_t>(SEAS_WEEKSLOTS); s++) {
            const uint8_t* slot = rowslot(week, s);
            if (!slot || stateof(slot) != SLOT_FINAL) continue;
            int32_t own, other;
            if (slot[SLOT_HOME] == position)
                own = slot[SLOT_HOMESCORE], other = slot[SLOT_VISITORSCORE];
            else if (slot[SLOT_VISITORS] == position)
                own = slot[SLOT_VISITORSCORE], other = slot[SLOT_HOMESCORE];
            else
                continue;
            // Picks the counter from the team's own view: 21 to 14 adds to out[0], 14 to 21 to
            // out[1], and equal scores to out[2].
            uint8_t& count = out[own > other ? 0 : own < other ? 1 : 2];
            // Stops at 255, since one more would wrap the byte to 0.
            if (count < 255) count++;
        }
}

void FE_gamelistcell(int32_t row, int32_t column, char* out, size_t size)
{
    if (size == 0) return;
    out[0] = 0;
    const uint8_t* slot = rowslot(glist.week, row);
    if (!slot || column < 0 || column >= GLIST_COLUMNS) return;
    // Columns 0 to 4 describe the visitors, and from 5 on the same five repeat for the home team.
    // Column 7 is home with c = 2, so it shows record[1], the losses.
    bool home = column >= 5;
    int32_t c = column % 5;
    uint8_t position = slot[home ? SLOT_HOME : SLOT_VISITORS];
    uint32_t slotindex = static_cast<uint32_t>(row);
    if (c == 0) {
        // A game picked for the field names the playbook each team takes.
        int16_t book = glist.books[slotindex][home ? 1 : 0];
        const char* name = FE_gamelistpicked(row) && book >= 0 ? ROSTER_teamname(static_cast<uint32_t>(book)) : nullptr;
        // Covers a game that is not picked, a missing book and a book without a name: the team's
        // own name is shown instead.
        if (!name) name = SEAS_leagueteamname(position);
        bool focused = glist.focus == (home ? GLIST_FOCUSHOME : GLIST_FOCUSAWAY) && row == glist.focusrow;
        if (focused)
            std::snprintf(out, size, "<%s>", name);
        else
            std::snprintf(out, size, "%s", name);
    } else if (c == 4) {
        // Until a game has a state the two score cells share its schedule, the date on the
        // visitors' side and the time on the home side.
        if (stateof(slot) != 0)
            std::snprintf(out, size, "%u", slot[home ? SLOT_HOMESCORE : SLOT_VISITORSCORE]);
        else
            std::snprintf(out, size, "%s",
                          home ? SEAS_gametime(glist.week, slotindex) : SEAS_gamedate(glist.week, slotindex));
    } else if (glist.week != SEAS_LASTWEEK && position < SEAS_POSITIONS) {
        // The last week's rows and positions without a standing never get here, so their record
        // cells stay blank.
        uint8_t record[3];
        FE_gamelistrecord(position, record);
        std::snprintf(out, size, "%u", record[c - 1]);
    }
}

const char* FE_gamelistheading()
{
    uint32_t current = SEAS_week();
    const uint8_t* allstar = SEAS_weekslot(SEAS_LASTWEEK, 0);
    const uint8_t* final = SEAS_weekslot(SEAS_FINALWEEK, 0);
    // Earlier weeks show scores. The season does not move past its closing game, so that week
    // needs its own test: the last week once final, or the championship week in a custom season.
    bool score = glist.week < current || (glist.week == SEAS_LASTWEEK && allstar && stateof(allstar) == SLOT_FINAL) ||
                 (glist.week == SEAS_FINALWEEK && final && stateof(final) == SLOT_FINAL &&
                  SEAS_record[SEAS_KINDAT] == SEAS_CUSTOMKIND);
    return score ? "SCORE" : "TIME/DATE";
}

void FE_gamelisttitle(char* out, size_t size)
{
    // The range check keeps the index inside ROUNDS: SEAS_PLAYOFFWEEK itself gives entry 0. Other
    // weeks are counted from 0 but shown from 1, so week 0 reads "WEEK 1".
    if (glist.week >= SEAS_PLAYOFFWEEK && glist.week <= SEAS_LASTWEEK)
        std::snprintf(out, size, "%s", ROUNDS[glist.week - SEAS_PLAYOFFWEEK]);
    else
        std::snprintf(out, size, "WEEK %u", glist.week + 1);
}

// Gives 1 when the report opens, 2 when the box refuses it and 0 when the row has no game ahead of
// it; the screen plays its sound only for 1.
int32_t FE_gamelistscout(int32_t row)
{
    if (glist.week == SEAS_LASTWEEK) {
        MessageBoxSpec box;
        MENU_clearmessagebox(&box);
        box.lines[0] = "KELDA BOWL SCOUTING REPORT";
        box.lines[1] = "UNAVAILABLE.";
        box.buttons[0] = "OK";
        MENU_messagebox(&box);
        return 2;
    }
    const uint8_t* slot = rowslot(glist.week, row);
    if (glist.week < SEAS_week() || !slot || stateof(slot) != 0) return 0;
    // Slots hold season positions, so both are turned into roster teams first, and they must be
    // set before the report opens.
    SCOUT_setteams(static_cast<uint16_t>(SEAS_rosterteam(slot[SLOT_VISITORS])),
                   static_cast<uint16_t>(SEAS_rosterteam(slot[SLOT_HOME])));
    SCOUT_open();
    return 1;
}

void FE_gamelistsimulate()
{
    MessageBoxSpec box;
    busy(&box);
    FE_gamelistplayweek();
    MENU_busyclose();
}

int32_t FE_gamelistkey(int32_t, int32_t esc)
{
    // Comes before the ESC test, so either key offers the restart once the season is over. Both
    // answers lead back out of the list.
    if (seasonover()) {
        if (ask("RESTART THE SEASON", "WITH NEW SCHEDULES?", nullptr)) {
            SEAS_generateschedule();
            FE_gamelistopen();
            FE_weekrefreshtitle();
        }
        return GLIST_BACK;
    }
    if (esc) return GLIST_BACK;
    uint32_t current = SEAS_week();
    if (glist.week < current) return GLIST_NOTHING;
    if (glist.week > current) {
        if (!ask("SIMULATE ALL GAMES THROUGH", "SELECTED WEEK INCLUDING", "HIGHLIGHTED GAMES?")) return GLIST_DECLINED;
        MessageBoxSpec box;
        busy(&box);
        // Plays from the season's week up to and including the shown one: at week 5 with week 7
        // shown, weeks 5, 6 and 7.
        for (uint32_t week = SEAS_week(); week <= glist.week;) {
            for (uint32_t s = 0; s < SEAS_WEEKSLOTS; s++) {
                uint8_t* slot = SEAS_weekslot(week, s);
                // Unplayed games lose their selection, so the ones picked for the field are
                // simulated too, as the question announced.
                if (slot && stateof(slot) == 0) slot[SLOT_USER] = 0;
            }
            FE_gamelistplayweek();
            TASK_run();
            // The season's end keeps its last week: nothing more to play.
            if (SEAS_week() == week) break;
            // Read back from the season instead of counted up, so the loop follows wherever
            // SEAS_advanceweek went.
            week = SEAS_week();
        }
        MENU_busyclose();
        // The games just played may have settled who meets in the shown week, so the default books
        // are read again.
        initbooks();
        return GLIST_SIMULATED;
    }
    int32_t chosen = firstselected(current);
    if (chosen >= 0) {
        MessageBoxSpec box;
        busy(&box);
        MENU_busyclose();
        uint32_t s = static_cast<uint32_t>(chosen);
        // The books go in as visitors, then home. A start that fails reports GLIST_NOTHING, so the
        // screen does not wait for a game.
        return SEAS_startusergame(s, glist.books[s][0], glist.books[s][1]) ? GLIST_USERGAME : GLIST_NOTHING;
    }
    // Avoids asking about a simulation when the week has no game left to play.
    if (!anyunplayed(current)) return GLIST_NOTHING;
    if (!ask("SIMULATE ALL GAMES?", nullptr, nullptr)) return GLIST_DECLINED;
    FE_gamelistsimulate();
    initbooks();
    return GLIST_SIMULATED;
}

// A row or side out of range is ignored, so the cursor's row can be passed in unchecked. The
// choice lasts until the books are next reloaded.
void FE_gamelistsetbook(int32_t row, int32_t side, int16_t book)
{
    if (row >= 0 && row < static_cast<int32_t>(SEAS_WEEKSLOTS) && (side == 0 || side == 1))
        glist.books[row][side] = book;
}

int16_t FE_gamelistbook(int32_t row, int32_t side)
{
    // The same limits as the setter, with -1 standing for no book.
    if (row < 0 || row >= static_cast<int32_t>(SEAS_WEEKSLOTS) || (side != 0 && side != 1)) return -1;
    return glist.books[row][side];
}
