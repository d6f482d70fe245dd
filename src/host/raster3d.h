// The rasterizer of the Direct3D stand-in: draws pre-transformed screen
// triangles, lines and points into a 16-bit target with a 16-bit Z-buffer.
// Coverage is exact: vertices snap to 1/16 pixel and a pixel is drawn when its
// sample point lies inside the triangle, or on a top or left edge (so shared
// edges are drawn once).  Texturing is perspective-correct, colours are
// Gouraud-interpolated in screen space, textures are sampled point or
// bilinear (with a mip-map level chosen per triangle), addressed by wrap,
// mirror, clamp or border, and pixels go through the alpha test, the Z test,
// blending and the Z write as Direct3D orders them.  Output channels are
// truncated to the target's widths (no dithering, no fog).
#pragma once

#include "host/d3d.h"

#include <cstdint>

constexpr uint32_t HOST_RASTER_MAXLEVELS = 12;

// A texture as the rasterizer reads it: the texels of each mip-map level as
// 0xAARRGGBB, rows without gaps.
struct HostRasterTexture {
    uint32_t levels = 0;
    const uint32_t* texels[HOST_RASTER_MAXLEVELS] = {};
    uint32_t width[HOST_RASTER_MAXLEVELS] = {};
    uint32_t height[HOST_RASTER_MAXLEVELS] = {};
    bool hasalpha = false; // without, texels have alpha 255 and blends take the vertex alpha
    bool keyed = false;    // colour-keyed texels (0x00000000) are not drawn
};

struct HostRasterTarget {
    uint8_t* pixels = nullptr; // 16-bit pixels
    int32_t pitch = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t redmask = 0xF800;
    uint32_t greenmask = 0x07E0;
    uint32_t bluemask = 0x001F;
    uint32_t alphamask = 0;
    uint8_t* zbuffer = nullptr; // 16-bit depths, or null
    int32_t zpitch = 0;
};

// The render states as the rasterizer takes them (values as in d3d.h).
struct HostRasterState {
    HostRect clip{0, 0, 0, 0}; // pixels drawn: left <= x < right, top <= y < bottom
    float pixelcentre = 0.0f;  // where pixel x is sampled: x + pixelcentre
    uint32_t cull = HOST_D3DCULL_CCW;
    uint32_t shade = HOST_D3DSHADE_GOURAUD;
    bool zenable = false;
    bool zwrite = true;
    uint32_t zfunc = HOST_D3DCMP_LESSEQUAL;
    bool alphatest = false;
    uint32_t alphafunc = HOST_D3DCMP_ALWAYS;
    uint32_t alpharef = 0; // 16.16 in alpha units
    bool blend = false;
    uint32_t srcblend = HOST_D3DBLEND_ONE;
    uint32_t destblend = HOST_D3DBLEND_ZERO;
    bool specular = false;
    bool lastpixel = true;
    const HostRasterTexture* texture = nullptr; // null: untextured
    uint32_t textureblend = HOST_D3DTBLEND_MODULATE;
    uint32_t addressu = HOST_D3DTADDRESS_WRAP;
    uint32_t addressv = HOST_D3DTADDRESS_WRAP;
    uint32_t bordercolor = 0; // 0xAARRGGBB
    uint32_t magfilter = HOST_D3DFILTER_NEAREST;
    uint32_t minfilter = HOST_D3DFILTER_NEAREST;
    float lodbias = 0.0f;
    bool perspective = true;
    bool colorkey = false; // honour the texture's colour key
    bool general = false;  // tests: only the general span routines (the fast ones must draw the same)
};

// Draws count vertices as the primitive type (HOST_D3DPT_*).  Triangles with
// a corner that is not finite or lies more than 2^22 pixels out are dropped.
void HOST_rasterdraw(const HostRasterTarget& target, const HostRasterState& state, uint32_t primitive,
                     const HostTLVertex* vertices, uint32_t count);

// What the rasterizer has done since start-up: the time inside
// HOST_rasterdraw and the pixels of the triangles' spans (benchmarks).
struct HostRasterStats {
    uint64_t nanoseconds;
    uint64_t pixels;
};
extern HostRasterStats HOST_rasterstats;
