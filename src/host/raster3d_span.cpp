// The rasterizer's span routines: for each pixel of a span the Z test, the
// texture sample, the texture blend, the specular sum, the alpha test, the
// frame-buffer blend and the writes, compiled once per combination of
// filter, addressing, Z test and blend kind so that the common cases carry
// no unused work.
#include "host/raster3d_internal.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace {

// The per-pixel helpers must be inlined into the span routines for speed
// (but for the sanitizer builds, which define RASTER_LIGHTINLINE to spare
// the compiler).
#if defined(RASTER_LIGHTINLINE)
#define RASTER_INLINE inline
#else
#define RASTER_INLINE [[gnu::always_inline]] inline
#endif

// A compare function as three answers, bit 0 for less, bit 1 for equal and
// bit 2 for greater: never is 0, less 1, equal 2, ... always 7.
RASTER_INLINE uint32_t compareanswers(uint32_t func)
{
    // A value outside the known range becomes 7 and so passes like "always". Less-or-equal is 4,
    // giving 3: bits 0 and 1 are set, so a smaller or equal depth passes and a greater one fails.
    return func >= HOST_D3DCMP_NEVER && func <= HOST_D3DCMP_ALWAYS ? func - 1 : 7;
}

// The span loop passes the new pixel's depth as value and the stored one as reference, so "less"
// means nearer than what is already drawn.
RASTER_INLINE bool compare(uint32_t answers, uint32_t value, uint32_t reference)
{
    // Counts to 0 for less, 1 for equal and 2 for greater, which is the number of the bit to read
    // in answers. The answer needs no branch on the compare function.
    uint32_t which = (value >= reference ? 1u : 0u) + (value > reference ? 1u : 0u);
    return ((answers >> which) & 1) != 0;
}

// The draw's constants, copied into the span routine so that they stay in
// registers across the pixel writes (which may alias anything).
struct Constants {
    const uint32_t* texels0;
    int32_t width0, height0;
    // Null when the triangle has a single texture level; width1, height1 and mipmix are then not
    // read.
    const uint32_t* texels1;
    int32_t width1, height1;
    uint32_t mipmix;
    uint32_t addressu, addressv;
    uint32_t bordercolor;
    uint32_t textureblend;
    bool texalpha;
    bool keyed;
    bool specular;
    bool alphatest;
    bool zwrite;
    uint32_t zanswers;
    // Still points into the context, which must outlive the span. The table is filled with the
    // alpha test on, so alphatest has to be checked before each read.
    const bool* alphapass;
    RasterChannel red, green, blue, alpha;
    uint32_t srcblend, destblend;

    // The compare function is turned into its answer bits here, once a span, instead of at each
    // pixel.
    RASTER_INLINE explicit Constants(const RasterContext& c)
        : texels0(c.texels0), width0(c.width0), height0(c.height0), texels1(c.texels1), width1(c.width1),
          height1(c.height1), mipmix(c.mipmix), addressu(c.addressu), addressv(c.addressv), bordercolor(c.bordercolor),
          textureblend(c.textureblend), texalpha(c.texalpha), keyed(c.keyed), specular(c.specular),
          alphatest(c.alphatest), zwrite(c.zwrite), zanswers(compareanswers(c.zfunc)), alphapass(c.alphapass),
          red(c.red), green(c.green), blue(c.blue), alpha(c.alpha), srcblend(c.srcblend), destblend(c.destblend)
    {
    }
};

// A texture coordinate in 1/256 texels as an integer, kept inside the range
// where the conversion is defined.  Clamped addressing takes the truncation
// (it differs from the floor only below 0, which clamps to 0 all the same).
template <int ADDR>
RASTER_INLINE int32_t texelcoordinate(float value)
{
    // The order of the arguments matters: std::max returns its first argument when the comparison
    // is false, so a NaN becomes the low bound. With the limit at 2^30, the later half-texel shift
    // and the +1 for the neighbouring texel cannot overflow.
    value = std::min(std::max(-1073741824.0f, value), 1073741824.0f); // a value that is not a number too
    auto truncated = static_cast<int32_t>(value);
    if constexpr (ADDR == RASTER_ADDRCLAMP) return truncated;
    // Conversion rounds towards 0, so a value below its truncation needs one less to reach the
    // floor: -0.5 truncates to 0 and becomes -1, while 2.5 stays at 2.
    return truncated - (value < static_cast<float>(truncated) ? 1 : 0);
}

