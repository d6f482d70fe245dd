// SYSTEMoptions (controllers, sound, detail), SOUNDoptions (four volumes with
// scroll bars, SOUND TYPE, ESC undoing trial changes) and GAMEoptions (the
// game options of the user settings).
#include "frontend/optionscreens.h"

#include "frontend/controls.h"
#include "frontend/femode.h"
#include "frontend/feprims.h"
#include "frontend/helpers.h"
#include "frontend/mainmenu.h"
#include "frontend/menuctl.h"
#include "frontend/scrollbar.h"
#include "frontend/toolkit.h"
#include "frontend/usersettings.h"
#include "game/options.h"
#include "graphics/font.h"
#include "sound/driver.h"
#include "sound/engine.h"
#include "sound/fx.h"
#include "sound/music.h"

#include <cstdio>

namespace {

// Three settings screens, each a descriptor with an enter, a run and an exit routine over static
// menu tables. Enter fills the tables from the user settings where it needs to and builds the
// option list, run passes events to the list and leaves the screen, and exit frees the list. They
// differ in when values are stored: the sound screen tries music and effects volumes at once but
// writes settings only on SELECT or PAUSE, while the game screen writes its rows back on exit. The
// system screen stores nothing itself and opens the sound and detail screens.
constexpr uint32_t WORKSLOTS = 181;
constexpr uint8_t CHOICE = UI_ITEMCHOICE;
constexpr uint8_t CALL = UI_ITEMCALL;

// ---- SYSTEMoptions ------------------------------------------------------------------------------

ChoiceSet controllerset = {0, 0, nullptr};

void soundaction(MenuItem*)
{
    FE_soundsettings();
}
void detailaction(MenuItem*)
{
    FE_detailsettings();
}

// The first row takes its choices from controllerset, which is empty until FE_setcontrollerlist
// fills it; the other two rows run an action instead.
MenuItem systemitems[FE_SYSTEMROWS] = {
    {"CONFIGURE CONTROLLER", CHOICE | UI_ITEMPOPUP | CALL, 0, &controllerset, nullptr},
    {"SOUND OPTIONS", 0, 0, nullptr, soundaction},
    {"DETAIL SETTINGS", 0, 0, nullptr, detailaction},
};
const char* systemtexts[FE_MENUSLOTS] = {};
MessageLines systemstrings = {FE_MENUSLOTS, systemtexts};
MenuSpec systemspec = {
    UI_MENUSOUNDS, 0,           nullptr, 0, FE_FIRSTSLOT, FE_secondslot(FE_SYSTEMROWS), FE_SYSTEMROWS,
    FE_SYSTEMROWS, systemitems, nullptr};
OptionList systemlist = {};
const OptionListSpec SYSTEMLIST = {&systemlist,
                                   &systemspec,
                                   &systemstrings,
                                   FE_PRIM_SYSTEMOPTIONS,
                                   FE_PRIM_SYSTEMOPTIONSBAR,
                                   {FE_PRIM_MENUPOPUP, -1},
                                   MENU_SLIDENONE};

void systementer(void* work)
{
    MENU_initslots(static_cast<intptr_t*>(work), WORKSLOTS);
    // The spec is static and outlives the screen, so the cursor is put back on the first row at
    // each entry.
    systemspec.selected = &systemitems[0];
    MENU_createoptionlist(&SYSTEMLIST);
}

int32_t systemrun(void*, Control*, int32_t event)
{
    MENU_optionlistevent(&systemlist, event);
    if (event == UI_PAUSE) {
        MENU_soundselect();
        FE_back();
    }
    return SCREEN_HANDLED;
}

void systemexit(void*)
{
    MENU_freeoptionlist(&systemlist);
}

// ---- SOUNDoptions -----------------------------------------------------------------------------

constexpr int32_t VOLUMEROWS = 4;
[[maybe_unused]] constexpr int32_t ROWSOUNDTYPE = 4;
constexpr int16_t LOUDEST = 127;
constexpr int32_t SPEAKERPICTURE = 132;
constexpr uint32_t SPEAKERSLOT = 45;
constexpr uint32_t SPEAKERFLAGS = 14;
// Indexed by volume row, and the order matters: rowupdate and applystored treat row 0 as music,
// row 1 as effects and rows 2 and 3 as the two extra volumes.
constexpr uint32_t VOLUMEOFFSETS[VOLUMEROWS] = {USET_VOLUME1, USET_VOLUME2, USET_VOLUME3, USET_VOLUME4};
// SOUND TYPE's choices and the output mode of each.
constexpr int32_t TYPEMODES[4] = {1, 2, 0, 3};

// The menu items point at these buffers, so writing a number here changes the row's label in
// place. Eight characters are ample for a settings byte, whose longest text is three digits and a
// terminator.
char volumelabels[VOLUMEROWS][8] = {"127", "128", "129", "130"};
// Trial values, kept apart from the user settings until they are accepted. The scroll bars work on
// these elements through pointers.
int16_t volumes[VOLUMEROWS] = {};
bool soundup = false;
ScrollBar* bars[VOLUMEROWS] = {};

// A choice routine receives just the key code, so each row gets its own instance with the row
// number built in.
template <int32_t Row>
void volumeroutine(int32_t code)
{
    FE_soundstep(Row, code);
}

// A volume row is a choice set with a single blank entry: there is nothing to choose between, and
// the entry's routine turns LEFT and RIGHT into volume steps.
ChoiceEntry VOLUMEENTRIES[VOLUMEROWS] = {
    {" ", 0, volumeroutine<0>}, {" ", 0, volumeroutine<1>}, {" ", 0, volumeroutine<2>}, {" ", 0, volumeroutine<3>}};
ChoiceSet volumesets[VOLUMEROWS] = {
    {1, 0, &VOLUMEENTRIES[0]}, {1, 0, &VOLUMEENTRIES[1]}, {1, 0, &VOLUMEENTRIES[2]}, {1, 0, &VOLUMEENTRIES[3]}};
// Same order as TYPEMODES, so STEREO is mode 1, MONO 2, DOLBY SUR 0 and DSOUND 3D 3. DSOUND 3D
// must stay last, because soundenter drops it by shortening the count.
ChoiceEntry TYPES[4] = {{"STEREO", 0}, {"MONO", 0}, {"DOLBY SUR", 0}, {"DSOUND 3D", 0}};
ChoiceSet typeset = {4, 0, TYPES};

MenuItem sounditems[FE_SOUNDROWS] = {
    {volumelabels[0], CHOICE | CALL, 0, &volumesets[0], nullptr},
    {volumelabels[1], CHOICE | CALL, 0, &volumesets[1], nullptr},
    {volumelabels[2], CHOICE | CALL, 0, &volumesets[2], nullptr},
    {volumelabels[3], CHOICE | CALL, 0, &volumesets[3], nullptr},
    {"SOUND TYPE", CHOICE, UI_ITEMNOCALL, &typeset, nullptr},
};
const char* soundtexts[FE_MENUSLOTS] = {};
MessageLines soundstrings = {FE_MENUSLOTS, soundtexts};
MenuSpec soundspec = {
    UI_MENUTWOCOLUMNS, 0,          nullptr, 0, FE_FIRSTSLOT, FE_secondslot(FE_SOUNDROWS), FE_SOUNDROWS,
    FE_SOUNDROWS,      sounditems, nullptr};
OptionList soundlist = {};
const OptionListSpec SOUNDLIST = {
    &soundlist,    &soundspec, &soundstrings, FE_PRIM_SOUNDOPTIONS, FE_PRIM_SOUNDOPTIONSBAR, {FE_PRIM_MENUPOPUP, -1},
    MENU_SLIDENONE};

// The row's value changed: label, redraw and, for music and effects, at once.
void rowupdate(int32_t row)
{
    if (volumes[row] > LOUDEST) volumes[row] = LOUDEST;
    FONT_itoa(volumes[row], volumelabels[row]);
    if (soundlist.menu) UI_menuredrawitem(soundlist.menu, &sounditems[row]);
    // Rows 2 and 3 change just their label and bar here; their volumes reach the sound engine
    // through applystored.
    if (row == 0) MUS_setvolume(volumes[row]);
    if (row == 1) SND_setfxvolume(volumes[row]);
    if (bars[row]) UI_scrollbarupdate(bars[row]);
}

// The bar was given a pointer to volumes[row] as its value, so the row number is enough to refresh
// the label and the sound.
void barmoved(ScrollBar*, intptr_t row)
{
    rowupdate(static_cast<int32_t>(row));
}

// The stored settings again: music, effects, output mode, the further bytes.
void applystored()
{
    // Reads the settings, not the trial values. That lets one routine serve both ways out: after
    // the new values are stored it applies them, and on ESC it brings the old ones back.
    MUS_setvolume(USET_u8(USET_VOLUME1));
    SND_setfxvolume(USET_u8(USET_VOLUME2));
    SND_setoutputmode(USET_u8(USET_OUTPUTMODE));
    SND_extravolumes[0] = USET_u8(USET_VOLUME3);
    SND_extravolumes[1] = USET_u8(USET_VOLUME4);
}

void soundenter(void*)
{
    // The fourth type is offered only when the driver reports 3D placement.
    typeset.count = (SND_state.placement & SND_DRIVER3D) ? 4 : 3;
    int32_t index = FE_soundtypeindex(USET_u8(USET_OUTPUTMODE));
    // A stored type that is not on offer falls back to STEREO: mode 3 has index 3, and with a
    // count of 3 that becomes 0. The count must therefore be set first.
    typeset.current = static_cast<uint8_t>(index < typeset.count ? index : 0);
    for (int32_t row = 0; row < VOLUMEROWS; row++) {
        volumes[row] = USET_u8(VOLUMEOFFSETS[row]);
        FONT_itoa(volumes[row], volumelabels[row]);
    }
    soundup = true;
    soundspec.selected = &sounditems[0];
    // Labels and the current type are ready before the list is built, and the list must exist
    // before the bars, which sit on its text prim.
    MENU_createoptionlist(&SOUNDLIST);
    SCREEN_addobject(SPEAKERPICTURE, SPEAKERSLOT, SPEAKERFLAGS);
    for (int32_t row = 0; row < VOLUMEROWS; row++) {
        ScrollBarSetup bar;
        bar.prim = soundlist.text;
        // Track and thumb sub-prims are numbered in row order, so row 2 uses FE_BARTRACK + 2 and
        // FE_BARTHUMB + 2.
        bar.track = static_cast<int16_t>(FE_BARTRACK + row);
        bar.thumb = static_cast<int16_t>(FE_BARTHUMB + row);
        bar.value = &volumes[row];
        bar.minimum = 0;
        bar.maximum = LOUDEST;
        bar.flags = UI_BARHORIZONTAL;
        bar.routine = barmoved;
        bar.user = row;
        bars[row] = UI_scrollbarcreate(&bar);
    }
}

int32_t soundrun(void*, Control*, int32_t event)
{
    MENU_optionlistevent(&soundlist, event);
    if (event == UI_SELECT || event == UI_PAUSE) {
        // SOUND TYPE has no routine of its own, so its choice is picked up here, when the screen
        // is accepted.
        int32_t mode = FE_soundtypemode(typeset.current);
        USET_setu8(USET_OUTPUTMODE, static_cast<uint8_t>(mode));
        SND_setoutputmode(mode);
        for (int32_t row = 0; row < VOLUMEROWS; row++)
            USET_setu8(VOLUMEOFFSETS[row], static_cast<uint8_t>(volumes[row]));
        // Must follow the writes above, since it reads the volumes and the mode back from the
        // settings.
        applystored();
        MENU_soundselect();
        FE_back();
    } else if (event == UI_ESC) {
        // Nothing was stored yet, so the settings still hold the values from before the trial. The
        // trial values themselves stay as they are until soundenter loads them again.
        applystored();
    }
    return SCREEN_HANDLED;
}

void soundexit(void*)
{
    // The bars go before the list, because they were created on its text prim.
    for (ScrollBar*& bar : bars) {
        UI_scrollbardestroy(bar);
        bar = nullptr;
    }
    MENU_freeoptionlist(&soundlist);
    SCREEN_removeobject(SPEAKERSLOT);
    soundup = false;
}

// ---- GAMEoptions ------------------------------------------------------------------------------

ChoiceEntry QUARTERS[15] = {{"1 MINUTE", 0},   {"2 MINUTES", 0},  {"3 MINUTES", 0},  {"4 MINUTES", 0},
                            {"5 MINUTES", 0},  {"6 MINUTES", 0},  {"7 MINUTES", 0},  {"8 MINUTES", 0},
                            {"9 MINUTES", 0},  {"10 MINUTES", 0}, {"11 MINUTES", 0}, {"12 MINUTES", 0},
                            {"13 MINUTES", 0}, {"14 MINUTES", 0}, {"15 MINUTES", 0}};
ChoiceEntry SKILLS[3] = {{"PRO", 0}, {"ALL-PRO", 0}, {"KORVAK", 0}};
// Shared by several rows: the current choice lives in the ChoiceSet, not in the entries.
ChoiceEntry OFFON[2] = {{"OFF", 0}, {"ON", 0}};
ChoiceEntry PASSING[2] = {{"NORMAL", 0}, {"DIRECTIONAL", 0}};

void onebuttonoff(int32_t)
{
    GAME_options.onebutton = 0;
}
void onebuttonon(int32_t)
{
    GAME_options.onebutton = 1;
}
// This row alone has routines: a change reaches GAME_options at once, and the settings byte
// follows in FE_gameoptionsput.
ChoiceEntry ONEBUTTON[2] = {{"OFF", 0, onebuttonoff}, {"ON", 1, onebuttonon}};

// The numbers index gameitems, gamesets and GAMEOFFSETS alike, so a new row must be added at the
// same place in each. ROWPENALTIES comes last because it has neither a choice set nor a settings
// byte.
enum GameRow : int32_t {
    ROWQUARTER,
    ROWSKILL,
    ROWINJURIES,
    ROWCOMMENTARY,
    ROWFATIGUE,
    ROWPASSING,
    ROWDEADLINE,
    ROWPRESETS,
    ROWONEBUTTON,
    ROWSALARYCAP,
    ROWPENALTIES,
};
ChoiceSet gamesets[10] = {{15, 0, QUARTERS}, {3, 0, SKILLS}, {2, 0, OFFON}, {2, 0, OFFON},     {2, 0, OFFON},
                          {2, 0, PASSING},   {2, 0, OFFON},  {2, 0, OFFON}, {2, 0, ONEBUTTON}, {2, 0, OFFON}};
// The settings byte of each option row after the quarter length.
constexpr uint32_t GAMEOFFSETS[10] = {0,
                                      USET_SKILL,
                                      USET_INJURIES,
                                      USET_COMMENTARY,
                                      USET_FATIGUE,
                                      USET_PASSING,
                                      USET_TRADEDEADLINE,
                                      USET_PRESETS,
                                      USET_ONEBUTTON,
                                      USET_SALARYCAP};

void penaltiesaction(MenuItem*)
{
    GAME_penaltylevels();
}

MenuItem gameitems[FE_GAMEOPTIONROWS] = {
    {" ", CHOICE, UI_ITEMNOCALL, &gamesets[0], nullptr}, {" ", CHOICE, UI_ITEMNOCALL, &gamesets[1], nullptr},
    {" ", CHOICE, UI_ITEMNOCALL, &gamesets[2], nullptr}, {" ", CHOICE, UI_ITEMNOCALL, &gamesets[3], nullptr},
    {" ", CHOICE, UI_ITEMNOCALL, &gamesets[4], nullptr}, {" ", CHOICE, UI_ITEMNOCALL, &gamesets[5], nullptr},
    {" ", CHOICE, UI_ITEMNOCALL, &gamesets[6], nullptr}, {" ", CHOICE, UI_ITEMNOCALL, &gamesets[7], nullptr},
    {" ", CHOICE | CALL, 0, &gamesets[8], nullptr},      {" ", CHOICE, UI_ITEMNOCALL, &gamesets[9], nullptr},
    {"PENALTY LEVELS", 0, 0, nullptr, penaltiesaction},
};
const char* gametexts[FE_MENUSLOTS] = {};
MessageLines gamestrings = {FE_MENUSLOTS, gametexts};
MenuSpec gamespec = {
    UI_MENUTWOCOLUMNS, 0,         nullptr,      0, FE_FIRSTSLOT, FE_secondslot(FE_GAMEOPTIONROWS), FE_GAMEOPTIONROWS,
    FE_GAMEOPTIONROWS, gameitems, &gameitems[0]};
OptionList gamelist = {};
const OptionListSpec GAMELIST = {&gamelist,
                                 &gamespec,
                                 &gamestrings,
                                 FE_PRIM_GAMEOPTIONS,
                                 FE_PRIM_GAMEOPTIONSBAR,
                                 {FE_PRIM_POPUPFRAME, FE_PRIM_POPUPFRAME},
                                 MENU_SLIDENONE};

void gameenter(void* work)
{
    // Loads the choices before the list is created, so the first draw can show the stored values.
    FE_gameoptionsget();
    MENU_initslots(static_cast<intptr_t*>(work), WORKSLOTS);
    gamespec.selected = &gameitems[0];
    MENU_createoptionlist(&GAMELIST);
}

int32_t gamerun(void*, Control*, int32_t event)
{
    MENU_optionlistevent(&gamelist, event);
    if (event == UI_PAUSE) {
        MENU_soundselect();
        FE_back();
    }
    return SCREEN_HANDLED;
}

void gameexit(void*)
{
    // Storing happens here and not in gamerun, so the choices are kept whichever event closed the
    // screen.
    FE_gameoptionsput();
    MENU_freeoptionlist(&gamelist);
}

} // namespace

