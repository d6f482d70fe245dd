// pigskinsw's display palette: setting entries of the 8-bit game display and
// rebuilding every table that follows the palette (the shade and span
// tables, and the colour index table of the flat-coloured faces).
#pragma once

#include "graphics/palette.h"

#include <cstdint>

// Sets count entries from first on to the colours (nothing when the range
// runs past 256), sends them to the display when asked, and rebuilds the
// shade, span and colour index tables in every case.
void PAL_setdisplay(uint32_t first, uint32_t count, const Rgb8* colours, int32_t updatedisplay);
// Rebuilds the colour index table alone from the entries.
void PAL_buildcolourindex(const PaletteEntry8* palette);
