// The 2D display: a full-screen exclusive DirectDraw display with a flipping
// primary surface, one back buffer and a system-memory frame buffer, into
// which software drawing writes pixels directly between a lock and an unlock.
// Every failure of open and set mode ends the program through APP_fatal.
#pragma once

#include "graphics/palette.h"
#include "host/ddraw.h"
#include "host/ddsurface.h"

#include <cstdint>

// One display mode as the enumeration reports it.
struct WinModeRecord {
    uint16_t width;
    uint16_t height;
    uint16_t bits;
    uint16_t refreshrate;
    uint32_t caps;
};

constexpr int16_t WIN_MODECAPACITY = 48;
constexpr int16_t WIN_MODEMAX = 47; // the enumeration stops at this many records

struct WinModeList {
    int16_t count;
    int16_t capacity;
    WinModeRecord modes[WIN_MODEMAX];
};

// The display objects; each is null when absent.  The "2" and "3" interfaces
// of the stand-in are further references on the same objects.
struct WinObjects {
    HostDirectDraw* directdraw;
    HostDirectDraw* directdraw2;
    HostDDSurface* primary;
    HostDDSurface* primary3;
    HostDDSurface* backbuffer;
    HostDDSurface* framebuffer;
    HostDDSurface* framebuffer3;
    HostDDPalette* palette;
};

// What set mode keeps for drawing and for the image helpers.
struct WinMode {
    uint32_t width;
    uint32_t height;
    uint32_t depth;
    uint32_t backvideo; // the back buffer's caps AND video memory
    uint32_t redmask, greenmask, bluemask;
    uint32_t redtop, greentop, bluetop;
    uint16_t transparent;
    // The rasterizer's channels, highest top bit first: shift and pre-shifted
    // mask of each.
    uint32_t shift[3];
    uint32_t mask[3];
};

// The lock result: the drawing surface's pixels and pitch in bytes.
struct WinLock {
    uint8_t* pixels;
    int32_t pitch;
};

extern WinModeList WIN_modelist;
extern WinObjects WIN_objects;
extern WinMode WIN_mode;
extern WinLock WIN_lock;

// 1, or 0 after a fatal message.
uint32_t winOpenDisplay();
// Appends one mode; true ("continue") while fewer than 47 records are stored.
bool winEnumMode(const HostDDSurfaceDesc* desc, void* list);
// Keeps, in order, the 8-bit records whose size also exists at 16 bits.
void winFilterModes();
// 1, or 0 after a fatal message.
uint32_t winSetMode(uint32_t width, uint32_t height, uint32_t depth);
void winCloseDisplay();
void winReleaseSurfaces();
// 1 with WIN_lock filled, or 0.
uint32_t winLock();
// 1 when unlocked or not locked; a surface lost while locked is fatal.
uint32_t winUnlock();
// colour is a display pixel.  1, or 0 (also after recovering a lost surface).
uint32_t winClear(uint32_t colour);
// The flip's result (a DirectX result, 0 = done).
HostResult winFlip();
// Recovers lost surfaces; returns only when they are back.
void winRestore();
// Sets count entries of the display palette from first on; the display
// palette's result code (0 = done, also when there is no display palette).
int32_t winSetPaletteEntries(uint32_t first, uint32_t count, const PaletteEntry8* entries);
// The primary's red, green, blue and alpha masks into masks[4]; the
// GetPixelFormat result.
HostResult winDisplayMasks(uint32_t* masks);

// Failed restore passes, while the program is active, before winRestore
// gives up through the fatal-error path.
constexpr uint32_t WIN_RESTOREPASSES = 16;