inline int32_t wrapindex(int32_t index, int32_t size)
{
    // For a power of two the mask also wraps negative indices: -1 & 7 is 7. Other sizes take the
    // remainder, which has the sign of the index in C++, so for size 6 an index of -1 gives -1 and
    // then 5.
    if ((size & (size - 1)) == 0) return index & (size - 1);
    int32_t m = index % size;
    return m < 0 ? m + size : m;
}

// A texel index by the addressing; -1 stands for the border colour.
template <int ADDR>
RASTER_INLINE int32_t address(uint32_t mode, int32_t index, int32_t size)
{
    // Here and in the mask case the mode is ignored: whoever picked ADDR has already settled that
    // the whole triangle may be addressed this way.
    if constexpr (ADDR == RASTER_ADDRCLAMP) {
        return std::min(std::max(index, 0), size - 1);
    } else if constexpr (ADDR == RASTER_ADDRMASK) {
        // Right only for a power-of-two size.
        return index & (size - 1);
    } else {
        switch (mode) {
        case HOST_D3DTADDRESS_CLAMP:
            return std::clamp(index, 0, size - 1);
        case HOST_D3DTADDRESS_MIRROR: {
            // The pattern repeats every two sizes, its second half running backwards. For size 4,
            // index 3 gives 3, index 4 gives 7 - 4 = 3 and index 5 gives 2; index -1 wraps to 7
            // and gives 0. The edge texels thus appear twice in a row.
            int32_t m = wrapindex(index, 2 * size);
            return m < size ? m : 2 * size - 1 - m;
        }
        case HOST_D3DTADDRESS_BORDER:
            return index < 0 || index >= size ? -1 : index;
        default:
            return wrapindex(index, size);
        }
    }
}

template <int ADDR>
RASTER_INLINE uint32_t texel(const Constants& c, const uint32_t* texels, int32_t width, int32_t x, int32_t y)
{
    if constexpr (ADDR == RASTER_ADDRMODES) {
        // One axis outside is enough for the border colour. The test must come before the
        // conversion to size_t, which would turn -1 into a huge offset. The other two addressings
        // yield no negative index, so they skip it.
        if (x < 0 || y < 0) return c.bordercolor;
    }
    return texels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
}

// Mixes two 0xAARRGGBB colours: a + (b - a) * f / 256, f in 0..256.
RASTER_INLINE uint32_t mix(uint32_t a, uint32_t b, uint32_t f)
{
    uint32_t g = 256 - f;
    // Two channels are mixed in one multiplication, each with 16 bits of room. As the weights add
    // up to 256, a channel's sum is at most 255 * 256 = 65280 and cannot carry into its neighbour.
    // With 100, 200 and f = 64 a channel gives (19200 + 12800) >> 8 = 125.
    uint32_t rb = (((a & 0x00FF00FFu) * g + (b & 0x00FF00FFu) * f) >> 8) & 0x00FF00FFu;
    uint32_t ag = ((((a >> 8) & 0x00FF00FFu) * g + ((b >> 8) & 0x00FF00FFu) * f) >> 8) & 0x00FF00FFu;
    return rb | (ag << 8);
}

