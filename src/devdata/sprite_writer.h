// Writes sprite sets ('rpST' entries of the sprite archive) for the tests and
// the demo set: the sequence table of move scripts, the frame words of the
// figures (animation x 8 + view direction, bit 0x4000 drawn mirrored), the
// 16-byte frame records, their pixel data (8-bit plain, 4-bit plain or 4-bit
// nibble-packed) and the fix-up block naming the records whose data resolve.
#pragma once

#include <cstdint>
#include <vector>

namespace devdata {

constexpr uint32_t SPRITESET_TAG = 0x54537072; // 'rpST'

struct SpriteFrameData {
    int16_t xoffset = 0, yoffset = 0;
    uint8_t widthunit = 0; // a row is 2 x widthunit bytes: 4 x widthunit 4-bit pixels, else 2 x widthunit
    uint8_t height = 0;
    bool fourbit = false;
    bool packed = false;         // 4-bit frames only: nibble-packed on writing
    std::vector<uint8_t> pixels; // one palette index a byte, rows from the top
};

struct SpriteSequenceData {
    uint32_t id = 0;             // category << 16 | sprite id
    std::vector<uint16_t> words; // the header (run group << 8 | duration), then the codes
};

struct SpriteSetData {
    uint32_t buffersize = 0; // frame-buffer size; 0 gives the largest frame's bytes
    std::vector<SpriteSequenceData> sequences;
    std::vector<uint16_t> framewords;
    std::vector<SpriteFrameData> frames;
    uint32_t fixfirst = 0;
    int32_t fixcount = -1; // -1: every record
};

std::vector<uint8_t> make_spriteset(const SpriteSetData& set);

// Packs 4-bit pixels (one a byte) into the nibble code the figures decode:
// runs of a colour, runs of 0, literal pixels, and the end code.
std::vector<uint8_t> pack_nibbles(const std::vector<uint8_t>& pixels);

// Header offsets of the written set.
constexpr uint32_t SPRITESET_HEADER = 36;

} // namespace devdata
