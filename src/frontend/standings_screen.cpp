// "TEAMstandings": the won-lost records of a group of teams in tie-breaker
// order, one group at a time, stepped with left and right; the cursor team's
// helmet and picture beside them.
#include "frontend/controls.h"
#include "frontend/femode.h"
#include "frontend/helpers.h"
#include "frontend/statscreens.h"
#include "frontend/statscreentable.h"
#include "league/fantasy.h"
#include "league/ranking.h"
#include "league/season.h"
#include "league/stats.h"
#include "platform/bytes.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr const char* HELP = "~H ~J = CHANGE CATEGORY.|~G ~I = SCROLL TEAMS.|SPACEBAR, ENTER, ESC = ~9.";
// Shorter groups are padded to this many table rows; cell leaves the extra ones blank.
constexpr int32_t MINROWS = 8;
constexpr int32_t COLUMNS = 8; // rank and name, W, L, T, PF, PA, PCT, "-"
// Byte positions within DRAFT_record: the team count, then names of fixed width one after another.
// The name of slot 3 starts at 4 + 12 * 3 = 40.
constexpr uint32_t FANTASYCOUNTAT = 2;
constexpr uint32_t FANTASYNAMESAT = 4;
constexpr uint32_t FANTASYNAMEBYTES = 12;
const char* const HEADERS[COLUMNS] = {"TEAM", "W", "L", "T", "PF", "PA", "PCT", ""};

// The teams array holds league positions, or league slots in the fantasy mode, and not roster team
// ids. Its first count entries are valid; cursorteam does the conversion to a roster team.
struct Standings {
    int32_t category;
    uint16_t teams[LEAGUE_TEAMS];
    uint32_t count;
    StatTable table;
    StatCard card;
    StatTeamPictures pictures;
};
Standings st;

bool fantasy()
{
    return STAT_leaguemode() == STATMODE_FANTASY;
}

// The count is a byte from the league record and is capped at DRAFT_TEAMS, since it bounds the
// slot loop in gather and chooses the groups.
uint32_t fantasyteams()
{
    uint32_t n = DRAFT_record[FANTASYCOUNTAT];
    return n > DRAFT_TEAMS ? DRAFT_TEAMS : n;
}

int32_t categories()
{
    return fantasy() ? STAT_fantasygroups(fantasyteams()) : STAT_GROUPS;
}

// In the fantasy mode the result points to a static buffer that the next call overwrites, so it
// must be used at once, as cell does. The copy is needed because a name filling all 12 bytes has
// no terminator of its own.
const char* teamname(uint32_t position)
{
    if (!fantasy()) return SEAS_leagueteamname(position);
    static char name[FANTASYNAMEBYTES + 1];
    if (position >= DRAFT_TEAMS) return "";
    std::memcpy(name, DRAFT_record + FANTASYNAMESAT + FANTASYNAMEBYTES * position, FANTASYNAMEBYTES);
    name[FANTASYNAMEBYTES] = 0;
    return name;
}

// The roster team of a league position (a fantasy league's slot in its
// mode), -1 past the group's teams.
int32_t cursorteam()
{
    int32_t row = STATS_tablerow(&st.table);
    // The cursor can stand on a padding row, which has no entry in the teams array.
    if (row < 0 || static_cast<uint32_t>(row) >= st.count) return -1;
    uint32_t position = st.teams[row];
    return static_cast<int32_t>(fantasy() ? DRAFT_teamid(position) : SEAS_rosterteam(position));
}

// Fills the teams array for the current category. The fantasy branch collects the slots belonging
// to the group and sorts them itself; the other branch takes the list and its count straight from
// STAT_groupteams.
void gather()
{
    st.count = 0;
    if (!fantasy()) {
        st.count = STAT_groupteams(st.category, st.teams);
        return;
    }
    uint32_t n = fantasyteams();
    for (uint32_t slot = 0; slot < n; slot++)
        if (STAT_fantasygroupholds(n, st.category, slot)) st.teams[st.count++] = static_cast<uint16_t>(slot);
    SEAS_sortteams(st.teams, st.count);
}

