// The controller slots: the start of input, the registration of the devices
// in slot order, and the slots' states, kinds and press-only mask.
#include "input/ctrl.h"

#include "graphics/display.h"
#include "input/device.h"
#include "input/keymap.h"
#include "input/mouse.h"

// Holds the controller slots and turns the detected devices into them. CTRL_init resets the slots,
// starts the device layer and then has CTRL_registerall fill the slots from index 0 without gaps,
// so the loops here can stop at CTRL_slotcount. Registration gives a slot its device, kind, flags
// and key maps; the slot's state is then stored by the polls or CTRL_setbuttons and handed out by
// the getters. CTRL_started links this to the display: while it is clear, the next CTRL_init also
// drops the press-only mask and abandons the old devices.
ControllerSlot CTRL_slots[CTRL_SLOTS];
uint16_t CTRL_slotcount = 0;
int16_t CTRL_repeatdelay = 16;
ControllerButtons CTRL_pressmask = 0;
int32_t CTRL_keyboarddevice = -1;
uint8_t CTRL_started = 0;

namespace {

constexpr int16_t CTRL_STARTDELAY = 16;

} // namespace

int32_t CTRL_now()
{
    return static_cast<int32_t>(DISP_gameticks);
}

uint32_t CTRL_init()
{
    CTRL_slotcount = 0;
    if (!CTRL_started) {
        // A new run: its heap is new, and nothing of a former run is kept.
        CTRL_pressmask = 0;
        CTRL_devabandon();
    }
    CTRL_started = 1;
    int32_t now = CTRL_now();
    for (ControllerSlot& slot : CTRL_slots) {
        for (int i = 0; i < 4; i++)
            slot.repeat[i] = 0;
        slot.reservedword = 0;
        // One tick back, so the slot does not count as already read in the current tick: at tick
        // 100 it holds 99.
        slot.lastread = now - 1;
    }
    CTRL_repeatdelay = CTRL_STARTDELAY;
    CTRL_devinit();
    // Registration sets the mouse's slot only when it meets a mouse, so a slot left from an
    // earlier detection has to be cleared first.
    MOUSE_setcontrollerslot(-1);
    CTRL_registerall();
    return CTRL_slotcount;
}

void CTRL_registerall()
{
    // The next free slot; a missing device leaves no hole. Keyboard, mouse and two gamepads take
    // slots 0 to 3, while without a keyboard the mouse takes slot 0.
    uint32_t filled = 0;
    CTRL_keyboarddevice = CTRL_nextdevice(CTRL_KINDKEYBOARD, -1);
    if (CTRL_keyboarddevice >= 0) CTRL_registerdevice(filled++, static_cast<uint32_t>(CTRL_keyboarddevice));
    int32_t mouse = CTRL_nextdevice(CTRL_KINDMOUSE, -1);
    if (mouse >= 0) CTRL_registerdevice(filled++, static_cast<uint32_t>(mouse));
    // Gamepads are looked for only behind the mouse's entry.
    for (int32_t d = CTRL_nextdevice(CTRL_KINDGAMEPAD, mouse); d >= 0 && filled < CTRL_SLOTS;
         d = CTRL_nextdevice(CTRL_KINDGAMEPAD, d))
        CTRL_registerdevice(filled++, static_cast<uint32_t>(d));
    for (int32_t d = CTRL_nextdevice(CTRL_KINDJOYSTICK, -1); d >= 0 && filled < CTRL_SLOTS;
         d = CTRL_nextdevice(CTRL_KINDJOYSTICK, d))
        CTRL_registerdevice(filled++, static_cast<uint32_t>(d));
    CTRL_slotcount = static_cast<uint16_t>(filled);
}

// The index is not checked here, so it must be below CTRL_SLOTS; CTRL_registerall keeps to that by
// bounding its loops.
int32_t CTRL_registerdevice(uint32_t index, uint32_t device)
{
    ControllerSlot& slot = CTRL_slots[index];
    slot.device = static_cast<uint16_t>(device);
    slot.flags = CTRL_SLOTUSED;
    slot.reserved = 0;
    slot.kind = CTRL_devicekind(device);
    slot.mode = CTRL_MODEMENU;
    switch (slot.kind) {
    case CTRL_KINDMOUSE:
        MOUSE_setcontrollerslot(static_cast<int32_t>(index));
        break;
    case CTRL_KINDKEYBOARD:
        slot.flags |= CTRL_SLOTKEYMAPPED;
        CTRL_defaultkeymap(index, CTRL_MODES);
        break;
    case CTRL_KINDJOYSTICK:
    case CTRL_KINDGAMEPAD:
        slot.flags |= CTRL_SLOTKEYMAPPED;
        CTRL_defaultkeymap(index, CTRL_MODES);
        slot.flags |= CTRL_SLOTSTICK;
        break;
    default:
        break;
    }
    slot.lastread = CTRL_now() - 1;
    return 1;
}

