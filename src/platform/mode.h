// The mode slots through which the screens hand over to each other; game main
// runs the current mode once a frame.
#pragma once

#include <cstdint>

// A mode does one frame of one kind of screen; it is given the number of
// controller slots in use.  Its result is not used.
using ModeRoutine = intptr_t (*)(int32_t slots);

struct ModeRecord {
    int32_t args[9];  // arguments 0-7 of a loading transition, ended by -1 at index count
    void* scratch;    // the store header while the store opens
    ModeRoutine mode; // the current mode; null ends the mode loop
    int32_t count;    // arguments in use
    ModeRoutine next; // installed when a loading transition ends
    uint16_t storeopen;
};

extern ModeRecord GAME_moderecord;
