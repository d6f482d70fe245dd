// Writes picture entries for the tests and the demo set: the 10-byte header, the pixels and the palette, stored or
// packed.
#pragma once

#include <cstdint>
#include <vector>

namespace devdata {

struct PictureData {
    uint16_t width = 0, height = 0;
    uint16_t bits = 8;             // 4, 8 or 16 (other values are written as given, for damaged entries)
    std::vector<uint8_t> pixels;   // rows top to bottom; 4-bit pixels two to a byte, 16-bit little-endian
    std::vector<uint16_t> palette; // 16 or 256 1-5-5-5 entries; ignored for 16 bits per pixel
    uint16_t marker = 1;           // packing marker of a plain entry (any value but 0)
};

// A picture whose pixel at (x, y) is (x + 3 * y) in its depth's range, with a palette of 1-5-5-5 greys.
PictureData sample_picture(uint16_t width, uint16_t height, uint16_t bits);

// The plain entry.
std::vector<uint8_t> picture_entry(const PictureData& picture);
// The packed entry: marker 0, one unread word, then the plain entry packed as byte-form LZ (variant 0).
std::vector<uint8_t> packed_picture_entry(const PictureData& picture);

} // namespace devdata
