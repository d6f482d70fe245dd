// The Direct3D back end's render states: the cache of what was last sent,
// the initial states, the mapping of the render core's states onto
// Direct3D's, the pixel-centre probe and the DeviceCaps word.
#include "graphics/d3dint.h"
#include "graphics/d3dtex.h"

#include <cstring>

// Turns the render core's state codes into Direct3D render states and sends a state only when its
// value differs from the one cached here. D3D_initstates has to run before the cache can be relied
// on, since it loads the device's real values and then applies the defaults. Texture page,
// coordinate scales and pixel offset are kept in D3D_flags, where the drawing code picks them up.
// D3D_probecentre finds the offset by drawing small triangles and reading the pixels back.
uint32_t D3D_cache[HOST_D3DRS_COUNT] = {};

namespace {

// The render core's compare codes 0..7 as Direct3D comparison functions.
constexpr uint32_t D3D_COMPARE[8] = {HOST_D3DCMP_NEVER,    HOST_D3DCMP_ALWAYS,      HOST_D3DCMP_EQUAL,
                                     HOST_D3DCMP_NOTEQUAL, HOST_D3DCMP_LESS,        HOST_D3DCMP_LESSEQUAL,
                                     HOST_D3DCMP_GREATER,  HOST_D3DCMP_GREATEREQUAL};

// Last state that D3D_initstates reads back; it indexes D3D_cache, so it must stay below
// HOST_D3DRS_COUNT.
constexpr uint32_t D3DRS_LAST = 94;
constexpr uint32_t D3DRS_MIPMAPLODBIAS = 46;
constexpr uint32_t D3DRS_ZBIAS = 47;

// Reinterprets the bits and does not convert the number: 0x3F800000 gives 1.0f. The memcpy avoids
// breaking the aliasing rules.
float D3D_float(uint32_t bits)
{
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Codes of 3 and above are ignored, leaving the previous addressing mode in force.
void D3D_addressing(uint32_t d3dstate, uint32_t code)
{
    constexpr uint32_t MODES[3] = {HOST_D3DTADDRESS_CLAMP, HOST_D3DTADDRESS_WRAP, HOST_D3DTADDRESS_MIRROR};
    if (code < 3) D3D_cachedstate(d3dstate, MODES[code]);
}

void D3D_filter(uint32_t code)
{
    constexpr uint32_t MIN[3] = {HOST_D3DFILTER_NEAREST, HOST_D3DFILTER_LINEAR, HOST_D3DFILTER_LINEARMIPLINEAR};
    // Code 2 asks for mipmapping, which concerns minification only, so magnification stays plain
    // linear.
    constexpr uint32_t MAG[3] = {HOST_D3DFILTER_NEAREST, HOST_D3DFILTER_LINEAR, HOST_D3DFILTER_LINEAR};
    if (code >= 3) return;
    D3D_cachedstate(HOST_D3DRS_TEXTUREMIN, MIN[code]);
    D3D_cachedstate(HOST_D3DRS_TEXTUREMAG, MAG[code]);
}

// Records the page even when it is RENDER_NOTEXTURE, because D3D_drawtriangles tests the record to
// decide whether to bind a page.
void D3D_texturepage(uint32_t page)
{
    D3D_flags.page = page;
    if (page == RENDER_NOTEXTURE) {
        D3D_cachedstate(HOST_D3DRS_TEXTUREHANDLE, 0);
        return;
    }
    TEX_bindpage(page);
    D3D_cachedstate(HOST_D3DRS_TEXTUREHANDLE, TEX_d3dhandle(page));
}

// Draws the probe's small triangle with its corner at (x, y).
void D3D_probetriangle(float x, float y)
{
    // A right triangle with legs of 1.5 pixels, white and opaque, small enough that the corner's
    // position decides whether the pixel there is lit.
    HostTLVertex corners[3] = {{x, y, 0.5f, 2.0f, 0xFFFFFFFFu, 0xFFFFFFFFu, 0.0f, 0.0f},
                               {x + 1.5f, y, 0.5f, 2.0f, 0xFFFFFFFFu, 0xFFFFFFFFu, 0.0f, 0.0f},
                               {x, y + 1.5f, 0.5f, 2.0f, 0xFFFFFFFFu, 0xFFFFFFFFu, 0.0f, 0.0f}};
    D3D_lastresult =
        HOST_d3ddrawprimitive(D3D_objects.device, HOST_D3DPT_TRIANGLELIST, HOST_D3DVT_TLVERTEX, corners, 3, 0);
}

} // namespace

// State 0 and numbers beyond the cache are dropped, which also keeps the array index in range.
// Setting a state directly on the device would leave the cache stale and make later changes be
// skipped here.
void D3D_cachedstate(uint32_t state, uint32_t value)
{
    if (state == 0 || state >= HOST_D3DRS_COUNT || D3D_cache[state] == value) return;
    D3D_lastresult = HOST_d3dsetrenderstate(D3D_objects.device, state, value);
    D3D_cache[state] = value;
}

void D3D_initstates()
{
    // Without this read the zeroed cache would swallow a first request for 0, even where the
    // device holds another value.
    for (uint32_t state = 1; state <= D3DRS_LAST; state++)
        D3D_lastresult = HOST_d3dgetrenderstate(D3D_objects.device, state, &D3D_cache[state]);
    const StatePair initial[] = {
        {HOST_D3DRS_CULLMODE, HOST_D3DCULL_NONE},
        {HOST_D3DRS_ALPHABLENDENABLE, 1},
        {HOST_D3DRS_ALPHAFUNC, HOST_D3DCMP_GREATER},
        {HOST_D3DRS_ALPHAREF, 60},
        {HOST_D3DRS_TEXTUREMAG, HOST_D3DFILTER_LINEAR},
        {HOST_D3DRS_TEXTUREMIN, HOST_D3DFILTER_LINEAR},
        {HOST_D3DRS_SUBPIXEL, 1},
        {HOST_D3DRS_WRAPU, 0},
        {HOST_D3DRS_WRAPV, 0},
        {HOST_D3DRS_COLORKEYENABLE, 1},
        {HOST_D3DRS_SRCBLEND, HOST_D3DBLEND_SRCALPHA},
        {HOST_D3DRS_DESTBLEND, HOST_D3DBLEND_INVSRCALPHA},
        {HOST_D3DRS_TEXTUREMAPBLEND, HOST_D3DTBLEND_MODULATEALPHA},
        {HOST_D3DRS_ALPHATESTENABLE, 1},
        {HOST_D3DRS_ANTIALIAS, 0},
        {HOST_D3DRS_TEXTUREADDRESS, HOST_D3DTADDRESS_WRAP},
        {HOST_D3DRS_TEXTUREHANDLE, 0},
        {HOST_D3DRS_SHADEMODE, HOST_D3DSHADE_GOURAUD},
    };
    for (const StatePair& pair : initial)
        D3D_cachedstate(pair.state, pair.value);
    D3D_flags.page = RENDER_NOTEXTURE;
}

// Finds which shift of the vertices makes this device light the intended pixel. The result is
// subtracted from x and y in D3D_adjustvertices. The states set here stay in force afterwards, and
// the cache knows of them.
void D3D_probecentre()
{
    // This value stands if the back buffer cannot be locked or none of the three pixels is lit.
    D3D_flags.offset = 0.0f;
    if (D3D_flags.inscene) D3D_lastresult = HOST_d3dendscene(D3D_objects.device);
    D3D_flags.inscene = 0;
    D3D_colourfill(0);
    if (D3D_flags.zbuffer) D3D_depthfill();
    D3D_cachedstate(HOST_D3DRS_ALPHATESTENABLE, 0);
    D3D_cachedstate(HOST_D3DRS_ANTIALIAS, 0);
    D3D_cachedstate(HOST_D3DRS_TEXTUREHANDLE, 0);
    D3D_cachedstate(HOST_D3DRS_SHADEMODE, HOST_D3DSHADE_GOURAUD);
    // With this compare the contents of the depth buffer cannot reject a probe triangle.
    D3D_cachedstate(HOST_D3DRS_ZFUNC, HOST_D3DCMP_ALWAYS);
    // The corners are placed for pixels 0, 2 and 4, shifted by -0.5, 0 and +0.5, with a gap
    // between them so that each pixel answers for one triangle.
    D3D_probetriangle(-0.5f, -0.5f);
    D3D_probetriangle(2.0f, 0.0f);
    D3D_probetriangle(4.5f, 0.5f);

    ImageDesc image;
    HostDDSurfaceDesc desc;
    if (D3D_lockback(&image, &desc)) {
        PixelFormat rgb565 = {};
        IMG_parseformat(&rgb565, "r5 g6 b5");
        uint16_t row[6] = {};
        // Converting to 5-6-5 lets the test below be a plain nonzero check, whatever the back
        // buffer's format.
        IMG_convertrow(image.pixels, image.format, row, &rgb565, 6);
        // The first lit pixel wins. If pixel 0 is lit, a corner at -0.5 covers it, so the offset
        // becomes 0.5 and later vertices at 0.0 are moved to -0.5.
        if (row[0])
            D3D_flags.offset = 0.5f;
        else if (row[2])
            D3D_flags.offset = 0.0f;
        else if (row[4])
            D3D_flags.offset = -0.5f;
        D3D_unlockback(&desc);
    }
    D3D_lastresult = HOST_d3dbeginscene(D3D_objects.device);
    D3D_flags.inscene = 1;
}

uint32_t D3D_readcaps(const HostD3DDeviceDesc* desc)
{
    const HostD3DPrimCaps& tri = desc->tricaps;
    uint32_t caps = 0;
    if (tri.texture & HOST_D3DPTEXTURECAPS_POW2) caps |= D3DCAPS_POW2;
    if (tri.texture & HOST_D3DPTEXTURECAPS_SQUAREONLY) caps |= D3DCAPS_SQUAREONLY;
    // Both winding orders are needed for this bit; a device that culls only one of them does not
    // get it.
    if ((tri.misc & HOST_D3DPMISCCAPS_CULLCW) && (tri.misc & HOST_D3DPMISCCAPS_CULLCCW)) caps |= D3DCAPS_CULLBOTH;
    if (tri.raster & HOST_D3DPRASTERCAPS_MIPMAPLODBIAS) caps |= D3DCAPS_LODBIAS;
    if (tri.destblend & HOST_D3DPBLENDCAPS_INVSRCALPHA) caps |= D3DCAPS_INVSRCALPHA;
    if (tri.shade & HOST_D3DPSHADECAPS_ALPHAGOURAUDBLEND) caps |= D3DCAPS_GOURAUDALPHA;
    if (tri.textureaddress & HOST_D3DPTADDRESSCAPS_WRAP) caps |= D3DCAPS_WRAP;
    if (desc->devcaps & HOST_D3DDEVCAPS_TEXTURENONLOCALVIDMEM) caps |= D3DCAPS_NONLOCALTEXTURES;
    return caps;
}

// Returns 1 even for unknown states and out-of-range codes, which leave the device unchanged, so
// the result does not tell whether a value was taken.
uint32_t D3D_setstate(uint32_t state, uint32_t value)
{
    switch (state) {
    case RS_ADDRESSU:
        D3D_addressing(HOST_D3DRS_TEXTUREADDRESSU, value);
        break;
    case RS_ADDRESSV:
        D3D_addressing(HOST_D3DRS_TEXTUREADDRESSV, value);
        break;
    case RS_ANTIALIAS:
        // The requested value is ignored and antialiasing stays off.
        D3D_cachedstate(HOST_D3DRS_ANTIALIAS, 0);
        break;
    case RS_ALPHACOMPARE:
        if (value >= 8) break; // codes outside the table are not compare codes
        // Code 1 is the always-pass compare, so the test is switched off for it. Code 4 gives an
        // enabled test with HOST_D3DCMP_LESS.
        D3D_cachedstate(HOST_D3DRS_ALPHATESTENABLE, value != 1 ? 1 : 0);
        D3D_cachedstate(HOST_D3DRS_ALPHAFUNC, D3D_COMPARE[value]);
        break;
    case RS_ALPHAREF:
        D3D_cachedstate(HOST_D3DRS_ALPHAREF, value << 16);
        break;
    case RS_LODBIAS:
        D3D_cachedstate(D3DRS_MIPMAPLODBIAS, value);
        break;
    case RS_PERSPECTIVE:
        D3D_cachedstate(HOST_D3DRS_TEXTUREPERSPECTIVE, value != 0 ? 1 : 0);
        break;
    case RS_FILTER:
        D3D_filter(value);
        break;
    case RS_TEXTURE:
        D3D_texturepage(value);
        break;
    case RS_USCALE:
        // The value carries the bits of a float. Nothing is sent to the device; the scale takes
        // effect on the vertices of the next draw.
        D3D_flags.uscale = D3D_float(value);
        break;
    case RS_VSCALE:
        D3D_flags.vscale = D3D_float(value);
        break;
    case RS_DITHER:
        D3D_cachedstate(HOST_D3DRS_DITHERENABLE, value != 0 ? 1 : 0);
        break;
    case RS_CULL: {
        constexpr uint32_t MODES[3] = {HOST_D3DCULL_NONE, HOST_D3DCULL_CW, HOST_D3DCULL_CCW};
        if (value < 3) D3D_cachedstate(HOST_D3DRS_CULLMODE, MODES[value]);
        break;
    }
    case RS_DEPTHBIAS:
        D3D_cachedstate(D3DRS_ZBIAS, value);
        break;
    case RS_DEPTHWRITE:
        D3D_cachedstate(HOST_D3DRS_ZWRITEENABLE, value != 0 ? 1 : 0);
        break;
    case RS_DEPTHCOMPARE:
        if (value < 8) D3D_cachedstate(HOST_D3DRS_ZFUNC, D3D_COMPARE[value]);
        break;
    default:
        break;
    }
    return 1;
}
