// Controller configuration: "CONTROLLERconfig" gives the effects of a play
// context buttons of a game controller, "KEYBOARDconfigure" gives them keys
// of a keyboard, and "CONFIG controller XXXXX" picks one of five fixed button
// configurations.  The edited map goes back into the slot and into the user
// settings' record of the controller.
#include "frontend/ctrlconfig.h"

#include "frontend/controls.h"
#include "frontend/ctrlselect.h"
#include "frontend/femode.h"
#include "frontend/feprims.h"
#include "frontend/frontend.h"
#include "frontend/helpers.h"
#include "frontend/menu.h"
#include "frontend/popup.h"
#include "frontend/toolkit.h"
#include "frontend/usersettings.h"
#include "game/audible.h"
#include "graphics/picture.h"
#include "input/device.h"
#include "input/keymap.h"
#include "onfield/usercontrol.h"
#include "platform/app.h"

#include <cstdio>
#include <cstring>

namespace {

// Edits button and key assignments on working copies of a KeyMap, one in config for controllers
// and one in keys for keyboards, and writes them back when their screen exits. Each screen has an
// enter, run and exit routine: enter copies the slot's map and builds the menu, run changes the
// copy and rewrites the texts, exit stores the map in the slot and in the user settings. The slot
// or keyboard number has to be set before a screen is pushed, as enter reads it. The letter screen
// shares config but stores only a configuration byte, and the audible popup stands apart from the
// maps.
constexpr uint32_t WORKSLOTS = 181;
constexpr uint8_t CHOICE = UI_ITEMCHOICE;
constexpr int32_t MAXBUTTONS = 8;
// Zero-based in the code: bits 0 to 8 are the buttons the user sees as 1 to 9. This is one more
// than the eight rows of the button menu.
constexpr int32_t RAWBUTTONS = 9; // raw buttons 1-9 may be assigned
[[maybe_unused]] constexpr int32_t ROWONEBUTTON = 0, ROWCONTEXT = 1, FIRSTEFFECTROW = 2;
constexpr int32_t MAXROWS = FIRSTEFFECTROW + FE_EFFECTS + 1;
constexpr int32_t SECTIONKEYS = 0, SECTIONBUTTONS = 1;
// Glyph b uses slot PADSLOT + 1 + b, so the eight glyphs take the slots right after the pad's
// picture. The exit routines remove the same range.
constexpr uint32_t PADSLOT = FE_CONFIGPADSLOT; // the pad's picture; its glyphs follow
static_assert(FE_CONFIGGLYPHS == MAXBUTTONS);
constexpr int16_t PADX = 400, PADY = 150;
constexpr int16_t GLYPHX = 420, GLYPHY = 170, GLYPHSTEP = 24;
constexpr uint32_t PICTUREFLAGS = 8;
// Indexed by the letter, so "E", letter 4, uses layout 9 and not 4.
constexpr uint32_t LETTERLAYOUTS[USET_CONFIGCOUNT] = {0, 1, 2, 3, 9}; // "A".."E" in the on-field table
constexpr int32_t AUDIBLES = 8;
constexpr int32_t KEYWAITFRAMES = 600; // at most ten seconds for a held key's release
constexpr uint16_t AUDIBLEFRAME = 640, AUDIBLEHIGHLIGHT = 648;

// One record per editing session; config serves the controller and letter screens, keys the
// keyboard screen. map is a working copy, so the slot's own map stays as it was until the copy is
// handed to CTRL_setkeymap. keyboard is 1 or 2, while slot is zero-based.
struct ConfigState {
    int32_t slot = 0;
    KeyMap map = {};
    int32_t context = 0;
    // True gives one row per button with a choice of effects; false gives one row per effect
    // showing its source.
    bool buttonrows = false;
    // How many of the eight button rows this pad can use.
    int32_t buttons = MAXBUTTONS;
    bool refresh = true;
    bool changed = false;
    int32_t letter = 0;
    int32_t keyboard = 1;
};
ConfigState config;

// Indexed by context, then by the effect's place in FE_effectoutputs. START is not here;
// functiontext supplies it.
const char* const SHORTTEXTS[FE_CONTEXTS][MAXBUTTONS] = {
    {"1- AUD/DIVE", "2- SNP/PASS/1 BTN", "3- FAKE SNAP", "4- THRW AWY", "5- VIEW LFT", "6- VIEW RGT", "7- PITCH",
     "8- PUMP FKE"},
    {"1- DIVE", "2- CLOSEST/1 BTN", "3- SPIN", "4- JUMP", "5- STF ARM L", "6- STF ARM R", "7- LATERAL", "8- JUKE"},
    {"1- DIVE", "2- SPEED/1 BTN", "3- SPIN", "4- HURDLE", "5- STF ARM L", "6- STF ARM R", "7- LATERAL", "8- JUKE"},
    {"1- AUD/DIVE", "2- CLOSEST/1 BTN", "3- PWR TCKL", "4- JUMP", "5- LINE SHFT", "6- SWIM/BMP", "7- -", "8- -"}};

ChoiceEntry OFFON[2] = {{"OFF", 0}, {"ON", 0}};
ChoiceEntry CONTEXTNAMES[FE_CONTEXTS] = {{"QB", 0}, {"RECEIVE", 0}, {"RUN", 0}, {"DEFENSE", 0}};

// ---- the map ----------------------------------------------------------------------------

KeyMapEntry* entryfor(KeyMap* map, ControllerButtons output)
{
    for (uint32_t i = FE_FIRSTEDITED; i < CTRL_KEYMAPENTRIES; i++)
        if (map->entries[i].section >= 0 && map->entries[i].output == output) return &map->entries[i];
    return nullptr;
}

// The effect gets the source; the entries that had it get the effect's old one.
void givesource(KeyMap* map, ControllerButtons output, int32_t section, uint32_t bit)
{
    KeyMapEntry* target = entryfor(map, output);
    // Copied by value before anything is overwritten, because the loop below still needs the old
    // source. An effect without an entry gets the section -1 here.
    KeyMapEntry old = target ? *target : KeyMapEntry{-1, 255, 0};
    if (!target)
        for (uint32_t i = FE_FIRSTEDITED; i < CTRL_KEYMAPENTRIES && !target; i++)
            if (map->entries[i].section < 0) target = &map->entries[i];
    // With no entry of its own and no free one, the effect cannot be placed; the map and the
    // changed flag stay as they were.
    if (!target) return;
    // Example: effect 1 has bit 0 and effect 3 has bit 2. Giving bit 2 to effect 1 moves effect 3
    // to bit 0, so neither is left without a button. If effect 1 had no source before, effect 3's
    // entry becomes free instead and its output is cleared.
    for (uint32_t i = FE_FIRSTEDITED; i < CTRL_KEYMAPENTRIES; i++) {
        KeyMapEntry& e = map->entries[i];
        if (&e == target || e.section != section || e.bit != bit) continue;
        e.section = old.section;
        e.bit = old.bit;
        if (old.section < 0) e.output = 0;
    }
    // Written after the loop, so that the source given here is not mistaken for one that has to be
    // moved.
    target->section = section;
    target->bit = bit;
    target->output = output;
    config.changed = true;
}

// Covers a null entry as well, so the result of entryfor can be passed straight in. Buttons are
// shown one-based: bit 0 reads "BUTTON 1".
void sourcename(const KeyMapEntry* entry, char* out, size_t size)
{
    if (!entry || entry->section < 0) {
        std::snprintf(out, size, "NONE");
    } else if (entry->section == SECTIONKEYS) {
        char name[CTRL_KEYNAMEBYTES];
        CTRL_keyname(entry->bit, name);
        std::snprintf(out, size, "%s", name);
    } else {
        std::snprintf(out, size, "BUTTON %u", entry->bit + 1);
    }
}

// The slot's controller record in the user settings: product name, map and
// configuration byte.
void storerecord(int32_t slot, const KeyMap* map)
{
    if (slot < 0 || slot >= static_cast<int32_t>(USET_SLOTS)) return;
    uint8_t* record = FE_usersettings.bytes + USET_CONTROLLERS + slot * USET_CONTROLLERBYTES;
    // Clearing the whole name field first leaves no tail of a longer name behind, and leaves zeros
    // when the slot has no device. The copy stops at USET_NAMECOMPARE characters.
    std::memset(record, 0, USET_NAMEBYTES);
    uint16_t device = CTRL_slots[slot].device;
    if (device < CTRL_devicecount)
        std::memcpy(record, CTRL_devices[device].name, strnlen(CTRL_devices[device].name, USET_NAMECOMPARE));
    CTRL_keymapwrite(map, record + USET_KEYMAPAT);
    FE_usersettings.bytes[USET_CONFIGS + slot] = CTRL_buttonconfig[slot];
}

// Buttons are packed eight to a byte: bit 10 is bit 2 of the second byte. The limit of 40 keeps
// the read within five bytes; a higher bit counts as not held.
bool selectheld(const DeviceReadout& readout, uint32_t bit)
{
    return bit < 40 && (readout.data[CTRL_BUTTONBITS + bit / 8] >> (bit % 8) & 1);
}

// ---- the controller screen ------------------------------------------------------------

char effectlabels[FE_EFFECTS][24] = {};
char sourcetexts[FE_EFFECTS][24] = {};
ChoiceEntry sourceentries[FE_EFFECTS] = {};
ChoiceSet sourcesets[FE_EFFECTS] = {};
char buttonlabels[MAXBUTTONS][20] = {};
// The extra last entry is "-", for a button without an effect; its index equals FE_EFFECTS.
ChoiceEntry effectentries[FE_EFFECTS + 1] = {};
// Both configuration screens' menus: two columns of n rows, laid out as
// their menu picture's 15 rows, starting on the row given.
MenuSpec configmenu(MenuItem* items, int32_t n, MenuItem* first)
{
    return {UI_MENUTWOCOLUMNS | UI_MENUSOUNDS,
            0,
            nullptr,
            0,
            FE_FIRSTSLOT,
            FE_secondslot(FE_CONFIGROWS),
            static_cast<uint8_t>(n),
            static_cast<uint8_t>(n),
            items,
            first};
}

ChoiceSet buttonsets[MAXBUTTONS] = {};
ChoiceSet onebuttonset = {2, 0, OFFON};
ChoiceSet contextset = {FE_CONTEXTS, 0, CONTEXTNAMES};
MenuItem controlleritems[MAXROWS] = {};
const char* controllertexts[FE_CONFIGSLOTS] = {};
MessageLines controllerstrings = {FE_CONFIGSLOTS, controllertexts};
MenuSpec controllerspec = {};
OptionList controllerlist = {};
int32_t controllerrows = 0;

// LOAD DEFAULTS is the last row in both layouts, but its number differs with the count of buttons
// or effects, so it is worked out from the rows built.
int32_t defaultsrow()
{
    return controllerrows - 1;
}

// The effect the map gives raw button b, or FE_EFFECTS for none.
int32_t effectofbutton(int32_t b)
{
    // FE_EFFECTS is also the index of the "-" entry, so the result can be used directly as a row's
    // current choice. If several effects share the button, the last one is reported.
    int32_t chosen = FE_EFFECTS;
    for (int32_t e = 0; e < FE_EFFECTS; e++) {
        const KeyMapEntry* entry = entryfor(&config.map, FE_effectoutputs[e]);
        if (entry && entry->section == SECTIONBUTTONS && entry->bit == static_cast<uint32_t>(b)) chosen = e;
    }
    return chosen;
}

// Effect texts, the sources or choices, and in button-row mode the glyphs.
void writetexts()
{
    int32_t c = config.context;
    for (int32_t e = 0; e < FE_EFFECTS; e++) {
        std::snprintf(effectlabels[e], sizeof effectlabels[e], "%s", FE_effecttexts[c][e]);
        sourcename(entryfor(&config.map, FE_effectoutputs[e]), sourcetexts[e], sizeof sourcetexts[e]);
        effectentries[e] = {FE_effecttexts[c][e], static_cast<intptr_t>(e)};
    }
    effectentries[FE_EFFECTS] = {"-", FE_EFFECTS};
    for (int32_t b = 0; b < MAXBUTTONS; b++) {
        int32_t chosen = effectofbutton(b);
        // Puts each row's choice back in line with the map, which also undoes a choice that was
        // not applied. applychoices has to run before this, or the user's pick would be lost.
        buttonsets[b].current = static_cast<uint8_t>(chosen);
        if (config.buttonrows) {
            uint32_t slot = PADSLOT + 1 + b;
            // START and "-" have indexes of 8 and up and no glyph, and buttons the pad lacks show
            // none. In those cases the slot is emptied so that an old glyph does not stay.
            if (chosen < MAXBUTTONS && b < config.buttons) {
                SCREEN_addobject(FE_PIC_GLYPHFIRST + chosen, slot, PICTUREFLAGS);
                // The table keeps slot n at index n + 1, hence the second + 1 and the bound test.
                // Glyph b stands at GLYPHY + 24 * b, so the fourth, b = 3, is at 242.
                if (PrmPictureTable* objects = SCREEN_objects(); objects && slot + 1 < objects->count)
                    if (DisplayObject* glyph = objects->pictures[slot + 1])
                        PIC_setposition(glyph, GLYPHX, static_cast<int16_t>(GLYPHY + GLYPHSTEP * b));
            } else {
                SCREEN_removeobject(slot);
            }
        }
    }
    if (controllerlist.menu)
        for (int32_t row = 0; row < controllerrows; row++)
            UI_menuredrawitem(controllerlist.menu, &controlleritems[row]);
    config.refresh = false;
}

// Fills one of two layouts according to config.buttonrows, so that flag has to be set first. Both
// begin with ONE BUTTON and CONTEXT and end with LOAD DEFAULTS, which keeps the fixed row numbers
// valid.
void buildcontrolleritems()
{
    int32_t n = 0;
    controlleritems[n++] = {"ONE BUTTON", CHOICE, UI_ITEMNOCALL, &onebuttonset, nullptr};
    controlleritems[n++] = {"CONTEXT", CHOICE, UI_ITEMNOCALL, &contextset, nullptr};
    if (config.buttonrows) {
        for (int32_t b = 0; b < MAXBUTTONS; b++) {
            std::snprintf(buttonlabels[b], sizeof buttonlabels[b], "BUTTON %d", b + 1);
            buttonsets[b] = {FE_EFFECTS + 1, 0, effectentries};
            // UI_ITEMSKIP lets the cursor pass over rows that controllerenter disables for pads
            // with fewer buttons.
            controlleritems[n++] = {buttonlabels[b], CHOICE | UI_ITEMPOPUP, UI_ITEMSKIP | UI_ITEMNOCALL, &buttonsets[b],
                                    nullptr};
        }
    } else {
        for (int32_t e = 0; e < FE_EFFECTS; e++) {
            sourceentries[e] = {sourcetexts[e], 0};
            // A set of a single entry has nothing to change to; it is used only to show the source
            // text beside the effect. The source is changed with ENTER instead.
            sourcesets[e] = {1, 0, &sourceentries[e]};
            controlleritems[n++] = {effectlabels[e], CHOICE, UI_ITEMNOCALL, &sourcesets[e], nullptr};
        }
    }
    controlleritems[n++] = {"LOAD DEFAULTS", 0, 0, nullptr, nullptr};
    controllerrows = n;
    controllerspec = configmenu(controlleritems, n, &controlleritems[ROWCONTEXT]);
}

const OptionListSpec CONTROLLERLIST = {&controllerlist,    &controllerspec,   &controllerstrings,
                                       FE_PRIM_CONFIGMENU, FE_PRIM_CONFIGBAR, {FE_PRIM_MENUPOPUP, -1},
                                       MENU_SLIDENONE};

void controllerenter(void* work)
{
    // Cleared before the first writetexts, which would otherwise redraw through the menu pointer
    // of an earlier visit.
    controllerlist = {};
    MENU_initslots(static_cast<intptr_t*>(work), WORKSLOTS);
    int32_t slot = config.slot;
    if (const KeyMap* map = CTRL_getkeymap(slot, CTRL_MODEFIELD)) config.map = *map;
    DeviceCaps caps = {};
    CTRL_devicecaps(CTRL_slots[slot].device, &caps);
    // Pads with more than eight buttons are cut to the eight rows of the menu.
    config.buttons = caps.buttons < MAXBUTTONS ? static_cast<int32_t>(caps.buttons) : MAXBUTTONS;
    int32_t model = CTRL_joystickmodel(slot);
    // These two pads have a picture to put glyphs on, so they get rows by button; other models get
    // rows by effect.
    config.buttonrows = model == CTRL_MODELGRAVIS || model == CTRL_MODELSIDEWINDER;
    config.changed = false;
    config.context = 0;
    contextset.current = 0;
    onebuttonset.current = CTRL_buttonconfig[slot] == FE_CONFIGONEBUTTON ? 1 : 0;
    buildcontrolleritems();
    // The texts have to be there when the menu is created. The second call at the end redraws the
    // rows once the menu exists and some may have been disabled.
    writetexts();
    Control* menu = MENU_createoptionlist(&CONTROLLERLIST);
    if (config.buttonrows) {
        SCREEN_addobject(model == CTRL_MODELGRAVIS ? FE_PIC_PADGRAVIS : FE_PIC_PADSIDEWINDER, PADSLOT, PICTUREFLAGS);
        if (PrmPictureTable* objects = SCREEN_objects(); objects && PADSLOT + 1 < objects->count)
            if (DisplayObject* pad = objects->pictures[PADSLOT + 1]) PIC_setposition(pad, PADX, PADY);
        // For a pad with six buttons, b runs over 6 and 7, which disables menu rows 8 and 9.
        for (int32_t b = config.buttons; b < MAXBUTTONS; b++)
            UI_menuenableitem(menu, &controlleritems[FIRSTEFFECTROW + b], 0);
    }
    writetexts();
}

// Button rows: the one row whose choice no longer shows its button's effect
// gives the chosen effect that button.  The other rows still show the map as
// it was before the swap, so only that row is applied; the refresh after it
// shows the swap on both rows.
void applychoices()
{
    for (int32_t b = 0; b < config.buttons; b++) {
        int32_t chosen = buttonsets[b].current;
        if (chosen == effectofbutton(b)) continue;
        // Choosing "-" changes nothing in the map; the refresh that follows puts the row back on
        // its old effect.
        if (chosen < FE_EFFECTS)
            givesource(&config.map, FE_effectoutputs[chosen], SECTIONBUTTONS, static_cast<uint32_t>(b));
        return;
    }
}

int32_t controllerrun(void*, Control*, int32_t event)
{
    // The list handles the event first, so the cursor row and the current choices read below are
    // already the new ones.
    MENU_optionlistevent(&controllerlist, event);
    int32_t row = controllerlist.menu ? UI_menucursorrow(controllerlist.menu) : -1;
    switch (event) {
    case UI_SCREENREADY:
        config.refresh = true;
        break;
    case UI_ESC:
    case UI_PAUSE:
        // FE_configcheck may ask questions about the map; the screen stays open if any of them is
        // answered with NO.
        if (FE_configcheck()) {
            MENU_soundselect();
            FE_back();
        }
        break;
    case UI_SELECT:
        if (row == defaultsrow()) {
            // Resets the map held by the slot, and the copy is then read again from it. Without
            // that the exit routine would write the old copy over the defaults.
            CTRL_defaultkeymap(config.slot, CTRL_MODEFIELD);
            if (const KeyMap* map = CTRL_getkeymap(config.slot, CTRL_MODEFIELD)) config.map = *map;
            config.changed = true;
            config.refresh = true;
        } else if (!config.buttonrows && row >= FIRSTEFFECTROW && row < FIRSTEFFECTROW + FE_EFFECTS) {
            // Runs its own loop until a button is taken or the box is left, so the map may have
            // changed when it returns and the texts need writing again.
            FE_assignbutton(FE_effectoutputs[row - FIRSTEFFECTROW]);
            config.refresh = true;
        }
        break;
    case UI_CHOICEPREVIOUS:
    case UI_CHOICENEXT:
    case UI_POPUPCHOICE:
        if (config.context != contextset.current) config.context = contextset.current;
        if (config.buttonrows) applychoices();
        config.refresh = true;
        break;
    default:
        break;
    }
    // Catches a context changed by an event that has no case above.
    if (config.context != contextset.current) {
        config.context = contextset.current;
        config.refresh = true;
    }
    if (config.refresh) writetexts();
    return SCREEN_HANDLED;
}

void controllerexit(void*)
{
    int32_t slot = config.slot;
    // Has to come before storerecord, which copies this byte into the user settings.
    CTRL_buttonconfig[slot] = onebuttonset.current ? FE_CONFIGONEBUTTON : 0;
    SCREEN_removeobject(PADSLOT);
    for (int32_t b = 0; b < MAXBUTTONS; b++)
        SCREEN_removeobject(PADSLOT + 1 + b);
    // The copy goes back even when nothing was changed, so leaving the screen by any way keeps the
    // edits; there is no path here that drops them.
    CTRL_setkeymap(slot, &config.map, CTRL_MODEFIELD);
    storerecord(slot, &config.map);
    MENU_freeoptionlist(&controllerlist);
}

// ---- the keyboard screen ----------------------------------------------------------------

// The keyboard being edited, apart from the controller screen's.
ConfigState keys;

// As on the controller screen, the menu keeps pointers to these buffers, and writekeytexts changes
// what they hold.
char keylabels[FE_KEYROWS][24] = {};
char keynames[FE_KEYROWS][CTRL_KEYNAMEBYTES] = {};
ChoiceEntry keyentries[FE_KEYROWS] = {};
ChoiceSet keysets[FE_KEYROWS] = {};
ChoiceSet secondset = {2, 0, OFFON};
ChoiceSet keycontextset = {FE_CONTEXTS, 0, CONTEXTNAMES};
constexpr int32_t KEYROWCONTEXT = 0, KEYROWSECOND = 1, FIRSTKEYROW = 2, KEYROWDEFAULT = FIRSTKEYROW + FE_KEYROWS;
MenuItem keyitems[KEYROWDEFAULT + 1] = {};
static_assert(KEYROWDEFAULT + 1 <= FE_CONFIGROWS && MAXROWS <= FE_CONFIGROWS, "the configuration menu's rows");
const char* keytexts[FE_CONFIGSLOTS] = {};
MessageLines keystrings = {FE_CONFIGSLOTS, keytexts};
MenuSpec keyspec = {};
OptionList keylist = {};
const OptionListSpec KEYLIST = {
    &keylist, &keyspec, &keystrings, FE_PRIM_CONFIGMENU, FE_PRIM_CONFIGBAR, {FE_PRIM_MENUPOPUP, -1}, MENU_SLIDENONE};

// The slot of keyboard n (1 or 2), or -1.
int32_t keyboardslot(int32_t n)
{
    int32_t seen = 0;
    for (uint32_t slot = 0; slot < CTRL_slotcount; slot++)
        if (CTRL_slots[slot].kind == CTRL_KINDKEYBOARD && ++seen == n) return static_cast<int32_t>(slot);
    return -1;
}

// Turns an output into the short label for the context; outputs beyond the eight effects have one
// text in every context, and an unknown one gives "-".
const char* functiontext(ControllerButtons output, int32_t context)
{
    for (int32_t e = 0; e < MAXBUTTONS; e++)
        if (FE_effectoutputs[e] == output) return SHORTTEXTS[context][e];
    if (output == CTRL_PAUSE) return "START";
    if (output == CTRL_BUTTON9) return "9- EXTRA";
    return "-";
}

// Row r shows map entry FE_FIRSTEDITED + r directly, so a row keeps its function and only its key
// changes. The controller screen instead searches the map for each effect.
void writekeytexts()
{
    for (int32_t r = 0; r < FE_KEYROWS; r++) {
        const KeyMapEntry& e = keys.map.entries[FE_FIRSTEDITED + r];
        std::snprintf(keylabels[r], sizeof keylabels[r], "%s", functiontext(e.output, keys.context));
        if (e.section == SECTIONKEYS)
            CTRL_keyname(e.bit, keynames[r]);
        else
            std::snprintf(keynames[r], sizeof keynames[r], "NONE");
    }
    if (keylist.menu)
        for (MenuItem& item : keyitems)
            UI_menuredrawitem(keylist.menu, &item);
}

void takekeyboard(int32_t n)
{
    // Stores the edits made on the keyboard being left, which would be lost once the map is
    // replaced below. The menu test skips this while the screen is being entered, when keys.map is
    // still from an earlier visit.
    if (keys.slot >= 0 && keylist.menu) {
        CTRL_setkeymap(keys.slot, &keys.map, CTRL_MODEFIELD);
        storerecord(keys.slot, &keys.map);
    }
    keys.keyboard = n;
    keys.slot = keyboardslot(n);
    // A missing second keyboard falls back to the first. With no keyboard at all the slot stays
    // -1, and the code that writes maps back tests for that.
    if (keys.slot < 0) keys.slot = keyboardslot(1);
    if (keys.slot < 0) return;
    if (const KeyMap* map = CTRL_getkeymap(keys.slot, CTRL_MODEFIELD)) keys.map = *map;
}

void keyboardenter(void* work)
{
    // Must precede takekeyboard, which takes a set menu pointer to mean that edits are waiting to
    // be stored.
    keylist = {};
    MENU_initslots(static_cast<intptr_t*>(work), WORKSLOTS);
    keys.context = 0;
    keys.changed = false;
    keycontextset.current = 0;
    secondset.current = keys.keyboard == 2 ? 1 : 0;
    takekeyboard(keys.keyboard);
    int32_t n = 0;
    keyitems[n++] = {"CONTEXT", CHOICE, UI_ITEMNOCALL, &keycontextset, nullptr};
    // Without a second keyboard the row is disabled and the cursor passes it.
    keyitems[n++] = {"SECOND KEYBOARD", CHOICE, UI_ITEMNOCALL | UI_ITEMSKIP, &secondset, nullptr};
    for (int32_t r = 0; r < FE_KEYROWS; r++) {
        // One entry per set, so left and right have nothing to choose; ENTER on the row asks for a
        // new key.
        keyentries[r] = {keynames[r], 0};
        keysets[r] = {1, 0, &keyentries[r]};
        keyitems[n++] = {keylabels[r], CHOICE, UI_ITEMNOCALL, &keysets[r], nullptr};
    }
    keyitems[n++] = {"DEFAULT", 0, 0, nullptr, nullptr};
    keyspec = configmenu(keyitems, n, &keyitems[KEYROWCONTEXT]);
    writekeytexts();
    Control* menu = MENU_createoptionlist(&KEYLIST);
    if (keyboardslot(2) < 0) UI_menuenableitem(menu, &keyitems[KEYROWSECOND], 0);
    writekeytexts();
}

int32_t keyboardrun(void*, Control*, int32_t event)
{
    MENU_optionlistevent(&keylist, event);
    int32_t row = keylist.menu ? UI_menucursorrow(keylist.menu) : -1;
    switch (event) {
    case UI_PAUSE:
        // ESC goes back through the screen manager.
        MENU_soundselect();
        FE_back();
        break;
    case UI_SELECT:
        if (row >= FIRSTKEYROW && row < FIRSTKEYROW + FE_KEYROWS) {
            // FE_remapkey takes the row counted from the first key row, so menu row 2 is passed as
            // 0.
            FE_remapkey(row - FIRSTKEYROW);
        } else if (row == KEYROWDEFAULT && keys.slot >= 0) {
            CTRL_defaultkeymap(static_cast<uint32_t>(keys.slot), CTRL_MODEFIELD);
            if (const KeyMap* map = CTRL_getkeymap(keys.slot, CTRL_MODEFIELD)) keys.map = *map;
            keys.changed = true;
        }
        break;
    default:
        break;
    }
    // Compares the switch with the keyboard now being edited, so the maps are exchanged only when
    // it was really turned. This has to come before writekeytexts, which reads the new map.
    if (secondset.current != (keys.keyboard == 2 ? 1 : 0)) takekeyboard(secondset.current ? 2 : 1);
    keys.context = keycontextset.current;
    writekeytexts();
    return SCREEN_HANDLED;
}

void keyboardexit(void*)
{
    if (keys.slot >= 0) {
        CTRL_setkeymap(keys.slot, &keys.map, CTRL_MODEFIELD);
        storerecord(keys.slot, &keys.map);
    }
    MENU_freeoptionlist(&keylist);
}

// ---- the configuration letter ---------------------------------------------------------------

char lettertitle[40] = "CONFIG controller XXXXX";
char letterline[4] = "A";
const char* lettertexts[2] = {letterline, nullptr};
PrmStringTable letterstrings = {2, lettertexts};
DisplayObject* letterprim = nullptr;

// Draws the letter and the layout that belongs to it. The prim's slot is released after the letter
// is changed, so that the text is set up again from the new string.
void showletter()
{
    letterline[0] = static_cast<char>('A' + config.letter);
    if (letterprim) prmReleaseSlot(letterprim, 1);
    const ButtonLayout* layout = USER_layouts[LETTERLAYOUTS[config.letter]];
    for (int32_t a = 0; a < MAXBUTTONS; a++) {
        // The layout gives an action for each button; its place in FE_effectoutputs picks the
        // glyph picture. An action that is not among the eight leaves the first glyph.
        int32_t button = 0;
        for (int32_t e = 0; e < MAXBUTTONS; e++)
            if (FE_effectoutputs[e] == layout->actions[a]) button = e;
        uint32_t slot = PADSLOT + 1 + a;
        SCREEN_addobject(FE_PIC_GLYPHFIRST + button, slot, PICTUREFLAGS);
        if (PrmPictureTable* objects = SCREEN_objects(); objects && slot + 1 < objects->count)
            if (DisplayObject* glyph = objects->pictures[slot + 1])
                PIC_setposition(glyph, GLYPHX, static_cast<int16_t>(GLYPHY + GLYPHSTEP * a));
    }
}

void letterenter(void* work)
{
    MENU_initslots(static_cast<intptr_t*>(work), WORKSLOTS);
    // A stored byte that is not one of the five letters starts the screen at "A".
    config.letter = CTRL_buttonconfig[config.slot] < USET_CONFIGCOUNT ? CTRL_buttonconfig[config.slot] : 0;
    int32_t model = CTRL_joystickmodel(config.slot);
    SCREEN_addobject(model == CTRL_MODELSIDEWINDER ? FE_PIC_PADSIDEWINDER : FE_PIC_PADGRAVIS, PADSLOT, PICTUREFLAGS);
    letterprim = MENU_createprim(&letterstrings, FE_PRIM_CONFIGLETTER, MENU_TEXTDEPTH);
    showletter();
}

int32_t letterrun(void*, Control*, int32_t event)
{
    switch (event) {
    case UI_LEFT:
        config.letter = config.letter == 0 ? USET_CONFIGCOUNT - 1 : config.letter - 1;
        MENU_soundmove();
        showletter();
        break;
    case UI_RIGHT:
        config.letter = config.letter == USET_CONFIGCOUNT - 1 ? 0 : config.letter + 1;
        MENU_soundmove();
        showletter();
        break;
    case UI_SELECT:
    case UI_PAUSE:
        // Stored in both places at once: the live byte for the slot and the copy in the user
        // settings. The arrows change only config.letter, so leaving in another way keeps the old
        // configuration.
        CTRL_buttonconfig[config.slot] = static_cast<uint8_t>(config.letter);
        FE_usersettings.bytes[USET_CONFIGS + config.slot] = static_cast<uint8_t>(config.letter);
        MENU_soundselect();
        FE_back();
        break;
    case UI_SCREENLEAVING:
        if (letterprim) prmSetSlotColour(letterprim, 1, 0);
        break;
    default:
        break;
    }
    return SCREEN_HANDLED;
}

void letterexit(void*)
{
    MENU_freeprim(letterprim);
    // showletter tests this pointer before it releases the slot, so it must not go on pointing at
    // the freed prim.
    letterprim = nullptr;
    SCREEN_removeobject(PADSLOT);
    for (int32_t a = 0; a < MAXBUTTONS; a++)
        SCREEN_removeobject(PADSLOT + 1 + a);
}

// ---- the audible popup ----------------------------------------------------------------------

char audibletexts[AUDIBLES][24] = {};
// The popup routines have no argument for the side, so it is left here for them; -1 means that
// none has been set.
int32_t audibleside = -1;

// A popup routine is a plain function that is not told which audible it stands for, so each number
// has its own instance. Audibles are counted from 1: audible<0> calls number 1.
template <int32_t N>
int32_t audible(int32_t)
{
    if (audibleside >= 0) GAME_callaudible(audibleside, N + 1);
    return SCREEN_HANDLED;
}
const PopupRoutine AUDIBLEROUTINES[AUDIBLES] = {audible<0>, audible<1>, audible<2>, audible<3>,
                                                audible<4>, audible<5>, audible<6>, audible<7>};

constexpr const char* CONTROLLERHELP = "UP/DOWN = CHOOSE AN OPTION.|LEFT/RIGHT = CHANGE IT.|"
                                       "ENTER = ASSIGN A BUTTON.|ESC = PREVIOUS MENU.";
constexpr const char* KEYBOARDHELP = "UP/DOWN = CHOOSE A FUNCTION.|ENTER = PRESS A NEW KEY FOR IT.|"
                                     "ESC = PREVIOUS MENU.";
constexpr const char* LETTERHELP = "LEFT/RIGHT = CHOOSE A CONFIGURATION.|ENTER = ACCEPT IT.";

} // namespace

