// Key maps: the defaults by kind and model with the PAUSE patch, the modes
// and text entry, maps from the settings file's bytes, key names and the
// characters keys type.
#include "inputtest.h"

#include <cstring>

namespace {

using inputtest::device;

// Checks how keys and buttons become controller bits through the map each slot has for its mode,
// and how those maps are chosen, replaced, stored and checked; the last two tests cover key names,
// typed characters and newly pressed keys. A test starts input with a list of devices, changes
// keys with key() and reads slot 0 with pressed(), which moves the tick on and polls through the
// press filter. The filter remembers what was held, so the order of mode changes, mask changes and
// polls decides whether a held key counts as a press.
class KeyMapTest : public inputtest::InputTest {};

// The outputs of entries 8..17 of a map, and whether entries 0-3 carry the
// four directions of section 2.
std::vector<ControllerButtons> buttonoutputs(const KeyMap* map)
{
    // Element i of the result belongs to entry 8 + i, which lets a test write the ten outputs as
    // one list.
    std::vector<ControllerButtons> out;
    for (int e = 8; e <= 17; e++)
        out.push_back(map->entries[e].output);
    return out;
}

TEST_F(KeyMapTest, KeyboardKeysInEachMode)
{
    start({device("keyboard", "keyboard")});
    // With no press-only bits a poll reports whatever is held, so the cases do not depend on what
    // the filter remembers.
    CTRL_setpressmask(0);
    struct Case {
        int32_t mode;
        uint8_t key;
        ControllerButtons mask;
    };
    // The same key can change its meaning or lose it between modes: S gives nothing in the menus
    // and BUTTON1 on the field, TAB the other way round. In text entry NUMPAD4 is no longer a
    // direction and counts as any key.
    const Case cases[] = {
        {CTRL_MODEMENU, CTRL_KEY_RETURN, CTRL_BUTTON2},
        {CTRL_MODEMENU, CTRL_KEY_TAB, CTRL_BUTTON1},
        {CTRL_MODEMENU, CTRL_KEY_ESCAPE, CTRL_BUTTON3},
        {CTRL_MODEMENU, CTRL_KEY_BACK, CTRL_BUTTON3},
        {CTRL_MODEMENU, CTRL_KEY_F1, CTRL_BUTTON4},
        {CTRL_MODEMENU, CTRL_KEY_LSHIFT, CTRL_BUTTON5},
        {CTRL_MODEMENU, CTRL_KEY_RSHIFT, CTRL_BUTTON6},
        {CTRL_MODEMENU, CTRL_KEY_LCONTROL, CTRL_BUTTON7},
        {CTRL_MODEMENU, CTRL_KEY_RCONTROL, CTRL_BUTTON8},
        {CTRL_MODEMENU, CTRL_KEY_SPACE, CTRL_PAUSE},
        {CTRL_MODEMENU, CTRL_KEY_NUMPAD8, CTRL_UP},
        {CTRL_MODEMENU, CTRL_KEY_PRIOR, CTRL_PAGEUP},
        {CTRL_MODEMENU, CTRL_KEY_NEXT, CTRL_PAGEDOWN},
        {CTRL_MODEMENU, CTRL_KEY_NUMPADENTER, CTRL_BUTTON2},
        {CTRL_MODEMENU, CTRL_KEY_S, 0},
        {CTRL_MODEFIELD, CTRL_KEY_S, CTRL_BUTTON1},
        {CTRL_MODEFIELD, CTRL_KEY_D, CTRL_BUTTON2},
        {CTRL_MODEFIELD, CTRL_KEY_RETURN, CTRL_BUTTON2},
        {CTRL_MODEFIELD, CTRL_KEY_ESCAPE, CTRL_PAUSE},
        {CTRL_MODEFIELD, CTRL_KEY_SPACE, CTRL_PAUSE},
        {CTRL_MODEFIELD, CTRL_KEY_T, CTRL_BUTTON9},
        {CTRL_MODEFIELD, CTRL_KEY_NUMPAD2, CTRL_DOWN},
        {CTRL_MODEFIELD, CTRL_KEY_W, CTRL_BUTTON5},
        {CTRL_MODEFIELD, CTRL_KEY_V, CTRL_BUTTON8},
        {CTRL_MODEFIELD, CTRL_KEY_TAB, 0},
        {CTRL_MODETEXT, CTRL_KEY_LEFT, CTRL_LEFT},
        {CTRL_MODETEXT, CTRL_KEY_RETURN, CTRL_BUTTON2},
        {CTRL_MODETEXT, CTRL_KEY_NUMPADENTER, CTRL_BUTTON2},
        {CTRL_MODETEXT, CTRL_KEY_F1, CTRL_BUTTON4},
        {CTRL_MODETEXT, CTRL_KEY_NUMPAD4, CTRL_ANYKEY},
        {CTRL_MODETEXT, CTRL_KEY_A, CTRL_ANYKEY},
        {CTRL_MODETEXT, CTRL_KEY_SPACE, CTRL_ANYKEY},
    };
    for (const Case& c : cases) {
        // The cast prints the key as a number; a uint8_t would be streamed as a character.
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " key " << int(c.key));
        CTRL_setslotmode(0, c.mode);
        key(c.key, true);
        EXPECT_EQ(pressed(), c.mask);
        // Let go and polled once more, so that the next case starts with nothing down.
        key(c.key, false);
        EXPECT_EQ(pressed(), 0u);
    }
    const KeyMap* menu = CTRL_getkeymap(0, CTRL_MODEMENU);
    // An unused entry is marked by section -1; its output of 0 adds no bits.
    EXPECT_EQ(menu->entries[17].section, -1) << "unused";
    EXPECT_EQ(menu->entries[17].bit, 255u);
    EXPECT_EQ(menu->entries[17].output, 0u);
}

