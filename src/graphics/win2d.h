// The 2D display: the full-screen display whose surfaces software drawing
// writes into.  So far only what the palette code hands to it.
#pragma once

#include "graphics/palette.h"

#include <cstdint>

// Sets count entries of the display palette from first on; the display
// palette's result code (0 = done).
int32_t winSetPaletteEntries(uint32_t first, uint32_t count, const PaletteEntry8* entries);
