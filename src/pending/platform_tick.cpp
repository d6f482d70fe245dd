// Placeholder until the tick timer is built: the timer is stopped.
#include "platform/tick.h"

uint32_t TICK_rate = 0;
