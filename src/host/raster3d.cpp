// The rasterizer's set-up: primitives into triangles, lines and points,
// culling, exact coverage with the top-left rule, the mip-map level of each
// triangle, and the attribute planes from which the span routines start.
#include "host/raster3d_internal.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <iterator>

#include <emmintrin.h>

namespace {

constexpr int64_t kSub = 16;         // vertex positions snap to 1/16 pixel
constexpr float kLimit = 4194304.0f; // 2^22 pixels: farther corners drop the primitive
constexpr int kValues = 11;          // z, rhw, u, v, r, g, b, a, specular r, g, b

int64_t floordiv(int64_t a, int64_t b) // b > 0
{
    int64_t q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

RasterChannel channel(uint32_t mask)
{
    if (mask == 0) return RasterChannel{0, 0, 0, 8};
    uint32_t bits = std::min(static_cast<uint32_t>(std::popcount(mask)), 8u);
    return RasterChannel{mask, static_cast<uint32_t>(std::countr_zero(mask)), bits, 8 - bits};
}

bool alphacompare(uint32_t func, uint32_t value, uint32_t reference)
{
    switch (func) {
    case HOST_D3DCMP_NEVER:
        return false;
    case HOST_D3DCMP_LESS:
        return value < reference;
    case HOST_D3DCMP_EQUAL:
        return value == reference;
    case HOST_D3DCMP_LESSEQUAL:
        return value <= reference;
    case HOST_D3DCMP_GREATER:
        return value > reference;
    case HOST_D3DCMP_NOTEQUAL:
        return value != reference;
    case HOST_D3DCMP_GREATEREQUAL:
        return value >= reference;
    default:
        return true;
    }
}

// Everything one draw call needs besides the vertices.
struct Setup {
    RasterContext c;
    HostRect clip;
    bool ztest;
    int blendkind;
};

void prepare(Setup& s, const HostRasterTarget& target, const HostRasterState& state)
{
    RasterContext& c = s.c;
    c = RasterContext{};
    c.target = &target;
    c.state = &state;
    c.red = channel(target.redmask);
    c.green = channel(target.greenmask);
    c.blue = channel(target.bluemask);
    c.alpha = channel(target.alphamask);
    if (state.alphatest) {
        for (uint32_t a = 0; a < 256; ++a)
            c.alphapass[a] = alphacompare(state.alphafunc, a << 16, state.alpharef);
    }
    c.alphatest = state.alphatest;
    c.zwrite = state.zwrite;
    c.zfunc = state.zfunc;
    c.specular = state.specular;
    c.keyed = state.colorkey && state.texture && state.texture->keyed;
    c.texalpha = state.texture && state.texture->hasalpha;
    c.textureblend = state.textureblend;
    c.srcblend = state.srcblend;
    c.destblend = state.destblend;
    c.addressu = state.addressu;
    c.addressv = state.addressv;
    c.bordercolor = state.bordercolor;

    s.clip.left = std::max(state.clip.left, 0);
    s.clip.top = std::max(state.clip.top, 0);
    s.clip.right = std::min(state.clip.right, static_cast<int32_t>(target.width));
    s.clip.bottom = std::min(state.clip.bottom, static_cast<int32_t>(target.height));
    s.ztest = state.zenable && target.zbuffer != nullptr;
    if (!state.blend || (state.srcblend == HOST_D3DBLEND_ONE && state.destblend == HOST_D3DBLEND_ZERO))
        s.blendkind = 0;
    else if (state.srcblend == HOST_D3DBLEND_SRCALPHA && state.destblend == HOST_D3DBLEND_INVSRCALPHA)
        s.blendkind = 1;
    else
        s.blendkind = 2;
}

int filterkind(uint32_t filter)
{
    switch (filter) {
    case HOST_D3DFILTER_LINEAR:
    case HOST_D3DFILTER_MIPLINEAR:
    case HOST_D3DFILTER_LINEARMIPLINEAR:
        return RASTER_TEXBILINEAR;
    default:
        return RASTER_TEXPOINT;
    }
}

// Points the context at one mip-map level (and its neighbour for a mix).
void uselevels(RasterContext& c, const HostRasterTexture& t, uint32_t level, bool mixnext, uint32_t mix)
{
    c.texels0 = t.texels[level];
    c.width0 = static_cast<int32_t>(t.width[level]);
    c.height0 = static_cast<int32_t>(t.height[level]);
    c.texels1 = nullptr;
    if (mixnext && level + 1 < t.levels && mix > 0) {
        c.texels1 = t.texels[level + 1];
        c.width1 = static_cast<int32_t>(t.width[level + 1]);
        c.height1 = static_cast<int32_t>(t.height[level + 1]);
        c.mipmix = mix;
    }
}

// Chooses filter and level(s) for a triangle from its texel-to-pixel area
// ratio; returns the filter kind.
int choosetexture(Setup& s, const HostTLVertex* const* v, double screenarea)
{
    const HostRasterState& state = *s.c.state;
    const HostRasterTexture& t = *state.texture;
    double du1 = static_cast<double>(v[1]->u) - v[0]->u, dv1 = static_cast<double>(v[1]->v) - v[0]->v;
    double du2 = static_cast<double>(v[2]->u) - v[0]->u, dv2 = static_cast<double>(v[2]->v) - v[0]->v;
    double texarea = std::fabs(du1 * dv2 - du2 * dv1) * t.width[0] * t.height[0];
    double lod = -1.0;
    if (texarea > 0.0 && screenarea > 0.0 && std::isfinite(texarea))
        lod = 0.5 * std::log2(texarea / screenarea) + state.lodbias;
    if (!(lod > 0.0)) {
        uselevels(s.c, t, 0, false, 0);
        return filterkind(state.magfilter);
    }
    // A hostile triangle can give any lod up to infinity: the level stops at
    // the last one and the blend at the whole of it before either is converted.
    double top = std::max(static_cast<double>(t.levels) - 1.0, 0.0);
    switch (state.minfilter) {
    case HOST_D3DFILTER_MIPNEAREST:
    case HOST_D3DFILTER_MIPLINEAR:
        uselevels(s.c, t, static_cast<uint32_t>(std::min(std::floor(lod + 0.5), top)), false, 0);
        break;
    case HOST_D3DFILTER_LINEARMIPNEAREST:
    case HOST_D3DFILTER_LINEARMIPLINEAR: {
        double level = std::min(std::floor(lod), top);
        auto mix = static_cast<uint32_t>(std::min(lod - level, 1.0) * 256.0);
        uselevels(s.c, t, static_cast<uint32_t>(level), true, mix);
        break;
    }
    default:
        uselevels(s.c, t, 0, false, 0);
        break;
    }
    return filterkind(state.minfilter);
}

// The values a vertex gives its attributes.  colour is the vertex whose
// colours count (the first one of a flat-shaded triangle).
void vertexvalues(const Setup& s, const HostTLVertex& v, const HostTLVertex& colour, bool perspective,
                  double out[kValues])
{
    double z = std::isfinite(v.z) ? std::clamp(static_cast<double>(v.z), 0.0, 1.0) : 0.0;
    out[0] = z * 65535.0 + 0.5;
    double rhw = perspective ? v.rhw : 1.0;
    out[1] = rhw;
    out[2] = static_cast<double>(v.u) * s.c.width0 * 256.0 * rhw;
    out[3] = static_cast<double>(v.v) * s.c.height0 * 256.0 * rhw;
    uint32_t d = colour.color;
    uint32_t sp = colour.specular;
    out[4] = (d >> 16) & 255;
    out[5] = (d >> 8) & 255;
    out[6] = d & 255;
    out[7] = d >> 24;
    out[8] = (sp >> 16) & 255;
    out[9] = (sp >> 8) & 255;
    out[10] = sp & 255;
}

// Attribute planes over a triangle: value = v0 + dx (x - x0) + dy (y - y0).
struct Planes {
    double x0, y0;
    double v0[kValues];
    double dx[kValues];
    double dy[kValues];
};

// The conversions below are written as selects, which compile without
// branches: their inputs vary from row to row without a pattern.
// The compiler keeps some of them as branches all the same, so they are
// written with the instructions that answer them: max (a, b) is
// a > b ? a : b and min (a, b) is a < b ? a : b, the second operand for a
// value that is not a number.
float finite(double value)
{
    const __m128d v = _mm_set_sd(value);
    const __m128d inside = _mm_min_sd(_mm_max_sd(v, _mm_set_sd(-3.0e38)), _mm_set_sd(3.0e38));
    const __m128 converted = _mm_cvtsd_ss(_mm_setzero_ps(), inside);
    // value - value is 0 only for a finite value.
    const __m128d isfinite = _mm_cmpeq_sd(_mm_sub_sd(v, v), _mm_setzero_pd());
    return _mm_cvtss_f32(_mm_and_ps(converted, _mm_castpd_ps(isfinite)));
}

// The nearest integer, halves away from 0 (as llround, without the library
// call), for |value| < 2^62: the truncation's remainder is exact.
int64_t roundhalfaway(double value)
{
    auto truncated = static_cast<int64_t>(value);
    double remainder = value - static_cast<double>(truncated);
    return truncated + (remainder >= 0.5 ? 1 : 0) - (remainder <= -0.5 ? 1 : 0);
}

int32_t fixedstep(double value)
{
    double scaled = value * 65536.0;
    if (!(scaled > -2147483647.0)) return -2147483647;
    if (!(scaled < 2147483647.0)) return 2147483647;
    return static_cast<int32_t>(roundhalfaway(scaled));
}

// A colour's start value: rounded, and raised by 1/64 so that the errors of
// stepping along a span (at most 1/128 over 1024 pixels) never take it below
// the true value.
uint32_t colourstart(double value)
{
    value = value > 0.0 ? value : 0.0; // and a value that is not a number
    value = value < 255.49 ? value : 255.49;
    return static_cast<uint32_t>(value * 65536.0 + 32768.0 + 1024.0);
}

uint32_t depthstart(double value)
{
    const __m128d inside = _mm_min_sd(_mm_max_sd(_mm_set_sd(value), _mm_setzero_pd()), _mm_set_sd(65535.99));
    return static_cast<uint32_t>(_mm_cvtsd_f64(inside) * 65536.0);
}

// The attributes at pixel (x, y); only those the span uses are worked out
// (the texture's with a texture, the specular colour with specular on).
// Two attributes at a time in the lanes of one register, each lane by the
// same operations in the same order as colourstart, finite and the plane
// sum above: max and min answer their second operand for a value that is
// not a number, and a value that is not finite is taken as 0 before it is
// converted.
RasterAttrs startat(const Planes& p, double x, double y, bool textured, bool specular)
{
    const __m128d fx = _mm_set1_pd(x - p.x0);
    const __m128d fy = _mm_set1_pd(y - p.y0);
    auto pair = [&](int k) { // attributes k and k + 1
        __m128d sum = _mm_add_pd(_mm_loadu_pd(p.v0 + k), _mm_mul_pd(_mm_loadu_pd(p.dx + k), fx));
        return _mm_add_pd(sum, _mm_mul_pd(_mm_loadu_pd(p.dy + k), fy));
    };
    auto colours = [](__m128d value) {
        value = _mm_min_pd(_mm_max_pd(value, _mm_setzero_pd()), _mm_set1_pd(255.49));
        value = _mm_add_pd(_mm_mul_pd(value, _mm_set1_pd(65536.0)), _mm_set1_pd(32768.0));
        return _mm_cvttpd_epi32(_mm_add_pd(value, _mm_set1_pd(1024.0)));
    };
    RasterAttrs a{};
    const __m128d zw = pair(0);
    a.z = depthstart(_mm_cvtsd_f64(zw));
    if (textured) {
        a.rhw = finite(_mm_cvtsd_f64(_mm_unpackhi_pd(zw, zw)));
        __m128d uv = pair(2);
        uv = _mm_and_pd(uv, _mm_cmpeq_pd(_mm_sub_pd(uv, uv), _mm_setzero_pd()));
        uv = _mm_min_pd(_mm_max_pd(uv, _mm_set1_pd(-3.0e38)), _mm_set1_pd(3.0e38));
        float texture[4];
        _mm_storeu_ps(texture, _mm_cvtpd_ps(uv));
        a.u = texture[0];
        a.v = texture[1];
    }
    uint32_t rgba[4];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(rgba), _mm_unpacklo_epi64(colours(pair(4)), colours(pair(6))));
    a.r = rgba[0];
    a.g = rgba[1];
    a.b = rgba[2];
    a.a = rgba[3];
    if (specular) {
        const __m128i rg = colours(pair(8));
        a.sr = static_cast<uint32_t>(_mm_cvtsi128_si32(rg));
        a.sg = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(rg, 4)));
        a.sb = colourstart(p.v0[10] + p.dx[10] * (x - p.x0) + p.dy[10] * (y - p.y0));
    }
    return a;
}

