// The Direct3D stand-in: the Direct3D interface of a DirectDraw object, its
// devices (the hardware device of a display device with 3D hardware, and the
// RGB and ramp emulation devices), device descriptions, viewports, render
// states, scenes, texture handles and loads, and DrawPrimitive of
// pre-transformed, pre-lit screen vertices, which the rasterizer of
// raster3d.h draws into the device's 16-bit render target and its Z-buffer.
#pragma once

#include "host/ddraw.h"

#include <cstdint>

struct HostDirect3D;
struct HostD3DDevice;
struct HostD3DViewport;

// ---- results ------------------------------------------------------------------------

constexpr HostResult HOST_D3D_OK = 0;
constexpr HostResult HOST_D3DERR_INVALID_DEVICE = HOST_ddresult(705);
constexpr HostResult HOST_D3DERR_INITFAILED = HOST_ddresult(706);
constexpr HostResult HOST_D3DERR_TEXTURE_NO_SUPPORT = HOST_ddresult(720);
constexpr HostResult HOST_D3DERR_TEXTURE_LOAD_FAILED = HOST_ddresult(725);
constexpr HostResult HOST_D3DERR_SCENE_IN_SCENE = HOST_ddresult(760);
constexpr HostResult HOST_D3DERR_SCENE_NOT_IN_SCENE = HOST_ddresult(761);
constexpr HostResult HOST_D3DERR_VIEWPORTHASNODEVICE = HOST_ddresult(774);
constexpr HostResult HOST_D3DERR_NOCURRENTVIEWPORT = HOST_ddresult(775);

// ---- device identifiers (the published ones) ------------------------------------------

inline constexpr HostGuid HOST_IID_D3DRAMPDEVICE = HOST_guid(0xF2086B20, 0x259F, 0x11CF, 0xA31A00AA00B93356);
inline constexpr HostGuid HOST_IID_D3DRGBDEVICE = HOST_guid(0xA4665C60, 0x2673, 0x11CF, 0xA31A00AA00B93356);
inline constexpr HostGuid HOST_IID_D3DHALDEVICE = HOST_guid(0x84E63DE0, 0x46AA, 0x11CF, 0x816F0000C020156E);

// ---- device descriptions ----------------------------------------------------------------

constexpr uint32_t HOST_D3DCOLOR_MONO = 1;
constexpr uint32_t HOST_D3DCOLOR_RGB = 2;

constexpr uint32_t HOST_D3DDEVCAPS_FLOATTLVERTEX = 0x1;
constexpr uint32_t HOST_D3DDEVCAPS_TLVERTEXSYSTEMMEMORY = 0x40;
constexpr uint32_t HOST_D3DDEVCAPS_TEXTURESYSTEMMEMORY = 0x100;
constexpr uint32_t HOST_D3DDEVCAPS_TEXTUREVIDEOMEMORY = 0x200;
constexpr uint32_t HOST_D3DDEVCAPS_DRAWPRIMTLVERTEX = 0x400;
constexpr uint32_t HOST_D3DDEVCAPS_CANRENDERAFTERFLIP = 0x800;
constexpr uint32_t HOST_D3DDEVCAPS_TEXTURENONLOCALVIDMEM = 0x1000;

constexpr uint32_t HOST_D3DPMISCCAPS_MASKZ = 0x2;
constexpr uint32_t HOST_D3DPMISCCAPS_CULLNONE = 0x10;
constexpr uint32_t HOST_D3DPMISCCAPS_CULLCW = 0x20;
constexpr uint32_t HOST_D3DPMISCCAPS_CULLCCW = 0x40;

constexpr uint32_t HOST_D3DPRASTERCAPS_DITHER = 0x1;
constexpr uint32_t HOST_D3DPRASTERCAPS_ZTEST = 0x10;
constexpr uint32_t HOST_D3DPRASTERCAPS_SUBPIXEL = 0x20;
constexpr uint32_t HOST_D3DPRASTERCAPS_MIPMAPLODBIAS = 0x2000;

constexpr uint32_t HOST_D3DPCMPCAPS_ALL = 0xFF; // never .. always

constexpr uint32_t HOST_D3DPBLENDCAPS_ZERO = 0x1;
constexpr uint32_t HOST_D3DPBLENDCAPS_ONE = 0x2;
constexpr uint32_t HOST_D3DPBLENDCAPS_SRCCOLOR = 0x4;
constexpr uint32_t HOST_D3DPBLENDCAPS_INVSRCCOLOR = 0x8;
constexpr uint32_t HOST_D3DPBLENDCAPS_SRCALPHA = 0x10;
constexpr uint32_t HOST_D3DPBLENDCAPS_INVSRCALPHA = 0x20;
constexpr uint32_t HOST_D3DPBLENDCAPS_ALL = 0x1FFF;