// Table callback. The text is emptied first, so padding rows, teams without a record and unknown
// columns all come out blank. The rank in column 0 is simply the row plus one, which relies on the
// array already being in ranked order.
void cell(int32_t row, int32_t column, char* out, size_t size)
{
    out[0] = 0;
    if (row < 0 || static_cast<uint32_t>(row) >= st.count) return;
    uint32_t position = st.teams[row];
    const uint8_t* record = SEAS_teamrecord(position);
    if (record == nullptr) return;
    switch (column) {
    case 0:
        std::snprintf(out, size, "%d %s", row + 1, teamname(position));
        break;
    case 1:
        std::snprintf(out, size, "%u", record[STAND_WINS]);
        break;
    case 2:
        std::snprintf(out, size, "%u", record[STAND_LOSSES]);
        break;
    case 3:
        std::snprintf(out, size, "%u", record[STAND_TIES]);
        break;
    case 4:
        std::snprintf(out, size, "%u", BYTES_le16(record + STAND_FOR));
        break;
    case 5:
        std::snprintf(out, size, "%u", BYTES_le16(record + STAND_AGAINST));
        break;
    case 6:
        std::snprintf(out, size, "%s", FE_winpercenttext(record));
        break;
    case 7:
        std::snprintf(out, size, "-");
        break;
    default:
        break;
    }
}

// Brings the heading and table in line with st.category. The teams are gathered first because the
// row count depends on them.
void show()
{
    gather();
    const char* title = fantasy() ? STAT_fantasygrouptitle(fantasyteams(), st.category) : STAT_grouptitles[st.category];
    STATS_cardset(&st.card, FE_STATSCARDHEADING, title);
    int32_t rows = static_cast<int32_t>(st.count) < MINROWS ? MINROWS : static_cast<int32_t>(st.count);
    STATS_tablesize(&st.table, rows, COLUMNS);
    // Goes back to the top, since the old scroll position belonged to another group and may lie
    // past the end of a shorter one.
    if (ListState* state = MENU_liststate(&st.table.list)) UI_listscrollto(state, 0, 0);
}

void enter(void*)
{
    SEAS_clearunfinished();
    // A franchise would start on its own division; no league mode makes one.
    st.category = 0;
    STATS_cardcreate(&st.card);
    for (int32_t c = 0; c < COLUMNS; c++)
        STATS_cardset(&st.card, FE_STATSCARDHEADER + c, HEADERS[c]);
    STATS_tablecreate(&st.table, cell, MINROWS, COLUMNS, COLUMNS);
    STATS_tablepassive(&st.table);
    STATS_teampicturescreate(&st.pictures);
    // Needs the card and the table to exist, as it writes to both. The pictures come after it
    // because cursorteam reads the list that it gathers.
    show();
    STATS_teampicturesshow(&st.pictures, cursorteam());
}

int32_t run(void*, Control*, int32_t event)
{
    int32_t code = MENU_scrolllistevent(&st.table.list, event);
    // Column scrolling is tried on the same event and overrides the list's result when it uses the
    // event.
    if (STATS_tablescroll(&st.table, event)) code = SCREEN_HANDLED;
    // Done after the scroll handling, so the pictures follow the cursor's new row within the same
    // call.
    STATS_teampicturesshow(&st.pictures, cursorteam());
    switch (event) {
    case UI_LEFT:
    case UI_RIGHT: {
        int32_t n = categories();
        // Left adds n - 1 instead of subtracting 1, which keeps the remainder from going negative.
        // With 8 groups, left from 0 gives 7 % 8 = 7 and right from 7 gives 8 % 8 = 0.
        st.category = (st.category + (event == UI_LEFT ? n - 1 : 1)) % n;
        MENU_soundmove();
        show();
        return SCREEN_HANDLED;
    }
    case UI_SELECT:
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
    STATS_tablefree(&st.table);
    STATS_cardfree(&st.card);
    STATS_teampicturesfree(&st.pictures);
}

} // namespace

const ScreenDescriptor FE_standingsscreen = {enter, run, leave, HELP, "TEAMstandings", nullptr, SCREEN_DEFAULTBACKDROP,
                                             0xFF,  0,   0};

void FE_standingsopen()
{
    SCREEN_push(&FE_standingsscreen);
}
