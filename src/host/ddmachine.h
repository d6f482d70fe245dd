// The display hardware the DirectDraw stand-in reports: its display devices,
// their display modes, capabilities and video memory, and the faults tests
// inject (a mode the monitor refuses, lost surfaces, failing calls).  At
// start there is one device, the primary display driver "display", with 3D
// hardware, a 16-bit Z-buffer, 8 MB of video memory and the modes 640x480,
// 800x600 and 1024x768 at 8 and 16 bits per pixel.
#pragma once

#include "host/d3d.h"

#include <cstdint>
#include <string>
#include <vector>

struct HostDisplayMode {
    uint32_t width;
    uint32_t height;
    uint32_t bits; // 8 (palettised) or 16
    uint32_t refreshrate = 60;
};

struct HostDisplayDevice {
    std::string driver = "display"; // the primary display driver's name
    std::string description = "Primary Display Driver";
    HostGuid guid{};                                // reported as null for the primary display driver
    bool hardware3d = true;                         // has 3D hardware (HOST_DDCAPS_3D and the hardware device)
    uint32_t zbufferdepths = HOST_DDBD_16;          // of the hardware
    uint32_t emulationzbufferdepths = HOST_DDBD_16; // of the emulation
    uint32_t videomemory = 8u << 20;
    std::vector<HostDisplayMode> modes;
    HostDDPixelFormat format16;  // the pixel format of the 16-bit modes (5-6-5 at start)
    HostD3DDeviceDesc hardware;  // the hardware device's description
    HostD3DDeviceDesc emulation; // the RGB and ramp emulation devices' description
    // Texture formats of the devices: 5-6-5, 1-5-5-5, 4-4-4-4 and, with
    // palettised textures, 8-bit palettised.
    bool palettisedtextures = true;
    // Where the rasterizer samples a pixel: 0 at whole coordinates (as
    // Direct3D does), 0.5 at pixel centres.
    float pixelcentre = 0.0f;
};

// The primary display driver as it is at start.
HostDisplayDevice HOST_displaydevicedefault();

// Back to the start: only the primary display driver as above, no refused
// modes, no faults.  Objects made before keep working with the devices they
// were made for; tests reset between cases.
void HOST_ddresetmachine();
// Replaces the primary display driver's description (guid and driver kept).
void HOST_ddsetprimary(const HostDisplayDevice& device);
// Adds a device after those there are (a secondary 3D card, for instance).
void HOST_ddadddevice(const HostDisplayDevice& device);
// The monitor cannot show this mode: setting it gives HOST_DDERR_UNSUPPORTEDMODE
// although the devices list it.
void HOST_ddrefusemode(uint32_t width, uint32_t height, uint32_t bits);

// Makes every video-memory surface of every DirectDraw object lost, as when
// another program takes the screen.
void HOST_ddinjectlost();

// Calls that can be made to fail.
enum HostDDFault : int {
    HOST_DDFAULT_FLIP, // flips and blits onto a primary surface
    HOST_DDFAULT_BLT,  // every other blit and fill
    HOST_DDFAULT_LOCK,
    HOST_DDFAULT_RESTORE,
    HOST_DDFAULT_CREATESURFACE,
    HOST_DDFAULT_SETDISPLAYMODE,
    HOST_DDFAULT_CREATEDEVICE,
    HOST_DDFAULT_TEXTURELOAD,
    HOST_DDFAULT_CREATE,         // the DirectDraw object
    HOST_DDFAULT_COOPERATIVE,    // the cooperative level
    HOST_DDFAULT_QUERYINTERFACE, // a further interface of an object
    HOST_DDFAULT_PIXELFORMAT,    // a surface's pixel format
    HOST_DDFAULT_GETCAPS,        // a surface's capabilities
    HOST_DDFAULT_GETATTACHED,    // an attached surface
    HOST_DDFAULT_PAGELOCK,
    HOST_DDFAULT_CREATEPALETTE,
    HOST_DDFAULT_SETPALETTE, // attaching a palette to a surface
    HOST_DDFAULT_COUNT
};

// The next times calls of that kind return result instead of doing their
// work (times below 0: until cleared; 0 clears).
void HOST_ddinjectfault(HostDDFault fault, HostResult result, int32_t times);
// The same after the next skip calls of that kind have done their work.
void HOST_ddinjectfaultafter(HostDDFault fault, uint32_t skip, HostResult result, int32_t times);

// The flags of the last display-mode change that was made (0 before any).
uint32_t HOST_ddlastmodeflags();