constexpr uint32_t HOST_D3DPSHADECAPS_COLORFLATRGB = 0x2;
constexpr uint32_t HOST_D3DPSHADECAPS_COLORGOURAUDRGB = 0x8;
constexpr uint32_t HOST_D3DPSHADECAPS_SPECULARFLATRGB = 0x80;
constexpr uint32_t HOST_D3DPSHADECAPS_SPECULARGOURAUDRGB = 0x200;
constexpr uint32_t HOST_D3DPSHADECAPS_ALPHAFLATBLEND = 0x1000;
constexpr uint32_t HOST_D3DPSHADECAPS_ALPHAGOURAUDBLEND = 0x4000;

constexpr uint32_t HOST_D3DPTEXTURECAPS_PERSPECTIVE = 0x1;
constexpr uint32_t HOST_D3DPTEXTURECAPS_POW2 = 0x2;
constexpr uint32_t HOST_D3DPTEXTURECAPS_ALPHA = 0x4;
constexpr uint32_t HOST_D3DPTEXTURECAPS_TRANSPARENCY = 0x8;
constexpr uint32_t HOST_D3DPTEXTURECAPS_BORDER = 0x10;
constexpr uint32_t HOST_D3DPTEXTURECAPS_SQUAREONLY = 0x20;

constexpr uint32_t HOST_D3DPTFILTERCAPS_ALL = 0x3F; // nearest .. linear mip linear
constexpr uint32_t HOST_D3DPTBLENDCAPS_ALL = 0xFF;  // decal .. add

constexpr uint32_t HOST_D3DPTADDRESSCAPS_WRAP = 0x1;
constexpr uint32_t HOST_D3DPTADDRESSCAPS_MIRROR = 0x2;
constexpr uint32_t HOST_D3DPTADDRESSCAPS_CLAMP = 0x4;
constexpr uint32_t HOST_D3DPTADDRESSCAPS_BORDER = 0x8;
constexpr uint32_t HOST_D3DPTADDRESSCAPS_INDEPENDENTUV = 0x10;

// D3DPRIMCAPS: what the device does with one kind of primitive.
struct HostD3DPrimCaps {
    uint32_t misc = 0;
    uint32_t raster = 0;
    uint32_t zcmp = 0;
    uint32_t srcblend = 0;
    uint32_t destblend = 0;
    uint32_t alphacmp = 0;
    uint32_t shade = 0;
    uint32_t texture = 0;
    uint32_t texturefilter = 0;
    uint32_t textureblend = 0;
    uint32_t textureaddress = 0;
};

// D3DDEVICEDESC; a colour model of 0 means the description is empty (the
// hardware description of an emulation device, for instance).
struct HostD3DDeviceDesc {
    uint32_t colormodel = 0; // HOST_D3DCOLOR_*
    uint32_t devcaps = 0;    // HOST_D3DDEVCAPS_*
    HostD3DPrimCaps linecaps;
    HostD3DPrimCaps tricaps;
    uint32_t renderdepths = 0;  // HOST_DDBD_*
    uint32_t zbufferdepths = 0; // HOST_DDBD_*
    uint32_t mintexturewidth = 0;
    uint32_t mintextureheight = 0;
    uint32_t maxtexturewidth = 0;
    uint32_t maxtextureheight = 0;
};

// ---- the Direct3D interface ----------------------------------------------------------------

// The Direct3D interface of a DirectDraw object.  It shares the object's
// reference count, as the original's aggregated interface does.
HostResult HOST_ddqueryd3d(HostDirectDraw* dd, HostDirect3D** out);

using HostD3DEnumDevicesCallback = bool (*)(const HostGuid* guid, const char* description, const char* name,
                                            const HostD3DDeviceDesc* hardware, const HostD3DDeviceDesc* emulation,
                                            void* context);
HostResult HOST_d3denumdevices(HostDirect3D* d3d, HostD3DEnumDevicesCallback callback, void* context);

// A device of the given kind that renders into target (a 16-bit RGB surface
// made with HOST_DDSCAPS_3DDEVICE) with the Z-buffer attached to it, if any.
// The hardware device needs a display device with 3D hardware and a target
// in video memory.  The device holds a reference to its target.
HostResult HOST_d3dcreatedevice(HostDirect3D* d3d, const HostGuid& kind, HostDDSurface* target, HostD3DDevice** out);
// Either output may be null.
HostResult HOST_d3ddevicegetcaps(HostD3DDevice* device, HostD3DDeviceDesc* hardware, HostD3DDeviceDesc* emulation);

// Calls back with a surface description (caps and pixel format) of each
// texture format the device draws from.
using HostD3DTextureFormatCallback = bool (*)(const HostDDSurfaceDesc* format, void* context);
HostResult HOST_d3denumtextureformats(HostD3DDevice* device, HostD3DTextureFormatCallback callback, void* context);

