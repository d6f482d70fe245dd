// Key maps: the default maps by device kind and gamepad model, copying maps
// in and out and to and from the settings file's bytes, and the key-map modes.
#include "input/keymap.h"

#include "input/device.h"
#include "platform/bytes.h"

#include <cctype>
#include <cstring>

namespace {

// One default rule: entry index, source bit, output.
struct Rule {
    uint8_t entry;
    uint8_t bit;
    ControllerButtons output;
};

// The bits each section has: 256 keys, 40 button bits (a mouse's four buttons
// are bits 32-35), 16 direction bits, 8 axis words.
constexpr uint32_t SECTIONBITS[4] = {256, 40, 16, 128};

// ---- keyboard defaults, section 0 -------------------------------------------------------------

const Rule KEYS_FIELD[] = {
    {0, CTRL_KEY_NUMPAD4, CTRL_LEFT},    {1, CTRL_KEY_NUMPAD6, CTRL_RIGHT}, {2, CTRL_KEY_NUMPAD8, CTRL_UP},
    {3, CTRL_KEY_NUMPAD2, CTRL_DOWN},    {4, CTRL_KEY_LEFT, CTRL_LEFT},     {5, CTRL_KEY_RIGHT, CTRL_RIGHT},
    {6, CTRL_KEY_UP, CTRL_UP},           {7, CTRL_KEY_DOWN, CTRL_DOWN},     {8, CTRL_KEY_S, CTRL_BUTTON1},
    {9, CTRL_KEY_D, CTRL_BUTTON2},       {10, CTRL_KEY_F, CTRL_BUTTON3},    {11, CTRL_KEY_E, CTRL_BUTTON4},
    {12, CTRL_KEY_W, CTRL_BUTTON5},      {13, CTRL_KEY_R, CTRL_BUTTON6},    {14, CTRL_KEY_LSHIFT, CTRL_BUTTON7},
    {15, CTRL_KEY_V, CTRL_BUTTON8},      {16, CTRL_KEY_ESCAPE, CTRL_PAUSE}, {17, CTRL_KEY_T, CTRL_BUTTON9},
    {18, CTRL_KEY_RETURN, CTRL_BUTTON2}, {19, CTRL_KEY_SPACE, CTRL_PAUSE},
};

const Rule KEYS_MENU[] = {
    {0, CTRL_KEY_LEFT, CTRL_LEFT},
    {1, CTRL_KEY_RIGHT, CTRL_RIGHT},
    {2, CTRL_KEY_UP, CTRL_UP},
    {3, CTRL_KEY_DOWN, CTRL_DOWN},
    {4, CTRL_KEY_NUMPAD4, CTRL_LEFT},
    {5, CTRL_KEY_NUMPAD6, CTRL_RIGHT},
    {6, CTRL_KEY_NUMPAD8, CTRL_UP},
    {7, CTRL_KEY_NUMPAD2, CTRL_DOWN},
    {8, CTRL_KEY_RETURN, CTRL_BUTTON2},
    {9, CTRL_KEY_TAB, CTRL_BUTTON1},
    {10, CTRL_KEY_ESCAPE, CTRL_BUTTON3},
    {11, CTRL_KEY_F1, CTRL_BUTTON4},
    {12, CTRL_KEY_RSHIFT, CTRL_BUTTON6},
    {13, CTRL_KEY_LSHIFT, CTRL_BUTTON5},
    {14, CTRL_KEY_RCONTROL, CTRL_BUTTON8},
    {15, CTRL_KEY_LCONTROL, CTRL_BUTTON7},
    {16, CTRL_KEY_SPACE, CTRL_PAUSE},
    {18, CTRL_KEY_NUMPADENTER, CTRL_BUTTON2},
    {19, CTRL_KEY_BACK, CTRL_BUTTON3},
    {20, CTRL_KEY_PRIOR, CTRL_PAGEUP},
    {21, CTRL_KEY_NEXT, CTRL_PAGEDOWN},
};

const Rule KEYS_TEXT[] = {
    {0, CTRL_KEY_LEFT, CTRL_LEFT},
    {1, CTRL_KEY_RIGHT, CTRL_RIGHT},
    {2, CTRL_KEY_UP, CTRL_UP},
    {3, CTRL_KEY_DOWN, CTRL_DOWN},
    {8, CTRL_KEY_RETURN, CTRL_BUTTON2},
    {9, CTRL_KEY_TAB, CTRL_BUTTON1},
    {10, CTRL_KEY_ESCAPE, CTRL_BUTTON3},
    {11, CTRL_KEY_F1, CTRL_BUTTON4},
    {14, CTRL_KEY_RCONTROL, CTRL_BUTTON8},
    {15, CTRL_KEY_LCONTROL, CTRL_BUTTON7},
    {16, CTRL_KEY_NUMPADENTER, CTRL_BUTTON2},
};

// A second player's keys on the same keyboard; registration never puts a
// keyboard in slot 1, so they are not used.
const Rule KEYS_SECONDFIELD[] = {
    {0, CTRL_KEY_A, CTRL_LEFT},       {1, CTRL_KEY_D, CTRL_RIGHT},         {2, CTRL_KEY_W, CTRL_UP},
    {3, CTRL_KEY_S, CTRL_DOWN},       {8, CTRL_KEY_K, CTRL_BUTTON2},       {9, CTRL_KEY_J, CTRL_BUTTON1},
    {10, CTRL_KEY_L, CTRL_BUTTON3},   {11, CTRL_KEY_I, CTRL_BUTTON4},      {12, CTRL_KEY_O, CTRL_BUTTON6},
    {13, CTRL_KEY_U, CTRL_BUTTON5},   {14, CTRL_KEY_P, CTRL_BUTTON8},      {15, CTRL_KEY_Y, CTRL_BUTTON7},
    {18, CTRL_KEY_SPACE, CTRL_PAUSE}, {19, CTRL_KEY_RETURN, CTRL_BUTTON9},
};

struct RuleSet {
    const Rule* rules;
    uint32_t count;
};

template <size_t N>
constexpr RuleSet ruleset(const Rule (&rules)[N])
{
    return RuleSet{rules, N};
}

// By slot (0 or 1) and mode.
const RuleSet KEYBOARDMAPS[2][CTRL_MODES] = {
    {ruleset(KEYS_FIELD), ruleset(KEYS_MENU), ruleset(KEYS_TEXT)},
    {ruleset(KEYS_SECONDFIELD), RuleSet{nullptr, 0}, RuleSet{nullptr, 0}},
};

// ---- joystick and gamepad defaults ----------------------------------------------------------------

// Section 2: the four directions.
const Rule STICK_DIRECTIONS[] = {
    {0, 1, CTRL_LEFT},
    {1, 0, CTRL_RIGHT},
    {2, 3, CTRL_UP},
    {3, 2, CTRL_DOWN},
};

// Section 1: the buttons.  Bits 0-7 are buttons 1-8 on all but the
// SideWinder; the two after them differ.
const Rule BUTTONS_GAMEPAD[] = {
    {8, 0, CTRL_BUTTON1},  {9, 1, CTRL_BUTTON2},  {10, 2, CTRL_BUTTON3}, {11, 3, CTRL_BUTTON4}, {12, 4, CTRL_BUTTON5},
    {13, 5, CTRL_BUTTON6}, {14, 6, CTRL_BUTTON7}, {15, 7, CTRL_BUTTON8}, {16, 8, CTRL_PAUSE},   {17, 9, CTRL_BUTTON9},
};

const Rule BUTTONS_JOYSTICK[] = {
    {8, 0, CTRL_BUTTON1},  {9, 1, CTRL_BUTTON2},  {10, 2, CTRL_BUTTON3}, {11, 3, CTRL_BUTTON4}, {12, 4, CTRL_BUTTON5},
    {13, 5, CTRL_BUTTON6}, {14, 6, CTRL_BUTTON7}, {15, 7, CTRL_BUTTON8}, {16, 8, CTRL_BUTTON9}, {17, 9, CTRL_PAUSE},
};

const Rule BUTTONS_SIDEWINDER[] = {
    {8, 3, CTRL_BUTTON1},  {9, 0, CTRL_BUTTON2},  {10, 1, CTRL_BUTTON3}, {11, 4, CTRL_BUTTON4}, {12, 6, CTRL_BUTTON5},
    {13, 7, CTRL_BUTTON6}, {14, 5, CTRL_BUTTON7}, {15, 2, CTRL_BUTTON8}, {16, 9, CTRL_BUTTON9}, {17, 8, CTRL_PAUSE},
};

const char* const MODELNAMES[2] = {"GRAVIS GAMEPAD PRO", "MICROSOFT SIDEWINDER GAME PAD"};

// The longest device name compared with the model names.
constexpr uint32_t MODELNAMECHARS = 126;

void clearmap(KeyMap* map)
{
    for (KeyMapEntry& entry : map->entries)
        entry = KeyMapEntry{-1, 255, 0};
}

void applyrules(KeyMap* map, int32_t section, RuleSet set)
{
    for (uint32_t i = 0; i < set.count; i++)
        map->entries[set.rules[i].entry] = KeyMapEntry{section, set.rules[i].bit, set.rules[i].output};
}

void keyboardmap(uint32_t slot, int32_t mode, KeyMap* map)
{
    clearmap(map);
    // Only slots 0 and 1 have keyboard maps; a keyboard elsewhere gets slot 0's.
    applyrules(map, 0, KEYBOARDMAPS[slot == 1 ? 1 : 0][mode]);
}

// The one map a joystick or gamepad uses in every mode.
void stickmap(uint32_t slot, KeyMap* map)
{
    const ControllerSlot& record = CTRL_slots[slot];
    clearmap(map);
    applyrules(map, 2, ruleset(STICK_DIRECTIONS));
    int32_t model = CTRL_joystickmodel(slot);
    if (model == CTRL_MODELSIDEWINDER) {
        applyrules(map, 1, ruleset(BUTTONS_SIDEWINDER));
    } else if (model == CTRL_MODELGRAVIS || record.kind == CTRL_KINDJOYSTICK) {
        applyrules(map, 1, ruleset(BUTTONS_JOYSTICK));
    } else {
        applyrules(map, 1, ruleset(BUTTONS_GAMEPAD));
    }
    // Without a button for PAUSE, the highest button becomes it.
    DeviceCaps caps;
    CTRL_devicecaps(record.device, &caps);
    uint32_t few = record.kind == CTRL_KINDJOYSTICK ? 10 : 9;
    if (caps.buttons < few) map->entries[caps.buttons + 7].output = CTRL_PAUSE;
}

// Offsets in a stored entry.
constexpr uint32_t ENTRY_SECTION = 0;
constexpr uint32_t ENTRY_BIT = 4;
constexpr uint32_t ENTRY_OUTPUT = 8;

} // namespace

