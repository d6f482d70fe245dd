// The Direct3D back end's display device: the DirectDraw object of the chosen
// device, the display mode, the flip chain with its Z-buffer, the 3D device
// with its viewport, and their release in a fixed order.
#include "graphics/d3dint.h"
#include "platform/app.h"

// The interfaces of the device in use. D3D_build fills them step by step and D3D_release gives
// them back, also after a build that stopped halfway, so unfilled members have to stay null.
D3DObjects D3D_objects = {};
// The values follow the member order of D3DState, so a member added in the middle of that struct
// shifts all those after it.
D3DState D3D_flags = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0.0f, 1.0f, 1.0f, RENDER_NOTEXTURE};
HostResult D3D_lastresult = HOST_DD_OK;
uint32_t D3D_devicecaps = 0;
// Null for the primary device and whenever no device is built; otherwise it points to
// D3D_guidcopy.
const HostGuid* D3D_guid = nullptr;
HostD3DDeviceDesc D3D_desc = {};
PixelFormat D3D_backformat = {};

namespace {

// The identity of the device in use; D3D_guid points here.
HostGuid D3D_guidcopy = {};

// The DirectX call's result into the last-result word; true when it failed.
bool D3D_failed(HostResult result)
{
    // Successes are stored as well, so the word describes the latest call made through here and
    // not the first failure.
    D3D_lastresult = result;
    return HOST_failed(result);
}

// The node of the request's full-screen mode; null when there is none.  With
// a secondary device the modes of identified devices come first; the primary
// driver's node still serves when the registry left only that one.
const DisplayModeNode* D3D_findmode(const DeviceRequest* request)
{
    // The first pass passes over nodes without a GUID if a secondary device was seen; the second
    // takes any match. Without a secondary device the first pass already accepts every node, and
    // the second can find nothing new.
    for (bool identified : {true, false}) {
        for (const DisplayModeNode* node = D3D_modes; node; node = node->next) {
            if (identified && D3D_flags.secondary && !node->guid) continue;
            if (node->width == request->width && node->height == request->height && node->depth == request->depth)
                return node;
        }
    }
    return nullptr;
}

bool D3D_makeflipchain()
{
    HostDDSurfaceDesc desc;
    desc.flags = HOST_DDSD_CAPS | HOST_DDSD_BACKBUFFERCOUNT;
    desc.backbuffercount = 1;
    desc.caps = HOST_DDSCAPS_PRIMARYSURFACE | HOST_DDSCAPS_FLIP | HOST_DDSCAPS_COMPLEX | HOST_DDSCAPS_3DDEVICE |
                HOST_DDSCAPS_VIDEOMEMORY;
    // Video memory is asked for first. If that fails, the same description is tried once more
    // without the flag, leaving the placement to DirectDraw.
    if (D3D_failed(HOST_ddcreatesurface(D3D_objects.directdraw2, &desc, &D3D_objects.primary, nullptr))) {
        desc.caps &= ~HOST_DDSCAPS_VIDEOMEMORY;
        if (D3D_failed(HOST_ddcreatesurface(D3D_objects.directdraw2, &desc, &D3D_objects.primary, nullptr)))
            return false;
    }
    // The back buffer was created along with the primary surface as part of the complex chain, so
    // it is fetched and not created.
    if (D3D_failed(HOST_surfacegetattached(D3D_objects.primary, HOST_DDSCAPS_BACKBUFFER, &D3D_objects.backbuffer)))
        return false;
    D3D_flags.flipping = 1;
    return true;
}

bool D3D_makewindowed(uint32_t width, uint32_t height, HostWindow* window)
{
    HostDDSurfaceDesc desc;
    desc.flags = HOST_DDSD_CAPS;
    desc.caps = HOST_DDSCAPS_PRIMARYSURFACE;
    // In a window the primary surface is the visible desktop, and its size is not ours to choose;
    // only the caps are given. The size is set below for the separate back buffer.
    if (D3D_failed(HOST_ddcreatesurface(D3D_objects.directdraw2, &desc, &D3D_objects.primary, nullptr))) return false;
    desc.flags = HOST_DDSD_CAPS | HOST_DDSD_WIDTH | HOST_DDSD_HEIGHT;
    desc.width = width;
    desc.height = height;
    desc.caps = HOST_DDSCAPS_OFFSCREENPLAIN | HOST_DDSCAPS_SYSTEMMEMORY | HOST_DDSCAPS_3DDEVICE;
    if (D3D_failed(HOST_ddcreatesurface(D3D_objects.directdraw2, &desc, &D3D_objects.backbuffer, nullptr)))
        return false;
    D3D_flags.flipping = 0;
    // A clipper bound to the window limits blits on the shared primary surface to the window's
    // visible part.
    if (D3D_failed(HOST_ddcreateclipper(0, &D3D_objects.clipper, nullptr))) return false;
    if (D3D_failed(HOST_clippersethwnd(D3D_objects.clipper, 0, window))) return false;
    return !D3D_failed(HOST_surfacesetclipper(D3D_objects.primary, D3D_objects.clipper));
}

void D3D_readbackformat()
{
    // Cleared first so that no masks of an earlier device remain. If the format cannot be read or
    // is not RGB, the format stays empty with palette -1, and the build goes on.
    D3D_backformat = PixelFormat{};
    D3D_backformat.palette = -1;
    HostDDPixelFormat format;
    if (D3D_failed(HOST_surfacegetpixelformat(D3D_objects.backbuffer, &format))) return;
    if (!(format.flags & HOST_DDPF_RGB)) return;
    D3D_backformat.bits = format.bits;
    D3D_backformat.kind = PF_MASKED;
    D3D_backformat.redmask = format.redmask;
    D3D_backformat.greenmask = format.greenmask;
    D3D_backformat.bluemask = format.bluemask;
    if (format.flags & HOST_DDPF_ALPHAPIXELS) D3D_backformat.alphamask = format.alphamask;
}

bool D3D_makezbuffer(uint32_t width, uint32_t height, bool hardware3d)
{
    HostDDSurfaceDesc desc;
    desc.flags = HOST_DDSD_CAPS | HOST_DDSD_WIDTH | HOST_DDSD_HEIGHT | HOST_DDSD_ZBUFFERBITDEPTH;
    desc.width = width;
    desc.height = height;
    desc.zbufferdepth = 16;
    // A Z-buffer for 3D hardware must be in video memory. Windowed devices pass false and get one
    // in system memory, where their back buffer is too.
    desc.caps = HOST_DDSCAPS_ZBUFFER | (hardware3d ? HOST_DDSCAPS_VIDEOMEMORY : HOST_DDSCAPS_SYSTEMMEMORY);
    if (D3D_failed(HOST_ddcreatesurface(D3D_objects.directdraw2, &desc, &D3D_objects.zbuffer, nullptr))) return false;
    // Direct3D needs the Z-buffer attached to the render target before the device is created,
    // which is why D3D_build calls this ahead of D3D_make3ddevice.
    if (D3D_failed(HOST_surfaceaddattached(D3D_objects.backbuffer, D3D_objects.zbuffer))) return false;
    D3D_flags.zbuffer = 1;
    return true;
}

bool D3D_make3ddevice()
{
    // Tries hardware first, then the RGB and ramp software rasterisers, and stops at the first
    // that can be created on this back buffer.
    for (const HostGuid* kind : {&HOST_IID_D3DHALDEVICE, &HOST_IID_D3DRGBDEVICE, &HOST_IID_D3DRAMPDEVICE})
        if (!D3D_failed(HOST_d3dcreatedevice(D3D_objects.direct3d, *kind, D3D_objects.backbuffer, &D3D_objects.device)))
            break;
    if (!D3D_objects.device) return false;
    HostD3DDeviceDesc hardware, emulation;
    if (D3D_failed(HOST_d3ddevicegetcaps(D3D_objects.device, &hardware, &emulation))) return false;
    // A device without hardware rendering reports a colour model of 0 in the hardware description;
    // its abilities are then in the emulation one.
    D3D_desc = hardware.colormodel ? hardware : emulation;
    return true;
}

bool D3D_makeviewport(uint32_t width, uint32_t height)
{
    if (D3D_failed(HOST_d3dcreateviewport(D3D_objects.direct3d, &D3D_objects.viewport, nullptr))) return false;
    // The viewport has to belong to the device before its data can be set or it can be made
    // current.
    if (D3D_failed(HOST_d3ddeviceaddviewport(D3D_objects.device, D3D_objects.viewport))) return false;
    HostD3DViewport2 data;
    data.width = width;
    data.height = height;
    data.clipwidth = static_cast<float>(width);
    data.clipheight = static_cast<float>(height);
    if (D3D_failed(HOST_d3dviewportsetviewport2(D3D_objects.viewport, &data))) return false;
    return !D3D_failed(HOST_d3ddevicesetcurrentviewport(D3D_objects.device, D3D_objects.viewport));
}

// Every step of D3D_createdevice after the request is checked.
bool D3D_build(const DeviceRequest* request)
{
    uint32_t width = request->width, height = request->height;
    // These defaults serve windowed mode, which looks up no mode node: the primary device, 16-bit
    // depth taken as present and no 3D hardware.
    const HostGuid* guid = nullptr;
    uint32_t depth16 = HOST_DDBD_16;
    bool hardware3d = false;
    if (request->flags & D3D_FULLSCREEN) {
        const DisplayModeNode* node = D3D_findmode(request);
        if (!node) return false;
        if (node->guid) {
            // Copied because D3D_freemodes frees the nodes while D3D_guid may still be in use.
            D3D_guidcopy = node->guidcopy;
            guid = &D3D_guidcopy;
        }
        depth16 = node->depth16;
        hardware3d = node->hardware3d != 0;
    }
    D3D_guid = guid;
    // Replaces only the local pointer given to DirectDraw; D3D_guid keeps naming the device of the
    // mode.
    if (request->flags & D3D_EMULATION) guid = HOST_DDCREATE_EMULATIONONLY;

    if (D3D_failed(HOST_ddcreate(guid, &D3D_objects.directdraw, nullptr))) return false;
    D3D_objects.directdraw2 = D3D_objects.directdraw;
    // Both members hold the same object, so a second reference is taken to balance the two
    // releases in D3D_release.
    HOST_dxaddref(D3D_objects.directdraw2);
    uint32_t level = request->flags & D3D_FULLSCREEN
                         ? HOST_DDSCL_FULLSCREEN | HOST_DDSCL_EXCLUSIVE | HOST_DDSCL_ALLOWMODEX
                         : HOST_DDSCL_NORMAL;
    // Exclusive full-screen level has to be held before the display mode is changed and a flip
    // chain is created.
    if (D3D_failed(HOST_ddsetcooperativelevel(D3D_objects.directdraw2, request->window, level))) return false;
    if (D3D_failed(HOST_ddqueryd3d(D3D_objects.directdraw2, &D3D_objects.direct3d))) return false;

    if (request->flags & D3D_FULLSCREEN) {
        D3D_flags.fullscreen = 1;
        if (D3D_failed(HOST_ddsetdisplaymode(D3D_objects.directdraw2, width, height, request->depth, 0, 0)))
            return false;
        // Set only once the mode has really changed, since it tells D3D_release to restore the
        // desktop's mode.
        D3D_flags.modechanged = 1;
        if (!D3D_makeflipchain()) return false;
    } else if (!D3D_makewindowed(width, height, request->window)) {
        return false;
    }
    D3D_readbackformat();
    if (request->flags & D3D_ZBUFFER) {
        // A requested Z-buffer is a condition: a full-screen device without 16-bit depth fails the
        // build here.
        if (!depth16 || !D3D_makezbuffer(width, height, hardware3d)) return false;
    } else {
        D3D_flags.zbuffer = 0;
    }
    if (!D3D_make3ddevice() || !D3D_makeviewport(width, height)) return false;

    D3D_initstates();
    // A scene stays open from here on; D3D_release ends it before letting the device go.
    D3D_failed(HOST_d3dbeginscene(D3D_objects.device));
    D3D_flags.inscene = 1;
    D3D_flags.width = width;
    D3D_flags.height = height;
    D3D_flags.open = 1;
    D3D_probecentre();
    // The palettised bit already in the word is kept, and all other bits are replaced by what the
    // new description gives.
    D3D_devicecaps = (D3D_devicecaps & D3DCAPS_PALETTISED) | D3D_readcaps(&D3D_desc);
    return true;
}

} // namespace