RasterAttrs stepof(const Planes& p)
{
    const double* d = p.dx;
    auto fixed = [&](int k) { return static_cast<uint32_t>(fixedstep(d[k])); };
    return RasterAttrs{fixed(0), finite(d[1]), finite(d[2]), finite(d[3]), fixed(4), fixed(5),
                       fixed(6), fixed(7),     fixed(8),     fixed(9),     fixed(10)};
}

bool usable(const HostTLVertex& v, float centre, int64_t* fx, int64_t* fy)
{
    float x = v.x - centre;
    float y = v.y - centre;
    if (!(std::fabs(x) < kLimit) || !(std::fabs(y) < kLimit)) return false;
    *fx = roundhalfaway(static_cast<double>(x) * kSub);
    *fy = roundhalfaway(static_cast<double>(y) * kSub);
    return true;
}

bool perspectiveusable(const HostTLVertex* const* v, int n)
{
    for (int i = 0; i < n; ++i)
        if (!(v[i]->rhw > 0.0f) || !std::isfinite(v[i]->rhw)) return false;
    return true;
}

// One edge of a triangle: pixel x of row y is inside when a x + k(y) >= 0,
// k(y) = b y + c (all in 1/256 pixel^2, the bias of the top-left rule in c).
// Walked down the rows, it bounds x from the left (a > 0) as ceil(-k / a),
// from the right (a < 0) as floor(k / -a), or takes or drops whole rows
// (a = 0), exactly, with a quotient and remainder stepped by addition.
struct EdgeWalk {
    int64_t a, b, c;
    int64_t d;      // the divisor, |a|
    int64_t q, r;   // the current quotient and remainder, 0 <= r < d
    int64_t qs, rs; // their steps per row
    int64_t k;      // k(y) for a = 0

