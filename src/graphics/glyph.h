// Glyph sets: small bitmap fonts of byte glyphs (a colour offset per pixel)
// and bit glyphs (one bit per pixel), read in place with every offset and
// count checked, and drawn into 4-bit pixel buffers.
#pragma once

#include <cstdint>

// A glyph set as it lies in memory: a 16-bit glyph count n, n 16-bit glyph
// offsets counted from the end of the offset table, then the glyphs.
struct GlyphSet {
    const uint8_t* bytes = nullptr;
    uint32_t size = 0;
};

// Glyph header: x offset, y offset (signed), width, height; pixels follow.
constexpr uint32_t GLYPH_XOFFSET = 0;
constexpr uint32_t GLYPH_YOFFSET = 1;
constexpr uint32_t GLYPH_WIDTH = 2;
constexpr uint32_t GLYPH_HEIGHT = 3;
constexpr uint32_t GLYPH_HEADERBYTES = 4;

// One glyph, its header read; available counts the pixel bytes that lie
// inside the block the glyph came from.
struct Glyph {
    int8_t xoffset = 0;
    int8_t yoffset = 0;
    uint8_t width = 0;
    uint8_t height = 0;
    const uint8_t* pixels = nullptr;
    uint32_t available = 0;
};

// Character mapping of glyph-set texts.
constexpr int32_t GLYPH_DIGITS = 26; // '0'
constexpr int32_t GLYPH_DASH = 36;
constexpr int32_t GLYPH_OTHER = 37;
constexpr int32_t GLYPH_GAP = -1; // space and apostrophe: no glyph
constexpr int32_t GLYPH_GAPADVANCE = 2;

// The current text colour of the prim layer: a 4-bit value that byte glyphs
// add to their pixels and bit glyphs write (plus one).  Callers set it.
extern uint8_t GLYPH_textcolour;

// Glyphs in the set; 0 when the block is too short for its offset table.
uint32_t GLYPH_count(const GlyphSet* set);
// Reads glyph index of the set; false when the set has no such glyph or its
// header does not lie inside the block.
bool GLYPH_get(const GlyphSet* set, int32_t index, Glyph* out);
// Reads a lone glyph (header and pixels) from size bytes.
bool GLYPH_read(const uint8_t* bytes, uint32_t size, Glyph* out);
// Pixel bytes a glyph needs as a byte glyph and as a bit glyph.
uint32_t GLYPH_bytepixels(const Glyph* glyph);
uint32_t GLYPH_bitpixels(const Glyph* glyph);
// The glyph of a character: A-Z 0-25, 0-9 26-35, '-' 36, others 37; GLYPH_GAP
// for space and apostrophe.
int32_t GLYPH_index(char c);

// Sum of the advances of a text drawn with glyphs index + glyphoffset: a
// glyph advances by its width, a space or apostrophe by extraspace + 2.  A
// glyph the set lacks advances by nothing.
int32_t prmGlyphTextWidth(const char* text, const GlyphSet* set, int32_t extraspace, int32_t glyphoffset);
// Draws byte glyph number glyph of the set with its corner at (x + x offset,
// y + y offset) into a 4-bit buffer of width x height pixels ((width + 1) / 2
// bytes a row, the even pixel in the high nibble), only when it lies wholly
// inside.  Each nonzero value v is written as v + text colour.  The glyph's
// height, or 0 when the set has no such glyph.
int32_t prmDrawByteGlyph(int32_t x, int32_t y, int32_t width, int32_t height, uint8_t* buffer, const GlyphSet* set,
                         int32_t glyph);
// Draws a bit glyph (rows of bits, most significant first, each row padded
// to a byte) in text colour + 1, clipped per pixel to x in [0, width) and y
// in [0, height - 4).
void prmDrawGlyph(int32_t x, int32_t y, int32_t width, int32_t height, uint8_t* buffer, const Glyph* glyph);
// The same drawn from right to left: column i lands at x + x offset - i.
void prmDrawGlyphMirrored(int32_t x, int32_t y, int32_t width, int32_t height, uint8_t* buffer, const Glyph* glyph);
// A byte glyph drawn from right to left, wholly inside or not at all; the
// glyph's height, or 0 when the set has no such glyph.
int32_t PRM_drawbyteglyphmirrored(int32_t x, int32_t y, int32_t width, int32_t height, uint8_t* buffer,
                                  const GlyphSet* set, int32_t glyph);
