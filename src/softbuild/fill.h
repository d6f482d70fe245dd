// pigskinsw's fillers: flat, gouraud, textured, keyed and shadow triangles,
// the plain and two-colour lines and the rectangle fillers, once per display
// depth, on whole-pixel vertices.  The triangles run on the rasterizer's scan
// conversion with this program's bounds; 8-bit members write palette
// indices, 16-bit members display pixels.
#pragma once

#include <cstdint>

// The screen vertex of these fillers, in whole pixels; u and v are page
// texels, read by the textured members only.
struct SoftVertex {
    int16_t x, y;
    uint8_t u, v;
};

// The gouraud members' vertex: the filler writes the display word of the
// vertex's colour into colour.
struct SoftColourVertex {
    int16_t x, y;
    uint8_t u, v;
    uint16_t colour;
};

// A colour record: red, green, blue at increasing addresses.
struct SoftRgb {
    uint8_t red, green, blue;
};

// The line packet of the two-colour lines: a head the fillers do not read,
// the endpoints (x and y read), then colour 0 and colour 1 (red, green,
// blue, one byte not read), colour 0 belonging to endpoint 0.
struct SoftLinePacket {
    uint8_t head[12];
    SoftVertex ends[2];
    uint8_t colours[2][4];
};

// The colour index table: the palette index nearest each colour of 4-bit
// channels, entry (red >> 4) << 8 | (green >> 4) << 4 | (blue >> 4).
extern uint8_t SW_colourindex[4096];

inline uint8_t SW_colourindexof(uint8_t red, uint8_t green, uint8_t blue)
{
    return SW_colourindex[(red >> 4) << 8 | (green >> 4) << 4 | blue >> 4];
}

// ---- triangles ------------------------------------------------------------------------

// Each fast member hands a triangle with a vertex outside its area to its
// clipping twin, with start 0 when the first vertex is the one outside
// (the twin then drops a triangle whose box misses the area), else 1.
// 8-bit flat: the area from the origin to the clip's right and bottom.
void SW_flattri8(const SoftVertex* a, const SoftVertex* b, const SoftVertex* c, uint8_t index);
void SW_flattri8clip(const SoftVertex* a, const SoftVertex* b, const SoftVertex* c, uint8_t index, int start);
// The others: the current viewport's rectangle, inside the screen.
void SW_flattri16(const SoftVertex* a, const SoftVertex* b, const SoftVertex* c, const SoftRgb* colour);
void SW_flattri16clip(const SoftVertex* a, const SoftVertex* b, const SoftVertex* c, const SoftRgb* colour, int start);
void SW_shadedtri16(SoftColourVertex* a, SoftColourVertex* b, SoftColourVertex* c, const SoftRgb* ca, const SoftRgb* cb,
                    const SoftRgb* cc);
void SW_shadedtri16clip(SoftColourVertex* a, SoftColourVertex* b, SoftColourVertex* c, const SoftRgb* ca,
                        const SoftRgb* cb, const SoftRgb* cc, int start);
void SW_shadedtri8(SoftColourVertex* a, SoftColourVertex* b, SoftColourVertex* c, const SoftRgb* ca, const SoftRgb* cb,
                   const SoftRgb* cc);
void SW_shadedtri8clip(SoftColourVertex* a, SoftColourVertex* b, SoftColourVertex* c, const SoftRgb* ca,
                       const SoftRgb* cb, const SoftRgb* cc, int start);
// Texels of a page of this program's texture store (a page without memory
// draws nothing): copied, skipping the transparent colour, or halving the
// screen pixel under each texel that is not transparent.
void SW_texturedtri16(const SoftVertex* a, const SoftVertex* b, const SoftVertex* c, uint16_t page);
void SW_texturedtri16clip(const SoftVertex* a, const SoftVertex* b, const SoftVertex* c, uint16_t page, int start);
void SW_keyedtri16(const SoftVertex* a, const SoftVertex* b, const SoftVertex* c, uint16_t page);
void SW_keyedtri16clip(const SoftVertex* a, const SoftVertex* b, const SoftVertex* c, uint16_t page, int start);
void SW_shadowtri16(const SoftVertex* a, const SoftVertex* b, const SoftVertex* c, uint16_t page);
void SW_shadowtri16clip(const SoftVertex* a, const SoftVertex* b, const SoftVertex* c, uint16_t page, int start);
void SW_texturedtri8(const SoftVertex* a, const SoftVertex* b, const SoftVertex* c, uint16_t page);
void SW_texturedtri8clip(const SoftVertex* a, const SoftVertex* b, const SoftVertex* c, uint16_t page, int start);
// The 8-bit shadow: under each texel of the page that is not 0, the screen
// index becomes its entry in the shade table's row for the level; the texels
// walk with one pair of gradients taken on the middle row, clipped to the
// area from the origin to the clip's right and bottom.
void SW_shadowtri8(const SoftVertex* a, const SoftVertex* b, const SoftVertex* c, uint16_t page, uint8_t level);
void SW_shadowtri8clip(const SoftVertex* a, const SoftVertex* b, const SoftVertex* c, uint16_t page, uint8_t level,
                       int start);

// n bytes of one palette index: byte by byte under 8, else bytes up to a
// 4-byte boundary, whole words, then the rest.
void SW_fillspan8(uint8_t* pixels, int32_t n, uint8_t index);

// ---- lines ---------------------------------------------------------------------------

// The first pixel along the longer axis is written twice and the walk stops
// one pixel short of endpoint 1.  The 16-bit line draws nothing unless both
// ends lie in the viewport's rectangle; the 8-bit lines hand a line with an
// end outside the area from the origin to the clip's right and bottom to
// their twins, which write only the pixels inside it.
void SW_shadedline16(const SoftLinePacket* line);
void SW_line8(const SoftVertex* a, const SoftVertex* b, uint8_t index);
void SW_line8clip(const SoftVertex* a, const SoftVertex* b, uint8_t index);
void SW_shadedline8(const SoftLinePacket* line);
void SW_shadedline8clip(const SoftLinePacket* line);

// ---- rectangles ----------------------------------------------------------------------

// Corners top-left, top-right, bottom-right, bottom-left: the top-left x and
// y, the top-right x and the bottom-left y are read.  Colours of the same
// corners; the flat rectangles' colour is a word of red (low byte), green
// and blue.  Each is cut to the viewport's rectangle and the screen.
void SW_shadedrect16(const SoftVertex corners[4], const SoftRgb* const colours[4]);
void SW_shadedrect8(const SoftVertex corners[4], const SoftRgb* const colours[4]);
void SW_flatrect16(const SoftVertex corners[4], uint32_t colour);
void SW_flatrect8(const SoftVertex corners[4], uint32_t colour);
// Halves each channel of the screen pixels.
void SW_darkenrect16(const SoftVertex corners[4]);
// Replaces each screen index by its entry in the shade table's row for the
// level (low byte).
void SW_shaderect8(const SoftVertex corners[4], uint32_t level);
