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

// A run of set length (PIGSKIN_FRAMES) is given this many frames past its
// last to end: past them something holds it up, and the run is ended.
constexpr uint32_t DISP_STALLFRAMES = 1800;
// Counts a presented frame of a run of set length: at the count the run is
// asked to end, as a confirmed quit does, and says where it ended (one line
// on standard error); DISP_STALLFRAMES later it is ended.
void DISP_countshown();