    void start(int64_t y)
    {
        k = b * y + c;
        if (a == 0) return;
        d = a > 0 ? a : -a;
        int64_t n = a > 0 ? -k : k;
        int64_t step = a > 0 ? -b : b;
        q = floordiv(n, d);
        r = n - q * d;
        qs = floordiv(step, d);
        rs = step - qs * d;
    }
    void next()
    {
        k += b;
        if (a == 0) return;
        // Selects, not branches: carries come without a pattern.  The
        // quotient and the remainder take different operations, which keeps
        // the compiler from pairing them in one vector register, a detour
        // through moves between the register files.
        r += rs;
        int64_t carry = r >= d ? 1 : 0;
        r -= d & -carry;
        q += qs + carry;
    }
    // Narrows [left, right] to this edge's side on the current row.
    void bound(int64_t* left, int64_t* right) const
    {
        if (a > 0)
            *left = std::max(*left, q + (r != 0 ? 1 : 0));
        else if (a < 0)
            *right = std::min(*right, q);
        else if (k < 0)
            *right = *left - 1;
    }
};

// Whether a point-sampled coordinate that reaches hi only at the far corners
// never reads texel hi itself: true when hi is a texel boundary (a whole
// picture's 1.0) and no drawn pixel centre lies where the coordinate is hi,
// every other point of the triangle lying below it.  Pixel centres are the
// whole multiples of kSub, and a centre on an edge is drawn only when the edge
// is a top or left one (for a corner: both its edges), as the edge walk's
// bias has it.  The corners are in clockwise order.
bool farboundary(const HostTLVertex* const* v, const int64_t* fx, const int64_t* fy, float HostTLVertex::*coord,
                 int32_t size, double hi)
{
    if (hi != std::floor(hi)) return false;
    int far[3], count = 0;
    for (int i = 0; i < 3; ++i)
        if (static_cast<double>(v[i]->*coord) * size == hi) far[count++] = i;
    auto offcentre = [](int64_t value) { return value % kSub != 0; };
    auto topleft = [&](int i) { // edge i runs from corner i to corner i + 1
        int j = (i + 1) % 3;
        int64_t a = fy[i] - fy[j], b = fx[j] - fx[i];
        return a > 0 || (a == 0 && b > 0);
    };
    if (count == 1) {
        int k = far[0];
        return offcentre(fx[k]) || offcentre(fy[k]) || !topleft(k) || !topleft((k + 2) % 3);
    }
    if (count != 2) return false;
    int a = far[0], b = far[1];
    int edge = (a + 1) % 3 == b ? a : b;
    if (!topleft(edge)) return true;
    if (fy[a] == fy[b]) return offcentre(fy[a]);
    if (fx[a] == fx[b]) return offcentre(fx[a]);
    return false;
}