// Text entry: a key no entry covers reports bit 0 while it is held (the
// press-only mask loses bit 0 on the way in); a mapped key reports only its
// bits.
TEST_F(KeyMapTest, TextEntryReportsAnyKey)
{
    start({device("keyboard", "keyboard"), device("gamepad", "pad")});
    // The low digit 3 has bits 0 and 1 set. Entering text entry clears bit 0 alone, which gives
    // ...002, so the any-key bit is not press-only and repeats while a key is held.
    CTRL_setpressmask(0xF30FC003);
    CTRL_setmode(CTRL_MODETEXT);
    EXPECT_EQ(CTRL_pressmask, 0xF30FC002u);
    // The mask is set again while text entry is already on, so the next CTRL_setmode is no change
    // of mode and bit 0 stays in it. Whoever sets the mask during text entry therefore gets it
    // unaltered.
    CTRL_setpressmask(0xF30FC003);
    CTRL_setmode(CTRL_MODETEXT);
    EXPECT_EQ(CTRL_pressmask, 0xF30FC003u) << "already in text entry: unchanged";
    // Holds for every slot, those without a device included.
    for (uint32_t s = 0; s < CTRL_SLOTS; s++)
        EXPECT_EQ(CTRL_slots[s].mode, CTRL_MODETEXT);
    // Leaving and coming back is a real change, so bit 0 is cleared again.
    CTRL_setmode(CTRL_MODEMENU);
    CTRL_setmode(CTRL_MODETEXT);
    EXPECT_EQ(CTRL_pressmask, 0xF30FC002u);

    key(CTRL_KEY_Q, true);
    EXPECT_EQ(pressed(), CTRL_ANYKEY);
    EXPECT_EQ(pressed(), CTRL_ANYKEY) << "held: reported again";
    // Q is still down here, yet its any-key bit is gone: one mapped key held is enough to suppress
    // it.
    key(CTRL_KEY_RETURN, true);
    EXPECT_EQ(pressed(), CTRL_BUTTON2) << "a mapped key: only its bits";
    EXPECT_EQ(CTRL_getbuttons(1), 0u) << "a gamepad has no any-key bit";

    CTRL_setmode(7); // not a mode: nothing changes
    EXPECT_EQ(CTRL_slots[0].mode, CTRL_MODETEXT);
    // Modes outside the range are ignored on both sides, above for all slots and here for one.
    CTRL_setslotmode(0, -1);
    EXPECT_EQ(CTRL_slots[0].mode, CTRL_MODETEXT);
}

