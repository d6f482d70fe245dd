// The scan conversion every triangle filler of both programs runs on: sort,
// side choice, edge walk, span rounding and clamping, with the members'
// bounds, rounding and pixel routine as parameters; and the pixel routines
// themselves (flat, gouraud, textured, keyed, shadow).
#pragma once

#include "graphics/image.h"
#include "raster/fill.h"
#include "raster/fillint.h"

#include <cstring>
#include <utility>
#include <vector>

namespace rasterscan {

// Where a span starts after clamping and what it needs to draw.
struct Span {
    uint8_t* row;
    int32_t x0, x1;            // drawn columns, x1 exclusive
    int32_t cut;               // pixels cut from the span's left end
    int32_t width;             // the span's whole width before clamping
    int32_t u, v;              // left edge texel position, 16.16
    int32_t left[3], right[3]; // colour channels of both ends, 16.16
};

enum class Rounding { floor, ceil };

struct Scan {
    FillBounds draw;
    Rounding rounding;
    bool reject; // reject a triangle whose box lies wholly outside draw
    bool textured;
    bool colour; // the colour lists and steppers (gouraud)
};

// One side of the triangle as the row loop keeps it.
struct Side {
    int which;
    int32_t rows;
    int32_t x, xstep, u, ustep, v, vstep;
    int32_t c[3], cstep[3];
};

inline int32_t stepper(int side, const Scan& scan)
{
    if (side == RAST_LEFT) return scan.colour ? RAST_leftcolouredge() : RAST_lefttexedge();
    return scan.colour ? RAST_rightcolouredge() : RAST_rightedge();
}

inline void load(Side& s)
{
    const ScanState& st = RAST_scan;
    if (s.which == RAST_LEFT) {
        s.rows = st.leftrows;
        s.x = st.leftx, s.xstep = st.leftxstep;
        s.u = st.leftu, s.ustep = st.leftustep;
        s.v = st.leftv, s.vstep = st.leftvstep;
        std::memcpy(s.c, st.leftcolour, sizeof s.c);
        std::memcpy(s.cstep, st.leftcolourstep, sizeof s.cstep);
    } else {
        s.rows = st.rightrows;
        s.x = st.rightx, s.xstep = st.rightxstep;
        s.u = s.ustep = s.v = s.vstep = 0;
        std::memcpy(s.c, st.rightcolour, sizeof s.c);
        std::memcpy(s.cstep, st.rightcolourstep, sizeof s.cstep);
    }
}

// Starts the side's first edge; false when the triangle has nothing to draw.
inline bool startside(Side& s, const Scan& scan)
{
    if (stepper(s.which, scan) <= 0) {
        if (--RAST_scan.index[s.which] <= 0) return false;
        if (stepper(s.which, scan) <= 0) return false;
    }
    load(s);
    return true;
}

// Moves the side n rows down; false when the triangle ends on the way.
inline bool advance(Side& s, const Scan& scan, int32_t n)
{
    while (n >= s.rows) {
        n -= s.rows;
        if (--RAST_scan.index[s.which] <= 0) return false;
        if (stepper(s.which, scan) <= 0) return false;
        load(s);
    }
    if (n == 0) return true;
    s.rows -= n;
    s.x = RAST_add32(s.x, RAST_mul32(n, s.xstep));
    s.u = RAST_add32(s.u, RAST_mul32(n, s.ustep));
    s.v = RAST_add32(s.v, RAST_mul32(n, s.vstep));
    for (int k = 0; k < 3; ++k)
        s.c[k] = RAST_add32(s.c[k], RAST_mul32(n, s.cstep[k]));
    return true;
}

// One row down.
inline bool step(Side& s, const Scan& scan)
{
    if (--s.rows > 0) {
        s.x = RAST_add32(s.x, s.xstep);
        s.u = RAST_add32(s.u, s.ustep);
        s.v = RAST_add32(s.v, s.vstep);
        for (int k = 0; k < 3; ++k)
            s.c[k] = RAST_add32(s.c[k], s.cstep[k]);
        return true;
    }
    if (--RAST_scan.index[s.which] <= 0) return false;
    if (stepper(s.which, scan) <= 0) return false;
    load(s);
    return true;
}

// Scan-converts the triangle of three snapped vertices, calling fill(span)
// for every non-empty clamped span.
template <typename Fill>
void scanconvert(ScanVertex p0, ScanVertex p1, ScanVertex p2, const Scan& scan, Fill&& fill, bool wide)
{
    if (scan.reject) {
        const int32_t miny = std::min({p0.y, p1.y, p2.y}), maxy = std::max({p0.y, p1.y, p2.y});
        const int32_t minx = std::min({p0.x, p1.x, p2.x}), maxx = std::max({p0.x, p1.x, p2.x});
        if (maxy < scan.draw.t || miny >= scan.draw.b || maxx < scan.draw.l || minx >= scan.draw.r) return;
    }
    if (p1.y < p0.y) std::swap(p0, p1);
    if (p2.y < p0.y) std::swap(p0, p2);
    if (p2.y < p1.y) std::swap(p1, p2);
    const ScanVertex &top = p0, &mid = p1, &bot = p2;
    if (top.y == bot.y) return;

    const int64_t t = (int64_t{mid.y} - top.y) * 65536 / (int64_t{bot.y} - top.y);
    int64_t width = t * (int64_t{bot.x} - top.x) + (int64_t{top.x} - mid.x) * 65536;
    if (width == 0) return;

    ScanState& st = RAST_scan;
    const int longside = width < 0 ? RAST_LEFT : RAST_RIGHT;
    const int shortside = 1 - longside;
    for (auto* lists : {st.texlist, st.colourlist}) {
        lists[longside][2] = &top;
        lists[longside][1] = &bot;
        lists[shortside][3] = &top;
        lists[shortside][2] = &mid;
        lists[shortside][1] = &bot;
    }
    st.index[longside] = 1;
    st.index[shortside] = 2;

    if (scan.textured) {
        if (width > -4096 && width < 4096) width = width < 0 ? -4096 : 4096;
        const auto gradient = [&](int32_t a, int32_t m, int32_t b) {
            const int64_t numerator = (int64_t{a} - m) * (int64_t{1} << 22) + t * ((int64_t{b} - a) * 64);
            return static_cast<int32_t>(numerator * 1024 / width);
        };
        st.dudx = gradient(top.u, mid.u, bot.u);
        st.dvdx = gradient(top.v, mid.v, bot.v);
    }

    Side left{RAST_LEFT, 0, 0, 0, 0, 0, 0, 0, {}, {}}, right{RAST_RIGHT, 0, 0, 0, 0, 0, 0, 0, {}, {}};
    if (!startside(left, scan) || !startside(right, scan)) return;

    int32_t y = top.y;
    if (y < scan.draw.t) {
        const int64_t skip = int64_t{scan.draw.t} - y;
        if (skip > INT32_MAX) return;
        const auto rows = static_cast<int32_t>(skip);
        if (!advance(left, scan, rows) || !advance(right, scan, rows)) return;
        y = scan.draw.t;
    }
    uint8_t* row = RAST_row(y, wide);
    const int32_t pitch = RAST_rowpitch(wide);
    for (; y < scan.draw.b; ++y, row += pitch) {
        int32_t x0, x1;
        if (scan.rounding == Rounding::floor) {
            x0 = left.x >> 16;
            x1 = right.x >> 16;
        } else {
            x0 = static_cast<int32_t>((int64_t{left.x} + 0xFFFF) >> 16);
            x1 = (RAST_sub32(right.x, 1) >> 16) + 1;
        }
        if (x1 > x0) {
            Span span{
                row,    std::max(x0, scan.draw.l),         std::min(x1, scan.draw.r),           0, x1 - x0, left.u,
                left.v, {left.c[0], left.c[1], left.c[2]}, {right.c[0], right.c[1], right.c[2]}};
            span.cut = span.x0 - x0;
            if (span.x1 > span.x0) fill(span);
        }
        if (!step(left, scan) || !step(right, scan)) return;
    }
}

// ---- what a pixel receives ------------------------------------------------------------

inline uint16_t* wideat(const Span& s, int32_t x)
{
    return reinterpret_cast<uint16_t*>(s.row) + x;
}

struct FlatFill8 {
    uint8_t index;
    void operator()(const Span& s) const { std::memset(s.row + s.x0, index, static_cast<size_t>(s.x1 - s.x0)); }
};

struct FlatFill16 {
    uint16_t pixel;
    void operator()(const Span& s) const { std::fill(wideat(s, s.x0), wideat(s, s.x1), pixel); }
};

// The display's colour conversions as tables, built again whenever its
// channels or its transparent pixel change.
struct Conversions {
    DisplayChannels channels{};
    uint16_t transparent = 0;
    bool built = false;
    std::vector<uint16_t> from; // IMG_from1555 of 0x8000 | i
    std::vector<uint16_t> half; // each display pixel with its three channels halved
};

inline const Conversions& conversions()
{
    static Conversions c;
    if (c.built && std::memcmp(&c.channels, &IMG_channels, sizeof c.channels) == 0 && c.transparent == IMG_transparent)
        return c;
    c.channels = IMG_channels;
    c.transparent = IMG_transparent;
    c.from.resize(32768);
    c.half.resize(65536);
    for (uint32_t i = 0; i < 32768; ++i)
        c.from[i] = IMG_from1555(static_cast<uint16_t>(0x8000 | i));
    for (uint32_t p = 0; p < 65536; ++p) {
        const uint16_t k = IMG_to1555(p);
        c.half[p] = IMG_from1555(static_cast<uint16_t>((k & 0x8000) | (k >> 1 & 0x3DEF)));
    }
    c.built = true;
    return c;
}

struct ShadedFill16 {
    const uint16_t* from;
    void operator()(const Span& s) const
    {
        int32_t l[3], r[3];
        for (int k = 0; k < 3; ++k)
            l[k] = s.left[k] >> 16 & 31, r[k] = s.right[k] >> 16 & 31;
        if (l[0] == r[0] && l[1] == r[1] && l[2] == r[2]) {
            const uint16_t pixel = from[l[0] << 10 | l[1] << 5 | l[2]];
            std::fill(wideat(s, s.x0), wideat(s, s.x1), pixel);
            return;
        }
        int32_t c[3], d[3];
        for (int k = 0; k < 3; ++k) {
            d[k] = ((r[k] - l[k]) << 16) / s.width;
            c[k] = RAST_add32(l[k] << 16, RAST_mul32(s.cut, d[k]));
        }
        for (uint16_t* p = wideat(s, s.x0); p != wideat(s, s.x1); ++p) {
            *p = from[(c[0] >> 16 & 31) << 10 | (c[1] >> 16 & 31) << 5 | (c[2] >> 16 & 31)];
            for (int k = 0; k < 3; ++k)
                c[k] = RAST_add32(c[k], d[k]);
        }
    }
};

// The texel walk of one span: calls pixel(destination, texel) per pixel.
template <typename Texel, typename Pixel>
inline void texspan(const Span& s, const Texel* page, Texel* out, Pixel pixel)
{
    const int32_t du = RAST_scan.dudx, dv = RAST_scan.dvdx;
    int32_t u = RAST_add32(s.u, RAST_mul32(s.cut, du));
    int32_t v = RAST_add32(s.v, RAST_mul32(s.cut, dv));
    for (Texel* end = out + (s.x1 - s.x0); out != end; ++out) {
        pixel(out, page[RAST_texel(u, v)]);
        u = RAST_add32(u, du);
        v = RAST_add32(v, dv);
    }
}

struct TexFill16 {
    const uint16_t* page;
    void operator()(const Span& s) const
    {
        texspan(s, page, wideat(s, s.x0), [](uint16_t* p, uint16_t t) { *p = t; });
    }
};

struct KeyedFill16 {
    const uint16_t* page;
    void operator()(const Span& s) const
    {
        const uint16_t key = IMG_transparent;
        texspan(s, page, wideat(s, s.x0), [key](uint16_t* p, uint16_t t) {
            if (t != key) *p = t;
        });
    }
};

struct ShadowFill16 {
    const uint16_t* page;
    const uint16_t* half;
    void operator()(const Span& s) const
    {
        const uint16_t key = IMG_transparent;
        const uint16_t* halved = half;
        texspan(s, page, wideat(s, s.x0), [key, halved](uint16_t* p, uint16_t t) {
            if (t != key) *p = halved[*p];
        });
    }
};

struct TexFill8 {
    const uint8_t* page;
    void operator()(const Span& s) const
    {
        texspan(s, page, s.row + s.x0, [](uint8_t* p, uint8_t t) { *p = t; });
    }
};

struct KeyedFill8 {
    const uint8_t* page;
    void operator()(const Span& s) const
    {
        texspan(s, page, s.row + s.x0, [](uint8_t* p, uint8_t t) {
            if (t) *p = t;
        });
    }
};

// ---- members -----------------------------------------------------------------------

// fast: the member's per-vertex bounds; clip: its twin's row and column
// bounds (already met with the surface).
struct Member {
    FillBounds fast, clip;
    bool shift;    // snap 16.16 to whole pixels
    bool ceilclip; // the twin rounds spans up
    bool textured, colour, wide;
};

// The members' bounds: the 8-bit flat member's fast and clip areas are the
// origin clip area; the 16-bit members' the view clip area; the 8-bit
// textured twin starts at the view's top but clips columns from 0.
inline Member flatmember8()
{
    const FillBounds b{0, 0, RAST_clipright, RAST_clipbottom};
    return {b, b.meet(RAST_surfacebounds(false)), true, false, false, false, false};
}

inline Member fullmember16(bool textured, bool colour)
{
    const FillBounds b = RAST_fullbounds();
    return {b, b, true, false, textured, colour, true};
}

inline Member texturedmember8()
{
    const FillBounds fast = RAST_clipbounds();
    const FillBounds clip{0, RAST_cliptop(), RAST_clipright, RAST_clipbottom};
    return {fast, clip.meet(RAST_surfacebounds(false)), true, true, true, false, false};
}

inline Member keyedmember8()
{
    const FillBounds b{0, 0, RAST_clipright, RAST_clipbottom};
    return {b, b.meet(RAST_surfacebounds(false)), false, false, true, false, false};
}

// Three vertices in whole pixels.  start: -1 for the fast member (it picks
// the path by the fast bounds), else the twin's start flag.
template <typename Fill>
void fillscan(const Member& m, const ScanVertex (&p)[3], int start, Fill&& fill)
{
    if (!RAST_target.pixels) return;
    if (start < 0) {
        if (!m.fast.inside(p[0].x, p[0].y))
            start = 0;
        else if (!m.fast.inside(p[1].x, p[1].y) || !m.fast.inside(p[2].x, p[2].y))
            start = 1;
    }
    Scan scan{m.clip, Rounding::floor, start == 0, m.textured, m.colour};
    if (start >= 0 && m.ceilclip) scan.rounding = Rounding::ceil;
    scanconvert(p[0], p[1], p[2], scan, fill, m.wide);
}

} // namespace rasterscan
