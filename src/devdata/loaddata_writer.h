// Writes "loaddata.dat" for the loading-screen tests and the demo set: 46 entries (a 552-byte
// directory) of picture entries in solid colours at the numbers the loading
// screen and the matchup screen read; the other entries are empty.
#pragma once

#include "devdata/picture_writer.h"

#include <cstdint>
#include <map>
#include <vector>

namespace devdata {

constexpr uint32_t LOADDATA_ENTRIES = 46;

// Solid 1-5-5-5 colours of the standard file.
constexpr uint16_t LOADDATA_CAPTION = 0xFFFF; // white
constexpr uint16_t LOADDATA_BLINKA = 0xFC00;  // red
constexpr uint16_t LOADDATA_BLINKB = 0x83E0;  // green
// Front-end tile k (entries 8..15) is this colour.
uint16_t loaddata_tilecolour(uint32_t k);

// A picture of one colour: 16 bits per pixel, or 8 bits whose every pixel is
// index 1 of a palette (written after the rows when palette is true) whose
// entry 1 is the colour.
PictureData loaddata_solid(uint16_t width, uint16_t height, uint16_t colour, uint16_t bits = 16, bool palette = true);

// pigskinsw's font entry: 256 x 16 at 8 bits, 64 glyphs of 8 x 8 ("!" to
// "`"), each a box with its number's bits inside (glyph g: 8-bit pixels 1 on
// its border, and pixel (1 + b, 3) lit for each bit b of g).
constexpr uint32_t LOADDATA_FONT = 3;
std::vector<uint8_t> loaddata_font();
// An 8-bit entry of a picture's colours as game-colour indices: each pixel
// the game colour cube's entry (32 + 16 r + 4 g + b, levels 0, 85, 170, 255)
// nearest it; a 16-bit picture's pixels are read as 1-5-5-5, an 8-bit one's
// through its palette.  The cube's colours follow the rows as its palette
// (the loading screen reads the rows alone).
PictureData loaddata_gameindexed(const PictureData& picture);

// The archive of the given entries (numbers below 46; the rest empty).
std::vector<uint8_t> make_loaddata(const std::map<uint32_t, std::vector<uint8_t>>& entries);
// Every picture the screens read: front-end tiles 8..15 (160 x 240), matchup
// tiles 16..23 (small), blink pictures 24/25 (52 x 12) and 26/27 (96 x 24),
// captions 28 (246 x 11) and 29 (192 x 24), and pigskinsw's font (entry 3).
std::map<uint32_t, std::vector<uint8_t>> loaddata_entries();

} // namespace devdata
