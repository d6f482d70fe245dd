// The player-rating screen of a practice drill: the eleven players of the
// practised unit one after the other, and the rating bars of the selected
// player's position, which write his ratings in the side's team record.
#include "frontend/controls.h"
#include "frontend/feprims.h"
#include "frontend/helpers.h"
#include "frontend/menu.h"
#include "frontend/menuctl.h"
#include "frontend/screen.h"
#include "frontend/toolkit.h"
#include "game/lineup.h"
#include "game/state.h"
#include "game/team.h"
#include "league/roster.h"
#include "plays/practice.h"

#include <cstdio>

namespace {

// Shows one player at a time and changes his ratings directly in his record, with no cancel. enter
// picks the team, builds a seven-row list and calls describe, which reads the selected player's
// record and refreshes the texts, the bars and the cursor. run passes events to PRACTICE_rateevent
// and calls describe again when something changed. PRACTICE_rateevent works with the bar count and
// byte offsets that describe stored, so a change of player must be followed by describe before the
// next rating is edited.
constexpr const char* HELP =
    "TAB = CHANGE FOCUS.|WHILE PLAYER RATINGS:|   ~G ~I = MOVE CURSOR.|   ~H ~J = INCREASE/DECREASE "
    "RATING.|OTHERWISE:|   ~G ~I OR ~H ~J = SCROLL PLAYERS.|SPACEBAR, ESC = PREVIOUS SCREEN.| |~2 OR ~3.@~4|   ~H ~J "
    "RATING BARS = INCREASE/DECREASE RATING.|   LEFT/~8 ~9.|   ~6| |~1 OR ~3.@BUT1 = CHANGE FOCUS.|WHILE PLAYER "
    "RATINGS:|   ~G ~I = MOVE CURSOR.|   ~H ~J = INCREASE/DECREASE RATING.|OTHERWISE:|   ~G ~I OR ~H ~J = SCROLL "
    "PLAYERS.|START, BUT3 = PREVIOUS SCREEN.| |~1 OR ~2.";
constexpr int32_t PLAYERS = 11;
constexpr uint32_t LINEBYTES = 48;
// Added to the stored weight byte, so 60 shows as 205 LBS and the range is 145 to 400.
constexpr int32_t WEIGHTBASE = 145;
// Indexed by the same position codes as the bar rows in practice_pause.cpp, so the two tables must
// keep one order.
constexpr const char* POSITIONS[25] = {"QB",  "HB", "FB", "WR", "TE",   "LT",   "LG",   "C",    "RG",
                                       "RT",  "LE", "RE", "DT", "LOLB", "LILB", "RILB", "ROLB", "LCB",
                                       "RCB", "FS", "SS", "K",  "P",    "KR",   "PR"};

// Rows: the player, his size, the bars.
constexpr uint8_t ROWS = 2 + PRACTICE_BARS;
// The menu items point at these buffers, so describe changes a row by rewriting its text in place
// and redrawing it.
char lines[ROWS][LINEBYTES];
MenuItem items[ROWS] = {};

struct RateMenu {
    const char* texts[FE_MENUSLOTS];
    MessageLines strings;
    MenuSpec shape;
    OptionList options;
};
RateMenu menu;
PracticeRating rating;

// The practised unit's team: the offence for the offence and the kick-off,
// else the defence.
int32_t practisedteam()
{
    // Reads the applied unit and not the pending one, since the players on the field belong to the
    // drill that was paused.
    const uint8_t kind = GAME_state.practicekind;
    const int16_t team = kind == 1 || kind == 3 ? GAME_play.offence : GAME_play.defence;
    // Any value but 1 becomes 0, which keeps the result a valid index into GAME_teams.
    return team == 1 ? 1 : 0;
}

uint8_t* selectedrecord()
{
    // The mask keeps the low byte, so the slot cannot be negative and only the upper limit needs a
    // test. A slot past the roster gives null, which callers must check.
    const int32_t roster = GAME_teams[rating.team].fieldroster[rating.player] & 0xFF;
    return roster < static_cast<int32_t>(ROSTER_SLOTS) ? LINEUP_playerrecord(rating.team, roster) : nullptr;
}

void describe()
{
    // Blanks all rows first; otherwise a lineman's four bars would leave the fifth bar of the
    // player before him on show.
    for (char* line : lines)
        line[0] = 0;
    const uint8_t* record = selectedrecord();
    const char* labels[PRACTICE_BARS] = {};
    rating.bars = 0;
    if (record != nullptr) {
        const uint8_t code = record[PLAYER_POSITION] & PLAYER_POSITIONMASK;
        std::snprintf(lines[0], LINEBYTES, "%d %.13s %s", record[PLAYER_JERSEY], reinterpret_cast<const char*>(record),
                      code < 25 ? POSITIONS[code] : "");
        // Height is stored in inches: 74 shows as 6'2".
        std::snprintf(lines[1], LINEBYTES, "%d'%d\" %d LBS", record[PLAYER_HGT] / 12, record[PLAYER_HGT] % 12,
                      record[PLAYER_WGT] + WEIGHTBASE);
        rating.bars = PRACTICE_ratingbars(record[PLAYER_POSITION], labels, rating.bytes);
        for (int32_t i = 0; i < rating.bars; ++i)
            std::snprintf(lines[2 + i], LINEBYTES, "%s %d", labels[i], PRACTICE_ratingbar(record[rating.bytes[i]]));
    }
    // Positions differ in their number of bars: bar 4 of a quarterback becomes bar 2 for a kicker,
    // who has three. With no bars it becomes 0.
    if (rating.bar >= rating.bars) rating.bar = rating.bars > 0 ? rating.bars - 1 : 0;
    Control* list = menu.options.menu;
    // PRACTICE_rateselect can come here before a list has been created; the selection and bars are
    // then up to date and only the drawing is skipped.
    if (list == nullptr) return;
    for (int32_t row = 0; row < ROWS; ++row) {
        UI_menuenableitem(list, &items[row], row >= 2 && row - 2 < rating.bars ? 1 : 0);
        UI_menuredrawitem(list, &items[row]);
    }
    // Placed after the loop so that the row is already enabled when the cursor moves to it.
    if (rating.focus == PRACTICE_FOCUSBARS && rating.bars > 0) UI_menusetcursor(list, &items[2 + rating.bar]);
}

void enter(void*)
{
    // Each opening starts on player 0 with the focus on the players.
    rating = {};
    rating.team = practisedteam();
    for (int32_t row = 0; row < ROWS; ++row)
        items[row] = {lines[row], 0, UI_ITEMSKIP, nullptr, nullptr};
    for (const char*& text : menu.texts)
        text = nullptr;
    menu.strings = {FE_MENUSLOTS, menu.texts};
    menu.shape = {UI_MENUSOUNDS, 0,    nullptr, 0,        FE_FIRSTSLOT, FE_secondslot(FE_PAUSEROWS),
                  FE_PAUSEROWS,  ROWS, items,   &items[0]};
    OptionListSpec shape = {&menu.options,    &menu.shape,         &menu.strings,
                            FE_PRIM_PAUSEBOX, FE_PRIM_PAUSEBOXBAR, {FE_PRIM_MENUPOPUP, -1},
                            MENU_SLIDENONE};
    MENU_createoptionlist(&shape);
    describe();
}

int32_t run(void*, Control*, int32_t event)
{
    if (event == UI_ESC || event == UI_PAUSE || event == UI_BUTTON8) {
        MENU_soundselect();
        SCREEN_back();
        return SCREEN_HANDLED;
    }
    // The list itself gets no events here. An event that changes nothing is still taken as
    // handled, without a sound or a redraw.
    if (PRACTICE_rateevent(event) == 0) return SCREEN_HANDLED;
    MENU_soundmove();
    describe();
    return SCREEN_HANDLED;
}

void leave(void*)
{
    MENU_freeoptionlist(&menu.options);
}

ScreenDescriptor ratescreen = {enter, run, leave, HELP, "RATEplayer", nullptr, SCREEN_DEFAULTBACKDROP, 0xFF, 0, 0x200};

} // namespace

