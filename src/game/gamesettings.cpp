// The in-game settings: GAMEsettings with the options that may change during
// a game, CAMERAsettings with the view seen live, and PENALTYlevels on a copy
// of the twelve shown penalty kinds' levels.
#include "game/gamesettings.h"
#include "frontend/controls.h"
#include "frontend/feprims.h"
#include "frontend/helpers.h"
#include "frontend/mainmenu.h"
#include "frontend/menu.h"
#include "frontend/menuctl.h"
#include "frontend/profilescreens.h"
#include "frontend/screen.h"
#include "frontend/toolkit.h"
#include "frontend/usersettings.h"
#include "game/options.h"
#include "game/pause.h"
#include "game/pauseint.h"
#include "game/penalty.h"
#include "game/pstat.h"
#include "game/state.h"
#include "onfield/camera.h"
#include "onfield/markers.h"
#include "onfield/usercontrol.h"

#include <algorithm>
#include <cstring>

namespace {

// Edits the settings of a running game through three screens, each driven by enter, run and exit
// hooks in a ScreenDescriptor. The settings list compares its choices with the array applied after
// an event and sends the differences to PAUSE_applysetting. The camera list applies and stores a
// view as the cursor reaches it, so leaving has nothing to confirm. The penalty list works on a
// private copy that reaches the PEN_ levels only on an accepting event. penaltyopener must be set
// before the penalty screen is pushed, because its enter and exit hooks read it to decide whether
// the user's stored levels take part.
constexpr const char* GAMEHELP =
    "~G ~I = MOVE CURSOR.|~H ~J = CHANGE OPTION.|ENTER = SELECT OPTION.|SPACEBAR, ESC = ~9.| |~2 OR ~3.@~4|   ~5|   "
    "LEFT/~8 ~9.|   ~6| |~1 OR ~3.@~G ~I = MOVE CURSOR.|~H ~J = CHANGE OPTION.|BUT2 = SELECT OPTION.|START, BUT3 = "
    "~9.| |~1 OR ~2.";
constexpr const char* CAMERAHELP = "~G ~I = MOVE CURSOR.|SPACEBAR, ENTER, ESC = SELECT VIEW.| |~2 OR ~3.@~4|   "
                                   "BUTTON = SELECT VIEW.|   LEFT/~8 ~9, ACCEPT VIEW.|   ~6| |~1 OR ~3.@~G ~I = MOVE "
                                   "CURSOR.|START, BUT2, BUT3 = SELECT VIEW.| |~1 OR ~2.";
constexpr const char* PENALTYHELP =
    "~G ~I = MOVE CURSOR.|~H ~J = INCREASE/DECREASE LEVEL.|LEFT/RIGHT SHIFT = ADJUST ALL LEVELS.|ESC = ~9, CANCEL "
    "CHANGES.|SPACEBAR, ENTER = ~9, ACCEPT CHANGES.| |~2 OR ~3.@~4|   LEFT/RIGHT ARROWS = INCREASE/DECREASE PENALTY "
    "LEVEL.|   ~7 ~9, CANCEL CHANGES.|   ~8 ~9, ACCEPT CHANGES.|   ~6| |~1 OR ~3.@~G ~I = MOVE CURSOR.|~H ~J = "
    "INCREASE/DECREASE LEVEL.|BUT5/BUT6 = ADJUST ALL LEVELS.";
constexpr uint8_t CHOICE = UI_ITEMCHOICE;
constexpr uint8_t CHOICES = 9;
constexpr int32_t HELMETCAM = 5;
constexpr int32_t GAMESTYLEARCADE = 1;
constexpr int32_t FROMGAME = 2;
constexpr int32_t FROMFRONTEND = 1;

// ---- GAMEsettings ---------------------------------------------------------------------------

ChoiceEntry SKILLS[3] = {{"PRO", 0}, {"ALL-PRO", 0}, {"KORVAK", 0}};
ChoiceEntry PASSING[2] = {{"NORMAL", 0}, {"DIRECTIONAL", 0}};
ChoiceEntry OFFON[2] = {{"OFF", 0}, {"ON", 0}};
ChoiceEntry LABELS[4] = {{"BY NAME", 0}, {"BY NUM", 0}, {"BY POS", 0}, {"NONE", 0}};
// Six rows share the OFFON entries; that works because each row's position is held in its own
// set's current and not in the entries.
ChoiceSet sets[CHOICES] = {{3, 0, SKILLS}, {2, 0, PASSING}, {2, 0, OFFON}, {2, 0, OFFON}, {2, 0, OFFON},
                           {4, 0, LABELS}, {2, 0, OFFON},   {2, 0, OFFON}, {2, 0, OFFON}};
// The choice last read from or sent to the game for each row; gamerun finds changed rows by
// comparing with it.
uint8_t applied[CHOICES] = {};

void cameraview(MenuItem*);
void penaltylevels(MenuItem*);
void setaudibles(MenuItem*);
void detaillevel(MenuItem*);

// The position in this table is the row number that PAUSE_settingvalue, PAUSE_applysetting and
// PAUSE_settingenabled switch on, so rows cannot be reordered here alone. The first nine carry a
// choice set; the rest carry a callback, for example row 10 for the penalty levels.
MenuItem items[FE_GAMESETTINGSROWS] = {
    {" ", CHOICE, UI_ITEMNOCALL, &sets[0], nullptr},  {" ", CHOICE, UI_ITEMNOCALL, &sets[1], nullptr},
    {" ", CHOICE, UI_ITEMNOCALL, &sets[2], nullptr},  {" ", CHOICE, UI_ITEMNOCALL, &sets[3], nullptr},
    {" ", CHOICE, UI_ITEMNOCALL, &sets[4], nullptr},  {" ", CHOICE, UI_ITEMNOCALL, &sets[5], nullptr},
    {" ", CHOICE, UI_ITEMNOCALL, &sets[6], nullptr},  {" ", CHOICE, UI_ITEMNOCALL, &sets[7], nullptr},
    {" ", CHOICE, UI_ITEMNOCALL, &sets[8], nullptr},  {"CAMERA VIEW", 0, 0, nullptr, cameraview},
    {"PENALTY LEVELS", 0, 0, nullptr, penaltylevels}, {"SET AUDIBLES", 0, 0, nullptr, setaudibles},
    {"DETAIL LEVEL", 0, 0, nullptr, detaillevel},
};

// strings points at the texts array of the same object, so a copied SettingsList would still refer
// to the first one's texts.
struct SettingsList {
    const char* texts[FE_MENUSLOTS];
    MessageLines strings;
    MenuSpec shape;
    OptionList options;
};
SettingsList game;

// State of row 7. Besides that row, cameraexit can turn it on.
uint8_t followswitch = 0;
int32_t followtarget = 0;
// FROMGAME keeps the penalty screen on the running game's levels; any other value, 0 included,
// makes it load and store the user's settings.
int32_t penaltyopener = 0;

void cameraview(MenuItem*)
{
    SCREEN_push(&PAUSE_camerascreen);
}

void penaltylevels(MenuItem*)
{
    // Set before the push, since penaltyenter chooses its source of levels by it.
    penaltyopener = FROMGAME;
    SCREEN_push(&PAUSE_penaltyscreen);
}

void setaudibles(MenuItem*)
{
    MessageBoxSpec box;
    MENU_clearmessagebox(&box);
    box.lines[0] = "SET AUDIBLES";
    box.buttons[0] = "OFFENSE";
    box.buttons[1] = "DEFENSE";
    box.flags = 1;
    // The answer follows the order of the buttons above; anything but 0 or 1 closes the box with
    // no audibles set.
    const int32_t answer = MENU_messagebox(&box);
    if (answer == 0)
        AUD_setoffense();
    else if (answer == 1)
        AUD_setdefense();
}

void detaillevel(MenuItem*)
{
    FE_detailingame();
}

// Reverses the MODES table in PAUSE_applysetting: mode 3 is choice 2, BY POS, and mode 2 is choice
// 3, NONE. The two tables must stay equal, or the row would reopen on another choice than the one
// picked. An unknown mode shows as choice 0.
uint8_t labelindex(int32_t mode)
{
    // The label modes in the order of the choices: name, number, position, none.
    constexpr int32_t MODES[4] = {0, 1, 3, 2};
    for (uint8_t i = 0; i < 4; ++i)
        if (MODES[i] == mode) return i;
    return 0;
}

void gameenter(void*)
{
    for (const char*& text : game.texts)
        text = nullptr;
    game.strings = {FE_MENUSLOTS, game.texts};
    // The live values are read before the list is created, so that it opens on them.
    for (int32_t row = 0; row < CHOICES; ++row)
        sets[row].current = static_cast<uint8_t>(PAUSE_settingvalue(row));
    // Starting with equal arrays means that merely opening the screen applies nothing.
    for (int32_t row = 0; row < CHOICES; ++row)
        applied[row] = sets[row].current;
    game.shape = {
        UI_MENUTWOCOLUMNS,   0,     nullptr,  0, FE_FIRSTSLOT, FE_secondslot(FE_GAMESETTINGSROWS), FE_GAMESETTINGSROWS,
        FE_GAMESETTINGSROWS, items, &items[0]};
    OptionListSpec shape = {&game.options,           &game.shape,
                            &game.strings,           FE_PRIM_GAMESETTINGS,
                            FE_PRIM_GAMESETTINGSBAR, {FE_PRIM_POPUPFRAME, FE_PRIM_POPUPFRAME},
                            MENU_SLIDENONE};
    MENU_createoptionlist(&shape);
    // Runs after MENU_createoptionlist because it needs the menu made there. Rows are checked once
    // per entry, not again while the screen is up.
    for (int32_t row = 0; row < FE_GAMESETTINGSROWS; ++row)
        if (PAUSE_settingenabled(row) == 0) UI_menuenableitem(game.options.menu, &items[row], 0);
}

int32_t gamerun(void*, Control*, int32_t event)
{
    // The list must take the event first, as this is what moves sets[row].current. If row 1 goes
    // from 0 to 1, the loop below sees 1 against 0 and applies it once.
    MENU_optionlistevent(&game.options, event);
    for (int32_t row = 0; row < CHOICES; ++row)
        if (sets[row].current != applied[row]) {
            // Without this the next event would apply the same choice again, and for row 8 that
            // would clear the presets once more.
            applied[row] = sets[row].current;
            PAUSE_applysetting(row, sets[row].current);
        }
    if (event == UI_PAUSE) {
        MENU_soundselect();
        SCREEN_back();
    }
    return SCREEN_HANDLED;
}

void gameexit(void*)
{
    MENU_freeoptionlist(&game.options);
}

// ---- CAMERAsettings -------------------------------------------------------------------------

void acceptview(MenuItem*);
// A row's index is the view number given to the camera and stored in the user settings, so
// reordering would change the meaning of stored values. HELMETCAM must stay the index of its row,
// 5.
MenuItem views[FE_CAMERAROWS] = {
    {"KORVAK CAM", 0, 0, nullptr, acceptview},      {"KORVAK CLASSIC CAM", 0, 0, nullptr, acceptview},
    {"SIDELINE CAM", 0, 0, nullptr, acceptview},    {"CLOSE UP CAM", 0, 0, nullptr, acceptview},
    {"KORVAK ZOOM CAM", 0, 0, nullptr, acceptview}, {"HELMET CAM", 0, 0, nullptr, acceptview},
    {"DIAGONAL CAM", 0, 0, nullptr, acceptview},    {"INVERSE DIAGONAL CAM", 0, 0, nullptr, acceptview},
    {"BLIMP CAM", 0, 0, nullptr, acceptview},
};
SettingsList camera;
// entryview stays at the view the screen opened on while shownview follows the cursor; cameraexit
// compares them.
int32_t entryview = 0, shownview = 0;

// The one way out for both accepting and ESC. No earlier view is put back, so the last one shown
// remains in force.
void cameraleave()
{
    MENU_soundselect();
    // Clears the held bit alone; the camera's other flags stay as they are.
    CAM_main.flags &= static_cast<uint8_t>(~CAMF_HELD);
    SCREEN_back();
}

void acceptview(MenuItem*)
{
    cameraleave();
}

void cameraenter(void*)
{
    PAUSE_showframe(0);
    // Read before PAUSE_enterview, which may rewrite the setting. With 5 stored and two humans,
    // that call stores 0 and returns 0; only this earlier 5 reveals that the camera still has to
    // be moved to view 0.
    const int32_t stored = USET_u8(USET_CAMERAVIEW);
    entryview = PAUSE_enterview();
    if (entryview != stored) PAUSE_applyview(entryview);
    shownview = entryview;
    for (const char*& text : camera.texts)
        text = nullptr;
    camera.strings = {FE_MENUSLOTS, camera.texts};
    camera.shape = {
        UI_MENUSOUNDS, 0,     nullptr,          0, FE_FIRSTSLOT, FE_secondslot(FE_CAMERAROWS), FE_CAMERAROWS,
        FE_CAMERAROWS, views, &views[entryview]};
    OptionListSpec shape = {&camera.options,           &camera.shape,           &camera.strings, FE_PRIM_CAMERASETTINGS,
                            FE_PRIM_CAMERASETTINGSBAR, {FE_PRIM_MENUPOPUP, -1}, MENU_SLIDENONE};
    MENU_createoptionlist(&shape);
    if (PAUSE_helmetallowed() == 0) UI_menuenableitem(camera.options.menu, &views[HELMETCAM], 0);
}

int32_t camerarun(void*, Control*, int32_t event)
{
    // Taken before the list sees the event, so that these exits also pass through cameraleave and
    // release the held camera.
    if (event == UI_ESC || event == UI_PAUSE) {
        cameraleave();
        return SCREEN_HANDLED;
    }
    const int32_t code = MENU_optionlistevent(&camera.options, event);
    // The view under the cursor is shown at once; the list's shape keeps only
    // the item it opened on.
    const MenuItem* current = camera.options.menu != nullptr ? UI_menucurrentitem(camera.options.menu) : nullptr;
    // The distance from the start of views is the view number: HELMET CAM gives 5. With no menu or
    // no current item, the shown view is kept.
    const auto view = current != nullptr ? static_cast<int32_t>(current - views) : shownview;
    // Events that leave the cursor on the same row do not set and store the view again.
    if (view != shownview && view >= 0 && view < FE_CAMERAROWS) {
        shownview = view;
        PAUSE_applyview(view);
    }
    return code;
}

void cameraexit(void*)
{
    MENU_freeoptionlist(&camera.options);
    PAUSE_showframe(1);
    // Arriving at HELMET CAM from another view turns the follow switch on: entry 0 and exit 5 set
    // it. Entry 5 and exit 5 leave it alone, so a player who had switched it off keeps that
    // choice.
    if (shownview == HELMETCAM && entryview != HELMETCAM) followswitch = 1;
}

// ---- PENALTYlevels --------------------------------------------------------------------------

constexpr int32_t PENALTYROWS = 12;
// Rows do not run in kind order: row 6 is kind 16, row 8 is kind 6. A row must go through this
// table before it is used with PEN_getlevel or PEN_setlevel.
constexpr int32_t ROWKINDS[PENALTYROWS] = {0, 1, 2, 3, 4, 5, 16, 17, 6, 7, 8, 9};
int8_t levels[PENALTYROWS] = {};
int32_t penaltyrow = 0;

// Goes by kind and not by row, so kinds that have no row on the screen are loaded too.
void loadfromsettings()
{
    for (uint32_t kind = 0; kind < USET_PENALTYKINDS; ++kind)
        PEN_setlevel(static_cast<int32_t>(kind), USET_u8(USET_PENALTIES + kind));
}

void penaltyenter(void*)
{
    // A game in progress keeps the levels it is being played with; otherwise the user's stored
    // ones are brought in before the rows are copied.
    if (penaltyopener != FROMGAME) loadfromsettings();
    for (int32_t row = 0; row < PENALTYROWS; ++row)
        levels[row] = static_cast<int8_t>(PEN_getlevel(ROWKINDS[row]));
    penaltyrow = 0;
}

int32_t penaltyrun(void*, Control*, int32_t event)
{
    PAUSE_penaltyevent(levels, &penaltyrow, event);
    // Only here does the edited copy reach the game. ESC below leaves without this loop, and that
    // is the whole of the cancel.
    if (event == UI_SELECT || event == UI_PAUSE) {
        for (int32_t row = 0; row < PENALTYROWS; ++row)
            PEN_setlevel(ROWKINDS[row], levels[row]);
        MENU_soundselect();
        SCREEN_back();
    } else if (event == UI_ESC) {
        MENU_soundselect();
        SCREEN_back();
    }
    return SCREEN_HANDLED;
}

void penaltyexit(void*)
{
    // Runs after ESC as well, but then no edit has been passed to PEN_setlevel. Levels changed
    // from within a game are not written to the user settings.
    if (penaltyopener != FROMGAME)
        for (uint32_t kind = 0; kind < USET_PENALTYKINDS; ++kind)
            USET_setu8(USET_PENALTIES + kind, static_cast<uint8_t>(PEN_getlevel(static_cast<int32_t>(kind))));
    penaltyopener = 0;
}

bool arcade()
{
    return GAME_state.style == GAMESTYLEARCADE;
}

// Counts slots up to the first 0xFF, so the used ones must be packed at the front: 2, 0xFF, 3
// counts as one human.
int32_t humans()
{
    int32_t n = 0;
    while (n < 16 && GAME_state.activecontrollers[n] != 0xFF)
        ++n;
    return n;
}

} // namespace

