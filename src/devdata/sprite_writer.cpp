// Sprite sets in the layout the figures read.
#include "devdata/sprite_writer.h"

#include "devdata/putle.h"

#include <algorithm>

namespace devdata {

namespace {

// Builds a sprite set in one growing byte buffer whose header and tables are first written as
// zeros and patched once the positions are known. make_spriteset appends the sequences, frame
// words, frame records, fix-up block and pixel data in that order, and set_le32 goes back to fill
// in each offset. Offsets count from the start of the set, except those of the frames' pixels,
// which count from the start of the pixel area. frame_bytes chooses how the pixels are stored, and
// pack_nibbles makes the compressed form through NibbleWriter.
void set_le32(std::vector<uint8_t>& out, size_t at, uint32_t value)
{
    for (int k = 0; k < 4; k++)
        out[at + size_t(k)] = uint8_t(value >> (8 * k));
}

void align4(std::vector<uint8_t>& out)
{
    while (out.size() % 4)
        out.push_back(0);
}

// A frame's bytes as stored: 8-bit indices as they are, 4-bit pixels two a
// byte (the first in the high nibble) or nibble-packed.
std::vector<uint8_t> frame_bytes(const SpriteFrameData& frame)
{
    // The packed flag counts only for 4-bit frames; 8-bit pixels are returned before it is looked
    // at.
    if (!frame.fourbit) return frame.pixels;
    if (frame.packed) return pack_nibbles(frame.pixels);
    std::vector<uint8_t> out;
    for (size_t n = 0; n + 1 < frame.pixels.size(); n += 2)
        out.push_back(uint8_t((frame.pixels[n] & 15) << 4 | (frame.pixels[n + 1] & 15)));
    return out;
}

// Fills each byte from the low nibble up, the opposite of the plain 4-bit layout: putting 1 and
// then 2 gives 0x21. With an odd number of nibbles the last high nibble stays 0.
class NibbleWriter {
public:
    void put(uint32_t nibble)
    {
        if (low)
            bytes.push_back(uint8_t(nibble & 15));
        else
            bytes.back() = uint8_t(bytes.back() | (nibble & 15) << 4);
        low = !low;
    }
    std::vector<uint8_t> bytes;

private:
    bool low = true;
};

} // namespace

// The first nibble of a code tells its kind: 0 to 7 a run of 3 to 10 equal pixels, 8 to 11
// literals, 12 to 15 zeros. Pixels 5 5 5 5 0 0 1 2 become the nibbles 1 5, 12 2, 8 2 1 2 and the
// end code 12 0.
std::vector<uint8_t> pack_nibbles(const std::vector<uint8_t>& pixels)
{
    NibbleWriter out;
    size_t at = 0;
    while (at < pixels.size()) {
        size_t run = 1;
        while (at + run < pixels.size() && pixels[at + run] == pixels[at])
            run++;
        const uint32_t value = pixels[at] & 15;
        if (value == 0) {
            // Counts are six bits, two in the first nibble and four in the second, hence 63. A run
            // of zeros has a count of at least 1, which keeps 12 0 free for the end code.
            const size_t count = run < 63 ? run : 63;
            out.put(12 + uint32_t(count / 16));
            out.put(uint32_t(count % 16));
            at += count;
        } else if (run >= 3) {
            const size_t count = run < 10 ? run : 10;
            out.put(uint32_t(count - 3));
            out.put(value);
            at += count;
        } else {
            // Literal pixels up to the next run of three or of zeros.
            size_t count = 0;
            while (at + count < pixels.size() && count < 63) {
                const uint8_t p = pixels[at + count] & 15;
                const bool runs = at + count + 2 < pixels.size() && pixels[at + count + 1] == pixels[at + count] &&
                                  pixels[at + count + 2] == pixels[at + count];
                // This can't stop at the first pixel, because zeros and runs of three were handled
                // above; so count is at least 1 and the outer loop moves on.
                if (p == 0 || runs) break;
                count++;
            }
            out.put(8 + uint32_t(count / 16));
            out.put(uint32_t(count % 16));
            for (size_t n = 0; n < count; n++)
                out.put(pixels[at + n] & 15);
            at += count;
        }
    }
    out.put(12);
    out.put(0);
    return out.bytes;
}

std::vector<uint8_t> make_spriteset(const SpriteSetData& set)
{
    std::vector<uint8_t> out(SPRITESET_HEADER, 0);
    set_le32(out, 0, SPRITESET_TAG);

    // The sequence table, then each sequence.
    set_le32(out, 12, uint32_t(out.size()));
    put_le32(out, uint32_t(set.sequences.size()));
    const size_t table = out.size();
    for (const SpriteSequenceData& sequence : set.sequences) {
        put_le32(out, sequence.id);
        put_le32(out, 0);
    }
    for (size_t n = 0; n < set.sequences.size(); n++) {
        // Each table entry is 8 bytes, the id and then this offset, so the offset of entry n lies
        // at table + n * 8 + 4.
        set_le32(out, table + n * 8 + 4, uint32_t(out.size()));
        for (uint16_t word : set.sequences[n].words)
            put_le16(out, word);
    }
    align4(out);

    set_le32(out, 16, uint32_t(out.size()));
    set_le32(out, 20, uint32_t(out.size()));
    for (uint16_t word : set.framewords)
        put_le16(out, word);
    align4(out);

    // Frame records; their data offsets are filled in below.
    std::vector<std::vector<uint8_t>> data;
    uint32_t largest = 0;
    set_le32(out, 24, uint32_t(out.size()));
    put_le32(out, uint32_t(set.frames.size()));
    const size_t records = out.size();
    for (const SpriteFrameData& frame : set.frames) {
        put_le16(out, uint16_t(frame.xoffset));
        put_le16(out, uint16_t(frame.yoffset));
        out.push_back(frame.widthunit);
        out.push_back(frame.height);
        // Bit 0x40 marks 4-bit pixels and bit 0x01 nibble-packed data.
        out.push_back(uint8_t((frame.fourbit ? 0x40 : 0) | (frame.fourbit && frame.packed ? 0x01 : 0)));
        out.push_back(0);
        put_le32(out, 0);
        put_le32(out, 0);
        data.push_back(frame_bytes(frame));
        // Measures the unpacked size, which is 2 x widthunit x height at either depth, so packed
        // frames count at full size: widthunit 8 and height 20 need 320 bytes.
        largest = std::max(largest, uint32_t(2 * frame.widthunit * frame.height));
    }
    set_le32(out, 8, set.buffersize ? set.buffersize : largest);

    set_le32(out, 28, uint32_t(out.size()));
    put_le32(out, SPRITESET_TAG);
    put_le16(out, set.fixfirst);
    // A negative fixcount covers the records from fixfirst to the end: 10 frames with fixfirst 2
    // give 8. This expects fixfirst to be no greater than the frame count.
    put_le16(out, set.fixcount < 0 ? uint32_t(set.frames.size()) - set.fixfirst : uint32_t(set.fixcount));

    const size_t area = out.size();
    set_le32(out, 32, uint32_t(area));
    for (size_t n = 0; n < data.size(); n++) {
        // Byte 8 of the 16-byte record takes the offset from the pixel area, so the first frame
        // gets 0.
        set_le32(out, records + n * 16 + 8, uint32_t(out.size() - area));
        out.insert(out.end(), data[n].begin(), data[n].end());
    }
    align4(out);
    return out;
}

} // namespace devdata