HostDirectDraw* D3D_directdraw2()
{
    return D3D_objects.directdraw2;
}

HostD3DDevice* D3D_device3d()
{
    return D3D_objects.device;
}

const D3DState* D3D_state()
{
    return &D3D_flags;
}

const uint8_t* D3D_deviceguid()
{
    return D3D_guid ? D3D_guid->bytes : nullptr;
}

uint32_t D3D_createdevice(const DeviceRequest* request)
{
    if (!request) return 0;
    // The mode list is needed by D3D_findmode, so the first request enumerates the devices.
    if (!D3D_flags.enumerated && !D3D_open()) return 0;
    // Only one device exists at a time, so the old one goes before the new one is built; if the
    // build fails, none is left.
    if (D3D_flags.open) D3D_release();
    if (D3D_build(request)) return 1;
    // A failed build may have created some objects or changed the display mode, and D3D_build
    // undoes nothing itself.
    D3D_release();
    return 0;
}

uint32_t D3D_setmode(const DisplayModeRequest* request)
{
    // Always asks for full screen with a Z-buffer, so a mode missing from the list, or one without
    // 16-bit depth, gives 0.
    DeviceRequest device = {APP_window.load(), D3D_FULLSCREEN | D3D_ZBUFFER, 2, request->width, request->height,
                            request->depth};
    return D3D_createdevice(&device);
}