uint32_t CTRL_defaultkeymap(uint32_t slot, int32_t mode)
{
    if (slot >= CTRL_SLOTS || mode < 0 || mode > CTRL_MODES) return 0;
    ControllerSlot& record = CTRL_slots[slot];
    int32_t first = mode == CTRL_MODES ? 0 : mode;
    int32_t last = mode == CTRL_MODES ? CTRL_MODES - 1 : mode;
    uint32_t bytes = 0;
    for (int32_t m = first; m <= last; m++) {
        switch (record.kind) {
        case CTRL_KINDKEYBOARD:
            keyboardmap(slot, m, &record.keymaps[m]);
            break;
        case CTRL_KINDJOYSTICK:
        case CTRL_KINDGAMEPAD:
            stickmap(slot, &record.keymaps[m]);
            break;
        default:
            return 0;
        }
        bytes += CTRL_KEYMAPBYTES;
    }
    return bytes;
}

KeyMap* CTRL_getkeymap(uint32_t slot, int32_t mode)
{
    if (slot >= CTRL_SLOTS || mode < 0 || mode >= CTRL_MODES) return nullptr;
    return &CTRL_slots[slot].keymaps[mode];
}

int32_t CTRL_setkeymap(uint32_t slot, const KeyMap* map, int32_t mode)
{
    KeyMap* target = CTRL_getkeymap(slot, mode);
    if (!target || !map) return 0;
    *target = *map;
    return 256;
}

