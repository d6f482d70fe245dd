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

// The routines here run without the sanitizers' checks (their loads and
// stores are most of a sanitizer build's drawing time, a check on every
// pixel): widerows checks each row's reach once, before its pixels, and
// every texel index is clamped or masked into its texture.  They all carry
// the same attributes, as a routine inlines only into one that has them.
// The sanitizer builds define RASTER_LIGHTINLINE (see CMakeLists.txt): forced
// inlining there costs minutes of compiling for no use.
#if defined(__clang__)
#define WIDE_NOCHECKS no_sanitize("address", "undefined", "coverage")
#else
#define WIDE_NOCHECKS no_sanitize("address", "undefined") // g++ takes no "coverage" here
#endif
#define WIDE_UNCHECKED __attribute__((WIDE_NOCHECKS))
#if defined(RASTER_LIGHTINLINE)
#define WIDE_INLINE WIDE_UNCHECKED inline
#else
#define WIDE_INLINE __attribute__((always_inline, WIDE_NOCHECKS)) inline
#endif

template <int N>
struct Lanes {
    typedef int32_t i32 __attribute__((vector_size(4 * N)));
    typedef uint32_t u32 __attribute__((vector_size(4 * N)));
    typedef float f32 __attribute__((vector_size(4 * N)));
    typedef uint16_t u16 __attribute__((vector_size(2 * N)));
    typedef int16_t s16 __attribute__((vector_size(2 * N)));  // masks of 16-bit lanes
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

// A value the compiler takes as unknown: a mask held so in a draw's
// constants is read from there, where a known one would be built afresh in
// registers for every row.
template <typename V>
WIDE_INLINE V wideheld(V value)
{
    asm("" : "+x"(value));
    return value;
}

// The texture level a draw samples, with its sizes spread over the lanes
// once (the pixel writes may alias the context, so it is not read again).
template <int N>
struct WideTexture {
    using i32 = typename Lanes<N>::i32;
    const uint32_t* texels;
    i32 width, height; // and each less 1, which clamps and masks
    i32 lastx, lasty;
    int32_t widthshift;                      // log2 of a power-of-two width
    typename Lanes<N>::u32 oddbytes;         // 0xFF00FF00
    typename Lanes<N>::f32 coordlo, coordhi; // a coordinate's range

