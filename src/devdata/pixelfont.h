// The demo set's own pixel font: 5 x 7 glyphs for the printable characters,
// defined here, from which its pictures' texts and its fonts are drawn.
#pragma once

#include <cstdint>

namespace devdata {

constexpr int32_t PIXELFONT_WIDTH = 5;
constexpr int32_t PIXELFONT_HEIGHT = 7;
constexpr int32_t PIXELFONT_ADVANCE = 6; // the glyph and one blank column

// The seven rows of a character's glyph, bit 4 the leftmost pixel of a row.
// Lower-case letters take the capitals' glyphs; characters outside 32..126
// are blank.
const uint8_t* pixelfont_rows(char c);

} // namespace devdata
