// A full-screen display on the host's DirectDraw and Direct3D, brought up the
// way the game's Direct3D back end does it, for the tests and benchmarks that
// draw on the stand-in directly.
#pragma once

#include "host/d3d.h"
#include "host/ddraw.h"
#include "host/ddsurface.h"

#include <cstdint>

namespace support {

struct D3DDisplay {
    HostDirectDraw* dd = nullptr;
    HostDirect3D* d3d = nullptr;
    HostDDSurface* primary = nullptr;
    HostDDSurface* back = nullptr;
    HostDDSurface* z = nullptr;
    HostD3DDevice* device = nullptr;
    HostD3DViewport* viewport = nullptr;
    uint32_t width = 0;
    uint32_t height = 0;
};

// Exclusive full screen in width x height x 16, a flip chain with one back
// buffer in video memory, a 16-bit Z-buffer attached to it (when zbuffer),
// the hardware device over the back buffer and a viewport over the whole
// screen, current on the device. Returns null, or the step that failed.
const char* d3d_open(D3DDisplay* display, uint32_t width, uint32_t height, bool zbuffer);
// Releases what d3d_open made, in the order the game releases it, and
// restores the display mode. Returns the DirectDraw object's last reference
// count (0 when nothing else holds it).
uint32_t d3d_close(D3DDisplay* display);

} // namespace support