// A key held while the keyboard goes from text entry back to the menus (the
// key a box asked for, still down when the next box opens) is not a new
// press in the menus' map, whatever it reads as in the text map; pressed
// again it is.
TEST_F(KeyMapTest, AKeyHeldAcrossAModeChangeIsNotPressedAgain)
{
    start({device("keyboard", "keyboard")});
    CTRL_setpressmask(0xF30FC003); // the front end's
    struct Case {
        uint8_t key;
        ControllerButtons menu;
    };
    // SPACE shows the point best: it reads as ANYKEY in the text map and as PAUSE in the menus, so
    // comparing output bits from poll to poll would take the held key for a new PAUSE.
    for (const Case& c :
         {Case{CTRL_KEY_SPACE, CTRL_PAUSE}, Case{CTRL_KEY_ESCAPE, CTRL_BUTTON3}, Case{CTRL_KEY_RETURN, CTRL_BUTTON2}}) {
        SCOPED_TRACE(int(c.key));
        CTRL_setmode(CTRL_MODEMENU);
        // A poll with nothing held, so the filter starts each case empty.
        EXPECT_EQ(pressed(), 0u);
        CTRL_setmode(CTRL_MODETEXT);
        key(c.key, true);
        // This poll is where the key is first seen down. Only "not zero" is asked, since the bits
        // differ: SPACE gives ANYKEY and RETURN gives BUTTON2.
        EXPECT_NE(pressed(), 0u) << "the text map has it";
        CTRL_setmode(CTRL_MODEMENU);
        EXPECT_EQ(pressed(), 0u) << "held across the change";
        // A second poll shows that the press is not merely put off by one tick.
        EXPECT_EQ(pressed(), 0u);
        key(c.key, false);
        // The release has to be polled; without it the filter would not see the key up between the
        // two presses.
        EXPECT_EQ(pressed(), 0u);
        key(c.key, true);
        EXPECT_EQ(pressed(), c.menu) << "pressed again";
        key(c.key, false);
        EXPECT_EQ(pressed(), 0u);
    }
}

// SPACE pressed on the last front-end screen starts the game and is still
// held when the field sets its press-only mask: setting the mask alone
// forgets what was held, so the field would read the held key as a new
// PAUSE and open the pause box at once; kept as held, it is no press until
// it is let go and pressed again.  A key pressed after the hand-over is a
// press as any other.
TEST_F(KeyMapTest, AKeyHeldFromTheFrontEndIsNoPressOnTheField)
{
    // PAUSE is press-only under this mask: the second poll with SPACE still held reads 0 in both
    // passes.
    constexpr ControllerButtons FIELDMASK = 0x90000;
    start({device("keyboard", "keyboard")});
    // The first pass sets the mask alone and shows the extra PAUSE, the second adds CTRL_keepheld
    // and shows it gone; everything else is equal.
    for (bool kept : {false, true}) {
        SCOPED_TRACE(kept ? "held keys kept" : "the mask alone");
        CTRL_setmode(CTRL_MODEMENU);
        CTRL_setpressmask(0xF30FC003); // the front end's
        EXPECT_EQ(pressed(), 0u);
        key(CTRL_KEY_SPACE, true);
        EXPECT_EQ(pressed(), CTRL_PAUSE) << "the press that starts the game";
        CTRL_setmode(CTRL_MODEFIELD);
        CTRL_setpressmask(FIELDMASK);
        // This has to follow CTRL_setpressmask, which forgets the held keys; called before it, the
        // record would be lost again.
        if (kept) CTRL_keepheld();
        // With the mask alone the held SPACE reads as PAUSE once, and with the held keys kept it
        // reads as nothing.
        EXPECT_EQ(pressed() & CTRL_PAUSE, kept ? 0u : CTRL_PAUSE);
        EXPECT_EQ(pressed() & CTRL_PAUSE, 0u);
        key(CTRL_KEY_SPACE, false);
        EXPECT_EQ(pressed(), 0u);
        key(CTRL_KEY_SPACE, true);
        EXPECT_EQ(pressed() & CTRL_PAUSE, CTRL_PAUSE) << "pressed again on the field";
        key(CTRL_KEY_SPACE, false);
        EXPECT_EQ(pressed(), 0u);
    }
    // A key first pressed after the hand-over is a press.
    CTRL_setpressmask(FIELDMASK);
    // Nothing is down at this point, so there is nothing to hold back and the next press counts.
    CTRL_keepheld();
    key(CTRL_KEY_SPACE, true);
    EXPECT_EQ(pressed() & CTRL_PAUSE, CTRL_PAUSE);
    key(CTRL_KEY_SPACE, false);
}

