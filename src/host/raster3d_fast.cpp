// The rasterizer's fast span routines: the common cases (a 5-6-5 target,
// untextured or modulated textures without a second mip-map level,
// addressing by clamp or power-of-two mask, no blend or source-alpha over)
// with the colour channels side by side in SSE2 registers.  They compute
// exactly what the general span routines compute, bit for bit.
#include "host/raster3d_internal.h"

#if defined(__SSE2__)

#include <cstddef>
#include <cstring>
#include <emmintrin.h>

namespace {

#define FAST_INLINE [[gnu::always_inline]] inline

struct Fast {
    const uint32_t* texels;
    int32_t width, height;
    uint32_t umask, vmask; // width - 1, height - 1
    uint32_t zanswers;     // bit 0 less, bit 1 equal, bit 2 greater
    bool zwrite;
    bool keyed;
    bool specular;
    bool alphatest;
    bool texturealpha; // modulate with a texture that has alpha: the texel's alpha alone
    bool vertexalpha;  // modulate with a texture without alpha: the vertex's alpha alone
    const bool* alphapass;
};

FAST_INLINE bool zpass(uint32_t answers, uint32_t value, uint32_t stored)
{
    uint32_t which = (value >= stored ? 1u : 0u) + (value > stored ? 1u : 0u);
    return ((answers >> which) & 1) != 0;
}

template <int ADDR>
FAST_INLINE int32_t index(int32_t i, int32_t size, uint32_t mask)
{
    if constexpr (ADDR == RASTER_ADDRCLAMP) {
        return i < 0 ? 0 : (i > size - 1 ? size - 1 : i);
    } else {
        return static_cast<int32_t>(static_cast<uint32_t>(i) & mask);
    }
}

template <int ADDR>
FAST_INLINE uint32_t fetch(const Fast& f, int32_t x, int32_t y)
{
    x = index<ADDR>(x, f.width, f.umask);
    y = index<ADDR>(y, f.height, f.vmask);
    return f.texels[static_cast<size_t>(y) * static_cast<size_t>(f.width) + static_cast<size_t>(x)];
}

// A texel as four 16-bit lanes: blue, green, red, alpha.
FAST_INLINE __m128i widen(uint32_t texel)
{
    return _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(texel)), _mm_setzero_si128());
}

// a + (b - a) * f / 256 per lane, as (a (256 - f) + b f) >> 8.
FAST_INLINE __m128i mix(__m128i a, __m128i b, uint32_t f)
{
    __m128i ff = _mm_set1_epi16(static_cast<short>(f));
    __m128i gg = _mm_set1_epi16(static_cast<short>(256 - f));
    return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(a, gg), _mm_mullo_epi16(b, ff)), 8);
}

template <int FILTER, int ADDR>
FAST_INLINE __m128i sample(const Fast& f, int32_t su, int32_t sv, uint32_t* alpha)
{
    if constexpr (FILTER == RASTER_TEXPOINT) {
        uint32_t t = fetch<ADDR>(f, su >> 8, sv >> 8);
        *alpha = t >> 24;
        return widen(t);
    } else {
        su -= 128;
        sv -= 128;
        int32_t iu = su >> 8;
        int32_t iv = sv >> 8;
        auto fu = static_cast<uint32_t>(su & 255);
        auto fv = static_cast<uint32_t>(sv & 255);
        // The top and bottom pairs side by side: lanes 0-3 the top row, 4-7 the bottom.
        __m128i zero = _mm_setzero_si128();
        __m128i left =
            _mm_unpacklo_epi8(_mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(fetch<ADDR>(f, iu, iv))),
                                                 _mm_cvtsi32_si128(static_cast<int>(fetch<ADDR>(f, iu, iv + 1)))),
                              zero);
        __m128i right =
            _mm_unpacklo_epi8(_mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(fetch<ADDR>(f, iu + 1, iv))),
                                                 _mm_cvtsi32_si128(static_cast<int>(fetch<ADDR>(f, iu + 1, iv + 1)))),
                              zero);
        __m128i rows = mix(left, right, fu);
        __m128i t = mix(rows, _mm_srli_si128(rows, 8), fv);
        *alpha = static_cast<uint32_t>(_mm_extract_epi16(t, 3));
        return t;
    }
}