// ---- states -------------------------------------------------------------------------------------

ControllerButtons CTRL_resolve(ControllerButtons mask)
{
    // UP and DOWN together, 0x500000, become 0x100000.
    if (mask & CTRL_UP) mask &= ~CTRL_DOWN;
    if (mask & CTRL_LEFT) mask &= ~CTRL_RIGHT;
    return mask;
}

ControllerButtons CTRL_getbuttons(int32_t slot)
{
    if (slot < 0) {
        ControllerButtons all = 0;
        for (uint32_t i = 0; i < CTRL_slotcount; i++)
            all |= CTRL_slots[i].state;
        // Opposite directions can meet here even when each slot is consistent, as when one device
        // holds LEFT and another RIGHT.
        return CTRL_resolve(all);
    }
    // A single slot's state comes back as stored, without resolving opposite directions.
    return static_cast<uint32_t>(slot) < CTRL_SLOTS ? CTRL_slots[slot].state : 0;
}

ControllerButtons CTRL_anybuttons()
{
    return CTRL_getbuttons(-1);
}

ControllerButtons CTRL_getallbuttons(ControllerButtons* out)
{
    ControllerButtons all = CTRL_getbuttons(-1);
    if (out) *out = all & CTRL_REDUCEMASK;
    return all;
}

ControllerButtons CTRL_setbuttons(uint32_t slot, ControllerButtons mask)
{
    if (slot < CTRL_SLOTS) CTRL_slots[slot].state = mask;
    return mask;
}

ControllerButtons CTRL_readbuttons(uint32_t slot, ControllerButtons* out)
{
    if (!out || slot >= CTRL_SLOTS) return 0;
    ControllerSlot& record = CTRL_slots[slot];
    *out = record.state & CTRL_REDUCEMASK;
    // Marks the slot as read in this tick, so CTRL_pollslots does not read it again until the tick
    // changes.
    record.lastread = CTRL_now();
    return record.state;
}

uint8_t CTRL_getkind(uint32_t slot)
{
    return slot < CTRL_SLOTS ? CTRL_slots[slot].kind : 0;
}

int32_t CTRL_isanalog(uint32_t slot)
{
    uint8_t kind = CTRL_getkind(slot);
    // A gamepad does not count as analog, although registration gives it CTRL_SLOTSTICK as it does
    // a joystick.
    return kind == CTRL_KINDMOUSE || kind == CTRL_KINDJOYSTICK ? 1 : 0;
}

int32_t CTRL_isvalid(uint32_t slot)
{
    // A slot in use is still invalid once the device layer no longer reports its device as live.
    return slot < CTRL_slotcount && CTRL_devicelive(CTRL_slots[slot].device) ? 1 : 0;
}

uint8_t CTRL_findkeyboard()
{
    for (uint32_t i = 0; i < CTRL_slotcount; i++)
        if (CTRL_slots[i].kind == CTRL_KINDKEYBOARD) return static_cast<uint8_t>(i);
    return 0xFF;
}

void CTRL_setpressmask(ControllerButtons mask)
{
    CTRL_pressmask = mask;
    for (uint32_t i = 0; i < CTRL_slotcount; i++)
        CTRL_slots[i].previous = 0;
}

void CTRL_keepheld()
{
    // Reads the devices directly instead of using the stored states, which may be press-filtered
    // and so lack a button that is still down. Slots without key maps, such as the mouse's, keep
    // their previous mask.
    for (uint32_t i = 0; i < CTRL_slotcount; i++)
        if ((CTRL_slots[i].flags & CTRL_SLOTKEYMAPPED) != 0)
            CTRL_slots[i].previous = CTRL_readdevice(i) & CTRL_REDUCEMASK;
}

int32_t CTRL_nullquery(int32_t)
{
    return 0;
}

int32_t CTRL_passthrough(int32_t first, int32_t, int32_t)
{
    return first;
}

void CTRL_nothing() {}

namespace {

// A display start makes the controllers start over.
[[maybe_unused]] const bool displayhookset = [] {
    // The hook only clears the flag; the restart itself happens in the next CTRL_init. The
    // constant exists so that its initializer installs the hook during static initialization.
    DISP_hooks.controllersrestart = [] { CTRL_started = 0; };
    return true;
}();

} // namespace
