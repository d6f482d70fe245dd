// "SIGNplayer": the free agents beside the team's payroll, what it comes to
// with the highlighted player, the cap and his salary; ENTER signs him.
#include "frontend/fo_list.h"
#include "frontend/frontoffice.h"
#include "frontend/screen.h"
#include "game/options.h"
#include "league/office.h"
#include "league/rosteredits.h"

#include <cstdio>

namespace {

constexpr const char* HELP = "~G ~I = SCROLL PLAYERS.|~H ~J = SCROLL ATTRIBUTES.|LEFT/RIGHT SHIFT = CHANGE "
                             "TEAMS.|ENTER = SIGN PLAYER.|SPACEBAR, ESC = ~9.";

// Declared ahead because the list object below takes these functions as callbacks, while refresh
// and choose in turn use the list object.
int32_t rows();
void refresh();
void choose(uint32_t row);
FoList screen = {{}, {}, FO_COLUMNS, rows, refresh, choose, nullptr, nullptr};

int32_t rows()
{
    return static_cast<int32_t>(ROSTER_freeagentcount());
}

// Turns a list row into a player key. A negative row must be caught before the cast, since -1
// would become a huge unsigned index; the callers then have just ROSTER_NOKEY to test for.
uint16_t keyat(int32_t row)
{
    return row >= 0 ? ROSTER_freeagent(static_cast<uint32_t>(row)) : ROSTER_NOKEY;
}

void cell(int32_t row, int32_t column, char* out, size_t size)
{
    uint16_t key = keyat(row);
    FO_recordcell(key == ROSTER_NOKEY ? nullptr : ROSTER_getplayer(key)->bytes, column, out, size);
}

void refresh()
{
    uint16_t key = keyat(STATS_tablerow(&screen.table));
    const uint8_t* record = key == ROSTER_NOKEY ? nullptr : ROSTER_getplayer(key)->bytes;
    // Without a highlighted player the salary counts as 0, so the "WITH PLAYER" sum equals the
    // plain payroll.
    int32_t salary = record ? record[PLAYER_SAL] : 0;
    int32_t payroll = OFFICE_payroll(0);
    char text[STATS_LINEBYTES], money[24];
    STATS_cardset(&screen.card, FE_STATSCARDHEADING, ROSTER_teamname(FO_team));
    // The money buffer is shared by the lines below, so each amount has to be formatted into text
    // before the next FO_money call overwrites it.
    FO_money(payroll, money, sizeof money);
    std::snprintf(text, sizeof text, "PAYROLL %s", money);
    STATS_cardset(&screen.card, FE_STATSCARDLINE, text);
    FO_money(payroll + salary, money, sizeof money);
    // A sum exactly equal to the cap still fits; one unit more shows "OVER" in place of the
    // amount. With the cap option off the sum is shown however high it is.
    bool over = GAME_options.salarycap && payroll + salary > OFFICE_SALARYCAP;
    std::snprintf(text, sizeof text, "WITH PLAYER %s", over ? "OVER" : money);
    STATS_cardset(&screen.card, FE_STATSCARDLINE + 1, text);
    FO_money(OFFICE_SALARYCAP, money, sizeof money);
    std::snprintf(text, sizeof text, "CAP %s", GAME_options.salarycap ? money : "OFF");
    STATS_cardset(&screen.card, FE_STATSCARDLINE + 2, text);
    FO_recordcell(record, 1, text, sizeof text);
    STATS_cardset(&screen.card, FE_STATSCARDLINE + 3, text);
    FO_money(salary, money, sizeof money);
    // With no player the label stays and the amount is left blank, rather than showing the 0 used
    // for the sums.
    std::snprintf(text, sizeof text, "SALARY %s", record ? money : "");
    STATS_cardset(&screen.card, FE_STATSCARDLINE + 4, text);
    FO_listpictures(FO_team, record);
    FO_listtitles(&screen);
}

void choose(uint32_t row)
{
    uint16_t key = keyat(static_cast<int32_t>(row));
    // Side 0 is the one refresh asks for the payroll, so it is loaded again once FO_sign reports
    // success. A row without a player, or a refused signing, leaves it as it was.
    if (key != ROSTER_NOKEY && FO_sign(key)) OFFICE_loadside(0, FO_team);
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

const ScreenDescriptor FO_signscreen = {enter, run, leave,          HELP, "SIGNplayer", nullptr, SCREEN_DEFAULTBACKDROP,
                                        0xFF,  0,   SCREEN_ESCSTAYS};
