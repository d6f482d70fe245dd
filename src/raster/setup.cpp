// The triangle set-up: sorts and converts the corners, sets up the three
// edges, computes the texel gradients in double precision once per
// triangle, patches the span routines and walks the chain of edge events.
//
// Rounding: every value the set-up turns into fixed point is rounded half to
// even from a double.  Products are formed in double from the named types:
// the float reciprocal 1/dy and the float power 2^s are widened first, so
// an x step is nearbyint(double(dx) * double(1/dy) * double(2^s)).
#include "raster/setup.h"

#include "graphics/palette.h"
#include "graphics/texpage.h"
#include "host/log.h"
#include "raster/edge.h"
#include "raster/setupint.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

uint16_t RAST_targetdepth = 16; // the display starts at 16 bits
RasterTarget RAST_target = {};
// 5-5-5 until the display sets a mode, as the pixel converters take it.
RasterChannels RAST_channels = {{0x001F, 0x03E0, 0x7C00}, {3, 2, 7}};
uint8_t RAST_mode = 0;
uint8_t RAST_flags = 0;
uint8_t RAST_fixedshade = 16;
uint8_t RAST_curverow = 15;
uint32_t RAST_subpixelbits = 0;
uint8_t RAST_keyindex = 0;

SetupState RAST_setup = {};

namespace {

// The curve rows followed by 255 bytes of level 16, so that any texel of the
// last row reads a level (the pixel unchanged).
uint8_t curvememory[16 * 32 + 255];

uint32_t topbit(uint32_t mask)
{
    uint32_t top = 0;
    for (uint32_t b = 0; b < 32; ++b)
        if (mask >> b & 1) top = b;
    return top;
}

// 16.16 value times a count of 16.16 units, as a 16.16 result.
int32_t scaled(int64_t units, int32_t step)
{
    return RAST_round32(static_cast<double>(units) * static_cast<double>(step) * (1.0 / 65536.0));
}

// value rounded half to even and taken modulo 2^bits (what the low words of
// a rounded double hold); 0 for a value that is not finite.
uint64_t roundmodulo(double value, int bits)
{
    double r = std::nearbyint(value);
    if (!std::isfinite(r)) return 0;
    const double modulus = std::ldexp(1.0, bits);
    r = std::fmod(r, modulus);
    if (r < 0) r += modulus;
    return static_cast<uint64_t>(r);
}

void reportmissing(uint32_t mode, uint32_t flagset)
{
    static bool reported[256][16];
    if (reported[mode & 0xFF][flagset]) return;
    reported[mode & 0xFF][flagset] = true;
    char line[96];
    std::snprintf(line, sizeof line, "RAST_triangle: no span routine for mode %u, flags 0x%X\n", mode, flagset);
    HOST_log(line);
}

void startleft(EdgeRecord* e, bool shade)
{
    const int32_t y0 = e->starty;
    if (e->starty < 0) e->starty = 0;
    const int64_t f = int64_t{RAST_ceilwhole(e->starty)} * 65536 - y0;
    const int32_t upperx = e->x;
    if (f != 0) {
        e->x = RAST_add32(e->x, scaled(f, e->xstep));
        e->u = RAST_add32(e->u, scaled(f, RAST_setup.dudy));
        e->v = RAST_add32(e->v, scaled(f, RAST_setup.dvdy));
        if (shade) e->shade = RAST_add32(e->shade, scaled(f, e->shadestep));
    }
    const int64_t across = int64_t{RAST_ceilwhole(e->x)} * 65536 - upperx;
    e->u = RAST_add32(e->u, RAST_round32(static_cast<double>(across) * RAST_setup.dudx));
    e->v = RAST_add32(e->v, RAST_round32(static_cast<double>(across) * RAST_setup.dvdx));
}

void startright(EdgeRecord* e, bool shade)
{
    const int32_t y0 = e->starty;
    if (e->starty < 0) e->starty = 0;
    const int64_t f = int64_t{RAST_ceilwhole(e->starty)} * 65536 - y0;
    if (f != 0) {
        e->x = RAST_add32(e->x, scaled(f, e->xstep));
        if (shade) e->shade = RAST_add32(e->shade, scaled(f, e->shadestep));
    }
}

InternalVertex internal(const SetupVertexValues& p, uint32_t shift)
{
    return {(int32_t{p.x} * 65536) >> shift, (int32_t{p.y} * 65536) >> shift, int32_t{p.u} << 16, int32_t{p.v} << 16,
            (uint32_t{p.shade} << 16) + 0x8000};
}

// Texel inset: the smallest coordinate moves in by 1/16 texel, the largest
// by 15/16.
void inset(int32_t InternalVertex::*field, InternalVertex* corners)
{
    int32_t low = corners[0].*field, high = low;
    for (int i = 1; i < 3; ++i) {
        low = std::min(low, corners[i].*field);
        high = std::max(high, corners[i].*field);
    }
    for (int i = 0; i < 3; ++i) {
        if (corners[i].*field <= low) corners[i].*field += 0x1000;
        if (corners[i].*field >= high) corners[i].*field += 0xF000;
    }
}

} // namespace

