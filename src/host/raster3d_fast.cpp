// Which routines serve a draw: the wide routines take the common cases (a
// 5-6-5 target, untextured or modulated textures without a second mip-map
// level, addressing by clamp or power-of-two mask, no blend or source-alpha
// over), eight pixels a step where the processor has AVX2 and four with the
// SSE2 every x86-64 processor has.
#include "host/cpu.h"
#include "host/raster3d_internal.h"

#include <cstdio>
#include <cstdlib>

void RASTER_outofreach(int32_t y, int32_t x0, int32_t x1)
{
    std::fprintf(stderr, "rasterizer: a span of row %d, pixels %d to %d, reaches past its target\n", y, x0, x1);
    std::abort();
}

WideRoutines RASTER_wideroutines(const RasterContext& c, int filter, int addressing, bool ztest, int blendkind)
{
    bool f565 = c.red.mask == 0xF800 && c.green.mask == 0x07E0 && c.blue.mask == 0x001F && c.alpha.mask == 0;
    if (c.state->general || !f565 || blendkind > 1) return {};
    if (filter != RASTER_TEXNONE) {
        if (addressing == RASTER_ADDRMODES || c.texels1) return {};
        if (c.textureblend != HOST_D3DTBLEND_MODULATE && c.textureblend != HOST_D3DTBLEND_MODULATEALPHA) return {};
    }
    int zmode = !ztest ? RASTER_ZNONE : c.zfunc == HOST_D3DCMP_LESSEQUAL ? RASTER_ZLESSEQUAL : RASTER_ZANY;
    if (HOST_cpuinfo().avx2) {
        WideRoutines wide = RASTER_wideroutines8(filter, addressing, zmode, blendkind);
        if (wide.span) return wide;
    }
    return RASTER_wideroutines4(filter, addressing, zmode, blendkind);
}

RasterRowsFn RASTER_rowsroutine(const RasterContext& c, int filter, int addressing, bool ztest, int blendkind)
{
    return RASTER_wideroutines(c, filter, addressing, ztest, blendkind).rows;
}