// Keyboard, mouse and joystick help, '@' between them.
constexpr const char* OPTIONHELP = "UP/DOWN = CHOOSE AN OPTION.|LEFT/RIGHT = CHANGE IT.|ENTER = SELECT.|"
                                   "SPACEBAR = ACCEPT.|ESC = ~9.@~4|~5@~3";

const ScreenDescriptor FE_systemscreen = {
    systementer, systemrun, systemexit, OPTIONHELP, "SYSTEMoptions", nullptr, SCREEN_DEFAULTBACKDROP, 0xFF, 0, 0};
const ScreenDescriptor FE_soundscreen = {
    soundenter, soundrun, soundexit, OPTIONHELP, "SOUNDoptions", nullptr, SCREEN_DEFAULTBACKDROP, 0xFF, 0, 0};
const ScreenDescriptor FE_gameoptionsscreen = {
    gameenter, gamerun, gameexit, OPTIONHELP, "GAMEoptions", nullptr, SCREEN_DEFAULTBACKDROP, 0xFF, 0, 0};

// Keeps the pointer without copying, so the entries must stay alive as long as the system screen
// can show them. The choice goes back to the first entry.
void FE_setcontrollerlist(ChoiceEntry* entries, uint8_t count)
{
    controllerset.entries = entries;
    controllerset.count = count;
    controllerset.current = 0;
}

