// "PROFILEoptions", the hub of the current profile's editing, and the main
// menu's two profile actions with the front-end values they keep; "CREATE
// PLAY" hands the profile's team to a practice game of the play editor.
#include "frontend/controls.h"
#include "frontend/femode.h"
#include "frontend/feprims.h"
#include "frontend/helpers.h"
#include "frontend/menu.h"
#include "frontend/menuctl.h"
#include "frontend/profilescreens.h"
#include "frontend/screen.h"
#include "frontend/toolkit.h"
#include "game/penalty.h"
#include "game/setup.h"
#include "game/state.h"
#include "input/ctrl.h"
#include "league/roster.h"
#include "plays/editor.h"
#include "plays/profile.h"

#include <cstdio>
#include <cstring>

namespace {

// Shows the current profile's name, team and playbook beside a menu whose actions open the editing
// screens. FE_profilenew and FE_profilefiles first save the game's style, kinds and teams in kept,
// because enter here overwrites several of them. leave deselects the profile, tears down the scene
// and puts those values back, once the question asked by run is answered YES or NO.
// FE_profilecreateplay goes another way: it sets up a practice game and ends the screens without
// restoring.
constexpr uint32_t WORKSLOTS = 181;
constexpr uint8_t ROWS = 5;
constexpr int16_t KIND_PROFILESCENE = 2;
constexpr uint8_t STYLE_TRADITIONAL = 0;
constexpr int16_t PRACTICE_STADIUM = 120;
constexpr uint8_t PRACTICE_OFFENSE = 1;
constexpr int16_t EDITOR_CREATE = 1;

constexpr const char* HELP = "~G ~I = MOVE CURSOR.|ENTER = SELECT OPTION.|SPACEBAR, ESC = USER PROFILE SAVE OPTIONS.| "
                             "|~2 OR ~3.@~4|   ~5|   LEFT/~8 USER PROFILE SAVE OPTIONS.|   ~6| |~1 OR ~3.@~G ~I = MOVE "
                             "CURSOR.|BUT2 = SELECT OPTION.|START, BUT3 = USER PROFILE SAVE OPTIONS.| |~1 OR ~2.";

// What "NEW" and "LOAD/SAVE/DELETE" keep for the way back.
struct Kept {
    uint8_t style;
    uint16_t setupkind;
    int16_t statekind;
    uint16_t teams[2];
};
Kept kept = {};

// Must run before the profile screens open, as afterwards the fields may already hold the scene's
// values.
void keep()
{
    kept = {GAME_state.style, GAME_setup.kind, GAME_state.kind, {GAME_setup.teams[0], GAME_setup.teams[1]}};
}

void customaction(MenuItem*)
{
    PBED_open();
}
void createaction(MenuItem*)
{
    FE_profilecreateplay();
}
void audiblesaction(MenuItem*)
{
    MessageBoxSpec box;
    MENU_clearmessagebox(&box);
    box.lines[0] = "SET AUDIBLES";
    box.buttons[0] = "OFFENSE";
    box.buttons[1] = "DEFENSE";
    int32_t side = MENU_messagebox(&box);
    // Any other answer, such as ESC, sets nothing.
    if (side == 0)
        AUD_setoffense();
    else if (side == 1)
        AUD_setdefense();
}
void subsaction(MenuItem*)
{
    // 0xFF means that no controller is known, and controller 0 stands in.
    SUBS_open(SCREEN_inputcontroller() == 0xFF ? 0 : SCREEN_inputcontroller());
}
void editaction(MenuItem*)
{
    SCREEN_push(&FE_editprofilescreen);
}

MenuItem items[ROWS] = {{"CUSTOM PLAYBOOKS", 0, UI_ITEMSKIP, nullptr, customaction},
                        {"CREATE PLAY", 0, UI_ITEMSKIP, nullptr, createaction},
                        {"SET AUDIBLES", 0, UI_ITEMSKIP, nullptr, audiblesaction},
                        {"SUBSTITUTIONS", 0, UI_ITEMSKIP, nullptr, subsaction},
                        {"EDIT PROFILE", 0, UI_ITEMSKIP, nullptr, editaction}};
const char* texts[FE_MENUSLOTS] = {};
MessageLines strings = {FE_MENUSLOTS, texts};
MenuSpec shape = {UI_MENUSOUNDS, 0, nullptr, 0, FE_FIRSTSLOT, FE_secondslot(ROWS), ROWS, ROWS, items, nullptr};
OptionList options = {};
const OptionListSpec OPTIONS = {
    &options,      &shape, &strings, FE_PRIM_PROFILEOPTIONS, FE_PRIM_PROFILEOPTIONSBAR, {FE_PRIM_MENUPOPUP, -1},
    MENU_SLIDENONE};
// Kept outside showinfo because texts stores pointers to these buffers.
char infotexts[3][32] = {};

void showinfo()
{
    uint8_t team = PROF_curteam();
    uint16_t book = PROF_curplaybook();
    const char* teamname = ROSTER_teamname(team);
    // Below PROF_GLOBALBOOK a playbook number is a team number, so the roster names it.
    const char* bookname = book >= PROF_GLOBALBOOK ? "GLOBAL" : ROSTER_teamname(book);
    std::snprintf(infotexts[0], sizeof infotexts[0], "%s", PROF_current() ? PROF_name(PROF_current()) : "");
    std::snprintf(infotexts[1], sizeof infotexts[1], "%s", teamname ? teamname : "");
    std::snprintf(infotexts[2], sizeof infotexts[2], "%s", bookname ? bookname : "");
    for (uint32_t i = 0; i < 3; i++) {
        // Slots count from 1 and the array from 0, hence the - 1 here and not in the release
        // below.
        texts[FE_PROFILEINFOSLOT - 1 + i] = infotexts[i];
        if (options.text) prmReleaseSlot(options.text, static_cast<int32_t>(FE_PROFILEINFOSLOT + i));
    }
}

// Leaving the options: no profile current, no scene, the kept values back.
void leave()
{
    PROF_deselect();
    FE_scenetear(1);
    FE_profilerestore();
}

void enter(void* work)
{
    // The style and both kinds are set before FE_scenebuild, so the scene is built with them in
    // place. leave undoes them through the kept values.
    GAME_state.style = STYLE_TRADITIONAL;
    GAME_setup.kind = KIND_PROFILESCENE;
    GAME_state.kind = KIND_PROFILESCENE;
    MENU_initslots(static_cast<intptr_t*>(work), WORKSLOTS);
    options = {};
    MENU_createoptionlist(&OPTIONS);
    FE_scenebuild(1);
    // Follows the creation of the option list, whose text slots it releases.
    showinfo();
    if (options.menu) UI_setfocus(options.menu);
}

int32_t run(void*, Control*, int32_t event)
{
    MENU_optionlistevent(&options, event);
    // Other events end with the option list; only these two ask about leaving.
    if (event != UI_ESC && event != UI_PAUSE) return SCREEN_HANDLED;
    MessageBoxSpec box;
    MENU_clearmessagebox(&box);
    box.lines[0] = "THE CURRENT PROFILE HAS NOT BEEN SAVED.";
    box.lines[1] = "WOULD YOU LIKE TO SAVE THIS PROFILE?";
    box.buttons[0] = "YES";
    box.buttons[1] = "NO";
    box.buttons[2] = "CANCEL";
    int32_t answer = MENU_messagebox(&box);
    // YES does not save by itself but opens the profile files screen in place of this one. CANCEL
    // and ESC change nothing and stay here.
    if (answer == 0) {
        leave();
        SCREEN_replace(&FE_playbookprofilescreen);
    } else if (answer == 1) {
        leave();
        SCREEN_back();
    }
    return SCREEN_HANDLED;
}

void exitscreen(void*)
{
    // The kept values are not restored here but in leave, so the practice settings made by CREATE
    // PLAY are not overwritten.
    MENU_freeoptionlist(&options);
    options = {};
}

} // namespace

