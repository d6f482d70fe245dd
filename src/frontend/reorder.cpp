// "REORDERroster": LEFT and RIGHT choose a position; ENTER picks a player of
// the team and ENTER again his partner, and the two exchange places (each
// taking the other's position); the same player picked twice takes the
// chosen position.
#include "frontend/controls.h"
#include "frontend/fo_list.h"
#include "frontend/frontoffice.h"
#include "frontend/helpers.h"
#include "frontend/screen.h"
#include "game/team.h"
#include "league/office.h"
#include "league/rosteredits.h"
#include "league/stats.h"

#include <cstdio>

namespace {

constexpr const char* HELP = "~G ~I = SCROLL PLAYERS.|~H ~J = CHOOSE POSITION.|LEFT/RIGHT SHIFT = CHANGE "
                             "TEAMS.|ENTER = SELECT PLAYER.|SPACEBAR, ESC = CANCEL SELECTION OR GO TO ~9.";

int32_t rows();
void refresh();
void pick(uint32_t slot);
void teamchange(int32_t event);
bool cancel();
FoList screen = {{}, {}, FO_FROZEN, rows, refresh, pick, teamchange, cancel};
uint8_t position = 0;
int32_t picked = -1; // the first player's slot, -1 while none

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
    char text[STATS_LINEBYTES];
    STATS_cardset(&screen.card, FE_STATSCARDHEADING, ROSTER_teamname(FO_team));
    std::snprintf(text, sizeof text, "POSITION %s", FO_positionname(position));
    STATS_cardset(&screen.card, FE_STATSCARDLINE, text);
    if (picked >= 0) {
        char name[24];
        FO_recordcell(GAME_teams[0].players[picked], 1, name, sizeof name);
        std::snprintf(text, sizeof text, "SWAP %s WITH", name);
    } else {
        text[0] = 0;
    }
    STATS_cardset(&screen.card, FE_STATSCARDLINE + 1, text);
    for (int32_t c = 0; c < FE_STATSCOLUMNS; c++)
        STATS_cardset(&screen.card, FE_STATSCARDHEADER + c, "");
}

void pick(uint32_t slot)
{
    if (!OFFICE_usedslot(0, slot)) return;
    if (picked < 0) {
        if (ROSTER_teamsize(0) < 2) {
            FO_reordernopartner();
            return;
        }
        picked = static_cast<int32_t>(slot);
        return;
    }
    uint32_t first = static_cast<uint32_t>(picked);
    picked = -1;
    if (first == slot) {
        FO_reorderassign(slot, position);
        return;
    }
    ROSTER_buildkeymaps();
    FO_reorderswap(first, slot);
    ROSTER_freekeymaps();
}

void teamchange(int32_t event)
{
    FO_stepteam(event);
    picked = -1;
}

// SPACEBAR and ESC cancel a picked player first.
bool cancel()
{
    if (picked < 0) return false;
    picked = -1;
    return true;
}

void enter(void*)
{
    picked = -1;
    position = 0;
    FO_listopen(&screen, cell);
}

int32_t run(void*, Control*, int32_t event)
{
    if (event == UI_LEFT || event == UI_RIGHT) {
        MENU_soundmove();
        position = static_cast<uint8_t>((position + (event == UI_LEFT ? POS_COUNT - 1 : 1)) % POS_COUNT);
        refresh();
        return SCREEN_HANDLED;
    }
    return FO_listevent(&screen, event);
}

void leave(void*)
{
    FO_listclose(&screen);
}

} // namespace

const ScreenDescriptor FO_reorderscreen = {
    enter, run, leave, HELP, "REORDERroster", nullptr, SCREEN_DEFAULTBACKDROP, 0xFF, 0, SCREEN_ESCSTAYS};
