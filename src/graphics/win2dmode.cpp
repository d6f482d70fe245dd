// The 2D display's mode: the display mode, the flip chain, the frame buffer,
// the display palette, and the pixel values that drawing and the image
// helpers take from the mode.
#include "graphics/display.h"
#include "graphics/image.h"
#include "graphics/win2d.h"
#include "platform/app.h"

namespace {

// Index of the highest set bit; 0 for no bits.
uint32_t WIN_topbit(uint32_t mask)
{
    // An empty mask and a mask of bit 0 alone both give 0, so the result doesn't tell them apart.
    // In a 5-6-5 mode 0xF800 gives 15, 0x07E0 gives 10 and 0x001F gives 4.
    uint32_t top = 0;
    for (uint32_t bit = 0; bit < 32; ++bit)
        if (mask & (1u << bit)) top = bit;
    return top;
}

// The rasterizer's channels, highest top bit first: the highest and middle
// channel shift right by top - 7, the lowest shifts left by 7 - top.
void WIN_rasterchannels(WinMode& mode)
{
    // In a 5-6-5 mode the tops are 15, 10 and 4, so the order is red, green, blue. Red gets shift
    // 8 and mask 0xF8, green shift 3 and mask 0xFC, and blue shift 3 (to the left) and mask 0xF8.
    // Each mask thus ends up with its top bit at bit 7 of a byte.
    uint32_t masks[3] = {mode.redmask, mode.greenmask, mode.bluemask};
    uint32_t tops[3] = {mode.redtop, mode.greentop, mode.bluetop};
    uint32_t order[3] = {0, 1, 2};
    // Sorts the channel numbers and leaves masks and tops in place. The comparison is strict, so
    // channels with equal tops keep their red, green, blue order.
    for (uint32_t i = 0; i < 3; ++i)
        for (uint32_t j = i + 1; j < 3; ++j)
            if (tops[order[j]] > tops[order[i]]) {
                uint32_t swap = order[i];
                order[i] = order[j];
                order[j] = swap;
            }
    for (uint32_t i = 0; i < 3; ++i) {
        uint32_t c = order[i];
        if (i < 2) {
            // The subtraction is unsigned: it relies on the two upper channels topping out at bit
            // 7 or above, as the lowest one's relies on bit 7 or below. With tops of 23, 15 and 7
            // the shifts are 16, 8 and 0.
            mode.shift[i] = tops[c] - 7;
            mode.mask[i] = masks[c] >> mode.shift[i];
        } else {
            mode.shift[i] = 7 - tops[c];
            mode.mask[i] = masks[c] << mode.shift[i];
        }
    }
}

// Step 4: the pixel values of a mode above 8 bits.
bool WIN_readformat()
{
    HostDDPixelFormat format;
    // The format comes from the primary surface, so primary3 must be set before this runs.
    if (HOST_failed(HOST_surfacegetpixelformat(WIN_objects.primary3, &format))) {
        APP_fatal("Unable to check the pixel format\n");
        return false;
    }
    WinMode& mode = WIN_mode;
    mode.redmask = format.redmask;
    mode.greenmask = format.greenmask;
    mode.bluemask = format.bluemask;
    mode.redtop = WIN_topbit(format.redmask);
    mode.greentop = WIN_topbit(format.greenmask);
    mode.bluetop = WIN_topbit(format.bluemask);
    // Works from the masks and tops stored just above, so it has to follow them.
    WIN_rasterchannels(mode);
    // The key colour placed into the display's channels as IMG_from1555 does.
    IMG_setdisplaychannels(format.redmask, format.greenmask, format.bluemask);
    mode.transparent = IMG_transparent;
    return true;
}

// Steps 5 and 6: the back buffer and the frame buffer.
bool WIN_makebuffers(uint32_t width, uint32_t height)
{
    WinObjects& o = WIN_objects;
    uint32_t caps = 0;
    // Only the success of this call counts here; the value is overwritten by the back buffer's
    // capabilities below.
    if (HOST_failed(HOST_surfacegetcaps(o.primary3, &caps))) {
        APP_fatal("Unable to get capabilities of primary surface.\n");
        return false;
    }
    if (HOST_failed(HOST_surfacegetattached(o.primary3, HOST_DDSCAPS_BACKBUFFER, &o.backbuffer))) {
        APP_fatal("Unable to get Backbuffer.\n\nIDirectDrawSurface_GetAttachedSurface:  Failed\n");
        return false;
    }
    if (HOST_failed(HOST_surfacegetcaps(o.backbuffer, &caps))) {
        APP_fatal("Unable to get capabilities of backbuffer.\n");
        return false;
    }
    // Decides where all drawing goes: WIN_drawsurface picks the frame buffer when this is set and
    // the back buffer when not, and winFlip copies the frame buffer over only when it is set.
    WIN_mode.backvideo = caps & HOST_DDSCAPS_VIDEOMEMORY;

    HostDDSurfaceDesc desc;
    // The flags name the fields of the description that are filled in, so a new field needs its
    // flag too.
    desc.flags = HOST_DDSD_CAPS | HOST_DDSD_HEIGHT | HOST_DDSD_WIDTH;
    desc.width = width;
    desc.height = height;
    desc.caps = HOST_DDSCAPS_OFFSCREENPLAIN | HOST_DDSCAPS_SYSTEMMEMORY;
    if (HOST_failed(HOST_ddcreatesurface(o.directdraw2, &desc, &o.framebuffer, nullptr))) {
        APP_fatal("Unable to Create Frame Buffer.\n\nIDirectDraw2_CreateSurface:  Failed\n");
        return false;
    }
    // Drawing, flipping and restoring use framebuffer3; the first interface is kept beside it in
    // WIN_objects.
    if (HOST_failed(HOST_surfacequeryinterface(o.framebuffer, &o.framebuffer3))) {
        APP_fatal("Unable to open DirectDraw2 Interface with Render Surface.\n");
        return false;
    }
    if (HOST_failed(HOST_surfacepagelock(o.framebuffer3, 0))) {
        APP_fatal("Unable to keep Virtual Memory from paging Frame Buffer.\n\nIDirectDrawSurface2_PageLock:  Failed\n");
        return false;
    }
    return true;
}

// Step 7: the display palette, attached and filled at 8 bits.
bool WIN_makepalette(uint32_t depth)
{
    WinObjects& o = WIN_objects;
    HostPaletteEntry entries[256];
    for (uint32_t i = 0; i < 256; ++i) {
        const PaletteEntry8& e = PAL8_entries[i];
        entries[i] = HostPaletteEntry{e.red, e.green, e.blue, e.flags};
    }
    // The palette is made at every depth, but only an 8-bit mode attaches it to the primary
    // surface.
    if (HOST_failed(HOST_ddcreatepalette(o.directdraw2, HOST_DDPCAPS_8BIT | HOST_DDPCAPS_ALLOW256, entries, &o.palette,
                                         nullptr))) {
        APP_fatal("Unable to Create Display Palette.\n\nIDirectDraw2_CreatePalette:  Failed\n");
        return false;
    }
    if (depth == 8) {
        if (HOST_failed(HOST_surfacesetpalette(o.primary3, o.palette))) {
            APP_fatal("Unable to Attach Palette to Display.\n\nIDirectDrawSurface2_SetPalette:  Failed\n");
            return false;
        }
        winSetPaletteEntries(0, 256, PAL8_entries);
    }
    return true;
}

} // namespace

