// Writes FLC animations for the tests and the demo set: the header fields the player reads,
// frames of chunks with the streaming markers, simple encoders for the byte
// run and both deltas, and long animations split over archive entries.
#pragma once

#include "devdata/archive_writer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace devdata {

using FlcPixels = std::vector<uint8_t>; // width x height indices, rows from the top

struct FlcChunk {
    uint16_t type = 0;
    std::vector<uint8_t> data; // after the 6-byte chunk header
};

struct FlcFrame {
    std::vector<FlcChunk> chunks;
    std::string marker; // "" or the 8 characters of "LOADNEXT" / "LOADLAST"
};

constexpr uint16_t FLC_COLOUR256 = 4;
constexpr uint16_t FLC_DELTAFLC = 7;
constexpr uint16_t FLC_COLOUR64 = 11;
constexpr uint16_t FLC_DELTAFLI = 12;
constexpr uint16_t FLC_BLACK = 13;
constexpr uint16_t FLC_BYTERUN = 15;
constexpr uint16_t FLC_COPY = 16;

constexpr uint32_t FLC_HEADERBYTES = 128;
constexpr uint32_t FLC_FRAMEHEADERBYTES = 16;

// One frame: 16-byte header (size, type 0xF1FA, chunk count, marker) and its chunks.
std::vector<uint8_t> flc_frame(const FlcFrame& frame);
// A whole file: the header (frame count, width, height, offsets of frames 1
// and 2) followed by the frames.  framecount < 0 writes frames.size().
std::vector<uint8_t> make_flc(uint16_t width, uint16_t height, const std::vector<FlcFrame>& frames,
                              int32_t framecount = -1);

// One palette packet: skip, count byte (0 = the chunk's full count), and the
// colours' red, green, blue bytes.
struct FlcColourPacket {
    uint8_t skip = 0;
    uint8_t count = 0;
    std::vector<uint8_t> rgb;
};
FlcChunk flc_colours(uint16_t type, const std::vector<FlcColourPacket>& packets);

// Full-frame chunks.
FlcChunk flc_byterun(const FlcPixels& pixels, uint32_t width, uint32_t height);
FlcChunk flc_copy(const FlcPixels& pixels);
FlcChunk flc_black();
// Deltas turning previous into next (same size).  The word delta handles
// odd widths with its last-pixel word.
FlcChunk flc_deltafli(const FlcPixels& previous, const FlcPixels& next, uint32_t width, uint32_t height);
FlcChunk flc_deltaflc(const FlcPixels& previous, const FlcPixels& next, uint32_t width, uint32_t height);

// A test animation: the frames it was built from, its palette (256 triples)
// and its encoded frames.  Frame 0 carries the palette.
struct FlcAnimation {
    uint16_t width = 0, height = 0;
    std::vector<FlcPixels> pixels;
    std::vector<uint8_t> palette;
    std::vector<FlcFrame> frames;
};

// count frames of a moving pattern; frame k after the first is encoded with
// kinds[(k - 1) % kinds.size()] (FLC_BYTERUN, FLC_COPY, FLC_DELTAFLC or FLC_DELTAFLI).
FlcAnimation flc_animation(uint16_t width, uint16_t height, uint32_t count,
                           const std::vector<uint16_t>& kinds = {FLC_DELTAFLC, FLC_DELTAFLI, FLC_COPY, FLC_BYTERUN});
// The palette flc_animation uses: entry i is red i, green 255 - i, blue i ^ 0x5A.
std::vector<uint8_t> flc_testpalette();

// An animation split into archive entries of parts[i] frames each: the first
// entry is an FLC file (its header counts every frame), the others hold bare
// frames from offset 0.  The last frame of each entry but the last carries
// "LOADNEXT", or "LOADLAST" when the entry after it is the last.
std::vector<std::vector<uint8_t>> flc_streamentries(const FlcAnimation& animation, const std::vector<uint32_t>& parts);

} // namespace devdata
