// The frame sink: where presented frames go.  Each flip of a flip chain (and
// each copy onto a primary surface) hands the new front buffer here; the sink
// keeps the last frame in memory (tests and, later, a window read it) and,
// when PIGSKIN_DUMP names a folder, writes every frame there as a binary PPM
// file "frame000001.ppm", "frame000002.ppm", ... numbered from the first
// frame presented.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct HostFrame {
    uint32_t number = 0; // 1 for the first frame presented; 0: none yet
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t bits = 0; // 8 (palettised) or 16
    uint32_t redmask = 0;
    uint32_t greenmask = 0;
    uint32_t bluemask = 0;
    std::vector<uint8_t> pixels;         // rows top to bottom, width * bits / 8 bytes each, no gaps
    std::array<uint32_t, 256> palette{}; // 0x00RRGGBB, for 8-bit frames
};

// Hands over a frame: rows of pitch bytes.  The sink counts it, keeps a copy
// and writes it to the dump folder when one is set.
void HOST_framepresent(uint32_t width, uint32_t height, uint32_t bits, uint32_t redmask, uint32_t greenmask,
                       uint32_t bluemask, const uint8_t* pixels, int32_t pitch, const uint32_t* palette);

// Frames presented since the start (or the last reset).
uint32_t HOST_framecount();
// A copy of the last frame; false when none was presented.
bool HOST_framelast(HostFrame* out);
// A pixel of a frame as 0x00RRGGBB, each channel widened to 8 bits by
// repeating its top bits; 0 outside the frame.
uint32_t HOST_framergb(const HostFrame& frame, uint32_t x, uint32_t y);
// The raw pixel value (a 16-bit word or a palette index); 0 outside.
uint32_t HOST_framepixel(const HostFrame& frame, uint32_t x, uint32_t y);
// Writes a frame as a binary PPM (P6, 8 bits a channel); false on failure.
bool HOST_framewriteppm(const HostFrame& frame, const std::string& path);
// Tests: forgets the frames and starts counting again.
void HOST_framereset();
