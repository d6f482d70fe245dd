// Single pixels between the 1-5-5-5 colour form and the 2D display's pixel
// format, whose channels the display records when it sets a mode.
#include "graphics/displaykind.h"
#include "graphics/image.h"
#include "raster/setup.h"

// Until a 2D mode is set the display is taken as 5-5-5.
DisplayChannels IMG_channels = {0x7C00, 0x03E0, 0x001F, 14, 9, 4};
uint16_t IMG_transparent = 0x5417;

namespace {

// value << shift for a positive shift, value >> -shift otherwise.
uint32_t disp_shift(uint32_t value, int shift)
{
    if (shift >= 32 || shift <= -32) return 0;
    return shift >= 0 ? value << shift : value >> -shift;
}

int disp_top(uint32_t mask)
{
    return mask ? 31 - __builtin_clz(mask) : 0;
}

} // namespace

void IMG_setdisplaychannels(uint32_t redmask, uint32_t greenmask, uint32_t bluemask)
{
    IMG_channels = DisplayChannels{redmask,
                                   greenmask,
                                   bluemask,
                                   static_cast<uint32_t>(disp_top(redmask)),
                                   static_cast<uint32_t>(disp_top(greenmask)),
                                   static_cast<uint32_t>(disp_top(bluemask))};
    IMG_transparent = IMG_from1555(IMG_KEY1555);
    RAST_setchannels(redmask, greenmask, bluemask); // the modulating and adding spans take pixels apart too
}

uint16_t IMG_from1555(uint16_t colour)
{
    if (!(colour & 0x8000)) return IMG_transparent;
    const DisplayChannels& d = IMG_channels;
    uint32_t red = disp_shift((colour >> 10) & 0x1F, static_cast<int>(d.redtop) - 4);
    uint32_t green = disp_shift((colour >> 5) & 0x1F, static_cast<int>(d.greentop) - 4);
    uint32_t blue = disp_shift(colour & 0x1F, static_cast<int>(d.bluetop) - 4);
    return static_cast<uint16_t>(red | green | blue);
}

uint16_t IMG_to1555(uint32_t pixel)
{
    const DisplayChannels& d = IMG_channels;
    uint32_t red = (disp_shift(pixel & d.redmask, 4 - static_cast<int>(d.redtop)) << 10) & 0x7C00;
    uint32_t green = (disp_shift(pixel & d.greenmask, 4 - static_cast<int>(d.greentop)) << 5) & 0x03E0;
    uint32_t blue = disp_shift(pixel & d.bluemask, 4 - static_cast<int>(d.bluetop)) & 0x001F;
    uint32_t opaque = pixel == IMG_transparent ? 0 : 0x8000;
    return static_cast<uint16_t>(opaque | red | green | blue);
}

uint16_t IMG_fromrgb(uint32_t colour)
{
    const DisplayChannels& d = IMG_channels;
    uint32_t red = disp_shift(colour & 0xFF, static_cast<int>(d.redtop) - 7) & d.redmask;
    uint32_t green = disp_shift((colour >> 8) & 0xFF, static_cast<int>(d.greentop) - 7) & d.greenmask;
    uint32_t blue = disp_shift((colour >> 16) & 0xFF, static_cast<int>(d.bluetop) - 7) & d.bluemask;
    return static_cast<uint16_t>(red | green | blue);
}

uint16_t IMG_displaycolour(const uint16_t* colour)
{
    if (!colour) return 0;
    return DISP_kind == DISP_KIND_2D ? IMG_from1555(*colour) : *colour;
}

uint16_t IMG_getkeycolour()
{
    return IMG_transparent;
}