ScreenDescriptor* PRACTICE_ratescreen()
{
    return &ratescreen;
}

PracticeRating& PRACTICE_rating()
{
    return rating;
}

int32_t PRACTICE_rateevent(int32_t event)
{
    if (event == UI_NEXTCONTROL) {
        rating.focus = rating.focus == PRACTICE_FOCUSBARS ? PRACTICE_FOCUSPLAYERS : PRACTICE_FOCUSBARS;
        return 1;
    }
    const bool back = event == UI_UP || event == UI_LEFT, on = event == UI_DOWN || event == UI_RIGHT;
    if (!back && !on) return 0;
    if (rating.focus == PRACTICE_FOCUSPLAYERS) {
        // Adding 10 and taking the remainder by 11 steps back without going negative: from player
        // 0 it gives player 10.
        rating.player = (rating.player + (on ? 1 : PLAYERS - 1)) % PLAYERS;
        rating.bar = 0;
        return 1;
    }
    // Also keeps the remainder below from dividing by zero.
    if (rating.bars <= 0) return 0;
    if (event == UI_UP || event == UI_DOWN) {
        rating.bar = (rating.bar + (on ? 1 : rating.bars - 1)) % rating.bars;
        return 1;
    }
    uint8_t* record = selectedrecord();
    if (record == nullptr) return 0;
    uint8_t& byte = record[rating.bytes[rating.bar]];
    // Steps by one bar, not one rating point: a rating of 129 is bar 50, and one step up stores
    // 131. Stepping back down stores 128, so the exact old byte may not return.
    const int32_t bar = PRACTICE_ratingbar(byte) + (on ? 1 : -1);
    // At either end the byte is left as it was, so pressing down at bar 0 does not rewrite a
    // rating of 2.
    if (bar < 0 || bar > 100) return 0;
    byte = PRACTICE_barrating(bar);
    return 1;
}

// Out-of-range arguments fall back to team 0 and player 0. Focus and bar are kept, and describe
// brings the bar into the new player's range.
void PRACTICE_rateselect(int32_t team, int32_t player)
{
    rating.team = team == 1 ? 1 : 0;
    rating.player = player >= 0 && player < PLAYERS ? player : 0;
    describe();
}
