// The full-screen Direct3D display of the tests and benchmarks.
#include "support/d3d_display.h"

namespace support {

// Each object goes into the display as soon as it is made, so after a failed step d3d_close can
// still release what the earlier steps left there.
const char* d3d_open(D3DDisplay* display, uint32_t width, uint32_t height, bool zbuffer)
{
    D3DDisplay& d = *display;
    d.width = width;
    d.height = height;
    if (HOST_ddcreate(nullptr, &d.dd, nullptr) != HOST_DD_OK) return "create DirectDraw";
    // Exclusive full screen comes before the mode change: DirectDraw ties setting the display mode
    // to that level.
    if (HOST_ddsetcooperativelevel(d.dd, nullptr, HOST_DDSCL_EXCLUSIVE | HOST_DDSCL_FULLSCREEN) != HOST_DD_OK)
        return "set the cooperative level";
    if (HOST_ddqueryd3d(d.dd, &d.d3d) != HOST_DD_OK) return "query Direct3D";
    if (HOST_ddsetdisplaymode(d.dd, width, height, 16, 0, 0) != HOST_DD_OK) return "set the display mode";
    HostDDSurfaceDesc desc;
    desc.flags = HOST_DDSD_CAPS | HOST_DDSD_BACKBUFFERCOUNT;
    // One back buffer: the primary and this one make up the flip chain, and the back buffer is
    // then fetched as the primary's attached surface.
    desc.backbuffercount = 1;
    desc.caps = HOST_DDSCAPS_PRIMARYSURFACE | HOST_DDSCAPS_FLIP | HOST_DDSCAPS_COMPLEX | HOST_DDSCAPS_3DDEVICE |
                HOST_DDSCAPS_VIDEOMEMORY;
    if (HOST_ddcreatesurface(d.dd, &desc, &d.primary, nullptr) != HOST_DD_OK) return "create the flip chain";
    if (HOST_surfacegetattached(d.primary, HOST_DDSCAPS_BACKBUFFER, &d.back) != HOST_DD_OK)
        return "find the back buffer";
    // The Z-buffer has the back buffer's size and is attached before the device is created on that
    // buffer, since a Direct3D device takes up its target's depth buffer at creation.
    if (zbuffer) {
        HostDDSurfaceDesc zdesc;
        zdesc.flags = HOST_DDSD_CAPS | HOST_DDSD_WIDTH | HOST_DDSD_HEIGHT | HOST_DDSD_ZBUFFERBITDEPTH;
        zdesc.width = width;
        zdesc.height = height;
        zdesc.zbufferdepth = 16;
        zdesc.caps = HOST_DDSCAPS_ZBUFFER | HOST_DDSCAPS_VIDEOMEMORY;
        if (HOST_ddcreatesurface(d.dd, &zdesc, &d.z, nullptr) != HOST_DD_OK) return "create the Z-buffer";
        if (HOST_surfaceaddattached(d.back, d.z) != HOST_DD_OK) return "attach the Z-buffer";
    }
    if (HOST_d3dcreatedevice(d.d3d, HOST_IID_D3DHALDEVICE, d.back, &d.device) != HOST_D3D_OK)
        return "create the device";
    if (HOST_d3dcreateviewport(d.d3d, &d.viewport, nullptr) != HOST_D3D_OK) return "create the viewport";
    if (HOST_d3ddeviceaddviewport(d.device, d.viewport) != HOST_D3D_OK) return "add the viewport";
    // Only the sizes are set; the other fields keep the structure's defaults.
    HostD3DViewport2 data;
    data.width = width;
    data.height = height;
    data.clipwidth = static_cast<float>(width);
    data.clipheight = static_cast<float>(height);
    if (HOST_d3dviewportsetviewport2(d.viewport, &data) != HOST_D3D_OK) return "set the viewport";
    if (HOST_d3ddevicesetcurrentviewport(d.device, d.viewport) != HOST_D3D_OK) return "make the viewport current";
    return nullptr;
}

// The null checks let this run on a display that was only partly opened. The viewport and device
// go before the surfaces, and the DirectDraw object that made those goes last.
uint32_t d3d_close(D3DDisplay* display)
{
    D3DDisplay& d = *display;
    if (d.viewport) HOST_dxrelease(d.viewport);
    if (d.device) HOST_dxrelease(d.device);
    if (d.z) HOST_dxrelease(d.z);
    if (d.d3d) HOST_dxrelease(d.d3d);
    if (d.back) HOST_dxrelease(d.back);
    if (d.primary) HOST_dxrelease(d.primary);
    uint32_t left = 0;
    if (d.dd) {
        // The mode is restored while the DirectDraw object still exists; its release then gives
        // the count to return, which stays 0 if it was never created.
        HOST_ddrestoredisplaymode(d.dd);
        left = HOST_dxrelease(d.dd);
    }
    // With the pointers cleared, a second close releases nothing and returns 0.
    d = D3DDisplay{};
    return left;
}

} // namespace support
