// Drawing of the Direct3D stand-in: DrawPrimitive turns the device's render
// states, viewport, target, Z-buffer and texture into the rasterizer's
// terms; textures are decoded into the rasterizer's texels when they have
// changed; texture handles and loads.
#include "host/ddraw_internal.h"
#include "host/raster3d.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace {

// Scales one colour channel to 0..255 by repeating its bits downward, so a full channel becomes
// 255. The 3-bit value 101 is shifted to 10100000, then filled to 10110100 and 10110110. The
// mask's bits must be contiguous.
uint32_t widen(uint32_t pixel, uint32_t mask)
{
    // An empty mask has no bits to repeat: the fill loop below would step by 0 and not end.
    if (mask == 0) return 0;
    auto shift = static_cast<uint32_t>(std::countr_zero(mask));
    auto bits = static_cast<uint32_t>(std::popcount(mask));
    uint32_t value = (pixel & mask) >> shift;
    // Wider channels keep their top eight bits.
    if (bits >= 8) return (value >> (bits - 8)) & 255;
    uint32_t wide = value << (8 - bits);
    for (uint32_t filled = bits; filled < 8; filled += bits)
        wide |= wide >> bits;
    return wide & 255;
}

// A level's texels as 0xAARRGGBB through the chain's palette, with the
// texels inside key (when given) made transparent; made again only when
// something they depend on changed.
void decode(HostDDSurface& s, const HostDDPalette* palette, const HostDDColorKey* key)
{
    // Version 0 stands in when there is no palette; the pointer comparison below still tells the
    // two cases apart.
    uint32_t paletteversion = palette ? palette->version : 0;
    int keyed = key ? 1 : 0;
    bool samekey = !key || (s.decodedkey.low == key->low && s.decodedkey.high == key->high);
    // The size test also catches a surface that has pixels but no decoded texels yet.
    if (s.decodedversion == s.version && s.decodedkeyed == keyed && samekey && s.decodedfrom == palette &&
        s.decodedpalette == paletteversion && s.decoded.size() == size_t{s.width} * s.height)
        return;
    s.decoded.resize(size_t{s.width} * s.height);
    const HostDDPixelFormat& f = s.format;
    bool palettised = (f.flags & HOST_DDPF_PALETTEINDEXED8) != 0;
    bool alpha = (f.flags & HOST_DDPF_ALPHAPIXELS) && f.alphamask;
    uint32_t bytes = DDRAW_bytesperpixel(f);
    for (uint32_t y = 0; y < s.height; ++y) {
        // The offset is computed signed, in the pointer's width, before the pitch is applied.
        const uint8_t* row = s.pixels + static_cast<ptrdiff_t>(y) * s.pitch;
        uint32_t* out = &s.decoded[size_t{y} * s.width];
        for (uint32_t x = 0; x < s.width; ++x) {
            uint32_t raw = 0;
            // Copies just the pixel's own bytes into a zeroed word, which needs no alignment and
            // leaves the upper bytes 0. The masks then apply on a little-endian host.
            std::memcpy(&raw, row + size_t{x} * bytes, bytes);
            uint32_t argb;
            // The key is compared with the stored pixel, before widening, and both ends are
            // inclusive. On a palettised surface it is therefore a range of indices, not of
            // colours.
            if (key && raw >= key->low && raw <= key->high) {
                argb = 0;
            } else if (palettised) {
                const HostPaletteEntry* e = palette ? &palette->entries[raw & 255] : nullptr;
                // Without a palette every index decodes to opaque black.
                argb = e ? 0xFF000000u | uint32_t{e->red} << 16 | uint32_t{e->green} << 8 | e->blue : 0xFF000000u;
            } else {
                // A format without alpha needs 255 here, since widen gives 0 for an empty mask and
                // the texel would turn transparent.
                argb = (alpha ? widen(raw, f.alphamask) : 255u) << 24 | widen(raw, f.redmask) << 16 |
                       widen(raw, f.greenmask) << 8 | widen(raw, f.bluemask);
            }
            out[x] = argb;
        }
    }
    // Record what the texels were made from, for the test at the top. The old key may stay when
    // none is given, because decodedkeyed already differs from a keyed request.
    s.decodedversion = s.version;
    s.decodedkeyed = keyed;
    if (key) s.decodedkey = *key;
    s.decodedfrom = palette;
    s.decodedpalette = paletteversion;
}