// The model comes from the whole product name, whatever its case: "gravis gamepad PRO" is model 0,
// but the same name with " USB" after it is the general model 2. Within model 2 the kind still
// matters, as a gamepad has PAUSE on entry 16 and a joystick on entry 17.
TEST_F(KeyMapTest, GamepadDefaultsByModelWithPauseOnTheLastButton)
{
    const ControllerButtons B1 = CTRL_BUTTON1, B2 = CTRL_BUTTON2, B3 = CTRL_BUTTON3, B4 = CTRL_BUTTON4,
                            B5 = CTRL_BUTTON5, B6 = CTRL_BUTTON6, B7 = CTRL_BUTTON7, B8 = CTRL_BUTTON8,
                            B9 = CTRL_BUTTON9, P = CTRL_PAUSE;
    struct Case {
        const char* kind;
        const char* name;
        uint32_t buttons;
        int32_t model;
        std::vector<uint32_t> bits; // section-1 bits of entries 8..17
        std::vector<ControllerButtons> outputs;
    };
    const std::vector<uint32_t> inorder = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    // In the cases with fewer than ten buttons PAUSE also goes on entry 7 + buttons: 8 buttons
    // give entry 15, 4 give 11 and 6 give 13. The default PAUSE entry stays as well, so P appears
    // twice in those rows. Model 1 has its bits in another order, and the patch goes by entry, not
    // by bit.
    const Case cases[] = {
        {"gamepad", "Pad", 10, 2, inorder, {B1, B2, B3, B4, B5, B6, B7, B8, P, B9}},
        {"gamepad", "Pad", 8, 2, inorder, {B1, B2, B3, B4, B5, B6, B7, P, P, B9}},
        {"joystick", "Stick", 10, 2, inorder, {B1, B2, B3, B4, B5, B6, B7, B8, B9, P}},
        {"joystick", "Stick", 4, 2, inorder, {B1, B2, B3, P, B5, B6, B7, B8, B9, P}},
        {"gamepad", "gravis gamepad PRO", 10, 0, inorder, {B1, B2, B3, B4, B5, B6, B7, B8, B9, P}},
        {"gamepad", "Gravis GamePad Pro USB", 10, 2, inorder, {B1, B2, B3, B4, B5, B6, B7, B8, P, B9}},
        {"gamepad",
         "Microsoft SideWinder Game Pad",
         10,
         1,
         {3, 0, 1, 4, 6, 7, 5, 2, 9, 8},
         {B1, B2, B3, B4, B5, B6, B7, B8, B9, P}},
        {"joystick",
         "MICROSOFT SIDEWINDER GAME PAD",
         6,
         1,
         {3, 0, 1, 4, 6, 7, 5, 2, 9, 8},
         {B1, B2, B3, B4, B5, P, B7, B8, B9, P}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.name << " " << c.buttons);
        // The keyboard comes first and takes slot 0, which puts the pad in slot 1. Each case
        // starts input again with a new pad.
        ASSERT_EQ(start({device("keyboard", "keyboard"), device(c.kind, "pad", c.name, c.buttons)}), 2u);
        EXPECT_EQ(CTRL_joystickmodel(1), c.model);
        // A pad's defaults are the same in every mode, unlike the keyboard's.
        for (int32_t mode = 0; mode < CTRL_MODES; mode++) {
            const KeyMap* map = CTRL_getkeymap(1, mode);
            EXPECT_EQ(buttonoutputs(map), c.outputs) << "mode " << mode;
            for (int e = 8; e <= 17; e++) {
                EXPECT_EQ(map->entries[e].section, 1);
                EXPECT_EQ(map->entries[e].bit, c.bits[e - 8]);
            }
            // Bits run right, left, down, up from 0, while the entries run left, right, up, down,
            // hence the crossed numbers.
            const KeyMapEntry directions[4] = {
                {2, 1, CTRL_LEFT}, {2, 0, CTRL_RIGHT}, {2, 3, CTRL_UP}, {2, 2, CTRL_DOWN}};
            for (int e = 0; e < 4; e++) {
                EXPECT_EQ(map->entries[e].section, directions[e].section);
                EXPECT_EQ(map->entries[e].bit, directions[e].bit);
                EXPECT_EQ(map->entries[e].output, directions[e].output);
            }
            EXPECT_EQ(map->entries[4].section, -1);
        }
    }
    EXPECT_EQ(CTRL_joystickmodel(0), 2) << "the keyboard";
    // A slot that does not exist gets the general model, not an error value.
    EXPECT_EQ(CTRL_joystickmodel(99), 2);
}