// How the triangle's texel indices reach the texture; the range of the
// indices follows from the corners, since perspective-correct coordinates
// inside a triangle are weighted means of the corners'.
int addressing(const RasterContext& c, const HostTLVertex* const* v, const int64_t* fx, const int64_t* fy, int filter)
{
    auto axis = [&](uint32_t mode, int32_t size, float HostTLVertex::*coord, bool* clampable, bool* maskable) {
        double lo = 1e300, hi = -1e300;
        for (int i = 0; i < 3; ++i) {
            double t = static_cast<double>(v[i]->*coord) * size;
            lo = std::min(lo, t);
            hi = std::max(hi, t);
        }
        if (filter == RASTER_TEXBILINEAR) {
            lo = std::floor(lo - 0.5);
            hi = std::floor(hi - 0.5) + 1.0;
        } else {
            lo = std::floor(lo);
            hi = std::floor(hi) - (farboundary(v, fx, fy, coord, size, hi) ? 1.0 : 0.0);
        }
        bool inside = lo >= 0.0 && hi <= size - 1.0; // false for values that are not numbers
        *clampable = mode == HOST_D3DTADDRESS_CLAMP || inside;
        *maskable = (mode == HOST_D3DTADDRESS_WRAP || inside) && (size & (size - 1)) == 0;
    };
    bool cu, mu, cv, mv;
    axis(c.addressu, c.width0, &HostTLVertex::u, &cu, &mu);
    axis(c.addressv, c.height0, &HostTLVertex::v, &cv, &mv);
    if (cu && cv) return RASTER_ADDRCLAMP;
    if (mu && mv) return RASTER_ADDRMASK;
    return RASTER_ADDRMODES;
}