// The index into this table is the effect number used all over the file: for the texts, the menu
// rows, the choices and the glyph pictures. A change of order has to be made in all of them. START
// is last, at index 8, so loops up to MAXBUTTONS leave it out.
const ControllerButtons FE_effectoutputs[FE_EFFECTS] = {CTRL_BUTTON1, CTRL_BUTTON2, CTRL_BUTTON3,
                                                        CTRL_BUTTON4, CTRL_BUTTON5, CTRL_BUTTON6,
                                                        CTRL_BUTTON7, CTRL_BUTTON8, CTRL_PAUSE};
const char* const FE_effecttexts[FE_CONTEXTS][FE_EFFECTS] = {
    {"AUDIBLE/DIVE", "SNAP/PASS/ONE BTN", "FAKE SNAP", "THROW AWAY", "VIEW LEFT", "VIEW RIGHT", "PITCH", "PUMP FAKE",
     "START"},
    {"DIVE", "CLOSEST/ONE BTN", "SPIN", "JUMP", "STIFF ARM LEFT", "STIFF ARM RIGHT", "LATERAL", "JUKE", "START"},
    {"DIVE", "SPEED/ONE BTN", "SPIN", "HURDLE", "STIFF ARM LEFT", "STIFF ARM RIGHT", "LATERAL", "JUKE", "START"},
    {"AUDIBLE/DIVE", "CLOSEST/ONE BTN", "POWER TACKLE", "JUMP", "LINE SHIFT", "SWIM/BUMP", "-", "-", "START"}};