TEST_F(KeyMapTest, DefaultsCopyAndMapsReadBack)
{
    start({device("keyboard", "keyboard"), device("mouse", "mouse"), device("gamepad", "pad")});
    // Mode 3, one past the last, stands for all the modes at once. The result is the number of
    // bytes copied, so three maps here and one map below; 0 means that nothing was done.
    EXPECT_EQ(CTRL_defaultkeymap(0, 3), 3 * CTRL_KEYMAPBYTES);
    EXPECT_EQ(CTRL_defaultkeymap(2, 1), CTRL_KEYMAPBYTES);
    EXPECT_EQ(CTRL_defaultkeymap(1, 3), 0u) << "the mouse keeps its maps";
    EXPECT_EQ(CTRL_defaultkeymap(0, 4), 0u);
    EXPECT_EQ(CTRL_getkeymap(16, 0), nullptr);
    // Here 3 is out of range: a single map is asked for, and "all modes" has no meaning.
    EXPECT_EQ(CTRL_getkeymap(0, 3), nullptr);

    // Copied by value, so the change to entry 8 reaches the slot only through CTRL_setkeymap.
    KeyMap custom = *CTRL_getkeymap(0, CTRL_MODEFIELD);
    custom.entries[8] = {0, CTRL_KEY_Q, CTRL_BUTTON1};
    // Success is 256 here, whereas CTRL_setkeymapbytes answers 1; both answer 0 on failure.
    EXPECT_EQ(CTRL_setkeymap(0, &custom, CTRL_MODEFIELD), 256);
    EXPECT_EQ(CTRL_getkeymap(0, CTRL_MODEFIELD)->entries[8].bit, CTRL_KEY_Q);
    EXPECT_EQ(CTRL_setkeymap(0, &custom, 5), 0);
    EXPECT_EQ(CTRL_setkeymap(0, nullptr, 0), 0);
    CTRL_defaultkeymap(0, CTRL_MODEFIELD);
    EXPECT_EQ(CTRL_getkeymap(0, CTRL_MODEFIELD)->entries[8].bit, CTRL_KEY_S);

    // Re-detecting controllers resets every map and mode.
    CTRL_setkeymap(0, &custom, CTRL_MODEFIELD);
    // Puts the slot out of its starting state in both map and mode, so the new start has something
    // to undo.
    CTRL_setmode(CTRL_MODEFIELD);
    CTRL_init();
    EXPECT_EQ(CTRL_getkeymap(0, CTRL_MODEFIELD)->entries[8].bit, CTRL_KEY_S);
    EXPECT_EQ(CTRL_slots[0].mode, CTRL_MODEMENU);
}

