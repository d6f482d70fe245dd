// Texture pages: atlases of one pixel format that hold every texture the 3D
// back ends draw.  So far only what the palette code calls.
#pragma once

#include "graphics/palette.h"

// Marks for a new palette upload every page whose own palette or one of
// whose palette slots is this palette.
void TEX_palettechanged(PaletteHandle palette);
