// "CREATEplayer": page 1 sets the new player's team, name, position,
// number, hand, build; page 2 spreads the points over his key ratings and
// saves him to the team or to free agency.
#include "frontend/controls.h"
#include "frontend/detail.h"
#include "frontend/frontoffice.h"
#include "frontend/helpers.h"
#include "frontend/menu.h"
#include "frontend/screen.h"
#include "frontend/statscreentable.h"
#include "frontend/textentry.h"
#include "frontend/toolkit.h"
#include "game/team.h"
#include "league/office.h"
#include "league/rating.h"
#include "league/rosteredits.h"
#include "league/stats.h"

#include <cstdio>
#include <cstring>
#include <iterator>

namespace {

// Two linked screens share one Screen record: the first edits a CreateWork field by field, the
// second moves its rating points and saves it. Input changes the work, then showpage1 or showpage2
// rewrites the card from it, so the card texts hold no state of their own. Because enter runs
// again when page 2 goes back, the resuming flag tells it to keep the work instead of beginning a
// new player. A team has to be loaded into side 0 before a number is picked for it, since the test
// for taken numbers reads that side's roster.
constexpr const char* HELP =
    "~G ~I = MOVE CURSOR.|~H ~J = CHANGE VALUE.|ENTER ON NAME = EDIT NAME.|WHILE "
    "EDITING:|   ESC = CANCEL EDITING.|   ENTER = ACCEPT CHANGES.|SPACEBAR = RATINGS.|ESC = ~9.";
constexpr const char* RATINGSHELP = "~G ~I = MOVE CURSOR.|~H ~J = CHANGE RATING.|SPACEBAR = SAVE PLAYER.|ESC = "
                                    "PREVIOUS PAGE.";
// The order is also the order of the card's lines. WEIGHT has to stay last: ENTER on it moves on
// to page 2, and page 2 puts the cursor back on ROWS - 1 when it returns.
enum : int32_t { TEAM, NAME, POSITION, JERSEY, HAND, OPTION, HEIGHT, WEIGHT, ROWS };
constexpr const char* LABELS[ROWS] = {"TEAM", "NAME", "POSITION", "NUMBER", "HAND", "OPTION", "HEIGHT", "WEIGHT"};
// Indexed like CreateWork's ratings, so keyindex values look up names here directly; the two empty
// names keep the positions in step.
constexpr const char* RATINGNAMES[] = {"",    "",    "STR", "AGI", "SPD", "ACC", "AWR", "CTH", "CAR", "THP",
                                       "THA", "KPW", "KAC", "BTK", "TAK", "IMP", "PBK", "RBK", "INJ"};
constexpr uint32_t FIRSTRATING = 2;    // STR, the first of RATINGNAMES' ratings
constexpr uint32_t OVERALLINDEX = 255; // the overall rating's index
constexpr uint8_t OPTIONS = 2;         // both option rows take 1 or 2
constexpr char NONAME[] = "A";         // a new player's name, which the editor starts without

struct Screen {
    CreateWork work;
    StatCard card;
    // Both pages use this cursor, so each sets it when control passes to it: enterratings to 0,
    // and ESC on page 2 to page 1's last row.
    int32_t row;
    bool resuming;  // page 1 comes back from page 2 with its work kept
    Control* entry; // the name's editor while it runs
    TextEntry desc;
};
Screen screen;

// A value past one end lands on the other end, however far it went: wrap(0, 1, 99) gives 99 and
// wrap(100, 1, 99) gives 1. This fits steps of one; it is not a modulo.
int32_t wrap(int32_t value, int32_t low, int32_t high)
{
    return value < low ? high : value > high ? low : value;
}

// Looks at side 0 only, so the answer holds for the chosen team just when OFFICE_loadside was
// called for it before. Unused roster slots are skipped, as their bytes may still hold a number.
bool worn(uint8_t number)
{
    for (uint32_t slot = 0; slot < ROSTER_SLOTS; slot++)
        if (OFFICE_usedslot(0, slot) && GAME_teams[0].players[slot][PLAYER_JERSEY] == number) return true;
    return false;
}

// The next number of the position's ranges (for a team one nobody wears).
uint8_t nextjersey(uint8_t from, int32_t step)
{
    CreateWork& w = screen.work;
    uint8_t n = from;
    // Each try goes on from the number the last one found, in the direction of step, and wraps
    // between 1 and 99. The limit of 100 tries ends the search when every number the position
    // allows is worn; the caller then gets its own number back.
    for (int32_t tries = 0; tries < 100; tries++) {
        n = ROSTER_nextvalidnumber(w.position, static_cast<uint8_t>(wrap(n + step, 1, 99)), step);
        if (w.team == CREATE_FREEAGENT || !worn(n)) return n;
    }
    return from;
}

// Starting from 0 with step 1 makes the search begin at 1, so the player gets the lowest free
// number of his position. It is needed after a change of team or position, as either can make the
// old number invalid.
void resetjersey()
{
    screen.work.jersey = nextjersey(0, 1);
}

// The team choices: free agency, then the active list.
void stepteam(int32_t step)
{
    CreateWork& w = screen.work;
    const LeagueTeamList& list = SEAS_leagueteams;
    // Index -1 stands for free agency, in front of the list's entries. With three teams the
    // choices run -1, 0, 1, 2, and a step right from 2 comes back to -1. A team not found in the
    // list counts as free agency.
    int32_t at = -1;
    for (int32_t n = 0; n < list.count; n++)
        if (list.ids[n] == w.team) at = n;
    at = wrap(at + step, -1, list.count - 1);
    w.team = at < 0 ? CREATE_FREEAGENT : static_cast<uint8_t>(list.ids[at]);
    // Has to come before resetjersey, which tests numbers against the side loaded here. Free
    // agency needs no load because nextjersey accepts a number without looking at a roster.
    if (w.team != CREATE_FREEAGENT) OFFICE_loadside(0, w.team);
    resetjersey();
}

// Applies a step of -1 or 1 to the row under the cursor. The sums are done in int before the cast,
// so stepping a uint8_t of 0 down gives -1 and wraps properly instead of turning into 255. NAME
// has no case, since its text is changed by the editor.
void change(int32_t step)
{
    CreateWork& w = screen.work;
    switch (screen.row) {
    case TEAM:
        stepteam(step);
        break;
    case POSITION:
        w.position = static_cast<uint8_t>(wrap(w.position + step, 0, POS_COUNT - 1));
        // The number ranges depend on the position, so the old number may no longer be valid.
        resetjersey();
        break;
    case JERSEY:
        w.jersey = nextjersey(w.jersey, step);
        break;
    case HAND:
        w.hand = static_cast<uint8_t>(wrap(w.hand + step, 1, OPTIONS));
        break;
    case OPTION:
        w.option = static_cast<uint8_t>(wrap(w.option + step, 1, OPTIONS));
        break;
    case HEIGHT:
        w.height = static_cast<uint8_t>(wrap(w.height + step, CREATE_MINHEIGHT, CREATE_MINHEIGHT + CREATE_HEIGHTS - 1));
        break;
    case WEIGHT:
        w.weight = wrap(w.weight + step, CREATE_MINWEIGHT, CREATE_MAXWEIGHT);
        break;
    default:
        break;
    }
}

// Writes the text shown for a row, cut to size by snprintf. WEIGHT is the default case.
void value(int32_t row, char* out, size_t size)
{
    const CreateWork& w = screen.work;
    char height[16];
    switch (row) {
    case TEAM:
        std::snprintf(out, size, "%s", w.team == CREATE_FREEAGENT ? "FREE AGENT" : ROSTER_teamname(w.team));
        break;
    case NAME:
        std::snprintf(out, size, "%s", w.name);
        break;
    case POSITION:
        std::snprintf(out, size, "%s", FO_positionname(w.position));
        break;
    case JERSEY:
        std::snprintf(out, size, "%u", w.jersey);
        break;
    case HAND:
        std::snprintf(out, size, "%s", w.hand == 1 ? "R" : "L");
        break;
    case OPTION:
        std::snprintf(out, size, "%u", w.option);
        break;
    case HEIGHT:
        std::snprintf(out, size, "%s", FE_heighttext(w.height, height));
        break;
    default:
        std::snprintf(out, size, "%d", w.weight);
        break;
    }
}

void showpage1()
{
    char text[STATS_LINEBYTES], shown[24];
    // The player being made is counted too, so with none created yet the heading starts at 1; the
    // cap keeps it from reading one past the limit when all places are used.
    uint32_t n = ROSTER_createdcount() + 1;
    std::snprintf(text, sizeof text, "CREATED PLAYER %u OF %u", n < ROSTER_CREATEDPLAYERS ? n : ROSTER_CREATEDPLAYERS,
                  ROSTER_CREATEDPLAYERS);
    STATS_cardset(&screen.card, FE_STATSCARDHEADING, text);
    for (int32_t row = 0; row < ROWS; row++) {
        value(row, shown, sizeof shown);
        std::snprintf(text, sizeof text, "%s%s %s", row == screen.row ? "> " : "", LABELS[row], shown);
        // The line is the row number past FE_STATSCARDLINE; editname relies on the same sum to lay
        // the editor over the name.
        STATS_cardset(&screen.card, FE_STATSCARDLINE + row, text);
    }
}

// The name typed over its line of the card; ENTER keeps it, ESC restores it.
void editname()
{
    CreateWork& w = screen.work;
    // A second editor is not opened over a running one, and without the card's prim there is
    // nothing to draw into.
    if (screen.entry || !screen.card.prim) return;
    // The default name gives way to a blank so that the user need not delete it. If nothing is
    // typed, endname finds only blanks and puts the default back.
    if (std::strcmp(w.name, NONAME) == 0) std::snprintf(w.name, sizeof w.name, " ");
    screen.desc = {};
    screen.desc.prim = screen.card.prim;
    screen.desc.flags = UI_TEXTOWNSLOT;
    screen.entry = MENU_createtextentry(&screen.desc, FE_STATSCARDLINE + NAME, w.name, PLAYER_NAMEBYTES);
}

void endname()
{
    // The control may already be gone by the time this runs, so its presence is tested before it
    // is removed.
    if (screen.entry && UI_present(screen.entry)) UI_removecontrol(screen.entry);
    screen.entry = nullptr;
    CreateWork& w = screen.work;
    // A name left blank is the new player's again.
    size_t length = std::strlen(w.name);
    // Only trailing blanks go: "JOE  " becomes "JOE", and the single blank from editname becomes
    // empty and so turns into the default name.
    while (length > 0 && w.name[length - 1] == ' ')
        w.name[--length] = 0;
    if (length == 0) std::snprintf(w.name, sizeof w.name, "%s", NONAME);
    showpage1();
}

void enter(void*)
{
    screen.entry = nullptr;
    STATS_cardcreate(&screen.card);
    // Coming back from page 2 keeps the work and the cursor. The flag is cleared at once so that a
    // later, separate visit begins a new player.
    if (screen.resuming) {
        screen.resuming = false;
        showpage1();
        return;
    }
    CREATE_begin(&screen.work);
    screen.row = TEAM;
    // Starts with the front office's current team when that is a real team and the roster mode is
    // 0; otherwise the team from CREATE_begin stays. Loading the side comes first, so that the
    // number is checked against this roster.
    if (FO_team < ROSTER_teamcount() && FO_rostermode == 0) {
        screen.work.team = static_cast<uint8_t>(FO_team);
        OFFICE_loadside(0, FO_team);
        resetjersey();
    }
    showpage1();
}

int32_t run(void*, Control* focus, int32_t event)
{
    // While the name is edited, all events stop here, so arrows cannot move the rows beneath the
    // editor. Only ENTER or ESC coming from the editor itself ends it.
    if (screen.entry) {
        if (focus == screen.entry && (event == UI_SELECT || event == UI_ESC)) endname();
        return SCREEN_HANDLED;
    }
    switch (event) {
    case UI_UP:
    case UI_DOWN:
        MENU_soundmove();
        screen.row = wrap(screen.row + (event == UI_UP ? -1 : 1), 0, ROWS - 1);
        showpage1();
        return SCREEN_HANDLED;
    case UI_LEFT:
    case UI_RIGHT:
        MENU_soundmove();
        change(event == UI_LEFT ? -1 : 1);
        showpage1();
        return SCREEN_HANDLED;
    case UI_SELECT:
        if (screen.row == NAME) {
            editname();
            return SCREEN_HANDLED;
        }
        // ENTER goes on to page 2 from the last row only; on the other rows it does nothing, while
        // UI_PAUSE goes on from any row.
        if (screen.row != WEIGHT) return SCREEN_HANDLED;
        [[fallthrough]];
    case UI_PAUSE:
        MENU_soundselect();
        if (CREATE_canstart(&screen.work)) {
            // Set before the push, so that enter finds it when page 2 returns.
            screen.resuming = true;
            SCREEN_push(&FO_ratingsscreen);
        }
        return SCREEN_HANDLED;
    case UI_ESC:
        // Button 0 is CONTINUE, so the page closes only on that answer and the work stays
        // otherwise.
        if (FE_detailbox("CURRENT PLAYER WILL", "BE LOST.", nullptr, "CONTINUE", "CANCEL", 0) == 0) SCREEN_back();
        return SCREEN_HANDLED;
    default:
        return UI_NONE;
    }
}

// Serves both pages. An editor that is still open is taken down before the card it draws on is
// freed.
void leave(void*)
{
    if (screen.entry && UI_present(screen.entry)) UI_removecontrol(screen.entry);
    screen.entry = nullptr;
    STATS_cardfree(&screen.card);
}

// ---- page 2 -----------------------------------------------------------------------------------

void showpage2()
{
    const CreateWork& w = screen.work;
    char text[STATS_LINEBYTES], money[24];
    std::snprintf(text, sizeof text, "POINTS LEFT %d", w.left);
    STATS_cardset(&screen.card, FE_STATSCARDHEADING, text);
    for (int32_t k = 0; k < static_cast<int32_t>(CREATE_KEYS); k++) {
        // Lines beyond the player's keys are written empty, which clears text left from an earlier
        // draw.
        text[0] = 0;
        if (k < static_cast<int32_t>(w.keys))
            std::snprintf(text, sizeof text, "%s%s %u OF %u", k == screen.row ? "> " : "", RATINGNAMES[w.keyindex[k]],
                          w.ratings[w.keyindex[k]], w.keymax[k]);
        STATS_cardset(&screen.card, FE_STATSCARDLINE + k, text);
    }
    FO_money(CREATE_salary(&w), money, sizeof money);
    std::snprintf(text, sizeof text, "SALARY %s", money);
    STATS_cardset(&screen.card, FE_STATSCARDLINE + CREATE_KEYS, text);
    // The player's overall rating as he stands, redrawn with every change.
    PlayerRecord record;
    CREATE_buildrecord(&w, &record);
    std::snprintf(text, sizeof text, "OVERALL %u", ROSTER_overallrating(record.bytes, 0, OVERALLINDEX));
    STATS_cardset(&screen.card, FE_STATSCARDLINE + CREATE_KEYS + 1, text);
    // The ratings that are not his keys: in the column titles, then the
    // card's last line.
    char rest[STATS_LINEBYTES] = "";
    int32_t shown = 0;
    for (uint32_t index = FIRSTRATING; index < std::size(RATINGNAMES); index++) {
        bool key = false;
        for (uint32_t k = 0; k < w.keys; k++)
            key = key || w.keyindex[k] == index;
        if (key) continue;
        std::snprintf(text, sizeof text, "%s %u", RATINGNAMES[index], w.ratings[index]);
        // The first FE_STATSCOLUMNS ratings each take a column title and the others are joined
        // with blanks in rest. Each append writes at the current end and is limited to the room
        // left, so a long list is cut rather than overrunning the buffer.
        if (shown < FE_STATSCOLUMNS) {
            STATS_cardset(&screen.card, FE_STATSCARDHEADER + shown, text);
        } else {
            size_t at = std::strlen(rest);
            std::snprintf(rest + at, sizeof rest - at, "%s%s", at ? " " : "", text);
        }
        shown++;
    }
    STATS_cardset(&screen.card, FE_STATSCARDLINE + FE_STATSCARDLINES - 1, rest);
}

void enterratings(void*)
{
    // Runs on each entry to the page, and before showpage2, which reads the keys and ratings.
    CREATE_rollratings(&screen.work);
    screen.row = 0;
    STATS_cardcreate(&screen.card);
    showpage2();
}

int32_t runratings(void*, Control*, int32_t event)
{
    int32_t keys = static_cast<int32_t>(screen.work.keys);
    switch (event) {
    case UI_UP:
    case UI_DOWN:
        MENU_soundmove();
        screen.row = wrap(screen.row + (event == UI_UP ? -1 : 1), 0, keys - 1);
        showpage2();
        return SCREEN_HANDLED;
    case UI_LEFT:
    case UI_RIGHT:
        // The sound is played only when the slide was accepted; a refused step leaves the points
        // as they are.
        if (CREATE_slide(&screen.work, static_cast<uint32_t>(screen.row), event == UI_LEFT ? -1 : 1)) MENU_soundmove();
        showpage2();
        return SCREEN_HANDLED;
    case UI_PAUSE:
        MENU_soundselect();
        // If saving fails the page stays open with the work untouched by this code. On success
        // resuming is cleared first, since page 1 will not come back to clear it itself.
        if (CREATE_save(&screen.work)) {
            // Both pages close.
            screen.resuming = false;
            SCREEN_droptop();
            SCREEN_back();
        }
        return SCREEN_HANDLED;
    case UI_ESC:
        MENU_soundselect();
        // Page 1 resumes with this cursor, on WEIGHT, where ENTER leads forward again. resuming is
        // still true, so the work is kept.
        screen.row = ROWS - 1;
        SCREEN_back();
        return SCREEN_HANDLED;
    default:
        return UI_NONE;
    }
}

} // namespace

// SCREEN_ESCSTAYS leaves ESC to run, which asks before the player is dropped.
const ScreenDescriptor FO_createscreen = {
    enter, run, leave, HELP, "CREATEplayer", nullptr, SCREEN_DEFAULTBACKDROP, 0xFF, 0, SCREEN_ESCSTAYS};
const ScreenDescriptor FO_ratingsscreen = {
    enterratings,           runratings, leave, RATINGSHELP,    "CREATEplayer", nullptr,
    SCREEN_DEFAULTBACKDROP, 0xFF,       0,     SCREEN_ESCSTAYS};