void triangle(Setup& s, const HostTLVertex* v0, const HostTLVertex* v1, const HostTLVertex* v2,
              const HostTLVertex* flat)
{
    const HostRasterState& state = *s.c.state;
    const HostTLVertex* v[3] = {v0, v1, v2};
    int64_t fx[3], fy[3];
    for (int i = 0; i < 3; ++i)
        if (!usable(*v[i], state.pixelcentre, &fx[i], &fy[i])) return;
    int64_t area = (fx[1] - fx[0]) * (fy[2] - fy[0]) - (fx[2] - fx[0]) * (fy[1] - fy[0]);
    if (area == 0) return;
    // With y downwards a positive area runs clockwise on the screen.
    if ((state.cull == HOST_D3DCULL_CW && area > 0) || (state.cull == HOST_D3DCULL_CCW && area < 0)) return;
    if (area < 0) {
        std::swap(v[1], v[2]);
        std::swap(fx[1], fx[2]);
        std::swap(fy[1], fy[2]);
        area = -area;
    }

    int64_t top = std::max<int64_t>(floordiv(std::min({fy[0], fy[1], fy[2]}) + kSub - 1, kSub), s.clip.top);
    int64_t bottom = std::min<int64_t>(floordiv(std::max({fy[0], fy[1], fy[2]}), kSub), s.clip.bottom - 1);
    if (top > bottom || s.clip.left >= s.clip.right) return;

    EdgeWalk edges[3];
    for (int i = 0; i < 3; ++i) {
        int j = (i + 1) % 3;
        int64_t a = fy[i] - fy[j];
        int64_t b = fx[j] - fx[i];
        bool topleft = a > 0 || (a == 0 && b > 0);
        edges[i] = EdgeWalk{a * kSub, b * kSub, fx[i] * fy[j] - fx[j] * fy[i] - (topleft ? 0 : 1), 0, 0, 0, 0, 0, 0};
        edges[i].start(top);
    }

    int filter = RASTER_TEXNONE;
    int addressmode = RASTER_ADDRMODES;
    double pixelarea = static_cast<double>(area) / (kSub * kSub);
    if (state.texture) {
        filter = choosetexture(s, v, pixelarea);
        addressmode = addressing(s.c, v, fx, fy, filter);
    }
    bool perspective = filter != RASTER_TEXNONE && state.perspective && perspectiveusable(v, 3);
    const HostTLVertex* colour[3] = {v[0], v[1], v[2]};
    if (state.shade == HOST_D3DSHADE_FLAT) colour[0] = colour[1] = colour[2] = flat;
    // A specular colour of 0 at every corner adds 0 at every pixel: such a
    // triangle is drawn as without it.
    const uint32_t rgb = 0x00FFFFFF;
    s.c.specular = state.specular && ((colour[0]->specular | colour[1]->specular | colour[2]->specular) & rgb) != 0;
    double values[3][kValues];
    for (int i = 0; i < 3; ++i)
        vertexvalues(s, *v[i], *colour[i], perspective, values[i]);

    Planes planes;
    planes.x0 = static_cast<double>(fx[0]) / kSub;
    planes.y0 = static_cast<double>(fy[0]) / kSub;
    double x1 = static_cast<double>(fx[1]) / kSub - planes.x0, y1 = static_cast<double>(fy[1]) / kSub - planes.y0;
    double x2 = static_cast<double>(fx[2]) / kSub - planes.x0, y2 = static_cast<double>(fy[2]) / kSub - planes.y0;
    // Only the planes the spans read (the texture's with a texture, the
    // specular colour's with specular on), two at a time where they pair up;
    // the others are 0.
    auto plane = [&](int k) {
        double f1 = values[1][k] - values[0][k];
        double f2 = values[2][k] - values[0][k];
        planes.v0[k] = values[0][k];
        planes.dx[k] = (f1 * y2 - f2 * y1) / pixelarea;
        planes.dy[k] = (f2 * x1 - f1 * x2) / pixelarea;
    };
    auto pair = [&](int k) { // planes k and k + 1, each lane as plane(k) works it out
        const __m128d a0 = _mm_loadu_pd(values[0] + k);
        const __m128d f1 = _mm_sub_pd(_mm_loadu_pd(values[1] + k), a0);
        const __m128d f2 = _mm_sub_pd(_mm_loadu_pd(values[2] + k), a0);
        const __m128d area = _mm_set1_pd(pixelarea);
        auto across = [&](__m128d fa, double a, __m128d fb, double b) { // (fa a - fb b) / area
            return _mm_div_pd(_mm_sub_pd(_mm_mul_pd(fa, _mm_set1_pd(a)), _mm_mul_pd(fb, _mm_set1_pd(b))), area);
        };
        _mm_storeu_pd(planes.v0 + k, a0);
        _mm_storeu_pd(planes.dx + k, across(f1, y2, f2, y1));
        _mm_storeu_pd(planes.dy + k, across(f2, x1, f1, x2));
    };
    std::fill(std::begin(planes.v0), std::end(planes.v0), 0.0);
    std::fill(std::begin(planes.dx), std::end(planes.dx), 0.0);
    std::fill(std::begin(planes.dy), std::end(planes.dy), 0.0);
    pair(0);                               // z, rhw
    if (filter != RASTER_TEXNONE) pair(2); // u, v
    pair(4);                               // r, g
    pair(6);                               // b, a
    if (s.c.specular) {
        pair(8);
        plane(10);
    }
    RasterAttrs step = stepof(planes);
    RasterRowsFn rowsfn = RASTER_rowsroutine(s.c, filter, addressmode, s.ztest, s.blendkind);
    RasterSpanFn spanfn = rowsfn ? nullptr : RASTER_spanroutine(s.c, filter, addressmode, s.ztest, s.blendkind);

    // The spans go out in batches where a routine takes them so.
    constexpr int kBatch = 32;
    RasterRow rows[kBatch];
    int batched = 0;
    for (int64_t y = top; y <= bottom; ++y) {
        int64_t left = s.clip.left;
        int64_t right = s.clip.right - 1;
        for (EdgeWalk& e : edges) {
            e.bound(&left, &right);
            e.next();
        }
        if (left > right) continue;
        HOST_rasterstats.pixels += uint64_t(right + 1 - left);
        // Filled in place: a copy of a record written field by field would
        // stall on its way through the store buffer.
        RasterRow& row = rows[batched];
        row.y = static_cast<int32_t>(y);
        row.x0 = static_cast<int32_t>(left);
        row.x1 = static_cast<int32_t>(right + 1);
        row.at =
            startat(planes, static_cast<double>(left), static_cast<double>(y), filter != RASTER_TEXNONE, s.c.specular);
        if (!rowsfn) {
            spanfn(s.c, row.y, row.x0, row.x1, row.at, step);
            continue;
        }
        // The batch's rows are drawn after it fills: their pixels and depths
        // are fetched into the cache meanwhile.
        const HostRasterTarget& target = *s.c.target;
        const uint8_t* pixels = target.pixels + static_cast<ptrdiff_t>(y) * target.pitch;
        __builtin_prefetch(pixels + 2 * left, 1);
        __builtin_prefetch(pixels + 2 * right, 1);
        if (s.ztest) {
            const uint8_t* depths = target.zbuffer + static_cast<ptrdiff_t>(y) * target.zpitch;
            __builtin_prefetch(depths + 2 * left, 1);
            __builtin_prefetch(depths + 2 * right, 1);
        }
        if (++batched == kBatch) {
            rowsfn(s.c, rows, batched, step);
            batched = 0;
        }
    }
    if (batched) rowsfn(s.c, rows, batched, step);
}

