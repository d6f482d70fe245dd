// "PLAYERawards" and "LEAGUEmvp": the offensive and defensive players of a
// chosen week, and the season's most valuable player, with the week choice
// that moves between the two screens.
#include "frontend/controls.h"
#include "frontend/helpers.h"
#include "frontend/recordsview.h"
#include "frontend/statscreens.h"
#include "frontend/statscreentable.h"
#include "league/roster.h"
#include "league/season.h"
#include "league/stats.h"
#include "platform/bytes.h"

#include <cstdio>

namespace {

constexpr const char* HELP = "~H ~J = CHANGE WEEK.|ESC = ~9.| |~2 OR ~3.@~4|   AWARDS = CHANGE WEEK.|   ~7 ~9.|   "
                             "~6| |~1 OR ~3.@~H ~J = CHANGE WEEK.|BUT3 = ~9.| |~1 OR ~2.";
// One entry per award week, plus the MVP entry that VIEW_awardweeks may add behind them.
constexpr int32_t MAXCHOICES = VIEW_AWARDWEEKS + 1;
constexpr int32_t STATLINES = 3;
// The name line and its statistics, so the defensive block starts 4 card lines below the offensive
// one.
constexpr int32_t PLAYERLINES = 1 + STATLINES;

// State shared by both screens. The menu structures point at each other and at the texts inside
// this object, so it has to stay in place while an option list is open.
struct Awards {
    char texts[MAXCHOICES][VIEW_TEXTBYTES];
    ChoiceEntry entries[MAXCHOICES];
    ChoiceSet set;
    int32_t count;
    int32_t lastweek; // the entry shown last, kept between visits
    MenuItem item;
    const char* menutexts[FE_MENUSLOTS];
    MessageLines menustrings;
    MenuSpec menuspec;
    OptionList options;
    StatCard card;
};
Awards aw;

// Tells the MVP entry from a week by its first letter, 'M' against the 'W' of "WEEK 1". The count
// check comes first because VIEW_awardweeks fills only the first aw.count texts; later rows may
// hold text from an earlier visit.
bool mvpentry(int32_t entry)
{
    return entry == VIEW_AWARDWEEKS || (entry >= 0 && entry < aw.count && aw.texts[entry][0] == 'M');
}

// A player's name line and three statistic lines from card line `first`.
void playerlines(int32_t first, uint16_t key, const int16_t* values)
{
    char lines[STATLINES][STATS_LINEBYTES] = {};
    char* pointers[STATLINES] = {lines[0], lines[1], lines[2]};
    char head[STATS_LINEBYTES] = "";
    // A key with the created bit is not looked up; it is treated like a player that is not found,
    // leaving the head and all three lines empty.
    const PlayerRecord* player = key & ROSTER_CREATEDKEY ? nullptr : ROSTER_getplayer(key);
    if (player) {
        char name[PLAYER_NAMEBYTES + 1] = "";
        ROSTER_playername(player, name);
        std::snprintf(head, sizeof head, "#%u %s", player->bytes[PLAYER_JERSEY], name);
        STAT_playerlines(player->bytes[PLAYER_POSITION] & PLAYER_POSITIONMASK, STATLINES, pointers, STATS_LINEBYTES,
                         values);
    }
    // Written even without a player, so the empty strings replace whatever these card lines held
    // before.
    STATS_cardset(&aw.card, first, head);
    for (int32_t i = 0; i < STATLINES; i++)
        STATS_cardset(&aw.card, first + 1 + i, lines[i]);
}

void blanklines(int32_t first)
{
    for (int32_t i = 0; i < PLAYERLINES; i++)
        STATS_cardset(&aw.card, first + i, "");
}

// Fills the heading and both player blocks for a zero-based week; week 0 is headed "WEEK 1".
void showweek(int32_t week)
{
    char heading[VIEW_TEXTBYTES];
    std::snprintf(heading, sizeof heading, "WEEK %d", static_cast<int>(week + 1));
    STATS_cardset(&aw.card, FE_STATSCARDHEADING, heading);
    for (int32_t defence = 0; defence < 2; defence++) {
        int32_t first = FE_STATSCARDLINE + defence * PLAYERLINES;
        uint16_t key;
        uint8_t team;
        // A side without an award still has its four lines cleared, or the player of the week
        // shown before would stay on the card.
        if (!VIEW_weekaward(week, defence, &key, &team)) {
            blanklines(first);
            continue;
        }
        const uint8_t* table = SEAS_record + (defence ? SEAS_DEFWEEKAT : SEAS_OFFWEEKAT);
        int16_t values[STAT_LINEVALUES];
        // Each week has a row of STAT_LINEVALUES signed 16-bit values; for week index 2 the row
        // starts 4 * STAT_LINEVALUES bytes after POW_LINESAT.
        for (int32_t v = 0; v < STAT_LINEVALUES; v++)
            values[v] = BYTES_les16(table + POW_LINESAT + 2 * (STAT_LINEVALUES * week + v));
        playerlines(first, key, values);
    }
}

// Uses the first player block only and blanks the second. The values come from STAT_seasonline,
// not from a week's row.
void showmvp()
{
    STATS_cardset(&aw.card, FE_STATSCARDHEADING, "MVP");
    blanklines(FE_STATSCARDLINE + PLAYERLINES);
    uint16_t key;
    if (!VIEW_mvp(&key)) {
        blanklines(FE_STATSCARDLINE);
        return;
    }
    int16_t values[STAT_LINEVALUES] = {};
    STAT_seasonline(key, values);
    playerlines(FE_STATSCARDLINE, key, values);
}

// Common entry of both screens: rebuilds the choices, the menu around them and the card, then
// shows the current entry.
void open(bool mvp)
{
    aw.count = VIEW_awardweeks(SEAS_week(), aw.texts);
    for (int32_t i = 0; i < aw.count; i++)
        aw.entries[i] = {aw.texts[i], i};
    // The MVP screen starts on the last entry, the other one on the week shown last. That week may
    // no longer exist: with 9 kept and only 3 entries now, the choice becomes 2. An empty list
    // gives 0.
    int32_t current = mvp ? aw.count - 1 : aw.lastweek;
    if (current >= aw.count) current = aw.count - 1;
    if (current < 0) current = 0;
    aw.set = {static_cast<uint8_t>(aw.count), static_cast<uint8_t>(current), aw.entries};
    // The item refers to aw.set itself, and the run functions read the chosen entry back from
    // aw.set.current.
    aw.item = {"AWARDS", UI_ITEMCHOICE, UI_ITEMNOCALL, &aw.set, nullptr};
    for (const char*& text : aw.menutexts)
        text = nullptr;
    aw.menustrings = {FE_MENUSLOTS, aw.menutexts};
    aw.menuspec = {UI_MENUTWOCOLUMNS | UI_MENUSOUNDS,
                   0,
                   nullptr,
                   0,
                   FE_FIRSTSLOT,
                   FE_secondslot(FE_STATSMENUROWS),
                   FE_STATSMENUROWS,
                   1,
                   &aw.item,
                   &aw.item};
    OptionListSpec shape = {&aw.options,       &aw.menuspec,         &aw.menustrings,
                            FE_PRIM_STATSMENU, FE_PRIM_STATSMENUBAR, {FE_PRIM_MENUPOPUP, -1},
                            MENU_SLIDENONE};
    // Without weeks there is no option list: none may be left from a screen
    // that was torn down without leaving.
    aw.options = {};
    if (aw.count > 0) MENU_createoptionlist(&shape);
    // Has to come before showmvp and showweek, which write into the card.
    STATS_cardcreate(&aw.card);
    if (mvp)
        showmvp();
    else if (aw.count > 0)
        showweek(current);
}

void awardsenter(void*)
{
    open(false);
}
void mvpenter(void*)
{
    open(true);
}

// Lets the option list translate the event first, if there is one, and acts only on
// UI_POPUPCHOICE; other codes go back to the caller. Choosing MVP changes screens without touching
// lastweek, so the week is still known on return.
int32_t awardsrun(void*, Control*, int32_t event)
{
    int32_t code = aw.options.menu ? MENU_optionlistevent(&aw.options, event) : event;
    if (event != UI_POPUPCHOICE) return code;
    int32_t entry = aw.set.current;
    if (mvpentry(entry)) {
        SCREEN_replace(&FE_mvpscreen);
        return SCREEN_HANDLED;
    }
    aw.lastweek = entry;
    showweek(entry);
    return SCREEN_HANDLED;
}

int32_t mvprun(void*, Control*, int32_t event)
{
    int32_t code = aw.options.menu ? MENU_optionlistevent(&aw.options, event) : event;
    if (event != UI_POPUPCHOICE) return code;
    int32_t entry = aw.set.current;
    if (!mvpentry(entry)) {
        // Stored before the screen is replaced, because open(false) reads lastweek to pick the
        // week to show. Choosing MVP again changes nothing but still counts as handled.
        aw.lastweek = entry;
        SCREEN_replace(&FE_awardsscreen);
    }
    return SCREEN_HANDLED;
}

void leave(void*)
{
    STATS_cardfree(&aw.card);
    if (aw.options.menu) MENU_freeoptionlist(&aw.options);
    // Clears the menu pointer, which the run functions and a later leave test before using the
    // list.
    aw.options = {};
}

} // namespace

const ScreenDescriptor FE_awardsscreen = {
    awardsenter, awardsrun, leave, HELP, "PLAYERawards", nullptr, SCREEN_DEFAULTBACKDROP, 0xFF, 0, 0};
const ScreenDescriptor FE_mvpscreen = {mvpenter, mvprun, leave, HELP, "LEAGUEmvp", nullptr, SCREEN_DEFAULTBACKDROP,
                                       0xFF,     0,      0};

void FE_awardsopen()
{
    // Before the final week there is no MVP entry yet, so the weekly awards open; from then on the
    // MVP screen comes first.
    SCREEN_push(SEAS_week() < SEAS_FINALWEEK ? &FE_awardsscreen : &FE_mvpscreen);
}
