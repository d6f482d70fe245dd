// Placeholder until the 2D display is built: there is no display palette to
// set, and nothing fails.
#include "graphics/win2d.h"

int32_t winSetPaletteEntries(uint32_t, uint32_t, const PaletteEntry8*)
{
    return 0;
}