// SCREEN_ESCSTAYS passes ESC to controllerrun, so that FE_configcheck can hold the user back. The
// keyboard and letter screens have no such check and let the screen manager go back.
const ScreenDescriptor FE_controllerconfigscreen = {controllerenter,
                                                    controllerrun,
                                                    controllerexit,
                                                    CONTROLLERHELP,
                                                    "CONTROLLERconfig",
                                                    nullptr,
                                                    SCREEN_DEFAULTBACKDROP,
                                                    0xFF,
                                                    0,
                                                    SCREEN_ESCSTAYS};
const ScreenDescriptor FE_keyboardconfigscreen = {keyboardenter,
                                                  keyboardrun,
                                                  keyboardexit,
                                                  KEYBOARDHELP,
                                                  "KEYBOARDconfigure",
                                                  nullptr,
                                                  SCREEN_DEFAULTBACKDROP,
                                                  0xFF,
                                                  0,
                                                  0};
ScreenDescriptor FE_configletterscreen = {
    letterenter, letterrun, letterexit, LETTERHELP, lettertitle, nullptr, SCREEN_DEFAULTBACKDROP, 0xFF, 0, 0};

int32_t FE_configcontroller(int32_t slot)
{
    if (slot < 0 || slot >= static_cast<int32_t>(CTRL_SLOTS)) return SCREEN_HANDLED;
    // Set before the push, because controllerenter reads it to choose the map, the device and the
    // layout.
    config.slot = slot;
    SCREEN_push(&FE_controllerconfigscreen);
    return SCREEN_HANDLED;
}