const ScreenDescriptor FE_profileoptionsscreen = {
    enter, run, exitscreen, HELP, "PROFILEoptions", nullptr, SCREEN_DEFAULTBACKDROP, 0xFF, 0, SCREEN_ESCSTAYS};

int32_t FE_profilenew()
{
    keep();
    if (PROF_count() < static_cast<int32_t>(PROF_MAX)) {
        // With no profile current, the edit screen starts from its defaults and creates a profile
        // when accepted.
        PROF_deselect();
        SCREEN_push(&FE_editprofilescreen);
        return SCREEN_HANDLED;
    }
    MessageBoxSpec box;
    MENU_clearmessagebox(&box);
    box.lines[0] = "THE MAXIMUM NUMBER OF PLAYBOOK PROFILES";
    box.lines[1] = "ARE IN MEMORY.  YOU MUST REMOVE ONE";
    box.lines[2] = "BEFORE CREATING A NEW PROFILE.";
    box.buttons[0] = "REMOVE PROFILE";
    box.buttons[1] = "CANCEL";
    box.flags = 1;
    // Removing a profile does not resume the creation; the user has to choose NEW again. CANCEL
    // and ESC open nothing.
    if (MENU_messagebox(&box) == 0) SCREEN_push(&FE_playbookprofilescreen);
    return SCREEN_HANDLED;
}

