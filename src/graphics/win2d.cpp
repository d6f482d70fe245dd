// The 2D display's DirectDraw objects: opening and closing DirectDraw, the
// list of display modes, the release of the surfaces, the display palette
// and the pixel format of the primary surface.
#include "graphics/win2d.h"

#include "host/window.h"
#include "platform/app.h"

#include <cstring>

// Opens DirectDraw for exclusive full-screen use, collects the display modes and later takes the
// display objects down. winOpenDisplay creates the object, sets its cooperative level, gets the
// second interface and enumerates modes through winEnumMode, before winFilterModes shortens the
// list. The release code relies on null pointers in WIN_objects meaning absent, so it can run on a
// partly opened display.
WinModeList WIN_modelist = {};
WinObjects WIN_objects = {};
WinMode WIN_mode = {};
WinLock WIN_lock = {};

namespace {

// Releases an object until no reference is left; a second pointer to the same
// object (the stand-in's further interfaces are the object itself) is
// cleared with it.
template <typename T>
void WIN_releaseall(T*& object, T*& alias)
{
    if (object) {
        // Counting down to zero also uses up the references taken through the alias, which must
        // then not be released again.
        while (HOST_dxrelease(object) > 0) {}
        if (alias == object) alias = nullptr;
        object = nullptr;
    }
}

} // namespace

uint32_t winOpenDisplay()
{
    WinObjects& o = WIN_objects;
    if (HOST_failed(HOST_ddcreate(nullptr, &o.directdraw, nullptr))) {
        APP_fatal("FATAL ERROR!\n\nUnable to Create DirectDraw Object.\n");
        return 0;
    }
    uint32_t level = HOST_DDSCL_EXCLUSIVE | HOST_DDSCL_FULLSCREEN | HOST_DDSCL_ALLOWMODEX;
    if (HOST_failed(HOST_ddsetcooperativelevel(o.directdraw, APP_window, level))) {
        APP_fatal(
            "FATAL ERROR!\n\nUnable to SetCooperativeLevel:\n\nDDSCL_EXCLUSIVE\nDDSCL_FULLSCREEN\nDDSCL_ALLOWMODEX\n");
        return 0;
    }
    if (HOST_failed(HOST_ddqueryinterface(o.directdraw, &o.directdraw2))) {
        APP_fatal("Unable to Open DirectDraw3 Interface.\n");
        return 0;
    }
    WIN_modelist.count = 0;
    WIN_modelist.capacity = WIN_MODECAPACITY;
    HOST_ddenumdisplaymodes(o.directdraw2, HOST_DDEDM_REFRESHRATES | HOST_DDEDM_STANDARDVGAMODES, nullptr,
                            &WIN_modelist, winEnumMode);
    winFilterModes();
    return 1;
}

bool winEnumMode(const HostDDSurfaceDesc* desc, void* list)
{
    WinModeList* modes = static_cast<WinModeList*>(list);
    if (modes->count < WIN_MODEMAX) {
        modes->modes[modes->count] = WinModeRecord{
            static_cast<uint16_t>(desc->width), static_cast<uint16_t>(desc->height),
            static_cast<uint16_t>(desc->format.bits), static_cast<uint16_t>(desc->refreshrate), desc->caps};
        ++modes->count;
    }
    // Storing the 47th record returns false and ends the enumeration; the test above keeps the
    // array in bounds if another call still comes.
    return modes->count < WIN_MODEMAX;
}

void winFilterModes()
{
    // The list is rewritten in place, so matches are looked up in a copy: a 16-bit record may
    // stand in a slot already overwritten. From 640x480x8, 800x600x8 and 640x480x16 only the first
    // is kept.
    WinModeList copy = WIN_modelist;
    int16_t kept = 0;
    for (int16_t i = 0; i < copy.count; ++i) {
        const WinModeRecord& mode = copy.modes[i];
        if (mode.bits != 8) continue;
        for (int16_t j = 0; j < copy.count; ++j) {
            const WinModeRecord& other = copy.modes[j];
            if (other.bits == 16 && other.width == mode.width && other.height == mode.height) {
                WIN_modelist.modes[kept++] = mode;
                // One partner is enough. Going on would store the mode again for each further
                // 16-bit record of that size, such as another refresh rate.
                break;
            }
        }
    }
    WIN_modelist.count = kept;
}

void winCloseDisplay()
{
    PAL8_restoresystem();
    WinObjects& o = WIN_objects;
    if (o.directdraw) {
        // Must come before DirectDraw goes, because winReleaseSurfaces returns at once when
        // directdraw is null.
        winReleaseSurfaces();
        WIN_releaseall(o.directdraw2, o.directdraw);
        // Does nothing when the line above cleared both pointers; it matters when directdraw2 was
        // never obtained.
        WIN_releaseall(o.directdraw, o.directdraw2);
    }
    HOST_showcursor(true);
}

void winReleaseSurfaces()
{
    WinObjects& o = WIN_objects;
    if (!o.directdraw) return;
    HostDDPalette* nopalette = nullptr;
    WIN_releaseall(o.palette, nopalette);
    // The page lock is undone while the pointer is still valid, as the next line may clear it as
    // an alias.
    if (o.framebuffer) HOST_surfacepageunlock(o.framebuffer, 0);
    WIN_releaseall(o.framebuffer3, o.framebuffer);
    WIN_releaseall(o.framebuffer, o.framebuffer3);
    // The back buffer belongs to the primary's flip chain: it goes first, so
    // that nothing of the chain outlives the primary.
    HostDDSurface* noback = nullptr;
    WIN_releaseall(o.backbuffer, noback);
    WIN_releaseall(o.primary3, o.primary);
    WIN_releaseall(o.primary, o.primary3);
    // The stored pixel pointer and pitch would otherwise outlast the surface they describe.
    WIN_lock = WinLock{};
}

int32_t winSetPaletteEntries(uint32_t first, uint32_t count, const PaletteEntry8* entries)
{
    if (!WIN_objects.palette) return 0;
    HostPaletteEntry converted[256];
    // Comparing count with 256 - first avoids a wrapping sum: first = 1 and count = 0xFFFFFFFF
    // would add up to 0 and pass.
    if (first > 256 || count > 256 - first) return HOST_DDERR_INVALIDPARAMS;
    for (uint32_t i = 0; i < count; ++i)
        converted[i] = HostPaletteEntry{entries[i].red, entries[i].green, entries[i].blue, entries[i].flags};
    return HOST_palettesetentries(WIN_objects.palette, 0, first, count, converted);
}

HostResult winDisplayMasks(uint32_t* masks)
{
    HostDDPixelFormat format;
    HostResult result = HOST_surfacegetpixelformat(WIN_objects.primary3, &format);
    if (HOST_failed(result)) {
        APP_fatal("Unable to check the pixel format\n");
        return result;
    }
    // The masks are written only on success; after a failure the caller's array is as it was.
    masks[0] = format.redmask;
    masks[1] = format.greenmask;
    masks[2] = format.bluemask;
    masks[3] = format.alphamask;
    return result;
}