// su and sv: texel coordinates of the level in 1/256 texels.
template <int FILTER, int ADDR>
RASTER_INLINE uint32_t samplelevel(const Constants& c, const uint32_t* texels, int32_t width, int32_t height,
                                   int32_t su, int32_t sv)
{
    if constexpr (FILTER == RASTER_TEXPOINT) {
        int32_t x = address<ADDR>(c.addressu, su >> 8, width);
        int32_t y = address<ADDR>(c.addressv, sv >> 8, height);
        return texel<ADDR>(c, texels, width, x, y);
    } else {
        // After the shift a coordinate on a texel's centre has fraction 0 and takes that texel
        // alone. For su = 320 the result is 192: column 0 with weight 64 and column 1 with weight
        // 192.
        su -= 128; // texel centres lie half a texel in
        sv -= 128;
        int32_t iu = su >> 8;
        int32_t iv = sv >> 8;
        // The low byte belongs with the flooring shift above, for negative values too: -1 gives
        // index -1 and fraction 255.
        auto fu = static_cast<uint32_t>(su & 255);
        auto fv = static_cast<uint32_t>(sv & 255);
        // Each of the four neighbours is addressed by itself, so a sample across an edge mixes
        // with the wrapped, mirrored, clamped or border texel, as the mode asks.
        int32_t x0 = address<ADDR>(c.addressu, iu, width);
        int32_t x1 = address<ADDR>(c.addressu, iu + 1, width);
        int32_t y0 = address<ADDR>(c.addressv, iv, height);
        int32_t y1 = address<ADDR>(c.addressv, iv + 1, height);
        uint32_t top = mix(texel<ADDR>(c, texels, width, x0, y0), texel<ADDR>(c, texels, width, x1, y0), fu);
        uint32_t bottom = mix(texel<ADDR>(c, texels, width, x0, y1), texel<ADDR>(c, texels, width, x1, y1), fu);
        return mix(top, bottom, fv);
    }
}

template <int FILTER, int ADDR>
RASTER_INLINE uint32_t sample(const Constants& c, int32_t su, int32_t sv)
{
    uint32_t colour = samplelevel<FILTER, ADDR>(c, c.texels0, c.width0, c.height0, su, sv);
    if (c.texels1) {
        // The coordinates are halved before samplelevel takes off its half texel, so that the half
        // texel is one of level 1's own.
        uint32_t next = samplelevel<FILTER, ADDR>(c, c.texels1, c.width1, c.height1, su >> 1, sv >> 1);
        colour = mix(colour, next, c.mipmix);
    }
    return colour;
}

RASTER_INLINE uint32_t modulate(uint32_t texel, uint32_t colour)
{
    // Adding 1 makes full colour neutral without a division: 255 * 256 >> 8 is 255. Colour 0 gives
    // 0 for every texel, as 255 * 1 >> 8 is 0.
    return (texel * (colour + 1)) >> 8;
}

// Channels are 0..255 but held in 32 bits, so that sums and products can exceed 255 before they
// are clamped or shifted back.
struct Rgba {
    uint32_t r, g, b, a;
};

// The texture blends other than the two modulates.
[[gnu::noinline]] Rgba textureblendother(const Constants& c, uint32_t t, const Rgba& v)
{
    Rgba tex{(t >> 16) & 255, (t >> 8) & 255, t & 255, t >> 24};
    switch (c.textureblend) {
    case HOST_D3DTBLEND_DECAL:
    case HOST_D3DTBLEND_DECALMASK:
    case HOST_D3DTBLEND_COPY:
        // The texel's alpha goes along with its colour, so the alpha test and the frame-buffer
        // blend see the texture's alpha and not the vertex's.
        return tex;
    case HOST_D3DTBLEND_DECALALPHA: {
        // The texel's alpha weighs texture against vertex colour: 255 gives the texel, 0 the
        // vertex colour. The 127 rounds the division to nearest. The vertex alpha is passed on.
        uint32_t a = tex.a;
        return Rgba{(tex.r * a + v.r * (255 - a) + 127) / 255, (tex.g * a + v.g * (255 - a) + 127) / 255,
                    (tex.b * a + v.b * (255 - a) + 127) / 255, v.a};
    }
    case HOST_D3DTBLEND_MODULATEALPHA:
        return Rgba{modulate(tex.r, v.r), modulate(tex.g, v.g), modulate(tex.b, v.b), modulate(tex.a, v.a)};
    case HOST_D3DTBLEND_ADD:
        return Rgba{std::min(tex.r + v.r, 255u), std::min(tex.g + v.g, 255u), std::min(tex.b + v.b, 255u), v.a};
    default: // modulate: the texture's alpha when it has one
        return Rgba{modulate(tex.r, v.r), modulate(tex.g, v.g), modulate(tex.b, v.b), c.texalpha ? tex.a : v.a};
    }
}