// Searches TYPEMODES for the mode: mode 0 gives index 2, DOLBY SUR. An unknown mode gives 0,
// STEREO.
int32_t FE_soundtypeindex(int32_t outputmode)
{
    for (int32_t i = 0; i < 4; i++)
        if (TYPEMODES[i] == outputmode) return i;
    return 0;
}

// An index outside the table gives mode 1, the mode of STEREO.
int32_t FE_soundtypemode(int32_t index)
{
    return index >= 0 && index < 4 ? TYPEMODES[index] : 1;
}

// Hands out the live trial array, not a copy. A value written through it shows on the row and its
// bar once rowupdate runs for that row.
int16_t* FE_soundvalues()
{
    return soundup ? volumes : nullptr;
}

void FE_soundstep(int32_t row, int32_t code)
{
    if (row < 0 || row >= VOLUMEROWS) return;
    int16_t before = volumes[row];
    // The value stops at both ends without a sound: RIGHT at 127 changes nothing and returns
    // below. A stored byte above the range, say 200, ignores RIGHT, while LEFT makes it 199 and
    // rowupdate then cuts it to 127.
    if (code == UI_LEFT && volumes[row] > 0) volumes[row]--;
    if (code == UI_RIGHT && volumes[row] < LOUDEST) volumes[row]++;
    if (volumes[row] == before) return;
    MENU_soundmove();
    rowupdate(row);
}