ScreenDescriptor PAUSE_gamesettingsscreen = {
    gameenter, gamerun, gameexit, GAMEHELP, "GAMEsettings", nullptr, SCREEN_DEFAULTBACKDROP, 0xFF, 0, 0};
// SCREEN_ESCSTAYS goes with camerarun handling ESC itself, as leaving must clear CAMF_HELD.
ScreenDescriptor PAUSE_camerascreen = {
    cameraenter, camerarun, cameraexit,     CAMERAHELP, "CAMERAsettings", nullptr, SCREEN_DEFAULTBACKDROP,
    0xFF,        0,         SCREEN_ESCSTAYS};
ScreenDescriptor PAUSE_penaltyscreen = {
    penaltyenter,           penaltyrun, penaltyexit, PENALTYHELP,    "PENALTYlevels", nullptr,
    SCREEN_DEFAULTBACKDROP, 0xFF,       0,           SCREEN_ESCSTAYS};

// The front end's game options open the same screen on the user's levels.
void GAME_penaltylevels()
{
    penaltyopener = FROMFRONTEND;
    SCREEN_push(&PAUSE_penaltyscreen);
}

void PAUSE_opensettings()
{
    SCREEN_push(&PAUSE_gamesettingsscreen);
}

void PAUSE_setsubcontrollers(uint8_t controller)
{
    PAUSE_gamesettingsscreen.inputcontroller = controller;
    PAUSE_camerascreen.inputcontroller = controller;
}

