// pigskinsw's display start, its mode switches on the window thread, the
// lock of the drawing surface and the colour fills, on the 2D display.
#include "softbuild/display.h"

#include "graphics/display.h"
#include "graphics/dispticks.h"
#include "graphics/win2d.h"
#include "host/clock.h"
#include "host/handover.h"
#include "host/thread.h"
#include "input/ctrl.h"
#include "input/device.h"
#include "platform/app.h"
#include "raster/setup.h"
#include "raster/spans.h"
#include "softbuild/texstore.h"
#include "softbuild/text.h"

#include <cstring>

SwDisplay SW_display = {640, 480, 16, {0}, 0};

namespace {

// How long the game thread waits for the window thread to switch a mode; the
// bound only keeps it from waiting for ever on a window thread that is gone.
constexpr uint32_t SWITCHWAIT_MS = 10000;

// Posts the switch to the window thread and waits for its flag at the window
// thread's priority, so that the window thread gets the processor.
void SW_askswitch(uint32_t width, uint32_t height, uint32_t bits)
{
    SwDisplay& d = SW_display;
    d.width = width;
    d.height = height;
    d.depth = static_cast<uint16_t>(bits);
    d.switched = 0;
    HOST_windowpost(APP_window, SW_WM_SETMODE, 0, 0);
    HostThread* self = HOST_currentthread();
    HOST_threadsetpriority(self, HOST_PRIORITY_LOWEST);
    auto done = [](void* flag) { return static_cast<std::atomic<uint32_t>*>(flag)->load() != 0; };
    HOST_yielduntil(done, &d.switched, SWITCHWAIT_MS);
    HOST_threadsetpriority(self, HOST_PRIORITY_NORMAL);
}

// The rasterizer follows the mode: its depth and, at 16 bits, the channels.
void SW_followmode()
{
    const WinMode& mode = WIN_mode;
    RAST_targetdepth = static_cast<uint16_t>(mode.depth == 8 ? 8 : 16);
    RAST_target.width = mode.width;
    RAST_target.height = mode.height;
    if (mode.depth != 8) RAST_setchannels(mode.redmask, mode.greenmask, mode.bluemask);
    DISP_settings.width = mode.width;
    DISP_settings.height = mode.height;
    DISP_settings.depth = static_cast<uint16_t>(mode.depth);
}

} // namespace

void SW_startdisplay(const SwStartRecord* start)
{
    DisplaySettings& display = DISP_settings;
    display.present = 1;
    display.fixedstep = 3;
    display.interval = 20;
    display.fixedmode = 0;
    SW_display.device = start ? start->device : 0;
    if (!winOpenDisplay()) {
        APP_fatal("Unable to Initialize Hardware.\n");
        return;
    }
    SW_askswitch(640, 480, 16);
    SW_followmode();
    SW_initpages(1);
    DISP_gameticks = 0;
    display.lasttick = HOST_tickcount();
    display.remainder = 0;
    display.shown = 0;
    CTRL_started = 0;
}

uint32_t SW_setmode(uint32_t width, uint32_t height, uint32_t bits)
{
    SW_askswitch(width, height, bits);
    SW_followmode();
    if (bits == 8) RAST_initspans();
    return 1;
}

bool SW_modeavailable(uint32_t width, uint32_t height, uint32_t bits)
{
    const WinModeList& list = WIN_modelist;
    for (int16_t i = 0; i < list.count && i < WIN_MODEMAX; i++) {
        const WinModeRecord& mode = list.modes[i];
        if (mode.width == width && mode.height == height && mode.bits == bits) return true;
    }
    return false;
}

uint32_t winSetDisplayMode(uint32_t width, uint32_t height, uint32_t bits)
{
    return winSetMode(width, height, bits);
}

uint32_t SW_locksurface()
{
    // The 2D display retries a lost surface within its bound and ends the
    // program past it; a lock that fails otherwise is tried again, a bounded
    // number of times, so that a display without surfaces cannot hold the
    // game thread: the frame then draws nothing (the target has no pixels).
    for (uint32_t tries = 0; tries < WIN_RESTOREPASSES && AppState != APP_QUIT; tries++) {
        if (!winLock()) continue;
        RAST_target.pixels = WIN_lock.pixels;
        RAST_target.pitch = WIN_lock.pitch;
        return 1;
    }
    RAST_target.pixels = nullptr;
    return 0;
}

uint32_t SW_begin2d()
{
    return SW_locksurface();
}

int32_t SW_present()
{
    HostResult result = winFlip();
    DISP_countshown();
    return result;
}

uint32_t SW_clearscreen(uint32_t colour)
{
    return winClear(colour);
}

uint32_t SW_fillrect(uint8_t red, uint8_t green, uint8_t blue, const int32_t rect[4])
{
    const WinMode& mode = WIN_mode;
    uint32_t colour = red;
    if (mode.depth != 8) {
        uint32_t parts[3] = {red, green, blue};
        uint32_t tops[3] = {mode.redtop, mode.greentop, mode.bluetop};
        uint32_t masks[3] = {mode.redmask, mode.greenmask, mode.bluemask};
        colour = 0;
        for (int i = 0; i < 3; i++) {
            uint32_t c = tops[i] >= 7 ? parts[i] << (tops[i] - 7) : parts[i] >> (7 - tops[i]);
            colour |= c & masks[i];
        }
    }
    HostDDSurface* surface = mode.backvideo ? WIN_objects.framebuffer3 : WIN_objects.backbuffer;
    if (!surface) return 0;
    HostRect area{rect[0], rect[1], rect[2], rect[3]};
    HostDDBltFX fx;
    fx.fillcolor = colour;
    HostResult result = HOST_surfaceblt(surface, &area, nullptr, nullptr, HOST_DDBLT_COLORFILL | HOST_DDBLT_WAIT, &fx);
    if (result == HOST_DD_OK) return 1;
    if (result == HOST_DDERR_SURFACELOST) winRestore();
    return 0;
}

void SW_restoresurfaces()
{
    winRestore();
}

void SW_getpixelformat(uint32_t out[4])
{
    uint32_t masks[4];
    if (HOST_failed(winDisplayMasks(masks))) return;
    out[0] = WIN_mode.depth;
    out[1] = masks[0];
    out[2] = masks[1];
    out[3] = masks[2];
}

void SW_shutdowndisplay()
{
    SW_freepages();
    // The font's image is a block of heap 0, which goes after the display: a
    // pointer kept past it would be freed into the next heap by the next load.
    SW_freefont();
    winCloseDisplay();
    CTRL_devshutdown();
}

// This program keeps no display identifier: the device's is all zeros.
void DISP_getdeviceguid(DisplayGuid* out)
{
    std::memset(out->bytes, 0, sizeof out->bytes);
}