// Draws one pixel with the attributes given.
void plot(const Setup& s, RasterSpanFn spanfn, int64_t x, int64_t y, const double values[kValues])
{
    if (x < s.clip.left || x >= s.clip.right || y < s.clip.top || y >= s.clip.bottom) return;
    Planes planes{};
    std::copy(values, values + kValues, planes.v0);
    spanfn(s.c, static_cast<int32_t>(y), static_cast<int32_t>(x), static_cast<int32_t>(x + 1),
           startat(planes, 0, 0, true, true), stepof(planes));
}

// The texture of a point or a line (whose specular colour counts as the
// state says); returns the filter kind.
int pointtexture(Setup& s)
{
    s.c.specular = s.c.state->specular;
    if (!s.c.state->texture) return RASTER_TEXNONE;
    uselevels(s.c, *s.c.state->texture, 0, false, 0);
    return filterkind(s.c.state->magfilter);
}

void point(Setup& s, const HostTLVertex* v)
{
    int64_t fx, fy;
    if (!usable(*v, s.c.state->pixelcentre, &fx, &fy)) return;
    int filter = pointtexture(s);
    double values[kValues];
    vertexvalues(s, *v, *v, false, values);
    plot(s, RASTER_spanroutine(s.c, filter, RASTER_ADDRMODES, s.ztest, s.blendkind), floordiv(fx + kSub / 2, kSub),
         floordiv(fy + kSub / 2, kSub), values);
}