    WIDE_INLINE explicit WideTexture(const RasterContext& c)
        : texels(c.texels0), width(i32{} + c.width0), height(i32{} + c.height0), lastx(width - 1), lasty(height - 1),
          widthshift(c.width0 > 0 ? __builtin_ctz(static_cast<uint32_t>(c.width0)) : 0),
          oddbytes(wideheld(typename Lanes<N>::u32{} + 0xFF00FF00u)),
          coordlo(wideheld(typename Lanes<N>::f32{} - 1073741824.0f)),
          coordhi(wideheld(typename Lanes<N>::f32{} + 1073741824.0f))
    {
    }
};

// Texel indices into the level: clamped to its edges or masked to its
// power-of-two size (last is the size less 1).
template <int N, int ADDR>
WIDE_INLINE typename Lanes<N>::i32 wideaxis(typename Lanes<N>::i32 i, typename Lanes<N>::i32 last)
{
    if constexpr (ADDR == RASTER_ADDRCLAMP) {
        const typename Lanes<N>::i32 zero{};
        i = i < zero ? zero : i;
        return i > last ? last : i;
    } else {
        return i & last;
    }
}

// The first texel of each lane's row.
template <int N, int ADDR>
WIDE_INLINE typename Lanes<N>::i32 widerowstart(const WideTexture<N>& t, typename Lanes<N>::i32 y)
{
    if constexpr (ADDR == RASTER_ADDRMASK)
        return y << t.widthshift;
    else
        return y * t.width;
}

// The gather instruction serves bilinear fetches at the texture's edges
// best; one fetch a pixel goes faster through plain loads (the indices,
// never negative, taken unsigned so that they need no widening).
template <int N, bool GATHER>
WIDE_INLINE typename Lanes<N>::u32 widegather(const uint32_t* texels, typename Lanes<N>::i32 at)
{
#if defined(__AVX2__)
    if constexpr (N == 8 && GATHER) {
        __m256i t = _mm256_i32gather_epi32(reinterpret_cast<const int*>(texels), __builtin_bit_cast(__m256i, at), 4);
        return __builtin_bit_cast(typename Lanes<N>::u32, t);
    }
#endif
    const auto index = __builtin_bit_cast(typename Lanes<N>::u32, at);
    typename Lanes<N>::u32 t;
    for (int k = 0; k < N; ++k)
        t[k] = texels[index[k]];
    return t;
}

// A colour's channels two a lane, each in the low byte of a 16-bit half:
// blue and red (rb), green and alpha (ag).
template <int N>
struct WideHalves {
    typename Lanes<N>::h16 rb, ag;
};

// Bytes LOW and HIGH of each lane in the low and the high 16-bit half of
// the lane.
template <int N, int LOW, int HIGH>
WIDE_INLINE typename Lanes<N>::h16 widebytes(typename Lanes<N>::u32 value)
{
    using h16 = typename Lanes<N>::h16;
#if defined(__AVX2__)
    if constexpr (N == 8) {
        const __m256i pick = _mm256_setr_epi8(LOW, -1, HIGH, -1, LOW + 4, -1, HIGH + 4, -1, LOW + 8, -1, HIGH + 8, -1,
                                              LOW + 12, -1, HIGH + 12, -1, LOW, -1, HIGH, -1, LOW + 4, -1, HIGH + 4, -1,
                                              LOW + 8, -1, HIGH + 8, -1, LOW + 12, -1, HIGH + 12, -1);
        return __builtin_bit_cast(h16, _mm256_shuffle_epi8(__builtin_bit_cast(__m256i, value), pick));
    }
#endif
    return __builtin_bit_cast(h16, ((value >> (8 * LOW)) & 255) | ((value >> (8 * HIGH)) & 255) << 16);
}

template <int N>
WIDE_INLINE WideHalves<N> widehalves(typename Lanes<N>::u32 colour)
{
    return {widebytes<N, 0, 2>(colour), widebytes<N, 1, 3>(colour)};
}

// a + (b - a) * f / 256 on each channel as (a * g + b * f) / 256, f in
// 0..255 and g = 256 - f in both halves of their lanes: every product and
// sum stays below 65536.
template <int N>
WIDE_INLINE WideHalves<N> widemix(const WideHalves<N>& a, const WideHalves<N>& b, typename Lanes<N>::h16 f,
                                  typename Lanes<N>::h16 g)
{
    return {(a.rb * g + b.rb * f) >> 8, (a.ag * g + b.ag * f) >> 8};
}

// The same mix left in the high bytes of the halves.
template <int N>
WIDE_INLINE WideHalves<N> widemixhigh(const WideHalves<N>& a, const WideHalves<N>& b, typename Lanes<N>::h16 f,
                                      typename Lanes<N>::h16 g)
{
    return {(a.rb * g + b.rb * f) & 0xFF00, (a.ag * g + b.ag * f) & 0xFF00};
}

// A sampled colour as the modulation takes it: blue and red (br), green and
// alpha (ga), each in the high byte of a 16-bit half.
template <int N>
struct WideTexel {
    typename Lanes<N>::u32 br, ga;
};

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
    const auto index = __builtin_bit_cast(typename Lanes<N>::u32, at);
    for (int k = 0; k < N; ++k) {
        uint32_t pair[2];
        std::memcpy(pair, texels + index[k], sizeof pair);
        left[k] = pair[0];
        right[k] = pair[1];
    }
}

