// Tick timer: 100 timer ticks a second for the system tasks and tick waits.
#pragma once

#include <cstdint>

// Ticks per second; 0 while the timer is stopped or broken.
extern uint32_t TICK_rate;