int32_t FE_configkeyboard(int32_t n)
{
    // Every number other than 2 means the first keyboard.
    keys.keyboard = n == 2 ? 2 : 1;
    SCREEN_push(&FE_keyboardconfigscreen);
    return SCREEN_HANDLED;
}

// Only prepares the letter screen; the caller pushes it afterwards. A slot out of range becomes 0,
// and the title counts from 1, so slot 0 reads "CONTROLLER 1".
void FE_configletterfor(int32_t slot)
{
    config.slot = slot >= 0 && slot < static_cast<int32_t>(CTRL_SLOTS) ? slot : 0;
    std::snprintf(lettertitle, sizeof lettertitle, "CONFIG controller CONTROLLER %d", config.slot + 1);
}

void FE_configbyselect()
{
    // The first slot that holds button 2 or pause wins, so with two pads pressed the lower slot is
    // configured. With none pressed nothing opens.
    for (uint32_t slot = 0; slot < CTRL_slotcount; slot++)
        if (CTRL_slots[slot].state & (CTRL_BUTTON2 | CTRL_PAUSE)) {
            FE_configletterfor(static_cast<int32_t>(slot));
            SCREEN_push(&FE_configletterscreen);
            return;
        }
}

void FE_assignbutton(ControllerButtons effect)
{
    MessageBoxSpec box;
    MENU_clearmessagebox(&box);
    box.lines[0] = "ASSIGN A NEW BUTTON FOR THE SELECTED";
    box.lines[1] = "EFFECT OR PRESS ESCAPE TO ABORT.";
    box.lines[2] = "(BUTTONS 1-9 ARE ACCEPTED)";
    MENU_busyopen(&box);
    uint32_t device = CTRL_slots[config.slot].device;
    DeviceReadout readout;
    // The button that opened the box must be let go first.
    const KeyMap* menu = CTRL_getkeymap(config.slot, CTRL_MODEMENU);
    const KeyMapEntry* select = nullptr;
    // Finds the raw button that the menu map uses for select, since the device readout knows only
    // raw buttons. With no map or no such entry the wait below is skipped.
    if (menu)
        for (const KeyMapEntry& e : menu->entries)
            if (e.section == SECTIONBUTTONS && e.output == CTRL_BUTTON2) {
                select = &e;
                break;
            }
    // Without this wait the button still held from opening the box would be taken at once as the
    // new one. MENU_boxframe keeps frames running meanwhile, and quitting the program ends the
    // loop.
    while (select && AppState != APP_QUIT) {
        CTRL_devicestate(device, &readout);
        if (!selectheld(readout, select->bit)) break;
        MENU_boxframe();
    }
    while (AppState != APP_QUIT) {
        MENU_boxframe();
        CTRL_devicestate(device, &readout);
        int32_t pressed = -1;
        // The lowest button held is taken. The abort is tested only when none of the nine is down,
        // so a press on this controller is an assignment first.
        for (int32_t b = 0; b < RAWBUTTONS && pressed < 0; b++)
            if (selectheld(readout, static_cast<uint32_t>(b))) pressed = b;
        if (pressed >= 0) {
            givesource(&config.map, effect, SECTIONBUTTONS, static_cast<uint32_t>(pressed));
            break;
        }
        if (CTRL_anybuttons() & CTRL_BUTTON3) break;
    }
    MENU_busyclose();
    // Drops the events that the press has caused, so the menu does not act on the same button once
    // the box is gone.
    UI_expireevents();
    CTRL_pollrepeat();
}