// su and sv in 1/256 texels.
template <int N, int FILTER, int ADDR>
WIDE_INLINE WideTexel<N> widesample(const WideTexture<N>& t, typename Lanes<N>::i32 su, typename Lanes<N>::i32 sv)
{
    using i32 = typename Lanes<N>::i32;
    using u32 = typename Lanes<N>::u32;
    using h16 = typename Lanes<N>::h16;
    if constexpr (FILTER == RASTER_TEXPOINT) {
        i32 x = wideaxis<N, ADDR>(su >> 8, t.lastx), y = wideaxis<N, ADDR>(sv >> 8, t.lasty);
        u32 texel = widegather<N, false>(t.texels, widerowstart<N, ADDR>(t, y) + x);
        return {(texel << 8) & t.oddbytes, texel & t.oddbytes};
    } else {
        su -= 128;
        sv -= 128;
        i32 iu = su >> 8, iv = sv >> 8;
        // The fractions (the low bytes) in both halves of their lanes.
        const h16 fu16 = widebytes<N, 0, 0>(__builtin_bit_cast(u32, su)), gu16 = 256 - fu16;
        const h16 fv16 = widebytes<N, 0, 0>(__builtin_bit_cast(u32, sv)), gv16 = 256 - fv16;
        // Where every lane's right column follows its left one in memory
        // (all but the texture's edges), each row's two texels come in one
        // 64-bit fetch.
        i32 x0 = wideaxis<N, ADDR>(iu, t.lastx), x1 = wideaxis<N, ADDR>(iu + 1, t.lastx);
        i32 y0 = widerowstart<N, ADDR>(t, wideaxis<N, ADDR>(iv, t.lasty));
        i32 y1 = widerowstart<N, ADDR>(t, wideaxis<N, ADDR>(iv + 1, t.lasty));
        u32 topleft, topright, bottomleft, bottomright;
        if (!wideany<N>(x1 != x0 + 1)) {
            widepairs<N>(t.texels, y0 + x0, topleft, topright);
            widepairs<N>(t.texels, y1 + x0, bottomleft, bottomright);
        } else {
            topleft = widegather<N, true>(t.texels, y0 + x0);
            topright = widegather<N, true>(t.texels, y0 + x1);
            bottomleft = widegather<N, true>(t.texels, y1 + x0);
            bottomright = widegather<N, true>(t.texels, y1 + x1);
        }
        // The three mixes stay in halves, and the result moves to the high
        // bytes of its halves.
        WideHalves<N> top = widemix<N>(widehalves<N>(topleft), widehalves<N>(topright), fu16, gu16);
        WideHalves<N> bottom = widemix<N>(widehalves<N>(bottomleft), widehalves<N>(bottomright), fu16, gu16);
        WideHalves<N> texel = widemixhigh<N>(top, bottom, fv16, gv16);
        return {__builtin_bit_cast(u32, texel.rb), __builtin_bit_cast(u32, texel.ag)};
    }
}

// A texture coordinate in 1/256 texels, kept inside the conversion's range
// (a value that is not a number goes to the low end); the floor, or the
// truncation when clamping (they differ only below 0, which clamps to 0).
template <int N, int ADDR>
WIDE_INLINE typename Lanes<N>::i32 widecoordinate(const WideTexture<N>& t, typename Lanes<N>::f32 value)
{
    using f32 = typename Lanes<N>::f32;
    using i32 = typename Lanes<N>::i32;
#if defined(__AVX2__)
    if constexpr (N == 8) {
        // max answers its second operand when the first is not a number.
        __m256 inside =
            _mm256_min_ps(_mm256_max_ps(__builtin_bit_cast(__m256, value), __builtin_bit_cast(__m256, t.coordlo)),
                          __builtin_bit_cast(__m256, t.coordhi));
        if constexpr (ADDR != RASTER_ADDRCLAMP) inside = _mm256_floor_ps(inside);
        return __builtin_bit_cast(i32, _mm256_cvttps_epi32(inside));
    }
#endif
    const f32 lo = t.coordlo, hi = t.coordhi;
    value = lo < value ? value : lo;
    value = hi < value ? hi : value;
    auto truncated = __builtin_convertvector(value, i32);
    if constexpr (ADDR == RASTER_ADDRCLAMP) return truncated;
    return truncated + (value < __builtin_convertvector(truncated, f32));
}

// How much of a group's row memory is read and written: all N pixels of
// the span (INSIDE), N pixels of which the last ones lie past the span but
// inside the row (PAST), or only the count pixels of the span (PARTIAL).
enum : int { WIDE_INSIDE = 0, WIDE_PAST = 1, WIDE_PARTIAL = 2 };

// N 16-bit values, or count of them and the lanes past them 0; nothing past
// them is touched.
template <int N, int REACH>
WIDE_INLINE typename Lanes<N>::u16 wideload16(const uint8_t* at, int count)
{
    typename Lanes<N>::u16 v{};
    if constexpr (REACH != WIDE_PARTIAL)
        std::memcpy(&v, at, sizeof v);
    else
        for (int k = 0; k < count; ++k)
            std::memcpy(reinterpret_cast<uint16_t*>(&v) + k, at + 2 * k, 2);
    return v;
}

