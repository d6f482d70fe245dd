// The per-frame polls of the controller slots: reading a slot through its
// key map, the press-only filter, auto-repeat, and the stick positions.
#include "input/ctrl.h"
#include "input/device.h"
#include "input/keymap.h"
#include "input/mouse.h"

#include <algorithm>

namespace {

// Where each key-map section starts in a readout's data.
constexpr uint32_t SECTIONSTART[4] = {CTRL_KEYBITS, CTRL_BUTTONBITS, CTRL_DIRBITS, CTRL_AXISWORDS};

// The repeatable bits in the order they are handled; each pair is partners,
// and the first of a pair wins.
constexpr ControllerButtons REPEATBITS[6] = {CTRL_LEFT, CTRL_RIGHT, CTRL_UP, CTRL_DOWN, CTRL_BUTTON5, CTRL_BUTTON6};

// Raw skips the once-per-tick check and leaves the slot's press and repeat history alone. Pressed
// and Repeat both go through CTRL_edgefilter and so share slot.previous.
enum class Filter { Raw, Pressed, Repeat };

// Game ticks since the slot being filtered was last read.
int32_t sinceread = 0;

// Whether tick now comes after tick then (the counter may wrap).
bool later(int32_t now, int32_t then)
{
    // Subtracting as unsigned avoids signed overflow, and the sign of the difference gives the
    // order. From 2147483647 to -2147483648 the difference is 1, so the wrapped tick counts as
    // later. Equal ticks give false.
    return static_cast<int32_t>(static_cast<uint32_t>(now) - static_cast<uint32_t>(then)) > 0;
}

uint8_t CTRL_poll(Filter filter)
{
    // Has to run before the loop: it compares slot 0's lastread with the current tick to decide
    // whether to read the devices, and the loop overwrites lastread.
    CTRL_pollupdate();
    int32_t now = CTRL_now();
    for (uint32_t i = 0; i < CTRL_slotcount; i++) {
        ControllerSlot& slot = CTRL_slots[i];
        if (filter != Filter::Raw && !later(now, slot.lastread)) {
            slot.state = 0; // read already in this tick: nothing new to report
            continue;
        }
        ControllerButtons raw = CTRL_readdevice(i) & CTRL_REDUCEMASK;
        if (filter == Filter::Raw) {
            slot.state = raw;
        } else if (filter == Filter::Pressed) {
            slot.state = CTRL_edgefilter(raw, i);
        } else {
            // Taken before lastread moves on, because CTRL_repeatfilter adds this value to its
            // counters.
            sinceread = static_cast<int32_t>(static_cast<uint32_t>(now) - static_cast<uint32_t>(slot.lastread));
            slot.state = CTRL_repeatfilter(raw, i);
        }
        slot.lastread = now;
    }
    return static_cast<uint8_t>(CTRL_slotcount);
}

} // namespace

// An entry's bit number counts from the start of its section: section 1, bit 10 is byte 32 + 1 =
// 33, bit 2. Invalid entries are dropped before their section is used as an index. Several entries
// may feed the same output, since results are ORed.
ControllerButtons CTRL_evalkeymap(const KeyMap* map, const DeviceReadout* readout)
{
    ControllerButtons result = 0;
    for (const KeyMapEntry& entry : map->entries) {
        if (!CTRL_keymapentryvalid(entry)) continue;
        uint8_t byte = readout->data[SECTIONSTART[entry.section] + entry.bit / 8];
        if (byte >> (entry.bit % 8) & 1) result |= entry.output;
    }
    return result;
}

ControllerButtons CTRL_readdevice(uint32_t index)
{
    ControllerSlot& slot = CTRL_slots[index];
    if (!(slot.flags & CTRL_SLOTKEYMAPPED)) return slot.state; // the pointer update wrote it
    DeviceReadout readout;
    CTRL_devicestate(slot.device, &readout);
    if (readout.kind == CTRL_KINDNONE) return 0;
    int32_t mode = std::clamp(slot.mode, 0, CTRL_MODES - 1);
    ControllerButtons result = CTRL_evalkeymap(&slot.keymaps[mode], &readout);
    // CTRL_ANYKEY is only a fallback: one mapped key that is down suppresses it.
    if (slot.kind == CTRL_KINDKEYBOARD && slot.mode == CTRL_MODETEXT && result == 0 &&
        CTRL_anykeydown(slot.device, &readout))
        result |= CTRL_ANYKEY;
    return result;
}

// Bits in CTRL_pressmask pass only if they were absent at the previous call; other bits pass for
// as long as they are held. With a press mask of 0x0F, previous 0x01 and mask 0x13, the result is
// 0x12.
ControllerButtons CTRL_edgefilter(ControllerButtons mask, uint32_t index)
{
    ControllerSlot& slot = CTRL_slots[index];
    ControllerButtons result = mask & ~(CTRL_pressmask & slot.previous);
    // Stores the unfiltered mask. Storing the result would make a held button look new on every
    // second call.
    slot.previous = mask;
    return result;
}

