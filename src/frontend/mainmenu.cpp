// The main menu of the demo: every row shown, GAME STYLE and SYSTEM SETTINGS
// enabled, SPACEBAR starting the default saved game, ESC closing the
// program; with the controller list of "CONFIGURE CONTROLLER", the version
// text and the screen-resolution detection.
#include "frontend/mainmenu.h"

#include "frontend/controls.h"
#include "frontend/ctrlselect.h"
#include "frontend/femode.h"
#include "frontend/feprims.h"
#include "frontend/filekinds.h"
#include "frontend/frontend.h"
#include "frontend/helpers.h"
#include "frontend/menu.h"
#include "frontend/menuctl.h"
#include "frontend/optionscreens.h"
#include "frontend/popup.h"
#include "frontend/profilescreens.h"
#include "frontend/recordsview.h"
#include "frontend/saveslot.h"
#include "frontend/toolkit.h"
#include "frontend/usersettings.h"
#include "game/savedgame.h"
#include "game/setup.h"
#include "game/state.h"
#include "graphics/display.h"
#include "graphics/object.h"
#include "graphics/picture.h"
#include "host/window.h"
#include "input/ctrl.h"
#include "input/device.h"
#include "league/roster.h"
#include "league/rosteredits.h"
#include "league/season.h"
#include "platform/app.h"
#include "platform/archive.h"
#include "platform/bytes.h"
#include "platform/heap.h"
#include "platform/report.h"
#include "platform/save.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr int32_t SAVEDGAMEENTRY = 88;
// The saved game's image starts this many bytes into the archive entry. FE_startgame adds it both
// to the size check and to the pointer it checks and stores, so the two stay in step.
constexpr uint32_t SAVEDGAMEHEADER = 24;
constexpr uint32_t HOLDINGDIRECTORY = 1080;
constexpr int16_t KIND_MENUGAME = 8;
constexpr int32_t SELECTMODEMENU = 8;
constexpr const char* VERSION = "V1.02D";
constexpr int16_t VERSIONX = 560, VERSIONY = 448;
constexpr int16_t VERSIONDEPTH = 7;
constexpr uint32_t WORKSLOTS = 181;
// FE_mainrun sets this word of the screen's work to 0 at the end of every event. It has to stay
// below WORKSLOTS, the number of words FE_mainenter prepares.
constexpr uint32_t WORKWORD = 7;
constexpr uint32_t PRODUCTCHARS = 40;

ChoiceEntry MODES[] = {{"DEMO GAME", 0}};
ChoiceEntry STYLES[] = {{"TRADITIONAL", 0}, {"ARCADE", 0}, {"ONE BUTTON", 0}};
// The order must match QUARTERSECONDS, because the chosen index is looked up there: index 4 is "5
// MINUTES" and gives 300.
ChoiceEntry QUARTERS[] = {{"1 MINUTE", 0},   {"2 MINUTES", 0},  {"3 MINUTES", 0},  {"4 MINUTES", 0},
                          {"5 MINUTES", 0},  {"6 MINUTES", 0},  {"7 MINUTES", 0},  {"8 MINUTES", 0},
                          {"9 MINUTES", 0},  {"10 MINUTES", 0}, {"11 MINUTES", 0}, {"12 MINUTES", 0},
                          {"13 MINUTES", 0}, {"14 MINUTES", 0}, {"15 MINUTES", 0}};
// Seconds of each QTR LENGTH choice.
constexpr uint16_t QUARTERSECONDS[15] = {60, 120, 180, 240, 300, 360, 420, 480, 540, 600, 660, 720, 780, 840, 900};
void profilenew(int32_t)
{
    FE_profilenew();
}
void profilefiles(int32_t)
{
    FE_profilefiles();
}
ChoiceEntry PROFILES[] = {{"NEW", 0, profilenew}, {"LOAD/SAVE/DELETE", 0, profilefiles}};
ChoiceEntry REMOTE[] = {{"IPX", 0}, {"TCP/IP", 0}, {"SERIAL", 0}, {"MODEM", 0}};

// In each set the first number must equal the length of its entry array and the second is the
// current index. quarterset starts at 4, "5 MINUTES", the same index FE_mainstate falls back to.
ChoiceSet modeset = {1, 0, MODES};
ChoiceSet styleset = {3, 0, STYLES};
ChoiceSet quarterset = {15, 4, QUARTERS};
ChoiceSet profileset = {2, 0, PROFILES};
ChoiceSet remoteset = {4, 0, REMOTE};