// Texture coordinates in 1/256 texels: the floor (the truncation when
// clamping) of u and v, inside the range of the conversion.
template <int ADDR>
FAST_INLINE __m128i coordinates(__m128 uv)
{
    uv = _mm_min_ps(_mm_max_ps(uv, _mm_set1_ps(-1073741824.0f)), _mm_set1_ps(1073741824.0f));
    __m128i t = _mm_cvttps_epi32(uv);
    if constexpr (ADDR != RASTER_ADDRCLAMP)
        t = _mm_add_epi32(t, _mm_castps_si128(_mm_cmplt_ps(uv, _mm_cvtepi32_ps(t))));
    return t;
}

// A 5-6-5 pixel widened to 16-bit lanes blue, green, red, alpha (255).
FAST_INLINE __m128i destination(uint16_t pixel)
{
    uint32_t r = pixel >> 11, g = (pixel >> 5) & 63, b = pixel & 31;
    uint32_t packed = 0xFF000000u | ((r << 3) | (r >> 2)) << 16 | ((g << 2) | (g >> 4)) << 8 | ((b << 3) | (b >> 2));
    return widen(packed);
}

template <int FILTER, int ADDR, bool ZTEST, int BLEND>
void fastspan(const RasterContext& context, int32_t y, int32_t x0, int32_t x1, RasterAttrs at, const RasterAttrs& step)
{
    const HostRasterTarget& target = *context.target;
    Fast f;
    f.texels = context.texels0;
    f.width = context.width0;
    f.height = context.height0;
    f.umask = static_cast<uint32_t>(context.width0 - 1);
    f.vmask = static_cast<uint32_t>(context.height0 - 1);
    f.zanswers = context.zfunc >= HOST_D3DCMP_NEVER && context.zfunc <= HOST_D3DCMP_ALWAYS ? context.zfunc - 1 : 7;
    f.zwrite = context.zwrite;
    f.keyed = context.keyed;
    f.specular = context.specular;
    f.alphatest = context.alphatest;
    f.texturealpha = context.textureblend == HOST_D3DTBLEND_MODULATE && context.texalpha;
    f.vertexalpha = context.textureblend == HOST_D3DTBLEND_MODULATE && !context.texalpha;
    f.alphapass = context.alphapass;

    uint8_t* row = target.pixels + static_cast<ptrdiff_t>(y) * target.pitch;
    uint8_t* zrow = ZTEST ? target.zbuffer + static_cast<ptrdiff_t>(y) * target.zpitch : nullptr;
    uint32_t z = at.z;
    __m128 uvw = _mm_setr_ps(at.u, at.v, at.rhw, 0.0f);
    const __m128 duvw = _mm_setr_ps(step.u, step.v, step.rhw, 0.0f);
    auto lane = [](uint32_t value) { return static_cast<int>(value); };
    __m128i colour = _mm_setr_epi32(lane(at.b), lane(at.g), lane(at.r), lane(at.a));
    const __m128i dcolour = _mm_setr_epi32(lane(step.b), lane(step.g), lane(step.r), lane(step.a));
    __m128i specular = _mm_setr_epi32(lane(at.sb), lane(at.sg), lane(at.sr), 0);
    const __m128i dspecular = _mm_setr_epi32(lane(step.sb), lane(step.sg), lane(step.sr), 0);
    const __m128i bytemask = _mm_set1_epi32(255);
    const __m128i ones = _mm_set1_epi16(1);
    const __m128i max255 = _mm_set1_epi16(255);
    // Modulating with a texture's own alpha multiplies its alpha by 255.
    const __m128i alphalane = _mm_setr_epi16(0, 0, 0, f.texturealpha ? 255 : 0, 0, 0, 0, 0);
    // ... and one without alpha keeps the vertex's (keyed texels have alpha 0).
    const __m128i keepalpha = _mm_setr_epi16(0, 0, 0, f.vertexalpha ? -1 : 0, 0, 0, 0, 0);

    for (int32_t x = x0; x < x1; ++x) {
        uint32_t zhere = z;
        __m128 uvwhere = uvw;
        __m128i colourhere = colour;
        __m128i specularhere = specular;
        z += step.z;
        uvw = _mm_add_ps(uvw, duvw);
        colour = _mm_add_epi32(colour, dcolour);
        if (f.specular) specular = _mm_add_epi32(specular, dspecular);

        auto depth = static_cast<uint16_t>(zhere >> 16);
        if constexpr (ZTEST) {
            uint16_t stored;
            std::memcpy(&stored, zrow + 2 * x, 2);
            if (!zpass(f.zanswers, depth, stored)) continue;
        }
        __m128i vertex = _mm_and_si128(_mm_srai_epi32(colourhere, 16), bytemask);
        vertex = _mm_packs_epi32(vertex, vertex); // 16-bit lanes blue, green, red, alpha
        __m128i out = vertex;
        if constexpr (FILTER != RASTER_TEXNONE) {
            __m128 w = _mm_div_ps(_mm_set1_ps(1.0f), _mm_shuffle_ps(uvwhere, uvwhere, _MM_SHUFFLE(2, 2, 2, 2)));
            __m128i st = coordinates<ADDR>(_mm_mul_ps(uvwhere, w));
            uint32_t texelalpha;
            __m128i t =
                sample<FILTER, ADDR>(f, _mm_cvtsi128_si32(st), _mm_cvtsi128_si32(_mm_srli_si128(st, 4)), &texelalpha);
            if (f.keyed && texelalpha == 0) continue;
            __m128i factors = _mm_add_epi16(_mm_or_si128(vertex, alphalane), ones);
            out = _mm_srli_epi16(_mm_mullo_epi16(t, factors), 8);
            out = _mm_or_si128(_mm_andnot_si128(keepalpha, out), _mm_and_si128(keepalpha, vertex));
        }
        if (f.specular) {
            __m128i s = _mm_and_si128(_mm_srai_epi32(specularhere, 16), bytemask);
            out = _mm_min_epi16(_mm_add_epi16(out, _mm_packs_epi32(s, s)), max255);
        }
        auto alpha = static_cast<uint32_t>(_mm_extract_epi16(out, 3));
        if (f.alphatest && !f.alphapass[alpha]) continue;
        uint8_t* pixelat = row + 2 * x;
        if constexpr (BLEND == 1) {
            uint16_t old;
            std::memcpy(&old, pixelat, 2);
            __m128i a = _mm_set1_epi16(static_cast<short>(alpha));
            __m128i sum = _mm_add_epi16(
                _mm_add_epi16(_mm_mullo_epi16(out, a), _mm_mullo_epi16(destination(old), _mm_sub_epi16(max255, a))),
                _mm_set1_epi16(128));
            out = _mm_srli_epi16(_mm_add_epi16(sum, _mm_srli_epi16(sum, 8)), 8);
        }
        auto argb = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(out, out)));
        auto pixel = static_cast<uint16_t>(((argb >> 8) & 0xF800) | ((argb >> 5) & 0x07E0) | ((argb >> 3) & 0x001F));
        std::memcpy(pixelat, &pixel, 2);
        if constexpr (ZTEST) {
            if (f.zwrite) std::memcpy(zrow + 2 * x, &depth, 2);
        }
    }
}