// Runs the edge filter first, so a bit in CTRL_pressmask drops out while held and never builds up
// a repeat. Each counter gathers ticks until it reaches the delay. With a delay of 10 and 4 ticks
// per poll, a counter at 8 goes to 12 and the bit is withheld; the next poll reports the bit and
// leaves 2.
ControllerButtons CTRL_repeatfilter(ControllerButtons mask, uint32_t index)
{
    ControllerButtons result = CTRL_edgefilter(mask, index);
    uint16_t* counters = CTRL_slots[index].repeat;
    int32_t delay = CTRL_repeatdelay;
    for (int i = 0; i < 6; i++) {
        ControllerButtons bit = REPEATBITS[i];
        int partner = i ^ 1;
        if (!(result & bit)) {
            counters[i] = CTRL_REPEATIDLE;
            continue;
        }
        counters[partner] = CTRL_REPEATIDLE;
        if (counters[i] >= delay) {
            counters[i] = static_cast<uint16_t>(counters[i] - delay);
            // At twice the delay or more the counter restarts from 0, so a long gap between polls
            // causes one repeat, not a burst: 25 with a delay of 10 becomes 15, then 0.
            if (counters[i] >= delay) counters[i] = 0;
        } else {
            counters[i] = static_cast<uint16_t>(std::min(counters[i] + std::max(sinceread, 0), 0xFFFF));
            result &= ~bit;
        }
        // The partner is dropped even when the winning bit was itself withheld, so holding LEFT
        // and RIGHT never lets RIGHT through between repeats.
        if (i % 2 == 0) result &= ~REPEATBITS[partner];
    }
    return result;
}

// Slot 0's lastread stands for the whole poll: once slot 0 is read, the devices are not read again
// in that tick. The mouse update runs on every call.
void CTRL_pollupdate()
{
    if (later(CTRL_now(), CTRL_slots[0].lastread)) CTRL_devpollall();
    MOUSE_update();
}

uint8_t CTRL_pollpressed()
{
    return CTRL_poll(Filter::Pressed);
}

uint8_t CTRL_pollrepeat()
{
    return CTRL_poll(Filter::Repeat);
}

// Reads every slot again even within one tick and stamps lastread, so a pressed or repeat poll
// later in the same tick reports 0.
uint8_t CTRL_pollraw()
{
    return CTRL_poll(Filter::Raw);
}

// Works from the device state already gathered, as it does not call CTRL_pollupdate. Slots read in
// this tick keep their state instead of being zeroed. Stamping slot 0 also keeps a later
// CTRL_pollupdate in this tick from reading the devices.
void CTRL_pollslots()
{
    int32_t now = CTRL_now();
    for (uint32_t i = 0; i < CTRL_slotcount; i++) {
        ControllerSlot& slot = CTRL_slots[i];
        if (!later(now, slot.lastread)) continue;
        slot.state = CTRL_readdevice(i) & CTRL_REDUCEMASK;
        slot.lastread = now;
    }
}

// ---- stick positions ------------------------------------------------------------------------

int32_t CTRL_stickvalue(int32_t axis)
{
    // Maps -255..255 to 0..32 with 0 at 16: 8160 / 510 = 16 and (8160 + 8160) / 510 = 32. The
    // clamp keeps the sum from going negative, so division rounds down: 15 still gives 16, but -1
    // gives 15.
    return (std::clamp(axis, -255, 255) * 32 + 8160) / 510;
}

void CTRL_readstick(uint32_t index, int32_t* x, int32_t* y)
{
    *x = 16;
    *y = 16;
    // An index out of range leaves both outputs at the centre, as does an unreadable joystick,
    // whose readout is all zero.
    if (index >= CTRL_SLOTS) return;
    const ControllerSlot& slot = CTRL_slots[index];
    if (slot.kind == CTRL_KINDJOYSTICK || slot.kind == CTRL_KINDMOUSE) {
        int32_t ax = 0;
        int32_t ay = 0;
        if (slot.kind == CTRL_KINDJOYSTICK) {
            DeviceReadout readout;
            CTRL_devicestate(slot.device, &readout);
            ax = CTRL_dataword(readout.data, CTRL_STICKX);
            ay = CTRL_dataword(readout.data, CTRL_STICKY);
        } else {
            MOUSE_stickpos(&ax, &ay);
        }
        *x = CTRL_stickvalue(ax);
        *y = CTRL_stickvalue(ay);
        return;
    }
    // Digital: the directions at the ends, DOWN and RIGHT winning.
    ControllerButtons buttons = 0;
    CTRL_readbuttons(index, &buttons);
    if (buttons & CTRL_UP) *y = 0;
    if (buttons & CTRL_DOWN) *y = 32;
    if (buttons & CTRL_LEFT) *x = 0;
    if (buttons & CTRL_RIGHT) *x = 32;
}

// Bit 0x8000 asks for all slots combined, and -1 has it set too; otherwise the low 16 bits are the
// slot index. Slots at 32 and 24 add up to 16 + 16 + 8 = 40, clamped to 32, while 0 and 32 cancel
// out to 16.
void CTRL_getstick(int32_t slot, int32_t* x, int32_t* y)
{
    if (!(static_cast<uint32_t>(slot) & 0x8000)) {
        CTRL_readstick(static_cast<uint16_t>(slot), x, y);
        return;
    }
    // Every slot's movement from the centre, added up: no movement anywhere
    // reads as the centre.
    int32_t sumx = 0;
    int32_t sumy = 0;
    // The index is signed so that the countdown can end at -1; with no slots the loop does not
    // run.
    for (int32_t i = CTRL_slotcount - 1; i >= 0; i--) {
        int32_t px = 16;
        int32_t py = 16;
        CTRL_readstick(static_cast<uint32_t>(i), &px, &py);
        sumx += px - 16;
        sumy += py - 16;
    }
    *x = std::clamp(16 + sumx, 0, 32);
    *y = std::clamp(16 + sumy, 0, 32);
}