template <int N, int REACH>
WIDE_INLINE void widestore16(uint8_t* at, typename Lanes<N>::u16 v, int count)
{
    if constexpr (REACH != WIDE_PARTIAL)
        std::memcpy(at, &v, sizeof v);
    else
        for (int k = 0; k < count; ++k)
            std::memcpy(at + 2 * k, reinterpret_cast<const uint16_t*>(&v) + k, 2);
}

// The low 16 bits of every 32-bit lane (the high ones with HIGH), in order
// in 16-bit lanes.
template <int N, bool HIGH = false, typename V>
WIDE_INLINE typename Lanes<N>::u16 widenarrow(V value)
{
    using h16 = typename Lanes<N>::h16;
    const h16 h = __builtin_bit_cast(h16, value);
#if defined(__AVX2__)
    if constexpr (N == 8) {
        // Each 128-bit half gathers its four into its low 64 bits; the two
        // 64-bit quarters holding them are then joined.
        const __m256i pick = HIGH ? _mm256_setr_epi8(2, 3, 6, 7, 10, 11, 14, 15, -1, -1, -1, -1, -1, -1, -1, -1, 2, 3,
                                                     6, 7, 10, 11, 14, 15, -1, -1, -1, -1, -1, -1, -1, -1)
                                  : _mm256_setr_epi8(0, 1, 4, 5, 8, 9, 12, 13, -1, -1, -1, -1, -1, -1, -1, -1, 0, 1, 4,
                                                     5, 8, 9, 12, 13, -1, -1, -1, -1, -1, -1, -1, -1);
        __m256i picked = _mm256_shuffle_epi8(__builtin_bit_cast(__m256i, h), pick);
        return __builtin_bit_cast(typename Lanes<N>::u16,
                                  _mm256_castsi256_si128(_mm256_permute4x64_epi64(picked, 0x08)));
    }
#endif
    if constexpr (N == 8) {
        if constexpr (HIGH) return __builtin_shufflevector(h, h, 1, 3, 5, 7, 9, 11, 13, 15);
        return __builtin_shufflevector(h, h, 0, 2, 4, 6, 8, 10, 12, 14);
    } else {
        if constexpr (HIGH) return __builtin_shufflevector(h, h, 1, 3, 5, 7);
        return __builtin_shufflevector(h, h, 0, 2, 4, 6);
    }
}

// A 5-6-5 pixel's channel widened to 8 bits by repeating its top bits.
template <int N>
WIDE_INLINE typename Lanes<N>::u32 widen565(typename Lanes<N>::u32 value, uint32_t bits)
{
    return (value << (8 - bits)) | (value >> (2 * bits - 8));
}

template <int N>
struct WideConstants;

// A colour's two 16.16 channels, 0..255 at bits 16..23 of their lanes, as
// one lane: low in the low 16 bits, high in the high ones.
template <int N>
WIDE_INLINE typename Lanes<N>::u32 widechannels(const WideConstants<N>& k, typename Lanes<N>::u32 low,
                                                typename Lanes<N>::u32 high)
{
    return ((low >> 16) & k.low8) | (high & k.byte2);
}

// The high 16 bits of the products of the 16-bit halves of the lanes.
template <int N>
WIDE_INLINE typename Lanes<N>::u32 widemulhigh(typename Lanes<N>::u32 a, typename Lanes<N>::u32 b)
{
#if defined(__AVX2__)
    if constexpr (N == 8) {
        return __builtin_bit_cast(typename Lanes<N>::u32,
                                  _mm256_mulhi_epu16(__builtin_bit_cast(__m256i, a), __builtin_bit_cast(__m256i, b)));
    }
#endif
    if constexpr (N == 4) {
        return __builtin_bit_cast(typename Lanes<N>::u32,
                                  _mm_mulhi_epu16(__builtin_bit_cast(__m128i, a), __builtin_bit_cast(__m128i, b)));
    } else {
        const typename Lanes<N>::u32 m = typename Lanes<N>::u32{} + 0xFFFFu;
        return (((a & m) * (b & m)) >> 16) | (((a >> 16) * (b >> 16)) & 0xFFFF0000u);
    }
}

