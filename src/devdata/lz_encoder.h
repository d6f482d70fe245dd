// LZ encoder for test fixtures and the demo set: packs bytes in the four variants the game's decoders expand.
#pragma once

#include "platform/lz.h"

#include <cstdint>
#include <vector>

namespace devdata {

// MSB-first bit writer that stores every completed 32-bit word big-endian, the
// word layout of the packed bit streams.  Tests use it to write streams by hand.
class LzBitWriter {
public:
    // Appends the low n bits (0..32) of value.
    void writebits(uint32_t value, int n);
    int64_t bitcount() const { return int64_t(bytes_.size()) * 8 + used_; }
    // Completes the last word with zero bits and hands out the bytes.
    std::vector<uint8_t> finish();

private:
    std::vector<uint8_t> bytes_;
    uint64_t pending_ = 0; // bits of the word being filled, right-aligned
    int used_ = 0;         // bits in pending_
};

// Packs input as LZ variant 0, 1, 2 or 3 the way the game's own encoder does:
// literal runs of up to 127 bytes and matches of 3 to 127 bytes found among the
// last 256 positions.  Variants 1 and 3 never let a token cross a block of
// blocksize packed bytes (variant 3 with the default is what the archives read
// in pieces); blocksize must be at least 8, a multiple of 4 for variant 3 and at
// most 0xFFFFFF for variant 1, whose 4-byte header keeps its low 24 bits.  The
// bit variants code distances for a LZ_WINDOW window.  Throws
// std::invalid_argument for another variant or a block size out of range.
std::vector<uint8_t> lz_pack(int variant, const std::vector<uint8_t>& input, int blocksize = LZ_PIECE);

} // namespace devdata