// A line steps along its major axis one pixel at a time, from the pixel of
// its first end towards that of its second, which it draws only with
// lastpixel.
void line(Setup& s, const HostTLVertex* a, const HostTLVertex* b, const HostTLVertex* flat)
{
    const HostRasterState& state = *s.c.state;
    int64_t ax, ay, bx, by;
    if (!usable(*a, state.pixelcentre, &ax, &ay) || !usable(*b, state.pixelcentre, &bx, &by)) return;
    int filter = pointtexture(s);
    const HostTLVertex* v[2] = {a, b};
    bool perspective = filter != RASTER_TEXNONE && state.perspective && perspectiveusable(v, 2);
    const HostTLVertex* ca = state.shade == HOST_D3DSHADE_FLAT ? flat : a;
    const HostTLVertex* cb = state.shade == HOST_D3DSHADE_FLAT ? flat : b;
    double va[kValues], vb[kValues];
    vertexvalues(s, *a, *ca, perspective, va);
    vertexvalues(s, *b, *cb, perspective, vb);
    RasterSpanFn spanfn = RASTER_spanroutine(s.c, filter, RASTER_ADDRMODES, s.ztest, s.blendkind);

    bool xmajor = std::llabs(bx - ax) >= std::llabs(by - ay);
    int64_t from = floordiv((xmajor ? ax : ay) + kSub / 2, kSub);
    int64_t to = floordiv((xmajor ? bx : by) + kSub / 2, kSub);
    int64_t length = (xmajor ? bx - ax : by - ay);
    if (length == 0) {
        if (state.lastpixel) plot(s, spanfn, from, floordiv((xmajor ? ay : ax) + kSub / 2, kSub), va);
        return;
    }
    int64_t dir = to >= from ? 1 : -1;
    int64_t count = (to - from) * dir + (state.lastpixel ? 1 : 0);
    // Only the steps whose pixels can lie inside the clip rectangle.
    int64_t lo = xmajor ? s.clip.left : s.clip.top;
    int64_t hi = (xmajor ? s.clip.right : s.clip.bottom) - 1;
    int64_t first = dir > 0 ? std::max<int64_t>(0, lo - from) : std::max<int64_t>(0, from - hi);
    int64_t last = dir > 0 ? std::min(count - 1, hi - from) : std::min(count - 1, from - lo);
    for (int64_t i = first; i <= last; ++i) {
        int64_t major = from + i * dir;
        double t = std::clamp((static_cast<double>(major * kSub) - (xmajor ? ax : ay)) / length, 0.0, 1.0);
        double minor = (xmajor ? ay + t * (by - ay) : ax + t * (bx - ax)) / kSub;
        auto minorpixel = static_cast<int64_t>(std::floor(minor + 0.5));
        double values[kValues];
        for (int k = 0; k < kValues; ++k)
            values[k] = va[k] + t * (vb[k] - va[k]);
        if (xmajor)
            plot(s, spanfn, major, minorpixel, values);
        else
            plot(s, spanfn, minorpixel, major, values);
    }
}