// What stays the same over a draw's rows: the texture, the tests, and each
// integer attribute's steps to the lanes and from one group to the next.
template <int N>
struct WideConstants {
    using u32 = typename Lanes<N>::u32;
    using u16 = typename Lanes<N>::u16;
    using s16 = typename Lanes<N>::s16;
    u16 lane;
    s16 zless, zequal, zgreater;
    u32 z, r, g, b, a, sr, sg, sb;                                         // lane k: k steps
    u32 zgroup, rgroup, ggroup, bgroup, agroup, srgroup, sggroup, sbgroup; // N steps in every lane
    WideTexture<N> texture;
    u32 low8, byte2, one16, low16, top5, top6; // 0xFF, 0xFF0000, 0x10001, 0xFFFF, 0xF8, 0xFC
    int32_t wholeto;
    bool zwrite, keyed, specular, alphatest, texturealpha, vertexalpha;

    WIDE_INLINE WideConstants(const RasterContext& c, const RasterAttrs& step, bool ztest)
        : texture(c), low8(wideheld(u32{} + 0xFFu)), byte2(wideheld(u32{} + 0xFF0000u)),
          one16(wideheld(u32{} + 0x10001u)), low16(wideheld(u32{} + 0xFFFFu)), top5(wideheld(u32{} + 0xF8u)),
          top6(wideheld(u32{} + 0xFCu))
    {
        u32 ulane;
        for (int k = 0; k < N; ++k) {
            lane[k] = static_cast<uint16_t>(k);
            ulane[k] = static_cast<uint32_t>(k);
        }
        // Never is 0, less 1, equal 2, ... always 7: bit 0 answers less,
        // bit 1 equal, bit 2 greater.
        uint32_t answers = c.zfunc >= HOST_D3DCMP_NEVER && c.zfunc <= HOST_D3DCMP_ALWAYS ? c.zfunc - 1 : 7;
        zless = s16{} - static_cast<int16_t>(answers & 1);
        zequal = s16{} - static_cast<int16_t>((answers >> 1) & 1);
        zgreater = s16{} - static_cast<int16_t>((answers >> 2) & 1);
        // Wrapping, as the general routine's additions wrap.
        z = ulane * step.z;
        r = ulane * step.r;
        g = ulane * step.g;
        b = ulane * step.b;
        a = ulane * step.a;
        sr = ulane * step.sr;
        sg = ulane * step.sg;
        sb = ulane * step.sb;
        zgroup = u32{} + step.z * N;
        rgroup = u32{} + step.r * N;
        ggroup = u32{} + step.g * N;
        bgroup = u32{} + step.b * N;
        agroup = u32{} + step.a * N;
        srgroup = u32{} + step.sr * N;
        sggroup = u32{} + step.sg * N;
        sbgroup = u32{} + step.sb * N;
        // A group that ends past its span but inside the rows' memory is
        // read and written whole, its extra pixels written back as they were.
        const HostRasterTarget& target = *c.target;
        wholeto = target.pitch / 2;
        if (ztest && target.zpitch / 2 < wholeto) wholeto = target.zpitch / 2;
        zwrite = c.zwrite;
        keyed = c.keyed;
        specular = c.specular;
        alphatest = c.alphatest;
        texturealpha = c.textureblend == HOST_D3DTBLEND_MODULATE && c.texalpha;
        vertexalpha = c.textureblend == HOST_D3DTBLEND_MODULATE && !c.texalpha;
    }
};

// The attributes of one span, group after group.  The integer ones step
// exactly.  The floating-point ones are added up pixel by pixel, in the
// general routine's order: lane k of the first group by k additions, and a
// group's lanes from the last group's by N more additions in each lane
// (lane k then holds the value k + N additions in, as it must).  A v or rhw
// whose step is 0 keeps its start value all along the span (a start of 0
// would turn from -0 to +0, and is left to the additions); 1 / rhw is then
// worked out once.
template <int N, int FILTER>
struct WideWalk {
    using u32 = typename Lanes<N>::u32;
    using f32 = typename Lanes<N>::f32;
    u32 z, r, g, b, a, sr{}, sg{}, sb{};
    f32 u{}, v{}, rhw{}, w{};
    bool heldv = false, heldw = false;