int32_t FE_profilefiles()
{
    keep();
    SCREEN_push(&FE_playbookprofilescreen);
    return SCREEN_HANDLED;
}

// kept is not cleared, so this can run again after another profile has been edited from the files
// screen. It must follow a keep.
void FE_profilerestore()
{
    GAME_state.style = kept.style;
    GAME_setup.kind = kept.setupkind;
    GAME_state.kind = kept.statekind;
    GAME_setup.teams[0] = kept.teams[0];
    GAME_setup.teams[1] = kept.teams[1];
}

int32_t FE_profilecreateplay()
{
    // A scene may not have been built, so the flag is checked before tearing it down.
    if (FE_sceneflags & FE_SCENEBUILT) FE_scenetear(0);
    // Replaces the scene kind that enter stored in both places, so setup and state agree on a
    // practice game.
    GAME_setup.kind = GAMEKIND_PRACTICE;
    GAME_state.kind = GAMEKIND_PRACTICE;
    GAME_state.practiceeditor = EDITOR_CREATE;
    GAME_state.nextweather = 0;
    GAME_state.stadium = PRACTICE_STADIUM;
    GAME_state.practicekind = PRACTICE_OFFENSE;
    GAME_state.practicedefenceoff = 0;
    GAME_state.practiceflag = 0;
    // The practice state is optional and may be null.
    if (EDIT_practicestate) {
        EDIT_practicestate->saved = 1;
        EDIT_practicestate->aftersaved = 0;
    }
    // The user's controller plays side 0 as the practice controller; no
    // controller is listed as a human side of the game.
    uint8_t user = SCREEN_inputcontroller();
    // Also catches 0xFF, so user is a valid index for the write below.
    if (user >= CTRL_SLOTS) user = 0;
    std::memset(GAME_state.controllers, 0xFF, sizeof GAME_state.controllers);
    std::memset(GAME_state.activecontrollers, 0xFF, sizeof GAME_state.activecontrollers);
    // Has to come after the fills, which would overwrite it. For user 2, entry 2 becomes 0 and the
    // others stay 0xFF.
    GAME_state.controllers[user] = 0;
    INJ_disable();
    // The screens end; the front end's teardown starts the practice game.
    SCREEN_push(nullptr);
    return SCREEN_HANDLED;
}