bool CTRL_keymapentryvalid(const KeyMapEntry& entry)
{
    return entry.section >= 0 && entry.section <= 3 && entry.bit < SECTIONBITS[entry.section];
}

bool CTRL_keymapread(const uint8_t* bytes, uint32_t size, KeyMap* out)
{
    if (!bytes || size < CTRL_KEYMAPBYTES) return false;
    KeyMap map;
    for (uint32_t i = 0; i < CTRL_KEYMAPENTRIES; i++) {
        const uint8_t* stored = bytes + i * CTRL_KEYMAPENTRYBYTES;
        KeyMapEntry entry{static_cast<int32_t>(BYTES_le32(stored + ENTRY_SECTION)), BYTES_le32(stored + ENTRY_BIT),
                          BYTES_le32(stored + ENTRY_OUTPUT)};
        if (entry.section != -1 && !CTRL_keymapentryvalid(entry)) return false;
        map.entries[i] = entry;
    }
    *out = map;
    return true;
}

void CTRL_keymapwrite(const KeyMap* map, uint8_t* out)
{
    for (uint32_t i = 0; i < CTRL_KEYMAPENTRIES; i++) {
        uint8_t* stored = out + i * CTRL_KEYMAPENTRYBYTES;
        BYTES_putle32(stored + ENTRY_SECTION, static_cast<uint32_t>(map->entries[i].section));
        BYTES_putle32(stored + ENTRY_BIT, map->entries[i].bit);
        BYTES_putle32(stored + ENTRY_OUTPUT, map->entries[i].output);
    }
}