// ---- viewports ---------------------------------------------------------------------------------

// D3DVIEWPORT2: the screen rectangle that drawing is clipped to, and the
// clip volume (kept; pre-transformed vertices do not use it).
struct HostD3DViewport2 {
    uint32_t x = 0;
    uint32_t y = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    float clipx = 0.0f;
    float clipy = 0.0f;
    float clipwidth = 0.0f;
    float clipheight = 0.0f;
    float minz = 0.0f;
    float maxz = 1.0f;
};

HostResult HOST_d3dcreateviewport(HostDirect3D* d3d, HostD3DViewport** out, void* outer);
// The device holds a reference to each viewport added to it.
HostResult HOST_d3ddeviceaddviewport(HostD3DDevice* device, HostD3DViewport* viewport);
HostResult HOST_d3ddevicedeleteviewport(HostD3DDevice* device, HostD3DViewport* viewport);
// Needs a viewport added to a device (HOST_D3DERR_VIEWPORTHASNODEVICE).
HostResult HOST_d3dviewportsetviewport2(HostD3DViewport* viewport, const HostD3DViewport2* data);
HostResult HOST_d3ddevicesetcurrentviewport(HostD3DDevice* device, HostD3DViewport* viewport);

// ---- render states -------------------------------------------------------------------------------

enum : uint32_t {
    HOST_D3DRS_TEXTUREHANDLE = 1,
    HOST_D3DRS_ANTIALIAS = 2,
    HOST_D3DRS_TEXTUREADDRESS = 3,
    HOST_D3DRS_TEXTUREPERSPECTIVE = 4,
    HOST_D3DRS_WRAPU = 5,
    HOST_D3DRS_WRAPV = 6,
    HOST_D3DRS_ZENABLE = 7,
    HOST_D3DRS_FILLMODE = 8,
    HOST_D3DRS_SHADEMODE = 9,
    HOST_D3DRS_ZWRITEENABLE = 14,
    HOST_D3DRS_ALPHATESTENABLE = 15,
    HOST_D3DRS_LASTPIXEL = 16,
    HOST_D3DRS_TEXTUREMAG = 17,
    HOST_D3DRS_TEXTUREMIN = 18,
    HOST_D3DRS_SRCBLEND = 19,
    HOST_D3DRS_DESTBLEND = 20,
    HOST_D3DRS_TEXTUREMAPBLEND = 21,
    HOST_D3DRS_CULLMODE = 22,
    HOST_D3DRS_ZFUNC = 23,
    HOST_D3DRS_ALPHAREF = 24, // 16.16 fixed point in alpha units 0..255
    HOST_D3DRS_ALPHAFUNC = 25,
    HOST_D3DRS_DITHERENABLE = 26,
    HOST_D3DRS_ALPHABLENDENABLE = 27,
    HOST_D3DRS_FOGENABLE = 28,
    HOST_D3DRS_SPECULARENABLE = 29,
    HOST_D3DRS_SUBPIXEL = 31,
    HOST_D3DRS_COLORKEYENABLE = 41,
    HOST_D3DRS_BORDERCOLOR = 43,
    HOST_D3DRS_TEXTUREADDRESSU = 44,
    HOST_D3DRS_TEXTUREADDRESSV = 45,
    HOST_D3DRS_MIPMAPLODBIAS = 46, // a float's bits
    HOST_D3DRS_ZBIAS = 47,
    HOST_D3DRS_COUNT = 128, // render states 1..127 exist
};