int32_t PAUSE_settingvalue(int32_t row)
{
    switch (row) {
    case 0:
        // SKILLS has three entries, so a stored 7 shows as 2. The stored value is untouched until
        // the row is changed, since applied starts from the same clamped number.
        return std::clamp<int32_t>(GAME_state.skill, 0, 2);
    case 1:
        return GAME_options.passing != 0 ? 1 : 0;
    case 2:
        return GAME_state.injurieson != 0 ? 1 : 0;
    case 3:
        return GAME_options.commentary != 0 ? 1 : 0;
    case 4:
        return GAME_state.fatigueon != 0 ? 1 : 0;
    case 5:
        return labelindex(USER_markers.labelmode);
    case 6:
        return PSTAT_highlighton != 0 ? 1 : 0;
    case 7:
        return followswitch;
    case 8:
        return USER_state.presetoption != 0 ? 1 : 0;
    default:
        return 0;
    }
}

void PAUSE_applysetting(int32_t row, int32_t choice)
{
    // For the two-way rows; skill and labels use choice itself.
    const auto on = static_cast<uint8_t>(choice != 0 ? 1 : 0);
    switch (row) {
    case 0:
        GAME_state.skill = static_cast<int16_t>(choice);
        break;
    case 1:
        GAME_options.passing = on;
        break;
    case 2:
        if (on != 0)
            INJ_enable();
        else
            INJ_disable();
        break;
    case 3:
        GAME_options.commentary = on;
        break;
    case 4:
        GAME_state.fatigueon = on;
        break;
    case 5: {
        constexpr int32_t MODES[4] = {0, 1, 3, 2};
        // Choice 2, BY POS, becomes mode 3; the clamp keeps the index inside the table.
        USER_setlabelmode(MODES[std::clamp(choice, 0, 3)]);
        break;
    }
    case 6:
        PSTAT_highlighton = on;
        break;
    case 7:
        followswitch = on;
        if (on == 0) followtarget = 0;
        break;
    case 8:
        USER_state.presetoption = on;
        // Clears the presets whichever way the option is turned, so none carries over from the
        // other state.
        std::memset(USER_state.presets, USER_NONE, sizeof USER_state.presets);
        break;
    default:
        break;
    }
}