// The texture of a chain: every level reads the top's palette and key.
void buildtexture(HostDDSurface* top, bool colorkey, HostRasterTexture* out)
{
    // Keying takes both the render state and a key set on the top surface; either one missing
    // leaves the texture unkeyed.
    const HostDDColorKey* key = colorkey && top->haskey ? &top->key : nullptr;
    out->levels = 0;
    out->hasalpha = (top->format.flags & HOST_DDPF_ALPHAPIXELS) && top->format.alphamask;
    out->keyed = key != nullptr;
    for (HostDDSurface* level = top; level && out->levels < HOST_RASTER_MAXLEVELS;
         level = DDRAW_attached(level, HOST_DDSCAPS_MIPMAP)) {
        decode(*level, top->palette, key);
        // Borrowed from the level's own vector, so the pointer holds only until that level is
        // decoded at another size or destroyed. The caller's lock covers the draw.
        out->texels[out->levels] = level->decoded.data();
        out->width[out->levels] = level->width;
        out->height[out->levels] = level->height;
        ++out->levels;
        // A surface without the mip-map capability is a single level, whatever is attached to it.
        if (!(level->caps & HOST_DDSCAPS_MIPMAP)) break;
    }
}

// Translates the states by value, without range checks, so the rasterizer receives whatever was
// set. The device must have a current viewport; texture is left for the caller to fill.
void buildstate(const HostD3DDevice& d, HostRasterState* r)
{
    const uint32_t* s = d.states;
    const HostD3DViewport2& vp = d.current->data;
    // The viewport's size becomes far edges: x 10 with width 300 gives 10 and 310.
    r->clip = HostRect{static_cast<int32_t>(vp.x), static_cast<int32_t>(vp.y), static_cast<int32_t>(vp.x + vp.width),
                       static_cast<int32_t>(vp.y + vp.height)};
    r->pixelcentre = d.device->info.pixelcentre;
    r->cull = s[HOST_D3DRS_CULLMODE];
    r->shade = s[HOST_D3DRS_SHADEMODE];
    r->zenable = s[HOST_D3DRS_ZENABLE] != 0;
    r->zwrite = s[HOST_D3DRS_ZWRITEENABLE] != 0;
    r->zfunc = s[HOST_D3DRS_ZFUNC];
    r->alphatest = s[HOST_D3DRS_ALPHATESTENABLE] != 0;
    r->alphafunc = s[HOST_D3DRS_ALPHAFUNC];
    r->alpharef = s[HOST_D3DRS_ALPHAREF];
    r->blend = s[HOST_D3DRS_ALPHABLENDENABLE] != 0;
    r->srcblend = s[HOST_D3DRS_SRCBLEND];
    r->destblend = s[HOST_D3DRS_DESTBLEND];
    r->specular = s[HOST_D3DRS_SPECULARENABLE] != 0;
    r->lastpixel = s[HOST_D3DRS_LASTPIXEL] != 0;
    r->textureblend = s[HOST_D3DRS_TEXTUREMAPBLEND];
    r->addressu = s[HOST_D3DRS_TEXTUREADDRESSU];
    r->addressv = s[HOST_D3DRS_TEXTUREADDRESSV];
    r->bordercolor = s[HOST_D3DRS_BORDERCOLOR];
    r->magfilter = s[HOST_D3DRS_TEXTUREMAG];
    r->minfilter = s[HOST_D3DRS_TEXTUREMIN];
    // The state holds the float's bit pattern, so it is reinterpreted, not converted. Infinities
    // and NaNs become no bias.
    r->lodbias = std::bit_cast<float>(s[HOST_D3DRS_MIPMAPLODBIAS]);
    if (!std::isfinite(r->lodbias)) r->lodbias = 0.0f;
    r->perspective = s[HOST_D3DRS_TEXTUREPERSPECTIVE] != 0;
    r->colorkey = s[HOST_D3DRS_COLORKEYENABLE] != 0;
}

// Size and format are checked before any write, so a mismatch leaves this level as it was. Rows
// are copied one by one because the pitches may differ, and memmove allows a surface to be loaded
// onto itself.
HostResult copylevel(HostDDSurface& dst, const HostDDSurface& src)
{
    if (dst.width != src.width || dst.height != src.height || !DDRAW_sameformat(dst.format, src.format))
        return HOST_D3DERR_TEXTURE_LOAD_FAILED;
    size_t rowbytes = size_t{dst.width} * DDRAW_bytesperpixel(dst.format);
    for (uint32_t y = 0; y < dst.height; ++y)
        std::memmove(dst.pixels + static_cast<ptrdiff_t>(y) * dst.pitch,
                     src.pixels + static_cast<ptrdiff_t>(y) * src.pitch, rowbytes);
    // decode reuses its texels while the version is unchanged, so new pixels must be announced.
    DDRAW_touch(&dst);
    return HOST_D3D_OK;
}

} // namespace

