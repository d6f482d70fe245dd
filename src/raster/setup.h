// The span set-up: one textured triangle from an 8-bit texture page into the
// locked target, with the drawing inputs the caller writes just before the
// call.
#pragma once

#include <cstdint>

// The locked target every filler and the set-up draw into: pixel address and
// pitch in bytes of the locked surface, its width and height in pixels.  The
// displays set it when they lock a surface (tests point it at memory).
struct RasterTarget {
    uint8_t* pixels;
    int32_t pitch;
    uint32_t width;
    uint32_t height;
};

// The 16-bit display pixel's channels as the modulating and adding spans take
// them apart: masks sorted by their top bit, smallest first; the first channel
// is moved left by its shift to reach 8 bits, the other two right.
struct RasterChannels {
    uint32_t masks[3];
    uint8_t shifts[3];
};

// Modes.
constexpr uint8_t RAST_MODECOPY = 0;
constexpr uint8_t RAST_MODEMODULATE = 1;
constexpr uint8_t RAST_MODEFIXEDSHADE = 2;
constexpr uint8_t RAST_MODESHADE = 3;
constexpr uint8_t RAST_MODEADD = 4;
constexpr uint32_t RAST_MODES = 5;

// Flag bits.
constexpr uint8_t RAST_DITHER = 0x01;
constexpr uint8_t RAST_KEYED = 0x02;
constexpr uint8_t RAST_CLIPX = 0x04;
constexpr uint8_t RAST_WIDE = 0x08; // 16-bit target
constexpr uint8_t RAST_INSET = 0x10;

// The set-up's vertex as the hardware build's packets hold it: the shade word
// follows two bytes that are not read.
struct SetupVertex {
    int16_t x, y; // pixels << RAST_subpixelbits
    uint8_t u, v;
    uint8_t unread[2];
    uint16_t shade; // mode 3: level in the low five bits
};

// What the set-up takes from a vertex, whatever its layout.
struct SetupVertexValues {
    int16_t x, y;
    uint8_t u, v;
    uint16_t shade;
};

// pigskinsw's compact vertex: the shade word right behind v, 8 bytes.
struct SoftSetupVertex {
    int16_t x, y; // pixels << RAST_subpixelbits
    uint8_t u, v;
    uint16_t shade; // mode 3: level in the low five bits
};

// The one reader of both layouts; each program's vertex is one instantiation.
template <typename Vertex>
inline SetupVertexValues RAST_readvertex(const Vertex* vertex)
{
    return {vertex->x, vertex->y, vertex->u, vertex->v, vertex->shade};
}

// The current display depth in bits, 8 or 16.
extern uint16_t RAST_targetdepth;
extern RasterTarget RAST_target;
extern RasterChannels RAST_channels;

extern uint8_t RAST_mode;       // 0 to 4
extern uint8_t RAST_flags;      // the set-up ORs RAST_CLIPX in and never clears it
extern uint8_t RAST_fixedshade; // mode 2's level, taken & 31; 16 at start
extern uint8_t RAST_curverow;   // mode 1's curve row; 15 at start
extern uint32_t RAST_subpixelbits;
extern uint8_t RAST_keyindex; // the texel keyed spans skip

// Records the 16-bit display's channel masks.  Masks that do not fall into
// the sorted layout above (the first top bit at most 7, the others at least 7)
// leave the channels as they were.
void RAST_setchannels(uint32_t redmask, uint32_t greenmask, uint32_t bluemask);

// Draws a triangle of page's texels with the current inputs.  Draws nothing
// for a degenerate or off-screen triangle, a page without memory, a
// sub-pixel shift above 16, or a mode and flag set without a span routine.
void RAST_triangle(const SetupVertex* a, const SetupVertex* b, const SetupVertex* c, uint16_t page);
// The same set-up on pigskinsw's compact vertices.
void RAST_triangle(const SoftSetupVertex* a, const SoftSetupVertex* b, const SoftSetupVertex* c, uint16_t page);

// The page memory the set-up reads: 256 x 256 texels, 256 a row, or null.
// By default the texture manager's page when it holds at least that many
// bytes; the software build plugs in its own page memory.
using RasterPageSource = const uint8_t* (*)(uint16_t page);
extern RasterPageSource RAST_pagesource;
// The texture manager's page memory when the page holds 65536 bytes or more.
const uint8_t* RAST_texturepage(uint16_t page);
