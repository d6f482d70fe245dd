// Key maps: the defaults by device kind and gamepad model, copying maps in
// and out (and from the settings file's bytes), the key-map modes, and the
// keyboard helpers: key names, the characters keys type, newly pressed keys.
#pragma once

#include "input/ctrl.h"

#include <cstdint>

// DirectInput key codes the defaults and the helpers use.
enum : uint8_t {
    CTRL_KEY_ESCAPE = 1,
    CTRL_KEY_1 = 2,
    CTRL_KEY_2 = 3,
    CTRL_KEY_3 = 4,
    CTRL_KEY_4 = 5,
    CTRL_KEY_5 = 6,
    CTRL_KEY_6 = 7,
    CTRL_KEY_7 = 8,
    CTRL_KEY_8 = 9,
    CTRL_KEY_BACK = 14,
    CTRL_KEY_TAB = 15,
    CTRL_KEY_Q = 16,
    CTRL_KEY_W = 17,
    CTRL_KEY_E = 18,
    CTRL_KEY_R = 19,
    CTRL_KEY_T = 20,
    CTRL_KEY_Y = 21,
    CTRL_KEY_U = 22,
    CTRL_KEY_I = 23,
    CTRL_KEY_O = 24,
    CTRL_KEY_P = 25,
    CTRL_KEY_RETURN = 28,
    CTRL_KEY_LCONTROL = 29,
    CTRL_KEY_A = 30,
    CTRL_KEY_S = 31,
    CTRL_KEY_D = 32,
    CTRL_KEY_F = 33,
    CTRL_KEY_J = 36,
    CTRL_KEY_K = 37,
    CTRL_KEY_L = 38,
    CTRL_KEY_LSHIFT = 42,
    CTRL_KEY_V = 47,
    CTRL_KEY_RSHIFT = 54,
    CTRL_KEY_SPACE = 57,
    CTRL_KEY_CAPITAL = 58,
    CTRL_KEY_F1 = 59,
    CTRL_KEY_NUMPAD7 = 71,
    CTRL_KEY_NUMPAD8 = 72,
    CTRL_KEY_NUMPAD4 = 75,
    CTRL_KEY_NUMPAD5 = 76,
    CTRL_KEY_NUMPAD6 = 77,
    CTRL_KEY_ADD = 78,
    CTRL_KEY_NUMPAD1 = 79,
    CTRL_KEY_NUMPAD2 = 80,
    CTRL_KEY_NUMPAD3 = 81,
    CTRL_KEY_NUMPADENTER = 156,
    CTRL_KEY_RCONTROL = 157,
    CTRL_KEY_UP = 200,
    CTRL_KEY_PRIOR = 201,
    CTRL_KEY_LEFT = 203,
    CTRL_KEY_RIGHT = 205,
    CTRL_KEY_DOWN = 208,
    CTRL_KEY_NEXT = 209,
};

// Gamepad models, by the device's product name.
constexpr int32_t CTRL_MODELGRAVIS = 0;     // "GRAVIS GAMEPAD PRO"
constexpr int32_t CTRL_MODELSIDEWINDER = 1; // "MICROSOFT SIDEWINDER GAME PAD"
constexpr int32_t CTRL_MODELOTHER = 2;

// Resets a slot's map for a mode (0..2), or all three with mode 3, from the
// defaults of its device; the bytes copied (0 for a mouse or another kind,
// which keep their maps).
uint32_t CTRL_defaultkeymap(uint32_t slot, int32_t mode);
// The slot's map for a mode; null for a slot or mode out of range.
KeyMap* CTRL_getkeymap(uint32_t slot, int32_t mode);
// Copies a map in; 256, or 0 when the slot or mode is out of range.
int32_t CTRL_setkeymap(uint32_t slot, const KeyMap* map, int32_t mode);

// A key map as the settings file stores it: 24 entries of 12 bytes, each
// {section: signed 32, bit: 32, output: 32}, little-endian.  Reading refuses
// (false) an entry whose section is not -1..3 or whose bit lies outside its
// section (keys 0..255, buttons 0..39, directions 0..15, axis words 0..127).
bool CTRL_keymapread(const uint8_t* bytes, uint32_t size, KeyMap* out);
void CTRL_keymapwrite(const KeyMap* map, uint8_t* out); // CTRL_KEYMAPBYTES bytes
// Installs a stored map; a refused one gives the slot's default map for that
// mode instead.  1 installed, 0 defaulted.
int32_t CTRL_setkeymapbytes(uint32_t slot, const uint8_t* bytes, uint32_t size, int32_t mode);
// Whether an entry's source lies inside the readout; unused entries do not.
bool CTRL_keymapentryvalid(const KeyMapEntry& entry);

// The gamepad model of a slot's device (CTRL_MODEL*).
int32_t CTRL_joystickmodel(uint32_t slot);

// Sets the key-map mode of all slots; entering text entry lets the any-key
// bit repeat (it leaves the press-only mask).
void CTRL_setmode(int32_t mode);
void CTRL_setslotmode(uint32_t slot, int32_t mode);

// Key names and characters.
constexpr uint32_t CTRL_KEYNAMEBYTES = 16; // the longest name and its terminator fit
void CTRL_keyname(uint32_t code, char* buffer);
// The character a key types in the low byte (0xFF none), the shift state in
// the next.
uint32_t CTRL_keychar(uint32_t code);
// The first key above start that is down now and was not at the previous
// device read, or 0.
uint32_t CTRL_nextkeydown(uint32_t start);
