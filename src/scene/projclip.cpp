// Clipping of projected polygons against the near plane and the guard band, and of lines against the near
// plane and the clip limits.
#include "scene/proj.h"

#include "scene/projint.h"

#include <algorithm>

namespace {

// Room for the most a clipper can make of 4 vertices: a twisted quad whose corners alternate in front of and
// behind the near plane yields 6.
constexpr int32_t PROJ_CLIPROOM = 6;
constexpr int32_t PROJ_MAXPOLY = 4;
constexpr int32_t PROJ_GUARD = 40; // pixels beyond the viewport before a polygon counts as off screen
constexpr int64_t PROJ_MINDZ = 0x20000;
constexpr float PROJ_MINDZF = 2.0f;

// Where the edge from p (at one side of the near plane) to c (at the other) meets it.
ClippedVertex PROJ_cutfixed(const ProjectedVertex& p, const ProjectedVertex& c, int32_t k)
{
    const bool inward = p.clip == PROJ_BEHIND;
    int64_t dz = static_cast<int64_t>(c.z) - p.z;
    // A very flat crossing would divide by almost nothing; at least 2.0 keeps t within the edge.
    dz = inward ? std::max(dz, PROJ_MINDZ) : std::min(dz, -PROJ_MINDZ);
    const int64_t t = (static_cast<int64_t>(PROJ_near) - p.z) * 0x10000 / dz;
    const auto along = [t](int32_t from, int32_t to) {
        return static_cast<int32_t>(from + ((static_cast<int64_t>(to) - from) * t >> 16));
    };
    const auto alongtexel = [t](int16_t from, int16_t to) {
        return static_cast<int16_t>(from + (((static_cast<int64_t>(to) - from) * 0x10000 * t >> 16) >> 16));
    };
    const Viewport* view = VIEW_current;
    ClippedVertex out;
    out.x = PROJ_toscreen(along(p.x, c.x), k, PROJ_centrex(view));
    out.y = PROJ_toscreen(along(p.y, c.y), k, PROJ_centrey(view));
    out.depth = PROJ_near;
    out.u = alongtexel(p.u, c.u);
    out.v = alongtexel(p.v, c.v);
    return out;
}

ClippedVertexF PROJ_cutfloat(const ProjectedVertexF& p, const ProjectedVertexF& c, float k)
{
    const bool inward = p.clip == PROJ_BEHIND;
    float dz = c.z - p.z;
    dz = inward ? std::max(dz, PROJ_MINDZF) : std::min(dz, -PROJ_MINDZF);
    const float t = (PROJ_nearf - p.z) / dz;
    const Viewport* view = VIEW_current;
    ClippedVertexF out;
    out.x = (p.x + (c.x - p.x) * t) * k + view->width * 0.5f;
    out.y = (p.y + (c.y - p.y) * t) * k + view->height * 0.5f;
    out.depth = PROJ_nearf;
    out.u = p.u + (c.u - p.u) * t;
    out.v = p.v + (c.v - p.v) * t;
    return out;
}

ClippedVertex PROJ_keepfixed(const ProjectedVertex& v)
{
    return ClippedVertex{v.sx, v.sy, v.depth, v.u, v.v};
}

ClippedVertexF PROJ_keepfloat(const ProjectedVertexF& v)
{
    return ClippedVertexF{v.sx, v.sy, v.depth, v.u, v.v};
}

// Guard-band code of one screen position: one bit per side it lies beyond.
template <typename Number>
int32_t PROJ_guardcode(Number x, Number y, Number right, Number bottom, Number left)
{
    int32_t code = 0;
    if (y > bottom)
        code |= 0x1000;
    else if (y < left)
        code |= 0x100;
    if (x > right)
        code |= 0x10;
    else if (x < left)
        code |= 0x1;
    return code;
}

// The clipper shared by both number forms.  Cut makes the vertex where an edge crosses the near plane, keep
// copies a vertex in front, offside tells whether a result vertex lies beyond a guard-band side.
template <typename In, typename Out, typename Cut, typename Keep, typename Guard>
uint8_t PROJ_clip(const In* in, int32_t n, Out* out, Cut cut, Keep keep, Guard guard)
{
    if (n < 0 || n > PROJ_MAXPOLY) return 1;

    bool allinfront = true;
    bool allbehind = true;
    for (int32_t i = 0; i < n; ++i) {
        allinfront = allinfront && (in[i].clip & PROJ_INFRONT);
        allbehind = allbehind && (in[i].clip & PROJ_BEHIND);
    }

    Out made[PROJ_CLIPROOM];
    int32_t count = 0;
    if (allinfront) {
        for (int32_t i = 0; i < n; ++i)
            made[count++] = keep(in[i]);
    } else if (allbehind) {
        return 1;
    } else {
        for (int32_t i = 0; i < n; ++i) {
            const In& previous = in[i == 0 ? n - 1 : i - 1];
            const In& current = in[i];
            const bool previousfront = previous.clip & PROJ_INFRONT;
            const bool currentfront = current.clip & PROJ_INFRONT;
            if (previousfront != currentfront) made[count++] = cut(previous, current);
            if (currentfront) made[count++] = keep(current);
        }
    }

    // Only a twisted quad makes more than n + 1, which the caller has no room for: it is not drawn.
    if (count > n + 1) return 1;
    std::copy(made, made + count, out);

    if (count != 1) {
        int32_t together = 0x1111;
        for (int32_t i = 0; i < count; ++i)
            together &= guard(made[i]);
        if (together != 0) count = 1;
    }
    return static_cast<uint8_t>(count);
}

} // namespace

