// What the two halves of the rasterizer share: the set-up (primitives,
// coverage, attribute planes) hands spans of pixels to the span routines
// (texturing, tests, blending, output), one routine per combination of the
// costly features.  Not for callers.
#pragma once

#include "host/raster3d.h"

#include <cstdint>

// Attributes at a pixel, and their steps from one pixel to the next.  z is
// 16.16 in 0..65535; u and v are in 1/256 texels of the triangle's mip-map
// level, multiplied by rhw when the texture is sampled perspective-correct;
// colours are 16.16 in 0..255.  Start values carry a small bias, so that the
// integer part stays in range along a span without clamping.
struct RasterAttrs {
    uint32_t z;
    float rhw;
    float u;
    float v;
    uint32_t r, g, b, a; // stepped with wrapping, so that no step can overflow
    uint32_t sr, sg, sb; // specular
};

// A channel of the target's pixels: value >> drop << shift, within mask.
struct RasterChannel {
    uint32_t mask;
    uint32_t shift;
    uint32_t bits;
    uint32_t drop; // 8 - bits
};

// One draw call's constants and the current triangle's texture levels.
struct RasterContext {
    const HostRasterTarget* target;
    const HostRasterState* state;
    RasterChannel red, green, blue, alpha;
    bool alphapass[256]; // the alpha test's answer for each alpha (filled with the test on)
    bool zwrite;
    uint32_t zfunc;
    bool specular;
    bool keyed; // the colour key is honoured for this texture
    bool texalpha;
    uint32_t textureblend;
    uint32_t srcblend, destblend;
    // Texture level(s) of the current triangle: level 0 is sampled with
    // coordinates as given, level 1 (when texels1 is set) with coordinates
    // halved, mixed by mipmix / 256.
    const uint32_t* texels0;
    int32_t width0, height0;
    const uint32_t* texels1;
    int32_t width1, height1;
    uint32_t mipmix;
    uint32_t addressu, addressv;
    uint32_t bordercolor;
    bool alphatest;
};

using RasterSpanFn = void (*)(const RasterContext& c, int32_t y, int32_t x0, int32_t x1, RasterAttrs at,
                              const RasterAttrs& step);

// A span of a triangle: pixels x0 <= x < x1 of row y, attributes at x0.
struct RasterRow {
    int32_t y, x0, x1;
    RasterAttrs at;
};

// Draws the spans of one triangle (one step for all of them).
using RasterRowsFn = void (*)(const RasterContext& c, const RasterRow* rows, int count, const RasterAttrs& step);

struct WideRoutines {
    RasterSpanFn span;
    RasterRowsFn rows;
};

enum : int { RASTER_TEXNONE = 0, RASTER_TEXPOINT = 1, RASTER_TEXBILINEAR = 2 };

// How a triangle's texel indices are brought into the texture: clamped (the
// clamp mode, or any mode when every index of the triangle lies inside),
// masked (wrapping a power-of-two size), or by the addressing modes.
enum : int { RASTER_ADDRCLAMP = 0, RASTER_ADDRMASK = 1, RASTER_ADDRMODES = 2 };

// How the wide routines test depths: not at all, by any compare function,
// or by less-or-equal (the usual one), which takes one compare.
enum : int { RASTER_ZNONE = 0, RASTER_ZANY = 1, RASTER_ZLESSEQUAL = 2 };

// The span routine for the context's target, a texture filter (RASTER_TEX*)
// and addressing (RASTER_ADDR*), with or without the Z test, and a blend
// kind (0 none, 1 source alpha over, 2 any other).
RasterSpanFn RASTER_spanroutine(const RasterContext& c, int filter, int addressing, bool ztest, int blend);
// The same case's routine for a triangle's spans, or null where the spans go
// one by one to the span routine.
RasterRowsFn RASTER_rowsroutine(const RasterContext& c, int filter, int addressing, bool ztest, int blend);
// The routines for the cases the wide routines serve (bit for bit the
// results of the general ones), or nulls.
WideRoutines RASTER_wideroutines(const RasterContext& c, int filter, int addressing, bool ztest, int blend);
// Ends the program with a message: a wide routine was handed a span that
// reaches past its target's rows (a fault in the set-up above them).
[[noreturn]] void RASTER_outofreach(int32_t y, int32_t x0, int32_t x1);
// The wide routines by lane count, for a case RASTER_wideroutines has
// checked, ztest one of RASTER_Z*; the eight-lane ones are null where the
// build has no AVX2 code.
WideRoutines RASTER_wideroutines4(int filter, int addressing, int ztest, int blend);
WideRoutines RASTER_wideroutines8(int filter, int addressing, int ztest, int blend);
