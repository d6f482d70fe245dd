// Writes uncompressed AVI clips for the tests: a RIFF "AVI " file with the
// main header, a video stream (and optionally a sound stream before it), the
// movie list with one chunk per frame, and the index.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace support {

enum class AviFormat { rgb1, rgb4, rgb8, rgb555, rgb565, rgb24, rgb32 };

struct AviClip {
    int32_t width = 4;
    int32_t height = 4; // below 0: rows stored top-down
    uint16_t bitcount = 32;
    uint32_t compression = 0; // 0 plain RGB, 3 with channel masks, or a codec's four characters
    uint32_t masks[3] = {0, 0, 0};
    std::vector<uint32_t> palette; // 0x00RRGGBB
    uint32_t scale = 1;            // frames per second: rate / scale
    uint32_t rate = 1000;
    std::vector<std::vector<uint8_t>> frames; // the stored bytes of each frame
    bool sound_stream = false;                // a sound stream (number 0) ahead of the video, with a chunk per frame
};

// Bytes of a stored row (padded to 4 bytes) and of a whole frame.
uint32_t avi_stride(int32_t width, uint16_t bitcount);
uint32_t avi_framebytes(const AviClip& clip);
// Bytes of a picture's row: the pixels packed, rounded up to whole bytes.
uint32_t avi_rowbytes(int32_t width, uint16_t bitcount);

// A clip of the given pixel layout and size with no frames; palettised
// layouts get a grey ramp.
AviClip avi_clip(AviFormat format, int32_t width, int32_t height);

// Frames whose every byte tells the frame apart: byte i of frame n is a
// fixed mix of n and i.
std::vector<uint8_t> avi_patternframe(const AviClip& clip, uint32_t number);

// A picture as a player shows it: its rows from the top down, each packed
// (avi_rowbytes), |height| rows.  Byte i of row y of picture n is a fixed
// mix of n, y and i, so every row of every picture differs.
std::vector<uint8_t> avi_patternpicture(const AviClip& clip, uint32_t number);
// The stored frame of a picture: each row padded with zeros to 4 bytes,
// bottom row first unless the clip's height is below 0.
std::vector<uint8_t> avi_storedframe(const AviClip& clip, const std::vector<uint8_t>& picture);

std::vector<uint8_t> avi_build(const AviClip& clip);
void avi_write(const std::filesystem::path& path, const AviClip& clip);

} // namespace support