uint8_t PROJ_clippoly(const ProjectedVertex* vertices, int32_t n, ClippedVertex* out)
{
    const Viewport* view = VIEW_current;
    const int32_t k = PROJ_factor(view->focal, PROJ_near);
    const int64_t right = static_cast<int64_t>(view->width + PROJ_GUARD) << 16;
    const int64_t bottom = static_cast<int64_t>(view->height + PROJ_GUARD) << 16;
    const int64_t left = -static_cast<int64_t>(PROJ_GUARD) << 16;
    return PROJ_clip(
        vertices, n, out, [k](const ProjectedVertex& p, const ProjectedVertex& c) { return PROJ_cutfixed(p, c, k); },
        PROJ_keepfixed, [&](const ClippedVertex& v) { return PROJ_guardcode<int64_t>(v.x, v.y, right, bottom, left); });
}

uint8_t PROJ_clippolyfloat(const ProjectedVertexF* vertices, int32_t n, ClippedVertexF* out)
{
    const Viewport* view = VIEW_current;
    const float k = static_cast<float>(view->focal) / PROJ_nearf;
    const float right = static_cast<float>(view->width + PROJ_GUARD);
    const float bottom = static_cast<float>(view->height + PROJ_GUARD);
    const float left = -static_cast<float>(PROJ_GUARD);
    return PROJ_clip(
        vertices, n, out, [k](const ProjectedVertexF& p, const ProjectedVertexF& c) { return PROJ_cutfloat(p, c, k); },
        PROJ_keepfloat, [&](const ClippedVertexF& v) { return PROJ_guardcode<float>(v.x, v.y, right, bottom, left); });
}

namespace {

// pos + (delta x slope) >> 16, wrapping like the 32-bit registers it models.
int32_t PROJ_slide(int32_t pos, int64_t delta, int32_t slope)
{
    const int64_t moved = static_cast<int64_t>(static_cast<uint64_t>(delta) * static_cast<uint64_t>(int64_t{slope}));
    return static_cast<int32_t>(static_cast<uint32_t>(pos) + static_cast<uint32_t>(moved >> 16));
}

// Moves end point e along the line until its x lies within 0..last.
void PROJ_clipx(ClippedVertex* end, int e, int32_t last)
{
    int32_t& x = end[e].x;
    const int32_t target = x < 0 ? 0 : x > last ? last : x;
    if (target == x) return;
    const int32_t slope =
        DIV_sdiv64((static_cast<int64_t>(end[1].y) - end[0].y) * 0x10000, static_cast<int64_t>(end[1].x) - end[0].x);
    end[e].y = PROJ_slide(end[e].y, static_cast<int64_t>(target) - x, slope);
    x = target;
}

// Moves end point e along the line until its y lies within 0..last.
void PROJ_clipy(ClippedVertex* end, int e, int32_t last)
{
    int32_t& y = end[e].y;
    const int32_t target = y < 0 ? 0 : y > last ? last : y;
    if (target == y) return;
    const int32_t slope =
        DIV_sdiv64((static_cast<int64_t>(end[1].x) - end[0].x) * 0x10000, static_cast<int64_t>(end[1].y) - end[0].y);
    end[e].x = PROJ_slide(end[e].x, static_cast<int64_t>(target) - y, slope);
    y = target;
}

} // namespace

int32_t PROJ_clipline(const ProjectedVertex* ends, ClippedVertex* out)
{
    const bool front0 = ends[0].clip & PROJ_INFRONT;
    const bool front1 = ends[1].clip & PROJ_INFRONT;
    if (!front0 && !front1) return 1;

    if (front0 && front1) {
        for (int e = 0; e < 2; ++e) {
            out[e].x = ends[e].sx;
            out[e].y = ends[e].sy;
            out[e].depth = ends[e].depth;
        }
    } else {
        const int f = front0 ? 0 : 1;
        const ProjectedVertex& in = ends[f];
        const ProjectedVertex& behind = ends[1 - f];
        out[f].x = in.sx;
        out[f].y = in.sy;
        out[f].depth = in.depth;
        const ClippedVertex cut = PROJ_cutfixed(in, behind, PROJ_factor(VIEW_current->focal, PROJ_near));
        out[1 - f].x = cut.x;
        out[1 - f].y = cut.y;
        out[1 - f].depth = cut.depth;
    }

    for (int e = 0; e < 2; ++e) {
        out[e].x >>= 16;
        out[e].y >>= 16;
    }

    const int32_t lastx = static_cast<int32_t>(PROJ_clipright) - 1;
    const int32_t lasty = static_cast<int32_t>(PROJ_clipbottom) - 1;
    const int32_t minx = std::min(out[0].x, out[1].x);
    const int32_t maxx = std::max(out[0].x, out[1].x);
    const int32_t miny = std::min(out[0].y, out[1].y);
    const int32_t maxy = std::max(out[0].y, out[1].y);
    if (minx >= 0 && maxx <= lastx && miny >= 0 && maxy <= lasty) return 2;
    if (miny > lasty || maxy < 0 || minx > lastx || maxx < 0) return 1;

    PROJ_clipx(out, 0, lastx);
    PROJ_clipy(out, 0, lasty);
    PROJ_clipx(out, 1, lastx);
    PROJ_clipy(out, 1, lasty);
    return 2;
}
