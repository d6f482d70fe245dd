// Placeholder until the frame render is built: every frame covers one game tick.
#include <cstdint>

uint16_t VIEW_frameticks = 1;