// The wrappers below fit functions that return a result to the menu's action type; the result is
// dropped.
void startgameaction(MenuItem*)
{
    FE_startgame();
}
void gameoptionsaction(MenuItem*)
{
    FE_gameoptions();
}
void nothingaction(MenuItem*) {}
// The row stays disabled; its action is the records' launcher all the same.
void recordsaction(MenuItem*)
{
    FE_recordsopen(0);
}
void filesaction(MenuItem*)
{
    FE_filesgameinfo();
}
void systemaction(MenuItem*)
{
    FE_systemsettings();
}

constexpr uint8_t CHOICE = UI_ITEMCHOICE;
constexpr uint8_t SKIP = UI_ITEMSKIP;
constexpr uint8_t NOCALL = UI_ITEMNOCALL;

// A row's position is its identity: ENABLED and the ROW constants index this table, so inserting
// or moving a row means changing them as well.
MenuItem mainitems[FE_MAINROWS] = {
    {"START GAME", 0, SKIP, nullptr, startgameaction},
    {"GAME MODE", CHOICE, SKIP | NOCALL, &modeset, nullptr},
    {"GAME STYLE", CHOICE, SKIP | NOCALL, &styleset, nullptr},
    {"QTR LENGTH", CHOICE, SKIP | NOCALL, &quarterset, nullptr},
    {"PLAYBOOK PROFILE", CHOICE | UI_ITEMPOPUP | UI_ITEMCALL, SKIP, &profileset, nullptr},
    {"GAME OPTIONS", 0, SKIP, nullptr, gameoptionsaction},
    {"FRONT OFFICE", 0, SKIP, nullptr, nothingaction},
    {"ALL - TIME RECORDS", 0, SKIP, nullptr, recordsaction},
    {"REMOTE PLAY", CHOICE | UI_ITEMPOPUP, SKIP | NOCALL, &remoteset, nullptr},
    {"SAVE / LOAD", 0, SKIP, nullptr, filesaction},
    {"KORVAK 101", 0, SKIP, nullptr, nothingaction},
    {"SYSTEM SETTINGS", 0, SKIP, nullptr, systemaction},
    {"CREDITS", 0, SKIP, nullptr, nothingaction},
};
[[maybe_unused]] constexpr int32_t ROWSTYLE = 2, ROWQUARTER = 3, ROWSYSTEM = 11;
// The rows the demo lets the cursor stop on.
constexpr bool ENABLED[FE_MAINROWS] = {false, false, true, false, false, false, false,
                                       false, false, true, false, true,  false};

const char* maintexts[FE_MENUSLOTS] = {};
MessageLines mainstrings = {FE_MENUSLOTS, maintexts};
MenuSpec mainspec = {UI_MENUTWOCOLUMNS | UI_MENUSOUNDS, 0,           nullptr,     0,         FE_FIRSTSLOT,
                     FE_secondslot(FE_MAINROWS),        FE_MAINROWS, FE_MAINROWS, mainitems, &mainitems[ROWSTYLE]};
// MAINLIST points here. FE_mainenter creates the list, FE_mainrun passes it the events and
// FE_mainexit frees it.
OptionList mainlist = {};
const OptionListSpec MAINLIST = {
    &mainlist, &mainspec, &mainstrings, FE_PRIM_MAINMENU, FE_PRIM_MAINMENUBAR, {FE_PRIM_MENUPOPUP, -1}, MENU_SLIDENONE};
// Set only between showversion and parkversion. Both test it, so a repeated call of either does
// nothing.
DisplayObject* versiontext = nullptr;

// ---- the controller list ----------------------------------------------------------------------

ChoiceEntry controllerentries[CTRL_SLOTS] = {};
// The entries handed to FE_setcontrollerlist point into these buffers, so they have static storage
// and outlive buildcontrollerlist.
char controllertexts[CTRL_SLOTS][FE_ENTRYCHARS + 1] = {};
// Keyboards count from 1, so a keyboard's negative value can't be confused with slot 0.
int32_t controllertargets[CTRL_SLOTS] = {}; // slot, or -(keyboard number)