int32_t CTRL_setkeymapbytes(uint32_t slot, const uint8_t* bytes, uint32_t size, int32_t mode)
{
    KeyMap map;
    if (CTRL_keymapread(bytes, size, &map)) return CTRL_setkeymap(slot, &map, mode) ? 1 : 0;
    CTRL_defaultkeymap(slot, mode);
    return 0;
}

int32_t CTRL_joystickmodel(uint32_t slot)
{
    if (slot >= CTRL_SLOTS) return CTRL_MODELOTHER;
    char name[MODELNAMECHARS + 1];
    CTRL_devicename(CTRL_slots[slot].device, name, sizeof name);
    for (char* c = name; *c; c++)
        *c = static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
    for (int32_t model = 0; model < 2; model++)
        if (std::strcmp(name, MODELNAMES[model]) == 0) return model;
    return CTRL_MODELOTHER;
}

namespace {

// A slot changes its key map. What is held across the change counts as held
// before it in the new map's terms, so that the press-only filter does not
// report it as a new press: SPACE held when a text entry gives way to the
// menus reads as the any-key bit before and as PAUSE after.
void switchmode(uint32_t index, int32_t mode)
{
    ControllerSlot& slot = CTRL_slots[index];
    if (slot.mode == mode) return;
    slot.mode = mode;
    if (index < CTRL_slotcount && (slot.flags & CTRL_SLOTKEYMAPPED))
        slot.previous = CTRL_readdevice(index) & CTRL_REDUCEMASK;
}

} // namespace

void CTRL_setmode(int32_t mode)
{
    if (mode < 0 || mode >= CTRL_MODES) return;
    // In text entry the any-key bit is reported for as long as a key is held.
    if (mode == CTRL_MODETEXT && CTRL_slots[0].mode != CTRL_MODETEXT) CTRL_pressmask &= ~CTRL_ANYKEY;
    for (uint32_t i = 0; i < CTRL_SLOTS; i++)
        switchmode(i, mode);
}

void CTRL_setslotmode(uint32_t slot, int32_t mode)
{
    if (slot < CTRL_SLOTS && mode >= 0 && mode < CTRL_MODES) switchmode(slot, mode);
}
