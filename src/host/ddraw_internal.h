// What the parts of the DirectDraw and Direct3D stand-in share: the object
// records behind the opaque handles, the machine's devices, the one lock that
// guards them all, and the surface helpers.  Not for callers.
#pragma once

#include "host/d3d.h"
#include "host/ddmachine.h"
#include "host/ddsurface.h"

#include <memory>
#include <mutex>
#include <vector>

// One display device of the machine with its state: the current mode, who
// holds the exclusive level, the video memory in use.
struct DDrawDevice {
    HostDisplayDevice info;
    HostDisplayMode mode{};  // the current mode
    bool modeset = false;    // a program set it; otherwise the desktop's
    uint64_t modeserial = 0; // changes with every change of mode
    HostDirectDraw* exclusive = nullptr;
    uint32_t videomemoryused = 0;
};

struct HostDirect3D {
    HostDirectDraw* dd;
};

struct HostDirectDraw {
    uint32_t refs = 1;
    std::shared_ptr<DDrawDevice> device;
    bool emulation = false; // software only: no 3D hardware, no video memory
    uint32_t level = 0;     // cooperative level
    HostWindow* window = nullptr;
    std::vector<HostDDSurface*> surfaces; // alive and made by this object
    HostDirect3D direct3d{this};
};

struct HostDDPalette {
    uint32_t refs = 1;
    uint32_t caps = 0;
    uint32_t count = 256;
    HostPaletteEntry entries[256] = {};
    uint32_t version = 0;              // changes with the entries
    std::vector<HostDDSurface*> users; // surfaces it is attached to (each holds a reference)
};

struct HostDDClipper {
    uint32_t refs = 1;
    HostWindow* window = nullptr;
    std::vector<HostDDSurface*> users;
};

// A surface lives while it has references, or while it belongs to a chain
// (the back buffers of a flip chain, the levels of a mip-map chain), which
// holds its members without counting: releasing a member more often than it
// was handed out does not take it from its chain.
struct HostDDSurface {
    uint32_t refs = 1;
    bool chainheld = false;
    uint32_t serial = 0;          // unique; a texture's handle
    HostDirectDraw* dd = nullptr; // null once its DirectDraw object has gone
    std::shared_ptr<DDrawDevice> device;
    uint32_t caps = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    HostDDPixelFormat format;
    std::vector<uint8_t> memory; // the surface's own pixels
    uint8_t* pixels = nullptr;   // its own or the caller's
    int32_t pitch = 0;
    bool clientmemory = false;
    uint32_t videomemory = 0; // bytes counted against the device
    uint64_t modeserial = 0;  // the mode a primary surface was made in
    bool lost = false;
    bool locked = false;
    bool lockreadonly = false;
    int32_t pagelocks = 0;
    HostDDPalette* palette = nullptr;
    HostDDClipper* clipper = nullptr;
    std::vector<HostDDSurface*> attached; // chain members, and attachments holding a reference
    std::vector<HostDDSurface*> holders;  // the surfaces this one is attached to
    bool implicit = false;                // made with the surface it is attached to (back buffer, mip-map level)
    bool haskey = false;
    HostDDColorKey key;
    uint32_t version = 0; // changes with the pixels
    // The texels as the rasterizer reads them, and what they were made from.
    std::vector<uint32_t> decoded;
    uint32_t decodedversion = 0;
    uint32_t decodedpalette = 0;
    const HostDDPalette* decodedfrom = nullptr;
    int decodedkeyed = -1;
    HostDDColorKey decodedkey;
};

// The lock of the whole stand-in.  Callbacks are called without it.
std::recursive_mutex& DDRAW_mutex();
using DDrawLock = std::lock_guard<std::recursive_mutex>;

// AddRef of any counted object of the stand-in: the new count, 0 for null.
template <typename T>
uint32_t DDRAW_addref(T* object)
{
    DDrawLock lock(DDRAW_mutex());
    return object ? ++object->refs : 0;
}

// Release of an object destroyed when its count reaches 0.
template <typename T>
uint32_t DDRAW_release(T* object, void (*destroy)(T* object))
{
    DDrawLock lock(DDRAW_mutex());
    if (!object) return 0;
    uint32_t refs = --object->refs;
    if (refs == 0) destroy(object);
    return refs;
}

// ---- the machine (ddmachine.cpp) ----

std::vector<std::shared_ptr<DDrawDevice>> DDRAW_devices();
// The desktop mode: the window layer's screen size at 16 bits.
HostDisplayMode DDRAW_desktopmode();
bool DDRAW_refused(uint32_t width, uint32_t height, uint32_t bits);
// True when an injected fault of that kind fires now; its result in *result.
bool DDRAW_fault(HostDDFault fault, HostResult* result);
// Records the flags of a display-mode change (HOST_ddlastmodeflags).
void DDRAW_setmodeflags(uint32_t flags);
// The DirectDraw objects alive.
std::vector<HostDirectDraw*>& DDRAW_objects();
// The texture formats of a device's 3D devices, in the order they are listed.
std::vector<HostDDPixelFormat> DDRAW_textureformats(const HostDisplayDevice& device);
bool DDRAW_sameformat(const HostDDPixelFormat& a, const HostDDPixelFormat& b);

// ---- surfaces (ddsurface.cpp) ----

// The 16-bit pixel format of a device's modes, or the palettised 8-bit one.
HostDDPixelFormat DDRAW_modeformat(const DDrawDevice& device, uint32_t bits);
uint32_t DDRAW_bytesperpixel(const HostDDPixelFormat& format);
// Makes every surface of the object that lives in video memory (or belongs
// to a flip chain) lost.
void DDRAW_losesurfaces(HostDirectDraw* dd);
// The surface with that serial, or null.
HostDDSurface* DDRAW_surfacebyserial(uint32_t serial);
// The surface's pixels changed.
void DDRAW_touch(HostDDSurface* surface);
// The attached surface whose caps include caps, or null (no reference).
HostDDSurface* DDRAW_attached(HostDDSurface* surface, uint32_t caps);
// Hands a primary surface's pixels to the frame sink.
void DDRAW_present(HostDDSurface* primary);
// One reference less; the count left.  A surface without references is
// left alone.
uint32_t DDRAW_releasesurface(HostDDSurface* surface);
uint32_t DDRAW_releasepalette(HostDDPalette* palette);
uint32_t DDRAW_releaseclipper(HostDDClipper* clipper);
// Attaches (or with null detaches) a surface's palette and clipper,
// keeping the references and the users lists right.
void DDRAW_setpalette(HostDDSurface* surface, HostDDPalette* palette);
void DDRAW_setclipper(HostDDSurface* surface, HostDDClipper* clipper);

// ---- Direct3D (d3d.cpp, d3ddraw.cpp) ----

struct HostD3DViewport {
    uint32_t refs = 1;
    HostD3DDevice* device = nullptr; // the device it was added to
    HostD3DViewport2 data;
    bool dataset = false;
};

struct HostD3DDevice {
    uint32_t refs = 1;
    std::shared_ptr<DDrawDevice> device;
    bool hardware = false;
    HostDDSurface* target = nullptr; // a reference held
    uint32_t states[HOST_D3DRS_COUNT] = {};
    bool inscene = false;
    std::vector<HostD3DViewport*> viewports; // a reference held on each
    HostD3DViewport* current = nullptr;
    HostD3DDeviceDesc hardwaredesc;
    HostD3DDeviceDesc emulationdesc;
};