HostResult HOST_d3ddrawprimitive(HostD3DDevice* device, uint32_t primitive, uint32_t vertextype,
                                 const HostTLVertex* vertices, uint32_t count, uint32_t)
{
    if (!device) return HOST_DDERR_INVALIDOBJECT;
    // Null vertices are accepted only with a count of 0.
    if (vertextype != HOST_D3DVT_TLVERTEX || primitive < HOST_D3DPT_POINTLIST || primitive > HOST_D3DPT_TRIANGLEFAN ||
        (count && !vertices))
        return HOST_DDERR_INVALIDPARAMS;
    // Held until return, so the surfaces and states read below stay put while the rasterizer works
    // on their memory.
    DDrawLock lock(DDRAW_mutex());
    if (!device->current || !device->current->dataset) return HOST_D3DERR_NOCURRENTVIEWPORT;
    HostDDSurface& target = *device->target;
    if (target.lost) return HOST_DDERR_SURFACELOST;
    if (target.locked) return HOST_DDERR_SURFACEBUSY;
    HostDDSurface* z = DDRAW_attached(&target, HOST_DDSCAPS_ZBUFFER);
    if (z && z->lost) return HOST_DDERR_SURFACELOST;
    if (z && z->locked) return HOST_DDERR_SURFACEBUSY;
    // Tested after the surfaces, so an empty draw still reports a lost or locked one.
    if (count == 0) return HOST_D3D_OK;

    HostRasterTarget rt;
    rt.pixels = target.pixels;
    rt.pitch = target.pitch;
    rt.width = target.width;
    rt.height = target.height;
    rt.redmask = target.format.redmask;
    rt.greenmask = target.format.greenmask;
    rt.bluemask = target.format.bluemask;
    rt.alphamask = (target.format.flags & HOST_DDPF_ALPHAPIXELS) ? target.format.alphamask : 0;
    if (z) {
        rt.zbuffer = z->pixels;
        rt.zpitch = z->pitch;
    }
    HostRasterState state;
    buildstate(*device, &state);
    // Lives in this scope because state keeps a pointer to it through the draw.
    HostRasterTexture texture;
    uint32_t handle = device->states[HOST_D3DRS_TEXTUREHANDLE];
    // The handle is looked up again at each draw, so no pointer to a destroyed surface is kept.
    HostDDSurface* texturesurface = handle ? DDRAW_surfacebyserial(handle) : nullptr;
    if (texturesurface && (texturesurface->caps & HOST_DDSCAPS_TEXTURE)) {
        buildtexture(texturesurface, state.colorkey, &texture);
        state.texture = &texture;
    }
    HOST_rasterdraw(rt, state, primitive, vertices, count);
    // The target may itself be drawn from as a texture later, so its change is announced too.
    DDRAW_touch(&target);
    if (z) DDRAW_touch(z);
    return HOST_D3D_OK;
}

// The handle is the surface's serial, the same for every device; device is only checked for null.
HostResult HOST_d3dtexturegethandle(HostDDSurface* texture, HostD3DDevice* device, uint32_t* handle)
{
    if (!texture || !device) return HOST_DDERR_INVALIDOBJECT;
    if (!handle) return HOST_DDERR_INVALIDPARAMS;
    DDrawLock lock(DDRAW_mutex());
    if (!(texture->caps & HOST_DDSCAPS_TEXTURE)) return HOST_D3DERR_TEXTURE_NO_SUPPORT;
    *handle = texture->serial;
    return HOST_D3D_OK;
}

// Walks both mip-map chains in step and stops at the end of the shorter. A mismatch further down
// returns with the earlier levels already copied and the palette untouched.
HostResult HOST_d3dtextureload(HostDDSurface* dst, HostDDSurface* src)
{
    if (!dst || !src) return HOST_DDERR_INVALIDOBJECT;
    DDrawLock lock(DDRAW_mutex());
    if (dst->lost || src->lost) return HOST_DDERR_SURFACELOST;
    if (dst->locked || src->locked) return HOST_DDERR_SURFACEBUSY;
    HostResult injected;
    // An injected failure returns before anything is copied.
    if (DDRAW_fault(HOST_DDFAULT_TEXTURELOAD, &injected)) return injected;
    HostDDSurface* d = dst;
    HostDDSurface* s = src;
    while (d && s) {
        HostResult result = copylevel(*d, *s);
        if (HOST_failed(result)) return result;
        d = DDRAW_attached(d, HOST_DDSCAPS_MIPMAP);
        s = DDRAW_attached(s, HOST_DDSCAPS_MIPMAP);
    }
    // A shared palette needs no copy, and memcpy must not be given overlapping memory.
    if (dst->palette && src->palette && dst->palette != src->palette) {
        std::memcpy(dst->palette->entries, src->palette->entries, sizeof dst->palette->entries);
        // Makes decode rebuild the textures that read this palette.
        ++dst->palette->version;
    }
    return HOST_D3D_OK;
}

HostResult HOST_d3dtexturepalettechanged(HostDDSurface* texture, uint32_t, uint32_t)
{
    return texture ? HOST_D3D_OK : HOST_DDERR_INVALIDOBJECT;
}
