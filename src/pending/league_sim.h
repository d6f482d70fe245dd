// What the placeholder quick simulator answers: the rows tests set, by slot.
#pragma once

#include <cstdint>

extern uint8_t PENDING_simrows[15][10];
// The slots QSIM_playgame was asked for, in order (slot index in the week).
extern uint32_t PENDING_simcount;