// A texture the span routines can read: levels with texels and sizes up to
// 65536 (so that coordinates in 1/256 texels fit 32 bits).
bool readable(const HostRasterTexture& t)
{
    if (t.levels == 0 || t.levels > HOST_RASTER_MAXLEVELS) return false;
    for (uint32_t i = 0; i < t.levels; ++i)
        if (!t.texels[i] || t.width[i] == 0 || t.height[i] == 0 || t.width[i] > 65536 || t.height[i] > 65536)
            return false;
    return true;
}

} // namespace

HostRasterStats HOST_rasterstats = {};

void HOST_rasterdraw(const HostRasterTarget& target, const HostRasterState& givenstate, uint32_t primitive,
                     const HostTLVertex* vertices, uint32_t count)
{
    if (!target.pixels || !vertices) return;
    const auto started = std::chrono::steady_clock::now();
    struct Timed {
        std::chrono::steady_clock::time_point started;
        ~Timed()
        {
            HOST_rasterstats.nanoseconds += uint64_t(
                std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - started)
                    .count());
        }
    } timed{started};
    HostRasterState state = givenstate;
    if (state.texture && !readable(*state.texture)) state.texture = nullptr;
    Setup s;
    prepare(s, target, state);
    if (s.clip.left >= s.clip.right || s.clip.top >= s.clip.bottom) return;
    const HostTLVertex* v = vertices;
    switch (primitive) {
    case HOST_D3DPT_POINTLIST:
        for (uint32_t i = 0; i < count; ++i)
            point(s, &v[i]);
        break;
    case HOST_D3DPT_LINELIST:
        for (uint32_t i = 0; i + 1 < count; i += 2)
            line(s, &v[i], &v[i + 1], &v[i]);
        break;
    case HOST_D3DPT_LINESTRIP:
        for (uint32_t i = 0; i + 1 < count; ++i)
            line(s, &v[i], &v[i + 1], &v[i]);
        break;
    case HOST_D3DPT_TRIANGLELIST:
        for (uint32_t i = 0; i + 2 < count; i += 3)
            triangle(s, &v[i], &v[i + 1], &v[i + 2], &v[i]);
        break;
    case HOST_D3DPT_TRIANGLESTRIP:
        // Every other triangle is taken in reverse order, so that all face the same way.
        for (uint32_t i = 0; i + 2 < count; ++i) {
            if (i % 2 == 0)
                triangle(s, &v[i], &v[i + 1], &v[i + 2], &v[i]);
            else
                triangle(s, &v[i + 1], &v[i], &v[i + 2], &v[i]);
        }
        break;
    case HOST_D3DPT_TRIANGLEFAN:
        for (uint32_t i = 1; i + 1 < count; ++i)
            triangle(s, &v[0], &v[i], &v[i + 1], &v[i]);
        break;
    default:
        break;
    }
}