template <int FILTER, int ADDR, bool ZTEST>
RasterSpanFn fastbyblend(int blendkind)
{
    return blendkind == 0 ? &fastspan<FILTER, ADDR, ZTEST, 0> : &fastspan<FILTER, ADDR, ZTEST, 1>;
}

template <int FILTER, int ADDR>
RasterSpanFn fastbyz(bool ztest, int blendkind)
{
    return ztest ? fastbyblend<FILTER, ADDR, true>(blendkind) : fastbyblend<FILTER, ADDR, false>(blendkind);
}

template <int FILTER>
RasterSpanFn fastbyaddress(int addressing, bool ztest, int blendkind)
{
    return addressing == RASTER_ADDRCLAMP ? fastbyz<FILTER, RASTER_ADDRCLAMP>(ztest, blendkind)
                                          : fastbyz<FILTER, RASTER_ADDRMASK>(ztest, blendkind);
}

} // namespace

RasterSpanFn RASTER_fastspanroutine(const RasterContext& c, int filter, int addressing, bool ztest, int blendkind)
{
    bool f565 = c.red.mask == 0xF800 && c.green.mask == 0x07E0 && c.blue.mask == 0x001F && c.alpha.mask == 0;
    if (!f565 || blendkind > 1) return nullptr;
    if (filter == RASTER_TEXNONE) return fastbyz<RASTER_TEXNONE, RASTER_ADDRCLAMP>(ztest, blendkind);
    if (addressing == RASTER_ADDRMODES || c.texels1) return nullptr;
    if (c.textureblend != HOST_D3DTBLEND_MODULATE && c.textureblend != HOST_D3DTBLEND_MODULATEALPHA) return nullptr;
    if (filter == RASTER_TEXPOINT) return fastbyaddress<RASTER_TEXPOINT>(addressing, ztest, blendkind);
    return fastbyaddress<RASTER_TEXBILINEAR>(addressing, ztest, blendkind);
}

#else

RasterSpanFn RASTER_fastspanroutine(const RasterContext&, int, int, bool, int)
{
    return nullptr;
}

#endif
