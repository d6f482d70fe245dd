// The span routines of the catalogue, one instantiation per mode, depth,
// colour key and dither.  Each reads its patched constants once, then walks
// the texels with 8.32 accumulators: the 8-bit column (or row) above a 32-bit
// fraction, so that adding the step carries the fraction into the column and
// the column wraps within the page.
#pragma once

#include "graphics/palette.h"
#include "raster/setup.h"
#include "raster/spans.h"

#include <cstdint>
#include <cstring>

namespace spankernel {

inline uint16_t load16(const uint8_t* p)
{
    uint16_t value;
    std::memcpy(&value, p, 2);
    return value;
}

inline void store16(uint8_t* p, uint16_t value)
{
    std::memcpy(p, &value, 2);
}

// Each channel of a 16-bit pixel as an 8-bit value, changed by f, packed back.
template <typename F>
inline uint16_t perchannel(uint32_t pixel, const SpanConstants& c, F f)
{
    uint32_t c0 = ((pixel & c.masks[0]) << c.shifts[0]) & 0xFF;
    uint32_t c1 = ((pixel & c.masks[1]) >> c.shifts[1]) & 0xFF;
    uint32_t c2 = ((pixel & c.masks[2]) >> c.shifts[2]) & 0xFF;
    uint32_t out = ((f(c0) >> c.shifts[0]) & c.masks[0]) | ((f(c1) << c.shifts[1]) & c.masks[1]) |
                   ((f(c2) << c.shifts[2]) & c.masks[2]);
    return static_cast<uint16_t>(out);
}

template <int Mode, bool Wide, bool Keyed, bool Dither>
struct SpanKernel {
    static SpanConstants constants;

    static void run(const SpanRun* r)
    {
        const SpanConstants c = constants;
        const uint8_t* page = r->page;
        uint64_t u = (uint64_t{r->u} << 32) | r->ufrac;
        uint64_t v = (uint64_t{r->v} << 32) | r->vfrac;
        const uint64_t du = (uint64_t{c.dudxwhole} << 32) | c.dudxfrac;
        const uint64_t dv = (uint64_t{c.dvdxwhole} << 32) | c.dvdxfrac;
        uint8_t* out = r->destination;
        uint32_t parity = r->parity;
        int32_t shade = r->shade;
        const int32_t shadestep = r->shadestep;
        const uint8_t key = c.key;
        const uint8_t* fixed = c.shadetable;
        const uint8_t* curve = c.curverow;
        constexpr uint32_t step = Wide ? 2 : 1;
        // The second byte of a dithered entry on even parity, else the third.
        const uint32_t dither = Dither ? 1 + parity : 0;

        for (uint32_t i = r->count; i != 0; --i, out += step) {
            const uint8_t t = page[((v >> 24) & 0xFF00) | ((u >> 32) & 0xFF)];
            u += du;
            v += dv;
            uint32_t pick = dither;
            if constexpr (Dither && !Wide) {
                pick = 1 + parity;
                parity ^= 1;
            }
            uint32_t level = 0;
            if constexpr (Mode == RAST_MODESHADE) {
                level = static_cast<uint32_t>(shade >> 16) & 31;
                shade = static_cast<int32_t>(static_cast<uint32_t>(shade) + static_cast<uint32_t>(shadestep));
            }
            if constexpr (Keyed)
                if (t == key) continue;

            if constexpr (Mode == RAST_MODECOPY) {
                if constexpr (Wide)
                    store16(out, PAL_pixels[t]);
                else
                    *out = t;
            } else if constexpr (Mode == RAST_MODEMODULATE) {
                const uint8_t l = curve[t];
                if constexpr (Wide)
                    store16(out, perchannel(load16(out), c, [&](uint32_t x) { return uint32_t{PAL_shaderamp[l][x]}; }));
                else
                    *out = PAL_shadebyindex[*out][l];
            } else if constexpr (Mode == RAST_MODEFIXEDSHADE || Mode == RAST_MODESHADE) {
                const uint8_t* entry = Mode == RAST_MODESHADE ? &PAL_shadepairs[level][t][0] : fixed + 3 * t;
                const uint8_t index = entry[pick];
                if constexpr (Wide)
                    store16(out, PAL_pixels[index]);
                else
                    *out = index;
            } else {
                static_assert(Mode == RAST_MODEADD && Wide);
                const int32_t add = static_cast<int8_t>(t);
                store16(out, perchannel(load16(out), c, [&](uint32_t x) {
                            int32_t sum = static_cast<int32_t>(x) + add;
                            if (sum < 0 || sum > 255) sum = add < 0 ? 0 : 255;
                            return static_cast<uint32_t>(sum);
                        }));
            }
        }
    }
};

template <int Mode, bool Wide, bool Keyed, bool Dither>
SpanConstants SpanKernel<Mode, Wide, Keyed, Dither>::constants{};

} // namespace spankernel
