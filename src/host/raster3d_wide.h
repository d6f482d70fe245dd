// The rasterizer's wide span routines: the cases of the fast routines (a
// 5-6-5 target, untextured or modulated textures without a second mip-map
// level, addressing by clamp or power-of-two mask, no blend or source-alpha
// over), N pixels a step in the lanes of one vector.  Every lane computes
// what the general span routine computes for its pixel, bit for bit: the
// integer attributes step exactly, and the floating-point ones are added up
// pixel by pixel in the general routine's order before they are spread over
// the lanes.
//
// Included by one file per instruction set, each instantiating one lane
// count: everything here has internal linkage, so the copies compiled for
// different processors never mix.
#pragma once

#include "host/raster3d_internal.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#include <emmintrin.h>
#if defined(__AVX2__)
#include <immintrin.h>
#endif

namespace {

#define WIDE_INLINE [[gnu::always_inline]] inline

template <int N>
struct Lanes {
    typedef int32_t i32 __attribute__((vector_size(4 * N)));
    typedef uint32_t u32 __attribute__((vector_size(4 * N)));
    typedef float f32 __attribute__((vector_size(4 * N)));
    typedef uint16_t u16 __attribute__((vector_size(2 * N)));
    typedef uint16_t h16 __attribute__((vector_size(4 * N))); // two halves a lane
};

// Whether any lane of a mask (lanes 0 or all ones) is set.
template <int N>
WIDE_INLINE bool wideany(typename Lanes<N>::i32 mask)
{
#if defined(__AVX2__)
    if constexpr (N == 8) {
        __m256i m = __builtin_bit_cast(__m256i, mask);
        return !_mm256_testz_si256(m, m);
    }
#endif
    if constexpr (N == 4) {
        return _mm_movemask_epi8(__builtin_bit_cast(__m128i, mask)) != 0;
    } else {
        bool any = false;
        for (int k = 0; k < N; ++k)
            any |= mask[k] != 0;
        return any;
    }
}

// Texel indices into the level: clamped to its edges or masked to its
// power-of-two size.
template <int N, int ADDR>
WIDE_INLINE typename Lanes<N>::i32 wideaxis(typename Lanes<N>::i32 i, int32_t size)
{
    if constexpr (ADDR == RASTER_ADDRCLAMP) {
        const typename Lanes<N>::i32 zero{}, last = zero + (size - 1);
        i = i < zero ? zero : i;
        return i > last ? last : i;
    } else {
        return i & (size - 1);
    }
}

// The gather instruction serves bilinear fetches (four a pixel) best; one
// fetch a pixel goes faster through plain loads.
template <int N, bool GATHER>
WIDE_INLINE typename Lanes<N>::u32 widegather(const uint32_t* texels, typename Lanes<N>::i32 at)
{
#if defined(__AVX2__)
    if constexpr (N == 8 && GATHER) {
        __m256i t = _mm256_i32gather_epi32(reinterpret_cast<const int*>(texels), __builtin_bit_cast(__m256i, at), 4);
        return __builtin_bit_cast(typename Lanes<N>::u32, t);
    }
#endif
    typename Lanes<N>::u32 t;
    for (int k = 0; k < N; ++k)
        t[k] = texels[at[k]];
    return t;
}

// widthshift: log2 of the width, for masked addressing.
template <int N, int ADDR, bool GATHER>
WIDE_INLINE typename Lanes<N>::u32 widefetch(const uint32_t* texels, int32_t width, int32_t height, int32_t widthshift,
                                             typename Lanes<N>::i32 x, typename Lanes<N>::i32 y)
{
    typename Lanes<N>::i32 row = wideaxis<N, ADDR>(y, height);
    if constexpr (ADDR == RASTER_ADDRMASK)
        row <<= widthshift;
    else
        row *= width;
    return widegather<N, GATHER>(texels, row + wideaxis<N, ADDR>(x, width));
}

// a + (b - a) * f / 256 on each byte of two 0xAARRGGBB colours, f in 0..255
// and given in both halves of its lane (f | f << 16).  Every product and sum
// stays below 65536, so the 16-bit halves of a lane work it out apart.
template <int N>
WIDE_INLINE typename Lanes<N>::u32 widemix(typename Lanes<N>::u32 a, typename Lanes<N>::u32 b, typename Lanes<N>::u32 f)
{
    using u32 = typename Lanes<N>::u32;
    using h16 = typename Lanes<N>::h16;
    const h16 f16 = __builtin_bit_cast(h16, f), g16 = 256 - f16;
    auto half = [&](u32 x) { return __builtin_bit_cast(h16, x & 0x00FF00FFu); };
    h16 rb = (half(a) * g16 + half(b) * f16) >> 8;
    h16 ag = (half(a >> 8) * g16 + half(b >> 8) * f16) >> 8;
    return __builtin_bit_cast(u32, rb) | __builtin_bit_cast(u32, ag) << 8;
}

// Two texels side by side from each lane's index: left gets the texel at
// the index, right the one after it.
template <int N>
WIDE_INLINE void widepairs(const uint32_t* texels, typename Lanes<N>::i32 at, typename Lanes<N>::u32& left,
                           typename Lanes<N>::u32& right)
{
#if defined(__AVX2__)
    if constexpr (N == 8) {
        // The indices of pixels 0 1 4 5 go to the first gather and 2 3 6 7
        // to the second, so that picking the even and odd 32-bit halves of
        // the two results puts the pixels back in order.
        __m256i order = _mm256_permute4x64_epi64(__builtin_bit_cast(__m256i, at), 0xD8);
        const auto* base = reinterpret_cast<const long long*>(texels);
        __m256 first = _mm256_castsi256_ps(_mm256_i32gather_epi64(base, _mm256_castsi256_si128(order), 4));
        __m256 second = _mm256_castsi256_ps(_mm256_i32gather_epi64(base, _mm256_extracti128_si256(order, 1), 4));
        left = __builtin_bit_cast(typename Lanes<N>::u32, _mm256_shuffle_ps(first, second, 0x88));
        right = __builtin_bit_cast(typename Lanes<N>::u32, _mm256_shuffle_ps(first, second, 0xDD));
        return;
    }
#endif
    for (int k = 0; k < N; ++k) {
        uint32_t pair[2];
        std::memcpy(pair, texels + at[k], sizeof pair);
        left[k] = pair[0];
        right[k] = pair[1];
    }
}

// su and sv in 1/256 texels.
template <int N, int FILTER, int ADDR>
WIDE_INLINE typename Lanes<N>::u32 widesample(const RasterContext& c, int32_t widthshift, typename Lanes<N>::i32 su,
                                              typename Lanes<N>::i32 sv)
{
    using i32 = typename Lanes<N>::i32;
    using u32 = typename Lanes<N>::u32;
    if constexpr (FILTER == RASTER_TEXPOINT) {
        return widefetch<N, ADDR, false>(c.texels0, c.width0, c.height0, widthshift, su >> 8, sv >> 8);
    } else {
        su -= 128;
        sv -= 128;
        i32 iu = su >> 8, iv = sv >> 8;
        auto fu = __builtin_bit_cast(u32, su & 255);
        auto fv = __builtin_bit_cast(u32, sv & 255);
        fu |= fu << 16;
        fv |= fv << 16;
        // Where every lane's right column follows its left one in memory
        // (all but the texture's edges), each row's two texels come in one
        // 64-bit fetch.
        i32 x0 = wideaxis<N, ADDR>(iu, c.width0), x1 = wideaxis<N, ADDR>(iu + 1, c.width0);
        i32 y0 = wideaxis<N, ADDR>(iv, c.height0), y1 = wideaxis<N, ADDR>(iv + 1, c.height0);
        if constexpr (ADDR == RASTER_ADDRMASK) {
            y0 <<= widthshift;
            y1 <<= widthshift;
        } else {
            y0 *= c.width0;
            y1 *= c.width0;
        }
        u32 topleft, topright, bottomleft, bottomright;
        if (!wideany<N>(x1 != x0 + 1)) {
            widepairs<N>(c.texels0, y0 + x0, topleft, topright);
            widepairs<N>(c.texels0, y1 + x0, bottomleft, bottomright);
        } else {
            topleft = widegather<N, true>(c.texels0, y0 + x0);
            topright = widegather<N, true>(c.texels0, y0 + x1);
            bottomleft = widegather<N, true>(c.texels0, y1 + x0);
            bottomright = widegather<N, true>(c.texels0, y1 + x1);
        }
        u32 top = widemix<N>(topleft, topright, fu);
        u32 bottom = widemix<N>(bottomleft, bottomright, fu);
        return widemix<N>(top, bottom, fv);
    }
}

// A texture coordinate in 1/256 texels, kept inside the conversion's range
// (a value that is not a number goes to the low end); the floor, or the
// truncation when clamping (they differ only below 0, which clamps to 0).
template <int N, int ADDR>
WIDE_INLINE typename Lanes<N>::i32 widecoordinate(typename Lanes<N>::f32 value)
{
    using f32 = typename Lanes<N>::f32;
    using i32 = typename Lanes<N>::i32;
#if defined(__AVX2__)
    if constexpr (N == 8) {
        // max answers its second operand when the first is not a number.
        __m256 inside = _mm256_min_ps(_mm256_max_ps(__builtin_bit_cast(__m256, value), _mm256_set1_ps(-1073741824.0f)),
                                      _mm256_set1_ps(1073741824.0f));
        if constexpr (ADDR != RASTER_ADDRCLAMP) inside = _mm256_floor_ps(inside);
        return __builtin_bit_cast(i32, _mm256_cvttps_epi32(inside));
    }
#endif
    const f32 lo = f32{} - 1073741824.0f, hi = f32{} + 1073741824.0f;
    value = lo < value ? value : lo;
    value = hi < value ? hi : value;
    auto truncated = __builtin_convertvector(value, i32);
    if constexpr (ADDR == RASTER_ADDRCLAMP) return truncated;
    return truncated + (value < __builtin_convertvector(truncated, f32));
}

// count 16-bit values, the lanes past them 0; nothing past them is touched.
template <int N>
WIDE_INLINE typename Lanes<N>::i32 wideload16(const uint8_t* at, int count)
{
    typename Lanes<N>::u16 v{};
    if (count == N)
        std::memcpy(&v, at, sizeof v);
    else
        for (int k = 0; k < count; ++k)
            std::memcpy(reinterpret_cast<uint16_t*>(&v) + k, at + 2 * k, 2);
    return __builtin_convertvector(v, typename Lanes<N>::i32);
}

template <int N>
WIDE_INLINE void widestore16(uint8_t* at, typename Lanes<N>::i32 value, int count)
{
    auto v = __builtin_convertvector(value, typename Lanes<N>::u16);
    if (count == N)
        std::memcpy(at, &v, sizeof v);
    else
        for (int k = 0; k < count; ++k)
            std::memcpy(at + 2 * k, reinterpret_cast<const uint16_t*>(&v) + k, 2);
}

// A 5-6-5 pixel's channel widened to 8 bits by repeating its top bits.
template <int N>
WIDE_INLINE typename Lanes<N>::u32 widen565(typename Lanes<N>::u32 value, uint32_t bits)
{
    return (value << (8 - bits)) | (value >> (2 * bits - 8));
}

// What stays the same over a draw's rows: the texture, the tests, and each
// integer attribute's steps to the lanes and from one group to the next.
template <int N>
struct WideConstants {
    using u32 = typename Lanes<N>::u32;
    using i32 = typename Lanes<N>::i32;
    i32 lane;
    i32 zless, zequal, zgreater;
    u32 z, r, g, b, a, sr, sg, sb; // lane k: k steps
    uint32_t zgroup, rgroup, ggroup, bgroup, agroup, srgroup, sggroup, sbgroup;
    int32_t wholeto;
    int32_t widthshift; // log2 of a power-of-two texture width
    bool zwrite, keyed, specular, alphatest, texturealpha, vertexalpha;

