// The 16 controller slots: every keyboard, mouse, joystick and gamepad as the
// game sees it, one 32-bit button mask per game tick read through the slot's
// key map, with press-only filtering, auto-repeat and stick positions.
#pragma once

#include <cstdint>

// ---- the button mask -------------------------------------------------------------------

using ControllerButtons = uint32_t;

constexpr ControllerButtons CTRL_BUTTON1 = 0x80000000u;
constexpr ControllerButtons CTRL_BUTTON2 = 0x40000000u;
constexpr ControllerButtons CTRL_BUTTON3 = 0x20000000u;
constexpr ControllerButtons CTRL_BUTTON4 = 0x10000000u;
constexpr ControllerButtons CTRL_BUTTON6 = 0x8000000u;
constexpr ControllerButtons CTRL_BUTTON5 = 0x4000000u;
constexpr ControllerButtons CTRL_BUTTON8 = 0x2000000u;
constexpr ControllerButtons CTRL_BUTTON7 = 0x1000000u;
constexpr ControllerButtons CTRL_LEFT = 0x800000u;
constexpr ControllerButtons CTRL_DOWN = 0x400000u;
constexpr ControllerButtons CTRL_RIGHT = 0x200000u;
constexpr ControllerButtons CTRL_UP = 0x100000u;
constexpr ControllerButtons CTRL_PAUSE = 0x80000u;
constexpr ControllerButtons CTRL_BUTTON9 = 0x10000u; // the extra button
constexpr ControllerButtons CTRL_PAGEUP = 0x8000u;
constexpr ControllerButtons CTRL_PAGEDOWN = 0x4000u;
constexpr ControllerButtons CTRL_MOUSESTICK = 0x2u; // the mouse acts as a stick (mouse slot only)
constexpr ControllerButtons CTRL_ANYKEY = 0x1u;     // a key is down (keyboard slot in text entry)

// What every poll keeps of a raw mask: the high half, and of the low half
// only bits 0, 1, 14 and 15.
constexpr ControllerButtons CTRL_REDUCEMASK = 0xFFFFC003u;

// ---- key maps ----------------------------------------------------------------------------

// One rule of a key map: while bit `bit` of section `section` of the device
// readout is set, the output bits are set.  Sections: 0 the keyboard's 256 key
// bits, 1 the button bits, 2 the direction bits, 3 the axis words; -1 marks
// an unused entry.
struct KeyMapEntry {
    int32_t section;
    uint32_t bit;
    ControllerButtons output;
};

constexpr uint32_t CTRL_KEYMAPENTRIES = 24;
constexpr uint32_t CTRL_KEYMAPENTRYBYTES = 12;
constexpr uint32_t CTRL_KEYMAPBYTES = CTRL_KEYMAPENTRIES * CTRL_KEYMAPENTRYBYTES; // 288

struct KeyMap {
    KeyMapEntry entries[CTRL_KEYMAPENTRIES];
};

// Key-map modes: which of a slot's three maps is read.
constexpr int32_t CTRL_MODEFIELD = 0; // on-field play
constexpr int32_t CTRL_MODEMENU = 1;  // menus (every slot's mode at registration)
constexpr int32_t CTRL_MODETEXT = 2;  // text entry
constexpr int32_t CTRL_MODES = 3;

// ---- slots ---------------------------------------------------------------------------------

constexpr uint32_t CTRL_SLOTS = 16;

// Device kinds, as the device layer reports them.
constexpr uint8_t CTRL_KINDMOUSE = 1;
constexpr uint8_t CTRL_KINDKEYBOARD = 2;
constexpr uint8_t CTRL_KINDJOYSTICK = 4;
constexpr uint8_t CTRL_KINDGAMEPAD = 8;
constexpr uint8_t CTRL_KINDNONE = 16;

// Slot flags.
constexpr uint32_t CTRL_SLOTKEYMAPPED = 0x1; // read through the key maps (all but the mouse)
constexpr uint32_t CTRL_SLOTSTICK = 0x4;     // a joystick or gamepad
constexpr uint32_t CTRL_SLOTUSED = 0x8;      // always set at registration

// A repeat counter that is idle counts as having waited the whole delay.
constexpr uint16_t CTRL_REPEATIDLE = 0xEAEA;