    WIDE_INLINE WideWalk(const WideConstants<N>& k, const RasterAttrs& at, const RasterAttrs& step)
        : z(at.z + k.z), r(at.r + k.r), g(at.g + k.g), b(at.b + k.b), a(at.a + k.a)
    {
        if (k.specular) { // read only with specular on, and stepped so in next
            sr = at.sr + k.sr;
            sg = at.sg + k.sg;
            sb = at.sb + k.sb;
        }
        if constexpr (FILTER != RASTER_TEXNONE) {
            heldv = step.v == 0.0f && at.v != 0.0f;
            heldw = step.rhw == 0.0f && at.rhw != 0.0f;
            u = ramp(at.u, step.u);
            v = heldv ? f32{} + at.v : ramp(at.v, step.v);
            if (heldw) {
                rhw = f32{} + at.rhw;
                w = 1.0f / rhw;
            } else {
                rhw = ramp(at.rhw, step.rhw);
            }
        }
    }

    // start, start + step, ... added up one by one.
    WIDE_INLINE static f32 ramp(float start, float step)
    {
        float values[N];
#pragma GCC unroll 8
        for (int j = 0; j < N; ++j) {
            values[j] = start;
            start += step;
        }
        f32 out;
        std::memcpy(&out, values, sizeof out);
        return out;
    }

    WIDE_INLINE static void advance(f32& value, float step)
    {
#pragma GCC unroll 8
        for (int j = 0; j < N; ++j)
            value += step;
    }

    // 1 / rhw for the current group.
    WIDE_INLINE f32 inversew()
    {
        if (!heldw) w = 1.0f / rhw;
        return w;
    }

    WIDE_INLINE void next(const WideConstants<N>& k, const RasterAttrs& step)
    {
        if constexpr (FILTER != RASTER_TEXNONE) {
            advance(u, step.u);
            if (!heldv) advance(v, step.v);
            if (!heldw) advance(rhw, step.rhw);
        }
        z += k.zgroup;
        r += k.rgroup;
        g += k.ggroup;
        b += k.bgroup;
        a += k.agroup;
        if (k.specular) {
            sr += k.srgroup;
            sg += k.sggroup;
            sb += k.sbgroup;
        }
    }
};

// The lanes whose depths pass the test against the stored ones, in 16-bit
// lanes.
template <int N, int ZTEST>
WIDE_INLINE typename Lanes<N>::s16 widezpass(const WideConstants<N>& k, typename Lanes<N>::u16 depth,
                                             typename Lanes<N>::u16 stored)
{
    if constexpr (ZTEST == RASTER_ZLESSEQUAL)
        return depth <= stored;
    else
        return (k.zless & (depth < stored)) | (k.zequal & (depth == stored)) | (k.zgreater & (depth > stored));
}

// A source channel over the destination's by the source alpha (inv is 255
// less it), rounded.
template <int N>
WIDE_INLINE typename Lanes<N>::u32 wideover(typename Lanes<N>::u32 source, typename Lanes<N>::u32 dest,
                                            typename Lanes<N>::u32 alpha, typename Lanes<N>::u32 inv)
{
    typename Lanes<N>::u32 sum = source * alpha + dest * inv + 128;
    return (sum + (sum >> 8)) >> 8;
}

