// Tile sets for the field surfaces: a tile map (columns, rows, then the cells
// row by row), tile images at 8 or 16 bits and a 256-entry A1R5G5B5 palette.
#pragma once

#include <cstdint>
#include <vector>

namespace devdata {

std::vector<uint8_t> make_tilemap(uint16_t columns, uint16_t rows, const std::vector<uint16_t>& cells);
// pixels: count x width x height bytes (depth 8) or words (depth 16), tile after tile.
std::vector<uint8_t> make_tileimages8(uint16_t count, uint16_t width, uint16_t height,
                                      const std::vector<uint8_t>& pixels);
std::vector<uint8_t> make_tileimages16(uint16_t count, uint16_t width, uint16_t height,
                                       const std::vector<uint16_t>& pixels);
std::vector<uint8_t> make_tilepalette(const std::vector<uint16_t>& colours);

} // namespace devdata
