// "TRADEplayer": two teams' rosters side by side in turn, the player to give
// chosen on side 0 and the one to take on side 1, the payrolls before and
// after, and the trade's rules on ENTER.
#include "frontend/controls.h"
#include "frontend/fo_list.h"
#include "frontend/frontoffice.h"
#include "frontend/screen.h"
#include "game/options.h"
#include "league/office.h"
#include "league/rosteredits.h"
#include "league/stats.h"

#include <cstdio>

namespace {

// Runs a trade as two picks on one shared list. In stage 0 the list shows side 0 and ENTER fixes
// the player to give; side 1 is then loaded with the same team, and in stage 1 a second ENTER
// hands both players to the trade check. The trade state joins the parts: the list's callbacks
// read the shown side and the stage from it, and each refresh redoes the payrolls and the card for
// the highlighted row.
constexpr const char* HELP =
    "~G ~I = SCROLL PLAYERS.|~H ~J = SCROLL ATTRIBUTES.|LEFT/RIGHT SHIFT = CHANGE TEAMS.|ENTER = SELECT "
    "PLAYER.|SPACEBAR, ESC = CANCEL SELECTION OR GO TO ~9.| |~2 OR ~3.@~4|   ~13 PLAYERS.|   ~14 ATTRIBUTES.|   "
    "~12|   LEFT/~8 ~9.|   ~6|~11|   PLAYER = SELECT PLAYER.| |~1 OR ~3.@~G ~I = SCROLL PLAYERS.|~H ~J = SCROLL "
    "ATTRIBUTES.|BUT5/BUT6 = CHANGE TEAMS.|BUT2 = SELECT PLAYER.|START, BUT3 = CANCEL SELECTION OR GO TO ~9.| |~1 "
    "OR ~2.";
constexpr uint32_t FLAGS = 0x05000200;

int32_t rows();
void refresh();
void choose(uint32_t row);
void teamchange(int32_t event);
bool cancel();
FoList screen = {{}, {}, FO_COLUMNS, rows, refresh, choose, teamchange, cancel};
TradeState trade;

int32_t rows()
{
    // The low bit of shown picks the side, here as in cell and refresh, so length and contents
    // come from the same roster.
    return static_cast<int32_t>(ROSTER_teamsize(trade.shown & 1));
}

void cell(int32_t row, int32_t column, char* out, size_t size)
{
    FO_sidecell(trade.shown & 1, static_cast<uint32_t>(row), column, out, size);
}

void name(int32_t side, uint32_t slot, char* out, size_t size)
{
    FO_sidecell(side, slot, 1, out, size);
}

// The card: the shown team, the payrolls, the salary, the cap, the names.
void refresh()
{
    TradeState& t = trade;
    int32_t side = t.shown & 1;
    uint32_t row = static_cast<uint32_t>(STATS_tablerow(&screen.table));
    // In stage 1 the highlighted row counts as the player to take even before ENTER. It must be
    // stored before TRADE_payrolls, which works from the state.
    if (t.stage == 1) t.player[1] = static_cast<uint16_t>(row);
    TRADE_payrolls(&t);
    char text[STATS_LINEBYTES], money[24];
    STATS_cardset(&screen.card, FE_STATSCARDHEADING, ROSTER_teamname(t.team[side]));
    FO_money(t.payroll[side], money, sizeof money);
    std::snprintf(text, sizeof text, "PAYROLL %s", money);
    STATS_cardset(&screen.card, FE_STATSCARDLINE, text);
    // OVER needs stage 1, the salary cap option and a payroll above the cap; one exactly at the
    // cap still shows its amount.
    bool over = t.stage == 1 && GAME_options.salarycap && t.after[side] > OFFICE_SALARYCAP;
    FO_money(t.after[side], money, sizeof money);
    std::snprintf(text, sizeof text, "AFTER TRADE %s", over ? "OVER" : money);
    STATS_cardset(&screen.card, FE_STATSCARDLINE + 1, text);
    FO_money(OFFICE_salary(side, row), money, sizeof money);
    std::snprintf(text, sizeof text, "SALARY %s", money);
    STATS_cardset(&screen.card, FE_STATSCARDLINE + 2, text);
    FO_money(OFFICE_SALARYCAP, money, sizeof money);
    std::snprintf(text, sizeof text, "CAP %s", GAME_options.salarycap ? money : "OFF");
    STATS_cardset(&screen.card, FE_STATSCARDLINE + 3, text);
    char first[24], second[24];
    if (t.stage == 0) {
        name(0, row, first, sizeof first);
        second[0] = 0;
    } else {
        name(0, t.player[0], first, sizeof first);
        // Side 1 starts on the giving team, so the cursor can stand on the very player being
        // given; dashes then take the place of the second name.
        bool same = t.team[1] == t.team[0] && row == t.player[0];
        if (same)
            std::snprintf(second, sizeof second, "----");
        else
            name(1, row, second, sizeof second);
    }
    STATS_cardset(&screen.card, FE_STATSCARDLINE + 4, first);
    STATS_cardset(&screen.card, FE_STATSCARDLINE + 5, second);
    FO_listpictures(t.team[side], FO_siderecord(side, row));
    FO_listtitles(&screen);
}

// ENTER: the player to give, then the one to take and the trade's rules.
void choose(uint32_t row)
{
    TradeState& t = trade;
    if (t.stage == 0) {
        // A slot that fails this test leaves the state untouched, and the screen stays in stage 0.
        if (!OFFICE_usedslot(0, row)) return;
        t.player[0] = static_cast<uint16_t>(row);
        t.shown = 1;
        t.team[1] = t.team[0];
        OFFICE_loadside(1, t.team[1]);
        t.stage = 1;
    } else {
        t.player[1] = static_cast<uint16_t>(row);
        // The key maps are dropped before the trade can change the rosters and built anew
        // afterwards, whatever the check decided.
        ROSTER_freekeymaps();
        TRADE_checkandexecute(&t);
        ROSTER_buildkeymaps();
    }
}

void teamchange(int32_t event)
{
    TRADE_changeteam(&trade, event);
}

// SPACEBAR and ESC in the second stage go back to the first.
bool cancel()
{
    TradeState& t = trade;
    // Stage 0 has no selection to undo, and false tells the caller so.
    if (t.stage != 1) return false;
    t.stage = 0;
    t.shown = 0;
    OFFICE_loadside(0, t.team[0]);
    return true;
}

void enter(void*)
{
    ROSTER_buildkeymaps();
    // The reset must come before the list opens, because the list's callbacks read this state; a
    // stage left from an earlier visit would otherwise carry over.
    trade = {};
    trade.team[0] = trade.team[1] = FO_team;
    FO_listopen(&screen, cell);
}

int32_t run(void*, Control*, int32_t event)
{
    return FO_listevent(&screen, event);
}

void leave(void*)
{
    // The fantasy league's front office keeps the team side 0 was left on
    // for its next visit.
    if (STAT_leaguemode() == STATMODE_FANTASY) FO_team = trade.team[0];
    FO_listclose(&screen);
    ROSTER_freekeymaps();
}

} // namespace

const ScreenDescriptor FO_tradescreen = {enter, run, leave, HELP, "TRADEplayer", nullptr, SCREEN_DEFAULTBACKDROP,
                                         0xFF,  0,   FLAGS};

void TRADE_arrowclick(int32_t item)
{
    // Items 6 and 8 act as button 5, items 7 and 9 as button 6; other items give -1 and are
    // dropped below.
    int32_t event = item == 6 || item == 8 ? UI_BUTTON5 : item == 7 || item == 9 ? UI_BUTTON6 : -1;
    ScreenManager* manager = SCREEN_manager;
    if (event < 0 || !manager || !manager->current || !manager->current->run) return;
    // The click takes the same path as a controller button, through the current screen's run. The
    // null control does no harm on the trade screen, whose run ignores it.
    manager->current->run(manager->work, nullptr, event);
}

const TradeState& TRADE_current()
{
    return trade;
}