const uint8_t* RAST_texturepage(uint16_t page)
{
    // The spans address a whole 256 x 256 page: a smaller one is not drawn.
    const TexturePage* p = TEX_page(page);
    if (!p || p->bytes < 65536) return nullptr;
    return static_cast<const uint8_t*>(TEX_pagememory(page));
}

RasterPageSource RAST_pagesource = &RAST_texturepage;

int32_t RAST_round32(double value)
{
    return static_cast<int32_t>(static_cast<uint32_t>(roundmodulo(value, 32)));
}

void RAST_setchannels(uint32_t redmask, uint32_t greenmask, uint32_t bluemask)
{
    uint32_t masks[3] = {redmask, greenmask, bluemask};
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2 - i; ++j)
            if (topbit(masks[j]) > topbit(masks[j + 1])) std::swap(masks[j], masks[j + 1]);
    const uint32_t tops[3] = {topbit(masks[0]), topbit(masks[1]), topbit(masks[2])};
    if (tops[0] > 7 || tops[1] < 7 || tops[2] < 7 || tops[2] > 38) return;
    RAST_channels = {
        {masks[0], masks[1], masks[2]},
        {static_cast<uint8_t>(7 - tops[0]), static_cast<uint8_t>(tops[1] - 7), static_cast<uint8_t>(tops[2] - 7)}};
}

void RAST_startleftedge(EdgeRecord* edge)
{
    startleft(edge, false);
}

void RAST_startrightedge(EdgeRecord* edge)
{
    startright(edge, false);
}

void RAST_startleftshadeedge(EdgeRecord* edge)
{
    startleft(edge, true);
}

void RAST_startrightshadeedge(EdgeRecord* edge)
{
    startright(edge, true);
}