// A stored map goes in only when every entry stays inside the readout;
// otherwise the slot's default map for that mode is used.
TEST_F(KeyMapTest, StoredMapsAreCheckedBeforeUse)
{
    start({device("keyboard", "keyboard")});
    KeyMap custom = *CTRL_getkeymap(0, CTRL_MODEFIELD);
    custom.entries[8] = {0, CTRL_KEY_Q, CTRL_BUTTON1};
    custom.entries[22] = {-1, 1234, 0}; // unused: its bit is not looked at
    // 127 is the highest bit section 3 allows; 128 is refused further down.
    custom.entries[23] = {3, 127, CTRL_BUTTON9};
    uint8_t bytes[CTRL_KEYMAPBYTES];
    CTRL_keymapwrite(&custom, bytes);
    // An entry takes 12 bytes, so entry 8 begins at 96, its bit is at 100 and the top byte of its
    // output is at 107.
    EXPECT_EQ(bytes[8 * 12 + 4], CTRL_KEY_Q) << "entry 8's bit at byte 4 of its 12";
    EXPECT_EQ(bytes[8 * 12 + 11], 0x80) << "its output, little-endian";
    KeyMap back;
    ASSERT_TRUE(CTRL_keymapread(bytes, sizeof bytes, &back));
    // The round trip keeps all fields, even the 1234 in the unused entry.
    EXPECT_EQ(std::memcmp(&back, &custom, sizeof back), 0);
    EXPECT_EQ(CTRL_setkeymapbytes(0, bytes, sizeof bytes, CTRL_MODEFIELD), 1);
    EXPECT_EQ(CTRL_getkeymap(0, CTRL_MODEFIELD)->entries[8].bit, CTRL_KEY_Q);

    struct Case {
        const char* what;
        int32_t section;
        uint32_t bit;
    };
    // Except for the huge one, each bit is the first past its section's end: keys stop at 255,
    // button bits at 39, directions at 15 and axis bits at 127. Section -1 means unused, so -2 is
    // the first bad one below. The huge bit would turn up a check that adds before it compares and
    // wraps round.
    for (Case c :
         {Case{"section 4", 4, 0}, Case{"section -2", -2, 0}, Case{"key 256", 0, 256}, Case{"button bit 40", 1, 40},
          Case{"direction bit 16", 2, 16}, Case{"axis bit 128", 3, 128}, Case{"huge bit", 1, 0xFFFFFFFF}}) {
        SCOPED_TRACE(c.what);
        // Only entry 5 is bad; a single such entry is enough to refuse the whole map.
        KeyMap bad = custom;
        bad.entries[5] = {c.section, c.bit, CTRL_BUTTON1};
        CTRL_keymapwrite(&bad, bytes);
        EXPECT_FALSE(CTRL_keymapread(bytes, sizeof bytes, &back));
        // Puts the custom map in first, so that finding S on entry 8 afterwards proves the default
        // was copied in and not merely left there.
        CTRL_setkeymap(0, &custom, CTRL_MODEFIELD);
        EXPECT_EQ(CTRL_setkeymapbytes(0, bytes, sizeof bytes, CTRL_MODEFIELD), 0);
        EXPECT_EQ(CTRL_getkeymap(0, CTRL_MODEFIELD)->entries[8].bit, CTRL_KEY_S) << "the default map";
        EXPECT_EQ(CTRL_getkeymap(0, CTRL_MODEFIELD)->entries[5].bit, CTRL_KEY_RIGHT);
    }
    CTRL_keymapwrite(&custom, bytes);
    // One byte short is refused before any entry counts.
    EXPECT_FALSE(CTRL_keymapread(bytes, CTRL_KEYMAPBYTES - 1, &back)) << "short";
    EXPECT_FALSE(CTRL_keymapread(nullptr, CTRL_KEYMAPBYTES, &back));
}