// One group of N pixels from x on: the pixel and depth writes, the mask of
// lanes that pass and the outputs in 16-bit lanes, the colour maths in
// 32-bit lanes.
template <int N, int FILTER, int ADDR, int ZTEST, int BLEND, int REACH>
WIDE_INLINE void widegroup(const RasterContext& c, const WideConstants<N>& k, WideWalk<N, FILTER>& at,
                           const RasterAttrs& step, uint8_t* row, uint8_t* zrow, int32_t x, int32_t left)
{
    using u32 = typename Lanes<N>::u32;
    using u16 = typename Lanes<N>::u16;
    using s16 = typename Lanes<N>::s16;
    const int count = left < N ? left : N;
    s16 alive = s16{} - 1;
    if constexpr (REACH != WIDE_INSIDE) alive = k.lane < static_cast<uint16_t>(count);
    const u16 depth = widenarrow<N, true>(at.z);
    u16 stored{};
    if constexpr (ZTEST != RASTER_ZNONE) {
        stored = wideload16<N, REACH>(zrow + 2 * x, count);
        alive &= widezpass<N, ZTEST>(k, depth, stored);
    }
    // The output channels, 0..255: red, green and blue, and the alpha that
    // only the alpha test and the blend read.
    u32 outr, outg, outb, outa{};
    if constexpr (FILTER == RASTER_TEXNONE) {
        outr = (at.r >> 16) & 255;
        outg = (at.g >> 16) & 255;
        outb = (at.b >> 16) & 255;
        if (k.specular) {
            const u32 most = u32{} + 255;
            outr += (at.sr >> 16) & 255;
            outg += (at.sg >> 16) & 255;
            outb += (at.sb >> 16) & 255;
            outr = outr > most ? most : outr;
            outg = outg > most ? most : outg;
            outb = outb > most ? most : outb;
        }
        if (k.alphatest || BLEND == 1) outa = (at.a >> 16) & 255;
    } else {
        // Two channels a lane: br holds blue in its low 16 bits and red in
        // its high ones, ga green and alpha.
        u32 br = widechannels<N>(k, at.b, at.r), ga = widechannels<N>(k, at.g, at.a);
        const u32 vertexga = ga;
        const typename Lanes<N>::f32 w = at.inversew();
        const WideTexel<N> t = widesample<N, FILTER, ADDR>(k.texture, widecoordinate<N, ADDR>(k.texture, at.u * w),
                                                           widecoordinate<N, ADDR>(k.texture, at.v * w));
        const u32 ta = t.ga >> 24;
        if (k.keyed) alive &= __builtin_bit_cast(s16, widenarrow<N>(ta != 0));
        // (texel * (colour + 1)) >> 8 in each half: with the texel's channel
        // in the high byte of the half, that is the high half of the product.
        br = widemulhigh<N>(t.br, br + k.one16);
        ga = widemulhigh<N>(t.ga, ga + k.one16);
        if (k.specular) {
            using h16 = typename Lanes<N>::h16;
            const h16 most = h16{} + 255;
            h16 sbr = __builtin_bit_cast(h16, br + widechannels<N>(k, at.sb, at.sr));
            h16 sga = __builtin_bit_cast(h16, ga + ((at.sg >> 16) & 255));
            br = __builtin_bit_cast(u32, sbr > most ? most : sbr);
            ga = __builtin_bit_cast(u32, sga > most ? most : sga);
        }
        outr = br >> 16;
        outg = ga & k.low16;
        outb = br & k.low16;
        if (k.alphatest || BLEND == 1) outa = k.texturealpha ? ta : k.vertexalpha ? vertexga >> 16 : ga >> 16;
    }
    if (k.alphatest) {
        for (int j = 0; j < N; ++j)
            if (!c.alphapass[outa[j]]) alive[j] = 0;
    }
    at.next(k, step);
    uint8_t* pixels = row + 2 * x;
    const u16 old = wideload16<N, REACH>(pixels, count);
    if constexpr (BLEND == 1) {
        const u32 dest = __builtin_convertvector(old, u32);
        const u32 inv = 255 - outa;
        outr = wideover<N>(outr, widen565<N>(dest >> 11, 5), outa, inv);
        outg = wideover<N>(outg, widen565<N>((dest >> 5) & 63, 6), outa, inv);
        outb = wideover<N>(outb, widen565<N>(dest & 31, 5), outa, inv);
    }
    const u16 pixel = widenarrow<N>((outr & k.top5) << 8 | (outg & k.top6) << 3 | outb >> 3);
    widestore16<N, REACH>(pixels, alive ? pixel : old, count);
    if constexpr (ZTEST != RASTER_ZNONE) {
        if (k.zwrite) widestore16<N, REACH>(zrow + 2 * x, alive ? depth : stored, count);
    }
}

template <int N, int FILTER, int ADDR, int ZTEST, int BLEND>
WIDE_INLINE void widerow(const RasterContext& c, const WideConstants<N>& k, const RasterRow& span,
                         const RasterAttrs& step)
{
    const HostRasterTarget& target = *c.target;
    const int32_t x0 = span.x0, x1 = span.x1;
    uint8_t* row = target.pixels + static_cast<ptrdiff_t>(span.y) * target.pitch;
    uint8_t* zrow = ZTEST ? target.zbuffer + static_cast<ptrdiff_t>(span.y) * target.zpitch : nullptr;
    WideWalk<N, FILTER> at(k, span.at, step);
    int32_t x = x0;
    for (; x + N <= x1; x += N)
        widegroup<N, FILTER, ADDR, ZTEST, BLEND, WIDE_INSIDE>(c, k, at, step, row, zrow, x, x1 - x);
    if (x >= x1) return;
    if (x + N <= k.wholeto)
        widegroup<N, FILTER, ADDR, ZTEST, BLEND, WIDE_PAST>(c, k, at, step, row, zrow, x, x1 - x);
    else
        widegroup<N, FILTER, ADDR, ZTEST, BLEND, WIDE_PARTIAL>(c, k, at, step, row, zrow, x, x1 - x);
}