int32_t PAUSE_settingenabled(int32_t row)
{
    // The conditional covers the whole test: exactly one human and no live ball.
    if (row == 7) return humans() == 1 && (GAME_play.flags & PLAY_BALLLIVE) == 0 ? 1 : 0;
    // Arcade style locks injuries, fatigue and the penalty levels.
    if (arcade() && (row == 2 || row == 4 || row == 10)) return 0;
    return 1;
}

int32_t PAUSE_helmetallowed()
{
    if (humans() > 1) return 0;
    if (GAME_state.kind == GAMEKIND_PRACTICE && (GAME_state.practiceeditor == 1 || GAME_state.practiceeditor == 2))
        return 0;
    return 1;
}

int32_t PAUSE_enterview()
{
    int32_t view = USET_u8(USET_CAMERAVIEW);
    // A stored 200 gives view 0. The setting is not corrected here, but cameraenter sees the
    // difference and applies view 0, which stores it.
    if (view >= FE_CAMERAROWS) view = 0;
    if (view == HELMETCAM && humans() > 1) {
        view = 0;
        USET_setu8(USET_CAMERAVIEW, 0);
    }
    return view;
}

// Storing along with showing is what makes browsing the camera list change the user's setting.
void PAUSE_applyview(int32_t view)
{
    CAM_setview(&CAM_main, view);
    USET_setu8(USET_CAMERAVIEW, static_cast<uint8_t>(view));
}

