// The play editor's slot screen watched during a whole-program run through
// its run routine (both modes share the one descriptor), so that a slot
// screen the game's start opens, before a test could add a task, is seen
// too: once the screen has run a number of steps its frame is kept, with
// the places that show a diagram and the first place's diagram.
#pragma once

#include "frontend/records/screen.h"
#include "host/framesink.h"
#include "plays/slot.h"

#include <cstdint>
#include <vector>

namespace support {

struct SlotWatch {
    uint32_t settled = 40; // steps before the frame is kept
    uint32_t steps = 0;
    HostFrame frame = {}; // number 0 until kept
    uint32_t shownplaces = 0;
    std::vector<uint8_t> firstdiagram; // SLOT_DIAGRAMBYTES once kept
    int32_t (*run)(void*, Control*, int32_t) = nullptr;
};

inline SlotWatch slotwatch;

inline int32_t slotwatchstep(void* work, Control* focus, int32_t event)
{
    if (++slotwatch.steps == slotwatch.settled) {
        HOST_framelast(&slotwatch.frame);
        slotwatch.shownplaces = SLOT_shownplaces();
        slotwatch.firstdiagram.assign(SLOT_DIAGRAMBYTES, 0);
        SLOT_paintshown(0, slotwatch.firstdiagram.data());
    }
    return slotwatch.run(work, focus, event);
}

// From the next slot screen on (game thread not yet running); unwatch
// after the run.
inline void watchslotscreen(uint32_t settled)
{
    ScreenDescriptor* slots = SLOT_screen(SLOT_EDIT, 1);
    slotwatch = {};
    slotwatch.settled = settled;
    slotwatch.run = slots->run;
    slots->run = slotwatchstep;
}

inline void unwatchslotscreen()
{
    if (slotwatch.run != nullptr) SLOT_screen(SLOT_EDIT, 1)->run = slotwatch.run;
    slotwatch.run = nullptr;
}

} // namespace support