void configentry(uint32_t n)
{
    int32_t target = controllertargets[n];
    if (target < 0)
        FE_configkeyboard(-target);
    else
        FE_configcontroller(target);
}

// The entry number is compiled into each routine, since the argument a choice routine receives is
// ignored here.
template <uint32_t N>
void configroutine(int32_t)
{
    configentry(N);
}

// Exactly sixteen routines are listed. A larger CTRL_SLOTS would leave null routines at the end,
// and a smaller one would not compile.
const ChoiceRoutine CONFIGROUTINES[CTRL_SLOTS] = {
    configroutine<0>,  configroutine<1>,  configroutine<2>,  configroutine<3>, configroutine<4>,  configroutine<5>,
    configroutine<6>,  configroutine<7>,  configroutine<8>,  configroutine<9>, configroutine<10>, configroutine<11>,
    configroutine<12>, configroutine<13>, configroutine<14>, configroutine<15>};

// Fills texts, targets and entries side by side under one index. With a keyboard, a mouse and a
// joystick in slots 0 to 2, the list has two entries: number 1 with target -1 and number 2 with
// target 2.
void buildcontrollerlist()
{
    uint32_t count = 0;
    int32_t keyboards = 0;
    for (uint32_t slot = 0; slot < CTRL_slotcount && slot < CTRL_SLOTS; slot++) {
        const ControllerSlot& s = CTRL_slots[slot];
        // Skipped before count moves on, so the entry numbers stay consecutive although the slot
        // numbers have a gap.
        if (s.kind == CTRL_KINDMOUSE) continue;
        char product[PRODUCTCHARS + 1] = {};
        CTRL_devicename(s.device, product, sizeof product);
        FE_controllerentrytext(static_cast<int32_t>(count + 1), product, controllertexts[count]);
        controllertargets[count] = s.kind == CTRL_KINDKEYBOARD ? -(++keyboards) : static_cast<int32_t>(slot);
        controllerentries[count] = {controllertexts[count], 0, CONFIGROUTINES[count]};
        count++;
    }
    FE_setcontrollerlist(controllerentries, static_cast<uint8_t>(count));
}

void setrows(Control* menu)
{
    for (int32_t row = 0; row < FE_MAINROWS; row++)
        UI_menuenableitem(menu, &mainitems[row], ENABLED[row] ? 1 : 0);
}

void showversion(ScreenManager* manager)
{
    if (versiontext) return;
    PictureCreate create;
    create.flags = PIC_TEXT;
    create.text = VERSION;
    create.font = static_cast<int16_t>(FE_state.fonts[2]);
    create.depth = VERSIONDEPTH;
    create.x = VERSIONX;
    create.y = VERSIONY;
    versiontext = OBJ_create(manager->screenlayer, PIC_TYPE, &create);
    if (versiontext) PIC_show(versiontext);
}

// Moves the text from the screen's layer to the root layer and forgets it; the next showversion
// creates a new object.
void parkversion(ScreenManager* manager)
{
    if (!versiontext) return;
    PIC_hide(versiontext);
    OBJ_unlink(manager->screenlayer, versiontext);
    OBJ_link(OBJ_rootlayer, versiontext);
    versiontext = nullptr;
}

} // namespace

// Keyboard, mouse and joystick help, '@' between them.
constexpr const char* MAINHELP = "UP/DOWN = CHOOSE AN OPTION.|LEFT/RIGHT = CHANGE IT.|ENTER = SELECT THAT OPTION.|"
                                 "SPACEBAR = START THE DEMO GAME.|ESC = RETURN TO LAUNCHER.@~4|~5|~6@~3";

const ScreenDescriptor FE_mainmenuscreen = {
    FE_mainenter, FE_mainrun, FE_mainexit, MAINHELP, "MAINmenu", nullptr, SCREEN_DEFAULTBACKDROP, 0xFF, 0, 0};

