// The display back ends the render device can install: Direct3D, and Glide,
// which display start never selects.  The Direct3D back end works over
// DirectDraw and Direct3D: device and mode lists, the display device with its
// surfaces, the render-state mapping, drawing, presenting and snapshots.
#pragma once

#include "graphics/image.h"
#include "graphics/render.h"
#include "host/d3d.h"
#include "host/ddsurface.h"

#include <cstdint>

// The back buffer locked read-only as an image of the back-buffer format;
// false when the lock failed or the format is not RGB.  Unlock with
// D3D_unlockback.
bool D3D_lockback(ImageDesc* image, HostDDSurfaceDesc* desc);
void D3D_unlockback(const HostDDSurfaceDesc* desc);

// The Direct3D back end's display-ops table.
const DisplayOps* D3D_displayops();
// The 16-byte identity of the Direct3D device in use, or null for the primary
// display driver.
const uint8_t* D3D_deviceguid();
// The Glide back end's table (graphics/glide.h), which display start never
// selects.
const DisplayOps* GLIDE_displayops();

// ---- the mode list ------------------------------------------------------------------

// One display mode, listed once whatever number of devices offer it.
struct DisplayModeNode {
    DisplayModeNode* next;
    uint32_t width;
    uint32_t height;
    uint32_t depth;       // bits per pixel
    uint32_t hardware3d;  // 1 when the device it belongs to has 3D hardware
    uint32_t depth16;     // HOST_DDBD_16 when a 16-bit Z-buffer is offered, else 0
    HostGuid guidcopy;    // the device's identity
    const HostGuid* guid; // &guidcopy, or null for the primary display driver
};

// Device request flags.
constexpr uint32_t D3D_FULLSCREEN = 1;
constexpr uint32_t D3D_EMULATION = 2;
constexpr uint32_t D3D_ZBUFFER = 4;

// What D3D_createdevice works from.
struct DeviceRequest {
    HostWindow* window;
    uint32_t flags; // D3D_FULLSCREEN | D3D_EMULATION | D3D_ZBUFFER
    uint32_t spare; // 2, read by nothing
    uint32_t width;
    uint32_t height;
    uint32_t depth;
};

// DeviceCaps bits: what the chosen device description offers.  Bit 0 belongs
// to the texture pages (palettised texture formats).
constexpr uint32_t D3DCAPS_PALETTISED = 0x01;
constexpr uint32_t D3DCAPS_POW2 = 0x02;
constexpr uint32_t D3DCAPS_SQUAREONLY = 0x04;
constexpr uint32_t D3DCAPS_CULLBOTH = 0x08;
constexpr uint32_t D3DCAPS_LODBIAS = 0x10;
constexpr uint32_t D3DCAPS_INVSRCALPHA = 0x20;
constexpr uint32_t D3DCAPS_GOURAUDALPHA = 0x40;
constexpr uint32_t D3DCAPS_WRAP = 0x80;
constexpr uint32_t D3DCAPS_NONLOCALTEXTURES = 0x100;

// The result of the most recent DirectDraw or Direct3D call of the back end,
// the texture pages and input.
extern HostResult D3D_lastresult;
// The DeviceCaps flag word, computed after each successful set mode.
extern uint32_t D3D_devicecaps;

// The objects the texture pages create their surfaces with; null while no
// mode is set.
HostDirectDraw* D3D_directdraw2();
HostD3DDevice* D3D_device3d();

// Builds the mode list (freeing an old one first); 1 or 0.
uint32_t D3D_open();
// Releases the device when open and frees the mode list; the release result.
uint32_t D3D_close();
uint32_t D3D_starttextures();
uint32_t D3D_modeavailable(uint32_t width, uint32_t height, uint32_t depth);
uint32_t D3D_modeinlist(const DeviceRequest* request);
uint32_t D3D_setmode(const DisplayModeRequest* request);
// Every device object, in a fixed order.  1.
uint32_t D3D_release();
// 1 with every object of the request made and a scene begun, or 0 with
// everything released again.
uint32_t D3D_createdevice(const DeviceRequest* request);
void D3D_initstates();
void D3D_probecentre();
uint32_t D3D_readcaps(const HostD3DDeviceDesc* desc);
// One Direct3D render state through the cache.
void D3D_cachedstate(uint32_t state, uint32_t value);
uint32_t D3D_setstate(uint32_t state, uint32_t value);
uint32_t D3D_clear(uint32_t colour, uint32_t flags);
uint32_t D3D_colourfill(uint32_t pixel);
uint32_t D3D_depthfill();
void D3D_adjustvertices(ScreenVertex* vertices, uint32_t count);
uint32_t D3D_drawtriangles(ScreenVertex* vertices, uint32_t count);
uint32_t D3D_present();
// 1 when every surface that was lost came back.
uint32_t D3D_restore();
uint32_t D3D_snapshot(const char* name);
void D3D_requestsnapshot(const char* name);
// Video memory for textures, or 0 when the device cannot tell.
uint32_t D3D_texmemory();

// How often present tries again before it gives up on a busy or failing
// surface, and how many restores of a surface that stays lost it makes.
constexpr uint32_t D3D_PRESENTTRIES = 64;
constexpr uint32_t D3D_RESTORETRIES = 8;

// Inspection (tests): the sub-pixel offset the probe measured, and the
// scales and the page of the last draws.
struct D3DState {
    uint32_t enumerated;
    uint32_t open;
    uint32_t inscene;
    uint32_t modechanged;
    uint32_t fullscreen;
    uint32_t flipping;
    uint32_t zbuffer;
    uint32_t secondary; // a device not named "display" was seen
    uint32_t width;
    uint32_t height;
    float offset; // subtracted from every vertex x and y
    float uscale;
    float vscale;
    uint32_t page; // the bound texture page, RENDER_NOTEXTURE for none
};
const D3DState* D3D_state();
DisplayModeNode* D3D_modelist();
