// pigskinsw's field markings, drawn from geometry fixed in the program: the
// arrows beside the yard numbers, the corner squares and border strips, the
// yard lines and ticks in the markings colour, and the yard-number digits
// textured from the yard-number image.
#include "graphics/texpage.h"
#include "raster/setup.h"
#include "scene/proj.h"
#include "softbuild/field.h"
#include "softbuild/fill.h"

#include <array>
#include <cstdlib>

namespace {

// Builds the markings once as lists of fixed world points and, at each draw, projects them, cuts
// them at the near plane and fills them with one colour index. build() makes the Geometry that
// geometry() then keeps, and both FIELD_markingcounts and FIELD_markings read it there.
// FIELD_markings works in a set order: arrows, squares, strips, segments, digits. All but the
// strips share one static buffer of projected points, which each group overwrites. The digits come
// last because they need a texture; without one the flat markings are still drawn.
constexpr int32_t ONE = 65536;
constexpr int32_t ARROWX = 960;
constexpr int32_t ARROWY[4] = {896, 1536, 2176, 2816};
constexpr int32_t SIDELINE = 1600, BORDER = 1760;
constexpr int32_t GOALLINE = 3840, ENDLINE = 4000;
constexpr int32_t YARD = 64, FIVEYARDS = 320, FIELDEND = 3200;
constexpr int32_t INNER = 864, OUTER = 1056;
constexpr uint8_t DIGITFLAGS = RAST_KEYED | RAST_CLIPX | RAST_INSET;

// Whole units into 16.16 fixed point on the plane z = 0. The largest value used here, 4000,
// becomes 262144000; anything above 32767 would overflow 32 bits.
FixVec at(int32_t x, int32_t y)
{
    return {x * ONE, y * ONE, 0};
}

struct Geometry {
    std::array<FixVec, FIELD_ARROWS * 3> arrows;
    std::array<FixVec, 16> squares;
    std::array<FixVec, 2 * 22> ends;  // 11 pairs of points a strip
    std::array<FixVec, 2 * 42> sides; // 21 pairs a strip
    std::array<FixVec, FIELD_SEGMENTS * 2> segments;
    std::array<FixVec, FIELD_DIGITQUADS * 4> digits;
    std::array<int16_t, FIELD_DIGITQUADS * 8> digituv; // (u, v) of each corner, before the texture's place
    FieldMarkingCounts built;                          // what the walks below made
};

// Stores at n (when it fits) and counts on.
template <typename T, size_t N>
void put(std::array<T, N>& to, uint32_t& n, T value)
{
    if (n < N) to[n] = value;
    // Counts even when nothing was stored, so a walk that outgrows its array shows in the counts
    // kept in built instead of being hidden by the bound above.
    ++n;
}

Geometry build()
{
    Geometry g{};
    uint32_t n = 0;
    for (const int32_t sx : {1, -1})
        for (const int32_t sy : {1, -1})
            for (const int32_t y : ARROWY) {
                // The base lies nearer midfield than the apex, so an arrow points towards its own
                // end of the field: y = 896 gives apex 896 and base 832 for sy = 1, apex -896 and
                // base -832 for sy = -1.
                const int32_t x = sx * ARROWX, apex = sy * y, base = apex - sy * YARD;
                put(g.arrows, n, at(x, apex));
                put(g.arrows, n, at(x + 16, base));
                put(g.arrows, n, at(x - 16, base));
            }
    g.built.arrows = n / 3;
    n = 0;
    for (const int32_t sx : {1, -1})
        for (const int32_t sy : {1, -1}) {
            // The corners go round the square, not across it, since markingsquad splits the quad
            // along neighbouring points.
            put(g.squares, n, at(sx * SIDELINE, sy * GOALLINE));
            put(g.squares, n, at(sx * BORDER, sy * GOALLINE));
            put(g.squares, n, at(sx * BORDER, sy * ENDLINE));
            put(g.squares, n, at(sx * SIDELINE, sy * ENDLINE));
        }
    n = 0;
    for (const int32_t sy : {1, -1})
        for (int32_t k = 0; k <= 10; ++k) {
            put(g.ends, n, at(-SIDELINE + k * FIVEYARDS, sy * GOALLINE));
            put(g.ends, n, at(-SIDELINE + k * FIVEYARDS, sy * ENDLINE));
        }
    n = 0;
    for (const int32_t sx : {1, -1})
        for (int32_t k = 0; k <= 20; ++k) {
            // The step of 384 closes the strip exactly: -3840 + 20 * 384 = 3840.
            put(g.sides, n, at(sx * SIDELINE, -GOALLINE + k * 384));
            put(g.sides, n, at(sx * BORDER, -GOALLINE + k * 384));
        }
    n = 0;
    const auto segment = [&](int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
        put(g.segments, n, at(x0, y0));
        put(g.segments, n, at(x1, y1));
    };
    for (int32_t y = -FIELDEND; y <= FIELDEND; y += FIVEYARDS)
        segment(-SIDELINE, y, SIDELINE, y);
    // Short ticks at every yard, from 1536 to 1600 and from 192 to 256 on both halves. Multiples
    // of five yards are left out because a full line is there already: y = -3136 gives 64 % 320
    // and is drawn, y = -2880 gives 320 % 320 = 0 and is not.
    for (const int32_t from : {SIDELINE - YARD, 192})
        for (const int32_t sx : {1, -1})
            for (int32_t y = -FIELDEND + YARD; y < FIELDEND; y += YARD)
                if ((y + FIELDEND) % FIVEYARDS != 0) segment(sx * from, y, sx * (from + YARD), y);
    for (const int32_t sx : {1, -1})
        for (int32_t y = -FIELDEND + FIVEYARDS; y < FIELDEND; y += FIVEYARDS)
            segment(sx * 256, y - 32, sx * 256, y + 32);
    for (const int32_t sy : {1, -1})
        segment(-32, sy * 3040, 32, sy * 3040);
    g.built.segments = n / 2;
    n = 0;
    uint32_t m = 0;
    for (int32_t line = -2560; line <= 2560; line += 640)
        for (const int32_t sx : {1, -1})
            for (const bool larger : {true, false}) {
                const int32_t tens = 5 - std::abs(line) / 640;
                // On the half x > 0 the larger-y quad shows 0; on the other half the reverse.
                const int32_t digit = (larger == (sx > 0)) ? 0 : tens;
                // The image holds two columns of 64 texels with three digits of 44 rows in each:
                // digit 4 starts at u0 = 64, v0 = 44.
                const int32_t u0 = digit < 3 ? 0 : 64, v0 = 44 * (digit % 3);
                const int32_t near = larger ? line + 32 : line - 128, far = larger ? line + 128 : line - 32;
                // (inner, larger y), (outer, larger y), (outer, smaller y), (inner, smaller y)
                const int32_t xs[4] = {sx * INNER, sx * OUTER, sx * OUTER, sx * INNER};
                const int32_t ys[4] = {far, far, near, near};
                const int32_t us[4] = {u0 + 63, u0, u0, u0 + 63};
                const bool highlarge = sx > 0;
                // v runs the opposite way on the two halves. As u is 63 at the inner edge on both,
                // the digits of one half are those of the other given a half turn.
                const int32_t vs[4] = {highlarge ? v0 + 43 : v0, highlarge ? v0 + 43 : v0, highlarge ? v0 : v0 + 43,
                                       highlarge ? v0 : v0 + 43};
                for (int k = 0; k < 4; ++k) {
                    put(g.digits, n, at(xs[k], ys[k]));
                    put(g.digituv, m, static_cast<int16_t>(us[k]));
                    put(g.digituv, m, static_cast<int16_t>(vs[k]));
                }
            }
    g.built.digits = n / 4;
    return g;
}

const Geometry& geometry()
{
    // Built on the first call, whichever function makes it, and unchanged afterwards, so the
    // reference stays valid between draws.
    static const Geometry g = build();
    return g;
}

SoftVertex screenpoint(const ClippedVertex& c)
{
    return {static_cast<int16_t>(c.x >> 16), static_cast<int16_t>(c.y >> 16), 0, 0};
}

// A flat quad cut at the near plane into one, two or three triangles.
void markingsquad(const ProjectedVertex* quad, uint8_t index)
{
    ClippedVertex c[5];
    // Cutting a quad at one plane adds at most one corner, hence room for five; fewer than three
    // leave nothing to fill.
    const int n = PROJ_clippoly(quad, 4, c);
    if (n < 3 || n > 5) return;
    SoftVertex v[5];
    for (int i = 0; i < n; ++i)
        v[i] = screenpoint(c[i]);
    SW_flattri8(&v[0], &v[1], &v[2], index);
    if (n == 4) SW_flattri8(&v[2], &v[3], &v[0], index);
    // Five corners make a fan round corner 0: 0-1-2, 2-0-3 and 3-4-0.
    if (n == 5) {
        SW_flattri8(&v[2], &v[0], &v[3], index);
        SW_flattri8(&v[3], &v[4], &v[0], index);
    }
}

template <size_t N>
void project(const std::array<FixVec, N>& points, ProjectedVertex* out)
{
    // Writes N vertices without checking, so out must have room for the whole array.
    PROJ_transformproject(points.data(), out, static_cast<int32_t>(N));
}

} // namespace