// Returns 1 when the screen may be left and 0 as soon as one question is answered with NO. A map
// with all effects assigned asks nothing. START needs its own test, because the loop over the
// first eight effects does not reach it.
int32_t FE_configcheck()
{
    auto yes = [](const char* a, const char* b, const char* c) {
        MessageBoxSpec box;
        MENU_clearmessagebox(&box);
        box.lines[0] = a;
        box.lines[1] = b;
        box.lines[2] = c;
        box.buttons[0] = "YES";
        box.buttons[1] = "NO";
        return MENU_messagebox(&box) == 0;
    };
    if (!entryfor(&config.map, CTRL_PAUSE) &&
        !yes("THE START EFFECT DOES NOT HAVE A BUTTON", "ASSIGNMENT.  THIS CONTROLLER IS UNABLE",
             "TO PAUSE THE GAME.  EXIT ANYWAY?"))
        return 0;
    bool onebutton = entryfor(&config.map, CTRL_BUTTON2) != nullptr;
    if (!onebutton && !yes("'ONE BUTTON' EFFECT DOES NOT HAVE A BUTTON", "ASSIGNMENT.  THE CONTROLLER WILL NOT WORK",
                           "PROPERLY IN ONE BUTTON MODE.  EXIT ANYWAY?"))
        return 0;
    // A missing button 2 sets this too, so with only that effect unassigned three questions follow
    // one another: the one above, the general one and the last one. Each needs a YES.
    bool missing = false;
    for (int32_t e = 0; e < MAXBUTTONS; e++)
        if (!entryfor(&config.map, FE_effectoutputs[e])) missing = true;
    if (missing && !yes("SOME BUTTONS HAVE NOT BEEN ASSIGNED.", "THE CONTROLLER WILL NOT BE FULLY",
                        "FUNCTIONAL IN GAME.  EXIT ANYWAY?"))
        return 0;
    if (missing && !onebutton &&
        !yes("A BUTTON HAS NOT BEEN ASSIGNED TO THE", "'ONE BUTTON' ACTION.  ONE BUTTON MODE",
             "WILL NOT FUNCTION PROPERLY.  EXIT ANYWAY?"))
        return 0;
    return 1;
}

