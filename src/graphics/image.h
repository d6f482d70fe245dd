// Pixel formats and image records, and the image library: format names,
// format comparison, conversion between any two described images, the
// area-weighted resampler and the 2D display's single-pixel helpers.
#pragma once

#include "graphics/palette.h"

#include <cstdint>

// Kind bits of a PixelFormat.
constexpr uint32_t PF_MASKED = 0x01;     // pixels are described by the four masks
constexpr uint32_t PF_PALETTISED = 0x02; // pixels are indices into the palette
constexpr uint32_t PF_COLOURKEY = 0x04;  // the colour key is valid
constexpr uint32_t PF_OFFSET = 0x08;     // destination indices start at the palette offset
constexpr uint32_t PF_ALPHA = 0x10;      // the source's alpha matters
constexpr uint32_t PF_PASSINDEX = 0x20;  // indices pass unchanged into a palettised destination

struct PixelFormat {
    uint32_t bits;      // 4, 8, 15, 16, 24 or 32 for converted images
    uint32_t kind;      // PF_* bits
    uint32_t colourkey; // the transparent pixel value or palette index
    uint32_t offset;    // first destination palette entry (with PF_OFFSET)
    uint32_t count;     // entries from the offset on (with PF_OFFSET)
    uint32_t redmask;
    uint32_t greenmask;
    uint32_t bluemask;
    uint32_t alphamask;
    PaletteHandle palette; // -1 = none
};

// One image as a conversion sees it; built by the caller for each call.
struct ImageDesc {
    uint32_t width;
    uint32_t height;
    int32_t pitch; // bytes from one row to the next
    const PixelFormat* format;
    void* pixels;
};

// ---- format names and comparison ------------------------------------------------

// Fills a masked format from a name such as "a1 r5 g5 b5" or "A8R8G8B8": the
// last channel named takes the lowest bits.  1, or 0 (format untouched) for a
// null argument or a malformed name.
int IMG_parseformat(PixelFormat* format, const char* name);
// 1 when both describe the same pixels (bits, masked/palettised kind and, for
// masked formats, the four masks); key, offset and palette do not count.
int IMG_formatsequal(const PixelFormat* a, const PixelFormat* b);
// How well candidate holds pixels of source: 0 exact, lower is better,
// 0xFFFFFFFF unusable.
uint32_t IMG_formatdistance(const PixelFormat* source, const PixelFormat* candidate);
// Bits a pixel takes in memory: 15-bit pixels are stored in 16.
uint32_t IMG_storagebits(uint32_t bits);

// ---- conversion -------------------------------------------------------------------

// Converts the common area (the smaller width and height) of source into
// destination.  1 done, 0 refused (destination untouched): a missing image,
// format or pixel pointer, a palettised format without a known palette, or a
// depth other than 4, 8, 15, 16, 24 and 32.
int IMG_convert(const ImageDesc* source, const ImageDesc* destination);
// One row of count pixels.
int IMG_convertrow(const void* source, const PixelFormat* sourceformat, void* destination,
                   const PixelFormat* destinationformat, uint32_t count);
// One row of count pixels between two formats given by name; 0 when either
// name does not parse (nothing is written then).
int IMG_convertnamed(const void* source, const char* sourcename, void* destination, const char* destinationname,
                     uint32_t count);
// Index of the entry nearest to colour (0xAARRGGBB entries) by
// dA^2 + dB^2 + 2 dR^2 + 4 dG^2; the first of equal distances wins; 0 when
// count is 0.
uint32_t IMG_nearestcolour(uint32_t colour, const uint32_t* entries, uint32_t count);

// Area-weighted box filter of source into destination's size; exact halves of
// power-of-two images go through the rasterizer's 2x2 halving.  Does nothing
// when its work images cannot be allocated.
void IMG_resample(const ImageDesc* source, const ImageDesc* destination);

// ---- the 2D display's pixels ---------------------------------------------------------

// The channels of the 2D display's pixels, recorded when it sets a mode.
struct DisplayChannels {
    uint32_t redmask, greenmask, bluemask;
    uint32_t redtop, greentop, bluetop; // index of each mask's highest bit
};

extern DisplayChannels IMG_channels;
// The display pixel that stands for no pixel; IMG_from1555 gives it for a
// colour without bit 15.
extern uint16_t IMG_transparent;

// The 1-5-5-5 key colour the 2D display turns into its transparent pixel.
constexpr uint16_t IMG_KEY1555 = 0xD417;

// Records the display's channel masks and derives the transparent pixel from
// IMG_KEY1555.  Called by the 2D display when it sets a 16-bit mode.
void IMG_setdisplaychannels(uint32_t redmask, uint32_t greenmask, uint32_t bluemask);

uint16_t IMG_from1555(uint16_t colour);
uint16_t IMG_to1555(uint32_t pixel);
// colour = 0x00BBGGRR; the top byte is ignored.
uint16_t IMG_fromrgb(uint32_t colour);
// A 1-5-5-5 colour as the current display shows it: translated for the 2D
// display, unchanged for every other kind (their format is 1-5-5-5).
uint16_t IMG_displaycolour(const uint16_t* colour);
uint16_t IMG_getkeycolour();
