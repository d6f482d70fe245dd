// Placeholder until the texture pages are built: there are no pages whose
// palettes could be out of date.
#include "graphics/texpage.h"

void TEX_palettechanged(PaletteHandle) {}
