// The stored size of each render packet type, which the packet buffer
// allocates by.
#include "graphics/packet.h"

const uint8_t RENDER_PACKETSIZE[RENDER_PACKETTYPES] = {
    44, 61, 52, 60, 64, 12, 64, 74, 64, 64, 76, 68, 68, 64, 76, 68,
    68, 80, 12, 80, 94, 80, 64, 56, 68, 12, 12, 71, 52, 62, 76,
};