// Builds the display in a fixed order: mode, primary surface, pixel format, buffers, palette, each
// needing the one before. A failing step reports through APP_fatal and returns 0 without undoing
// the earlier ones; winRestore calls this to rebuild everything when a surface is missing.
uint32_t winSetMode(uint32_t width, uint32_t height, uint32_t depth)
{
    WinObjects& o = WIN_objects;
    winReleaseSurfaces();
    // Stored before the mode is switched, so after a failure WIN_mode still names the requested
    // mode, and winRestore tries that same one again.
    WIN_mode.width = width;
    WIN_mode.height = height;
    WIN_mode.depth = depth;
    DISP_settings.width = width;
    DISP_settings.height = height;

    // Only a width of 320 asks for the standard VGA mode; 640, for example, passes no flags.
    uint32_t flags = width == 320 ? HOST_DDSDM_STANDARDVGAMODE : 0;
    if (HOST_failed(HOST_ddsetdisplaymode(o.directdraw2, width, height, depth, 0, flags))) {
        APP_fatal("Unable to change display.\n\nIDirectDraw2_SetDisplayMode:  Failed\n");
        return 0;
    }
    HostDDSurfaceDesc desc;
    desc.flags = HOST_DDSD_CAPS | HOST_DDSD_BACKBUFFERCOUNT;
    desc.caps = HOST_DDSCAPS_PRIMARYSURFACE | HOST_DDSCAPS_FLIP | HOST_DDSCAPS_COMPLEX;
    // One back buffer makes a chain of two surfaces, which winFlip exchanges and WIN_makebuffers
    // fetches by its capability bit.
    desc.backbuffercount = 1;
    if (HOST_failed(HOST_ddcreatesurface(o.directdraw2, &desc, &o.primary, nullptr))) {
        APP_fatal("Unable to Create Primary Display Surface.\n\nIDirectDraw2_CreateSurface:  Failed\n%s", "");
        return 0;
    }
    if (HOST_failed(HOST_surfacequeryinterface(o.primary, &o.primary3))) {
        APP_fatal("Unable to open DirectDraw2 Interface with Primary Surface.\n");
        return 0;
    }
    // Pixels of an 8-bit mode are palette indexes, so there are no channel masks to read.
    if (depth > 8 && !WIN_readformat()) return 0;
    if (!WIN_makebuffers(width, height)) return 0;
    if (!WIN_makepalette(depth)) return 0;
    return 1;
}
