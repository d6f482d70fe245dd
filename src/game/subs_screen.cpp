// "SUBSTITUTIONS": AUTO or MANUAL for the side worked on, and while MANUAL
// the depth screens, the formation lists and the reset.
#include "frontend/controls.h"
#include "frontend/feprims.h"
#include "frontend/helpers.h"
#include "frontend/menuctl.h"
#include "frontend/profilescreens.h"
#include "frontend/screen.h"
#include "frontend/toolkit.h"
#include "game/pause.h"
#include "game/subs.h"
#include "game/subsint.h"
#include "game/team.h"
#include "plays/profile.h"

namespace {

// Shows the SUBSTITUTIONS menu and lets its five lower items be used only in MANUAL. The option
// list changes mode.current; after each event run compares it with sm.applied and, on a
// difference, calls apply, which switches the lineup source and the items together. Those items
// push the depth or formation screens or ask for the reset. The list has to exist before enter
// calls apply, or the items on it would not be updated.
constexpr const char* HELP =
    "~H ~J = CHANGE AUTO/MANUAL.|WHILE MANUAL:|   ~G ~I = MOVE CURSOR.|   ENTER = SELECT OPTION.|SPACEBAR, ESC = "
    "~9.| |~2 OR ~3.@~4|   SUBSTITUTIONS = TOGGLE AUTO/MANUAL.|   LEFT/~8 ~9.|   ~6|   WHILE MANUAL:|      ~5| |~1 "
    "OR ~3.@~H ~J = CHANGE AUTO/MANUAL.|WHILE MANUAL:|   ~G ~I = MOVE CURSOR.|   BUT2 = SELECT OPTION.|START, BUT3 "
    "= ~9.| |~1 OR ~2.";
constexpr uint8_t ITEMS = 6;
// Compared with mode.current, so these values must follow the order of MODES.
constexpr uint8_t MANUAL = 0, AUTO = 1;

void globaloffence(MenuItem*)
{
    SUBS_opendepth(0);
}
void globaldefence(MenuItem*)
{
    SUBS_opendepth(1);
}
void offence(MenuItem*)
{
    SUBS_openformations(0);
}
void defence(MenuItem*)
{
    SUBS_openformations(1);
}
void reset(MenuItem*)
{
    SUBS_resetall(SUBS_side());
}

ChoiceEntry MODES[2] = {{"MANUAL", 0}, {"AUTO", 0}};
ChoiceSet mode = {2, 0, MODES};
MenuItem items[ITEMS] = {
    {"SUBSTITUTIONS", UI_ITEMCHOICE, UI_ITEMNOCALL, &mode, nullptr},
    {"GLOBAL OFFENSE", 0, UI_ITEMSKIP, nullptr, globaloffence},
    {"GLOBAL DEFENSE", 0, UI_ITEMSKIP, nullptr, globaldefence},
    {"OFFENSE", 0, UI_ITEMSKIP, nullptr, offence},
    {"DEFENSE", 0, UI_ITEMSKIP, nullptr, defence},
    {"RESET ALL SUBS", 0, UI_ITEMSKIP, nullptr, reset},
};

struct SubsMenu {
    const char* texts[FE_MENUSLOTS];
    MessageLines strings;
    MenuSpec shape;
    OptionList options;
    // The mode last put into effect, which keeps run from applying the same one again on each
    // event.
    uint8_t applied;
    uint8_t enabled[ITEMS];
};
SubsMenu sm;

// AUTO or MANUAL applied to the side, with the five items after the first.
void apply(uint8_t choice)
{
    const int32_t side = SUBS_side();
    if (choice == AUTO)
        SUBS_setauto(side);
    else
        SUBS_setmanual(side);
    sm.applied = choice;
    for (uint8_t i = 1; i < ITEMS; ++i) {
        sm.enabled[i] = choice == MANUAL ? 1 : 0;
        // Without a menu the flag is still recorded, and SUBS_itemenabled reports it.
        if (sm.options.menu != nullptr) UI_menuenableitem(sm.options.menu, &items[i], sm.enabled[i]);
    }
}

void enter(void*)
{
    // Outside the pause menu the side is team 0, as in SUBS_side. Its substitutions are stored
    // before apply below can rebuild the lineup.
    if (PAUSE_state.menuup == 0) PROF_storesubs(&GAME_teams[0]);
    for (const char*& text : sm.texts)
        text = nullptr;
    sm.strings = {FE_MENUSLOTS, sm.texts};
    mode.current = SUBS_isauto(SUBS_side()) ? AUTO : MANUAL;
    sm.enabled[0] = 1;
    sm.shape = {UI_MENUTWOCOLUMNS | UI_MENUSOUNDS,  0,     nullptr, 0,     FE_FIRSTSLOT,
                FE_secondslot(FE_GAMESETTINGSROWS), ITEMS, ITEMS,   items, &items[0]};
    OptionListSpec shape = {&sm.options,      &sm.shape,           &sm.strings,
                            FE_PRIM_SUBSMENU, FE_PRIM_SUBSMENUBAR, {FE_PRIM_POPUPFRAME, FE_PRIM_POPUPFRAME},
                            MENU_SLIDENONE};
    MENU_createoptionlist(&shape);
    // Needed even when the mode is unchanged, to set the flags and items of the new list.
    // LINEUP_applyprofile returns at once for a side whose source already matches.
    apply(mode.current);
}

int32_t run(void*, Control*, int32_t event)
{
    // The list sees the event first, so a changed mode is applied within the same call.
    const int32_t code = MENU_optionlistevent(&sm.options, event);
    if (mode.current != sm.applied) apply(mode.current);
    if (event == UI_PAUSE) {
        MENU_soundselect();
        SCREEN_back();
        return SCREEN_HANDLED;
    }
    return code;
}

void leave(void*)
{
    MENU_freeoptionlist(&sm.options);
    // Leaves sm.options.menu null, the state apply tests for.
    sm.options = {};
}

} // namespace

const ScreenDescriptor SUBS_screen = {enter, run, leave, HELP, "SUBSTITUTIONS", nullptr, SCREEN_DEFAULTBACKDROP,
                                      0xFF,  0,   0};

int32_t SUBS_open(int32_t controller)
{
    // Controllers 0 to 254 become the input controller; a negative number or 255 leaves the
    // present one.
    if (controller >= 0 && controller < 0xFF) SCREEN_setinputcontroller(controller);
    SCREEN_push(&SUBS_screen);
    return SCREEN_HANDLED;
}

int32_t SUBS_itemenabled(int32_t item)
{
    return item >= 0 && item < ITEMS ? sm.enabled[item] : 0;
}
