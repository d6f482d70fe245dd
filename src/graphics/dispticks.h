// The game tick counter's advance, which both programs' frame ends use.
#pragma once

#include <cstdint>

// Moves the tick counter on by the whole ticks of tickms passed since the last
// reading, carrying the rest (or dropping it, dropremainder).
void DISP_advance(uint32_t tickms, bool dropremainder);
