// "RELEASEplayer": the team's roster; ENTER releases the highlighted player
// to the free-agent list once the league's rules allow it.
#include "frontend/fo_list.h"
#include "frontend/frontoffice.h"
#include "frontend/screen.h"
#include "league/office.h"
#include "league/rosteredits.h"

#include <cstdio>

namespace {

// Thin set of callbacks around one FoList: the descriptor's enter, run and leave open the list,
// feed it events and close it, while the list calls back for row count, card and choice. A table
// row is used unchanged as the player's index on side 0, so cells, pictures and release agree only
// while no sorting or filtering comes between them.
constexpr const char* HELP = "~G ~I = SCROLL PLAYERS.|~H ~J = SCROLL ATTRIBUTES.|LEFT/RIGHT SHIFT = CHANGE "
                             "TEAMS.|ENTER = RELEASE PLAYER.|SPACEBAR, ESC = ~9.";

int32_t rows();
void refresh();
void choose(uint32_t row);
// The two nulls sit where the reorder screen installs its team change and cancel handlers.
FoList screen = {{}, {}, FO_COLUMNS, rows, refresh, choose, nullptr, nullptr};

int32_t rows()
{
    return static_cast<int32_t>(ROSTER_teamsize(0));
}

void cell(int32_t row, int32_t column, char* out, size_t size)
{
    FO_sidecell(0, static_cast<uint32_t>(row), column, out, size);
}

void refresh()
{
    char text[STATS_LINEBYTES], money[24];
    STATS_cardset(&screen.card, FE_STATSCARDHEADING, ROSTER_teamname(FO_team));
    FO_money(OFFICE_payroll(0), money, sizeof money);
    std::snprintf(text, sizeof text, "PAYROLL %s", money);
    STATS_cardset(&screen.card, FE_STATSCARDLINE, text);
    // rows() is asked anew on each refresh, so the count follows the roster.
    std::snprintf(text, sizeof text, "PLAYERS %d", rows());
    STATS_cardset(&screen.card, FE_STATSCARDLINE + 1, text);
    FO_listpictures(FO_team, FO_siderecord(0, static_cast<uint32_t>(STATS_tablerow(&screen.table))));
    FO_listtitles(&screen);
}

void choose(uint32_t row)
{
    FO_release(row);
}

void enter(void*)
{
    FO_listopen(&screen, cell);
}

int32_t run(void*, Control*, int32_t event)
{
    return FO_listevent(&screen, event);
}

void leave(void*)
{
    FO_listclose(&screen);
}

} // namespace

const ScreenDescriptor FO_releasescreen = {
    enter, run, leave, HELP, "RELEASEplayer", nullptr, SCREEN_DEFAULTBACKDROP, 0xFF, 0, SCREEN_ESCSTAYS};