// Asks until a usable key is pressed, the box is cancelled or the user declines another try.
// Unlike givesource it does not swap: a key in use elsewhere is refused, so no other function
// loses its key.
void FE_remapkey(int32_t row)
{
    if (row < 0 || row >= FE_KEYROWS || keys.slot < 0) return;
    const KeyMap* menu = CTRL_getkeymap(keys.slot, CTRL_MODEMENU);
    for (;;) {
        // The key that chose the row is let go first, so it is not taken as the new one.
        DeviceReadout readout;
        // Bounded by KEYWAITFRAMES, so a key that is stuck down delays the box but cannot block it
        // for good. Without a keyboard device the wait is skipped.
        for (int32_t frames = 0; frames < KEYWAITFRAMES && AppState != APP_QUIT && CTRL_keyboarddevice >= 0; frames++) {
            CTRL_devicestate(static_cast<uint32_t>(CTRL_keyboarddevice), &readout);
            if (!CTRL_anykeydown(static_cast<uint32_t>(CTRL_keyboarddevice), &readout)) break;
            MENU_boxframe();
        }
        MessageBoxSpec box;
        MENU_clearmessagebox(&box);
        box.lines[0] = "PRESS A NEW KEY FOR THIS FUNCTION.";
        box.flags = MENU_BOXWAITKEY;
        int32_t key = MENU_keybox(&box);
        if (key <= 0 || AppState == APP_QUIT) return;
        bool refused = false;
        // Keys of the menu map are reserved, since the menus could not be worked properly if play
        // used them as well.
        if (menu)
            for (const KeyMapEntry& e : menu->entries)
                if (e.section == SECTIONKEYS && e.bit == static_cast<uint32_t>(key)) refused = true;
        // Runs over all entries, including those before FE_FIRSTEDITED that the screen does not
        // show. The row's own entry is left out, so pressing its present key again is accepted.
        for (uint32_t i = 0; i < CTRL_KEYMAPENTRIES; i++) {
            const KeyMapEntry& e = keys.map.entries[i];
            if (i != FE_FIRSTEDITED + static_cast<uint32_t>(row) && e.section == SECTIONKEYS &&
                e.bit == static_cast<uint32_t>(key))
                refused = true;
        }
        if (!refused) {
            KeyMapEntry& e = keys.map.entries[FE_FIRSTEDITED + row];
            // The entry's output is left alone: the row keeps its function and only the source
            // changes. The section is set as well, because an entry that showed "NONE" may have
            // held another one.
            e.section = SECTIONKEYS;
            e.bit = static_cast<uint32_t>(key);
            keys.changed = true;
            writekeytexts();
            return;
        }
        MessageBoxSpec again;
        MENU_clearmessagebox(&again);
        again.lines[0] = "YOU SELECTED AN ILLEGAL OR RESERVED KEY.";
        again.lines[1] = "SELECT ANOTHER?";
        again.buttons[0] = "YES";
        again.buttons[1] = "NO";
        if (MENU_messagebox(&again) != 0) return;
    }
}