FieldMarkingCounts FIELD_markingcounts()
{
    return geometry().built;
}

void FIELD_markings(SoftFieldSurface* s)
{
    const Geometry& g = geometry();
    const auto index = static_cast<uint8_t>(s->colour);
    // Reused by the arrows, squares, segments and digits in turn, so it must be large enough for
    // the biggest of them, and each group must be drawn before the next is projected.
    static ProjectedVertex p[FIELD_SEGMENTS * 2];

    project(g.arrows, p);
    for (uint32_t i = 0; i < FIELD_ARROWS; ++i) {
        ClippedVertex c[4];
        if (PROJ_clippoly(&p[3 * i], 3, c) != 3) continue;
        const SoftVertex v[3] = {screenpoint(c[0]), screenpoint(c[1]), screenpoint(c[2])};
        SW_flattri8(&v[0], &v[1], &v[2], index);
    }

    project(g.squares, p);
    for (uint32_t i = 0; i < 4; ++i)
        markingsquad(&p[4 * i], index);
    const auto strip = [&](const FixVec* points, uint32_t quads) {
        // 42 points are exactly what the longest strip needs, 2 * 20 + 2; more than 20 quads would
        // overrun it.
        ProjectedVertex sp[42];
        PROJ_transformproject(points, sp, static_cast<int32_t>(2 * quads + 2));
        for (uint32_t i = 0; i < quads; ++i) {
            // The pairs run across the strip, so the second pair is swapped to make the corners go
            // round the quad.
            const ProjectedVertex quad[4] = {sp[2 * i], sp[2 * i + 1], sp[2 * i + 3], sp[2 * i + 2]};
            markingsquad(quad, index);
        }
    };
    strip(&g.ends[0], 10);
    strip(&g.ends[22], 10);
    strip(&g.sides[0], 20);
    strip(&g.sides[42], 20);

    project(g.segments, p);
    for (uint32_t i = 0; i < FIELD_SEGMENTS; ++i) {
        ClippedVertex c[2];
        if (PROJ_clipline(&p[2 * i], c) != 2) continue;
        const SoftVertex a = {static_cast<int16_t>(c[0].x), static_cast<int16_t>(c[0].y), 0, 0};
        const SoftVertex b = {static_cast<int16_t>(c[1].x), static_cast<int16_t>(c[1].y), 0, 0};
        SW_line8(&a, &b, index);
    }

    if (!s->digits) return;
    project(g.digits, p);
    RAST_flags = DIGITFLAGS;
    const Texture* t = s->digits;
    for (uint32_t i = 0; i < FIELD_DIGITQUADS; ++i) {
        ProjectedVertex quad[4];
        for (uint32_t k = 0; k < 4; ++k) {
            quad[k] = p[4 * i + k];
            quad[k].u = static_cast<int16_t>(g.digituv[8 * i + 2 * k] + t->x);
            // Only the row within a 256-row page counts: a texture at y = 300 adds 44, so a corner
            // stored as v = 44 becomes 88.
            quad[k].v = static_cast<int16_t>(g.digituv[8 * i + 2 * k + 1] + t->y % 256);
        }
        FIELD_drawquad(quad, t->page);
    }
}