// Upper-cases the name, shortens known product names and cuts the numbered result. "Microsoft
// SideWinder Precision" at position 2 becomes "2 - SIDEWINDER PRECISION". The out buffer needs
// FE_ENTRYCHARS + 1 bytes.
void FE_controllerentrytext(int32_t position, const char* product, char* out)
{
    char name[PRODUCTCHARS + 1];
    uint32_t n = 0;
    for (; n < PRODUCTCHARS && product[n]; n++)
        name[n] = static_cast<char>(product[n] >= 'a' && product[n] <= 'z' ? product[n] - 32 : product[n]);
    // n is at most PRODUCTCHARS here, so the terminator still fits in the array.
    name[n] = 0;
    const char* shown = name;
    // The two longer prefixes must be tested before plain "microsoft", which would match them too.
    // That last case skips ten characters, the word and the space after it, and shows nothing when
    // no more follows.
    if (BYTES_ibegins(name, "microsoft sidewinder force"))
        shown = "MS FORCE FEEDBACK PRO";
    else if (BYTES_ibegins(name, "microsoft sidewinder freestyle"))
        shown = "MS FREESTYLE PRO";
    else if (BYTES_ibegins(name, "microsoft"))
        shown = n > 10 ? name + 10 : "";
    char text[64];
    // The number takes at most 11 characters, the separator 3 and the name 40, so 64 bytes hold
    // the whole text and the only cut is the one to FE_ENTRYCHARS below.
    std::snprintf(text, sizeof text, "%d - %s", position, shown);
    size_t length = strnlen(text, FE_ENTRYCHARS);
    std::memcpy(out, text, length);
    out[length] = 0;
}

// The order matters: the restore puts the backup into the choice sets before the menu is created
// from them, and the refresh needs the finished menu to enable and redraw its rows.
void FE_mainenter(void* work)
{
    FE_stage = 3;
    MENU_initslots(static_cast<intptr_t*>(work), WORKSLOTS);
    buildcontrollerlist();
    FE_mainstate(FE_MAINRESTORE, 1, nullptr);
    GAME_state.nextweather = 0;
    GAME_state.nextnight = 0;
    FE_state.ingame = 0;
    FE_mainrosters();
    Control* menu = MENU_createoptionlist(&MAINLIST);
    FE_mainstate(FE_MAINREFRESH, 0, menu);
}

void FE_mainrosters()
{
    // A league's game may have left its save's own roster file selected.
    if (ROSTER_currentdate()) ROSTER_selectbydate(ROSTER_NEWESTSLOT, 0);
    // The roster edits go back into the current slot; a league's own edits
    // are the ones in use while its record is active.
    if (ROSTER_editsloaded()) {
        ROSTER_useedits(0, FE_saveslot);
        if (SEAS_activeleague()) ROSTER_useedits(1, FE_saveslots[FE_KIND_SEASON]);
    }
}

// Only mode selects the direction; the unnamed second argument has no effect. A refresh without a
// list still updates the backup but touches no rows.
void FE_mainstate(int32_t mode, int32_t, Control* list)
{
    if (mode == FE_MAINRESTORE) {
        USET_setu16(USET_QUARTERLENGTH, FE_backup.quarterlength);
        GAME_state.style = FE_backup.style;
        // A style outside 0 to 2 shows the first choice. The game state keeps the odd value only
        // until FE_mainrun next copies the row back.
        styleset.current = static_cast<uint8_t>(FE_backup.style < 3 ? FE_backup.style : 0);
        // Turns seconds into a row: 300 / 60 - 1 is 4, "5 MINUTES". Lengths under 60 give -1 and
        // those from 960 up give 15 or more, and both fall back to row 4.
        int32_t row = FE_backup.quarterlength / 60 - 1;
        quarterset.current = static_cast<uint8_t>(row >= 0 && row < 15 ? row : 4);
        return;
    }
    FE_backup.quarterlength = USET_u16(USET_QUARTERLENGTH);
    FE_backup.style = GAME_state.style;
    if (!list) return;
    setrows(list);
    for (int32_t row = ROWSTYLE; row < FE_MAINROWS; row++)
        UI_menuredrawitem(list, &mainitems[row]);
}