void FE_audiblepopup(int32_t slot)
{
    // A negative side means that the controller has no team to call for, and no popup opens. The
    // side is stored before the entries are added, as the routines read it when one is chosen.
    int32_t side = FE_controllerside(slot);
    if (side < 0) return;
    audibleside = side;
    PopupMenu* popup = UI_popupcreatefree(AUDIBLEFRAME, AUDIBLEHIGHLIGHT);
    if (!popup) return;
    for (int32_t n = 0; n < AUDIBLES; n++) {
        std::snprintf(audibletexts[n], sizeof audibletexts[n], "AUDIBLE %d", n + 1);
        UI_popupaddentry(popup, audibletexts[n], AUDIBLEROUTINES[n]);
    }
}

int32_t FE_configslot()
{
    return config.slot;
}

// Gives access to the working copy, not to the slot's map. A change made through the pointer shows
// after the next writetexts and does not set config.changed.
KeyMap* FE_configmap()
{
    return &config.map;
}

KeyMap* FE_keyboardmap()
{
    return &keys.map;
}

int32_t FE_configcontext()
{
    return config.context;
}

int32_t FE_configletter()
{
    return config.letter;
}

int32_t FE_configchanged()
{
    return config.changed ? 1 : 0;
}

// Returns the button counted from 1, so that 0 can mean none: raw bit 0 gives 1. It needs a button
// entry, and skips one that gives the output to a key, where entryfor would accept it.
int32_t FE_configbuttonof(const KeyMap* map, ControllerButtons output)
{
    for (uint32_t i = FE_FIRSTEDITED; i < CTRL_KEYMAPENTRIES; i++)
        if (map->entries[i].section == SECTIONBUTTONS && map->entries[i].output == output)
            return static_cast<int32_t>(map->entries[i].bit) + 1;
    return 0;
}
