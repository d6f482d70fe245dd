// The 16 controller slots: started once, polled once a frame.
#pragma once

#include <cstdint>

// Set by the first CTRL_init; the display start clears it.
extern uint8_t CTRL_started;

// Starts input; the number of controller slots in use.
uint32_t CTRL_init();
// Stores each slot's button state; the number of slots in use.
uint32_t CTRL_pollpressed();
// The buttons reported only in the frame in which they go down.
void CTRL_setpressmask(uint32_t mask);