    WIDE_INLINE WideConstants(const RasterContext& c, const RasterAttrs& step, bool ztest)
    {
        for (int k = 0; k < N; ++k)
            lane[k] = k;
        const u32 ulane = __builtin_bit_cast(u32, lane);
        // Never is 0, less 1, equal 2, ... always 7: bit 0 answers less,
        // bit 1 equal, bit 2 greater.
        uint32_t answers = c.zfunc >= HOST_D3DCMP_NEVER && c.zfunc <= HOST_D3DCMP_ALWAYS ? c.zfunc - 1 : 7;
        zless = i32{} - static_cast<int32_t>(answers & 1);
        zequal = i32{} - static_cast<int32_t>((answers >> 1) & 1);
        zgreater = i32{} - static_cast<int32_t>((answers >> 2) & 1);
        // Wrapping, as the general routine's additions wrap.
        z = ulane * step.z;
        r = ulane * step.r;
        g = ulane * step.g;
        b = ulane * step.b;
        a = ulane * step.a;
        sr = ulane * step.sr;
        sg = ulane * step.sg;
        sb = ulane * step.sb;
        zgroup = step.z * N;
        rgroup = step.r * N;
        ggroup = step.g * N;
        bgroup = step.b * N;
        agroup = step.a * N;
        srgroup = step.sr * N;
        sggroup = step.sg * N;
        sbgroup = step.sb * N;
        // A group that ends past its span but inside the rows' memory is
        // read and written whole, its extra pixels written back as they were.
        const HostRasterTarget& target = *c.target;
        wholeto = target.pitch / 2;
        if (ztest && target.zpitch / 2 < wholeto) wholeto = target.zpitch / 2;
        widthshift = c.width0 > 0 ? __builtin_ctz(static_cast<uint32_t>(c.width0)) : 0;
        zwrite = c.zwrite;
        keyed = c.keyed;
        specular = c.specular;
        alphatest = c.alphatest;
        texturealpha = c.textureblend == HOST_D3DTBLEND_MODULATE && c.texalpha;
        vertexalpha = c.textureblend == HOST_D3DTBLEND_MODULATE && !c.texalpha;
    }
};

template <int N, int FILTER, int ADDR, bool ZTEST, int BLEND>
WIDE_INLINE void widerow(const RasterContext& c, const WideConstants<N>& k, const RasterRow& span,
                         const RasterAttrs& step)
{
    using u32 = typename Lanes<N>::u32;
    using i32 = typename Lanes<N>::i32;
    using f32 = typename Lanes<N>::f32;
    const HostRasterTarget& target = *c.target;
    const int32_t x0 = span.x0, x1 = span.x1;
    uint8_t* row = target.pixels + static_cast<ptrdiff_t>(span.y) * target.pitch;
    uint8_t* zrow = ZTEST ? target.zbuffer + static_cast<ptrdiff_t>(span.y) * target.zpitch : nullptr;
    const RasterAttrs& at = span.at;
    const u32 max255 = u32{} + 255;
    u32 z = at.z + k.z, r = at.r + k.r, g = at.g + k.g, b = at.b + k.b, a = at.a + k.a;
    u32 sr = at.sr + k.sr, sg = at.sg + k.sg, sb = at.sb + k.sb;
    // The floating-point attributes are added up pixel by pixel, in the
    // general routine's order: lane k of the first group by k additions, and
    // a group's lanes from the last group's by N more additions in each lane
    // (lane k then holds the value k + N additions in, as it must).  A v or
    // rhw whose step is 0 keeps its start value all along the span (a start
    // of 0 would turn from -0 to +0, and is left to the additions); 1 / rhw
    // is then worked out once.
    f32 lu{}, lv{}, lw{}, w{};
    bool heldv = false, heldw = false;
    if constexpr (FILTER != RASTER_TEXNONE) {
        heldv = step.v == 0.0f && at.v != 0.0f;
        heldw = step.rhw == 0.0f && at.rhw != 0.0f;
        float u = at.u, v = at.v, rhw = at.rhw;
#pragma GCC unroll 8
        for (int j = 0; j < N; ++j) {
            lu[j] = u;
            u += step.u;
        }
        if (heldv) {
            lv = f32{} + at.v;
        } else {
#pragma GCC unroll 8
            for (int j = 0; j < N; ++j) {
                lv[j] = v;
                v += step.v;
            }
        }
        if (heldw) {
            lw = f32{} + at.rhw;
            w = 1.0f / lw;
        } else {
#pragma GCC unroll 8
            for (int j = 0; j < N; ++j) {
                lw[j] = rhw;
                rhw += step.rhw;
            }
        }
    }

    for (int32_t x = x0; x < x1; x += N) {
        const int count = x + N <= k.wholeto ? N : x1 - x < N ? x1 - x : N;
        i32 alive = k.lane < x1 - x;
        i32 depth = __builtin_bit_cast(i32, z >> 16);
        i32 stored{};
        if constexpr (ZTEST) {
            stored = wideload16<N>(zrow + 2 * x, count);
            alive &= (k.zless & (depth < stored)) | (k.zequal & (depth == stored)) | (k.zgreater & (depth > stored));
        }
        u32 outr = (r >> 16) & 255, outg = (g >> 16) & 255, outb = (b >> 16) & 255, outa = (a >> 16) & 255;
        if constexpr (FILTER != RASTER_TEXNONE) {
            if (!heldw) w = 1.0f / lw;
            u32 t = widesample<N, FILTER, ADDR>(c, k.widthshift, widecoordinate<N, ADDR>(lu * w),
                                                widecoordinate<N, ADDR>(lv * w));
#pragma GCC unroll 8
            for (int j = 0; j < N; ++j)
                lu += step.u;
            if (!heldv) {
#pragma GCC unroll 8
                for (int j = 0; j < N; ++j)
                    lv += step.v;
            }
            if (!heldw) {
#pragma GCC unroll 8
                for (int j = 0; j < N; ++j)
                    lw += step.rhw;
            }
            u32 ta = t >> 24;
            if (k.keyed) alive &= __builtin_bit_cast(i32, ta) != 0;
            u32 alpha = k.texturealpha ? ta : k.vertexalpha ? outa : (ta * (outa + 1)) >> 8;
            outr = (((t >> 16) & 255) * (outr + 1)) >> 8;
            outg = (((t >> 8) & 255) * (outg + 1)) >> 8;
            outb = ((t & 255) * (outb + 1)) >> 8;
            outa = alpha;
        }
        if (k.specular) {
            outr += (sr >> 16) & 255;
            outg += (sg >> 16) & 255;
            outb += (sb >> 16) & 255;
            outr = outr > max255 ? max255 : outr;
            outg = outg > max255 ? max255 : outg;
            outb = outb > max255 ? max255 : outb;
            sr += k.srgroup;
            sg += k.sggroup;
            sb += k.sbgroup;
        }
        if (k.alphatest) {
            for (int j = 0; j < N; ++j)
                if (!c.alphapass[outa[j]]) alive[j] = 0;
        }
        z += k.zgroup;
        r += k.rgroup;
        g += k.ggroup;
        b += k.bgroup;
        a += k.agroup;

        uint8_t* pixels = row + 2 * x;
        i32 old = wideload16<N>(pixels, count);
        if constexpr (BLEND == 1) {
            u32 dest = __builtin_bit_cast(u32, old);
            u32 inv = 255 - outa;
            auto over = [&](u32 source, u32 d) {
                u32 sum = source * outa + d * inv + 128;
                return (sum + (sum >> 8)) >> 8;
            };
            outr = over(outr, widen565<N>(dest >> 11, 5));
            outg = over(outg, widen565<N>((dest >> 5) & 63, 6));
            outb = over(outb, widen565<N>(dest & 31, 5));
        }
        i32 pixel = __builtin_bit_cast(i32, (outr & 0xF8) << 8 | (outg & 0xFC) << 3 | outb >> 3);
        widestore16<N>(pixels, alive ? pixel : old, count);
        if constexpr (ZTEST) {
            if (k.zwrite) widestore16<N>(zrow + 2 * x, alive ? depth : stored, count);
        }
    }
}

template <int N, int FILTER, int ADDR, bool ZTEST, int BLEND>
void widerows(const RasterContext& c, const RasterRow* rows, int count, const RasterAttrs& step)
{
    const WideConstants<N> k(c, step, ZTEST);
    for (int i = 0; i < count; ++i)
        widerow<N, FILTER, ADDR, ZTEST, BLEND>(c, k, rows[i], step);
}

template <int N, int FILTER, int ADDR, bool ZTEST, int BLEND>
void widespan(const RasterContext& c, int32_t y, int32_t x0, int32_t x1, RasterAttrs at, const RasterAttrs& step)
{
    const RasterRow row{y, x0, x1, at};
    widerows<N, FILTER, ADDR, ZTEST, BLEND>(c, &row, 1, step);
}

template <int N, int FILTER, int ADDR, bool ZTEST>
WideRoutines widebyblend(int blendkind)
{
    if (blendkind == 0) return {&widespan<N, FILTER, ADDR, ZTEST, 0>, &widerows<N, FILTER, ADDR, ZTEST, 0>};
    return {&widespan<N, FILTER, ADDR, ZTEST, 1>, &widerows<N, FILTER, ADDR, ZTEST, 1>};
}

template <int N, int FILTER, int ADDR>
WideRoutines widebyz(bool ztest, int blendkind)
{
    return ztest ? widebyblend<N, FILTER, ADDR, true>(blendkind) : widebyblend<N, FILTER, ADDR, false>(blendkind);
}

// The routines for a case the caller has checked the wide routines serve.
template <int N>
WideRoutines wideroutines(int filter, int addressing, bool ztest, int blendkind)
{
    if (filter == RASTER_TEXNONE) return widebyz<N, RASTER_TEXNONE, RASTER_ADDRCLAMP>(ztest, blendkind);
    if (filter == RASTER_TEXPOINT)
        return addressing == RASTER_ADDRCLAMP ? widebyz<N, RASTER_TEXPOINT, RASTER_ADDRCLAMP>(ztest, blendkind)
                                              : widebyz<N, RASTER_TEXPOINT, RASTER_ADDRMASK>(ztest, blendkind);
    return addressing == RASTER_ADDRCLAMP ? widebyz<N, RASTER_TEXBILINEAR, RASTER_ADDRCLAMP>(ztest, blendkind)
                                          : widebyz<N, RASTER_TEXBILINEAR, RASTER_ADDRMASK>(ztest, blendkind);
}

} // namespace