// Handles the two modulates in line and leaves the rest to a real call, which keeps the span loop
// small. The colour is the same product for both; they differ in alpha: the product of both alphas
// for modulate-alpha, else the texel's when texalpha is set and the vertex's when not.
RASTER_INLINE Rgba textureblend(const Constants& c, uint32_t t, const Rgba& v)
{
    bool modulatealpha = c.textureblend == HOST_D3DTBLEND_MODULATEALPHA;
    if (!modulatealpha && c.textureblend != HOST_D3DTBLEND_MODULATE) return textureblendother(c, t, v);
    uint32_t a = t >> 24;
    if (modulatealpha)
        a = modulate(a, v.a);
    else if (!c.texalpha)
        a = v.a;
    return Rgba{modulate((t >> 16) & 255, v.r), modulate((t >> 8) & 255, v.g), modulate(t & 255, v.b), a};
}

RASTER_INLINE uint32_t unpack(const RasterChannel& ch, uint32_t pixel)
{
    // A channel without bits reads as full. The return is also needed to end the routine, as the
    // loop below would step by 0 for ever.
    if (ch.bits == 0) return 255;
    uint32_t value = (pixel & ch.mask) >> ch.shift;
    uint32_t wide = value << ch.drop;
    // Repeats the value's bits downwards until 8 are filled, so that the largest value becomes 255
    // and not 248. For 5 bits, 16 is shifted to 128 and then gets 128 >> 5 = 4, giving 132; 31
    // gives 248 | 7 = 255.
    for (uint32_t filled = ch.bits; filled < 8; filled += ch.bits)
        wide |= wide >> ch.bits;
    return wide & 255;
}

RASTER_INLINE uint32_t pack(const RasterChannel& ch, uint32_t value)
{
    // The low bits are cut off, not rounded: for 5 bits, 200 becomes 25. A channel with an empty
    // mask adds nothing to the pixel.
    return ((value >> ch.drop) << ch.shift) & ch.mask;
}

// A blend factor for one channel: source s (with alpha sa), destination d.
RASTER_INLINE uint32_t factor(uint32_t kind, uint32_t s, uint32_t sa, uint32_t d)
{
    switch (kind) {
    case HOST_D3DBLEND_ZERO:
    case HOST_D3DBLEND_INVDESTALPHA:
    case HOST_D3DBLEND_SRCALPHASAT: // min(sa, 1 - destination alpha), the destination being opaque
        return 0;
    case HOST_D3DBLEND_SRCCOLOR:
        return s;
    case HOST_D3DBLEND_INVSRCCOLOR:
        return 255 - s;
    case HOST_D3DBLEND_SRCALPHA:
    case HOST_D3DBLEND_BOTHSRCALPHA:
        return sa;
    case HOST_D3DBLEND_INVSRCALPHA:
    case HOST_D3DBLEND_BOTHINVSRCALPHA:
        return 255 - sa;
    case HOST_D3DBLEND_DESTCOLOR:
        return d;
    case HOST_D3DBLEND_INVDESTCOLOR:
        return 255 - d;
    default: // one, destination alpha (the destination is opaque)
        return 255;
    }
}

// (s * sf + d * df) / 255, rounded, at most 255.
RASTER_INLINE uint32_t blendchannel(uint32_t s, uint32_t sf, uint32_t d, uint32_t df)
{
    // Adding sum >> 8 before the last shift stands in for the division by 255. With s = 200 at 128
    // and d = 100 at 127, sum is 38428, plus 150 is 38578, and >> 8 gives 150. Factors that add up
    // to more than 255, such as one and one, can pass 255, hence the clamp.
    uint32_t sum = s * sf + d * df + 128;
    return std::min((sum + (sum >> 8)) >> 8, 255u);
}