int32_t FE_systemsettings()
{
    SCREEN_push(&FE_systemscreen);
    return SCREEN_HANDLED;
}

int32_t FE_soundsettings()
{
    SCREEN_push(&FE_soundscreen);
    return SCREEN_HANDLED;
}

// Returns UI_SELECT, unlike the two functions above, which report SCREEN_HANDLED.
int32_t FE_gameoptions()
{
    SCREEN_push(&FE_gameoptionsscreen);
    return UI_SELECT;
}

void FE_gameoptionsget()
{
    // The length is stored in seconds and the choices start at one minute: 900 gives index 14, 15
    // MINUTES. A length under a minute or of 16 minutes and more falls back to index 4, 5 MINUTES.
    int32_t quarter = USET_u16(USET_QUARTERLENGTH) / 60 - 1;
    gamesets[ROWQUARTER].current = static_cast<uint8_t>(quarter >= 0 && quarter < 15 ? quarter : 4);
    // Starts after the quarter length, whose GAMEOFFSETS entry is just a filler, and stops before
    // the penalties row, which has no choice set.
    for (int32_t row = ROWSKILL; row <= ROWSALARYCAP; row++) {
        uint8_t value = USET_u8(GAMEOFFSETS[row]);
        // A stored value beyond the row's choices becomes the first one, so skill 3 reads as PRO.
        gamesets[row].current = static_cast<uint8_t>(value < gamesets[row].count ? value : 0);
    }
}

void FE_gameoptionsput()
{
    // The reverse of FE_gameoptionsget: index 4 is stored as 300 seconds. Odd lengths are rounded
    // down on the way, so 330 comes back as 300.
    USET_setu16(USET_QUARTERLENGTH, static_cast<uint16_t>((gamesets[ROWQUARTER].current + 1) * 60));
    for (int32_t row = ROWSKILL; row <= ROWSALARYCAP; row++)
        USET_setu8(GAMEOFFSETS[row], gamesets[row].current);
    // The backup takes over the new length too. FE_applysettings runs last, when the rows above
    // are all in the settings.
    FE_backup.quarterlength = USET_u16(USET_QUARTERLENGTH);
    FE_applysettings();
}
