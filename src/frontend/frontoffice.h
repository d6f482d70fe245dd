// The front office: its menu, the trade screen and the roster screens
// (signing, releasing, reordering, creating and deleting players), and the
// checks every change passes with the boxes that refuse one.
#pragma once

#include "league/roster.h"

#include <cstddef>
#include <cstdint>

struct ScreenDescriptor;

// ---- the menu ---------------------------------------------------------------------------

// 1 while the front office edits the rosters outside a season: CUSTOM
// TEAMS is offered, trades skip the deadline, played and injury rules, and
// leaving writes the edits back into the current save slot.
extern uint8_t FO_rostermode;
// The team the trade and roster screens start from.
extern uint16_t FO_team;
// Pushes FRONToffice (roster mode 0 from the season's week menu).
void FO_launch(int32_t rostermode);

enum : int32_t { FO_TRADE = 0, FO_SIGN, FO_RELEASE, FO_REORDER, FO_CREATE, FO_DELETE, FO_CUSTOMTEAMS, FO_ITEMS };
// Whether the menu offers the item as things stand.
bool FO_itemenabled(int32_t item);
// Runs an item's action; TRADE PLAYER past the deadline and CREATE PLAYER
// with a full created table show their boxes instead.
void FO_action(int32_t item);
// What leaving the menu does: in roster mode the edits go back to the save.
void FO_leave();

extern const ScreenDescriptor FO_menuscreen;
extern const ScreenDescriptor FO_tradescreen;
extern const ScreenDescriptor FO_signscreen;
extern const ScreenDescriptor FO_releasescreen;
extern const ScreenDescriptor FO_reorderscreen;
extern const ScreenDescriptor FO_createscreen;
extern const ScreenDescriptor FO_ratingsscreen;
extern const ScreenDescriptor FO_deletescreen;

// ---- trades -------------------------------------------------------------------------------

// The trade screen's state: side 0 the trading team, side 1 the partner.
struct TradeState {
    int32_t stage; // 0 choosing the player to give, 1 the player to receive
    uint16_t team[2];
    uint16_t player[2]; // roster slots chosen
    uint16_t payroll[2];
    uint16_t after[2]; // payrolls after the exchange
    uint8_t shown;     // the side the list shows
};
// The payrolls of both loaded sides and what they come to after the trade.
void TRADE_payrolls(TradeState* trade);
// The rules in their order, then "TRADE ~A FOR ~B?"; on YES the players
// change teams with their season records and the trade starts again from
// side 0.  1 when traded.
int32_t TRADE_checkandexecute(TradeState* trade);
// The trade screen's own state, as it stands.
const TradeState& TRADE_current();
// The arrow items: 6 and 8 send the previous-team key (4), 7 and 9 the next (5).
void TRADE_arrowclick(int32_t item);
// Steps the trade screen's shown side to the previous (4) or next (5) team
// of the active list, wrapping, and reloads it.
void TRADE_changeteam(TradeState* trade, int32_t event);
// The chosen button of "TRADE ~A FOR ~B?" (0 YES, 1 NO, -1 none).
int32_t FO_tradeprompt(uint32_t slot0, uint32_t slot1);

// ---- signing, releasing, deleting, reordering (side 0 holds the team) ---------------------

// The free agent signed to side 0 after the cap, the roster size and
// "SIGN PLAYER?"; 1 when signed.
int32_t FO_sign(uint16_t key);
// Side 0's player released to the end of the free-agent list after the
// rules and "RELEASE"; 1 when released.
int32_t FO_release(uint32_t slot);
// A created free agent deleted after the rules and "DELETE"; 1 when deleted.
int32_t FO_deletecreated(uint16_t key);
// Side 0's slots a and b exchanged (slots, season records; each keeps the
// slot's position); 1 when done.
int32_t FO_reorderswap(uint32_t a, uint32_t b);
// Side 0's player given the position; 1 when done.
int32_t FO_reorderassign(uint32_t slot, uint8_t position);
// The box of a reorder with no partner to swap with.
void FO_reordernopartner();

// ---- the screens' lists and cards ------------------------------------------------------------

// Player list columns: jersey, name, position, then the 18 rating columns
// STR AGI SPD ACC AWR CTH CAR THP THA KPW KAC BTK TAK IMP PBK RBK INJ YR.
constexpr int32_t FO_COLUMNS = 21;
constexpr int32_t FO_FROZEN = 3;
// The cell of a player record; a null record gives "".
void FO_recordcell(const uint8_t* record, int32_t column, char* out, size_t size);
// A rating column's title ("" for the first three).
const char* FO_columntitle(int32_t column);
const char* FO_positionname(uint8_t code);
// The roster screens' team (FO_team, in side 0) stepped to the previous
// (UI_BUTTON5) or next team of the active list and loaded.
void FO_stepteam(int32_t event);
// A money text, "----" in the fantasy league.
void FO_money(int32_t units, char* out, size_t size);

// ---- created players ------------------------------------------------------------------------

constexpr uint32_t CREATE_KEYS = 5;
constexpr uint32_t CREATE_RATINGS = 23;
constexpr uint8_t CREATE_NOTKEY = 0x80;
constexpr uint8_t CREATE_FREEAGENT = 255;
constexpr uint8_t CREATE_MINHEIGHT = 60, CREATE_HEIGHTS = 27;
constexpr int32_t CREATE_MINWEIGHT = 145, CREATE_MAXWEIGHT = 399;

struct CreateTemplate {
    uint8_t index; // rating index; bit 7 set: not a key rating
    uint8_t maximum;
};
extern const CreateTemplate CREATE_positiontemplates[POS_COUNT][CREATE_KEYS];
extern const uint8_t CREATE_salarysteps[POS_COUNT][4];

// The player being made while the two CREATEplayer pages are open.
struct CreateWork {
    char name[PLAYER_NAMEBYTES + 1];
    uint8_t team; // CREATE_FREEAGENT or a roster-file team
    uint8_t position;
    uint8_t jersey;
    uint8_t hand, option;
    uint8_t height; // inches
    int32_t weight; // pounds
    int32_t total, left;
    uint32_t keys;                   // key ratings in use
    uint8_t keyindex[CREATE_KEYS];   // rating index of each
    uint8_t keymax[CREATE_KEYS];     // and its maximum
    uint8_t ratings[CREATE_RATINGS]; // 0-99
};
// A new work record: "A", a free agent, QB, the first number, 6'0", 200 lb.
void CREATE_begin(CreateWork* work);
// Draws the ratings of the work's position (RAND_* in the stated order).
void CREATE_rollratings(CreateWork* work);
// A key rating one down (-1) or up (+1) within the points left; 1 when it moved.
int32_t CREATE_slide(CreateWork* work, uint32_t key, int32_t direction);
// 1 plus each key rating's salary step of its tier.
int32_t CREATE_salary(const CreateWork* work);
// The player record the work makes.
void CREATE_buildrecord(const CreateWork* work, PlayerRecord* out);
// Page 1's check before the ratings: 1 when the team or free-agent list has room.
int32_t CREATE_canstart(const CreateWork* work);
// The save with its boxes; 1 when the player was made.
int32_t CREATE_save(CreateWork* work);