// Kind 1 has its factors built in; the other kind looks them up for each channel. Both pass the
// source alpha through unblended.
template <int BLEND>
RASTER_INLINE Rgba blend(const Constants& c, const Rgba& s, uint32_t pixel)
{
    uint32_t dr = unpack(c.red, pixel);
    uint32_t dg = unpack(c.green, pixel);
    uint32_t db = unpack(c.blue, pixel);
    if constexpr (BLEND == 1) {
        uint32_t inv = 255 - s.a;
        return Rgba{blendchannel(s.r, s.a, dr, inv), blendchannel(s.g, s.a, dg, inv), blendchannel(s.b, s.a, db, inv),
                    s.a};
    } else {
        uint32_t src = c.srcblend;
        uint32_t dst = c.destblend;
        // The two "both" kinds, given as the source factor, set the destination factor as well,
        // and the draw's own destblend is ignored.
        if (src == HOST_D3DBLEND_BOTHSRCALPHA || src == HOST_D3DBLEND_BOTHINVSRCALPHA)
            dst = src == HOST_D3DBLEND_BOTHSRCALPHA ? HOST_D3DBLEND_INVSRCALPHA : HOST_D3DBLEND_SRCALPHA;
        return Rgba{blendchannel(s.r, factor(src, s.r, s.a, dr), dr, factor(dst, s.r, s.a, dr)),
                    blendchannel(s.g, factor(src, s.g, s.a, dg), dg, factor(dst, s.g, s.a, dg)),
                    blendchannel(s.b, factor(src, s.b, s.a, db), db, factor(dst, s.b, s.a, db)), s.a};
    }
}

RASTER_INLINE uint32_t channel8(uint32_t fixed)
{
    // The mask drops whatever lies above the integer part, since the attributes step with
    // wrapping.
    return (fixed >> 16) & 255;
}

template <bool F565>
RASTER_INLINE uint16_t packpixel(const Constants& c, const Rgba& colour)
{
    if constexpr (F565) {
        // Gives what pack would for these masks, with fixed shifts: red 200 is 0xC8 and lands as
        // 0xC800. Alpha has no place in the pixel.
        return static_cast<uint16_t>((colour.r & 0xF8) << 8 | (colour.g & 0xFC) << 3 | colour.b >> 3);
    } else {
        return static_cast<uint16_t>(pack(c.red, colour.r) | pack(c.green, colour.g) | pack(c.blue, colour.b) |
                                     pack(c.alpha, colour.a));
    }
}

// The cheapest rejection comes first: the depth test runs before the division and the texture
// sample. The target needs a depth buffer when ZTEST is set, and the caller must keep x0..x1 and y
// inside the target, as nothing here checks them. An empty span draws nothing.
template <int FILTER, int ADDR, bool ZTEST, int BLEND, bool F565>
void span(const RasterContext& context, int32_t y, int32_t x0, int32_t x1, RasterAttrs at, const RasterAttrs& step)
{
    const Constants c(context);
    const HostRasterTarget& target = *context.target;
    uint8_t* row = target.pixels + static_cast<ptrdiff_t>(y) * target.pitch;
    uint8_t* zrow = ZTEST ? target.zbuffer + static_cast<ptrdiff_t>(y) * target.zpitch : nullptr;
    const bool specular = c.specular;
    for (int32_t x = x0; x < x1; ++x) {
        // The pixel's attributes are copied out and stepped at once, because the tests below leave
        // by continue; stepping at the end would leave the next pixel with stale values after a
        // rejected one.
        uint32_t z = at.z;
        float rhw = at.rhw, u = at.u, v = at.v;
        uint32_t r = at.r, g = at.g, b = at.b, a = at.a;
        at.z += step.z;
        at.rhw += step.rhw;
        at.u += step.u;
        at.v += step.v;
        at.r += step.r;
        at.g += step.g;
        at.b += step.b;
        at.a += step.a;
        uint32_t sr = 0, sg = 0, sb = 0;
        if (specular) {
            sr = at.sr;
            sg = at.sg;
            sb = at.sb;
            at.sr += step.sr;
            at.sg += step.sg;
            at.sb += step.sb;
        }

        auto depth = static_cast<uint16_t>(z >> 16);
        if constexpr (ZTEST) {
            uint16_t stored;
            std::memcpy(&stored, zrow + 2 * x, 2);
            if (!compare(c.zanswers, depth, stored)) continue;
        }
        Rgba colour{channel8(r), channel8(g), channel8(b), channel8(a)};
        if constexpr (FILTER != RASTER_TEXNONE) {
            // Undoes the multiplication of u and v by rhw. Should rhw reach 0, the infinity or NaN
            // that follows is brought into range by texelcoordinate.
            float w = 1.0f / rhw;
            uint32_t t = sample<FILTER, ADDR>(c, texelcoordinate<ADDR>(u * w), texelcoordinate<ADDR>(v * w));
            // Tested on the filtered texel, before the blend can replace its alpha. With bilinear
            // filtering a pixel is dropped only when the mixed alpha comes to 0.
            if (c.keyed && (t >> 24) == 0) continue;
            colour = textureblend(c, t, colour);
        }
        // Added after the texture blend, so that the texture does not darken the highlight. Alpha
        // is left alone.
        if (specular) {
            colour.r = std::min(colour.r + channel8(sr), 255u);
            colour.g = std::min(colour.g + channel8(sg), 255u);
            colour.b = std::min(colour.b + channel8(sb), 255u);
        }
        if (c.alphatest && !c.alphapass[colour.a]) continue;
        uint8_t* out = row + 2 * x;
        if constexpr (BLEND != 0) {
            uint16_t pixel;
            std::memcpy(&pixel, out, 2);
            colour = blend<BLEND>(c, colour, pixel);
        }
        uint16_t pixel = packpixel<F565>(c, colour);
        std::memcpy(out, &pixel, 2);
        if constexpr (ZTEST) {
            // Comes after all the rejections, so a pixel dropped by the colour key or the alpha
            // test leaves the stored depth as it was. Without the Z test no depth is written,
            // whatever zwrite says.
            if (c.zwrite) std::memcpy(zrow + 2 * x, &depth, 2);
        }
    }
}