TEST_F(KeyMapTest, KeyNamesAndCharacters)
{
    start({device("keyboard", "keyboard")});
    // The buffer is filled with x first, so a name without its terminator, or a code for which
    // nothing is written, would show. Codes without a name must give an empty string.
    auto name = [](uint32_t code) {
        char buffer[CTRL_KEYNAMEBYTES];
        std::memset(buffer, 'x', sizeof buffer);
        CTRL_keyname(code, buffer);
        return std::string(buffer);
    };
    struct Name {
        uint32_t code;
        const char* text;
    };
    // Code 255 has the name NONE, while 0, 84 and 300, which is past the last key, give an empty
    // one.
    for (Name n :
         {Name{1, "ESCAPE"}, Name{3, "2"}, Name{11, "0"}, Name{16, "Q"}, Name{38, "L"}, Name{50, "M"},
          Name{42, "LEFT SHFT"}, Name{87, "F11"}, Name{84, ""}, Name{0, ""}, Name{156, "NUM ENTER"},
          Name{179, "NUMPAD COMMA"}, Name{201, "PGUP"}, Name{221, "APPMENU"}, Name{255, "NONE"}, Name{300, ""}}) {
        EXPECT_EQ(name(n.code), n.text) << n.code;
    }

    struct Char {
        uint32_t code;
        uint32_t plain, shifted;
    };
    // Letters are capitals with or without shift, and not every key changes: code 12 is a minus
    // both times. 0xFF marks a key that types nothing, and code 0 gives 0.
    const Char chars[] = {{2, '1', '!'},  {4, '3', '#'},   {11, '0', ')'}, {16, 'Q', 'Q'},   {30, 'A', 'A'},
                          {12, '-', '-'}, {74, '-', '-'},  {13, '=', '='}, {14, 8, 8},       {211, 8, 8},
                          {15, 9, 9},     {1, 7, 7},       {26, '[', '{'}, {27, ']', '}'},   {28, 13, 13},
                          {156, 13, 13},  {40, '\'', '"'}, {51, ',', '<'}, {52, '.', '>'},   {53, '/', '?'},
                          {55, '*', '*'}, {57, ' ', ' '},  {71, '7', '7'}, {82, '0', '0'},   {78, '+', '+'},
                          {83, '.', '.'}, {147, '_', '_'}, {0, 0, 0},      {59, 0xFF, 0xFF}, {39, 0xFF, 0xFF}};
    for (const Char& c : chars)
        EXPECT_EQ(CTRL_keychar(c.code), c.plain) << c.code;
    key(CTRL_KEY_LSHIFT, true);
    // CTRL_keychar and CTRL_keyname go by the last poll, so the shift key has no effect until this
    // tick has been polled.
    tick();
    CTRL_devpollall();
    // Shift adds 0x100 even where the character stays the same, so '1' becomes 0x121 and the minus
    // 0x12D. A caller that wants the character alone has to mask it off.
    for (const Char& c : chars)
        EXPECT_EQ(CTRL_keychar(c.code), c.shifted | 0x100) << c.code;
    EXPECT_EQ(name(3), "@") << "the name of a digit key follows shift";
    key(CTRL_KEY_CAPITAL, true);
    tick();
    CTRL_devpollall();
    // Shift is still down here; the flag 0x100 is gone along with the shifted character.
    EXPECT_EQ(CTRL_keychar(3), uint32_t{'2'}) << "caps lock undoes shift";
}

// A key is new when it is down in the latest poll and was not in the one before. The argument is
// the code to search after, so passing back each result walks through the new keys in code order
// until 0.
TEST_F(KeyMapTest, NextKeyDownFindsOnlyNewKeys)
{
    start({device("keyboard", "keyboard")});
    key(CTRL_KEY_A, true);
    tick();
    CTRL_devpollall();
    EXPECT_EQ(CTRL_nextkeydown(0), CTRL_KEY_A);
    EXPECT_EQ(CTRL_nextkeydown(CTRL_KEY_A), 0u);
    key(CTRL_KEY_S, true);
    key(CTRL_KEY_Q, true);
    tick();
    CTRL_devpollall();
    EXPECT_EQ(CTRL_nextkeydown(0), CTRL_KEY_Q);
    // A's code lies between those of Q and S, so the search passes it and skips it because it was
    // held already.
    EXPECT_EQ(CTRL_nextkeydown(CTRL_KEY_Q), CTRL_KEY_S) << "A was down before";
    // A poll with no change makes all three held keys old.
    tick();
    CTRL_devpollall();
    EXPECT_EQ(CTRL_nextkeydown(0), 0u);

    // Starts again with no keyboard at all: the device index is -1, and characters come out as if
    // shift were up.
    start({device("mouse", "mouse")});
    EXPECT_EQ(CTRL_keyboarddevice, -1);
    EXPECT_EQ(CTRL_nextkeydown(0), 0u) << "no keyboard";
    EXPECT_EQ(CTRL_keychar(2), uint32_t{'1'});
}

} // namespace