// Whether a row's groups stay in the target's memory: its pixels lie in a
// row of the target, and a group reads and writes no further than the
// row's pitch (k.wholeto).  The texture's indices are clamped or masked to
// its size, which must not be empty.
template <int FILTER, int ZTEST>
bool widereach(const RasterContext& c, const RasterRow& span)
{
    const HostRasterTarget& target = *c.target;
    if (span.x0 >= span.x1) return true;
    if (target.pixels == nullptr || span.y < 0 || static_cast<uint32_t>(span.y) >= target.height) return false;
    if (span.x0 < 0 || span.x1 > target.pitch / 2) return false;
    if (ZTEST != RASTER_ZNONE && (target.zbuffer == nullptr || span.x1 > target.zpitch / 2)) return false;
    return FILTER == RASTER_TEXNONE || (c.texels0 != nullptr && c.width0 > 0 && c.height0 > 0);
}

template <int N, int FILTER, int ADDR, int ZTEST, int BLEND>
WIDE_UNCHECKED void widerows(const RasterContext& c, const RasterRow* rows, int count, const RasterAttrs& step)
{
    const WideConstants<N> k(c, step, ZTEST != RASTER_ZNONE);
    for (int i = 0; i < count; ++i) {
        if (!widereach<FILTER, ZTEST>(c, rows[i])) RASTER_outofreach(rows[i].y, rows[i].x0, rows[i].x1);
        widerow<N, FILTER, ADDR, ZTEST, BLEND>(c, k, rows[i], step);
    }
}

template <int N, int FILTER, int ADDR, int ZTEST, int BLEND>
void widespan(const RasterContext& c, int32_t y, int32_t x0, int32_t x1, RasterAttrs at, const RasterAttrs& step)
{
    const RasterRow row{y, x0, x1, at};
    widerows<N, FILTER, ADDR, ZTEST, BLEND>(c, &row, 1, step);
}

template <int N, int FILTER, int ADDR, int ZTEST>
WideRoutines widebyblend(int blendkind)
{
    if (blendkind == 0) return {&widespan<N, FILTER, ADDR, ZTEST, 0>, &widerows<N, FILTER, ADDR, ZTEST, 0>};
    return {&widespan<N, FILTER, ADDR, ZTEST, 1>, &widerows<N, FILTER, ADDR, ZTEST, 1>};
}

template <int N, int FILTER, int ADDR>
WideRoutines widebyz(int ztest, int blendkind)
{
    switch (ztest) {
    case RASTER_ZNONE:
        return widebyblend<N, FILTER, ADDR, RASTER_ZNONE>(blendkind);
    case RASTER_ZLESSEQUAL:
        return widebyblend<N, FILTER, ADDR, RASTER_ZLESSEQUAL>(blendkind);
    default:
        return widebyblend<N, FILTER, ADDR, RASTER_ZANY>(blendkind);
    }
}

// The routines for a case the caller has checked the wide routines serve;
// ztest is one of RASTER_Z*.
template <int N>
WideRoutines wideroutines(int filter, int addressing, int ztest, int blendkind)
{
    if (filter == RASTER_TEXNONE) return widebyz<N, RASTER_TEXNONE, RASTER_ADDRCLAMP>(ztest, blendkind);
    if (filter == RASTER_TEXPOINT)
        return addressing == RASTER_ADDRCLAMP ? widebyz<N, RASTER_TEXPOINT, RASTER_ADDRCLAMP>(ztest, blendkind)
                                              : widebyz<N, RASTER_TEXPOINT, RASTER_ADDRMASK>(ztest, blendkind);
    return addressing == RASTER_ADDRCLAMP ? widebyz<N, RASTER_TEXBILINEAR, RASTER_ADDRCLAMP>(ztest, blendkind)
                                          : widebyz<N, RASTER_TEXBILINEAR, RASTER_ADDRMASK>(ztest, blendkind);
}

} // namespace