uint32_t D3D_release()
{
    if (D3D_flags.inscene && D3D_objects.device) D3D_lastresult = HOST_d3dendscene(D3D_objects.device);
    D3D_flags.inscene = 0;
    // Objects go before those they were made from: viewport and device first, then the surfaces,
    // the DirectDraw references last.
    DISP_comrelease(&D3D_objects.viewport);
    DISP_comrelease(&D3D_objects.device);
    DISP_comrelease(&D3D_objects.palette);
    DISP_comrelease(&D3D_objects.clipper);
    DISP_comrelease(&D3D_objects.zbuffer);
    DISP_comrelease(&D3D_objects.direct3d);
    DISP_comrelease(&D3D_objects.backbuffer);
    DISP_comrelease(&D3D_objects.primary);
    // Must happen while the DirectDraw object still exists, and only if this device changed the
    // mode.
    if (D3D_flags.modechanged && D3D_objects.directdraw2)
        D3D_lastresult = HOST_ddrestoredisplaymode(D3D_objects.directdraw2);
    D3D_flags.modechanged = 0;
    DISP_comrelease(&D3D_objects.directdraw2);
    DISP_comrelease(&D3D_objects.directdraw);
    // The enumerated and secondary flags and the mode list are kept, so another device can be
    // created without enumerating again.
    D3D_desc = HostD3DDeviceDesc{};
    D3D_flags.fullscreen = 0;
    D3D_flags.open = 0;
    D3D_flags.flipping = 0;
    D3D_flags.width = 0;
    D3D_flags.height = 0;
    D3D_flags.zbuffer = 0;
    D3D_guid = nullptr;
    return 1;
}
