// Whole-image helpers of the rasterizer: the 2x2 halving of 32-bit images and
// the doubling of 8-bit texture-page images.
#pragma once

#include <cstdint>

// Halves a 32-bit image (width and height in pixels, pitches in bytes): each
// byte lane of an output pixel is
// ((a/2 + b/2) / 2) + ((c/2 + d/2) / 2) of the 2x2 block above it, every
// division dropping its remainder.  An odd last column or row is left out.
void RAST_downsample2x2(const void* source, void* destination, uint32_t width, uint32_t height, int32_t sourcepitch,
                        int32_t destinationpitch);

// Rows of both images are 256 bytes (texture-page layout).
constexpr uint32_t RAST_PAGEPITCH = 256;

// Doubles an 8-bit palette-index image, filling the new columns and rows with
// the half-blend table of the display palette.  The width is taken in whole
// groups of four pixels; the last new column and the last new row stay as
// they were.
void RAST_enlarge2x(const uint8_t* source, uint8_t* destination, uint32_t width, uint32_t height);
