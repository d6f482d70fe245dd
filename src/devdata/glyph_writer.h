// Writes glyph sets for the tests and the demo set: a 16-bit glyph count, the 16-bit glyph
// offsets (counted from the end of the offset table), then each glyph's
// 4-byte header {x offset, y offset, width, height} and its pixels, as byte
// glyphs (a value a pixel) or bit glyphs (rows of bits, most significant
// first, padded to a byte), drawn from rows of text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace devdata {

// Rows of pixels: '.' is 0, a digit or a..f its hex value, '#' is 15.  In a
// bit glyph every character but '.' is a set bit.  The width is the longest
// row's length; shorter rows are padded with 0.
struct GlyphDesc {
    int8_t xoffset = 0;
    int8_t yoffset = 0;
    std::vector<std::string> rows;
};

enum class GlyphKind { bytes, bits };

// One glyph: header and pixels.
std::vector<uint8_t> make_glyph(const GlyphDesc& glyph, GlyphKind kind);
// A set of glyphs in order.
std::vector<uint8_t> make_glyph_set(const std::vector<GlyphDesc>& glyphs, GlyphKind kind);

// A label font for glyph-set texts: first blank glyphs (other symbols), then
// for A-Z, 0-9, '-' and the fallback glyph (38 glyphs) solid byte glyphs of
// the given height, standing on the baseline (y offset -height), whose width
// is widthof(code) and whose pixels hold (code % 15) + 1.
std::vector<uint8_t> make_label_font(uint32_t first, uint32_t height, uint32_t (*widthof)(uint32_t code));

} // namespace devdata
