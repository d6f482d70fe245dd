// pigskinsw's display: the 2D DirectDraw display at 640 x 480 x 16 for the
// front end and the user's size at 8 bits in game, the mode switch that the
// game thread hands to the window thread, the lock of the drawing surface,
// the present and the colour fills.
#pragma once

#include <atomic>
#include <cstdint>

// The window message that runs a mode switch on the window thread.
constexpr uint32_t SW_WM_SETMODE = 0x8201;

struct SwDisplay {
    uint32_t width;
    uint32_t height;
    uint16_t depth;                 // 8 or 16; RAST_targetdepth follows it
    std::atomic<uint32_t> switched; // set by the window thread when a switch is done
    uint8_t device;                 // the start record's device byte, always 0 here
};

extern SwDisplay SW_display;

// The display start record: {u16, u16 back-end index, u8 device byte}.
struct SwStartRecord {
    uint16_t unused;
    uint16_t backend;
    uint8_t device;
};

// Opens the display and switches it to 640 x 480 x 16 on the window thread;
// starts the 16-bit texture pages.
void SW_startdisplay(const SwStartRecord* start);
// Asks the window thread for a mode switch and waits for it; 1.  A failed
// switch ends the program inside winSetDisplayMode.
uint32_t SW_setmode(uint32_t width, uint32_t height, uint32_t bits);
// True when the mode list (the sizes the display runs at 8 and 16 bits)
// holds exactly this size and bit count.
bool SW_modeavailable(uint32_t width, uint32_t height, uint32_t bits);
// The switch itself, on the window thread: 1, or 0 after a fatal message.
uint32_t winSetDisplayMode(uint32_t width, uint32_t height, uint32_t bits);
// Locks the drawing surface and points the rasterizer's target at it; 1, or
// 0 (the target without pixels) when the surface cannot be locked.
uint32_t SW_locksurface();
// SW_locksurface, before direct 2D drawing.
uint32_t SW_begin2d();
// Shows the finished frame: the flip's result.
int32_t SW_present();
// Fills the drawing surface with a display pixel; 1, or 0.
uint32_t SW_clearscreen(uint32_t colour);
// Fills {left, top, right, bottom}; at 8 bits red is the palette index.
uint32_t SW_fillrect(uint8_t red, uint8_t green, uint8_t blue, const int32_t rect[4]);
// Restores every lost surface.
void SW_restoresurfaces();
// Bit count and R, G, B masks of the primary surface.
void SW_getpixelformat(uint32_t out[4]);
// At program end: the texture pages, the font, the display and the input
// devices.
void SW_shutdowndisplay();