struct ControllerSlot {
    uint16_t device; // its index in the device table
    uint8_t reserved;
    uint8_t kind;            // CTRL_KIND*
    ControllerButtons state; // this tick's mask, as the last poll left it
    int32_t lastread;        // the game tick at which the state was last taken
    uint32_t flags;          // CTRL_SLOT*
    KeyMap keymaps[CTRL_MODES];
    int32_t mode; // CTRL_MODE*: the key map that is read
    uint32_t reservedword;
    ControllerButtons previous; // the unfiltered mask of the previous read
    uint16_t repeat[6];         // LEFT, RIGHT, UP, DOWN, button 5, button 6
};

extern ControllerSlot CTRL_slots[CTRL_SLOTS];
extern uint16_t CTRL_slotcount;
// The repeat delay in game ticks (16 after CTRL_init; the menus shorten it).
extern int16_t CTRL_repeatdelay;
// Buttons reported only in the tick in which they go down.
extern ControllerButtons CTRL_pressmask;
// The device index of the first keyboard, or -1.
extern int32_t CTRL_keyboarddevice;
// Set by CTRL_init; the display start clears it, so the next CTRL_init starts
// afresh (the press-only mask cleared).
extern uint8_t CTRL_started;

// ---- start and registration ----------------------------------------------------------------

// Starts input: resets the slots, starts the device layer and registers the
// devices; the number of slots in use.  May run again to re-detect devices.
uint32_t CTRL_init();
// Fills the slots: the first keyboard, the first mouse, the gamepads after
// the mouse's device, then the joysticks.
void CTRL_registerall();
int32_t CTRL_registerdevice(uint32_t slot, uint32_t device);

// ---- polls ------------------------------------------------------------------------------------

// The per-frame poll of game main: press-filtered masks; the slot count.
uint8_t CTRL_pollpressed();
// The menus' poll: as CTRL_pollpressed, with auto-repeat.
uint8_t CTRL_pollrepeat();
// Every slot read now, unfiltered.
uint8_t CTRL_pollraw();
// Reads, unfiltered, only the slots not read yet at this tick.
void CTRL_pollslots();
// Reads the devices when due and runs the pointer update (the first two steps
// of every poll).
void CTRL_pollupdate();

// A slot's raw mask from its device through its key map (the mouse slot's
// state as the pointer left it).
ControllerButtons CTRL_readdevice(uint32_t slot);
// What a key map makes of a device readout: the outputs of every entry whose
// source bit is set.
struct DeviceReadout;
ControllerButtons CTRL_evalkeymap(const KeyMap* map, const DeviceReadout* readout);
ControllerButtons CTRL_edgefilter(ControllerButtons mask, uint32_t slot);
ControllerButtons CTRL_repeatfilter(ControllerButtons mask, uint32_t slot);

// ---- states -------------------------------------------------------------------------------------

// A slot's state; with a negative slot the OR of all slots' states with
// opposite directions resolved (UP and LEFT win).
ControllerButtons CTRL_getbuttons(int32_t slot);
ControllerButtons CTRL_anybuttons();
// The same OR; out (when given) gets it reduced to CTRL_REDUCEMASK.
ControllerButtons CTRL_getallbuttons(ControllerButtons* out);
ControllerButtons CTRL_setbuttons(uint32_t slot, ControllerButtons mask);
// The state, also stored reduced in out, and the slot marked read now; 0 for
// a null out.
ControllerButtons CTRL_readbuttons(uint32_t slot, ControllerButtons* out);
// Clears DOWN under UP and RIGHT under LEFT.
ControllerButtons CTRL_resolve(ControllerButtons mask);

uint8_t CTRL_getkind(uint32_t slot);
int32_t CTRL_isanalog(uint32_t slot);
int32_t CTRL_isvalid(uint32_t slot);
// The first slot of the keyboard, or 0xFF.
uint8_t CTRL_findkeyboard();

// Sets the press-only mask and forgets every slot's previous state.
void CTRL_setpressmask(ControllerButtons mask);
// What each slot holds now counts as held before: the press-only filter
// reports none of it as a new press.  The game takes the controllers from
// the front end with it, so the key that started the game, still down, does
// not act on the field.
void CTRL_keepheld();

// Stick positions, 0..32 on each axis with 16 the centre.  A negative slot
// gives every slot's movement from the centre added up.
void CTRL_readstick(uint32_t slot, int32_t* x, int32_t* y);
void CTRL_getstick(int32_t slot, int32_t* x, int32_t* y);
// An axis value -255..255 as a stick position 0..32.
int32_t CTRL_stickvalue(int32_t axis);

// Entries the frame code and the controller screens call for no effect.
int32_t CTRL_nullquery(int32_t any);
int32_t CTRL_passthrough(int32_t first, int32_t second, int32_t third);
void CTRL_nothing();

// The game tick counter, the clock of every poll.
int32_t CTRL_now();