// The list handles the event first, then the style and quarter length are copied from the choice
// sets on every event, so a game started in the switch already has the latest choices.
int32_t FE_mainrun(void* work, Control*, int32_t event)
{
    MENU_optionlistevent(&mainlist, event);
    GAME_state.style = static_cast<uint8_t>(styleset.current);
    USET_setu16(USET_QUARTERLENGTH, static_cast<uint16_t>(QUARTERSECONDS[quarterset.current]));
    switch (event) {
    case UI_SCREENLEAVING:
        if (SCREEN_manager) parkversion(SCREEN_manager);
        break;
    case UI_SCREENENTERED:
        if (SCREEN_manager) showversion(SCREEN_manager);
        break;
    case UI_SCREENREADY:
        FE_detectresolutions();
        break;
    // Asks the window to close with a message instead of ending the program from inside the
    // handler.
    case UI_ESC:
        HOST_windowsend(APP_window, HOST_WM_CLOSE, 0, 0);
        break;
    case UI_POPUPCHOICE:
        FE_mainstate(FE_MAINREFRESH, 0, mainlist.menu);
        break;
    // The SPACEBAR start of the help text. It calls FE_startgame directly, as the START GAME row
    // is disabled, and plays the select sound itself.
    case UI_PAUSE:
        MENU_soundselect();
        FE_startgame();
        break;
    default:
        break;
    }
    static_cast<intptr_t*>(work)[WORKWORD] = 0;
    return SCREEN_HANDLED;
}

void FE_mainexit(void*)
{
    // Covers an exit that had no UI_SCREENLEAVING before it; after one, versiontext is already
    // null and the call does nothing.
    if (SCREEN_manager) parkversion(SCREEN_manager);
    MENU_freeoptionlist(&mainlist);
}

Control* FE_mainmenu()
{
    return mainlist.menu;
}

// Copies the default game from the archive into the save slot, loads it from there and goes on to
// FE_startsavedgame. The result is SCREEN_HANDLED on failure too, so callers can't tell from it
// whether a game started.
int32_t FE_startgame()
{
    UI_popupclose(UI_popup());
    FE_selectstage = 0;
    // True only when this call opened the archive. One found already open belongs to someone else
    // and must stay open on every way out.
    bool opened = false;
    ArchiveHandle holding = ARC_findbyname("holding.dat");
    if (holding == ARC_NONE) {
        holding = ARC_open("holding.dat", HOLDINGDIRECTORY);
        opened = true;
    }
    // A missing archive counts as size 0, so the length check below handles it together with a
    // short entry.
    uint32_t size = holding == ARC_NONE ? 0 : ARC_entrysize(holding, SAVEDGAMEENTRY);
    if (size < SAVEDGAMEHEADER + SAVEDGAME_BYTES) {
        APP_report("FE_startgame: the default saved game (entry %d, %u bytes) is too short\n", SAVEDGAMEENTRY, size);
        if (opened && holding != ARC_NONE) ARC_close(holding);
        return SCREEN_HANDLED;
    }
    const uint8_t* entry = ARC_getentry(holding, SAVEDGAMEENTRY);
    // The entry has no checksum of its own, and the store seals whatever it
    // is given: the image's checks are what tell a damaged copy from the
    // game it holds, before anything of it is used.
    if (entry != nullptr && !GAME_checkimage({entry + SAVEDGAMEHEADER, SAVEDGAME_BYTES})) {
        ARC_refused(holding, SAVEDGAMEENTRY);
        ARC_release(holding, SAVEDGAMEENTRY);
        if (opened) ARC_close(holding);
        return SCREEN_HANDLED;
    }
    int16_t slot = FE_saveslots[FE_KIND_SAVEDGAME];
    // The image has to be stored before the release below, since entry points at data obtained
    // from the archive.
    if (entry) SAVE_writechunk("SVGM", entry + SAVEDGAMEHEADER, slot);
    ARC_release(holding, SAVEDGAMEENTRY);
    if (opened) ARC_close(holding);
    GAME_loadsavedgame(slot);
    return FE_startsavedgame();
}

// Shared by FE_startgame and by starts that already have their record in place. The setup kind,
// teams and select mode are set before the controller select opens.
int32_t FE_startsavedgame()
{
    GAME_setup.kind = KIND_MENUGAME;
    GAME_restoresavedteams();
    FE_setselectmode(SELECTMODEMENU);
    if (!GAME_savedgamepresent()) GAME_state.userside[0] = 255;
    FE_controllerselect();
    return SCREEN_HANDLED;
}

// Hands out the live set, not a copy, so a change made through the pointer reaches the GAME MODE
// row's own data.
ChoiceSet* FE_mainmodes()
{
    return &modeset;
}
