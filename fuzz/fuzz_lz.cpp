// LZ: both decoders on hostile packed data.  The first two bytes give the
// output room; the rest is the stream: variants 0 and 1 whole, variants 2
// and 3 in 4096-byte pieces as the archives hand them over.
#include "platform/lz.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3) return 0;
    int room = data[0] | data[1] << 8;
    const uint8_t* packed = data + 2;
    int packedsize = static_cast<int>(std::min<size_t>(size - 2, 1 << 20));
    std::vector<uint8_t> output(static_cast<size_t>(room));
    uint8_t* out = room > 0 ? output.data() : nullptr;

    if (packed[0] <= 1) {
        LZ_decodebytes(packed, packedsize, out, room);
        return 0;
    }
    int position = 0;
    for (int at = 0; at < packedsize && position >= 0; at += LZ_PIECE) {
        int piece = std::min(LZ_PIECE, packedsize - at);
        // A piece is read whole: the decoder may look at its last word.
        std::vector<uint8_t> copy(packed + at, packed + at + piece);
        position = LZ_decodebits(out, copy.data(), position, LZ_WINDOW, piece * 8, room);
    }
    return 0;
}
