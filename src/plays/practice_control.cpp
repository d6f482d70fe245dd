// The practice control screen over a practice pause (the unit practised, the
// defence on or off, the player ratings) and the playbook choice of both
// sides.  No menu opens them; they edit the pending practice values.
#include "frontend/controls.h"
#include "frontend/feprims.h"
#include "frontend/helpers.h"
#include "frontend/menu.h"
#include "frontend/menuctl.h"
#include "frontend/screen.h"
#include "frontend/toolkit.h"
#include "game/lineup.h"
#include "game/pauseint.h"
#include "game/replay.h"
#include "game/state.h"
#include "game/team.h"
#include "league/roster.h"
#include "plays/practice.h"

namespace {

// Runs two pop-up option lists that edit the pending practice values, both built by openlist. The
// control screen loads the pending unit and defence into its choice sets on entry, copies the unit
// back after each list event, and copies both on exit, where a difference from the pause's own
// values drops the recorded replay. The playbook list fills one row per team, and a confirmed pick
// goes through PRACTICE_setbook, which writes the pending book and both sides' team data at once.
// Unit and defence stay pending here; practice_pause.cpp applies them.
constexpr const char* CONTROLHELP =
    "~G ~I = MOVE CURSOR.|~H ~J = CHANGE OPTION.|ENTER = SELECT OPTION.|SPACEBAR, ESC = PREVIOUS SCREEN.| |~2 OR "
    "~3.@~4|   ~5|   LEFT/~8 ~9.|   ~6| |~1 OR ~3.@~G ~I = MOVE CURSOR.|~H ~J = CHANGE OPTION.|BUT2 = SELECT "
    "OPTION.|START, BUT3 = PREVIOUS SCREEN.| |~1 OR ~2.";
constexpr const char* BOOKHELP =
    "~G ~I = MOVE CURSOR.|ESC = ~9, CANCEL SELECTION.|SPACEBAR, ENTER = ~9, ACCEPT SELECTION.| |~2 OR ~3.@~4|  "
    "PLAYBOOK = SELECT THAT PLAYBOOK.|  ~7 CANCEL SELECTION, ~9|  ~8 ACCEPT SELECTION, ~9|  ~6| |~1 OR ~3.@~G ~I = "
    "MOVE CURSOR.|B = ~9, CANCEL SELECTION.|START, BUT2 = ~9, ACCEPT SELECTION.| |~1 OR ~2.";
constexpr uint8_t JOINEDCHOICE = UI_ITEMCHOICE | UI_ITEMCHOICELABEL | UI_ITEMJOINED;
// Index of the playbook number in a team's info bytes. practice_pause.cpp compares and writes the
// same byte through its own constant, so the two must stay equal.
constexpr uint32_t PLAYBOOKBYTE = 109;

// strings points into texts, and openlist hands out the addresses of strings, shape and options.
// The group therefore lives in static objects and not on openlist's stack.
struct OptionMenu {
    const char* texts[FE_MENUSLOTS];
    MessageLines strings;
    MenuSpec shape;
    OptionList options;
};

// selected must point into items, and count must not exceed that array. The text slots are nulled
// first, so a second opening starts without the texts of the last one.
void openlist(OptionMenu& menu, uint8_t count, MenuItem* items, MenuItem* selected)
{
    for (const char*& text : menu.texts)
        text = nullptr;
    menu.strings = {FE_MENUSLOTS, menu.texts};
    menu.shape = {UI_MENUSOUNDS, 0,     nullptr, 0,       FE_FIRSTSLOT, FE_secondslot(FE_PAUSEROWS),
                  FE_PAUSEROWS,  count, items,   selected};
    OptionListSpec shape = {&menu.options,    &menu.shape,         &menu.strings,
                            FE_PRIM_PAUSEBOX, FE_PRIM_PAUSEBOXBAR, {FE_PRIM_MENUPOPUP, -1},
                            MENU_SLIDENONE};
    MENU_createoptionlist(&shape);
}

// ---- PRACTICEcontrol ---------------------------------------------------------------------

ChoiceEntry KINDS[4] = {
    {"CONTROL\0DEFENSE", 0}, {"CONTROL\0OFFENSE", 1}, {"CONTROL\0KICK RETURN", 2}, {"CONTROL\0KICK OFF", 3}};
// Each string holds two texts split by a NUL: the label, then the option. The value 1 means OFF,
// so current copies straight to and from pendingdefenceoff.
ChoiceEntry DEFENCE[2] = {{"DEFENSE\0ON", 0}, {"DEFENSE\0OFF", 1}};
ChoiceSet kinds = {4, 1, KINDS};
ChoiceSet defence = {2, 0, DEFENCE};

void rateplayers(MenuItem*)
{
    SCREEN_push(PRACTICE_ratescreen());
}

// The order must match KINDITEM, DEFENCEITEM and RATEITEM below, and the length must match
// CONTROLITEMS.
MenuItem controlitems[] = {
    {"CONTROL", JOINEDCHOICE, 0, &kinds, nullptr},
    {"DEFENSE", JOINEDCHOICE, 0, &defence, nullptr},
    {"RATE PLAYERS", 0, 0, nullptr, rateplayers},
};
constexpr uint8_t CONTROLITEMS = 3;
enum { KINDITEM, DEFENCEITEM, RATEITEM };
OptionMenu control;
// The unit the item states were last worked out for. 0xFF is no unit (they run 0 to 3), so it
// forces the next controlenables to do its work.
uint8_t shownkind = 0xFF;

// DEFENSE is offered for the offence only (otherwise it reads ON); the
// ratings once a drill is set up with the unit the pause began with.
void controlenables()
{
    Control* list = control.options.menu;
    const uint8_t kind = kinds.current;
    // controlrun calls this after each list event, so an unchanged unit ends here without touching
    // the list.
    if (kind == shownkind) return;
    shownkind = kind;
    // With OFFENSE and defence OFF, a step to KICK RETURN sets current from 1 to 0 and redraws the
    // row. Stepping back to OFFENSE leaves it ON; the earlier OFF is not kept.
    if (kind != 1 && defence.current != 0) {
        defence.current = 0;
        UI_menuredrawitem(list, &controlitems[DEFENCEITEM]);
    }
    UI_menuenableitem(list, &controlitems[DEFENCEITEM], kind == 1 ? 1 : 0);
    // Both parts are needed: a formation of -1 means no drill is set up, and a unit other than the
    // paused one has no players on the field to rate yet.
    const bool drill = GAME_play.offenceformation != -1 && PAUSE_current.practicemode == kind;
    UI_menuenableitem(list, &controlitems[RATEITEM], drill ? 1 : 0);
}

void controlenter(void*)
{
    // A pending unit outside 0 to 3 opens as 1, OFFENSE, so current stays a valid choice.
    kinds.current = PRACTICE_values.pendingkind < 4 ? PRACTICE_values.pendingkind : 1;
    defence.current = PRACTICE_values.pendingdefenceoff != 0 ? 1 : 0;
    openlist(control, CONTROLITEMS, controlitems, &controlitems[KINDITEM]);
    // The list is new at each opening. Without this reset, reopening with the same unit would
    // return early in controlenables and leave the new rows without their enabled states.
    shownkind = 0xFF;
    controlenables();
}

int32_t controlrun(void*, Control*, int32_t event)
{
    // ESC: the screen manager goes back after it.
    if (event == UI_ESC) return SCREEN_HANDLED;
    if (event == UI_PAUSE || event == UI_BUTTON8) {
        MENU_soundselect();
        SCREEN_back();
        return SCREEN_HANDLED;
    }
    // The list takes the event first, because it may change kinds.current; the copy and the
    // enables below then see the new unit.
    const int32_t answer = MENU_optionlistevent(&control.options, event);
    PRACTICE_values.pendingkind = kinds.current;
    controlenables();
    return answer;
}

void controlexit(void*)
{
    MENU_freeoptionlist(&control.options);
    PRACTICE_values.pendingkind = kinds.current;
    // The defence is copied only here, while the unit is also copied during controlrun. Only the
    // final values count below: going from unit 1 to 2 and back to 1 before leaving keeps the
    // recording.
    PRACTICE_values.pendingdefenceoff = defence.current;
    // Another unit or defence makes the recorded play one that cannot be shown again.
    if (PRACTICE_values.pendingdefenceoff != PAUSE_current.practicedefence ||
        PRACTICE_values.pendingkind != PAUSE_current.practicemode) {
        REPLAY_stoprecording();
        REPLAY_discard();
    }
    // Written straight to the game state on each exit, whether or not a choice changed.
    GAME_state.practiceoffenceoff = 0;
}

ScreenDescriptor controlscreen = {
    controlenter, controlrun, controlexit, CONTROLHELP, "PRACTICEcontrol", nullptr, SCREEN_DEFAULTBACKDROP, 0xFF, 0, 0};

// ---- PLAYBOOKselect ----------------------------------------------------------------------

constexpr uint8_t BOOKS = PRACTICE_LEAGUETEAMS;
void choosebook(MenuItem*);
// A row's position is its playbook number, which choosebook works out from the item's address, so
// rows must not be sorted or left out.
MenuItem bookitems[BOOKS] = {};
OptionMenu books;

void choosebook(MenuItem* item)
{
    const auto book = static_cast<uint8_t>(item - bookitems);
    if (book >= BOOKS) return;
    MessageBoxSpec box;
    MENU_clearmessagebox(&box);
    box.lines[0] = "CHANGING PLAYBOOKS";
    box.lines[1] = "WILL RESET ANY";
    box.lines[2] = "SUBSTITUTIONS.";
    box.buttons[0] = "CONTINUE";
    box.buttons[1] = "CANCEL";
    box.flags = 1;
    // Answer 0 is the first button, CONTINUE. Any other answer leaves the book alone and the list
    // open.
    if (MENU_messagebox(&box) != 0) return;
    PRACTICE_setbook(book);
    SCREEN_back();
}

void bookenter(void*)
{
    uint8_t current = PRACTICE_values.pendingbook;
    for (uint8_t team = 0; team < BOOKS; ++team) {
        const char* name = ROSTER_teamname(team);
        // A team with an empty name still gets a row, shown as "-", so that the later rows keep
        // their numbers.
        bookitems[team] = {name[0] != 0 ? name : "-", 0, 0, nullptr, choosebook};
    }
    // Keeps the selected row inside the array: a pending book of 30 or more opens on row 0.
    if (current >= BOOKS) current = 0;
    openlist(books, BOOKS, bookitems, &bookitems[current]);
}

int32_t bookrun(void*, Control*, int32_t event)
{
    if (event == UI_ESC || event == UI_BUTTON7) {
        MENU_soundselect();
        SCREEN_back();
        return SCREEN_HANDLED;
    }
    // These events accept the row under the cursor through the same confirmation box, whereas on
    // the control screen they leave.
    if (event == UI_PAUSE || event == UI_BUTTON8) {
        MENU_soundselect();
        if (MenuItem* item = UI_menucurrentitem(books.options.menu)) choosebook(item);
        return SCREEN_HANDLED;
    }
    return MENU_optionlistevent(&books.options, event);
}

void bookexit(void*)
{
    MENU_freeoptionlist(&books.options);
}

ScreenDescriptor bookscreen = {
    bookenter, bookrun, bookexit, BOOKHELP, "PLAYBOOKselect", nullptr, SCREEN_DEFAULTBACKDROP, 0xFF, 0, 0x200};

} // namespace

ScreenDescriptor* PRACTICE_controlscreen()
{
    return &controlscreen;
}

ScreenDescriptor* PRACTICE_playbookscreen()
{
    return &bookscreen;
}

// Does not check the book's range; choosebook has done so for its own calls. As the pending book
// and team 0's byte change together, PRACTICE_unchanged sees no difference in the book afterwards.
void PRACTICE_setbook(uint8_t book)
{
    PRACTICE_values.pendingbook = book;
    for (int32_t side = 0; side < 2; ++side) {
        GAME_teams[side].info[PLAYBOOKBYTE] = book;
        // This rebuild is what resets the substitutions that the message box warns about.
        LINEUP_builddepthcharts(side);
    }
}
