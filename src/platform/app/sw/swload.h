// pigskinsw's loading screen: the parts its files share (the layouts and the
// textured quads its draws are made of) and the picture reader the fuzz
// target drives.
#pragma once

#include "graphics/texpage.h"

#include <cstdint>

// Where the screen lies in the display: the 640 x 480 layout centred.
struct LoadOrigin {
    int32_t x, y;
};
LoadOrigin LOAD_origin();

// A texture of a "loaddata.dat" entry's bytes: 8-bit entries hold
// game-colour indices, 16-bit ones 1-5-5-5 pixels; null for another depth,
// a short entry or a full store.
Texture* LOAD_maketexture(const uint8_t* entry, uint32_t size);

// The texture's texels as a quad with its top left at (x, y), width x
// height pixels over texels u .. u + width - 1 and v .. v + height - 1.  At 8
// bits through the span set-up with the rasterizer flags, at 16 bits keyed
// (keyed) or opaque.
void LOAD_drawquad(const Texture* texture, int32_t x, int32_t y, int32_t width, int32_t height, uint8_t flags,
                   bool keyed);
// Darkens width x height pixels from (x, y): shade row 3 at 8 bits, halved
// channels at 16.
void LOAD_darken(int32_t x, int32_t y, int32_t width, int32_t height);
// Builds the front-end loading screen (the in-game one is LOAD_setupgame).
void LOAD_setupfrontend();
// Whether the screen now shown is the front end's layout.
bool LOAD_frontlayout();
// Turns a held screen capture into the 8 background tiles and frees it.
void LOAD_capturetiles();
