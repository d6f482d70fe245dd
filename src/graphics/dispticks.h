// The game tick counter's advance and the fixed-step frame count, which both
// programs' frame ends use.
#pragma once

#include <cstdint>

// Moves the tick counter on by the whole ticks of tickms passed since the last
// reading, carrying the rest (or dropping it, dropremainder).
void DISP_advance(uint32_t tickms, bool dropremainder);

// Counts the frame just ended and chooses whether the next is shown: every
// interval-th in fixed-step mode, every one otherwise.
void DISP_nextpresent();