// Last step of the chain byaddress, byz, byblend, byformat, each of which turns one run-time
// choice into a template argument. A new choice multiplies the number of compiled span routines.
template <int FILTER, int ADDR, bool ZTEST, int BLEND>
RasterSpanFn byformat(bool f565)
{
    return f565 ? &span<FILTER, ADDR, ZTEST, BLEND, true> : &span<FILTER, ADDR, ZTEST, BLEND, false>;
}

template <int FILTER, int ADDR, bool ZTEST>
RasterSpanFn byblend(int blendkind, bool f565)
{
    switch (blendkind) {
    case 0:
        return byformat<FILTER, ADDR, ZTEST, 0>(f565);
    case 1:
        return byformat<FILTER, ADDR, ZTEST, 1>(f565);
    default:
        return byformat<FILTER, ADDR, ZTEST, 2>(f565);
    }
}

template <int FILTER, int ADDR>
RasterSpanFn byz(bool ztest, int blendkind, bool f565)
{
    return ztest ? byblend<FILTER, ADDR, true>(blendkind, f565) : byblend<FILTER, ADDR, false>(blendkind, f565);
}

template <int FILTER>
RasterSpanFn byaddress(int addressing, bool ztest, int blendkind, bool f565)
{
    switch (addressing) {
    case RASTER_ADDRCLAMP:
        return byz<FILTER, RASTER_ADDRCLAMP>(ztest, blendkind, f565);
    case RASTER_ADDRMASK:
        return byz<FILTER, RASTER_ADDRMASK>(ztest, blendkind, f565);
    // The general addressing reads the mode for each index, so it is also right for textures the
    // other two could serve.
    default:
        return byz<FILTER, RASTER_ADDRMODES>(ztest, blendkind, f565);
    }
}

} // namespace

RasterSpanFn RASTER_spanroutine(const RasterContext& c, int filter, int addressing, bool ztest, int blendkind)
{
    // The wide routine wins wherever there is one; a null falls through to the one-pixel routines
    // below.
    if (RasterSpanFn wide = RASTER_wideroutines(c, filter, addressing, ztest, blendkind).span) return wide;
    bool f565 = c.red.mask == 0xF800 && c.green.mask == 0x07E0 && c.blue.mask == 0x001F && c.alpha.mask == 0;
    switch (filter) {
    case RASTER_TEXPOINT:
        return byaddress<RASTER_TEXPOINT>(addressing, ztest, blendkind, f565);
    case RASTER_TEXBILINEAR:
        return byaddress<RASTER_TEXBILINEAR>(addressing, ztest, blendkind, f565);
    default:
        // Without a texture the addressing plays no part, so one instance serves all its values.
        return byz<RASTER_TEXNONE, RASTER_ADDRMODES>(ztest, blendkind, f565);
    }
}