enum : uint32_t {
    HOST_D3DCMP_NEVER = 1,
    HOST_D3DCMP_LESS,
    HOST_D3DCMP_EQUAL,
    HOST_D3DCMP_LESSEQUAL,
    HOST_D3DCMP_GREATER,
    HOST_D3DCMP_NOTEQUAL,
    HOST_D3DCMP_GREATEREQUAL,
    HOST_D3DCMP_ALWAYS
};
enum : uint32_t { HOST_D3DCULL_NONE = 1, HOST_D3DCULL_CW, HOST_D3DCULL_CCW };
enum : uint32_t { HOST_D3DSHADE_FLAT = 1, HOST_D3DSHADE_GOURAUD };
enum : uint32_t {
    HOST_D3DFILTER_NEAREST = 1,
    HOST_D3DFILTER_LINEAR,
    HOST_D3DFILTER_MIPNEAREST,
    HOST_D3DFILTER_MIPLINEAR,
    HOST_D3DFILTER_LINEARMIPNEAREST,
    HOST_D3DFILTER_LINEARMIPLINEAR
};
enum : uint32_t { HOST_D3DTADDRESS_WRAP = 1, HOST_D3DTADDRESS_MIRROR, HOST_D3DTADDRESS_CLAMP, HOST_D3DTADDRESS_BORDER };
enum : uint32_t {
    HOST_D3DBLEND_ZERO = 1,
    HOST_D3DBLEND_ONE,
    HOST_D3DBLEND_SRCCOLOR,
    HOST_D3DBLEND_INVSRCCOLOR,
    HOST_D3DBLEND_SRCALPHA,
    HOST_D3DBLEND_INVSRCALPHA,
    HOST_D3DBLEND_DESTALPHA,
    HOST_D3DBLEND_INVDESTALPHA,
    HOST_D3DBLEND_DESTCOLOR,
    HOST_D3DBLEND_INVDESTCOLOR,
    HOST_D3DBLEND_SRCALPHASAT,
    HOST_D3DBLEND_BOTHSRCALPHA,
    HOST_D3DBLEND_BOTHINVSRCALPHA
};
enum : uint32_t {
    HOST_D3DTBLEND_DECAL = 1,
    HOST_D3DTBLEND_MODULATE,
    HOST_D3DTBLEND_DECALALPHA,
    HOST_D3DTBLEND_MODULATEALPHA,
    HOST_D3DTBLEND_DECALMASK,
    HOST_D3DTBLEND_MODULATEMASK,
    HOST_D3DTBLEND_COPY,
    HOST_D3DTBLEND_ADD
};

// Render states 1..127; others give HOST_DDERR_INVALIDPARAMS.  A new device
// starts with DirectX's defaults (Z enabled when its target has a Z-buffer).
HostResult HOST_d3dsetrenderstate(HostD3DDevice* device, uint32_t state, uint32_t value);
HostResult HOST_d3dgetrenderstate(HostD3DDevice* device, uint32_t state, uint32_t* value);

// ---- scenes and drawing ---------------------------------------------------------------------------

HostResult HOST_d3dbeginscene(HostD3DDevice* device); // HOST_D3DERR_SCENE_IN_SCENE when in one
HostResult HOST_d3dendscene(HostD3DDevice* device);   // HOST_D3DERR_SCENE_NOT_IN_SCENE when not

// D3DTLVERTEX, 32 bytes: a screen position in pixels, z in 0..1 for the
// Z-buffer, the reciprocal of the homogeneous w, the diffuse and specular
// colours as A8R8G8B8, and texture coordinates (0..1 spans the texture).
struct HostTLVertex {
    float x;
    float y;
    float z;
    float rhw;
    uint32_t color;
    uint32_t specular;
    float u;
    float v;
};
static_assert(sizeof(HostTLVertex) == 32);

enum : uint32_t {
    HOST_D3DPT_POINTLIST = 1,
    HOST_D3DPT_LINELIST,
    HOST_D3DPT_LINESTRIP,
    HOST_D3DPT_TRIANGLELIST,
    HOST_D3DPT_TRIANGLESTRIP,
    HOST_D3DPT_TRIANGLEFAN
};
constexpr uint32_t HOST_D3DVT_TLVERTEX = 3;

// Draws count vertices of the primitive type with the current states,
// clipped to the current viewport.  Only pre-transformed vertices
// (HOST_D3DVT_TLVERTEX) are taken.  Drawing works inside and outside a scene.
HostResult HOST_d3ddrawprimitive(HostD3DDevice* device, uint32_t primitive, uint32_t vertextype,
                                 const HostTLVertex* vertices, uint32_t count, uint32_t flags);

// ---- textures ---------------------------------------------------------------------------------------

// A texture surface serves as its own texture interface.  Its handle for a
// device is what HOST_D3DRS_TEXTUREHANDLE takes; the handle of a surface that
// has gone draws untextured.
HostResult HOST_d3dtexturegethandle(HostDDSurface* texture, HostD3DDevice* device, uint32_t* handle);
// Copies src into dst, every mip-map level, and the palette's entries when
// both have one; the sizes and pixel formats must agree.
HostResult HOST_d3dtextureload(HostDDSurface* dst, HostDDSurface* src);
// The palette entries changed: nothing to do, the texture reads its palette
// when it draws.
HostResult HOST_d3dtexturepalettechanged(HostDDSurface* texture, uint32_t first, uint32_t count);

// ---- references --------------------------------------------------------------------------------------

uint32_t HOST_dxaddref(HostDirect3D* object); // the DirectDraw object's count
uint32_t HOST_dxaddref(HostD3DDevice* object);
uint32_t HOST_dxaddref(HostD3DViewport* object);
uint32_t HOST_dxrelease(HostDirect3D* object);
uint32_t HOST_dxrelease(HostD3DDevice* object);
uint32_t HOST_dxrelease(HostD3DViewport* object);