namespace {

template <typename Vertex>
void RAST_trianglefrom(const Vertex* a, const Vertex* b, const Vertex* c, uint16_t page)
{
    const RasterTarget& target = RAST_target;
    SetupState& s = RAST_setup;
    const uint32_t shift = RAST_subpixelbits;
    // Surface sizes stay below 32768 so that 16.16 rows and columns fit.
    if (shift > 16 || !target.pixels || target.width - 1 > 32766 || target.height - 1 > 32766) return;

    // Row starts, rebuilt when the surface's height or pitch changed.
    if (s.rows.size() != target.height || s.rowpitch != target.pitch) {
        s.rows.resize(target.height);
        for (uint32_t r = 0; r < target.height; ++r)
            s.rows[r] = static_cast<ptrdiff_t>(r) * target.pitch;
        s.rowpitch = target.pitch;
    }

    s.page = RAST_pagesource(page);
    if (!s.page) return;

    SetupVertexValues p[3] = {RAST_readvertex(a), RAST_readvertex(b), RAST_readvertex(c)};
    if (p[0].y >= p[1].y) std::swap(p[0], p[1]);
    if (p[0].y >= p[2].y) std::swap(p[0], p[2]);
    if (p[1].y >= p[2].y) std::swap(p[1], p[2]);

    InternalVertex v[3] = {internal(p[0], shift), internal(p[1], shift), internal(p[2], shift)};
    InternalVertex &A = v[0], &B = v[1], &C = v[2];
    const int64_t height = int64_t{target.height} << 16;
    const int64_t width = int64_t{target.width} << 16;
    if (C.y <= A.y || C.y < 0 || A.y >= height) return;

    int outside = 0;
    for (const InternalVertex& corner : v)
        if (corner.x < 0 || corner.x >= width) ++outside;
    if (outside) RAST_flags |= RAST_CLIPX;
    if (outside == 3) return;

    const uint32_t mode = RAST_mode;
    const uint32_t flagset = RAST_flags & 0xF;
    const SpanTemplate* spanentry =
        mode < RAST_MODES ? RAST_spantable[mode * 64 + flagset * 4 + RAST_SLOTSPAN] : nullptr;
    if (!spanentry || spanentry == RAST_spanmarker()) {
        reportmissing(mode, flagset);
        return;
    }

    if (RAST_flags & RAST_INSET) {
        inset(&InternalVertex::u, v);
        inset(&InternalVertex::v, v);
    }

    // Edges, with 1/dy by division for heights the table does not hold.
    EdgeRecord E1{}, E2{}, E3{}, T{};
    uint32_t overflow = 0;
    RAST_edgesetup(&A, &E1, &B, &overflow);
    RAST_edgesetup(&A, &E2, &C, &overflow);
    RAST_edgesetup(&B, &E3, &C, &overflow);
    if (overflow)
        for (EdgeRecord* e : {&E1, &E2, &E3})
            if (e->dy >= 0x2000) e->rdy = 1.0f / static_cast<float>(e->dy >> (16 - shift));

    T.kind = RAST_EVENTEND;
    T.starty = static_cast<int32_t>(std::min<int64_t>((int64_t{C.y} + 0xFFFF) & ~int64_t{0xFFFF}, height));
    E1.next = &E2;
    E2.next = &E3;
    E3.next = &T;
    if (E2.starty >= T.starty)
        E1.next = &T;
    else if (E3.starty >= T.starty)
        E2.next = &T;

    // Texel gradients over the plane of the three corners.
    auto d = [](int32_t value) { return static_cast<double>(value); };
    const double ax = d(A.x) - d(C.x), bx = d(B.x) - d(C.x);
    const double ay = d(A.y) - d(C.y), by = d(B.y) - d(C.y);
    const double au = d(A.u) - d(C.u), bu = d(B.u) - d(C.u);
    const double av = d(A.v) - d(C.v), bv = d(B.v) - d(C.v);
    const double area = ax * by - bx * ay;
    const double rarea = area != 0.0 ? 1.0 / area : 0.0; // corners on one line: no gradients
    s.dudx = (au * by - bu * ay) * rarea;
    s.dvdx = (av * by - bv * ay) * rarea;
    s.dudy = RAST_round32((bu * ax - au * bx) * rarea * 65536.0);
    s.dvdy = RAST_round32((bv * ax - av * bx) * rarea * 65536.0);
    // The steps as 8.32: a whole byte above a 32-bit fraction.
    const uint64_t usplit = roundmodulo(std::ldexp(s.dudx, 32), 40), vsplit = roundmodulo(std::ldexp(s.dvdx, 32), 40);
    s.dudxfrac = static_cast<uint32_t>(usplit);
    s.dudxwhole = static_cast<uint8_t>(usplit >> 32);
    s.dvdxfrac = static_cast<uint32_t>(vsplit);
    s.dvdxwhole = static_cast<uint8_t>(vsplit >> 32);

    const double power = RAST_powers[shift];
    for (EdgeRecord* e : {&E1, &E2, &E3})
        e->xstep = RAST_round32(static_cast<double>(e->dx) * static_cast<double>(e->rdy) * power);

    E1.shade = static_cast<int32_t>(A.shade);
    E2.shade = static_cast<int32_t>(A.shade);
    E3.shade = static_cast<int32_t>(B.shade);
    auto shadestep = [&](uint32_t lower, uint32_t upper, const EdgeRecord& e) {
        const auto difference = static_cast<int32_t>(lower - upper);
        return RAST_round32(static_cast<double>(difference) * static_cast<double>(e.rdy) * power);
    };
    E1.shadestep = shadestep(B.shade, A.shade, E1);
    E2.shadestep = shadestep(C.shade, A.shade, E2);
    E3.shadestep = shadestep(C.shade, B.shade, E3);

    // Sides.
    const bool shaded = mode != RAST_MODECOPY && mode != RAST_MODEADD;
    const uint8_t leftkind = shaded ? RAST_EVENTLEFTSHADE : RAST_EVENTLEFT;
    const uint8_t rightkind = shaded ? RAST_EVENTRIGHTSHADE : RAST_EVENTRIGHT;
    const bool e2left = int64_t{E2.xstep} - E1.xstep < 0;
    E2.kind = e2left ? leftkind : rightkind;
    E1.kind = E3.kind = e2left ? rightkind : leftkind;
    auto leftstart = [&](EdgeRecord& e, const InternalVertex& upper) {
        e.u = upper.u;
        e.v = upper.v;
        e.k = e.xstep >> 16;
        if (e.xstep < 0 && (e.xstep & 0xFFFF) == 0) e.k -= 1;
        for (int i = 0; i < 2; ++i) {
            e.ustep[i] = RAST_round32((e.k + i) * s.dudx * 65536.0);
            e.vstep[i] = RAST_round32((e.k + i) * s.dvdx * 65536.0);
        }
    };
    if (e2left) {
        leftstart(E2, A);
    } else {
        leftstart(E1, A);
        leftstart(E3, B);
    }

    // Patch the four stages.
    s.shadetable = &PAL_shadepairs[RAST_fixedshade & 31][0][0];
    if (mode == RAST_MODEMODULATE) {
        std::memcpy(curvememory, PAL_contrast, sizeof PAL_contrast);
        std::memset(curvememory + sizeof PAL_contrast, 16, sizeof curvememory - sizeof PAL_contrast);
    }
    s.curverow = curvememory + 32 * (RAST_curverow & 15);
    for (uint32_t slot = 0; slot < RAST_SPANSLOTS; ++slot) {
        s.slots[slot].chosen = RAST_spantable[mode * 64 + flagset * 4 + slot];
        RAST_patchtemplate(&s.slots[slot]);
    }

    s.slots[RAST_SLOTPROLOGUE].code.stage();
    EdgeRecord* left = nullptr;
    EdgeRecord* right = nullptr;
    for (EdgeRecord* e = &E1;; e = e->next) {
        switch (e->kind) {
        case RAST_EVENTEND:
        case RAST_EVENTSTOP:
            s.slots[RAST_SLOTEPILOGUE].code.stage();
            return;
        case RAST_EVENTLEFT:
            RAST_startleftedge(e);
            left = e;
            break;
        case RAST_EVENTRIGHT:
            RAST_startrightedge(e);
            right = e;
            break;
        case RAST_EVENTLEFTSHADE:
            RAST_startleftshadeedge(e);
            left = e;
            break;
        case RAST_EVENTRIGHTSHADE:
            RAST_startrightshadeedge(e);
            right = e;
            break;
        default:
            break;
        }
        if (e->next->starty > e->starty && left && right) {
            const int32_t first = RAST_ceilwhole(e->starty);
            const int32_t rows = RAST_ceilwhole(e->next->starty) - first;
            if (rows > 0) s.slots[RAST_SLOTROWLOOP].code.rowloop(left, right, first, rows);
        }
    }
}

} // namespace

void RAST_triangle(const SetupVertex* a, const SetupVertex* b, const SetupVertex* c, uint16_t page)
{
    RAST_trianglefrom(a, b, c, page);
}

void RAST_triangle(const SoftSetupVertex* a, const SoftSetupVertex* b, const SoftSetupVertex* c, uint16_t page)
{
    RAST_trianglefrom(a, b, c, page);
}
