// What the files of the Direct3D back end share: the device objects, the
// back-buffer format, the render-state cache and the pending snapshot.
#pragma once

#include "graphics/d3d.h"
#include "graphics/dxresult.h"
#include "graphics/image.h"
#include "host/ddsurface.h"

struct D3DObjects {
    HostDirectDraw* directdraw;
    HostDirectDraw* directdraw2;
    HostDirect3D* direct3d;
    HostDDSurface* primary;
    HostDDSurface* backbuffer;
    HostDDSurface* zbuffer;
    HostDDClipper* clipper;
    HostDDPalette* palette;
    HostD3DDevice* device;
    HostD3DViewport* viewport;
};

extern D3DObjects D3D_objects;
extern D3DState D3D_flags;
extern DisplayModeNode* D3D_modes;
extern const HostGuid* D3D_guid;   // the selected device, null for the primary driver
extern HostD3DDeviceDesc D3D_desc; // the chosen device description
extern PixelFormat D3D_backformat; // bits 0 until the back buffer is known RGB
extern uint32_t D3D_cache[HOST_D3DRS_COUNT];

// Frees the mode list (heap 0).
void D3D_freemodes();