void PAUSE_penaltyevent(int8_t* rowlevels, int32_t* row, int32_t event)
{
    const int32_t before = *row;
    bool changed = false;
    auto step = [&](int32_t r, int32_t by) {
        // A step outside 0 to 8 is dropped for that row alone. When all rows move, differences can
        // be lost: 7 and 8 raised once become 8 and 8, and lowering once then gives 7 and 7.
        const int32_t level = rowlevels[r] + by;
        if (level < 0 || level > 8) return;
        rowlevels[r] = static_cast<int8_t>(level);
        changed = true;
    };
    switch (event) {
    case UI_UP:
        *row = std::max(0, *row - 1);
        break;
    case UI_DOWN:
        *row = std::min(PENALTYROWS - 1, *row + 1);
        break;
    case UI_LEFT:
        step(*row, -1);
        break;
    case UI_RIGHT:
        step(*row, 1);
        break;
    case UI_BUTTON5:
        for (int32_t r = 0; r < PENALTYROWS; ++r)
            step(r, -1);
        break;
    case UI_BUTTON6:
        for (int32_t r = 0; r < PENALTYROWS; ++r)
            step(r, 1);
        break;
    default:
        break;
    }
    // Silent when nothing moved, as with UI_UP on row 0 or UI_LEFT at level 0.
    if (changed || *row != before) MENU_soundmove();
}

int32_t CAM_followsplayer()
{
    return followswitch;
}

int32_t CAM_followedplayer()
{
    return followtarget;
}
